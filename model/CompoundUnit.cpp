/*
 * Keeps a compound as a list of part words and answers for the whole by passing each request to a
 * part. Tests and narrowing choose the part from the reference's pair number and the head position
 * of its side, while most reads and writes of attributes and forms go to LastPart().
 * AppendCompound adds parts and moves the heads along. Many reads first ask IsActive() and give an
 * empty or default answer when it fails.
 */
#include "model/CompoundUnit.h"

#include <new>

#include "core/AllocFault.h"
#include "model/TransUnitHandle.h"

namespace {

CNodeRef TargetRef() {
    CNodeRef ref;
    ref.side = 1;
    return ref;
}

} // namespace

CTransUnit* CCompoundUnit::Clone() const { return new (qzfault::kMayFail) CCompoundUnit(*this); }

// The check for at least one part lets callers use LastPart() without a null test once this has
// returned true.
bool CCompoundUnit::IsActive() const {
    return m_status == 0 && (m_kind == kBuilt || m_kind == kStored3 || m_kind == kTargetText) &&
           m_parts.GetCount() > 0;
}

// Parts count from 1. Position 0 must be refused before the subtraction, which would wrap around
// in unsigned arithmetic. The cast gives const and non-const callers one shared look-up, so const
// methods must not write through the result.
CNodeWord* CCompoundUnit::Part(uint32_t n) const {
    if (n < 1 || n > m_parts.GetCount())
        return nullptr;
    return const_cast<CNodeWord*>(&m_parts.GetAt(n - 1));
}

// Pairs 0 and -2 ask for the head and -1 for the first part, except that kStored3 answers 0 with
// the first part too. A numbered pair counts up to the head: with head 3, pair 2 gives part 2,
// while pair 5 falls back to part 1.
const CNodeWord* CCompoundUnit::TestedPart(const CNodeRef& ref) const {
    const uint16_t head = ref.side == 0 ? m_sourceHead : m_targetHead;
    const int16_t n = ref.pair;
    switch (m_kind) {
    case kBuilt:
    case kStored2:
    case kTargetText:
        // A head of 0 means none is recorded, and part 1 stands in.
        if (n == 0 || n == -2)
            return Part(head ? head : 1);
        if (n == -1)
            return Part(1);
        break;
    case kStored3:
        if (n == -2)
            return Part(head ? head : 1);
        if (n == 0 || n == -1)
            return Part(1);
        break;
    default:
        return nullptr;
    }
    if (ref.side != 0 && ref.side != 1)
        return nullptr;
    if (n >= 1 && n <= head)
        return Part(static_cast<uint32_t>(n));
    return Part(1);
}

// Stricter than TestedPart, since the part found here gets changed: with head 3, pair 5 gives null
// and nothing is narrowed, instead of falling back to part 1. Pair 0 means the head for kStored3
// as well. The range check relies on the order of the kind values.
CNodeWord* CCompoundUnit::NarrowedPart(const CNodeRef& ref) {
    if (m_kind < kBuilt || m_kind > kTargetText)
        return nullptr;
    const uint16_t head = ref.side == 0 ? m_sourceHead : m_targetHead;
    const int16_t n = ref.pair;
    if (n == 0 || n == -2)
        return Part(head ? head : 1);
    if (n == -1)
        return Part(1);
    if (n >= 1 && n <= head)
        return Part(static_cast<uint32_t>(n));
    return nullptr;
}

// Without a part the answer is false, even for a query that has nothing to fail.
bool CCompoundUnit::TestAll(const CNodeRef& ref, const TAttrQuery& query) const {
    const CNodeWord* part = TestedPart(ref);
    return part && part->TestAll(ref, query);
}

bool CCompoundUnit::TestAny(const CNodeRef& ref, const TAttrQuery& query) const {
    const CNodeWord* part = TestedPart(ref);
    return part && part->TestAny(ref, query);
}

void CCompoundUnit::Disambiguate(const CNodeRef& ref, const TAttrQuery& query) {
    if (CNodeWord* part = NarrowedPart(ref))
        part->Disambiguate(ref, query);
}

void CCompoundUnit::ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query) {
    if (CNodeWord* part = NarrowedPart(ref))
        part->ExcludeAttr(ref, query);
}

// Changes the part by excluding forms; the result is false whether or not there was a part, so it
// tells the caller nothing.
bool CCompoundUnit::MorphQuery(const CNodeRef& ref, const TAttrQuery& query) {
    if (CNodeWord* part = LastPart())
        part->ExcludeMorph(ref, query);
    return false;
}

CStringDyn CCompoundUnit::DebugText() const {
    CStringDyn text("Compound(");
    for (uint32_t i = 0; i < m_parts.GetCount(); ++i)
        text += m_parts.GetAt(i).DebugText();
    return text + ")";
}

CAttrValue CCompoundUnit::GetAttr(const CNodeRef& ref, uint16_t id) const {
    return IsActive() ? LastPart()->GetAttr(ref, id) : CAttrValue();
}

void CCompoundUnit::SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) {
    if (IsActive())
        LastPart()->SetAttr(ref, id, value);
}

CLiteralWordHandle CCompoundUnit::GetWord(const CNodeRef& ref) const {
    if (!IsActive())
        return CLiteralWordHandle();
    const int16_t n = ref.pair;
    const CNodeWord* part = LastPart();
    // A pair beyond the last part, like 0 and -2, keeps LastPart(): with three parts, pair 2 gives
    // part 2 and pair 5 gives LastPart().
    if (n >= 1 && static_cast<uint32_t>(n) <= m_parts.GetCount())
        part = Part(static_cast<uint32_t>(n));
    else if (n == -1)
        part = Part(1);
    return part->GetLexWord(ref);
}

// Joins the parts before the last one, each followed by a hyphen: parts A, B and C give "A-B-",
// and a single part gives an empty text.
CStringDyn CCompoundUnit::GetUnitText() const {
    if (!IsActive() || m_kind != kBuilt)
        return CStringDyn();
    CStringDyn result;
    const CNodeRef target = TargetRef();
    for (uint32_t i = 0; i + 1 < m_parts.GetCount(); ++i) {
        result += CompoundPartText(m_parts.GetAt(i).GetLexWord(target));
        result += '-';
    }
    return result;
}

CStringDyn CompoundPartText(const CLiteralWordHandle& word) {
    const CAttrTable table = word.AttrTable();
    const CAttrValue before = table.Get(kAttrPrecedingWords);
    const CAttrValue after = table.Get(kAttrTrailingWords);
    CStringDyn piece;
    if (before.Kind() == CAttrValue::kText)
        piece = before.ToText() + " ";
    piece += word.Root();
    if (after.Kind() == CAttrValue::kText)
        piece += " " + after.ToText();
    // A preceding or trailing text that is present but empty still added its space, which is
    // trimmed here.
    piece.TrimLeft();
    piece.TrimRight();
    return piece;
}

CAttrValue CCompoundUnit::GetDictAttr(const CNodeRef& ref, uint8_t pofs,
                                      const CStringDyn& name) const {
    const CNodeWord* part = LastPart();
    return part ? part->GetDictAttr(ref, pofs, name) : CAttrValue();
}

// Unlike the single-part calls, this goes through all parts; a nonzero status leaves them
// untouched.
void CCompoundUnit::LookUpTarget(const CWordAnalyzerRef& analyzer) {
    if (m_status != 0)
        return;
    const CNodeRef target = TargetRef();
    for (uint32_t i = 0; i < m_parts.GetCount(); ++i)
        m_parts.GetAt(i).SelectPrimary(target, analyzer);
}

uint8_t CCompoundUnit::GetPofS(const CNodeRef& ref) const {
    // An inactive unit reports 1, which callers cannot tell from a part that really has that
    // value.
    if (!IsActive())
        return 1;
    return LastPart()->GetLexWord(ref).PofS();
}

CMorphMask CCompoundUnit::GetMorphMask2(const CNodeRef& ref) const {
    return IsActive() ? LastPart()->GetLexWord(ref).MorphMask2() : CMorphMask(0);
}

CMorphMask CCompoundUnit::GetMorphMask3(const CNodeRef& ref) const {
    return IsActive() ? LastPart()->GetLexWord(ref).MorphMask3() : CMorphMask(0);
}

// The newest part becomes the head on both sides: after the third call both heads are 3. A kind
// set earlier is overwritten.
void CCompoundUnit::AppendCompound(const CNodeWord& word) {
    m_parts.Add(word);
    m_kind = kBuilt;
    m_sourceHead = m_targetHead = static_cast<uint16_t>(m_parts.GetCount());
}

void CCompoundUnit::SetMorphMasks(const CNodeRef& ref, const CMorphMask& morph,
                                  const CMorphMask& second, const CMorphMask& third) {
    if (CNodeWord* part = LastPart())
        part->SetMorphMasks(ref, morph, second, third);
}

void CCompoundUnit::SetTargetText(const CStringDyn& text) {
    // The kind must be set before the attributes, because SetAttr drops writes to an inactive unit
    // and this kind counts as active. With a nonzero status or no parts the kind still changes,
    // but neither attribute is stored.
    m_kind = kTargetText;
    const CNodeRef target = TargetRef();
    SetAttr(target, kAttrTargetWord, CAttrValue(text));
    SetAttr(target, kAttrMorphologyDone, CAttrValue(int32_t(kValueTrue)));
}

bool CCompoundUnit::AgreesWith(const CTransUnitHandle& unit, uint8_t category,
                               uint8_t otherCategory) const {
    const CNodeWord* part = LastPart();
    if (!part)
        return false;
    // The part compares itself with a word, so the unit is wrapped in a temporary one.
    CNodeWord other;
    other.AddPair(unit);
    return part->AgreesWith(other, category, otherCategory);
}

CStringDyn CCompoundUnit::FormText(const CNodeRef& ref) const {
    if ((m_kind != kBuilt && m_kind != kStored3 && m_kind != kTargetText) || !LastPart())
        return CStringDyn();
    return LastPart()->FormText(ref);
}

// Does not ask IsActive(). A pair past the last part or below -2 finds no part and counts 0, where
// GetWord would fall back to LastPart().
int32_t CCompoundUnit::PairCount(const CNodeRef& ref) const {
    const int16_t n = ref.pair;
    const CNodeWord* part = nullptr;
    if (n == 0 || n == -2)
        part = LastPart();
    else if (n == -1)
        part = Part(1);
    else if (n >= 1)
        part = Part(static_cast<uint32_t>(n));
    return part ? part->PairCount(ref) : 0;
}
