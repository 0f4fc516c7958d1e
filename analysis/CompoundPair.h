#pragma once
// The record of one part of a word written as several parts (a German
// compound, a hyphenated word): eight unsigned bytes, kept in a look-up
// entry's pair list as two 32-bit values (bytes 0 to 3, then 4 to 7, each
// with its first byte lowest).

#include <array>
#include <cstdint>

#include "core/DynArray.h"

struct TCompoundPair {
    // 0 position of the part in the word, 1 its length, 2 position of its
    // text in the compound's text, 3 that text's length, 4 index of its
    // first reading in the entry, 5 its number of readings, 6 index of its
    // first reading again, 7 zero.
    std::array<uint8_t, 8> bytes{};

    uint8_t Position() const { return bytes[0]; }
    uint8_t Length() const { return bytes[1]; }
    uint8_t TextPosition() const { return bytes[2]; }
    uint8_t TextLength() const { return bytes[3]; }
    uint8_t FirstReading() const { return bytes[4]; }
    uint8_t ReadingCount() const { return bytes[5]; }

    TIntPair ToIntPair() const {
        return TIntPair{static_cast<int32_t>(Word(0)), static_cast<int32_t>(Word(4))};
    }
    static TCompoundPair FromIntPair(const TIntPair& pair) {
        TCompoundPair record;
        for (int k = 0; k < 4; ++k) {
            record.bytes[k] = static_cast<uint8_t>(static_cast<uint32_t>(pair.first) >> (8 * k));
            record.bytes[4 + k] =
                static_cast<uint8_t>(static_cast<uint32_t>(pair.second) >> (8 * k));
        }
        return record;
    }

private:
    uint32_t Word(int from) const {
        uint32_t value = 0;
        for (int k = 0; k < 4; ++k) value |= static_cast<uint32_t>(bytes[from + k]) << (8 * k);
        return value;
    }
};
