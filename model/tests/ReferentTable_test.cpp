/*
 * Exercises the table that files referents under agreement keys of four features. Store puts a
 * node into the slots its key allows and stamps them with the raised counter; Find returns the
 * node with the highest stamp among the slots its own key allows. A feature left at 0 is open and
 * allows each of its values. Further tests cover copies that share a body and the text form, from
 * which referents come back as string nodes.
 */
#include "model/ReferentTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestNodes.h"
#include "model/NodeFactory.h"

namespace {

// Takes the length from the string itself and gives gtest a type it can compare and print.
std::string Str(const CStringDyn& s) {
    return std::string(s.Data(), s.Length());
}

class ReferentTableTest : public ::testing::Test {
protected:
    // Counts nodes made by the test helpers; string nodes rebuilt by FromText are not part of this
    // number.
    void TearDown() override { EXPECT_EQ(CTestNode::Alive(), 0) << "nodes left behind"; }
};

// The node's name and its attribute 0 carry the same text, so the word reads alike through either.
CNodeHandle Word(const char* text) {
    CNodeHandle node = MakeNode(kNodeWord, text);
    node.SetAttr(CNodeRef(), 0, CAttrValue(CStringDyn(text)));
    return node;
}

using K = CAgreementKey;

TEST_F(ReferentTableTest, FindTakesTheLatestAllowedSlot) {
    CReferentTable table;
    EXPECT_TRUE(table.Find(K()).IsEmpty());
    CNodeHandle a = Word("a"), b = Word("b");
    table.Store(K(1049, 1015, 1043, 1070), a);
    // a was filed under 1049 and 1015. A key with open features still reaches it, while 1047 in
    // the first place or 1016 in the second excludes its slot.
    const struct {
        K key;
        CNodeHandle expected;
    } afterA[] = {
        {K(1049, 0, 0, 0), a},
        {K(1049, 1015, 1043, 1070), a},
        {K(1047, 0, 0, 0), {}},
        {K(1049, 1016, 0, 0), {}},
    };
    for (const auto& c : afterA)
        EXPECT_TRUE(table.Find(c.key) == c.expected);
    // This key is open in the second and fourth features but asks for 1042 in the third, so it
    // leaves a's slot under 1043 alone. The wide search then prefers b with stamp 2 over a with
    // stamp 1, and a's full key still finds a.
    table.Store(K(1049, 0, 1042, 0), b);
    EXPECT_TRUE(table.Find(K(1049, 0, 0, 0)) == b);
    EXPECT_TRUE(table.Find(K(1049, 1015, 1043, 1070)) == a);
    // The counter rises once for each Store, however many slots the key fills: the second call
    // above filled several.
    EXPECT_EQ(table.Counter(), 2u);
}

TEST_F(ReferentTableTest, OpenKeyFillsEverySlotWithOneStamp) {
    CReferentTable table;
    CNodeHandle a = Word("a");
    table.Store(K(), a);
    for (int slot = 0; slot < CReferentTable::kSlots; ++slot) {
        EXPECT_TRUE(table.Slot(slot) == a);
        EXPECT_EQ(table.Stamp(slot), 1u);
    }
}

TEST_F(ReferentTableTest, FindLatestOfTakesTheFlaggedCombinations) {
    CReferentTable table;
    CNodeHandle me = Word("me"), they = Word("they"), it = Word("it");
    table.Store(K(1047, 1015, 0, 0), me);
    table.Store(K(1049, 1016, 0, 0), they);
    table.Store(K(1049, 1015, 0, 0), it);
    // The stamps are 1 for me, 2 for they and 3 for it. The first flag reaches me and the sixth
    // they, so with both set the later stamp 2 wins; with all six set, it wins with 3. The third
    // and fourth flags reach none of the stored combinations.
    const struct {
        bool flags[6];
        CNodeHandle expected;
    } cases[] = {
        {{false, false, false, false, false, false}, {}},
        {{true, false, false, false, false, false}, me},
        {{true, false, false, false, false, true}, they},
        {{true, true, true, true, true, true}, it},
        {{false, false, true, true, false, false}, {}},
    };
    for (const auto& c : cases) {
        const bool* f = c.flags;
        EXPECT_TRUE(table.FindLatestOf(f[0], f[1], f[2], f[3], f[4], f[5]) == c.expected);
    }
    EXPECT_TRUE(CReferentTable().FindLatestOf(true, true, true, true, true, true).IsEmpty());
}

TEST_F(ReferentTableTest, CopiesAreIndependent) {
    CReferentTable a;
    CNodeHandle x = Word("x"), y = Word("y");
    a.Store(K(1047, 0, 0, 0), x);
    CReferentTable b(a);
    // Storing through b must give b a body of its own first; otherwise a would find y and count 2.
    b.Store(K(1047, 0, 0, 0), y);
    EXPECT_TRUE(a.Find(K(1047, 0, 0, 0)) == x);
    EXPECT_TRUE(b.Find(K(1047, 0, 0, 0)) == y);
    EXPECT_EQ(a.Counter(), 1u);
}

// A table shared by more handles than 16 bits count keeps its nodes until the
// last handle lets go.
TEST_F(ReferentTableTest, CountsBeyondSixteenBits) {
    CReferentTable first;
    CNodeHandle x = Word("x");
    first.Store(K(1047, 0, 0, 0), x);
    {
        // With first, 70001 handles share one body. A 16-bit count would have wrapped to 4465, and
        // dropping all but one holder would then pass zero and free the body while holders[0]
        // still uses it.
        std::vector<CReferentTable> holders(70000, first);
        first.Release();
        holders.resize(1);
        EXPECT_TRUE(holders[0].Find(K(1047, 0, 0, 0)) == x);
        EXPECT_EQ(holders[0].Counter(), 1u);
    }
    EXPECT_TRUE(first.IsNull());
}

TEST_F(ReferentTableTest, TextFormGoldenAndBack) {
    CReferentTable empty;
    EXPECT_TRUE(empty.ToText().IsEmpty());
    empty.FromText(CStringDyn());
    EXPECT_TRUE(empty.IsNull());

    // A body with nothing filed: counter 0, then 36 empty referents with stamp 0.
    CReferentTable fresh;
    fresh.FromText("~1#0");
    // Each field is written as ~, its length, # and its text, so ~1#0 is the one-character text 0
    // and ~0# is an empty field.
    std::string golden = "~1#0";
    for (int i = 0; i < 36; ++i)
        golden += "~0#~1#0";
    EXPECT_EQ(Str(fresh.ToText()), golden);

    CNodeHandle np = MakePhrase(100, "NP");
    CNodeHandle the = Word("the"), dog = Word("dog");
    np.AppendChild(the);
    np.AppendChild(dog);
    np.SetAttr(CNodeRef(), 3, CAttrValue(1015));
    CReferentTable table;
    table.Store(K(1049, 1015, 1043, 1071), np);
    // Slot 2*2*3*2 + 0 + 0 + 1 = 25 for third, singular, masculine, non-human.
    golden = "~1#1";
    // The referent in slot 25 is one field of 34 characters: type 56 takes 5, the text 10, the
    // source attributes with id 3 as i1015 take 16, and the empty target attributes 3. Its stamp
    // follows as a field of its own.
    for (int i = 0; i < 36; ++i)
        golden += i == 25 ? "~34#~2#56~7#the dog~12#~1#3~5#i1015~0#~1#1" : "~0#~1#0";
    EXPECT_EQ(Str(table.ToText()), golden);

    CReferentTable back;
    back.FromText(table.ToText());
    EXPECT_EQ(back.Counter(), 1u);
    EXPECT_EQ(back.Stamp(25), 1u);
    CNodeHandle referent = back.Find(K(1049, 0, 0, 0));
    ASSERT_FALSE(referent.IsEmpty());
    // The phrase was filed, but a string node comes back: the text form keeps the joined words and
    // the attributes, not the subtree.
    EXPECT_EQ(referent.NodeType(), kNodeString);
    EXPECT_EQ(Str(referent.Text()), "the dog");
    EXPECT_EQ(referent.GetAttr(CNodeRef(), 3).Number(), 1015);
    // Saved again, the rebuilt referents keep their texts.
    EXPECT_EQ(Str(back.ToText()), Str(table.ToText()));

    // A short text leaves the remaining slots empty.
    back.FromText("~1#9~0#~1#4");
    EXPECT_EQ(back.Counter(), 9u);
    // A stamp is read even where the referent field is empty, so slot 0 gets 4. The text ends
    // there, which leaves slot 1 at 0.
    EXPECT_EQ(back.Stamp(0), 4u);
    EXPECT_EQ(back.Stamp(1), 0u);
}

} // namespace
