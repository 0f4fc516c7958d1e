/*
 * Holds a position as a node plus a state that says how to read it: m_current is the node itself,
 * the parent whose first child lies ahead, or the last sibling already passed. Moves, inserts and
 * removals test the state before they follow links. A refused Down or Insert sets m_status and
 * leaves the position alone; no method clears that status, so a caller can make several moves and
 * test once at the end. Position lookups start from the current node, not from the root.
 */
#include "model/TreeCursor.h"
#include "core/Status.h"
#include "model/ParseNode.h"

CTreeCursor::CTreeCursor(const CNodeHandle& root, const CNodeHandle& start) : m_root(root) {
    if (m_root.IsEmpty())
        m_status = qzstatus::kBadCursorMove;
    if (!start.IsEmpty()) {
        // The cursor opens ahead of start's children, so Current() is empty until Next or Advance
        // steps in.
        m_current = start;
        m_state = kBeforeFirstChild;
    } else {
        Reset();
    }
}

CNodeHandle CTreeCursor::Current() const {
    return m_state == kOnNode ? m_current : CNodeHandle();
}

void CTreeCursor::SetCurrent(const CNodeHandle& node) {
    m_current = node;
    m_state = kOnNode;
}

void CTreeCursor::Reset() {
    const CNodeHandle first = m_root.FirstChild();
    if (!first.IsEmpty()) {
        m_current = first;
        m_state = kOnNode;
    } else {
        m_current = m_root;
        m_state = kBeforeFirstChild;
    }
}

void CTreeCursor::Down() {
    if (m_state == kBeforeFirstChild) {
        m_status = qzstatus::kBadCursorMove;
        return;
    }
    const CNodeHandle first = m_current.FirstChild();
    if (!first.IsEmpty()) {
        m_current = first;
        m_state = kOnNode;
    } else {
        // A childless node becomes the parent to fill: a following Insert gives it its first
        // child.
        m_state = kBeforeFirstChild;
    }
}

void CTreeCursor::Up() {
    // m_current already is the parent in this state, so only the state changes.
    if (m_state == kBeforeFirstChild) {
        m_state = kOnNode;
        return;
    }
    m_current = m_current.Parent();
}

// The moves below assign the current handle from its node's own links
// (assigning takes the new node before it lets go of the old one).

void CTreeCursor::Next() {
    if (m_state == kBeforeFirstChild) {
        const CNodeHandle& first = m_current.FirstChildLink();
        if (!first.IsEmpty()) {
            m_current = first;
            m_state = kOnNode;
        }
    } else if (m_state == kOnNode) {
        const CNodeHandle& next = m_current.NextLink();
        if (!next.IsEmpty())
            m_current = next;
        else
            m_state = kPastLast;
    }
}

void CTreeCursor::Prev() {
    if (m_state == kPastLast) {
        m_state = kOnNode;
    } else if (m_state == kOnNode) {
        const CNodeHandle& prev = m_current.PrevLink();
        if (!prev.IsEmpty()) {
            m_current = prev;
        } else {
            m_current = m_current.ParentLink();
            m_state = kBeforeFirstChild;
        }
    }
}

// Steps in preorder: first child, else next sibling, else the next sibling of the nearest ancestor
// that has one. With A(B(C)) and D below the root, calls from A reach B, C and D, then answer
// false. A failed climb can leave the cursor on a higher node, so a loop must stop at the first
// false.
bool CTreeCursor::Advance() {
    if (m_state == kBeforeFirstChild) {
        const CNodeHandle& first = m_current.FirstChildLink();
        if (!first.IsEmpty())
            m_current = first;
        m_state = kOnNode;
        return true;
    }
    if (m_state == kPastLast) {
        const CNodeHandle& parent = m_current.ParentLink();
        if (parent == m_root)
            return false;
        m_current = parent;
        m_state = kOnNode;
        return true;
    }
    const CNodeHandle& first = m_current.FirstChildLink();
    if (!first.IsEmpty()) {
        m_current = first;
        return true;
    }
    const CNodeHandle& next = m_current.NextLink();
    if (!next.IsEmpty()) {
        m_current = next;
        return true;
    }
    // Climb until an ancestor below the root has a next sibling.
    while (!m_current.IsEmpty()) {
        const CNodeHandle& parent = m_current.ParentLink();
        if (parent == m_root)
            return false;
        m_current = parent;
        const CNodeHandle& sibling = m_current.NextLink();
        if (!sibling.IsEmpty()) {
            m_current = sibling;
            return true;
        }
    }
    // Reached when the parents run out before m_root is met, which SetCurrent permits because it
    // does not check where its node lies.
    return false;
}

void CTreeCursor::Insert(const CNodeHandle& node) {
    if (node.IsEmpty())
        return;
    // A node is never linked under itself or its own descendants; the
    // cursor stays where it is and reports the move it could not make.
    const CNodeHandle parent = m_state == kBeforeFirstChild ? m_current : m_current.Parent();
    if (node.IsAncestorOf(parent) || (m_state != kBeforeFirstChild && node == m_current)) {
        m_status = qzstatus::kBadCursorMove;
        return;
    }
    if (m_state == kBeforeFirstChild)
        m_current.PrependChild(node);
    else
        m_current.InsertAfter(node);
    // Standing on the new node keeps repeated inserts in order: X then Y, from before the first
    // child, gives X, Y.
    m_current = node;
    m_state = kOnNode;
}

CNodeHandle CTreeCursor::NodeAt(const TNodePosition& position) const {
    return CNodeHandle(NodePtrAt(position));
}

// The first number counts siblings from the current node, which is 1; each later number counts the
// children of the node found so far. Numbers 2, 3 lead to the next sibling's third child. A 0 acts
// as 1, a count of 0 gives the current node, and a link missing on the way gives null.
CParseNode* CTreeCursor::NodePtrAlong(const TNodePosition& position) const {
    // The walk reads the links without taking references.
    CParseNode* node = m_current.Node();
    if (position.count == 1) {
        // The commonest position: the current node or a sibling after it.
        for (uint8_t step = 1; step < position.numbers[0] && node != nullptr; ++step)
            node = node->NextNode();
        return node;
    }
    const uint8_t count =
        position.count < TNodePosition::kMaxNumbers ? position.count : TNodePosition::kMaxNumbers;
    for (uint8_t i = 0; i < count && node != nullptr; ++i) {
        if (i > 0)
            node = node->FirstChildNode();
        for (uint8_t step = 1; step < position.numbers[i] && node != nullptr; ++step)
            node = node->NextNode();
    }
    return node;
}

CNodeHandle CTreeCursor::TakeAt(const TNodePosition& position) {
    CNodeHandle node = NodeAt(position);
    if (node.IsEmpty())
        return node;
    // The cursor must leave the node while its links still exist. It steps back so that an Insert
    // fills the gap: taking B from A, B, C leaves it on A, and inserting X gives A, X, C.
    // Positions lead only forward or down, so taking any other node cannot remove the cursor's
    // own.
    if (node == m_current) {
        const CNodeHandle prev = m_current.PrevSibling();
        if (!prev.IsEmpty()) {
            m_current = prev;
        } else {
            m_current = m_current.Parent();
            m_state = kBeforeFirstChild;
        }
    }
    node.Unlink();
    return node;
}
