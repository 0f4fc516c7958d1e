/*
 * Cuts texts at the characters of a delimiter set in two ways. Field scans from the start at each
 * call, while Next moves a stored position that Set puts back to 0.
 */
#include "core/StringSplitter.h"

namespace {

bool InSet(const CStringDyn& set, uint8_t c) {
    // Both sides are compared as unsigned bytes, so delimiters with codes of 128 and above match
    // too.
    const uint8_t* chars = reinterpret_cast<const uint8_t*>(set.Data());
    for (uint16_t i = 0; i < set.Length(); ++i)
        if (chars[i] == c)
            return true;
    return false;
}

} // namespace

void CFieldSplitter::Set(const CStringDyn& text, const CStringDyn& delimiters) {
    m_text = text;
    m_delimiters = delimiters;
}

bool CFieldSplitter::IsDelimiter(uint8_t c) const { return InSet(m_delimiters, c); }

// Fields count from 1, and neighbouring delimiters act as one: "a,,b" cut at "," has "a" as field
// 1 and "b" as field 2. Field 0 or one past the last is empty.
CStringDyn CFieldSplitter::Field(uint16_t n) const {
    const uint8_t* chars = reinterpret_cast<const uint8_t*>(m_text.Data());
    const uint16_t length = m_text.Length();
    uint16_t position = 0;
    uint16_t run = 0;
    while (n != 0 && position < length) {
        while (position < length && IsDelimiter(chars[position]))
            ++position;
        if (position >= length)
            break;
        const uint16_t start = position;
        while (position < length && !IsDelimiter(chars[position]))
            ++position;
        if (++run == n)
            return m_text.Mid(start, uint16_t(position - start));
    }
    return CStringDyn();
}

void CStringSplitter::Set(const CStringDyn& text, const CStringDyn& delimiters) {
    m_text = text;
    m_delimiters = delimiters;
    m_position = 0;
}

bool CStringSplitter::IsDelimiter(uint8_t c) const { return InSet(m_delimiters, c); }

bool CStringSplitter::Next(CStringDyn& token) {
    const uint8_t* chars = reinterpret_cast<const uint8_t*>(m_text.Data());
    const uint16_t length = m_text.Length();
    if (m_position >= length)
        return false;
    const uint16_t start = m_position;
    uint16_t end = start;
    while (end < length && !IsDelimiter(chars[end]))
        ++end;
    token = m_text.Mid(start, uint16_t(end - start));
    // Steps over the one delimiter that ended the token, so "a,,b" gives "a", "" and "b". A
    // delimiter at the very end adds no empty token: "a," gives only "a".
    m_position = end < length ? uint16_t(end + 1) : end;
    return true;
}

// Looks at the character Next would start from, not the delimiter it just passed: after "a" from
// "a,;b" this is ";".
char CStringSplitter::DelimiterAt() const {
    const uint8_t* chars = reinterpret_cast<const uint8_t*>(m_text.Data());
    if (m_position < m_text.Length() && IsDelimiter(chars[m_position]))
        return static_cast<char>(chars[m_position]);
    return ' ';
}
