#pragma once
// UTF-8, the encoding of the system's names and of text files from outside.

#include <cstddef>
#include <string>
#include <string_view>

namespace os {

// Decodes one well-formed UTF-8 sequence at text[i] (no overlong form, no
// surrogate, nothing above U+10FFFF); its length, 0 when there is none.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& u);
// Appends the UTF-8 form of a character.
void AppendUtf8(std::string& out, char32_t u);

} // namespace os
