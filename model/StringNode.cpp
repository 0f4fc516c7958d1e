/*
 * Keeps a text with one attribute table per side and turns it to text fields and back. Side 0
 * reaches the source table and any other side the target table. CopyAsStringNode builds such a
 * node from a parse tree by joining the words below a node and copying both sides' attributes.
 */
#include "model/StringNode.h"

#include <cstdio>

#include "lang/NodeNames.h"
#include "model/NodeFactory.h"

CStringDyn CStringNode::DebugText() {
    return "String(\"" + m_text + "\")";
}

CAttrValue CStringNode::GetAttr(const CNodeRef& ref, uint16_t id) {
    return (ref.side != 0 ? m_target : m_source).Get(id);
}

void CStringNode::SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) {
    (ref.side != 0 ? m_target : m_source).Set(id, value);
}

CStringDyn CStringNode::ToText() {
    CStringDyn text = CParseNode::ToText();
    text.AppendField(m_text);
    text.AppendField(m_source.ToText());
    text.AppendField(m_target.ToText());
    return text;
}

// Takes the fields in the order ToText appends them after the base's part; a change to either
// order must be made in both.
void CStringNode::FromText(const CStringDyn& text) {
    CStringDyn rest(text);
    m_text = rest.TakeField();
    m_source.FromText(rest.TakeField());
    m_target.FromText(rest.TakeField());
}

namespace {

// The word texts of the node's own subtree in tree order, each after a blank.
void AppendWords(const CNodeHandle& node, CStringDyn& text) {
    // A word node gives its own word before those of its children, which keeps the texts in tree
    // order.
    if (node.NodeType() == kNodeWord) {
        text.AppendChar(' ');
        text.Append(node.GetAttr(CNodeRef(), 0).ToText());
    }
    for (CNodeHandle child = node.FirstChild(); !child.IsEmpty(); child = child.NextSibling())
        AppendWords(child, text);
}

} // namespace

CNodeHandle CopyAsStringNode(const CNodeHandle& node) {
    if (node.IsEmpty()) return CNodeHandle();
    CStringDyn text;
    AppendWords(node, text);
    text.TrimLeft();
    text.TrimRight();
    CNodeHandle copy = NewStringNode(text);
    if (copy.IsEmpty()) return copy;
    for (int16_t side = 0; side < 2; ++side) {
        CNodeRef ref;
        ref.side = side;
        for (uint16_t id = 0; id < CAttrTable::kSlots; ++id) {
            // A link leads to another node, so copying it would tie the frozen text to the tree.
            if (IsNodeLinkAttr(id)) continue;
            const CAttrValue value = node.GetAttr(ref, id);
            if (value.Kind() != CAttrValue::kEmpty) copy.Node()->SetAttr(ref, id, value);
        }
    }
    return copy;
}
