/*
 * Keeps a fixed table of grammatical features and answers from it the mask for a name, the names
 * for a mask, and the features to offer for a part of speech and language pair. The literal rows
 * are the one source; from them come a per-thread copy with counted-text names and a name index
 * shared by all threads. Name lookups go through the index back to the literal rows, while listing
 * and mask naming walk the per-thread copy in row order. Both derived structures are built on
 * first use.
 */
#include "lang/FeatureTable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "core/ChoiceList.h"
#include "core/StringTable.h"
#include "lang/LanguageTable.h"

namespace {

// The literal form of a row, with a plain character pointer for the name, so the whole table is a
// compile-time constant that any thread may read. TFeatureTable copies the fields one for one into
// CFeatureEntry, so a field added here must be copied there too.
struct TFeatureRow {
    // A bit has meaning only together with the part of speech: 1u << 1 is Family for code 1,
    // Feminine for code 2 and First for code 14.
    uint32_t mask;
    uint16_t displayId;
    const char* name;
    uint8_t pofs;
    int32_t sourceLanguage; // Windows language id; 0 every language, -1 never listed
    int32_t targetLanguage;
    uint8_t flag;
    uint8_t value;
};

// Mask, display id, name, part of speech, source and target language, flag, choice value.
constexpr TFeatureRow kFeatureRows[kFeatureRowCount] = {
    {1u << 0, 55, "<Unused>", 0, 0, 0, 0, 0},            // 0
    {1u << 0, 55, "Animate", 1, 0, 0, 0, 0},             // 1
    {1u << 26, 77, "AspiratedH", 1, 12, 0, 0, 0},        // 2
    {1u << 21, 71, "City", 1, 0, 0, 0, 1},               // 3
    {1u << 22, 73, "Country", 1, 0, 0, 0, 1},            // 4
    {1u << 17, 70, "Day", 1, 0, 0, 0, 1},                // 5
    {1u << 1, 57, "Family", 1, 0, 0, 0, 1},              // 6
    {1u << 14, 56, "Human", 1, 0, 0, 0, 1},              // 7
    {1u << 30, 81, "Language", 1, 0, 0, 0, 0},           // 8
    {1u << 25, 75, "Literal", 1, 0, 0, 0, 0},            // 9
    {1u << 3, 67, "Mass", 1, 0, 0, 0, 0},                // 10
    {1u << 5, 82, "Material", 1, 0, 0, 0, 0},            // 11
    {1u << 16, 69, "Month", 1, -1, -1, 0, 1},            // 12
    {1u << 27, 59, "Nationality", 1, 0, 0, 0, 1},        // 13
    {1u << 19, 58, "Occupation", 1, 0, 0, 0, 1},         // 14
    {1u << 6, 72, "Place", 1, 0, 0, 0, 0},               // 15
    {1u << 15, 64, "Plural", 1, -1, -1, 0, 0},           // 16
    {1u << 20, 60, "Proper", 1, 0, 0, 0, 0},             // 17
    {1u << 26, 76, "StressedA", 1, 10, 0, 0, 0},         // 18
    {1u << 18, 68, "Time", 1, 0, 0, 0, 0},               // 19
    {1u << 31, 78, "Unit", 1, 0, 0, 0, 0},               // 20
    {1u << 8, 91, "Affirmative", 2, -1, -1, 0, 0},       // 21
    {1u << 1, 84, "Feminine", 2, -1, -1, 0, 0},          // 22
    {1u << 6, 89, "Human", 2, 0, 0, 0, 0},               // 23
    {1u << 2, 85, "Masculine", 2, -1, -1, 0, 0},         // 24
    {1u << 7, 90, "Negative", 2, -1, -1, 0, 0},          // 25
    {1u << 3, 86, "Neuter", 2, -1, -1, 0, 0},            // 26
    {1u << 4, 87, "Plural", 2, 0, 0, 0, 0},              // 27
    {1u << 6, 98, "Familiar", 14, 0, 0, 0, 0},           // 28
    {1u << 5, 93, "Feminine", 14, 0, 0, 0, 0},           // 29
    {1u << 1, 95, "First", 14, 0, 0, 0, 0},              // 30
    {1u << 7, 94, "Masculine", 14, 0, 0, 0, 0},          // 31
    {1u << 0, 92, "Plural", 14, 0, 0, 0, 0},             // 32
    {1u << 2, 96, "Second", 14, 0, 0, 0, 0},             // 33
    {1u << 3, 97, "Third", 14, 0, 0, 0, 0},              // 34
    {1u << 13, 128, "Intransitive", 3, 0, 0, 0, 0},      // 35
    {1u << 16, 120, "TakesDO", 3, 0, 0, 0, 0},           // 36
    {1u << 27, 115, "TakesIDO", 3, 0, 0, 0, 0},          // 37
    {1u << 9, 132, "AspiratedH", 3, 12, 0, 0, 0},        // 38
    {1u << 12, 127, "Auxiliary", 3, -1, -1, 0, 0},       // 39
    {1u << 31, 107, "FollowedByGerund", 3, 0, 0, 0, 1},  // 40
    {1u << 28, 106, "FollowedByInf", 3, 0, 0, 0, 1},     // 41
    {1u << 5, 129, "ForceDative", 3, -1, -1, 0, 0},      // 42
    {1u << 5, 129, "ForceDative", 3, -1, -1, 0, 0},      // 43
    {1u << 14, 102, "ForceSubj", 3, 10, 0, 0, 0},        // 44
    {1u << 14, 102, "ForceSubj", 3, 12, 0, 0, 0},        // 45
    {1u << 14, 102, "ForceSubj", 3, 16, 0, 0, 0},        // 46
    {1u << 2, 101, "ForceThat", 3, 9, 0, 0, 0},          // 47
    {1u << 21, 114, "HumanDirObj", 3, -1, -1, 0, 0},     // 48
    {1u << 25, 119, "IDONoDOReq", 3, -1, -1, 0, 1},      // 49
    {1u << 26, 121, "IDONoPrepDelete", 3, -1, -1, 0, 1}, // 50
    {1u << 23, 117, "IDOUseFor", 3, -1, -1, 0, 1},       // 51
    {1u << 24, 118, "IDOUseOf", 3, -1, -1, 0, 1},        // 52
    {1u << 22, 116, "IDOUseTo", 3, -1, -1, 0, 1},        // 53
    {1u << 1, 99, "Impersonal", 3, 0, 0, 0, 0},          // 54
    {1u << 15, 103, "Linking", 3, -1, -1, 0, 0},         // 55
    {1u << 11, 126, "Modal", 3, -1, -1, 0, 1},           // 56
    {1u << 19, 112, "NoAdjForm", 3, -1, -1, 0, 0},       // 57
    {1u << 18, 111, "NoCompoundPast", 3, -1, -1, 0, 0},  // 58
    {1u << 17, 110, "NoImperative", 3, -1, -1, 0, 0},    // 59
    {1u << 20, 113, "NonHumanDirObj", 3, -1, -1, 0, 0},  // 60
    {1u << 4, 105, "NoReorder", 3, -1, -1, 0, 0},        // 61
    {1u << 3, 122, "ObjectIsVerb", 3, -1, -1, 0, 0},     // 62
    {1u << 30, 108, "PastIsImperfect", 3, -1, -1, 0, 0}, // 63
    {1u << 29, 109, "PastIsPreterite", 3, -1, -1, 0, 0}, // 64
    {1u << 7, 124, "ReflexiveVerb", 3, 10, 0, 0, 0},     // 65
    {1u << 7, 124, "ReflexiveVerb", 3, 12, 0, 0, 0},     // 66
    {1u << 7, 124, "ReflexiveVerb", 3, 16, 0, 0, 0},     // 67
    {1u << 7, 124, "ReflexiveVerb", 3, 7, 0, 0, 0},      // 68
    {1u << 7, 124, "ReflexiveVerb", 3, 22, 0, 0, 0},     // 69
    {1u << 0, 100, "Reversible", 3, 0, 0, 0, 0},         // 70
    {1u << 10, 125, "SecondAux", 3, 0, 0, 0, 0},         // 71
    {1u << 6, 123, "Separable", 3, -1, -1, 0, 0},        // 72
    {1u << 9, 131, "ForceGE", 3, -1, -1, 0, 0},          // 73
    {1u << 8, 130, "SupressGE", 3, -1, -1, 0, 0},        // 74
    {1u << 8, 138, "AspiratedH", 4, 12, 0, 0, 0},        // 75
    {1u << 7, 137, "BeforeNoun", 4, 10, 0, 0, 0},        // 76
    {1u << 7, 137, "BeforeNoun", 4, 12, 0, 0, 0},        // 77
    {1u << 7, 137, "BeforeNoun", 4, 16, 0, 0, 0},        // 78
    {1u << 7, 137, "BeforeNoun", 4, 22, 0, 0, 0},        // 79
    {1u << 10, 139, "Nationality", 4, 0, 0, 0, 0},       // 80
    {1u << 0, 160, "Cardinal", 20, 0, 0, 0, 0},          // 81
    {1u << 1, 159, "Ordinal", 20, 0, 0, 0, 0},           // 82
    {1u << 5, 148, "Continuous", 5, 0, 0, 0, 1},         // 83
    {1u << 1, 144, "Intensifying", 5, 0, 0, 0, 1},       // 84
    {1u << 7, 150, "Locative", 5, 0, 0, 0, 0},           // 85
    {1u << 0, 143, "Manner", 5, 0, 0, 0, 0},             // 86
    {1u << 6, 149, "Preverbal", 5, 10, 0, 0, 0},         // 87
    {1u << 6, 149, "Preverbal", 5, 9, 0, 0, 0},          // 88
    {1u << 6, 149, "Preverbal", 5, 12, 0, 0, 0},         // 89
    {1u << 6, 149, "Preverbal", 5, 16, 0, 0, 0},         // 90
    {1u << 6, 149, "Preverbal", 5, 22, 0, 0, 0},         // 91
    {1u << 3, 146, "SentenceAdverb", 5, 0, 0, 0, 0},     // 92
    {1u << 4, 147, "Time", 5, 0, 0, 0, 0},               // 93
    {1u << 0, 151, "TakesDative", 6, 7, 0, 0, 0},        // 94
    {1u << 1, 152, "TakesAccusative", 6, 7, 0, 0, 0},    // 95
    {1u << 2, 153, "TakesGenitive", 6, 7, 0, 0, 0},      // 96
    {1u << 0, 154, "Definite", 9, 0, 0, 0, 0},           // 97
    {1u << 1, 155, "Indefinite", 9, 0, 0, 0, 0},         // 98
    {1u << 1, 62, "Feminine", 19, 0, 0, 0, 0},           // 99
    {1u << 0, 61, "Masculine", 19, 0, 0, 0, 0},          // 100
    {1u << 0, 156, "Coordinating", 7, 0, 0, 0, 0},       // 101
    {1u << 2, 158, "Joining", 7, 0, 0, 0, 0},            // 102
    {1u << 1, 157, "Subordinating", 7, 0, 0, 0, 0},      // 103
    {1u << 3, 164, "Adjective", 16, -1, -1, 0, 0},       // 104
    {1u << 4, 165, "Adverb", 16, -1, -1, 0, 0},          // 105
    {1u << 1, 162, "Noun-Feminine", 16, -1, -1, 0, 0},   // 106
    {1u << 0, 161, "Noun-Masculine", 16, -1, -1, 0, 0},  // 107
    {1u << 2, 163, "Noun-Neuter", 16, -1, -1, 0, 0},     // 108
    {0, 0, "", 0, 0, 0, 0, 0},                           // 109
};

struct TFeatureTable {
    CFeatureEntry rows[kFeatureRowCount];
    TFeatureTable() {
        for (int i = 0; i < kFeatureRowCount; ++i) {
            const TFeatureRow& raw = kFeatureRows[i];
            CFeatureEntry& row = rows[i];
            row.mask = raw.mask;
            row.displayId = raw.displayId;
            row.name = CStringDyn(raw.name);
            row.pofs = raw.pofs;
            row.sourceLanguage = raw.sourceLanguage;
            row.targetLanguage = raw.targetLanguage;
            row.flag = raw.flag;
            row.value = raw.value;
        }
    }
};

// The table is built on a thread's first call and lives until that thread ends, so a reference to
// a row must not be kept longer or handed to another thread.
const TFeatureTable& Table() {
    // Each thread its own: the names are counted text that callers copy.
    static thread_local const TFeatureTable table;
    return table;
}

// Rows 1 to 109 are searched; the last row is no feature and is never listed.
constexpr int kFirstFeatureRow = 1;
// 110 - 2 = 108. Stopping there keeps the closing row 109 out of a listing for part of speech 0,
// which its zero code and zero languages would otherwise pass.
constexpr int kLastListedRow = kFeatureRowCount - 2;

} // namespace

// A row number outside 0 to 109 is replaced by 0, so -1 and 110 both answer row 0; 109 is in range
// and answers the closing row.
const CFeatureEntry& FeatureRow(int row) {
    return Table().rows[row >= 0 && row < kFeatureRowCount ? row : 0];
}

namespace {

// The searched rows ordered by name, the rows of one name in table order, so
// that a name is found by a binary search and its rows are tried in the
// order a search through the table meets them. The names are views of the
// table's literals, so one index serves every thread.
struct TNamedRow {
    std::string_view name;
    uint8_t row = 0;
};

struct TNameIndex {
    std::array<TNamedRow, kFeatureRowCount - kFirstFeatureRow> rows{};
    TNameIndex() {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The row number is kept in 8 bits, enough for 109; a table of more than 256 rows
            // would need a wider field in TNamedRow.
            const auto row = static_cast<uint8_t>(kFirstFeatureRow + i);
            rows[i] = {kFeatureRows[row].name, row};
        }
        // The sort must be stable, because equal names have to stay in table order: the Feminine
        // rows 22, 29 and 99 remain in that order, and a search without a part of speech then
        // answers row 22.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TNamedRow& a, const TNamedRow& b) { return a.name < b.name; });
    }
};

// Built once, on the first call from any thread; the language makes that construction thread-safe,
// and afterwards the index is only read, so no lock is needed.
const TNameIndex& NameIndex() {
    static const TNameIndex index;
    return index;
}

} // namespace

// Finds the first row of the name by binary search, then walks the rows of equal name until the
// part of speech fits. For Plural the rows are 16, 27 and 32: code 14 passes over the first two
// and answers 1u << 0, while code 0 takes row 16 and answers 1u << 15.
uint32_t FeatureFromName(const CStringDyn& name, uint8_t pofs) {
    const std::string_view sought(name.Data(), name.Length());
    const auto& rows = NameIndex().rows;
    // lower_bound stops at the first entry not less than the name, which may be a different,
    // greater name or the end; the loop below checks both before it uses an entry.
    auto it = std::lower_bound(rows.begin(), rows.end(), sought,
                               [](const TNamedRow& row, std::string_view text) { return row.name < text; });
    for (; it != rows.end() && it->name == sought; ++it)
        if (pofs == 0 || kFeatureRows[it->row].pofs == pofs) return kFeatureRows[it->row].mask;
    return 0;
}

// Walks the table in row order and compares without regard to language, so a bit shared by rows of
// different languages yields each of their names: bit 26 with code 1 gives +AspiratedH+StressedA,
// from rows 2 and 18.
CStringDyn FeatureMaskNames(uint8_t pofs, uint32_t mask) {
    CStringDyn names;
    if (mask == 0) return names;
    const TFeatureTable& table = Table();
    for (int i = kFirstFeatureRow; i < kFeatureRowCount; ++i) {
        const CFeatureEntry& row = table.rows[i];
        if (row.pofs == pofs && (row.mask & mask) == row.mask) {
            names.AppendChar('+');
            names.Append(row.name);
        }
    }
    return names;
}

// Filters the rows by part of speech and then by the two languages, and turns each row that passes
// into a choice item.
uint16_t ListPofSFeatures(uint8_t pofs, int32_t sourceLanguage, int32_t targetLanguage,
                          uint16_t group, CChoiceListRef& list) {
    // The table holds Windows language ids while the callers pass the program's own identifiers,
    // so both are converted once before the loop compares them.
    const int32_t source = LanguageToWinLangId(sourceLanguage);
    const int32_t target = LanguageToWinLangId(targetLanguage);
    const TFeatureTable& table = Table();
    uint16_t count = 0;
    for (int i = kFirstFeatureRow; i <= kLastListedRow; ++i) {
        const CFeatureEntry& row = table.rows[i];
        if (row.pofs != pofs) continue;
        // A 0 in the row skips the test, any other value must match exactly. Row 2 asks for source
        // 12 and has target 0, so it is offered for that source with whatever target; a row with
        // -1 stays out as long as no language converts to -1.
        if (row.sourceLanguage != 0 && row.sourceLanguage != source) continue;
        if (row.targetLanguage != 0 && row.targetLanguage != target) continue;
        TChoiceItem item;
        // The item shows the resource text, not the row's name, so the wording depends on the
        // group the caller passes.
        item.text = GetResourceString(row.displayId, group);
        item.value = row.value;
        item.flag = row.flag;
        list.Add(item);
        ++count;
    }
    return count;
}
