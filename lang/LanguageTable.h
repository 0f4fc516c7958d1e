#pragma once
// The six languages of the system: their identifiers (1000 English, 1001
// Spanish, 1002 German, 1003 French, 1004 Italian, 1005 Portuguese; 999 no
// language), Windows language ids, names, codes, letters and accent orders,
// the table of the language pairs the engine loads, and the texts the engine
// shows to outside callers.

#include <cstdint>

#include "core/Str16.h"
#include "core/StringDyn.h"

constexpr int32_t LangNone = 999;
constexpr int32_t LangEnglish = 1000;
constexpr int32_t LangSpanish = 1001;
constexpr int32_t LangGerman = 1002;
constexpr int32_t LangFrench = 1003;
constexpr int32_t LangItalian = 1004;
constexpr int32_t LangPortuguese = 1005;

// One record of the language table.
struct CLanguage {
    int32_t id = LangNone;
    int32_t winLangId = 0;
    CStringDyn name;
    CStringDyn shortName;
    CStringDyn code;
    char letter = ' ';
    // The cycle order of accented characters (twenty groups, each a base
    // character, its variants and the base character again).
    CStringDyn accentOrder;
    uint8_t hasAccents = 0;
};

struct TLanguagePair {
    int32_t source = LangNone;
    int32_t target = LangNone;
};

// Builds the tables (done on first use as well).
void InitLanguageTable();
// The six records in table order.
const CLanguage* LanguageTable();
constexpr int LanguageCount = 6;

uint16_t LanguagePairCount();
// Below 6 the entry of the pair table, otherwise (999, 999).
TLanguagePair GetLanguagePair(uint16_t index);

int32_t EnglishWinLangId();
int32_t EnglishLanguageId();
int32_t DefaultTargetLanguageId();

// 0 when no record has the identifier.
int32_t LanguageToWinLangId(int32_t language);
// Only the primary language (low 10 bits) counts; 999 when none matches.
int32_t WinLangIdToLanguage(int32_t winLangId);

// Empty strings for an unknown identifier.
CStringDyn GetLanguageName(int32_t language);
CStringDyn GetLanguageShortName(int32_t language);
CStringDyn GetLanguageCode(int32_t language);
CStringDyn GetLanguageAccents(int32_t language);
// The accent order of the language of a Windows id.
CStringDyn GetLanguageAccentsByWinLangId(int32_t winLangId);
// A blank for an unknown identifier.
char GetLanguageLetter(int32_t language);

// The whole code compared case-blind; 999 when none matches.
int32_t LanguageFromCode(const CStringDyn& code);
// The letter compared in upper case; 999 when none matches.
int32_t LanguageFromLetter(char letter);

// Keyed by the Windows id (low 10 bits); only English has no accents.
bool LanguageHasAccents(int32_t winLangId);
// True only for German with feature 1.
bool LanguageHasFeature(int32_t language, int feature);

CStr16 GetEngineCodeName(int32_t uiWinLangId);
CStr16 GetEngineCopyright(int32_t uiWinLangId);
// The name of a language written in a user-interface language (both Windows
// ids, low 10 bits); English for any other interface language, empty for an
// unknown language.
CStr16 LanguageNameIn(int32_t winLangId, int32_t uiWinLangId);
// The class-id text of a pair of English with another language; empty for
// any other pair. The ids are compared whole.
CStr16 GetPairClassId(int32_t sourceWinLangId, int32_t targetWinLangId);
