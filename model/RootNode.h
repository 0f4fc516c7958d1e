#pragma once

#include <cstdint>
#include <unordered_map>

#include "core/AttrValue.h"
#include "model/NodeHandleArray.h"
#include "model/ParseNode.h"

// The top of a sentence tree: keeps the registry of numbered nodes and the
// sentence attributes (IsQuestion 0 ... Audience 7; 8 to 31 free).
class CRootNode : public CParseNode {
public:
    static constexpr uint16_t kSentenceAttrs = 32;

    CRootNode() = default;
    ~CRootNode() override = default;

    uint8_t StreamClass() const override { return kStreamRoot; }
    uint16_t NodeType() const override { return kNodeRoot; }
    void RemoveReferent(const CNodeHandle&) override {}
    // The node's number, counted from 1; 0 when the registry cannot hold it.
    // A node registered before keeps its number.
    uint16_t RegisterNode(const CNodeHandle& node) override;
    CNodeHandle GetRegisteredNode(uint16_t number) override;
    CAttrValue GetSentenceAttr(uint16_t id) override;
    void SetSentenceAttr(uint16_t id, const CAttrValue& value) override;
    // The whole tree as indented text.
    CStringDyn DebugText() override;

    const CNodeHandleArray& Registry() const { return m_registry; }

private:
    // The object stream saves and restores the fields as they are.
    friend class CObjStream;

    CNodeHandleArray m_registry;
    // The numbers of the registry's first m_indexed nodes, by node; rebuilt
    // when the registry was replaced (by the object stream).
    std::unordered_map<const CParseNode*, uint16_t> m_numbers;
    uint32_t m_indexed = 0;
    CAttrValue m_sentenceAttrs[kSentenceAttrs];
};
