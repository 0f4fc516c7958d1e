#include "platform/sv/Text.h"

namespace sv {

namespace {
// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; its five
// undefined codes stand for the C1 controls of the same value, so every byte
// survives a round trip.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t ToUnicode(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c; }

char ToAnsi(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}
} // namespace

std::u16string Utf16FromAnsi(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out += ToUnicode(static_cast<unsigned char>(c));
    return out;
}

String AnsiFromUtf16(std::u16string_view text) {
    String out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t u = text[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size()) {
            ++i; // a pair stands for a character beyond the code table
            u = 0x10000;
        }
        out += ToAnsi(u);
    }
    return out;
}

String AnsiFromUtf8(std::string_view utf8) {
    String out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        int n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        char32_t u = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = n > 0 && i + n <= utf8.size();
        for (int k = 1; ok && k < n; ++k) {
            const auto cb = static_cast<unsigned char>(utf8[i + k]);
            ok = (cb & 0xC0) == 0x80;
            u = (u << 6) | (cb & 0x3F);
        }
        if (!ok) { // not UTF-8: the byte is taken as a character of its own
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        out += ToAnsi(u);
        i += n;
    }
    return out;
}

std::string Utf8FromAnsi(std::string_view text) {
    std::string out;
    for (char c : text) {
        const char16_t u = ToUnicode(static_cast<unsigned char>(c));
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

} // namespace sv
