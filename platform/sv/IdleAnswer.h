#pragma once
// For the journeys, which drive the program from outside through the window
// system: whether the program has caught up with what they sent it.

#include <string>

namespace sv {

// From now on each SIGUSR1 is answered by a line "idle" appended to the
// file, once the program has handled every input the window system sent it
// before the signal and all that input led to (windows shown and given the
// keyboard, painting done), and its message loop has nothing left to do.
// False (and nothing installed) without an application, on a second call,
// or when the signal cannot be caught.
[[nodiscard]] bool AnswerIdleRequests(const std::string& file);

} // namespace sv
