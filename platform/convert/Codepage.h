#pragma once
// Windows-1252, the character set inside MDF files, and UTF-8, the one of
// the XML formats and of most text files. The text of a document holds a
// character Windows-1252 has no code for (an arrow, a Greek or Cyrillic
// letter) as the escape of platform/os/CharEscape.h, so that it passes
// through the project and is written back as it was; so does U+0081, whose
// code starts the escape. Names (a document's title, a font's face, a
// picture's description) have no escapes: a character without a code
// becomes "?" there.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace mdfconv {

// The Unicode character of a Windows-1252 byte; the five bytes the code page
// leaves undefined map to the C1 control of the same number.
uint32_t Cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte of a Unicode character, or -1 when it has none.
int UnicodeToCp1252(uint32_t code);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// UTF-8 to Windows-1252: characters without a byte of their own become '?',
// as does every malformed sequence.
std::string Utf8ToCp1252(std::string_view utf8);
// Document text to UTF-8: escapes become their characters.
std::string Cp1252ToUtf8(std::string_view text);

// UTF-8 with each ill-formed sequence replaced by U+FFFD, counted in
// `replaced` when given.
std::string Utf8Repaired(std::string_view bytes, size_t* replaced = nullptr);

// UTF-8 to document text: characters without a byte of their own become
// escapes; each ill-formed sequence becomes U+FFFD, counted in `replaced`
// when given.
std::string Utf8ToText(std::string_view utf8, size_t* replaced = nullptr);

// How the bytes of a text that names no character set are read: as UTF-8,
// with the number of its ill-formed sequences (each read as U+FFFD), or as
// Windows-1252 (`utf8` false, nothing replaced). UTF-8 when a byte-order
// mark says so, when the bytes are all valid, or when its well-formed
// characters of more than one byte are at least kUtf8Evidence times as
// many as its ill-formed sequences.
struct TextDecoding {
    bool utf8 = false;
    size_t invalid = 0;
};
constexpr size_t kUtf8Evidence = 4;
TextDecoding DecideTextDecoding(std::string_view bytes);
// Windows-1252 bytes from outside (a text file, an RTF document) to
// document text: a 0x81 becomes the escape of U+0081.
std::string AnsiToText(std::string_view cp1252);
// Appends one character to document text: its byte, or its escape.
void AppendTextChar(std::string& out, uint32_t code);
// The character at text[pos] of document text (an escape counts as one),
// moving `pos` past it. A 0x81 that starts no escape of a character
// without a code is U+0081, as it always was.
uint32_t NextTextChar(std::string_view text, size_t& pos);

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, uint32_t code);

// The characters of the Windows code pages an RTF file names for its text
// (\ansicpg, or a font's character set): Greek, Cyrillic, Central European
// and the others of one byte a character, and the East Asian ones of one or
// two. Decoded through the system's character set conversion.
class CodePageDecoder {
public:
    CodePageDecoder() = default;
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    // The character of one character's bytes in the code page; false when
    // the system does not know the page or the bytes are no character.
    bool Decode(int page, std::string_view bytes, uint32_t& code);
    // Whether a byte begins a character of two bytes in the code page.
    static bool IsLeadByte(int page, unsigned char byte);

private:
    std::map<int, void*> m_open;  // iconv descriptors by page
};

// The Windows code page of an RTF character set (\fcharset): 1252 for
// ANSI, 10000 for the Mac's, 437 for the PC's (OEM), 0 for the default
// set and for one it does not know, which take the document's code page,
// and -1 for symbol fonts, whose bytes are kept as Windows-1252.
int CodePageOfCharset(long charset);
// The RTF character set of the PC (OEM).
inline constexpr long kOemCharset = 255;
// Whether a code page is one of the PC's (MS-DOS): 437, 850, 852, ...
bool IsOemCodePage(int page);

}  // namespace mdfconv
