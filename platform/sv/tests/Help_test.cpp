// F1 through the window layer's key handling: the window that gets the key
// asks for its page, or its parent does; help buttons without a handler of
// their own ask their dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QWidget>

#include <vector>

#include "SvTestSupport.h"

#include "platform/sv/Application.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Dialog.h"
#include "platform/sv/HelpBrowser.h"
#include "platform/os/tests/ScratchDir.h"

namespace {

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        svtest::EnsureApp();
        sv::Application::SetHelpHdl([this](int32_t id) { m_shown.push_back(id); });
    }
    void TearDown() override { sv::Application::SetHelpHdl(nullptr); }

    // A key pressed while the window has the keyboard: Qt hands it to the
    // window's widget through the application, as the screen does.
    static bool Press(sv::Window& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(window.Widget(), &press);
        return press.isAccepted();
    }

    std::vector<int32_t> m_shown;
};

TEST_F(HelpTest, F1ShowsThePageOfTheWindowWithTheKeyOrOfItsNearestParent) {
    sv::Dialog outer(nullptr);
    outer.SetHelpId(3);
    sv::Dialog inner(&outer); // no page of its own
    sv::Edit edit(&inner, 0);
    sv::ListBox list(&inner, 0);
    list.SetHelpId(9);
    sv::Dialog alone(nullptr);
    sv::Edit lonely(&alone, 0);

    const struct {
        sv::Window* window;
        int32_t shown;
    } cases[] = {
        {&list, 9},
        {&edit, 3},
        {&inner, 3},
        {&lonely, sv::Window::kNoHelpId}, // no page anywhere: the contents
    };
    for (const auto& c : cases) {
        m_shown.clear();
        Press(*c.window, Qt::Key_F1);
        EXPECT_EQ(m_shown, std::vector<int32_t>{c.shown});
    }
    // Other keys, and F1 with a modifier, are no help request.
    m_shown.clear();
    Press(edit, Qt::Key_F2);
    Press(edit, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(m_shown.empty());
}

TEST_F(HelpTest, AHelpButtonWithoutAHandlerShowsItsDialogsPage) {
    sv::Dialog dialog(nullptr);
    dialog.SetHelpId(2);
    sv::HelpButton help(&dialog, 0);
    help.Click();
    EXPECT_EQ(m_shown, std::vector<int32_t>{2});
    // A handler of its own replaces that.
    int clicks = 0;
    help.SetClickHdl([&](sv::Window*) { ++clicks; });
    help.Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(m_shown.size(), 1u);
}

} // namespace

namespace {

// The help window closes on Escape and on Ctrl+W, pressed in its page or on
// the window itself: without a window manager it has no title bar to close
// it by. Other keys leave it open.
TEST(HelpWindowTest, EscapeAndCtrlWCloseIt) {
    svtest::EnsureApp();
    qztest::ScratchDir dir;
    const std::string page = dir.Write("page.html", "<html><head><title>Page</title></head><body>Text</body></html>");
    sv::HelpBrowser help;
    QTextBrowser* browser = help.Widget()->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    const struct {
        const char* name;
        QWidget* target;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {
        {"Escape in the page", browser, Qt::Key_Escape, Qt::NoModifier, true},
        {"Ctrl+W in the page", browser, Qt::Key_W, Qt::ControlModifier, true},
        {"Escape on the window", help.Widget(), Qt::Key_Escape, Qt::NoModifier, true},
        {"W alone", browser, Qt::Key_W, Qt::NoModifier, false},
        {"Ctrl+C", browser, Qt::Key_C, Qt::ControlModifier, false},
        {"Shift+Escape", browser, Qt::Key_Escape, Qt::ShiftModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(help.ShowPage(page, ""));
        ASSERT_TRUE(help.Widget()->isVisible());
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(c.target, &press);
        EXPECT_EQ(help.Widget()->isVisible(), !c.closes);
    }
    // Closed, it shows a page again when asked.
    ASSERT_TRUE(help.ShowPage(page, ""));
    EXPECT_TRUE(help.Widget()->isVisible());
    EXPECT_EQ(help.GetPageTitle(), "Page");
}

} // namespace
