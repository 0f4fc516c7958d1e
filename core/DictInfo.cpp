/*
 * Keeps one empty pair array whose reference stays valid for callers.
 */
#include "core/DictInfo.h"

const CIntPairArray& EmptyIntPairArray() {
    static const CIntPairArray empty;
    return empty;
}
