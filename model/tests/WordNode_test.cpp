/*
 * Checks the text a word node answers once attributes are set on its target side, and which nodes
 * it agrees with. Each case builds a fresh node through NewWordNode, so no case sees the
 * attributes of another.
 */
#include "model/WordNode.h"

#include <gtest/gtest.h>

#include <string>

#include "TestNodes.h"
#include "model/NodeFactory.h"

namespace {

std::string Str(const CStringDyn& s) {
    return std::string(s.Data(), s.Length());
}

CNodeRef Target() {
    CNodeRef ref;
    ref.side = 1;
    return ref;
}

CNodeHandle LiteralWordNode(const char* source, const char* target) {
    CNodeWord word;
    word.SetLiteral(source, 1, 0, target, 1000, 1001);
    return NewWordNode(word);
}

TEST(WordNodeTest, TargetTextFromAttributes) {
    const CAttrValue yes(1008);
    // Each row gives the attributes to set and the text they must yield together. A hidden word
    // leaves its trailing text without a space before it, an empty trailing text adds no space,
    // and capitalizing passes over a leading backquote.
    const struct {
        const char* targetWord;
        bool hidden;
        const char* trailing;
        bool capitalized;
        bool allCaps;
        const char* text;
    } cases[] = {
        {"casa", false, nullptr, false, false, "casa"},
        {"casa", false, "grande", false, false, "casa grande"},
        {"casa", true, "grande", false, false, "grande"},
        {"casa", true, nullptr, false, false, ""},
        {" casa ", false, "", false, false, "casa"},
        {"`ele", false, nullptr, true, false, "`Ele"},
        {"el", false, nullptr, true, false, "El"},
        {"e", false, nullptr, true, false, "E"},
        {"casa", false, "azul", false, true, "CASA AZUL"},
    };
    for (const auto& c : cases) {
        CNodeHandle node = LiteralWordNode("house", "casa");
        ASSERT_EQ(node.NodeType(), kNodeWord);
        // Every node is built with "casa", yet the row with "el" expects "El", so the text must
        // follow this attribute and not the literal.
        node.SetAttr(Target(), 1, CAttrValue(CStringDyn(c.targetWord)));
        if (c.hidden) node.SetAttr(Target(), 7, yes);
        if (c.trailing != nullptr) node.SetAttr(Target(), 40, CAttrValue(CStringDyn(c.trailing)));
        if (c.capitalized) node.SetAttr(Target(), 10, yes);
        if (c.allCaps) node.SetAttr(Target(), 11, yes);
        EXPECT_EQ(Str(node.Text()), c.text) << c.targetWord;
    }
}

TEST(WordNodeTest, AgreesOnlyWithWordNodes) {
    CNodeHandle word = LiteralWordNode("house", "casa");
    CNodeHandle punct = NewPunctNode(",");
    EXPECT_FALSE(word.AgreesWith(punct, 0, 0));
    EXPECT_FALSE(word.AgreesWith(CNodeHandle(), 0, 0));
    EXPECT_TRUE(word.GetWord().CandidateCount() > 0);
    EXPECT_EQ(Str(NewWordNode(CNodeWord()).DebugText()), "Word()");
}

} // namespace
