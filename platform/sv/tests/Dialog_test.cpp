// Modeless dialogs closed by Escape or the close box.
#include <gtest/gtest.h>

#include "SvTestSupport.h"

#include "platform/sv/Dialog.h"

#include <QDialog>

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
