// Rule sets built in the intermediate form, written by the code emitter and
// run by the interpreter over small trees.
#include "model/TranslationRecord.h"
#include "model/WordAnalyzerRef.h"
#include "rules/OpcodeTable.h"
#include "rules/RuleCompiler.h"
#include "rules/RuleRunner.h"
#include "rules/tests/RuleTestBed.h"
#include "rules/tests/RulesTestSupport.h"

#include <initializer_list>

namespace {

constexpr int16_t kWordAttr = 0;

// Builds one tuple; the sub-operand and the node reference, which these rule sets do not use, keep
// their defaults.
CTuple Op(uint8_t opcode, CPatternPath path = CPatternPath(), int16_t arg = 0,
          uint16_t constIndex = 0) {
    CTuple t;
    t.SetOpcode(opcode);
    t.SetPath(path);
    t.SetArg(arg);
    t.SetConstIndex(constIndex);
    return t;
}

// Carries a rule set from the intermediate form to a tree: Store compiles it and files the record
// under "main", then RunMain runs that record over the tree. Store has to come first, as the
// runner looks the rule set up by name.
class EmittedRunTest : public RuleRunTest {
protected:
    // Builds the rule set through the compiler and stores its record as "main".
    void Store(CRuleCompiler& compiler) {
        ASSERT_EQ(compiler.BuildTraversal(), 0);
        ASSERT_NE(compiler.CurrentEmitter(), nullptr);
        AddRuleSet("main", compiler.CurrentEmitter()->Serialize());
    }
    int16_t RunMain(const CNodeHandle& root) {
        // Debug level 0 and no progress callback, so the run goes straight through to its end.
        CRuleRunner runner(0, CWordAnalyzerRef(), CWordAnalyzerRef(), m_record, &m_cache,
                           &m_lookups, nullptr, 7);
        EXPECT_TRUE(runner.Run(m_store.get(), "main", root, false));
        return runner.Status();
    }
    CTranslationRecord m_record;
};

// The traversal starts at the last word. Nothing applies at d or c; at b the first rule groups b
// and c into a node of type 100; at a the second rule finds that group as its node 2 and wraps
// both in 101. Visiting from the left would reach a before the group existed.
TEST_F(EmittedRunTest, RightReduceGroupsWordsIntoPhrases) {
    CRuleCompiler compiler;
    ASSERT_TRUE(compiler.BeginIntermediate());
    CIntermediateRuleSet& rules = *compiler.Intermediate();
    rules.SetName("main");
    rules.SetKind(kRuleSetRightReduce);
    COperandPool& pool = rules.Operands();
    auto word = [&pool](const char* text) { return pool.InternConst(CAttrValue(CStringDyn(text))); };

    // <Word == "b"> <Word == "c"> ==> AddGroup(NounPhrase, 1, 2), 1 primary.
    CIntermediateRule group;
    group.number = 0;
    group.patterns.Append(Set({Op(kOpSynthEquals, Path({1}), kWordAttr, word("b")),
                               Op(kOpSynthEquals, Path({2}), kWordAttr, word("c"))}));
    // The order matters: the new group must exist before the cursor can descend into it, and the
    // moved nodes land where the cursor stands. The ascent leads back out before the primary node
    // is set.
    group.production = Set({Op(kOpAddGroup, CPatternPath(), 100), Op(kOpDescendInto),
                            Op(kOpMoveNode, Path({1})), Op(kOpMoveNode, Path({2})),
                            Op(kOpAscendToParent), Op(kOpSetPrimaryRef, Path({1}))});
    rules.AppendRule(group);

    // <Word == "a"> <NodeType NounPhrase> ==> AddGroup(101, 1, 2); the second
    // pattern never matches and falls through to the rule's end.
    CIntermediateRule outer;
    outer.number = 1;
    outer.patterns.Append(Set({Op(kOpSynthEquals, Path({1}), kWordAttr, word("zzz"))}));
    outer.patterns.Append(Set({Op(kOpSynthEquals, Path({1}), kWordAttr, word("a")),
                               Op(kOpGroupNode, Path({2}), 100)}));
    outer.production = Set({Op(kOpAddGroup, CPatternPath(), 101), Op(kOpDescendInto),
                            Op(kOpMoveNode, Path({1})), Op(kOpMoveNode, Path({2})),
                            Op(kOpAscendToParent)});
    rules.AppendRule(outer);
    Store(compiler);

    CNodeHandle root = MakeSentence({"a", "b", "c", "d"});
    EXPECT_EQ(RunMain(root), 0);
    EXPECT_EQ(TreeText(root), "[101: a [100: b c]] d");
    // The way down is 101, then its last child 100, whose primary node is path 1 of the first
    // rule, the word b.
    EXPECT_EQ(WordOf(root.FirstChild().LastChild().GetPrimaryNode()), "b");
}

// At the first x the negated test fails. At b the next word is x, so the variant with the optional
// node groups both. At c nothing follows, and only the variant without it can apply.
TEST_F(EmittedRunTest, NegatedTestsAndOptionalNodesRunAsWritten) {
    CRuleCompiler compiler;
    ASSERT_TRUE(compiler.BeginIntermediate());
    CIntermediateRuleSet& rules = *compiler.Intermediate();
    rules.SetName("main");
    rules.SetKind(kRuleSetTopTraverse);
    const uint16_t x = rules.Operands().InternConst(CAttrValue(CStringDyn("x")));

    // <WordNode && Word != "x"> [<Word == "x">] ==> a phrase of 1 and the
    // optional 2.
    // The optional node splits the rule into a variant with it and one without.
    CTupleSetList notX;
    notX.Append(Set({Op(kOpSynthEquals, Path({1}), kWordAttr, x)}));
    notX.Negate();
    CSymbolValue pattern(Op(kOpGroupNode, Path({1}), 50));
    pattern.AndAlternatives(notX);
    CTuple optional = Op(kOpSynthEquals, Path({2}), kWordAttr, x);
    pattern.AndTuple(optional);
    // Without this mark node 2 would be required, and c, the last word, could not match.
    pattern.MarkOptional(Path({2}), 1);
    CIntermediateRule rule;
    rule.patterns = pattern.AsAlternatives();
    // The move of node 2 belongs to the optional part. The variant without that node has to lose
    // it, since the emitter rejects a move of a node that no pattern matched.
    rule.production = Set({Op(kOpAddGroup, CPatternPath(), 100), Op(kOpDescendInto),
                           Op(kOpMoveNode, Path({1})), Op(kOpMoveNode, Path({2})),
                           Op(kOpEndOfOptional), Op(kOpAscendToParent)});
    rules.AppendRule(rule);
    Store(compiler);
    // The build splits the rule inside the rule set itself, so the one appended rule now counts as
    // two.
    EXPECT_EQ(rules.Count(), 2);

    CNodeHandle root = MakeSentence({"x", "b", "x", "c"});
    EXPECT_EQ(RunMain(root), 0);
    EXPECT_EQ(TreeText(root), "x [100: b x] [100: c]");
}

} // namespace
