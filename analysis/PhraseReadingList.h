#pragma once
// Where the word analyser puts the readings that carry a phrase pattern:
// the per-sentence list of phrase records that the phrase matching reads.
// The list of scan records derives from it.

#include <cstdint>

#include "core/StringDyn.h"

class CNodeWord;

class CPhraseReadingList {
public:
    CPhraseReadingList() = default;
    CPhraseReadingList(const CPhraseReadingList&) = delete;
    CPhraseReadingList& operator=(const CPhraseReadingList&) = delete;
    virtual ~CPhraseReadingList() = default;

    // The texts of the left-side tokens of the pattern ("left:right"),
    // joined by single blanks; empty when a token cannot be read.
    virtual CStringDyn LeftText(int32_t language, const CStringDyn& root, uint8_t pofs,
                                uint8_t formCode, const CStringDyn& pattern) = 0;
    // Appends the phrase record of the pattern, which stands for the word.
    virtual void Append(int32_t language, const CStringDyn& root, uint8_t pofs, uint8_t formCode,
                        const CStringDyn& pattern, const CNodeWord& word) = 0;
};
