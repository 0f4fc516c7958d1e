// The built-in procedures reach the target language module through the
// target analyser and file and find antecedents in the run's referent table;
// the keyed rule sets of a stage run for the sentence's literal words.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AgreementKey.h"
#include "core/WordRecord.h"
#include "lang/PofSTable.h"
#include "langmods/GenerationVocabulary.h"
#include "langmods/tests/GenerationFixture.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/ParseNode.h"
#include "rules/OpcodeTable.h"
#include "rules/RelClauseItem.h"
#include "rules/RuleRunner.h"
#include "rules/tests/ClauseTestBed.h"
#include "rules/tests/RuleAssembler.h"
#include "rules/tests/RuleTestBed.h"

namespace {

// The value this attribute holds counts from one: the inflection test sets 2 and thereby names the
// word record stored at index 1.
constexpr uint16_t kWordRecordAttr = 45;

class ProcedureTest : public RuleRunTest {
protected:
    // The source analyser (1001) gets no module and the target one (1000) gets the English tables,
    // so an inflection that works must have gone through the target. A test that wants other
    // languages replaces the two analysers itself.
    void SetUp() override {
        // The module's tables are built and loaded before the rules store
        // takes the program folder over.
        m_english = std::make_unique<qztest::CModuleFixture>(1000, "english.txt");
        // A fatal failure here ends SetUp, and googletest then skips the test body, so no rule
        // runs against tables that did not load.
        ASSERT_EQ(m_english->Ref().Status(), 0);
        RuleRunTest::SetUp();
        auto* source = new CLexiconAnalyzer(1001);
        auto* target = new CLexiconAnalyzer(1000);
        // The module is set through the plain pointer, before the reference takes the analyser
        // over, because SetModule belongs to the test class.
        target->SetModule(m_english->Ref());
        m_source = CWordAnalyzerRef(source);
        m_target = CWordAnalyzerRef(target);
    }
    // Goes in the reverse order of SetUp: the base fixture first, then the module it was set up
    // after.
    void TearDown() override {
        RuleRunTest::TearDown();
        m_english.reset();
    }

    // The runner gets the analysers and the record as they stand at the call, so a test must
    // change m_source, m_target or m_record before it asks for a runner. The cache and the lookups
    // are passed by address and are shared by the runners of one test.
    std::unique_ptr<CRuleRunner> NewRunner() {
        return std::make_unique<CRuleRunner>(0, m_source, m_target, m_record, &m_cache, &m_lookups);
    }

    // Runs a procedure that calls the built-in at the root's last node.
    void RunProcedure(uint16_t procedure, const CNodeHandle& root) {
        CRuleAssembler a(kRuleSetProcedure);
        // The procedure number is an operand word of the call instruction, so the same
        // two-instruction rule set serves for any number.
        a.WithWord(kOpCallIntrinsic, procedure).Op(kOpReturn);
        AddRuleSet("main", a.Record());
        auto runner = NewRunner();
        EXPECT_TRUE(runner->Run(m_store.get(), "main", root, false));
        // This also holds for the case with number 305: a call to a procedure that does not exist
        // leaves the target empty but is not an error of the run.
        EXPECT_EQ(runner->Status(), 0);
    }

    std::unique_ptr<qztest::CModuleFixture> m_english;
    CWordAnalyzerRef m_source;
    CWordAnalyzerRef m_target;
    CTranslationRecord m_record;
};

TEST_F(ProcedureTest, InflectionGoesThroughTheModuleWithTheFixedAttributes) {
    struct TCase {
        const char* what;
        uint16_t procedure;
        const char* root;
        uint8_t pofs;
        uint8_t inflectionClass;
        bool fixed;
        const char* target;
    };
    // Each value comes once fixed and once not, which shows that the record's value counts only
    // when its flag is set: "house" with a fixed plural gives "houses", while the same plural
    // without the flag gives "house". For number 305 nothing writes the target word, so it reads
    // back as an empty text.
    const TCase cases[] = {
        {"a noun fixed to the plural", 300, "house", kPofSNoun, 1, true, "houses"},
        {"the same number not fixed", 300, "house", kPofSNoun, 1, false, "house"},
        {"a verb fixed to the past", 301, "walk", kPofSVerb, 1, true, "walked"},
        {"the same tense not fixed", 301, "walk", kPofSVerb, 1, false, "walks"},
        {"no procedure of that number", 305, "house", kPofSNoun, 1, true, ""},
    };
    for (const TCase& c : cases) {
        CWordRecord word;
        // Number and tense go into the same record whatever the part of speech, so the procedure
        // has to pick the one that applies: 300 must ignore the past tense and 301 the plural.
        word.SetTgtNumber(gen::kNUM_Plural, c.fixed);
        word.SetTgtTense(gen::kTNS_PastTense, c.fixed);
        // A fresh record for each case keeps the word records of the case before from being read
        // again.
        m_record = CTranslationRecord();
        ASSERT_TRUE(m_record.MakeUnique());
        // Index 0 holds a blank record. Were the attribute's 2 resolved to that slot, the fixed
        // plural and past would be missed and the first and third cases would fail.
        m_record.SetWordRecord(0, CWordRecord());
        m_record.SetWordRecord(1, word);
        CNodeHandle root = NewRootNode();
        CNodeHandle node = qztest::TargetWordNode(c.root, c.pofs, c.inflectionClass);
        node.SetAttr(CNodeRef(), kWordRecordAttr, CAttrValue(int32_t(2)));
        root.AppendChild(node);
        RunProcedure(c.procedure, root);
        EXPECT_EQ(qztest::TextAttr(node, gen::kTargetWord), c.target) << c.what;
    }
}

// A noun phrase whose primary word has the part of speech, with the
// agreement attributes on the phrase.
CNodeHandle Phrase(uint8_t pofs, int32_t person, int32_t number, int32_t gender, int32_t human) {
    CNodeWord word;
    word.SetLiteral("w", pofs, 0, "w", 1000, 1000);
    CNodeHandle phrase = clause::NewPhraseAround(clause::kNounPhrase, NewWordNode(word));
    // Zero stands for an open field, and its attribute is left unset instead of being set to zero.
    // The order here must match that of the ids below.
    const int32_t values[] = {person, number, gender, human};
    const uint16_t ids[] = {13, 3, 24, 46};
    for (int i = 0; i < 4; ++i)
        if (values[i] != 0)
            phrase.SetAttr(CNodeRef(), ids[i], CAttrValue(values[i]));
    return phrase;
}

// Reads the attributes 47 to 50 on the target side, where the search leaves person, number, gender
// and human of what it found. An attribute that was not set reads as 0, so four zeros mean that no
// antecedent was taken.
std::vector<int32_t> Antecedent(const CNodeHandle& node) {
    std::vector<int32_t> values;
    for (uint16_t id = 47; id <= 50; ++id)
        values.push_back(node.GetAttr(clause::TargetRef(), id).ToInt());
    return values;
}

TEST_F(ProcedureTest, NounPhrasesAreFiledAndFoundAsAntecedents) {
    using K = CAgreementKey;
    // One runner serves the whole test, since the referent table belongs to it: what procedure 302
    // files is there for the later searches by 303 and 304.
    auto runner = NewRunner();
    const CNodeHandle root = NewRootNode();
    const CNodeHandle mary = Phrase(kPofSNoun, K::kThirdPerson, K::kSingular, K::kFeminine, K::kHuman);
    const CNodeHandle friends = Phrase(kPofSNoun, K::kThirdPerson, K::kPlural, 0, K::kHuman);
    const CNodeHandle pronoun = Phrase(kPofSPersonalPronoun, K::kThirdPerson, K::kSingular, 0, 0);
    runner->CallIntrinsic(302, mary);
    runner->CallIntrinsic(302, friends);
    runner->CallIntrinsic(302, pronoun);  // no noun: not filed
    // A zero in the key leaves that field open, so third person singular is enough to reach Mary
    // although she was filed as feminine and human. The pronoun has the same person and number but
    // must not be the answer.
    EXPECT_EQ(runner->Referents().Find(K(K::kThirdPerson, K::kSingular, 0, 0)), mary);
    EXPECT_EQ(runner->Referents().Find(K(K::kThirdPerson, K::kPlural, 0, 0)), friends);

    // "she": the open fields come from Mary.
    const CNodeHandle she = Phrase(kPofSPersonalPronoun, K::kThirdPerson, K::kSingular, 0, 0);
    runner->CallIntrinsic(303, she);
    EXPECT_EQ(Antecedent(she),
              (std::vector<int32_t>{K::kThirdPerson, K::kSingular, K::kFeminine, K::kHuman}));

    // A person-less pronoun takes the person too; then the verb check of
    // its third-plural flag overwrites everything with the friends.
    const CNodeHandle they = Phrase(kPofSPersonalPronoun, 0, K::kPlural, 0, 0);
    // Attribute 39 is the third-plural flag; 34 and 38, used on the verb below, are those for
    // first and third singular.
    they.SetAttr(CNodeRef(), 39, CAttrValue(int32_t(gen::kTrue)));
    runner->CallIntrinsic(303, they);
    EXPECT_EQ(Antecedent(they), (std::vector<int32_t>{K::kThirdPerson, K::kPlural, 0, K::kHuman}));

    // A verb with the first-singular flag finds nobody: nothing is set.
    const CNodeHandle verb = Phrase(kPofSVerb, 0, 0, 0, 0);
    verb.SetAttr(CNodeRef(), 34, CAttrValue(int32_t(gen::kTrue)));
    runner->CallIntrinsic(304, verb);
    EXPECT_EQ(Antecedent(verb), (std::vector<int32_t>{0, 0, 0, 0}));
    // The flag 34 is still set here, so the search that fails for the first person must not keep
    // the one for flag 38 from running. Third singular then leads to Mary, and her four values are
    // copied.
    verb.SetAttr(CNodeRef(), 38, CAttrValue(int32_t(gen::kTrue)));
    runner->CallIntrinsic(304, verb);
    EXPECT_EQ(Antecedent(verb),
              (std::vector<int32_t>{K::kThirdPerson, K::kSingular, K::kFeminine, K::kHuman}));
}

TEST_F(ProcedureTest, ARunHandsTheFiledAntecedentsToTheRecord) {
    using K = CAgreementKey;
    CNodeHandle root = NewRootNode();
    const CNodeHandle mary = Phrase(kPofSNoun, K::kThirdPerson, K::kSingular, K::kFeminine, K::kHuman);
    // The built-in works at the root's last node, so the phrase to be filed has to be the last
    // child.
    root.AppendChild(mary);
    CRuleAssembler a(kRuleSetProcedure);
    a.WithWord(kOpCallIntrinsic, 302).Op(kOpReturn);
    AddRuleSet("main", a.Record());
    auto runner = NewRunner();
    EXPECT_TRUE(runner->Run(m_store.get(), "main", root, false));
    // The table is read from the record that the runner holds after the run. Person alone is
    // enough of a key here, as Mary is the one phrase filed.
    EXPECT_EQ(runner->Record().EndReferents().Find(K(K::kThirdPerson, 0, 0, 0)), mary);
}

TEST_F(ProcedureTest, MatchVerbTakesTheReflexiveMarkerOffThroughTheSourceModule) {
    // English source (with its module), Spanish target.
    auto* source = new CLexiconAnalyzer(1000);
    // Feature bit 7 is the one difference between the two verbs, and it decides whether "oneself"
    // may be taken off the frame's text.
    source->Add("wash", kPofSVerb, nullptr, 1u << 7);
    source->Add("read", kPofSVerb);
    source->SetModule(m_english->Ref());
    // Both analysers are replaced before ParseClause and NewRunner read them; the module now hangs
    // on the source side, because the marker is stripped there.
    m_source = CWordAnalyzerRef(source);
    m_target = CWordAnalyzerRef(new CLexiconAnalyzer(1001));
    // "wash oneself" loses its marker and then equals the verb "wash". "read oneself" keeps it, as
    // the verb lacks the feature, and does not match, while a text without a marker is compared as
    // it is.
    const struct {
        const char* verb;
        const char* text;
        bool matches;
    } cases[] = {
        {"wash", "wash oneself", true},
        {"read", "read oneself", false},
        {"read", "read", true},
        {"wash", "read", false},
    };
    for (const auto& c : cases) {
        CRuleAssembler a(kRuleSetVerbFrame);
        a.Op(kOpInitFrame).WithConst(kOpMatchVerb, a.Text(c.text));
        // The string node is added only when the match holds, since a failed match jumps over it;
        // both ways meet at "no", where the frame is finished. The type of the root's last child
        // therefore tells the outcome.
        a.Jump(kOpJumpIfFalse, "no").WithConst(kOpPushConstant, a.Text("yes")).Op(kOpAddStringNode);
        a.Label("no").Op(kOpFinishFrameRule).Op(kOpReturn);
        AddRuleSet("main", a.Record());
        CNodeHandle root =
            ParseClause(std::string("Statement(VerbPhrase(VerbBar(") + c.verb + ")))", m_source);
        auto runner = NewRunner();
        EXPECT_TRUE(runner->Run(m_store.get(), "main", root, false));
        EXPECT_EQ(root.LastChild().NodeType() == kNodeString, c.matches) << c.text;
    }
}

TEST_F(ProcedureTest, AddPunctuationInsertsTheMarkOfItsCode) {
    // The low byte of the code is the character: 0xFFA6 is what the char 0xA6 becomes when it is
    // sign-extended to 16 bits. Code 999 still inserts a punctuation node, but with an empty text.
    const struct {
        uint16_t code;
        const char* text;
    } cases[] = {{44, ","}, {63, "?"}, {0xFFA6, "\xA6"}, {999, ""}};
    for (const auto& c : cases) {
        CRuleAssembler a(kRuleSetProcedure);
        a.WithWord(kOpAddPunctuation, c.code).Op(kOpReturn);
        AddRuleSet("main", a.Record());
        CNodeHandle root = MakeSentence({"a"});
        auto runner = NewRunner();
        EXPECT_TRUE(runner->Run(m_store.get(), "main", root, false));
        ASSERT_EQ(root.LastChild().NodeType(), kNodePunct) << c.code;
        EXPECT_STREQ(root.LastChild().Text().c_str(), c.text) << c.code;
    }
}

// A word node whose source and target literals differ.
CNodeHandle Word(const char* source, const char* target) {
    CNodeWord word;
    // The two literals differ so that a key can match on one side only, which shows whether a
    // stage went by the source or the target word.
    word.SetLiteral(source, kPofSNoun, 0, target, 1000, 1001);
    CNodeHandle node = NewWordNode(word);
    node.SetAttr(CNodeRef(), 0, CAttrValue(CStringDyn(source)));
    return node;
}

TEST_F(ProcedureTest, KeyedRuleSetsRunForTheLiteralsOfTheStage) {
    // Each keyed rule set adds its name after the last node.
    for (const char* name : {"ka", "kx", "kb", "kc"}) {
        CRuleAssembler k(kRuleSetProcedure);
        k.WithConst(kOpPushConstant, k.Text(name)).Op(kOpAddStringNode).Op(kOpReturn);
        AddRuleSet(name, k.Record());
    }
    // Source literals key every stage but the final one, which takes the
    // target literals; kb is keyed twice and runs once. The names run from
    // the last to the first, each inserting right after c, and the caller
    // goes on last.
    ASSERT_EQ(m_store->AddKeyListItem("kb", "b", 3), 0);
    ASSERT_EQ(m_store->AddKeyListItem("kc", "c", 3), 0);
    ASSERT_EQ(m_store->AddKeyListItem("kb", "c", 3), 0);
    // Stage 4 has a key for both sides of the first word, source "a" and target "x". Only 'kx' may
    // appear, which shows that this stage reads the target.
    ASSERT_EQ(m_store->AddKeyListItem("ka", "a", 4), 0);
    ASSERT_EQ(m_store->AddKeyListItem("kx", "x", 4), 0);
    // In stage 3, c calls up kc and kb, and b calls up kb again. With kb counted once, kc inserts
    // after c, kb goes in before 'kc', and the caller's 'end' goes in before both. Stage 5 has no
    // keys, so only the caller's own node is added.
    const struct {
        uint16_t stage;
        const char* after;
    } cases[] = {
        {3, "a b c 'end' 'kb' 'kc'"},
        {4, "a b c 'end' 'kx'"},
        {5, "a b c 'end'"},
    };
    for (const auto& c : cases) {
        CRuleAssembler main(kRuleSetProcedure);
        main.WithWord(kOpCallKeyedRules, c.stage);
        main.WithConst(kOpPushConstant, main.Text("end")).Op(kOpAddStringNode).Op(kOpReturn);
        AddRuleSet("main", main.Record());
        CNodeHandle root = NewRootNode();
        root.AppendChild(Word("a", "x"));
        root.AppendChild(Word("b", "y"));
        root.AppendChild(Word("c", "z"));
        auto runner = NewRunner();
        EXPECT_TRUE(runner->Run(m_store.get(), "main", root, false)) << c.stage;
        EXPECT_EQ(TreeText(root), c.after) << c.stage;
        // The runner has to be gone before the count is taken; the count then shows that the
        // interpreters started for the keyed rule sets were released too.
        runner.reset();
        EXPECT_EQ(CRuleInterpreter::LiveCount(), 0u);
    }
}

}  // namespace
