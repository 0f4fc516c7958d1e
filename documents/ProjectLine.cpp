/*
 * Turns texts into single lines of a project file and back. A leading escape byte alone tells an
 * encoded line from a plain one. Writing encodes and ends the line in one call; reading takes
 * ReadProjectLine, DecodeLineText and LineText in that order, since the length limit is for
 * decoded bytes.
 */
#include "documents/ProjectLine.h"

#include "core/TextReader.h"
#include "documents/MdfText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

bool NeedsEscape(const std::string& text) {
    // Left plain, such a text would be read back as an encoded one; further in, the byte needs no
    // escape of its own.
    if (!text.empty() && text[0] == kLineEscape) return true;
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

} // namespace

std::string EncodeLineText(const std::string& text) {
    if (!NeedsEscape(text)) return text;
    // This first byte only marks the line: a, LF, b becomes 27, a, 27, n, b.
    std::string out(1, kLineEscape);
    out.reserve(text.size() + 8);
    for (const char c : text) {
        switch (c) {
        case '\r': out += kLineEscape, out += 'r'; break;
        case '\n': out += kLineEscape, out += 'n'; break;
        case '\0': out += kLineEscape, out += '0'; break;
        case kLineEscape: out += kLineEscape, out += 'e'; break;
        default: out += c;
        }
    }
    return out;
}

std::string DecodeLineText(const std::string& line) {
    if (line.empty() || line[0] != kLineEscape) return line;
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 1; i < line.size(); ++i) {
        // An escape byte at the very end has no letter after it and is kept.
        if (line[i] != kLineEscape || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        switch (line[++i]) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case '0': out += '\0'; break;
        case 'e': out += kLineEscape; break;
        // An escape this writer does not make stands for itself.
        default: out += kLineEscape, out += line[i];
        }
    }
    return out;
}

std::string LineBytes(const CStringDyn& text) {
    return std::string(MdfChars(text), text.Length());
}

CStringDyn LineString(const std::string& bytes) {
    // A NUL ends a text, as everywhere in the program's strings.
    return MdfString(bytes.data(), std::min(bytes.size(), std::strlen(bytes.c_str())));
}

std::string ReadProjectLine(CTextReader& file) {
    std::string line;
    file.ReadLine(line);
    return line;
}

bool LineText(const std::string& bytes, CStringDyn& text) {
    text = CStringDyn();
    // Counts up to the first NUL, as LineString does, so bytes behind it do not matter.
    if (std::strlen(bytes.c_str()) > CStringDyn::MaxLength) return false;
    text = LineString(bytes);
    return true;
}

void WriteProjectLine(CTextReader& file, const std::string& text) {
    const std::string line = EncodeLineText(text);
    std::size_t done = 0;
    while (done < line.size()) {
        // The count is passed in 16 bits, so 70000 bytes go out as 65535 and then 4465.
        const auto piece = static_cast<std::uint16_t>(std::min<std::size_t>(line.size() - done, 0xFFFF));
        file.Write(line.data() + done, piece);
        done += piece;
    }
    file.WriteNewline();
}
