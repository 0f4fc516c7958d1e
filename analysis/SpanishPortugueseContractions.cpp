// Spanish and Portuguese fused prepositions with articles and pronouns, and
// the Portuguese elided "d'".

#include "analysis/ContractionRules.h"

namespace {

// The escape \xED is the accented i in one byte, so a new row has to be written in the same
// single-byte encoding, not in UTF-8.
const TFusedWord kSpanish[] = {
    {"del", "de", "el", 0, 0},
    {"conmigo", "con", "m\xED", 0, 0},
    {"contigo", "con", "ti", 0, 0},
    {"al", "a", "el", 0, 0},
};

// Codes for the last two columns of the Portuguese rows, in the order of the two parts: the row of
// "dele" has Prep for "de" and PPro for "ele". A 0 names no code for that part.
const uint8_t Prep = 6, Art = 9, PPro = 14;

// A hex escape takes in as many hex digits as follow it. "\xE0quele" works because q is no such
// digit; a row whose accented letter is followed by a digit or by a letter from a to f needs its
// literal split in two there.
const TFusedWord kPortuguese[] = {
    {"comigo", "com", "mim", 0, 0},
    {"conosco", "com", "n\xF3s", 0, 0},
    {"contigo", "com", "ti", 0, 0},
    {"convosco", "com", "v\xF3s", 0, 0},

    {"ao", "a", "o", Prep, Art},
    {"aos", "a", "os", Prep, Art},
    {"\xE0", "a", "a", 0, 0},
    {"\xE0s", "a", "as", 0, 0},
    {"aonde", "a", "onde", 0, 0},
    {"\xE0quele", "a", "aquele", 0, 0},
    {"\xE0queles", "a", "aqueles", 0, 0},
    {"\xE0quela", "a", "aquela", 0, 0},
    {"\xE0quelas", "a", "aquelas", 0, 0},
    {"\xE0quilo", "a", "aquilo", 0, 0},

    {"da\xED", "de", "a\xED", 0, 0},
    {"dali", "de", "ali", 0, 0},
    {"daqui", "de", "aqui", 0, 0},
    {"daquele", "de", "aquele", 0, 0},
    {"daqueles", "de", "aqueles", 0, 0},
    {"daquela", "de", "aquela", 0, 0},
    {"daquelas", "de", "aquelas", 0, 0},
    {"daquilo", "de", "aquilo", 0, 0},
    {"dele", "de", "ele", Prep, PPro},
    {"deles", "de", "eles", Prep, PPro},
    {"dela", "de", "ela", Prep, PPro},
    {"delas", "de", "elas", Prep, PPro},
    {"dessa", "de", "essa", 0, 0},
    {"dessas", "de", "essas", 0, 0},
    {"deste", "de", "este", 0, 0},
    {"desta", "de", "esta", 0, 0},
    {"destes", "de", "estes", 0, 0},
    {"destas", "de", "estas", 0, 0},
    {"disso", "de", "isso", 0, 0},
    {"disto", "de", "isto", 0, 0},
    {"donde", "de", "onde", 0, 0},
    {"do", "de", "o", Prep, 0},
    {"dos", "de", "os", Prep, 0},
    {"da", "de", "a", Prep, 0},
    {"das", "de", "as", Prep, 0},
    {"doutro", "de", "outro", 0, 0},
    {"doutra", "de", "outra", 0, 0},
    {"doutros", "de", "outros", 0, 0},
    {"doutras", "de", "outras", 0, 0},
    {"dalgum", "de", "algum", 0, 0},
    {"dalguma", "de", "alguma", 0, 0},
    {"dalguns", "de", "alguns", 0, 0},
    {"dalgumas", "de", "algumas", 0, 0},
    {"dum", "de", "um", Prep, Art},
    {"duma", "de", "uma", Prep, Art},
    {"duns", "de", "uns", Prep, Art},
    {"dumas", "de", "umas", Prep, Art},

    {"naquele", "em", "aquele", 0, 0},
    {"naqueles", "em", "aqueles", 0, 0},
    {"naquela", "em", "aquela", 0, 0},
    {"naquelas", "em", "aquelas", 0, 0},
    {"naquilo", "em", "aquilo", Prep, Art},
    {"nele", "em", "ele", Prep, PPro},
    {"neles", "em", "eles", Prep, PPro},
    {"nela", "em", "ela", Prep, PPro},
    {"nelas", "em", "elas", Prep, PPro},
    {"nesse", "em", "esse", 0, 0},
    {"nessa", "em", "essa", 0, 0},
    {"nesses", "em", "esses", 0, 0},
    {"nessas", "em", "essas", 0, 0},
    {"neste", "em", "este", 0, 0},
    {"nesta", "em", "esta", 0, 0},
    {"nestes", "em", "estes", 0, 0},
    {"nestas", "em", "estas", 0, 0},
    {"nisso", "em", "isso", 0, 0},
    {"nisto", "em", "isto", 0, 0},
    {"no", "em", "o", 0, 0},
    {"noutro", "em", "outro", 0, 0},
    {"noutra", "em", "outra", 0, 0},
    {"noutros", "em", "outros", 0, 0},
    {"noutras", "em", "outras", 0, 0},
    {"nalgum", "em", "algum", 0, 0},
    {"nalguma", "em", "alguma", 0, 0},
    {"nalguns", "em", "alguns", 0, 0},
    {"nalgumas", "em", "algumas", 0, 0},
    {"na", "em", "a", 0, 0},
    {"nas", "em", "as", 0, 0},
    {"num", "em", "um", Prep, Art},
    {"numa", "em", "uma", Prep, Art},
    {"nuns", "em", "uns", Prep, Art},
    {"numas", "em", "umas", Prep, Art},

    {"pelo", "por", "o", Prep, Art},
    {"pelos", "por", "os", Prep, Art},
    {"pela", "por", "a", Prep, Art},
    {"pelas", "por", "as", Prep, Art},
};

// Adding or removing a row means changing this number too, so a line lost by accident stops the
// build.
static_assert(std::size(kPortuguese) == 89);

} // namespace

// True means the word was recognised, not that it has two parts: for the abbreviation only part 1
// is written here.
bool SplitSpanishContraction(const CStringDyn& word, TContractionParts& parts) {
    if (SplitByTable(word, kSpanish, parts)) return true;
    // The abbreviation of "usted" in its older spelling.
    if (word.CompareText("vd", CompareNoCase) == CompareEqual) {
        // The comparison covers the whole word and ignores case, so "vd", "Vd" and "VD" give the
        // same text.
        parts.part1 = "Ud.";
        return true;
    }
    return false;
}

// The prefix is tested before the table; as no row starts with it, the order does not change what
// the table finds.
bool SplitPortugueseContraction(const CStringDyn& word, TContractionParts& parts) {
    // The elided preposition: its word is the text after the apostrophe,
    // which is already in part 3.
    if (word.StartsWith(CStringDyn("d'"), CompareNoCase)) {
        parts.part1 = "de";
        // Cuts off the two characters of the prefix: "d'ouro" and "D'ouro" both give "de" and
        // "ouro".
        parts.part2 = word.Mid(2);
        return true;
    }
    return SplitByTable(word, kPortuguese, parts);
}
