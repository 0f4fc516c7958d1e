/*
 * Implements the string list, whose block, count and capacity change together. Add has Reserve
 * grow the block and then appends; assignment empties the list, reserves for the other's count and
 * copies item by item. When Reserve gets no block it empties the list, with no status to tell so,
 * which is why its callers test m_items afterwards.
 */
#include "core/DynArray.h"

// The member defaults give the assignment a null block to delete.
CStringList::CStringList(const CStringList& other) : m_noDuplicates(other.m_noDuplicates) {
    *this = other;
}

CStringList& CStringList::operator=(const CStringList& other) {
    if (this == &other)
        return *this;
    RemoveAll();
    m_noDuplicates = other.m_noDuplicates;
    Reserve(other.m_count);
    if (m_items) {
        for (uint16_t i = 0; i < other.m_count; ++i)
            m_items[i] = other.m_items[i];
        m_count = other.m_count;
    }
    return *this;
}

void CStringList::RemoveAll() {
    delete[] m_items;
    m_items = nullptr;
    m_count = 0;
    m_capacity = 0;
}

void CStringList::Reserve(uint16_t n) {
    if (m_items && m_capacity >= n)
        return;
    const uint32_t wanted = uint32_t(n) + 5;
    CStringDyn* fresh = nullptr;
    if (wanted <= 0xFFFF) {
        try {
            fresh = new CStringDyn[wanted];
        } catch (const std::bad_alloc&) {
            fresh = nullptr;
        }
    }
    if (!fresh) {
        RemoveAll();
        return;
    }
    for (uint16_t i = 0; i < m_count; ++i)
        fresh[i] = m_items[i];
    delete[] m_items;
    m_items = fresh;
    m_capacity = static_cast<uint16_t>(wanted);
}

void CStringList::Add(const CStringDyn& s) {
    if (m_noDuplicates && Contains(s))
        return;
    if (m_count == 0xFFFF)
        return; // the count is 16-bit
    // The string may be an item of this list, and Reserve deletes the old block, so it is copied
    // first.
    const CStringDyn copy(s);
    Reserve(static_cast<uint16_t>(m_count + 1));
    if (m_items && m_count < m_capacity)
        m_items[m_count++] = copy;
}

bool CStringList::Contains(const CStringDyn& s) const {
    for (uint16_t i = 0; i < m_count; ++i)
        if (m_items[i].Compare(s, CompareExact) == CompareEqual)
            return true;
    return false;
}
