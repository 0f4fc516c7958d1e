#pragma once
// A diagnostic count of live objects of one class: alive now, made in all
// and the most alive at once. Single-threaded, like the objects it counts.

#include <cstdint>

struct TLiveCount {
    uint32_t live = 0;
    uint32_t total = 0;
    uint32_t maxLive = 0;

    void Up() {
        ++live;
        ++total;
        if (live > maxLive)
            maxLive = live;
    }
    void Down() { --live; }
};
