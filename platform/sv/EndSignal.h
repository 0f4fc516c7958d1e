#pragma once
// The signals that end the program from outside: SIGTERM and SIGHUP when
// the desktop session ends (or the system shuts down), SIGINT from the
// terminal it was started from.

#include <functional>

namespace sv {

// From now on SIGTERM, SIGHUP and SIGINT do not end the process where it
// stands: the signal handler only writes the signal's number into a pipe,
// and the message loop that runs (the main one, a modal dialog's, or long
// work letting events through) reads it and calls `onEnd` with it on the
// window thread, which ends the program in order. A second such signal
// before the program has ended ends it at once, as without this (for a
// program that no longer serves its message loop). False, with nothing
// installed, without an application, on a second call, or when a signal
// cannot be caught.
[[nodiscard]] bool CatchEndSignals(std::function<void(int signal)> onEnd);

} // namespace sv
