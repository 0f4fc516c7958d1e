// Menus and accelerators from resource text, and the accelerator stack.
#include <gtest/gtest.h>

#include "SvTestSupport.h"

#include <vector>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QTimer>

#include "platform/sv/Application.h"
#include "platform/sv/Dialog.h"
#include "platform/sv/Window.h"
#include "platform/sv/Menu.h"
#include "platform/sv/Resource.h"

namespace {

// Checks that menus and key tables are built from resource text, that a choice made in a popup can
// travel to the bar above it, and that a key goes to the newest installed accelerator that knows
// it. The fixture registers one set of definitions before each test and clears it afterwards.
// Menus are driven by direct calls and read back through their Qt actions too; keys go in through
// Dispatch or as Qt key events sent to widgets. Installed accelerators are shared by the whole
// process, so a test that inserts one removes it before it ends.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        svtest::EnsureApp();
        sv::ClearResources();
        std::string error;
        // F6 stands in both table 256 (5024) and table 259 (7000), so the id that arrives tells
        // which table answered. Ctrl+X is in 256 alone, which lets a test watch a key fall through
        // the newer table.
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
                                          "end\n"
                                          "accel 257\n"
                                          "  standard Copy 1303\n"
                                          "  standard Save 1204\n"
                                          "end\n",
                                          nullptr, &error))
            << error;
    }
    void TearDown() override { sv::ClearResources(); }
};

TEST_F(MenuTest, PopupItemsComeFromTheResourceAndCanBeChanged) {
    sv::PopupMenu file(1200);
    // The separator counts as an item and takes a position: three entries and one separator make
    // four.
    ASSERT_EQ(file.GetItemCount(), 4);
    EXPECT_EQ(file.GetItemId(2), 0); // the separator
    EXPECT_EQ(file.GetItemPos(1220), 3);
    EXPECT_EQ(file.GetItemText(1202), "~Open...");
    file.EnableItem(1202, false);
    EXPECT_FALSE(file.IsItemEnabled(1202));
    EXPECT_TRUE(file.IsItemEnabled(1201));
    // Going in at position 2 pushes the separator to 3 and item 1220 to 4. The menu then has five
    // items, and removing 1201 below brings it back to four.
    file.InsertItem(1222, "~1:  caf\xE9.mtp", 2);
    EXPECT_EQ(file.GetItemPos(1222), 2);
    EXPECT_EQ(file.GetItemText(1222), "~1:  caf\xE9.mtp");
    // RemoveItem takes a position, not an id, so the id is looked up first.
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
    // The popup has no select handler yet, so the choice climbs to the bar's handler, which
    // records 1220.
    file.Select(1220);
    int opened = 0;
    file.SetActivateHdl([&](sv::Menu*) { ++opened; });
    file.Activate();
    // Adding 1 marks which handler ran: 1201 is recorded as 1202. Had the bar been told as well, a
    // plain 1201 would also be in the list.
    file.SetSelectHdl([&](sv::Menu*, uint16_t id) { chosen.push_back(id + 1); });
    file.Select(1201);
    EXPECT_EQ(chosen, (std::vector<uint16_t>{1220, 1202}));
    EXPECT_EQ(opened, 1);
}

TEST_F(MenuTest, KeyNames) {
    // Letters and function keys are numbered in a row, so F6 is kF1 + 5 and X is kA + 23. A small
    // letter gives the same code as a capital. Code 0 means the name was refused: an unknown
    // modifier, an unknown key, or a modifier with no key after it.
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

// F6 is sent with no table, with one, with both, and with one again; the recorded ids show which
// table took it each time.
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
    // The dictionary table has no Ctrl+X, so the search goes on to the older project table, which
    // answers 1302.
    EXPECT_TRUE(sv::Accelerator::Dispatch(sv::KeyEvent(uint16_t(sv::key::kA + 23) | sv::key::kMod1)));
    EXPECT_FALSE(sv::Accelerator::Dispatch(sv::KeyEvent(uint16_t(sv::key::kA + 23)))); // plain X types
    sv::Accelerator::Remove(&dictionary);
    EXPECT_TRUE(sv::Accelerator::Dispatch(f6));
    // 5024 from project alone, 7000 once dictionary lies above it, 1302 fallen through, and 5024
    // again after dictionary is removed. The two refused keys leave no entry.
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
    // This press shows that the table is live, so an unchanged list after the dialog means the key
    // was kept from it.
    press(window.Widget());
    EXPECT_EQ(got, std::vector<uint16_t>{7000});
    sv::ModalDialog dialog(&window);
    // Execute does not return until the dialog ends, so the key press has to be queued beforehand.
    // The zero timer fires inside the dialog's own loop, presses F6 there and then ends the
    // dialog, without which Execute would go on waiting.
    QTimer::singleShot(0, [&] {
        press(dialog.Widget());
        dialog.EndDialog(sv::ret::kOk);
    });
    (void)dialog.Execute();
    EXPECT_EQ(got, std::vector<uint16_t>{7000}) << "the dialog's key was taken by the window below";
    sv::Accelerator::Remove(&dictionary);
}

// An item shows its key in the menu's column of keys; its text stays its
// own, also when the text changes.
TEST_F(MenuTest, AnItemShowsItsKeyBesideItsText) {
    sv::PopupMenu file(1200);
    const uint16_t ctrlN = sv::KeyCodeFromName("Ctrl+N");
    file.SetItemKey(1201, ctrlN);
    EXPECT_EQ(file.GetItemKey(1201), ctrlN);
    EXPECT_EQ(file.GetItemKey(1202), 0);
    EXPECT_EQ(file.GetItemText(1201), "~New");
    // The pointer is kept over the changes below, so they must update this same action and not put
    // a new one in its place.
    const QAction* action = static_cast<QMenu*>(file.QtMenu())->actions().at(0);
    // Qt marks the mnemonic with "&" where the program uses "~", and shows whatever follows the
    // tab in the key column. GetItemText must return neither of these Qt forms.
    EXPECT_EQ(action->text(), QString("&New\tCtrl+N"));
    file.SetItemText(1201, "~New Project...");
    EXPECT_EQ(action->text(), QString("&New Project...\tCtrl+N"));
    EXPECT_EQ(file.GetItemText(1201), "~New Project...");
    // Key code 0 takes the key away, and the tab goes with it.
    file.SetItemKey(1201, 0);
    EXPECT_EQ(action->text(), QString("&New Project..."));
    struct TCase {
        const char* name;
        const char* shown;
    };
    // The shown names are not always those the resource text uses: "Delete" is read but "Del" is
    // shown.
    for (const TCase& c : {TCase{"Ctrl+S", "Ctrl+S"}, TCase{"Ctrl+Shift+S", "Ctrl+Shift+S"}, TCase{"F3", "F3"},
                           TCase{"Shift+Delete", "Shift+Del"}, TCase{"Alt+Return", "Alt+Return"}})
        EXPECT_EQ(sv::KeyCodeText(sv::KeyCodeFromName(c.name)), c.shown) << c.name;
}

// A standard key by name: the accelerator gets the platform's keys of it.
TEST_F(MenuTest, StandardKeysAreThePlatforms) {
    EXPECT_TRUE(sv::IsStandardKeyName("Copy"));
    EXPECT_TRUE(sv::IsStandardKeyName("FindNext"));
    EXPECT_FALSE(sv::IsStandardKeyName("Snip"));
    const std::vector<uint16_t> copy = sv::StandardKeyCodes("Copy");
    ASSERT_FALSE(copy.empty());
    // A platform may have several keys for one action, so just the first is fixed here, and the
    // table below is asked for at least two entries, not exactly two.
    EXPECT_EQ(copy.front(), sv::KeyCodeFromName("Ctrl+C"));
    EXPECT_TRUE(sv::StandardKeyCodes("Snip").empty());
    sv::Accelerator keys(257);
    ASSERT_GE(keys.GetItemCount(), 2);
    EXPECT_EQ(keys.GetKeyCode(0), sv::KeyCodeFromName("Ctrl+C"));
    EXPECT_EQ(keys.GetItemId(0), 1303);
    // The Save entry comes after however many keys Copy has, so it is searched for and not
    // expected at a set index.
    bool save = false;
    for (uint16_t i = 0; i < keys.GetItemCount(); ++i)
        save = save || (keys.GetKeyCode(i) == sv::KeyCodeFromName("Ctrl+S") && keys.GetItemId(i) == 1204);
    EXPECT_TRUE(save);
    // The Save key found above is still in the table, so index 0 names another entry after the
    // removal.
    keys.RemoveKey(sv::KeyCodeFromName("Ctrl+C"));
    EXPECT_NE(keys.GetKeyCode(0), sv::KeyCodeFromName("Ctrl+C"));
}

// A table that yields to fields leaves a field's editing keys to it, and a
// table bound to a window takes keys only inside that window; a window's
// own table above it still takes its keys.
TEST_F(MenuTest, MenuKeysLeaveAFieldItsEditingKeys) {
    std::vector<uint16_t> got;
    auto record = [&](sv::Accelerator*, uint16_t id) { got.push_back(id); };
    sv::WorkWindow window(nullptr);
    window.Show();
    sv::WorkWindow other(nullptr);
    other.Show();
    // Built without a resource id, this table starts with no keys and gets them by InsertItem.
    sv::Accelerator menuKeys;
    menuKeys.InsertItem(1303, sv::KeyCodeFromName("Ctrl+C"));
    menuKeys.InsertItem(1204, sv::KeyCodeFromName("Ctrl+S"));
    menuKeys.SetYieldsToFields(true);
    menuKeys.SetWindow(&window);
    menuKeys.SetSelectHdl(record);
    sv::Accelerator::Insert(&menuKeys);
    // Both child widgets belong to the window's widget, which deletes them.
    auto* field = new QLineEdit(window.Widget());
    field->setText("word");
    field->show();
    auto* plain = new QWidget(window.Widget());
    plain->setFocusPolicy(Qt::StrongFocus);
    plain->show();
    // Qt gives a widget the keyboard focus only while its window is active, and the cases below
    // depend on the focus.
    window.Widget()->activateWindow();
    auto press = [](QWidget* target, int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(target, &e);
    };
    // Focus and target are separate because both matter. Ctrl+C in the field stays with the field,
    // while Ctrl+S, which a line edit does not use, still gives 1204. In the last case the focus
    // is in the bound window but the key goes to the other one, and the table must not take it.
    struct TCase {
        const char* what;
        QWidget* focus;
        QWidget* target;
        int key;
        std::vector<uint16_t> expected;
    };
    const TCase cases[] = {
        {"Ctrl+C in a plain widget", plain, plain, Qt::Key_C, {1303}},
        {"Ctrl+C in a field: the field's own", field, field, Qt::Key_C, {}},
        {"Ctrl+S in a field: the field has no use for it", field, field, Qt::Key_S, {1204}},
        {"Ctrl+S to another window", plain, other.Widget(), Qt::Key_S, {}},
    };
    for (const TCase& c : cases) {
        got.clear();
        c.focus->setFocus();
        press(c.target, c.key);
        EXPECT_EQ(got, c.expected) << c.what;
    }
    // A window's own table, installed later, answers first.
    sv::Accelerator own;
    // This table has the same Ctrl+C but is neither bound to a window nor yielding. Getting 5005
    // alone shows that the older table's 1303 was not sent too.
    own.InsertItem(5005, sv::KeyCodeFromName("Ctrl+C"));
    own.SetSelectHdl(record);
    sv::Accelerator::Insert(&own);
    got.clear();
    plain->setFocus();
    press(plain, Qt::Key_C);
    EXPECT_EQ(got, std::vector<uint16_t>{5005});
    sv::Accelerator::Remove(&own);
    sv::Accelerator::Remove(&menuKeys);
}

TEST_F(MenuTest, DamagedDefinitionsAreRefused) {
    // One fault each, in order: item id 0, which is what a separator reports; an unknown entry
    // word; an unknown modifier; a table without its "end"; an unknown standard key; and a
    // standard key without an id.
    const char* bad[] = {"menu 1\n  item 0 \"x\"\nend\n", "menu 1\n  entry 2 \"x\"\nend\n",
                         "accel 1\n  key Ctrl+Hyper 3\nend\n", "accel 1\n  key F1 3\n",
                         "accel 1\n  standard Snip 3\nend\n", "accel 1\n  standard Copy\nend\n"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(sv::RegisterResources(text, nullptr, &error)) << text;
    }
}

} // namespace
