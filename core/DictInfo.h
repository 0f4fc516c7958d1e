#pragma once

#include <cstdint>

#include "core/DynArray.h"
#include "core/StringDyn.h"

// What the dictionary classes tell about one dictionary: two texts (from its
// name and its file), its language pair and four bytes of properties.
struct TDictInfo {
    TDictInfo() = default;
    TDictInfo(const CStringDyn& text1, const CStringDyn& text2, int32_t source, int32_t target,
              uint8_t byte2, uint8_t byte3, uint8_t byte1, uint8_t byte4)
        : text1(text1), byte1(byte1), text2(text2), source(source), target(target), byte2(byte2),
          byte3(byte3), byte4(byte4) {}

    CStringDyn text1;
    uint8_t byte1 = 0;
    CStringDyn text2;
    int32_t source = 0;
    int32_t target = 0;
    uint8_t byte2 = 0; // stored after the target language
    uint8_t byte3 = 0;
    uint8_t byte4 = 0;
};

QZ_DYN_ARRAY_CLASS(CDictInfoArray, TDictInfo);

// The empty pair array the engine answers where it has none to give.
const CIntPairArray& EmptyIntPairArray();
