/*
 * Declares a word table and the handle through which it is shared. A handle creates its map on the
 * heap, copying the handle raises the count kept in the map, and the last Release deletes it.
 * Copies share one map, so a change made through one shows in the others.
 */
#pragma once

#include <cstdint>

#include "core/DynArray.h"
#include "core/StringDyn.h"

// Maps words to 16-bit values: a fixed table of buckets with chained
// overflow slots in parallel arrays; removed words and slots are reused.
class CStringHashMap {
public:
    // Ends chains and free lists and is Find's answer for a missing word, so a word stored with
    // this value would read as absent.
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr uint16_t kDefaultBuckets = 4001;

    explicit CStringHashMap(uint16_t buckets);

    void Reset();
    bool Insert(const CStringDyn& word, uint16_t value);
    uint16_t Find(const CStringDyn& word) const;
    bool Remove(const CStringDyn& word);
    uint16_t Hash(const CStringDyn& word) const;

    // A removed word stays in the array as an empty string until its index is reused.
    const CStringArray& Words() const { return m_words; }
    int16_t Status() const { return m_status; }

private:
    friend class CStringHashRef;

    uint16_t SlotWord(uint32_t s) const { return m_slotWords.GetAt(s); }
    uint16_t SlotLink(uint32_t s) const { return m_slotLinks.GetAt(s); }
    uint16_t TakeWordIndex();
    uint16_t TakeSlot();
    void StoreWord(uint16_t w, const CStringDyn& word, uint16_t value);
    bool SameWord(uint16_t w, const CStringDyn& word) const;

    int16_t m_status = 0;
    uint32_t m_refs = 1; // handles sharing the map
    uint16_t m_buckets;
    CStringArray m_words;
    CShortArray m_values;
    CShortArray m_slotWords;
    // Link 0 can mark an empty bucket because slot 0 is itself a head and so never the target of a
    // link.
    CShortArray m_slotLinks;
    uint16_t m_freeSlots = kNone;
    uint16_t m_freeWords = kNone;
};

// Counted handle of a string hash map.
class CStringHashRef {
public:
    explicit CStringHashRef(uint16_t buckets = CStringHashMap::kDefaultBuckets);
    CStringHashRef(const CStringHashRef& other);
    CStringHashRef& operator=(const CStringHashRef& other);
    ~CStringHashRef() { Release(); }

    bool Insert(const CStringDyn& word, uint16_t value);
    bool Add(const CStringDyn& word) { return Insert(word, 1); }
    bool Remove(const CStringDyn& word);
    bool Contains(const CStringDyn& word) const;
    uint16_t Find(const CStringDyn& word) const;
    void Reset();
    CStringArray Words() const;
    void Release();
    bool HasMap() const { return m_map != nullptr; }
    int16_t Status() const { return m_status; }

private:
    int16_t m_status = 0;
    CStringHashMap* m_map = nullptr;
};
