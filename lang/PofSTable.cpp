/*
 * Keeps one process-wide table of part-of-speech rows and translates between codes, tags and
 * names. The constant rows are copied into it on first use, but long names stay empty until
 * LoadPofSNames fills them, so a search by name depends on that call. Lookups by number take the
 * code as a row position, while lookups by text scan from row 0 and answer the matching row's own
 * code.
 */
#include "lang/PofSTable.h"

#include "core/CharTables.h"
#include "core/ChoiceList.h"
#include "core/StringTable.h"
#include "lang/FeatureTable.h"

namespace {

struct TPofSRow {
    uint8_t code;
    const char* tag;
    const char* longName; // null: the name comes from the string resources
    uint16_t longNameId;
    uint16_t firstNameId;
    uint16_t secondNameId;
};

// The first 22 rows must stay in code order, since a code is used directly as a position. The last
// two are reached mainly by their tags: "Phr." sits at position 23 and leads to code 11, while
// code 11 leads to "Slot".
constexpr TPofSRow kPofSRows[kPofSRowCount] = {
    {0, "Unk.", "Unknown", 166, 167, 168},
    {1, "Noun", "Noun", 169, 170, 171},
    {2, "Pron", "Pronoun", 172, 173, 174},
    {3, "Verb", "Verb", 175, 176, 177},
    {4, "Adj.", "Adjective", 178, 179, 180},
    {5, "Adv.", "Adverb", 181, 182, 183},
    {6, "Prep", "Preposition", 184, 185, 186},
    {7, "Conj", "Conjunction", 187, 188, 189},
    {8, "Dem.", "Demonstrative", 190, 191, 192},
    {9, "Art.", "Article", 193, 194, 195},
    {10, "Rel.", "Relative", 196, 197, 198},
    {11, "Slot", "Phrase", 199, 200, 201},
    {12, "PAdj", "PossessiveAdjective", 202, 203, 204},
    {13, "Intr", "Interrogative", 205, 206, 207},
    {14, "PPro", "PPro", 217, 218, 219},
    {15, "Prfx", "Prefix", 223, 224, 225},
    {16, "Sufx", "Suffix", 226, 227, 228},
    {17, "NGrm", "NonGrammatical", 232, 233, 234},
    {18, "Itns", "Intensifier", 229, 230, 231},
    {19, "Ttl.", "Title", 214, 215, 216},
    {20, "Qnt.", "Quantifier", 211, 212, 213},
    {21, "Note", "Note", 208, 209, 210},
    {15, "Mis2", nullptr, 220, 221, 222},
    {11, "Phr.", nullptr, 238, 239, 240},
};

struct TPofSTable {
    CPofSEntry rows[kPofSRowCount];
    TPofSTable() {
        for (int i = 0; i < kPofSRowCount; ++i) {
            const TPofSRow& raw = kPofSRows[i];
            rows[i].code = raw.code;
            rows[i].longNameId = raw.longNameId;
            rows[i].firstNameId = raw.firstNameId;
            rows[i].secondNameId = raw.secondNameId;
            rows[i].tag = CStringDyn(raw.tag);
            // Engines on several threads copy the table's texts.
            rows[i].tag.MakePermanent();
        }
    }
};

TPofSTable& Table() {
    // A function-local static is built once, even when several threads make the first call
    // together.
    static TPofSTable table;
    return table;
}

} // namespace

void InitPofSTable() {
    (void)Table();
    (void)FeatureRow(0);
}

const CPofSEntry& PofSRow(int row) {
    return Table().rows[row >= 0 && row < kPofSRowCount ? row : 0];
}

void LoadPofSNames(uint16_t group) {
    TPofSTable& table = Table();
    for (int i = 0; i < kPofSRowCount; ++i) {
        const TPofSRow& raw = kPofSRows[i];
        // Only rows 22 and 23 have no fixed name, so the group affects just those two here.
        const CStringDyn name =
            raw.longName ? CStringDyn(raw.longName) : GetResourceString(raw.longNameId, group);
        // Each engine that loads sets the same names: a name that stays is
        // kept, so that its permanent text is not made again.
        if (table.rows[i].longName == name)
            continue;
        table.rows[i].longName = name;
        table.rows[i].longName.MakePermanent();
    }
}

TStringPair GetPofSNames(uint8_t code, uint16_t group) {
    TStringPair names;
    // Codes 22 and 23 pass this test and give the names of the second-tag rows.
    if (code < kPofSRowCount) {
        const CPofSEntry& row = Table().rows[code];
        names.first = GetResourceString(row.firstNameId, group);
        names.second = GetResourceString(row.secondNameId, group);
    }
    return names;
}

CStringDyn GetPofSTag(uint8_t code) {
    return PofSRow(code).tag;
}

CStringDyn GetPofSName(uint8_t code) {
    return PofSRow(code).longName;
}

uint8_t PofSFromTag(CStringDyn& text) {
    text.ToUpper();
    text.TrimLeft(' ');
    text.TrimRight(' ');
    for (const CPofSEntry& row : Table().rows) {
        // Compare answers 3 for equal texts. "phr. " arrives here as "PHR.", matches row 23 and
        // gives 11.
        if (row.tag.UpperCopy().Compare(text, 0) == 3) return row.code;
    }
    // 0 is also the code of the "Unk." row, so a caller cannot tell an unmatched tag from that
    // one.
    return 0;
}

uint8_t PofSFromName(const CStringDyn& text) {
    for (const CPofSEntry& row : Table().rows) {
        if (row.longName.Compare(text, 0) == 3) return row.code;
    }
    return 0;
}
