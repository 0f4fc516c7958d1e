/*
 * Holds the word-joining records of six target languages and hands them out by language and index.
 * A look-up goes through TableOf, which picks a per-thread table and builds it on first use; the
 * Fill functions then write the records through TableBuilder, one after another. Tables are const
 * once built, so a record's index is simply its place in the order of the Add calls. No set-up
 * call is required first, and the matching of words against the records is left to the callers.
 */
#include "lang/Contraction.h"

#include <initializer_list>
#include <vector>

#include "core/SoftCheck.h"
#include "lang/LanguageTable.h"

namespace {

// Parts of speech that the tables test.
constexpr uint8_t kNoun = 1, kAdjective = 4, kPreposition = 6, kConjunction = 7, kArticle = 9,
                  kInterrogative = 13, kPersonalPronoun = 14;

using Table = std::vector<CContraction>;

// Appends records to one language's table, in table order.
class TableBuilder {
public:
    // Keeps a reference to the table, not a copy, so the table must outlive the builder. The Fill
    // functions use a local builder for this reason.
    TableBuilder(Table& table, int32_t language) : m_table(table), m_language(language) {}

    void Add(uint16_t kind, const char* first, uint8_t firstPofS, const char* second,
             uint8_t secondPofS, const char* result, const char* secondResult) {
        // Appending gives the record the next free index, so moving a call in a Fill function
        // renumbers the records after it.
        m_table.push_back(CContraction(m_language, kind, CStringDyn(first), firstPofS,
                                      CStringDyn(second), secondPofS, CStringDyn(result),
                                      CStringDyn(secondResult)));
    }
    // Kind 21 without parts of speech.
    void Join(const char* first, const char* second, const char* result) {
        // The second result stays empty because a single word is left after joining.
        Add(21, first, 0, second, 0, result, "");
    }
    // Kind 21, one first word before a list of second words with their results.
    void JoinEach(const char* first, uint8_t firstPofS, std::initializer_list<const char*> seconds,
                  std::initializer_list<const char*> results, uint8_t secondPofS = 0) {
        // The built-in tables pair every second word with its result.
        if (!QZ_CHECK(seconds.size() == results.size())) return;
        // The two lists are walked in step by position. The size check above must come first,
        // since a shorter result list would be read past its end; on a mismatch the whole list
        // adds no record.
        auto r = results.begin();
        for (const char* s : seconds)
            Add(21, first, firstPofS, s, secondPofS, *r++, "");
    }
    // Kind 22 whose second result repeats the second word.
    void ChangeBefore(const char* first, std::initializer_list<const char*> seconds,
                      const char* result, uint8_t secondPofS = 0) {
        // Adds one record per pattern. Passing the pattern itself as the second result leaves the
        // following word as it was: "a" + "e*" gives "an" + "e*".
        for (const char* s : seconds)
            Add(22, first, 0, s, secondPofS, result, s);
    }

private:
    Table& m_table;
    int32_t m_language;
};

// Produces 8 records: index 0 is "to", 1 is "another", 2 to 6 are the vowel patterns and 7 is
// "cannot".
void FillEnglish(Table& t) {
    TableBuilder b(t, LangEnglish);
    b.Join("to", "to", "to");
    // "other" also fits the pattern "o*" below, which would give "an other". This record has the
    // lower index, 1 against 5, so keep it ahead.
    b.Join("a", "other", "another");
    // The test is on the first letter, not on the sound: "a" + "apple" matches "a*" and becomes
    // "an apple".
    b.ChangeBefore("a", {"a*", "e*", "i*", "o*", "u*"}, "an");
    b.Join("can", "not", "cannot");
}

void FillSpanish(Table& t) {
    TableBuilder b(t, LangSpanish);
    b.Join("de", "el", "del");
    b.Join("a", "el", "al");
    // Two words remain here, so this is kind 22 and not a join: "le" + "lo" becomes "se" + "lo".
    b.Add(22, "le", 0, "lo", 0, "se", "lo");
    b.Add(22, "les", 0, "lo", 0, "se", "lo");
    b.Add(22, "le", 0, "la", 0, "se", "la");
    b.Join("con", "m\xED", "conmigo");
    b.Join("con", "ti", "contigo");
    b.Join("m\xE1s", "mejor", "mejor");
    b.Join("m\xE1s", "bueno", "mejor");
    b.Join("m\xE1s", "buena", "mejor");
    b.Join("m\xE1s", "malo", "peor");
    b.Join("m\xE1s", "mala", "peor");
}

void FillFrench(Table& t) {
    TableBuilder b(t, LangFrench);
    // Prepositions and articles that join.
    b.Add(21, "de", kPreposition, "de", kPreposition, "de", "");
    // Only "que" as an interrogative joins; with another part of speech it is left alone.
    b.Add(21, "que", kInterrogative, "est-ce", 0, "qu'est-ce", "");
    // The article test matters because "le" can also be an object pronoun, and "de le voir" must
    // not turn into "du voir".
    b.Add(21, "de", kPreposition, "le", kArticle, "du", "");
    b.Add(21, "de", kPreposition, "\xEA", 0, "d'\xEA", "");
    b.Add(21, "de", kPreposition, "\xEA", 0, "d'\xEA", "");
    b.Add(21, "de", kPreposition, "les", kArticle, "des", "");
    b.Add(21, "\xE0", kPreposition, "le", kArticle, "au", "");
    // The capital preposition is written without its accent, so it needs records of its own. The
    // result is still lower case.
    b.Add(21, "A", kPreposition, "le", kArticle, "au", "");
    b.Add(21, "\xE0", kPreposition, "les", kArticle, "aux", "");
    b.Add(21, "A", kPreposition, "les", kArticle, "aux", "");
    b.Add(21, "si", kConjunction, "il", kPersonalPronoun, "s'il", "");

    // Forms taken before a vowel: the first words, their results, and
    // whether "autre" follows too.
    struct BeforeVowel {
        const char* word;
        const char* result;
        // True adds a record for "autre" that accepts any part of speech, whereas the "%" records
        // accept only a noun or an adjective.
        bool autre;
    };
    static const BeforeVowel kBeforeVowel[] = {
        {"ce", "cet", true},          {"beau", "bel", false}, {"vieux", "vieil", false},
        {"nouveau", "nouvel", false}, {"ma", "mon", true},    {"ta", "ton", true},
        {"sa", "son", true},          {"fou", "fol", false},  {"mou", "mol", false},
    };
    // Nine words give two records each, and the four marked for "autre" one more, 22 in all. For
    // example "ma" + "amie" matches "%" as a noun and gives "mon amie".
    for (const BeforeVowel& v : kBeforeVowel) {
        b.Add(22, v.word, 0, "%", kNoun, v.result, "%");
        b.Add(22, v.word, 0, "%", kAdjective, v.result, "%");
        if (v.autre) b.Add(22, v.word, 0, "autre", 0, v.result, "autre");
    }
    // The same before an h marked (by a grave accent) as one that words
    // change before; the mark is dropped from the second word.
    for (const BeforeVowel& v : kBeforeVowel) {
        // The pattern includes the mark and the second result does not, so "ce" + "`homme" gives
        // "cet homme". These records belong before the general one for marked words below, which
        // takes no account of the word in front.
        b.Add(22, v.word, 0, "`h*", kNoun, v.result, "h*");
        b.Add(22, v.word, 0, "`h*", kAdjective, v.result, "h*");
    }
    b.JoinEach("plus", 0, {"bon", "bonne", "bons", "bonnes"},
               {"meilleur", "meilleure", "meilleurs", "meilleures"});
    // Any other marked h loses its mark.
    b.Add(11, "`h*", 0, "h", 0, "", "");
    b.Join("ne", "y", "n'y");
}

void FillGerman(Table& t) {
    TableBuilder b(t, LangGerman);
    // This record ties a hyphen to the word after it, and the next ties a word that starts with a
    // hyphen to the word before it: "-" + "Bau" gives "-Bau", and "Neu" + "-Bau" gives "Neu-Bau".
    b.Join("-", "~w~", "-~w~");
    b.Join("~w~", "-*", "~w~-*");
    // Preposition + "es" gives the pronominal adverb.
    b.JoinEach("bei", 0, {"es"}, {"dabei"});
    b.JoinEach("bei", 0, {"es"}, {"dabei"});
    struct Adverb {
        const char* preposition;
        const char* adverb;
    };
    // Some literals are split after the escape because a hexadecimal escape takes in every hex
    // digit that follows. Without the split, the "b" and "e" of "ber" would be read as part of the
    // character code.
    static const Adverb kDa[] = {
        {"durch", "dadurch"},
        {"f\xFCr", "daf\xFCr"},
        {"gegen", "dagegen"},
        {"hinter", "dahinter"},
        {"mit", "damit"},
        {"nach", "danach"},
        {"neben", "daneben"},
        {"\xFC"
         "ber",
         "dar\xFC"
         "ber"},
        {"an", "daran"},
        {"auf", "darauf"},
        {"aus", "daraus"},
        {"in", "darin"},
        {"nach", "darnach"},
        {"neben", "darneben"},
        {"um", "darum"},
        {"unter", "darunter"},
        {"von", "davon"},
        {"vor", "davor"},
        {"zu", "dazu"},
        {"zwischen", "dazwischen"},
    };
    // Join sets no parts of speech, so "mit" + "es" gives "damit" however the two words are
    // tagged.
    for (const Adverb& a : kDa)
        b.Join(a.preposition, "es", a.adverb);
    // Preposition + "was" gives the interrogative adverb.
    static const Adverb kWo[] = {
        {"bei", "wobei"},
        {"durch", "wodurch"},
        {"f\xFCr", "wof\xFCr"},
        {"gegen", "wogegen"},
        {"hinter", "wohinter"},
        {"mit", "womit"},
        {"nach", "wonach"},
        {"neben", "woneben"},
        {"\xFC"
         "ber",
         "wor\xFC"
         "ber"},
        {"an", "woran"},
        {"auf", "worauf"},
        {"aus", "woraus"},
        {"in", "worin"},
        {"um", "worum"},
        {"unter", "worunter"},
        {"von", "wovon"},
        {"vor", "wovor"},
        {"zu", "wozu"},
        {"zwischen", "wozwischen"},
    };
    // The adverbs are listed whole because an "r" comes in before a vowel: "mit" gives "womit",
    // but "an" gives "woran".
    for (const Adverb& a : kWo)
        b.Join(a.preposition, "was", a.adverb);
    // A preposition and a following article that fuse: "in dem" is "im",
    // "zu der" is "zur". Only the article joins, never a relative pronoun.
    static const char* const kFused[][3] = {
        {"in", "dem", "im"},   {"in", "das", "ins"},  {"an", "dem", "am"},
        {"an", "das", "ans"},  {"zu", "dem", "zum"},  {"zu", "der", "zur"},
        {"von", "dem", "vom"}, {"bei", "dem", "beim"},
    };
    // Each row is preposition, article, result. Both parts of speech are set here, unlike in the
    // adverb records above.
    for (const auto& fused : kFused) b.Add(21, fused[0], kPreposition, fused[1], kArticle, fused[2], "");
}

void FillItalian(Table& t) {
    TableBuilder b(t, LangItalian);
    // Indirect and direct object pronouns joined.
    const std::initializer_list<const char*> objects = {"lo", "la", "l'*", "li", "ne"};
    // The star carries the rest of the word over, so "gli" + "l'ha" gives "gliel'ha". The object
    // list is shared by three calls; a change to it needs the same change in all three result
    // lists.
    b.JoinEach("gli", 0, objects, {"glielo", "gliela", "gliel'*", "glieli", "gliene"});
    b.JoinEach("le", 0, objects, {"glielo", "gliela", "gliel'*", "glieli", "gliene"});
    // The capitalised pronoun has separate records so that its results keep the capital.
    b.JoinEach("Le", 0, objects, {"Glielo", "Gliela", "Gliel'*", "Glieli", "Gliene"});
    // "ci" elided before a vowel.
    b.JoinEach("ci", 0, {"\xE8*", "a*", "e*", "i*", "o*", "u*"},
               {"c'\xE8*", "c'a*", "c'e*", "c'i*", "c'o*", "c'u*"});
    // "in" + "i" before s + consonant.
    b.Add(210, "in", 0, "i", 0, "st*", "negli");
    // In kind 210 the result field holds the pattern for the third word and the second result
    // holds the output: "in" + "i" before "Stati" gives "negli Stati".
    b.Add(210, "in", 0, "i", 0, "St*", "negli");
    // Article forms before z, a vowel, or s + consonant.
    static const char* const kSConsonant[] = {
        "sb*", "sc*", "sd*", "sf*", "sg*", "sh*", "sj*", "sk*", "sl*", "sm*",
        "sn*", "sp*", "sq*", "sr*", "ss*", "st*", "sv*", "sw*", "sx*", "sz*",
    };
    b.ChangeBefore("i", {"z*", "a*", "e*", "i*", "o*", "u*"}, "gli");
    // Twenty patterns spell out s + consonant because a plain "s*" would also catch s + vowel: "i
    // studenti" becomes "gli studenti", while "i sogni" stays.
    for (const char* s : kSConsonant)
        b.ChangeBefore("i", {s}, "gli");
    b.ChangeBefore("il", {"z*"}, "lo");
    // The same patterns serve the singular, so "il studente" becomes "lo studente".
    for (const char* s : kSConsonant)
        b.ChangeBefore("il", {s}, "lo");
    // Articulated prepositions.
    const std::initializer_list<const char*> articles = {"il",    "lo", "l'*", "i", "gli",
                                                         "gli'*", "la", "l'",  "le"};
    // Results pair with the articles by position. The size check catches a missing entry but not
    // two entries swapped, so keep the order when editing. "a" + "l'amico" matches "l'*" and gives
    // "all'amico".
    b.JoinEach("a", 0, articles,
               {"al", "allo", "all'*", "ai", "agli", "agli'*", "alla", "all'*", "alle"});
    b.JoinEach("da", 0, {"il", "lo", "l'*", "i", "gli", "gli'*", "la", "le"},
               {"dal", "dallo", "dall'*", "dai", "dagli", "dagli'*", "dalla", "dalle"});
    b.JoinEach("su", 0, articles,
               {"sul", "sullo", "sull'*", "sui", "sugli", "sugli'*", "sulla", "sull'*", "sulle"});
    b.JoinEach("di", 0, articles,
               {"del", "dello", "dell'*", "dei", "degli", "degli'*", "della", "dell'*", "delle"});
    // This call has its own article list in a different order, with "l'*" after "la", so its
    // results can't be lined up with those of the calls above.
    b.JoinEach("in", 0, {"il", "lo", "i", "gli", "gli'*", "la", "l'*", "le"},
               {"nel", "nello", "nei", "negli", "negli'*", "nella", "nell'*", "nelle"});
    b.JoinEach("con", 0, {"il", "i"}, {"col", "coi"});
    // Comparatives.
    b.JoinEach("pi\xF9", 0,
               {"buono", "buona", "buoni", "buone", "cattivo", "cattiva", "cattive", "cattivi",
                "minore", "minore", "minori", "minori"},
               {"migliore", "migliore", "migliori", "migliori", "peggiore", "peggiore", "peggiori",
                "peggiori", "minore", "minore", "minori", "minori"});
    // Elided articles.
    const std::initializer_list<const char*> vowelStarts = {"a*",  "e*",  "i*",  "o*",  "u*",
                                                            "ha*", "he*", "hi*", "ho*", "hu*"};
    // Runs parallel to the list above, ten entries each. The h forms are there because an initial
    // h is silent in Italian: "lo" + "hotel" gives "l'hotel".
    const std::initializer_list<const char*> elided = {"l'a*",  "l'e*",  "l'i*",  "l'o*",  "l'u*",
                                                       "l'ha*", "l'he*", "l'hi*", "l'ho*", "l'hu*"};
    b.JoinEach("lo", 0, vowelStarts, elided);
    b.JoinEach("la", 0, vowelStarts, elided);
    b.ChangeBefore("quelli", {"a*", "e*", "i*", "o*", "u*"}, "quegli");
    b.ChangeBefore("belli", {"a*", "e*", "i*", "o*", "u*"}, "begli");
    // Elision leaves one word, hence a join: "una" + "amica" gives "un'amica". The two calls above
    // keep two words, as in "quegli amici".
    b.JoinEach("una", 0, {"a*", "e*", "i*", "o*", "u*"},
               {"un'a*", "un'e*", "un'i*", "un'o*", "un'u*"});
}

void FillPortuguese(Table& t) {
    TableBuilder b(t, LangPortuguese);
    // The first word must be a preposition because "a" is also the feminine article; without the
    // test, an article before one of these words would fuse too.
    b.JoinEach("a", kPreposition,
               {"o", "os", "a", "as", "onde", "aquele", "aqueles", "aquela", "aquelas", "aquilo"},
               {"ao", "aos", "\xE0", "\xE0s", "aonde", "\xE0quele", "\xE0queles", "\xE0quela",
                "\xE0quelas", "\xE0quilo"});
    b.JoinEach("com", 0, {"mim", "n\xF3s", "v\xF3s"}, {"comigo", "conosco", "convosco"});
    // There are 25 pairs matched by position, so insert a new word and its result at the same
    // place in both lists.
    b.JoinEach("de", kPreposition,
               {"aqui", "aquele", "aqueles", "aquela", "aquelas", "aquilo", "ele",
                "eles", "ela",    "elas",    "esse",   "esses",   "essa",   "essas",
                "este", "estes",  "esta",    "estas",  "isso",    "isto",   "o",
                "os",   "a",      "as",      "onde"},
               {"daqui", "daquele", "daqueles", "daquela", "daquelas", "daquilo", "dele",
                "deles", "dela",    "delas",    "desse",   "desses",   "dessa",   "dessas",
                "deste", "destes",  "desta",    "destas",  "disso",    "disto",   "do",
                "dos",   "da",      "das",      "donde"});
    b.JoinEach("em", kPreposition, {"aquele", "aqueles", "aquela", "aquelas", "aquilo"},
               {"naquele", "naqueles", "naquela", "naquelas", "naquilo"});
    // The "em" records are split over several calls because a call has one part of speech for all
    // its second words. Here it must be a personal pronoun.
    b.JoinEach("em", kPreposition, {"ele", "eles", "ela", "elas"},
               {"nele", "neles", "nela", "nelas"}, kPersonalPronoun);
    b.JoinEach("em", kPreposition,
               {"esse", "esses", "essa", "essas", "este", "estes", "esta", "estas", "isto", "isso"},
               {"nesse", "nesses", "nessa", "nessas", "neste", "nestes", "nesta", "nestas", "nisto",
                "nisso"});
    // "o", "os", "a" and "as" can also be object pronouns, so only the article fuses: "em" + "o"
    // gives "no".
    b.JoinEach("em", kPreposition, {"o", "os", "a", "as"}, {"no", "nos", "na", "nas"}, kArticle);
    b.JoinEach("por", kPreposition, {"o", "os", "a", "as"}, {"pelo", "pelos", "pela", "pelas"});
}

// Five languages are built together, so the first request for one of them pays for all. Portuguese
// is kept apart and built only when asked for.
struct Tables {
    Table english, spanish, german, french, italian;
    Tables() {
        FillEnglish(english);
        FillSpanish(spanish);
        FillFrench(french);
        FillGerman(german);
        FillItalian(italian);
    }
};

// Builds on the first call in each thread. The reference belongs to the calling thread and dies
// with it, so it must not be kept beyond that or used from another thread.
const Tables& MainTables() {
    // Each thread its own: the words are counted text that callers copy.
    static thread_local const Tables tables;
    return tables;
}

const Table& PortugueseTable() {
    // The function on the right runs once per thread, which lets the table be filled first and be
    // const from then on.
    static thread_local const Table table = [] {
        Table t;
        FillPortuguese(t);
        return t;
    }();
    return table;
}

// Touches only the group that holds the language, so asking for English doesn't build Portuguese.
// Callers must test for null, the answer for any other language.
const Table* TableOf(int32_t language) {
    switch (language) {
    case LangEnglish:
        return &MainTables().english;
    case LangSpanish:
        return &MainTables().spanish;
    case LangGerman:
        return &MainTables().german;
    case LangFrench:
        return &MainTables().french;
    case LangItalian:
        return &MainTables().italian;
    case LangPortuguese:
        return &PortugueseTable();
    default:
        return nullptr;
    }
}

// GetContraction returns a reference, so a failed look-up needs an object that outlives the call.
// One per thread serves every such case.
const CContraction& EmptyContraction() {
    static thread_local const CContraction empty(LangNone, 11, CStringDyn(), 0, CStringDyn(), 0, CStringDyn(),
                                    CStringDyn());
    return empty;
}

} // namespace

// The parameters have the same names as the members; in the initialiser list the name outside the
// brackets is the member and the one inside is the parameter.
CContraction::CContraction(int32_t language, uint16_t kind, const CStringDyn& firstWord,
                           uint8_t firstPofS, const CStringDyn& secondWord, uint8_t secondPofS,
                           const CStringDyn& result, const CStringDyn& secondResult)
    : language(language), kind(kind), firstWord(firstWord), firstPofS(firstPofS),
      secondWord(secondWord), secondPofS(secondPofS), result(result), secondResult(secondResult) {}

uint16_t GetContractionCount(int32_t language) {
    const Table* t = TableOf(language);
    // The size is narrowed to 16 bits, so a table must stay at or below 65535 records; 65536 would
    // be reported as 0.
    return t ? uint16_t(t->size()) : 0;
}

const CContraction& GetContraction(int32_t language, uint16_t index) {
    const Table* t = TableOf(language);
    // The null test has to come before the size is read. With the 8 English records, index 7 is
    // the last real one and 8 gives the empty record.
    if (!t || index >= t->size()) return EmptyContraction();
    return (*t)[index];
}

// Only the calling thread's five tables are built. Other threads still build their own at their
// first look-up.
void BuildContractionTables() {
    MainTables();
}

// Separate from the call above, which leaves Portuguese unbuilt; this too acts for the calling
// thread alone.
void BuildPortugueseContractions() {
    PortugueseTable();
}
