/*
 * Checks how punctuation, phrase and auxiliary nodes derive their types, texts and attributes. The
 * nodes come from factory functions and are driven through CNodeHandle, with a cast to the
 * concrete node where its own members are read. An auxiliary takes its text from attributes of the
 * node it hangs under, so that test builds a small tree first. The fixture counts living test
 * nodes at the end, so handles and tree links must be gone by then.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestNodes.h"
#include "core/AgreementKey.h"
#include "model/AuxNode.h"
#include "model/NodeFactory.h"
#include "model/PhraseNode.h"
#include "model/PunctNode.h"

namespace {

std::string Str(const CStringDyn& s) {
    return std::string(s.Data(), s.Length());
}

CNodeRef Side(int16_t side) {
    CNodeRef ref;
    ref.side = side;
    return ref;
}

class NodeKindsTest : public ::testing::Test {
protected:
    // Runs after the test body's local handles are destroyed, so a non-zero count means something
    // else still holds a node.
    void TearDown() override { EXPECT_EQ(CTestNode::Alive(), 0) << "nodes left behind"; }
};

// For a single mark the type is its character code as a signed byte: a comma is 44, and \xA6 is
// 166 - 256 = -90. One hyphen or tilde beside a comma or quote changes nothing, but a quote
// between two hyphens gives 0.
TEST_F(NodeKindsTest, PunctuationTypesByText) {
    const struct {
        const char* text;
        int16_t type;
    } cases[] = {
        {",", 44},     {"-,", 44},     {",-", 44},  {"~,", 44},   {"}", 125},   {"-}", 125},
        {"\"", 34},    {"\"-", 34},    {"-\"", 34}, {"~\"", 34},  {"-", 45},    {"~-~", 45},
        {"~~~-", 45},  {"--", 2},      {"~--~", 2}, {"~--~~", 2}, {"~~~--", 2}, {"...", 1},
        {"\xA6", -90}, {"-\xA6", -90}, {"x", 0},    {"", 0},      {"-\"-", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PunctTypeOf(c.text), c.type) << c.text;
        CNodeHandle node = NewPunctNode(c.text);
        // The handle's type is compared as unsigned 16 bits, so -90 is expected as 65536 - 90 =
        // 65446.
        EXPECT_EQ(node.PunctType(), static_cast<uint16_t>(c.type)) << c.text;
    }
    // The way back yields the bare mark: "-," has type 44, yet 44 prints without the hyphen.
    const struct {
        int16_t type;
        const char* text;
    } names[] = {{45, "-"}, {2, "--"}, {34, "\""}, {44, ","}, {-90, "\xA6"}, {99, ""}, {0, ""}};
    for (const auto& n : names)
        EXPECT_EQ(Str(PunctTypeText(n.type)), n.text) << n.type;
}

TEST_F(NodeKindsTest, PunctuationAttributesAndText) {
    CNodeHandle node = NewPunctNode("!");
    EXPECT_EQ(node.NodeType(), kNodePunct);
    EXPECT_EQ(Str(node.GetAttr(Side(0), 0).ToText()), "!");
    EXPECT_EQ(Str(node.GetAttr(Side(1), 0).ToText()), "!");
    EXPECT_EQ(Str(node.Text()), "!");
    EXPECT_EQ(Str(node.DebugText()), "Punct \"!\"");
    // Text() prefers Target attribute 1 when it holds text; with a number there it falls back to
    // the mark.
    node.SetAttr(Side(1), 1, CAttrValue(7));
    EXPECT_EQ(Str(node.Text()), "!") << "a number is no target text";
    node.SetAttr(Side(1), 1, CAttrValue(CStringDyn("\xA1")));
    EXPECT_EQ(Str(node.Text()), "\xA1");
    EXPECT_TRUE(node.GetAttr(Side(0), 1).IsEmpty());
}

// The primary takes slot 0 and a group holds eight nodes. Nodes 0 to 3 make four; removing node 1
// leaves three and moves 2 and 3 down a slot; nodes 4 to 8 then fill it.
TEST_F(NodeKindsTest, PhraseReferents) {
    CNodeHandle nodes[9];
    for (int i = 0; i < 9; ++i)
        nodes[i] = MakeNode(kNodeWord, std::to_string(i).c_str());
    CNodeHandle phrase = NewPhraseNode(100, nodes[0]);
    auto* node = static_cast<CPhraseNode*>(phrase.Node());
    EXPECT_EQ(phrase.NodeType(), 100);
    for (int i = 1; i < 4; ++i)
        phrase.AddReferent(nodes[i]);
    phrase.RemoveReferent(nodes[1]);
    ASSERT_EQ(node->Group().Count(), 3);
    EXPECT_TRUE(node->Group().Slot(1) == nodes[2]);
    EXPECT_TRUE(node->Group().Slot(2) == nodes[3]);
    for (int i = 4; i < 9; ++i)
        phrase.AddReferent(nodes[i]);
    EXPECT_EQ(node->Group().Count(), 8);
    // Node 1 was removed above, so it is refused for lack of room, not as a duplicate.
    phrase.AddReferent(nodes[1]);
    EXPECT_EQ(node->Group().Count(), 8);
    EXPECT_TRUE(phrase.GetPrimaryNode() == nodes[0]);

    // Out of any tree, and with an empty primary slot.
    CNodeHandle lone = NewPhraseNode(100, nodes[0]);
    EXPECT_EQ(Str(lone.DebugText()), "NounPhrase, ref={Out}");
    // This empties the primary slot of lone alone; phrase still reads its attributes through
    // nodes[0] below.
    lone.RemoveReferent(nodes[0]);
    EXPECT_EQ(Str(lone.DebugText()), "NounPhrase, ref={NONE}");

    // Own attributes override the primary's on their side only.
    nodes[0].SetAttr(Side(0), 3, CAttrValue(1015));
    phrase.SetAttr(Side(1), 3, CAttrValue(1016));
    EXPECT_EQ(phrase.GetAttr(Side(0), 3).Number(), 1015);
    EXPECT_EQ(phrase.GetAttr(Side(1), 3).Number(), 1016);
}

TEST_F(NodeKindsTest, AuxiliaryTexts) {
    CNodeHandle root = NewRootNode();
    CNodeHandle owner = MakeNode(kNodeWord, "go");
    root.AppendChild(owner);
    owner.SetAttr(Side(1), 20, CAttrValue(CStringDyn("will")));
    owner.SetAttr(Side(1), 21, CAttrValue(CStringDyn("have")));
    owner.SetAttr(Side(1), 22, CAttrValue(5));

    // Kinds 1 and 2 print the owner's Target attributes 20 and 21. The unknown kind 9 gets the
    // text of kind 1, but its debug text lacks the opening name.
    const struct {
        uint16_t kind;
        const char* text;
        const char* debug;
    } cases[] = {
        {1, "will", "Auxiliary(\"will\")"},
        {2, "have", "Auxiliary2(\"have\")"},
        {3, "", "Auxiliary3(\"\")"},
        {9, "will", "will\")"},
    };
    for (const auto& c : cases) {
        CNodeHandle aux = NewAuxNode(root, owner, c.kind);
        owner.AppendChild(aux);
        EXPECT_TRUE(aux.LinkedNode() == owner);
        EXPECT_EQ(Str(aux.Text()), c.text) << c.kind;
        EXPECT_EQ(Str(aux.DebugText()), c.debug) << c.kind;
        // The text depends on the tree link, so detaching must clear both owner and text.
        aux.Detach();
        EXPECT_TRUE(aux.LinkedNode().IsEmpty());
        EXPECT_EQ(Str(aux.Text()), "") << "no parent, no owner";
    }

    // A subject pronoun: from the antecedent attributes, else from the
    // person-number attributes.
    const struct {
        uint16_t trueAttrs[3];
        const char* text;
    } pronouns[] = {
        {{39, 0, 0}, "you/they"}, {{38, 0, 0}, "you/he/she"},
        {{34, 0, 0}, "I"},        {{35, 37, 0}, "you/we"},
        {{0, 0, 0}, ""},
    };
    // A fresh subject for each row keeps attributes set by one row out of the next.
    for (const auto& p : pronouns) {
        CNodeHandle subject = MakeNode(kNodeWord, "s");
        root.AppendChild(subject);
        for (uint16_t id : p.trueAttrs)
            if (id != 0) subject.SetAttr(Side(0), id, CAttrValue(1008));
        CNodeHandle aux = NewAuxNode(root, subject, CAuxNode::kSubjectPPro);
        subject.AppendChild(aux);
        EXPECT_EQ(Str(aux.Text()), p.text);
    }
    CNodeHandle we = MakeNode(kNodeWord, "w");
    root.AppendChild(we);
    we.SetAttr(Side(1), 47, CAttrValue(1047));
    we.SetAttr(Side(1), 48, CAttrValue(1016));
    CNodeHandle aux = NewAuxNode(root, we, CAuxNode::kSubjectPPro);
    we.AppendChild(aux);
    EXPECT_EQ(Str(aux.Text()), Str(CAgreementKey(1047, 1016, 0, 0).PronounText(1034)));
    // Without this check, two empty texts would satisfy the comparison above.
    EXPECT_FALSE(aux.Text().IsEmpty());

    EXPECT_EQ(NewAuxNode(CNodeHandle(), owner, 1).Node() != nullptr, true);
    EXPECT_EQ(static_cast<CAuxNode*>(NewAuxNode(CNodeHandle(), owner, 1).Node())->Number(), 0);
    root.Detach();
}

} // namespace
