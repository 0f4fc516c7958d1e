#pragma once

#include "core/StringDyn.h"

#include <cstddef>

// Character access used by the MDF model, which reads and builds texts byte by
// byte. A NUL ends a text, as everywhere in the program's strings.

// The characters of a string; an empty text for a string without block.
inline const char* MdfChars(const CStringDyn& text) {
    if (text.Length() == 0) return "";
    return text.Data();
}

// A string of `count` characters from `chars`.
inline CStringDyn MdfString(const char* chars, std::size_t count) {
    return CStringDyn::FromBytes(chars, count);
}
