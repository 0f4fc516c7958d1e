#pragma once

#include <cstdint>

// The source word a word node holds, with its candidate translation units.
// Only what the parse-tree nodes need so far: an empty word.
class CNodeWord {
public:
    CNodeWord() = default;
    int16_t Status() const { return m_status; }

private:
    int16_t m_status = 0;
};
