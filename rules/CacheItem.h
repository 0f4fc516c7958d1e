#pragma once
// A shared object that the engine's caches hold: a 32-bit reference count
// and a virtual destructor. The loaded code of a rule set is one.

#include <cstdint>

#include "model/SharedBody.h"

class CCacheItem {
public:
    CCacheItem() = default;
    CCacheItem(const CCacheItem&) = delete;
    CCacheItem& operator=(const CCacheItem&) = delete;
    virtual ~CCacheItem() = default;

    void AddRef() { ++m_refs; }
    // Drops one reference; true when none is left.
    bool DropRef() { return --m_refs == 0; }
    uint32_t RefCount() const { return m_refs; }

private:
    uint32_t m_refs = 0;
};

// A counted handle on a cache item; the item is deleted with its last handle.
class CCacheItemRef : public CCountedRef<CCacheItem> {
public:
    using CCountedRef<CCacheItem>::CCountedRef;
    CCacheItemRef() = default;

    CCacheItem* Item() const { return m_object; }
    bool IsEmpty() const { return m_object == nullptr; }
};
