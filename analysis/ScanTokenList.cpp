/*
 * Implements a list of scan records whose copies share one reference-counted array until one of
 * them appends. Copying and assigning only raise the count; Append clones a shared array first, so
 * the other holders never see the new record. Running out of memory is reported through m_status.
 */
#include "analysis/ScanTokenList.h"

#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"

CScanTokenArray* CScanTokenArray::Clone() const {
    auto* clone = new (qzfault::kMayFail) CScanTokenArray();
    if (clone == nullptr)
        return nullptr;
    if (GetCount() != 0 && !clone->Reserve(GetCount())) {
        // The copy would claim records it does not hold.
        delete clone;
        return nullptr;
    }
    for (uint32_t i = 0; i < GetCount(); ++i) clone->SetAt(i, GetAt(i));
    // The status travels too, so a clone of an array that had failed still reports it after the
    // next Append.
    clone->SetStatus(GetStatus());
    return clone;
}

CScanTokenList::CScanTokenList(const CScanTokenList& other)
    : m_status(other.m_status), m_array(other.m_array) {
    if (m_array)
        m_array->SetRefCount(m_array->RefCount() + 1);
}

CScanTokenList& CScanTokenList::operator=(const CScanTokenList& other) {
    if (this == &other)
        return *this;
    // Raised before Release, so an array both lists already share goes from 2 to 3 and back to 2,
    // never to zero.
    if (other.m_array)
        other.m_array->SetRefCount(other.m_array->RefCount() + 1);
    Release();
    m_array = other.m_array;
    m_status = other.m_status;
    return *this;
}

void CScanTokenList::Release() {
    if (m_array == nullptr)
        return;
    const uint32_t left = m_array->RefCount() - 1;
    m_array->SetRefCount(left);
    if (left == 0)
        delete m_array;
    m_array = nullptr;
}

const CSourceScanner& CScanTokenList::Token(uint32_t index) const {
    if (m_array)
        return m_array->Item(index);
    // The next call without an array on the same thread resets the record behind an earlier
    // reference.
    static thread_local CSourceScanner empty; // each thread its own: it is reset here
    empty = CSourceScanner();
    return empty;
}

void CScanTokenList::Append(const CSourceScanner& record) {
    if (m_array == nullptr) {
        m_array = new (qzfault::kMayFail) CScanTokenArray();
        if (m_array == nullptr) {
            m_status = qzstatus::kNoMemory;
            return;
        }
        m_array->SetRefCount(1);
    } else if (m_array->RefCount() != 1) {
        CScanTokenArray* clone = m_array->Clone();
        // Gives up only this list's hold; if cloning failed, the list is left without an array
        // while the other holders keep theirs.
        Release();
        if (clone == nullptr) {
            m_status = qzstatus::kNoMemory;
            return;
        }
        clone->SetRefCount(1);
        m_array = clone;
    }
    m_array->Append(record);
    if (m_array->GetStatus() != 0)
        m_status = qzstatus::kNoMemory;
}
