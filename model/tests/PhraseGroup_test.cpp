/*
 * Checks how a phrase group keeps its referents in numbered slots, with the primary in slot 0, and
 * how the selector of a reference routes attribute calls and tests to the group itself or to its
 * referents. The nodes come from the TestNodes helpers, which count live instances, and the
 * fixture compares that count with zero after each test. One test builds a tree under a root,
 * because the group's text prints child positions.
 */
#include "model/PhraseGroup.h"

#include <gtest/gtest.h>

#include "TestNodes.h"
#include "core/Status.h"

namespace {

class PhraseGroupTest : public ::testing::Test {
protected:
    // Runs after the handles local to the test body are destroyed, so a count above zero means
    // something still holds a node.
    void TearDown() override { EXPECT_EQ(CTestNode::Alive(), 0) << "nodes left behind"; }
};

// Side 0 addresses the source attributes of a test node and any other side its target attributes.
CNodeRef Selector(uint16_t selector, int16_t side = 0) {
    CNodeRef ref;
    ref.selector = selector;
    ref.side = side;
    return ref;
}

TEST_F(PhraseGroupTest, AddsAtMostEightReferentsAndNoEmptyOnes) {
    CNodeHandle primary = MakeNode(50, "p");
    CPhraseGroup group(primary);
    EXPECT_EQ(group.Count(), 1);
    group.AddReferent(CNodeHandle());
    EXPECT_EQ(group.Count(), 1);
    // Nine more referents are offered beside the primary. Seven fill slots 1 to 7 and the last two
    // are dropped, so the count stops at 8.
    for (int i = 0; i < 9; ++i)
        group.AddReferent(MakeNode(50, "r"));
    EXPECT_EQ(group.Count(), 8);
    EXPECT_TRUE(group.GetPrimary() == primary);
    EXPECT_TRUE(group.Slot(9).IsEmpty());
}

TEST_F(PhraseGroupTest, RemovesEveryOccurrenceKeepingTheOrder) {
    CNodeHandle root = MakeRoot();
    CNodeHandle a = MakeNode(50, "a"), b = MakeNode(50, "b"), c = MakeNode(50, "c");
    root.AppendChild(a);
    root.AppendChild(b);
    CPhraseGroup group(a);
    group.AddReferent(b);
    group.AddReferent(c);
    group.AddReferent(b);
    group.AddReferent(a);
    // A referent prints as its child position under the root: a is 1 and b is 2. c was never
    // appended to the tree, so it prints as Out.
    EXPECT_STREQ(group.DebugText().Data(), "{1, 2, Out, 2, 1}");

    // b sits in slots 1 and 3; both go, and the rest close up in their old order: a, c, a.
    group.RemoveReferent(b);
    EXPECT_EQ(group.Count(), 3);
    EXPECT_STREQ(group.DebugText().Data(), "{1, Out, 1}");

    group.RemoveReferent(a); // slot 0 empties in place; later slots close up
    // a was in slots 0 and 2. The emptied slot 0 still counts, which keeps c in slot 1 instead of
    // letting it slide into the primary's place.
    EXPECT_EQ(group.Count(), 2);
    EXPECT_TRUE(group.Slot(0).IsEmpty());
    EXPECT_TRUE(group.Slot(1) == c);
    EXPECT_STREQ(group.DebugText().Data(), "{NONE, Out}");
    EXPECT_TRUE(group.GetPrimary().IsEmpty());

    // Slot 0 is empty now, but removing an empty handle must not match it, so the count stays 2.
    group.RemoveReferent(CNodeHandle());
    EXPECT_EQ(group.Count(), 2);
    group.SetPrimary(b);
    EXPECT_STREQ(group.DebugText().Data(), "{2, Out}");
}

TEST_F(PhraseGroupTest, DispatchesBySelector) {
    CNodeHandle a = MakeNode(50, "a"), b = MakeNode(50, "b");
    CPhraseGroup group(a);
    group.AddReferent(b);
    // The test nodes look at nothing but the query's value, which they compare with their
    // attribute 0.
    const TAttrQuery isCasa(150, 0, CAttrValue(CStringDyn("casa")));

    group.SetAttr(Selector(1), 0, CAttrValue(CStringDyn("casa")));
    EXPECT_STREQ(a.GetAttr(CNodeRef(), 0).ToText().Data(), "casa");
    EXPECT_EQ(b.GetAttr(CNodeRef(), 0).Kind(), CAttrValue::kEmpty);
    EXPECT_TRUE(group.TestAll(Selector(1), isCasa));
    EXPECT_FALSE(group.TestAll(Selector(2), isCasa)) << "every referent must pass";
    // a already holds "casa", yet TestAny fails too: with selector 2 one passing referent is not
    // enough.
    EXPECT_FALSE(group.TestAny(Selector(2), isCasa));

    group.SetAttr(Selector(2), 0, CAttrValue(CStringDyn("casa")));
    EXPECT_TRUE(group.TestAll(Selector(2), isCasa));
    EXPECT_TRUE(group.TestAny(Selector(2), isCasa));
    // Both referents hold "casa" by now, so a false answer shows that selectors 0 and 3 do not
    // pass the test on to them.
    EXPECT_FALSE(group.TestAll(Selector(0), isCasa));
    EXPECT_FALSE(group.TestAny(Selector(0), isCasa));
    EXPECT_FALSE(group.TestAll(Selector(3), isCasa));

    group.SetAttr(Selector(3), 0, CAttrValue(1)); // any other selector: nothing
    EXPECT_STREQ(b.GetAttr(CNodeRef(), 0).ToText().Data(), "casa");
}

TEST_F(PhraseGroupTest, OwnAttributesOverrideThePrimaryPerSide) {
    CNodeHandle a = MakeNode(50, "a");
    // The two sides get different values, so each result tells which side and which holder
    // answered: 1015 or 1016 from the primary, 2000 from the group.
    a.SetAttr(CNodeRef(), 3, CAttrValue(1015));
    a.SetAttr(Selector(0, 1), 3, CAttrValue(1016));
    CPhraseGroup group(a);

    EXPECT_EQ(group.GetAttr(Selector(0), 3).ToInt(), 1015) << "not set: the primary answers";
    group.SetAttr(Selector(0, 1), 3, CAttrValue(2000));
    EXPECT_EQ(group.GetAttr(Selector(0, 1), 3).ToInt(), 2000);
    EXPECT_EQ(group.GetAttr(Selector(0, 0), 3).ToInt(), 1015) << "the target side is apart";
    EXPECT_EQ(a.GetAttr(Selector(0, 1), 3).ToInt(), 1016) << "the referent is untouched";
    EXPECT_EQ(group.GetAttr(Selector(1, 1), 3).ToInt(), 1016) << "selector 1 asks the primary";
    EXPECT_EQ(group.GetAttr(Selector(2, 1), 3).ToInt(), 1016) << "so does selector 2";

    // An empty value set on the phrase still overrides.
    group.SetAttr(Selector(0), 3, CAttrValue());
    // The primary still holds 1015 here. The group must therefore track that an id was set apart
    // from its value; a fallback on empty values would return 1015.
    EXPECT_EQ(group.GetAttr(Selector(0), 3).Kind(), CAttrValue::kEmpty);

    // Ids without a slot are refused and leave a status.
    group.SetAttr(Selector(0), 64, CAttrValue(5));
    EXPECT_EQ(group.Status(), qzstatus::kUnsupported);
    EXPECT_EQ(group.GetAttr(Selector(0), 64).Kind(), CAttrValue::kEmpty);
}

TEST_F(PhraseGroupTest, AgreementNeedsEveryNonEmptyReferent) {
    CNodeHandle word = MakeNode(50, "w");
    CNodeHandle phraseType = MakeNode(100, "np");
    CPhraseGroup group(word);
    group.AddReferent(MakeNode(50, "v"));
    // The test nodes agree with a node whose type equals the category.
    EXPECT_TRUE(group.AgreedBy(phraseType, 100, 0));
    // The phrase node has type 100, so category 50 fails for both referents.
    EXPECT_FALSE(group.AgreedBy(phraseType, 50, 0));
    EXPECT_FALSE(group.AgreesWith(phraseType, 100, 0)) << "the base answers false";

    // Slot 0 stays behind as an empty slot, and the referent v alone decides the next answer.
    group.RemoveReferent(word);
    EXPECT_TRUE(group.AgreedBy(phraseType, 100, 0)) << "the empty primary is skipped";
    CPhraseGroup empty{CNodeHandle()};
    // With no referent to ask, the answer is false and not a default true.
    EXPECT_FALSE(empty.AgreedBy(phraseType, 100, 0));
    EXPECT_STREQ(empty.DebugText().Data(), "{NONE}");
}

} // namespace
