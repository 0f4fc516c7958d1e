/*
 * Declares a parse node that stands in the tree for a group of other nodes. The type code says
 * which kind of phrase it is, and the group holds the nodes it refers to. Construction puts the
 * primary node into the group, later calls replace it or add and remove referents, and tests,
 * agreement and attribute requests then work on whatever the group holds at that time.
 */
#pragma once

#include <cstdint>

#include "model/ParseNode.h"
#include "model/PhraseGroup.h"

// A phrase (NounPhrase 100 ... IntensifierBar 153): its primary node and up
// to seven further referents, to which requests are passed by the
// reference's selector, and attributes of its own.
class CPhraseNode : public CParseNode {
public:
    // Members are initialised in the order of their declaration, so the list keeps the group
    // first. The type is stored as given: the caller must pass a phrase code.
    CPhraseNode(uint16_t type, const CNodeHandle& primary) : m_group(primary), m_type(type) {}
    ~CPhraseNode() override = default;

    uint8_t StreamClass() const override { return kStreamPhrase; }
    uint16_t NodeType() const override { return m_type; }
    bool TestAll(const CNodeRef& ref, const TAttrQuery& query) override;
    bool TestAny(const CNodeRef& ref, const TAttrQuery& query) override;
    bool AgreesWith(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) override;
    bool AgreedBy(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) override;
    void CombineParticle(const CNodeRef& ref, const CStringDyn& text,
                         const CWordAnalyzerRef& analyzer,
                         const CWordAnalyzerRef& targetAnalyzer) override;
    void Disambiguate(const CNodeRef& ref, const TAttrQuery& query) override;
    void ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query) override;
    void ExcludeMorph(const CNodeRef& ref, const TAttrQuery& query) override;
    void RaiseScore(const CNodeRef& ref, const TAttrQuery& query, uint16_t score) override;
    void SelectPrimary(const CNodeRef& ref, const CWordAnalyzerRef& targetAnalyzer) override;
    // The group is the one place where the referents are kept, so a change made here shows in the
    // next request of whatever kind.
    void SetPrimaryNode(const CNodeHandle& node) override { m_group.SetPrimary(node); }
    CNodeHandle GetPrimaryNode() override { return m_group.GetPrimary(); }
    void AddReferent(const CNodeHandle& node) override { m_group.AddReferent(node); }
    void RemoveReferent(const CNodeHandle& node) override { m_group.RemoveReferent(node); }
    CAttrValue GetAttr(const CNodeRef& ref, uint16_t id) override;
    void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) override;
    CAttrValue GetDictAttr(const CNodeRef& ref, uint16_t pofs, const CStringDyn& name) override;
    void ChangeTargetWord(const CNodeRef& ref, const CStringDyn& text,
                          const CWordAnalyzerRef& targetAnalyzer) override;
    // The phrase type's name, ", ref=" and the group's referents.
    CStringDyn DebugText() override;

    // A view for reading, valid as long as this node lives; changes go through the overrides
    // above.
    const CPhraseGroup& Group() const { return m_group; }

private:
    friend class CObjStream;

    CPhraseGroup m_group;
    uint16_t m_type;
};
