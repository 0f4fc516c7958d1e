#pragma once
// An RTF file without its text, for the tests that check that a write-back
// changed nothing but the text.
#include "platform/convert/RtfTrace.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace convtest {

// The file without its text: every control word (without the blank that
// ends it), group and destination as written, without the line ends
// between them; the text of the groups that hold text (characters, \'hh,
// \uN and its fallback, the symbols and words of text) left out.
inline std::string RtfWithoutText(const std::string& rtf) {
    static const std::set<std::string> kTextWords = {"tab",      "line",    "lquote", "rquote",  "ldblquote",
                                                     "rdblquote", "bullet", "endash", "emdash",  "emspace",
                                                     "enspace",  "qmspace", "u"};
    static const std::set<std::string> kNotText = {
        "fonttbl", "colortbl", "stylesheet", "listtable", "listoverridetable", "info", "pict", "fldinst",
        "listtext", "sp", "shprslt", "nonshppict", "rsidtbl", "mmathPr", "xmlnstbl", "themedata", "datastore",
        "ftnsep", "panose", "datafield", "picprop", "blipuid", "wgrffmtfilter", "generator"};
    static const std::set<std::string> kNotTextAnywhere = {
        "fonttbl", "info", "title", "stylesheet", "listtable", "listoverridetable", "fldinst", "pict", "picprop",
        "colortbl", "revtbl", "rsidtbl", "generator", "themedata", "colorschememapping", "latentstyles", "datastore",
        "xmlnstbl", "mmathPr", "author", "operator", "company", "subject", "keywords", "comment", "doccomm",
        "filetbl", "pgdsctbl", "nonshppict", "bkmkstart", "bkmkend", "xe", "tc", "txe", "private", "userprops",
        "wgrffmtfilter", "listtext", "pn", "pntext", "atnid", "blipuid", "nesttableprops", "listpicture", "falt",
        "panose", "do"};
    static const std::set<std::string> kTextAfterStar = {"footnote", "annotation", "fldrslt", "shppict", "field",
                                                         "ud",       "shptxt",     "shp",     "shpgrp",  "shpinst"};
    // Per group: whether it holds text, and its fallback count (\uc).
    struct Group {
        bool text;
        long uc;
    };
    std::vector<Group> groups{{true, 1}};
    // What is left of the fallback of the last \u: characters and control
    // words (but binary data) are its text.
    long skip = 0;
    bool groupStart = false, ignorable = false;
    std::string out;
    size_t i = 0;
    while (i < rtf.size()) {
        const char c = rtf[i];
        const bool text = groups.back().text;
        if (c == '{' || c == '}') {
            // A group of characters only (as they are or as \'hh) within a
            // \u's fallback is the fallback: text.
            if (c == '{' && text && skip > 0) {
                size_t close = i + 1;
                bool chars = false;
                while (close < rtf.size() && rtf[close] != '}' && rtf[close] != '{' &&
                       (rtf[close] != '\\' || (close + 1 < rtf.size() && rtf[close + 1] == '\''))) {
                    chars = chars || (rtf[close] != '\r' && rtf[close] != '\n');
                    close += rtf[close] == '\\' ? 4 : 1;
                }
                if (chars && close < rtf.size() && rtf[close] == '}') {
                    i = close + 1;
                    skip = 0;
                    continue;
                }
            }
            skip = 0;
            ignorable = false;
            if (c == '{') groups.push_back(groups.back());
            else if (groups.size() > 1) groups.pop_back();
            groupStart = c == '{';
            out += c;
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
            size_t end = i + 1;
            while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
            const std::string name = rtf.substr(i + 1, end - i - 1);
            const size_t number = end;
            if (end < rtf.size() && rtf[end] == '-') ++end;
            while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end]))) ++end;
            // The blank that ends a control word says nothing of its own.
            const size_t word = end;
            if (end < rtf.size() && rtf[end] == ' ') ++end;
            // In text, a control word but binary data counts as one
            // character of an \u's fallback and is passed over with it,
            // whatever it would do elsewhere; a paragraph end, a line break
            // and a tab count and still stand.
            const bool fallback = text && skip > 0 && name != "bin";
            if (fallback) --skip;
            if (fallback && name != "par" && name != "line" && name != "tab") {
                groupStart = ignorable = false;
                i = end;
                continue;
            }
            // A destination of no text: where its group opens, and, for the
            // words that open one wherever they stand, anywhere in it; a
            // word after \* the reader does not take as text.
            if ((groupStart && kNotText.count(name)) || kNotTextAnywhere.count(name) ||
                (ignorable && !kTextAfterStar.count(name)))
                groups.back().text = false;
            groupStart = false;
            ignorable = false;
            const long param = std::strtol(rtf.substr(number, std::min<size_t>(word - number, 10)).c_str(), nullptr, 10);
            if (name == "bin" && param > 0) {
                // Binary data (after the blank that ends the word): kept as
                // it is, whatever its bytes.
                const size_t data = std::min(rtf.size() - end, static_cast<size_t>(param));
                out.append(rtf, i, word - i);
                out.append(rtf, end, data);
                i = end + data;
                continue;
            }
            if (!(groups.back().text && kTextWords.count(name))) out.append(rtf, i, word - i);
            if (name == "uc" && param >= 0 && param <= 16) groups.back().uc = param;
            if (name == "u" && groups.back().text) skip = groups.back().uc;
            i = end;
            continue;
        }
        if (c == '\\' && i + 1 < rtf.size()) {
            const char symbol = rtf[i + 1];
            const size_t length = symbol == '\'' ? 4 : 2;
            if (symbol != '*') groupStart = false;
            ignorable = symbol == '*';
            const bool isText = symbol == '\'' || std::string("~_-\\{}").find(symbol) != std::string::npos;
            if (skip > 0 && text && std::string("\\{}~_'").find(symbol) != std::string::npos) --skip;
            if (!(text && isText)) out.append(rtf, i, length);
            i += length;
            continue;
        }
        if (c != '\r' && c != '\n') {
            groupStart = false;
            if (c != ' ' && c != '\0') ignorable = false;
            if (skip > 0 && text && c != '\0') --skip;
        }
        // Line ends written as they are say nothing in RTF.
        if (!text && c != '\r' && c != '\n') out += c;
        ++i;
    }
    // An empty group says nothing either, nor does one of character
    // formatting words alone, whose text a translation took elsewhere
    // ("{{\\b}}" empties in turn).
    for (bool erased = true; erased;) {
        erased = false;
        size_t at = 0;
        while ((at = out.find('{', at)) != std::string::npos) {
            size_t end = at + 1;
            while (end + 1 < out.size() && out[end] == '\\' && std::isalpha(static_cast<unsigned char>(out[end + 1]))) {
                size_t letters = end + 1;
                while (letters < out.size() && std::isalpha(static_cast<unsigned char>(out[letters]))) ++letters;
                if (!mdfconv::IsRtfCharacterWord(std::string_view(out).substr(end + 1, letters - end - 1))) break;
                if (letters < out.size() && out[letters] == '-') ++letters;
                while (letters < out.size() && std::isdigit(static_cast<unsigned char>(out[letters]))) ++letters;
                end = letters;
            }
            if ((at > 0 && out[at - 1] == '\\') || end >= out.size() || out[end] != '}') {
                ++at;  // an escaped brace, or a group that says something
                continue;
            }
            out.erase(at, end + 1 - at);
            erased = true;
        }
    }
    return out;
}

}  // namespace convtest
