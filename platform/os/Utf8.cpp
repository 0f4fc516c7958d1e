/*
 * Converts single characters between UTF-8 and code points; the decoder checks its input, while
 * the encoder writes the number it is given without checking it.
 */
#include "platform/os/Utf8.h"

namespace os {

// Decodes one well-formed UTF-8 sequence at text[i] (no overlong form, no
// surrogate, nothing above U+10FFFF); its length, 0 when there is none.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& u) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The caller must keep i below text.size(), since this byte is read before the length is
    // checked.
    const unsigned char c = b(i);
    std::size_t n;
    char32_t min;
    if (c < 0x80) {
        u = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0) {
        n = 2, u = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, u = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, u = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > text.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        u = (u << 6) | (b(i + k) & 0x3F);
    }
    // min is the smallest value that needs n bytes, so C0 80, which decodes to 0, is refused as
    // overlong.
    if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
        return 0;
    return n;
}

void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        // U+00E9 becomes C3 A9: the top bits are 0x3, the low six 0x29.
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

} // namespace os
