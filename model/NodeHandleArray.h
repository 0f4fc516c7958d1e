#pragma once

#include <cstdint>

#include "core/DynArray.h"
#include "model/NodeHandle.h"

// A growable array of node handles in the manner of the other arrays; adding
// reports whether the item was stored.
class CNodeHandleArray : public CDynArray<CNodeHandle> {
public:
    using CDynArray<CNodeHandle>::CDynArray;
    using CDynArray<CNodeHandle>::operator=;

    // True when the handle was stored; false when the array could not grow.
    [[nodiscard]] bool Append(const CNodeHandle& node);

    // Asked before the array takes a bigger block; answering false stands
    // for memory running out. Replaceable so that this can be exercised.
    using TGrowthCheck = bool (*)(uint32_t items);
    static TGrowthCheck CanGrow;
};
