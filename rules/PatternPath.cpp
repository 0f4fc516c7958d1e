/*
 * Edits, compares and prints a pattern path held in a fixed array, keeping at least one step in
 * use so that the last step can be reached without a check.
 */
#include "rules/PatternPath.h"

void CPatternPath::Append(uint8_t n) {
    if (m_count < kMaxSteps) m_steps[m_count++] = n;
}

void CPatternPath::DropLast() {
    if (m_count > 1) --m_count;
}

void CPatternPath::IncrementLast() {
    // The index cannot go below 0, because DropLast stops at one step and Reset sets one.
    ++m_steps[m_count - 1];
}

void CPatternPath::Reset(uint8_t n) {
    m_steps[0] = n;
    m_count = 1;
}

void CPatternPath::SetStep(uint8_t i, uint8_t n) {
    if (i < m_count) m_steps[i] = n;
}

bool CPatternPath::operator==(const CPatternPath& other) const {
    if (m_count != other.m_count) return false;
    for (uint8_t i = 0; i < m_count; ++i)
        if (m_steps[i] != other.m_steps[i]) return false;
    return true;
}

bool CPatternPath::operator<=(const CPatternPath& other) const {
    const uint8_t common = m_count < other.m_count ? m_count : other.m_count;
    // Steps compare as numbers, so 1.2 comes before 1.10, unlike their texts.
    for (uint8_t i = 0; i < common; ++i)
        if (m_steps[i] != other.m_steps[i]) return m_steps[i] < other.m_steps[i];
    return m_count <= other.m_count;
}

CStringDyn CPatternPath::ToText() const {
    CStringDyn text;
    for (uint8_t i = 0; i < m_count; ++i) {
        if (i > 0) text.AppendChar('.');
        text.Append(CStringDyn(uint16_t(m_steps[i])));
    }
    return text;
}
