/*
 * Converts texts between the program's one-byte characters, UTF-16 and UTF-8. The code page itself
 * and the escapes for characters outside it are left to the functions of platform/os/FileName.h;
 * only the IBM PC character table is kept here. Utf16ForDisplay resolves escapes and TextFromUtf16
 * goes the other way, while the remaining conversions treat an escape as plain characters. None of
 * them fails on malformed input: what cannot be converted becomes '?' or is taken byte by byte.
 */
#include "platform/sv/Text.h"

#include "platform/os/FileName.h"

namespace sv {

namespace {
char16_t ToUnicode(unsigned char c) { return os::UnicodeOfAnsi(c); }

// The 256 characters of the IBM PC character set (code page 437) as its
// fonts draw them: pictures for the control codes and 127, letters, box
// drawing, Greek and mathematical signs above 127.
constexpr char16_t kIbmPc[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0};

// A character without a code becomes '?', so this direction can lose text.
char ToAnsi(char32_t u) {
    unsigned char c = '?';
    return os::AnsiOfUnicode(u, c) ? static_cast<char>(c) : '?';
}
} // namespace

// Gives exactly one UTF-16 unit for each byte, so positions in both texts agree; Utf16ForDisplay
// does not keep that.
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
        // The number of bytes the escape at i takes up, or 0 when none starts there and the byte
        // stands for itself.
        const std::size_t n = os::ReadNameEscape(text, i, u);
        if (n == 0) {
            out += ToUnicode(static_cast<unsigned char>(text[i++]));
            continue;
        }
        i += n;
        // A stray byte is carried as a code offset by kStrayByteBase; taking the base off gives
        // the byte back, which is shown as its own character.
        if (os::IsStrayByte(u)) {
            out += ToUnicode(static_cast<unsigned char>(u - os::kStrayByteBase));
        } else if (u >= 0x10000) {
            // Beyond 0xFFFF a character needs a surrogate pair. For U+1F600 the remainder is
            // 0xF600: its upper bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(u);
        }
    }
    return out;
}

char16_t IbmPcCharacter(unsigned char code) { return kIbmPc[code]; }

// The cast to unsigned char matters: where char is signed, codes above 127 would otherwise index
// before the table.
std::u16string Utf16FromIbmPc(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out += kIbmPc[static_cast<unsigned char>(c)];
    return out;
}

// Surrogate pairs are joined into one character before it is appended. The reserved size is only a
// first guess, as an escape takes more room than the unit it came from.
String TextFromUtf16(std::u16string_view text) {
    String out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t u = text[i];
        if (u >= 0xD800 && u <= 0xDFFF) {
            // A pair is a high half followed directly by a low one; a half on its own has no
            // character and becomes '?'.
            const bool pair = u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
            if (!pair) {
                out += '?';
                continue;
            }
            // The increment steps over the low half, so the loop does not meet it again. 0xD83D
            // 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        os::AppendProgramChar(out, u);
    }
    return out;
}

// Decodes each UTF-8 sequence to a character and looks up its code. The bytes C3 A9 start with u =
// 3 and end as (3 << 6) | 0x29 = 0xE9.
String AnsiFromUtf8(std::string_view utf8) {
    String out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length of the sequence; 0 marks a byte that cannot begin one,
        // such as a continuation byte.
        int n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        char32_t u = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool ok = n > 0 && i + n <= utf8.size();
        for (int k = 1; ok && k < n; ++k) {
            const auto cb = static_cast<unsigned char>(utf8[i + k]);
            ok = (cb & 0xC0) == 0x80;
            u = (u << 6) | (cb & 0x3F);
        }
        if (!ok) { // not UTF-8: the byte is taken as a character of its own
            out += static_cast<char>(b);
            // Only this one byte is passed over, so a valid sequence right after it is still
            // recognised.
            ++i;
            continue;
        }
        out += ToAnsi(u);
        i += n;
    }
    return out;
}

// Three bytes are the most one character can need, since ToUnicode answers a single 16-bit unit.
// U+20AC, for instance, becomes E2 82 AC.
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
