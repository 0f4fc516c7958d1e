/*
 * Draws the tree one node to a line and makes a clicked line the picked node, whose details go to
 * the edit control. Paint and MouseButtonDown each rebuild the node list, start at the vertical
 * thumb and step by the cell height; the two must stay alike or a click would pick another line
 * than the one drawn. A debugger dialog as parent saves its details selection before a click is
 * handled and restores it after the rewrite.
 */
#include "tools/rules/ParseTreeView.h"

#include <algorithm>
#include <vector>

#include "app/ResourceIds.h"
#include "platform/sv/Resource.h"
#include "tools/rules/DebuggerDlg.h"
#include "tools/rules/ParseTreeText.h"

namespace {

constexpr int32_t kLineEnd = 32000;
constexpr const char* kMarkText = "-->";
// As many characters as the mark, so in a fixed-pitch font the positions line up with and without
// it.
constexpr const char* kNoMarkText = "   ";

sv::String Text(const CStringDyn& s) { return sv::String(s.c_str(), s.Length()); }

} // namespace

CParseTreeView::CParseTreeView(sv::Window* parent, uint16_t resourceId, sv::ScrollBar* hScroll,
                               sv::ScrollBar* vScroll, sv::MultiLineEdit* details)
    : sv::Control(parent, resourceId), m_hScroll(hScroll), m_vScroll(vScroll), m_details(details),
      m_owner(dynamic_cast<CDebuggerDlg*>(parent)) {
    // m_owner is null under any other kind of parent, so each use tests it.
    SetBackground(sv::Color(sv::kColWindow));
}

void CParseTreeView::SetTree(const CNodeHandle& tree) {
    Invalidate();
    m_tree = tree;
    // The picked node is kept, but its node-link values are looked up through the root, so the
    // details are written again for the new tree.
    ShowNodeDetails();
}

void CParseTreeView::SetCurrent(const CNodeHandle& node) {
    Invalidate();
    m_current = node;
}

// Asks for no repaint, unlike SetCurrent; the mark appears with the next one.
void CParseTreeView::SetMark(const CNodeHandle& node) { m_marked = node; }

sv::Size CParseTreeView::CellSize() const { return GetTextSize("XX"); }

int32_t CParseTreeView::PositionWidth() const { return GetTextSize("X.X.X.X.X.X.X.X.X.X").width; }

// The thumb counts cells. With a cell 16 wide, thumb 0 gives 16 and thumb 3 gives 16 - 48 = -32,
// which moves the text out to the left.
int32_t CParseTreeView::LeftX() const {
    const int32_t w = CellSize().width;
    return m_hScroll != nullptr ? w - m_hScroll->GetThumbPos() * w : w;
}

// Depth 1 begins right after the position column and each further level one cell later: with a
// cell of 16, thumb 0 and a position width of 150, depth 3 starts at 16 + 32 + 150 = 198.
int32_t CParseTreeView::FormX(const CNodeHandle& node) const {
    return LeftX() + (int32_t(node.Depth()) - 1) * CellSize().width + PositionWidth();
}

int32_t CParseTreeView::VerticalThumb() const {
    return m_vScroll != nullptr ? m_vScroll->GetThumbPos() : 0;
}

void CParseTreeView::Paint(const sv::Rectangle&) {
    const sv::Size cell = CellSize();
    const int32_t x0 = LeftX();
    int32_t y = FirstLineY();
    if (m_tree.IsEmpty()) {
        DrawText({x0, y}, sv::ResString(str::kNoTree));
        return;
    }
    const std::vector<CNodeHandle> nodes = ParseTreeNodes(m_tree);
    const int32_t width = GetOutputSizePixel().width;
    // The thumb is the index of the first line shown. A negative one is raised to 0, as the cast
    // would make it a huge index and nothing would be drawn.
    for (size_t i = size_t(std::max(0, VerticalThumb())); i < nodes.size(); ++i) {
        const CNodeHandle& node = nodes[i];
        DrawText({x0, y}, sv::String(node == m_marked ? kMarkText : kNoMarkText) + Text(node.PositionText()));
        const sv::Point at{FormX(node), y};
        if (node == m_current) {
            const sv::Font plain = GetFont();
            sv::Font bold = plain;
            bold.SetWeight(sv::kWeightBold);
            bold.SetUnderline(sv::kUnderlineSingle);
            bold.SetColor(sv::Color(sv::kColBlue));
            SetFont(bold);
            DrawText(at, Text(node.DebugText()));
            // The plain font goes back at once, or the lines after the current node would be drawn
            // bold and blue too.
            SetFont(plain);
        } else {
            DrawText(at, Text(node.DebugText()));
        }
        // The window clips at its edge; the inverted band stops there too.
        if (node == m_picked)
            Invert(sv::Rectangle(x0, y, std::min(kLineEnd, width), y + cell.height - 1));
        y += cell.height;
    }
}

void CParseTreeView::MouseButtonDown(const sv::MouseEvent& event) {
    // Saved before the click is looked at, because ShowNodeDetails replaces the text the selection
    // belongs to.
    if (m_owner != nullptr)
        m_owner->SaveDetailsSelection();
    if (m_tree.IsEmpty())
        return;
    const int32_t h = CellSize().height;
    const int32_t w = CellSize().width;
    const sv::Point at = event.GetPosPixel();
    const std::vector<CNodeHandle> nodes = ParseTreeNodes(m_tree);
    int32_t y = FirstLineY();
    for (size_t i = size_t(std::max(0, VerticalThumb())); i < nodes.size(); ++i) {
        if (at.x >= w && at.x < kLineEnd && at.y >= y && at.y < y + h) {
            m_picked = nodes[i];
            Invalidate();
            ShowNodeDetails();
            return;
        }
        y += h;
    }
}

void CParseTreeView::ShowNodeDetails() {
    if (m_details == nullptr)
        return;
    const TNodeDetailsTexts texts{sv::ResString(str::kPunctuationNode),
                                  sv::ResString(str::kStartNode), sv::ResString(str::kEndNode)};
    const std::optional<std::string> text = NodeDetailsText(m_picked, m_tree, texts);
    // For the root there is no text, so neither the details nor their selection are touched.
    if (!text)
        return;
    m_details->SetText(*text);
    if (m_owner != nullptr)
        m_owner->RestoreDetailsSelection();
}
