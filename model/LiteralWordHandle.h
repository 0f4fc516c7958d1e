#pragma once

#include <cstdint>

// Handle of a literal word, the Source and Target words of translation
// units. Only what the parse-tree nodes need so far: an empty handle.
class CLiteralWordHandle {
public:
    CLiteralWordHandle() = default;
    int16_t Status() const { return m_status; }

private:
    int16_t m_status = 0;
};
