/*
 * Keeps named values per ordered language pair and drops a pair's values once a newer stamp
 * arrives. Values lie in an item array; a hash index leads from name plus language letters to a
 * 16-bit position, and emptied positions wait in a free list for reuse. Each direction records its
 * stamp and its number of live items, so index, free list and counts must change together with the
 * items.
 */
#include "engine/EngineCaches.h"

#include "core/SoftCheck.h"
#include "lang/LanguageTable.h"

template <typename Value>
CStringDyn TDirectionKeyedCache<Value>::KeyText(const CStringDyn& name, int32_t languageA,
                                                int32_t languageB) {
    // The letters go onto a deep copy, leaving the caller's name as it was. Their order counts: A
    // then B gives another key than B then A.
    CStringDyn key = name.DeepCopy();
    key.AppendChar(GetLanguageLetter(languageA));
    key.AppendChar(GetLanguageLetter(languageB));
    return key;
}

template <typename Value>
typename TDirectionKeyedCache<Value>::TDirection*
TDirectionKeyedCache<Value>::DirectionOf(int32_t languageA, int32_t languageB) {
    for (uint32_t i = 0; i < m_directions.GetCount(); ++i) {
        TDirection& d = m_directions.GetAt(i);
        if (d.languageA == languageA && d.languageB == languageB)
            return &d;
    }
    return nullptr;
}

template <typename Value>
const typename TDirectionKeyedCache<Value>::TDirection*
TDirectionKeyedCache<Value>::DirectionOf(int32_t languageA, int32_t languageB) const {
    return const_cast<TDirectionKeyedCache*>(this)->DirectionOf(languageA, languageB);
}

template <typename Value> void TDirectionKeyedCache<Value>::Clear() {
    m_items.RemoveAll();
    // Emptying alone would leave an earlier memory failure recorded, and lookups and additions
    // turn away while the status is nonzero.
    m_items.SetStatus(0);
    m_free.RemoveAll();
    m_free.SetStatus(0);
    m_directions.RemoveAll();
    m_directions.SetStatus(0);
    m_index.Reset();
}

template <typename Value> void TDirectionKeyedCache<Value>::ClearDirection(TDirection& direction) {
    // Items are emptied in place, never shifted, because the index holds positions of other
    // directions' items too. The count ends the scan early: with 2 live items it stops after the
    // second.
    for (uint32_t i = 0; i < m_items.GetCount() && direction.items > 0; ++i) {
        TItem& item = m_items.GetAt(i);
        if (!item.live || item.languageA != direction.languageA ||
            item.languageB != direction.languageB)
            continue;
        // Must come before the reset below, which wipes the key through the same reference.
        m_index.Remove(item.key);
        item = TItem(); // lets go of the held value
        m_free.Add(static_cast<uint16_t>(i));
        --direction.items;
    }
    direction.items = 0;
}

template <typename Value>
void TDirectionKeyedCache<Value>::ClearIfStale(uint32_t stamp, int32_t languageA,
                                               int32_t languageB) {
    TDirection* direction = DirectionOf(languageA, languageB);
    // Only a strictly older direction is emptied: held stamp 4 goes for 5 but stays for 4 or 3.
    if (direction != nullptr && direction->stamp < stamp)
        ClearDirection(*direction);
}

template <typename Value>
uint16_t TDirectionKeyedCache<Value>::PositionOf(const CStringDyn& name, int32_t languageA,
                                                 int32_t languageB) const {
    if (Status() != 0)
        return CStringHashMap::kNone;
    const uint16_t position = m_index.Find(KeyText(name, languageA, languageB));
    if (position == CStringHashMap::kNone || position >= m_items.GetCount() ||
        !m_items.GetAt(position).live)
        return CStringHashMap::kNone;
    return position;
}

template <typename Value>
bool TDirectionKeyedCache<Value>::Contains(const CStringDyn& name, int32_t languageA,
                                           int32_t languageB) const {
    return PositionOf(name, languageA, languageB) != CStringHashMap::kNone;
}

template <typename Value>
Value TDirectionKeyedCache<Value>::Find(const CStringDyn& name, int32_t languageA,
                                        int32_t languageB) const {
    const uint16_t position = PositionOf(name, languageA, languageB);
    // A miss gives a default value, which may equal a stored one; Contains tells the two apart.
    if (position == CStringHashMap::kNone)
        return Value();
    return m_items.GetAt(position).value;
}

template <typename Value>
uint32_t TDirectionKeyedCache<Value>::Stamp(int32_t languageA, int32_t languageB) const {
    const TDirection* direction = DirectionOf(languageA, languageB);
    return direction != nullptr ? direction->stamp : 0;
}

template <typename Value>
bool TDirectionKeyedCache<Value>::Add(const CStringDyn& name, const Value& value,
                                      int32_t languageA, int32_t languageB, uint32_t stamp) {
    TDirection* direction = DirectionOf(languageA, languageB);
    if (direction == nullptr) {
        TDirection fresh;
        fresh.languageA = languageA;
        fresh.languageB = languageB;
        m_directions.Add(fresh);
        // Searched again because the addition can fail, and the pointer must refer to the array's
        // own element.
        direction = DirectionOf(languageA, languageB);
        if (direction == nullptr)
            return true; // no memory for the direction: the entry is not kept
    }
    // Old items must go before the new stamp is recorded, or they would pass as current.
    if (direction->items > 0 && direction->stamp < stamp)
        ClearDirection(*direction);
    direction->stamp = stamp;
    if (Status() != 0)
        return true; // an array that ran out of memory indexes nothing new

    TItem item;
    item.value = value;
    item.key = KeyText(name, languageA, languageB);
    item.languageA = languageA;
    item.languageB = languageB;
    item.live = true;

    uint32_t position;
    // Freed positions are used first, from the end of the list, so the array grows only when none
    // is left.
    if (m_free.GetCount() > 0) {
        position = m_free.GetAt(m_free.GetCount() - 1);
        m_free.RemoveAt(m_free.GetCount() - 1);
        // A freed position lies among the items and holds nothing.
        if (!QZ_CHECK(position < m_items.GetCount() && !m_items.GetAt(position).live))
            return true; // the entry is not kept
        m_items.SetAt(position, item);
    } else {
        if (m_items.GetCount() >= kMaxItems)
            return true; // positions are 16-bit
        position = m_items.GetCount();
        m_items.Add(item);
    }
    if (Status() != 0) {
        // The array dropped its items: nothing held is reachable any more.
        m_index.Reset();
        m_free.RemoveAll();
        for (uint32_t i = 0; i < m_directions.GetCount(); ++i)
            m_directions.GetAt(i).items = 0;
        return true;
    }
    // Only indexed items are counted, since ClearDirection relies on the count to know when it is
    // done.
    if (m_index.Insert(item.key, static_cast<uint16_t>(position)))
        ++direction->items;
    else {
        m_items.SetAt(position, TItem()); // not indexed: not held
        m_free.Add(static_cast<uint16_t>(position));
    }
    return true;
}

// The member bodies are visible only here, so each value type in use needs its own instantiation.
template class TDirectionKeyedCache<CCacheItemRef>;
template class TDirectionKeyedCache<CNumberedStringArray>;
