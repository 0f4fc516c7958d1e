/*
 * Forwards unit operations to a shared, counted body. Reading calls go straight to the body and
 * answer with an empty or zero value when there is none. Changing calls go through Unshared, so
 * that other handles on the same unit do not see the change; AppendCompound is the exception and
 * changes the shared unit itself. Adopt takes in newly made units and Release gives up the
 * handle's reference, deleting the unit with the last one. Failed allocations are recorded in the
 * handle's own status.
 */
#include "model/TransUnitHandle.h"

#include <new>

#include "core/AllocFault.h"
#include "core/OutputMessage.h"
#include "core/Status.h"
#include "model/CompoundUnit.h"
#include "model/SimpleUnit.h"

namespace {

constexpr uint8_t kAnyAgreement = 64;
constexpr uint8_t kAnyPerson = 65;

} // namespace

// The base is built afresh rather than copied, since the handle is not another unit but one more
// holder of the same one; the status is therefore carried over by hand.
CTransUnitHandle::CTransUnitHandle(const CTransUnitHandle& other)
    : CTransUnit(), m_body(other.m_body) {
    m_status = other.m_status;
    if (m_body)
        m_body->AddRef();
}

CTransUnitHandle::CTransUnitHandle(const CLiteralWordHandle& source,
                                   const CLiteralWordHandle& target) {
    Adopt(new (qzfault::kMayFail) CSimpleUnit(source, target));
    // A unit can exist and still have failed inside, so its status is checked as well as the
    // pointer.
    if (!m_body || m_body->Status() != 0)
        m_status = qzstatus::kNoMemory;
}

CTransUnitHandle& CTransUnitHandle::operator=(const CTransUnitHandle& other) {
    // Covers self-assignment and two empty handles; the status stays as it was in these cases.
    if (m_body == other.m_body)
        return *this;
    CTransUnit* body = other.m_body;
    // The new unit is counted before the old one is released, so that it stays held whatever else
    // the release lets go.
    if (body)
        body->AddRef();
    Release();
    m_body = body;
    m_status = other.m_status;
    return *this;
}

// Leaves the status alone, so a caller that wants another one must set it.
void CTransUnitHandle::Release() {
    if (m_body && m_body->DropRef())
        delete m_body;
    m_body = nullptr;
}

// Takes ownership of a newly made unit. The count is set to 1, not raised, so a unit that other
// handles already hold must not be passed here. Null leaves the handle empty, and the caller then
// sets the status.
void CTransUnitHandle::Adopt(CTransUnit* unit) {
    Release();
    m_body = unit;
    if (m_body)
        m_body->SetRefCount(1);
}

void CTransUnitHandle::MakeUnique() {
    // The function passed in supplies the blank simple unit for a handle that has none.
    MakeBodyUnique(m_body, m_status,
                   []() -> CTransUnit* { return new (qzfault::kMayFail) CSimpleUnit(); });
}

CTransUnit* CTransUnitHandle::Unshared() {
    MakeUnique();
    return m_body;
}

void CTransUnitHandle::Disambiguate(const CNodeRef& ref, const TAttrQuery& query) {
    if (CTransUnit* unit = Unshared())
        unit->Disambiguate(ref, query);
}

void CTransUnitHandle::ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query) {
    if (CTransUnit* unit = Unshared())
        unit->ExcludeAttr(ref, query);
}

// Unshares although it answers a question, because the unit's MorphQuery is not const and may
// change it. Without a unit the answer is false.
bool CTransUnitHandle::MorphQuery(const CNodeRef& ref, const TAttrQuery& query) {
    CTransUnit* unit = Unshared();
    return unit && unit->MorphQuery(ref, query);
}

CStringDyn CTransUnitHandle::Label() const { return m_body ? m_body->Label() : CStringDyn(); }

CStringDyn CTransUnitHandle::DebugText() const {
    return m_body ? m_body->DebugText() : CStringDyn();
}

CAttrValue CTransUnitHandle::GetAttr(const CNodeRef& ref, uint16_t id) const {
    return m_body ? m_body->GetAttr(ref, id) : CAttrValue();
}

void CTransUnitHandle::SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) {
    if (CTransUnit* unit = Unshared())
        unit->SetAttr(ref, id, value);
}

CLiteralWordHandle CTransUnitHandle::GetWord(const CNodeRef& ref) const {
    return m_body ? m_body->GetWord(ref) : CLiteralWordHandle();
}

CStringDyn CTransUnitHandle::GetUnitText() const {
    return m_body ? m_body->GetUnitText() : CStringDyn();
}

CAttrValue CTransUnitHandle::GetDictAttr(const CNodeRef& ref, uint8_t pofs,
                                         const CStringDyn& name) const {
    return m_body ? m_body->GetDictAttr(ref, pofs, name) : CAttrValue();
}

// An empty handle returns before Unshared, which would otherwise give it a blank simple unit with
// nothing to look up.
void CTransUnitHandle::LookUpTarget(const CWordAnalyzerRef& analyzer) {
    // The look-up sets the target word: a unit another handle shares is
    // copied first, as every other change does.
    if (!m_body)
        return;
    if (CTransUnit* unit = Unshared())
        unit->LookUpTarget(analyzer);
}

void CTransUnitHandle::SetLiteral(const CStringDyn& sourceText, uint8_t pofs, uint16_t flags,
                                  const CStringDyn& targetText, int32_t sourceLanguage,
                                  int32_t targetLanguage) {
    // The whole unit is replaced, so nothing needs unsharing: other holders keep the old unit, and
    // the new one has this handle as its only holder.
    Adopt(new (qzfault::kMayFail) CSimpleUnit());
    if (!m_body) {
        m_status = qzstatus::kNoMemory;
        return;
    }
    m_body->SetLiteral(sourceText, pofs, flags, targetText, sourceLanguage, targetLanguage);
}

uint8_t CTransUnitHandle::GetPofS(const CNodeRef& ref) const {
    return m_body ? m_body->GetPofS(ref) : 0;
}

CMorphMask CTransUnitHandle::GetMorphMask2(const CNodeRef& ref) const {
    return m_body ? m_body->GetMorphMask2(ref) : CMorphMask(0);
}

CMorphMask CTransUnitHandle::GetMorphMask3(const CNodeRef& ref) const {
    return m_body ? m_body->GetMorphMask3(ref) : CMorphMask(0);
}

void CTransUnitHandle::AppendCompound(const CNodeWord& word) {
    if (m_body) {
        // A unit that is not compound stays unchanged and only a message is put out.
        if (m_body->IsCompound())
            m_body->AppendCompound(word); // shared on purpose: every holder sees the part
        else
            OutputMessage("AppendCompound called on a non-compound type.");
        return;
    }
    Adopt(new (qzfault::kMayFail) CCompoundUnit());
    if (!m_body) {
        m_status = qzstatus::kNoMemory;
        return;
    }
    m_body->AppendCompound(word);
}

void CTransUnitHandle::SwapSides() {
    if (CTransUnit* unit = Unshared())
        unit->SwapSides();
}

void CTransUnitHandle::SetTargetRoot(const CNodeRef& ref, const CStringDyn& text,
                                     const CWordAnalyzerRef& analyzer) {
    if (CTransUnit* unit = Unshared())
        unit->SetTargetRoot(ref, text, analyzer);
}

void CTransUnitHandle::SetMorphMasks(const CNodeRef& ref, const CMorphMask& morph,
                                     const CMorphMask& second, const CMorphMask& third) {
    if (CTransUnit* unit = Unshared())
        unit->SetMorphMasks(ref, morph, second, third);
}

void CTransUnitHandle::CollectLiterals(const CNodeRef& ref, CStringList& list) const {
    if (m_body)
        m_body->CollectLiterals(ref, list);
}

void CTransUnitHandle::SetTargetText(const CStringDyn& text) {
    if (CTransUnit* unit = Unshared())
        unit->SetTargetText(text);
}

// Compound units decide for themselves; two simple ones must first match the categories, then
// share at least one bit in the second or the third mask. An empty handle agrees with nothing.
bool CTransUnitHandle::AgreesWith(const CTransUnitHandle& other, uint8_t a, uint8_t b) const {
    if (!m_body || !other.m_body)
        return false;
    if (m_body->IsCompound())
        return m_body->AgreesWith(other, a, b);
    // The roles are turned round here, so the categories change places too: b belongs to the other
    // unit and a to this one.
    if (other.m_body->IsCompound())
        return other.m_body->AgreesWith(*this, b, a);
    const CNodeRef source;
    // The wild cards 64 and 65 skip the part of speech test; any other category must equal the
    // unit's own.
    if (b != kAnyAgreement && b != kAnyPerson && other.GetPofS(source) != b)
        return false;
    if (a != kAnyAgreement && a != kAnyPerson && GetPofS(source) != a)
        return false;
    bool second;
    // Chooses the mask pair. 64 stands for the second masks and 65 for the third, so 64 against 65
    // has no common mask and fails. Without a wild card, 1 and 2 compare the second masks, while 1
    // and 3 compare the third. With 3 as a, only 64 as b leads to the second masks.
    if (a == kAnyAgreement) {
        if (b == kAnyPerson)
            return false;
        second = true;
    } else if (a == kAnyPerson) {
        if (b == kAnyAgreement)
            return false;
        second = false;
    } else if (a == 3 || b == 3) {
        second = b == kAnyAgreement;
    } else {
        second = b != kAnyPerson;
    }
    // Both units are read through the same kind of mask; masks 6 and 3 share bit 2 and agree, 4
    // and 3 share none.
    CMorphMask mine = second ? GetMorphMask2(source) : GetMorphMask3(source);
    const CMorphMask theirs = second ? other.GetMorphMask2(source) : other.GetMorphMask3(source);
    mine &= theirs;
    return !mine.IsZero();
}

CStringDyn CTransUnitHandle::FormText(const CNodeRef& ref) const {
    return m_body ? m_body->FormText(ref) : CStringDyn();
}

// An empty handle counts 0, whereas a unit that does not override PairCount counts 1.
int32_t CTransUnitHandle::PairCount(const CNodeRef& ref) const {
    return m_body ? m_body->PairCount(ref) : 0;
}
