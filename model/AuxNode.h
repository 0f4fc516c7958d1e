#pragma once

#include <cstdint>

#include "model/ParseNode.h"

// An auxiliary verb or a dropped subject pronoun that generation supplies for
// another node, its owner, found again through the root's node registry.
class CAuxNode : public CParseNode {
public:
    enum : uint16_t { kAuxiliary = 1, kAuxiliary2 = 2, kAuxiliary3 = 3, kSubjectPPro = 4 };

    // Registers the owner at the root when the root handle holds a node.
    CAuxNode(const CNodeHandle& root, const CNodeHandle& owner, uint16_t kind);
    ~CAuxNode() override = default;

    uint8_t StreamClass() const override { return kStreamAux; }
    uint16_t NodeType() const override { return kNodeAux; }
    // The owner: the registered node at the top of the tree above the parent.
    CNodeHandle GetLinkedNode() override;
    CStringDyn Text() const override;
    CStringDyn DebugText() override;

    uint16_t Number() const { return m_number; }
    uint16_t Kind() const { return m_kind; }

private:
    friend class CObjStream;
    CNodeHandle Owner() const;

    uint16_t m_number = 0;
    uint16_t m_kind = 0;
};
