#pragma once
// The program's code runs from Qt's side (event handlers, signals, timers).
// A failure it throws must not reach Qt, whose frames cannot be unwound:
// the program's strings and allocations throw std::bad_alloc when a text
// passes its limit or memory runs out. Shielded runs one such piece of the
// program, abandons it on that failure, reports the failure through the
// reporter the program sets, and lets the program go on.

#include <new>

namespace sv {

using FailureReporter = void (*)(const std::bad_alloc& failure);

// Sets the reporter (null: failures are dropped without a word).
void SetFailureReporter(FailureReporter reporter);
// Hands a caught failure to the reporter.
void ReportFailure(const std::bad_alloc& failure);

// Runs f; false when it was abandoned on a failure, which is reported.
template <class F> bool Shielded(F&& f) {
    try {
        f();
        return true;
    } catch (const std::bad_alloc& failure) {
        ReportFailure(failure);
        return false;
    }
}

} // namespace sv
