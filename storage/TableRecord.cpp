#include "storage/TableRecord.h"

#include <new>

#include "storage/TableError.h"

CTableRecord::~CTableRecord() = default;

const char* CTableRecord::Data() {
    return nullptr;
}

char* CTableRecord::Buffer(uint32_t n) {
    if (buffer_ && capacity_ >= n) return buffer_.get();
    buffer_.reset();
    capacity_ = 0;
    buffer_.reset(new (std::nothrow) char[static_cast<std::size_t>(n) + 1]);
    if (!buffer_) {
        status_ = TBL_MEMORY;
        return nullptr;
    }
    capacity_ = n;
    return buffer_.get();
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
    int16_t status = status_;
    status_ = 0;
    return status;
}

bool CTableRecord::FitLength(std::size_t n, uint16_t& length) {
    if (n > MaxLength) {
        status_ = TBL_BAD_WRITE_PARAMETERS;
        length = 0;
        return false;
    }
    length = static_cast<uint16_t>(n);
    return true;
}
