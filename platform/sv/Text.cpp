#include "platform/sv/Text.h"

#include "platform/os/FileName.h"

namespace sv {

namespace {
char16_t ToUnicode(unsigned char c) { return os::UnicodeOfAnsi(c); }

char ToAnsi(char32_t u) {
    unsigned char c = '?';
    return os::AnsiOfUnicode(u, c) ? static_cast<char>(c) : '?';
}
} // namespace

std::u16string Utf16FromAnsi(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out += ToUnicode(static_cast<unsigned char>(c));
    return out;
}

std::u16string Utf16ForDisplay(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t u = 0;
        const std::size_t n = os::ReadNameEscape(text, i, u);
        if (n == 0) {
            out += ToUnicode(static_cast<unsigned char>(text[i++]));
            continue;
        }
        i += n;
        if (os::IsStrayByte(u)) {
            out += ToUnicode(static_cast<unsigned char>(u - os::kStrayByteBase));
        } else if (u >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(u);
        }
    }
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
