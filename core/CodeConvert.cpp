/*
 * Converts text between Windows-1252 and Unicode in both directions, as UTF-8 and as UTF-16. Going
 * out, each byte is looked up in the Windows code table and appended in the target form. Coming
 * in, the input is split into code points, and AppendWin1252 turns each into one byte or merges a
 * combining mark into the letter before it. The caller's variable previous carries that letter
 * from one step to the next.
 */
#include "core/CodeConvert.h"

#include <array>

#include "core/CodePageTables.h"
#include "platform/os/Utf8.h"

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

using os::AppendUtf8;
using os::DecodeUtf8;

// Letters written as a base letter and a combining mark ("e" + U+0301) that
// have a precomposed form in Windows-1252.
struct TComposition {
    char32_t base;
    char32_t mark;
    char32_t composed;
};

// The third column holds Unicode characters, not Windows-1252 codes: Y with diaeresis is U+0178
// here and becomes 0x9F only in Win1252FromUnicode. Each of them needs a Windows-1252 code, since
// AppendWin1252 ignores a failed look-up.
constexpr TComposition kCompositions[] = {
    {'A', 0x300, 0xC0}, {'E', 0x300, 0xC8}, {'I', 0x300, 0xCC}, {'O', 0x300, 0xD2},
    {'U', 0x300, 0xD9}, {'a', 0x300, 0xE0}, {'e', 0x300, 0xE8}, {'i', 0x300, 0xEC},
    {'o', 0x300, 0xF2}, {'u', 0x300, 0xF9}, {'A', 0x301, 0xC1}, {'E', 0x301, 0xC9},
    {'I', 0x301, 0xCD}, {'O', 0x301, 0xD3}, {'U', 0x301, 0xDA}, {'Y', 0x301, 0xDD},
    {'a', 0x301, 0xE1}, {'e', 0x301, 0xE9}, {'i', 0x301, 0xED}, {'o', 0x301, 0xF3},
    {'u', 0x301, 0xFA}, {'y', 0x301, 0xFD}, {'A', 0x302, 0xC2}, {'E', 0x302, 0xCA},
    {'I', 0x302, 0xCE}, {'O', 0x302, 0xD4}, {'U', 0x302, 0xDB}, {'a', 0x302, 0xE2},
    {'e', 0x302, 0xEA}, {'i', 0x302, 0xEE}, {'o', 0x302, 0xF4}, {'u', 0x302, 0xFB},
    {'A', 0x303, 0xC3}, {'N', 0x303, 0xD1}, {'O', 0x303, 0xD5}, {'a', 0x303, 0xE3},
    {'n', 0x303, 0xF1}, {'o', 0x303, 0xF5}, {'A', 0x308, 0xC4}, {'E', 0x308, 0xCB},
    {'I', 0x308, 0xCF}, {'O', 0x308, 0xD6}, {'U', 0x308, 0xDC}, {'Y', 0x308, 0x178},
    {'a', 0x308, 0xE4}, {'e', 0x308, 0xEB}, {'i', 0x308, 0xEF}, {'o', 0x308, 0xF6},
    {'u', 0x308, 0xFC}, {'y', 0x308, 0xFF}, {'A', 0x30A, 0xC5}, {'a', 0x30A, 0xE5},
    {'S', 0x30C, 0x160}, {'Z', 0x30C, 0x17D}, {'s', 0x30C, 0x161}, {'z', 0x30C, 0x17E},
    {'C', 0x327, 0xC7}, {'c', 0x327, 0xE7},
};

// The precomposed character of `base` followed by the combining `mark`, or 0.
char32_t Compose(char32_t base, char32_t mark) {
    if (mark < 0x300 || mark > 0x36F)
        return 0;
    for (const TComposition& c : kCompositions) {
        if (c.base == base && c.mark == mark)
            return c.composed;
    }
    return 0;
}

// Appends the Windows-1252 form of `u`; a combining mark after a letter it
// composes with replaces that letter by the precomposed one, so decomposed
// text ("e" + U+0301) reads as the letter the engine knows.
void AppendWin1252(std::string& out, char32_t& previous, char32_t u) {
    // previous is the Unicode character behind the last byte of out, or 0 when there is none to
    // compose with, so out is not empty when the merge replaces its last byte. For "e" and U+0301
    // the byte 0x65 becomes 0xE9 and the length stays the same.
    if (char32_t composed = previous != 0 ? Compose(previous, u) : 0) {
        unsigned char c;
        Win1252FromUnicode(composed, c);
        out.back() = static_cast<char>(c);
        // The composed letter is no base in the table, so a second mark is appended as a character
        // of its own.
        previous = composed;
        return;
    }
    unsigned char c;
    Win1252FromUnicode(u, c);
    out += static_cast<char>(c);
    previous = u;
}

} // namespace

char16_t UnicodeFromWin1252(unsigned char c) { return codepage::kWindows[c]; }

bool Win1252FromUnicode(char32_t u, unsigned char& c) {
    // Below 0x80 and from 0xA0 to 0xFF the two code tables agree. The codes between hold other
    // characters in Windows-1252, so those go through the search.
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
    char32_t previous = 0;
    while (i < utf8.size()) {
        char32_t u = 0;
        std::size_t n = DecodeUtf8(utf8, i, u);
        if (n == 0) {
            out += utf8[i]; // not UTF-8: a Windows-1252 byte
            // Without this reset a mark after the stray byte would compose with the earlier letter
            // and overwrite the stray byte.
            previous = 0;
            ++i;
            continue;
        }
        AppendWin1252(out, previous, u);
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
    char32_t previous = 0;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // A surrogate pair is joined first, so it gives one "?" and not two: 0xD83D and 0xDE00
            // make 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired surrogate is passed on as it
            // is.
            u = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        AppendWin1252(out, previous, u);
    }
    return out;
}

CStringDyn StringDynFromUtf16(std::u16string_view utf16) {
    std::string text = Win1252FromUtf16(utf16);
    return CStringDyn::FromBytes(text.data(), text.size());
}
