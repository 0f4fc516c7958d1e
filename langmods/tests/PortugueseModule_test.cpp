/*
 * Checks what the module for language 1005 generates: verb groups, ordinals, agreeing nouns and
 * adjectives, stripped reflexives and the table of form keys. Verb cases go through RunVerbGroup,
 * which builds the nodes, calls InflectVerb and returns the auxiliary and the target word joined
 * by a bar, so one string shows both the spelling and the split. Word cases call InflectWord on a
 * single node and read kTargetWord from it. The form table is probed separately, with hand-made
 * masks passed to HasMorphForm. Expected texts are single-byte strings, so accented letters appear
 * as hex escapes such as \xE1 for a with an acute accent.
 */
#include "langmods/PortugueseModule.h"

#include <gtest/gtest.h>

#include "GenerationFixture.h"
#include "RomanceFixture.h"
#include "langmods/GenerationVocabulary.h"
#include "langmods/RomanceModule.h"
#include "model/DictWordHandle.h"
#include "model/LexEntryHandle.h"
#include "model/NodeFactory.h"

using namespace qztest;
using namespace gen;

namespace {

// A class number has meaning only together with the part of speech: class 1 is used here for the
// verb falar, but further down also for the noun livro and the adjective bonito.
constexpr uint8_t kClassFalar = 1;
constexpr uint8_t kClassDar = 70;
// Address codes that RunVerbGroup stores as a sentence attribute of the root. They decide between
// ter and haver in the compound tenses.
constexpr int32_t kSX_Formal = 1066;
constexpr int32_t kSX_Familiar = 1067;
constexpr int32_t kSX_FormalFemininePlural = 1097;

// Person, number and gender stay unset here, and the expected "o" shows that this reads as third
// person masculine singular. The next list sets gender and number and gets "as".
const TAttrs kIt = {{kCase, kCASE_Accusative}};
const TAttrs kThem = {{kCase, kCASE_Accusative}, {kGender, kGEN_Feminine}, {kNumber, kNUM_Plural}};
const TAttrs kToHim = {{kCase, kCASE_Dative}};
const TAttrs kToThem = {{kCase, kCASE_Dative}, {kNumber, kNUM_Plural}};
const TAttrs kToMe = {{kCase, kCASE_Dative}, {kPerson, kFirstPerson}};

TEST(PortugueseModuleTest, VerbGroups) {
    CModuleFixture module(1005, "portuguese.txt");
    // A module that did not start ends the test at the next line instead of failing once for every
    // row of the table.
    ASSERT_EQ(module.Ref().Status(), 0);
    const int32_t yes = kTrue;
    // The first word of the group takes the part before the bar and the rest follows it:
    // "tem|falado". A negation or the passive se takes that first place and pushes the finite verb
    // to the right, so the same perfect with a negation and an object reads "n\xE3o|tem o falado".
    // A simple form has nothing before the bar. Features and negation text are left at their
    // defaults in each row.
    const TVerbGroupCase cases[] = {
        {"falar", kClassFalar, {}, {}, {}, {}, "|fala"},
        {"falar", kClassFalar, {{kTense, kTNS_Pluperfect}}, {}, {}, {}, "|falara"},
        {"falar",
         kClassFalar,
         {{kTense, kTNS_FutureSubj}},
         {{kPerson, kFirstPerson}},
         {},
         {},
         "|falar"},
        {"falar",
         kClassFalar,
         {{kTense, kTNS_PersInfinitive}},
         {{kPerson, kFirstPerson}, {kNumber, kNUM_Plural}},
         {},
         {},
         "|falarmos"},
        {"falar", kClassFalar, {{kModal, kModal_Will}}, {}, {}, {}, "|falar\xE1"},
        {"falar", kClassFalar, {{kModal, kModal_UsedTo}}, {}, {}, {}, "|falava"},
        // Progressive and true passive.
        {"falar", kClassFalar, {{kProgressive, yes}}, {}, {}, {}, "est\xE1|falando"},
        {"falar",
         kClassFalar,
         {{kVoice, kTruePassiveVoice}},
         {{kGender, kGEN_Feminine}, {kNumber, kNUM_Plural}},
         {},
         {},
         "s\xE3o|faladas"},
        {"falar",
         kClassFalar,
         {{kVoice, kTruePassiveVoice}, {kProgressive, yes}},
         {},
         {},
         {},
         "est\xE1|sendo falado"},
        // Perfect with ter.
        {"falar", kClassFalar, {{kPerfect, yes}}, {}, {}, {}, "tem|falado"},
        {"falar",
         kClassFalar,
         {{kPerfect, yes}, {kTense, kTNS_PastTense}},
         {},
         {},
         {},
         "teve|falado"},
        // Modal verbs: ter que, and dever on a perfect or passive verb.
        {"falar", kClassFalar, {{kModal, kModal_Must}}, {}, {}, {}, "tem|que falar"},
        {"falar",
         kClassFalar,
         {{kModal, kModal_Must}, {kPerfect, yes}},
         {},
         {},
         {},
         "deve|ter falado"},
        {"falar",
         kClassFalar,
         {{kModal, kModal_Must}, {kVoice, kPassiveVoice}},
         {},
         {},
         {},
         "se|deve falar"},
        {"falar",
         kClassFalar,
         {{kModal, kModal_Should}, {kPerfect, yes}},
         {},
         {},
         {},
         "deveria|ter falado"},
        {"falar", kClassFalar, {{kModal, kModal_Can}}, {}, {}, {}, "pode|falar"},
        {"falar", kClassFalar, {{kModal, kModal_GoingTo}}, {}, {}, {}, "vai|a falar"},
        {"falar",
         kClassFalar,
         {{kModal, kModal_GoingTo}},
         {{kPerson, kFirstPerson}},
         {},
         {},
         "vou|a falar"},
        // Object pronouns before the last word: lhe before o, a, os, as becomes se.
        {"dar", kClassDar, {}, {}, kIt, kToHim, "|se o d\xE1"},
        {"dar", kClassDar, {}, {}, kThem, kToThem, "|se as d\xE1"},
        {"dar", kClassDar, {}, {}, kIt, {}, "|o d\xE1"},
        {"dar", kClassDar, {}, {}, {}, kToHim, "|lhe d\xE1"},
        {"dar", kClassDar, {}, {}, kIt, kToMe, "|me o d\xE1"},
        {"falar", kClassFalar, {{kModal, kModal_Can}}, {}, kIt, {}, "pode|o falar"},
        // The se passive takes the third person; the negation goes first.
        {"falar",
         kClassFalar,
         {{kVoice, kPassiveVoice}},
         {{kPerson, kFirstPerson}},
         {},
         {},
         "se|fala"},
        {"falar",
         kClassFalar,
         {{kVoice, kPassiveVoice}},
         {{kNumber, kNUM_Plural}},
         {},
         {},
         "se|falam"},
        {"falar", kClassFalar, {{kNegative, yes}}, {}, {}, {}, "n\xE3o|fala"},
        {"falar",
         kClassFalar,
         {{kNegative, yes}, {kPerfect, yes}},
         {},
         kIt,
         {},
         "n\xE3o|tem o falado"},
        {"falar",
         kClassFalar,
         {{kMood, kImperative}, {kNegative, yes}},
         {{kPerson, kSecondPerson}},
         {},
         {},
         "n\xE3o|fales"},
        {"falar", kClassFalar, {{kMood, kImperative}}, {{kPerson, kSecondPerson}}, {}, {}, "|fala"},
        // A modal without a Portuguese verb leaves an empty auxiliary.
        {"falar", kClassFalar, {{kModal, kModal_Wollen}}, {}, {}, {}, "|falar"},
    };
    // The loop variable must stay a reference: the case number in the message is the distance of
    // its address from the start of the array, which a copy would not give.
    for (const TVerbGroupCase& c : cases)
        EXPECT_EQ(RunVerbGroup(*module, c), c.expected) << "case " << (&c - cases);
}

// ter in the present perfect; haver in other compound tenses under a
// formal address only.
TEST(PortugueseModuleTest, PerfectAuxiliaryByAddress) {
    // One module serves all rows, but RunVerbGroup makes a new root for each, so an address set
    // for one row cannot reach the next through the tree.
    CModuleFixture module(1005, "portuguese.txt");
    const int32_t yes = kTrue;
    // The second and fourth rows differ only in the address: 1066 gives houve, 1067 gives teve.
    // Code 1097 counts as formal too. Address 0 sets no attribute at all and gives ter, as in
    // tinha.
    const struct {
        int32_t address;
        int32_t tense;
        const char* expected;
    } cases[] = {
        {kSX_Formal, 0, "tem|falado"},
        {kSX_Formal, kTNS_PastTense, "houve|falado"},
        {kSX_FormalFemininePlural, kTNS_Imperfect, "havia|falado"},
        {kSX_Familiar, kTNS_PastTense, "teve|falado"},
        {0, kTNS_Imperfect, "tinha|falado"},
    };
    for (const auto& c : cases) {
        TAttrs attrs = {{kPerfect, yes}};
        // Tense 0 adds no attribute, so the first row tests a verb without any kTense, not one
        // whose kTense is 0.
        if (c.tense != 0) attrs.push_back({kTense, c.tense});
        const TVerbGroupCase verb = {"falar", kClassFalar, attrs, {}, {}, {}, c.expected};
        EXPECT_EQ(RunVerbGroup(*module, verb, c.address), c.expected) << c.address;
    }
}

TEST(PortugueseModuleTest, WordsAndOrdinals) {
    CModuleFixture module(1005, "portuguese.txt");
    const struct {
        const char* number;
        int32_t gender;
        const char* target;
    } ordinals[] = {
        {"1", kGEN_Feminine, "1\xAA"},
        {"1", kGEN_Masculine, "1\xBA"},
        {"21", 0, "21\xBA"},
    };
    // The ordinal has no gender of its own. It takes it from the noun that kAgreeWith points to,
    // by the id RegisterNode returned, so the noun has to be registered at the same root that
    // InflectWord receives.
    for (const auto& c : ordinals) {
        CNodeHandle root = NewRootNode();
        // The noun only carries the gender; its spelling is the same for the masculine row. Gender
        // 0 is stored as a value and must come out with the masculine sign, 21\xBA.
        CNodeHandle noun = TargetWordNode("casa", 1, 1, {{kGender, c.gender}});
        CNodeHandle node = NewNumberNode(c.number, 1005);
        SetText(node, kWord, c.number);
        SetNumber(node, kSynthOrdinal, 1);
        SetNumber(node, kAgreeWith, root.RegisterNode(noun));
        module->InflectWord(node, root, CWordAnalyzerRef(), false);
        EXPECT_EQ(TextAttr(node, kTargetWord), c.target) << c.number;
    }
    CNodeHandle root = NewRootNode();
    // Without kSynthOrdinal the number is not inflected and kMorphologyDone stays 0, which tells
    // this case apart from the words below, where it is set.
    CNodeHandle cardinal = NewNumberNode("3", 1005);
    module->InflectWord(cardinal, root, CWordAnalyzerRef(), false);
    EXPECT_EQ(NumberAttr(cardinal, kMorphologyDone), 0);

    // Where no form fits, the root itself is expected as the target word and the node still counts
    // as done, so such a word is kept and not dropped.
    const struct {
        const char* root;
        uint8_t pofs;
        uint8_t inflectionClass;
        TAttrs attrs;
        const char* target;
    } words[] = {
        {"livro", 1, 1, {{kNumber, kNUM_Plural}}, "livros"},
        {"menino", 1, 9, {{kGender, kGEN_Feminine}}, "menina"},
        {"bonito", 4, 1, {{kGender, kGEN_Feminine}, {kNumber, kNUM_Plural}}, "bonitas"},
        {"o", 9, 1, {{kGender, kGEN_Feminine}}, "a"},
        {"falar", 3, 1, {{kGender, kGEN_Feminine}}, "falada"},  // participle as adjective
        {"bonito", 4, 1, {{kCase, kCASE_FifthForm}}, "bonito"}, // no fifth form here
        {"ele", 14, 1, {}, "ele"},                              // no case: no form
    };
    for (const auto& c : words) {
        CNodeHandle node = TargetWordNode(c.root, c.pofs, c.inflectionClass, c.attrs);
        module->InflectWord(node, root, CWordAnalyzerRef(), false);
        EXPECT_EQ(TextAttr(node, kTargetWord), c.target) << c.root;
        EXPECT_EQ(NumberAttr(node, kMorphologyDone), kTrue);
    }
}

TEST(PortugueseModuleTest, StripReflexive) {
    // A refused text must come back unchanged, which is why those rows repeat it as the result.
    // The hyphen is required: lavar-se is cut, lavarse is not. The shortest text accepted here is
    // ir-se, while r-se has no vowel before the r.
    CheckStripReflexive(1005, {
                                  {"lavar-se", true, "lavar"},
                                  {"ir-se", true, "ir"},
                                  {"p\xF4r-se", false, "p\xF4r-se"},
                                  {"r-se", false, "r-se"},
                                  {"lavarse", false, "lavarse"},
                                  {"", false, ""},
                              });
}

TEST(PortugueseModuleTest, FormTable) {
    const std::vector<TFormKeyRow>& rows = FormKeyTable(1005);
    // This has to be an ASSERT: with fewer than two rows the index size() - 2 below would wrap
    // around and read outside the vector.
    ASSERT_EQ(rows.size(), 99u); // 98 rows and the end row
    EXPECT_EQ(rows.back().pofs, 0);
    // The end row has index 98, so index 97 is the last row with real content.
    const TFormKeyRow last = rows[rows.size() - 2];
    EXPECT_EQ(last.key, 7);
    EXPECT_EQ(last.bits, 0x1E);

    CModuleFixture module(1005, "portuguese.txt");
    // Each row sets bits in one mask byte and asks for one key. Bits 0x20 answer key 6 in byte 10
    // but not in byte 9, so the byte matters as much as the bit. One bit may also serve two keys:
    // byte 10 with 0x01 answers both 19 and 22.
    const struct {
        uint8_t maskByte;
        uint8_t bits;
        uint8_t key;
        bool has;
    } cases[] = {
        {10, 0x20, 6, true},  // plural persons of the pluperfect
        {9, 0x20, 6, false},  // the imperative has no person keys
        {12, 0x01, 24, true}, // personal infinitive
        {11, 0x01, 23, true}, // future subjunctive
        {10, 0x01, 19, true}, {10, 0x01, 22, true}, {2, 0x02, 2, true}, {9, 0x10, 17, true},
    };
    for (const auto& c : cases) {
        // Mask and entry are new for each case, so no bit from an earlier row can make a later key
        // match.
        CMorphMask mask(0);
        mask.SetByte(c.maskByte, c.bits);
        CPlainEntryHandle entry;
        // The word is the same in the true and the false cases, so the answer can come only from
        // the mask and the key.
        ASSERT_TRUE(entry.AddWord(MakeDictWord("falamos", 3, 1, mask, CFeatureSet(), "", "", "")));
        EXPECT_EQ(module->HasMorphForm(entry, 3, c.key), c.has)
            << int(c.maskByte) << " key " << int(c.key);
    }
    CStringDyn label;
    EXPECT_EQ(S(module->FormGroupLabel(label, 1, 1)), "Forms");
    // AuxiliaryVerb and AuxiliaryClass are reached through CRomanceModule, hence the casts from
    // the type that the fixture yields.
    EXPECT_EQ(S(static_cast<CRomanceModule&>(*module).AuxiliaryVerb(kModal_Have)), "haver");
    EXPECT_EQ(static_cast<CRomanceModule&>(*module).AuxiliaryClass(kModal_Do), 33);
    EXPECT_EQ(static_cast<CRomanceModule&>(*module).AuxiliaryClass(kModal_Would), 255);
}

} // namespace
