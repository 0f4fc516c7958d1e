/*
 * Turns a language, a help context or a keyword into the page and anchor to open, without checking
 * that the page exists.
 */
#include "app/HelpIndex.h"

#include <cctype>

#include "app/ResourceIds.h"
#include "lang/LanguageTable.h"

std::string CHelpIndex::GrammarFile(uint16_t languageId) {
    const CStringDyn code = GetLanguageCode(languageId);
    if (code.IsEmpty())
        return std::string();
    return std::string(code.c_str()) + "GRAM.html";
}

THelpTarget CHelpIndex::ForContext(const std::string& file, int32_t context) {
    if (file == kMainFile)
        for (const hlp::TPage& c : hlp::kPages)
            if (c.context == context)
                return {c.page, c.anchor};
    return {file, ""};
}

// A gap is only noted and written before the next letter or digit, so no "-" starts or ends the
// anchor: " Noun & Verb (2)" gives "noun-verb-2".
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
