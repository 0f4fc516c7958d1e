// The parse-tree display: the lines of a tree, picking a node by its line
// (with both scroll bars moved), and the details of each node kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ResourceIds.h"
#include "app/tests/UiTestSupport.h"
#include "model/NodeFactory.h"
#include "model/ParseNode.h"
#include "platform/sv/Dialog.h"
#include "platform/sv/Resource.h"
#include "tools/rules/ParseTreeText.h"
#include "tools/rules/ParseTreeView.h"

namespace {

std::string S(const CStringDyn& s) { return std::string(s.c_str(), s.Length()); }

// Root
//   1 phrase        (the first child, holding 1.1)
//     1.1 "alpha"
//   2 ","
//   3 end
struct SmallTree {
    CNodeHandle root = NewRootNode();
    CNodeHandle text = NewStringNode("alpha");
    CNodeHandle phrase = NewPhraseNode(kNodeFirstPhrase, text);
    CNodeHandle comma = NewPunctNode(",");
    CNodeHandle end = NewBoundaryNode(false);
    SmallTree() {
        root.AppendChild(phrase);
        phrase.AppendChild(text);
        root.AppendChild(comma);
        root.AppendChild(end);
    }
};

TEST(ParseTreeTextTest, NodesAreListedInPreOrderBelowTheRoot) {
    SmallTree t;
    std::vector<std::string> positions;
    for (const CNodeHandle& n : ParseTreeNodes(t.root))
        positions.push_back(S(n.PositionText()));
    EXPECT_EQ(positions, (std::vector<std::string>{"1", "1.1", "2", "3"}));
    EXPECT_EQ(ParseTreeNodeCount(t.root), 4);

    // The scroll range never falls below one, and an empty tree lists nothing.
    CNodeHandle lone = NewRootNode();
    EXPECT_EQ(ParseTreeNodeCount(lone), 1);
    lone.AppendChild(NewPunctNode("."));
    EXPECT_EQ(ParseTreeNodeCount(lone), 1);
    EXPECT_TRUE(ParseTreeNodes(CNodeHandle()).empty());
}

TEST(ParseTreeTextTest, NodeKindsWithoutAttributeTable) {
    SmallTree t;
    const TNodeDetailsTexts texts{"P", "S", "E"};
    EXPECT_EQ(NodeDetailsText(t.comma, t.root, texts), std::optional<std::string>("P"));
    EXPECT_EQ(NodeDetailsText(NewBoundaryNode(true), t.root, texts), std::optional<std::string>("S"));
    EXPECT_EQ(NodeDetailsText(t.end, t.root, texts), std::optional<std::string>("E"));
    // The root leaves the details as they are; no node empties them; a node
    // whose candidates pass no part of speech gives an empty table.
    EXPECT_EQ(NodeDetailsText(t.root, t.root, texts), std::nullopt);
    EXPECT_EQ(NodeDetailsText(CNodeHandle(), t.root, texts), std::optional<std::string>(""));
    EXPECT_EQ(NodeDetailsText(t.text, t.root, texts), std::optional<std::string>(""));
}

class ParseTreeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureUi();
        m_parent = std::make_unique<sv::Dialog>(nullptr);
        m_h = std::make_unique<sv::ScrollBar>(m_parent.get(), 0, true);
        m_v = std::make_unique<sv::ScrollBar>(m_parent.get(), 0, false);
        m_details = std::make_unique<sv::MultiLineEdit>(m_parent.get(), 0);
        m_view = std::make_unique<CParseTreeView>(m_parent.get(), 0, m_h.get(), m_v.get(), m_details.get());
        m_view->SetPosSizePixel({0, 0}, {400, 300});
        m_h->SetRange(0, 256);
        m_v->SetRange(0, 10);
    }

    // A click in the middle of the nth shown line.
    void ClickLine(int n) {
        const sv::Size cell = m_view->CellSize();
        const int32_t y = m_view->FirstLineY() + n * cell.height + cell.height / 2;
        m_view->InjectMouse(sv::Window::MouseKind::kDown, sv::MouseEvent({cell.width + 20, y}));
    }

    SmallTree m_tree;
    std::unique_ptr<sv::Dialog> m_parent;
    std::unique_ptr<sv::ScrollBar> m_h;
    std::unique_ptr<sv::ScrollBar> m_v;
    std::unique_ptr<sv::MultiLineEdit> m_details;
    std::unique_ptr<CParseTreeView> m_view;
};

TEST_F(ParseTreeViewTest, AClickPicksTheNodeOfItsLineAfterTheScrolledPastOnes) {
    m_view->SetTree(m_tree.root);
    struct Case {
        int thumb;
        int line;
        const CNodeHandle* picked;
    };
    const Case cases[] = {{0, 0, &m_tree.phrase}, {0, 1, &m_tree.text}, {0, 2, &m_tree.comma},
                          {2, 0, &m_tree.comma},  {2, 1, &m_tree.end},  {3, 0, &m_tree.end}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "thumb " << c.thumb << " line " << c.line);
        m_v->SetThumbPos(c.thumb);
        ClickLine(c.line);
        EXPECT_TRUE(m_view->Picked() == *c.picked);
    }
    // Below the last line nothing is picked and nothing changes.
    m_v->SetThumbPos(0);
    ClickLine(1);
    ClickLine(7);
    EXPECT_TRUE(m_view->Picked() == m_tree.text);
}

TEST_F(ParseTreeViewTest, PickingShowsTheNodeKindAndTheRootKeepsTheDetails) {
    m_view->SetTree(m_tree.root);
    ClickLine(2);
    EXPECT_EQ(m_details->GetText(), sv::ResString(str::kPunctuationNode));
    ClickLine(3);
    EXPECT_EQ(m_details->GetText(), sv::ResString(str::kEndNode));
    // A new tree keeps the picked node of the old one and shows it again.
    m_details->SetText("kept");
    SmallTree other;
    m_view->SetTree(other.root);
    EXPECT_EQ(m_details->GetText(), sv::ResString(str::kEndNode));
    EXPECT_FALSE(m_view->Picked() == other.end);
    // Without a tree a click picks nothing.
    m_view->SetTree(CNodeHandle());
    const CNodeHandle before = m_view->Picked();
    ClickLine(0);
    EXPECT_TRUE(m_view->Picked() == before);
}

TEST_F(ParseTreeViewTest, FormsAreIndentedByDepthAndMoveWithTheHorizontalBar) {
    m_view->SetTree(m_tree.root);
    const int32_t w = m_view->CellSize().width;
    ASSERT_GT(w, 0);
    EXPECT_EQ(m_view->FormX(m_tree.text) - m_view->FormX(m_tree.phrase), w);
    EXPECT_EQ(m_view->FormX(m_tree.comma), m_view->FormX(m_tree.phrase));
    EXPECT_EQ(m_view->FormX(m_tree.phrase), w + m_view->PositionWidth());
    m_h->SetThumbPos(1);
    EXPECT_EQ(m_view->FormX(m_tree.phrase), m_view->PositionWidth());
    EXPECT_EQ(m_view->LeftX(), 0);
}

TEST_F(ParseTreeViewTest, TheTreeIsDrawnAndTheCurrentNodeInBlue) {
    // Without a tree: "No Tree" in the window's text colour.
    auto count = [&](uint32_t colour) {
        const sv::Bitmap shot = m_view->Snapshot();
        int n = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 400; ++x)
                n += shot.GetPixel({x, y}) == colour;
        return n;
    };
    EXPECT_EQ(count(sv::Color(sv::kColBlue).GetRgb()), 0);
    m_view->SetTree(m_tree.root);
    m_view->SetCurrent(m_tree.comma);
    EXPECT_GT(count(sv::Color(sv::kColBlue).GetRgb()), 0);
    m_view->SetCurrent(CNodeHandle());
    EXPECT_EQ(count(sv::Color(sv::kColBlue).GetRgb()), 0);
}

} // namespace
