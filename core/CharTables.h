#pragma once
// Character tables of the Windows code table (Windows-1252) in which all text
// inside the system is kept, and the maps between the three code tables
// 0 DOS (code page 437), 1 Windows and 2 Macintosh (Mac Roman).
//
// Every table is constant and built at compile time, so any code running at
// start-up may use them.

#include <array>
#include <cstdint>

// One record per character code.
struct TCharInfo {
    unsigned char code;   // the character itself
    unsigned char base;   // the letter without its accent, in the same case
    unsigned char accent; // a character naming the mark, blank for none
    unsigned char upper;  // 1 for an upper-case letter
    unsigned char vowel;  // 1 for a vowel
};

using TByteMap = std::array<unsigned char, 256>;

extern const std::array<TCharInfo, 256> CharInfoTable;
extern const TByteMap UpperCaseMap;
extern const TByteMap LowerCaseMap;
// The 256 codes in collating order, each exactly once.
extern const TByteMap CollationSequence;
// rank[c] = position of c in CollationSequence (the secondary sort key).
extern const TByteMap CollationRank;

// Code table numbers.
enum : int { CodeTableDos = 0, CodeTableWindows = 1, CodeTableMac = 2 };

// The six maps, in this order: DOS to Windows, Windows to DOS, Macintosh to
// Windows, Windows to Macintosh, Macintosh to DOS, DOS to Macintosh.
extern const std::array<TByteMap, 6> CodeTableMaps;

// The map converting from one code table to another; null for equal or unknown
// table numbers.
const TByteMap* CodeTableMap(int from, int to);

// Kept for callers that expect an explicit start-up step: the tables are built
// at compile time, so this only checks that they are consistent.
void InitCollationTables();

inline unsigned char BaseLetter(unsigned char c) { return CharInfoTable[c].base; }
inline unsigned char AccentMark(unsigned char c) { return CharInfoTable[c].accent; }
inline bool IsUpperLetter(unsigned char c) { return CharInfoTable[c].upper != 0; }
inline bool IsVowel(unsigned char c) { return CharInfoTable[c].vowel != 0; }
