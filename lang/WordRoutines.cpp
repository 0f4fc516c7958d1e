/*
 * Holds spelling rules for single words and word pairs in English, German and the Romance
 * languages: gender guessed from endings, number suffixes, reflexive marks, elision and
 * contraction, case and accents. The language number chooses the rule, and most texts are edited
 * in place; a language without a rule leaves the text as it is. The pair rules are reached through
 * AdjustBeforeNextWord, which reports in joined whether the two words are to be written as one.
 */
#include "lang/WordRoutines.h"
#include "lang/LanguageTable.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "core/CharTables.h"
#include "core/SoftCheck.h"
#include "lang/LangFormTable.h"

namespace {

bool IsRomance(int32_t language) {
    return language == LangSpanish || language == LangFrench || language == LangItalian ||
           language == LangPortuguese;
}

// The vowels that the article and conjunction rules test (the acute and the
// grave e stand in it twice).
constexpr const char kVowels[] = "AEIOUaeiou\xE9\xE8\xE0\xE2\xE9\xE8\xEA\xEC\xEF\xF2\xF6\xF9\xFC";
constexpr unsigned char kGraveMark = 0x60;

bool InVowels(unsigned char c) {
    // strchr also finds the closing zero of the string, so without the first test the 0 that At
    // gives for an empty word would count as a vowel.
    return c != 0 && std::strchr(kVowels, c) != nullptr;
}

unsigned char At(const CStringDyn& s, uint16_t i) {
    // A position beyond the end reads as 0, so the rules can ask for the second letter of a
    // one-letter word without a length test.
    return i < s.Length() ? static_cast<unsigned char>(s.Data()[i]) : 0;
}

unsigned char Last(const CStringDyn& s) {
    return s.Length() ? At(s, s.Length() - 1) : 0;
}

bool Is(const CStringDyn& s, const char* text) {
    return s.CompareText(text, 0) == 3;
}

bool IsAny(const CStringDyn& s, std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        if (Is(s, t)) return true;
    }
    return false;
}

bool Ends(const CStringDyn& s, const char* text) {
    return s.EndsWith(CStringDyn(text), 0);
}
bool Starts(const CStringDyn& s, const char* text) {
    return s.StartsWith(CStringDyn(text), 0);
}

CStringDyn UpperStripped(const CStringDyn& s) {
    CStringDyn copy(s);
    copy.StripAccents();
    copy.ToUpper();
    return copy;
}

// The first character has the vowel flag, or is the mark that makes a word
// elide (an "h" that is not aspirated).
bool ElidesBefore(const CStringDyn& next) {
    const unsigned char c = At(next, 0);
    // The mark is a backquote in front of the word, as in "`homme"; AdjustFrench takes it off
    // after this test.
    return next.Length() && (IsVowel(c) || c == kGraveMark);
}

void ReplaceLastWithApostrophe(CStringDyn& word) {
    word.DropRight(1);
    word.AppendChar('\'');
}

void AdjustEnglish(CStringDyn& word, const CStringDyn& next) {
    if (!Is(word, "a") && !Is(word, "A")) return;
    const CStringDyn upper = next.UpperCopy();
    // Appending keeps the case of the article: "a" before "apple" becomes "an", and "A" becomes
    // "An".
    if (InVowels(At(upper, 0)) || Is(upper, "HOUR")) word.AppendChar('n');
}

void AdjustSpanish(CStringDyn& word, const CStringDyn& next) {
    const CStringDyn upper = next.UpperCopy();
    // "o" before "ocho" becomes "u", and "y" before "hijo" becomes "e". The words stay two, so no
    // joined flag is needed.
    if ((Is(word, "o") || Is(word, "O")) && (Starts(upper, "O") || Starts(upper, "HO")))
        word = CStringDyn("u");
    else if ((Is(word, "y") || Is(word, "Y")) && (Starts(upper, "I") || Starts(upper, "HI")))
        word = CStringDyn("e");
}

void AdjustFrench(CStringDyn& word, CStringDyn& next, uint8_t elideCe, uint8_t& joined) {
    const uint16_t length = word.Length();
    const CStringDyn upper = word.UpperCopy();
    // Three characters tell a short word from the end of a longer one: "table" gives "BLE", which
    // matches nothing below, while "loin de" gives " DE", whose blank is cut off later.
    CStringDyn ending = length > 3 ? upper.Mid(length - 3, 3) : upper;
    // A longer text ending in "que" elides only when that "que" is a word of its own.
    if (length > 4 && Is(ending, "QUE") && At(upper, length - 4) != ' ') ending = CStringDyn();

    // The step above has cleared the ending of "quelque" and "lorsque"; the pairs listed here
    // bring it back as "QUE". So "quelque" elides before "un" but not before "autre". "jusque"
    // needs no listed word, though the vowel test below still applies to it.
    const CStringDyn nextUpper = next.UpperCopy();
    if ((Ends(upper, "QUELQUE") && IsAny(nextUpper, {"UN", "UNE"})) ||
        ((Ends(upper, "QUOIQUE") || Ends(upper, "LORSQUE") || Ends(upper, "PUISQUE")) &&
         IsAny(nextUpper, {"IL", "ILS", "ELLE", "ELLES", "UN", "UNE", "EN", "ON", "AINSI"})) ||
        Ends(upper, "JUSQUE"))
        ending = CStringDyn("QUE");
    // The last word of a phrase.
    if (At(ending, 0) == ' ') ending = ending.Mid(1, ending.Length() - 1);

    if (IsAny(ending, {"JE", "LE", "LA", "ME", "TE", "SE", "DE", "QUE", "NE"})) {
        // French writes "le onze" and "le onzi\xE8me" without elision. Stripping accents lets one
        // plain spelling stand for the second.
        const CStringDyn plain = UpperStripped(next);
        if (!Is(plain, "ONZE") && !Is(plain, "ONZIEME") && ElidesBefore(next)) {
            ReplaceLastWithApostrophe(word);
            joined = 1;
        }
    } else if (Is(ending, "CE") && ElidesBefore(next) && elideCe) {
        // Reached only with elideCe set: "ce" before "est" becomes "c'".
        ReplaceLastWithApostrophe(word);
        joined = 1;
    }
    // The mark is no part of the spelling and goes whether or not the word elided, so next can
    // change while joined stays 0.
    if (At(next, 0) == kGraveMark) next = next.Mid(1, next.Length() - 1);
}

void AdjustItalian(CStringDyn& word, const CStringDyn& next, uint8_t& joined) {
    const uint16_t length = word.Length();
    const CStringDyn upper = word.UpperCopy();
    const CStringDyn ending = length > 3 ? upper.Mid(length - 3, 3) : upper;
    const unsigned char first = At(next, 0);

    // "e" becomes "ed" but remains a separate word, so joined is not set.
    if (Is(word, "e") && InVowels(first)) word.AppendChar('d');
    // The ending equals "IL" or "LA" only when the article is the whole word, since longer texts
    // give three characters. "La" before "amica" keeps its first letter and becomes "L'"; "il"
    // starts with the letter that goes, so it is replaced whole.
    if ((Is(ending, "IL") || Is(ending, "LA")) && InVowels(first)) {
        if (Is(ending, "LA"))
            ReplaceLastWithApostrophe(word);
        else
            word = CStringDyn(At(word, 0) == 'I' ? "L'" : "l'");
        joined = 1;
    }
    // The ending was taken before the elision above and may still read "IL" after it. The tests
    // below then fail, because none of them accepts a vowel as the first letter.
    if (Is(ending, "IL")) {
        const unsigned char second = At(next, 1);
        // An s before another consonant, as in "studente", turns "il" into "lo"; in "sole" the o
        // is a vowel and "il" stays. The range starts at "b", so the 0 of a one-letter word fails
        // too.
        const bool sImpura = first == 's' && second >= 'b' && second <= 'z' && !InVowels(second);
        if (sImpura || first == 'z' || Starts(next, "gn") || Starts(next, "ps")) {
            word = word.Mid(1, word.Length() - 1);
            word.AppendChar('o');
        }
    }
}

void AdjustGerman(CStringDyn& word, CStringDyn& next, uint8_t& joined) {
    struct TJoin {
        const char* next;
        const char* word;
        const char* joined;
    };
    // The first column is the article in next, the second the preposition in word before it. The
    // match is exact, so capitalized prepositions have rows of their own that keep the capital.
    static const TJoin kJoins[] = {
        {"dem", "an", "am"},   {"dem", "zu", "zum"},   {"dem", "bei", "beim"},
        {"dem", "in", "im"},   {"dem", "von", "vom"},  {"dem", "An", "Am"},
        {"dem", "Zu", "Zum"},  {"dem", "Bei", "Beim"}, {"dem", "In", "Im"},
        {"dem", "Von", "Vom"}, {"das", "an", "ans"},   {"das", "in", "ins"},
        {"das", "An", "Ans"},  {"das", "In", "Ins"},   {"der", "zu", "zur"},
        {"der", "Zu", "Zur"},
    };
    for (const TJoin& j : kJoins) {
        if (Is(next, j.next) && Is(word, j.word)) {
            word = CStringDyn(j.joined);
            // The article is now part of word: "zu" and "der" leave "zur" and an empty next, which
            // the caller has to expect.
            next = CStringDyn();
            joined = 1;
            return;
        }
    }
}

} // namespace

// Judges by the last letters alone, without a dictionary, so the answer is a guess from the
// spelling: Spanish "casa" and "ciudad" answer true, "libro" false.
bool HasFeminineEnding(const CStringDyn& word, int32_t language) {
    const unsigned char last = Last(word);
    switch (language) {
    case LangSpanish:
        return last == 'n' || last == 'a' || last == 'd';
    case LangFrench:
    case LangItalian:
        return last == 'n' || last == 'a' || last == 'd' || last == 'e';
    case LangPortuguese:
        // "crise" passes here, while "classe" goes on to the list below, where no ending fits it.
        if (Ends(word, "se") && !Ends(word, "sse")) return true;
        for (const char* ending :
             {"a", "dade", "\xE1", "gem", "\xE7\xE3o", "s\xE3o", "ude", "ade"}) {
            if (Ends(word, ending)) return true;
        }
        return false;
    default:
        return false;
    }
}

void SetNumberForms(CMorphMask& first, CMorphMask& second, CMorphMask& third, CStringDyn& text,
                    int32_t language, uint8_t& ordinal, uint8_t& time) {
    // Bits are only added, so whatever the caller had set in the masks stays.
    auto both = [&first, &third](int index, uint8_t bits) {
        third.OrMask(index, bits);
        first.OrMask(index, bits);
    };
    // Only the exact text "1" ends here; "1st" and "1er" go on to the suffix tests and get bit 32
    // in second.
    if (Is(text, "1")) {
        second.OrMask(1, 4);
        if (language == LangEnglish) {
            both(1, 1);
        } else if (IsRomance(language)) {
            both(1, 3);
        } else if (language == LangGerman) {
            for (int i = 1; i <= 3; ++i)
                both(i, 15);
        }
        return;
    }
    second.OrMask(1, 32);
    switch (language) {
    case LangEnglish:
        both(1, 2);
        // "21st" becomes "21" with ordinal 1. This function sets ordinal and time but never clears
        // them, so the caller has to start them at 0.
        if (Ends(text, "st") || Ends(text, "nd") || Ends(text, "rd") || Ends(text, "th")) {
            text.DropRight(2);
            ordinal = 1;
        }
        break;
    case LangSpanish:
    case LangItalian:
        both(1, 12);
        break;
    case LangGerman:
        both(4, 15);
        break;
    case LangFrench:
        // The bare "e" has to be tested after the three-letter ending, which also ends in "e" and
        // would otherwise lose one letter instead of three. "1er" leaves "1" with bits 1, "2e"
        // leaves "2" with bits 3.
        if (Ends(text, "er")) {
            both(1, 1);
            text.DropRight(2);
            ordinal = 1;
        } else if (Ends(text, "\xE8re")) {
            both(1, 2);
            text.DropRight(3);
            ordinal = 1;
        } else if (Ends(text, "e")) {
            both(1, 3);
            text.DropRight(1);
            ordinal = 1;
        } else {
            both(1, 12);
        }
        break;
    case LangPortuguese: {
        if (Ends(text, "\xBA")) {
            both(1, 1);
            text.DropRight(1);
            ordinal = 1;
            break;
        }
        if (Ends(text, "\xAA")) {
            both(1, 2);
            text.DropRight(1);
            ordinal = 1;
            break;
        }
        both(1, 12);
        uint16_t at = 0;
        // The masks are already set, so a text without an h just leaves. "14h30" has at 2 and
        // becomes "14:30"; "14h" has no minutes and becomes "14:00". Unless both sides are digits,
        // the text keeps its h and time is not set.
        if (!text.FindChar('h', at, 0, 0) && !text.FindChar('H', at, 0, 0)) break;
        const CStringDyn hours = text.Mid(0, at);
        CStringDyn minutes = text.Mid(at + 1, text.Length());
        if (minutes.Length() == 0) minutes = CStringDyn("00");
        if (IsDigitText(hours) && IsDigitText(minutes)) {
            text = hours + ":" + minutes;
            time = 1;
        }
        break;
    }
    default:
        break;
    }
}

void SetDefaultMorphMasks(CMorphMask& second, CMorphMask& third, CMorphMask& morph,
                          int32_t language) {
    // These values unite what SetNumberForms sets apart for "1" and for other numbers: 3 is 1 + 2
    // in English, 15 is 3 + 12 in the Romance languages, and 36 is 4 + 32.
    if (language == LangEnglish) {
        morph.OrMask(1, 3);
        second.OrMask(1, 3);
        third.OrMask(1, 36);
    } else if (language == LangGerman) {
        for (int i = 1; i <= 4; ++i) {
            morph.OrMask(i, 15);
            second.OrMask(i, 15);
        }
        for (int i = 5; i <= 8; ++i)
            morph.OrMask(i, 15);
        third.OrMask(1, 36);
    } else if (IsRomance(language)) {
        morph.OrMask(1, 15);
        second.OrMask(1, 15);
        third.OrMask(1, 36);
    }
}

uint16_t ReflexivePrefixLength(int32_t language, CStringDyn& text) {
    // "s'appeler" is rewritten to "se appeler" in the caller's text, so that the length 3 fits it
    // as well. StripReflexive knows only the "se " form in French and depends on this rewriting
    // for elided verbs.
    if (language == LangFrench && Starts(text, "s'"))
        text = CStringDyn("se ") + text.Mid(2, text.Length());
    if ((language == LangFrench || language == LangPortuguese) && Starts(text, "se ")) return 3;
    if (language == LangGerman && Starts(text, "sich ")) return 5;
    return 0;
}

bool StripReflexive(int32_t language, CStringDyn& text) {
    switch (language) {
    case LangSpanish:
        // The r belongs to the infinitive, so it is tested but kept: "lavarse" becomes "lavar".
        if (!Ends(text, "rse")) return false;
        text.DropRight(2);
        return true;
    case LangGerman:
        if (!Starts(text, "sich ")) return false;
        text = text.Mid(5, text.Length());
        return true;
    case LangFrench:
        if (!Starts(text, "se ")) return false;
        text = text.Mid(3, text.Length());
        return true;
    case LangItalian:
        // "lavarsi" loses "si" and gets back the final e of the infinitive, giving "lavare".
        if (!Ends(text, "rsi")) return false;
        text.DropRight(2);
        text.AppendChar('e');
        return true;
    case LangPortuguese:
        if (Ends(text, "-se")) {
            text.DropRight(3);
            return true;
        }
        if (Starts(text, "se ")) {
            text = text.Mid(3, text.Length());
            return true;
        }
        return false;
    default:
        return false;
    }
}

void AddSpanishOpeningMark(int32_t language, const CStringDyn& sentence, CStringDyn& target) {
    if (language != LangSpanish) return;
    // The end of sentence chooses the mark, but target receives it. An empty sentence gives 0 and
    // adds nothing.
    const unsigned char last = Last(sentence);
    if (last == '!')
        target = CStringDyn("\xA1") + target;
    else if (last == '?')
        target = CStringDyn("\xBF") + target;
}

bool FrenchKeepsVieux(int32_t language, const CStringDyn& word, const CStringDyn& next) {
    if (language != LangFrench || !Is(UpperStripped(word), "VIEUX")) return false;
    const CStringDyn plain = UpperStripped(next);
    // True for "vieux" before "amis" or "et", false before "ami".
    return Ends(plain, "S") || Is(plain, "ET");
}

void AdjustBeforeNextWord(int32_t language, CStringDyn& word, CStringDyn& next, uint8_t elideCe,
                          uint8_t noContraction, uint8_t& joined) {
    // Cleared here because the rules below only ever set it. A result of 0 does not mean unchanged
    // words: "a" may have become "an".
    joined = 0;
    switch (language) {
    case LangEnglish:
        AdjustEnglish(word, next);
        break;
    case LangSpanish:
        AdjustSpanish(word, next);
        break;
    case LangFrench:
        AdjustFrench(word, next, elideCe, joined);
        break;
    case LangItalian:
        AdjustItalian(word, next, joined);
        break;
    case LangGerman:
        if (!noContraction) AdjustGerman(word, next, joined);
        break;
    default:
        break;
    }
}

void NormalizeSpanishWord(int32_t language, CStringDyn& word) {
    if (language != LangSpanish) return;
    const CStringDyn upper = word.UpperCopy();
    // The comparison ignores case, but the replacement is lower-case: "Ud" becomes "usted".
    if (IsAny(upper, {"USTED", "UD", "VD"}))
        word = CStringDyn("usted");
    else if (IsAny(upper, {"USTEDES", "UDS", "VDS"}))
        word = CStringDyn("ustedes");
    else if (Is(upper, "DI"))
        word = CStringDyn("d\xED");
}

void AnalyzeCaseAndAccents(const CLangString& word, uint8_t& caseKind, uint8_t& accented,
                           CStringDyn& pattern) {
    const uint16_t n = word.Length();
    const int32_t language = word.Language();
    // One blank for each letter; a blank that remains stands for a letter without a mark.
    std::string marks(n, ' ');
    accented = 0;
    int capitals = 0;
    bool firstIsCapital = false;
    size_t shift = 0;
    for (uint16_t i = 0; i < n; ++i) {
        const unsigned char c = At(word, i);
        if (IsUpperLetter(c)) {
            ++capitals;
            firstIsCapital = firstIsCapital || i == 0;
        }
        const char mark = static_cast<char>(AccentMark(c));
        if (mark == ' ') continue;
        accented = 1;
        if (language == LangItalian) {
            marks[i] = '*';
        } else if (language == LangGerman) {
            // A letter that the accent-free German form writes as two letters
            // (a-umlaut as "ae", sharp s as "ss") takes two places.
            // Each such letter made the marks one longer as it moved them on.
            if (!QZ_CHECK(i + shift < marks.size()))
                break;
            marks[i + shift] = mark;
            if (mark == '"' || mark == 'E' || mark == 'e' || mark == 'S' || mark == 's') {
                // Doubles the mark: a three-letter word whose middle letter has the mark "S" goes
                // from three blanks to " SS ", four long. The size stays n + shift, which keeps
                // the later, shifted positions in range.
                marks.insert(i + shift, 1, mark);
                ++shift;
            }
        } else {
            marks[i] = mark;
        }
    }
    pattern = CStringDyn(marks.c_str());
    // "haus" gives 1, "Haus" 3 and "HAUS" 2. A single capital letter counts as 3, and an empty
    // word as 1.
    if (capitals == 0)
        caseKind = 1;
    else if (capitals == 1 && firstIsCapital)
        caseKind = 3;
    else
        caseKind = 2;
}

bool LanguageIsGerman(int32_t language) {
    return language == LangGerman;
}
