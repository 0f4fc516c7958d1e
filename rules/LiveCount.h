#pragma once
// A diagnostic count of live objects of one class: alive now, made in all
// and the most alive at once, of the thread that keeps it (the objects it
// counts live in one thread).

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
