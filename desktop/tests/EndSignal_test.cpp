// The program ended from outside, as a desktop session ends it (SIGTERM,
// SIGHUP) or a terminal interrupts it (SIGINT): it ends in order, with the
// exit code 128 and the signal's number, and leaves no temporary folder
// behind. At start it removes the folders that killed runs left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/tests/ScratchDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using qztest::ScratchDir;

// The program's own temporary folders in the folder ("qz-" and six letters
// or digits), but for those named.
std::vector<std::string> ProgramFolders(const fs::path& base, const std::vector<std::string>& but) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(base)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 9 && name.rfind("qz-", 0) == 0 &&
            std::find(but.begin(), but.end(), name) == but.end())
            found.push_back(name);
    }
    return found;
}

// Waits until the condition holds, at most a minute.
template <typename Condition> bool Await(Condition holds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::size_t LineCount(const fs::path& file) {
    std::ifstream in(file);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

class EndSignalTest : public ::testing::TestWithParam<int> {
protected:
    // Starts the program of the build's program folder with its own
    // temporary, configuration and registry places in the scratch folder.
    pid_t Start() {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name != "TMPDIR" && name != "TEMP" && name != "TMP" && name != "XDG_CONFIG_HOME" &&
                name != "QZ_REGISTRY_FILE" && name != "QT_QPA_PLATFORM" && name != "QZ_IDLE_ANSWERS" &&
                name != "QZ_TEST_RUN")
                env.push_back(entry);
        }
        env.push_back("TMPDIR=" + Temp().string());
        env.push_back("XDG_CONFIG_HOME=" + (fs::path(m_dir.Path()) / "config").string());
        env.push_back("QZ_REGISTRY_FILE=" + (fs::path(m_dir.Path()) / "registry.txt").string());
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("QZ_IDLE_ANSWERS=" + Idle().string());
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = (fs::path(QZ_PROGRAM_DIR) / "zentrivox").string();
        char* argv[] = {program.data(), nullptr};
        const std::string log = (fs::path(m_dir.Path()) / "output.txt").string();
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(out, 1);
            dup2(out, 2);
            execve(program.c_str(), argv, envp.data());
            _exit(127);
        }
        close(out);
        return pid;
    }

    // Waits until the program has made its temporary folder and its message
    // loop serves the input (it answers the idle signal).
    bool AwaitRunning(pid_t pid, const std::vector<std::string>& before, std::string& folder) {
        if (!Await([&] { return !ProgramFolders(Temp(), before).empty(); })) return false;
        folder = ProgramFolders(Temp(), before).front();
        // The idle signal is caught from before the folder is made.
        return Await([&] {
            if (LineCount(Idle()) > 0) return true;
            kill(pid, SIGUSR1);
            return false;
        });
    }

    std::string Output() const { return ScratchDir::Read(m_dir / "output.txt"); }
    fs::path Temp() const { return fs::path(m_dir.Path()) / "tmp"; }
    fs::path Idle() const { return fs::path(m_dir.Path()) / "idle.txt"; }

    void SetUp() override { fs::create_directories(Temp()); }

    ScratchDir m_dir;
};

TEST_P(EndSignalTest, EndsInOrderAndLeavesNoTemporaryFolder) {
    const int signal = GetParam();
    // A run that was killed left its folder, with its lock file that no
    // process holds any more; a folder without a lock file may be a live
    // older program's and stays.
    const fs::path killed = Temp() / "qz-Kild01";
    fs::create_directories(killed);
    std::ofstream(killed / "owner.lock") << "";
    std::ofstream(killed / "TEMP0001.$$$") << std::string(65536, 'x');
    const fs::path older = Temp() / "qz-Oldr01";
    fs::create_directories(older);

    const pid_t pid = Start();
    ASSERT_GT(pid, 0);
    std::string own;
    const bool running = AwaitRunning(pid, {"qz-Kild01", "qz-Oldr01"}, own);
    if (!running) kill(pid, SIGKILL);
    ASSERT_TRUE(running) << Output();
    EXPECT_FALSE(fs::exists(killed)) << "the killed run's folder was not removed at start";
    EXPECT_TRUE(fs::exists(older));
    EXPECT_TRUE(fs::exists(Temp() / own / "owner.lock"));

    ASSERT_EQ(kill(pid, signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself: " << Output();
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << Output();
    EXPECT_FALSE(fs::exists(Temp() / own)) << "the temporary folder stayed behind";
    EXPECT_TRUE(fs::exists(older));
}

std::string SignalName(const ::testing::TestParamInfo<int>& info) {
    switch (info.param) {
    case SIGTERM: return "Terminate";
    case SIGHUP: return "HangUp";
    case SIGINT: return "Interrupt";
    }
    return "Other";
}

INSTANTIATE_TEST_SUITE_P(EndSignals, EndSignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         SignalName);

} // namespace
