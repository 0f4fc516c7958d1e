#pragma once
// How a word record names the translation the user chose, and the marks
// that join a piece of a sentence to its neighbour.
//
// A simple unit is named by the root of the chosen target word (translation
// key) and its part-of-speech code (choice code). A compound unit of n parts
// is named by "#" followed, for parts 1 to n-1, by the letter 'A' plus the
// part's part-of-speech code, the part's root and "--", and then the root of
// part n without letter; part n's code is the record's choice code. The unit
// key has the same form with the source roots.

#include <cstdint>
#include <vector>

#include "core/StringDyn.h"
#include "core/WordRecord.h"
#include "model/NodeWord.h"

// One part of a compound word with the translation chosen for it.
struct CAltMeaning {
    CStringDyn unitKey;
    CStringDyn transKey;
    uint8_t choice = 0;
    int16_t number = 0; // candidate number of the translation, 0 when none fits
};

using TAltMeanings = std::vector<CAltMeaning>;

// The list of the parts of the current word, rebuilt when a meaning is chosen.
TAltMeanings& AltMeanings();

// Whether the first unit of the look-up's item 0 is a compound, and its parts.
bool FirstUnitIsCompound(const CNodeWordArray& result);
int32_t CompoundPartCount(const CNodeWordArray& result);

// Splits the record's keys into the list, one entry per part of the compound
// unit; a part's code is its letter in the translation key. A unit key that does not start with "#" is not a compound's key: the
// list stays empty.
void DecodeChoiceKeys(const CNodeWordArray& result, const CWordRecord& record, TAltMeanings& list);
// Joins the list into the two keys.
void EncodeChoiceKeys(const TAltMeanings& list, CStringDyn& unitKey, CStringDyn& transKey);
// Sets the translation of one entry (0-based); nothing for an entry that
// does not exist.
void SetAltMeaning(TAltMeanings& list, int32_t entry, const CStringDyn& transKey, uint8_t choice);
// The candidate number (from 1) of part p's translation with that root and
// part of speech in the look-up's item 0; 0 when none has them.
int16_t FindTranslationNumber(const CNodeWordArray& result, int32_t part, const CStringDyn& root, uint8_t choice);

// Writes a chosen translation (target root and part of speech) for part p
// (from 1) into the word record. A compound word whose record holds a
// compound's key ("#...") changes that part's piece of the translation key;
// the unit key stays. Any other record, of a compound word too, takes the
// root and code as a simple unit's choice: a key without "#" cannot be taken
// apart into parts.
void ApplyMeaningChoice(const CNodeWordArray& result, CWordRecord& record, int32_t part, const CStringDyn& root,
                        uint8_t pofs);

// Whether a piece's text ends with a closing mark (the piece joins the one
// before it) or an opening mark (the next piece joins it).
bool EndsWithClosingMark(const CStringDyn& text);
bool EndsWithOpeningMark(const CStringDyn& text);
