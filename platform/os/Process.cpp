#include "platform/os/Process.h"

#include "platform/os/Path.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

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

} // namespace os
