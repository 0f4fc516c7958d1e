/*
 * Finds a word by hashing it to one of m_buckets chains and comparing texts exactly along that
 * chain. A slot pairs a word index with a link: the first m_buckets slots are the chain heads,
 * higher ones are added as chains grow. Texts and values sit in arrays of their own, so a word
 * keeps its index even when Remove moves it to another slot. Freed indexes and slots are chained
 * through the value and link arrays themselves. The handle's methods pass calls on to the map they
 * share.
 */
#include "core/StringHashMap.h"

#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"

// At least one bucket is needed: Hash divides by the count, and Reset stores at the count minus
// one.
CStringHashMap::CStringHashMap(uint16_t buckets) : m_buckets(buckets == 0 ? 1 : buckets) {
    Reset();
}

void CStringHashMap::Reset() {
    m_words.RemoveAll();
    m_values.RemoveAll();
    m_slotWords.RemoveAll();
    m_slotLinks.RemoveAll();
    // The free chains run through the arrays just emptied, so both heads must be ended too, or
    // Insert would take indexes from entries that are gone.
    m_freeSlots = kNone;
    m_freeWords = kNone;
    // Every bucket head starts empty (link 0): storing the last head sizes
    // the emptied arrays once, and a fresh block is all zeros. The words
    // set is cleared before each sentence, so no head is stored one by one.
    m_slotWords.SetAt(m_buckets - 1u, 0);
    m_slotLinks.SetAt(m_buckets - 1u, 0);
}

// Each step shifts by four bits and folds the top four back into bits 4 to 7, so the next shift
// loses nothing. With 4001 buckets "ab" gives 97 * 16 + 98 = 1650, which is also its bucket.
uint16_t CStringHashMap::Hash(const CStringDyn& word) const {
    uint32_t h = 0;
    const char* chars = reinterpret_cast<const char*>(word.Data());
    for (uint16_t i = 0; i < word.Length(); ++i) {
        // Characters count as signed bytes: codes of 128 and above add a negative number.
        h = h * 16 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(chars[i])));
        const uint32_t g = h & 0xF0000000u;
        if (g != 0) {
            h ^= g >> 24;
            h &= ~g;
        }
    }
    return static_cast<uint16_t>(h % m_buckets);
}

bool CStringHashMap::SameWord(uint16_t w, const CStringDyn& word) const {
    return m_words.GetAt(w).Compare(word, 0) == 3;
}

uint16_t CStringHashMap::Find(const CStringDyn& word) const {
    uint32_t s = Hash(word);
    if (SlotLink(s) == 0)
        return kNone;
    while (s != kNone) {
        const uint16_t w = SlotWord(s);
        if (SameWord(w, word))
            return m_values.GetAt(w);
        s = SlotLink(s);
    }
    return kNone;
}

// The chain of free words runs through m_values, so the next free index is read here, before
// StoreWord overwrites it. With none free, the count is the next new index; storing there grows
// the arrays.
uint16_t CStringHashMap::TakeWordIndex() {
    if (m_freeWords != kNone) {
        const uint16_t w = m_freeWords;
        m_freeWords = m_values.GetAt(w);
        return w;
    }
    return static_cast<uint16_t>(m_words.GetCount());
}

uint16_t CStringHashMap::TakeSlot() {
    if (m_freeSlots != kNone) {
        const uint16_t u = m_freeSlots;
        m_freeSlots = SlotLink(u);
        return u;
    }
    return static_cast<uint16_t>(m_slotLinks.GetCount());
}

void CStringHashMap::StoreWord(uint16_t w, const CStringDyn& word, uint16_t value) {
    m_words.SetAt(w, word);
    m_values.SetAt(w, value);
}

bool CStringHashMap::Insert(const CStringDyn& word, uint16_t value) {
    // Indexes are 16-bit with 0xFFFF as the end mark: a full map takes no more.
    const bool wordsFull = m_freeWords == kNone && m_words.GetCount() >= kNone;
    uint32_t s = Hash(word);
    if (SlotLink(s) == 0) {
        if (wordsFull)
            return false;
        const uint16_t w = TakeWordIndex();
        StoreWord(w, word, value);
        m_slotWords.SetAt(s, w);
        m_slotLinks.SetAt(s, kNone);
        return true;
    }
    // A word already present counts as success but keeps its old value; changing a value takes
    // Remove and then Insert.
    for (;;) {
        if (SameWord(SlotWord(s), word))
            return true;
        if (SlotLink(s) == kNone)
            break;
        s = SlotLink(s);
    }
    if (wordsFull || (m_freeSlots == kNone && m_slotLinks.GetCount() >= kNone))
        return false;
    const uint16_t u = TakeSlot();
    // A reused slot still holds its link to the next free slot. Without the end mark the bucket's
    // chain would run on into the free ones.
    m_slotLinks.SetAt(u, kNone);
    m_slotLinks.SetAt(s, u);
    const uint16_t w = TakeWordIndex();
    StoreWord(w, word, value);
    m_slotWords.SetAt(u, w);
    return true;
}

bool CStringHashMap::Remove(const CStringDyn& word) {
    uint32_t g = Hash(word);
    if (SlotLink(g) == 0)
        return false;
    uint32_t previous = kNone;
    while (!SameWord(SlotWord(g), word)) {
        previous = g;
        g = SlotLink(g);
        if (g == kNone)
            return false;
    }
    const uint16_t w = SlotWord(g);
    m_words.SetAt(w, CStringDyn());
    m_values.SetAt(w, m_freeWords);
    m_freeWords = w;

    const uint16_t next = SlotLink(g);
    // The last slot of a chain is cut off its predecessor. A head stays in place and goes back to
    // link 0, the empty bucket; only slots from m_buckets up join the free chain.
    if (next == kNone) {
        m_slotWords.SetAt(g, 0);
        m_slotLinks.SetAt(g, 0);
        if (previous != kNone)
            m_slotLinks.SetAt(previous, kNone);
        if (g >= m_buckets) {
            m_slotLinks.SetAt(g, m_freeSlots);
            m_freeSlots = static_cast<uint16_t>(g);
        }
    } else {
        // A head cannot be unlinked, so the following slot is copied over this one and freed
        // instead. It is always an overflow slot, because links never lead to a head.
        m_slotWords.SetAt(g, SlotWord(next));
        m_slotLinks.SetAt(g, SlotLink(next));
        m_slotWords.SetAt(next, 0);
        m_slotLinks.SetAt(next, m_freeSlots);
        m_freeSlots = next;
    }
    return true;
}

CStringHashRef::CStringHashRef(uint16_t buckets) {
    m_map = new (qzfault::kMayFail) CStringHashMap(buckets);
    if (m_map == nullptr)
        m_status = qzstatus::kNoMemory;
}

CStringHashRef::CStringHashRef(const CStringHashRef& other)
    : m_status(other.m_status), m_map(other.m_map) {
    if (m_map != nullptr)
        ++m_map->m_refs;
}

CStringHashRef& CStringHashRef::operator=(const CStringHashRef& other) {
    if (m_map == other.m_map)
        return *this;
    if (other.m_map != nullptr)
        ++other.m_map->m_refs;
    Release();
    m_map = other.m_map;
    m_status = other.m_status;
    return *this;
}

// The pointer is cleared, so a second call, such as the destructor's after an explicit Release,
// does not lower the count twice.
void CStringHashRef::Release() {
    if (m_map != nullptr && --m_map->m_refs == 0)
        delete m_map;
    m_map = nullptr;
}

bool CStringHashRef::Insert(const CStringDyn& word, uint16_t value) {
    return m_map != nullptr && m_map->Insert(word, value);
}

bool CStringHashRef::Remove(const CStringDyn& word) {
    return m_map != nullptr && m_map->Remove(word);
}

bool CStringHashRef::Contains(const CStringDyn& word) const {
    return m_map != nullptr && m_map->Find(word) != CStringHashMap::kNone;
}

uint16_t CStringHashRef::Find(const CStringDyn& word) const {
    return m_map != nullptr ? m_map->Find(word) : CStringHashMap::kNone;
}

void CStringHashRef::Reset() {
    if (m_map != nullptr)
        m_map->Reset();
}

CStringArray CStringHashRef::Words() const {
    return m_map != nullptr ? m_map->Words() : CStringArray();
}
