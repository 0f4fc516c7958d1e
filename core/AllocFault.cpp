#include "core/AllocFault.h"

namespace qzfault {
namespace {

// The switch's state. Plain globals of constant initialisation: no work in
// a global constructor, and usable from any allocation at any time.
long gCount = 0;       // allocations seen since the switch was set
long gFailAt = -1;     // the allocation to fail; -1: none
bool gPersistent = false;
bool gFailed = false;

long gWriteCount = 0;
long gWriteFailAt = -1;
bool gWritePersistent = false;
bool gWriteFailed = false;

}  // namespace

bool WriteFails() noexcept {
    const long n = gWriteCount++;
    if (gWriteFailAt < 0) return false;
    const bool fails = n == gWriteFailAt || (gWritePersistent && n > gWriteFailAt);
    gWriteFailed = gWriteFailed || fails;
    return fails;
}

void FailWriteAt(long n, bool persistent) {
    gWriteCount = 0;
    gWriteFailAt = n;
    gWritePersistent = persistent;
    gWriteFailed = false;
}

void ClearWriteFault() { FailWriteAt(-1, false); }

long WriteCount() { return gWriteCount; }

bool WriteFailed() { return gWriteFailed; }

bool AllocationFails() noexcept {
    const long n = gCount++;
    if (gFailAt < 0) return false;
    const bool fails = n == gFailAt || (gPersistent && n > gFailAt);
    gFailed = gFailed || fails;
    return fails;
}

void FailAllocationAt(long n, bool persistent) {
    gCount = 0;
    gFailAt = n;
    gPersistent = persistent;
    gFailed = false;
}

void ClearAllocationFault() { FailAllocationAt(-1, false); }

long AllocationCount() { return gCount; }

bool AllocationFailed() { return gFailed; }

}  // namespace qzfault

void* operator new(std::size_t size, const qzfault::TMayFail&) noexcept {
    if (qzfault::AllocationFails()) return nullptr;
    return ::operator new(size, std::nothrow);
}

void* operator new[](std::size_t size, const qzfault::TMayFail&) noexcept {
    if (qzfault::AllocationFails()) return nullptr;
    return ::operator new[](size, std::nothrow);
}

void operator delete(void* memory, const qzfault::TMayFail&) noexcept { ::operator delete(memory); }

void operator delete[](void* memory, const qzfault::TMayFail&) noexcept {
    ::operator delete[](memory);
}
