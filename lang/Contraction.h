#pragma once

#include "core/StringDyn.h"

#include <cstdint>

// One record of a language's contraction table: how two neighbouring target
// words (or one word) are joined or adjusted the way the target language
// writes them ("de" + "el" gives "del", "ce" + "arbre" gives "cet arbre").
//
// Kinds: 11 one word replaced by the second word; 21 two words joined into
// the result; 22 the first word becomes the result and the second word the
// second result; 210 the first two words become the second result when the
// word after them matches the result. A trailing "*" matches the rest of a
// word, "~w~" any word, "%" (second word of kind 22) any word that begins
// with a vowel. A part-of-speech field of 0 matches any word.
class CContraction {
public:
    CContraction(int32_t language, uint16_t kind, const CStringDyn& firstWord, uint8_t firstPofS,
                 const CStringDyn& secondWord, uint8_t secondPofS, const CStringDyn& result,
                 const CStringDyn& secondResult);
    CContraction(const CContraction& other) = default;
    CContraction& operator=(const CContraction& other) = default;
    ~CContraction() = default;

    int32_t language;
    uint16_t kind;
    CStringDyn firstWord;
    uint8_t firstPofS;
    CStringDyn secondWord;
    uint8_t secondPofS;
    CStringDyn result;
    CStringDyn secondResult;
};

// Number of contraction records of a language; 0 for a language outside the
// six.
uint16_t GetContractionCount(int32_t language);

// Record number index (0-based) of a language's table. A language outside the
// six, or an index at or beyond the language's count, gives a static empty
// record (language 999, kind 11, empty texts) that matches no word.
const CContraction& GetContraction(int32_t language, uint16_t index);

// Build the tables; the look-ups call them on first use, so calling them at
// start-up only fixes the moment of building. Building twice changes nothing.
void BuildContractionTables();
void BuildPortugueseContractions();
