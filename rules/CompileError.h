#pragma once

#include <cstdint>

#include "core/StringDyn.h"

// Where a compilation stopped: the first error reported wins, so that a
// failure found by the scanner is not overwritten by the parser's complaint
// about the end of input that follows it.
class CCompileError {
public:
    bool IsSet() const { return m_set; }
    const CStringDyn& Text() const { return m_text; }
    // The number of line feeds read before the failure.
    uint16_t Line() const { return m_line; }

    void Report(const CStringDyn& text, uint16_t line) {
        if (m_set) return;
        m_set = true;
        m_text = text;
        m_line = line;
    }
    void Clear() {
        m_set = false;
        m_text = CStringDyn();
        m_line = 0;
    }

private:
    bool m_set = false;
    CStringDyn m_text;
    uint16_t m_line = 0;
};
