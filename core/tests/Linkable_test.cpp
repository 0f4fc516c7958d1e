/*
 * Exercises the doubly linked list and the tree built on sibling links, comparing each shape with
 * a string of one-letter names. Names walks a list and checks its backward links, and PreOrder
 * walks a tree. Both node types count themselves in one shared counter, which has to be back at
 * zero once a test has freed its objects.
 */
#include "core/Linkable.h"
#include "core/TreeNode.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Shared by both test types, so objects left over by one test would also upset the counts of the
// next.
int g_alive = 0;

struct Item : CLinkable {
    explicit Item(char n) : name(n) { ++g_alive; }
    ~Item() override { --g_alive; }
    char name;
};

struct Node : CTreeNode {
    explicit Node(char n) : name(n) { ++g_alive; }
    ~Node() override { --g_alive; }
    char name;
};

// The list's names forwards, checking the backward links on the way.
std::string Names(CLinkable* any) {
    std::string text;
    CLinkable* previous = nullptr;
    // Starting from First lets callers pass any member of the list, not just its head.
    for (CLinkable* p = CLinkable::First(any); p != nullptr; p = p->Next()) {
        EXPECT_EQ(p->Prev(), previous);
        text += static_cast<Item*>(p)->name;
        previous = p;
    }
    return text;
}

std::string PreOrder(Node* root) {
    std::string text;
    for (CTreeNode* p = root; p != nullptr; p = p->NextInTree())
        text += static_cast<Node*>(p)->name;
    return text;
}

struct SwapCase {
    int a;
    int b;
    const char* result;
};

TEST(LinkableTest, InsertUnlinkAndSwapKeepBothDirections) {
    const SwapCase cases[] = {
        {0, 1, "bacde"}, {1, 0, "bacde"}, {0, 4, "ebcda"}, {1, 3, "adcbe"}, {3, 4, "abced"},
        {2, 2, "abcde"},
    };
    for (const auto& c : cases) {
        std::vector<Item*> items;
        for (char n : std::string("abcde"))
            items.push_back(new Item(n));
        for (size_t i = 1; i < items.size(); ++i)
            items[0]->AddToEnd(items[i]);
        ASSERT_EQ(Names(items[0]), "abcde");
        // The swapped item may no longer be the head: swapping 0 and 4 moves items[0] to the end
        // and gives "ebcda". Neighbours are tried in both orders because their links point at each
        // other.
        items[c.a]->SwapWith(items[c.b]);
        EXPECT_EQ(Names(items[0]), c.result) << c.a << "," << c.b;
        // Starts from the middle item, yet the whole list must go.
        DeleteLinkedList(items[2]);
        EXPECT_EQ(g_alive, 0);
    }
}

TEST(LinkableTest, ListOperations) {
    auto* a = new Item('a');
    auto* b = new Item('b');
    auto* c = new Item('c');
    CLinkable::InsertAfter(a, c);
    CLinkable::InsertBefore(c, b);
    EXPECT_EQ(Names(c), "abc");
    EXPECT_EQ(a->Last(), c);
    EXPECT_EQ(c->First(), a);
    EXPECT_EQ(CLinkable::Last(nullptr), nullptr);

    b->Unlink();
    EXPECT_EQ(Names(a), "ac");
    EXPECT_EQ(b->Next(), nullptr);
    b->Unlink(); // twice changes nothing
    EXPECT_EQ(b->Prev(), nullptr);

    auto* x = new Item('x');
    auto* y = new Item('y');
    x->AddToEnd(y);
    CLinkable::AppendChain(b, x); // b's list is b alone
    EXPECT_EQ(Names(b), "bxy");
    CLinkable::AppendChain(b, y); // already in the list: refused
    EXPECT_EQ(Names(b), "bxy");

    delete c; // destroying an object unlinks it
    EXPECT_EQ(Names(a), "a");
    // Two lists are left here: a alone, and b, x, y, which is freed through its last item.
    DeleteLinkedList(a);
    DeleteLinkedList(y);
    DeleteLinkedList(nullptr);
    EXPECT_EQ(g_alive, 0);
}

TEST(TreeNodeTest, BuildWalkAndIndex) {
    auto* root = new Node('r');
    auto* a = new Node('a');
    auto* b = new Node('b');
    a->AddSibling(b);
    // Linking b to a first means that this call hands over both siblings as children.
    root->SetChildren(a);
    auto* a1 = new Node('1');
    auto* a2 = new Node('2');
    a1->AddSibling(a2);
    a->SetChildren(a1);
    auto* c = new Node('c');
    b->InsertSiblingAfter(c);
    auto* z = new Node('z');
    a->InsertSiblingBefore(z); // becomes the first child

    EXPECT_EQ(PreOrder(root), "rza12bc");
    EXPECT_EQ(root->FirstChildNode(), z);
    EXPECT_EQ(a2->Parent(), a);
    EXPECT_EQ(c->Parent(), root);
    EXPECT_EQ(a2->Root(), root);
    // The index is the position in the pre-order text "rza12bc", counted from 0 at the root.
    EXPECT_EQ(root->IndexInTree(), 0);
    EXPECT_EQ(z->IndexInTree(), 1);
    EXPECT_EQ(c->IndexInTree(), 6);
    EXPECT_EQ(a1->Advance(0, false), a1);
    // Two steps from a1 pass a2 and leave the subtree for b. Past the end, the flag chooses
    // between the last node and null.
    EXPECT_EQ(a1->Advance(2, false), b);
    EXPECT_EQ(a1->Advance(9, true), c);
    EXPECT_EQ(a1->Advance(9, false), nullptr);

    // z was the first child, so the parent's link must move to b, while a between them keeps its
    // children.
    z->SwapWith(b);
    EXPECT_EQ(PreOrder(root), "rba12zc");
    EXPECT_EQ(root->FirstChildNode(), b);

    b->Unlink();
    EXPECT_EQ(PreOrder(root), "ra12zc");
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(b->IndexInTree(), 0);
    // An unlinked node no longer belongs to the tree, so deleting the root would not free it.
    delete b;

    delete a; // the first child goes: the next sibling becomes the first child
    EXPECT_EQ(root->FirstChildNode(), z);
    EXPECT_EQ(PreOrder(root), "rzc");
    delete root;
    EXPECT_EQ(g_alive, 0);
}

} // namespace
