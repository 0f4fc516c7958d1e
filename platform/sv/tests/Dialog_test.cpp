// Modeless dialogs closed by Escape or the close box.
#include <gtest/gtest.h>

#include "SvTestSupport.h"

#include "platform/sv/Application.h"
#include "platform/sv/Dialog.h"
#include "platform/sv/Window.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <string>

namespace {

class CountingDialog : public sv::Dialog {
public:
    CountingDialog() : sv::Dialog(nullptr) {}
    void CloseByUser() override {
        ++m_closes;
        Hide();
    }
    int m_closes = 0;
};

TEST(Dialog, EscapeAndTheCloseBoxReachTheModelessDialogsOwnClose) {
    svtest::EnsureApp();
    CountingDialog dialog;
    auto* widget = static_cast<QDialog*>(dialog.Widget());

    dialog.Show();
    widget->reject(); // what Escape does
    EXPECT_EQ(dialog.m_closes, 1);
    EXPECT_FALSE(dialog.IsVisible());

    dialog.Show();
    widget->close(); // the close box
    EXPECT_EQ(dialog.m_closes, 2);
    EXPECT_FALSE(dialog.IsVisible());
}

TEST(Dialog, APlainModelessDialogIsHiddenByEscape) {
    svtest::EnsureApp();
    sv::Dialog dialog(nullptr);
    dialog.Show();
    static_cast<QDialog*>(dialog.Widget())->reject();
    EXPECT_FALSE(dialog.IsVisible());
}

} // namespace

namespace {

// The window active while a dialog runs and once it has closed, for a
// modal dialog and for a message box over a frame, and for both without a
// parent (the application window then gets the keyboard back).
TEST(Dialog, ADialogHasTheKeyboardWhileItRunsAndTheFrameGetsItBack) {
    svtest::EnsureApp();
    sv::WorkWindow frame(nullptr);
    frame.SetOutputSizePixel({400, 300});
    frame.Show();
    sv::WorkWindow other(nullptr); // a window that had the keyboard last
    other.SetOutputSizePixel({200, 100});
    other.Show();
    sv::Application::SetAppWindow(&frame);
    for (bool withParent : {true, false}) {
        for (bool box : {false, true}) {
            SCOPED_TRACE(std::string(box ? "box" : "dialog") + (withParent ? " over the frame" : " alone"));
            other.Widget()->activateWindow();
            QWidget* activeWhileRunning = nullptr;
            QTimer::singleShot(0, [&] {
                // Activation arrives as window-system events: let them in.
                for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
                activeWhileRunning = QApplication::activeWindow();
                // The dialog or box running now: the one shown dialog.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->isVisible())
                        d->reject();
            });
            QWidget* dialogWidget = nullptr;
            if (box) {
                sv::MessageBoxRequest r;
                r.parent = withParent ? &frame : nullptr;
                r.text = "Message";
                (void)sv::RunMessageBox(r);
                dialogWidget = activeWhileRunning;
            } else {
                sv::ModalDialog dialog(withParent ? &frame : nullptr);
                dialogWidget = dialog.Widget();
                (void)dialog.Execute();
                EXPECT_EQ(activeWhileRunning, dialogWidget);
            }
            ASSERT_NE(activeWhileRunning, nullptr);
            EXPECT_NE(activeWhileRunning, other.Widget());
            EXPECT_NE(activeWhileRunning, frame.Widget());
            for (int i = 0; i < 3; ++i) sv::Application::Reschedule();
            EXPECT_EQ(QApplication::activeWindow(), frame.Widget());
        }
    }
    sv::Application::SetAppWindow(nullptr);
}

} // namespace
