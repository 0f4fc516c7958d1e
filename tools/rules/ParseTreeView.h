#pragma once
// The parse-tree display of the rule debugger: every node of the run's tree
// on a line of its own, in pre-order, with its position and printable form
// indented by depth. The node the interpreter works on is drawn bold,
// underlined and blue; the node the next instruction addresses has "-->"
// before its position. A click picks a node: its line is inverted and its
// attribute table goes to the node-details edit.

#include <cstdint>

#include "model/NodeHandle.h"
#include "platform/sv/Controls.h"
#include "platform/sv/MultiLineEdit.h"
#include "platform/sv/Window.h"

class CDebuggerDlg;

class CParseTreeView : public sv::Control {
public:
    // The parent becomes the owner when it is a debugger.
    CParseTreeView(sv::Window* parent, uint16_t resourceId, sv::ScrollBar* hScroll,
                   sv::ScrollBar* vScroll, sv::MultiLineEdit* details);

    // Takes the tree and rewrites the node details.
    void SetTree(const CNodeHandle& tree);
    void SetCurrent(const CNodeHandle& node);
    // Taken without redrawing: the debugger sets it right after the current node.
    void SetMark(const CNodeHandle& node);

    const CNodeHandle& Tree() const { return m_tree; }
    const CNodeHandle& Current() const { return m_current; }
    const CNodeHandle& Marked() const { return m_marked; }
    const CNodeHandle& Picked() const { return m_picked; }

    // The cell ("XX") and the position column ("X.X.X.X.X.X.X.X.X.X") in
    // the control's font.
    sv::Size CellSize() const;
    int32_t PositionWidth() const;
    // Where the first shown line starts, and the left edge of the drawing
    // (both move with the scroll bars).
    int32_t FirstLineY() const { return CellSize().height / 8; }
    int32_t LeftX() const;
    // Where a node's printable form starts: after the position column,
    // indented by one cell per level below the root's children.
    int32_t FormX(const CNodeHandle& node) const;

    void Paint(const sv::Rectangle& rect) override;
    void MouseButtonDown(const sv::MouseEvent& event) override;

    // Writes the picked node's details into the edit.
    void ShowNodeDetails();

private:
    int32_t VerticalThumb() const;

    CNodeHandle m_tree;
    CNodeHandle m_current;
    CNodeHandle m_marked;
    CNodeHandle m_picked;
    sv::ScrollBar* m_hScroll;
    sv::ScrollBar* m_vScroll;
    sv::MultiLineEdit* m_details;
    CDebuggerDlg* m_owner;
};
