#include "core/CodeConvert.h"

#include <array>

#include "core/CodePageTables.h"

namespace {

// Unicode characters of the codes 0x80-0x9F in Windows-1252 that are not the
// code itself, for the reverse look-up.
bool ReverseHigh(char32_t u, unsigned char& c) {
    for (int i = 0x80; i < 0xA0; ++i) {
        if (codepage::kWindows[i] == u) {
            c = static_cast<unsigned char>(i);
            return true;
        }
    }
    return false;
}

void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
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

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when invalid.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& u) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = b(i);
    std::size_t n;
    char32_t min;
    if (c < 0x80) {
        u = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2;
        u = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        u = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        u = c & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > text.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        u = (u << 6) | (b(i + k) & 0x3F);
    }
    if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

char16_t UnicodeFromWin1252(unsigned char c) { return codepage::kWindows[c]; }

bool Win1252FromUnicode(char32_t u, unsigned char& c) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        c = static_cast<unsigned char>(u);
        return true;
    }
    if (ReverseHigh(u, c))
        return true;
    c = '?';
    return false;
}

std::string Utf8FromWin1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
        AppendUtf8(out, UnicodeFromWin1252(static_cast<unsigned char>(ch)));
    return out;
}

std::string Utf8FromWin1252(const CStringDyn& text) {
    return Utf8FromWin1252(std::string_view(text.Data(), text.Length()));
}

std::string Win1252FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t u = 0;
        std::size_t n = DecodeUtf8(utf8, i, u);
        if (n == 0) {
            out += utf8[i]; // not UTF-8: a Windows-1252 byte
            ++i;
            continue;
        }
        unsigned char c;
        Win1252FromUnicode(u, c);
        out += static_cast<char>(c);
        i += n;
    }
    return out;
}

CStringDyn StringDynFromUtf8(std::string_view utf8) {
    std::string text = Win1252FromUtf8(utf8);
    return CStringDyn::FromBytes(text.data(), text.size());
}

std::u16string Utf16FromWin1252(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char ch : text)
        out += UnicodeFromWin1252(static_cast<unsigned char>(ch));
    return out;
}

std::u16string Utf16FromWin1252(const CStringDyn& text) {
    return Utf16FromWin1252(std::string_view(text.Data(), text.Length()));
}

std::string Win1252FromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        unsigned char c;
        Win1252FromUnicode(u, c);
        out += static_cast<char>(c);
    }
    return out;
}

CStringDyn StringDynFromUtf16(std::u16string_view utf16) {
    std::string text = Win1252FromUtf16(utf16);
    return CStringDyn::FromBytes(text.data(), text.size());
}
