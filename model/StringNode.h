#pragma once

#include "core/AttrTable.h"
#include "core/StringDyn.h"
#include "model/ParseNode.h"

// A fixed text with source and target attributes: the frozen copy of a node
// that a translation record keeps as a referent. The one node kind that is
// written to text and read back.
class CStringNode : public CParseNode {
public:
    explicit CStringNode(const CStringDyn& text = CStringDyn()) : m_text(text) {}
    ~CStringNode() override = default;

    uint8_t StreamClass() const override { return kStreamString; }
    uint16_t NodeType() const override { return kNodeString; }
    CStringDyn Text() const override { return m_text; }
    CStringDyn DebugText() override;
    CAttrValue GetAttr(const CNodeRef& ref, uint16_t id) override;
    void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) override;
    // Four fields: the node type, the text, the source and the target table.
    CStringDyn ToText() override;
    // Reads the text and both tables; the type field has been taken already.
    void FromText(const CStringDyn& text) override;

    const CAttrTable& Source() const { return m_source; }
    const CAttrTable& Target() const { return m_target; }

private:
    friend class CObjStream;

    CStringDyn m_text;
    CAttrTable m_source;
    CAttrTable m_target;
};

// A new string node standing for the node: the words of its subtree as text
// and a copy of its attributes on both sides, node links left out. Empty
// when the node is empty or memory runs out.
CNodeHandle CopyAsStringNode(const CNodeHandle& node);
