/*
 * Joins arrays, finds an item by exact text and removes items by text, each in one linear pass.
 */
#include "storage/NumberedStringArray.h"

CNumberedStringArray CNumberedStringArray::Concat(const CNumberedStringArray& other) const {
    CNumberedStringArray result(*this);
    for (uint32_t i = 0; i < other.Count(); ++i)
        result.Add(other.At(i));
    return result;
}

int32_t CNumberedStringArray::IndexOf(const CStringDyn& text) const {
    for (uint32_t i = 0; i < Count(); ++i)
        if (At(i).text == text) return static_cast<int32_t>(i);
    return -1;
}

uint32_t CNumberedStringArray::RemoveAll(const CStringDyn& text) {
    uint32_t removed = 0;
    // Going from the end down, a removal cannot disturb the indexes still to be visited.
    for (uint32_t i = Count(); i > 0; --i) {
        if (At(i - 1).text == text) {
            RemoveAt(i - 1);
            ++removed;
        }
    }
    return removed;
}
