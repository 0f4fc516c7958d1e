#include "platform/os/FileName.h"

#include "platform/os/CharEscape.h"
#include "platform/os/Utf8.h"

namespace os {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char16_t UnicodeOfAnsi(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : char16_t(c); }

bool AnsiOfUnicode(char32_t u, unsigned char& c) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        c = static_cast<unsigned char>(u);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u) {
            c = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

void AppendProgramChar(std::string& out, char32_t u) {
    unsigned char c = 0;
    if (AnsiOfUnicode(u, c) && c != static_cast<unsigned char>(kCharEscape))
        out += static_cast<char>(c);
    else
        AppendCharEscape(out, u);
}

std::string ProgramFileName(std::string_view native) {
    std::string out;
    out.reserve(native.size());
    std::size_t i = 0;
    while (i < native.size()) {
        char32_t u = 0;
        const std::size_t n = DecodeUtf8(native, i, u);
        if (n == 0) {
            AppendCharEscape(out, kStrayByteBase + static_cast<unsigned char>(native[i]));
            ++i;
            continue;
        }
        AppendProgramChar(out, u);
        i += n;
    }
    return out;
}

std::size_t ReadNameEscape(std::string_view name, std::size_t at, char32_t& u) {
    char32_t value = 0;
    const std::size_t n = ReadCharEscape(name, at, value);
    // A surrogate stands only for a stray byte.
    if (n == 0 || (value >= 0xD800 && value <= 0xDFFF && !IsStrayByte(value)))
        return 0;
    u = value;
    return n;
}

std::string NativeFileName(std::string_view name) {
    std::string out;
    out.reserve(name.size() + name.size() / 2);
    std::size_t i = 0;
    while (i < name.size()) {
        char32_t u = 0;
        if (const std::size_t n = ReadNameEscape(name, i, u)) {
            if (IsStrayByte(u))
                out += static_cast<char>(u - kStrayByteBase);
            else
                AppendUtf8(out, u);
            i += n;
            continue;
        }
        AppendUtf8(out, UnicodeOfAnsi(static_cast<unsigned char>(name[i])));
        ++i;
    }
    return out;
}

unsigned char FoldAnsiCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A; // S with caron
    case 0x8C: return 0x9C; // OE
    case 0x8E: return 0x9E; // Z with caron
    case 0x9F: return 0xFF; // Y with diaeresis
    default: return c;
    }
}

} // namespace os
