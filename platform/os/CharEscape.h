#pragma once
// The escape that carries a character Windows-1252 has no code for through
// the program's 8-bit text: the code kCharEscape (0x81, which Windows-1252
// leaves undefined), the character's number in upper-case hexadecimal and
// ";" ("\x81" "3BB;" stands for a Greek small lambda). File names
// (FileName.h) and the text of documents (ARCHITECTURE.md, "Text") share
// it. Header only: the conversion library, which links nothing of the
// program, reads and writes it too.

#include <cstddef>
#include <string>
#include <string_view>

namespace os {

inline constexpr char kCharEscape = '\x81';

// Appends the escape of a character number.
inline void AppendCharEscape(std::string& out, char32_t u) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    char digits[8];
    int n = 0;
    do {
        digits[n++] = kHex[u & 0xF];
        u >>= 4;
    } while (u != 0 && n < 8);
    out += kCharEscape;
    while (n > 0)
        out += digits[--n];
    out += ';';
}

// Reads an escape at text[at]: its length in bytes, 0 when none starts
// there (one to six hexadecimal digits, either case, and ";", a number up
// to U+10FFFF); `u` gets the number it holds. Whether the number is one
// the caller carries (a character, a stray byte of a name) is the
// caller's to say.
inline std::size_t ReadCharEscape(std::string_view text, std::size_t at, char32_t& u) {
    if (at >= text.size() || text[at] != kCharEscape)
        return 0;
    auto hexValue = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    char32_t value = 0;
    std::size_t i = at + 1;
    while (i < text.size() && i - at <= 6 && hexValue(text[i]) >= 0)
        value = (value << 4) | char32_t(hexValue(text[i++]));
    const std::size_t digits = i - at - 1;
    if (digits == 0 || i >= text.size() || text[i] != ';' || value > 0x10FFFF)
        return 0;
    u = value;
    return i + 1 - at;
}

} // namespace os
