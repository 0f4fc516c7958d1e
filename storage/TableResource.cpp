#include "storage/TableResource.h"

#include <new>
#include <stdexcept>

namespace {
constexpr int16_t OutOfMemoryStatus = 3000;
constexpr int Growth = 5;
} // namespace

const TTableResource& EmptyTableResource() {
    static const TTableResource empty;
    return empty;
}

const CTableResourceArray& EmptyTableResources() {
    static const CTableResourceArray empty;
    return empty;
}

CTableResourceArray::CTableResourceArray(const CTableResourceArray& other) {
    Assign(other);
}

CTableResourceArray& CTableResourceArray::operator=(const CTableResourceArray& other) {
    if (this != &other) Assign(other);
    return *this;
}

void CTableResourceArray::OutOfMemory() {
    items_.clear();
    items_.shrink_to_fit();
    status_ = OutOfMemoryStatus;
    if (outsideStatus_ != nullptr) *outsideStatus_ = OutOfMemoryStatus;
}

void CTableResourceArray::Assign(const CTableResourceArray& other) {
    RemoveAll();
    if (!Reserve(other.Count())) return;
    items_ = other.items_;
    status_ = other.status_;
}

bool CTableResourceArray::Reserve(int n) {
    if (n < 0) return false;
    if (items_.capacity() != 0 && static_cast<size_t>(n) < items_.capacity()) return true;
    try {
        items_.reserve(static_cast<size_t>(n) + Growth);
    } catch (const std::bad_alloc&) {
        OutOfMemory();
        return false;
    } catch (const std::length_error&) {
        OutOfMemory();
        return false;
    }
    return true;
}

void CTableResourceArray::Add(const TTableResource& item) {
    SetAt(Count(), item);
}

void CTableResourceArray::SetAt(int index, const TTableResource& item) {
    if (index < 0) return;
    if (index >= Count()) {
        if (!Reserve(index + 1)) return;
        items_.resize(static_cast<size_t>(index) + 1);
    }
    items_[static_cast<size_t>(index)] = item;
}

const TTableResource& CTableResourceArray::GetAt(int index) const {
    if (index < 0 || index >= Count()) return EmptyTableResource();
    return items_[static_cast<size_t>(index)];
}

void CTableResourceArray::RemoveAll() {
    items_.clear();
    items_.shrink_to_fit();
}
