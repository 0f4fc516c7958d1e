#pragma once
// Conversion between the system's Windows-1252 text and the Unicode forms met
// at its borders: UTF-8 (files from outside, the terminal) and UTF-16 (Qt).

#include <string>
#include <string_view>

#include "core/StringDyn.h"

// The Unicode character of a Windows-1252 code.
char16_t UnicodeFromWin1252(unsigned char c);
// The Windows-1252 code of a Unicode character; false (and "?") when the
// code table has none.
bool Win1252FromUnicode(char32_t u, unsigned char& c);

std::string Utf8FromWin1252(std::string_view text);
std::string Utf8FromWin1252(const CStringDyn& text);
// A letter followed by a combining mark becomes the precomposed letter where
// Windows-1252 has one ("e" + U+0301 is 0xE9), in both conversions from
// Unicode. Characters without a Windows-1252 code become "?"; a byte that is not part of
// valid UTF-8 is taken as a Windows-1252 character of its own, so text that was
// Windows-1252 already comes through unchanged.
std::string Win1252FromUtf8(std::string_view utf8);
CStringDyn StringDynFromUtf8(std::string_view utf8);

std::u16string Utf16FromWin1252(std::string_view text);
std::u16string Utf16FromWin1252(const CStringDyn& text);
// Characters without a Windows-1252 code become "?"; combining marks compose
// as in Win1252FromUtf8.
std::string Win1252FromUtf16(std::u16string_view utf16);
CStringDyn StringDynFromUtf16(std::u16string_view utf16);
