#pragma once
// Splitting of contractions, elisions and fused prepositions into the words
// they stand for, before a source word is looked up: English "can't", Spanish
// "del", Portuguese "naquele", French "l'homme", Italian "dell'uomo", German
// "beim" and "anzufangen".

#include <cstdint>

#include "core/StringDyn.h"

// Part-of-speech codes given to the parts (the shared part-of-speech table).
enum : uint8_t {
    SplitPofSNone = 0,
    SplitPofSVerb = 3,
    SplitPofSPrep = 6,
    SplitPofSArticle = 9,
    SplitPofSPersonalPronoun = 14,
};

// Splits a word of the source language (1000 English to 1005 Portuguese)
// into up to three parts, each with a part-of-speech code that narrows its
// readings (0 for none). True when the word is to be analysed as its non-empty
// parts, in order; false when it is analysed whole (the parts may still hold
// text then, such as the text after an apostrophe, and are to be ignored).
// The parts and codes are emptied first. The first part gets back the word's
// initial capital, or all its capitals.
bool SplitContraction(int32_t language, CStringDyn word, CStringDyn& part1, CStringDyn& part2,
                      CStringDyn& part3, uint8_t& code1, uint8_t& code2, uint8_t& code3);
