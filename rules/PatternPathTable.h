#pragma once

#include <cstdint>
#include <vector>

#include "rules/PatternPath.h"

// The distinct pattern paths of one rule, kept sorted on demand. The parser
// keeps one of the pattern nodes it has read (info 1 for a node written as
// optional); the code emitter numbers its node slots by the position of a
// path in the sorted table.
class CPatternPathTable {
public:
    int16_t Status() const { return m_status; }
    uint16_t Count() const { return uint16_t(m_entries.size()); }

    // Appends the path with mark 0 unless it is present.
    void Add(const CPatternPath& path, uint8_t info = 0);
    // Orders the entries by ascending path.
    void Sort();
    // 0 for an empty table; otherwise the 0-based position of the path in the
    // sorted table, -1 when it is absent.
    int IndexOf(const CPatternPath& path);
    bool Contains(const CPatternPath& path);
    // The info of the entry holding the path; 0 when absent.
    uint8_t InfoOf(const CPatternPath& path) const;

    // The default path out of range.
    CPatternPath PathAt(uint16_t i) const;
    uint8_t Mark(uint16_t i) const { return i < Count() ? m_entries[i].mark : 0; }
    void SetMark(uint16_t i, uint8_t value) {
        if (i < Count()) m_entries[i].mark = value;
    }
    void Clear();

private:
    struct TEntry {
        CPatternPath path;
        uint8_t mark = 0;
        uint8_t info = 0;
    };
    int Search(const CPatternPath& path);

    int16_t m_status = 0;
    std::vector<TEntry> m_entries;
    bool m_sorted = false;
};
