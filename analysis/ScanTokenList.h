#pragma once
// The phrase patterns of one sentence's words: a growable array of pattern
// records shared by reference count among the lists that hold it, and the
// list handle that unshares it before a change.

#include <cstdint>

#include "analysis/SourceScanner.h"
#include "core/DynArray.h"

class CScanTokenArray : public CDynArray<CSourceScanner> {
public:
    CScanTokenArray() = default;
    explicit CScanTokenArray(uint16_t* outsideStatus) : CDynArray(outsideStatus) {}
    CScanTokenArray(const CScanTokenArray&) = delete;
    CScanTokenArray& operator=(const CScanTokenArray&) = delete;
    ~CScanTokenArray() = default;

    // Items are records; the names the lists use.
    void Append(const CSourceScanner& record) { Add(record); }
    // The record at the index, or the static empty record at or beyond the count.
    CSourceScanner& Item(uint32_t index) { return GetAt(index); }
    const CSourceScanner& Item(uint32_t index) const { return GetAt(index); }
    void Clear() { RemoveAll(); }
    // A new array holding copies of the records; null when it or its
    // records cannot be made.
    CScanTokenArray* Clone() const;

    uint32_t RefCount() const { return m_refCount; }
    void SetRefCount(uint32_t count) { m_refCount = count; }

private:
    // The lists sharing the array; 32 bits, since one list of tokens can be
    // copied more often than 16 bits count.
    uint32_t m_refCount = 0;
};

// A handle on a token array. Copies share the array; a list without array
// reads as empty.
class CScanTokenList {
public:
    CScanTokenList() = default;
    CScanTokenList(const CScanTokenList& other);
    CScanTokenList& operator=(const CScanTokenList& other);
    ~CScanTokenList() { Release(); }

    // The record at the index; without array the list's own static empty record.
    const CSourceScanner& Token(uint32_t index) const;
    uint32_t Count() const { return m_array ? m_array->GetCount() : 0; }
    // Unshares the array (making one when there is none) and appends a copy
    // of the record. Out of memory sets status kNoMemory and appends nothing.
    void Append(const CSourceScanner& record);
    // Drops the list's reference; the last one frees the array.
    void Release();

    int16_t Status() const { return m_status; }
    // Whether the two lists share one array.
    bool Shares(const CScanTokenList& other) const {
        return m_array != nullptr && m_array == other.m_array;
    }

private:
    int16_t m_status = 0;
    CScanTokenArray* m_array = nullptr;
};
