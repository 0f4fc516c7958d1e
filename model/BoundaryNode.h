#pragma once

#include <cstdint>

#include "model/ParseNode.h"

// The sentence start (flag 1) and sentence end (flag 0) markers.
class CBoundaryNode : public CParseNode {
public:
    explicit CBoundaryNode(bool start) : m_start(start ? 1 : 0) {}
    ~CBoundaryNode() override = default;

    uint8_t StreamClass() const override { return kStreamBoundary; }
    uint16_t NodeType() const override { return m_start ? kNodeStart : kNodeEnd; }
    void RemoveReferent(const CNodeHandle&) override {}
    CStringDyn DebugText() override { return CStringDyn(m_start ? "START" : "END"); }

    bool IsStart() const { return m_start != 0; }

private:
    // The object stream saves and restores the flag as it is.
    friend class CObjStream;
    uint8_t m_start;
};
