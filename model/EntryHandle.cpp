/*
 * Supplies file words as handle bodies, one filled from a record's values and one empty as the
 * default.
 */
#include "model/EntryHandle.h"

#include <new>

#include "core/AllocFault.h"

CEntryHandle::CEntryHandle(const CStringDyn& root, uint8_t pofs, uint8_t formCode,
                           const CMorphMask& morph, const CFeatureSet& features,
                           const CStringDyn& inflection, const CStringDyn& extraText,
                           const CStringDyn& note) {
    CWordBody* body = new (qzfault::kMayFail)
        CEntryWord(root, pofs, formCode, morph, features, inflection, extraText, note);
    // The allocation can yield null, and then there is nothing to adopt.
    if (body) Adopt(body);
}

CWordBody* CEntryHandle::CreateBody() const { return new (qzfault::kMayFail) CEntryWord(); }
