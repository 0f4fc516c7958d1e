/*
 * Moves a cursor through records by passing them between two temporary-file stacks. Next pushes
 * the current record on m_before and pops its successor from m_after; Prev does the reverse.
 * m_before therefore holds the m_index records ahead of the current one, and m_after the m_count -
 * m_index - 1 behind it. An empty list has index -1 and no current record.
 */
#include "core/SpillList.h"

#include "core/AllocFault.h"
#include "core/TempFileName.h"

#include <new>

namespace {

constexpr uint16_t kStackMissing = 1;
constexpr uint16_t kNoTempStacks = 3003;

std::unique_ptr<CTempFileStack> MakeStack(uint16_t windowSize) {
    CStringDyn name = MakeTempFileName();
    if (name.Length() == 0) return nullptr;
    std::unique_ptr<CTempFileStack> stack(new (qzfault::kMayFail) CTempFileStack(windowSize, name));
    if (!stack || stack->Error() != 0) return nullptr;
    return stack;
}

} // namespace

CSpillList::CSpillList(void* currentRecord, uint32_t windowSize) : m_current(currentRecord) {
    uint32_t half = windowSize / 2;
    // A stack's window size is 16 bits wide: a windowSize of 0x30000 gives a half of 0x18000,
    // which is capped to 0xFFFF.
    uint16_t size = half > 0xFFFF ? 0xFFFF : uint16_t(half);
    m_before = MakeStack(size);
    if (m_before) m_after = MakeStack(size);
    if (!m_before || !m_after) {
        m_before.reset();
        m_after.reset();
        m_error = kNoTempStacks;
    }
}

CSpillList::~CSpillList() = default;

void CSpillList::Clear() {
    if (m_before) m_before->Reset();
    if (m_after) m_after->Reset();
    m_count = 0;
    m_index = -1;
}

bool CSpillList::HasError() {
    // The code is set anew at each call, so a list without stacks stays failed even after
    // TakeError.
    if (!m_before || !m_after) {
        m_error = kStackMissing;
        return true;
    }
    return m_error != 0 || m_before->Error() != 0 || m_after->Error() != 0;
}

// Hands out one error per call, the list's own first, so clearing them all can take several calls.
uint16_t CSpillList::TakeError() {
    if (m_error) {
        uint16_t e = m_error;
        m_error = 0;
        return e;
    }
    if (m_before && m_before->Error()) return m_before->TakeError();
    if (m_after && m_after->Error()) return m_after->TakeError();
    return 0;
}

bool CSpillList::Next() {
    if (IsLast()) return false;
    if (HasError()) return false;
    WriteItem(m_current, *m_before);
    ReadItem(m_current, *m_after);
    if (HasError()) return false;
    ++m_index;
    return true;
}

bool CSpillList::Prev() {
    if (IsFirst()) return false;
    if (HasError()) return false;
    WriteItem(m_current, *m_after);
    ReadItem(m_current, *m_before);
    if (HasError()) return false;
    --m_index;
    return true;
}

// An index out of range moves the cursor to the nearer end and answers false: GoTo(10) among three
// records leaves index 2.
bool CSpillList::GoTo(int32_t index) {
    while (m_index > index)
        if (!Prev()) break;
    while (m_index < index)
        if (!Next()) break;
    // A store that failed on the way leaves another record current.
    return index >= 0 && index < m_count && m_index == index;
}

void CSpillList::Append(const void* record) {
    if (HasError()) return;
    while (!IsLast())
        if (!Next()) break;
    if (m_index >= 0) WriteItem(m_current, *m_before);
    CopyItem(record, m_current);
    ++m_count;
    ++m_index;
}

void CSpillList::InsertAfter(const void* record) {
    if (IsLast()) {
        Append(record);
        return;
    }
    // With A current in A B C, Next makes B current and InsertAt pushes B back on m_after, giving
    // A X B C with X current.
    if (Next()) InsertAt(record);
}

void CSpillList::InsertAt(const void* record) {
    if (m_index < 0 || HasError()) return;
    WriteItem(m_current, *m_after);
    CopyItem(record, m_current);
    ++m_count;
}

void CSpillList::RemoveCurrent() {
    if (m_count == 0 || HasError()) return;
    // Removing the last of three records pops its predecessor and leaves index 1; elsewhere the
    // successor takes over the same index.
    if (m_index == m_count - 1) {
        if (m_index > 0) {
            ReadItem(m_current, *m_before);
            --m_index;
        } else {
            m_index = -1;
        }
    } else {
        ReadItem(m_current, *m_after);
    }
    --m_count;
}
