#pragma once

#include <cstdint>

#include "core/StringDyn.h"

class CChoiceListRef;

// One row of the feature table: the feature's bit in the 32-bit feature word
// of its part of speech, the string-resource number of its display name, its
// name, the part of speech, and the Windows language ids of the source and
// target languages it is offered for (0 every language, -1 never listed).
struct CFeatureEntry {
    uint32_t mask = 0;
    uint16_t displayId = 0;
    CStringDyn name;
    uint8_t pofs = 0;
    int32_t sourceLanguage = 0;
    int32_t targetLanguage = 0;
    uint8_t flag = 0;
    uint8_t value = 0;
};

// Row 0 and the last row are no features: searches run over rows 1 to 109,
// lists over rows 1 to 108.
constexpr int kFeatureRowCount = 110;

// A row of the table; row 0 for a number out of range.
const CFeatureEntry& FeatureRow(int row);

// The mask of the first feature of that name (exact comparison) for the part
// of speech, or for any part of speech when the code is 0; 0 when none.
uint32_t FeatureFromName(const CStringDyn& name, uint8_t pofs);

// "+" and the name of every feature of the part of speech whose bits are all
// set in the mask, in table order; empty for a zero mask.
CStringDyn FeatureMaskNames(uint8_t pofs, uint32_t mask);

// Appends the display names of the features offered for the part of speech
// and the language pair (identifiers 1000 to 1005) to the list, the texts
// from the given string-resource group; answers how many it appended.
uint16_t ListPofSFeatures(uint8_t pofs, int32_t sourceLanguage, int32_t targetLanguage,
                          uint16_t group, CChoiceListRef& list);
