#include "platform/os/File.h"
#include "platform/os/Module.h"
#include "platform/os/Process.h"
#include "platform/os/TempDir.h"

#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <dlfcn.h>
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
