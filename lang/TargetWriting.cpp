/*
 * Decides how neighbouring target words and sentence marks are written: inverted marks before
 * Spanish sentences, French words that keep their form, and pairs joined into one. The join test
 * looks at apostrophes and hyphens itself and leaves elision to AdjustBeforeNextWord, from which
 * it accepts a rewritten word only together with a join.
 */
#include "lang/TargetWriting.h"

#include <initializer_list>

#include "lang/LanguageTable.h"
#include "lang/WordRoutines.h"

namespace {

bool IsApostrophe(char c) { return c == '\'' || c == '\x92'; }

bool UpperIs(const CStringDyn& word, std::initializer_list<const char*> texts) {
    const CStringDyn upper = word.UpperCopy();
    for (const char* text : texts)
        if (upper == text)
            return true;
    return false;
}

} // namespace

void OpeningMarkFor(int32_t language, const CStringDyn& endPunctuation, CStringDyn& text) {
    if (language != LangSpanish || endPunctuation.IsEmpty())
        return;
    const char last = endPunctuation.CharFromEnd(0);
    if (last == '!')
        text = CStringDyn("\xA1") + text;
    else if (last == '?')
        text = CStringDyn("\xBF") + text;
}

bool TargetJoinException(int32_t language, const CStringDyn& /*first*/, const CStringDyn& second) {
    if (language != LangFrench)
        return false;
    return UpperIs(second, {"ET", "OU"});
}

void TargetJoinTest(int32_t language, CStringDyn& first, const CStringDyn& second, bool verb,
                    bool /*relative*/, bool& join) {
    join = false;
    if (first.IsEmpty() || second.IsEmpty())
        return;
    switch (language) {
    case LangFrench:
    case LangItalian:
        if (IsApostrophe(first.CharFromEnd(0))) {
            join = true;
        } else if (verb && second[0] == '-' && second.Length() > 1) {
            join = true;
        } else {
            // A word that elides before a vowel or a mute h ("je ai", "il
            // uomo") becomes its elided form joined to the next word; "ce"
            // elides only before a verb ("c'est"), before a noun it is "cet".
            CStringDyn word = first;
            // Both words go in as copies, since the call may change them without joining: "il"
            // before "zio" becomes "lo" with joined 0, and first then stays "il". A change to the
            // next word is not passed back.
            CStringDyn next = second;
            uint8_t joined = 0;
            AdjustBeforeNextWord(language, word, next, verb ? 1 : 0, 0, joined);
            if (joined) {
                first = word;
                join = true;
            }
        }
        break;
    case LangPortuguese:
        if (verb && second[0] == '-' && second.Length() > 1)
            join = true;
        break;
    case LangEnglish:
        // A lone apostrophe may be a quote mark and stays apart; "'s" has length 2 and joins.
        if (IsApostrophe(second[0]) && second.Length() > 1)
            join = true;
        break;
    default:
        break;
    }
}
