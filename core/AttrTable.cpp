#include "core/AttrTable.h"

#include <bit>
#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"

namespace {

// Released bodies wait for reuse on a list of the thread that released them,
// so that threads translating side by side never meet over it. The list is
// bounded: beyond that many bodies the memory goes back to the heap. When
// the thread ends the list is given back, and later releases go straight to
// the heap.
constexpr int kKeptBodies = 256;

struct TFreeBody {
    TFreeBody* next;
};

thread_local TFreeBody* t_freeBodies = nullptr;
thread_local int t_freeCount = 0;
thread_local bool t_bodiesClosed = false;

struct TBodiesExit {
    ~TBodiesExit() {
        while (t_freeBodies != nullptr) {
            TFreeBody* next = t_freeBodies->next;
            ::operator delete(t_freeBodies);
            t_freeBodies = next;
        }
        t_freeCount = 0;
        t_bodiesClosed = true;
    }
};

} // namespace

void* CAttrTable::Body::operator new(std::size_t size, const qzfault::TMayFail&) noexcept {
    if (qzfault::AllocationFails())
        return nullptr;
    if (t_freeBodies != nullptr && size == sizeof(Body)) {
        TFreeBody* body = t_freeBodies;
        t_freeBodies = body->next;
        --t_freeCount;
        return body;
    }
    return ::operator new(size, std::nothrow);
}

void CAttrTable::Body::operator delete(void* memory) noexcept {
    if (memory == nullptr)
        return;
    if (t_bodiesClosed || t_freeCount >= kKeptBodies) {
        ::operator delete(memory);
        return;
    }
    // Makes sure the list is given back when the thread ends.
    static thread_local TBodiesExit atThreadExit;
    (void)atThreadExit;
    auto* body = static_cast<TFreeBody*>(memory);
    body->next = t_freeBodies;
    t_freeBodies = body;
    ++t_freeCount;
}

void CAttrTable::Body::operator delete(void* memory, const qzfault::TMayFail&) noexcept {
    Body::operator delete(memory);
}

CAttrTable::Body::Body(const Body& other) : status(other.status), refs(other.refs) {
    for (uint64_t rest = other.m_set; rest != 0; rest &= rest - 1) {
        const auto id = static_cast<uint32_t>(std::countr_zero(rest));
        new (m_slots[id]) CAttrValue(*other.Slot(id));
        m_set |= uint64_t(1) << id;
    }
}

CAttrTable::Body::~Body() {
    for (uint64_t rest = m_set; rest != 0; rest &= rest - 1)
        Slot(static_cast<uint32_t>(std::countr_zero(rest)))->~CAttrValue();
}

void CAttrTable::Body::Put(uint32_t id, const CAttrValue& value) {
    const uint64_t bit = uint64_t(1) << id;
    if ((m_set & bit) != 0) {
        *Slot(id) = value;
        return;
    }
    new (m_slots[id]) CAttrValue(value);
    m_set |= bit;
}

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
    return m_body->Value(id);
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
        m_body->Put(id, keep);
}

CStringDyn CAttrTable::ToText() const {
    CStringDyn text;
    if (m_body == nullptr)
        return text;
    for (uint16_t id = 0; id < kSlots; ++id) {
        const CAttrValue value = m_body->Value(id);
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
            m_body->Put(id, value);
    }
}
