#pragma once

#include <string>

#include "core/StringDyn.h"

// The scanner reads 7-bit text only: every byte of 128 or more, and every
// tilde, is written as a tilde and three decimal digits of its value
// (the tilde itself becomes "~126", the byte 233 "~233").
CStringDyn EscapeSource(const CStringDyn& text);
// The same for text of any length.
std::string EscapeSourceBytes(const std::string& text);
// The reverse, used on string literals: each tilde and the three characters
// after it become the byte 100*d1 + 10*d2 + d3 (modulo 256); a character
// missing at the end counts as 0.
CStringDyn UnescapeText(const CStringDyn& text);
