#include "model/LiteralWord.h"

#include <initializer_list>
#include <new>

#include "core/AllocFault.h"
#include "core/CharTables.h"
#include "lang/FeatureTable.h"
#include "lang/LangFormTable.h"
#include "lang/WordRoutines.h"

namespace {

// The word's own attribute "Word": the attribute table's id 0.
constexpr uint32_t kWordAttr = 0;
// The feature a literal noun gets when the caller flags it.
constexpr uint32_t kLiteralNounFeatureBit = 20;

// The forms whose agreement and person bits stay only while the morph mask
// still fits them.
constexpr uint8_t kAgreementForms[] = {1, 2, 0, 4, 5, 6, 38, 39, 43};
constexpr uint8_t kPersonForms[] = {14, 15, 16, 14, 17, 18, 19};

bool IsOneOf(uint8_t pofs, std::initializer_list<uint8_t> codes) {
    for (uint8_t code : codes) {
        if (pofs == code) return true;
    }
    return false;
}

// A form code from a query's number; false for a number no form can have.
bool FormFromNumber(const CAttrValue& value, uint8_t& form) {
    const int32_t number = value.ToInt();
    if (number < 0 || number > 255) return false;
    form = static_cast<uint8_t>(number);
    return true;
}

// The text of a query's value: its own text when it holds one (no copy),
// else the text the value gives (a number's digits).
struct TQueryText {
    explicit TQueryText(const CAttrValue& value)
        : isText(value.Kind() == CAttrValue::kText || value.Kind() == CAttrValue::kAnyText),
          made(isText ? CStringDyn() : value.ToText()),
          text(isText ? value.RawText() : made) {}
    bool isText;
    CStringDyn made;
    const CStringDyn& text;
};

// A body that answers every question with the neutral value, for a handle
// that has none.
class CNoWord : public CWordBody {};

} // namespace

CWordBody* CLiteralWord::Clone() const {
    return new (qzfault::kMayFail) CLiteralWord(*this);
}

bool CLiteralWord::TestOther(const TAttrQuery& query, bool pofsMatches) {
    uint8_t form = 0;
    switch (query.test) {
    case kTestFeature: {
        if (!pofsMatches) return false;
        const int32_t bit = query.value.ToInt();
        if (bit >= 0 && m_features.Test(static_cast<uint32_t>(bit))) return true;
        // A feature may also be given by name among the dictionary attributes.
        CStringDyn names = FeatureMaskNames(m_pofs, 1u << (bit & 31));
        names.TrimLeft(' ');
        names.TrimRight(' ');
        if (names.Length() > 1 && names[0] == '+') return m_attributes.Has(names.Mid(1));
        return false;
    }
    case kTestDictAttr:
        return pofsMatches && m_attributes.Has(TQueryText(query.value).text);
    case kTestRoot:
        return pofsMatches && m_root.Compare(TQueryText(query.value).text, 0) == 3;
    case kTestForm:
        if (!FormFromNumber(query.value, form)) return false;
        if (query.partOfSpeech == 1) return FitsLangForm(m_agreement, form, m_language);
        return FitsCommonForm(m_person, form, m_language);
    case kTestAttr:
        return m_table.Get(m_pofs) == query.value;
    case kTestFormOfPofS:
        return pofsMatches && FormFromNumber(query.value, form) &&
               FitsPofSForm(m_morph, m_pofs, form, m_language);
    default:
        return false;
    }
}

bool CLiteralWord::MorphQuery(const TAttrQuery& query) {
    const bool applies =
        query.test == kTestForm || (query.test == kTestFormOfPofS && query.partOfSpeech == m_pofs);
    uint8_t form = 0;
    if (!applies || !FormFromNumber(query.value, form)) return false;

    const bool noneLeft = ClearPofSForm(m_morph, m_pofs, form, m_language);
    ClearLangForm(m_agreement, form, m_language);
    if (IsOneOf(m_pofs, {1, 4, 8, 9, 20})) {
        for (uint8_t g : kAgreementForms) {
            if (!FitsPofSForm(m_morph, m_pofs, g, m_language))
                ClearLangForm(m_agreement, g, m_language);
        }
    }
    ClearCommonForm(m_person, form, m_language);
    if (IsOneOf(m_pofs, {1, 3, 4, 8, 9, 20})) {
        for (uint8_t g : kPersonForms) {
            if (!FitsPofSForm(m_morph, m_pofs, g, m_language))
                ClearCommonForm(m_person, g, m_language);
        }
    }
    return noneLeft;
}

void CLiteralWord::AssignFrom(const CStringDyn&, CWordBody* other, uint8_t flag, int32_t language) {
    static thread_local CNoWord noWord; // each thread its own: it is counted
    CWordBody& source = other ? *other : noWord;
    if (flag) {
        m_text = source.TextRef();
        m_root = source.RootRef();
        m_formCode = source.FormCodeRef();
        m_pofs = source.PofSRef();
        m_morph = source.MorphMaskRef();
        if (language == 1000 && m_pofs == 3) ClassifyEnglishVerb(m_morph, m_root, m_text);
        m_language = language;
        m_attributes = source.AttributesRef();
        m_features = source.FeaturesRef();
        m_extraText = source.ExtraText();
        m_value = source.ShortValue();
        m_agreement = m_morph;
        MakeAgreementMask(m_agreement, language, m_pofs, m_features);
        m_person = m_morph;
        MakePersonMask(m_person, language, m_pofs, m_features);
    } else {
        m_root = source.InflectionText();
        m_text = m_root;
        m_pofs = source.PofSRef();
        m_language = language;
    }

    // The word as written keeps a capital only where the root has one too.
    CStringDyn written = source.Text();
    const unsigned char first = static_cast<unsigned char>(written[0]);
    const unsigned char rootFirst = static_cast<unsigned char>(m_root[0]);
    if (UpperCaseMap[first] == first && UpperCaseMap[rootFirst] != rootFirst) written.ToLower();
    m_table.Set(kWordAttr, CAttrValue(written));
}

void CLiteralWord::SetLiteral(const CStringDyn& text, uint8_t pofs, uint16_t flags,
                              int32_t language) {
    m_text = text;
    m_root = text;
    m_formCode = 0xFF;
    m_pofs = pofs;
    if (pofs == 1) {
        if (flags != 0) m_features.Set(kLiteralNounFeatureBit, true);
        if (m_attributes.Has(CStringDyn("Literal")))
            m_attributes.ReplaceValues(CNamedAttr(CStringDyn("Literal"), CAttrValueArray()));
    }
    m_table.Set(kWordAttr, CAttrValue(text));
    m_language = language;
    SetDefaultMorphMasks(m_agreement, m_person, m_morph, language);
}

void CLiteralWord::CollectLiteral(CStringList& list) {
    list.Add(m_root);
}

CStringDyn CLiteralWord::FormText() const {
    return FormNames(m_morph, m_pofs, m_language);
}
