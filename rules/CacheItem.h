#pragma once
// A shared object that the engine's caches hold: a 32-bit reference count
// and a virtual destructor. The loaded code of a rule set is one.

#include <cstdint>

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
class CCacheItemRef {
public:
    CCacheItemRef() = default;
    explicit CCacheItemRef(CCacheItem* item) : m_item(item) {
        if (m_item)
            m_item->AddRef();
    }
    CCacheItemRef(const CCacheItemRef& other) : m_status(other.m_status), m_item(other.m_item) {
        if (m_item)
            m_item->AddRef();
    }
    CCacheItemRef& operator=(const CCacheItemRef& other) {
        if (other.m_item)
            other.m_item->AddRef();
        Release();
        m_item = other.m_item;
        m_status = other.m_status;
        return *this;
    }
    ~CCacheItemRef() { Release(); }

    void Release() {
        if (m_item && m_item->DropRef())
            delete m_item;
        m_item = nullptr;
    }
    CCacheItem* Item() const { return m_item; }
    bool IsEmpty() const { return m_item == nullptr; }
    int16_t Status() const { return m_status; }

private:
    int16_t m_status = 0;
    CCacheItem* m_item = nullptr;
};
