#include "model/RootNode.h"

namespace {

void AppendLine(CStringDyn& text, uint16_t depth, const CStringDyn& line) {
    text.AppendChar('\n');
    text.Append(CStringDyn(' ', uint16_t(depth * 4)));
    text.Append(line);
}

void PrintChildren(CStringDyn& text, const CNodeHandle& firstChild, uint16_t depth) {
    AppendLine(text, depth, CStringDyn("/"));
    for (CNodeHandle child = firstChild; !child.IsEmpty(); child = child.NextSibling()) {
        AppendLine(text, depth, child.DebugText());
        if (!child.FirstChild().IsEmpty())
            PrintChildren(text, child.FirstChild(), uint16_t(depth + 1));
    }
    AppendLine(text, depth, CStringDyn("\\"));
}

} // namespace

uint16_t CRootNode::RegisterNode(const CNodeHandle& node) {
    // A rule run again over the same node asks for its number again: it
    // gets the one it has, so that the registry grows with the nodes, not
    // with the runs.
    const auto number = [this](uint32_t index) { return static_cast<uint16_t>(index + 1); };
    if (m_indexed > m_registry.GetCount()) {
        m_numbers.clear();
        m_indexed = 0;
    }
    for (; m_indexed < m_registry.GetCount(); ++m_indexed)
        m_numbers.emplace(m_registry.GetAt(m_indexed).Node(), number(m_indexed));
    if (node.Node() != nullptr) {
        const auto known = m_numbers.find(node.Node());
        if (known != m_numbers.end() && known->second <= m_registry.GetCount() &&
            m_registry.GetAt(known->second - 1u).Node() == node.Node())
            return known->second;
    }
    // A number is handed out only for a node the registry really holds, and
    // numbers stay within 16 bits.
    if (m_registry.GetCount() >= 0xFFFF || !m_registry.Append(node))
        return 0;
    return static_cast<uint16_t>(m_registry.GetCount());
}

CNodeHandle CRootNode::GetRegisteredNode(uint16_t number) {
    if (number == 0)
        return CNodeHandle();
    return m_registry.GetAt(number - 1u);
}

CAttrValue CRootNode::GetSentenceAttr(uint16_t id) {
    return id < kSentenceAttrs ? m_sentenceAttrs[id] : CAttrValue();
}

void CRootNode::SetSentenceAttr(uint16_t id, const CAttrValue& value) {
    if (id < kSentenceAttrs)
        m_sentenceAttrs[id] = value;
}

CStringDyn CRootNode::DebugText() {
    CStringDyn text("Tree");
    // A root without children prints the heading alone.
    if (!m_firstChild.IsEmpty())
        PrintChildren(text, m_firstChild, 1);
    return text;
}
