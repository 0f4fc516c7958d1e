#pragma once

#include <cstdint>

#include "core/StringDyn.h"

// The codes of the shared part-of-speech table.
enum : uint8_t {
    kPofSUnknown = 0,
    kPofSNoun = 1,
    kPofSPronoun = 2,
    kPofSVerb = 3,
    kPofSAdjective = 4,
    kPofSAdverb = 5,
    kPofSPreposition = 6,
    kPofSConjunction = 7,
    kPofSDemonstrative = 8,
    kPofSArticle = 9,
    kPofSRelative = 10,
    kPofSPhrase = 11, // stands for a phrase; a word with a note counts as one
    kPofSPossessiveAdjective = 12,
    kPofSInterrogative = 13,
    kPofSPersonalPronoun = 14,
    kPofSPrefix = 15,
    kPofSSuffix = 16,
    kPofSNonGrammatical = 17,
    kPofSIntensifier = 18,
    kPofSTitle = 19,
    kPofSQuantifier = 20,
    kPofSNote = 21,
};

struct TStringPair;

// One row of the part-of-speech table: the code it stands for, its long name,
// the string-resource numbers of its long, first and second names, and its
// four-character tag.
struct CPofSEntry {
    uint8_t code = 0;
    CStringDyn longName;
    uint16_t longNameId = 0;
    uint16_t firstNameId = 0;
    uint16_t secondNameId = 0;
    CStringDyn tag;
};

// Rows 0 to 21 stand for the codes 0 to 21; rows 22 and 23 carry second tags
// of the codes 15 and 11.
constexpr int kPofSRowCount = 24;

// Builds the part-of-speech and feature tables (also done on first use).
void InitPofSTable();

// A row of the table; row 0 for a number out of range.
const CPofSEntry& PofSRow(int row);

// Fills the long names from a string-resource group; the engine calls it once
// after loading its string resources. Until then every long name is empty.
void LoadPofSNames(uint16_t group);

// The texts of the row's first and second names in a string-resource group;
// two empty texts for a code beyond the table.
TStringPair GetPofSNames(uint8_t code, uint16_t group);

// Tag and long name of the row numbered by the code (row 0 beyond the table).
CStringDyn GetPofSTag(uint8_t code);
CStringDyn GetPofSName(uint8_t code);

// Upper-cases and trims the text in place, then answers the code of the first
// row whose upper-cased tag equals it; 0 when none does.
uint8_t PofSFromTag(CStringDyn& text);

// The code of the first row whose long name equals the text exactly; 0 when none.
uint8_t PofSFromName(const CStringDyn& text);
