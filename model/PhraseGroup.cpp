/*
 * Keeps a phrase's referents in a fixed row of counted handles, with its own source and target
 * attributes beside them. A request's selector is turned into a range of slots, and the request is
 * then applied to each slot in it or, for tests, must pass on all of them. Agreement checks ignore
 * selectors and ask every filled slot in use. Attributes with selector 0 belong to the group
 * itself, and reading one that was not set falls back to slot 0.
 */
#include "model/PhraseGroup.h"

#include "core/Status.h"
#include "model/WordAnalyzerRef.h"

// The count starts at 1 even when primary is empty, so the first AddReferent fills slot 1 and slot
// 0 stays reserved.
CPhraseGroup::CPhraseGroup(const CNodeHandle& primary) { m_slots[0] = primary; }

void CPhraseGroup::SetPrimary(const CNodeHandle& node) {
    m_slots[0] = node;
    // With a count of 0, GetPrimary would answer an empty handle although slot 0 is filled.
    if (m_count == 0)
        m_count = 1;
}

CNodeHandle CPhraseGroup::GetPrimary() const {
    return m_count >= 1 ? m_slots[0] : CNodeHandle();
}

// The bound is kSlots, not the count: slots 0 to 7 are returned as they stand, and larger indexes
// share one empty handle.
const CNodeHandle& CPhraseGroup::Slot(uint16_t i) const {
    static const CNodeHandle empty;
    return i < kSlots ? m_slots[i] : empty;
}

// A node already present is added again, and once eight slots are in use a further node is dropped
// without a status.
void CPhraseGroup::AddReferent(const CNodeHandle& node) {
    if (m_count < kSlots && !node.IsEmpty())
        m_slots[m_count++] = node;
}

// Removes every occurrence. With slots P, A, B, A, removing A closes the gap at 1 to give P, B, A,
// then drops the last A, leaving P, B and a count of 2.
void CPhraseGroup::RemoveReferent(const CNodeHandle& node) {
    if (node.IsEmpty())
        return;
    // The argument may also be a reference to a slot, as Slot returns, which the shifting below
    // would overwrite in mid-search.
    const CNodeHandle keep(node); // the node may be held only by a slot
    for (uint16_t i = 0; i < m_count;) {
        if (!(m_slots[i] == keep)) {
            ++i;
            continue;
        }
        // The primary slot is emptied but still counted, so no secondary referent moves up to
        // become the primary.
        if (i == 0) {
            m_slots[0].Release();
            ++i;
            continue;
        }
        // The index stays where it is after the shift, because the next referent now sits at i and
        // has yet to be compared.
        for (uint16_t j = i; j + 1 < m_count; ++j)
            m_slots[j] = m_slots[j + 1];
        // After the shift the last slot still holds a second handle on its node, or the removed
        // node itself if that was last.
        m_slots[m_count - 1].Release();
        --m_count;
    }
}

uint16_t CPhraseGroup::SelectedEnd(const CNodeRef& ref) const {
    // The answer is 1 even if slot 0 is empty. With three slots in use, the primary selector gives
    // [0, 1) and the referents selector [0, 3).
    if (ref.selector == CNodeRef::kSelectPrimary)
        return 1;
    if (ref.selector == CNodeRef::kSelectReferents)
        return m_count;
    return 0;
}

template <typename F> void CPhraseGroup::ForSelected(const CNodeRef& ref, F&& apply) const {
    // The end is fixed before the first call: referents added by a request are not visited, and
    // slots emptied meanwhile are still passed on as empty handles.
    const uint16_t end = SelectedEnd(ref);
    for (uint16_t i = 0; i < end; ++i) {
        const CNodeHandle slot = m_slots[i]; // the request may change the slots
        apply(slot);
    }
}

bool CPhraseGroup::AllSelectedPass(bool (CNodeHandle::*test)(const CNodeRef&, const TAttrQuery&)
                                       const,
                                   const CNodeRef& ref, const TAttrQuery& query) const {
    const uint16_t end = SelectedEnd(ref);
    // Without this check an empty selection would fall through the loop and count as a pass.
    if (end == 0)
        return false;
    for (uint16_t i = 0; i < end; ++i) {
        const CNodeHandle& slot = m_slots[i];
        if (!(slot.*test)(ref, query))
            return false;
    }
    return true;
}

bool CPhraseGroup::TestAll(const CNodeRef& ref, const TAttrQuery& query) const {
    return AllSelectedPass(&CNodeHandle::TestAll, ref, query);
}

// "Any" applies to the test put to each node; every selected referent still has to pass it.
bool CPhraseGroup::TestAny(const CNodeRef& ref, const TAttrQuery& query) const {
    return AllSelectedPass(&CNodeHandle::TestAny, ref, query);
}

bool CPhraseGroup::AllReferentsAgree(bool (CNodeHandle::*test)(const CNodeHandle&, uint16_t,
                                                                 uint16_t) const,
                                     const CNodeHandle& node, uint16_t category,
                                     uint16_t otherCategory) const {
    // Tells agreement from having nobody to ask: an empty primary with two agreeing referents
    // gives true, a group with no filled slot gives false.
    bool any = false;
    for (uint16_t i = 0; i < m_count; ++i) {
        const CNodeHandle& slot = m_slots[i];
        if (slot.IsEmpty())
            continue;
        if (!(slot.*test)(node, category, otherCategory))
            return false;
        any = true;
    }
    return any;
}

bool CPhraseGroup::AgreedBy(const CNodeHandle& node, uint16_t category,
                            uint16_t otherCategory) const {
    return AllReferentsAgree(&CNodeHandle::AgreedBy, node, category, otherCategory);
}

bool CPhraseGroup::AgreesWith(const CNodeHandle& node, uint16_t category,
                              uint16_t otherCategory) const {
    return AllReferentsAgree(&CNodeHandle::AgreesWith, node, category, otherCategory);
}

void CPhraseGroup::CombineParticle(const CNodeRef& ref, const CStringDyn& text,
                                   const CWordAnalyzerRef& analyzer,
                                   const CWordAnalyzerRef& targetAnalyzer) const {
    ForSelected(ref, [&](const CNodeHandle& slot) {
        slot.CombineParticle(ref, text, analyzer, targetAnalyzer);
    });
}

void CPhraseGroup::Disambiguate(const CNodeRef& ref, const TAttrQuery& query) const {
    ForSelected(ref, [&](const CNodeHandle& slot) { slot.Disambiguate(ref, query); });
}

void CPhraseGroup::ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query) const {
    ForSelected(ref, [&](const CNodeHandle& slot) { slot.ExcludeAttr(ref, query); });
}

void CPhraseGroup::ExcludeMorph(const CNodeRef& ref, const TAttrQuery& query) const {
    ForSelected(ref, [&](const CNodeHandle& slot) { slot.ExcludeMorph(ref, query); });
}

void CPhraseGroup::RaiseScore(const CNodeRef& ref, const TAttrQuery& query,
                              uint16_t score) const {
    ForSelected(ref, [&](const CNodeHandle& slot) { slot.RaiseScore(ref, query, score); });
}

void CPhraseGroup::SelectPrimary(const CNodeRef& ref,
                                 const CWordAnalyzerRef& targetAnalyzer) const {
    ForSelected(ref, [&](const CNodeHandle& slot) { slot.SelectPrimary(ref, targetAnalyzer); });
}

void CPhraseGroup::ChangeTargetWord(const CNodeRef& ref, const CStringDyn& text,
                                    const CWordAnalyzerRef& targetAnalyzer) const {
    ForSelected(ref, [&](const CNodeHandle& slot) {
        slot.ChangeTargetWord(ref, text, targetAnalyzer);
    });
}

CAttrValue CPhraseGroup::GetAttr(const CNodeRef& ref, uint16_t id) const {
    if (ref.selector == 0) {
        const bool target = ref.side != 0;
        const CBitSet& set = target ? m_targetSet : m_sourceSet;
        // The bit, not the stored value, decides whether the group overrides its primary, so even
        // an empty value that was set is returned.
        if (set.Test(id))
            return (target ? m_targetAttrs : m_sourceAttrs).Get(id);
    }
    // Only the primary answers here, even when the selector names all referents.
    return m_slots[0].GetAttr(ref, id);
}

void CPhraseGroup::SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) {
    if (ref.selector == 0) {
        // Ids of 64 and above have no slot: the table refuses them and keeps
        // a status, and the set ignores them.
        const bool target = ref.side != 0;
        CAttrTable& table = target ? m_targetAttrs : m_sourceAttrs;
        table.Set(id, value);
        // The bit is set only for an id the table can hold: 63 is marked, while 64 leaves both
        // sets alone and records the status.
        if (id < CAttrTable::kSlots)
            (target ? m_targetSet : m_sourceSet).Set(id, true);
        else
            m_status = qzstatus::kUnsupported;
        return;
    }
    ForSelected(ref, [&](const CNodeHandle& slot) { slot.SetAttr(ref, id, value); });
}

CAttrValue CPhraseGroup::GetDictAttr(const CNodeRef& ref, uint16_t pofs,
                                     const CStringDyn& name) const {
    return m_slots[0].GetDictAttr(ref, pofs, name);
}

// Empty secondary slots are left out, but an empty primary shows as NONE: after its removal, one
// referent without position text gives "{NONE, Out}".
CStringDyn CPhraseGroup::DebugText() const {
    CStringDyn text("{");
    if (m_slots[0].IsEmpty()) {
        text.Append(CStringDyn("NONE"));
    } else {
        const CStringDyn position = m_slots[0].PositionText();
        text.Append(position.Length() > 0 ? position : CStringDyn("Out"));
    }
    for (uint16_t i = 1; i < m_count; ++i) {
        if (m_slots[i].IsEmpty())
            continue;
        const CStringDyn position = m_slots[i].PositionText();
        text.Append(CStringDyn(", "));
        text.Append(position.Length() > 0 ? position : CStringDyn("Out"));
    }
    text.Append(CStringDyn("}"));
    return text;
}
