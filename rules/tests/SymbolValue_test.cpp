/*
 * Checks the value a rule symbol carries: nothing, a number, a text, a node reference, a set of
 * tuples or a list of alternative sets. Tuples in one set hold together, while the sets of a list
 * are choices, so And multiplies the choices and Or adds to them. The tests give each tuple a
 * small number as its argument and compare results as nested lists of those numbers. The last test
 * walks such a list with the iterator.
 */
#include "rules/SymbolValue.h"

#include "rules/OpcodeTable.h"
#include "rules/tests/RulesTestSupport.h"

#include <vector>

namespace {

// The argument serves as the tuple's name in the expected results.
CTuple Op(uint8_t opcode, int16_t arg = 0) {
    CTuple t;
    t.SetOpcode(opcode);
    t.SetArg(arg);
    return t;
}

// A value's alternatives as the args of their tuples.
std::vector<std::vector<int>> Shape(const CSymbolValue& value) {
    // One inner list per alternative, in stored order, so a comparison also checks order and
    // duplicates. A plain set reads as a single alternative, and a number gives no alternatives.
    std::vector<std::vector<int>> shape;
    const CTupleSetList list = value.AsAlternatives();
    for (uint16_t i = 0; i < list.Count(); ++i) {
        std::vector<int> set;
        for (uint16_t j = 0; j < list.At(i).Count(); ++j) set.push_back(list.At(i).At(j).Arg());
        shape.push_back(set);
    }
    return shape;
}

using Sets = std::vector<std::vector<int>>;

TEST(SymbolValue, ConversionsByKind) {
    const CSymbolValue none;
    const CSymbolValue number(int32_t(1008));
    const CSymbolValue text(CStringDyn("742"));
    CNodeRef ref;
    // Differs from a default reference, so the check below can tell a kept reference from an empty
    // one.
    ref.side = 1;
    const CSymbolValue nodeRef(ref);

    EXPECT_EQ(Text(number.ToText()), "1008");
    EXPECT_EQ(Text(text.ToText()), "742");
    EXPECT_EQ(Text(nodeRef.ToText()), "");
    EXPECT_EQ(none.AsNumber(), 0);
    EXPECT_EQ(number.AsNumber(), 1008);
    EXPECT_EQ(text.AsNumber(), 742);
    // Text that is not a number reads as 0, the same as a value that holds nothing.
    EXPECT_EQ(CSymbolValue(CStringDyn("Noun")).AsNumber(), 0);
    EXPECT_EQ(number.AsConstant(), CAttrValue(int32_t(1008)));
    // Digits stay text when taken as a constant; only AsNumber converts them.
    EXPECT_EQ(text.AsConstant(), CAttrValue(CStringDyn("742")));
    EXPECT_TRUE(nodeRef.AsConstant().IsEmpty());
    EXPECT_EQ(nodeRef.AsNodeRef().side, 1);
    // A value of another kind gives an empty result of the wanted type instead of failing.
    EXPECT_EQ(number.AsNodeRef(), CNodeRef());
    EXPECT_EQ(CSymbolValue(Op(kOpGroupNode, 5)).AsTupleSet().Count(), 1);
    EXPECT_EQ(number.AsTupleSet().Count(), 0);
    EXPECT_EQ(number.AsAlternatives().Count(), 0);
    EXPECT_EQ(number.AsTuple(), CTuple());
}

TEST(SymbolValue, ConjunctionAndDisjunction) {
    const CTuple a = Op(kOpGroupNode, 1), b = Op(kOpGroupNode, 2), c = Op(kOpGroupNode, 3);

    CSymbolValue v(a);
    v.AndTuple(b);
    EXPECT_EQ(v.Kind(), CSymbolValue::kTupleSet);
    EXPECT_EQ(Shape(v), (Sets{{1, 2}}));
    v.AndTuple(b); // duplicates are kept
    EXPECT_EQ(Shape(v), (Sets{{1, 2, 2}}));

    CSymbolValue number(int32_t(4));
    // Adding a tuple to a number changes nothing, whereas adding a set, two lines on, replaces the
    // number with that set.
    number.AndTuple(a);
    EXPECT_EQ(number.Kind(), CSymbolValue::kNumber);
    number.AndSet(CSymbolValue(a).AsTupleSet());
    EXPECT_EQ(number.Kind(), CSymbolValue::kTupleSet);
    CSymbolValue none;
    none.AndTuple(a);
    EXPECT_EQ(Shape(none), (Sets{{1}}));

    CSymbolValue alt(a);
    alt.Or(CSymbolValue(b));
    EXPECT_EQ(alt.Kind(), CSymbolValue::kAlternatives);
    EXPECT_EQ(Shape(alt), (Sets{{1}, {2}}));
    // The tuple joins each choice: (1 or 2) and 3 becomes (1 and 3) or (2 and 3).
    alt.AndTuple(c);
    EXPECT_EQ(Shape(alt), (Sets{{1, 3}, {2, 3}}));

    CSymbolValue left(a);
    left.Or(CSymbolValue(b));
    CSymbolValue right(c);
    right.Or(CSymbolValue(Op(kOpGroupNode, 4)));
    // Two choices on each side give 2 * 2 = 4 sets, with the left side changing slowest.
    left.And(right);
    EXPECT_EQ(Shape(left), (Sets{{1, 3}, {1, 4}, {2, 3}, {2, 4}}));

    CSymbolValue set(a);
    set.AndTuple(b);
    // The right operand is used again here, so the And above must have left its two choices as
    // they were.
    set.And(right); // a set with alternatives gives alternatives
    EXPECT_EQ(Shape(set), (Sets{{1, 2, 3}, {1, 2, 4}}));

    CSymbolValue withSet(right);
    // The added set goes behind the tuples already there, hence 3, 1 and not 1, 3.
    withSet.AndSet(CSymbolValue(a).AsTupleSet());
    EXPECT_EQ(Shape(withSet), (Sets{{3, 1}, {4, 1}}));

    CSymbolValue ignored(a);
    // A number is no condition, so the left side stays as it was.
    ignored.And(CSymbolValue(int32_t(1)));
    EXPECT_EQ(Shape(ignored), (Sets{{1}}));
}

TEST(SymbolValue, AppendRefAndMarkOptional) {
    CNodeRef first;
    first.path.Append(CNodePath::kStepChild, 0, 1);
    first.selector = CNodeRef::kSelectReferents;
    CNodeRef second;
    second.path.Append(CNodePath::kStepParent, 0, 0);
    second.trans = CNodeRef::kFirst;

    CSymbolValue v(int32_t(3));
    // The value starts as a number, and the first reference takes its place; the second then adds
    // its step to the path and supplies the trans that the first left unset.
    v.AppendRef(CSymbolValue(first));
    v.AppendRef(CSymbolValue(second));
    v.AppendRef(CSymbolValue(int32_t(9))); // not a reference: nothing added
    const CNodeRef joined = v.AsNodeRef();
    EXPECT_EQ(joined.path.Count(), 2);
    EXPECT_EQ(joined.selector, CNodeRef::kSelectReferents); // a 0 selector does not replace
    EXPECT_EQ(joined.trans, CNodeRef::kFirst);

    CPatternPath optional;
    optional.Append(2);
    CTuple t = Op(kOpGroupNode, 1);
    t.SetPath(optional);
    CSymbolValue marked(t);
    marked.Or(CSymbolValue(Op(kOpGroupNode, 2)));
    // Only the first choice holds a tuple with this path, so getting the same path back shows that
    // its tuple was flagged.
    marked.MarkOptional(optional, 1);
    CPatternPath found;
    EXPECT_TRUE(marked.AsAlternatives().FirstFlaggedPath(found));
    EXPECT_EQ(found, optional);
    EXPECT_EQ(t.Flag(), 0); // the original tuple is untouched

    CSymbolValue single(t);
    // Marking keeps the kind: a set does not become a list of alternatives.
    single.MarkOptional(optional, 1);
    EXPECT_EQ(single.Kind(), CSymbolValue::kTupleSet);
    EXPECT_EQ(single.AsTupleSet().At(0).Flag(), 1);
}

TEST(TupleIterator, WalksEveryTupleSkippingEmptySets) {
    CTupleSetList list;
    CTupleSet ab, c;
    ab.Append(Op(kOpGroupNode, 1));
    ab.Append(Op(kOpGroupNode, 2));
    c.Append(Op(kOpGroupNode, 3));
    // Empty sets at the front and in the middle: a walk that took one for the end would miss
    // tuples.
    list.Append(CTupleSet());
    list.Append(ab);
    list.Append(CTupleSet());
    list.Append(c);
    // The braces matter: with parentheses this line would declare a function.
    CTupleIterator it{CSymbolValue(list)};
    std::vector<int> seen;
    CTuple t;
    while (it.Next(t)) seen.push_back(t.Arg());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    // The failed last call clears the tuple instead of leaving number 3 in it.
    EXPECT_EQ(t, CTuple());
    it.Reset();
    ASSERT_TRUE(it.Next(t));
    EXPECT_EQ(t.Arg(), 1);
}

} // namespace
