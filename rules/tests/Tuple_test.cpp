/*
 * Checks the parts that a rule instruction is made of: pattern paths and their sorted table, and
 * the tuple with its sharing, hash, negation, contradiction and text. The logic tests build tuples
 * with the local Tuple helper and compare opcodes and operands directly. The text test also needs
 * part-of-speech names and an operand pool, because a tuple holds its constants and node
 * references as indexes into that pool.
 */
#include "rules/Tuple.h"

#include "lang/PofSTable.h"
#include "model/NodeRef.h"
#include "rules/OpcodeTable.h"
#include "rules/OperandPool.h"
#include "rules/PatternPathTable.h"
#include "rules/SymbolValue.h"
#include "rules/tests/RulesTestSupport.h"

#include <initializer_list>

namespace {

// Reference index, extra value, flag and second path are left at their defaults; tests that need
// them set them afterwards.
CTuple Tuple(uint8_t opcode, int16_t arg = 0, uint16_t sub = 0, uint16_t constIndex = 0,
             CPatternPath path = CPatternPath()) {
    CTuple t;
    t.SetOpcode(opcode);
    t.SetArg(arg);
    t.SetSub(sub);
    t.SetConstIndex(constIndex);
    t.SetPath(path);
    return t;
}

// Paths compare step by step, and a path sorts before its own extensions. So 1.2 comes before
// 1.2.1, while 1.3 comes after 1.2.5, because the second step decides.
TEST(PatternPath, OrdersLexicographicallyWithPrefixesFirst) {
    EXPECT_TRUE(Path({1, 2}) <= Path({1, 2, 1}));
    EXPECT_FALSE(Path({1, 2}) >= Path({1, 2, 1}));
    EXPECT_TRUE(Path({1, 3}) >= Path({1, 2, 5}));
    EXPECT_TRUE(Path({1, 2}) <= Path({1, 2}));
    EXPECT_TRUE(Path({1, 2}) >= Path({1, 2}));
    EXPECT_EQ(Text(Path({1, 2, 3}).ToText()), "1.2.3");

    // A new path is not empty: it already holds the step 1, which is why the loop below starts at
    // 2.
    CPatternPath path;
    EXPECT_EQ(Text(path.ToText()), "1");
    for (uint8_t i = 2; i <= 9; ++i) path.Append(i);
    EXPECT_EQ(path.Count(), 8); // a ninth step is ignored
    // After the ignored ninth step the path is 1 to 8. DropLast leaves 1 to 7, and IncrementLast
    // then raises the 7 to 8.
    path.DropLast();
    path.IncrementLast();
    EXPECT_EQ(Text(path.ToText()), "1.2.3.4.5.6.8");
    path.Reset(4);
    path.DropLast(); // the last step stays
    EXPECT_EQ(Text(path.ToText()), "4");
}

TEST(PatternPathTable, FindsPathsInSortedOrder) {
    CPatternPathTable table;
    // An empty table answers 0 here and not -1, so an index of 0 alone does not prove that the
    // path is present. Contains tells the two apart.
    EXPECT_EQ(table.IndexOf(Path({1})), 0); // empty table
    EXPECT_FALSE(table.Contains(Path({1})));
    // The paths go in unsorted, while indexes follow the sorted order 1, 1.2, 1.2.1, 1.3. The
    // second Add of 1.3 neither adds an entry nor replaces its info of 0.
    table.Add(Path({1, 3}));
    table.Add(Path({1, 2}), 1);
    table.Add(Path({1, 3}), 1); // present already: nothing changes
    table.Add(Path({1}));
    table.Add(Path({1, 2, 1}));
    EXPECT_EQ(table.Count(), 4);
    EXPECT_EQ(table.IndexOf(Path({1})), 0);
    EXPECT_EQ(table.IndexOf(Path({1, 2})), 1);
    EXPECT_EQ(table.IndexOf(Path({1, 2, 1})), 2);
    EXPECT_EQ(table.IndexOf(Path({1, 3})), 3);
    EXPECT_EQ(table.IndexOf(Path({2})), -1);
    EXPECT_TRUE(table.Contains(Path({1, 2, 1})));
    EXPECT_EQ(table.InfoOf(Path({1, 2})), 1);
    EXPECT_EQ(table.InfoOf(Path({1, 3})), 0);
    // Marks belong to positions in the sorted table. Reading past the end gives a mark of 0 and a
    // default path.
    table.SetMark(3, 7);
    EXPECT_EQ(table.Mark(3), 7);
    EXPECT_EQ(table.Mark(9), 0);
    EXPECT_EQ(table.PathAt(9), CPatternPath());
}

// Copies share their contents until one of them is changed. A default tuple answers with opcode 0,
// the default path and hash 0, yet differs from a tuple that had its opcode set.
TEST(Tuple, NewBodyAndCopyOnWrite) {
    CTuple empty;
    EXPECT_EQ(empty.Opcode(), 0);
    EXPECT_EQ(empty.Path(), CPatternPath());
    EXPECT_EQ(empty.Hash(), 0);

    CTuple a;
    a.SetOpcode(kOpGroupNode);
    // The first setter creates a body whose path has all eight steps, with 255 in the unused ones.
    // A caller that wants the plain first node must set the path itself.
    EXPECT_EQ(Text(a.Path().ToText()), "1.255.255.255.255.255.255.255");
    CTuple b = a;
    EXPECT_EQ(a, b);
    b.SetArg(50);
    EXPECT_EQ(a.Arg(), 0); // the copy changed alone
    EXPECT_NE(a, b);
    EXPECT_NE(a, CTuple());
}

// Flag and second path stay out of the hash, so tuples that differ in the flag share a hash value
// but are still unequal. Sub does enter the hash.
TEST(Tuple, FlagCountsForEqualityButNotForTheHash) {
    CTuple a = Tuple(kOpHasAttr, 144, 1);
    CTuple b = Tuple(kOpHasAttr, 144, 1);
    EXPECT_EQ(a, b);
    b.SetFlag(1);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.Hash(), b.Hash());
    b.SetSecondPath(Path({1, 2}));
    EXPECT_EQ(a.Hash(), b.Hash());
    b.SetSub(2);
    EXPECT_NE(a.Hash(), b.Hash());

    // rot2 over the path's steps, then rot2-and-add over the operands.
    CTuple c = Tuple(kOpGroupNode, 50, 0, 0, Path({1, 2}));
    // For path 1.2 the value goes from 1 to 6. The operands then give 24, 146, 584, 2336 and 9344,
    // and the last step adds the opcode to 37376. Both the order of the operands and the 16-bit
    // cut are part of the result.
    uint16_t h = 0;
    auto rot = [](uint16_t v) { return uint16_t((v << 2) | (v >> 14)); };
    h = uint16_t(rot(h) ^ 1);
    h = uint16_t(rot(h) ^ 2);
    for (uint16_t v : {0, 50, 0, 0, 0, int(kOpGroupNode)}) h = uint16_t(rot(h) + v);
    EXPECT_EQ(c.Hash(), h);
}

// Negate swaps an opcode with its opposite in either direction. Opcodes without an opposite, such
// as the action kOpSetAttr, and the empty opcode 0 stay as they are.
TEST(Tuple, NegateAndContradict) {
    struct NegateCase {
        uint8_t op, negated;
    } negations[] = {
        {kOpNotGroupNode, kOpGroupNode}, {kOpHasAttr, kOpNotHasAttr},
        {kOpStringAttrEqual, kOpNotStringAttrEqual}, {kOpSetAttr, kOpSetAttr},
        {kOpNodeExists, kOpNodeExists}, {0, 0},
    };
    for (const NegateCase& c : negations) {
        CTuple t = Tuple(c.op);
        t.Negate();
        EXPECT_EQ(t.Opcode(), c.negated) << int(c.op);
    }

    constexpr uint8_t kNoun = 1, kVerb = 3;
    // Two HasAttr tests can hold together, because a word may have several readings, but IsAttr
    // fixes one part of speech and so excludes the others. Opposites clash just when their
    // operands agree, as with constants 2 and 2 but not 2 and 3. Equality tests clash when they
    // ask the same item for different values: global 4 cannot equal both constants, while globals
    // 4 and 5 are independent.
    struct Case {
        CTuple t, u;
        bool contradicts;
    } cases[] = {
        {Tuple(kOpHasAttr, 144, kNoun), Tuple(kOpIsAttr, 144, kVerb), true},
        {Tuple(kOpHasAttr, 144, kNoun), Tuple(kOpHasAttr, 144, kVerb), false},
        {Tuple(kOpIsAttr, 144, kNoun), Tuple(kOpHasAttr, 144, kVerb), true},
        {Tuple(kOpHasAttr, 145, kNoun, 2), Tuple(kOpNotHasAttr, 145, kNoun, 2), true},
        {Tuple(kOpHasAttr, 145, kNoun, 2), Tuple(kOpNotHasAttr, 145, kNoun, 3), false},
        {Tuple(kOpGroupNode, 100), Tuple(kOpGroupNode, 101), true},
        {Tuple(kOpGroupNode, 100), Tuple(kOpGroupNode, 100), false},
        {Tuple(kOpChildCount, 2), Tuple(kOpChildCount, 3), true},
        {Tuple(kOpGlobalEqual, 4, 0, 1), Tuple(kOpGlobalEqual, 4, 0, 2), true},
        {Tuple(kOpGlobalEqual, 4, 0, 1), Tuple(kOpGlobalEqual, 5, 0, 2), false},
        {Tuple(kOpSynthEquals, 4, 0, 1), Tuple(kOpSynthEquals, 4, 0, 2), true},
        {Tuple(kOpStringAttrEqual, 4, 7, 1), Tuple(kOpStringAttrEqual, 4, 8, 2), false},
        {Tuple(kOpStringAttrEqual, 4, 7, 1), Tuple(kOpStringAttrEqual, 4, 7, 2), true},
        {Tuple(kOpSetAttr, 144, kNoun), Tuple(kOpSetAttr, 144, kVerb), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.t.Contradicts(c.u), c.contradicts)
            << int(c.t.Opcode()) << " vs " << int(c.u.Opcode());
}

class TupleTextTest : public ResourceTest {};

TEST_F(TupleTextTest, InstructionTexts) {
    // The names have to be loaded first, since the expected texts spell out parts of speech such
    // as Noun and Verb.
    LoadPofSNames(9);
    COperandPool pool;
    CNodeRef primary;
    primary.path.Append(CNodePath::kStepChild, 0, 2);
    primary.selector = CNodeRef::kSelectPrimary;
    const uint16_t ref = pool.InternRef(primary);
    const uint16_t word = pool.InternConst(CAttrValue(CStringDyn("dog")));
    const uint16_t number = pool.InternConst(CAttrValue(int32_t(7)));

    // The tuple is taken by value, so a temporary from Tuple can be completed inside the table.
    // Reference index 0 prints as plain "Source".
    auto with = [](CTuple t, uint16_t refIndex, uint16_t extra = 0) {
        t.SetRefIndex(refIndex);
        t.SetExtra(extra);
        return t;
    };
    // The opcode decides how an operand is read: sub is a part of speech in the attribute tests,
    // but the index of a constant in StringAttrEqual, where it prints as dog. Within the attribute
    // tests, arg selects the form of the text, and the unlisted 99 leaves nothing after the
    // opcode.
    struct Case {
        CTuple tuple;
        const char* text;
    } cases[] = {
        {Tuple(kOpHasAttr, 144, 1), "Source.HasAttr Noun"},
        {with(Tuple(kOpIsAttr, 145, 1, number), ref), "CurNode.2.Primary.Source.IsAttr Noun+(7)"},
        {Tuple(kOpSetAttr, 146, 3, word), "Source.SetAttr Verb+\"dog\""},
        {Tuple(kOpNotHasAttr, 147, 1, word), "Source.NotHasAttr Noun:\"dog\""},
        {Tuple(kOpHasAttr, 148, 1, number), "Source.HasAttr Nominal:GenMorph(7)"},
        {Tuple(kOpHasAttr, 148, 0, number), "Source.HasAttr Verbal:GenMorph(7)"},
        {Tuple(kOpHasAttr, 149), "Source.HasAttr category test"},
        {Tuple(kOpHasAttr, 150), "Source.HasAttr SynthAttr test"},
        {Tuple(kOpIsAttr, 151, 3, number), "Source.IsAttr Verb:MorphQuery(7)"},
        {Tuple(kOpHasAttr, 99), "Source.HasAttr "},
        {with(Tuple(kOpGuessAttr, 144, 1), 0, 5), "Source.GuessAttr Noun 5"},
        {Tuple(kOpGroupNode, 100), "GroupNode NounPhrase"},
        {Tuple(kOpAddGroup, 50), "AddGroup WordNode"},
        {Tuple(kOpSynthEquals, 3, 0, number), "Source.SynthEquals(3) : 7"},
        {Tuple(kOpAgreesWith), "AgreesWith 1"},
        {Tuple(kOpStringAttrEqual, 2, word, number), "Source.StringAttrEqual(2, dog) == 7"},
        {with(Tuple(kOpDisambiguate), ref), "CurNode.2.Primary.Source.Disambiguate"},
        {Tuple(kOpAddAuxNode, 1, 0, 0, Path({1, 2})), "AddAuxNode(1.2)"},
        {Tuple(kOpAddAuxNode, 2, 0, 0, Path({1})), "AddAuxNode2(1)"},
        {Tuple(kOpCallKeyedRules, 6), "CallKeyedRules(6)"},
        {Tuple(kOpReturn), "Return"},
        {Tuple(0x00), "Unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.tuple.Text(pool)), c.text);

    // Setting an equal reference or constant again gives the index interned above, so the pool
    // keeps equal operands once and the indexes can be compared.
    CTuple t;
    t.SetRef(pool, primary);
    EXPECT_EQ(t.RefIndex(), ref);
    t.SetConstant(pool, CAttrValue(CStringDyn("dog")));
    EXPECT_EQ(t.ConstIndex(), word);
    EXPECT_EQ(t.Constant(pool), CAttrValue(CStringDyn("dog")));
    EXPECT_TRUE(CTuple().Constant(pool).IsEmpty());
}

} // namespace
