/*
 * Stores the fields of a word and hands them out, some as references to write through, others as
 * values. Code that knows just the base class reads and changes the word through these virtual
 * accessors and duplicates it with Clone, since assignment is deleted and the copy constructor is
 * protected.
 */
#pragma once

#include "model/WordBody.h"
#include "lang/LanguageTable.h"

// A word with its text, root, part of speech, form code, features,
// dictionary attributes, morph mask, extra text, 16-bit value and language.
class CPlainWord : public CWordBody {
public:
    CPlainWord() = default;
    CPlainWord& operator=(const CPlainWord&) = delete;
    ~CPlainWord() override = default;

    CWordBody* Clone() const override;

    // These references point into this object, so a write is seen by everyone who shares the word;
    // a shared one must be cloned first.
    CStringDyn& TextRef() override { return m_text; }
    CStringDyn& RootRef() override { return m_root; }
    uint8_t& FormCodeRef() override { return m_formCode; }
    CFeatureSet& FeaturesRef() override { return m_features; }
    CNamedAttrList& AttributesRef() override { return m_attributes; }
    CMorphMask& MorphMaskRef() override { return m_morph; }
    uint8_t& PofSRef() override { return m_pofs; }

    CStringDyn Label() const override;
    CStringDyn Text() const override { return m_text; }
    int32_t Language() const override { return m_language; }
    CStringDyn ExtraText() const override { return m_extraText; }
    int16_t ShortValue() const override { return m_value; }
    void SetShortValue(int16_t value) override { m_value = value; }

protected:
    CPlainWord(const CPlainWord& other) = default;

    CStringDyn m_text;
    CStringDyn m_root;
    uint8_t m_pofs = 0;
    uint8_t m_formCode = 0xFF;
    CFeatureSet m_features;
    CNamedAttrList m_attributes;
    CMorphMask m_morph{0};
    CStringDyn m_extraText;
    int16_t m_value = 0;
    int32_t m_language = LangNone;
};
