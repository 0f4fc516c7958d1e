#include "core/ConfigLine.h"

namespace {

constexpr unsigned char kEscape = 0x7F;

// Bytes that are escaped wherever they stand: complemented, they would end
// the line (CR, LF) or the text (NUL), or they are the escape itself.
bool AlwaysEscaped(unsigned char c) { return c == 242 || c == 245 || c == 255 || c == kEscape; }

// 223 complements to a blank, which the reader trims at the ends of a line.
constexpr unsigned char kBlankWhenInverted = 223;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string FromDyn(const CStringDyn& text) { return std::string(text.c_str(), text.Length()); }
CStringDyn ToDyn(const std::string& text) { return CStringDyn::FromBytes(text.data(), text.size()); }

} // namespace

void InvertConfigBytes(bool flag, std::string& line) {
    if (!flag) return;
    for (char& c : line) c = static_cast<char>(~static_cast<unsigned char>(c));
}

void InvertConfigLine(bool flag, CStringDyn& line) {
    if (!flag || line.IsEmpty()) return;
    // In place over the whole length: a byte that complements to NUL stays
    // inside the line, so that complementing again gives the line back.
    const uint16_t length = line.Length();
    line.Reserve(length);
    char* bytes = line.Buffer();
    for (uint16_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(~static_cast<unsigned char>(bytes[i]));
}

std::string EncodeConfigLine(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool atEnd = i == 0 || i + 1 == text.size();
        if (AlwaysEscaped(c) || (c == kBlankWhenInverted && atEnd)) {
            out += static_cast<char>(kEscape);
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    InvertConfigBytes(true, out);
    return out;
}

CStringDyn EncodeConfigLine(const CStringDyn& text) { return ToDyn(EncodeConfigLine(FromDyn(text))); }

std::string DecodeConfigText(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        if (static_cast<unsigned char>(line[i]) == kEscape && i + 2 < line.size() &&
            HexValue(line[i + 1]) >= 0 && HexValue(line[i + 2]) >= 0) {
            const int value = HexValue(line[i + 1]) * 16 + HexValue(line[i + 2]);
            if (value != 0) {
                out += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        out += line[i];
    }
    return out;
}

CStringDyn DecodeConfigText(const CStringDyn& line) { return ToDyn(DecodeConfigText(FromDyn(line))); }

CStringDyn TrimConfigBlanks(const CStringDyn& line) {
    const char* text = line.c_str();
    size_t begin = 0, end = line.Length();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    if (begin == 0 && end == line.Length()) return line;
    return CStringDyn::FromBytes(text + begin, end - begin);
}
