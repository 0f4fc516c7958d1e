/*
 * Feeds hand-made tuples to the code emitter and compares what it writes with bytes worked out by
 * hand. Tuples are gathered into rules and rule sets, an Emit call turns them into code, and
 * Serialize fills in the jump targets and packs kind, name, operand tables and code into a record,
 * which is often loaded back as a check. Emitters number their pattern-failure labels from a
 * counter passed in by reference, so the numbers can run on from one emitter to the next. The last
 * tests drive the same steps through the compiler.
 */
#include "rules/RuleEmitter.h"

#include "core/Status.h"
#include "model/NodeRef.h"
#include "rules/ByteCode.h"
#include "rules/OpcodeTable.h"
#include "rules/RuleCompiler.h"
#include "rules/tests/RulesTestSupport.h"

#include <initializer_list>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a tuple with its operands in the order most tests need them; index 0 for the constant or
// the reference stands for none.
CTuple Op(uint8_t opcode, CPatternPath path = CPatternPath(), int16_t arg = 0,
          uint16_t constIndex = 0, uint16_t sub = 0, uint16_t refIndex = 0) {
    CTuple t;
    t.SetOpcode(opcode);
    t.SetPath(path);
    t.SetArg(arg);
    t.SetConstIndex(constIndex);
    t.SetSub(sub);
    t.SetRefIndex(refIndex);
    return t;
}

CIntermediateRule Rule(std::initializer_list<CTupleSet> patterns, CTupleSet production = {}) {
    CIntermediateRule rule;
    for (const CTupleSet& p : patterns) rule.patterns.Append(p);
    rule.production = production;
    return rule;
}

// Copies the code as it stands in the emitter. Before Serialize the jump operands in it are still
// unresolved.
Bytes Code(const CRuleEmitterBase& emitter) {
    return Bytes(emitter.Code(), emitter.Code() + emitter.CodeLength());
}

Bytes RecordBytes(const CBlockDyn& block) {
    const auto* data = reinterpret_cast<const uint8_t*>(block.Data());
    return Bytes(data, data + block.Length());
}

// The record loaded back as the interpreter loads it.
Bytes LoadedCode(const CBlockDyn& record) {
    CRuleEmitterBase loaded;
    EXPECT_TRUE(loaded.Load(record));
    return Code(loaded);
}

// The emitter holds the counter by reference, so a test can preset it after construction and read
// from it how many patterns were numbered.
class RuleEmitterTest : public ::testing::Test {
protected:
    uint16_t failures = 0;
    CRuleEmitter emitter{failures};
};

// Shows the record layout on the smallest case: the kind 12, the name with its closing zero, the
// entry offset 0, the table length 4, four bytes of empty tables, the code length 1 and the single
// Return. Words are stored low byte first.
TEST_F(RuleEmitterTest, EmptyTraversalIsOneReturn) {
    CIntermediateRuleSet rules;
    emitter.SetKind(kRuleSetDepthTraverse);
    emitter.SetName("XXX");
    emitter.EmitBlock(rules);
    const CBlockDyn record = emitter.Serialize();
    EXPECT_EQ(RecordBytes(record),
              (Bytes{12, 'X', 'X', 'X', 0, 0, 0, 4, 0, 0, 0, 0, 0, 1, 0, 0xC1}));
    EXPECT_EQ(LoadedCode(record), Bytes{0xC1});
}

// The jumps carry offsets from the start of the code. A failed test goes to 26 and from there to
// 34, past the production. A passed test asks at 17 whether the rule may apply and then reaches
// the production at 29, which racks node 1 into slot 0 before it reports success.
TEST_F(RuleEmitterTest, OneRuleWithOneTestMatchesTheHandDerivedCode) {
    CIntermediateRuleSet rules;
    rules.AppendRule(Rule({Set({Op(kOpHasAttr, Path({1}), 144, 0, 1)})}));
    emitter.SetKind(kRuleSetTopTraverse);
    emitter.EmitBlock(rules);
    const CBlockDyn record = emitter.Serialize();
    const Bytes code = {
        0xD9, 0, 0,                               //  0 BeginRule 0
        0x11, 1, 1, 0, 0, 0x90, 0, 0, 0, 1, 0,    //  3 HasAttr path 1, Noun
        0xBF, 26, 0,                              // 14 JumpIfFalse PatternFail_0
        0xD3, 0, 0,                               // 17 PushRuleAllowed 0
        0xBF, 34, 0,                              // 20 JumpIfFalse RuleDone_0
        0xBD, 29, 0,                              // 23 Jump RuleProduction_0
        0xBD, 34, 0,                              // 26 PatternFail_0: Jump RuleDone_0
        0xC0, 1, 1, 0,                            // 29 RuleProduction_0: SetNodeRack 1 -> 0
        0xC3,                                     // 33 RuleSucceed
        0xC1,                                     // 34 RuleDone_0: Return
    };
    // Kind 14, then an empty name, which is its closing zero alone. The code length is 35 and fits
    // in the low byte, so the high byte is 0.
    Bytes expected = {14, 0, 0, 0, 4, 0, 0, 0, 0, 0, uint8_t(code.size()), 0};
    expected.insert(expected.end(), code.begin(), code.end());
    EXPECT_EQ(RecordBytes(record), expected);
    EXPECT_EQ(LoadedCode(record), code);
    // One pattern uses up one number, here the 0 in PatternFail_0.
    EXPECT_EQ(failures, 1);
}

// Presets the counter to 40, so that the two patterns take the numbers 40 and 41 and leave 42 for
// whoever comes next.
TEST_F(RuleEmitterTest, PatternsFailIntoTheNextAndNumberingContinues) {
    failures = 40;
    CIntermediateRuleSet rules;
    rules.AppendRule(Rule({Set({Op(kOpGroupNode, Path({1}), 100)}),
                           Set({Op(kOpGroupNode, Path({1}), 101)})}));
    emitter.EmitBlock(rules);
    EXPECT_EQ(failures, 42);
    const Bytes code = Code(emitter);
    // The first pattern's test jumps to the second pattern's first byte.
    ASSERT_EQ(code[3], kOpGroupNode);
    // BeginRule takes 3 bytes, the type test with a one-step path 7, its JumpIfFalse 3,
    // PushRuleAllowed 3, the JumpIfFalse after it 3 and the Jump to the production 3, which puts
    // the second pattern at 22.
    const uint16_t secondPattern = 3 + 7 + 3 + 3 + 3 + 3;
    EXPECT_EQ(code[10], kOpJumpIfFalse);
    EXPECT_EQ(code[secondPattern], kOpGroupNode);
    // Called for its side effect as well: it writes the targets into the emitter's own code. The
    // operand at 11 and 12 can be checked only after this.
    EXPECT_EQ(emitter.Serialize().Length() > 0, true);
    const Bytes resolved = Code(emitter);
    EXPECT_EQ(resolved[11] | (resolved[12] << 8), secondPattern);

    // A second emitter sharing the counter goes on from there.
    CRuleEmitter next(failures);
    next.EmitBlock(rules);
    EXPECT_EQ(failures, 44);
}

// The tests name 1.2 before 1 and name it twice, yet slots go by path order with one slot for each
// path: 1 gets slot 0 and 1.2 gets slot 1. The racks are written from the highest slot down, while
// the moves keep the order of the production.
TEST_F(RuleEmitterTest, SlotsFollowThePathOrderAndAreSetHighestFirst) {
    CIntermediateRuleSet rules;
    rules.AppendRule(Rule({Set({Op(kOpGroupNode, Path({1, 2}), 100), Op(kOpGroupNode, Path({1}), 107),
                                Op(kOpChildCount, Path({1, 2}), 2)})},
                          Set({Op(kOpMoveNode, Path({1, 2})), Op(kOpMoveNode, Path({1}))})));
    emitter.EmitBlock(rules);
    const CBlockDyn record = emitter.Serialize();
    ASSERT_EQ(emitter.Status(), 0);
    const Bytes code = LoadedCode(record);
    const Bytes tail = {
        0xC0, 2, 1, 2, 1, // SetNodeRack 1.2 -> slot 1
        0xC0, 1, 1, 0,    // SetNodeRack 1 -> slot 0
        0xB6, 1,          // MoveNode slot 1
        0xB6, 0,          // MoveNode slot 0
        0xC3, 0xC1,
    };
    ASSERT_GE(code.size(), tail.size());
    // Compares only the last 15 bytes, from the first rack to the final Return; the pattern code
    // before them is not at issue here.
    EXPECT_EQ(Bytes(code.end() - long(tail.size()), code.end()), tail);
}

// Checks tuples one at a time, apart from any rule, so that a change in one operand layout shows
// up by itself. The interpreter reads these bytes by position, and a layout can change only
// together with the decoder.
TEST_F(RuleEmitterTest, EveryInstructionIsWrittenInItsLayout) {
    COperandPool pool;
    const uint16_t jumpLabel = pool.InternConst(CAttrValue(CStringDyn("Target")));
    emitter.SetOperands(pool);
    emitter.DefineLabel("Target");
    // A slot table with the paths 1 (slot 0) and 1.2 (slot 1).
    CIntermediateRuleSet rules;
    rules.AppendRule(Rule({Set({Op(kOpGroupNode, Path({1})), Op(kOpGroupNode, Path({1, 2}))})}));
    emitter.EmitBlock(rules);
    // Drops the code just written but keeps the slot table, which is why MoveNode on 1.2 writes
    // slot 1 below.
    emitter.Reset();
    emitter.DefineLabel("Target");

    const CPatternPath p12 = Path({1, 2});
    // The path 1.2 does not appear in the bytes expected for this tuple; the extra value 9 comes
    // out as the last word.
    CTuple guess = Op(kOpGuessAttr, p12, 145, 3, 1, 2);
    guess.SetExtra(9);
    // This test compares two nodes: both paths are written one after the other, each led by its
    // length, before the two words.
    CTuple agrees = Op(kOpAgreesWith, p12, 24, 0, 5);
    agrees.SetSecondPath(Path({2}));
    // A test inside a pattern carries its path and is followed by JumpIfFalse; outside, the path
    // length is 0 and no jump follows. So HasAttr on 1.2 in a pattern starts 0x11, 2, 1, 2 and
    // ends 0xBF, 0, 0, the zeros being a target not yet filled in. Actions such as SetAttr write
    // nothing in a pattern. AddAuxNode splits 0x0102 into the bytes 1 and 2, high byte first,
    // unlike the word operands.
    struct Case {
        CTuple tuple;
        bool inPattern;
        Bytes bytes;
    } cases[] = {
        {Op(kOpHasAttr, p12, 145, 3, 1, 2), true, {0x11, 2, 1, 2, 2, 0, 145, 0, 3, 0, 1, 0, 0xBF, 0, 0}},
        {Op(kOpNotIsAttr, p12, 144, 0, 3), false, {0x32, 0, 0, 0, 144, 0, 0, 0, 3, 0}},
        {Op(kOpSetAttr, p12, 144, 0, 3, 1), false, {0x13, 1, 0, 144, 0, 0, 0, 3, 0}},
        {Op(kOpSetAttr, p12, 144, 0, 3, 1), true, {}},
        {guess, false, {0xCC, 2, 0, 145, 0, 3, 0, 1, 0, 9, 0}},
        {Op(kOpNotPunctNode, p12, 46, 0, 0, 1), true, {0x37, 2, 1, 2, 1, 0, 46, 0, 0xBF, 0, 0}},
        {Op(kOpGlobalEqual, p12, 4, 2), true, {0x18, 4, 0, 2, 0, 0xBF, 0, 0}},
        {Op(kOpChildCount, p12, 3), false, {0x19, 0, 3, 0}},
        {Op(kOpSynthEquals, p12, 7, 2, 0, 1), true,
         {0xB0, 2, 1, 2, 1, 0, 7, 0, 0xB9, 2, 0, 0xCB, 0xBF, 0, 0}},
        {Op(kOpNotSynthEquals, p12, 7, 2), false, {0xB0, 0, 0, 0, 7, 0, 0xB9, 2, 0, 0xDA}},
        {agrees, true, {0x1B, 2, 1, 2, 1, 2, 24, 0, 5, 0, 0xBF, 0, 0}},
        {Op(kOpNotIsParticleOf, p12), false, {0x3C, 0, 1, 1}},
        {Op(kOpStringAttrEqual, p12, 2, 3, 4), false,
         {0xB1, 0, 0, 0, 2, 0, 4, 0, 0xB9, 3, 0, 0xCB}},
        {Op(kOpNotStringAttrEqual, p12, 2, 3, 4), false,
         {0xB1, 0, 0, 0, 2, 0, 4, 0, 0xB9, 3, 0, 0xDA}},
        {Op(kOpCall, p12, 0, 2), false, {0xC2, 2, 0}},
        {Op(kOpObj, p12, 0, 2), true, {0x66, 2, 0, 0xBF, 0, 0}},
        {Op(kOpAdv, p12, 0, 2), false, {0x6E, 2, 0}},
        {Op(kOpDelete), false, {0xCE}},
        {Op(kOpPushSynthAttr, p12, 5), false, {0xB0, 0, 0, 0, 5, 0}},
        {Op(kOpPushStringAttr, p12, 5, 2), false, {0xB1, 0, 0, 0, 5, 0, 2, 0}},
        {Op(kOpAddGroup, p12, 100), false, {0xB2, 100, 0}},
        {Op(kOpCallKeyedRules, p12, 6), false, {0xD6, 6, 0}},
        {Op(kOpMoveNode, p12), false, {0xB6, 1}},
        {Op(kOpSetPrimaryRef, Path({1})), false, {0xC5, 0}},
        {Op(kOpSetSynthAttr, p12, 5, 0, 0, 1), false, {0xB8, 1, 0, 5, 0}},
        {Op(kOpJump, p12, 0, jumpLabel), false, {0xBD, 0, 0}},
        {Op(kOpMoveAllGroup, p12), false, {0xC8, 0}},
        {Op(kOpAddAuxNode, p12, 0x0102), false, {0xD5, 1, 2}},
        {Op(kOpDisambiguate, p12, 0, 0, 0, 1), false, {0xCD, 1, 0}},
        {Op(kOpChangeWord, p12, 0, 0, 0, 1), true, {}},
        {Op(kOpSetNodeRefAttr, p12, 28, 0, 0, 1), false, {0xD1, 1, 1, 0, 28, 0}},
        {Op(kOpEndOfOptional), false, {}},
        {CTuple(), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tuple.Opcode()));
        emitter.Reset();
        emitter.DefineLabel("PatternFail_0");
        emitter.EmitTuple(c.tuple, c.inPattern, 0, true);
        const Bytes code = Code(emitter);
        EXPECT_EQ(code, c.bytes);
        // The loader's decoder reads the same layout back.
        uint16_t at = 0;
        // Walks from instruction to instruction by the decoder's own idea of their length, so a
        // wrong length shows as a failed decode. It has to be an ASSERT, because next is of use
        // only after a successful decode. Tuples that write nothing skip the loop.
        while (at < code.size()) {
            bytecode::TInstruction instruction;
            ASSERT_EQ(bytecode::Decode(code.data(), uint16_t(code.size()), at, instruction),
                      bytecode::kDecoded);
            at = instruction.next;
        }
        EXPECT_EQ(emitter.Status(), 0);
    }
}

// Each failure is kept in Status. Where a record is asked for after one, it comes out empty, so a
// partly built rule set cannot be stored by mistake.
TEST_F(RuleEmitterTest, FailuresLeaveNoRecord) {
    // An undefined label.
    COperandPool pool;
    const uint16_t nowhere = pool.InternConst(CAttrValue(CStringDyn("Nowhere")));
    emitter.SetOperands(pool);
    // The status is read after Serialize, since that is where jumps are matched with their labels;
    // a label may be defined later than the jump to it.
    emitter.EmitProcedure(Set({Op(kOpJump, CPatternPath(), 0, nowhere)}));
    EXPECT_EQ(emitter.Serialize().Length(), 0);
    EXPECT_EQ(emitter.Status(), qzstatus::kUnsupported);

    // The 32001st code byte.
    uint16_t counter = 0;
    CRuleEmitter big(counter);
    // Writes bytes directly, without tuples, to land exactly on the limit: 32000 bytes are
    // accepted and the next one is refused.
    for (int i = 0; i < 32000; ++i) big.EmitByte(kOpDelete);
    EXPECT_EQ(big.Status(), 0);
    EXPECT_EQ(big.CodeLength(), 32000);
    big.EmitByte(kOpReturn);
    EXPECT_EQ(big.Status(), qzstatus::kLimitExceeded);
    EXPECT_EQ(big.Serialize().Length(), 0);

    // A rule matching more nodes than there are slots.
    CTupleSet many;
    // Paths 1 to 33 are all different and would need 33 slots, one more than the 32 there are.
    for (uint8_t i = 1; i <= 33; ++i) many.Append(Op(kOpGroupNode, Path({i}), 50));
    CIntermediateRuleSet rules;
    rules.AppendRule(Rule({many}));
    CRuleEmitter slots(counter);
    slots.EmitBlock(rules);
    EXPECT_EQ(slots.Status(), qzstatus::kLimitExceeded);
    EXPECT_EQ(slots.Serialize().Length(), 0);
    // Index 32 is the 33rd test. It now repeats path 1, so there are still 33 tests but only 32
    // paths: the limit is on paths, not on tests.
    many.SetAt(32, Op(kOpGroupNode, Path({1}), 51)); // 32 distinct paths fit
    CIntermediateRuleSet fits;
    fits.AppendRule(Rule({many}));
    CRuleEmitter enough(counter);
    enough.EmitBlock(fits);
    EXPECT_EQ(enough.Status(), 0);
    EXPECT_FALSE(LoadedCode(enough.Serialize()).empty());

    // A production moving a node that no pattern matched.
    CIntermediateRuleSet unmatched;
    // Only node 1 is matched, so path 2 has no slot that the move could name.
    unmatched.AppendRule(Rule({Set({Op(kOpGroupNode, Path({1}), 50)})},
                              Set({Op(kOpMoveNode, Path({2}))})));
    CRuleEmitter stray(counter);
    stray.EmitBlock(unmatched);
    EXPECT_EQ(stray.Status(), qzstatus::kUnsupported);
}

// The same name each time: a repeated label is not refused and takes up an entry of its own, so
// 32000 definitions fill the list. The next one sets the status and reports a single message.
TEST_F(RuleEmitterTest, LabelListsHaveALimit) {
    MessageCapture capture;
    for (int i = 0; i < 32000; ++i) emitter.DefineLabel("L");
    EXPECT_EQ(emitter.Status(), 0);
    emitter.DefineLabel("L");
    EXPECT_EQ(emitter.Status(), qzstatus::kLimitExceeded);
    EXPECT_EQ(MessageCapture::Messages(), std::vector<std::string>{"definition list too large"});
}

// A verb frame block first returns at once unless the current node has type 107. Its rule has no
// BeginRule and racks no nodes. Both tests fail to 32 and on to 42, and the production ends in
// FinishFrameRule and a Return of its own instead of RuleSucceed, so no later rule runs after it.
// With the number 1051 as its constant the object test is written as 0x6C, not as the 0x66 of the
// layout test.
TEST_F(RuleEmitterTest, VerbFrameBlock) {
    COperandPool pool;
    const uint16_t up = pool.InternConst(CAttrValue(CStringDyn("up")));
    const uint16_t direct = pool.InternConst(CAttrValue(int32_t(1051)));
    CIntermediateRuleSet rules;
    rules.AppendRule(Rule({Set({Op(kOpParticle, CPatternPath(), 0, up),
                                Op(kOpObj, CPatternPath(), 0, direct)})},
                          Set({Op(kOpDeleteObject, CPatternPath(), 0, direct)})));
    emitter.SetKind(kRuleSetVerbFrame);
    emitter.SetOperands(pool);
    emitter.EmitVerbFrameBlock(rules);
    const Bytes code = LoadedCode(emitter.Serialize());
    const Bytes expected = {
        0x16, 0, 0, 0, 107, 0,   //  0 GroupNode Statement
        0xBE, 10, 0,             //  6 JumpIfTrue SkipReturn
        0xC1,                    //  9 Return
        0x6A,                    // 10 SkipReturn: InitFrame
        0x65, 1, 0, 0xBF, 32, 0, // 11 Particle "up"
        0x6C, 2, 0, 0xBF, 32, 0, // 17 the direct-object test searches for it
        0xD3, 0, 0,              // 23 PushRuleAllowed 0
        0xBF, 42, 0,             // 26 JumpIfFalse RuleDone_0
        0xBD, 35, 0,             // 29 Jump RuleProduction_0
        0xBD, 42, 0,             // 32 PatternFail_0: Jump RuleDone_0
        0x67, 0x6B,              // 35 RuleProduction_0: the particle is dropped first
        0x69, 2, 0,              // 37 DeleteObject
        0x68, 0xC1,              // 40 FinishFrameRule, Return
        0xC1,                    // 42 RuleDone_0: Return
    };
    EXPECT_EQ(code, expected);
}

// A procedure has no patterns, so its body is written without rule marks or failure labels and
// only the Return is added. The call's operand is constant 1, which must still be "Other" after
// loading.
TEST_F(RuleEmitterTest, ProcedureBodyEndsInReturn) {
    COperandPool pool;
    const uint16_t other = pool.InternConst(CAttrValue(CStringDyn("Other")));
    emitter.SetKind(kRuleSetProcedure);
    emitter.SetOperands(pool);
    emitter.EmitProcedure(Set({Op(kOpCall, CPatternPath(), 0, other), Op(kOpCallKeyedRules, CPatternPath(), 6)}));
    const CBlockDyn record = emitter.Serialize();
    EXPECT_EQ(LoadedCode(record), (Bytes{0xC2, 1, 0, 0xD6, 6, 0, 0xC1}));
    CRuleEmitterBase loaded;
    ASSERT_TRUE(loaded.Load(record));
    EXPECT_EQ(loaded.Kind(), kRuleSetProcedure);
    EXPECT_EQ(loaded.Operands().PeekConst(1), CAttrValue(CStringDyn("Other")));
}

class RuleCompilerTest : public ResourceTest {};

// Runs several units through one compiler, in an order that matters: the failed build needs an
// earlier good emitter to compare with, and the later builds need a new intermediate rule set.
TEST_F(RuleCompilerTest, UnitsBuildIntoTheCurrentEmitter) {
    CRuleCompiler compiler;
    ASSERT_TRUE(compiler.BeginIntermediate());
    CIntermediateRuleSet& rules = *compiler.Intermediate();
    rules.SetName("Main");
    rules.SetKind(kRuleSetDepthTraverse);
    CNodeRef child;
    child.path.Append(CNodePath::kStepChild, 0, 1);
    CTuple test = Op(kOpGroupNode, Path({1}), 100);
    // Puts the reference into the rule set's pool, where it gets index 1; the loaded record is
    // checked for it at that index.
    test.SetRef(rules.Operands(), child);
    CTuple optional = Op(kOpGroupNode, Path({2}), 101);
    // Marks the test as optional. The production moves node 1 only, which both variants match, so
    // both can be built.
    optional.SetFlag(1);
    rules.AppendRule(Rule({Set({test, optional})}, Set({Op(kOpMoveNode, Path({1}))})));
    EXPECT_EQ(compiler.BuildTraversal(), 0);
    ASSERT_NE(compiler.CurrentEmitter(), nullptr);
    EXPECT_EQ(rules.Count(), 2); // split at the optional node
    // One number for each pattern after the split, not for each rule as it was appended.
    EXPECT_EQ(compiler.PatternFailures(), 2);
    CRuleEmitterBase loaded;
    ASSERT_TRUE(loaded.Load(compiler.CurrentEmitter()->Serialize()));
    EXPECT_EQ(Text(loaded.Name()), "Main");
    EXPECT_EQ(loaded.Kind(), kRuleSetDepthTraverse);
    EXPECT_EQ(loaded.Operands().PeekRef(1), child);

    // A failed unit leaves the earlier emitter in place.
    rules.AppendRule(Rule({Set({Op(kOpGroupNode, Path({1}), 50)})}, Set({Op(kOpMoveNode, Path({3}))})));
    // The two good rules are still in the set, but the one that moves the unmatched node 3 makes
    // the whole build fail. The pointer must not change, so callers can go on using the last good
    // result.
    CRuleEmitter* before = compiler.CurrentEmitter();
    EXPECT_EQ(compiler.BuildTraversal(), qzstatus::kUnsupported);
    EXPECT_EQ(compiler.CurrentEmitter(), before);

    // Starts an empty, unnamed rule set. The name "rules" was bound to the one before, so the set
    // is fetched anew from the compiler further down.
    ASSERT_TRUE(compiler.BeginIntermediate());
    // A procedure gets its kind as an argument, whereas the verb frame build below takes it from
    // the intermediate rule set.
    EXPECT_EQ(compiler.BuildProcedure(Set({Op(kOpCallKeyedRules, CPatternPath(), 6)}),
                                      kRuleSetReduceSet),
              0);
    ASSERT_TRUE(loaded.Load(compiler.CurrentEmitter()->Serialize()));
    EXPECT_EQ(loaded.Kind(), kRuleSetReduceSet);
    EXPECT_TRUE(loaded.Name().IsEmpty());

    compiler.Intermediate()->SetKind(kRuleSetVerbFrame);
    EXPECT_EQ(compiler.BuildVerbFrame(), 0);
    ASSERT_TRUE(loaded.Load(compiler.CurrentEmitter()->Serialize()));
    EXPECT_EQ(loaded.Kind(), kRuleSetVerbFrame);

    // A fresh compiler starts its own numbering and names.
    CRuleCompiler fresh;
    EXPECT_EQ(fresh.PatternFailures(), 0);
    EXPECT_EQ(fresh.CurrentEmitter(), nullptr);
}

// Every node that the statements refer to has to be moved into the group. At first only 1.2 is, so
// 1.3 is reported, with its path written as "1 3". Once a move of 1.3 is added the same statements
// pass.
TEST_F(RuleCompilerTest, GroupReferencesMustNameMovedChildren) {
    CRuleCompiler compiler;
    CSymbolValue statements(Op(kOpAddReference, Path({1, 2})));
    statements.AndTuple(Op(kOpSetPrimaryRef, Path({1, 3})));
    CSymbolValue children(Op(kOpMoveNode, Path({1, 2})));
    EXPECT_FALSE(compiler.CheckGroupReference(statements, children));
    EXPECT_TRUE(compiler.Error().IsSet());
    EXPECT_EQ(Text(compiler.Error().Text()),
              "AddGroup/SetPrimary/AddSecondary references a node that is not a child node: 1 3");
    children.AndTuple(Op(kOpMoveNode, Path({1, 3})));
    // The first compiler already holds an error, so a new one is needed to show that none is set.
    CRuleCompiler again;
    EXPECT_TRUE(again.CheckGroupReference(statements, children));
    EXPECT_FALSE(again.Error().IsSet());
}

} // namespace
