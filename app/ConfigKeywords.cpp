/*
 * Maps the keywords of stored options to a kind and a value through one fixed table, and turns the
 * digits behind a keyword into a number. Readers walk the table by pointer and count, while a
 * writer asks for the keyword of a kind, so both directions share the same rows. Row order
 * matters, because the reverse lookup takes the first row that fits.
 */
#include "app/ConfigKeywords.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// MASC and MAL carry the same kind and value, so both can be read but a lookup for kKwGender with
// value 0 gives MASC. A new synonym belongs below the spelling that should be written.
constexpr TConfigKeyword kTable[] = {
    {"ACCENT_CHK", kKwIgnored, 1},
    {"NO_ACCENT_CHK", kKwIgnored, 0},
    {"CACHE", kKwCache, 1},
    {"NOCACHE", kKwCache, 0},
    {"FAM", kKwAddress, 1},
    {"FOR", kKwAddress, 0},
    {"FAM-PL", kKwAddress, 3},
    {"FOR-PL", kKwAddress, 2},
    {"MASC", kKwGender, 0},
    {"MAL", kKwGender, 0},
    {"FEM", kKwGender, 1},
    {"BRIT", kKwRecordOnly, 1},
    {"AMER", kKwRecordOnly, 0},
    {"ENG_NAME:", kKwEngineName, 0},
    {"ENG_VER:", kKwEngineVersion, 0},
    {"API:", kKwApi, 0},
    {"LP_CNT:", kKwRecordCount, 0},
    {"DICT_CNT:", kKwDictCount, 0},
    {"DICT_LOC_ACT:", kKwDictionary, 1},
    {"DICT_LOC_INACT:", kKwDictionary, 0},
    {"DICT_SH_ACT:", kKwDictionary, 11},
    {"DICT_SH_INACT:", kKwDictionary, 10},
    {"OPT_CNT:", kKwOptionCount, 0},
    {"OPT_NAME:", kKwOptionName, 0},
    {"OPT_VAL:", kKwOptionValue, 0},
    {"SRC_LANG:", kKwSource, 0},
    {"DEST_LANG:", kKwTarget, 0},
    {"DETAIL_ON:", kKwDetail, 0},
    {"MRU_File:", kKwRecentFile, 0},
    {"INITIALS:", kKwInitials, 0},
    {"BELL_ON:", kKwBell, 0},
    {"INFL_WIN_SIZE:", kKwInflWinSize, 0},
    {"DICT_WIN_SIZE:", kKwDictWinSize, 0},
    {"CONV_WIN_SIZE:", kKwConvWinSize, 0},
    {"RULE_WIN_SIZE:", kKwRuleWinSize, 0},
    {"PROJ_WIN_SIZE:", kKwProjWinSize, 0},
    {"APPL_WIN_SIZE:", kKwApplWinSize, 0},
    {"XYFULL_SCRN_SIZE", kKwFullScreen, 0},
    {"CMDLINE:", kKwCmdLine, 0},
};

// These kinds have rows that differ in value; for the other kinds the lookup ignores the value it
// was given.
bool MatchesValue(int kind) {
    return kind == kKwAddress || kind == kKwGender || kind == kKwRecordOnly || kind == kKwDictionary;
}

} // namespace

const TConfigKeyword* ConfigKeywordTable() { return kTable; }

int ConfigKeywordCount() { return int(std::size(kTable)); }

CStringDyn FindConfigKeyword(int kind, int value) {
    if (kind == kKwIgnored || kind == kKwCache) return CStringDyn();
    for (const TConfigKeyword& row : kTable)
        if (row.kind == kind && (!MatchesValue(kind) || row.value == value)) return CStringDyn(row.keyword);
    return CStringDyn();
}

int32_t ParseConfigNumber(const CStringDyn& text) {
    const char* p = text.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Holding the value at 2147483648 keeps the multiplication within 64 bits however many
        // digits follow, and still lets "-2147483648" through exactly; without a sign the final
        // clamp gives 2147483647.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
