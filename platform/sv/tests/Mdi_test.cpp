// The work window with document windows and a menu bar.
#include <gtest/gtest.h>

#include "SvTestSupport.h"

#include "platform/sv/Application.h"
#include "platform/sv/Mdi.h"
#include "platform/sv/Menu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(Mdi, DocumentWindowsLiveInTheWorkWindow) {
    svtest::EnsureApp();
    sv::MdiWorkWindow frame;
    frame.SetOutputSizePixel({800, 600});
    sv::MenuBar bar;
    bar.InsertItem(1101, "~File");
    frame.SetMenuBar(&bar);
    frame.Show();
    {
        sv::MdiChildWindow a(&frame);
        sv::MdiChildWindow b(&frame);
        a.SetText("Untitled 1");
        b.SetText("caf\xE9.mtp");
        a.Show();
        b.Show();
        EXPECT_EQ(frame.GetChildren().size(), 2u);
        a.ToTop();
        EXPECT_EQ(frame.GetActiveChild(), &a);
        b.ToTop();
        EXPECT_EQ(frame.GetActiveChild(), &b);
        EXPECT_EQ(b.GetText(), "caf\xE9.mtp");
        b.SetPosSizePixel({20, 30}, {300, 200});
        EXPECT_EQ(b.GetPosPixel(), (sv::Point{20, 30}));
        EXPECT_EQ(b.GetOutputSizePixel(), (sv::Size{300, 200}));
        frame.Tile();
    }
    EXPECT_TRUE(frame.GetChildren().empty());
    frame.SetMenuBar(nullptr);
}

// A document window that records its activations.
class RecordingChild : public sv::MdiChildWindow {
public:
    RecordingChild(sv::MdiWorkWindow* frame, std::vector<std::string>& log, std::string name)
        : sv::MdiChildWindow(frame), m_log(log), m_name(std::move(name)) {}
    void Activate() override { m_log.push_back("activate " + m_name); }
    void Deactivate() override { m_log.push_back("deactivate " + m_name); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST(Mdi, DocumentWindowsAreActivatedAsTheAreaSwitches) {
    svtest::EnsureApp();
    sv::MdiWorkWindow frame;
    frame.SetOutputSizePixel({800, 600});
    frame.Show();
    std::vector<std::string> log;
    auto a = std::make_unique<RecordingChild>(&frame, log, "a");
    auto b = std::make_unique<RecordingChild>(&frame, log, "b");
    a->Show();
    b->Show();
    a->ToTop();
    sv::Application::Reschedule();
    log.clear();
    b->ToTop();
    sv::Application::Reschedule();
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate a", "activate b"}));
    // The active window going away hands over without touching it.
    log.clear();
    b.reset();
    sv::Application::Reschedule();
    EXPECT_EQ(frame.GetActiveChild(), a.get());
    EXPECT_EQ(log, (std::vector<std::string>{"activate a"}));
    a.reset();
    sv::Application::Reschedule();
}

TEST(Mdi, IconsLineUpAlongTheBottom) {
    svtest::EnsureApp();
    sv::MdiWorkWindow frame;
    frame.SetOutputSizePixel({800, 600});
    frame.Show();
    sv::MdiChildWindow a(&frame), b(&frame), c(&frame);
    for (sv::MdiChildWindow* w : {&a, &b, &c}) {
        w->Show();
        w->SetPosSizePixel({100, 100}, {300, 200});
    }
    a.Minimize();
    b.Minimize();
    sv::Application::Reschedule();
    EXPECT_TRUE(a.IsMinimized());
    EXPECT_FALSE(c.IsMinimized());
    frame.ArrangeIcons();
    const int bottom = frame.GetAreaSize().height;
    EXPECT_EQ(a.GetPosPixel().x, 0);
    EXPECT_GT(b.GetPosPixel().x, a.GetPosPixel().x);
    EXPECT_EQ(a.GetPosPixel().y, b.GetPosPixel().y);
    EXPECT_GT(a.GetPosPixel().y, bottom / 2);
    EXPECT_LT(a.GetPosPixel().y, bottom);
    // A window that is no icon stays where it is.
    EXPECT_EQ(c.GetPosPixel(), (sv::Point{100, 100}));
    a.Restore();
    EXPECT_FALSE(a.IsMinimized());
}

// A document window that counts the requests to close it.
class ClosingChild : public sv::MdiChildWindow {
public:
    using sv::MdiChildWindow::MdiChildWindow;
    void CloseRequested() override { ++requests; }
    int requests = 0;
};

// The frame's close button and the close key of its own menu (Ctrl+W on
// this platform) reach the window as a request; the frame does not hide it
// by itself, so a window that declines stays open and listed.
TEST(Mdi, TheFrameAsksTheWindowToCloseInsteadOfHidingIt) {
    svtest::EnsureApp();
    sv::MdiWorkWindow frame;
    frame.SetOutputSizePixel({800, 600});
    frame.Show();
    ClosingChild child(&frame);
    child.Show();
    child.ToTop();
    QMdiSubWindow* sub = frame.Area()->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    QAction* closeItem = nullptr;
    for (QAction* action : sub->systemMenu()->actions())
        if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
            closeItem = action;
    ASSERT_NE(closeItem, nullptr) << "the frame's menu has no Ctrl+W item";
    const struct {
        const char* how;
        std::function<void()> ask;
    } kWays[] = {
        {"close button", [sub] { sub->close(); }},
        {"Ctrl+W", [closeItem] { closeItem->trigger(); }},
    };
    int expected = 0;
    for (const auto& way : kWays) {
        way.ask();
        // The request comes from the event loop, once the event is handled.
        EXPECT_EQ(child.requests, expected) << way.how;
        sv::Application::Reschedule();
        EXPECT_EQ(child.requests, ++expected) << way.how;
        EXPECT_TRUE(child.IsVisible()) << way.how;
        EXPECT_EQ(frame.GetChildren().size(), 1u) << way.how;
    }
}

// A window that deletes itself when asked takes its frame with it.
TEST(Mdi, AWindowMayDeleteItselfWhenAskedToClose) {
    svtest::EnsureApp();
    sv::MdiWorkWindow frame;
    frame.SetOutputSizePixel({800, 600});
    frame.Show();
    class SelfDeleting : public sv::MdiChildWindow {
    public:
        using sv::MdiChildWindow::MdiChildWindow;
        void CloseRequested() override { delete this; }
    };
    auto* child = new SelfDeleting(&frame);
    child->Show();
    frame.Area()->subWindowList().value(0)->close();
    sv::Application::Reschedule();
    EXPECT_TRUE(frame.GetChildren().empty());
    EXPECT_TRUE(frame.Area()->subWindowList().isEmpty());
}

} // namespace
