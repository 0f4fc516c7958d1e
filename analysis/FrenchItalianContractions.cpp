// French elisions, fused prepositions, the "-ci" and "-la" suffixes and the
// "-t-" of inverted questions; Italian fused prepositions and elided words.

#include "analysis/ContractionRules.h"

namespace {

// French elided words: the two letters the word begins with (case apart)
// and the full word they stand for.
const struct {
    // The apostrophe is part of the match, so a word that merely begins with the letter is left
    // alone.
    const char* elided;
    // "l'" maps to itself, because the elided form does not show whether "le" or "la" was meant.
    const char* full;
} kFrenchElisions[] = {
    {"l'", "l'"}, {"d'", "de"}, {"j'", "je"}, {"m'", "me"},
    {"n'", "ne"}, {"t'", "te"}, {"c'", "ce"},
};

const TFusedWord kFrenchFused[] = {
    {"au", "\xE0", "le", 0, 0},
    {"aux", "\xE0", "les", 0, 0},
    {"des", "de", "les", 0, 0},
    {"du", "de", "le", 0, 0},
};

// The demonstratives whose "-ci" or "-l\xE0" belongs to the word.
const char* const kKeepsCi[] = {"celui-ci", "celle-ci", "ceux-ci", "celles-ci"};

// The reference to an array of four makes the compiler refuse a list of any other length.
bool EqualsOneOf(const CStringDyn& word, const char* const (&list)[4]) {
    for (const char* text : list)
        if (word == text) return true;
    return false;
}

// "Moves part 3": the word after the apostrophe becomes part 2.
void MovePart3(TContractionParts& parts) {
    // The caller delivers the text after the apostrophe in part 3. Whatever part 2 held is
    // overwritten, and part 3 is emptied so that the word does not appear twice.
    parts.part2 = parts.part3;
    parts.part3 = CStringDyn();
}

// The length is tested first, so an empty part 3 answers false without its first letter being
// read.
bool Part3BeginsWith(const TContractionParts& parts, char letter) {
    return parts.part3.Length() > 0 && parts.part3[0] == letter;
}

} // namespace

bool SplitFrenchContraction(const CStringDyn& word, TContractionParts& parts) {
    // Each elided form, and "s'" below, is two characters long, so the remainder starts at
    // position 2.
    const CStringDyn rest = word.Mid(2);
    for (const auto& elision : kFrenchElisions) {
        if (word.StartsWith(CStringDyn(elision.elided), CompareNoCase)) {
            parts.part1 = elision.full;
            parts.part2 = rest;
            return true;
        }
    }
    // This has to come before the general "s'" test, which would turn "s'il" into "se" and "il"
    // instead of "si" and "il".
    if (word.CompareText("s'ils", CompareNoCase) == CompareEqual ||
        word.CompareText("s'il", CompareNoCase) == CompareEqual) {
        parts.part1 = "si";
        // Only two words get here, so the length tells them apart: five characters is "s'ils",
        // four is "s'il".
        parts.part2 = word.Length() == 5 ? "ils" : "il";
        return true;
    }
    if (word.StartsWith(CStringDyn("s'"), CompareNoCase)) {
        parts.part1 = "se";
        parts.part2 = rest;
        return true;
    }
    uint16_t pos = 0;
    // The pattern may stand inside the word. In "lorsqu'il" it is found at 4, which gives "lors" +
    // "que" for part 1 and the text from position 7, "il", for part 2.
    if (word.Find(CStringDyn("qu'"), pos, CompareNoCase)) {
        parts.part1 = word.Mid(0, pos) + "que";
        parts.part2 = word.Mid(pos + 3);
        return true;
    }
    if (SplitByTable(word, kFrenchFused, parts)) return true;
    const uint16_t length = word.Length();
    if (word.EndsWith(CStringDyn("-ci")) && !EqualsOneOf(word, kKeepsCi)) {
        parts.part1 = word.Mid(0, length - 3);
        parts.part2 = "ci";
        return true;
    }
    // The accented letter is a single byte here, so this suffix is three characters long like
    // "-ci" and the same cut at length - 3 fits.
    if (word.EndsWith(CStringDyn("-l\xE0")) && !(word == "celui-l\xE0")) {
        parts.part1 = word.Mid(0, length - 3);
        parts.part2 = "l\xE0";
        return true;
    }
    // Inverted question: "a-t-il" is "a" and "il"; a second "-t-" leaves the
    // text between the two in part 2.
    const CStringDyn inversion("-t-");
    // With a single "-t-" the remainder goes to part 3 and part 2 is not touched: "a-t-il" is cut
    // at 1 into "a" and "il".
    if (word.Find(inversion, pos)) {
        parts.part1 = word.Mid(0, pos);
        CStringDyn after = word.Mid(pos + 3);
        uint16_t second = 0;
        // The second position counts from the start of the remainder, not of the word, so both
        // cuts are made on the remainder.
        if (after.Find(inversion, second)) {
            parts.part2 = after.Mid(0, second);
            after = after.Mid(second + 3);
        }
        parts.part3 = after;
        return true;
    }
    return false;
}

// A blank in the expansion marks the cut between part 1 and part 2, and an expansion without one
// fills part 1 alone. The size is written out: with a row too many the table does not compile,
// with a row too few it ends in null texts that the search would still read.
const TItalianContraction ItalianContractionTable[57] = {
    {"gliw lo", "glielo"}, {"gliw la", "gliela"}, {"gliw li", "glieli"}, {"gliw le", "gliele"},
    {"gliw l'", "gliel'"}, {"gliw ne", "gliene"},

    {"a il", "al"},        {"a lo", "allo"},      {"a l'", "all'"},      {"a i", "ai"},
    {"a gli", "agli"},     {"a gli", "agli'"},    {"a la", "alla"},      {"a le", "alle"},

    {"da il", "dal"},      {"da lo", "dallo"},    {"da l'", "dall'"},    {"da i", "dai"},
    {"da gli", "dagli"},   {"da gli", "dagli'"},  {"da la", "dalla"},    {"da le", "dalle"},

    {"su il", "sul"},      {"su lo", "sullo"},    {"su l'", "sull'"},    {"su i", "sui"},
    {"su gli", "sugli"},   {"su gli", "sugli'"},  {"su la", "sulla"},    {"su le", "sulle"},

    {"di il", "del"},      {"di lo", "dello"},    {"di l'", "dell'"},    {"di i", "dei"},
    {"di gli", "degli"},   {"di gli", "degli'"},  {"di la", "della"},    {"di le", "delle"},

    {"in il", "nel"},      {"in lo", "nello"},    {"in i", "nei"},       {"in gli", "negli"},
    {"in gli", "negli'"},  {"in la", "nella"},    {"in l'", "nell'"},    {"in le", "nelle"},

    {"con il", "col"},     {"con i", "coi"},

    {"un'", "un'"},        {"l'", "l'"},

    {"dove", "dov'"},      {"come", "com'"},      {"quando", "quand'"},  {"cosa", "cos'"},
    {"tutt_", "tutt'"},    {"senza", "senz'"},    {"quest_", "quest'"},
};

// Whole words from the table are tried first; these leave part 3 as it was. The rules after the
// loop cover words whose result depends on part 3 or moves it. When nothing matches, the parts are
// unchanged.
bool SplitItalianContraction(const CStringDyn& word, TContractionParts& parts) {
    for (const TItalianContraction& pair : ItalianContractionTable) {
        CStringDyn contracted(pair.contracted);
        contracted.TrimLeft(' ');
        contracted.TrimRight(' ');
        if (!(word == contracted)) continue;
        CStringDyn expansion(pair.expansion);
        expansion.TrimLeft(' ');
        expansion.TrimRight(' ');
        uint16_t blank = 0;
        if (expansion.FindChar(' ', blank)) {
            // For "dell'" the expansion "di l'" has its blank at 2, so part 1 is "di" and part 2,
            // from position 3, is "l'".
            parts.part1 = expansion.Mid(0, blank);
            parts.part2 = expansion.Mid(blank + 1);
        } else {
            parts.part1 = expansion;
        }
        return true;
    }

    // "gl'" counts only before an "i", as in "gl'italiani"; before another letter no later rule
    // takes it and the answer is false.
    if (word == "gl'" && Part3BeginsWith(parts, 'i')) {
        parts.part1 = "gli";
        MovePart3(parts);
        parts.code1 = 14;
    } else if (word == "d'") {
        parts.part1 = "di";
        MovePart3(parts);
        parts.code1 = 6;
    } else if (word == "buon'" && Part3BeginsWith(parts, 'a')) {
        parts.part1 = "buona";
        MovePart3(parts);
    } else if (word == "bell'" || word == "quell'") {
        // The elided form serves both genders ("bello" or "bella"), so it is kept as written.
        parts.part1 = word;
        MovePart3(parts);
    } else if (word == "m'" || word == "t'" || word == "v'" || word == "c'" || word == "s'") {
        // Starting from an empty string makes this a joining of text; the two characters alone
        // would be added as numbers. "m'" becomes "mi", "c'" becomes "ci".
        parts.part1 = CStringDyn() + word[0] + 'i';
        MovePart3(parts);
    } else if (word == "degl'") {
        // Both parts come from the word itself, so part 3 stays in place: "degl'" before
        // "italiani" ends as "di", "gli", "italiani".
        parts.part1 = "di";
        parts.part2 = "gli";
    } else if (word == "anch'") {
        parts.part1 = "anche";
        MovePart3(parts);
    } else {
        return false;
    }
    return true;
}
