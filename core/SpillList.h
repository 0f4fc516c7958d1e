#pragma once

#include "core/SpillStack.h"

#include <cstdint>
#include <memory>

// A sequential list of records with a cursor that keeps only the current
// record in memory: the records before the cursor are on one spill stack
// (the nearest on top), those after it on another, so memory stays bounded
// whatever the number of records. A derived class encodes its records: its
// ReadItem must pop exactly what its WriteItem pushed, in reverse order.
class CSpillList {
public:
    // currentRecord is the derived class's record buffer; each stack gets half
    // of windowSize (at least the minimum window).
    CSpillList(void* currentRecord, uint32_t windowSize);
    virtual ~CSpillList();
    CSpillList(const CSpillList&) = delete;
    CSpillList& operator=(const CSpillList&) = delete;

    void Clear();
    int32_t Count() const { return m_count; }
    int32_t Index() const { return m_index; }
    bool IsFirst() const { return m_index <= 0; }
    bool IsLast() const { return m_index >= m_count - 1; }

    bool Next();
    bool Prev();
    bool GoTo(int32_t index);

    void Append(const void* record);
    void InsertAfter(const void* record);
    void InsertAt(const void* record);
    void RemoveCurrent();

    void SetError(uint16_t code) { m_error = code; }
    bool HasError();
    uint16_t TakeError();

protected:
    virtual void WriteItem(const void* record, CSpillStack& stack) = 0;
    virtual void ReadItem(void* record, CSpillStack& stack) = 0;
    virtual void CopyItem(const void* source, void* destination) = 0;

    void* CurrentRecord() const { return m_current; }

private:
    std::unique_ptr<CTempFileStack> m_before;
    std::unique_ptr<CTempFileStack> m_after;
    void* m_current;
    int32_t m_count = 0;
    int32_t m_index = -1;
    uint16_t m_error = 0;
};
