#pragma once

#include <cstdint>

// Handle through which nodes and translation units reach the word analyser
// of a language pair. Only what the parse-tree nodes need so far: a handle
// without analyser, which stands for no language and finds nothing.
class CWordAnalyzerRef {
public:
    CWordAnalyzerRef() = default;
    int16_t Status() const { return m_status; }
    int32_t Language() const { return 999; }

private:
    int16_t m_status = 0;
};
