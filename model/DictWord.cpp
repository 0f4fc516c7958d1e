/*
 * Fills dictionary readings from field values and copies them; both classes override Clone so that
 * a copy made through a base pointer keeps the fields of its own type.
 */
#include "model/DictWord.h"

#include <new>

#include "core/AllocFault.h"
#include "lang/LanguageTable.h"

CDictWord::CDictWord(const CStringDyn& text, uint8_t pofs, uint8_t formCode,
                     const CMorphMask& morph, const CFeatureSet& features,
                     const CStringDyn& inflection, const CStringDyn& extraText,
                     const CStringDyn& note)
    : m_inflection(inflection), m_note(note) {
    // Inherited fields cannot stand in the initializer list, so they are assigned here.
    m_text = text;
    m_root = text;
    m_pofs = pofs;
    m_formCode = formCode;
    m_morph = morph;
    m_features = features;
    m_extraText = extraText;
    m_language = LangNone;
    m_value = -1;
}

CWordBody* CDictWord::Clone() const { return new (qzfault::kMayFail) CDictWord(*this); }

CWordBody* CEntryWord::Clone() const { return new (qzfault::kMayFail) CEntryWord(*this); }
