/*
 * Converts attribute values to and from text and numbers, and compares them. The kind decides
 * which field counts, so the methods switch on it and give a neutral result for kinds they do not
 * handle. ToTaggedText and FromTaggedText form a stored round trip that keeps only plain numbers
 * and texts.
 */
#include "core/AttrValue.h"

#include <cstdio>

namespace {

CStringDyn DecimalText(int32_t number) {
    // The longest value, -2147483648, takes 11 characters and a terminator, so 16 bytes are
    // enough.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(number));
    return CStringDyn(buffer);
}

} // namespace

CAttrValue CAttrValue::FromParts(uint32_t kind, int32_t number, const CStringDyn& text) {
    CAttrValue value;
    value.m_kind = kind;
    value.m_number = number;
    value.m_text = text;
    return value;
}

CStringDyn CAttrValue::ToText() const {
    switch (m_kind) {
    case kNumber:
    case kFlagNumber:
        return DecimalText(m_number);
    case kText:
    case kAnyText:
        return m_text;
    default:
        return CStringDyn();
    }
}

int32_t CAttrValue::ToInt() const {
    switch (m_kind) {
    case kNumber:
    case kFlagNumber:
        return m_number;
    case kText:
        return ParseInt(m_text.Data());
    default:
        return 0;
    }
}

bool CAttrValue::operator==(const CAttrValue& other) const {
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case kEmpty:
        return true;
    case kNumber:
        return m_number == other.m_number;
    case kText:
        return m_text.Compare(other.m_text, 0) == 3;
    // Two flag numbers are equal when both are non-zero: 5 equals 7, but 0 does not equal 0.
    case kFlagNumber:
        return m_number != 0 && other.m_number != 0;
    case kAnyText:
        return true;
    default:
        return false;
    }
}

CStringDyn CAttrValue::ToTaggedText() const {
    switch (m_kind) {
    case kNumber:
        return CStringDyn("i") + DecimalText(m_number);
    case kText:
        return CStringDyn("s") + m_text;
    // Flag numbers and any-texts also end up as "@", so they are read back as empty values.
    default:
        return CStringDyn("@");
    }
}

// Each branch also resets the field its kind does not use, so nothing of the previous value stays
// behind.
void CAttrValue::FromTaggedText(const CStringDyn& text) {
    const char* chars = reinterpret_cast<const char*>(text.Data());
    const char tag = text.Length() > 0 ? chars[0] : '\0';
    if (tag == 'i') {
        m_kind = kNumber;
        m_number = ParseInt(chars + 1);
        m_text = CStringDyn();
    } else if (tag == 's') {
        m_kind = kText;
        m_number = 0;
        m_text = text.Mid(1, text.Length());
    } else {
        m_kind = kEmpty;
        m_number = 0;
        m_text = CStringDyn();
    }
}
