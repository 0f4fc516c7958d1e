#pragma once

#include <cstdint>

#include "core/DynArray.h"
#include "engine/PairResources.h"

// What the engine asks of the directory that loaded its language pairs once
// they are published in its pair list.
class CLexiconDirectoryBase {
public:
    virtual ~CLexiconDirectoryBase() = default;
    // The default priority order of the dictionaries of a direction (Windows
    // language ids): rows {dictionary position, enabled flag}; empty when the
    // directory holds no such direction.
    virtual CIntPairArray DefaultDictionaryOrder(int32_t source, int32_t target) const = 0;
    // Tries again the user dictionaries that another process held when they
    // were to be opened; true when one was added (at the end of its set and
    // of its direction's default order).
    virtual bool RetryHeldDictionaries() { return false; }
    // Says once each dictionary that a look-up left out of its set since
    // the last call (another process held it, it is damaged or cannot be
    // read); one another process held is tried again with the held ones.
    // True when one was left out.
    virtual bool ReportLeftOut() { return false; }
    // Loads a direction published as pending (Windows language ids) and
    // gives its resources; false when it cannot be loaded (what is wrong is
    // reported), and it is then no longer offered.
    virtual bool LoadDirection(int32_t source, int32_t target, CPairResources& resources) {
        (void)source, (void)target, (void)resources;
        return false;
    }
};
