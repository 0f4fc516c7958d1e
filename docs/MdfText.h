#pragma once

#include "core/StringDyn.h"

#include <cstddef>
#include <string>

// Character access used by the MDF model, which reads and builds texts byte by
// byte. A NUL ends a text, as everywhere in the program's strings.

// The characters of a string; an empty text for a string without block.
inline const char* MdfChars(const CStringDyn& text) {
    if (text.Length() == 0) return "";
    return reinterpret_cast<const char*>(text.Data());
}

// A string of `count` characters from `chars`.
inline CStringDyn MdfString(const char* chars, std::size_t count) {
    if (count == 0) return CStringDyn();
    const std::string copy(chars, count);
    return CStringDyn(copy.c_str());
}
