/*
 * Runs English word generation on hand-built nodes and compares the text it leaves on them. Tests
 * that inflect load the module for language 1000, give a target node its root word, part of
 * speech, inflection class and grammar attributes, and pass it to InflectVerb or InflectWord. Both
 * write their results back into that node, so the checks read kAux, kTargetWord and
 * kMorphologyDone from it afterwards. A node that another one refers to must first be registered
 * in the root passed to the call, because kVerbSubject and kAgreeWith hold the number that
 * registration returns.
 */
#include "langmods/EnglishModule.h"

#include <gtest/gtest.h>

#include "GenerationFixture.h"
#include "langmods/GenerationVocabulary.h"
#include "model/NodeFactory.h"

using namespace qztest;
using namespace gen;

namespace {

// The part of speech and the class select a pattern together. Class 1 gives "walks" and "walked"
// with part of speech 3, "houses" with 1 and "taller" with 4, so a class number means nothing by
// itself.
constexpr uint8_t kVerb = 3;
constexpr uint8_t kClassGo = 41;
constexpr uint8_t kClassWalk = 1;
constexpr uint8_t kClassBe = 32;

// One verb node and the two texts expected from it. Attributes left out stand for the third person
// singular present, so an empty list turns "walk" into "walks".
struct TVerbCase {
    const char* root;
    uint8_t inflectionClass;
    TAttrs attrs;
    const char* aux;
    const char* target;
};

// The finite auxiliary goes to kAux and the rest of the group to kTargetWord, with each word
// setting the form of the next. Perfect, progressive and passive together give "has" and then
// "been being walked". A plain "be" is itself the finite word, so it lands in kAux and leaves the
// target empty, but its negative "is not" stands whole in the target.
TEST(EnglishModuleTest, VerbGroups) {
    CModuleFixture module(1000, "english.txt");
    // ASSERT ends the test here, so a module that did not load fails once and not once for each
    // row.
    ASSERT_EQ(module.Ref().Status(), 0);
    const int32_t yes = kTrue;
    // A negated finite verb borrows a form of "do" and falls back to its bare root: "goes" becomes
    // "doesn't" and "go", and the past becomes "didn't" and "go". "will" contracts to "won't",
    // while "had to" keeps a separate "not". The infinitive with "to" and the gerund have no
    // finite word, so "not" simply goes in front. In the last two rows class 0 yields no text at
    // all, whereas class 255 passes the root through unchanged.
    const TVerbCase cases[] = {
        {"walk", kClassWalk, {}, "", "walks"},
        {"walk", kClassWalk, {{kPerson, kFirstPerson}}, "", "walk"},
        {"walk", kClassWalk, {{kTense, kTNS_PastTense}}, "", "walked"},
        {"go", kClassGo, {{kNegative, yes}}, "doesn't", "go"},
        {"go", kClassGo, {{kNegative, yes}, {kPerson, kFirstPerson}}, "don't", "go"},
        {"go", kClassGo, {{kNegative, yes}, {kTense, kTNS_PastTense}}, "didn't", "go"},
        {"go", kClassGo, {{kModal, kModal_Will}, {kNegative, yes}}, "won't", "go"},
        {"go", kClassGo, {{kModal, kModal_Will}}, "will", "go"},
        {"go", kClassGo, {{kModal, kModal_Must}, {kTense, kTNS_Imperfect}}, "had to", "go"},
        {"go", kClassGo, {{kModal, kModal_Must}, {kTense, kTNS_Imperfect}, {kNegative, yes}},
         "had to not", "go"},
        {"walk", kClassWalk, {{kModal, kModal_GoingTo}}, "is", "going to walk"},
        {"walk", kClassWalk, {{kModal, kModal_GoingTo}, {kPerson, kFirstPerson}}, "am",
         "going to walk"},
        {"walk", kClassWalk, {{kModal, kModal_Wollen}, {kNegative, yes}}, "doesn't",
         "want to walk"},
        {"walk", kClassWalk, {{kModal, kModal_Wollen}}, "wants", "to walk"},
        {"walk", kClassWalk, {{kModal, kModal_To}, {kNegative, yes}}, "not to", "walk"},
        {"walk", kClassWalk, {{kModal, kModal_To}}, "to", "walk"},
        {"walk", kClassWalk, {{kTense, kTNS_Gerund}, {kNegative, yes}}, "", "not walking"},
        {"go", kClassGo, {{kMood, kImperative}}, "", "go"},
        {"go", kClassGo, {{kMood, kImperative}, {kNegative, yes}}, "don't", "go"},
        {"walk", kClassWalk, {{kProgressive, yes}}, "is", "walking"},
        {"walk", kClassWalk, {{kPerfect, yes}}, "has", "walked"},
        {"walk", kClassWalk, {{kPerfect, yes}, {kNumber, kNUM_Plural}}, "have", "walked"},
        {"walk", kClassWalk, {{kVoice, kPassiveVoice}, {kTense, kTNS_PastTense}}, "was",
         "walked"},
        {"walk", kClassWalk, {{kPerfect, yes}, {kProgressive, yes}, {kVoice, kPassiveVoice}},
         "has", "been being walked"},
        {"be", kClassBe, {{kPerson, kFirstPerson}}, "am", ""},
        {"be", kClassBe, {{kPerson, kSecondPerson}}, "are", ""},
        {"be", kClassBe, {}, "is", ""},
        {"be", kClassBe, {{kTense, kTNS_PastTense}}, "was", ""},
        {"be", kClassBe, {{kTense, kTNS_PastTense}, {kPerson, kSecondPerson}}, "were", ""},
        {"be", kClassBe, {{kTense, kTNS_PastTense}, {kNumber, kNUM_Plural}}, "were", ""},
        {"be", kClassBe, {{kNegative, yes}}, "", "is not"},
        {"walk", 0, {}, "", ""},       // no class: the finite word is lost
        {"walk", 255, {}, "", "walk"}, // do not inflect
    };
    // The loop must bind by reference: the messages below get the row number by subtracting the
    // array's start from the address of c, which a copy would break. The root alone would not
    // identify a row, since "walk" and "go" recur. Rows count from 0, so the first "had to" is
    // case 8.
    for (const TVerbCase& c : cases) {
        CNodeHandle root = NewRootNode();
        CNodeHandle node = TargetWordNode(c.root, kVerb, c.inflectionClass, c.attrs);
        module->InflectVerb(node, root, CWordAnalyzerRef(), false);
        EXPECT_EQ(TextAttr(node, kAux), c.aux) << c.root << " case " << (&c - cases);
        EXPECT_EQ(TextAttr(node, kTargetWord), c.target) << c.root << " case " << (&c - cases);
        // The mark says that the node was handled, not that a word came out: it is also set for
        // the class 0 row, whose two texts are empty.
        EXPECT_EQ(NumberAttr(node, kMorphologyDone), kTrue);
    }
}

// The verb node carries no number of its own, so the plural can only come from the linked subject:
// "they" turns "goes" into "go".
TEST(EnglishModuleTest, VerbGroupsTakeTheSubjectAndThePrecedingWords) {
    CModuleFixture module(1000, "english.txt");
    CNodeHandle root = NewRootNode();
    CNodeHandle subject = TargetWordNode("they", 14, 0, {{kNumber, kNUM_Plural}});
    const uint16_t number = root.RegisterNode(subject);
    // The verb's link to its subject is this number, so the test stops here if registration gives
    // 0.
    ASSERT_NE(number, 0);
    CNodeHandle verb = TargetWordNode("go", kVerb, kClassGo, {{kVerbSubject, number}});
    SetText(verb, kPrecedingWords, "always");
    module->InflectVerb(verb, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(verb, kTargetWord), "always go");

    CNodeHandle zero = TargetWordNode("go", kVerb, kClassGo);
    // The text "0" counts as no words. Were it taken literally, the result would be "0 goes". The
    // form is "goes" because this verb has no subject link and falls back to the third person
    // singular.
    SetText(zero, kPrecedingWords, "0");
    module->InflectVerb(zero, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(zero, kTargetWord), "goes");

    // A node whose word is no verb is left alone.
    CNodeHandle noun = TargetWordNode("house", 1, 1);
    // Part of speech 1 makes InflectVerb leave without writing, so both the target and the done
    // mark still read as unset.
    module->InflectVerb(noun, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(noun, kTargetWord), "");
    EXPECT_EQ(NumberAttr(noun, kMorphologyDone), 0);
}

// Covers nouns, adjectives, a pronoun and a conjunction. The possessive is added after the plural:
// "box" becomes "boxes" and then takes only an apostrophe, while the singular "house" takes "'s".
// Class 0 keeps the root here, as "and" shows, unlike a verb of class 0, which loses its text.
TEST(EnglishModuleTest, WordForms) {
    CModuleFixture module(1000, "english.txt");
    const int32_t yes = kTrue;
    const struct {
        const char* root;
        uint8_t pofs;
        uint8_t inflectionClass;
        TAttrs attrs;
        const char* target;
        bool unknown;
    } cases[] = {
        {"house", 1, 1, {}, "house", false},
        {"house", 1, 1, {{kNumber, kNUM_Plural}}, "houses", false},
        {"house", 1, 1, {{kIsPossessive, yes}}, "house's", false},
        {"box", 1, 2, {{kNumber, kNUM_Plural}, {kIsPossessive, yes}}, "boxes'", false},
        {"tall", 4, 1, {{kComparison, kComparative}}, "taller", false},
        {"tall", 4, 1, {{kComparison, kSuperlative}}, "tallest", false},
        // Compared with "more" and "most": no form of its own.
        {"beautiful", 4, 11, {}, "beautiful", false},
        {"beautiful", 4, 11, {{kComparison, kComparative}}, "more beautiful", false},
        {"beautiful", 4, 11, {{kComparison, kSuperlative}}, "most beautiful", false},
        {"he", 14, 3, {{kCase, kCASE_Nominative}}, "he", false},
        {"he", 14, 3, {{kCase, kCASE_Accusative}}, "him", false},
        {"he", 14, 3, {{kCase, kCASE_Reflexive}}, "himself", false},
        {"and", 7, 0, {}, "and", false},
    };
    for (const auto& c : cases) {
        CNodeHandle root = NewRootNode();
        CNodeHandle node = TargetWordNode(c.root, c.pofs, c.inflectionClass, c.attrs);
        module->InflectWord(node, root, CWordAnalyzerRef(), false);
        EXPECT_EQ(TextAttr(node, kTargetWord), c.target) << c.root;
        // Comparing with kTrue first makes an attribute that was never set count as a known word.
        EXPECT_EQ(NumberAttr(node, kUnknownWord) == kTrue, c.unknown) << c.root;
        EXPECT_EQ(NumberAttr(node, kMorphologyDone), kTrue);
    }
}

// A noun can take its number from another node through kAgreeWith, and words waiting before and
// after it are merged into its target text.
TEST(EnglishModuleTest, WordsAgreeWithTheirNodeAndKeepTheirNeighbours) {
    CModuleFixture module(1000, "english.txt");
    CNodeHandle root = NewRootNode();
    CNodeHandle plural = TargetWordNode("they", 14, 0, {{kNumber, kNUM_Plural}});
    const uint16_t number = root.RegisterNode(plural);
    CNodeHandle noun = TargetWordNode("house", 1, 1, {{kAgreeWith, number}});
    // As with preceding words, "0" means none; the attribute must also end up empty so that the
    // "0" is not left behind as text.
    SetText(noun, kTrailingWords, "0");
    module->InflectWord(noun, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(noun, kTargetWord), "houses");
    EXPECT_EQ(TextAttr(noun, kTrailingWords), "");

    // Among other words only starred words are inflected; a starred word
    // that the analyser cannot find keeps its text without the star.
    CNodeHandle phrase = TargetWordNode("house", 1, 1, {{kAgreeWith, number}});
    SetText(phrase, kPrecedingWords, "the");
    SetText(phrase, kTrailingWords, "big*");
    module->InflectWord(phrase, root, CWordAnalyzerRef(), false);
    // "house" has no star, so it stays singular although its node agrees with a plural. The two
    // neighbour attributes are emptied because their words are now part of the target, and leaving
    // them would give the same words twice.
    EXPECT_EQ(TextAttr(phrase, kTargetWord), "the house big");
    EXPECT_EQ(TextAttr(phrase, kPrecedingWords), "");
    EXPECT_EQ(TextAttr(phrase, kTrailingWords), "");
}

// Parts from language 1002 keep their order and are joined by spaces, and the last one is the
// head. Only the head is inflected, so the plural gives "configuration files".
TEST(EnglishModuleTest, GermanCompoundsBecomeEnglishCompounds) {
    CModuleFixture module(1000, "english.txt");
    // Each row holds the source language, the parts, the attributes of the whole compound and the
    // expected text. A part is its source word, target word, part of speech and class; 0xFF is the
    // class 255 that is not inflected.
    CheckCompounds(module, {
        {1002, {{"Konfiguration", "configuration", 1, 1}, {"Datei", "file", 1, 1}}, {},
         "configuration file"},
        // The head takes the compound's grammar.
        {1002,
         {{"Konfiguration", "configuration", 1, 1}, {"Datei", "file", 1, 1}},
         {{kNumber, kNUM_Plural}},
         "configuration files"},
        {1002,
         {{"System", "system", 1, 1}, {"Verwaltung", "management", 1, 1}, {"Datei", "file", 1, 1}},
         {},
         "system management file"},
        // A part kept as written (a name) stands before the head as well.
        {1002, {{"Debian", "Debian", 0, 0xFF}, {"System", "system", 1, 1}}, {}, "Debian system"},
        // Hyphenated words of other languages keep their hyphen.
        {1005, {{"porta", "door", 1, 1}, {"voz", "voice", 1, 1}}, {}, "door-voice"},
    });
}

TEST(EnglishModuleTest, Ordinals) {
    CModuleFixture module(1000, "english.txt");
    // The last two digits are decisive before the last one: 11, 12, 13, 111 and 112 take "th",
    // while 21, 22 and 101 follow their final digit.
    const struct {
        const char* number;
        const char* ordinal;
    } cases[] = {{"1", "1st"},   {"2", "2nd"},     {"3", "3rd"},     {"4", "4th"},
                 {"11", "11th"}, {"12", "12th"},   {"13", "13th"},   {"21", "21st"},
                 {"22", "22nd"}, {"40", "40th"},   {"111", "111th"}, {"112", "112th"},
                 {"101", "101st"}, {"0", "0th"}};
    for (const auto& c : cases) {
        CNodeHandle root = NewRootNode();
        CNodeHandle node = NewNumberNode(c.number, 1001);
        SetText(node, kWord, c.number);
        // This flag is what asks for a suffix. The plain 7 below lacks it, and InflectWord leaves
        // that node without the done mark.
        SetNumber(node, kSynthOrdinal, 1);
        module->InflectWord(node, root, CWordAnalyzerRef(), false);
        EXPECT_EQ(TextAttr(node, kTargetWord), c.ordinal);
    }
    CNodeHandle root = NewRootNode();
    CNodeHandle plain = NewNumberNode("7", 1001);
    SetText(plain, kWord, "7");
    module->InflectWord(plain, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(NumberAttr(plain, kMorphologyDone), 0);
}

TEST(EnglishModuleTest, StripReflexiveAndContractions) {
    CModuleFixture module(1000, "english.txt");
    // Only the first "oneself" is removed, together with the space before it, and it must be a
    // separate word: "washoneself" stays whole and the answer is false.
    const struct {
        const char* text;
        bool stripped;
        const char* after;
    } cases[] = {{"wash oneself", true, "wash"},
                 {"tell oneself about oneself", true, "tell about oneself"},
                 {"wash", false, "wash"},
                 {"washoneself", false, "washoneself"}};
    for (const auto& c : cases) {
        // StripReflexive edits its argument in place, so each row needs its own copy of the text.
        CStringDyn text(c.text);
        EXPECT_EQ(module->StripReflexive(text), c.stripped) << c.text;
        EXPECT_EQ(S(text), c.after);
    }
    EXPECT_TRUE(module->IsEnglishModule());
    EXPECT_EQ(S(CEnglishModule::ContractNegation("does not")), "doesn't");
    EXPECT_EQ(S(CEnglishModule::ContractNegation("had to not")), "had to not");
    EXPECT_EQ(S(CEnglishModule::AuxiliaryVerb(kModal_UsedTo)), "used to");
    EXPECT_EQ(CEnglishModule::AuxiliaryClass(kModal_Could), 156);
    // An unknown modal gets class 255, the one that passes a word through without inflecting it.
    EXPECT_EQ(CEnglishModule::AuxiliaryClass(999), 255);
}

} // namespace
