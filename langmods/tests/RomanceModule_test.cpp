/*
 * Covers the behaviour that the Romance modules share, mainly with Italian (1004), and with
 * pronoun rows for 1001, 1003 and 1005 as well. Verb and word cases put the attributes on one node
 * and link no pronouns, so a verb takes person and number from itself. After InflectVerb or
 * InflectWord the tests read back kTargetWord and kMorphologyDone, and for verbs kAux too. The
 * last test works without nodes and compares dictionary masks with the table of form keys.
 */
#include "langmods/RomanceModule.h"

#include <gtest/gtest.h>

#include "GenerationFixture.h"
#include "langmods/GenerationVocabulary.h"
#include "model/DictWordHandle.h"
#include "model/LexEntryHandle.h"
#include "model/NodeFactory.h"

using namespace qztest;
using namespace gen;

namespace {

constexpr uint8_t kVerb = 3;
constexpr uint8_t kClassParlare = 1;

// The cast is not checked at run time, so the fixture must hold a module derived from
// CRomanceModule. The reference is valid only as long as the fixture lives.
CRomanceModule& Romance(const CModuleFixture& module) {
    return static_cast<CRomanceModule&>(*module);
}

TEST(RomanceModuleTest, PronounFormsByPersonGenderRegisterAndCase) {
    // Unset person and number read as third person singular, so a bare dative gives "gli". The
    // second person differs by language: Italian gives "Lei" unless kAddressFamiliar is set, while
    // 1003 and 1001 give "tu" forms without it. For the genitive Italian falls back to the subject
    // form, but 1003 returns an empty text.
    const struct {
        int32_t language;
        TAttrs attrs;
        const char* form;
    } cases[] = {
        {1004, {{kPerson, kSecondPerson}, {kCase, kCASE_Nominative}}, "Lei"},
        {1004, {{kPerson, kSecondPerson}, {kAddressFamiliar, kTrue}, {kCase, kCASE_Nominative}},
         "tu"},
        {1004, {{kPerson, kSecondPerson}, {kNumber, kNUM_Plural}, {kCase, kCASE_Dative}}, "Loro"},
        {1004, {{kCase, kCASE_Accusative}, {kGender, kGEN_Feminine}}, "la"},
        {1004, {{kCase, kCASE_Dative}}, "gli"},
        {1004, {{kCase, kCASE_Genitive}, {kPerson, kFirstPerson}}, "io"}, // other cases: subject
        {1003, {{kPerson, kSecondPerson}, {kCase, kCASE_Nominative}}, "tu"},
        {1003, {{kNumber, kNUM_Plural}, {kCase, kCASE_ObjOfPrep}}, "eux"},
        {1003, {{kNumber, kNUM_Plural}, {kGender, kGEN_Feminine}, {kCase, kCASE_Dative}}, "leur"},
        {1003, {{kCase, kCASE_Genitive}}, ""},
        {1001, {{kPerson, kSecondPerson}, {kCase, kCASE_Nominative}}, "t\xFA"},
        {1001, {{kPerson, kFirstPerson}, {kCase, kCASE_ObjOfPrep}}, "m\xED"},
        {1001, {{kCase, kCASE_Reflexive}}, "se"},
        {1005, {{kPerson, kFirstPerson}, {kNumber, kNUM_Plural}, {kCase, kCASE_Nominative}},
         "n\xF3s"},
    };
    for (const auto& c : cases) {
        // The language changes from row to row, so each row needs its own module.
        CModuleFixture module(c.language, "");
        CNodeHandle pronoun = TargetWordNode("x", 14, 0, c.attrs);
        EXPECT_EQ(S(Romance(module).PronounForm(pronoun)), c.form)
            << c.language << " case " << (&c - cases);
    }
    CModuleFixture italian(1004, "");
    // A handle without a node must give an empty text.
    EXPECT_EQ(S(Romance(italian).PronounForm(CNodeHandle())), "");
}

TEST(RomanceModuleTest, VerbFrameConjugatesTheRoot) {
    CModuleFixture module(1004, "italian.txt");
    ASSERT_EQ(module.Ref().Status(), 0);
    // Four modals become endings in Italian and not auxiliaries: Will and GoingTo give the future,
    // Would the conditional, UsedTo the imperfect. GoingTo in the first person, for example, gives
    // parler\xF2. The mood 4711 is unknown and falls back to the indicative parla.
    const struct {
        TAttrs attrs;
        const char* target;
    } cases[] = {
        {{}, "parla"},
        {{{kPerson, kFirstPerson}, {kNumber, kNUM_Plural}}, "parliamo"},
        {{{kTense, kTNS_Imperfect}}, "parlava"},
        {{{kModal, kModal_Will}}, "parler\xE0"},
        {{{kModal, kModal_GoingTo}, {kPerson, kFirstPerson}}, "parler\xF2"},
        {{{kModal, kModal_Would}}, "parlerebbe"},
        {{{kModal, kModal_UsedTo}}, "parlava"},
        {{{kMood, kSubjunctive}}, "parli"},
        {{{kMood, 4711}}, "parla"},
        {{{kMood, kImperative}, {kPerson, kSecondPerson}}, "parla"},
        {{{kTense, kTNS_Gerund}}, "parlando"},
        {{{kTense, kTNS_Infinitive}}, "parlare"},
        {{{kTense, kTNS_PastParticiple}, {kGender, kGEN_Feminine}, {kNumber, kNUM_Plural}},
         "parlate"},
    };
    for (const auto& c : cases) {
        CNodeHandle root = NewRootNode();
        CNodeHandle node = TargetWordNode("parlare", kVerb, kClassParlare, c.attrs);
        module->InflectVerb(node, root, CWordAnalyzerRef(), false);
        EXPECT_EQ(TextAttr(node, kTargetWord), c.target) << "case " << (&c - cases);
        // All rows above are one-word forms, so nothing may be left in the auxiliary.
        EXPECT_EQ(TextAttr(node, kAux), "");
        EXPECT_EQ(NumberAttr(node, kMorphologyDone), kTrue);
        // The tree keeps the verb's own attributes.
        if (!c.attrs.empty()) {
            // Compares the row's first attribute, for example that kModal still holds kModal_Will
            // after parler\xE0 was built from it.
            EXPECT_EQ(NumberAttr(node, c.attrs[0].first), c.attrs[0].second);
        }
    }

    CNodeHandle root = NewRootNode();
    CNodeHandle prefixed = TargetWordNode("parlare", kVerb, kClassParlare);
    // Preceding words go into the target word itself, separated by a blank. The text "0" in the
    // next case counts as no words, so it must not show up before the verb.
    SetText(prefixed, kPrecedingWords, "non");
    module->InflectVerb(prefixed, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(prefixed, kTargetWord), "non parla");
    CNodeHandle zero = TargetWordNode("parlare", kVerb, kClassParlare);
    SetText(zero, kPrecedingWords, "0");
    module->InflectVerb(zero, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(TextAttr(zero, kTargetWord), "parla");
    // InflectVerb leaves a noun alone, and kMorphologyDone stays 0 to show it.
    CNodeHandle noun = TargetWordNode("libro", 1, 1);
    module->InflectVerb(noun, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(NumberAttr(noun, kMorphologyDone), 0);
}

TEST(RomanceModuleTest, WordsAgreeInNumberGenderAndCase) {
    CModuleFixture module(1004, "italian.txt");
    // InflectWord treats a verb differently from InflectVerb: parlare with a feminine gender gives
    // the participle parlata, not the finite parla. An adverb with class 0 is copied unchanged and
    // still counts as done.
    const struct {
        const char* root;
        uint8_t pofs;
        uint8_t inflectionClass;
        TAttrs attrs;
        const char* target;
    } cases[] = {
        {"libro", 1, 1, {{kNumber, kNUM_Plural}}, "libri"},
        {"casa", 1, 2, {{kNumber, kNUM_Plural}, {kGender, kGEN_Feminine}}, "case"},
        {"rosso", 4, 1, {{kGender, kGEN_Feminine}}, "rossa"},
        {"rosso", 4, 1, {{kGender, kGEN_Feminine}, {kNumber, kNUM_Plural}}, "rosse"},
        {"il", 9, 1, {{kNumber, kNUM_Plural}}, "i"},
        {"parlare", 3, 1, {{kGender, kGEN_Feminine}}, "parlata"}, // participle as adjective
        {"bene", 5, 0, {}, "bene"},                                 // adverbs take no form
    };
    for (const auto& c : cases) {
        CNodeHandle root = NewRootNode();
        CNodeHandle node = TargetWordNode(c.root, c.pofs, c.inflectionClass, c.attrs);
        module->InflectWord(node, root, CWordAnalyzerRef(), false);
        EXPECT_EQ(TextAttr(node, kTargetWord), c.target) << c.root;
        EXPECT_EQ(NumberAttr(node, kMorphologyDone), kTrue);
    }
    CNodeHandle root = NewRootNode();
    // A plain number is not marked as done here either.
    CNodeHandle number = NewNumberNode("3", 1000);
    module->InflectWord(number, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(NumberAttr(number, kMorphologyDone), 0);
}

TEST(RomanceModuleTest, FormKeyTables) {
    EXPECT_EQ(FormKeyTable(1004).size(), 80u); // 79 rows and the end row
    EXPECT_EQ(FormKeyTable(1003).size(), 80u);
    EXPECT_EQ(FormKeyTable(1001).size(), 81u);
    EXPECT_EQ(FormKeyTable(1001).back().pofs, 0);

    CModuleFixture module(1004, "");
    // Only these two bits are set, so key 2 is found for the noun while key 1, asked of the same
    // entry, is not.
    CMorphMask mask(0);
    mask.SetByte(1, 0x04); // masculine plural
    mask.SetByte(7, 0x02);
    CPlainEntryHandle entry;
    ASSERT_TRUE(entry.AddWord(MakeDictWord("libri", 1, 1, mask, CFeatureSet(), "", "", "")));
    EXPECT_TRUE(module->HasMorphForm(entry, 1, 2));  // plural
    EXPECT_FALSE(module->HasMorphForm(entry, 1, 1)); // singular
    EXPECT_FALSE(module->HasMorphForm(entry, 6, 1)); // no rows for prepositions
    CPlainEntryHandle verb;
    CMorphMask verbMask(0);
    // Byte 9 with 0x10 answers key 17 for verbs, as it does in the Portuguese table.
    verbMask.SetByte(9, 0x10);
    ASSERT_TRUE(verb.AddWord(MakeDictWord("parla", 3, 1, verbMask, CFeatureSet(), "", "", "")));
    EXPECT_TRUE(module->HasMorphForm(verb, 3, 17));
    EXPECT_TRUE(module->TestVerbForms(verb));
    // The entry holds only a noun, so it has no verb forms to find.
    EXPECT_FALSE(module->TestVerbForms(entry));
    // Checks just the return value, for the key that HasMorphForm denied above.
    EXPECT_TRUE(module->SetMorphForm(entry, 1, 1));
    CStringDyn label;
    EXPECT_EQ(S(module->FormGroupLabel(label, 4, 1)), "Forms");
    // Group 1 has a label for this part of speech; group 2 gives an empty text.
    EXPECT_EQ(S(module->FormGroupLabel(label, 4, 2)), "");
    EXPECT_EQ(S(Romance(module).AuxiliaryVerb(kModal_Have)), "avere");
    EXPECT_EQ(Romance(module).AuxiliaryClass(kModal_Wollen), 188);
    // Italian expresses GoingTo by an ending, as in parler\xF2 above, and the class returned for
    // it is 255.
    EXPECT_EQ(Romance(module).AuxiliaryClass(kModal_GoingTo), 255);
}

} // namespace
