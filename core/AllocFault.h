#pragma once
// The one gate of every allocation whose failure the code answers with a
// status (rather than by ending the program, as strings do). Such allocations
// are written `new (qzfault::kMayFail) T(...)`, or ask AllocationFails()
// before taking memory by other means (pools, malloc).
//
// Tests set a countdown: the allocation numbered n (counting from 0 after the
// switch is set) fails, and then either every later one as well or none.
// A helper runs an operation with n = 0, 1, 2, ... until it completes, so
// that every failure path is taken once.
#include <cstddef>
#include <new>
#include <type_traits>

namespace qzfault {

// True when the allocation about to be made is to fail. Counts the call.
[[nodiscard]] bool AllocationFails() noexcept;

// Fails allocation n (0 is the next one) and, when persistent, every one
// after it.
void FailAllocationAt(long n, bool persistent);
// Lets every allocation through again and resets the counters.
void ClearAllocationFault();
// Allocations counted since the switch was last set or cleared.
long AllocationCount();
// Whether an allocation was made to fail since the switch was last set.
bool AllocationFailed();

// The same kind of switch for the write calls of the file layer: the write
// call numbered n fails (and, when persistent, every later one), so that a
// test can fail each write of a save in turn.
[[nodiscard]] bool WriteFails() noexcept;
void FailWriteAt(long n, bool persistent);
void ClearWriteFault();
// Write calls counted since the switch was last set or cleared.
long WriteCount();
bool WriteFailed();

struct TMayFail {};
inline constexpr TMayFail kMayFail{};

}  // namespace qzfault

// Non-throwing allocation through the switch: null when it fails. Objects are
// freed with plain delete.
void* operator new(std::size_t size, const qzfault::TMayFail&) noexcept;
void* operator new[](std::size_t size, const qzfault::TMayFail&) noexcept;
void operator delete(void* memory, const qzfault::TMayFail&) noexcept;
void operator delete[](void* memory, const qzfault::TMayFail&) noexcept;

namespace qzfault {

// Runs run(n) with allocation n failing, for n = 0, 1, 2, ..., until a run
// completes without a failed allocation; answers that last n. run looks at
// AllocationFailed() to tell a run that met the failure from the one that
// completed. persistent: every allocation after the nth fails as well.
// A run that must clear the switch itself (to look at what the operation
// left behind with memory to spare) answers a bool instead: whether it met
// the failure.
template <typename Run> long StepThroughAllocations(Run&& run, bool persistent = true) {
    for (long n = 0;; ++n) {
        FailAllocationAt(n, persistent);
        bool failed = false;
        if constexpr (std::is_same_v<decltype(run(n)), bool>) {
            failed = run(n);
        } else {
            run(n);
            failed = AllocationFailed();
        }
        ClearAllocationFault();
        if (!failed) return n;
    }
}

}  // namespace qzfault
