#pragma once
// Text at the border of the window layer: the program's Windows-1252 text
// and the Unicode forms that Qt and the resource files use.

#include <string>
#include <string_view>

#include "platform/sv/Types.h"

namespace sv {

std::u16string Utf16FromAnsi(std::string_view text);
// The text as the screen shows it: as Utf16FromAnsi, except that the escape
// of a file name's character without a Windows-1252 code
// (platform/os/FileName.h) shows as that character, and a stray byte of a
// name on disk as its Windows-1252 character.
std::u16string Utf16ForDisplay(std::string_view text);
// A text in the IBM PC character set (code page 437), as a font of that set
// draws it: every code, the low ones too, stands for its picture ("\x01" a
// face, "\xDB" a full block).
std::u16string Utf16FromIbmPc(std::string_view text);
// The character the IBM PC character set draws for a code.
char16_t IbmPcCharacter(unsigned char code);
// Text from the screen (typed, pasted, a field's text) in the program's
// form: a character without a Windows-1252 code, and U+0081, become the
// escape Utf16ForDisplay shows as that character (platform/os/CharEscape.h),
// as the text of imported documents carries them. Only half of a surrogate
// pair, which stands for no character, becomes "?".
String TextFromUtf16(std::u16string_view text);
// A character without a Windows-1252 code becomes "?" (the program's own
// resource texts).

String AnsiFromUtf8(std::string_view utf8);
std::string Utf8FromAnsi(std::string_view text);

} // namespace sv
