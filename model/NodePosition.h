#pragma once

#include <cstdint>

// The rule interpreter's position record of a node: child numbers, the first
// counted among the current node's siblings, each further one among the
// children of the node reached.
struct TNodePosition {
    static constexpr uint8_t kMaxNumbers = 48;
    // The count comes first: with the first number it shares the bytes a
    // reader of a one-step position touches.
    uint8_t count = 0;
    uint8_t numbers[kMaxNumbers] = {};
};
