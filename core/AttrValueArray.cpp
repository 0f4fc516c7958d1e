/*
 * Adds attribute values parsed from text and compares two arrays item by item. Items are compared
 * by CAttrValue's own rules, so their kinds must match too.
 */
#include "core/AttrValueArray.h"

bool CAttrValueArray::AddParsed(const CStringDyn& text) {
    bool digits = true;
    uint32_t number = 0;
    for (uint16_t i = 0; i < text.Length(); ++i) {
        const char c = text[i];
        // A sign is not a digit, so "-5" is kept as text, while "042" becomes the number 42.
        if (c < '0' || c > '9') {
            digits = false;
            break;
        }
        number = number * 10 + static_cast<uint32_t>(c - '0');
    }
    Add(digits ? CAttrValue(static_cast<int32_t>(number)) : CAttrValue(text));
    return GetStatus() == 0;
}

bool CAttrValueArray::operator==(const CAttrValueArray& other) const {
    if (GetCount() != other.GetCount()) return false;
    for (uint32_t i = 0; i < GetCount(); ++i)
        if (!(GetAt(i) == other.GetAt(i))) return false;
    return true;
}
