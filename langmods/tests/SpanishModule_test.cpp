/*
 * Checks the Spanish module (1001): the order of negation, clitics and auxiliaries in a verb
 * group, clitics joined to imperatives, agreement, the pronoun table and stripped reflexives. Verb
 * rows go through RunVerbGroup, so the bar in an expected string is the border between kAux and
 * kTargetWord. JoinToImperative and PronounRows are static and are tested directly, without a
 * module. The joining rule is therefore checked twice, alone and inside InflectVerb: d\xE1melo
 * appears in both tables.
 */
#include "langmods/SpanishModule.h"

#include <gtest/gtest.h>

#include "GenerationFixture.h"
#include "RomanceFixture.h"
#include "langmods/GenerationVocabulary.h"
#include "langmods/RomanceModule.h"
#include "model/NodeFactory.h"

using namespace qztest;
using namespace gen;

namespace {

// The class stands for a conjugation pattern, not for one verb: the comprar rows use it too.
constexpr uint8_t kClassHablar = 1;
constexpr uint8_t kClassHacer = 55;
constexpr uint8_t kClassDecir = 56;
constexpr uint8_t kClassDar = 65;

const TAttrs kIt = {{kCase, kCASE_Accusative}};
const TAttrs kThem = {{kCase, kCASE_Accusative}, {kGender, kGEN_Feminine}, {kNumber, kNUM_Plural}};
const TAttrs kToHim = {{kCase, kCASE_Dative}};
const TAttrs kToThem = {{kCase, kCASE_Dative}, {kNumber, kNUM_Plural}};
const TAttrs kToMe = {{kCase, kCASE_Dative}, {kPerson, kFirstPerson}};
// No number is set, so this is the singular you and gives compra. The plural imperative hablen
// comes from a subject that has a number but no person.
const TAttrs kYou = {{kPerson, kSecondPerson}};

// Clitics before a finite verb take the part before the bar and push the verbs to the right:
// "ha|hablado" becomes "lo|ha hablado". A negation comes before them, as in "no|lo habla". When
// they join an infinitive or gerund, the auxiliary keeps its place: "debe|hacerlo". With haber or
// GoingTo they go to the front instead, as in "lo|voy a hablar".
TEST(SpanishModuleTest, VerbGroups) {
    CModuleFixture module(1001, "spanish.txt");
    ASSERT_EQ(module.Ref().Status(), 0);
    const int32_t yes = kTrue;
    const TAttrs imperative = {{kMood, kImperative}};
    // Some literals are split in two because a hex escape takes in all hex digits that follow. In
    // "h\xE1" "blenlo" the b would otherwise become part of the escape.
    const TVerbGroupCase cases[] = {
        {"hablar", kClassHablar, {}, {}, {}, {}, "|habla"},
        // Clitics before a finite verb; le and les become se before lo, la, los, las.
        {"dar", kClassDar, {}, {}, kIt, kToHim, "se lo|da"},
        {"dar", kClassDar, {}, {}, kThem, kToThem, "se las|da"},
        {"dar", kClassDar, {}, {}, kIt, kToMe, "me lo|da"},
        {"dar", kClassDar, {}, {}, {}, kToHim, "le|da"},
        // Affirmative imperatives join their clitics with a written accent.
        {"comprar", kClassHablar, imperative, kYou, kIt, {}, "|c\xF3mpralo"},
        {"hablar",
         kClassHablar,
         imperative,
         {{kNumber, kNUM_Plural}},
         kIt,
         {},
         "|h\xE1"
         "blenlo"},
        {"decir", kClassDecir, imperative, kYou, {}, kToMe, "|dime"},
        {"dar", kClassDar, imperative, kYou, kIt, kToMe, "|d\xE1melo"},
        {"dar", kClassDar, imperative, kYou, kIt, kToHim, "|d\xE1selo"},
        // The negated imperative keeps its clitics before the verb.
        {"comprar",
         kClassHablar,
         {{kMood, kImperative}, {kNegative, yes}},
         kYou,
         kIt,
         {},
         "no|lo compres"},
        // Infinitives and gerunds take the clitics at their end.
        {"hacer", kClassHacer, {{kModal, kModal_Must}}, {}, kIt, {}, "debe|hacerlo"},
        {"hacer", kClassHacer, {{kTense, kTNS_Infinitive}}, {}, kIt, {}, "|hacerlo"},
        {"hablar", kClassHablar, {{kTense, kTNS_Gerund}}, {}, kIt, {}, "|habl\xE1ndolo"},
        {"hacer", kClassHacer, {{kProgressive, yes}}, {}, kIt, {}, "est\xE1|haci\xE9ndolo"},
        {"hablar",
         kClassHablar,
         {{kProgressive, yes}},
         {{kPerson, kFirstPerson}},
         {},
         {},
         "estoy|hablando"},
        // Compound tenses with haber, and the order of the stacked verbs.
        {"hablar", kClassHablar, {{kPerfect, yes}}, {}, {}, {}, "ha|hablado"},
        {"hablar", kClassHablar, {{kPerfect, yes}}, {}, kIt, {}, "lo|ha hablado"},
        {"hablar",
         kClassHablar,
         {{kPerfect, yes}, {kModal, kModal_Must}},
         {},
         kIt,
         {},
         "lo|debe de haber hablado"},
        {"hablar",
         kClassHablar,
         {{kPerfect, yes}, {kModal, kModal_Should}},
         {},
         {},
         {},
         "deber\xED"
         "a|haber hablado"},
        {"hablar",
         kClassHablar,
         {{kPerfect, yes}, {kProgressive, yes}},
         {},
         {},
         {},
         "ha|estado hablando"},
        {"hablar", kClassHablar, {{kModal, kModal_GoingTo}}, {}, {}, {}, "va|a hablar"},
        {"hablar",
         kClassHablar,
         {{kModal, kModal_GoingTo}},
         {{kPerson, kFirstPerson}},
         kIt,
         {},
         "lo|voy a hablar"},
        {"hablar", kClassHablar, {{kModal, kModal_Will}}, {}, {}, {}, "|hablar\xE1"},
        {"hablar", kClassHablar, {{kModal, kModal_Can}}, {}, {}, {}, "puede|hablar"},
        // True passive: ser and a participle agreeing with the subject only.
        {"hablar",
         kClassHablar,
         {{kVoice, kTruePassiveVoice}},
         {{kGender, kGEN_Feminine}, {kNumber, kNUM_Plural}},
         {},
         {},
         "son|habladas"},
        {"hablar", kClassHablar, {{kVoice, kTruePassiveVoice}}, {}, {}, {}, "es|hablado"},
        {"hablar",
         kClassHablar,
         {{kVoice, kTruePassiveVoice}},
         {{kGender, kGEN_Neuter}},
         {},
         {},
         "es|hablado"},
        {"hablar", kClassHablar, {{kVoice, kTruePassiveVoice}}, {}, kThem, {}, "las|es hablado"},
        {"hablar",
         kClassHablar,
         {{kVoice, kTruePassiveVoice}, {kProgressive, yes}},
         {},
         {},
         {},
         "est\xE1|siendo hablado"},
        // The reflexive passive and the negation.
        {"hablar", kClassHablar, {{kVoice, kPassiveVoice}}, {}, {}, {}, "se|habla"},
        {"hablar",
         kClassHablar,
         {{kVoice, kPassiveVoice}, {kNegative, yes}},
         {},
         {},
         {},
         "no|se habla"},
        {"hablar", kClassHablar, {{kNegative, yes}}, {}, kIt, {}, "no|lo habla"},
    };
    // The reference is needed for the case number, which is computed from the address of the row.
    for (const TVerbGroupCase& c : cases)
        EXPECT_EQ(RunVerbGroup(*module, c), c.expected) << "case " << (&c - cases);
}

TEST(SpanishModuleTest, WordsAgree) {
    CModuleFixture module(1001, "spanish.txt");
    // A gender attribute on the node wins over the dictionary: +Feminine with kGEN_Masculine stays
    // ni\xF1o. When the dictionary names both genders it decides nothing, and the masculine form
    // is used. The fifth form is the shortened adjective, buen for bueno; the Portuguese test
    // expects no such form.
    const struct {
        const char* root;
        uint8_t pofs;
        uint8_t inflectionClass;
        const char* dictAttrs;
        TAttrs attrs;
        const char* target;
    } cases[] = {
        {"ni\xF1o", 1, 6, nullptr, {{kNumber, kNUM_Plural}}, "ni\xF1os"},
        {"ni\xF1o",
         1,
         6,
         nullptr,
         {{kGender, kGEN_Feminine}},
         "ni\xF1"
         "a"},
        // Without a gender on the agreement node the dictionary decides.
        {"ni\xF1o",
         1,
         6,
         "+Feminine",
         {},
         "ni\xF1"
         "a"},
        {"ni\xF1o",
         1,
         6,
         "+Feminine",
         {{kNumber, kNUM_Plural}},
         "ni\xF1"
         "as"},
        {"ni\xF1o", 1, 6, "+Masculine+Feminine", {}, "ni\xF1o"},
        {"ni\xF1o", 1, 6, "+Feminine", {{kGender, kGEN_Masculine}}, "ni\xF1o"},
        {"el", 9, 1, nullptr, {{kGender, kGEN_Feminine}, {kNumber, kNUM_Plural}}, "las"},
        {"bueno", 4, 7, nullptr, {{kGender, kGEN_Feminine}}, "buena"},
        {"bueno", 4, 7, nullptr, {{kCase, kCASE_FifthForm}}, "buen"},
    };
    for (const auto& c : cases) {
        CNodeHandle root = NewRootNode();
        // A null dictAttrs stands for a word without dictionary attributes, so those rows depend
        // on the node's attributes alone.
        CNodeHandle node =
            TargetWordNodeWith(c.root, c.pofs, c.inflectionClass, 0, c.dictAttrs, c.attrs);
        module->InflectWord(node, root, CWordAnalyzerRef(), false);
        EXPECT_EQ(TextAttr(node, kTargetWord), c.target) << c.root << " " << (&c - cases);
    }
}

TEST(SpanishModuleTest, ImperativeAccents) {
    // The clitics are added in the order indirect, direct. They lengthen the word, so the stress
    // has to be written to stay where it was. In compra, hablen and escribe the accent goes on the
    // last vowel but one of the verb: escribe has e, i, e, so the i gets it and the result is
    // escr\xEDbeme. With a single vowel, one clitic needs no accent but two do, as dime and
    // d\xE1melo show.
    const struct {
        const char* verb;
        const char* indirect;
        const char* direct;
        const char* joined;
    } cases[] = {
        {"compra", "", "lo", "c\xF3mpralo"},
        {"hablen", "", "lo",
         "h\xE1"
         "blenlo"},
        {"di", "me", "", "dime"},        // one vowel, one clitic: no accent
        {"da", "me", "lo", "d\xE1melo"}, // one vowel, two clitics
        {"ve a", "", "lo", "ve alo"},    // a blank comes first
        {"escribe", "me", "",
         "escr\xED"
         "beme"},
        // A form that already has its written accent keeps it alone.
        {"env\xED""e", "", "los", "env\xED""elos"},
        {"d\xE9", "me", "", "d\xE9me"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S(CSpanishModule::JoinToImperative(c.verb, c.indirect, c.direct)), c.joined)
            << c.verb;
    }
}

// The object, reflexive and prepositional forms of the rows that were
// wrong Spanish before: vosotros, "it" and Uds.
TEST(SpanishModuleTest, PronounRows) {
    // The three numbers and texts at the start of a row pick the table row, the other four are its
    // expected forms. For "it", gender 2 selects la and ella, while 0 selects lo and \xE9l.
    const struct {
        const char* english;
        uint8_t person;
        uint8_t gender;
        const char* direct;
        const char* indirect;
        const char* reflexive;
        const char* prepositional;
    } cases[] = {
        {"you", 5, 0, "os", "os", "os", "vosotros"}, // the familiar row comes first
        {"it", 3, 2, "la", "le", "se", "ella"},
        {"it", 3, 0, "lo", "le", "se", "\xE9l"},
    };
    const std::vector<TPronounRow>& rows = CSpanishModule::PronounRows();
    for (const auto& c : cases) {
        const TPronounRow* found = nullptr;
        // Takes the first row that matches, so the order of the table is part of what is tested.
        // Without the break a later row with the same key would replace it.
        for (const TPronounRow& row : rows) {
            if (row.english == c.english && row.person == c.person && row.gender == c.gender) {
                found = &row;
                break;
            }
        }
        // Must be an ASSERT, because the lines below read through the pointer.
        ASSERT_NE(found, nullptr) << c.english << c.person;
        EXPECT_EQ(S(found->direct), c.direct) << c.english << c.person;
        EXPECT_EQ(S(found->indirect), c.indirect) << c.english << c.person;
        EXPECT_EQ(S(found->reflexive), c.reflexive) << c.english << c.person;
        EXPECT_EQ(S(found->prepositional), c.prepositional) << c.english << c.person;
    }
    // Every Uds. row: los or las by gender, les, se, ustedes.
    int formal = 0;
    for (const TPronounRow& row : rows) {
        if (!(row.subject == "Uds.")) continue;
        // Counts the matching rows, since a loop that finds none would pass without checking
        // anything. The final EXPECT_GT relies on it.
        ++formal;
        EXPECT_EQ(S(row.direct), row.gender == 2 ? "las" : "los");
        EXPECT_EQ(S(row.indirect), "les");
        EXPECT_EQ(S(row.reflexive), "se");
        EXPECT_EQ(S(row.prepositional), "ustedes");
    }
    EXPECT_GT(formal, 0);
    // Compares addresses: PronounTable has to return this very vector, not an equal copy.
    EXPECT_EQ(&PronounTable(1001), &rows);
}

TEST(SpanishModuleTest, PronounFormsOfVosotros) {
    CModuleFixture module(1001, "");
    // Second person plural gives the vosotros forms without kAddressFamiliar being set. The
    // nominative and the form after a preposition are the same, and three cases share os. The
    // genitive has no form and gives an empty text.
    const struct {
        int32_t grammaticalCase;
        const char* form;
    } cases[] = {
        {kCASE_Nominative, "vosotros"}, {kCASE_Accusative, "os"},      {kCASE_Dative, "os"},
        {kCASE_Reflexive, "os"},        {kCASE_ObjOfPrep, "vosotros"}, {kCASE_Genitive, ""},
    };
    for (const auto& c : cases) {
        // The root "x" is only a placeholder; the form follows from the attributes.
        CNodeHandle you = TargetWordNode(
            "x", 14, 0,
            {{kPerson, kSecondPerson}, {kNumber, kNUM_Plural}, {kCase, c.grammaticalCase}});
        EXPECT_EQ(S(static_cast<CRomanceModule&>(*module).PronounForm(you)), c.form)
            << c.grammaticalCase;
    }
}

TEST(SpanishModuleTest, StripReflexive) {
    // Spanish writes the ending without a hyphen, so the letters before it must decide. Taking se
    // from lavarse, verse and irse leaves ar, er or ir at the end, and they are cut. Taking it
    // from morse or curse would leave mor or cur, so these stay whole, and rse has no vowel at
    // all.
    CheckStripReflexive(1001, {
                                  {"lavarse", true, "lavar"},
                                  {"verse", true, "ver"},
                                  {"irse", true, "ir"},
                                  {"ponerse", true, "poner"},
                                  {"morse", false, "morse"},
                                  {"curse", false, "curse"},
                                  {"rse", false, "rse"},
                              });
}

} // namespace
