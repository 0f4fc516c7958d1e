#include "core/AllocFault.h"

namespace qzfault {
namespace {

// The switch's state. Plain thread-local variables of constant
// initialisation: no work in a global constructor, usable from any
// allocation at any time, and each thread's own, so that the switch counts
// the allocations of the thread that set it while engines on other threads
// translate undisturbed.
thread_local long gCount = 0;       // allocations seen since the switch was set
thread_local long gFailAt = -1;     // the allocation to fail; -1: none
thread_local bool gPersistent = false;
thread_local bool gFailed = false;

thread_local long gWriteCount = 0;
thread_local long gWriteFailAt = -1;
thread_local bool gWritePersistent = false;
thread_local bool gWriteFailed = false;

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
