#include "platform/os/Process.h"

#include "platform/os/Path.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace os {

pid_t StartProcess(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return -1;
    std::vector<std::string> args = argv;
    bool hasPath = args[0].find_first_of("/\\") != std::string::npos;
    if (hasPath) args[0] = ResolvePath(args[0]);
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = -1;
    int rc = hasPath ? posix_spawn(&pid, raw[0], nullptr, nullptr, raw.data(), environ)
                     : posix_spawnp(&pid, raw[0], nullptr, nullptr, raw.data(), environ);
    return rc == 0 ? pid : -1;
}

int WaitProcess(pid_t pid) {
    if (pid <= 0) return -1;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool AnswerInChildProcess(const std::function<bool()>& question, int timeoutMs) {
    ChildQuestion asked(question, timeoutMs);
    while (!asked.HasAnswer()) {
        // The child answers in milliseconds when all is well; look again
        // soon without spinning.
        const timespec pause{0, 2'000'000};
        nanosleep(&pause, nullptr);
    }
    return asked.Answer();
}

ChildQuestion::ChildQuestion(const std::function<bool()>& question, int timeoutMs)
    : m_deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)) {
    const pid_t asker = getpid();
    m_child = fork();
    if (m_child < 0) {
        m_answered = true;
        return;
    }
    if (m_child == 0) {
        // The child goes when its asker goes, so that no question outlives
        // the process that asked it (nor the children it asks in turn).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != asker)
            _exit(1);
        // What the libraries complain about in the child is not the
        // program's to show.
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0)
            dup2(quiet, STDERR_FILENO);
        _exit(question() ? 0 : 1);
    }
}

ChildQuestion::~ChildQuestion() {
    if (m_answered || m_child <= 0)
        return;
    kill(m_child, SIGKILL);
    int status = 0;
    while (waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
    }
}

bool ChildQuestion::HasAnswer() {
    if (m_answered)
        return true;
    int status = 0;
    const pid_t r = waitpid(m_child, &status, WNOHANG);
    if (r == m_child) {
        m_answered = true;
        m_answer = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return true;
    }
    if (r < 0 && errno != EINTR) {
        m_answered = true;
        return true;
    }
    if (std::chrono::steady_clock::now() >= m_deadline) {
        kill(m_child, SIGKILL);
        while (waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
        }
        m_answered = true;
    }
    return m_answered;
}

bool IsMainThread() {
    // Asked on every call of the store and the file layer: the answer is
    // found once per thread rather than by two system calls each time.
    static thread_local const bool main = gettid() == getpid();
    return main;
}

} // namespace os
