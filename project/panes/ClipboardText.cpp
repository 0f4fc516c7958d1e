/*
 * Copies the text byte by byte into a new string, rewriting line ends on the way.
 */
#include "project/panes/ClipboardText.h"

#include <string>

CStringDyn TextForClipboard(const CStringDyn& text) {
    if (text.IsEmpty())
        return text;
    const std::string in(text.c_str(), text.Length());
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        // A line ends: CR LF, CR or LF. The blanks before it go.
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        // Trimming stops at this character, so empty lines survive: "a  ", CR LF, CR LF, "b"
        // becomes "a", two LF, "b".
        out += '\n';
        if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
            ++i;
    }
    return CStringDyn::FromBytes(out.data(), out.size());
}
