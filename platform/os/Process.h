#pragma once

#include <chrono>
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

// The same question without waiting for it: the child starts at once, and
// the caller looks now and then whether its answer has come (from a timer
// of the window's thread, say). A child still thinking when the question
// goes is killed and reaped.
class ChildQuestion {
public:
    ChildQuestion(const std::function<bool()>& question, int timeoutMs);
    ~ChildQuestion();
    ChildQuestion(const ChildQuestion&) = delete;
    ChildQuestion& operator=(const ChildQuestion&) = delete;

    // Whether the answer has come; the child is reaped when it has, and
    // killed and reaped when it ran past its time.
    bool HasAnswer();
    // The answer once it has come (as AnswerInChildProcess gives it); false
    // before.
    bool Answer() const { return m_answered && m_answer; }

private:
    pid_t m_child = -1;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_answered = false;
    bool m_answer = false;
};

} // namespace os
