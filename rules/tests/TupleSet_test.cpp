/*
 * Builds tuples, tuple sets, lists of sets and intermediate rules from short helpers, then checks
 * how they combine and what they do at their limits. Op makes one tuple, the support helpers Set
 * and Path collect tuples and steps, and List gathers sets into alternatives. Args turns a list
 * back into plain numbers, so that logical results can be compared as nested vectors. The limit
 * tests read both the status that an overflowing container keeps and the messages gathered by
 * MessageCapture, which has to be created before the calls it observes.
 */
#include "rules/TupleSet.h"

#include "core/Status.h"
#include "rules/IntermediateRuleSet.h"
#include "rules/OpcodeTable.h"
#include "rules/TupleSetList.h"
#include "rules/tests/RulesTestSupport.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kNoun = 1;

// The path is set even when the caller gives none. A tuple's new body starts with a path whose
// later steps are 255, which is not the one-step path of CPatternPath(). For attribute tests, sub
// carries the part of speech.
CTuple Op(uint8_t opcode, int16_t arg = 0, CPatternPath path = CPatternPath(), uint16_t sub = 0) {
    CTuple t;
    t.SetOpcode(opcode);
    t.SetArg(arg);
    t.SetSub(sub);
    t.SetPath(path);
    return t;
}

// The order of the sets is kept and equal sets are not merged, so the tests decide exactly which
// alternatives Negate and AndWith meet.
CTupleSetList List(std::initializer_list<CTupleSet> sets) {
    CTupleSetList list;
    for (const CTupleSet& s : sets) list.Append(s);
    return list;
}

// Tuples named by letter: tests of distinct node types on the first node.
const CTuple a = Op(kOpGroupNode, 101), b = Op(kOpGroupNode, 102), c = Op(kOpGroupNode, 103),
             d = Op(kOpGroupNode, 104);

// AddUnique ignores a tuple that is already there, while Append elsewhere in these tests keeps
// duplicates. Equality depends on the order of the tuples, but IsSubsetOf asks for membership
// alone, and the empty set is a subset of any set.
TEST(TupleSet, MembershipAndComparison) {
    CTupleSet set = Set({a, b});
    CTupleSet copy = set;
    copy.AddUnique(a);
    EXPECT_EQ(copy.Count(), 2);
    copy.AddUnique(c);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_EQ(set.Count(), 2); // copies change alone
    EXPECT_TRUE(set.IsSubsetOf(copy));
    EXPECT_FALSE(copy.IsSubsetOf(set));
    EXPECT_TRUE(CTupleSet().IsSubsetOf(set));
    EXPECT_FALSE(set.IsSubsetOf(CTupleSet()));
    EXPECT_NE(set, Set({b, a}));
    EXPECT_EQ(set, Set({a, b}));
    // The hash is a sum cut to 16 bits, so it does not depend on order: {a, b} and {b, a} share a
    // hash although they compare unequal. An equal hash is therefore no proof of equality.
    EXPECT_EQ(set.Hash(), uint16_t(a.Hash() + b.Hash()));
    EXPECT_EQ(CTupleSet().Hash(), 0);

    // Reading past the end gives an empty tuple and leaves kUnsupported as the set's status. The
    // tuples themselves are untouched, and the set can still be changed afterwards.
    EXPECT_EQ(set.At(5), CTuple());
    EXPECT_EQ(set.BodyStatus(), qzstatus::kUnsupported);
    set.SetAt(7, c); // out of range: nothing
    set.SetAt(1, c);
    EXPECT_EQ(set, Set({a, c}));
    // Appending a set to itself must stop at the count it had at the start: two tuples become
    // four, not an endless run.
    set.AppendAll(set);
    EXPECT_EQ(set, Set({a, c, a, c}));
}

// Closure replaces what the set held before, so one object serves for all the cases. The given
// tuple comes first and the tests it implies follow.
TEST(TupleSet, ClosureAddsTheImpliedTests) {
    CTuple isNoun = Op(kOpIsAttr, 144, CPatternPath(), kNoun);
    CTupleSet closure;
    closure.Closure(isNoun);
    CTuple hasNoun = isNoun;
    hasNoun.SetOpcode(kOpHasAttr);
    CTuple wordNode = Op(kOpGroupNode, 50);
    EXPECT_EQ(closure, Set({isNoun, hasNoun, wordNode}));

    // Through a node reference there is no word-node test.
    isNoun.SetRefIndex(1);
    hasNoun.SetRefIndex(1);
    closure.Closure(isNoun);
    EXPECT_EQ(closure, Set({isNoun, hasNoun}));

    // A feature test implies the bare part-of-speech test, which implies
    // the word-node test in turn.
    CTuple feature = Op(kOpIsAttr, 145, CPatternPath(), kNoun);
    feature.SetConstIndex(4);
    feature.SetExtra(2);
    closure.Closure(feature);
    // The four tuples are the feature test, the bare IsAttr test, the word-node test and the
    // HasAttr test. The implied tests drop the feature's constant and extra value, and the
    // word-node test is held once.
    ASSERT_EQ(closure.Count(), 4);
    EXPECT_EQ(closure.At(1), Op(kOpIsAttr, 144, CPatternPath(), kNoun));
    EXPECT_EQ(closure.At(2), wordNode);
    EXPECT_EQ(closure.At(3), Op(kOpHasAttr, 144, CPatternPath(), kNoun));

    closure.Closure(Op(kOpPunctNode, 46));
    EXPECT_EQ(closure, Set({Op(kOpPunctNode, 46), Op(kOpGroupNode, 52)}));
    // With negated tests the implication runs the other way: a node that lacks the noun reading
    // cannot be a noun, so NotHasAttr brings NotIsAttr.
    closure.Closure(Op(kOpNotHasAttr, 144, CPatternPath(), kNoun));
    EXPECT_EQ(closure.At(1), Op(kOpNotIsAttr, 144, CPatternPath(), kNoun));
    // A child count implies nothing further, so the closure holds just the tuple itself.
    closure.Closure(Op(kOpChildCount, 2));
    EXPECT_EQ(closure.Count(), 1);
}

// Opposite tests conflict when they look at the same node. With path 1.2 on one side and the first
// node on the other, both can hold at once.
TEST(TupleSet, ConflictsOnlyOnTheSameNodeAndReference) {
    const CTuple hasNoun = Op(kOpHasAttr, 144, CPatternPath(), kNoun);
    EXPECT_TRUE(hasNoun.ConflictsWith(Op(kOpNotHasAttr, 144, CPatternPath(), kNoun)));
    EXPECT_FALSE(hasNoun.ConflictsWith(Op(kOpNotHasAttr, 144, Path({1, 2}), kNoun)));
    // Through the closure: a word-node test contradicts a punctuation node.
    EXPECT_TRUE(hasNoun.ConflictsWith(Op(kOpPunctNode, 46)));
    // The punctuation case above rests on node types: the noun test leads to group node 50 and the
    // punctuation test to 52, and one node cannot be both. A child count has no such consequence.
    EXPECT_FALSE(hasNoun.ConflictsWith(Op(kOpChildCount, 2)));
    EXPECT_FALSE(hasNoun.ConflictsWith(CTuple()));
}

// The sign stands for the opcode: {a, not b} becomes {101, -102}. Every opcode other than
// kOpGroupNode comes out negative, so the result is clear only for lists made of group-node tests
// and their negations.
std::vector<std::vector<int>> Args(const CTupleSetList& list) {
    std::vector<std::vector<int>> out;
    for (uint16_t i = 0; i < list.Count(); ++i) {
        std::vector<int> set;
        for (uint16_t j = 0; j < list.At(i).Count(); ++j) {
            const CTuple t = list.At(i).At(j);
            set.push_back(t.Opcode() == kOpGroupNode ? t.Arg() : -t.Arg());
        }
        out.push_back(set);
    }
    return out;
}
using Sets = std::vector<std::vector<int>>;

// A list is an "or" of sets and a set is an "and" of tuples. Negation therefore picks one tuple
// from each set, negates the picks and joins them into one new set for each way of picking.
TEST(TupleSetList, ConjunctionDisjunctionAndNegation) {
    struct Case {
        const char* what;
        CTupleSetList list;
        Sets negated; // a negated test shows as minus its node type
    } cases[] = {
        {"[{a, b}]", List({Set({a, b})}), {{-101}, {-102}}},
        {"[{a}, {b}]", List({Set({a}), Set({b})}), {{-101, -102}}},
        {"[{a}, {a, b}]", List({Set({a}), Set({a, b})}), {{-101}}},
        {"[{a}, {}]", List({Set({a}), CTupleSet()}), {}},
        {"[]", CTupleSetList(), {}},
        {"[{a, a}]", List({Set({a, a})}), {{-101}}},
    };
    // For [{a}, {a, b}] the picks are {not a} and {not a, not b}; the second is already covered by
    // the first and is dropped. An empty set offers nothing to pick, so a list that contains one
    // negates to the empty list.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.list.Negate();
        EXPECT_EQ(Args(c.list), c.negated);
    }
    // Negating a test twice gives it back.
    CTupleSetList twice = List({Set({a, b})});
    // {a, b} first becomes the two sets {not a} and {not b}. The second call picks from both and
    // so joins them again into one set.
    twice.Negate();
    twice.Negate();
    EXPECT_EQ(Args(twice), (Sets{{101, 102}}));

    // The product keeps the left list's order, with the right list changing fastest. Code that
    // compares results by position depends on this.
    CTupleSetList product = List({Set({a}), Set({b})});
    product.AndWith(List({Set({c}), Set({d})}));
    EXPECT_EQ(Args(product), (Sets{{101, 103}, {101, 104}, {102, 103}, {102, 104}}));
    // An empty list works as "no condition" here: joining it changes nothing, and an empty list
    // joined with another takes over that list's sets.
    product.AndWith(CTupleSetList());
    EXPECT_EQ(product.Count(), 4);
    CTupleSetList empty;
    empty.AndWith(List({Set({c})}));
    EXPECT_EQ(Args(empty), (Sets{{103}}));
    empty.AndTuple(d);
    EXPECT_EQ(Args(empty), (Sets{{103, 104}}));
    CTupleSetList none;
    none.AndTuple(a);
    EXPECT_EQ(Args(none), (Sets{{101}}));
    none.OrWith(List({Set({b}), Set({c})}));
    EXPECT_EQ(Args(none), (Sets{{101}, {102}, {103}}));
    // The list holds three sets at this point, so index 3, equal to the count, appends. Index 9
    // lies beyond that and is ignored; reading it gives an empty set.
    none.SetAt(3, Set({d}));
    none.SetAt(9, Set({d}));
    EXPECT_EQ(Args(none), (Sets{{101}, {102}, {103}, {104}}));
    EXPECT_EQ(none.At(9).Count(), 0);
}

TEST(TupleSetList, NegationStopsAtItsCap) {
    MessageCapture capture;
    // Eight alternatives of ten tests give 10^8 choices that all fold into
    // one set; the walk stops at its cap instead of running through them.
    CTupleSet tests;
    for (int16_t i = 0; i < 10; ++i) tests.Append(Op(kOpChildCount, i));
    CTupleSetList list;
    for (int i = 0; i < 8; ++i) list.Append(tests);
    list.Negate();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.BodyStatus(), qzstatus::kLimitExceeded);
    EXPECT_EQ(MessageCapture::Messages(), std::vector<std::string>{"Too many tuple sets"});

    // Just under the cap the negation completes: 2 x 10^4 choices.
    CTupleSetList fits;
    fits.Append(Set({a, b}));
    for (int i = 0; i < 4; ++i) fits.Append(tests);
    // The four equal sets give 10^4 ways to pick, but a pick of two different tests is covered by
    // the one that takes the same test four times. Ten remain, times two for a and b, which makes
    // 20.
    fits.Negate();
    EXPECT_EQ(fits.BodyStatus(), 0);
    EXPECT_EQ(fits.Count(), 20); // {not a} or {not b}, with each of the ten
}

TEST(TupleSet, LimitsOfTheArrays) {
    MessageCapture capture;
    CTupleSet set;
    // Append does not look for duplicates, so the same tuple can fill the array. The limit itself
    // still fits without a message; one more tuple empties the set and leaves the status.
    for (uint32_t i = 0; i < CTupleSet::kMaxTuples; ++i) set.Append(a);
    EXPECT_EQ(set.Count(), CTupleSet::kMaxTuples);
    EXPECT_TRUE(MessageCapture::Messages().empty());
    set.Append(a);
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.BodyStatus(), qzstatus::kLimitExceeded);
    EXPECT_EQ(MessageCapture::Messages(), std::vector<std::string>{"Too many tuples"});

    CTupleSetList list;
    const CTupleSet one = Set({a});
    // The loop runs to kMaxSets inclusive, one append more than fits, so the last append empties
    // the list.
    for (uint32_t i = 0; i <= CTupleSetList::kMaxSets; ++i) list.Append(one);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.BodyStatus(), qzstatus::kLimitExceeded);

    CIntermediateRuleSet rules;
    CIntermediateRule rule;
    for (uint32_t i = 0; i <= CIntermediateRuleSet::kMaxRules; ++i) rules.AppendRule(rule);
    EXPECT_EQ(rules.Count(), 0);
    EXPECT_EQ(rules.Status(), qzstatus::kLimitExceeded);
    // Messages pile up over the whole test, beginning with the one about tuples, so just the
    // newest is compared.
    EXPECT_EQ(MessageCapture::Messages().back(), "Too many rules in intermediate");
}

TEST(TupleSet, RemovingAnOptionalNodeMovesItsSiblingsLeft) {
    CTuple count = Op(kOpChildCount, 4, Path({1}));
    CTupleSet set = Set({Op(kOpGroupNode, 11, Path({1, 1})), Op(kOpGroupNode, 12, Path({1, 2})),
                         Op(kOpGroupNode, 121, Path({1, 2, 1})),
                         Op(kOpGroupNode, 13, Path({1, 3})), count});
    const CTupleSet before = set;
    set.RemoveOptional(Path({1, 2}));
    // Removing 1.2 drops its own tuple and lowers the second step of the later paths: 1.3 becomes
    // 1.2, and the child 1.2.1 becomes 1.1.1. Node 1.1 lies to the left and stays. The parent's
    // child count falls from 4 to 3.
    ASSERT_EQ(set.Count(), 4);
    EXPECT_EQ(set.At(0), Op(kOpGroupNode, 11, Path({1, 1})));
    EXPECT_EQ(set.At(1), Op(kOpGroupNode, 121, Path({1, 1, 1})));
    EXPECT_EQ(set.At(2), Op(kOpGroupNode, 13, Path({1, 2})));
    EXPECT_EQ(set.At(3), Op(kOpChildCount, 3, Path({1})));
    EXPECT_EQ(before.Count(), 5); // shared copies keep their tuples
    EXPECT_EQ(before.At(4).Arg(), 4);

    // In a production, the node's move and everything up to the end of its
    // optional part go with it.
    CTupleSet production = Set({Op(kOpMoveNode, 0, Path({1, 2})), Op(kOpAddGroup, 100),
                                Op(kOpEndOfOptional), Op(kOpMoveNode, 0, Path({1, 3}))});
    // Three tuples go: the move of 1.2, the AddGroup and the EndOfOptional. The move of 1.3 comes
    // after the end mark, so it stays and is renumbered to 1.2.
    production.RemoveOptional(Path({1, 2}));
    EXPECT_EQ(production, Set({Op(kOpMoveNode, 0, Path({1, 2}))}));
}

// Each flagged node doubles the rules, once with the node and once without it, so two optional
// nodes turn one rule into four. Pattern and production must lose the same node together, or the
// production would move a node that the pattern no longer matches.
TEST(IntermediateRuleSet, OptionalPartsSplitIntoVariants) {
    CTuple first = Op(kOpGroupNode, 101, Path({1}));
    CTuple second = Op(kOpGroupNode, 102, Path({2}));
    CTuple third = Op(kOpGroupNode, 103, Path({3}));
    first.SetFlag(1);
    third.SetFlag(1);
    CIntermediateRule rule;
    rule.number = 7;
    rule.patterns = List({Set({first, second, third})});
    // An optional node's part of the production ends at EndOfOptional.
    rule.production = Set({Op(kOpMoveNode, 0, Path({1})), Op(kOpEndOfOptional),
                           Op(kOpMoveNode, 0, Path({2})), Op(kOpMoveNode, 0, Path({3})),
                           Op(kOpEndOfOptional)});

    CIntermediateRuleSet rules;
    rules.InsertRuleAfter(0, rule); // appends to an empty set
    rules.InsertRuleAfter(5, rule); // beyond the end: nothing
    ASSERT_EQ(rules.Count(), 1);
    rules.SplitOptional();
    ASSERT_EQ(rules.Count(), 4);
    // The variants come in a fixed order: both nodes kept, the third dropped, the first dropped,
    // both dropped.
    const std::vector<Sets> expected = {{{101, 102, 103}}, {{101, 102}}, {{102, 103}}, {{102}}};
    // The remaining nodes are numbered from 1 without gaps, so dropping the first node turns paths
    // 2 and 3 into 1 and 2.
    const std::vector<std::vector<int>> paths = {{1, 2, 3}, {1, 2}, {1, 2}, {1}};
    for (uint16_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CIntermediateRule& variant = rules.Rule(i);
        EXPECT_EQ(variant.number, 7);
        EXPECT_EQ(Args(variant.patterns), expected[i]);
        std::vector<int> steps;
        for (uint16_t j = 0; j < variant.patterns.At(0).Count(); ++j) {
            EXPECT_EQ(variant.patterns.At(0).At(j).Flag(), 0);
            steps.push_back(variant.patterns.At(0).At(j).Path().Step(0));
        }
        EXPECT_EQ(steps, paths[i]);
        // The production moves the nodes that the variant kept.
        std::vector<int> moved;
        for (uint16_t j = 0; j < variant.production.Count(); ++j)
            if (variant.production.At(j).Opcode() == kOpMoveNode)
                moved.push_back(variant.production.At(j).Path().Step(0));
        EXPECT_EQ(moved, paths[i]);
    }
}

} // namespace
