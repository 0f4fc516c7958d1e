#pragma once
// The per-language rules of the contraction splitter. Each sees the word with
// its case folded (and, except for English and French, cut after its first
// apostrophe, the rest in part 3) and fills the parts; it answers whether one
// of its rules matched, which for English, French and German makes the split
// stand even when parts 1 and 2 stay empty.

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/StringDyn.h"

struct TContractionParts {
    CStringDyn& part1;
    CStringDyn& part2;
    CStringDyn& part3;
    uint8_t& code1;
    uint8_t& code2;
    uint8_t& code3;
};

bool SplitEnglishContraction(const CStringDyn& word, TContractionParts& parts);
bool SplitSpanishContraction(const CStringDyn& word, TContractionParts& parts);
bool SplitPortugueseContraction(const CStringDyn& word, TContractionParts& parts);
bool SplitFrenchContraction(const CStringDyn& word, TContractionParts& parts);
bool SplitItalianContraction(const CStringDyn& word, TContractionParts& parts);
// written: the word as it stands in the text, before it was put in lower case
// (a capital first letter alone marks a noun).
bool SplitGermanContraction(const CStringDyn& word, const CStringDyn& written,
                            TContractionParts& parts);

// A fixed key and the two words it stands for, with their codes.
struct TFusedWord {
    const char* key;
    const char* part1;
    const char* part2;
    uint8_t code1;
    uint8_t code2;
};

// Fills parts 1 and 2 (and their codes) from the entry whose key equals the
// word exactly; false when none does.
template <std::size_t N>
bool SplitByTable(const CStringDyn& word, const TFusedWord (&table)[N], TContractionParts& parts) {
    for (const TFusedWord& entry : table) {
        if (word == entry.key) {
            parts.part1 = entry.part1;
            parts.part2 = entry.part2;
            parts.code1 = entry.code1;
            parts.code2 = entry.code2;
            return true;
        }
    }
    return false;
}

// One pair of the Italian contraction table: the expansion (two words when it
// holds a blank) and the contracted form.
struct TItalianContraction {
    const char* expansion;
    const char* contracted;
};

// The 57 Italian contracted forms, in the order they are tried.
extern const TItalianContraction ItalianContractionTable[57];
