// The dictionary window over the English and Spanish dictionaries of the
// build's program folder: look-up with its not-found fallback, Switch
// Languages, the cross-reference of a double click, window reuse and the
// window limit, the tool-bar states, edit mode and the field commands.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QTimer>

#include "app/DocWin.h"
#include "app/ResourceIds.h"
#include "engine/EngineApi.h"
#include "platform/sv/Application.h"
#include "platform/sv/Dialog.h"
#include "platform/sv/Mdi.h"
#include "platform/sv/Menu.h"
#include "platform/sv/QtBridge.h"
#include "platform/sv/Resource.h"
#include "tools/dictionary/DictWin.h"
#include "tools/dictionary/EntryEditor.h"
#include "tools/inflections/InflWin.h"
#include "tools/tests/EntryTestSupport.h"
#include "tools/tests/ToolWinTestSupport.h"

namespace {

using tooltest::Text;

sv::Window* OwnerOfSub(QMdiSubWindow* sub) { return sv::OwnerOf(sub->widget()); }
using S = TDictToolStates;

class DictWinTest : public entrytest::EntryEngineTest {
protected:
    void SetUp() override {
        EntryEngineTest::SetUp();
        uitest::EnsureUi();
        SetDocWinHost(&m_host);
        m_frame = std::make_unique<sv::MdiWorkWindow>();
        m_frame->SetPosSizePixel({0, 0}, {1000, 760});
        m_frame->Show();
        CDictWin::SetHelpRunner([this](int32_t context) { m_help.push_back(context); });
        CDictWin::SetBeepRunner([this] { ++m_beeps; });
        SetDictPairCounter([] { return 3; });
        m_sessions = TestEngine().OpenSessionCount();
    }
    void TearDown() override {
        while (!CInflWin::WindowList().empty())
            delete CInflWin::WindowList().front();
        while (!CDictWin::WindowList().empty())
            delete CDictWin::WindowList().front();
        // Every window closed the sessions of its three handles.
        EXPECT_EQ(TestEngine().OpenSessionCount(), m_sessions);
        CDictWin::SetHelpRunner(nullptr);
        CDictWin::SetBeepRunner(nullptr);
        SetDictPairCounter(nullptr);
        m_frame.reset();
        SetDocWinHost(nullptr);
        EntryEngineTest::TearDown();
    }

    // A window as the frame's Dictionaries command opens it, laid out.
    CDictWin& Open(const std::string& word = "", bool report = false, bool reuse = false) {
        CDictWin* win = OpenDictionaryWindow(m_frame.get(), m_handle, CStringDyn(word.c_str()), report, reuse);
        EXPECT_NE(win, nullptr);
        LayOut(*win);
        return *win;
    }
    static void LayOut(CDictWin& win) {
        win.SetPosSizePixel({10, 10}, {820, 640});
        win.Resize();
        win.Activate();
    }
    // The row of the entry list with this text and kind; -1 when none.
    static int RowOf(CDictWin& win, const std::string& text, int kind) {
        const auto& rows = win.Entries().List().Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (Text(rows[i].text) == text && rows[i].kind == kind)
                return int(i);
        return -1;
    }
    static int FirstRowOfKind(CDictWin& win, int kind) {
        const auto& rows = win.Entries().List().Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].kind == kind)
                return int(i);
        return -1;
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }
    static std::string NotFound(const std::string& word) {
        std::string text = sv::ResString(str::kDictWordNotFound);
        text.replace(text.find('%'), 1, word);
        return text;
    }

    CDocWinHost m_host;
    std::unique_ptr<sv::MdiWorkWindow> m_frame;
    std::vector<int32_t> m_help;
    int m_beeps = 0;
    int m_sessions = 0;
    uitest::BoxRecorder m_boxes{sv::ret::kCancel};
};

TEST_F(DictWinTest, ANewWindowShowsTheSourceLanguagesOwnNameInTheBand) {
    CDictWin& win = Open();
    EXPECT_EQ(win.GetKind(), dlg::kDictionary);
    EXPECT_EQ(win.GetText(), "English / Spanish Dictionary");
    EXPECT_EQ(Text(win.GetTranslatorTitle()), "Dictionary");
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Text(win.SearchWord()), "English");
    EXPECT_EQ(win.Band().Field().GetText(), "English");
    EXPECT_GT(win.Result().GetCount(), 0u);
    EXPECT_TRUE(win.BandVisible());
    EXPECT_TRUE(win.Band().List().IsVisible());
    EXPECT_FALSE(win.Band().AcceptButton().IsVisible());
    EXPECT_GT(win.Entries().List().RowCount(), 0);
    // The reverse handle looks the other way.
    EXPECT_EQ(win.ReverseTranslator().SourceLanguage(), tooltest::kSpanish);
    EXPECT_EQ(win.GetTranslator().SourceLanguage(), tooltest::kEnglish);
    // The band and the entry panel stand below the tool buttons.
    EXPECT_GT(win.Entries().GetPosPixel().y, win.Band().Frame().GetPosPixel().y);
    EXPECT_GT(win.Band().Frame().GetPosPixel().y,
              win.Button(ctl::dictionary::kSearch).GetPosPixel().y);
    // Erase Word stands against Add Word without a gap.
    const auto& add = win.Button(ctl::dictionary::kAdd);
    EXPECT_EQ(win.Button(ctl::dictionary::kErase).GetPosPixel().x,
              add.GetPosPixel().x + add.GetSizePixel().width);
}

TEST_F(DictWinTest, ActivatingSetsTheDocumentMenusAndTheDictionaryKeys) {
    CDictWin& win = Open();
    for (uint16_t id : SaveItems())
        m_host.EnableMenuItem(id, true);
    m_host.EnableMenuItem(cmd::kPrint, true);
    win.Activate();
    EXPECT_EQ(m_host.Accelerator(), kAccelDictionary);
    EXPECT_EQ(m_host.MenuBar(), kMenuBarDocument);
    // The window neither saves nor prints.
    for (uint16_t id : SaveItems())
        EXPECT_FALSE(m_host.Enabled(id)) << id;
    EXPECT_FALSE(m_host.Enabled(cmd::kPrint));
    EXPECT_EQ(win.Button(ctl::dictionary::kHelp).GetState(), S::kUp);
    win.Deactivate();
    EXPECT_EQ(m_host.Accelerator(), kAccelNone);
    for (uint16_t id = ctl::dictionary::kSearch; id <= ctl::dictionary::kHelp; ++id)
        EXPECT_EQ(win.Button(id).GetState(), S::kDisabled) << id;
}

TEST_F(DictWinTest, AFoundWordIsShownWithoutAMessage) {
    CDictWin& win = Open("house", true);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Text(win.SearchWord()), "house");
    EXPECT_GE(RowOf(win, "house", 1), 0);
    EXPECT_GE(FirstRowOfKind(win, 3), 0);
}

// A missing word says so when asked to, then shows the nearest headword:
// the entry list is never left with the previous word's entries.
TEST_F(DictWinTest, AMissingWordFallsBackToTheNearestHeadword) {
    CDictWin& win = Open("house");
    struct Case {
        bool report;
        size_t boxes;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.report);
        win.ShowWord(CStringDyn("housq"), c.report);
        ASSERT_EQ(BoxTexts().size(), c.boxes);
        if (c.report) {
            EXPECT_EQ(BoxTexts().front(), NotFound("housq"));
        }
        const std::string shown = Text(win.SearchWord());
        EXPECT_NE(shown, "housq");
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(win.Band().Field().GetText(), shown);
        EXPECT_GT(win.Result().GetCount(), 0u);
        EXPECT_GE(RowOf(win, shown, 1), 0) << shown;
    }
    // Without report no message; the look-up still says "not found".
    win.SetSearchWord(CStringDyn("housq"), false);
    EXPECT_FALSE(win.LookUp(false));
    EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(DictWinTest, SwitchLanguagesLooksTheTranslationUpTheOtherWayAndBack) {
    CDictWin& win = Open("house");
    const int row = FirstRowOfKind(win, 3);
    ASSERT_GE(row, 0);
    win.Entries().SelectRow(row);
    win.UpdateButtons(true);
    ASSERT_EQ(win.Button(ctl::dictionary::kSwitch).GetState(), S::kUp);
    const std::string translation = Text(CleanEntryWord(win.Entries().List().Rows()[size_t(row)].text));
    win.Band().Field().AddToHistory(CStringDyn("earlier"));

    win.SwitchLanguages();
    EXPECT_TRUE(win.IsReversed());
    EXPECT_EQ(win.GetText(), "Spanish / English Dictionary");
    EXPECT_EQ(Text(win.SearchWord()), translation);
    EXPECT_EQ(win.CurrentTranslator().SourceLanguage(), tooltest::kSpanish);
    EXPECT_GE(RowOf(win, translation, 1), 0);
    // The history went with the switch.
    EXPECT_EQ(win.Band().Field().GetEntryCount(), 0);

    const int back = FirstRowOfKind(win, 3);
    ASSERT_GE(back, 0);
    win.Entries().SelectRow(back);
    win.SwitchLanguages();
    EXPECT_FALSE(win.IsReversed());
    EXPECT_EQ(win.GetText(), "English / Spanish Dictionary");
    EXPECT_EQ(win.CurrentTranslator().SourceLanguage(), tooltest::kEnglish);
    EXPECT_EQ(m_beeps, 0);
}

TEST_F(DictWinTest, ADoubleClickedTranslationOpensTheOppositeDirection) {
    CDictWin& win = Open("house");
    // A headword row only rings the bell.
    win.Entries().SelectRow(FirstRowOfKind(win, 1));
    win.Entries().List().RowDoubleClicked();
    EXPECT_EQ(m_beeps, 1);
    EXPECT_EQ(CDictWin::WindowList().size(), 1u);

    const int row = FirstRowOfKind(win, 3);
    ASSERT_GE(row, 0);
    win.Entries().SelectRow(row);
    const std::string translation = Text(CleanEntryWord(win.Entries().List().Rows()[size_t(row)].text));
    win.Entries().List().RowDoubleClicked();
    ASSERT_EQ(CDictWin::WindowList().size(), 2u);
    CDictWin& other = *CDictWin::WindowList()[1];
    EXPECT_EQ(other.CurrentTranslator().SourceLanguage(), tooltest::kSpanish);
    EXPECT_EQ(Text(other.SearchWord()), translation);
    // Again: the open Spanish window is reused.
    win.Entries().List().RowDoubleClicked();
    EXPECT_EQ(CDictWin::WindowList().size(), 2u);
}

TEST_F(DictWinTest, LookUpsReuseAWindowOfTheSamePairUnlessItIsEditing) {
    CDictWin& first = Open("house");
    CDictWin* again = OpenDictionaryWindow(m_frame.get(), m_handle, CStringDyn("dog"), true, true);
    EXPECT_EQ(again, &first);
    EXPECT_EQ(Text(first.SearchWord()), "dog");
    // Without reuse a new one opens.
    CDictWin* second = OpenDictionaryWindow(m_frame.get(), m_handle, CStringDyn("cat"), false, false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, &first);
    delete second;

    first.EditWord();
    ASSERT_TRUE(first.IsEditing());
    EXPECT_EQ(FindDictWin(m_handle, CDictWin::kModeLookUp), nullptr);
    EXPECT_EQ(FindDictWin(m_handle, CDictWin::kModeAdd), &first);
    CDictWin* other = OpenDictionaryWindow(m_frame.get(), m_handle, CStringDyn("cat"), false, true);
    EXPECT_NE(other, &first);
    EXPECT_EQ(CDictWin::WindowList().size(), 2u);
}

TEST_F(DictWinTest, TheWindowPastTwiceThePairCountIsRefused) {
    SetDictPairCounter([] { return 1; });
    ASSERT_NE(CreateDictWin(m_frame.get(), m_handle, CDictWin::kModeLookUp, CStringDyn(), false), nullptr);
    ASSERT_NE(CreateDictWin(m_frame.get(), m_handle, CDictWin::kModeLookUp, CStringDyn(), false), nullptr);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(CreateDictWin(m_frame.get(), m_handle, CDictWin::kModeLookUp, CStringDyn(), false), nullptr);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No more dictionary windows can be opened."});
    EXPECT_EQ(CDictWin::WindowList().size(), 2u);
    // Once one closes another may open.
    EXPECT_TRUE(CDictWin::WindowList().back()->Close());
    EXPECT_NE(CreateDictWin(m_frame.get(), m_handle, CDictWin::kModeLookUp, CStringDyn(), false), nullptr);
}

TEST_F(DictWinTest, EditModeLatchesEditWordAndShowsTheEditorWithItsButtons) {
    CDictWin& win = Open("house");
    EXPECT_EQ(win.Button(ctl::dictionary::kSearch).GetState(), S::kLatched);
    EXPECT_EQ(win.Button(ctl::dictionary::kEdit).GetState(), S::kUp);
    EXPECT_EQ(win.Button(ctl::dictionary::kErase).GetState(), S::kDisabled);

    win.Button(ctl::dictionary::kEdit).Click();
    ASSERT_TRUE(win.IsEditing());
    CEntryEditor* editor = win.Entries().Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsVisible());
    EXPECT_FALSE(win.Entries().List().IsVisible());
    EXPECT_TRUE(win.Band().AcceptButton().IsVisible());
    EXPECT_EQ(Text(editor->WordText()), "house");
    EXPECT_TRUE(win.IsErasable());
    EXPECT_EQ(win.Button(ctl::dictionary::kEdit).GetState(), S::kLatched);
    EXPECT_EQ(win.Button(ctl::dictionary::kSearch).GetState(), S::kDisabled);
    EXPECT_EQ(win.Button(ctl::dictionary::kErase).GetState(), S::kUp);
    EXPECT_EQ(win.Button(ctl::dictionary::kSwitch).GetState(), S::kDisabled);
    win.Help();

    win.Button(ctl::dictionary::kEdit).Click();
    EXPECT_FALSE(win.IsEditing());
    EXPECT_FALSE(win.Band().AcceptButton().IsVisible());
    EXPECT_TRUE(win.Entries().List().IsVisible());
    EXPECT_EQ(win.Button(ctl::dictionary::kEdit).GetState(), S::kUp);
    win.Help();
    EXPECT_EQ(m_help, (std::vector<int32_t>{kHelpDictEditor, kHelpDictWin}));
}

TEST_F(DictWinTest, TheSearchButtonHidesAndShowsTheBand) {
    CDictWin& win = Open("house");
    const int32_t withBand = win.Entries().GetPosPixel().y;
    EXPECT_TRUE(win.ExecuteCommand(cmd::kToggleSearch));
    EXPECT_FALSE(win.BandVisible());
    EXPECT_FALSE(win.Band().Field().IsVisible());
    EXPECT_LT(win.Entries().GetPosPixel().y, withBand);
    EXPECT_EQ(win.Button(ctl::dictionary::kSearch).GetState(), S::kUp);
    EXPECT_EQ(win.Button(ctl::dictionary::kAdd).GetState(), S::kDisabled);
    EXPECT_EQ(win.Button(ctl::dictionary::kEdit).GetState(), S::kDisabled);
    win.Button(ctl::dictionary::kSearch).Click();
    EXPECT_TRUE(win.BandVisible());
    EXPECT_TRUE(win.Band().Field().IsVisible());
    EXPECT_EQ(win.Entries().GetPosPixel().y, withBand);
    EXPECT_EQ(win.Button(ctl::dictionary::kSearch).GetState(), S::kLatched);
}

// Closing a window whose editor holds unsaved changes asks the editor's
// question; Cancel keeps the window, and its changes.
TEST_F(DictWinTest, ClosingWithUnsavedChangesAsksAndCancelKeepsTheWindow) {
    CDictWin& win = Open("house");
    win.AddWord();
    ASSERT_TRUE(win.IsEditing());
    CEntryEditor* editor = win.Entries().Editor();
    ASSERT_TRUE(editor->IsAdding());
    EXPECT_FALSE(win.IsErasable());
    editor->HeadwordRow().WordEdit().SetText("zorblet");
    editor->GoToRow(2, true, true);
    ASSERT_TRUE(editor->IsModified());
    EXPECT_FALSE(win.Close());
    EXPECT_EQ(BoxTexts().size(), 1u);
    ASSERT_EQ(CDictWin::WindowList().size(), 1u);
    EXPECT_TRUE(win.IsEditing());
}

// Tab and Shift+Tab (the window's keys 5015 and 5016) lead through the
// fields of a new word in order (the headword, its dictionary, the part of
// speech, the translation line) and back from row to row; past the last
// row the keyboard goes back to the search field. On an existing headword, which has no
// field, the pane keeps the keyboard and Tab goes on to the next row.
TEST_F(DictWinTest, TabLeadsThroughTheEditorsFieldsInOrder) {
    CDictWin& win = Open("house");
    win.AddWord();
    CEntryEditor& editor = *win.Entries().Editor();
    ASSERT_TRUE(editor.IsAdding());
    const struct {
        sv::Window* field;
        int row;
    } order[] = {
        {&editor.HeadwordRow().WordEdit(), 0},
        {&editor.HeadwordRow().DictList(), 0},
        {&editor.SectionRow().PofSList(), 1},
        {&editor.TranslationRow().LineEdit(), 2},
    };
    const auto expectAt = [&](size_t i) {
        EXPECT_TRUE(order[i].field->HasFocus()) << "field " << i;
        EXPECT_EQ(editor.CurrentRow(), order[i].row) << "field " << i;
    };
    expectAt(0);
    for (size_t i = 1; i < std::size(order); ++i) {
        EXPECT_TRUE(win.ExecuteCommand(cmd::kNextField));
        expectAt(i);
    }
    // Back, a row takes the keyboard in its first field; before the first
    // row it goes to the band's Reject button, after the last to the field.
    for (size_t i : {2, 0}) {
        EXPECT_TRUE(win.ExecuteCommand(cmd::kPreviousField));
        expectAt(i);
    }
    EXPECT_TRUE(win.ExecuteCommand(cmd::kPreviousField));
    EXPECT_TRUE(win.Band().RejectButton().HasFocus());
    editor.GoToRow(2, true, true);
    EXPECT_TRUE(win.ExecuteCommand(cmd::kNextField));
    EXPECT_TRUE(win.Band().Field().HasFocus());
    EXPECT_FALSE(editor.HasFocusInside());

    // Editing "house": its headword row has no field.
    win.EditWord();
    win.EditWord();
    ASSERT_TRUE(win.IsEditing());
    ASSERT_FALSE(editor.IsAdding());
    editor.GoToRow(1, true, true);
    EXPECT_TRUE(win.ExecuteCommand(cmd::kPreviousField));
    EXPECT_EQ(editor.CurrentRow(), 0);
    EXPECT_TRUE(editor.HasFocus());
    EXPECT_TRUE(win.ExecuteCommand(cmd::kNextField));
    EXPECT_EQ(editor.CurrentRow(), 1);
    EXPECT_TRUE(editor.SectionRow().PofSList().HasFocus());
}

// The widget of the window that has the keyboard.
QWidget* FocusIn(sv::Window& window) { return window.Widget()->window()->focusWidget(); }

// A key as typing sends it to the widget with the focus in the window: first
// the question whether it takes the key before a shortcut (a menu bar's
// mnemonic), then the key. Answers whether the widget (or a window around
// it) claimed it.
bool TypeKey(sv::Window& window, int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = FocusIn(window);
    EXPECT_NE(target, nullptr);
    if (target == nullptr)
        return false;
    QKeyEvent ask(QEvent::ShortcutOverride, key, modifiers);
    ask.ignore();
    QCoreApplication::sendEvent(target, &ask);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &press);
    return ask.isAccepted();
}

// While the editor edits, Return presses Accept (the band's default button)
// and Escape rejects, wherever the focus stands outside the band's search;
// Alt+R and Alt+A are the window's before the menu bar's, whose Translate
// menu has R too. While not editing the window leaves Alt+R to the menu bar.
TEST_F(DictWinTest, TheEditorsKeysPressAcceptAndRejectBeforeTheMenuBar) {
    CDictWin& win = Open("house");
    sv::Accelerator keys(acc::kDictionary);
    keys.SetSelectHdl([&win](sv::Accelerator*, uint16_t id) { (void)win.ExecuteCommand(id); });
    sv::Accelerator::Insert(&keys);

    win.Band().Field().GrabFocus();
    EXPECT_FALSE(TypeKey(win, Qt::Key_R, Qt::AltModifier)) << "not editing: the menu bar's";

    // Untouched, Reject leaves a new word and Accept a shown one without a
    // question.
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool add;
    } leaving[] = {
        {"Alt+R", Qt::Key_R, Qt::AltModifier, true},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, true},
        {"Alt+A", Qt::Key_A, Qt::AltModifier, false},
    };
    for (const auto& c : leaving) {
        SCOPED_TRACE(c.name);
        if (c.add) {
            win.AddWord();
        } else {
            win.EditWord();
            win.Band().Field().GrabFocus();
        }
        ASSERT_TRUE(win.IsEditing());
        EXPECT_TRUE(win.Band().AcceptButton().IsDefault());
        EXPECT_TRUE(TypeKey(win, c.key, c.modifiers));
        EXPECT_FALSE(win.IsEditing());
        EXPECT_TRUE(BoxTexts().empty());
    }

    // With a change, Escape asks before it discards (No keeps the edit), and
    // Return accepts: the new word is checked and its faults said.
    win.AddWord();
    CEntryEditor& editor = *win.Entries().Editor();
    editor.HeadwordRow().WordEdit().SetText("zorblet");
    editor.GoToRow(2, true, true);
    ASSERT_TRUE(editor.IsModified());
    m_boxes.SetAnswer(sv::ret::kNo);
    TypeKey(win, Qt::Key_Escape, Qt::NoModifier);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], sv::ResString(str::kMsgDiscard));
    EXPECT_TRUE(win.IsEditing());
    EXPECT_EQ(editor.HeadwordRow().WordEdit().GetText(), "zorblet");
    m_boxes.SetAnswer(sv::ret::kCancel);
    // Return accepts: the new entry, whose line has no translation yet, is
    // checked, the fault said, and the edit stays.
    editor.TranslationRow().LineEdit().GrabFocus();
    TypeKey(win, Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(BoxTexts().size(), 2u);
    EXPECT_TRUE(win.IsEditing());
    EXPECT_EQ(editor.HeadwordRow().WordEdit().GetText(), "zorblet");
    sv::Accelerator::Remove(&keys);
}

// Look Up Word from another window: the word is missing, so a real modal
// message comes first; when it closes, the dictionary window is the one in
// front, active, with the keyboard in its search field.
TEST_F(DictWinTest, ALookedUpWordsWindowIsInFrontWithTheKeyboardAfterItsMessage) {
    m_frame->Widget()->activateWindow();
    sv::MdiChildWindow asking(m_frame.get()); // stands for the project window
    asking.SetPosSizePixel({0, 0}, {900, 700});
    asking.Show();
    asking.ToTop();
    for (int i = 0; i < 5; ++i) sv::Application::Reschedule();
    ASSERT_EQ(m_frame->GetActiveChild(), &asking);
    // The message runs as it does for a person, and is closed from inside
    // its own loop.
    sv::SetMessageBoxHook(nullptr);
    bool closed = false;
    QTimer::singleShot(0, [&closed] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            box->reject();
            closed = true;
        }
    });
    CDictWin* win = OpenDictionaryWindow(m_frame.get(), m_handle, CStringDyn("zorbleflup"), true, true);
    ASSERT_NE(win, nullptr);
    for (int i = 0; i < 5; ++i) sv::Application::Reschedule();
    EXPECT_TRUE(closed) << "the message was shown";
    EXPECT_EQ(m_frame->GetActiveChild(), win);
    const QList<QMdiSubWindow*> order = m_frame->Area()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(OwnerOfSub(order.back()), win) << "in front of the window it was asked from";
    EXPECT_TRUE(win->Band().Field().HasFocus());
}

// A paste longer than the search field holds is refused with the limit
// in words, the field as it was; one as long as the field holds is taken.
// Past the program's string limit such a paste used to end the program.
TEST_F(DictWinTest, APasteLongerThanTheSearchFieldHoldsIsRefusedWithTheLimit) {
    CDictWin& win = Open("house");
    win.Band().Field().GrabFocus();
    ASSERT_TRUE(win.Band().Field().HasFocus());
    struct Case {
        size_t length;
        bool refused;
    } const cases[] = {{kLongestFieldText, false}, {kLongestFieldText + 1, true}, {70000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const size_t before = BoxTexts().size();
        win.Band().Field().SetText("house");
        sv::clipboard::CopyString(std::string(c.length, 'q'));
        EXPECT_TRUE(win.ExecuteCommand(cmd::kPaste));
        const std::vector<std::string> boxes = BoxTexts();
        if (c.refused) {
            ASSERT_EQ(boxes.size(), before + 1);
            EXPECT_NE(boxes.back().find("32,767"), std::string::npos) << boxes.back();
            EXPECT_EQ(win.Band().Field().GetText(), "house");
        } else {
            // Looked up (an unknown word shows the nearest headword).
            EXPECT_EQ(boxes.size(), before);
        }
    }
}

TEST_F(DictWinTest, PasteAndClearWorkOnTheFocusedSearchField) {
    CDictWin& win = Open("house");
    // Outside the field Paste does nothing.
    win.Entries().List().GrabFocus();
    sv::clipboard::CopyString("  dog  ");
    EXPECT_TRUE(win.ExecuteCommand(cmd::kPaste));
    EXPECT_EQ(Text(win.SearchWord()), "house");
    win.Band().Field().GrabFocus();
    ASSERT_TRUE(win.Band().Field().HasFocus());
    EXPECT_TRUE(win.ExecuteCommand(cmd::kPasteKey));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Text(win.SearchWord()), "dog");
    EXPECT_GE(RowOf(win, "dog", 1), 0);

    // Clear before a line break deletes it whole.
    win.Band().Field().SetText("ab\r\ncd");
    win.Band().Field().SetSelection({2, 2});
    EXPECT_TRUE(win.ExecuteCommand(cmd::kClear));
    EXPECT_EQ(win.Band().Field().GetText(), "abcd");
    // Copy takes the field's selection while it has the focus.
    win.Band().Field().SetSelection({1, 3});
    EXPECT_TRUE(win.ExecuteCommand(cmd::kCopyKey));
    EXPECT_EQ(sv::clipboard::PasteString(), "bc");
    EXPECT_FALSE(win.ExecuteCommand(cmd::kFind));
}

// The search field edits as every field does: a paste (the clipboard's word,
// looked up) and a cut are steps its Undo takes back, and the look-up
// follows the text the Undo brings back once the typing pauses.
TEST_F(DictWinTest, TheSearchFieldsUndoTakesBackACutOrAPasteAndTheLookUpFollows) {
    CDictWin& win = Open("house");
    CAccentCombo& field = win.Band().Field();
    field.GrabFocus();
    const auto undo = [&win] {
        QWidget* target = FocusIn(win);
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::sendEvent(target, &press);
        sv::Timer& typing = win.Band().TypingTimer();
        EXPECT_TRUE(typing.IsActive()) << "the undo is typing";
        typing.Stop();
        typing.Timeout();
    };

    sv::clipboard::CopyString(" dog ");
    EXPECT_TRUE(win.ExecuteCommand(cmd::kPasteKey));
    EXPECT_EQ(field.GetText(), "dog");
    EXPECT_EQ(Text(win.SearchWord()), "dog");
    undo();
    EXPECT_EQ(field.GetText(), "house");
    EXPECT_EQ(Text(win.SearchWord()), "house");
    EXPECT_GE(RowOf(win, "house", 1), 0);

    field.SetSelection({1, 3});
    EXPECT_TRUE(win.ExecuteCommand(cmd::kCutKey));
    EXPECT_EQ(field.GetText(), "hse");
    EXPECT_EQ(sv::clipboard::PasteString(), "ou");
    undo();
    EXPECT_EQ(field.GetText(), "house");
    EXPECT_EQ(Text(win.SearchWord()), "house");
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(DictWinTest, CopyAndInflectTakeTheSelectedRowsWord) {
    CDictWin& win = Open("house");
    win.Entries().List().GrabFocus();
    const int row = FirstRowOfKind(win, 3);
    ASSERT_GE(row, 0);
    win.Entries().SelectRow(row);
    const std::string translation = Text(CleanEntryWord(win.Entries().List().Rows()[size_t(row)].text));
    win.Button(ctl::dictionary::kCopy).Click();
    EXPECT_EQ(sv::clipboard::PasteString(), translation);
    win.Entries().SelectRow(FirstRowOfKind(win, 1));
    win.CopyWord();
    EXPECT_EQ(sv::clipboard::PasteString(), "house");

    win.InflectWord();
    ASSERT_EQ(CInflWin::WindowList().size(), 1u);
    EXPECT_EQ(Str16ToString(CInflWin::WindowList().front()->SourceRoot()), "house");
}

// Word Scan's road: a word the dictionaries lack is added through the
// window, which offers it as the new headword; once accepted the next
// translation uses it.
TEST_F(DictWinTest, AnAddedUnknownWordIsUsedByTheNextTranslation) {
    EXPECT_EQ(Translate("The zorbling is red.").find("zorblo"), std::string::npos);
    CDictWin* win = OpenDictionaryWindowForAdd(m_frame.get(), m_handle, CStringDyn("zorbling"), false, true);
    ASSERT_NE(win, nullptr);
    LayOut(*win);
    EXPECT_TRUE(BoxTexts().empty());
    ASSERT_TRUE(win->IsEditing());
    CEntryEditor& editor = *win->Entries().Editor();
    ASSERT_TRUE(editor.IsAdding());
    EXPECT_EQ(editor.HeadwordRow().WordEdit().GetText(), "zorbling");
    editor.Services().SetInitials("TST");
    editor.HeadwordRow().DictList().SelectText(CStringDyn(DictName().c_str()));
    editor.GoToRow(2, true, true);
    editor.TranslationRow().LineEdit().SetText("zorblo");
    editor.GoToRow(1, true, true);
    const uint8_t guessed = editor.Services().GuessInflPattern("zorbling", 1, 0);
    static_cast<CSectionNode*>(editor.Root().FirstChild()->Section())->m_morph = guessed != 0 ? guessed : 1;
    editor.Accept();
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(Has("zorbling"));
    // The saved entry is the window's search word.
    EXPECT_EQ(Text(win->SearchWord()), "zorbling");
    EXPECT_NE(Translate("The zorbling is red.").find("zorblo"), std::string::npos);

    // A second Add reuses the editing window.
    EXPECT_EQ(OpenDictionaryWindowForAdd(m_frame.get(), m_handle, CStringDyn("blorf"), false, true), win);
}

} // namespace
