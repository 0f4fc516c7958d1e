#include "platform/os/File.h"
#include "platform/os/Module.h"
#include "platform/os/Process.h"
#include "platform/os/TempDir.h"

#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using qztest::ScratchDir;

TEST(TempDirTest, IsPrivateAndStable) {
    std::string d = os::PrivateTempDir();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(os::PrivateTempDir(), d);
    struct stat st;
    ASSERT_EQ(stat(d.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    os::OpenResult f = os::CreateExclusive(d + "/TEMP0001.$$$");
    ASSERT_TRUE(f.Ok());
    os::CloseFile(f.handle);
    EXPECT_TRUE(os::RemoveFile(d + "/TEMP0001.$$$"));
}

TEST(TempDirTest, IsMadeWhereTheEnvironmentSaysAndRemovedAtExit) {
    ScratchDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A process of its own: its folder goes under the given TMPDIR and
        // disappears, with a file in it, when the process exits.
        close(fds[0]);
        setenv("TMPDIR", dir.Path().c_str(), 1);
        std::string d = os::PrivateTempDir();
        os::OpenResult f = os::CreateExclusive(d + "/left.$$$");
        if (f.Ok()) os::CloseFile(f.handle);
        ssize_t n = write(fds[1], d.data(), d.size());
        close(fds[1]);
        std::exit(n == static_cast<ssize_t>(d.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string made;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) made.append(buf, n);
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (made.rfind(dir.Path() + "/", 0) != 0)
        GTEST_SKIP() << "the folder was made before the test started";
    EXPECT_FALSE(os::PathExists(made));
}

// Run as a process of its own by StartFolderOwner (skipped otherwise):
// makes its private folder, says where on descriptor 3 and waits until
// descriptor 4 closes, then ends normally.
TEST(TempDirOwner, Serve) {
    if (std::getenv("QZ_TEMP_OWNER") == nullptr) GTEST_SKIP() << "the folder owner of another test";
    const std::string d = os::PrivateTempDir();
    ASSERT_EQ(write(3, d.data(), d.size()), static_cast<ssize_t>(d.size()));
    close(3);
    char c;
    while (read(4, &c, 1) > 0) {}
}

// A process of its own (this test program, running the test above) that
// makes its private folder under `base`; `folder` says where, and the
// process ends when `hold` is closed. -1 when it could not start.
pid_t StartFolderOwner(const std::string& base, std::string& folder, int& hold) {
    int say[2], wait[2];
    if (pipe2(say, O_CLOEXEC) != 0 || pipe2(wait, O_CLOEXEC) != 0) return -1;
    // Everything the child needs is made before the fork.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
    env.push_back("TMPDIR=" + base);
    env.push_back("QZ_TEMP_OWNER=1");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char exe[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=TempDirOwner.Serve";
    char* argv[] = {exe, filter, nullptr};
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(say[1], 3);
        dup2(wait[0], 4);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execve(exe, argv, envp.data());
        _exit(127);
    }
    close(quiet);
    close(say[1]);
    close(wait[0]);
    folder.clear();
    char buf[512];
    for (ssize_t n; (n = read(say[0], buf, sizeof buf)) > 0;) folder.append(buf, size_t(n));
    close(say[0]);
    hold = wait[1];
    return pid;
}

// A folder that a process of the program left behind when it was killed is
// removed at a later start; the folder of a process that lives, and
// whatever is not plainly such a folder, stays.
TEST(TempDirTest, AbandonedFoldersAreRemovedAndNothingElse) {
    ScratchDir base;
    ScratchDir outside;
    const std::string keep = outside.Write("keep.txt", "mine");
    namespace fs = std::filesystem;

    std::string living, killed;
    int holdLiving = -1, holdKilled = -1;
    const pid_t livingPid = StartFolderOwner(base.Path(), living, holdLiving);
    const pid_t killedPid = StartFolderOwner(base.Path(), killed, holdKilled);
    ASSERT_GT(livingPid, 0);
    ASSERT_GT(killedPid, 0);
    ASSERT_EQ(living.rfind(base.Path() + "/", 0), 0u) << living;
    ASSERT_EQ(killed.rfind(base.Path() + "/", 0), 0u) << killed;
    // The killed process ends without its exit: its folder, with a file and
    // a link to a file outside it, stays behind.
    base.Write(fs::path(killed).filename().string() + "/left.$$$", std::string(4096, 'x'));
    fs::create_symlink(keep, fs::path(killed) / "link");
    ASSERT_EQ(kill(killedPid, SIGKILL), 0);
    ASSERT_EQ(waitpid(killedPid, nullptr, 0), killedPid);
    close(holdKilled);
    ASSERT_TRUE(fs::exists(killed));

    // What is not an abandoned folder of the program's.
    const std::string noLock = base / "qz-NoLck1";
    fs::create_directory(noLock);
    const std::string otherName = base / "qz-test-AbCdEf";
    fs::create_directory(otherName);
    base.Write("qz-test-AbCdEf/owner.lock", "");
    base.Write("qz-File01", "a file");
    const std::string link = base / "qz-Link01";
    fs::create_directory_symlink(outside.Path(), link);
    outside.Write("owner.lock", "");
    std::string foreign;
    if (geteuid() == 0) {
        foreign = base / "qz-Other1";
        fs::create_directory(foreign);
        base.Write("qz-Other1/owner.lock", "");
        ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
    }

    const std::vector<std::string> removed = os::RemoveAbandonedTempDirsIn(base.Path());
    EXPECT_EQ(removed, std::vector<std::string>{killed});
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_EQ(ScratchDir::Read(keep), "mine");
    for (const std::string& stays : {living, noLock, otherName, base / "qz-File01", link, outside.Path()})
        EXPECT_TRUE(fs::exists(fs::symlink_status(stays))) << stays;
    if (!foreign.empty()) {
        EXPECT_TRUE(fs::exists(foreign));
    }

    // The living process ends normally and takes its folder with it.
    close(holdLiving);
    int status = 0;
    ASSERT_EQ(waitpid(livingPid, &status, 0), livingPid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(fs::exists(living));
    EXPECT_TRUE(os::RemoveAbandonedTempDirsIn(base.Path()).empty());
}

TEST(ModuleTest, LoadsOnlyByAbsolutePath) {
    std::string error;
    EXPECT_EQ(os::LoadModule("libc.so.6", &error), nullptr);
    EXPECT_NE(error.find("absolute"), std::string::npos);
    error.clear();
    EXPECT_EQ(os::LoadModule("/nonexistent/libnothing.so", &error), nullptr);
    EXPECT_FALSE(error.empty());

    // The C library the test runs on, found by the address of one of its functions.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&strlen), &info), 0);
    ASSERT_EQ(info.dli_fname[0], '/');
    os::ModuleHandle m = os::LoadModule(info.dli_fname, &error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_NE(os::ModuleSymbol(m, "strlen"), nullptr);
    EXPECT_EQ(os::ModuleSymbol(m, "no_such_entry_point"), nullptr);
    os::UnloadModule(m);
}

TEST(ProcessTest, PassesArgumentsWithoutAShell) {
    ScratchDir dir;
    std::string src = dir.Write("a b;echo x.txt", "payload");
    std::string dst = dir / "copy $(true).txt";
    pid_t pid = os::StartProcess({"cp", src, dst});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(os::WaitProcess(pid), 0);
    EXPECT_EQ(ScratchDir::Read(dst), "payload");

    struct Case {
        std::vector<std::string> argv;
        int exitCode; // -2: the start fails
    } cases[] = {
        {{"false"}, 1},
        {{"true"}, 0},
        {{}, -2},
        {{"no-such-program-of-ours"}, -2},
    };
    for (const Case& c : cases) {
        pid_t p = os::StartProcess(c.argv);
        if (c.exitCode == -2) {
            EXPECT_EQ(p, -1);
        } else {
            ASSERT_GT(p, 0);
            EXPECT_EQ(os::WaitProcess(p), c.exitCode);
        }
    }
    EXPECT_EQ(os::WaitProcess(-1), -1);
}

TEST(ProcessTest, AQuestionAskedInAChildCannotEndTheAskingProcess) {
    // A library that aborts, crashes or hangs in the child leaves this
    // process running and answers no; only a child that returns true
    // answers yes. The hanging child is killed at the time limit.
    struct Case {
        const char* name;
        std::function<bool()> question;
        int timeoutMs;
        bool answer;
    } cases[] = {
        {"yes", [] { return true; }, 60000, true},
        {"no", [] { return false; }, 60000, false},
        {"abort", []() -> bool { std::abort(); }, 60000, false},
        {"crash", []() -> bool { std::raise(SIGSEGV); return true; }, 60000, false},
        {"hang", []() -> bool { for (;;) pause(); }, 200, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::AnswerInChildProcess(c.question, c.timeoutMs), c.answer) << c.name;
}

// Asked without waiting, the question gives no answer while the child still
// thinks (it waits here for a byte the test has not written yet), then the
// child's answer; a child still thinking when the question goes is killed
// and reaped.
TEST(ProcessTest, AQuestionAskedWithoutWaitingAnswersWhenTheChildHas) {
    for (const bool yes : {true, false}) {
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        {
            os::ChildQuestion asked(
                [&] {
                    char c = 0;
                    return read(go[0], &c, 1) == 1 && (c == 'y') == yes;
                },
                60000);
            EXPECT_FALSE(asked.HasAnswer());
            EXPECT_FALSE(asked.Answer());
            ASSERT_EQ(write(go[1], "y", 1), 1);
            bool answered = false;
            for (int i = 0; i < 6000 && !answered; ++i) {
                answered = asked.HasAnswer();
                if (!answered) usleep(5000);
            }
            ASSERT_TRUE(answered) << "the child never answered";
            EXPECT_EQ(asked.Answer(), yes);
        }
        close(go[0]);
        close(go[1]);
    }
    // A child that would think for ever goes with its question (a
    // destructor that waited for it would never return).
    {
        os::ChildQuestion asked([]() -> bool { for (;;) pause(); }, 60000);
        EXPECT_FALSE(asked.HasAnswer());
    }
}

} // namespace
