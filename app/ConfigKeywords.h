#pragma once
// The keywords of the options block and of the configuration file, in the
// order the line parser tries them, with their kind and value.

#include <cstdint>

#include "core/StringDyn.h"

// Kinds 0 to 4 are whole-line flags (legacy lines); 5 to 27 are prefixes
// followed by a value.
enum : int {
    kKwIgnored = 0,       // accepted and ignored
    kKwAddress = 1,       // legacy: option "Address"
    kKwGender = 2,        // legacy: option "Author Gender"
    kKwRecordOnly = 3,    // legacy: only creates the first record
    kKwCache = 4,         // accepted and ignored
    kKwApi = 5,
    kKwEngineName = 6,
    kKwEngineVersion = 7,
    kKwRecordCount = 8,
    kKwDictCount = 9,
    kKwDictionary = 10,
    kKwOptionCount = 11,
    kKwOptionName = 12,
    kKwOptionValue = 13,
    kKwSource = 14,
    kKwTarget = 15,
    kKwDetail = 16,
    kKwRecentFile = 17,
    kKwBell = 18,
    kKwInitials = 19,
    kKwInflWinSize = 20,
    kKwDictWinSize = 21,
    kKwConvWinSize = 22,
    kKwRuleWinSize = 23,
    kKwProjWinSize = 24,
    kKwApplWinSize = 25,
    kKwFullScreen = 26,
    kKwCmdLine = 27,
};

struct TConfigKeyword {
    const char* keyword;
    int kind;
    int value;
};

// The 39 rows, searched in this order.
const TConfigKeyword* ConfigKeywordTable();
int ConfigKeywordCount();

// The text of the first row of the kind, matching the value too for kinds
// 1, 2, 3 and 10; empty for kinds 0 and 4 and for a kind without row.
CStringDyn FindConfigKeyword(int kind, int value = 0);

// The dictionary keyword's value: 10 when shared, plus 1 when active.
inline int DictKeywordValue(bool shared, bool active) { return (shared ? 10 : 0) + (active ? 1 : 0); }

// Headers of an options block; the writer writes the first.
inline constexpr const char* kBlockHeader = "OPTION_USER200";
inline constexpr const char* kOldBlockHeader = "OPTION_USER100";

// A decimal number as the configuration reads it: leading white space
// skipped, an optional sign, the digits up to the first other character;
// 0 when there are none.
int32_t ParseConfigNumber(const CStringDyn& text);
