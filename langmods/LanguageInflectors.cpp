/*
 * Answers how many mask bytes and forms each part of speech has in six languages, moves the
 * written accent in Spanish words, and creates the inflector for a language. The counts sit in one
 * constant table that the counted inflectors query through LanguageMaskByteCount and
 * LanguageFormCount. Creation picks a class by language identifier, and MakeInflectorRef wraps the
 * new object in a handle that carries its status.
 */
#include "langmods/LanguageInflectors.h"
#include "core/AllocFault.h"

#include <new>

#include "lang/LanguageTable.h"

namespace {

// Per language, for the part-of-speech codes 0 to 23: the number of mask
// bytes and the number of forms in each. Rows: English, Spanish, French,
// Italian, German, Portuguese.
struct TFormCounts {
    // First index: part-of-speech code. Second index: 0 for the mask bytes, 1 for the forms in
    // each.
    uint8_t cells[24][2];
};

// Maps a language identifier to its row, null for an unknown one. The row order and the switch
// below must change together. For example, Italian with code 3 finds {9, 6}: nine mask bytes of
// six forms.
const TFormCounts* FormCountRow(int32_t language) {
    static const TFormCounts rows[6] = {
        // English
        {{{0, 1}, {1, 4}, {0, 3}, {1, 5}, {1, 3}, {1, 4}, {0, 1}, {0, 1}, {1, 2}, {1, 2}, {0, 1}, {0, 0},
          {1, 2}, {0, 1}, {1, 4}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 3}, {0, 1}, {0, 0}, {0, 0}}},
        // Spanish
        {{{0, 1}, {2, 4}, {1, 4}, {10, 6}, {2, 5}, {0, 1}, {0, 1}, {0, 1}, {1, 6}, {1, 6}, {1, 4}, {0, 0},
          {2, 4}, {1, 5}, {2, 6}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 5}, {0, 1}, {0, 0}, {0, 0}}},
        // French
        {{{0, 1}, {1, 4}, {1, 4}, {9, 6}, {1, 5}, {0, 1}, {0, 1}, {0, 1}, {1, 6}, {2, 6}, {1, 4}, {0, 0},
          {1, 4}, {1, 5}, {2, 6}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 5}, {0, 1}, {0, 0}, {0, 0}}},
        // Italian
        {{{0, 1}, {1, 4}, {1, 4}, {9, 6}, {2, 5}, {0, 1}, {0, 1}, {0, 1}, {1, 6}, {2, 6}, {1, 4}, {0, 0},
          {1, 4}, {1, 5}, {1, 6}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 5}, {0, 1}, {0, 0}, {0, 0}}},
        // German
        {{{0, 1}, {6, 6}, {4, 4}, {6, 6}, {24, 5}, {1, 3}, {0, 1}, {0, 1}, {4, 4}, {4, 4}, {4, 4}, {0, 0},
          {4, 4}, {4, 4}, {1, 4}, {0, 1}, {1, 4}, {0, 1}, {0, 1}, {0, 1}, {8, 5}, {0, 1}, {0, 0}, {0, 0}}},
        // Portuguese
        {{{0, 1}, {2, 4}, {1, 4}, {13, 6}, {2, 4}, {0, 1}, {0, 1}, {0, 1}, {1, 6}, {1, 4}, {1, 4}, {0, 0},
          {1, 4}, {1, 4}, {1, 6}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 4}, {0, 1}, {0, 0}, {0, 0}}},
    };
    switch (language) {
    case CInflector::kEnglish: return &rows[0];
    case CInflector::kSpanish: return &rows[1];
    case CInflector::kFrench: return &rows[2];
    case CInflector::kItalian: return &rows[3];
    case CInflector::kGerman: return &rows[4];
    case CInflector::kPortuguese: return &rows[5];
    default: return nullptr;
    }
}

} // namespace

uint8_t LanguageMaskByteCount(int32_t language, uint8_t pofs) {
    const TFormCounts* row = FormCountRow(language);
    return row && pofs < 24 ? row->cells[pofs][0] : 0;
}

uint8_t LanguageFormCount(int32_t language, uint8_t pofs, uint8_t maskByte) {
    constexpr uint8_t kVerb = 3;
    // A cell holds one form count for all mask bytes, so the exception has to be tested before the
    // table: German verbs give 3 for mask byte 1 and 6 for the others. For other languages and
    // parts of speech the mask byte does not affect the answer.
    if (language == CInflector::kGerman && pofs == kVerb && maskByte == 1) return 3;
    const TFormCounts* row = FormCountRow(language);
    return row && pofs < 24 ? row->cells[pofs][1] : 0;
}

// Walks back from the end of the word, counting only unaccented vowels, and accents the second
// one. In joven the e is first and the o second, which gives jóven; a remaining change of "es" can
// then make jóvenes. A word with fewer than two such vowels keeps its letters and still gets the
// rest of the change.
void CSpanishInflector::ApplyAccentChange(CLangString& word, const CLangString& ending,
                                          const CLangString& change) {
    const CStringDyn accents = GetLanguageAccents(kSpanish);
    int vowels = 0;
    for (int i = int(word.Length()) - 1; i >= 0; --i) {
        const char c = word[static_cast<uint16_t>(i)];
        if (c != 'a' && c != 'e' && c != 'i' && c != 'o' && c != 'u') continue;
        if (++vowels != 2) continue;
        uint16_t at = 0;
        // The accent list is read as a letter followed by its replacement, so a match on the very
        // last character has no partner and changes nothing.
        if (accents.FindChar(c, at) && at + 1 < accents.Length())
            word.SetAt(static_cast<uint16_t>(i), accents[static_cast<uint16_t>(at + 1)]);
        break;
    }
    // The first character only marks the accent move and must not reach the word; the rest is an
    // ordinary change.
    const CLangString rest(change.Mid(1), change.Language());
    word = ApplyChange(word, ending, rest);
}

// The caller owns the returned object. In the default case the counts still come from the English
// row, because the class fixes the row by its template argument and not by the language passed
// here.
CInflector* CreateInflector(CTableLoader* loader, CDictionaryBase* dictionaries, int32_t language) {
    switch (language) {
    case CInflector::kSpanish:
        return new (qzfault::kMayFail) CSpanishInflector(loader, dictionaries, language);
    case CInflector::kGerman:
        return new (qzfault::kMayFail) CGermanInflector(loader, dictionaries, language);
    case CInflector::kFrench:
        return new (qzfault::kMayFail) CFrenchInflector(loader, dictionaries, language);
    case CInflector::kItalian:
        return new (qzfault::kMayFail) CItalianInflector(loader, dictionaries, language);
    case CInflector::kPortuguese:
        return new (qzfault::kMayFail) CPortugueseInflector(loader, dictionaries, language);
    case CInflector::kEnglish:
        return new (qzfault::kMayFail) CEnglishInflector(loader, dictionaries, language);
    default:
        return new (qzfault::kMayFail) CEnglishInflector(loader, dictionaries, LangNone);
    }
}

// A null from CreateInflector is passed on untested, since the handle turns it into a status.
CInflectorRef MakeInflectorRef(CTableLoader* loader, CDictionaryBase* dictionaries,
                               int32_t language) {
    return CInflectorRef(CreateInflector(loader, dictionaries, language));
}
