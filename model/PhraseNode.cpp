/*
 * Passes each request made of a phrase node on to its group of nodes with the arguments unchanged,
 * so that the choice of the node that answers is made in one place. Where a reference comes in, it
 * goes along, because the group needs it to choose. These methods keep no state of their own; the
 * type code is read here just for the debug text.
 */
#include "model/PhraseNode.h"

#include "lang/NodeNames.h"

bool CPhraseNode::TestAll(const CNodeRef& ref, const TAttrQuery& query) {
    return m_group.TestAll(ref, query);
}
bool CPhraseNode::TestAny(const CNodeRef& ref, const TAttrQuery& query) {
    return m_group.TestAny(ref, query);
}
// Neither agreement test gets a reference, so the caller cannot name a referent: the group alone
// settles which of its nodes is compared with the other.
bool CPhraseNode::AgreesWith(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) {
    return m_group.AgreesWith(other, category, otherCategory);
}
bool CPhraseNode::AgreedBy(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) {
    return m_group.AgreedBy(other, category, otherCategory);
}
void CPhraseNode::CombineParticle(const CNodeRef& ref, const CStringDyn& text,
                                  const CWordAnalyzerRef& analyzer,
                                  const CWordAnalyzerRef& targetAnalyzer) {
    m_group.CombineParticle(ref, text, analyzer, targetAnalyzer);
}
void CPhraseNode::Disambiguate(const CNodeRef& ref, const TAttrQuery& query) {
    m_group.Disambiguate(ref, query);
}
void CPhraseNode::ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query) {
    m_group.ExcludeAttr(ref, query);
}
void CPhraseNode::ExcludeMorph(const CNodeRef& ref, const TAttrQuery& query) {
    m_group.ExcludeMorph(ref, query);
}
void CPhraseNode::RaiseScore(const CNodeRef& ref, const TAttrQuery& query, uint16_t score) {
    m_group.RaiseScore(ref, query, score);
}
void CPhraseNode::SelectPrimary(const CNodeRef& ref, const CWordAnalyzerRef& targetAnalyzer) {
    m_group.SelectPrimary(ref, targetAnalyzer);
}
CAttrValue CPhraseNode::GetAttr(const CNodeRef& ref, uint16_t id) {
    return m_group.GetAttr(ref, id);
}
// Reads and writes must hand on the same reference, or a value set through one selector would not
// be found again through it.
void CPhraseNode::SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) {
    m_group.SetAttr(ref, id, value);
}
CAttrValue CPhraseNode::GetDictAttr(const CNodeRef& ref, uint16_t pofs, const CStringDyn& name) {
    return m_group.GetDictAttr(ref, pofs, name);
}
void CPhraseNode::ChangeTargetWord(const CNodeRef& ref, const CStringDyn& text,
                                   const CWordAnalyzerRef& targetAnalyzer) {
    m_group.ChangeTargetWord(ref, text, targetAnalyzer);
}
CStringDyn CPhraseNode::DebugText() {
    return NodeTypeName(m_type) + ", ref=" + m_group.DebugText();
}
