#include "model/LiteralWord.h"

#include <initializer_list>
#include <new>
#include <string>
#include <unordered_map>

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

// The agreement and person masks of a word depend only on its language,
// part of speech, features and morph mask, and the same few hundred
// combinations come back word after word: each thread keeps the masks it
// made. Kept masks share no body with any word (each side takes a private
// copy), so that no count of a shared body is touched from two threads.
class CWordMasks {
public:
    static constexpr std::size_t kMaxKept = 4096;

    static CWordMasks& OfThread() {
        static thread_local CWordMasks masks;
        return masks;
    }

    // Sets the word's masks from its morph mask and features.
    void Make(CMorphMask& agreement, CMorphMask& person, const CMorphMask& morph,
              const CFeatureSet& features, int32_t language, uint8_t pofs) {
        if (morph.Status() != 0 || features.Status() != 0 || !MakeKey(morph, features, language, pofs)) {
            Compute(agreement, person, morph, features, language, pofs);
            return;
        }
        if (const auto it = m_kept.find(m_key); it != m_kept.end()) {
            agreement = PrivateCopy(it->second.agreement);
            person = PrivateCopy(it->second.person);
            return;
        }
        Compute(agreement, person, morph, features, language, pofs);
        if (agreement.Status() != 0 || person.Status() != 0) return;
        if (m_kept.size() >= kMaxKept) m_kept.clear();
        m_kept.insert_or_assign(m_key, TMasks{PrivateCopy(agreement), PrivateCopy(person)});
    }

private:
    struct TMasks {
        CMorphMask agreement;
        CMorphMask person;
    };

    static void Compute(CMorphMask& agreement, CMorphMask& person, const CMorphMask& morph,
                        const CFeatureSet& features, int32_t language, uint8_t pofs) {
        agreement = morph;
        MakeAgreementMask(agreement, language, pofs, features);
        person = morph;
        MakePersonMask(person, language, pofs, features);
    }

    static CMorphMask PrivateCopy(const CMorphMask& mask) {
        CMorphMask copy = mask;
        if (!copy.IsNull()) copy.MakeUnique();
        return copy;
    }

    // False for a mask longer than the key holds.
    bool MakeKey(const CMorphMask& morph, const CFeatureSet& features, int32_t language,
                 uint8_t pofs) {
        uint8_t bytes[64];
        const uint16_t morphBytes = morph.ByteCount();
        if (morphBytes > sizeof bytes || features.ByteCount() != 4) return false;
        m_key.clear();
        m_key.append(reinterpret_cast<const char*>(&language), sizeof language);
        m_key.push_back(static_cast<char>(pofs));
        m_key.push_back(morph.IsNull() ? '0' : '1');
        m_key.append(reinterpret_cast<const char*>(&morphBytes), sizeof morphBytes);
        morph.GetBytes(bytes, morphBytes);
        m_key.append(reinterpret_cast<const char*>(bytes), morphBytes);
        m_key.push_back(features.IsNull() ? '0' : '1');
        features.GetBytes(bytes, 4);
        m_key.append(reinterpret_cast<const char*>(bytes), 4);
        return true;
    }

    std::unordered_map<std::string, TMasks> m_kept;
    std::string m_key; // reused, so that finding kept masks allocates nothing
};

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
    case kTestRoot: {
        if (!pofsMatches) return false;
        // Texts of different lengths never compare equal: most roots a rule
        // names are told apart by their length without the comparison.
        const TQueryText root(query.value);
        return m_root.Length() == root.text.Length() &&
               m_root.Compare(root.text, CompareExact) == CompareEqual;
    }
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
        CWordMasks::OfThread().Make(m_agreement, m_person, m_morph, m_features, language, m_pofs);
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
