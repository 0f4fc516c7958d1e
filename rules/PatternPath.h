#pragma once

#include <cstdint>

#include "core/StringDyn.h"

// A node's position in a rule's pattern, as child numbers from the pattern's
// top: 1 is the first pattern node, 1.2 its second child. At most 8 steps are
// used; the default path is the single step 1. Compiled code writes a path as
// its count byte followed by its steps.
class CPatternPath {
public:
    static constexpr uint8_t kRoom = 48;
    static constexpr uint8_t kMaxSteps = 8;

    CPatternPath() { Reset(1); }

    uint8_t Count() const { return m_count; }
    uint8_t Step(uint8_t i) const { return i < m_count ? m_steps[i] : 0; }
    uint8_t Last() const { return m_steps[m_count - 1]; }

    // Adds step n while fewer than 8 steps are used.
    void Append(uint8_t n);
    // Removes the last step when more than one is used.
    void DropLast();
    // Adds 1 to the last step, wrapping at 8 bits.
    void IncrementLast();
    // The one-step path n.
    void Reset(uint8_t n);
    // Replaces step i (nothing when i is beyond the steps in use).
    void SetStep(uint8_t i, uint8_t n);

    bool operator==(const CPatternPath& other) const;
    bool operator!=(const CPatternPath& other) const { return !(*this == other); }
    // Lexicographic over the common steps; when those agree the shorter path
    // is the smaller. Equal paths satisfy both.
    bool operator<=(const CPatternPath& other) const;
    bool operator>=(const CPatternPath& other) const { return other <= *this; }

    // The steps in decimal joined by ".", e.g. 1.2.3.
    CStringDyn ToText() const;

private:
    uint8_t m_steps[kRoom] = {};
    uint8_t m_count = 0;
};
