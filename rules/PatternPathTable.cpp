/*
 * Collects distinct paths in a vector and finds their positions by binary search. Add only appends
 * and marks the order as stale; the next search sorts. A position therefore holds only until a new
 * path is added and sorted in, while mark and info travel with their entry.
 */
#include "rules/PatternPathTable.h"

#include "core/Status.h"

#include <algorithm>
#include <new>

void CPatternPathTable::Add(const CPatternPath& path, uint8_t info) {
    // A linear scan, since the entries may be unsorted here. A repeated path keeps its first info.
    for (const TEntry& entry : m_entries)
        if (entry.path == path) return;
    try {
        if (m_entries.size() == m_entries.capacity()) m_entries.reserve(m_entries.size() + 8);
        m_entries.push_back(TEntry{path, 0, info});
    } catch (const std::bad_alloc&) {
        m_status = qzstatus::kNoMemory;
        m_entries.clear();
        return;
    }
    m_sorted = false;
}

void CPatternPathTable::Sort() {
    // Paths are distinct, so any ordering sort gives the one ascending order.
    std::sort(m_entries.begin(), m_entries.end(), [](const TEntry& a, const TEntry& b) {
        // std::sort needs a strict order, and <= alone would also hold for equal paths.
        return a.path <= b.path && !(a.path == b.path);
    });
    m_sorted = true;
}

int CPatternPathTable::Search(const CPatternPath& path) {
    if (!m_sorted) Sort();
    int low = 0, high = int(m_entries.size()) - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const CPatternPath& at = m_entries[size_t(mid)].path;
        if (at == path) return mid;
        if (at <= path)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return -1;
}

int CPatternPathTable::IndexOf(const CPatternPath& path) {
    if (m_entries.empty()) return 0;
    return Search(path);
}

bool CPatternPathTable::Contains(const CPatternPath& path) {
    return !m_entries.empty() && Search(path) >= 0;
}

uint8_t CPatternPathTable::InfoOf(const CPatternPath& path) const {
    // Being const, this cannot sort and so scans.
    for (const TEntry& entry : m_entries)
        if (entry.path == path) return entry.info;
    return 0;
}

CPatternPath CPatternPathTable::PathAt(uint16_t i) const {
    return i < Count() ? m_entries[i].path : CPatternPath();
}

void CPatternPathTable::Clear() {
    m_entries.clear();
    m_sorted = false;
}
