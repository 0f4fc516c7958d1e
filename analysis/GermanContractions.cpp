// German fused prepositions and articles, pronominal adverbs, "war's", and
// the two splits of GermanContractions.h.

#include "analysis/GermanContractions.h"

#include "analysis/ContractionRules.h"
#include "core/CharTables.h"
#include "core/LangString.h"
#include "lang/LanguageTable.h"
#include "lang/SeparablePrefix.h"
#include "lang/WordRoutines.h"

namespace {

const uint8_t Art = 9, Verb = 3;

const TFusedWord kGermanFused[] = {
    {"am", "an", "dem", 0, 0},

    // Pronominal adverbs: the preposition and "es".
    {"dabei", "bei", "es", 0, 0},
    {"dadurch", "durch", "es", 0, 0},
    {"daf\xFCr", "f\xFCr", "es", 0, 0},
    {"dagegen", "gegen", "es", 0, 0},
    {"dahinter", "hinter", "es", 0, 0},
    {"danach", "nach", "es", 0, 0},
    {"daneben", "neben", "es", 0, 0},
    {"dar\xFC"
     "ber",
     "\xFC"
     "ber",
     "es", 0, 0},
    {"daran", "an", "es", 0, 0},
    {"darauf", "auf", "es", 0, 0},
    {"daraus", "aus", "es", 0, 0},
    {"darein", "in", "es", 0, 0},
    {"darin", "in", "es", 0, 0},
    {"darnach", "nach", "es", 0, 0},
    {"darneben", "neben", "es", 0, 0},
    {"darum", "um", "es", 0, 0},
    {"darunter", "unter", "es", 0, 0},
    {"davon", "von", "es", 0, 0},
    {"davor", "vor", "es", 0, 0},
    {"dazu", "zu", "es", 0, 0},
    {"dazwischen", "zwischen", "es", 0, 0},

    // Interrogative ones: the preposition and "was".
    {"wobei", "bei", "was", 0, 0},
    {"wodurch", "durch", "was", 0, 0},
    {"wof\xFCr", "f\xFCr", "was", 0, 0},
    {"wogegen", "gegen", "was", 0, 0},
    {"wohinter", "hinter", "was", 0, 0},
    {"womit", "mit", "was", 0, 0},
    {"wonach", "nach", "was", 0, 0},
    {"woneben", "neben", "was", 0, 0},
    {"wor\xFC"
     "ber",
     "\xFC"
     "ber",
     "was", 0, 0},
    {"woran", "an", "was", 0, 0},
    {"worauf", "auf", "was", 0, 0},
    {"woraus", "aus", "was", 0, 0},
    {"worein", "in", "was", 0, 0},
    {"worin", "in", "was", 0, 0},
    {"worum", "um", "was", 0, 0},
    {"worunter", "unter", "was", 0, 0},
    {"wovon", "von", "was", 0, 0},
    {"wovor", "vor", "was", 0, 0},
    {"wozu", "zu", "was", 0, 0},
    {"wozwischen", "zwischen", "was", 0, 0},

    // Preposition fused with an article.
    {"ans", "an", "das", 0, 0},
    {"beim", "bei", "dem", 0, 0},
    {"ins", "in", "das", 0, 0},
    {"im", "in", "dem", 0, 0},
    {"zum", "zu", "dem", 0, 0},
    {"zur", "zu", "der", 0, 0},
    {"vom", "von", "dem", 0, 0},
    {"aufs", "auf", "das", 0, 0},
    {"durchs", "durch", "das", 0, 0},
    {"f\xFCrs", "f\xFCr", "das", 0, 0},
    {"ums", "um", "das", 0, 0},
    {"\xFC"
     "bers",
     "\xFC"
     "ber",
     "das", 0, 0},
    {"vors", "vor", "das", 0, 0},
};

// The position of the first occurrence of the pattern, or -1.
int FirstPosition(const CStringDyn& word, const char* pattern) {
    uint16_t pos = 0;
    return word.Find(CStringDyn(pattern), pos) ? pos : -1;
}

} // namespace

bool SplitArticleDemonstrative(const CStringDyn& word, CStringDyn& part1, CStringDyn& part2) {
    if (LowerCaseMap[static_cast<unsigned char>(word[0])] != 'd') return false;
    const char second = word[1];
    if (second != 'e' && second != 'i' && second != 'a') return false;
    int pos = FirstPosition(word, "jenig");
    if (pos < 0) pos = FirstPosition(word, "selb");
    if (pos != 3) return false;
    part1 = word.Mid(0, 3);
    part2 = word.Mid(3);
    return true;
}

bool SplitZuInfinitive(const CStringDyn& word, CStringDyn& part1, CStringDyn& part2) {
    return SplitZuInfinitive(word, word, part1, part2);
}

bool SplitZuInfinitive(const CStringDyn& word, const CStringDyn& written, CStringDyn& part1,
                       CStringDyn& part2) {
    const uint16_t length = word.Length();
    if (length == 0 || word[length - 1] != 'n') return false;
    // A noun, written with its initial capital only, has no infinitive in it.
    uint8_t caseKind = 0, accented = 0;
    CStringDyn pattern;
    AnalyzeCaseAndAccents(CLangString(written, LangGerman), caseKind, accented, pattern);
    if (caseKind != 1 && caseKind != 2) return false;
    // The prefixes come longest first. Once a prefix ending in "zu" matched
    // ("hinzu"), the shorter one before that "zu" ("hin") is not tried: the
    // "zu" belongs to the prefix, not to the infinitive.
    CStringDyn prefix;
    CStringDyn ownZu;
    for (;;) {
        prefix = NextSeparablePrefix(word, prefix);
        const uint16_t l = prefix.Length();
        if (l == 0) return false;
        if (!ownZu.IsEmpty() && ownZu == prefix + CStringDyn("zu")) continue;
        if (l >= 2 && prefix.EndsWith(CStringDyn("zu"))) ownZu = prefix;
        if (word[l] != 'z' || word[l + 1] != 'u') continue;
        // At least four letters after "zu", or "tun" ("aufzutun").
        if (length > l + 5 || word.Mid(l + 2, 3) == "tun") {
            part1 = "zu";
            part2 = word.Mid(0, l) + word.Mid(l + 2);
            return true;
        }
    }
}

bool SplitGermanContraction(const CStringDyn& word, const CStringDyn& written,
                            TContractionParts& parts) {
    parts.code2 = Art;
    if (SplitByTable(word, kGermanFused, parts)) {
        parts.code2 = Art;
        return true;
    }
    if (parts.part3 == "s" && (word == "war'" || word == "w\xE4r'")) {
        parts.part1 = word == "war'" ? "war" : "w\xE4re";
        parts.part2 = "es";
        parts.part3 = CStringDyn();
        return true;
    }
    if (SplitArticleDemonstrative(word, parts.part1, parts.part2)) {
        parts.code1 = Art;
        parts.code2 = 0;
        return true;
    }
    if (SplitZuInfinitive(word, written, parts.part1, parts.part2)) {
        parts.code2 = Verb;
        return true;
    }
    // Nothing matched: the word stays whole, without codes.
    parts.code2 = 0;
    return false;
}
