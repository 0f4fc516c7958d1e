/*
 * Supplies the defaults of a record that carries no bytes, and the read buffer, status and length
 * check that derived records build on.
 */
#include "storage/TableRecord.h"
#include "core/AllocFault.h"

#include <new>

#include "storage/TableError.h"

CTableRecord::~CTableRecord() = default;

const char* CTableRecord::Data() {
    return nullptr;
}

char* CTableRecord::Buffer(uint32_t n) {
    if (m_buffer && m_capacity >= n) return m_buffer.get();
    // The old block is freed before the new one is allocated, so the two never coexist; the zero
    // capacity stays true if the allocation fails.
    m_buffer.reset();
    m_capacity = 0;
    m_buffer.reset(new (qzfault::kMayFail) char[static_cast<std::size_t>(n) + 1]);
    if (!m_buffer) {
        m_status = TBL_MEMORY;
        return nullptr;
    }
    // Capacity leaves out the extra byte.
    m_capacity = n;
    return m_buffer.get();
}

void CTableRecord::SetEntry(CLexEntryHandle&) {}
void CTableRecord::GetEntry(CLexEntryHandle&) {}
uint16_t CTableRecord::Length() {
    return 0;
}
void CTableRecord::Clear() {}
CStringDyn CTableRecord::KeyText() {
    return CStringDyn();
}
void CTableRecord::SetKeyText(const CStringDyn&) {}
void CTableRecord::AfterRead() {}
void CTableRecord::BeforeWrite() {}

int16_t CTableRecord::TakeStatus() {
    int16_t status = m_status;
    m_status = 0;
    return status;
}

bool CTableRecord::FitLength(std::size_t n, uint16_t& length) {
    // 65535 still fits; 65536 would wrap to 0 in the cast below.
    if (n > kMaxLength) {
        m_status = TBL_BAD_WRITE_PARAMETERS;
        length = 0;
        return false;
    }
    length = static_cast<uint16_t>(n);
    return true;
}
