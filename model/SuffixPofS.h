#pragma once

#include <cstdint>

#include "core/BitSet.h"

// Gives a word formed with a suffix the part of speech and the features that
// the suffix's feature bits call for; without any, a noun (masculine) when
// the noun default is set, else an adjective.
void SuffixPofS(bool nounDefault, uint8_t& pofs, CFeatureSet& features);
