// The Find dialog over a project window: its two modes, the buttons it
// enables, the searches it starts through the find cycle, its histories and
// the settings it stores when closed; and the same over a project
// translated by the program folder's engine.

#include <gtest/gtest.h>

#include <memory>

#include "PaneTestSupport.h"
#include "ProjectCommandsTestSupport.h"
#include "app/Messages.h"
#include "app/ProgressDlg.h"
#include "app/TransApp.h"
#include "platform/sv/Application.h"
#include "platform/sv/Bitmap.h"
#include "project/FindUI.h"
#include "project/ProjectWin.h"
#include "project/tests/ProjectEngineTest.h"

// Qt last: its keywords are macros.
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace projtest {
namespace {

class FindUITest : public ProjectCommandsTest {
protected:
    void TearDown() override {
        m_dialog.reset();
        ProjectCommandsTest::TearDown();
    }
    CFindUI& Make(bool replace) {
        m_dialog.reset();
        ShowFindUI(m_dialog, nullptr, m_settings, replace);
        return static_cast<CFindUI&>(*m_dialog);
    }
    // Types the text to find as the user would: the box's text changes.
    static void FindText(CFindUI& dialog, const std::string& text) {
        dialog.FindBox().SetText(text);
        dialog.FindTextModified();
    }
    static void CaretAt(CProjectWin& win, int32_t sentence, int32_t offset) {
        win.Panes().SourcePane().SetSelection(TPaneSelection::Caret(TDocPos{sentence, offset, 2}));
    }
    // A project window that is the document window activated last.
    CProjectWin& OpenActive(const std::vector<std::string>& sources) {
        CProjectWin& win = Open(sources);
        m_host.SetCurrentDocWin(&win);
        return win;
    }

    CFindSettings m_settings;
    std::unique_ptr<sv::Window> m_dialog;
};

TEST_F(FindUITest, TheTwoModesShowTheirOwnControlsAndTitle) {
    struct Case {
        bool replace;
        const char* title;
    };
    for (const Case c : {Case{false, "Find"}, Case{true, "Replace"}}) {
        SCOPED_TRACE(c.title);
        CFindUI& dialog = Make(c.replace);
        EXPECT_EQ(dialog.GetText(), c.title);
        EXPECT_EQ(dialog.IsFindOnly(), !c.replace);
        EXPECT_EQ(dialog.ReplaceBox().IsVisible(), c.replace);
        EXPECT_EQ(dialog.ReplaceLabel().IsVisible(), c.replace);
        EXPECT_EQ(dialog.ReplaceButton().IsVisible(), c.replace);
        EXPECT_EQ(dialog.ReplaceAllButton().IsVisible(), c.replace);
        EXPECT_EQ(dialog.ReplaceModeButton().IsVisible(), !c.replace);
        EXPECT_TRUE(dialog.CancelButton().IsVisible());
        EXPECT_FALSE(dialog.CloseButton().IsVisible());
        // Nothing to search in and nothing to find yet.
        EXPECT_FALSE(dialog.FindNextButton().IsEnabled());
        EXPECT_FALSE(dialog.ReplaceButton().IsEnabled());
        EXPECT_TRUE(dialog.DownButton().IsChecked());
    }
    // Replace... turns a Find dialog into a Replace dialog in place; the
    // Replace command turns it without making a second one.
    CFindUI& dialog = Make(false);
    sv::Window* made = m_dialog.get();
    dialog.ReplaceModeButton().Click();
    EXPECT_FALSE(dialog.IsFindOnly());
    EXPECT_EQ(dialog.GetText(), "Replace");
    ShowFindUI(m_dialog, nullptr, m_settings, false);
    EXPECT_EQ(m_dialog.get(), made);
    EXPECT_TRUE(dialog.IsFindOnly());
    EXPECT_EQ(dialog.GetText(), "Find");
    EXPECT_FALSE(dialog.ReplaceBox().IsVisible());
}

TEST_F(FindUITest, FindNextIsEnabledByTextAndAWindowAndFindsThroughTheCycle) {
    CProjectWin& win = OpenActive({"A cat sat. ", "The dog ran. ", "It ended. "});
    CFindUI& dialog = Make(false);
    BoxRecorder boxes(sv::ret::kYes);
    FindText(dialog, "dog");
    EXPECT_TRUE(dialog.FindNextButton().IsEnabled());
    FindText(dialog, "");
    EXPECT_FALSE(dialog.FindNextButton().IsEnabled());
    // An empty text finds nothing, even when the button is pressed.
    dialog.FindNext();
    EXPECT_TRUE(boxes.Boxes().empty());

    FindText(dialog, "dog");
    dialog.FindNextButton().Click();
    EXPECT_EQ(static_cast<CDocWin&>(win).GetSelectedText(), CStringDyn("dog"));
    EXPECT_TRUE(boxes.Boxes().empty());
    // The cycle goes on from the match: no second dog before the end, and
    // since it began at the project's first text position the whole
    // project has been searched, without an offer to go on.
    dialog.FindNext();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The project source has been searched.");
    // The text went into the history once.
    FindText(dialog, "cat");
    dialog.FindNext();
    FindText(dialog, "dog");
    dialog.FindNext();
    ASSERT_EQ(dialog.FindBox().GetEntryCount(), 2);
    EXPECT_EQ(dialog.FindBox().GetEntry(0), "dog");
    EXPECT_EQ(dialog.FindBox().GetEntry(1), "cat");
}

// Find Next without the dialog (its key): the search the dialog holds runs
// again from the match, as its button would; without a dialog or a text it
// does nothing and says so, and the application opens the dialog instead.
TEST_F(FindUITest, FindNextWithoutTheDialogRunsItsSearchAgain) {
    CProjectWin& win = OpenActive({"A cat sat. ", "The dog ran. ", "A dog sat. "});
    BoxRecorder boxes(sv::ret::kYes);
    EXPECT_FALSE(FindNextWithUI(nullptr));
    CFindUI& dialog = Make(false);
    EXPECT_FALSE(FindNextWithUI(m_dialog.get())) << "no text to find";
    FindText(dialog, "dog");
    struct TCase {
        int32_t sentence;
    };
    for (const TCase c : {TCase{2}, TCase{3}}) { // the document's sentences count from 1
        ASSERT_TRUE(FindNextWithUI(m_dialog.get()));
        EXPECT_EQ(static_cast<CDocWin&>(win).GetSelectedText(), CStringDyn("dog"));
        EXPECT_EQ(win.Panes().SourcePane().GetSelection().Normalized().start.sentence, c.sentence);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(FindUITest, TheDialogsOptionsReachTheSearch) {
    CProjectWin& win = OpenActive({"A Cat and a cat. ", "Cats everywhere. "});
    CFindUI& dialog = Make(false);
    BoxRecorder boxes(sv::ret::kNo);
    CaretAt(win, 1, 0);
    dialog.MatchCaseBox().Check(true);
    dialog.OptionsChanged();
    FindText(dialog, "cat");
    dialog.FindNext();
    // Matching case skips "Cat".
    EXPECT_EQ(win.Panes().SourcePane().GetSelection().Normalized().start.offset,
              int32_t(PaneText(*win.Document(), kTextSource, 1).find("cat")));
    // Whole words skip "Cats"; going up from the end finds the last "Cat".
    dialog.MatchCaseBox().Check(false);
    dialog.WholeWordsBox().Check(true);
    dialog.UpButton().Check(true);
    dialog.DownButton().Check(false);
    dialog.OptionsChanged();
    CaretAt(win, 2, 14);
    dialog.FindNext();
    const TPaneSelection s = win.Panes().SourcePane().GetSelection().Normalized();
    EXPECT_EQ(s.start.sentence, 1);
    EXPECT_EQ(static_cast<CDocWin&>(win).GetSelectedText(), CStringDyn("cat"));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(FindUITest, ReplaceAllReplacesShowsCloseAndTheSettingsKeepWhatWasUsed) {
    CProjectWin& win = OpenActive({"A cat and a cat. ", "The cat ran. "});
    CFindUI& dialog = Make(true);
    BoxRecorder boxes(sv::ret::kYes);
    FindText(dialog, "cat");
    dialog.ReplaceBox().SetText("dog");
    dialog.ReplaceTextModified();
    ASSERT_TRUE(dialog.ReplaceAllButton().IsEnabled());
    dialog.ReplaceAllButton().Click();
    EXPECT_NE(PaneText(*win.Document(), kTextSource, 1).find("A dog and a dog. "), std::string::npos);
    EXPECT_EQ(PaneText(*win.Document(), kTextSource, 2), "The dog ran. ");
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().text, "The project source has been searched.  Replaced text 3 times.");
    EXPECT_TRUE(dialog.CloseButton().IsVisible());
    EXPECT_FALSE(dialog.CancelButton().IsVisible());

    dialog.WholeWordsBox().Check(true);
    dialog.SelectionOnlyBox().Check(true);
    dialog.CloseButton().Click();
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_EQ(m_settings.findCount, 1);
    EXPECT_EQ(m_settings.findHistory[0], CStringDyn("cat"));
    EXPECT_EQ(m_settings.replaceCount, 1);
    EXPECT_EQ(m_settings.replaceHistory[0], CStringDyn("dog"));
    EXPECT_TRUE(m_settings.wholeWord);
    EXPECT_TRUE(m_settings.selectionOnly);
    EXPECT_EQ(m_settings.direction, 1);

    // A new dialog starts from those settings.
    CFindUI& again = Make(false);
    EXPECT_EQ(again.FindBox().GetText(), "cat");
    EXPECT_EQ(again.ReplaceBox().GetText(), "dog");
    EXPECT_TRUE(again.WholeWordsBox().IsChecked());
    EXPECT_TRUE(again.SelectionOnlyBox().IsChecked());
}

TEST_F(FindUITest, EscapeOrTheCloseBoxKeepsTheHistoriesLikeCancel) {
    OpenActive({"A cat and a cat. "});
    CFindUI& dialog = Make(false);
    BoxRecorder boxes(sv::ret::kYes);
    FindText(dialog, "cat");
    dialog.FindNext();
    dialog.MatchCaseBox().Check(true);
    // What the window layer calls for Escape and the close box.
    dialog.CloseByUser();
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_EQ(m_settings.findCount, 1);
    EXPECT_EQ(m_settings.findHistory[0], CStringDyn("cat"));
    EXPECT_TRUE(m_settings.matchCase);
}

// The same through the keys and the window frame: Escape in the find text
// and the close box keep the histories, as Cancel and Close do.
TEST_F(FindUITest, RealEscapeAndCloseKeepTheHistories) {
    OpenActive({"A cat and a dog. "});
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        CFindUI& dialog = Make(true);
        BoxRecorder boxes(sv::ret::kNo);
        dialog.Show();
        FindText(dialog, escape ? "cat" : "dog");
        dialog.FindNext();
        dialog.ReplaceBox().SetText("cow");
        dialog.ReplaceOne();
        if (escape) {
            // Typed into the find text's edit field.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            auto* combo = qobject_cast<QComboBox*>(dialog.FindBox().Widget());
            ASSERT_NE(combo, nullptr);
            QWidget* field = combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo;
            QCoreApplication::sendEvent(field, &press);
        } else {
            dialog.Widget()->close();
        }
        EXPECT_FALSE(dialog.IsVisible());
        EXPECT_GE(m_settings.findCount, 1);
        EXPECT_EQ(m_settings.findHistory[0], CStringDyn(escape ? "cat" : "dog"));
        EXPECT_EQ(m_settings.replaceCount, 1);
        EXPECT_EQ(m_settings.replaceHistory[0], CStringDyn("cow"));
    }
}

// Find What and Replace With show their letters, and Alt with a letter
// goes to the text the label names.
TEST_F(FindUITest, TheTextLabelsLeadToTheirFields) {
    OpenActive({"A cat. "});
    CFindUI& dialog = Make(true);
    const struct {
        const char* text;
        sv::Window* field;
    } cases[] = {
        {"Fi&nd What:", &dialog.FindBox()},
        {"Re&place With:", &dialog.ReplaceBox()},
    };
    for (const auto& c : cases) {
        QLabel* label = nullptr;
        for (QLabel* l : dialog.Widget()->findChildren<QLabel*>())
            if (l->text() == c.text)
                label = l;
        ASSERT_NE(label, nullptr) << c.text;
        EXPECT_EQ(label->buddy(), c.field->Widget()) << c.text;
    }
}

TEST_F(FindUITest, AnotherSelectionWhenTheDialogComesBackStartsANewCycle) {
    CProjectWin& win = OpenActive({"One cat. ", "Two cat. ", "Three cat. "});
    CFindUI& dialog = Make(false);
    BoxRecorder boxes(sv::ret::kNo);
    FindText(dialog, "cat");
    dialog.FindNext();
    dialog.Deactivate();
    EXPECT_FALSE(dialog.Cycle().Request().fresh);
    // The user moves the caret in the project, then comes back.
    CaretAt(win, 3, 0);
    dialog.Activate();
    EXPECT_TRUE(dialog.Cycle().Request().fresh);
    dialog.FindNext();
    EXPECT_EQ(win.Panes().SourcePane().GetSelection().Normalized().start.sentence, 3);
}

// While the Find dialog has the keyboard, the pane searched shows its match
// as a selection (inverted, as in the pane with the keyboard), not only as
// the frame the other pane draws around its sentence.
TEST_F(FindUITest, TheMatchShowsSelectedWhileTheDialogHasTheKeyboard) {
    CProjectWin& win = OpenActive({"A cat sat. ", "The dog ran. ", "It ended. "});
    CTextPane& pane = win.Panes().SourcePane();
    pane.GrabFocus();
    CFindUI& dialog = Make(false);
    sv::Application::Reschedule();
    // The dialog has the keyboard; the pane is still its window's keyboard
    // place.
    ASSERT_NE(sv::Window::GetFocusWindow(), &pane);
    BoxRecorder boxes(sv::ret::kYes);
    FindText(dialog, "dog");
    dialog.FindNextButton().Click();
    ASSERT_EQ(static_cast<CDocWin&>(win).GetSelectedText(), CStringDyn("dog"));
    PaintNow(pane);
    const std::vector<sv::Rectangle> rects = pane.Renderer().SelectionRects();
    ASSERT_EQ(rects.size(), 1u);
    const sv::Bitmap shot = pane.Snapshot();
    // Just inside the match's top left corner: no letter reaches there, so
    // the pixel is the selection's colour (inverted white), not the page's.
    const sv::Point inside{rects[0].left + 1, rects[0].top + 1};
    EXPECT_EQ(shot.GetPixel(inside) & 0xFFFFFFu, 0u) << "the match is only framed";
}

TEST_F(FindUITest, WithoutAProjectWindowTheButtonsStayOffAndNothingHappens) {
    CFindUI& dialog = Make(true);
    FindText(dialog, "cat");
    dialog.Activate();
    EXPECT_FALSE(dialog.FindNextButton().IsEnabled());
    EXPECT_FALSE(dialog.ReplaceButton().IsEnabled());
    EXPECT_FALSE(dialog.ReplaceAllButton().IsEnabled());
    BoxRecorder boxes;
    dialog.FindNext();
    dialog.ReplaceAll();
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(FindHistoryTest, TheNewestTextIsOnTopOnceAndTenAreKept) {
    panetest::EnsureQt();
    sv::Dialog owner(nullptr);
    sv::ComboBox box(&owner, 1);
    for (int i = 0; i < 12; ++i)
        AddToFindHistory(box, "w" + std::to_string(i));
    AddToFindHistory(box, "w5");
    AddToFindHistory(box, "");
    ASSERT_EQ(box.GetEntryCount(), 10);
    EXPECT_EQ(box.GetEntry(0), "w5");
    EXPECT_EQ(box.GetEntry(1), "w11");
    for (uint16_t i = 1; i < box.GetEntryCount(); ++i)
        EXPECT_NE(box.GetEntry(i), "w5");
}

// ---- over the program folder's engine ----

class FindUIEngineTest : public ProjectEngineTest {
protected:
    void SetUp() override {
        ProjectWinTest::SetUp();
        CTransEngine& engine = Engine()->Engine();
        m_handle = CXlatorHandle(&engine, engine.OpenSession());
        engine.SelectPair(m_handle.SessionId(), engine.FindPair(9, 10));
        CProjectTranslation::SetRunModes(false, true);
        CProjectTranslation::SetProgressRunner([this](CProgressDlgBase& d) { return m_runner.Run(d); });
    }
    void TearDown() override {
        m_dialog.reset();
        CProjectTranslation::SetProgressRunner(nullptr);
        ProjectWinTest::TearDown();
        m_handle.Reset();
    }
    CXlatorHandle m_handle;
    StepRunner m_runner;
    CFindSettings m_settings;
    std::unique_ptr<sv::Window> m_dialog;
};

TEST_F(FindUIEngineTest, FindsAndReplacesInTheTranslationOfATranslatedProject) {
    CProjectWin& win = Open({"The dog sleeps. ", "My brother has a dog. "});
    m_host.SetCurrentDocWin(&win);
    static_cast<CDocWin&>(win).SetTranslator(m_handle);
    ASSERT_TRUE(win.ExecuteCommand(cmd::kTranslateDocument));
    ASSERT_NE(PaneText(*win.Document(), kTextTranslation, 2).find("perro"), std::string::npos)
        << PaneText(*win.Document(), kTextTranslation, 2);
    // The translation pane becomes the active one.
    CTextPane& target = win.Panes().TranslationPane();
    PaintNow(target);
    Click(target, PointOf(target, 1, 0));
    ASSERT_EQ(&win.Panes().ActivePane(), &target);

    ShowFindUI(m_dialog, nullptr, m_settings, true);
    auto& dialog = static_cast<CFindUI&>(*m_dialog);
    BoxRecorder boxes(sv::ret::kYes);
    dialog.FindBox().SetText("perro");
    dialog.FindTextModified();
    dialog.FindNext();
    EXPECT_EQ(static_cast<CDocWin&>(win).GetSelectedText(), CStringDyn("perro"));
    dialog.ReplaceBox().SetText("gato");
    dialog.ReplaceAll();
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().text, "The project translation has been searched.  Replaced text 2 times.");
    for (int32_t i : {1, 2}) {
        const std::string t = PaneText(*win.Document(), kTextTranslation, i);
        EXPECT_EQ(t.find("perro"), std::string::npos) << t;
        EXPECT_NE(t.find("gato"), std::string::npos) << t;
    }
    // The source was not touched.
    EXPECT_NE(PaneText(*win.Document(), kTextSource, 2).find("dog"), std::string::npos);
}

} // namespace
} // namespace projtest
