#pragma once
// An RTF file without its text, for the tests that check that a write-back
// changed nothing but the text.
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace convtest {

// The file without its text: every control word, group and destination as
// written; the text of the groups that hold text (characters, \'hh, \uN
// and a group of its fallback, the symbols and words of text) left out.
inline std::string RtfWithoutText(const std::string& rtf) {
    static const std::set<std::string> kTextWords = {"tab",      "line",    "lquote", "rquote",  "ldblquote",
                                                     "rdblquote", "bullet", "endash", "emdash",  "emspace",
                                                     "enspace",  "qmspace", "u"};
    static const std::set<std::string> kNotText = {
        "fonttbl", "colortbl", "stylesheet", "listtable", "listoverridetable", "info", "pict", "fldinst",
        "listtext", "sp", "shprslt", "nonshppict", "rsidtbl", "mmathPr", "xmlnstbl", "themedata", "datastore",
        "ftnsep", "panose", "datafield", "picprop", "blipuid", "wgrffmtfilter", "generator"};
    std::vector<bool> text{true};
    bool groupStart = false;
    std::string out;
    size_t i = 0;
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            if (c == '{') text.push_back(text.back());
            else if (text.size() > 1) text.pop_back();
            groupStart = c == '{';
            out += c;
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
            size_t end = i + 1;
            while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
            const std::string name = rtf.substr(i + 1, end - i - 1);
            if (end < rtf.size() && rtf[end] == '-') ++end;
            while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end]))) ++end;
            if (end < rtf.size() && rtf[end] == ' ') ++end;
            if (groupStart && kNotText.count(name)) text.back() = false;
            groupStart = false;
            if (!(text.back() && kTextWords.count(name))) out.append(rtf, i, end - i);
            i = end;
            // A group that opens with a character right after \u is the
            // character's fallback: text.
            if (text.back() && name == "u" && i + 1 < rtf.size() && rtf[i] == '{' && rtf[i + 1] != '{' &&
                rtf[i + 1] != '}' && (rtf[i + 1] != '\\' || (i + 2 < rtf.size() && rtf[i + 2] == '\''))) {
                const size_t close = rtf.find('}', i);
                i = close == std::string::npos ? rtf.size() : close + 1;
            }
            continue;
        }
        if (c == '\\' && i + 1 < rtf.size()) {
            const char symbol = rtf[i + 1];
            const size_t length = symbol == '\'' ? 4 : 2;
            if (symbol != '*') groupStart = false;
            const bool isText = symbol == '\'' || std::string("~_-\\{}").find(symbol) != std::string::npos;
            if (!(text.back() && isText)) out.append(rtf, i, length);
            i += length;
            continue;
        }
        if (c != '\r' && c != '\n') groupStart = false;
        if (!text.back() || c == '\r' || c == '\n') out += c;
        ++i;
    }
    return out;
}

}  // namespace convtest
