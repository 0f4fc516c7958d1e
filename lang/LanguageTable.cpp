/*
 * Holds the fixed facts about the six languages and answers lookups by internal identifier,
 * Windows id, code or letter. The records are filled from one row table the first time a thread
 * asks for them. ById and ByWinId scan those records, and the getters built on them turn a null
 * result into a neutral value such as 0, 999, a blank or an empty string. LanguageNameIn and
 * GetPairClassId work from static tables of their own, keyed by Windows id, so a change to the set
 * of languages has to be made there too.
 */
#include "lang/LanguageTable.h"

#include <string>

#include "core/CharTables.h"

namespace {

// A Windows language id keeps the primary language in its low 10 bits and the regional variant
// above them: 0x409 & 0x3FF is 9, the id stored for English.
constexpr int32_t kMaskPrimary = 0x3FF;

// The ten groups of the vowels: the variants of each base, in the order of one
// of the four accent orders.
struct VowelVariants {
    // The groups follow the letters of "aeiouAEIOU" in AccentOrder, five small vowels and then
    // five capitals. The base itself is not in the group.
    const char* groups[10];
};

constexpr VowelVariants kOrders[4] = {
    // order 1: English, Spanish
    {{"\xE1\xE0\xE2\xE3\xE4\xE6\xE5", "\xE9\xE8\xEA\xEB", "\xED\xEC\xEE\xEF",
      "\xF3\xF2\xF4\x9C\xF5\xF6\xF8", "\xFA\xF9\xFB\xFC", "\xC1\xC0\xC2\xC3\xC4\xC6\xC5",
      "\xC9\xC8\xCA\xCB", "\xCD\xCC\xCE\xCF", "\xD3\xD2\xD4\x8C\xD5\xD6\xD8", "\xDA\xD9\xDB\xDC"}},
    // order 2: French, Italian
    {{"\xE0\xE1\xE2\xE3\xE4\xE6\xE5", "\xE8\xE9\xEA\xEB", "\xEC\xED\xEE\xEF",
      "\xF2\xF3\xF4\x9C\xF5\xF6\xF8", "\xF9\xFA\xFB\xFC", "\xC0\xC1\xC2\xC3\xC4\xC6\xC5",
      "\xC8\xC9\xCA\xCB", "\xCC\xCD\xCE\xCF", "\xD2\xD3\xD4\x8C\xD5\xD6\xD8", "\xD9\xDA\xDB\xDC"}},
    // order 3: German
    {{"\xE4\xE1\xE0\xE2\xE3\xE6\xE5", "\xE8\xE9\xEA\xEB", "\xEC\xED\xEE\xEF",
      "\xF6\xF2\xF3\x9C\xF4\xF5\xF8", "\xFC\xF9\xFA\xFB", "\xC4\xC0\xC1\xC2\xC3\xC6\xC5",
      "\xCB\xC8\xC9\xCA", "\xCC\xCD\xCE\xCF", "\xD6\xD2\xD3\xD4\x8C\xD5\xD8", "\xDC\xD9\xDA\xDB"}},
    // order 4: Portuguese
    {{"\xE3\xE1\xE0\xE2\xE4\xE6\xE5", "\xE9\xEA\xE8\xEB", "\xED\xEC\xEE\xEF",
      "\xF3\xF5\xF4\xF2\xF6\x9C\xF8", "\xFA\xFC\xF9\xFB", "\xC1\xC0\xC2\xC3\xC4\xC6\xC5",
      "\xC9\xC8\xCA\xCB", "\xCD\xCC\xCE\xCF", "\xD3\xD2\xD4\x8C\xD5\xD6\xD8", "\xDA\xD9\xDB\xDC"}},
};

// Builds the accent cycle of one language as a flat string. The order indexes kOrders directly, so
// it must be 0 to 3, one less than the numbers in the comments there.
std::string AccentOrder(int order) {
    const char bases[] = "aeiouAEIOU";
    std::string s;
    for (int g = 0; g < 10; ++g) {
        s += bases[g];
        s += kOrders[order].groups[g];
        // The base is written again after its variants, so the character that follows the last
        // variant is the base and the cycle closes.
        s += bases[g];
    }
    // The same in every order.
    const char* rest[] = {"c\xE7", "C\xC7", "n\xF1", "N\xD1", "s\xDF", "?\xBF", "!\xA1",
                          "$\xA3\x83\xA5", "'\x91`", "\"\x93\x94\xAB\xBB\x84"};
    // These groups already begin with their base, so only the closing copy is added: "c\xE7"
    // becomes c, \xE7, c.
    for (const char* group : rest) {
        s += group;
        s += group[0];
    }
    return s;
}

struct Tables {
    CLanguage languages[LanguageCount];
    // Each pair is listed in one direction only, the source first. The number of entries is
    // repeated as a literal 6 in LanguagePairCount and GetLanguagePair and must change with them.
    TLanguagePair pairs[6] = {{LangEnglish, LangSpanish}, {LangEnglish, LangFrench},
                              {LangGerman, LangFrench},   {LangEnglish, LangItalian},
                              {LangEnglish, LangGerman},  {LangEnglish, LangPortuguese}};

    Tables() {
        // The rows are not in the order of the identifiers: German is 1002 but stands at index 4.
        // A record therefore has to be searched for, not reached by subtracting 1000.
        struct Row {
            int32_t id;
            int32_t win;
            const char* name;
            const char* shortName;
            const char* code;
            char letter;
            int order;
            uint8_t accents;
        } rows[LanguageCount] = {
            {LangEnglish, 9, "English", "English", "engl", 'E', 0, 0},
            {LangSpanish, 10, "Spanish", "Spanish", "span", 'S', 0, 1},
            {LangFrench, 12, "French", "French", "fren", 'F', 1, 1},
            {LangItalian, 16, "Italian", "Italian", "ital", 'I', 1, 1},
            {LangGerman, 7, "German", "German", "germ", 'G', 2, 1},
            {LangPortuguese, 22, "Portuguese", "Portug", "port", 'P', 3, 1},
        };
        for (int i = 0; i < LanguageCount; ++i) {
            const Row& r = rows[i];
            const std::string order = AccentOrder(r.order);
            // The values are matched to the members of CLanguage by position, so reordering the
            // fields of that struct means reordering this list.
            languages[i] = CLanguage{r.id,
                                     r.win,
                                     r.name,
                                     r.shortName,
                                     r.code,
                                     r.letter,
                                     CStringDyn::FromBytes(order.data(), order.size()),
                                     r.accents};
        }
    }
};

// The reference, and each pointer to a record taken from it, belongs to the calling thread and
// ends with that thread.
const Tables& T() {
    // Each thread its own: the names are counted text that callers copy.
    static thread_local const Tables tables;
    return tables;
}

const CLanguage* ById(int32_t language) {
    for (const CLanguage& l : T().languages)
        if (l.id == language)
            return &l;
    return nullptr;
}

// Only the argument is masked, as the stored ids are already bare primary languages. Returns null
// when no record matches, for example for 0.
const CLanguage* ByWinId(int32_t winLangId) {
    for (const CLanguage& l : T().languages)
        if (l.winLangId == (winLangId & kMaskPrimary))
            return &l;
    return nullptr;
}

} // namespace

// Builds the tables of the calling thread only; another thread builds its own at its first lookup.
void InitLanguageTable() { T(); }

const CLanguage* LanguageTable() { return T().languages; }

uint16_t LanguagePairCount() { return 6; }

TLanguagePair GetLanguagePair(uint16_t index) {
    if (index < 6)
        return T().pairs[index];
    return TLanguagePair{LangNone, LangNone};
}

int32_t EnglishWinLangId() { return 9; }
int32_t EnglishLanguageId() { return LangEnglish; }
int32_t DefaultTargetLanguageId() { return LangSpanish; }

int32_t LanguageToWinLangId(int32_t language) {
    const CLanguage* l = ById(language);
    return l ? l->winLangId : 0;
}

int32_t WinLangIdToLanguage(int32_t winLangId) {
    const CLanguage* l = ByWinId(winLangId);
    return l ? l->id : LangNone;
}

namespace {
// The member pointer picks which text to return, so the four getters below share one search and
// one answer for unknown identifiers.
CStringDyn TextOf(int32_t language, CStringDyn CLanguage::*field) {
    const CLanguage* l = ById(language);
    return l ? l->*field : CStringDyn();
}
} // namespace

CStringDyn GetLanguageName(int32_t language) { return TextOf(language, &CLanguage::name); }
CStringDyn GetLanguageShortName(int32_t language) {
    return TextOf(language, &CLanguage::shortName);
}
CStringDyn GetLanguageCode(int32_t language) { return TextOf(language, &CLanguage::code); }
CStringDyn GetLanguageAccents(int32_t language) {
    return TextOf(language, &CLanguage::accentOrder);
}

// An unknown Windows id becomes 999 first, which no record carries, so the result is then empty.
CStringDyn GetLanguageAccentsByWinLangId(int32_t winLangId) {
    return GetLanguageAccents(WinLangIdToLanguage(winLangId));
}

char GetLanguageLetter(int32_t language) {
    const CLanguage* l = ById(language);
    return l ? l->letter : ' ';
}

int32_t LanguageFromCode(const CStringDyn& code) {
    for (const CLanguage& l : T().languages)
        if (l.code.Compare(code, CompareNoCase) == CompareEqual)
            return l.id;
    return LangNone;
}

int32_t LanguageFromLetter(char letter) {
    // The cast to unsigned char keeps a character above 0x7F from becoming a negative index where
    // char is signed.
    const char upper = static_cast<char>(UpperCaseMap[static_cast<unsigned char>(letter)]);
    for (const CLanguage& l : T().languages)
        if (l.letter == upper)
            return l.id;
    return LangNone;
}

bool LanguageHasAccents(int32_t winLangId) {
    const CLanguage* l = ByWinId(winLangId);
    // An id that matches no record gives false, the same answer as English.
    return l && l->hasAccents;
}

bool LanguageHasFeature(int32_t language, int feature) {
    return language == LangGerman && feature == 1;
}

CStr16 GetEngineCodeName(int32_t) { return CStr16("Ostravine"); }

CStr16 GetEngineCopyright(int32_t) {
    return CStr16("Copyright \xA9 1999 Quorvanta Zentrivox. All rights reserved.");
}

CStr16 LanguageNameIn(int32_t winLangId, int32_t uiWinLangId) {
    // Columns: English (and any other), German, Spanish, French, Italian, Portuguese.
    static const int32_t kColumns[6] = {9, 7, 10, 12, 16, 22};
    struct Row {
        int32_t win;
        const char* names[6];
    };
    // The literal "fran\xE7" "ais" is split because a hexadecimal escape takes in every hex digit
    // after it, and the a would otherwise join the escape.
    static const Row kRows[] = {
        {7, {"German", "Deutsch", "alem\xE1n", "allemand", "tedesco", "alem\xE3o"}},
        {9, {"English", "Englisch", "ingl\xE9s", "anglais", "inglese", "ingl\xEAs"}},
        {10, {"Spanish", "Spanisch", "espa\xF1ol", "espagnol", "spagnolo", "espanhol"}},
        {12, {"French", "Franz\xF6sisch", "franc\xE9s", "fran\xE7" "ais", "francese", "franc\xEAs"}},
        {16, {"Italian", "Italienisch", "italiano", "italien", "italiano", "italiano"}},
        {22,
         {"Portuguese", "Portugiesisch", "portugu\xE9s", "portugais", "portoghese",
          "portugu\xEAs"}},
    };
    const int32_t lang = winLangId & kMaskPrimary;
    const int32_t ui = uiWinLangId & kMaskPrimary;
    // Column 0 stays chosen when the interface language is not found. For language 7 and interface
    // 0x40C the masked id is 12, the column is 3 and the result is "allemand".
    int column = 0;
    for (int c = 0; c < 6; ++c)
        if (kColumns[c] == ui)
            column = c;
    for (const Row& r : kRows)
        if (r.win == lang)
            return CStr16(r.names[column]);
    return CStr16();
}

// Unlike LanguageNameIn this does not mask the ids, so 0x409 finds nothing where 9 does. Each
// direction has its own row.
CStr16 GetPairClassId(int32_t sourceWinLangId, int32_t targetWinLangId) {
    struct Row {
        int32_t source;
        int32_t target;
        char digit;
    };
    static const Row kRows[] = {{9, 10, '2'}, {10, 9, '3'}, {9, 12, '4'}, {12, 9, '5'},
                                {9, 7, '6'},  {7, 9, '7'},  {9, 16, '8'}, {16, 9, '9'},
                                {9, 22, 'a'}, {22, 9, 'b'}};
    for (const Row& r : kRows) {
        if (r.source == sourceWinLangId && r.target == targetWinLangId) {
            std::string id = "{5d3e9a4?-7c20-4b8f-9e16-c0a4f2b7d853}";
            // Index 8 is the place of the question mark, counting the opening brace as 0. French
            // to English (12, 9) gives an id that begins "{5d3e9a45-".
            id[8] = r.digit;
            return CStr16(id.c_str());
        }
    }
    return CStr16();
}
