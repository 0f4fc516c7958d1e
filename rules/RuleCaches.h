#pragma once
// What the interpreter asks of the engine's two caches: the loaded code of
// rule sets and the key lists of literal words, both keyed by a name and a
// language pair and emptied when the rules store reports a newer change
// count. The engine owns the caches and implements these interfaces.

#include <cstdint>

#include "core/StringDyn.h"
#include "rules/CacheItem.h"
#include "storage/NumberedStringArray.h"

class CRuleSetCacheBase {
public:
    virtual ~CRuleSetCacheBase() = default;
    // Empties the direction's entries when they belong to an older change
    // count of its rules store.
    virtual void ClearIfStale(uint32_t stamp, int32_t languageA, int32_t languageB) = 0;
    virtual bool Contains(const CStringDyn& name, int32_t languageA, int32_t languageB) = 0;
    // A handle sharing the cached code; empty for a key not held.
    virtual CCacheItemRef Find(const CStringDyn& name, int32_t languageA, int32_t languageB) = 0;
    virtual bool Add(const CStringDyn& name, const CCacheItemRef& item, int32_t languageA,
                     int32_t languageB, uint32_t stamp) = 0;
};

class CLookupCacheBase {
public:
    virtual ~CLookupCacheBase() = default;
    virtual void ClearIfStale(uint32_t stamp, int32_t languageA, int32_t languageB) = 0;
    virtual bool Contains(const CStringDyn& text, int32_t languageA, int32_t languageB) = 0;
    // A copy of the held list; empty for a key not held.
    virtual CNumberedStringArray Find(const CStringDyn& text, int32_t languageA,
                                      int32_t languageB) = 0;
    virtual bool Add(const CStringDyn& text, const CNumberedStringArray& list, int32_t languageA,
                     int32_t languageB, uint32_t stamp) = 0;
};
