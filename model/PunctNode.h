#pragma once

#include <cstdint>

#include "core/AttrTable.h"
#include "core/StringDyn.h"
#include "model/ParseNode.h"

// A punctuation token: its text as read, and source and target attribute
// tables whose Word attribute holds the text.
class CPunctNode : public CParseNode {
public:
    explicit CPunctNode(const CStringDyn& text = CStringDyn());
    ~CPunctNode() override = default;

    uint8_t StreamClass() const override { return kStreamPunct; }
    uint16_t NodeType() const override { return kNodePunct; }
    // The rule language's type of the text; 0 when the text is no known mark.
    uint16_t PunctType() const override;
    // The target TargetWord when it is a text, else the node's own text.
    CStringDyn Text() const override;
    CAttrValue GetAttr(const CNodeRef& ref, uint16_t id) override;
    void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) override;
    CStringDyn DebugText() override;

private:
    friend class CObjStream;

    CStringDyn m_text;
    CAttrTable m_source;
    CAttrTable m_target;
};

// The punctuation type of a text: the type of the first table row holding
// exactly that text; 0 when none does.
int16_t PunctTypeOf(const CStringDyn& text);
// The text of the first table row of the type; empty when none has it.
CStringDyn PunctTypeText(int16_t type);
