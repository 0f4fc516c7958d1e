// The opcode table, the operand pool and the loading of compiled records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/ByteCode.h"
#include "core/Status.h"
#include "rules/OpcodeTable.h"
#include "rules/OperandPool.h"
#include "rules/RuleEmitterBase.h"
#include "rules/RuleListing.h"
#include "rules/tests/RuleAssembler.h"

namespace {

TEST(OpcodeTable, TestsPairWithTheirComplementsBothWays) {
    // In these pairs the complement lies 0x20 above the test, as with 0x11 and 0x31. Both
    // directions are checked, because negating twice has to lead back to the start.
    const std::vector<std::pair<uint8_t, uint8_t>> pairs = {
        {0x11, 0x31}, {0x12, 0x32}, {0x16, 0x36}, {0x17, 0x37}, {0x18, 0x38},
        {0x19, 0x39}, {0x1A, 0x3A}, {0x1B, 0x3B}, {0x1C, 0x3C}, {0x1D, 0x3D}};
    for (const auto& [op, twin] : pairs) {
        EXPECT_EQ(NegateOpcode(op), twin) << int(op);
        EXPECT_EQ(NegateOpcode(twin), op) << int(op);
        EXPECT_EQ(OpcodeClass(op), kOpClassTest);
    }
    // An opcode without a complement comes back unchanged, and that includes values with no
    // instruction behind them, such as 0x00 and 0xFF. A caller can tell from an equal result that
    // there was nothing to negate.
    for (uint8_t op : {0x13, 0x1E, 0xBD, 0xC1, 0x00, 0xFF})
        EXPECT_EQ(NegateOpcode(op), op) << int(op);
}

TEST(OpcodeTable, NamesClassesAndOperandColumns) {
    EXPECT_STREQ(OpcodeName(0x00), "Unknown");
    EXPECT_STREQ(OpcodeName(0xFF), "Unknown");
    // An unknown opcode is classed as a test, so the class alone does not show that an opcode
    // exists; its name does. The sum in the next check is 0 only if both columns are.
    EXPECT_EQ(OpcodeClass(0xFF), kOpClassTest);
    EXPECT_EQ(OpcodeEntry(0xFF).hasPath + OpcodeEntry(0xFF).hasConst, 0);
    EXPECT_STREQ(OpcodeName(0x1E), "HasAttr");
    // Two opcodes share one name, so a name does not lead back to a single opcode.
    EXPECT_STREQ(OpcodeName(0x1F), "HasAttr");
    EXPECT_EQ(OpcodeEntry(0x1E).hasPath, 0);
    EXPECT_STREQ(OpcodeName(0xD7), "CD_ChangeWord");
    EXPECT_EQ(OpcodeClass(0xBE), kOpClassJump);
    EXPECT_EQ(OpcodeClass(0xC1), kOpClassAction);
    // Entry 0x11 fills the path, reference, constant and both type columns, in contrast to 0x1E
    // above, which takes no path.
    const TOpcodeEntry& has = OpcodeEntry(0x11);
    EXPECT_EQ(has.hasPath, 1);
    EXPECT_EQ(has.hasRef, 1);
    EXPECT_EQ(has.firstType, 5);
    EXPECT_EQ(has.hasConst, 1);
    EXPECT_EQ(has.secondType, 2);
}

// Builds a reference with a single child step. Side 1 is the target side, which the listing of a
// loaded rule below prints as "Target".
CNodeRef ChildRef(uint8_t n, int16_t side = 0) {
    CNodeRef ref;
    ref.path.Append(CNodePath::kStepChild, 0, n);
    ref.side = side;
    return ref;
}

TEST(OperandPool, InternsDistinctEntriesFromIndexOne) {
    COperandPool pool;
    // The default reference and the empty constant are index 0 by definition and are not stored,
    // so the count stays at 0 after both calls.
    EXPECT_EQ(pool.InternRef(CNodeRef()), 0);
    EXPECT_EQ(pool.InternConst(CAttrValue()), 0);
    EXPECT_EQ(pool.RefCount(), 0);
    EXPECT_EQ(pool.InternRef(ChildRef(2)), 1);
    // The status takes no part in the comparison, so a reference that differs in nothing else gets
    // the index already given. The side does take part, and the same path on side 1 becomes entry
    // 2.
    CNodeRef sameButStatus = ChildRef(2);
    sameButStatus.status = qzstatus::kDamaged;
    EXPECT_EQ(pool.InternRef(sameButStatus), 1);
    EXPECT_EQ(pool.InternRef(ChildRef(2, 1)), 2);
    EXPECT_EQ(pool.InternConst(CAttrValue(7)), 1);
    EXPECT_EQ(pool.InternConst(CAttrValue(CStringDyn("x"))), 2);
    EXPECT_EQ(pool.InternConst(CAttrValue(7)), 1);
    // Two references were stored, yet the count is 3: once there is an entry, index 0 is counted
    // as well. The count is thus one past the highest valid index.
    EXPECT_EQ(pool.RefCount(), 3);

    EXPECT_EQ(pool.NodeRef(2), ChildRef(2, 1));
    EXPECT_EQ(pool.NodeRef(0), CNodeRef());
    EXPECT_EQ(pool.Status(), 0);
    // Reading index 0 is allowed and leaves the status alone, unlike index 3 below, which lies one
    // past the two stored constants: that one yields an empty value too, but sets the status.
    EXPECT_EQ(pool.Const(0).Kind(), CAttrValue::kEmpty);
    EXPECT_EQ(pool.Status(), 0);
    EXPECT_EQ(pool.Const(3).Kind(), CAttrValue::kEmpty);
    EXPECT_EQ(pool.Status(), qzstatus::kUnsupported);
    // A second pool is used because the first already carries the status of the failed constant;
    // here the status can only come from the reference.
    COperandPool other;
    other.InternRef(ChildRef(2));
    EXPECT_EQ(other.NodeRef(2), CNodeRef());
    EXPECT_EQ(other.Status(), qzstatus::kUnsupported);
}

TEST(OperandPool, WritesAndReadsItsTables) {
    COperandPool empty;
    // An empty pool is written as two 16-bit counts of zero, the references first and the
    // constants after them.
    EXPECT_EQ(ToBytes(empty.Write()), (std::vector<uint8_t>{0, 0, 0, 0}));

    COperandPool pool;
    pool.InternRef(ChildRef(3));
    pool.InternConst(CAttrValue::FromParts(CAttrValue::kFlagNumber, -5, CStringDyn()));
    // An empty text is not the empty value: it gets an entry of its own and must come back as a
    // text of length 0, not as index 0.
    pool.InternConst(CAttrValue(CStringDyn("")));
    pool.InternConst(CAttrValue::FromParts(CAttrValue::kAnyText, 0, CStringDyn("ab")));
    const std::vector<uint8_t> bytes = ToBytes(pool.Write());
    // This is the low byte of the 16-bit reference count, which is written low byte first. It does
    // not include index 0.
    EXPECT_EQ(bytes[0], 1);  // one reference
    COperandPool back;
    ASSERT_TRUE(back.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(back.Status(), 0);
    EXPECT_EQ(back.NodeRef(1), ChildRef(3));
    // Kinds 3 and 4 come back as plain numbers and texts.
    EXPECT_EQ(back.Const(1).Kind(), CAttrValue::kNumber);
    EXPECT_EQ(back.Const(1).Number(), -5);
    EXPECT_EQ(back.Const(2).Kind(), CAttrValue::kText);
    EXPECT_EQ(back.Const(2).ToText().Length(), 0);
    EXPECT_EQ(back.Const(3).Kind(), CAttrValue::kText);
    EXPECT_STREQ(back.Const(3).ToText().c_str(), "ab");

    // Copies keep every entry.
    COperandPool copy;
    copy = back;
    // Three constants were stored, and index 0 makes the fourth.
    EXPECT_EQ(copy.ConstCount(), 4);
    EXPECT_EQ(ToBytes(copy.Write()), ToBytes(back.Write()));
}

TEST(OperandPool, AReferenceWithoutItsStartTagReadsAsTheDefault) {
    // Read in order: one reference, 2 bytes long, with the body 0x11 0x86, then no constants. The
    // body ends with the proper end tag 0x86 but begins with 0x11 where the start tag 0x10
    // belongs.
    const std::vector<uint8_t> bytes = {1, 0, 2, 0, 0x11, 0x86, 0, 0};
    COperandPool pool;
    EXPECT_FALSE(pool.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(pool.Status(), qzstatus::kDamaged);
    EXPECT_EQ(pool.PeekRef(1), CNodeRef());
}

// A malformed reference record whose length word is sound leaves the
// constants after it readable: what could be read is kept.
TEST(OperandPool, ConstantsAfterAMalformedReferenceAreKept) {
    // The length 2 tells the reader where the bad reference ends, so it can go on at the constant
    // count. The constant is 5 bytes long: kind 1, then 42 as four bytes, low byte first.
    const std::vector<uint8_t> bytes = {1, 0, 2, 0, 0x11, 0x86,          // one bad reference
                                        1, 0, 5, 0, 1, 42, 0, 0, 0};     // the number 42
    COperandPool pool;
    // The read still reports failure although the constant is usable; a caller that wants a sound
    // pool must go by the result, not by what can be found in it.
    EXPECT_FALSE(pool.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(pool.PeekRef(1), CNodeRef());
    EXPECT_EQ(pool.PeekConst(1).Kind(), CAttrValue::kNumber);
    EXPECT_EQ(pool.PeekConst(1).Number(), 42);
}

// A sound record whose code is the bytes given.
CBlockDyn RecordOf(const std::vector<uint8_t>& code, uint16_t entry = 0) {
    // The operand tables are empty and the length is taken from the code itself, so a refusal can
    // only be due to the code bytes or the entry offset.
    return RawRecord(kRuleSetProcedure, "p", entry, {0, 0, 0, 0},
                     static_cast<uint16_t>(code.size()), code);
}

TEST(RuleEmitterBase, LoadsARecordItsEmitterWrote) {
    CRuleAssembler a(kRuleSetDepthTraverse, "main");
    const uint16_t ref = a.Ref(ChildRef(1, 1));
    const uint16_t k = a.Text("word");
    // The first instruction takes 7 bytes: opcode, path count, one path number, and two bytes each
    // for the reference and the attribute. The constant push therefore starts at offset 7, which
    // is where the second listing below is taken.
    a.Label("top").PushAttr({2}, ref, 0).WithConst(kOpPushConstant, k).Op(kOpCompareEqual);
    a.Jump(kOpJumpIfFalse, "top").Op(kOpReturn);
    const CBlockDyn record = a.Record();

    CRuleEmitterBase loaded;
    ASSERT_TRUE(loaded.Load(record));
    EXPECT_EQ(loaded.Status(), 0);
    EXPECT_EQ(loaded.Kind(), kRuleSetDepthTraverse);
    EXPECT_STREQ(loaded.Name().c_str(), "main");
    EXPECT_EQ(loaded.EntryOffset(), 0);
    EXPECT_EQ(loaded.CodeLength(), a.Here());
    EXPECT_EQ(loaded.Operands().PeekRef(ref), ChildRef(1, 1));
    // Comparing the bytes covers what the single checks above leave out: nothing may be lost,
    // added or reordered between loading a record and writing it again.
    EXPECT_EQ(ToBytes(loaded.WriteRecord()), ToBytes(record));
    EXPECT_STREQ(ListRule(loaded, 0).c_str(), "2.CurNode.1.TargetPushSynthAttr(Word)");
    EXPECT_STREQ(ListRule(loaded, 7).c_str(), "PushConstant(word)");
}

// The fields of an instruction that a run reads, compared in one go.
bool SameInstruction(const bytecode::TInstruction& a, const bytecode::TInstruction& b) {
    // The counts are compared before the loops, so a loop that runs to a's count stays within what
    // b holds too. Entries past the counts do not belong to the instruction and are not looked at.
    if (a.op != b.op || a.at != b.at || a.next != b.next || a.pathCount != b.pathCount ||
        a.ref != b.ref || a.konst != b.konst || a.wordCount != b.wordCount ||
        a.slot != b.slot || a.byte != b.byte || a.target != b.target ||
        a.hasTarget != b.hasTarget)
        return false;
    for (int p = 0; p < a.pathCount; ++p) {
        if (a.path[p].count != b.path[p].count)
            return false;
        for (int i = 0; i < a.path[p].count; ++i)
            if (a.path[p].numbers[i] != b.path[p].numbers[i])
                return false;
    }
    for (int w = 0; w < a.wordCount; ++w)
        if (a.words[w] != b.words[w])
            return false;
    return true;
}

TEST(RuleEmitterBase, ALoadedRecordComesDecodedAtEachInstruction) {
    CRuleAssembler a(kRuleSetDepthTraverse, "main");
    const uint16_t ref = a.Ref(ChildRef(1, 1));
    const uint16_t k = a.Text("word");
    // The path has two numbers here so that one step cannot hold it in its sibling field and has
    // to refer to the whole instruction.
    a.Label("top").PushAttr({2, 3}, ref, 0).WithConst(kOpPushConstant, k).Op(kOpCompareEqual);
    a.Jump(kOpJumpIfFalse, "top").WithSlot(kOpMoveNode, 7).Op(kOpReturn);
    CRuleEmitterBase loaded;
    ASSERT_TRUE(loaded.Load(a.Record()));

    const uint8_t* code = loaded.Code();
    const uint16_t length = loaded.CodeLength();
    // The loop visits every offset, not just the starts. The first instruction is 8 bytes long, so
    // offsets 1 to 7 must give null and the next instruction is expected at 8.
    uint16_t nextStart = 0;
    int instructions = 0;
    for (uint16_t at = 0; at < length; ++at) {
        SCOPED_TRACE(at);
        const bytecode::TInstruction* decoded = loaded.DecodedAt(at);
        if (at != nextStart) {
            EXPECT_EQ(decoded, nullptr);
            continue;
        }
        bytecode::TInstruction fresh;
        // Decoding the same bytes afresh gives a result that owes nothing to the loaded tables,
        // and the checks below compare against it.
        ASSERT_EQ(bytecode::Decode(code, length, at, fresh), bytecode::kDecoded);
        ASSERT_NE(decoded, nullptr);
        EXPECT_TRUE(SameInstruction(*decoded, fresh));
        // The instruction after it and the one its jump names are the ones
        // found at their offsets.
        EXPECT_EQ(loaded.DecodedAfter(decoded), loaded.DecodedAt(fresh.next));
        EXPECT_EQ(loaded.DecodedTarget(decoded),
                  fresh.hasTarget ? loaded.DecodedAt(fresh.target) : nullptr);
        // Its step holds what the loop reads, and leads back to it and on
        // to the same neighbours.
        const bytecode::TStep* step = loaded.StepAt(at);
        ASSERT_NE(step, nullptr);
        // The addresses are compared, not the contents: the step must lead to the very entry that
        // DecodedAt gives.
        EXPECT_EQ(&loaded.Whole(step), decoded);
        EXPECT_EQ(step->op, fresh.op);
        EXPECT_EQ(step->next, fresh.next);
        EXPECT_EQ(step->hasTarget, fresh.hasTarget);
        EXPECT_EQ(step->target, fresh.target);
        EXPECT_EQ(step->ref, fresh.ref);
        EXPECT_EQ(step->word, fresh.words[0]);
        // A path of one number is kept in the step as its sibling, and a longer one is flagged so
        // that the reader turns to the whole instruction. Without any path number, sibling is left
        // unchecked.
        EXPECT_EQ(step->wholePath, fresh.path[0].count > 1);
        if (fresh.path[0].count == 1) {
            EXPECT_EQ(step->sibling, fresh.path[0].numbers[0]);
        }
        EXPECT_EQ(loaded.StepAfter(step), loaded.StepAt(fresh.next));
        EXPECT_EQ(loaded.StepTarget(step),
                  fresh.hasTarget ? loaded.StepAt(fresh.target) : nullptr);
        nextStart = fresh.next;
        ++instructions;
    }
    // Six instructions were assembled. Without the count, a walk that stopped finding starts too
    // early would pass unnoticed.
    EXPECT_EQ(instructions, 6);
    // A run that goes past the last instruction finds none there.
    EXPECT_EQ(loaded.DecodedAt(length), nullptr);
    EXPECT_EQ(loaded.DecodedAt(0xFFFF), nullptr);
    EXPECT_EQ(loaded.StepAt(length), nullptr);

    // A record that is refused leaves nothing of the one before.
    EXPECT_FALSE(loaded.Load(RecordOf({kOpJump, 1, 0, kOpReturn})));
    EXPECT_EQ(loaded.DecodedAt(0), nullptr);
}

TEST(RuleEmitterBase, ALoadedRecordComesWithTheQueriesOfItsTests) {
    CRuleAssembler a(kRuleSetDepthTraverse, "main");
    const uint16_t ref = a.Ref(ChildRef(1, 1));
    const uint16_t k = a.Text("word");
    a.Test(kOpHasAttr, {1}, ref, kTestRoot, k, 7);
    const uint16_t choice = a.Here();
    a.Choice(kOpExcludeAttr, ref, kTestPofS, 0, 3);
    const uint16_t pastTable = a.Here();
    // The pool holds a single constant, so index 9 does not exist. Loading accepts the record all
    // the same, and no query is prepared for this test.
    a.Test(kOpNotIsAttr, {1}, ref, kTestRoot, 9, 0);
    const uint16_t push = a.Here();
    a.WithConst(kOpPushConstant, k).Op(kOpReturn);
    CRuleEmitterBase loaded;
    ASSERT_TRUE(loaded.Load(a.Record()));

    // The query holds the constant "word" itself and not its index, so a run need not look it up
    // in the pool again.
    const TAttrQuery* test = loaded.QueryAt(0);
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->test, kTestRoot);
    EXPECT_EQ(test->partOfSpeech, 7);
    EXPECT_TRUE(test->value == CAttrValue(CStringDyn("word")));
    const TAttrQuery* exclude = loaded.QueryAt(choice);
    ASSERT_NE(exclude, nullptr);
    EXPECT_EQ(exclude->test, kTestPofS);
    EXPECT_EQ(exclude->partOfSpeech, 3);
    // Constant index 0 is the valid empty value and still gets a query, unlike the index past the
    // table.
    EXPECT_TRUE(exclude->value.IsEmpty());
    // A constant past the table is left to the run, which reports it; an
    // instruction without a query and an offset inside one have none.
    EXPECT_EQ(loaded.QueryAt(pastTable), nullptr);
    EXPECT_EQ(loaded.QueryAt(push), nullptr);
    EXPECT_EQ(loaded.QueryAt(1), nullptr);
    // The decoded instruction leads to the same query; the same instruction
    // decoded apart from the loaded code leads to none.
    EXPECT_EQ(loaded.QueryOf(*loaded.DecodedAt(choice)), exclude);
    EXPECT_EQ(loaded.QueryOf(*loaded.StepAt(choice)), exclude);
    bytecode::TInstruction apart;
    ASSERT_EQ(bytecode::Decode(loaded.Code(), loaded.CodeLength(), choice, apart),
              bytecode::kDecoded);
    // The fields are the same as in the loaded instruction, but a query is found by belonging to
    // the loaded code, not by content. Code that decodes on its own must be ready for null here.
    EXPECT_EQ(loaded.QueryOf(apart), nullptr);

    EXPECT_FALSE(loaded.Load(RecordOf({kOpJump, 1, 0, kOpReturn})));
    EXPECT_EQ(loaded.QueryAt(0), nullptr);
}

struct TBadRecord {
    const char* what;
    CBlockDyn record;
};

// Wraps one reference body in sound tables: a count of 1, the length, the body, and a constant
// count of 0. The length's high byte is fixed at 0, so a body may have at most 255 bytes.
std::vector<uint8_t> RefTable(const std::vector<uint8_t>& ref) {
    std::vector<uint8_t> t = {1, 0, static_cast<uint8_t>(ref.size()), 0};
    t.insert(t.end(), ref.begin(), ref.end());
    t.push_back(0);
    t.push_back(0);
    return t;
}

// The counterpart for one constant: no references, a count of 1, the length and the value, with
// the same limit of 255 bytes.
std::vector<uint8_t> ConstTable(const std::vector<uint8_t>& value) {
    std::vector<uint8_t> t = {0, 0, 1, 0, static_cast<uint8_t>(value.size()), 0};
    t.insert(t.end(), value.begin(), value.end());
    return t;
}

TEST(RuleEmitterBase, RefusesRecordsThatDoNotAddUp) {
    const std::vector<uint8_t> ret = {kOpReturn};
    // Each step is well formed and both tags are in place, 54 bytes in all, so the number of steps
    // is what the loader has to refuse.
    std::vector<uint8_t> thirteenSteps = {0x10};
    for (int i = 0; i < 13; ++i)
        thirteenSteps.insert(thirteenSteps.end(), {0x80, 1, 0, 1});
    thirteenSteps.push_back(0x86);
    std::vector<uint8_t> longPath = {kOpNodeExists, 49};
    longPath.insert(longPath.end(), 49, 1);
    longPath.push_back(kOpReturn);

    // Each record is meant to break one rule. The name case passes its length of 5, the kind byte
    // and "main", to keep the literal's closing zero out. The jump bytes 0x00 0x80 make 0x8000, or
    // 32768, one above the limit. A jump to 1 lands inside its own operand.
    const std::vector<TBadRecord> cases = {
        {"empty record", CBlockDyn()},
        {"bytes after the code", RawRecord(10, "p", 0, {0, 0, 0, 0}, 1, {kOpReturn, kOpReturn})},
        {"code shorter than its length", RawRecord(10, "p", 0, {0, 0, 0, 0}, 2, ret)},
        {"no code", RawRecord(10, "p", 0, {0, 0, 0, 0}, 0, {})},
        {"name without terminator", CBlockDyn("\x0Amain", 5)},
        {"tables longer than the record", RawRecord(10, "p", 0, {9, 0}, 1, ret)},
        {"tables with bytes over", RawRecord(10, "p", 0, {0, 0, 0, 0, 0}, 1, ret)},
        {"invalid instruction", RecordOf({0x1A, kOpReturn})},
        {"operand past the end", RecordOf({kOpReturn, kOpPushConstant, 1})},
        {"jump into an operand", RecordOf({kOpJump, 1, 0, kOpReturn})},
        {"jump past the code", RecordOf({kOpJump, 9, 0, kOpReturn})},
        {"jump above 32767", RecordOf({kOpJump, 0x00, 0x80, kOpReturn})},
        {"entry past the code", RecordOf(ret, 4)},
        {"slot 32", RecordOf({kOpMoveNode, 32, kOpReturn})},
        {"attribute id 64", RecordOf({kOpPushGlobal, 64, 0, kOpReturn})},
        {"attribute id 64 to set", RecordOf({kOpSetSynthAttr, 0, 0, 64, 0, kOpReturn})},
        {"path of 49 steps", RecordOf(longPath)},
        {"reference without start tag", RawRecord(10, "p", 0, RefTable({0x11, 0x86}), 1, ret)},
        {"reference without end tag", RawRecord(10, "p", 0, RefTable({0x10, 0x81, 1}), 1, ret)},
        {"reference with a cut step", RawRecord(10, "p", 0, RefTable({0x10, 0x80, 1, 0x86}), 1, ret)},
        {"reference with an unknown tag", RawRecord(10, "p", 0, RefTable({0x10, 0x99, 0x86}), 1, ret)},
        {"reference of 13 steps", RawRecord(10, "p", 0, RefTable(thirteenSteps), 1, ret)},
        {"constant of kind 9", RawRecord(10, "p", 0, ConstTable({9}), 1, ret)},
        {"number without its bytes", RawRecord(10, "p", 0, ConstTable({1, 5, 0}), 1, ret)},
        {"text without terminator", RawRecord(10, "p", 0, ConstTable({2, 'a'}), 1, ret)},
        {"entry count past the tables", RawRecord(10, "p", 0, {2, 0, 0, 0}, 1, ret)},
    };
    for (const TBadRecord& c : cases) {
        // A new loader for each record keeps a status or code left by the one before from deciding
        // the outcome.
        CRuleEmitterBase loaded;
        EXPECT_FALSE(loaded.Load(c.record)) << c.what;
        EXPECT_EQ(loaded.Status(), CRuleEmitterBase::kBadRecord) << c.what;
        // A refused record must not leave code behind, even where the fault lies in the tables and
        // the code bytes themselves are sound.
        EXPECT_FALSE(loaded.HasCode()) << c.what;
    }
    // The sound twins of a few of them load.
    CRuleEmitterBase loaded;
    // These lie just inside the limits tested above: slot 31 against 32, attribute 63 against 64,
    // a jump to the instruction at 3 instead of into the operand at 1, and a text with its closing
    // zero.
    EXPECT_TRUE(loaded.Load(RecordOf({kOpMoveNode, 31, kOpReturn})));
    EXPECT_TRUE(loaded.Load(RecordOf({kOpPushGlobal, 63, 0, kOpReturn})));
    EXPECT_TRUE(loaded.Load(RecordOf({kOpJump, 3, 0, kOpReturn})));
    EXPECT_TRUE(loaded.Load(RawRecord(10, "", 0, ConstTable({2, 'a', 0}), 1, ret)));
    // The records before this one were named "p", so an empty name also shows that loading again
    // replaces the old name.
    EXPECT_EQ(loaded.Name().Length(), 0);
}

TEST(ByteCode, DecodesOperandsInTheirOrder) {
    // After the opcode come the path count 2 with the numbers 1 and 3, then 16-bit fields with the
    // low byte first: reference 4, word 144, constant 5, and 7 + 1 * 256 = 0x107 as the second
    // word.
    const std::vector<uint8_t> code = {kOpHasAttr, 2, 1, 3, 4, 0, 144, 0, 5, 0, 7, 1};
    bytecode::TInstruction ins;
    ASSERT_EQ(bytecode::Decode(code.data(), static_cast<uint16_t>(code.size()), 0, ins),
              bytecode::kDecoded);
    EXPECT_EQ(ins.path[0].count, 2);
    EXPECT_EQ(ins.path[0].numbers[1], 3);
    EXPECT_EQ(ins.ref, 4);
    EXPECT_EQ(ins.words[0], 144);
    EXPECT_EQ(ins.konst, 5);
    EXPECT_EQ(ins.words[1], 0x107);
    EXPECT_EQ(ins.next, code.size());
    // The cuts run from 1 to 11 bytes of the 12, so the code ends once inside or before every
    // operand, and each must be reported as truncated. Length 0 is not part of the test.
    for (uint16_t cut = 1; cut < code.size(); ++cut)
        EXPECT_EQ(bytecode::Decode(code.data(), cut, 0, ins), bytecode::kTruncated) << cut;
}

}  // namespace
