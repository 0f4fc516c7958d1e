/*
 * Drives a cursor over a small tree and checks where it stands after walking, stepping, inserting,
 * looking up and taking nodes. A position is a node plus a state: 0 is on the node, 1 before its
 * first child, 2 past the last sibling. Current is empty in states 1 and 2, while Position still
 * gives the node. Insert, NodeAt and TakeAt start from that position, so the tests set it first.
 * Expected nodes are given by name, with a dash for no node.
 */
#include "model/TreeCursor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestNodes.h"
#include "core/Status.h"

namespace {

class TreeCursorTest : public ::testing::Test {
protected:
    // A parent and child that kept each other alive, or a cursor that missed a release, would show
    // up as a count above 0.
    void TearDown() override { EXPECT_EQ(CTestNode::Alive(), 0) << "nodes left behind"; }
};

// root: a (a1, a2), b
struct Tree {
    // The append order fixes the sibling numbers used by NodeAt and TakeAt: seen from a, a is 1
    // and b is 2.
    Tree() {
        root = MakeRoot();
        a = MakeNode(50, "a");
        b = MakeNode(50, "b");
        a1 = MakeNode(50, "a1");
        a2 = MakeNode(50, "a2");
        root.AppendChild(a);
        root.AppendChild(b);
        a.AppendChild(a1);
        a.AppendChild(a2);
    }
    // These handles keep a node alive after it is taken out of the tree and let a test compare
    // nodes by identity.
    CNodeHandle root, a, b, a1, a2;
};

std::string Name(const CNodeHandle& node) { return node.IsEmpty() ? "-" : node.Text().Data(); }

TEST_F(TreeCursorTest, AdvanceWalksInPreOrder) {
    Tree t;
    // Given just a root, the cursor starts on its first child, so the root is not part of this
    // walk.
    CTreeCursor cursor(t.root);
    EXPECT_EQ(cursor.Status(), 0);
    std::string visited = Name(cursor.Current());
    // After a2 there is no next sibling, so the walk goes up past a and on to b without naming a
    // twice. At the end Advance returns false and the cursor stays on b.
    while (cursor.Advance())
        visited += "," + Name(cursor.Current());
    EXPECT_EQ(visited, "a,a1,a2,b");
    EXPECT_EQ(Name(cursor.Current()), "b");

    // Starting at a node: the walk enters its children.
    CTreeCursor below(t.root, t.a);
    EXPECT_EQ(below.State(), CTreeCursor::kBeforeFirstChild);
    EXPECT_TRUE(below.Current().IsEmpty());
    ASSERT_TRUE(below.Advance());
    EXPECT_EQ(Name(below.Current()), "a1");

    // Past the last sibling, Advance climbs to the parent.
    CTreeCursor past(t.root);
    // Standing on a2, Advance would go to b. From past a2 it stops at a, although a normal walk
    // has visited a before its children.
    past.SetCurrent(t.a2);
    past.Next();
    EXPECT_EQ(past.State(), CTreeCursor::kPastLast);
    ASSERT_TRUE(past.Advance());
    EXPECT_EQ(Name(past.Current()), "a");
    // Past b the climb would lead to the root, and there Advance fails.
    past.SetCurrent(t.b);
    past.Next();
    EXPECT_FALSE(past.Advance());
}

TEST_F(TreeCursorTest, ARootWithoutChildren) {
    CNodeHandle root = MakeRoot();
    CTreeCursor cursor(root);
    EXPECT_EQ(cursor.State(), CTreeCursor::kBeforeFirstChild);
    EXPECT_TRUE(cursor.Current().IsEmpty());
    // With no child to enter, the first Advance lands on the root itself. The second fails and
    // leaves no current node, unlike the walk above, which stays on its last node.
    EXPECT_TRUE(cursor.Advance());
    EXPECT_TRUE(cursor.Current() == root);
    EXPECT_FALSE(cursor.Advance());
    EXPECT_TRUE(cursor.Current().IsEmpty());

    // The braces matter: with round brackets this line would declare a function instead of a
    // cursor.
    CTreeCursor none{CNodeHandle()};
    EXPECT_EQ(none.Status(), qzstatus::kBadCursorMove);
    EXPECT_TRUE(none.Current().IsEmpty());
    // Advance may return either value here; what must not happen is a success that also yields a
    // node.
    EXPECT_FALSE(none.Advance() && !none.Current().IsEmpty());
}

struct MoveCase {
    const char* name;
    const char* start; // node the cursor is set on
    const char* moves; // D down, U up, N next, P prev
    const char* node;  // the position's node
    int32_t state;
    int16_t status;
};

TEST_F(TreeCursorTest, Moves) {
    // Down on the leaf b keeps b but enters state 1, and a second Down is refused without moving.
    // Prev on a1 has no sibling to go to, so the position becomes a in state 1, from which Next
    // returns to a1.
    const MoveCase cases[] = {
        {"down", "a", "D", "a1", 0, 0},
        {"down into a leaf", "b", "D", "b", 1, 0},
        {"down twice into a leaf", "b", "DD", "b", 1, qzstatus::kBadCursorMove},
        {"up from before the first child", "b", "DU", "b", 0, 0},
        {"up", "a1", "U", "a", 0, 0},
        {"next", "a1", "N", "a2", 0, 0},
        {"next past the last", "a1", "NN", "a2", 2, 0},
        {"next stays past the last", "a1", "NNN", "a2", 2, 0},
        {"prev back from past", "a1", "NNP", "a2", 0, 0},
        {"prev to sibling", "a2", "P", "a1", 0, 0},
        {"prev on first child", "a1", "P", "a", 1, 0},
        {"next from before first child", "a1", "PN", "a1", 0, 0},
        {"prev before first child stays", "a1", "PP", "a", 1, 0},
        {"next in leaf before first child", "b", "DN", "b", 1, 0},
    };
    for (const auto& c : cases) {
        // A fresh tree and cursor keep the status and position of one case out of the next.
        Tree t;
        CTreeCursor cursor(t.root);
        const std::string start = c.start;
        cursor.SetCurrent(start == "a" ? t.a : start == "b" ? t.b : start == "a1" ? t.a1 : t.a2);
        for (const char* m = c.moves; *m; ++m) {
            if (*m == 'D')
                cursor.Down();
            else if (*m == 'U')
                cursor.Up();
            else if (*m == 'N')
                cursor.Next();
            else
                cursor.Prev();
        }
        EXPECT_EQ(Name(cursor.Position()), c.node) << c.name;
        EXPECT_EQ(cursor.State(), c.state) << c.name;
        EXPECT_EQ(cursor.Status(), c.status) << c.name;
        EXPECT_EQ(cursor.Current().IsEmpty(), c.state != 0) << c.name;
    }
}

TEST_F(TreeCursorTest, InsertsAtEachState) {
    Tree t;
    CTreeCursor cursor(t.root);
    cursor.SetCurrent(t.b);
    cursor.Next(); // past the last sibling
    // In state 2 the new node goes behind the last sibling and becomes the current one.
    cursor.Insert(MakeNode(50, "c"));
    EXPECT_EQ(ChildNames(t.root), "a,b,c");
    EXPECT_EQ(Name(cursor.Current()), "c");

    cursor.Down(); // before the missing first child of c
    cursor.Insert(MakeNode(50, "c1"));
    EXPECT_EQ(Name(cursor.Current()), "c1");
    EXPECT_EQ(ChildNames(cursor.Current().Parent()), "c1");

    cursor.SetCurrent(t.a1);
    // On a node, Insert places the new one directly after it. The empty handle that follows
    // changes neither the tree nor the position.
    cursor.Insert(MakeNode(50, "x"));
    EXPECT_EQ(ChildNames(t.a), "a1,x,a2");
    cursor.Insert(CNodeHandle());
    EXPECT_EQ(Name(cursor.Current()), "x");

    // Inserting a node that has a parent moves it.
    cursor.SetCurrent(t.b);
    cursor.Insert(t.a2);
    EXPECT_EQ(ChildNames(t.a), "a1,x");
    EXPECT_EQ(ChildNames(t.root), "a,b,a2,c");

    // An ancestor of the place is refused and the cursor stays.
    cursor.SetCurrent(t.a1);
    // Putting a behind its own child would close a loop in the tree.
    cursor.Insert(t.a);
    EXPECT_EQ(cursor.Status(), qzstatus::kBadCursorMove);
    EXPECT_TRUE(cursor.Current() == t.a1);
    EXPECT_EQ(ChildNames(t.root), "a,b,a2,c");
    cursor.SetCurrent(t.a2);

    // A copy takes over the position, an assignment replaces it, and Reset returns to the first
    // child of the root.
    CTreeCursor copy = cursor;
    EXPECT_TRUE(copy.Current() == t.a2);
    copy = CTreeCursor(t.root);
    EXPECT_TRUE(copy.Current() == t.a);
    cursor.Reset();
    EXPECT_TRUE(cursor.Current() == t.a);
}

// The first number counts siblings from the current node, which is itself 1; a further number
// picks a child of the node found so far. So {1, 2} stays on a and picks its second child, a2.
struct PositionCase {
    const char* name;
    std::vector<uint8_t> numbers;
    const char* node;
};

TEST_F(TreeCursorTest, NodeAtFollowsAPositionRecord) {
    const PositionCase cases[] = {
        {"the current node", {1}, "a"},
        {"a later sibling", {2}, "b"},
        {"beyond the siblings", {3}, "-"},
        {"a child", {1, 2}, "a2"},
        {"a child of a leaf", {2, 1}, "-"},
        {"no numbers", {}, "a"},
        {"number 0 counts as 1", {0}, "a"},
        {"a later sibling's child", {2, 1, 1}, "-"},
    };
    for (const auto& c : cases) {
        Tree t;
        CTreeCursor cursor(t.root);
        // The numbers are stored at the running count, so the loop relies on a new position
        // starting with count 0.
        TNodePosition position;
        for (uint8_t n : c.numbers)
            position.numbers[position.count++] = n;
        EXPECT_EQ(Name(cursor.NodeAt(position)), c.node) << c.name;
        // The node asked without a handle is the same one.
        EXPECT_EQ(cursor.NodePtrAt(position), cursor.NodeAt(position).Node()) << c.name;
    }
    Tree t;
    // The cursor stands before a1, so there is no current node for number 1 to count from.
    CTreeCursor cursor(t.root, t.a);
    TNodePosition position;
    position.numbers[position.count++] = 1;
    EXPECT_TRUE(cursor.NodeAt(position).IsEmpty()) << "no node in state 1";
    position.count = 200; // a damaged count reads no further than the record
    cursor.SetCurrent(t.a);
    // Below a there is one level of children, so the third number finds nothing, whatever the rest
    // of the record holds.
    EXPECT_TRUE(cursor.NodeAt(position).IsEmpty());
}

TEST_F(TreeCursorTest, TakeAtMovesTheCursorOffTheNodeTaken) {
    Tree t;
    CTreeCursor cursor(t.root);
    cursor.SetCurrent(t.a2);
    TNodePosition here;
    here.numbers[here.count++] = 1;
    // The current node itself is taken, so the cursor falls back to the sibling before it, a1. The
    // next take leaves no sibling, and the cursor ends on the parent a in state 1, where Prev
    // would also have put it.
    CNodeHandle taken = cursor.TakeAt(here);
    EXPECT_TRUE(taken == t.a2);
    EXPECT_TRUE(taken.Parent().IsEmpty());
    EXPECT_EQ(Name(cursor.Current()), "a1");
    EXPECT_EQ(ChildNames(t.a), "a1");

    taken = cursor.TakeAt(here);
    EXPECT_EQ(Name(taken), "a1");
    EXPECT_EQ(cursor.State(), CTreeCursor::kBeforeFirstChild);
    EXPECT_EQ(Name(cursor.Position()), "a");
    EXPECT_TRUE(cursor.TakeAt(here).IsEmpty()) << "nothing in state 1";

    cursor.SetCurrent(t.a);
    TNodePosition next;
    next.numbers[next.count++] = 2;
    // Number 2 names the next sibling, so the node under the cursor is untouched and the cursor
    // stays.
    taken = cursor.TakeAt(next);
    EXPECT_EQ(Name(taken), "b");
    EXPECT_EQ(Name(cursor.Current()), "a");
    EXPECT_EQ(ChildNames(t.root), "a");
}

} // namespace
