/*
 * Keeps parent links and first-child pointers in step with the sibling list of the base class. A
 * move takes the node out of its old place, links it into the new list and then copies the parent.
 * Tree walks go to the first child, then the next sibling, then the next sibling of the nearest
 * ancestor that has one.
 */
#include "core/TreeNode.h"

CTreeNode::~CTreeNode() {
    LeaveParent();
    DeleteChildren();
}

void CTreeNode::LeaveParent() {
    if (m_parent != nullptr && m_parent->m_firstChild == this)
        m_parent->m_firstChild = m_next;
}

void CTreeNode::Unlink() {
    // This reads m_next to name the new first child, so it must run before the list links are cut.
    LeaveParent();
    UnlinkFromList();
    m_parent = nullptr;
}

void CTreeNode::SetChildren(CTreeNode* first) {
    m_firstChild = first;
    for (CTreeNode* node = first; node != nullptr; node = node->NextSibling())
        node->m_parent = this;
}

void CTreeNode::AddSibling(CTreeNode* node) {
    if (node == nullptr || node == this)
        return;
    node->Unlink();
    // Last() is asked after the unlink, so a node that was already last is not linked after
    // itself.
    CLinkable::InsertAfter(Last(), node);
    node->m_parent = m_parent;
}

void CTreeNode::InsertSiblingBefore(CTreeNode* node) {
    if (node == nullptr || node == this)
        return;
    node->Unlink();
    CLinkable::InsertBefore(this, node);
    node->m_parent = m_parent;
    if (m_parent != nullptr && m_parent->m_firstChild == this)
        m_parent->m_firstChild = node;
}

void CTreeNode::InsertSiblingAfter(CTreeNode* node) {
    if (node == nullptr || node == this)
        return;
    node->Unlink();
    CLinkable::InsertAfter(this, node);
    node->m_parent = m_parent;
}

void CTreeNode::SwapWith(CTreeNode* other) {
    if (other == nullptr || other == this)
        return;
    CTreeNode* myParent = m_parent;
    CTreeNode* otherParent = other->m_parent;
    // Both answers are taken before the list swap. Under a common parent at most one is true, so
    // the updates below cannot undo each other.
    const bool iWasFirst = myParent != nullptr && myParent->m_firstChild == this;
    const bool otherWasFirst = otherParent != nullptr && otherParent->m_firstChild == other;
    CLinkable::SwapWith(other);
    if (iWasFirst)
        myParent->m_firstChild = other;
    if (otherWasFirst)
        otherParent->m_firstChild = this;
    m_parent = otherParent;
    other->m_parent = myParent;
}

CTreeNode* CTreeNode::Root() {
    CTreeNode* node = this;
    // A node that is its own parent also counts as a root, which keeps the climb from running
    // forever.
    while (node->m_parent != nullptr && node->m_parent != node)
        node = node->m_parent;
    return node;
}

CTreeNode* CTreeNode::NextInTree() {
    if (m_firstChild != nullptr)
        return FirstChildNode();
    if (m_next != nullptr)
        return NextSibling();
    CTreeNode* node = this;
    while (node->m_parent != nullptr && node->m_parent != node) {
        node = node->m_parent;
        if (node->m_next != nullptr)
            return node->NextSibling();
    }
    return nullptr;
}

CTreeNode* CTreeNode::Advance(uint32_t n, bool clamp) {
    CTreeNode* node = this;
    for (uint32_t i = 0; i < n; ++i) {
        CTreeNode* next = node->NextInTree();
        // Five steps from the root of a three-node tree give null, or the third node with clamp.
        if (next == nullptr)
            return clamp ? node : nullptr;
        node = next;
    }
    return node;
}

uint16_t CTreeNode::IndexInTree() {
    CTreeNode* node = Root();
    // The count stops at 65534, because 0xFFFF is the answer for a node not found.
    for (uint32_t index = 0; node != nullptr && index < 0xFFFF; ++index) {
        if (node == this)
            return static_cast<uint16_t>(index);
        node = node->NextInTree();
    }
    return 0xFFFF;
}
