/*
 * Covers what the root of a parse tree offers beyond an ordinary node: a registry that numbers
 * nodes from one, attributes of the sentence, and the indented print of the tree with its boundary
 * nodes. The calls go through node handles, and a test casts to the root class just to look inside
 * the registry. One test makes memory growth fail through a static hook, which the fixture resets
 * so that the next test starts with growth allowed.
 */
#include "model/RootNode.h"

#include <gtest/gtest.h>

#include "TestNodes.h"
#include "model/BoundaryNode.h"
#include "core/Status.h"

namespace {

class RootNodeTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The hook is static and outlives the test; left set, it would make node arrays in later
        // tests fail to grow.
        CNodeHandleArray::CanGrow = nullptr;
        EXPECT_EQ(CTestNode::Alive(), 0) << "nodes left behind";
    }
};

// Refuses any growth, whatever size is asked for.
bool NoMemory(uint32_t) { return false; }

TEST_F(RootNodeTest, RegistryNumbersNodesFromOne) {
    CNodeHandle root = MakeRoot();
    CNodeHandle nodes[3] = {MakeNode(50, "a"), MakeNode(50, "b"), MakeNode(50, "c")};
    for (auto& n : nodes)
        root.AppendChild(n);
    // Number 0 stands for no node, which is why the numbers start at 1 and a failed registration
    // can answer 0.
    EXPECT_TRUE(root.GetRegisteredNode(0).IsEmpty());
    for (uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(root.RegisterNode(nodes[i]), i + 1);
    EXPECT_TRUE(root.GetRegisteredNode(3) == nodes[2]);
    EXPECT_TRUE(root.GetRegisteredNode(1) == nodes[0]);
    EXPECT_TRUE(root.GetRegisteredNode(4).IsEmpty());
    // 0xFFFF is the largest 16-bit number. A range check that added one to it in 16 bits would
    // wrap to 0 and let it through.
    EXPECT_TRUE(root.GetRegisteredNode(0xFFFF).IsEmpty());
    EXPECT_EQ(nodes[0].RegisterNode(nodes[1]), 0) << "only the root keeps a registry";
}

// A rule that runs again and again over a node registers it each time: the
// node keeps its first number and the registry does not grow.
TEST_F(RootNodeTest, ANodeRegisteredAgainKeepsItsNumber) {
    CNodeHandle root = MakeRoot();
    CNodeHandle a = MakeNode(50, "a"), b = MakeNode(50, "b");
    root.AppendChild(a);
    root.AppendChild(b);
    EXPECT_EQ(root.RegisterNode(a), 1);
    EXPECT_EQ(root.RegisterNode(b), 2);
    // The calls alternate between the two nodes, so the search must find earlier entries and not
    // just the latest one. After 2000 more calls the registry still holds 2.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(root.RegisterNode(b), 2);
        EXPECT_EQ(root.RegisterNode(a), 1);
    }
    auto* rootNode = static_cast<CRootNode*>(root.Node());
    EXPECT_EQ(rootNode->Registry().GetCount(), 2u);
    EXPECT_TRUE(root.GetRegisteredNode(2) == b);
}

TEST_F(RootNodeTest, ARegistryThatCannotGrowAnswersZero) {
    CNodeHandle root = MakeRoot();
    CNodeHandle word = MakeNode(50, "w");
    root.AppendChild(word);
    EXPECT_EQ(root.RegisterNode(word), 1);

    CNodeHandleArray::CanGrow = &NoMemory;
    uint16_t number = 1;
    // The registry may have spare room from its first growth, so refusal shows only once that is
    // used up. The limit of ten ends the loop even if no registration is refused.
    for (int i = 0; i < 10 && number != 0; ++i) {
        CNodeHandle other = MakeNode(50, "x");
        root.AppendChild(other);
        number = root.RegisterNode(other);
    }
    EXPECT_EQ(number, 0) << "no number for a node the registry does not hold";
    auto* rootNode = static_cast<CRootNode*>(root.Node());
    EXPECT_EQ(rootNode->Registry().GetStatus(), qzstatus::kNoMemory);
    // A failed growth also drops what was held: number 1 was handed out for word, but now leads to
    // an empty handle. Numbers taken before a failure cannot be relied on after it.
    EXPECT_TRUE(root.GetRegisteredNode(1).IsEmpty()) << "the registry lost its items";

    CNodeHandleArray::CanGrow = nullptr;
    // Growth is allowed again, but the error state remains, so even the word that once had number
    // 1 gets 0.
    EXPECT_EQ(root.RegisterNode(word), 0) << "a registry in error stays refused";
}

TEST_F(RootNodeTest, SentenceAttributes) {
    CNodeHandle root = MakeRoot();
    // Ids 0 and 31 are the two ends of the accepted range, with 7 as one in between.
    const uint16_t ids[] = {0, 7, 31};
    for (uint16_t id : ids) {
        root.SetSentenceAttr(id, CAttrValue(int32_t(1000 + id)));
        EXPECT_EQ(root.GetSentenceAttr(id).ToInt(), 1000 + id);
    }
    // Ids 40 and 32 lie past the range: the write is ignored and the reads give an empty value. Id
    // 1 is within the range but was never set, and reads the same way.
    root.SetSentenceAttr(40, CAttrValue(5));
    EXPECT_EQ(root.GetSentenceAttr(40).Kind(), CAttrValue::kEmpty);
    EXPECT_EQ(root.GetSentenceAttr(32).Kind(), CAttrValue::kEmpty);
    EXPECT_EQ(root.GetSentenceAttr(1).Kind(), CAttrValue::kEmpty);
}

TEST_F(RootNodeTest, PrintsTheTreeIndented) {
    CNodeHandle root = MakeRoot();
    EXPECT_STREQ(root.DebugText().Data(), "Tree");

    CNodeHandle start;
    start.Attach(new CBoundaryNode(true));
    CNodeHandle phrase = MakePhrase(100, "NP");
    root.AppendChild(start);
    root.AppendChild(MakeNode(50, "Word(a)"));
    root.AppendChild(phrase);
    phrase.AppendChild(MakeNode(50, "Word(b)"));
    phrase.AppendChild(MakeNode(50, "Word(c)"));
    // The primary prints as a path of child positions from the root: the phrase is child 3, since
    // START counts as the first, and Word(c) is its child 2, which gives 3.2.
    phrase.SetPrimaryNode(phrase.Child(2));
    CNodeHandle end;
    end.Attach(new CBoundaryNode(false));
    root.AppendChild(end);

    // A node with children is followed by a slash line, its children and a backslash line, all
    // indented four more spaces than the node itself. A node without children prints its own line
    // alone.
    EXPECT_STREQ(root.DebugText().Data(), "Tree\n"
                                          "    /\n"
                                          "    START\n"
                                          "    Word(a)\n"
                                          "    NP, ref={3.2}\n"
                                          "        /\n"
                                          "        Word(b)\n"
                                          "        Word(c)\n"
                                          "        \\\n"
                                          "    END\n"
                                          "    \\");
    // The phrase holds a handle to its own child through its group; this drops it before the tree
    // is released and the live nodes are counted.
    phrase.SetPrimaryNode(CNodeHandle());
}

TEST_F(RootNodeTest, KindsAnswerTheirTypesAndClasses) {
    CNodeHandle root = MakeRoot();
    CNodeHandle start, end;
    start.Attach(new CBoundaryNode(true));
    end.Attach(new CBoundaryNode(false));
    // Types and stream classes are compared with plain numbers, so a renumbered constant would
    // show here.
    EXPECT_EQ(root.NodeType(), 55);
    EXPECT_EQ(root.Node()->StreamClass(), 7);
    EXPECT_STREQ(root.Text().Data(), "");
    EXPECT_EQ(start.NodeType(), 53);
    EXPECT_EQ(end.NodeType(), 54);
    EXPECT_EQ(start.Node()->StreamClass(), 8);
    EXPECT_STREQ(start.DebugText().Data(), "START");
    EXPECT_STREQ(end.DebugText().Data(), "END");
    // The text form of a boundary node is its type alone, a field of length 2 that holds 54.
    EXPECT_STREQ(end.ToText().Data(), "~2#54");
}

} // namespace
