/*
 * Holds one number token of a parse tree and answers grammar tests about it. The constructor works
 * out three form masks and the ordinal and hour flags from the digits and the language, and copies
 * the flags into both attribute tables. TestAll reads the masks, ExcludeMorph clears forms from
 * them, and AgreedBy offers the forms still left to another node, so each exclusion narrows later
 * tests and agreement.
 */
#include "model/NumberNode.h"

#include "lang/LangFormTable.h"
#include "lang/PofSTable.h"
#include "lang/WordRoutines.h"
#include "model/NodeHandle.h"

namespace {

enum : uint8_t {
    kFormPlural = 1,
    kFormSingular = 2,
    kFormThirdSingular = 16,
    kFormThirdPlural = 19,
};
enum : uint16_t { kCategoryAny = 64, kCategoryVerbal = 65 };

} // namespace

CNumberNode::CNumberNode(const CStringDyn& text, int32_t language)
    : m_digits(text), m_language(language) {
    uint8_t ordinal = 0;
    uint8_t hour = 0;
    SetNumberForms(m_langMask, m_commonMask, m_pofsMask, m_digits, language, ordinal, hour);
    // Taken after SetNumberForms, which removes an ordinal ending from m_digits, so the attributes
    // hold the shortened text.
    const CAttrValue digits(m_digits);
    m_source.Set(0, digits);
    m_source.Set(kAttrSynthOrdinal, CAttrValue(int32_t(ordinal)));
    m_source.Set(kAttrSynthHour, CAttrValue(int32_t(hour)));
    m_target.Set(0, digits);
    m_target.Set(1, digits);
    m_target.Set(kAttrSynthOrdinal, CAttrValue(int32_t(ordinal)));
    m_target.Set(kAttrSynthHour, CAttrValue(int32_t(hour)));
}

CStringDyn CNumberNode::Text() const {
    return m_target.Get(1).ToText();
}

CStringDyn CNumberNode::DebugText() {
    return "Number(\"" + m_digits + "\")";
}

// Side 1 picks the target table; any other side value falls back to the source table.
CAttrValue CNumberNode::GetAttr(const CNodeRef& ref, uint16_t id) {
    return (ref.side == 1 ? m_target : m_source).Get(id);
}

void CNumberNode::SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) {
    (ref.side == 1 ? m_target : m_source).Set(id, value);
}

bool CNumberNode::TestAll(const CNodeRef&, const TAttrQuery& query) {
    const uint8_t p = query.partOfSpeech;
    const auto form = static_cast<uint8_t>(query.value.Number());
    switch (query.test) {
    case kTestPofS:
        return p == kPofSQuantifier;
    case kTestFeature:
        return p == kPofSQuantifier && query.value.Number() == 0;
    case kTestDictAttr:
        return p == kPofSQuantifier && query.value.RawText() == "Cardinal";
    case kTestRoot:
        return p == kPofSQuantifier && query.value.RawText() == m_digits;
    case kTestForm:
        // A noun is checked against the language mask and any other part of speech against the
        // common mask, the same split AgreedBy makes between nominal and verbal.
        return p == kPofSNoun ? FitsLangForm(m_langMask, form, m_language)
                              : FitsCommonForm(m_commonMask, form, m_language);
    case kTestFormOfPofS:
        return p == kPofSQuantifier && FitsPofSForm(m_pofsMask, kPofSQuantifier, form, m_language);
    default:
        return false;
    }
}

bool CNumberNode::TestAny(const CNodeRef& ref, const TAttrQuery& query) {
    return TestAll(ref, query);
}

void CNumberNode::ExcludeMorph(const CNodeRef&, const TAttrQuery& query) {
    const uint8_t p = query.partOfSpeech;
    if (query.test != kTestForm && !(query.test == kTestFormOfPofS && p == kPofSQuantifier)) return;
    const auto form = static_cast<uint8_t>(query.value.Number());
    // One excluded form leaves all three masks, so that TestAll cannot still accept it by another
    // route.
    ClearPofSForm(m_pofsMask, p, form, m_language);
    ClearLangForm(m_langMask, form, m_language);
    ClearCommonForm(m_commonMask, form, m_language);
}

// Agreement needs one form that the number still allows and the other node also accepts. With
// category 64 and otherCategory 65 the test is verbal: forms 16 and 19 are tried in turn against
// the common mask.
bool CNumberNode::AgreedBy(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) {
    CNodeRef ref;
    ref.selector = CNodeRef::kSelectPrimary;
    if (otherCategory != kCategoryAny && otherCategory != kCategoryVerbal) {
        ref.trans = CNodeRef::kTransOfPofS;
        ref.partOfSpeech = static_cast<uint8_t>(otherCategory);
    }
    // Category 64 leaves the test open: the verbal one when the other side is
    // a verb, the nominal one otherwise.
    const bool verbal = category == kCategoryVerbal ||
                        (category == kCategoryAny &&
                         (otherCategory == kCategoryVerbal || otherCategory == kPofSVerb));
    const uint8_t forms[2] = {verbal ? kFormThirdSingular : kFormPlural,
                              verbal ? kFormThirdPlural : kFormSingular};
    const CMorphMask& mask = verbal ? m_commonMask : m_langMask;
    for (uint8_t form : forms) {
        if (!FitsLangForm(mask, form, m_language)) continue;
        const TAttrQuery query(kTestForm, verbal ? kPofSVerb : kPofSNoun,
                               CAttrValue(int32_t(form)));
        if (other.TestAny(ref, query)) return true;
    }
    return false;
}

// Swapping the categories keeps this node as the side whose masks are checked.
bool CNumberNode::AgreesWith(const CNodeHandle& other, uint16_t category, uint16_t otherCategory) {
    return AgreedBy(other, otherCategory, category);
}
