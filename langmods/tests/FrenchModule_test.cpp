/*
 * Checks French generation at two levels. Whole verb groups, words, ordinals and compounds run
 * through a module loaded for language 1003, which writes its results into the nodes. Elide and
 * MarkMuteH are static and are tried directly on a string that they change in place, with no
 * module loaded. Verb groups go through RunVerbGroup, which returns one string with the auxiliary
 * before a bar and the target text after it.
 */
#include "langmods/FrenchModule.h"

#include <gtest/gtest.h>

#include "GenerationFixture.h"
#include "RomanceFixture.h"
#include "langmods/GenerationVocabulary.h"
#include "model/NodeFactory.h"

using namespace qztest;
using namespace gen;

namespace {

// These numbers count only together with the verb part of speech. "laver" and "habiter" borrow the
// class of "donner" in the rows below because they take the same endings.
constexpr uint8_t kClassDonner = 1;
constexpr uint8_t kClassVenir = 16;
constexpr uint8_t kClassAvoir = 5;
constexpr uint8_t kClassAller = 20;
// Feature bits of the dictionary word, not attributes of the node. This one makes the perfect use
// "être": "venir" gives "est venu" with it, while "donner" without it gives "a donné".
constexpr uint32_t kSecondAux = 1u << 10;
// Marks the word itself as reflexive. The kVerbReflexive attribute has a similar effect from the
// node's side, and the two "laver" rows try one each.
constexpr uint32_t kReflexive = 1u << 7;

// Pronouns are described by what differs from the third person singular masculine. The accusative
// alone gives "le", the dative alone "lui"; a plural makes that "leur" and the first person "me".
const TAttrs kHim = {{kCase, kCASE_Accusative}};
const TAttrs kHer = {{kCase, kCASE_Accusative}, {kGender, kGEN_Feminine}};
const TAttrs kToHim = {{kCase, kCASE_Dative}};
const TAttrs kToMe = {{kCase, kCASE_Dative}, {kPerson, kFirstPerson}};
const TAttrs kToThem = {{kCase, kCASE_Dative}, {kNumber, kNUM_Plural}};

// Clitics and negation gather around the finite verb, so they move across the bar with it: "ne le
// donne pas" stands wholly in the target, but in the perfect it is "ne l'a pas" before the bar and
// the participle after it. With a modal the clitic stays by the infinitive, hence "peut|le
// donner".
TEST(FrenchModuleTest, VerbGroups) {
    CModuleFixture module(1003, "french.txt");
    ASSERT_EQ(module.Ref().Status(), 0);
    const int32_t yes = kTrue;
    // After the root, class and verb attributes come those of the subject, the direct object and
    // the indirect object, then the expected text. The optional last two values are the feature
    // bits and the second word of the negation, so a row that needs only "pas" must still write 0
    // for the bits. Without that word, or with "0", just "ne" appears. A string is split after an
    // accented letter when an "e" follows, because "e" is a hex digit and would be read as part of
    // the escape.
    const TVerbGroupCase cases[] = {
        {"donner", kClassDonner, {}, {}, {}, {}, "|donne"},
        // Clitics before the verb: S DO IO when both begin with l, else S IO DO.
        {"donner", kClassDonner, {}, {}, kHim, kToHim, "|le lui donne"},
        {"donner", kClassDonner, {}, {}, kHim, kToThem, "|le leur donne"},
        {"donner", kClassDonner, {}, {}, kHim, kToMe, "|me le donne"},
        // Negation around the finite verb and its clitics.
        {"donner", kClassDonner, {{kNegative, yes}}, {}, kHim, {}, "|ne le donne pas", 0, "pas"},
        {"donner", kClassDonner, {{kNegative, yes}}, {}, {}, {}, "|ne donne"},
        {"donner", kClassDonner, {{kNegative, yes}}, {}, {}, {}, "|ne donne", 0, "0"},
        {"avoir", kClassAvoir, {{kNegative, yes}}, {}, {}, {}, "|n'a jamais", 0, "jamais"},
        // Affirmative imperative: hyphenated verb-DO-IO, moi for the first person.
        {"donner",
         kClassDonner,
         {{kMood, kImperative}, {kPerson, kSecondPerson}},
         {},
         kHim,
         kToMe,
         "|donne-le-moi"},
        {"donner",
         kClassDonner,
         {{kMood, kImperative}, {kPerson, kSecondPerson}},
         {},
         kHim,
         kToHim,
         "|donne-le-lui"},
        {"donner",
         kClassDonner,
         {{kMood, kImperative}, {kPerson, kSecondPerson}, {kNegative, yes}},
         {},
         kHim,
         kToMe,
         "|ne me le donne pas",
         0,
         "pas"},
        // Perfect with avoir, with the participle agreeing with a preceding
        // direct object, and elision of the clitic.
        {"donner", kClassDonner, {{kPerfect, yes}}, {}, {}, {}, "a|donn\xE9"},
        {"donner",
         kClassDonner,
         {{kPerfect, yes}},
         {},
         kHer,
         {},
         "l'a|donn\xE9"
         "e"},
        {"donner",
         kClassDonner,
         {{kPerfect, yes}, {kNegative, yes}},
         {},
         kHim,
         {},
         "ne l'a pas|donn\xE9",
         0,
         "pas"},
        // Perfect with être: a second-auxiliary verb agrees with its subject.
        {"venir",
         kClassVenir,
         {{kPerfect, yes}},
         {{kGender, kGEN_Feminine}, {kNumber, kNUM_Plural}},
         {},
         {},
         "sont|venues",
         kSecondAux},
        {"venir", kClassVenir, {{kPerfect, yes}}, {}, {}, {}, "est|venu", kSecondAux},
        // A reflexive verb: the object pronoun is its subject, in the reflexive case.
        {"laver",
         kClassDonner,
         {{kPerfect, yes}, {kVerbReflexive, yes}},
         {},
         {},
         {{kGender, kGEN_Feminine}},
         "s'est|lav\xE9"
         "e"},
        {"laver", kClassDonner, {}, {}, {}, {{kPerson, kFirstPerson}}, "|me lave", kReflexive},
        // Modal verbs: the clitics go before the infinitive.
        {"donner", kClassDonner, {{kModal, kModal_Can}}, {}, kHim, {}, "peut|le donner"},
        {"donner",
         kClassDonner,
         {{kModal, kModal_Should}, {kPerfect, yes}},
         {},
         {},
         {},
         "aurait|d\xFB donner"},
        {"donner",
         kClassDonner,
         {{kModal, kModal_Can}, {kTense, kTNS_Future}},
         {},
         {},
         {},
         "|donnera"},
        {"donner", kClassDonner, {{kModal, kModal_Will}}, {}, {}, {}, "|donnera"},
        // True passive with être and an agreeing participle.
        {"donner",
         kClassDonner,
         {{kVoice, kTruePassiveVoice}},
         {{kGender, kGEN_Feminine}},
         {},
         {},
         "est|donn\xE9"
         "e"},
        // The mute h marker before a verb form beginning with h.
        {"habiter", kClassDonner, {}, {}, {}, {}, "|`habite"},
    };
    for (const TVerbGroupCase& c : cases) {
        // The row number comes from the address of c, so the loop has to bind by reference. It is
        // needed because most rows share the root "donner".
        EXPECT_EQ(RunVerbGroup(*module, c), c.expected) << "case " << (&c - cases);
    }
}

// The text in kSpecialPronoun is placed like a clitic: before a finite verb with a space, as in "y
// va", and after an affirmative imperative with a hyphen, as in "va-y".
TEST(FrenchModuleTest, SpecialPronounGoesFirst) {
    CModuleFixture module(1003, "french.txt");
    CNodeHandle root = NewRootNode();
    CNodeHandle verb = TargetWordNode("aller", 3, kClassAller);
    SetText(verb, kSpecialPronoun, "y");
    module->InflectVerb(verb, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(verb, kTargetWord), "y va");
    CNodeHandle imperative =
        TargetWordNode("aller", 3, kClassAller, {{kMood, kImperative}, {kPerson, kSecondPerson}});
    SetText(imperative, kSpecialPronoun, "y");
    module->InflectVerb(imperative, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(imperative, kTargetWord), "va-y");
    // A number in SpecialPronoun holds no text.
    CNodeHandle numbered = TargetWordNode("aller", 3, kClassAller, {{kSpecialPronoun, 1}});
    // The attribute exists here but holds the number 1. It must count as absent, so the result is
    // "va" with nothing in front.
    module->InflectVerb(numbered, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(numbered, kTargetWord), "va");
}

TEST(FrenchModuleTest, Elision) {
    // A short word loses its vowel only when the next word begins with one. In "ne le ai" the "ne"
    // stands before a consonant and stays, while "le" becomes "l'". Folding serves the test alone:
    // the capital or accented letter is written back as it was. "je" is not among the words that
    // Elide handles.
    const struct {
        const char* text;
        const char* elided;
    } cases[] = {
        {"ne a", "n'a"},
        {"elle a", "elle a"}, // the pattern must begin a word
        {"ne le ai", "ne l'ai"},
        {"le a le a", "l'a le a"}, // only the first occurrence
        {"se en", "s'en"},
        {"ne \xC9"
         "coute",
         "n'\xC9"
         "coute"}, // the next word's letter is folded
        {"me Aime", "m'Aime"},
        {"te le ai", "te l'ai"},
        {"je ai", "je ai"},
        {"", ""},
    };
    for (const auto& c : cases) {
        CStringDyn text(c.text);
        CFrenchModule::Elide(text);
        EXPECT_EQ(S(text), c.elided) << c.text;
    }
}

// A backtick marks an h that is mute, which tells it apart from an aspirated one spelled the same
// way. Only a lower-case h at the start is considered.
TEST(FrenchModuleTest, MuteH) {
    // Aspiration can come from the dictionary attribute "+AspiratedH" or from a feature bit, and
    // the bit depends on the part of speech: 9 for the verb, 26 for the noun and 8 for the
    // adjective. That is why "homme" with bit 9 is still marked, while "hurle" with the same bit
    // is not.
    const struct {
        const char* text;
        uint8_t pofs;
        uint32_t features;
        const char* dictAttrs;
        const char* marked;
    } cases[] = {
        {"habite", 3, 0, nullptr, "`habite"},
        {"hurle", 3, 0, "+AspiratedH", "hurle"},
        {"hurle", 3, 1u << 9, nullptr, "hurle"},
        {"h\xE9ros", 1, 1u << 26, nullptr, "h\xE9ros"},
        {"homme", 1, 1u << 9, nullptr, "`homme"}, // the verb feature does not count for nouns
        {"haut", 4, 1u << 8, nullptr, "haut"},
        {"Habite", 3, 0, nullptr, "Habite"}, // a capital H is not tested
        {"donne", 3, 0, nullptr, "donne"},
    };
    for (const auto& c : cases) {
        CNodeHandle node = TargetWordNodeWith(c.text, c.pofs, 1, c.features, c.dictAttrs);
        CStringDyn text(c.text);
        // The text and the node are separate arguments because the h is looked for in the
        // inflected text, while aspiration is a property of the dictionary word behind the node.
        CFrenchModule::MarkMuteH(text, node);
        EXPECT_EQ(S(text), c.marked) << c.text;
    }
}

TEST(FrenchModuleTest, WordsOrdinalsAndMuteH) {
    CModuleFixture module(1003, "french.txt");
    // Only 1 has forms that differ by gender. The number must be exactly 1, not merely end in it:
    // 21 and 11 take "e", and 21 does so for both genders.
    const struct {
        const char* number;
        bool feminine;
        const char* target;
    } ordinals[] = {
        {"1", false, "1er"},  {"1", true, "1\xE8re"}, {"2", false, "2e"},
        {"21", false, "21e"}, {"21", true, "21e"},    {"11", false, "11e"},
    };
    for (const auto& c : ordinals) {
        CNodeHandle root = NewRootNode();
        CNodeHandle noun = TargetWordNode("maison", 1, 1,
                                          {{kGender, c.feminine ? kGEN_Feminine : kGEN_Masculine}});
        CNodeHandle node = NewNumberNode(c.number, 1003);
        SetText(node, kWord, c.number);
        SetNumber(node, kSynthOrdinal, 1);
        // The number has no gender of its own and gets it from the noun through this link. The
        // noun is registered in the same root that InflectWord receives, since the link is only a
        // number within that root.
        SetNumber(node, kAgreeWith, root.RegisterNode(noun));
        module->InflectWord(node, root, CWordAnalyzerRef(), false);
        EXPECT_EQ(TextAttr(node, kTargetWord), c.target) << c.number;
        EXPECT_EQ(NumberAttr(node, kMorphologyDone), kTrue);
    }
    CNodeHandle root = NewRootNode();
    CNodeHandle cardinal = NewNumberNode("3", 1003);
    module->InflectWord(cardinal, root, CWordAnalyzerRef(), false);
    // Without kSynthOrdinal a number is not handled, so the done mark stays unset.
    EXPECT_EQ(NumberAttr(cardinal, kMorphologyDone), 0);

    // The mark is applied to the inflected form: "homme" first becomes "hommes" and then gets its
    // backtick.
    CNodeHandle men = TargetWordNode("homme", 1, 1, {{kNumber, kNUM_Plural}});
    module->InflectWord(men, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(men, kTargetWord), "`hommes");
    // "héros" has the same form in the plural, so this case isolates the h: the dictionary
    // attribute alone keeps the backtick away.
    CNodeHandle heroes =
        TargetWordNodeWith("h\xE9ros", 1, 4, 0, "+AspiratedH", {{kNumber, kNUM_Plural}});
    module->InflectWord(heroes, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(heroes, kTargetWord), "h\xE9ros");
    // Here the gender stands on the adjective's own node, so no link to a noun is needed.
    CNodeHandle small = TargetWordNode("petit", 4, 1, {{kGender, kGEN_Feminine}});
    module->InflectWord(small, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(small, kTargetWord), "petite");
}

// The head comes last in the source and first in French, and the other parts follow in reverse,
// each with "de": the parts for system, configuration and file give "fichier de configuration de
// système". Only the head takes the plural. The row from language 1000 keeps both its order and
// its hyphen.
TEST(FrenchModuleTest, GermanCompoundsPutTheHeadFirst) {
    CModuleFixture module(1003, "french.txt");
    CheckCompounds(module, {
        {1002, {{"Konfiguration", "configuration", 1, 1}, {"Datei", "fichier", 1, 1}}, {},
         "fichier de configuration"},
        {1002,
         {{"Konfiguration", "configuration", 1, 1}, {"Datei", "fichier", 1, 1}},
         {{kNumber, kNUM_Plural}},
         "fichiers de configuration"},
        // "de" elides before a vowel.
        {1002, {{"Installation", "installation", 1, 1}, {"Datei", "fichier", 1, 1}}, {},
         "fichier d'installation"},
        // The part nearest the head comes first.
        {1002,
         {{"System", "syst\xE8me", 1, 1},
          {"Konfiguration", "configuration", 1, 1},
          {"Datei", "fichier", 1, 1}},
         {},
         "fichier de configuration de syst\xE8me"},
        // A name follows the head without "de".
        {1002, {{"Debian", "Debian", 0, 0xFF}, {"System", "syst\xE8me", 1, 1}}, {},
         "syst\xE8me Debian"},
        // Hyphenated words of other languages keep their hyphen.
        {1000, {{"check", "contr\xF4le", 1, 1}, {"list", "liste", 1, 1}}, {}, "contr\xF4le-liste"},
    });
}

// Only a leading "se" followed by a space and a verb is removed. The elided "s'amuser", a lone
// "se" and a "se" after the verb are refused and must come back unchanged.
TEST(FrenchModuleTest, StripReflexive) {
    CheckStripReflexive(1003, {
                                  {"se laver", true, "laver"},
                                  {"s'amuser", false, "s'amuser"},
                                  {"se", false, "se"},
                                  {"laver se", false, "laver se"},
                              });
}

} // namespace
