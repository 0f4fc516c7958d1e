/*
 * Pins sample entries of the byte-indexed character tables: sort ranks, character records, case
 * maps and code table conversions. The tests only read the tables, so they share no changing state
 * and can run in any order. The case lists check chosen codes, while two loops run through the 256
 * codes to see that one table undoes another.
 */
#include "core/CharTables.h"

#include <gtest/gtest.h>

namespace {

// The unsigned char parameter keeps the index within 0 to 255, for character literals and hex
// codes alike.
unsigned char R(unsigned char c) { return CollationRank[c]; }

// Accented forms rank next to their letter and within its case: a, 0xE1, A, 0xC1, then b.
TEST(CharTables, CollationRanks) {
    EXPECT_LT(R('a'), R(0xE1));
    EXPECT_LT(R(0xE1), R('A'));
    EXPECT_LT(R('A'), R(0xC1));
    EXPECT_LT(R(0xC1), R('b'));
    EXPECT_LT(R(0xF8), R(0x9C));
    EXPECT_LT(R(0x9C), R('p'));
    EXPECT_LT(R('s'), R(0xDF));
    EXPECT_LT(R(0xDF), R('S'));
    EXPECT_LT(R('9'), R('a'));
    EXPECT_LT(R('Z'), R('['));
    EXPECT_EQ(R(255), 255);
    // Getting every code back means that no two codes share a rank, so a changed rank needs the
    // matching change in CollationSequence.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(CollationSequence[CollationRank[i]], i);
}

TEST(CharTables, CharacterRecords) {
    struct Case {
        unsigned char code;
        unsigned char base;
        unsigned char accent;
        unsigned char upper;
        unsigned char vowel;
    } cases[] = {
        {0xF1, 'n', '~', 0, 0},  {0xC6, 'A', 'e', 1, 1},  {0xDF, 's', 's', 0, 0},
        {'a', 'a', ' ', 0, 1},   {'Y', 'Y', ' ', 1, 0},   {0xFF, 'y', '"', 0, 0},
        {0x9F, 'Y', '"', 1, 0},  {0xD8, 'O', '|', 1, 1},  {0xF8, 'o', '|', 0, 0},
        {0x8A, 0x8A, ' ', 0, 0}, {0x8E, 0x8E, ' ', 0, 0}, {0xD7, 0xD7, ' ', 0, 0},
        {0xDE, 'D', '|', 1, 0},  {0xF0, 'd', '-', 0, 0},  {0xE7, 'c', ',', 0, 0},
        {0xC5, 'A', 'o', 1, 1},  {0x9C, 'o', 'e', 0, 1},  {0xE9, 'e', '/', 0, 1},
        {'7', '7', ' ', 0, 0},
    };
    // A ligature such as 0xC6 is split into base 'A' and accent 'e'. A code that is not split,
    // such as '7' or 0xD7, is its own base with a space as accent.
    for (const Case& c : cases) {
        const TCharInfo& info = CharInfoTable[c.code];
        EXPECT_EQ(info.code, c.code);
        // The cast prints the code as a number; an unsigned char would be streamed as a raw
        // character.
        EXPECT_EQ(info.base, c.base) << int(c.code);
        EXPECT_EQ(info.accent, c.accent) << int(c.code);
        EXPECT_EQ(info.upper, c.upper) << int(c.code);
        EXPECT_EQ(info.vowel, c.vowel) << int(c.code);
    }
}

TEST(CharTables, CaseMaps) {
    struct Case {
        unsigned char lower;
        unsigned char upper;
    } pairs[] = {{'a', 'A'}, {'z', 'Z'}, {0xE0, 0xC0}, {0xFE, 0xDE}, {0x9A, 0x8A}, {0x9C, 0x8C},
                 {0xFF, 0x9F}};
    for (const Case& c : pairs) {
        EXPECT_EQ(UpperCaseMap[c.lower], c.upper);
        EXPECT_EQ(LowerCaseMap[c.upper], c.lower);
    }
    // These codes map to themselves in both directions. 0xD7 and 0xF7 lie 0x20 apart just as 0xC0
    // and 0xE0 do, so case cannot be computed from that distance alone.
    for (int c : {0xDF, 0x9E, 0x8E, 0x83, 0xF7, 0xD7, int('1')}) {
        EXPECT_EQ(UpperCaseMap[c], c);
        EXPECT_EQ(LowerCaseMap[c], c);
    }
}

TEST(CharTables, CodeTableMaps) {
    const TByteMap& dosToWin = CodeTableMaps[0];
    const TByteMap& winToDos = CodeTableMaps[1];
    const TByteMap& macToDos = CodeTableMaps[4];
    const TByteMap& dosToMac = CodeTableMaps[5];
    struct Case {
        const TByteMap* map;
        unsigned char from;
        unsigned char to;
    } cases[] = {
        {&winToDos, 0xC4, 142},  {&dosToWin, 142, 0xC4}, {&dosToWin, 15, 0xA4},
        {&dosToWin, 20, 0xB6},   {&dosToWin, 21, 0xA7},  {&dosToWin, 127, 0xA6},
        {&dosToWin, 176, 0xA6},  {&dosToWin, 191, '+'},  {&dosToWin, 196, '-'},
        {&dosToWin, 220, '_'},   {&dosToWin, 223, 0xAF}, {&dosToWin, 227, 'p'},
        {&dosToWin, 236, '8'},   {&dosToWin, 158, 'P'},  {&dosToWin, 169, 0xAC},
        {&dosToWin, 225, 0xDF},  {&dosToWin, 'A', 'A'},  {&winToDos, 0xC0, 133},
        {&winToDos, 0xC3, 'A'},  {&winToDos, 0x9F, 152}, {&winToDos, 0x93, '"'},
        {&winToDos, 0x87, 216},  {&winToDos, 0x95, 7},   {&winToDos, 0xA6, 221},
        {&winToDos, 0x80, 0x80}, {&winToDos, 0x9E, 0x9E}, {&winToDos, 0xA7, 21},
        {&winToDos, 0xB6, 20},   {&winToDos, 0xFE, '_'}, {&macToDos, 139, 254},
        {&macToDos, 155, 255},   {&macToDos, 160, 158},  {&macToDos, 170, 176},
        {&macToDos, 208, 192},   {&macToDos, 210, 194},  {&macToDos, 211, 195},
        {&macToDos, 219, 201},   {&macToDos, 255, 252},  {&macToDos, 212, '\''},
        {&macToDos, 213, '\''},  {&macToDos, 164, 169},  {&dosToMac, 169, 184},
        {&macToDos, 0x80, 142},  {&macToDos, 165, 249},
    };
    for (const Case& c : cases)
        EXPECT_EQ((*c.map)[c.from], c.to) << int(c.from);

    // Between Macintosh and DOS everything else comes back unchanged.
    for (int m = 0; m < 256; ++m) {
        // 212 and 213 both become an apostrophe, so they cannot both come back. 164 goes to 169,
        // which the reverse map turns into 184.
        if (m == 212 || m == 213 || m == 164)
            continue;
        EXPECT_EQ(dosToMac[macToDos[m]], m) << m;
    }
    // Equal arguments give null, as does 7 for the second one. A valid pair gives the address of
    // the array's own map, not a copy.
    EXPECT_EQ(CodeTableMap(1, 1), nullptr);
    EXPECT_EQ(CodeTableMap(0, 7), nullptr);
    EXPECT_EQ(CodeTableMap(2, 0), &CodeTableMaps[4]);
}

} // namespace
