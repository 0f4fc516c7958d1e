// The journeys' idle signal: each SIGUSR1 is answered with a line once the
// work that was waiting when it came has been done.
#include <gtest/gtest.h>

#include "SvTestSupport.h"

#include "platform/sv/IdleAnswer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Work in steps: each step asks for the next, as a handler that leads to
// more work does (by a posted event, or by a zero timer as the long work of
// the program's progress dialogs does), or the work runs in one go and lets
// events through between its steps; each step notes whether the answer was
// already written.
enum class EWork { kPosted, kTimer, kInOneGo };

class Steps : public QObject {
public:
    std::filesystem::path answers;
    size_t request = 0;
    EWork how = EWork::kPosted;
    int done = 0;
    int wanted = 0;
    bool answeredEarly = false;
    void Next() {
        switch (how) {
        case EWork::kTimer:
            QTimer::singleShot(0, this, [this] { Step(); });
            break;
        case EWork::kPosted:
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
            break;
        case EWork::kInOneGo:
            QTimer::singleShot(0, this, [this] {
                while (done < wanted) {
                    Step();
                    QCoreApplication::processEvents();
                }
            });
            break;
        }
    }
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        Step();
        return true;
    }

private:
    void Step() {
        answeredEarly = answeredEarly || Lines(answers).size() >= request;
        if (++done < wanted && how != EWork::kInOneGo)
            Next();
    }
};

// Runs the message loop until the file holds `count` lines (at most 30 s).
bool AwaitAnswers(const std::filesystem::path& file, size_t count) {
    QEventLoop loop;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (Lines(file).size() >= count)
            loop.quit();
    });
    look.start();
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return Lines(file).size() >= count;
}

TEST(IdleAnswer, EachRequestIsAnsweredOnceThePendingWorkIsDone) {
    svtest::EnsureApp();
    const auto folder = std::filesystem::temp_directory_path() /
                        ("qz-idle-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "answers.txt";
    ASSERT_TRUE(sv::AnswerIdleRequests(file.string()));
    EXPECT_FALSE(sv::AnswerIdleRequests(file.string())) << "a second call installs nothing";

    size_t request = 0;
    for (const EWork how : {EWork::kPosted, EWork::kTimer, EWork::kInOneGo, EWork::kPosted}) {
        SCOPED_TRACE(int(how));
        ++request;
        Steps steps;
        steps.answers = file;
        steps.request = request;
        steps.how = how;
        steps.wanted = 50;
        steps.Next();
        ASSERT_EQ(raise(SIGUSR1), 0);
        ASSERT_TRUE(AwaitAnswers(file, request)) << "no answer to request " << request;
        EXPECT_EQ(steps.done, steps.wanted);
        EXPECT_FALSE(steps.answeredEarly) << "answered before the pending work was done";
        EXPECT_EQ(Lines(file), std::vector<std::string>(request, "idle"));
    }
    std::filesystem::remove_all(folder);
}

} // namespace
