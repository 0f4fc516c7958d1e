#pragma once
// The record sets of the root words an editor shows, and their conversion
// to the editor's tree of headwords, sections and lines and back.

#include <cstdint>
#include <vector>

#include "core/EntryRecord.h"
#include "tools/dictionary/EntryNodes.h"

// One root word read from one dictionary.
struct TDictEntryItem {
    int32_t dictIndex = 0;
    CEntryRecordSet set;
};

// The editor's list of record sets; GetAt out of range gives an empty item.
class CDictEntryList {
public:
    void Add(const TDictEntryItem& item) { m_items.push_back(item); }
    const TDictEntryItem& GetAt(uint32_t i) const;
    TDictEntryItem& At(uint32_t i) { return m_items[i]; }
    uint32_t GetCount() const { return uint32_t(m_items.size()); }
    void RemoveAll() { m_items.clear(); }
    int16_t Status() const { return 0; }

private:
    std::vector<TDictEntryItem> m_items;
};

// The four attributes that belong to a section (how a German word
// inflects) rather than to a translation line.
bool IsSectionAttribute(const CStringDyn& name);

// Builds the tree below the root from the list: a headword per item, a
// section per run of records with the same part of speech, gender,
// morphology code and section attributes, a line per record.
[[nodiscard]] bool BuildTree(const CDictEntryList& list, CEntryNode& root, bool adding);
// Turns the tree back into record sets, one per headword.
[[nodiscard]] bool BuildRecords(CEntryNode& root, CDictEntryList& list);
// The record set of a new word: one noun record with marker '*', the
// initials and the time stamp.
CEntryRecordSet NewEntryRecordSet(const CStringDyn& initials, uint32_t now);
// The root word of an item's first record.
CStringDyn FirstRoot(const CEntryRecordSet& set);
