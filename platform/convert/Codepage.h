#pragma once
// Windows-1252, the character set inside MDF files, and UTF-8, the one of
// the XML formats and of most text files.
#include <cstdint>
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
std::string Cp1252ToUtf8(std::string_view text);

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, uint32_t code);

}  // namespace mdfconv
