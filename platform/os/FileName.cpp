/*
 * Converts file names between their bytes on disk and the program's Windows-1252 text.
 * ProgramFileName decodes UTF-8 and writes escapes for what has no code of its own; NativeFileName
 * reads them back through ReadNameEscape and restores the bytes. FoldAnsiCase works on the
 * program's form, one byte at a time.
 */
#include "platform/os/FileName.h"

#include "platform/os/CharEscape.h"
#include "platform/os/Utf8.h"

namespace os {

char16_t UnicodeOfAnsi(unsigned char c) { return char16_t(Windows1252Char(c)); }

bool AnsiOfUnicode(char32_t u, unsigned char& c) {
    const int byte = Windows1252Byte(u);
    if (byte < 0)
        return false;
    c = static_cast<unsigned char>(byte);
    return true;
}

void AppendProgramChar(std::string& out, char32_t u) { AppendTextChar(out, u); }

std::string ProgramFileName(std::string_view native) {
    std::string out;
    out.reserve(native.size());
    std::size_t i = 0;
    while (i < native.size()) {
        char32_t u = 0;
        const std::size_t n = DecodeUtf8(native, i, u);
        if (n == 0) {
            // Goes straight to AppendCharEscape, since AppendProgramChar would turn this surrogate
            // number into U+FFFD and lose the byte. A lone 0xE9 becomes 0xDCE9, written as "\x81"
            // "DCE9;".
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
    // A name carries as escapes what the program's text does
    // (CharEscape.h), and the stray bytes of a name on disk.
    if (n == 0 || !(IsEscapedChar(value) || IsStrayByte(value)))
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
        // One byte may grow to several: 0x80 is U+20AC, three bytes in UTF-8.
        AppendUtf8(out, UnicodeOfAnsi(static_cast<unsigned char>(name[i])));
        ++i;
    }
    return out;
}

unsigned char FoldAnsiCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 0x20);
    // Capitals here lie 0x20 below their small letters, but 0xD7 is the multiplication sign and
    // 0xF7 the division sign, which must not fold together.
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
