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

// The value of a hexadecimal digit of an escape, either case; -1 for any
// other byte.
inline constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads an escape at text[at]: its length in bytes, 0 when none starts
// there (one to six hexadecimal digits, either case, and ";", a number up
// to U+10FFFF); `u` gets the number it holds. Whether the number is one
// the caller carries (a character, a stray byte of a name) is the
// caller's to say.
inline std::size_t ReadCharEscape(std::string_view text, std::size_t at, char32_t& u) {
    if (at >= text.size() || text[at] != kCharEscape)
        return 0;
    char32_t value = 0;
    std::size_t i = at + 1;
    while (i < text.size() && i - at <= 6 && HexDigitValue(text[i]) >= 0)
        value = (value << 4) | char32_t(HexDigitValue(text[i++]));
    const std::size_t digits = i - at - 1;
    if (digits == 0 || i >= text.size() || text[i] != ';' || value > 0x10FFFF)
        return 0;
    u = value;
    return i + 1 - at;
}

// The program's text: Windows-1252 bytes, where every character without a
// byte of its own is carried as its escape. One codec reads it for every
// reader, the engine and the panes, so that they agree on where each
// character starts and ends.

// The characters of bytes 0x80 to 0x9F of Windows-1252 (below and above
// them a byte is the character of its number). The five undefined bytes
// keep their number, so that every byte survives a round trip.
inline constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The character of a Windows-1252 byte.
inline constexpr char32_t Windows1252Char(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? char32_t(kWindows1252High[byte - 0x80]) : char32_t(byte);
}

// The Windows-1252 byte of a character, -1 when it has none.
inline constexpr int Windows1252Byte(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return int(u);
    for (int i = 0; i < 32; ++i)
        if (kWindows1252High[i] == u)
            return 0x80 + i;
    return -1;
}

// Whether a number names a character: at most U+10FFFF and no surrogate
// (half of a UTF-16 pair).
inline constexpr bool IsCharacter(char32_t u) { return u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF); }

// What stands in text for a number that names no character.
inline constexpr char32_t kReplacementChar = 0xFFFD;

// Whether text carries `u` as an escape: a character Windows-1252 has no
// byte for, or U+0081, whose byte is the escape's own code.
inline constexpr bool IsEscapedChar(char32_t u) {
    return IsCharacter(u) && (u == 0x81 || Windows1252Byte(u) < 0);
}

// Appends a character to text: its byte, or its escape. A number that
// names no character goes in as U+FFFD, so that text holds only escapes
// TextEscapeAt reads.
inline void AppendTextChar(std::string& out, char32_t u) {
    if (!IsCharacter(u))
        u = kReplacementChar;
    if (IsEscapedChar(u))
        AppendCharEscape(out, u);
    else
        out += static_cast<char>(Windows1252Byte(u));
}

// The longest escape: the code, six digits and ";".
inline constexpr std::size_t kMaxCharEscape = 8;

// The escape of a character in text at text[at]: its length, 0 when none
// starts there. Only what AppendCharEscape writes for a character text
// carries that way (IsEscapedChar) is one; any other kCharEscape byte is
// the character U+0081 on its own. `u` gets the character.
inline std::size_t TextEscapeAt(std::string_view text, std::size_t at, char32_t& u) {
    char32_t value = 0;
    const std::size_t n = ReadCharEscape(text, at, value);
    if (n == 0 || !IsEscapedChar(value))
        return 0;
    u = value;
    return n;
}

inline std::size_t TextEscapeAt(std::string_view text, std::size_t at) {
    char32_t u = 0;
    return TextEscapeAt(text, at, u);
}

// The length in bytes of the character at text[at]: its escape's, or 1.
inline std::size_t TextCharLength(std::string_view text, std::size_t at) {
    const std::size_t n = TextEscapeAt(text, at);
    return n > 0 ? n : 1;
}

// Where the character that holds text[at] starts: `at`, or the start of the
// escape `at` lies inside. An escape holds no kCharEscape past its first
// byte, so only the nearest one before `at` can start it.
inline std::size_t TextCharStart(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return at;
    for (std::size_t k = at; k-- > 0 && at - k < kMaxCharEscape;) {
        if (text[k] == kCharEscape)
            return k + TextEscapeAt(text, k) > at ? k : at;
    }
    return at;
}

// The length of the escape that ends just before text[end], 0 when the
// character before `end` is no escape.
inline std::size_t TextEscapeBefore(std::string_view text, std::size_t end) {
    if (end == 0 || end > text.size())
        return 0;
    const std::size_t start = TextCharStart(text, end - 1);
    const std::size_t n = TextEscapeAt(text, start);
    return n > 0 && start + n == end ? n : 0;
}

// Whether the text ends where more bytes could finish an escape: after a
// kCharEscape and at most six hexadecimal digits. A text cut there would
// cut the one character in two.
inline bool EndsInUnfinishedEscape(std::string_view text) {
    for (std::size_t k = text.size(); k-- > 0 && text.size() - k < kMaxCharEscape;) {
        if (text[k] == kCharEscape)
            return true;
        if (HexDigitValue(text[k]) < 0)
            return false;
    }
    return false;
}

// The character at text[pos], an escape counted as one, moving `pos` past
// it; a byte stands for its Windows-1252 character. `pos` must lie inside
// the text.
inline char32_t NextTextChar(std::string_view text, std::size_t& pos) {
    char32_t u = 0;
    if (const std::size_t n = TextEscapeAt(text, pos, u)) {
        pos += n;
        return u;
    }
    return Windows1252Char(static_cast<unsigned char>(text[pos++]));
}

} // namespace os
