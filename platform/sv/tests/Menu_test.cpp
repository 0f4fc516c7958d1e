// Menus and accelerators from resource text, and the accelerator stack.
#include <gtest/gtest.h>

#include "SvTestSupport.h"

#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "platform/sv/Application.h"
#include "platform/sv/Dialog.h"
#include "platform/sv/Window.h"
#include "platform/sv/Menu.h"
#include "platform/sv/Resource.h"

namespace {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        svtest::EnsureApp();
        sv::ClearResources();
        std::string error;
        ASSERT_TRUE(sv::RegisterResources("menu 1200\n"
                                          "  item 1201 \"~New\"\n"
                                          "  item 1202 \"~Open...\"\n"
                                          "  separator\n"
                                          "  item 1220 \"E~xit\"\n"
                                          "end\n"
                                          "menu 512\n"
                                          "  item 1101 \"~File\"\n"
                                          "end\n"
                                          "accel 256\n"
                                          "  key F6 5024\n"
                                          "  key Ctrl+X 1302\n"
                                          "  key Shift+Tab 5016\n"
                                          "end\n"
                                          "accel 259\n"
                                          "  key Tab 5015\n"
                                          "  key F6 7000\n"
                                          "end\n",
                                          nullptr, &error))
            << error;
    }
    void TearDown() override { sv::ClearResources(); }
};

TEST_F(MenuTest, PopupItemsComeFromTheResourceAndCanBeChanged) {
    sv::PopupMenu file(1200);
    ASSERT_EQ(file.GetItemCount(), 4);
    EXPECT_EQ(file.GetItemId(2), 0); // the separator
    EXPECT_EQ(file.GetItemPos(1220), 3);
    EXPECT_EQ(file.GetItemText(1202), "~Open...");
    file.EnableItem(1202, false);
    EXPECT_FALSE(file.IsItemEnabled(1202));
    EXPECT_TRUE(file.IsItemEnabled(1201));
    file.InsertItem(1222, "~1:  caf\xE9.mtp", 2);
    EXPECT_EQ(file.GetItemPos(1222), 2);
    EXPECT_EQ(file.GetItemText(1222), "~1:  caf\xE9.mtp");
    file.RemoveItem(file.GetItemPos(1201));
    EXPECT_EQ(file.GetItemPos(1201), sv::kMenuItemNotFound);
    EXPECT_EQ(file.GetItemCount(), 4);
    // Check marks come and go; an item that is not there stays unchecked.
    file.CheckItem(1222);
    EXPECT_TRUE(file.IsItemChecked(1222));
    EXPECT_FALSE(file.IsItemChecked(1202));
    file.CheckItem(1222, false);
    EXPECT_FALSE(file.IsItemChecked(1222));
    file.CheckItem(4711);
    EXPECT_FALSE(file.IsItemChecked(4711));
}

TEST_F(MenuTest, ChoicesReachTheNearestHandlerUpTheMenus) {
    sv::MenuBar bar(512);
    sv::PopupMenu file(1200);
    bar.SetPopupMenu(1101, &file);
    EXPECT_EQ(bar.GetPopupMenu(1101), &file);
    std::vector<uint16_t> chosen;
    bar.SetSelectHdl([&](sv::Menu*, uint16_t id) { chosen.push_back(id); });
    file.Select(1220);
    int opened = 0;
    file.SetActivateHdl([&](sv::Menu*) { ++opened; });
    file.Activate();
    file.SetSelectHdl([&](sv::Menu*, uint16_t id) { chosen.push_back(id + 1); });
    file.Select(1201);
    EXPECT_EQ(chosen, (std::vector<uint16_t>{1220, 1202}));
    EXPECT_EQ(opened, 1);
}

TEST_F(MenuTest, KeyNames) {
    struct Case {
        const char* name;
        uint16_t code;
    } cases[] = {
        {"F6", sv::key::kF1 + 5},
        {"Ctrl+X", uint16_t(sv::key::kA + 23) | sv::key::kMod1},
        {"Shift+Tab", sv::key::kTab | sv::key::kShift},
        {"Ctrl+Shift+a", sv::key::kA | sv::key::kMod1 | sv::key::kShift},
        {"Alt+Return", sv::key::kReturn | sv::key::kMod2},
        {"PageDown", sv::key::kPageDown},
        {"Hyper+X", 0},
        {"F25", 0},
        {"Ctrl+", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sv::KeyCodeFromName(c.name), c.code) << c.name;
}

TEST_F(MenuTest, TheNewestAcceleratorAnswersFirst) {
    std::vector<uint16_t> got;
    sv::Accelerator project(256);
    sv::Accelerator dictionary(259);
    EXPECT_EQ(project.GetItemCount(), 3);
    auto record = [&](sv::Accelerator*, uint16_t id) { got.push_back(id); };
    project.SetSelectHdl(record);
    dictionary.SetSelectHdl(record);

    const sv::KeyEvent f6(sv::key::kF1 + 5);
    EXPECT_FALSE(sv::Accelerator::Dispatch(f6)); // nothing installed
    sv::Accelerator::Insert(&project);
    EXPECT_TRUE(sv::Accelerator::Dispatch(f6));
    sv::Accelerator::Insert(&dictionary);
    EXPECT_TRUE(sv::Accelerator::Dispatch(f6));
    EXPECT_TRUE(sv::Accelerator::Dispatch(sv::KeyEvent(uint16_t(sv::key::kA + 23) | sv::key::kMod1)));
    EXPECT_FALSE(sv::Accelerator::Dispatch(sv::KeyEvent(uint16_t(sv::key::kA + 23)))); // plain X types
    sv::Accelerator::Remove(&dictionary);
    EXPECT_TRUE(sv::Accelerator::Dispatch(f6));
    EXPECT_EQ(got, (std::vector<uint16_t>{5024, 7000, 1302, 5024}));
    sv::Accelerator::Remove(&project);
}

// Keys as Qt delivers them: to a window of the program they reach the
// accelerators; to a modal dialog or box that runs, they are its own.
TEST_F(MenuTest, KeysTypedIntoARunningModalDialogAreNotAccelerators) {
    std::vector<uint16_t> got;
    sv::Accelerator dictionary(259); // Tab 5015, F6 7000
    dictionary.SetSelectHdl([&](sv::Accelerator*, uint16_t id) { got.push_back(id); });
    sv::Accelerator::Insert(&dictionary);
    auto press = [](QWidget* target) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
        QApplication::sendEvent(target, &key);
    };
    sv::WorkWindow window(nullptr);
    window.Show();
    press(window.Widget());
    EXPECT_EQ(got, std::vector<uint16_t>{7000});
    sv::ModalDialog dialog(&window);
    QTimer::singleShot(0, [&] {
        press(dialog.Widget());
        dialog.EndDialog(sv::ret::kOk);
    });
    (void)dialog.Execute();
    EXPECT_EQ(got, std::vector<uint16_t>{7000}) << "the dialog's key was taken by the window below";
    sv::Accelerator::Remove(&dictionary);
}

TEST_F(MenuTest, DamagedDefinitionsAreRefused) {
    const char* bad[] = {"menu 1\n  item 0 \"x\"\nend\n", "menu 1\n  entry 2 \"x\"\nend\n",
                         "accel 1\n  key Ctrl+Hyper 3\nend\n", "accel 1\n  key F1 3\n"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(sv::RegisterResources(text, nullptr, &error)) << text;
    }
}

} // namespace
