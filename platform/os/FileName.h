#pragma once
// File names between the system and the program. A name on disk is a row of
// bytes, UTF-8 by the system's convention; inside the program a file name is
// Windows-1252 text like any other. Each character of a name on disk that
// has a Windows-1252 code becomes that code. A character without one (Greek,
// CJK, a combining mark) and a byte that is not part of UTF-8 are kept as an
// escape: the code kNameEscape (0x81, which Windows-1252 leaves undefined),
// the character's number in upper-case hexadecimal, and ";". A stray byte b
// is written as the number kStrayByteBase + b, a number no character has.
// So every name on disk has one form inside the program, and that form turns
// back into the same bytes; names that Windows-1252 can write, and the names
// stored by earlier versions, read as they always did.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/os/CharEscape.h"

namespace os {

inline constexpr char kNameEscape = kCharEscape;
inline constexpr char32_t kStrayByteBase = 0xDC00;
// Whether an escape's number stands for a stray byte (the byte is
// u - kStrayByteBase) rather than a character.
inline constexpr bool IsStrayByte(char32_t u) { return u >= kStrayByteBase + 0x80 && u <= kStrayByteBase + 0xFF; }

// The Unicode character of a Windows-1252 code; the five undefined codes
// stand for the C1 controls of the same number, so every byte has one.
char16_t UnicodeOfAnsi(unsigned char c);
// The Windows-1252 code of a Unicode character; false when it has none.
bool AnsiOfUnicode(char32_t u, unsigned char& c);
// Appends a character in the program's form: its Windows-1252 code, or its
// escape (CharEscape.h) when it has none or is U+0081, the escape's own
// code, so that a kCharEscape in the program's text always starts one.
void AppendProgramChar(std::string& out, char32_t u);

// The program's form of a name on disk.
std::string ProgramFileName(std::string_view native);
// The bytes on disk of a name in the program's form. A kNameEscape that
// starts no well-formed escape is the character U+0081.
std::string NativeFileName(std::string_view name);

// Reads an escape at name[at]: its length in bytes, 0 when none starts
// there; `u` gets the number it holds (a character, or kStrayByteBase plus
// a stray byte).
std::size_t ReadNameEscape(std::string_view name, std::size_t at, char32_t& u);

// Windows-1252 letters in one case ("\xC9" and "\xE9" fold alike), for the
// comparisons of file names that ignore case.
unsigned char FoldAnsiCase(unsigned char c);

} // namespace os
