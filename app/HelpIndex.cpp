#include "app/HelpIndex.h"

#include <cctype>

#include "lang/LanguageTable.h"

namespace {
struct TContextPage {
    int32_t context;
    const char* page;
    const char* anchor;
};
// The help contexts that the windows and dialogs pass.
constexpr TContextPage kContexts[] = {
    {1, "select-translator.html", ""},   {2, "open.html", ""},
    {3, "find.html", "find"},            {4, "find.html", "replace"},
    {6, "dictionary.html", ""},          {8, "dictionary.html", "entry-editor"},
    {9, "inflections.html", "specify-inflections"},
    {19, "project.html", "paragraph"},   {20, "translate-document.html", ""},
    {22, "interactive.html", ""},        {23, "word-scan.html", ""},
    {24, "rules.html", "attributes"},    {25, "rules.html", "add-ruleset"},
    {26, "rules.html", "open-ruleset"},
    {CHelpIndex::kProjectWindow, "project.html", ""}, {CHelpIndex::kRuleEditor, "rules.html", ""},
};
} // namespace

std::string CHelpIndex::GrammarFile(uint16_t languageId) {
    const CStringDyn code = GetLanguageCode(languageId);
    if (code.IsEmpty())
        return std::string();
    return std::string(code.c_str()) + "GRAM.html";
}

THelpTarget CHelpIndex::ForContext(const std::string& file, int32_t context) {
    if (file == kMainFile)
        for (const TContextPage& c : kContexts)
            if (c.context == context)
                return {c.page, c.anchor};
    return {file, ""};
}

std::string CHelpIndex::AnchorOf(const std::string& keyword) {
    std::string out;
    bool gap = false;
    for (unsigned char c : keyword) {
        if (std::isalnum(c)) {
            if (gap && !out.empty())
                out += '-';
            out += char(std::tolower(c));
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

THelpTarget CHelpIndex::ForKeyword(const std::string& file, const std::string& keyword) {
    return {file, AnchorOf(keyword)};
}
