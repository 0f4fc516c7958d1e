// How long the program takes from its start to the first painted main frame,
// with the real program folder (the language pairs loaded by the engine).
//
//   app_bench_StartupToFirstPaint [runs]      (needs a display; under
//                                              xvfb-run -a when there is none)
//
// Each run starts build/program/zentrivox as a new process and waits for it
// to say that its frame has been painted; it prints each time and the
// fastest and the median.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "needs a display: run it under xvfb-run -a\n");
        return 2;
    }
    const std::string program = std::string(QZ_PROGRAM_DIR) + "/zentrivox";
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        int fds[2];
        if (::pipe(fds) != 0)
            return 1;
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            ::setenv("QZ_REPORT_FIRST_PAINT", "1", 1);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string said;
        char buffer[256];
        double ms = -1;
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
            said.append(buffer, size_t(n));
            if (ms < 0 && said.find("first paint\n") != std::string::npos)
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (ms < 0) {
            std::fprintf(stderr, "run %d: the program ended without painting its frame (status %d)\n", i + 1, status);
            return 1;
        }
        std::printf("run %d: %.0f ms from start to the first painted frame\n", i + 1, ms);
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("fastest %.0f ms, median %.0f ms over %d runs\n", times.front(), times[times.size() / 2], runs);
    return 0;
}
