/*
 * Gives access to a record whose fields live in a body behind m_body, which may be null. Getters
 * answer a null body with empty texts, 0, false or, for the two indexes, -1. Setters write only
 * after MakeUnique succeeds, so the value is dropped when it fails. ToText and FromText turn the
 * body into a row of fields and back, and must keep the same field order.
 */
#include "core/WordRecord.h"

CStringDyn CWordRecord::SourceWord() const {
    return m_body ? m_body->sourceWord : CStringDyn();
}
CStringDyn CWordRecord::UnitKey() const {
    return m_body ? m_body->unitKey : CStringDyn();
}
CStringDyn CWordRecord::TransKey() const {
    return m_body ? m_body->transKey : CStringDyn();
}

void CWordRecord::SetSourceWord(const CStringDyn& text) {
    // A true result from MakeUnique is what makes m_body usable here, even for a record that had
    // no body.
    if (MakeUnique()) m_body->sourceWord = text;
}
void CWordRecord::SetUnitKey(const CStringDyn& text) {
    if (MakeUnique()) m_body->unitKey = text;
}
void CWordRecord::SetTransKey(const CStringDyn& text) {
    if (MakeUnique()) m_body->transKey = text;
}
void CWordRecord::SetFourthText(const CStringDyn& text) {
    if (MakeUnique()) m_body->fourthText = text;
}

uint8_t CWordRecord::Choice() const {
    return m_body ? m_body->choice : 0;
}
void CWordRecord::SetChoice(uint8_t choice) {
    if (MakeUnique()) m_body->choice = choice;
}
int CWordRecord::WordIndex() const {
    return m_body ? m_body->wordIndex : -1;
}
void CWordRecord::SetWordIndex(int index) {
    if (MakeUnique()) m_body->wordIndex = index;
}
int CWordRecord::SegmentIndex() const {
    return m_body ? m_body->segmentIndex : -1;
}
void CWordRecord::SetSegmentIndex(int index) {
    if (MakeUnique()) m_body->segmentIndex = index;
}

uint16_t CWordRecord::SlotValue(int slot) const {
    // The fixed mark shares the 16 bits with the value and is masked off. The slot is not checked,
    // so callers must keep it inside the array.
    return m_body ? static_cast<uint16_t>(m_body->slots[slot] & ~kFixedBit) : 0;
}
bool CWordRecord::SlotFixed(int slot) const {
    return m_body != nullptr && (m_body->slots[slot] & kFixedBit) != 0;
}
// The value must leave kFixedBit clear; with fixed false it is stored as given, and SlotFixed
// would then answer true.
void CWordRecord::SetSlot(int slot, uint16_t value, bool fixed) {
    if (MakeUnique())
        m_body->slots[slot] = fixed ? static_cast<uint16_t>(value | kFixedBit) : value;
}

bool CWordRecord::HasFlag(uint16_t bit) const {
    // For a mask of several bits one set bit is enough, while SetFlag changes all of them.
    return m_body != nullptr && (m_body->flags & bit) != 0;
}
void CWordRecord::SetFlag(uint16_t bit, bool on) {
    if (!MakeUnique()) return;
    if (on)
        m_body->flags |= bit;
    else
        m_body->flags = static_cast<uint16_t>(m_body->flags & ~bit);
}

CStringDyn CWordRecord::ToText() const {
    CStringDyn text;
    if (m_body == nullptr) return text;
    const TWordRecordBody& b = *m_body;
    text.AppendField(b.transKey);
    text.AppendField(CStringDyn(b.wordIndex));
    text.AppendField(CStringDyn(b.segmentIndex));
    text.AppendField(b.fourthText);
    text.AppendField(b.unitKey);
    text.AppendField(b.sourceWord);
    text.AppendField(CStringDyn(static_cast<uint16_t>(b.reservedByte)));
    text.AppendField(CStringDyn(static_cast<uint16_t>(b.choice)));
    // Slots are written with their fixed bit still in place, so the mark survives the way through
    // text.
    for (uint16_t slot : b.slots)
        text.AppendField(CStringDyn(slot));
    text.AppendField(CStringDyn(b.reservedWord));
    text.AppendField(CStringDyn(b.flags));
    return text;
}

void CWordRecord::FromText(CStringDyn text) {
    // The old body goes first, so an empty text, which is what ToText gives for a record without a
    // body, leaves none here either.
    Release();
    if (text.IsEmpty()) return;
    if (!MakeUnique()) return;
    TWordRecordBody& b = *m_body;
    auto takeLong = [&text]() {
        // Starting at 0 gives a defined result when the conversion leaves v untouched.
        int32_t v = 0;
        text.TakeField().ToLong(v);
        return v;
    };
    auto takeUShort = [&text]() {
        uint16_t v = 0;
        text.TakeField().ToUShort(v);
        return v;
    };
    // TakeField hands out the fields one after another, so these lines must follow the order in
    // ToText exactly.
    b.transKey = text.TakeField();
    b.wordIndex = takeLong();
    b.segmentIndex = takeLong();
    b.fourthText = text.TakeField();
    b.unitKey = text.TakeField();
    b.sourceWord = text.TakeField();
    b.reservedByte = static_cast<uint8_t>(takeLong());
    // Only the low 8 bits are kept: a field of 300 would become 44.
    b.choice = static_cast<uint8_t>(takeLong());
    for (uint16_t& slot : b.slots)
        slot = takeUShort();
    b.reservedWord = takeUShort();
    b.flags = takeUShort();
}
