#pragma once

#include <functional>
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

// Runs a question in a child process of its own and gives its answer: for
// libraries that may abort or hang the process that calls them (the sound
// systems behind speech do on some machines). False when the answer is
// no, when the child could not be made, ended by a signal, or gave no
// answer within timeoutMs (then it is killed). The child ends with _exit,
// so nothing of this process is flushed or destroyed twice.
bool AnswerInChildProcess(const std::function<bool()>& question, int timeoutMs);

// Whether the calling thread is the process's main thread.
bool IsMainThread();

} // namespace os
