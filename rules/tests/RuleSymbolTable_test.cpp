/*
 * Checks the table that gives each name in rule text a token kind and a value, and the access
 * object through which the language layer asks it. A look-up can change the table: the first
 * question about an unknown name enters it, so whether Value or Kind is called first decides what
 * later calls return. Each fixture test has its own table and defines the predefined names where
 * it needs them. The part-of-speech names come from the string resources, which the fixture loads
 * for the whole suite. The installed access object is global, so the test that installs it also
 * removes it.
 */
#include "rules/RuleSymbolTable.h"

#include "lang/RuleSymbolAccess.h"
#include "rules/RuleTokens.h"
#include "rules/tests/RulesTestSupport.h"

namespace {

class RuleSymbolTableTest : public ResourceTest {
protected:
    CRuleSymbolTable table;
};

TEST(RuleSymbolHash, BucketOfANameFollowsTheShiftAndFoldHash) {
    // Each step takes the hash times 16 plus the next character: 97, then 97 * 16 + 98 = 1650,
    // then 1650 * 16 + 99 = 26499.
    EXPECT_EQ(CRuleSymbolTable::Hash("abc"), 25); // 26499 modulo 61
    EXPECT_EQ(CRuleSymbolTable::Hash(""), 0);
    // Long names keep folding their top bits back in and stay within range.
    EXPECT_LT(CRuleSymbolTable::Hash("CheckVerbAntecedentCheckVerbAntecedent"), 61);
    // Bytes above 7F must count as unsigned; read as signed characters they would give a different
    // sum. Here 3728 + 232 = 3960, and 3960 modulo 61 is 56.
    EXPECT_EQ(CRuleSymbolTable::Hash("\xE9\xE8"), ((0xE9u << 4) + 0xE8u) % 61);
}

TEST_F(RuleSymbolTableTest, PredefinedNamesCarryTheirKindAndNumber) {
    table.DefinePredefinedSymbols();
    struct Case {
        const char* name;
        uint16_t kind;
        int32_t value;
    } cases[] = {
        {"Question", kTokNodeAttr, 18},  // redefined: the punctuation type 63 is gone
        {"RefAttr", kTokRefAttr, 0},
        {"Phrasal", kTokVerbal, 1},
        {"PChild", kTokChild, 5},
        {"REDUCESETXXX", kTokProcedure, 1},
        {"AddObj", kTokAddObj, 97},
        {"MakeAdverb", kTokMake, 111},
        {"Delete", kTokUnitOp, 105},
        {"DOPron", kTokNodeLink, 31},
        {"CheckVerbAntecedent", kTokProcName, 304},
        {"SynthHour", kTokNodeAttr, 63},
        {"Audience", kTokSentenceAttr, 7},
        {"SX_Instument", kTokConstant, 1057},
        {"VerbFrameStage", kTokConstant, 8},
        {"PersInfinitive", kTokFormCode, 68},
        {"Unit", kTokFeature, 31},
        {"PProFeminine", kTokFeature, 5},
        {"IntensifierBar", kTokNodeTypeName, 153},
        {"P_Or", kTokPunctTypeName, -90},
        {"Ellipsis", kTokPunctTypeName, 1},
        // The part-of-speech names of the English string resources.
        {"Noun", kTokPartOfSpeech, 1},
        {"N", kTokPartOfSpeech, 1},
        {"PersonalPronoun", kTokPartOfSpeech, 14},
        {"NonGrammatical", kTokPartOfSpeech, 17},
        {"Qnt", kTokPartOfSpeech, 20},
        // Identifiers are case-sensitive.
        {"verbframe", kTokIdentifier, 0},
        {"VERBFRAME", kTokVerbFrame, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is read before the kind on purpose. For "verbframe", asking the kind first
        // would enter the name with kind 0, and its value would then be empty instead of its text.
        const CSymbolValue value = table.Value(c.name);
        EXPECT_EQ(table.Kind(c.name), c.kind);
        // An unknown name has no number, so the 0 in its row of the table is not compared.
        if (c.kind == kTokIdentifier) {
            EXPECT_EQ(value.Kind(), CSymbolValue::kText);
            EXPECT_EQ(Text(value.ToText()), c.name);
        } else {
            EXPECT_EQ(value.Kind(), CSymbolValue::kNumber);
            EXPECT_EQ(value.AsNumber(), c.value);
        }
    }
    // Codes 21 and above are not entered: "Note" (21) stays an identifier.
    EXPECT_EQ(table.Kind("Note"), kTokIdentifier);
}

TEST_F(RuleSymbolTableTest, UnknownNamesAreEnteredOnFirstSight) {
    // Looked up as the scanner does (value first), a name stays an identifier.
    EXPECT_EQ(table.Value("MyRules").Kind(), CSymbolValue::kText);
    // Asked twice because the second answer comes from the stored entry, and it must match the
    // first.
    EXPECT_EQ(table.Kind("MyRules"), kTokIdentifier);
    EXPECT_EQ(table.Kind("MyRules"), kTokIdentifier);
    EXPECT_EQ(Text(table.Value("MyRules").ToText()), "MyRules");

    // Asked only for its kind, a name is entered with kind 0.
    EXPECT_EQ(table.Kind("Other"), kTokIdentifier);
    // The first call answered identifier but stored kind 0, so the same question now has another
    // answer.
    EXPECT_EQ(table.Kind("Other"), 0);
    EXPECT_EQ(table.Value("Other").Kind(), CSymbolValue::kNone);
    EXPECT_EQ(table.Status(), 0);
}

TEST_F(RuleSymbolTableTest, PredefinitionRunsOncePerTable) {
    table.DefinePredefinedSymbols();
    // Replaces a predefined name, so that the repeated call below would be noticed if it entered
    // the names again: Tense would turn back into a node attribute with the value 2.
    table.Define("Tense", kTokIdentifier, CSymbolValue(int32_t(99)));
    table.DefinePredefinedSymbols();
    EXPECT_EQ(table.Kind("Tense"), kTokIdentifier);
    EXPECT_EQ(table.Value("Tense").AsNumber(), 99);

    // Another table is independent of this one.
    CRuleSymbolTable fresh;
    fresh.DefinePredefinedSymbols();
    EXPECT_EQ(fresh.Kind("Tense"), kTokNodeAttr);
    EXPECT_FALSE(fresh.Contains("MyRules"));
}

TEST(LowestBitIndex, NumbersTheLowestSetBit) {
    MessageCapture capture;
    EXPECT_EQ(LowestBitIndex(0x80000000u), 31);
    EXPECT_EQ(LowestBitIndex(0x00000001u), 0);
    // Hex 120 has bits 5 and 8 set; the lower one counts.
    EXPECT_EQ(LowestBitIndex(0x00000120u), 5);
    EXPECT_TRUE(MessageCapture::Messages().empty());
    // Zero has no set bit, yet the result is 0 just as for the value 1. The message is what tells
    // the two apart.
    EXPECT_EQ(LowestBitIndex(0), 0);
    EXPECT_EQ(MessageCapture::Messages(), std::vector<std::string>{"b()"});
}

TEST_F(RuleSymbolTableTest, InstalledAccessServesTheLanguageLayer) {
    // Fails if an earlier test in the same process left its access object installed.
    ASSERT_EQ(RuleSymbolAccess(), nullptr);
    InstallRuleSymbolAccess();
    CRuleSymbolAccess* symbols = RuleSymbolAccess();
    ASSERT_NE(symbols, nullptr);
    symbols->DefinePredefinedSymbols();
    EXPECT_EQ(symbols->Kind("Tense"), CRuleSymbolAccess::kNodeAttribute);
    EXPECT_EQ(symbols->ValueAsNumber("Tense"), 2);
    EXPECT_EQ(symbols->ValueAsAttrValue("TNS_Present"), CAttrValue(int32_t(1000)));
    // A name the table does not know reads as its own text.
    EXPECT_EQ(symbols->ValueAsAttrValue("haben"), CAttrValue(CStringDyn("haben")));
    EXPECT_EQ(symbols->Kind("haben"), CRuleSymbolAccess::kUnknownName);
    // Puts the global pointer back to null, which the first check of this test also expects.
    SetRuleSymbolAccess(nullptr);
}

} // namespace
