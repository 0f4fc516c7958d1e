#pragma once

#include <cstdint>

#include "model/NodeHandle.h"
#include "model/NodePosition.h"

// Walks and edits a parse tree below a fixed root. Besides standing on a
// node (state 0) the cursor can stand before the first child of the current
// node (state 1) or past the current node, the last of its siblings (state 2).
class CTreeCursor {
public:
    enum : int32_t { kOnNode = 0, kBeforeFirstChild = 1, kPastLast = 2 };

    explicit CTreeCursor(const CNodeHandle& root, const CNodeHandle& start = CNodeHandle());
    CTreeCursor(const CTreeCursor&) = default;
    CTreeCursor& operator=(const CTreeCursor&) = default;
    ~CTreeCursor() = default;

    CNodeHandle Current() const;
    void SetCurrent(const CNodeHandle& node);
    CNodeHandle Root() const { return m_root; }
    void Reset();
    void Down();
    void Up();
    void Next();
    void Prev();
    bool Advance();
    void Insert(const CNodeHandle& node);
    CNodeHandle NodeAt(const TNodePosition& position) const;
    // The same node without a handle, for a caller that only asks it
    // something: valid while the tree stays as it is.
    CParseNode* NodePtrAt(const TNodePosition& position) const {
        if (m_state != kOnNode)
            return nullptr;
        // The commonest position, the current node itself, is answered
        // inline.
        if (position.count == 1 && position.numbers[0] <= 1)
            return m_current.Node();
        return NodePtrAlong(position);
    }
    // NodePtrAt of a position of one number (or none, number 1): the
    // current node's sibling of that number, counted from the node itself.
    CParseNode* SiblingPtr(uint8_t number) const {
        if (m_state != kOnNode)
            return nullptr;
        CParseNode* node = m_current.Node();
        for (uint8_t step = 1; step < number && node != nullptr; ++step)
            node = node->NextNode();
        return node;
    }
    CNodeHandle TakeAt(const TNodePosition& position);

    int16_t Status() const { return m_status; }
    int32_t State() const { return m_state; }
    // The node the position refers to, whatever the state.
    CNodeHandle Position() const { return m_current; }

private:
    // NodePtrAt of any other position (the cursor on a node).
    CParseNode* NodePtrAlong(const TNodePosition& position) const;

    int16_t m_status = 0;
    CNodeHandle m_current;
    CNodeHandle m_root;
    int32_t m_state = kOnNode;
};
