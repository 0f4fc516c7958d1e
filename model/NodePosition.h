#pragma once

#include <cstdint>

// The rule interpreter's position record of a node: child numbers, the first
// counted among the current node's siblings, each further one among the
// children of the node reached.
struct TNodePosition {
    static constexpr uint8_t kMaxNumbers = 48;
    uint8_t numbers[kMaxNumbers] = {};
    uint8_t count = 0;
};
