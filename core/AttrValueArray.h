#pragma once

#include "core/AttrValue.h"
#include "core/DynArray.h"
#include "core/StringDyn.h"

// A growable array of attribute values; its static empty item is the empty
// value.
class CAttrValueArray : public CDynArray<CAttrValue> {
public:
    using CDynArray<CAttrValue>::CDynArray;
    using CDynArray<CAttrValue>::operator=;

    // Appends a number value when every character is a decimal digit (the
    // empty text giving 0), a text value otherwise. True while the status is 0.
    bool AddParsed(const CStringDyn& text);
    // The same count and equal values at every index.
    bool operator==(const CAttrValueArray& other) const;
};
