#pragma once

#include <cstdint>

#include "core/Linkable.h"

// A node of a tree walked in pre-order: its siblings are its list neighbours,
// its children the group's list; a node owns and deletes its children.
class CTreeNode : public CLinkableGroup {
public:
    CTreeNode() = default;
    ~CTreeNode() override;
    void Unlink() override;

    void SetChildren(CTreeNode* first);
    void AddSibling(CTreeNode* node);
    void InsertSiblingBefore(CTreeNode* node);
    void InsertSiblingAfter(CTreeNode* node);
    void SwapWith(CTreeNode* other);

    CTreeNode* Parent() const { return m_parent; }
    CTreeNode* FirstChildNode() const { return static_cast<CTreeNode*>(m_firstChild); }
    CTreeNode* NextSibling() const { return static_cast<CTreeNode*>(m_next); }
    CTreeNode* Root();
    CTreeNode* NextInTree();
    CTreeNode* Advance(uint32_t n, bool clamp);
    uint16_t IndexInTree();

private:
    void LeaveParent();

    CTreeNode* m_parent = nullptr;
};
