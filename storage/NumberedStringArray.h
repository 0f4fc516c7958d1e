#pragma once
// A growable array of numbered texts: the items of a key list of a rules
// file, and the numbered texts that the rule interpreter and the engine's
// caches keep.

#include <cstdint>

#include "core/DynArray.h"
#include "core/StringDyn.h"

struct TNumberedString {
    CStringDyn text;
    int16_t number = 0;

    TNumberedString() = default;
    TNumberedString(const CStringDyn& text, int16_t number) : text(text), number(number) {}
};

class CNumberedStringArray : public CDynArray<TNumberedString> {
public:
    using CDynArray<TNumberedString>::CDynArray;
    using CDynArray<TNumberedString>::operator=;

    // Destroys the items and frees the block.
    void Clear() { RemoveAll(); }
    // Item i, or the static empty item (empty text, number 0) when i is not
    // below the count.
    const TNumberedString& At(uint32_t i) const { return GetAt(i); }
    // A new array with this array's items followed by the other's.
    CNumberedStringArray Concat(const CNumberedStringArray& other) const;
    // The index of the first item with exactly this text; -1 when none.
    int32_t IndexOf(const CStringDyn& text) const;
    // Removes every item with exactly this text; answers how many went.
    uint32_t RemoveAll(const CStringDyn& text);
    using CDynArray<TNumberedString>::RemoveAll;
};
