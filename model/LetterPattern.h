#pragma once

#include <cstdint>

#include "core/StringDyn.h"

// A letter-class pattern of the stem finder: C a consonant, V a vowel, K a
// final consonant, L one of "aiu", any other letter itself. Flag 1 marks the
// patterns for English, flag 0 those for the other languages.
struct TLetterPattern {
    uint8_t flag = 0;
    CStringDyn pattern;
};

// The ten patterns in their order; the last, empty one closes the table.
const TLetterPattern* LetterPatterns();
constexpr int kLetterPatternCount = 10;
