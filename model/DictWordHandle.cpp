#include "model/DictWordHandle.h"

#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"

CWordBody* CDictWordHandle::CreateBody() const { return new (qzfault::kMayFail) CDictWord(); }

CDictWord* CDictWordHandle::DictBody() const { return dynamic_cast<CDictWord*>(Body()); }

bool CDictWordHandle::AssignCopy(const CWordHandle& other) {
    if (&other == this)
        return Body() != nullptr && Body()->Status() == 0;
    Release();
    if (!other.Body())
        return false;
    m_status = other.Status();
    m_body = other.Body()->Clone();
    if (!m_body) {
        m_status = qzstatus::kNoMemory;
        return false;
    }
    m_body->SetRefCount(1);
    return m_body->Status() == 0;
}

bool CDictWordHandle::SameWord(const CDictWordHandle& other) const {
    const CDictWord* a = DictBody();
    const CDictWord* b = other.DictBody();
    if (!a || !b)
        return false;
    CDictWord& x = *const_cast<CDictWord*>(a);
    CDictWord& y = *const_cast<CDictWord*>(b);
    return x.TextRef() == y.TextRef() && x.RootRef() == y.RootRef() &&
           x.FormCodeRef() == y.FormCodeRef() && x.FeaturesRef() == y.FeaturesRef() &&
           x.MorphMaskRef() == y.MorphMaskRef() && x.PofSRef() == y.PofSRef() &&
           x.Language() == y.Language() && x.InflectionText() == y.InflectionText() &&
           x.DictByte() == y.DictByte() && x.ExtraText() == y.ExtraText() &&
           x.DictNote() == y.DictNote() && x.DictText() == y.DictText();
}

CDictWordHandle MakeDictWord(CStringDyn text, uint8_t pofs, uint8_t formCode, CMorphMask morph,
                             CFeatureSet features, CStringDyn inflection, CStringDyn extraText,
                             CStringDyn note) {
    CDictWordHandle handle;
    CDictWord* body = new (qzfault::kMayFail)
        CDictWord(text, pofs, formCode, morph, features, inflection, extraText, note);
    if (body) {
        body->SetRefCount(1);
        handle.Adopt(body);
    }
    return handle;
}

// The two masks every word made without forms of its own copies. A copy
// shares the mask's counted body, so each thread has masks of its own: a
// body shared by the engines of a pool would have its count changed from
// several threads at once, and a lost count frees it while words hold it.
const CMorphMask& NoFormsMask() {
    static thread_local const CMorphMask mask(0);
    return mask;
}

const CMorphMask& AllFormsMask() {
    static thread_local const CMorphMask mask(0xFF);
    return mask;
}

CDictWordHandle& EmptyEntryWord() {
    static thread_local CDictWordHandle empty; // each thread its own: callers write to it
    return empty;
}
