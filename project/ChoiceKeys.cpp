/*
 * Converts between the keys stored in a word record and a list with one entry per part of a
 * compound word, and writes a newly chosen translation back into the record. For a compound's key,
 * ApplyMeaningChoice decodes the keys into the shared list of AltMeanings, changes one entry,
 * encodes the list again and stores the translation key and the choice code. Decoding also looks
 * up which candidate of the look-up result each part's translation is. Two separate tests tell
 * whether a text ends with a mark that joins it to a neighbour.
 */
#include "project/ChoiceKeys.h"

#include "model/NodeRef.h"
#include "model/TransUnitHandle.h"

namespace {

// Removes the part up to the first "--" (and the "--") from the key; the
// whole key when it has none.
CStringDyn TakePart(CStringDyn& key) {
    uint16_t at = 0;
    // With "house--Bboat" the part is "house" and the key keeps "Bboat", so the next part's letter
    // is again its first character.
    if (!key.Find(CStringDyn("--"), at)) {
        CStringDyn part = key;
        key = CStringDyn();
        return part;
    }
    CStringDyn part = key.Mid(0, at);
    key = key.Mid(uint16_t(at + 2));
    return part;
}

bool EndsWithAny(const CStringDyn& text, const char* const* marks, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (text.EndsWith(CStringDyn(marks[i]), CompareExact))
            return true;
    return false;
}

} // namespace

// One list for the whole program: each decoding into it replaces the parts of the word before, so
// references to its entries do not outlast the next choice.
TAltMeanings& AltMeanings() {
    static TAltMeanings list;
    return list;
}

bool FirstUnitIsCompound(const CNodeWordArray& result) {
    if (result.GetCount() == 0)
        return false;
    const CNodeWord& item = result.GetAt(0);
    return item.CandidateCount() > 0 && item.Candidate(0).IsCompound();
}

int32_t CompoundPartCount(const CNodeWordArray& result) {
    return FirstUnitIsCompound(result) ? result.GetAt(0).Candidate(0).PartCount() : 0;
}

// For two parts, "#Bhouse--door" with record choice 0 gives "house" with code 1 and "door" with
// code 0. The list is cleared first, so it is empty after an early return. If the keys hold fewer
// pieces than the word has parts, the remaining entries get empty keys.
void DecodeChoiceKeys(const CNodeWordArray& result, const CWordRecord& record, TAltMeanings& list) {
    list.clear();
    CStringDyn unitKey = record.UnitKey();
    CStringDyn transKey = record.TransKey();
    if (!FirstUnitIsCompound(result) || unitKey.IsEmpty() || unitKey.c_str()[0] != '#')
        return;
    unitKey = unitKey.Mid(1);
    if (!transKey.IsEmpty() && transKey.c_str()[0] == '#')
        transKey = transKey.Mid(1);
    const int32_t parts = CompoundPartCount(result);
    for (int32_t i = 1; i <= parts; ++i) {
        CAltMeaning entry;
        if (i < parts) {
            // The code of the part's chosen translation is the translation
            // key's letter; the unit key's names the source word's, which a
            // choice of another part of speech no longer matches.
            const CStringDyn& letters = transKey.IsEmpty() ? unitKey : transKey;
            // This is read before the letters are cut off below, because letters refers to one of
            // the two keys and not to a copy.
            entry.choice = letters.IsEmpty() ? 0 : uint8_t(letters.c_str()[0] - 'A');
            if (!unitKey.IsEmpty())
                unitKey = unitKey.Mid(1);
            if (!transKey.IsEmpty())
                transKey = transKey.Mid(1);
            entry.unitKey = TakePart(unitKey);
            entry.transKey = TakePart(transKey);
        } else {
            // The last part has no letter: its code is the record's choice, and it takes all that
            // is left of both keys.
            entry.choice = record.Choice();
            entry.unitKey = unitKey;
            entry.transKey = transKey;
        }
        entry.number = FindTranslationNumber(result, i, entry.transKey, entry.choice);
        list.push_back(entry);
    }
}

// The inverse of DecodeChoiceKeys, except that the last entry's code goes into neither key; the
// caller has to store it as the record's choice. An empty list gives "#" for both keys.
void EncodeChoiceKeys(const TAltMeanings& list, CStringDyn& unitKey, CStringDyn& transKey) {
    unitKey = CStringDyn("#");
    transKey = CStringDyn("#");
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            unitKey.Append("--");
            transKey.Append("--");
        }
        if (i + 1 < list.size()) {
            unitKey.AppendChar(char('A' + list[i].choice));
            transKey.AppendChar(char('A' + list[i].choice));
        }
        unitKey.Append(list[i].unitKey);
        transKey.Append(list[i].transKey);
    }
}

// Leaves the entry's unitKey and number as they were.
void SetAltMeaning(TAltMeanings& list, int32_t entry, const CStringDyn& transKey, uint8_t choice) {
    if (entry < 0 || size_t(entry) >= list.size())
        return;
    list[size_t(entry)].transKey = transKey;
    list[size_t(entry)].choice = choice;
}

// Both root and code must match, as one root can stand under several parts of speech. The first
// match wins.
int16_t FindTranslationNumber(const CNodeWordArray& result, int32_t part, const CStringDyn& root, uint8_t choice) {
    if (result.GetCount() == 0)
        return 0;
    const CNodeWord& item = result.GetAt(0);
    CNodeRef ref;
    ref.side = 1;
    ref.pair = int16_t(part);
    const int32_t count = item.PairCount(ref);
    for (int32_t j = 1; j <= count; ++j) {
        ref.trans = int16_t(j);
        const CLiteralWordHandle word = item.GetLexWord(ref);
        // A candidate without a word counts as code 0.
        const uint8_t pofs = word.IsEmpty() ? 0 : word.PofS();
        if (pofs == choice && word.Root() == root)
            return int16_t(j);
    }
    return 0;
}

void ApplyMeaningChoice(const CNodeWordArray& result, CWordRecord& record, int32_t part, const CStringDyn& root,
                        uint8_t pofs) {
    const CStringDyn unitKey = record.UnitKey();
    if (FirstUnitIsCompound(result) && !unitKey.IsEmpty() && unitKey.c_str()[0] == '#') {
        TAltMeanings& list = AltMeanings();
        DecodeChoiceKeys(result, record, list);
        // Parts count from 1, list entries from 0. Choosing "home" with code 2 for part 1 turns
        // "#Bhouse--door" into "#Chome--door".
        SetAltMeaning(list, part - 1, root, pofs);
        CStringDyn joinedUnit;
        CStringDyn joinedTrans;
        EncodeChoiceKeys(list, joinedUnit, joinedTrans);
        // joinedUnit is dropped on purpose: its letters come from the translations' codes, while
        // the record's unit key names the source words.
        record.SetTransKey(joinedTrans);
        // The last part's code lives only in the record, so it is written back even when another
        // part was changed.
        record.SetChoice(list.empty() ? pofs : list.back().choice);
        return;
    }
    record.SetTransKey(root);
    record.SetChoice(pofs);
}

// Some marks, such as "--", stand in this list and in the opening one, so a piece ending with them
// joins on both sides.
bool EndsWithClosingMark(const CStringDyn& text) {
    static const char* const kMarks[] = {",",    ".",    ";",    "?",    "!",    ":",    ")",    "]",    "}",
                                         "%",    ">>",   "--",   "...",  "..",   "\"-",  "'-",   "\x85", "\x94",
                                         "\x92", "\x96", "\x97", "\xBB", "\xA2", "\\062"};
    return EndsWithAny(text, kMarks, sizeof kMarks / sizeof kMarks[0]);
}

bool EndsWithOpeningMark(const CStringDyn& text) {
    static const char* const kMarks[] = {"(",    "{",    "[",    "$",    "#",    "<<",   "--",   "-\"",
                                         "-'",   "\x93", "\xA2", "\xBF", "\xA1", "\x91", "\x82", "\x84",
                                         "\x96", "\x97", "\xAB", "\xA5", "\xA3$", "\\060"};
    return EndsWithAny(text, kMarks, sizeof kMarks / sizeof kMarks[0]);
}
