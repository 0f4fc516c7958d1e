#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace os {

// Starts a program with an argument vector, never through a shell: argv[0]
// is the program (a path, or a bare name looked up in $PATH), the rest are
// passed as they are. The process id, or -1 when it could not be started.
pid_t StartProcess(const std::vector<std::string>& argv);

// Waits for a started process; its exit code, or -1 when it did not exit
// normally or cannot be waited for.
int WaitProcess(pid_t pid);

} // namespace os
