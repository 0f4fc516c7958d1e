#pragma once
// The engine's two caches of rule-interpreter work, kept from one sentence to
// the next: the loaded code of rule sets (CRuleSetCache) and, for literal
// words, the entries of the rules store's key lists (CLookupCache). Both are
// keyed by a text and a translation direction; the key text is the name
// followed by the two languages' letters ("main" for English to Spanish is
// "mainES").
//
// Each direction keeps its own change-count stamp: a rules change of one
// direction empties that direction's entries only, so two directions used in
// turn with different change counts do not empty each other's entries on
// every sentence.

#include <cstdint>

#include "core/DynArray.h"
#include "core/StringDyn.h"
#include "core/StringHashMap.h"
#include "rules/CacheItem.h"
#include "rules/RuleCaches.h"
#include "storage/NumberedStringArray.h"

// The common body of the two caches; Value is what one entry keeps.
template <typename Value> class TDirectionKeyedCache {
public:
    // Positions are 16-bit and 0xFFFF means absent.
    static constexpr uint32_t kMaxItems = 0xFFFF;

    TDirectionKeyedCache() : m_index(CStringHashMap::kDefaultBuckets) {}

    // Empties every direction and sets every stamp to 0.
    void Clear();
    // Empties the direction's entries when they belong to an older change
    // count; the held stamp is not raised.
    void ClearIfStale(uint32_t stamp, int32_t languageA, int32_t languageB);
    bool Contains(const CStringDyn& name, int32_t languageA, int32_t languageB) const;
    // The entry's value; an empty value for a key not held.
    Value Find(const CStringDyn& name, int32_t languageA, int32_t languageB) const;
    // Adds an entry (callers ask Contains first). A direction that holds
    // entries of an older change count is emptied first; the direction's
    // stamp then becomes the given one, higher or lower. Always true.
    bool Add(const CStringDyn& name, const Value& value, int32_t languageA, int32_t languageB,
             uint32_t stamp);

    uint16_t Status() const { return m_items.GetStatus(); }
    uint32_t Stamp(int32_t languageA, int32_t languageB) const;
    // Entries held now, over all directions.
    uint32_t LiveCount() const { return m_items.GetCount() - m_free.GetCount(); }

    static CStringDyn KeyText(const CStringDyn& name, int32_t languageA, int32_t languageB);

private:
    struct TItem {
        Value value{};
        CStringDyn key;
        int32_t languageA = 0;
        int32_t languageB = 0;
        bool live = false;
    };
    struct TDirection {
        int32_t languageA = 0;
        int32_t languageB = 0;
        uint32_t stamp = 0;
        uint32_t items = 0; // live entries of the direction
    };

    TDirection* DirectionOf(int32_t languageA, int32_t languageB);
    const TDirection* DirectionOf(int32_t languageA, int32_t languageB) const;
    void ClearDirection(TDirection& direction);
    uint16_t PositionOf(const CStringDyn& name, int32_t languageA, int32_t languageB) const;

    CDynArray<TItem> m_items;
    CStringHashRef m_index;
    CDynArray<TDirection> m_directions;
    CShortArray m_free; // positions of emptied items, reused by Add
};

// The loaded code of compiled rule sets, so that a rule set is read from the
// rules store and loaded once and not for every sentence.
class CRuleSetCache : public CRuleSetCacheBase {
public:
    void Clear() { m_cache.Clear(); }
    void ClearIfStale(uint32_t stamp, int32_t languageA, int32_t languageB) override {
        m_cache.ClearIfStale(stamp, languageA, languageB);
    }
    bool Contains(const CStringDyn& name, int32_t languageA, int32_t languageB) override {
        return m_cache.Contains(name, languageA, languageB);
    }
    CCacheItemRef Find(const CStringDyn& name, int32_t languageA, int32_t languageB) override {
        return m_cache.Find(name, languageA, languageB);
    }
    bool Add(const CStringDyn& name, const CCacheItemRef& item, int32_t languageA,
             int32_t languageB, uint32_t stamp) override {
        return m_cache.Add(name, item, languageA, languageB, stamp);
    }
    uint16_t Status() const { return m_cache.Status(); }
    uint32_t Stamp(int32_t languageA, int32_t languageB) const {
        return m_cache.Stamp(languageA, languageB);
    }
    uint32_t LiveCount() const { return m_cache.LiveCount(); }

private:
    TDirectionKeyedCache<CCacheItemRef> m_cache;
};

// For literal words of a sentence: the entries of the rules store's key list
// named by the word, held by copy.
class CLookupCache : public CLookupCacheBase {
public:
    void Clear() { m_cache.Clear(); }
    void ClearIfStale(uint32_t stamp, int32_t languageA, int32_t languageB) override {
        m_cache.ClearIfStale(stamp, languageA, languageB);
    }
    bool Contains(const CStringDyn& text, int32_t languageA, int32_t languageB) override {
        return m_cache.Contains(text, languageA, languageB);
    }
    CNumberedStringArray Find(const CStringDyn& text, int32_t languageA,
                              int32_t languageB) override {
        return m_cache.Find(text, languageA, languageB);
    }
    bool Add(const CStringDyn& text, const CNumberedStringArray& list, int32_t languageA,
             int32_t languageB, uint32_t stamp) override {
        return m_cache.Add(text, list, languageA, languageB, stamp);
    }
    uint16_t Status() const { return m_cache.Status(); }
    uint32_t Stamp(int32_t languageA, int32_t languageB) const {
        return m_cache.Stamp(languageA, languageB);
    }
    uint32_t LiveCount() const { return m_cache.LiveCount(); }

private:
    TDirectionKeyedCache<CNumberedStringArray> m_cache;
};
