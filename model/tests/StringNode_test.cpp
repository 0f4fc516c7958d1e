/*
 * Tests the string node, which keeps one text with source and target attributes in place of a
 * subtree. CopyAsStringNode makes one by joining the words found at or below a node, and FromText
 * on a handle rebuilds one from its text form. The fixture points the global message hook at a
 * list, so that a test can see when a node type is refused on reading.
 */
#include "model/StringNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestNodes.h"
#include "core/OutputMessage.h"
#include "model/NodeFactory.h"

namespace {

std::string Str(const CStringDyn& s) {
    return std::string(s.Data(), s.Length());
}

std::vector<std::string> g_messages;
// The hook is a plain function without a context argument, so the messages go to a global list
// that SetUp clears.
void Collect(const char* text) {
    g_messages.emplace_back(text);
}

// Side 0 selects the source attributes and side 1 the target attributes.
CNodeRef Side(int16_t side) {
    CNodeRef ref;
    ref.side = side;
    return ref;
}

class StringNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_messages.clear();
        // The former hook is saved here and put back in TearDown, so that later tests do not keep
        // writing into this list.
        m_oldHook = MessageOutputHook;
        MessageOutputHook = Collect;
    }
    void TearDown() override {
        MessageOutputHook = m_oldHook;
        EXPECT_EQ(CTestNode::Alive(), 0) << "nodes left behind";
    }
    TMessageOutputHook m_oldHook = nullptr;
};

// Nodes of type kNodeWord are the ones whose texts CopyAsStringNode joins.
CNodeHandle Word(const char* text) {
    CNodeHandle node = MakeNode(kNodeWord, text);
    node.SetAttr(CNodeRef(), 0, CAttrValue(CStringDyn(text)));
    return node;
}

TEST_F(StringNodeTest, TextFormAndBack) {
    CNodeHandle node = NewStringNode("ab");
    EXPECT_EQ(node.NodeType(), kNodeString);
    EXPECT_EQ(Str(node.DebugText()), "String(\"ab\")");
    // The fields are the type 56, the text, and the source and target attributes, both empty here.
    EXPECT_EQ(Str(node.ToText()), "~2#56~2#ab~0#~0#");

    // Id 3 is set on the source side alone and id 1 on the target side alone, so a mix-up of the
    // two tables would show after reading back.
    node.SetAttr(Side(0), 3, CAttrValue(1016));
    node.SetAttr(Side(1), 1, CAttrValue(CStringDyn("casas")));
    CNodeHandle back;
    back.FromText(node.ToText());
    ASSERT_FALSE(back.IsEmpty());
    EXPECT_EQ(back.NodeType(), kNodeString);
    EXPECT_EQ(Str(back.Text()), "ab");
    EXPECT_EQ(back.GetAttr(Side(0), 3).Number(), 1016);
    EXPECT_EQ(Str(back.GetAttr(Side(1), 1).ToText()), "casas");
    EXPECT_TRUE(back.GetAttr(Side(1), 3).IsEmpty()) << "sides kept apart";
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(StringNodeTest, OtherNodeTypesAreNotReadBack) {
    const char* texts[] = {"~2#50", "~2#55~2#ab", "", "garbage"};
    for (const char* text : texts) {
        g_messages.clear();
        // The handle starts with a node of its own, so an empty handle afterwards shows that a
        // refused text clears it and does not leave "old" in place.
        CNodeHandle node = NewStringNode("old");
        node.FromText(text);
        EXPECT_TRUE(node.IsEmpty()) << text;
        ASSERT_EQ(g_messages.size(), 1u) << text;
        EXPECT_EQ(g_messages[0], "not supported yet");
    }
}

// The copy takes exactly the words of the node's own subtree: its first
// child too, and nothing from the siblings that follow it.
TEST_F(StringNodeTest, CopyTakesTheWordsOfTheSubtreeOnly) {
    CNodeHandle root = MakeRoot();
    CNodeHandle phrase = MakePhrase(100, "NP");
    CNodeHandle inner = MakePhrase(101, "AP");
    CNodeHandle the = Word("the"), big = Word("big"), house = Word("house");
    CNodeHandle punct = MakeNode(kNodePunct, ",");
    CNodeHandle after = Word("after");
    root.AppendChild(phrase);
    root.AppendChild(after);
    phrase.AppendChild(the);
    // The inner phrase lies between two words of the outer one, so "the big house" comes out right
    // only if the walk goes down into it and then continues after it. The punctuation node adds
    // neither text nor a second space.
    phrase.AppendChild(inner);
    inner.AppendChild(big);
    phrase.AppendChild(punct);
    phrase.AppendChild(house);

    const struct {
        CNodeHandle node;
        const char* text;
    } cases[] = {
        {phrase, "the big house"},
        {inner, "big"},
        {the, "the"}, // a childless word: itself, not its siblings
        {punct, ""},  // no word at all
        {root, "the big house after"},
    };
    for (const auto& c : cases) {
        CNodeHandle copy = CopyAsStringNode(c.node);
        ASSERT_FALSE(copy.IsEmpty());
        EXPECT_EQ(Str(copy.Text()), c.text);
    }
    root.Detach();
}

TEST_F(StringNodeTest, CopyTakesAttributesButNotNodeLinks) {
    CNodeHandle word = Word("house");
    CNodeHandle other = Word("other");
    word.SetAttr(Side(1), 1, CAttrValue(CStringDyn("casa")));
    word.SetAttr(Side(0), 3, CAttrValue(1015));
    // Ids 28 and 31 are left out of the copy, tried here on one side each. Id 63 lies beyond them
    // and is copied, so the gap does not run to the end of the table.
    word.SetAttr(Side(0), 28, CAttrValue(7));
    word.SetAttr(Side(1), 31, CAttrValue(8));
    word.SetAttr(Side(1), 63, CAttrValue(9));
    CNodeHandle copy = CopyAsStringNode(word);
    EXPECT_EQ(Str(copy.GetAttr(Side(0), 0).ToText()), "house");
    EXPECT_EQ(Str(copy.GetAttr(Side(1), 1).ToText()), "casa");
    EXPECT_EQ(copy.GetAttr(Side(0), 3).Number(), 1015);
    EXPECT_EQ(copy.GetAttr(Side(1), 63).Number(), 9);
    EXPECT_TRUE(copy.GetAttr(Side(0), 28).IsEmpty());
    EXPECT_TRUE(copy.GetAttr(Side(1), 31).IsEmpty());
    // An empty handle gives back an empty handle, not a string node without text.
    EXPECT_TRUE(CopyAsStringNode(CNodeHandle()).IsEmpty());
}

TEST_F(StringNodeTest, FactoriesMakeTheirKinds) {
    EXPECT_EQ(NewRootNode().NodeType(), kNodeRoot);
    EXPECT_EQ(Str(NewBoundaryNode(true).DebugText()), "START");
    EXPECT_EQ(Str(NewBoundaryNode(false).DebugText()), "END");
    EXPECT_EQ(NewBoundaryNode(false).NodeType(), kNodeEnd);
}

} // namespace
