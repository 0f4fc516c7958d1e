/*
 * Supplies the teardown of a tree node and the neutral behaviour that node kinds inherit. A dying
 * node lets go of its own links, then walks its child list and detaches each child. Most
 * operations answer false, zero or an empty value, or do nothing, so a node kind overrides just
 * those it supports. Collecting literals instead goes on to the children, and the text form is
 * built from the virtual node type.
 */
#include "model/ParseNode.h"

#include <cstdio>

#include "model/LiteralWordHandle.h"
#include "model/NodeWord.h"
#include "model/WordAnalyzerRef.h"

CParseNode::~CParseNode() {
    m_parent.Release();
    m_prev.Release();
    m_next.Release();
    // Children still linked lose their links to this node; a child that other
    // handles hold survives as the top of its own subtree.
    while (!m_firstChild.IsEmpty()) {
        // This handle keeps the child alive while m_firstChild moves on and the child's links are
        // cut. The next link has to be read before it is released below: with children A and B,
        // m_firstChild goes A, B, empty.
        CNodeHandle child = m_firstChild;
        m_firstChild = child.Node()->m_next;
        CParseNode* node = child.Node();
        // An ordinary Release would lower the count of the node being destroyed and could reach
        // ReleaseLast for it a second time.
        if (node->m_parent.Node() == this)
            node->m_parent.m_node = nullptr; // this node is going: no count to drop
        else
            node->m_parent.Release();
        // Siblings hold counted handles on each other, so A's next and B's prev would keep both
        // alive if they stayed.
        node->m_prev.Release();
        node->m_next.Release();
    }
}

bool CParseNode::TestAll(const CNodeRef&, const TAttrQuery&) { return false; }

bool CParseNode::TestAny(const CNodeRef&, const TAttrQuery&) { return false; }

bool CParseNode::AgreesWith(const CNodeHandle&, uint16_t, uint16_t) { return false; }

bool CParseNode::AgreedBy(const CNodeHandle&, uint16_t, uint16_t) { return false; }

bool CParseNode::IsParticleOf(const CNodeHandle&, const CWordAnalyzerRef&) { return false; }

void CParseNode::CombineParticle(const CNodeRef&, const CStringDyn&, const CWordAnalyzerRef&,
                                 const CWordAnalyzerRef&) {}

void CParseNode::Disambiguate(const CNodeRef&, const TAttrQuery&) {}

void CParseNode::ExcludeAttr(const CNodeRef&, const TAttrQuery&) {}

void CParseNode::ExcludeMorph(const CNodeRef&, const TAttrQuery&) {}

void CParseNode::RaiseScore(const CNodeRef&, const TAttrQuery&, uint16_t) {}

void CParseNode::SelectPrimary(const CNodeRef&, const CWordAnalyzerRef&) {}

void CParseNode::SetPrimaryNode(const CNodeHandle&) {}

void CParseNode::AddReferent(const CNodeHandle&) {}

CNodeHandle CParseNode::GetPrimaryNode() { return CNodeHandle(); }

void CParseNode::RemoveReferent(const CNodeHandle&) {}

CAttrValue CParseNode::GetAttr(const CNodeRef&, uint16_t) { return CAttrValue(); }

void CParseNode::SetAttr(const CNodeRef&, uint16_t, const CAttrValue&) {}

CAttrValue CParseNode::GetDictAttr(const CNodeRef&, uint16_t, const CStringDyn&) {
    return CAttrValue();
}

CNodeHandle CParseNode::GetLinkedNode() { return CNodeHandle(); }

uint16_t CParseNode::RegisterNode(const CNodeHandle&) { return 0; }

CNodeHandle CParseNode::GetRegisteredNode(uint16_t) { return CNodeHandle(); }

CAttrValue CParseNode::GetSentenceAttr(uint16_t) { return CAttrValue(); }

void CParseNode::SetSentenceAttr(uint16_t, const CAttrValue&) {}

CLiteralWordHandle CParseNode::GetLexWord(const CNodeRef&) { return CLiteralWordHandle(); }

void CParseNode::CollectLiterals(CStringList& list, const CNodeRef& ref) {
    for (CNodeHandle child = m_firstChild; !child.IsEmpty(); child = child.NextSibling())
        child.CollectLiterals(list, ref);
}

void CParseNode::ChangeTargetWord(const CNodeRef&, const CStringDyn&, const CWordAnalyzerRef&) {}

CNodeWord CParseNode::GetWord() { return CNodeWord(); }

CStringDyn CParseNode::ToText() {
    // A 16-bit type has at most five digits (65535), so six bytes with the terminator.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%u", unsigned(NodeType()));
    CStringDyn text;
    text.AppendField(CStringDyn(buffer));
    return text;
}

void CParseNode::FromText(const CStringDyn&) {}
