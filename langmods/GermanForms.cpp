/*
 * Answers whether a German word has a form named by a key, and gives the labels for forms. One
 * constant table ties a part of speech and a key to mask bytes and bits; the lookups gather the
 * rows of a key and test them against a word's morph mask, where one fitting row is enough.
 * FormLabel works without the table, and no function here changes an entry.
 */
#include "langmods/GermanForms.h"

#include <string>

#include "langmods/Inflector.h"
#include "model/DictWordHandle.h"
#include "model/LexEntryHandle.h"

namespace germanforms {

namespace {

constexpr uint8_t E = kEveryMaskByte;

// A row for every mask byte holds as soon as one of the bytes 1 to 24 passes; 255 is only a mark
// and is not tested as a byte number.
bool RowMatches(const TFormKeyRow& row, const CMorphMask& mask) {
    if (row.maskByte != E) return mask.TestMask(row.maskByte, row.bits);
    for (uint32_t m = 1; m <= 24; ++m)
        if (mask.TestMask(m, row.bits)) return true;
    return false;
}

bool AnyRowMatches(const std::vector<TFormKeyRow>& rows, const CMorphMask& mask) {
    for (const TFormKeyRow& row : rows)
        if (RowMatches(row, mask)) return true;
    return false;
}

} // namespace

// A row holds part of speech, key, mask byte and form bits. Rows that repeat a key are
// alternatives: verb key 21 stands for mask bytes 2 to 8. The array size is kFormKeyRowCount, so
// an added row compiles only with a higher count, and a removed one without a lower count leaves a
// zero row at the end.
const TFormKeyRow* FormKeyTable() {
    static const TFormKeyRow kRows[kFormKeyRowCount] = {
        // nouns
        {1, 1, 1, 0xFF}, {1, 1, 3, 0xFF}, {1, 1, 5, 0xFF}, {1, 2, 2, 0xFF}, {1, 2, 4, 0xFF},
        {1, 2, 6, 0xFF}, {1, 4, 1, 0x08}, {1, 4, 2, 0x08}, {1, 5, E, 0x01}, {1, 6, E, 0x02},
        {1, 7, E, 0x04}, {1, 8, E, 0x12}, {1, 9, E, 0x10},
        // adjectives: cases, plural, comparative, superlative
        {4, 5, E, 0x01}, {4, 6, E, 0x02}, {4, 7, E, 0x04}, {4, 8, E, 0x08}, {4, 9, E, 0x10},
        {4, 3, 4, 0xFF}, {4, 3, 8, 0xFF}, {4, 3, 12, 0xFF}, {4, 3, 16, 0xFF}, {4, 3, 20, 0xFF},
        {4, 3, 24, 0xFF},
        {4, 1, 9, 0xFF}, {4, 1, 10, 0xFF}, {4, 1, 11, 0xFF}, {4, 1, 12, 0xFF},
        {4, 1, 13, 0xFF}, {4, 1, 14, 0xFF}, {4, 1, 15, 0xFF}, {4, 1, 16, 0xFF},
        {4, 2, 17, 0xFF}, {4, 2, 18, 0xFF}, {4, 2, 19, 0xFF}, {4, 2, 20, 0xFF},
        {4, 2, 21, 0xFF}, {4, 2, 22, 0xFF}, {4, 2, 23, 0xFF}, {4, 2, 24, 0xFF},
        // quantifiers
        {20, 1, 1, 0xFF}, {20, 1, 2, 0xFF}, {20, 1, 3, 0xFF}, {20, 1, 5, 0xFF},
        {20, 1, 6, 0xFF}, {20, 1, 7, 0xFF}, {20, 2, 4, 0xFF}, {20, 2, 8, 0xFF},
        // articles
        {9, 1, E, 0x01}, {9, 2, E, 0x02}, {9, 3, E, 0x04}, {9, 4, E, 0x08},
        // personal pronouns
        {14, 1, E, 0x01}, {14, 2, E, 0x02}, {14, 2, E, 0x04}, {14, 3, E, 0x02}, {14, 4, E, 0x04},
        {14, 7, E, 0x08}, {14, 8, E, 0x01}, {14, 9, E, 0x02}, {14, 10, E, 0x04},
        {14, 11, E, 0x08}, {14, 12, E, 0x10},
        // pronouns, pronominal adjectives, demonstratives, relatives
        {2, 1, E, 0x01}, {2, 2, E, 0x02}, {2, 3, E, 0x04}, {2, 4, E, 0x08},
        {12, 1, E, 0x01}, {12, 2, E, 0x02}, {12, 3, E, 0x04}, {12, 4, E, 0x08},
        {8, 1, E, 0x01}, {8, 2, E, 0x02}, {8, 3, E, 0x04}, {8, 4, E, 0x08},
        {10, 1, E, 0x01}, {10, 2, E, 0x02}, {10, 3, E, 0x04}, {10, 4, E, 0x08},
        // verbs: non-finite forms, tenses and moods
        {3, 11, 1, 0x01}, {3, 7, 1, 0x02}, {3, 9, 1, 0x04}, {3, 10, 1, 0x04},
        {3, 8, 5, 0xFF}, {3, 8, 4, 0xFF}, {3, 20, 4, 0xFF}, {3, 20, 3, 0xFF},
        {3, 21, 2, 0xFF}, {3, 21, 3, 0xFF}, {3, 21, 4, 0xFF}, {3, 21, 5, 0xFF},
        {3, 21, 6, 0xFF}, {3, 21, 7, 0xFF}, {3, 21, 8, 0xFF},
        {3, 16, 2, 0xFF}, {3, 18, 3, 0xFF}, {3, 19, 4, 0xFF}, {3, 14, 5, 0xFF}, {3, 17, 6, 0xFF},
        // verbs: persons
        {3, 1, 2, 0x01}, {3, 1, 3, 0x01}, {3, 1, 4, 0x01}, {3, 1, 5, 0x01},
        {3, 2, 2, 0x02}, {3, 2, 3, 0x02}, {3, 2, 4, 0x02}, {3, 2, 5, 0x02}, {3, 2, 6, 0x02},
        {3, 3, 2, 0x04}, {3, 3, 3, 0x04}, {3, 3, 4, 0x04}, {3, 3, 5, 0x04},
        {3, 4, 2, 0x08}, {3, 4, 3, 0x08}, {3, 4, 4, 0x08}, {3, 4, 5, 0x08}, {3, 4, 6, 0x08},
        {3, 5, 2, 0x10}, {3, 5, 3, 0x10}, {3, 5, 4, 0x10}, {3, 5, 5, 0x10}, {3, 5, 6, 0x10},
        {3, 6, 2, 0x20}, {3, 6, 3, 0x20}, {3, 6, 4, 0x20}, {3, 6, 5, 0x20},
    };
    return kRows;
}

std::vector<TFormKeyRow> FindFormKeys(uint8_t pofs, uint8_t key) {
    std::vector<TFormKeyRow> rows;
    const TFormKeyRow* table = FormKeyTable();
    for (std::size_t k = 0; k < kFormKeyRowCount; ++k)
        if (table[k].pofs == pofs && table[k].key == key) rows.push_back(table[k]);
    return rows;
}

// A selected word decides alone: if it has another part of speech the answer is false, even when
// other words of the entry would fit.
bool HasMorphForm(const CLexEntryHandle& entry, uint8_t pofs, uint8_t key) {
    const std::vector<TFormKeyRow> rows = FindFormKeys(pofs, key);
    if (rows.empty()) return false;
    if (entry.HasSelectedWord()) {
        const CDictWordHandle word = entry.SelectedWord();
        return word.PofS() == pofs && AnyRowMatches(rows, word.MorphMask());
    }
    // The part of speech has to match as well as the mask, since the same mask byte stands for
    // different forms in different parts of speech.
    for (uint8_t i = 0; i < entry.WordCount(); ++i)
        if (entry.WordPofS(i, false) == pofs && AnyRowMatches(rows, entry.WordMorphMask(i)))
            return true;
    return false;
}

// True says only that the table has the key: articles (9) have keys 1 to 4, so 4 gives true and 5
// gives false, whatever the entry holds.
bool SetMorphForm(const CLexEntryHandle&, uint8_t pofs, uint8_t key) {
    return !FindFormKeys(pofs, key).empty();
}

CStringDyn FormGroupLabel(const CInflectorRef& inflector, uint8_t pofs, uint16_t index) {
    CStringDyn name;
    inflector.FormName(name, pofs, index);
    return name;
}

CStringDyn FormLabel(uint8_t group, uint8_t flag, uint8_t kind) {
    // Kinds count from 1: kind 2 of the case labels gives "Acc", while 0 or a kind past the end of
    // the list gives an empty text.
    auto pick = [kind](std::initializer_list<const char*> texts) {
        return kind >= 1 && kind <= texts.size() ? CStringDyn(texts.begin()[kind - 1]) : CStringDyn();
    };
    switch (group) {
    case 0: return pick({"Masc", "Fem", "Neut", "Pl."});
    // Verbs have worded labels only under mask byte 1, the non-finite forms; under other bytes the
    // number itself is the label, so kind 3 gives "3". The other groups ignore the flag.
    case 3:
        if (flag == 1) return pick({"Inf", "Past", "Pres", "<!!>", "<!!>", "<!!>"});
        return CStringDyn(std::to_string(kind).c_str());
    case 5: return pick({"Normal", "Comp.", "Super."});
    case 6: case 7: case 11: case 15: case 16: return CStringDyn("Normal");
    default: return pick({"Nom", "Acc", "Dat", "Gen", "Radical"});
    }
}

} // namespace germanforms
