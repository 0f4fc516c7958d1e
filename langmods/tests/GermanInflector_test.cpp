// The German inflector: the ge- prefix of past participles, separable verb
// prefixes and the zu-infinitive, stem-vowel umlauts, and the German rules
// for undoing and fitting change rules during look-up.

#include <gtest/gtest.h>

#include <cstring>

#include "langmods/LanguageInflectors.h"
#include "langmods/tests/InflectionFixture.h"
#include "model/DictWordHandle.h"

namespace {

using qztest::CLanguageInflector;
using qztest::S;

constexpr uint8_t kVerb = 3;

CGermanInflector& German(const CLanguageInflector& inflector) {
    return static_cast<CGermanInflector&>(*inflector);
}

TEST(GermanInflector, WhichParticiplesTakeGe) {
    const CLanguageInflector inflector(1002, "german.txt");
    const struct {
        const char* base;
        const char* stem;
        bool needs;
    } cases[] = {
        {"studieren", "studieren", false}, {"zieren", "zieren", true},
        {"bezahlen", "bezahlen", false},   {"beten", "beten", true},
        {"beeilen", "beeilen", false},     {"erz\xE4hlen", "erz\xE4hlen", false},
        {"essen", "essen", true},          {"verkaufen", "verkaufen", false},
        {"machen", "machen", true},        {"anfangen", "fangen", true},
        // inseparable prefixes besides be-, ge-, er-, ver- and zer-
        {"entdecken", "entdecken", false}, {"empfehlen", "empfehlen", false},
        {"missverstehen", "missverstehen", false}, {"missen", "missen", true},
        {"\xFC" "bersetzen", "\xFC" "bersetzen", false},
        {"unterst\xFCtzen", "unterst\xFCtzen", false},
        {"durchsuchen", "durchsuchen", false}, {"widersprechen", "widersprechen", false},
        {"hintergehen", "hintergehen", false},
        // separable: the prefix is off the stem, the participle takes ge-
        {"\xFC" "bersetzen", "setzen", true}, {"durchlesen", "lesen", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(German(inflector).NeedsGePrefix(c.base, c.stem), c.needs) << c.base;
    EXPECT_EQ(inflector->CountVowelGroups("BEEILEN"), 3);
    EXPECT_EQ(inflector->CountVowelGroups("ERZAEHLEN"), 3);
}

struct TGenerateCase {
    const char* text; // the base text as passed, perhaps with "zu " in front
    uint8_t inflectionClass;
    uint32_t features;
    const char* attributes;
    uint8_t maskByte;
    uint8_t formBit;
    const char* form;  // "<none>" when not found
    const char* extra; // the separable prefix handed back apart
};

TEST(GermanInflector, GeneratesParticiplesSeparablePrefixesAndZuInfinitives) {
    constexpr uint32_t kSep = CGermanInflector::kSeparable;
    constexpr uint32_t kNoGe = CGermanInflector::kSupressGE;
    constexpr uint32_t kGe = CGermanInflector::kForceGE;
    const TGenerateCase cases[] = {
        {"anfangen", 10, kSep, "+Separable=an", 2, 3, "f\xE4ngt", "an"},
        {"anfangen", 10, kSep, "+Separable=an", 5, 1, "fing", "an"},
        {"anfangen", 10, kSep, "+Separable=an", 1, 2, "angefangen", ""},
        {"anfangen", 10, kSep, "+Separable=an", 1, 1, "anfangen", ""},
        {"zu anfangen", 10, kSep, "+Separable=an", 1, 1, "anzufangen", ""},
        {"zu machen", 1, 0, "", 1, 1, "zu machen", ""},
        // the prefix from the prefix list when the attribute is missing or wrong
        {"aufmachen", 1, kSep, "", 2, 3, "macht", "auf"},
        {"aufmachen", 1, kSep, "+Separable=zu", 1, 2, "aufgemacht", ""},
        {"zu aufmachen", 1, kSep, "", 1, 1, "aufzumachen", ""},
        // no prefix fits: the whole word is inflected
        {"qmachen", 1, kSep, "", 2, 3, "qmacht", ""},
        // lexical features: ForceGE wins over SupressGE
        {"machen", 1, kNoGe, "", 1, 2, "macht", ""},
        {"studieren", 1, kGe, "", 1, 2, "gestudiert", ""},
        {"machen", 1, kNoGe | kGe, "", 1, 2, "gemacht", ""},
        {"sein", 139, 0, "", 1, 2, "gewesen", ""},
        // an inseparable prefix: no ge-
        {"\xFC" "bersetzen", 3, 0, "", 1, 2, "\xFC" "bersetzt", ""},
        {"verstehen", 24, 0, "", 1, 2, "verstanden", ""},
        // ss after the short vowel of the past, \xDF after the long one
        {"schlie\xDF" "en", 47, 0, "", 1, 2, "geschlossen", ""},
        {"schlie\xDF" "en", 47, 0, "", 5, 3, "schloss", ""},
        {"schlie\xDF" "en", 47, 0, "", 4, 1, "schl\xF6sse", ""},
        {"schlie\xDF" "en", 47, 0, "", 2, 2, "schlie\xDFt", ""},
        {"k\xF6nnen", 100, 0, "", 6, 2, "<none>", ""},
        // stehlen, greifen, streiten and schleichen: their own vowel changes
        {"empfehlen", 48, 0, "", 2, 3, "empfiehlt", ""},
        {"empfehlen", 48, 0, "", 5, 1, "empfahl", ""},
        {"empfehlen", 48, 0, "", 1, 2, "empfohlen", ""},
        {"befehlen", 48, 0, "", 6, 2, "befiehl", ""},
        {"stehlen", 48, 0, "", 1, 2, "gestohlen", ""},
        {"greifen", 49, 0, "", 5, 3, "griff", ""},
        {"greifen", 49, 0, "", 1, 2, "gegriffen", ""},
        {"ergreifen", 49, 0, "", 1, 2, "ergriffen", ""},
        {"zur\xFC" "ckgreifen", 49, kSep, "+Separable=zur\xFC" "ck", 5, 3, "griff", "zur\xFC" "ck"},
        {"zur\xFC" "ckgreifen", 49, kSep, "+Separable=zur\xFC" "ck", 1, 2, "zur\xFC" "ckgegriffen", ""},
        {"streiten", 50, 0, "", 5, 3, "stritt", ""},
        {"streiten", 50, 0, "", 2, 3, "streitet", ""},
        {"bestreiten", 50, 0, "", 1, 2, "bestritten", ""},
        {"\xFC" "berschreiten", 50, 0, "", 5, 1, "\xFC" "berschritt", ""},
        {"schleichen", 51, 0, "", 5, 3, "schlich", ""},
        {"schleichen", 51, 0, "", 1, 2, "geschlichen", ""},
        {"schleichen", 51, 0, "", 4, 4, "schlichen", ""},
        {"auftreten", 52, kSep, "+Separable=auf", 2, 3, "tritt", "auf"},
        {"auftreten", 52, kSep, "+Separable=auf", 1, 2, "aufgetreten", ""},
        {"raten", 53, 0, "", 2, 3, "r\xE4t", ""},
        {"raten", 53, 0, "", 5, 1, "riet", ""},
        {"halten", 54, 0, "", 2, 3, "h\xE4lt", ""},
        {"halten", 54, 0, "", 5, 5, "hieltet", ""},
        {"enthalten", 54, 0, "", 2, 3, "enth\xE4lt", ""},
        {"enthalten", 54, 0, "", 1, 2, "enthalten", ""},
        {"festhalten", 54, kSep, "+Separable=fest", 2, 2, "h\xE4ltst", "fest"},
        {"festhalten", 54, kSep, "+Separable=fest", 1, 2, "festgehalten", ""},
    };
    const CLanguageInflector inflector(1002, "german.txt");
    for (const TGenerateCase& c : cases) {
        const std::string text = c.text;
        const std::string root = text.rfind("zu ", 0) == 0 ? text.substr(3) : text;
        CDictWordHandle word = MakeDictWord(root.c_str(), kVerb, c.inflectionClass, NoFormsMask(),
                                            CFeatureSet(c.features), CStringDyn(), CStringDyn(),
                                            CStringDyn());
        word.AttributesRef() = CNamedAttrList(CStringDyn(c.attributes));
        CStringDyn form = c.text;
        CStringDyn extra = "stale";
        bool found = false;
        inflector->GenerateForm(form, word, c.maskByte, c.formBit, found, extra);
        EXPECT_EQ(found ? S(form) : "<none>", c.form) << c.text << " " << int(c.maskByte);
        if (found) {
            EXPECT_EQ(S(extra), c.extra) << c.text << " " << int(c.maskByte);
        }
    }
}

// The form of a noun of the class that the mask byte and form bit name,
// or "<none>".
std::string NounForm(const CLanguageInflector& inflector, const char* root, uint8_t inflectionClass,
                     uint8_t maskByte, uint8_t formBit) {
    constexpr uint8_t kNoun = 1;
    CDictWordHandle word = MakeDictWord(root, kNoun, inflectionClass, NoFormsMask(), CFeatureSet(),
                                        CStringDyn(), CStringDyn(), CStringDyn());
    CStringDyn form = root;
    CStringDyn extra;
    bool found = false;
    inflector->GenerateForm(form, word, maskByte, formBit, found, extra);
    return found ? S(form) : "<none>";
}

// Masculine nouns whose plural takes an umlaut: with -er (class 43, Wald)
// and with -e (class 23, Stuhl). The singular keeps its vowel, every plural
// form changes the vowel of the last part of a compound.
TEST(GermanInflector, MasculineNounsWithUmlautPlurals) {
    constexpr uint8_t kStuhl = 23;
    constexpr uint8_t kWald = 43;
    const struct {
        const char* root;
        uint8_t inflectionClass;
        uint8_t maskByte; // 1 masculine singular, 2 masculine plural
        uint8_t formBit;  // 1 nominative, 2 accusative, 3 dative, 4 genitive
        const char* form;
    } cases[] = {
        {"Wald", kWald, 1, 1, "Wald"},         {"Wald", kWald, 1, 4, "Waldes"},
        {"Wald", kWald, 2, 1, "W\xE4lder"},    {"Wald", kWald, 2, 3, "W\xE4ldern"},
        {"Gott", kWald, 2, 1, "G\xF6tter"},    {"Irrtum", kWald, 2, 1, "Irrt\xFCmer"},
        {"Reichtum", kWald, 2, 1, "Reicht\xFCmer"},
        {"Stuhl", kStuhl, 2, 1, "St\xFChle"},  {"Umstand", kStuhl, 1, 4, "Umstands"},
        {"Stuhl", kStuhl, 1, 4, "Stuhles"},
        {"Umstand", kStuhl, 2, 1, "Umst\xE4nde"}, {"Umstand", kStuhl, 2, 3, "Umst\xE4nden"},
        {"Ausdruck", kStuhl, 2, 2, "Ausdr\xFC" "cke"},
        {"Anwendungsfall", kStuhl, 2, 1, "Anwendungsf\xE4lle"},
    };
    const CLanguageInflector inflector(1002, "german.txt");
    for (const auto& c : cases)
        EXPECT_EQ(NounForm(inflector, c.root, c.inflectionClass, c.maskByte, c.formBit), c.form)
            << c.root << " " << int(c.maskByte);
}

// The genitive singular of masculine and neuter nouns whose class writes
// -es: a word of one syllable keeps it, a longer word takes -s, and a word
// ending in a hissing sound keeps -es whatever its length.
TEST(GermanInflector, GenitiveSingularByLength) {
    const struct {
        const char* root;
        uint8_t inflectionClass;
        uint8_t maskByte; // 1 masculine singular, 5 neuter singular
        const char* genitive;
    } cases[] = {
        {"Tag", 1, 1, "Tages"},          {"Befehl", 1, 1, "Befehls"},
        {"Jahr", 22, 5, "Jahres"},       {"System", 22, 5, "Systems"},
        {"Gesetz", 22, 5, "Gesetzes"},   {"Zweig", 1, 1, "Zweiges"},
        {"Dokument", 22, 5, "Dokuments"}, {"Lehrer", 2, 1, "Lehrers"},
        {"Konto", 44, 5, "Kontos"},      {"Mensch", 4, 1, "Menschen"},
    };
    const CLanguageInflector inflector(1002, "german.txt");
    for (const auto& c : cases)
        EXPECT_EQ(NounForm(inflector, c.root, c.inflectionClass, c.maskByte, 4), c.genitive) << c.root;
}

TEST(GermanInflector, GeMarkerInApplyChange) {
    const CLanguageInflector inflector(1002, "german.txt");
    const struct {
        const char* word;
        const char* ending;
        const char* change;
        const char* result;
    } cases[] = {
        {"machen", "%", "G", "gemachen"},
        {"Haus", "%", "G", "GEHaus"},
        {"machen", "en$", "Gt", "gemacht"},
        // an anchored ending the word lacks: no form and no ge-
        {"machen", "xy$", "Gt", "machen"},
        // a plain ending that is not found: ge- all the same
        {"machen", "xy", "Gt", "gemachen"},
        {"", "%", "G", "ge"},
    };
    for (const auto& c : cases) {
        const CLangString result = inflector->ApplyChange(CLangString(c.word, 1002),
                                                          CLangString(c.ending, 1002),
                                                          CLangString(c.change, 1002));
        EXPECT_EQ(S(result), c.result) << c.word << " " << c.change;
    }
}

TEST(GermanInflector, Umlauts) {
    const struct {
        const char* word;
        int32_t span;
        const char* result;
    } cases[] = {
        {"Haus", 0, "H\xE4us"},     {"Mann", 0, "M\xE4nn"},   {"Bauhaus", 4, "Bauh\xE4us"},
        {"Bauhaus", 7, "B\xE4uhaus"}, {"Bauhaus", 9, "B\xE4uhaus"}, {"Bauhaus", -1, "B\xE4uhaus"},
        {"Tier", 0, "Tier"},        {"Ofen", 0, "\xD6" "fen"}, {"", 0, ""},
        // without a span: the vowel of the last stressed syllable, the
        // last part of a compound, never a final -e, -el, -en or -er
        {"Umstand", 0, "Umst\xE4nd"}, {"Ausdruck", 0, "Ausdr\xFC" "ck"},
        {"Anwendungsfall", 0, "Anwendungsf\xE4ll"}, {"Apfel", 0, "\xC4pfel"},
        {"Bruder", 0, "Br\xFC" "der"}, {"Baum", 0, "B\xE4um"}, {"Schein", 0, "Schein"},
        {"Abflug", 0, "Abfl\xFCg"}, {"Kreuz", 0, "Kreuz"},
    };
    for (const auto& c : cases) {
        CStringDyn word = c.word;
        CGermanInflector::ApplyUmlaut(word, c.span);
        EXPECT_EQ(S(word), c.result) << c.word << " " << c.span;
    }
    EXPECT_EQ(CGermanInflector::LastUmlautPosition("H\xE4user"), 1);
    EXPECT_EQ(CGermanInflector::LastUmlautPosition("Haus"), 0xFFFF);
    EXPECT_EQ(CGermanInflector::PlainVowel('\xC4'), 'A');
    EXPECT_EQ(CGermanInflector::PlainVowel('\xDC'), 'U');
    EXPECT_EQ(CGermanInflector::PlainVowel('\xD6'), 'O');
    EXPECT_EQ(CGermanInflector::PlainVowel('\xFC'), 'u');
    EXPECT_EQ(CGermanInflector::PlainVowel('x'), 'x');
}

// A change rule as the table gives it: written and folded, with its halves.
TChangeRule Rule(const char* text, const char* folded, uint8_t flags, const char* before = "",
                 const char* after = "") {
    TChangeRule rule;
    rule.flags = flags;
    rule.text = text;
    rule.folded = folded;
    rule.last = folded[0] ? static_cast<uint8_t>(folded[std::strlen(folded) - 1]) : 0;
    rule.beforeComma = before;
    rule.afterComma = after;
    return rule;
}

TEST(GermanInflector, UndoingAnUmlautRule) {
    const CLanguageInflector inflector(1002, "german.txt");
    // "Häuser" back to "Haus": the umlaut is undone in place, "er" at the end.
    const TChangeRule umlaut = Rule("\",er", "\",ER", TChangeRule::kTwoHalves, "\"", "ER");
    CStringDyn word = "H\xC4USER";
    EXPECT_TRUE(inflector->UndoChange(word, ",$", umlaut));
    EXPECT_EQ(S(word), "HAUS");
    // a word without an umlaut: no position, nothing undone
    // a folded key writes the umlaut as two letters
    word = "STUEHLE";
    const TChangeRule plural = Rule("\",e", "\",E", TChangeRule::kTwoHalves, "\"", "E");
    EXPECT_TRUE(inflector->UndoChange(word, ",$", plural));
    EXPECT_EQ(S(word), "STUHL");
    word = "HAUSER";
    EXPECT_FALSE(inflector->UndoChange(word, ",$", umlaut));
    EXPECT_EQ(S(word), "HAUSER");
    // the stem vowel and the ending of a strong verb: FAENGT to FANGEN
    const TChangeRule strong = Rule("\xE4,t", "AE,T", TChangeRule::kTwoHalves, "AE", "T");
    word = "FAENGT";
    EXPECT_TRUE(inflector->UndoChange(word, "A,EN$", strong));
    EXPECT_EQ(S(word), "FANGEN");
    EXPECT_FALSE(inflector->UndoChange(word, "AEN$", strong));
}

TEST(GermanInflector, WhichRulesFitAWord) {
    const CLanguageInflector inflector(1002, "german.txt");
    CInflector& g = *inflector;
    constexpr uint8_t kCapitals = 16;
    // a rule whose text ends with a blank never fits
    EXPECT_FALSE(g.RecordFits(1, "machte", Rule("te ", "TE ", 0)));
    // a capitalised word as written takes only the rules of capitalised classes
    EXPECT_FALSE(g.RecordFits(1, "H\xE4user", Rule("er", "ER", 0)));
    EXPECT_TRUE(g.RecordFits(1, "H\xE4user", Rule("er", "ER", kCapitals)));
    EXPECT_TRUE(g.RecordFits(1, "H\xE4user", Rule("*", "*", 0)));
    EXPECT_TRUE(g.RecordFits(1, "machte", Rule("te", "TE", 0)));
    // a folded look-up text has no case to tell, so every rule may fit it
    EXPECT_TRUE(g.RecordFits(1, "MACHTE", Rule("te", "TE", 0)));
    EXPECT_TRUE(g.RecordFits(1, "MACHTE", Rule("te", "TE", kCapitals)));
    // two halves: the first is searched, the second must end the word
    const TChangeRule strong = Rule("\xE4,t", "AE,T", TChangeRule::kTwoHalves, "AE", "T");
    EXPECT_TRUE(g.RecordFits(1, "FAENGT", strong));
    EXPECT_FALSE(g.RecordFits(1, "FAENGEN", strong));
    EXPECT_FALSE(g.RecordFits(1, "FINGT", strong));
    // the ge- marker is passed over; an adjective rule fits
    EXPECT_TRUE(g.RecordFits(1, "GEMACHT", Rule("Gt", "GT", 0)));
    EXPECT_TRUE(g.RecordFits(1, "KLEINE", Rule("A", "A", 0)));
    // a strong participle: the ge- marker of the second half is no ending
    const TChangeRule participle =
        Rule("ie,Gen", "IE,GEN", TChangeRule::kTwoHalves, "IE", "GEN");
    EXPECT_TRUE(g.RecordFits(1, "GESCHRIEBEN", participle));
    EXPECT_TRUE(g.RecordFits(1, "VERSCHRIEBEN", participle));
    EXPECT_FALSE(g.RecordFits(1, "GESCHRIEBT", participle));
}

} // namespace
