#include "core/AttrTable.h"

#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"

namespace {

} // namespace

CAttrTable::CAttrTable(const CAttrTable& other) : m_status(other.m_status), m_body(other.m_body) {
    if (m_body != nullptr)
        ++m_body->refs;
}

CAttrTable& CAttrTable::operator=(const CAttrTable& other) {
    if (m_body == other.m_body && m_body != nullptr)
        return *this;
    if (other.m_body != nullptr)
        ++other.m_body->refs;
    Release();
    m_body = other.m_body;
    m_status = other.m_status;
    return *this;
}

CAttrTable::~CAttrTable() { Release(); }

void CAttrTable::Release() {
    if (m_body != nullptr && --m_body->refs == 0)
        delete m_body;
    m_body = nullptr;
}

void CAttrTable::MakeUnique() {
    if (m_body == nullptr) {
        m_body = new (qzfault::kMayFail) Body;
        if (m_body == nullptr)
            m_status = qzstatus::kNoMemory;
        return;
    }
    if (m_body->refs < 2)
        return;
    // Copy-constructed: the 64 values are built once, as copies, rather
    // than built empty and then assigned.
    Body* copy = new (qzfault::kMayFail) Body(*m_body);
    if (copy != nullptr)
        copy->refs = 1;
    else
        m_status = qzstatus::kNoMemory;
    --m_body->refs;
    m_body = copy;
}

CAttrValue CAttrTable::Get(uint32_t id) const {
    if (m_body == nullptr || id >= kSlots)
        return CAttrValue();
    return m_body->values[id];
}

void CAttrTable::Set(uint32_t id, const CAttrValue& value) {
    // Ids come from compiled rules and stored files: one out of range is
    // refused rather than written past the slots.
    if (id >= kSlots) {
        m_status = qzstatus::kUnsupported; // an id of 64 or more
        return;
    }
    const CAttrValue keep(value); // the value may live in this table's body
    MakeUnique();
    if (m_body != nullptr)
        m_body->values[id] = keep;
}

CStringDyn CAttrTable::ToText() const {
    CStringDyn text;
    if (m_body == nullptr)
        return text;
    for (uint16_t id = 0; id < kSlots; ++id) {
        const CAttrValue& value = m_body->values[id];
        if (value.Kind() == CAttrValue::kEmpty)
            continue;
        if (value.Kind() == CAttrValue::kNumber && value.Number() == 0)
            continue;
        text.AppendField(CAttrValue(static_cast<int32_t>(id)).ToText());
        text.AppendField(value.ToTaggedText());
    }
    return text;
}

void CAttrTable::FromText(const CStringDyn& text) {
    Release();
    if (text.Length() == 0)
        return;
    MakeUnique();
    if (m_body == nullptr)
        return;
    CStringDyn rest(text);
    while (rest.HasField()) {
        const CStringDyn idText = rest.TakeField();
        const uint16_t id = static_cast<uint16_t>(ParseInt(idText.Data()));
        CAttrValue value;
        value.FromTaggedText(rest.TakeField());
        if (id < kSlots)
            m_body->values[id] = value;
    }
}
