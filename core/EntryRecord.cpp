/*
 * Lets several handles share one reference-counted record body and splits off a private copy only
 * when a handle is about to change it. Copying a handle raises the count; Release lowers it and
 * deletes the body at zero. The setters go through SetField and Edit, which gives the handle a
 * body of its own before the field is written.
 */
#include "core/EntryRecord.h"

#include <new>
#include <utility>

#include "core/AllocFault.h"
#include "core/Status.h"

CEntryRecordBody* CEntryRecordBody::Clone() const {
    auto* copy = new (qzfault::kMayFail) CEntryRecordBody(*this);
    // The copied count belongs to the source's handles; Edit sets it to 1 when it takes the clone.
    if (copy) copy->refs = 0;
    return copy;
}

void CEntryRecordBody::Clear() {
    root = CStringDyn();
    inflection = CStringDyn();
    extra = CStringDyn();
    note = CStringDyn();
    fileText = CStringDyn();
    byte1 = byte2 = 0;
    value = 0;
    attrs.RemoveAll();
    marker = '*';
}

CEntryRecord::CEntryRecord(const CEntryRecord& other)
    : m_status(other.m_status), m_body(other.m_body) {
    if (m_body) ++m_body->refs;
}

CEntryRecord& CEntryRecord::operator=(const CEntryRecord& other) {
    if (this != &other) {
        if (other.m_body) ++other.m_body->refs;
        Release();
        m_body = other.m_body;
        m_status = other.m_status;
    }
    return *this;
}

CEntryRecord::~CEntryRecord() { Release(); }

void CEntryRecord::Release() {
    if (m_body && --m_body->refs == 0) delete m_body;
    m_body = nullptr;
}

CEntryRecordBody* CEntryRecord::Edit() {
    // A count of 1 means no other handle sees the write. With a count of 3, the clone starts at 1
    // and the old body drops to 2.
    if (m_body && m_body->refs == 1) return m_body;
    CEntryRecordBody* fresh = m_body ? m_body->Clone() : new (qzfault::kMayFail) CEntryRecordBody();
    if (!fresh) {
        m_status = qzstatus::kNoMemory;
        return nullptr;
    }
    fresh->refs = 1;
    // The old body is let go only once the new one exists, so a failed allocation leaves the
    // handle's body in place.
    Release();
    m_body = fresh;
    return m_body;
}

namespace {

// Sets one field of the record's own body.
template <class T> bool SetField(CEntryRecord& record, T CEntryRecordBody::*field, T value) {
    CEntryRecordBody* body = record.Edit();
    if (!body) return false;
    body->*field = std::move(value);
    return true;
}

} // namespace

bool CEntryRecord::SetWord(const CStringDyn& word) { return SetField(*this, &CEntryRecordBody::root, word); }
bool CEntryRecord::SetAttributes(CNamedAttrList attrs) {
    return SetField(*this, &CEntryRecordBody::attrs, std::move(attrs));
}
bool CEntryRecord::SetText1(const CStringDyn& text) { return SetField(*this, &CEntryRecordBody::inflection, text); }
bool CEntryRecord::SetText2(const CStringDyn& text) { return SetField(*this, &CEntryRecordBody::extra, text); }
bool CEntryRecord::SetText3(const CStringDyn& text) { return SetField(*this, &CEntryRecordBody::note, text); }
bool CEntryRecord::SetText4(const CStringDyn& text) { return SetField(*this, &CEntryRecordBody::fileText, text); }

const CEntryRecord& CEntryRecord::Empty() {
    static const CEntryRecord empty;
    return empty;
}
