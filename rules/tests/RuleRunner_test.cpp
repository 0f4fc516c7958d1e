// Assembled rule sets run over built trees through the runner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AgreementKey.h"
#include "core/Status.h"
#include "core/OutputMessage.h"
#include "model/NodeFactory.h"
#include "model/ParseNode.h"
#include "rules/OpcodeTable.h"
#include "rules/RuleRunner.h"
#include "rules/tests/RuleAssembler.h"
#include "rules/tests/RuleTestBed.h"

namespace {

std::vector<std::string> g_messages;
void Collect(const char* text) { g_messages.emplace_back(text); }

constexpr uint16_t kMark = 20;  // a free attribute the tests write

class RunnerTest : public RuleRunTest {
protected:
    void SetUp() override {
        RuleRunTest::SetUp();
        g_messages.clear();
        MessageOutputHook = Collect;
    }
    void TearDown() override {
        MessageOutputHook = nullptr;
        RuleRunTest::TearDown();
    }
    std::unique_ptr<CRuleRunner> NewRunner(uint8_t debugLevel = 0, TRuleProgress progress = nullptr) {
        return std::make_unique<CRuleRunner>(debugLevel, CWordAnalyzerRef(), CWordAnalyzerRef(),
                                             m_record, &m_cache, &m_lookups, progress, 7);
    }
    // Runs "main" over the root; the runner's status.
    int16_t RunMain(const CNodeHandle& root, bool expectTrue = true) {
        auto runner = NewRunner();
        EXPECT_EQ(runner->Run(m_store.get(), "main", root, false), expectTrue);
        return runner->Status();
    }
    CTranslationRecord m_record;
};

// One rule of a traversal block as the emitter lays it out: a pattern
// testing that the current node's Word is the text, then the production.
template <typename Production>
void WordRule(CRuleAssembler& a, uint16_t n, const char* word, Production production) {
    const std::string sn = std::to_string(n);
    a.WithWord(kOpBeginRule, n);
    a.PushAttr({}, 0, 0).WithConst(kOpPushConstant, a.Text(word)).Op(kOpCompareEqual);
    a.Jump(kOpJumpIfFalse, "PatternFail_" + sn);
    a.WithWord(kOpPushRuleAllowed, n).Jump(kOpJumpIfFalse, "RuleDone_" + sn);
    a.Jump(kOpJump, "RuleProduction_" + sn);
    a.Label("PatternFail_" + sn).Jump(kOpJump, "RuleDone_" + sn);
    a.Label("RuleProduction_" + sn);
    production(a);
    a.Op(kOpRuleSucceed).Label("RuleDone_" + sn);
}

// Sets the current node's Word to the text.
auto SetWord(const char* text) {
    return [text](CRuleAssembler& a) {
        a.WithConst(kOpPushConstant, a.Text(text)).SetAttrValue(0, 0);
    };
}

TEST_F(RunnerTest, ProcedureComputesWithTestsPushesComparesAndJumps) {
    // At the last node: mark = (Word == "c") ? 11 : 22, then its truth is
    // stored under mark + 1 through CompareNotEqual.
    CRuleAssembler a(kRuleSetProcedure);
    a.PushAttr({}, 0, 0).WithConst(kOpPushConstant, a.Text("c")).Op(kOpCompareEqual);
    a.Jump(kOpJumpIfTrue, "yes");
    a.WithConst(kOpPushConstant, a.Num(22)).Jump(kOpJump, "store");
    a.Label("yes").WithConst(kOpPushConstant, a.Num(11));
    a.Label("store").SetAttrValue(0, kMark);
    a.WithConst(kOpPushConstant, a.Num(1)).WithConst(kOpPushCValue, a.Num(2)).Op(kOpCompareNotEqual);
    a.SetAttrValue(0, kMark + 1).Op(kOpReturn);
    AddRuleSet("main", a.Record());

    CNodeHandle root = MakeSentence({"a", "b", "c"});
    EXPECT_EQ(RunMain(root), 0);
    EXPECT_EQ(root.LastChild().GetAttr(CNodeRef(), kMark).ToInt(), 11);
    EXPECT_EQ(root.LastChild().GetAttr(CNodeRef(), kMark + 1).ToInt(), 1);
    EXPECT_TRUE(root.FirstChild().GetAttr(CNodeRef(), kMark).IsEmpty());
}

struct TTestCase {
    const char* what;
    std::function<void(CRuleAssembler&)> test;  // pushes one truth value
    int expected;
};

TEST_F(RunnerTest, NodeTestsPushTheirTruth) {
    // The tree: a (p: x y) c; the procedure runs at c, the last node.
    CNodeRef toPhraseChild;
    toPhraseChild.path.Append(CNodePath::kStepChild, 0, 2);
    const std::vector<TTestCase> cases = {
        {"node at path exists", [](CRuleAssembler& a) { a.Op(kOpNodeExists).Path({1}); }, 1},
        {"no node right of the last", [](CRuleAssembler& a) { a.Op(kOpNodeExists).Path({2}); }, 0},
        {"group node type", [](CRuleAssembler& a) { a.TypeTest(kOpGroupNode, {}, 0, kNodeWord); }, 1},
        {"group node other type",
         [](CRuleAssembler& a) { a.TypeTest(kOpNotGroupNode, {}, 0, kNodeWord); }, 0},
        {"not group node without a node",
         [](CRuleAssembler& a) { a.TypeTest(kOpNotGroupNode, {3}, 0, kNodeWord); }, 0},
        {"group node through a reference path",
         [&](CRuleAssembler& a) { a.TypeTest(kOpGroupNode, {}, a.Ref(toPhraseChild), kNodeWord); }, 0},
        {"not has attribute of another root",
         [](CRuleAssembler& a) { a.Test(kOpNotHasAttr, {}, 0, kTestRoot, a.Text("x"), 0); }, 1},
        {"not has attribute of its root",
         [](CRuleAssembler& a) { a.Test(kOpNotHasAttr, {}, 0, kTestRoot, a.Text("c"), 0); }, 0},
        {"not is attribute of another root",
         [](CRuleAssembler& a) { a.Test(kOpNotIsAttr, {}, 0, kTestRoot, a.Text("x"), 0); }, 1},
        {"not has attribute without a node",
         [](CRuleAssembler& a) { a.Test(kOpNotHasAttr, {3}, 0, kTestRoot, a.Text("x"), 0); }, 0},
        {"child count of a word", [](CRuleAssembler& a) { a.Op(kOpChildCount).Path({}).Word(0); }, 1},
        {"child count without a node", [](CRuleAssembler& a) { a.Op(kOpChildCount).Path({4}).Word(0); }, 1},
        {"not child count without a node",
         [](CRuleAssembler& a) { a.Op(kOpNotChildCount).Path({4}).Word(1); }, 0},
        {"not child count", [](CRuleAssembler& a) { a.Op(kOpNotChildCount).Path({}).Word(1); }, 1},
        {"global equal", [](CRuleAssembler& a) { a.Op(kOpGlobalEqual).Word(3).Word(a.Num(5)); }, 1},
        {"not global equal", [](CRuleAssembler& a) { a.Op(kOpNotGlobalEqual).Word(3).Word(a.Num(5)); }, 0},
        {"global of another value", [](CRuleAssembler& a) { a.Op(kOpGlobalEqual).Word(3).Word(a.Num(6)); }, 0},
        {"rule allowed", [](CRuleAssembler& a) { a.WithWord(kOpPushRuleAllowed, 0); }, 1},
        {"text against number",
         [](CRuleAssembler& a) {
             a.WithConst(kOpPushConstant, a.Num(1)).WithConst(kOpPushConstant, a.Text("1")).Op(kOpCompareEqual);
         }, 0},
        {"two empty values",
         [](CRuleAssembler& a) { a.WithConst(kOpPushConstant, 0).PushAttr({5}, 0, 0).Op(kOpCompareEqual); }, 1},
        {"attribute of a missing node is empty",
         [](CRuleAssembler& a) { a.PushAttr({9}, 0, 0).WithConst(kOpPushConstant, 0).Op(kOpCompareEqual); }, 1},
    };
    for (const TTestCase& c : cases) {
        CRuleAssembler a(kRuleSetProcedure);
        c.test(a);
        a.SetAttrValue(0, kMark).Op(kOpReturn);
        AddRuleSet("main", a.Record());
        CNodeHandle root = MakeSentence({"a", "(", "x", "y", ")", "c"});
        root.SetSentenceAttr(3, CAttrValue(5));
        EXPECT_EQ(RunMain(root), 0) << c.what;
        EXPECT_EQ(root.LastChild().GetAttr(CNodeRef(), kMark).ToInt(), c.expected) << c.what;
    }
}

// A type test followed by a jump runs with the jump in one go (the truth
// never reaches the stack); the jump goes where the test's truth says.
TEST_F(RunnerTest, TypeTestsJumpOnTheirTruth) {
    // The tree: a (p: x y) c ","; the procedure runs at the comma.
    CNodeRef toChild;
    toChild.path.Append(CNodePath::kStepChild, 0, 1);
    CNodeRef toParent;
    toParent.path.Append(CNodePath::kStepParent, 0, 0);
    auto sentence = [] {
        CNodeHandle root = MakeSentence({"a", "(", "x", "y", ")", "c"});
        root.AppendChild(NewPunctNode(","));
        return root;
    };
    const uint16_t comma = sentence().LastChild().PunctType();
    struct Case {
        const char* what;
        uint8_t op;
        bool pastLast;  // the path leads past the last node, else to the comma
        const CNodeRef* ref;
        uint16_t type;
        bool truth;
    };
    const Case cases[] = {
        {"punctuation of its type", kOpPunctNode, false, nullptr, comma, true},
        {"punctuation of another type", kOpPunctNode, false, nullptr, uint16_t(comma + 1), false},
        {"not punctuation of its type", kOpNotPunctNode, false, nullptr, comma, false},
        {"node type", kOpGroupNode, false, nullptr, kNodePunct, true},
        {"not node type", kOpNotGroupNode, false, nullptr, kNodeWord, true},
        {"no node past the last", kOpGroupNode, true, nullptr, kNodePunct, false},
        {"not of a type without a node", kOpNotGroupNode, true, nullptr, kNodeWord, false},
        {"reference to a child it lacks", kOpNotGroupNode, false, &toChild, kNodeWord, false},
        {"reference to the parent", kOpGroupNode, false, &toParent, kNodeRoot, true},
    };
    for (uint8_t jump : {kOpJumpIfFalse, kOpJumpIfTrue}) {
        for (const Case& c : cases) {
            CRuleAssembler a(kRuleSetProcedure);
            const uint16_t ref = c.ref != nullptr ? a.Ref(*c.ref) : 0;
            if (c.pastLast)
                a.TypeTest(c.op, {2}, ref, c.type);
            else
                a.TypeTest(c.op, {}, ref, c.type);
            a.Jump(jump, "jumped");
            a.WithConst(kOpPushConstant, a.Num(1)).SetAttrValue(0, kMark).Op(kOpReturn);
            a.Label("jumped").WithConst(kOpPushConstant, a.Num(2)).SetAttrValue(0, kMark);
            a.Op(kOpReturn);
            AddRuleSet("main", a.Record());
            CNodeHandle root = sentence();
            EXPECT_EQ(RunMain(root), 0) << c.what;
            const bool jumped = c.truth == (jump == kOpJumpIfTrue);
            EXPECT_EQ(root.LastChild().GetAttr(CNodeRef(), kMark).ToInt(), jumped ? 2 : 1)
                << c.what << (jump == kOpJumpIfTrue ? " (jump if true)" : " (jump if false)");
        }
    }
}

// An attribute test followed by its jump asks the node its path leads to:
// the current node, a sibling after it, or a node below one.
TEST_F(RunnerTest, AttributeTestsReachTheirPathsNode) {
    struct Case {
        const char* what;
        bool deep;       // path {2, 2}, else {number}
        uint8_t number;
        const char* root;
        std::string marked;  // the nodes, in visiting order, where the test held
    };
    const Case cases[] = {
        {"the node itself", false, 1, "x", "x"},
        {"the node itself, number 0", false, 0, "c", "c"},
        {"the next sibling", false, 2, "c", "p"},
        {"two siblings on", false, 3, "c", "a"},
        {"past the last sibling", false, 4, "c", ""},
        {"a child of the next sibling", true, 2, "y", "a"},
    };
    for (const Case& c : cases) {
        CRuleAssembler a(kRuleSetDepthTraverse);
        const uint16_t text = a.Text(c.root);
        if (c.deep)
            a.Test(kOpHasAttr, {2, 2}, 0, kTestRoot, text, 0);
        else
            a.Test(kOpHasAttr, {c.number}, 0, kTestRoot, text, 0);
        a.Jump(kOpJumpIfFalse, "no");
        a.WithConst(kOpPushConstant, a.Num(1)).SetAttrValue(0, kMark);
        a.Label("no").Op(kOpReturn);
        AddRuleSet("main", a.Record());
        CNodeHandle root = MakeSentence({"a", "(", "x", "y", ")", "c"});
        EXPECT_EQ(RunMain(root), 0) << c.what;
        std::string marked;
        for (CNodeHandle n = root.FirstChild(); !n.IsEmpty(); n = n.NextSibling()) {
            for (CNodeHandle m : {n, n.FirstChild(), n.LastChild()}) {
                if (m.IsEmpty() || m.GetAttr(CNodeRef(), kMark).ToInt() != 1)
                    continue;
                const std::string name = m.NodeType() == kNodeWord ? WordOf(m) : "p";
                if (marked.find(name) == std::string::npos)
                    marked += name;
            }
        }
        EXPECT_EQ(marked, c.marked) << c.what;
    }
}

TEST_F(RunnerTest, JumpIfTrueTreatsTextAsFalse) {
    CRuleAssembler a(kRuleSetProcedure);
    a.WithConst(kOpPushConstant, a.Text("1")).Jump(kOpJumpIfTrue, "jumped");
    a.WithConst(kOpPushConstant, a.Text("fell")).SetAttrValue(0, kMark).Op(kOpReturn);
    a.Label("jumped").WithConst(kOpPushConstant, a.Text("jumped")).SetAttrValue(0, kMark).Op(kOpReturn);
    AddRuleSet("main", a.Record());
    CNodeHandle root = MakeSentence({"a"});
    EXPECT_EQ(RunMain(root), 0);
    EXPECT_EQ(root.FirstChild().GetAttr(CNodeRef(), kMark).ToText().c_str(), std::string("fell"));
}

// The names of the nodes at which each run of the code starts, by single
// steps of the debugger.
std::vector<std::string> Visits(CRuleRunner& runner) {
    std::vector<std::string> visits;
    for (int guard = 0; guard < 1000; ++guard) {
        const CRuleInterpreter* in = runner.Interpreter();
        if (in != nullptr && in->Pc() == in->Code()->EntryOffset())
            visits.push_back(WordOf(in->PatternCursor().Current()));
        if (runner.Execute(CRuleRunner::kSingleStep) != CRuleInterpreter::kSuspended)
            break;
    }
    return visits;
}

TEST_F(RunnerTest, TraversalsVisitTheirNodesInOrder) {
    struct TCase {
        uint8_t kind;
        std::vector<std::string> expected;
    };
    const std::vector<TCase> cases = {
        {kRuleSetDepthTraverse, {"a", "", "x", "y", "c"}},
        {kRuleSetVerbFrame, {"a", "", "x", "y", "c"}},
        {kRuleSetTopTraverse, {"a", "", "c"}},
        {kRuleSetRightReduce, {"c", "", "a"}},
        {kRuleSetProcedure, {"c"}},
        {kRuleSetStub, {"c"}},
    };
    for (const TCase& c : cases) {
        CRuleAssembler a(c.kind);
        a.WithWord(kOpBeginRule, 0).Op(kOpReturn);
        AddRuleSet("main", a.Record());
        CNodeHandle root = MakeSentence({"a", "(", "x", "y", ")", "c"});
        auto runner = NewRunner(2);
        ASSERT_TRUE(runner->Prepare(m_store.get(), "main", root, false));
        EXPECT_EQ(Visits(*runner), c.expected) << int(c.kind);
        EXPECT_EQ(runner->Status(), 0);
        EXPECT_EQ(runner->State(), CRuleRunner::kFinished);
    }
}

// A test asks the node the cursor stands on now: at each position of a
// traversal, and after a step that moved the cursor within a position.
TEST_F(RunnerTest, AttributeTestsAskTheNodeTheCursorStandsOnNow) {
    struct TCase {
        const char* what;
        std::function<void(CRuleAssembler&)> move;  // before the test
        std::vector<int> marks;                      // of the words a, b, c
    };
    const std::vector<TCase> cases = {
        {"at each position", [](CRuleAssembler&) {}, {0, 1, 0}},
        // Into the word's (missing) children and back up to the word.
        {"after moving down and up",
         [](CRuleAssembler& a) { a.Op(kOpDescendInto).Op(kOpAscendToParent); }, {0, 1, 0}},
        // Into the children of a word: there is no node there to test.
        {"after moving down", [](CRuleAssembler& a) { a.Op(kOpDescendInto); }, {0, 0, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        CRuleAssembler a(kRuleSetDepthTraverse);
        c.move(a);
        a.Test(kOpHasAttr, {1}, 0, kTestRoot, a.Text("b"), 0).Jump(kOpJumpIfFalse, "done");
        a.WithConst(kOpPushConstant, a.Num(1)).SetAttrValue(0, kMark);
        a.Label("done").Op(kOpReturn);
        AddRuleSet("main", a.Record());
        CNodeHandle root = MakeSentence({"a", "b", "c"});
        EXPECT_EQ(RunMain(root), 0);
        std::vector<int> marks;
        for (CNodeHandle n = root.FirstChild(); !n.IsEmpty(); n = n.NextSibling())
            marks.push_back(n.GetAttr(CNodeRef(), kMark).ToInt());
        EXPECT_EQ(marks, c.marks);
    }
}

TEST_F(RunnerTest, AfterAnAppliedRuleOnlyLaterRulesRunAtThatPosition) {
    // b -> B -> b -> done; were every rule eligible again the first two
    // would undo each other until the step limit.
    for (uint8_t kind : {kRuleSetDepthTraverse, kRuleSetTopTraverse}) {
        CRuleAssembler a(kind);
        WordRule(a, 0, "b", SetWord("B"));
        WordRule(a, 1, "B", SetWord("b"));
        WordRule(a, 2, "b", SetWord("done"));
        a.Op(kOpReturn);
        AddRuleSet("main", a.Record());
        CNodeHandle root = MakeSentence({"a", "b", "c", "b"});
        EXPECT_EQ(RunMain(root), 0) << int(kind);
        EXPECT_EQ(TreeText(root), "a done c done") << int(kind);
    }
}

TEST_F(RunnerTest, RightReduceGroupsAndRetriesAtThePosition) {
    // Rule 0 groups b c into a phrase at b; the code then tries again at
    // the phrase, and one position to the left rule 1 groups a with it.
    CRuleAssembler a(kRuleSetRightReduce);
    const uint16_t kb = a.Text("b");
    const uint16_t kc = a.Text("c");
    // Rule 0: Word at 1 is b and Word at 2 is c.
    a.WithWord(kOpBeginRule, 0);
    a.PushAttr({1}, 0, 0).WithConst(kOpPushConstant, kb).Op(kOpCompareEqual).Jump(kOpJumpIfFalse, "F0");
    a.PushAttr({2}, 0, 0).WithConst(kOpPushConstant, kc).Op(kOpCompareEqual).Jump(kOpJumpIfFalse, "F0");
    a.WithWord(kOpPushRuleAllowed, 0).Jump(kOpJumpIfFalse, "D0").Jump(kOpJump, "P0");
    a.Label("F0").Jump(kOpJump, "D0");
    a.Label("P0").Rack({2}, 1).Rack({1}, 0);
    a.WithWord(kOpAddGroup, 100).Op(kOpDescendInto).WithSlot(kOpMoveNode, 0).WithSlot(kOpMoveNode, 1);
    a.Op(kOpAscendToParent).WithSlot(kOpSetPrimaryRef, 0).Op(kOpRuleSucceed).Label("D0");
    // Rule 1: the node at 1 is a word "a" and the node at 2 a phrase.
    a.WithWord(kOpBeginRule, 1);
    a.PushAttr({1}, 0, 0).WithConst(kOpPushConstant, a.Text("a")).Op(kOpCompareEqual).Jump(kOpJumpIfFalse, "F1");
    a.TypeTest(kOpGroupNode, {2}, 0, 100).Jump(kOpJumpIfFalse, "F1");
    a.WithWord(kOpPushRuleAllowed, 1).Jump(kOpJumpIfFalse, "D1").Jump(kOpJump, "P1");
    a.Label("F1").Jump(kOpJump, "D1");
    a.Label("P1").Rack({2}, 1).Rack({1}, 0);
    a.WithWord(kOpAddGroup, 101).Op(kOpDescendInto).WithSlot(kOpMoveNode, 0).WithSlot(kOpMoveNode, 1);
    a.Op(kOpAscendToParent).Op(kOpRuleSucceed).Label("D1");
    a.Op(kOpReturn);
    AddRuleSet("main", a.Record());

    CNodeHandle root = MakeSentence({"a", "b", "c", "d"});
    EXPECT_EQ(RunMain(root), 0);
    EXPECT_EQ(TreeText(root), "[101: a [100: b c]] d");
    EXPECT_EQ(WordOf(root.FirstChild().LastChild().GetPrimaryNode()), "b");
}

TEST_F(RunnerTest, GroupingTakesEverySiblingOfALongSentence) {
    // At w0 all following siblings go into the node list and come back as
    // the children of a new phrase; the list grows past any fixed size.
    for (int count : {3, 33, 200}) {
        CRuleAssembler a(kRuleSetTopTraverse);
        WordRule(a, 0, "w0", [](CRuleAssembler& r) {
            r.Op(kOpDefAllGroup).Path({2}).Byte(0);
            r.WithWord(kOpAddGroup, 100).Op(kOpDescendInto).Op(kOpMoveAllGroup).Byte(0);
            r.Op(kOpAscendToParent);
        });
        a.Op(kOpReturn);
        AddRuleSet("main", a.Record());
        std::vector<std::string> words;
        std::string expected = "w0 [100:";
        for (int i = 0; i < count; ++i) {
            words.push_back("w" + std::to_string(i));
            if (i > 0)
                expected += " w" + std::to_string(i);
        }
        expected += "]";
        CNodeHandle root = MakeSentence(words);
        EXPECT_EQ(RunMain(root), 0) << count;
        EXPECT_EQ(TreeText(root), expected) << count;
        EXPECT_EQ(CRuleInterpreter::LiveCount(), 0u) << count;
    }
}

TEST_F(RunnerTest, ANodeNeverTakesItselfOrAnAncestorAsReferent) {
    // The procedure stands on the phrase P; it is racked into slot 0 and put
    // back, so slot 0 holds the node under the cursor. P is refused as its
    // own referent, and inside P a new phrase G refuses P as referent and as
    // primary node.
    CRuleAssembler a(kRuleSetProcedure);
    a.Rack({1}, 0).WithSlot(kOpMoveNode, 0).WithSlot(kOpAddReference, 0);
    a.Op(kOpDescendInto).WithWord(kOpAddGroup, 100);
    a.WithSlot(kOpAddReference, 0).WithSlot(kOpSetPrimaryRef, 0).Op(kOpReturn);
    AddRuleSet("main", a.Record());
    CNodeHandle root = MakeSentence({"(", "x", "y", ")"});
    EXPECT_EQ(RunMain(root), 0);
    EXPECT_EQ(TreeText(root), "[100: x [100: ] y]");
    const CNodeHandle group = root.FirstChild().FirstChild().NextSibling();
    ASSERT_EQ(group.NodeType(), 100);
    EXPECT_TRUE(group.GetPrimaryNode().IsEmpty());
    // A referent loop would keep the tree alive after the root goes; the
    // leak check of the sanitizer build sees it.
}

TEST_F(RunnerTest, CallsRunTheCalledRuleSetAndComeBack) {
    // main marks the node 1; sub turns 1 into 11; back in main 11 becomes
    // 111. Each step checks the value the step before left.
    CRuleAssembler sub(kRuleSetProcedure);
    sub.PushAttr({}, 0, kMark).WithConst(kOpPushConstant, sub.Num(1)).Op(kOpCompareEqual);
    sub.Jump(kOpJumpIfFalse, "end").WithConst(kOpPushConstant, sub.Num(11)).SetAttrValue(0, kMark);
    sub.Label("end").Op(kOpReturn);
    AddRuleSet("sub", sub.Record());
    CRuleAssembler main(kRuleSetProcedure);
    main.WithConst(kOpPushConstant, main.Num(1)).SetAttrValue(0, kMark);
    main.WithConst(kOpCall, main.Text("sub"));
    main.PushAttr({}, 0, kMark).WithConst(kOpPushConstant, main.Num(11)).Op(kOpCompareEqual);
    main.Jump(kOpJumpIfFalse, "end").WithConst(kOpPushConstant, main.Num(111)).SetAttrValue(0, kMark);
    main.Label("end").Op(kOpReturn);
    AddRuleSet("main", main.Record());

    CNodeHandle root = MakeSentence({"a", "b"});
    EXPECT_EQ(RunMain(root), 0);
    EXPECT_EQ(root.LastChild().GetAttr(CNodeRef(), kMark).ToInt(), 111);
    EXPECT_EQ(CRuleInterpreter::LiveCount(), 0u);

    // The second run takes both rule sets from the cache.
    const int adds = m_cache.adds;
    EXPECT_EQ(adds, 2);
    CNodeHandle again = MakeSentence({"z"});
    EXPECT_EQ(RunMain(again), 0);
    EXPECT_EQ(m_cache.adds, adds);
    EXPECT_EQ(again.LastChild().GetAttr(CNodeRef(), kMark).ToInt(), 111);
}

// A called rule set the store lacks, and one whose source was saved but
// never compiled (the rule editor's Save without Compile): each ends the
// run, and the message says which of the two it is.
TEST_F(RunnerTest, AMissingRuleSetEndsTheRunWith5001) {
    ASSERT_EQ(m_store->AddRuleSet("G", "saved", "<HasAttr Noun> ==> <1>;", 1), 0);
    const struct {
        const char* called;
        const char* message;
    } cases[] = {
        {"nowhere", "Ruleset not found: nowhere"},
        {"saved", "Ruleset not compiled: saved"},
    };
    for (const auto& c : cases) {
        g_messages.clear();
        CRuleAssembler main(kRuleSetProcedure);
        main.WithConst(kOpCall, main.Text(c.called)).Op(kOpReturn);
        AddRuleSet("main", main.Record());
        CNodeHandle root = MakeSentence({"a"});
        EXPECT_EQ(RunMain(root, false), qzstatus::kRuleSetNotFound) << c.called;
        EXPECT_EQ(g_messages, std::vector<std::string>{c.message});
    }
    CNodeHandle root = MakeSentence({"a"});

    auto runner = NewRunner();
    EXPECT_FALSE(runner->Prepare(m_store.get(), "absent", root, false));
    EXPECT_EQ(runner->Status(), qzstatus::kRuleSetNotFound);
    EXPECT_EQ(runner->State(), CRuleRunner::kIdle);
}

TEST_F(RunnerTest, ADamagedOrUnsupportedRecordIsRefusedAndNeverCached) {
    struct TCase {
        const char* what;
        CBlockDyn record;
    };
    const std::vector<TCase> cases = {
        {"jump past the code", RawRecord(kRuleSetProcedure, "", 0, {0, 0, 0, 0}, 4, {kOpJump, 9, 0, kOpReturn})},
        {"bytes over", RawRecord(kRuleSetProcedure, "", 0, {0, 0, 0, 0}, 1, {kOpReturn, 0})},
        {"left traversal", RawRecord(kRuleSetLeftTraverse, "", 0, {0, 0, 0, 0}, 1, {kOpReturn})},
        {"kind 18", RawRecord(18, "", 0, {0, 0, 0, 0}, 1, {kOpReturn})},
    };
    for (const TCase& c : cases) {
        AddRuleSet("main", c.record);
        CNodeHandle root = MakeSentence({"a"});
        auto runner = NewRunner();
        EXPECT_FALSE(runner->Run(m_store.get(), "main", root, false)) << c.what;
        EXPECT_EQ(runner->Status(), CRuleInterpreter::kUnsupported) << c.what;
        EXPECT_EQ(runner->State(), CRuleRunner::kIdle) << c.what;
        EXPECT_EQ(m_cache.adds, 0) << c.what;
    }
}

TEST_F(RunnerTest, RunTimeFaultsEndTheRunWithAnError) {
    struct TCase {
        const char* what;
        std::function<void(CRuleAssembler&)> code;
    };
    const std::vector<TCase> cases = {
        {"pop from an empty stack", [](CRuleAssembler& a) { a.Jump(kOpJumpIfTrue, "end"); }},
        {"sixth value", [](CRuleAssembler& a) {
             for (int i = 0; i < 6; ++i)
                 a.WithConst(kOpPushConstant, a.Num(i));
         }},
        {"compare with one value", [](CRuleAssembler& a) {
             a.WithConst(kOpPushConstant, a.Num(1)).Op(kOpCompareEqual);
         }},
        // The test's truth has no room, even though a jump takes it at once.
        {"test on a full stack", [](CRuleAssembler& a) {
             for (int i = 0; i < 5; ++i)
                 a.WithConst(kOpPushConstant, a.Num(i));
             a.Test(kOpHasAttr, {1}, 0, kTestPofS, 0, 0).Jump(kOpJumpIfTrue, "end");
         }},
        {"rule mark on a full stack", [](CRuleAssembler& a) {
             for (int i = 0; i < 5; ++i)
                 a.WithConst(kOpPushConstant, a.Num(i));
             a.WithWord(kOpPushRuleAllowed, 0).Jump(kOpJumpIfFalse, "end");
         }},
        // The jump goes to the last byte, a one-byte instruction after
        // which the code ends without a Return.
        {"code that runs off its end", [](CRuleAssembler& a) {
             a.Jump(kOpJump, "last").Label("last").Op(kOpDescendInto);
         }},
        // The same past a rule mark and past a test without its jump, which
        // the loop runs without going through the general step.
        {"code that runs off its end after a rule mark", [](CRuleAssembler& a) {
             a.Jump(kOpJump, "last").Label("last").WithWord(kOpBeginRule, 1);
         }},
        {"code that runs off its end after a test", [](CRuleAssembler& a) {
             a.Jump(kOpJump, "last").Label("last").Test(kOpHasAttr, {1}, 0, kTestPofS, 0, 0);
         }},
        {"self-calling rule set", [](CRuleAssembler& a) { a.WithConst(kOpCall, a.Text("main")); }},
    };
    std::vector<std::string> words;
    for (int i = 0; i < 40; ++i)
        words.push_back("w" + std::to_string(i));
    for (const TCase& c : cases) {
        CRuleAssembler a(kRuleSetTopTraverse);
        c.code(a);
        if (a.LabelAt("last") == 0xFFFF)
            a.Label("end").Op(kOpReturn);
        AddRuleSet("main", a.Record());
        CNodeHandle root = MakeSentence(words);
        EXPECT_EQ(RunMain(root, false), CRuleInterpreter::kBadCode) << c.what;
        EXPECT_EQ(CRuleInterpreter::LiveCount(), 0u) << c.what;
    }
}

TEST_F(RunnerTest, StepLimitEndsARunThatNeverFinishesAndProgressIsReported) {
    static int calls = 0;
    static int32_t lastArg = 0;
    struct TCase {
        const char* what;
        std::function<void(CRuleAssembler&)> loop;
    };
    // A jump alone, and a test with the jump on its truth, which the loop
    // runs together: every instruction still counts one step. The limit
    // falls on the jump, or (after a rule mark in front) on the test, whose
    // jump then never runs.
    const std::vector<TCase> cases = {
        {"jump", [](CRuleAssembler& a) { a.Label("loop").Jump(kOpJump, "loop"); }},
        {"test and jump", [](CRuleAssembler& a) {
             a.Label("loop").Test(kOpHasAttr, {1}, 0, kTestPofS, 0, 0).Jump(kOpJumpIfTrue, "loop");
         }},
        {"rule mark, then test and jump", [](CRuleAssembler& a) {
             a.WithWord(kOpBeginRule, 1);
             a.Label("loop").Test(kOpHasAttr, {1}, 0, kTestPofS, 0, 0).Jump(kOpJumpIfTrue, "loop");
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        calls = 0;
        g_messages.clear();
        CRuleAssembler a(kRuleSetProcedure);
        c.loop(a);
        AddRuleSet("main", a.Record());
        CNodeHandle root = MakeSentence({"a"});
        auto runner = NewRunner(0, [](int32_t arg) {
            ++calls;
            lastArg = arg;
        });
        EXPECT_FALSE(runner->Run(m_store.get(), "main", root, false));
        EXPECT_EQ(runner->Status(), qzstatus::kStepLimit);
        EXPECT_EQ(g_messages,
                  std::vector<std::string>{"Engine could not finish translation of sentence"});
        int expected = 0;
        for (uint32_t n = 1; n <= runner->StepLimit(); ++n)
            expected += (n & 0x5FF) == 0;
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(lastArg, 7);
        ASSERT_NE(runner->Interpreter(), nullptr);
        EXPECT_EQ(runner->Interpreter()->Steps(), runner->StepLimit());
        EXPECT_STREQ(runner->StatusText().c_str(), "Finished");
    }
}

// A test and the jump on its truth: run freely the loop takes the jump at
// once, stepped the truth shows on the stack in between; either way each is
// one step and the jump goes where the truth sends it.
TEST_F(RunnerTest, AnAttributeTestAndTheJumpOnItsTruthAreTwoSteps) {
    struct TCase {
        uint8_t test;
        const char* root;
        uint8_t jump;
        int mark;  // 2 when the jump is taken
    };
    const std::vector<TCase> cases = {
        {kOpHasAttr, "a", kOpJumpIfTrue, 2},    {kOpHasAttr, "a", kOpJumpIfFalse, 1},
        {kOpHasAttr, "b", kOpJumpIfTrue, 1},    {kOpIsAttr, "a", kOpJumpIfFalse, 1},
        {kOpIsAttr, "b", kOpJumpIfFalse, 2},    {kOpNotHasAttr, "a", kOpJumpIfTrue, 1},
        {kOpNotHasAttr, "b", kOpJumpIfTrue, 2}, {kOpNotIsAttr, "b", kOpJumpIfFalse, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " " + std::to_string(c.test) + " " +
                     std::to_string(c.jump));
        CRuleAssembler a(kRuleSetProcedure, "main");
        a.Test(c.test, {1}, 0, kTestRoot, a.Text(c.root), 0).Jump(c.jump, "taken");
        a.WithConst(kOpPushConstant, a.Num(1)).SetAttrValue(0, kMark).Op(kOpReturn);
        a.Label("taken").WithConst(kOpPushConstant, a.Num(2)).SetAttrValue(0, kMark);
        a.Op(kOpReturn);
        AddRuleSet("main", a.Record());

        CNodeHandle root = MakeSentence({"a"});
        auto free = NewRunner(0);
        EXPECT_TRUE(free->Run(m_store.get(), "main", root, false));
        EXPECT_EQ(root.FirstChild().GetAttr(CNodeRef(), kMark).ToInt(), c.mark);
        ASSERT_NE(free->Interpreter(), nullptr);
        EXPECT_EQ(free->Interpreter()->Steps(), 5u);

        CNodeHandle stepped = MakeSentence({"a"});
        auto runner = NewRunner(2);
        ASSERT_TRUE(runner->Prepare(m_store.get(), "main", stepped, false));
        // The first step runs the test alone.
        EXPECT_EQ(runner->Execute(CRuleRunner::kSingleStep), CRuleInterpreter::kSuspended);
        const CRuleInterpreter* in = runner->Interpreter();
        ASSERT_NE(in, nullptr);
        ASSERT_EQ(in->Depth(), 1);
        const bool truth = (c.mark == 2) == (c.jump == kOpJumpIfTrue);
        EXPECT_EQ(in->Value(0), CAttrValue(int32_t(truth ? 1 : 0)));
        int steps = 1;
        while (runner->Execute(CRuleRunner::kSingleStep) == CRuleInterpreter::kSuspended)
            ASSERT_LT(++steps, 10);
        // The call that ends the run runs the Return.
        EXPECT_EQ(steps + 1, 5);
        EXPECT_EQ(stepped.FirstChild().GetAttr(CNodeRef(), kMark).ToInt(), c.mark);
    }
}

// A long sentence of ordinary words takes steps in proportion to its
// length: the limit grows with the sentence's tree, so such a sentence is not
// taken for a runaway, and a runaway run over it still ends.
TEST_F(RunnerTest, StepLimitGrowsWithTheSentence) {
    CRuleAssembler a(kRuleSetProcedure);
    a.Label("loop").Jump(kOpJump, "loop");
    AddRuleSet("main", a.Record());
    uint32_t shortLimit = 0;
    for (size_t words : {size_t(1), size_t(400)}) {
        SCOPED_TRACE(words);
        CNodeHandle root = MakeSentence(std::vector<std::string>(words, "w"));
        auto runner = NewRunner(0);
        EXPECT_FALSE(runner->Run(m_store.get(), "main", root, false));
        EXPECT_EQ(runner->Status(), CRuleInterpreter::kStepLimitReached);
        EXPECT_GE(runner->StepLimit(), CRuleInterpreter::kStepLimit +
                                           words * CRuleInterpreter::kStepsPerNode);
        if (words == 1) shortLimit = runner->StepLimit();
        else EXPECT_GE(runner->StepLimit() - shortLimit, 399 * CRuleInterpreter::kStepsPerNode);
    }
}

TEST_F(RunnerTest, SingleStepsSuspendAfterEachInstructionWithStatusText) {
    CRuleAssembler a(kRuleSetProcedure, "main");
    a.WithWord(kOpBeginRule, 4).WithConst(kOpPushConstant, a.Num(0));
    a.WithConst(kOpPushConstant, a.Text("w")).Op(kOpReturn);
    AddRuleSet("main", a.Record());
    CNodeHandle root = MakeSentence({"a"});
    auto runner = NewRunner(2);
    EXPECT_STREQ(runner->StatusText().c_str(), "At Start");
    EXPECT_EQ(runner->Execute(CRuleRunner::kSingleStep), CRuleInterpreter::kEnded);  // not prepared
    ASSERT_TRUE(runner->Prepare(m_store.get(), "main", root, false));
    EXPECT_EQ(std::string(runner->StatusText().c_str()),
              "Ruleset: main        Rule #0\nBeginRule()");
    EXPECT_EQ(runner->Execute(CRuleRunner::kSingleStep), CRuleInterpreter::kSuspended);
    EXPECT_EQ(runner->Execute(CRuleRunner::kSingleStep), CRuleInterpreter::kSuspended);
    EXPECT_EQ(std::string(runner->StatusText().c_str()),
              "Ruleset: main        Rule #4\nPushConstant(w)      0 (False)");
    EXPECT_EQ(runner->Execute(CRuleRunner::kSingleStep), CRuleInterpreter::kSuspended);
    EXPECT_EQ(std::string(runner->StatusText().c_str()),
              "Ruleset: main        Rule #4          Stack: w\nReturn      0 (False)");
    EXPECT_EQ(runner->Execute(CRuleRunner::kSingleStep), CRuleInterpreter::kEnded);
    EXPECT_STREQ(runner->StatusText().c_str(), "Finished");
    EXPECT_EQ(runner->Execute(CRuleRunner::kSingleStep), CRuleInterpreter::kEnded);

    // Without debug level 2 single-step mode does not stop.
    auto free = NewRunner(0);
    ASSERT_TRUE(free->Prepare(m_store.get(), "main", MakeSentence({"a"}), false));
    EXPECT_EQ(free->Execute(CRuleRunner::kSingleStep), CRuleInterpreter::kEnded);
}

TEST_F(RunnerTest, ABreakPointStopsAtTheFirstInstructionOfTheCalledRuleSet) {
    CRuleAssembler sub(kRuleSetProcedure, "sub");
    sub.WithWord(kOpBeginRule, 9).Op(kOpReturn);
    AddRuleSet("sub", sub.Record());
    CRuleAssembler main(kRuleSetProcedure, "main");
    main.WithConst(kOpCall, main.Text("sub")).Op(kOpReturn);
    AddRuleSet("main", main.Record());
    auto runner = NewRunner(2);
    runner->BreakPoint() = "sub";
    ASSERT_TRUE(runner->Prepare(m_store.get(), "main", MakeSentence({"a"}), false));
    EXPECT_EQ(runner->Execute(CRuleRunner::kRunFree), CRuleInterpreter::kSuspended);
    EXPECT_STREQ(runner->Interpreter()->Name().c_str(), "sub");
    EXPECT_EQ(runner->Interpreter()->Pc(), 0);
    EXPECT_EQ(runner->Mode(), CRuleRunner::kSingleStep);
    // Deleting the runner now frees the called interpreter and its caller.
    EXPECT_EQ(CRuleInterpreter::LiveCount(), 2u);
    runner.reset();
    EXPECT_EQ(CRuleInterpreter::LiveCount(), 0u);
}

TEST_F(RunnerTest, StopAfterSuccessEndsAtTheFirstAppliedRule) {
    CRuleAssembler a(kRuleSetTopTraverse);
    WordRule(a, 0, "b", SetWord("B"));
    a.Op(kOpReturn);
    AddRuleSet("main", a.Record());
    CNodeHandle root = MakeSentence({"b", "b"});
    auto runner = NewRunner();
    EXPECT_TRUE(runner->Run(m_store.get(), "main", root, true));
    EXPECT_EQ(runner->State(), CRuleRunner::kDone);
    EXPECT_EQ(TreeText(root), "B b");
}

TEST_F(RunnerTest, ACleanRunHandsTheReferentsToTheRecord) {
    CRuleAssembler a(kRuleSetProcedure);
    a.Op(kOpReturn);
    AddRuleSet("main", a.Record());
    CNodeHandle root = MakeSentence({"a"});
    CReferentTable start;
    const CAgreementKey key{3, 1, 0, 0};
    start.Store(key, root.FirstChild());
    ASSERT_TRUE(m_record.MakeUnique());
    m_record.SetStartReferents(start);
    auto runner = NewRunner();
    EXPECT_TRUE(runner->Run(m_store.get(), "main", root, false));
    EXPECT_EQ(runner->State(), CRuleRunner::kDone);
    EXPECT_EQ(runner->Record().EndReferents().Find(key), root.FirstChild());
    EXPECT_FALSE(runner->Finish());
}

TEST_F(RunnerTest, PrepareRefusesBadArguments) {
    CRuleAssembler a(kRuleSetProcedure);
    a.Op(kOpReturn);
    AddRuleSet("main", a.Record());
    CNodeHandle root = MakeSentence({"a"});
    struct TCase {
        const char* what;
        CRuleStore* store;
        const char* name;
        CNodeHandle root;
    };
    const std::vector<TCase> cases = {
        {"no store", nullptr, "main", root},
        {"empty name", m_store.get(), "", root},
        {"no root", m_store.get(), "main", CNodeHandle()},
    };
    for (const TCase& c : cases) {
        auto runner = NewRunner();
        EXPECT_FALSE(runner->Prepare(c.store, c.name, c.root, false)) << c.what;
        EXPECT_EQ(runner->Status(), CRuleRunner::kBadPreparation) << c.what;
        EXPECT_EQ(runner->State(), CRuleRunner::kIdle) << c.what;
        EXPECT_EQ(runner->Root(), c.root) << c.what;
    }
    auto runner = NewRunner();
    ASSERT_TRUE(runner->Prepare(m_store.get(), "main", root, false));
    EXPECT_FALSE(runner->Prepare(m_store.get(), "main", root, false));
    EXPECT_EQ(runner->Status(), CRuleRunner::kBadPreparation);
}

}  // namespace
