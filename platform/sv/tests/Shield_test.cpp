// A failure thrown by the program's code from Qt's side (a handler of a key,
// a click, a timer, or any event) abandons that one action, is reported
// once, and leaves the application running.
#include <gtest/gtest.h>

#include "SvTestSupport.h"

#include "platform/sv/Application.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Dialog.h"
#include "platform/sv/Shield.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
}

void Record(const std::bad_alloc& failure) { Reports().emplace_back(failure.what()); }

class FailingDialog : public sv::Dialog {
public:
    FailingDialog() : sv::Dialog(nullptr) {}
    void KeyInput(const sv::KeyEvent&) override { throw std::bad_alloc(); }
};

// An object of the program's own whose events fail without a shield of
// their own: the application's guard catches them.
class FailingObject : public QObject {
public:
    bool event(QEvent*) override { throw std::bad_alloc(); }
};

class ShieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        svtest::EnsureApp();
        Reports().clear();
        sv::SetFailureReporter(&Record);
    }
    void TearDown() override { sv::SetFailureReporter(nullptr); }
};

TEST_F(ShieldTest, AFailingHandlerIsReportedOnceAndTheApplicationGoesOn) {
    FailingDialog dialog;
    sv::PushButton button(&dialog, 0);
    int clicks = 0;
    button.SetClickHdl([&](sv::Window*) {
        ++clicks;
        throw std::bad_alloc();
    });
    sv::Timer timer;
    timer.SetTimeoutHdl([] { throw std::bad_alloc(); });
    FailingObject object;

    struct Case {
        const char* what;
        std::function<void()> send;
    } const cases[] = {
        {"a key",
         [&] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
             QApplication::sendEvent(dialog.Widget(), &key);
         }},
        {"a click", [&] { static_cast<QAbstractButton*>(button.Widget())->click(); }},
        {"a timer", [&] { timer.SetTimeout(0), timer.Start(); }},
        {"any event", [&] {
             QEvent event(QEvent::User);
             QApplication::sendEvent(&object, &event);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reports().clear();
        c.send();
        // A timer's time-out comes with the loop: wait for it, boundedly.
        for (int i = 0; i < 1000 && Reports().empty(); ++i)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        timer.Stop();
        ASSERT_EQ(Reports().size(), 1u);
        EXPECT_EQ(Reports()[0], std::bad_alloc().what());
    }
    EXPECT_EQ(clicks, 1);
    // The application still answers.
    dialog.Show();
    EXPECT_TRUE(dialog.IsVisible());
}

TEST_F(ShieldTest, ShieldedAnswersWhetherTheActionRanThrough) {
    bool ran = false;
    EXPECT_TRUE(sv::Shielded([&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(sv::Shielded([] { throw std::bad_alloc(); }));
    EXPECT_EQ(Reports().size(), 1u);
    // Without a reporter the failure is dropped quietly.
    sv::SetFailureReporter(nullptr);
    EXPECT_FALSE(sv::Shielded([] { throw std::bad_alloc(); }));
    EXPECT_EQ(Reports().size(), 1u);
}

} // namespace
