/*
 * Holds a sentence's word records, start and end referents and two contract maps in a counted body
 * that handles share. Each setter calls MakeUnique first and gives up quietly when it fails,
 * leaving the reason in the status. Getters return copies, or default values when there is no
 * body. ToText and FromText write and read the same order of fields, so they must change together.
 */
#include "model/TranslationRecord.h"

#include <algorithm>
#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"

bool TTranslationRecordBody::Grow(uint32_t n) {
    if (records != nullptr && capacity >= n) return true;
    // Records are set one after the other as a sentence is read: the array
    // at least doubles, so a long sentence copies each record a few times
    // rather than once for every few words after it.
    uint32_t size = n + 4;
    // The cap of 65535 is what the 16-bit capacity can hold. With capacity 5, n = 6 gives 10; with
    // capacity 10, n = 11 needs 15 but gets 20. An n above 65531 passes the cap by and fails on
    // the next line.
    if (size <= 0xFFFF) size = std::min<uint32_t>(std::max<uint32_t>(size, 2u * capacity), 0xFFFF);
    CWordRecord* grown = size <= 0xFFFF ? new (qzfault::kMayFail) CWordRecord[size] : nullptr;
    if (grown != nullptr && records != nullptr)
        for (uint16_t i = 0; i < count && i < size; ++i)
            grown[i] = records[i];
    // Runs on failure too. The count keeps its value then, which is why readers test records for
    // null as well.
    delete[] records;
    records = grown;
    if (grown == nullptr) {
        capacity = 0;
        status = qzstatus::kNoMemory;
        return false;
    }
    capacity = static_cast<uint16_t>(size);
    return true;
}

// Gives the handle a body of its own, new or cloned. After false there is no body at all, so
// callers must not touch m_body.
bool CTranslationRecord::MakeUnique() {
    if (m_body == nullptr) {
        m_body = new (qzfault::kMayFail) TTranslationRecordBody;
        if (m_body == nullptr) m_status = qzstatus::kNoMemory;
        return m_body != nullptr;
    }
    if (m_body->refs == 1) return true;
    TTranslationRecordBody* old = m_body;
    TTranslationRecordBody* clone = new (qzfault::kMayFail) TTranslationRecordBody;
    if (clone != nullptr && old->count != 0 && !clone->Grow(old->count)) {
        delete clone;
        clone = nullptr;
    }
    // The old body had more than one holder, so it outlives this step and can still be copied from
    // below. If the clone failed, the other holders keep it and only this handle becomes empty.
    --old->refs;
    m_body = clone;
    if (clone == nullptr) {
        m_status = qzstatus::kNoMemory;
        return false;
    }
    for (uint16_t i = 0; i < old->count && old->records != nullptr; ++i)
        clone->records[i] = old->records[i];
    clone->count = old->count;
    clone->start = old->start;
    clone->end = old->end;
    clone->map1 = old->map1;
    clone->map2 = old->map2;
    clone->status = old->status;
    return true;
}

CReferentTable CTranslationRecord::StartReferents() const {
    return m_body ? m_body->start : CReferentTable();
}
CReferentTable CTranslationRecord::EndReferents() const {
    return m_body ? m_body->end : CReferentTable();
}
void CTranslationRecord::SetStartReferents(const CReferentTable& table) {
    if (MakeUnique()) m_body->start = table;
}
void CTranslationRecord::SetEndReferents(const CReferentTable& table) {
    if (MakeUnique()) m_body->end = table;
}
CContractMap CTranslationRecord::ContractMap1() const {
    return m_body ? m_body->map1 : CContractMap();
}
CContractMap CTranslationRecord::ContractMap2() const {
    return m_body ? m_body->map2 : CContractMap();
}
void CTranslationRecord::SetContractMap1(const CContractMap& map) {
    if (MakeUnique()) m_body->map1 = map;
}
void CTranslationRecord::SetContractMap2(const CContractMap& map) {
    if (MakeUnique()) m_body->map2 = map;
}

CWordRecord CTranslationRecord::WordRecord(int index) const {
    // A negative index also ends as an empty record: -1 turns into 65535, which no 16-bit count
    // exceeds.
    const uint16_t i = static_cast<uint16_t>(index);
    if (m_body == nullptr || m_body->records == nullptr || i >= m_body->count) return CWordRecord();
    return m_body->records[i];
}

void CTranslationRecord::SetWordRecord(uint16_t index, const CWordRecord& record) {
    // The sum is done in 32 bits, so index 65535 asks for 65536 records and is refused instead of
    // wrapping to 0. Setting index 3 first makes the count 4, with default records at 0 to 2.
    if (!MakeUnique() || !m_body->Grow(uint32_t(index) + 1)) return;
    m_body->records[index] = record;
    if (index >= m_body->count) m_body->count = static_cast<uint16_t>(index + 1);
}

CStringDyn CTranslationRecord::ToText() const {
    CStringDyn line;
    if (m_body == nullptr) return line;
    line.AppendField(m_body->start.ToText());
    line.AppendField(m_body->end.ToText());
    line.AppendField("contract");
    line.AppendField(m_body->map1.ToText());
    line.AppendField(m_body->map2.ToText());
    if (m_body->count != 0 && m_body->records != nullptr) {
        line.AppendField(CStringDyn(m_body->count));
        for (uint16_t i = 0; i < m_body->count; ++i)
            line.AppendField(m_body->records[i].ToText());
    } else {
        // The count field is written even without records, since FromText expects one after the
        // maps.
        line.AppendField("0");
    }
    return line;
}

void CTranslationRecord::FromText(CStringDyn line) {
    // Reading starts from a new body, so handles that shared the old one keep their contents.
    Release();
    if (line.IsEmpty() || !MakeUnique()) return;
    TTranslationRecordBody& b = *m_body;
    b.start.FromText(line.TakeField());
    b.end.FromText(line.TakeField());
    CStringDyn field = line.TakeField();
    // The marker is optional: in a line without maps this field is already the record count, and
    // both maps stay empty.
    if (field == "contract") {
        // A missing or damaged map stays empty.
        for (CContractMap* map : {&b.map1, &b.map2}) {
            CStringDyn text = line.TakeField();
            CContractMap read;
            read.FromText(text);
            if (read.Status() == 0) *map = read;
        }
        field = line.TakeField();
    }
    uint16_t count = 0;
    field.ToUShort(count);
    if (count != 0 && !b.Grow(count)) {
        b.count = count;
        return;
    }
    // The count is checked against the fields there are: a line whose records
    // run out is refused, as is one that could not be written back.
    bool complete = true;
    for (uint16_t i = 0; i < count; ++i) {
        if (!line.HasField()) {
            complete = false;
            break;
        }
        b.records[i].FromText(line.TakeField());
        // The count rises with each record read, so it covers just those, and the trial ToText
        // below writes them all.
        b.count = static_cast<uint16_t>(i + 1);
    }
    if (!complete || !CStringDyn::Writes([this] { (void)ToText(); })) {
        // Nothing of a refused line is kept; the handle is left with the damaged status alone.
        Release();
        m_status = qzstatus::kDamaged;
    }
}
