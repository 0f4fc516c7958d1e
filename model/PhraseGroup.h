#pragma once

#include <cstdint>

#include "core/AttrTable.h"
#include "core/AttrValue.h"
#include "core/BitSet.h"
#include "model/NodeHandle.h"
#include "model/NodeRef.h"

class CWordAnalyzerRef;

// The referents and own attributes of a phrase node: slot 0 the primary
// referent, slots 1-7 secondary referents in the order added; source and
// target attributes that override the primary referent's values when read.
// Requests with a reference go by its selector: 1 the primary referent,
// 2 every referent in use, anything else none.
class CPhraseGroup {
public:
    static constexpr uint16_t kSlots = 8;

    explicit CPhraseGroup(const CNodeHandle& primary);
    CPhraseGroup(const CPhraseGroup&) = delete;
    CPhraseGroup& operator=(const CPhraseGroup&) = delete;
    ~CPhraseGroup() = default;

    void SetPrimary(const CNodeHandle& node);
    CNodeHandle GetPrimary() const;
    void AddReferent(const CNodeHandle& node);
    void RemoveReferent(const CNodeHandle& node);

    bool TestAll(const CNodeRef& ref, const TAttrQuery& query) const;
    bool TestAny(const CNodeRef& ref, const TAttrQuery& query) const;
    bool AgreedBy(const CNodeHandle& node, uint16_t category, uint16_t otherCategory) const;
    bool AgreesWith(const CNodeHandle& node, uint16_t category, uint16_t otherCategory) const;
    void CombineParticle(const CNodeRef& ref, const CStringDyn& text,
                         const CWordAnalyzerRef& analyzer,
                         const CWordAnalyzerRef& targetAnalyzer) const;
    void Disambiguate(const CNodeRef& ref, const TAttrQuery& query) const;
    void ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query) const;
    void ExcludeMorph(const CNodeRef& ref, const TAttrQuery& query) const;
    void RaiseScore(const CNodeRef& ref, const TAttrQuery& query, uint16_t score) const;
    void SelectPrimary(const CNodeRef& ref, const CWordAnalyzerRef& targetAnalyzer) const;
    void ChangeTargetWord(const CNodeRef& ref, const CStringDyn& text,
                          const CWordAnalyzerRef& targetAnalyzer) const;
    CAttrValue GetAttr(const CNodeRef& ref, uint16_t id) const;
    void SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value);
    CAttrValue GetDictAttr(const CNodeRef& ref, uint16_t pofs, const CStringDyn& name) const;
    // "{" primary position ("NONE" or "Out"), ", " further positions, "}".
    CStringDyn DebugText() const;

    uint16_t Count() const { return m_count; }
    const CNodeHandle& Slot(uint16_t i) const;
    int16_t Status() const { return m_status; }

private:
    // The object stream saves and restores the fields as they are.
    friend class CObjStream;

    // The slots a request with this selector goes to: [first, end).
    uint16_t SelectedEnd(const CNodeRef& ref) const;
    template <typename F> void ForSelected(const CNodeRef& ref, F&& apply) const;
    bool AllSelectedPass(bool (CNodeHandle::*test)(const CNodeRef&, const TAttrQuery&) const,
                         const CNodeRef& ref, const TAttrQuery& query) const;
    bool AllReferentsAgree(bool (CNodeHandle::*test)(const CNodeHandle&, uint16_t, uint16_t) const,
                           const CNodeHandle& node, uint16_t category,
                           uint16_t otherCategory) const;

    int16_t m_status = 0;
    CNodeHandle m_slots[kSlots];
    uint16_t m_count = 1;
    CAttrTable m_sourceAttrs;
    CBitSet m_sourceSet{64};
    CAttrTable m_targetAttrs;
    CBitSet m_targetSet{64};
};
