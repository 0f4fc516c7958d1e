#pragma once

// The engine's lists and their recently-used caches. A list is a
// reference-counted body {items, reference count, key}, held by a small
// handle; a cache is an array of handles from the least to the most recently
// used, searched from the most recent end.

#include <cstdint>
#include <new>
#include <utility>

#include "core/AllocFault.h"
#include "core/DynArray.h"

template <typename Item, typename Key> struct CListBody {
    CDynArray<Item> items;
    uint32_t refs = 1;
    Key key;
};

template <typename Item, typename Key> class CListRef {
public:
    using Body = CListBody<Item, Key>;

    // A handle without a list: it adds nothing and answers empty items.
    CListRef() = default;
    // A new empty list with the key; without memory the handle has no list.
    explicit CListRef(const Key& key) : m_body(new (qzfault::kMayFail) Body{{}, 1, key}) {}
    CListRef(const CListRef& other) : m_status(other.m_status), m_body(other.m_body) {
        if (m_body) ++m_body->refs;
    }
    CListRef& operator=(const CListRef& other) {
        if (this != &other) {
            CListRef copy(other);
            std::swap(m_body, copy.m_body);
            m_status = other.m_status;
        }
        return *this;
    }
    ~CListRef() { Release(); }

    // Drops this handle's share of the list; the list goes with the last one.
    void Release() {
        if (m_body && --m_body->refs == 0) delete m_body;
        m_body = nullptr;
    }

    // Appends to the list itself, shared or not: lists are filled right after
    // they are made, before a cache holds them.
    void Add(const Item& item) {
        if (m_body) m_body->items.Add(item);
    }
    void SetAt(uint32_t index, const Item& item) {
        if (m_body) m_body->items.SetAt(index, item);
    }
    // A copy of an item; the empty item for an index out of range.
    Item GetAt(int64_t index) const {
        if (!m_body || index < 0 || index >= m_body->items.GetCount())
            return CDynArray<Item>::EmptyItem();
        return m_body->items.GetAt(static_cast<uint32_t>(index));
    }
    uint32_t Count() const { return m_body ? m_body->items.GetCount() : 0; }
    void Reserve(uint32_t n) {
        if (m_body) m_body->items.Reserve(n);
    }
    void RemoveAll() {
        if (m_body) m_body->items.RemoveAll();
    }

    bool HasBody() const { return m_body != nullptr; }
    bool Matches(const Key& key) const { return m_body && m_body->key == key; }
    const Key& GetKey() const {
        static const Key none{};
        return m_body ? m_body->key : none;
    }
    uint32_t RefCount() const { return m_body ? m_body->refs : 0; }
    int16_t Status() const { return m_status; }
    // The list's own array status (kNoMemory when it ran out of memory).
    uint16_t ItemStatus() const { return m_body ? m_body->items.GetStatus() : 0; }

private:
    int16_t m_status = 0;
    Body* m_body = nullptr;
};

template <typename Ref, typename Key> class CListCache {
public:
    static constexpr uint16_t kDefaultLimit = 20;

    explicit CListCache(uint16_t limit = kDefaultLimit) : m_limit(limit) {}

    // Looks for a list of the key from the most recent entry down; a found
    // entry becomes the most recent and the handle shares its list.
    bool Lookup(const Key& key, Ref& handle) {
        for (uint32_t i = m_entries.GetCount(); i-- > 0;) {
            const Ref& entry = m_entries.GetAt(i);
            if (!entry.HasBody() || !entry.Matches(key)) continue;
            handle = entry;
            m_entries.RemoveAt(i);
            m_entries.Add(handle);
            return true;
        }
        return false;
    }

    // Adds a list as the most recent, dropping the least recent one when the
    // cache is full. It does not look for a list of the same key.
    bool Insert(const Ref& handle) {
        if (m_entries.GetCount() >= m_limit && m_entries.GetCount() > 0) m_entries.RemoveAt(0);
        m_entries.Add(handle);
        return true;
    }

    void RemoveAll() { m_entries.RemoveAll(); }
    void RemoveAt(uint32_t index) { m_entries.RemoveAt(index); }
    void Add(const Ref& handle) { m_entries.Add(handle); }
    const Ref& GetAt(uint32_t index) const { return m_entries.GetAt(index); }
    uint32_t Count() const { return m_entries.GetCount(); }
    [[nodiscard]] bool Reserve(uint32_t n) { return m_entries.Reserve(n); }
    uint16_t Limit() const { return m_limit; }
    int16_t Status() const { return m_status; }

private:
    int16_t m_status = 0;
    uint16_t m_limit;
    CDynArray<Ref> m_entries;
};
