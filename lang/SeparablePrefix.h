#pragma once

#include "core/StringDyn.h"

// The next German separable prefix with which a word begins, after the given
// previous one. Starting with an empty previous prefix and passing back each
// answer enumerates every prefix of the word, longest first; an empty answer
// ends the walk. Only lower-case prefixes match.
CStringDyn NextSeparablePrefix(CStringDyn word, CStringDyn previous);

// The ordered prefix list of a lower-case initial letter ("a" to "z"; the
// letter u-umlaut shares the list of "u"), ended by a null entry; null for any
// other character.
const char* const* SeparablePrefixList(unsigned char initial);
