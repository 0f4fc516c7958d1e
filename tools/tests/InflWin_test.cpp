// The Word Inflections window over the English and Spanish dictionaries and
// language definitions of the build's program folder.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/DocWin.h"
#include "app/ResourceIds.h"
#include "engine/TransEngine.h"
#include "platform/sv/Application.h"
#include "platform/sv/Mdi.h"
#include "project/ProjectWin.h"
#include "project/tests/ProjectEngineTest.h"
#include "tools/inflections/InflWin.h"
#include "tools/tests/ToolWinTestSupport.h"

namespace {

using tooltest::Text;

std::string Narrow16(const CStr16& text) { return Str16ToString(text); }

// The fixture holds one frame, one English to Spanish handle and the recorders for help requests
// and message boxes. Windows opened by a case belong to no member; they are found again through
// CInflWin::WindowList() and deleted in TearDown, while the frame and the handle still exist.
class InflWinTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override {
        uitest::EnsureUi();
        // The host is handed over as a plain pointer to a member, so TearDown has to clear it
        // before the fixture object goes away.
        SetDocWinHost(&m_host);
        m_frame = std::make_unique<sv::MdiWorkWindow>();
        m_frame->SetPosSizePixel({0, 0}, {900, 700});
        m_frame->Show();
        m_handle = tooltest::Direction(TestEngine(), tooltest::kEnglish, tooltest::kSpanish);
        ASSERT_FALSE(m_handle.IsEmpty());
        // Grammar help requests are collected here instead of being carried out. The lambda
        // captures this and is kept by CInflWin itself, not by a window, so it would outlive the
        // fixture if TearDown did not reset it.
        CInflWin::SetHelpRunner([this](const TGrammarHelpRequest& r) { m_help.push_back(r); });
        // The baseline is taken after the fixture's own handle is opened and before any window
        // exists. A higher number in TearDown therefore means that a session opened during the
        // case was left open.
        m_sessions = TestEngine().OpenSessionCount();
    }
    void TearDown() override {
        // Deleting a window takes it out of the list, which is what ends this loop. The front is
        // read afresh each time because an iterator into the list would not survive the deletion.
        while (!CInflWin::WindowList().empty())
            delete CInflWin::WindowList().front();
        // Every window closed the sessions of its three handles.
        EXPECT_EQ(TestEngine().OpenSessionCount(), m_sessions);
        CInflWin::SetHelpRunner(nullptr);
        // The count was taken with this handle open, so it is released after the comparison and
        // not before.
        m_handle.Reset();
        m_frame.reset();
        SetDocWinHost(nullptr);
    }

    // The caller gets a reference to a window it does not own. Position and size are set
    // explicitly and Resize() is called directly, so the layout that the position checks compare
    // is in place on return.
    CInflWin& Open() {
        CInflWin* win = NewInflWin(m_frame.get(), m_handle);
        win->SetPosSizePixel({10, 10}, {760, 560});
        win->Resize();
        return *win;
    }
    // The category list's entries.
    static std::vector<std::string> Categories(CInflWin& win) {
        std::vector<std::string> names;
        for (uint16_t i = 0; i < win.CategoryList().GetEntryCount(); ++i)
            names.push_back(win.CategoryList().GetEntry(i));
        return names;
    }

    CDocWinHost m_host;
    std::unique_ptr<sv::MdiWorkWindow> m_frame;
    CXlatorHandle m_handle;
    std::vector<TGrammarHelpRequest> m_help;
    // The number of open sessions at the end of SetUp, compared again in TearDown.
    int m_sessions = 0;
    uitest::BoxRecorder m_boxes;
};

// A window opened without a word looks up the name of its source language, so field, root and
// table have content from the start: for English to Spanish the word is "English".
TEST_F(InflWinTest, ANewWindowStartsWithTheSourceLanguagesOwnName) {
    CInflWin& win = Open();
    EXPECT_EQ(win.Panel().Field().GetText(), "English");
    EXPECT_EQ(Narrow16(win.SourceRoot()), "English");
    EXPECT_EQ(win.GetText(), "English / Spanish Inflections");
    EXPECT_EQ(win.GetKind(), dlg::kInflections);
    EXPECT_TRUE(win.PanelShown());
    EXPECT_TRUE(win.Panel().List().IsVisible());
    EXPECT_EQ(Text(win.GetTranslatorTitle()), "Inflections");
    // The band's labels carry the texts of the window's resource.
    EXPECT_EQ(win.Panel().GetText(), "Search:");
    EXPECT_EQ(win.Panel().ListLabel().GetText(), "Root Words:");
    EXPECT_GT(win.Panel().GetSizePixel().width, 0);
}

TEST_F(InflWinTest, ActivatingSetsTheDocumentMenusAndTheInflectionsKeys) {
    // The save and print items are enabled by hand first. Without that, finding them disabled
    // afterwards would not show that Activate() had done it.
    CInflWin& win = Open();
    for (uint16_t id : SaveItems())
        m_host.EnableMenuItem(id, true);
    m_host.EnableMenuItem(cmd::kPrint, true);
    win.Activate();
    EXPECT_EQ(m_host.Accelerator(), kAccelInflections);
    EXPECT_EQ(m_host.MenuBar(), kMenuBarDocument);
    // The window neither saves nor prints.
    for (uint16_t id : SaveItems())
        EXPECT_FALSE(m_host.Enabled(id)) << id;
    EXPECT_FALSE(m_host.Enabled(cmd::kPrint));
    // Deactivating gives back the accelerator table, but the window keeps its translator and can
    // still be asked for its languages.
    win.Deactivate();
    EXPECT_EQ(m_host.Accelerator(), kAccelNone);
    EXPECT_TRUE(win.HasTranslator());
    EXPECT_EQ(win.GetTranslator().SourceLanguage(), tooltest::kEnglish);
}

// OpenWord() has to trace an inflected form back to its headword, then pick the matching category
// and the matching row. For "spoke" that means root "speak", category "Past" and the selected text
// "spoke".
TEST_F(InflWinTest, ATypedInflectedFormSelectsItsCategoryAndRowAndIsDrawnBold) {
    CInflWin& win = Open();
    struct Case {
        const char* typed;
        const char* root;
        const char* category;
    };
    const Case cases[] = {{"spoke", "speak", "Past"}, {"houses", "house", "Regular"}, {"walked", "walk", "Past"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        win.OpenWord(CStringDyn(c.typed), true);
        EXPECT_TRUE(m_boxes.Boxes().empty());
        EXPECT_EQ(Narrow16(win.SourceRoot()), c.root);
        const uint16_t pos = win.CategoryList().GetSelectEntryPos();
        // The position is used as an index just below, so the case stops here if no category was
        // selected.
        ASSERT_NE(pos, sv::kListNotFound);
        EXPECT_EQ(win.CategoryList().GetEntry(pos), c.category);
        // The list entry maps to the category the pane shows.
        EXPECT_EQ(win.CategoryMap().GetAt(pos), win.TablePane().Category());
        (void)win.TablePane().Snapshot();
        // The selected text is read after a snapshot has drawn the pane, so the check covers the
        // state of a painted table.
        EXPECT_EQ(Narrow16(win.TablePane().SelectedText()), c.typed);
        // Every listed category has a name and at least one form shown.
        for (uint32_t i = 0; i < win.CategoryMap().GetCount(); ++i)
            EXPECT_TRUE(win.CategoryHasForms(win.CategoryMap().GetAt(i)));
    }
    // The pane's header names the translation.
    EXPECT_EQ(Narrow16(win.TablePane().TranslationRoot()), "caminar");
    // The header and font checks stand after the loop and so see the last case, "walked", whose
    // root "walk" translates as "caminar".
    EXPECT_EQ(win.TablePane().Fonts().highlighted.GetWeight(), sv::kWeightBold);
}

// An unknown word still leaves the window with a usable entry. The box names the word as typed,
// while the panel, its list and the table move on to a headword that exists.
TEST_F(InflWinTest, AWordNoDictionaryHoldsIsReportedAndTheNearestHeadwordShown) {
    CInflWin& win = Open();
    win.OpenWord(CStringDyn("walkzz"), true);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "The word 'walkzz' not found.");
    EXPECT_EQ(Text(win.Panel().CurrentWord()), Text(win.Panel().List().CurrentWord()));
    EXPECT_FALSE(win.SourceRoot().IsEmpty());
    // Without the report flag nothing is shown.
    win.SetWord(CStringDyn("walkzz"), false);
    // LookUp() returns false for the unknown word, and the box count stays at the one recorded
    // above.
    EXPECT_FALSE(win.LookUp(false));
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

// No case here takes a snapshot. The button must get its state from FindWord() itself, because a
// state set while painting would lag one look-up behind.
TEST_F(InflWinTest, TheSwitchButtonFollowsTheTranslationBeforeThePaneIsPainted) {
    CInflWin& win = Open();
    // A translation of two words ("de madera"): no reverse look-up of it.
    win.FindWord(CStringDyn("wooden"), true);
    EXPECT_EQ(win.SwitchButton().GetState(), CBitmapButton::kStateDisabled);
    win.FindWord(CStringDyn("house"), true);
    EXPECT_EQ(win.SwitchButton().GetState(), CBitmapButton::kStateUp);
}

TEST_F(InflWinTest, SwitchingTwiceComesBackToTheFirstDirectionWithItsOptions) {
    CInflWin& win = Open();
    win.FindWord(CStringDyn("house"), true);
    CTransEngine& engine = TestEngine();
    const int32_t session = win.CurrentTranslator().SessionId();
    ASSERT_GT(engine.OptionCount(session), 0);
    const int32_t values = engine.OptionValueCount(session, 0);
    // Picks the next value and wraps round: with three values and index 2 the result is (2 + 1) %
    // 3 = 0. max() keeps the divisor from being zero. With a single value the index stays the
    // same, and the later comparison then says little.
    const int32_t changed = (engine.OptionValueIndex(session, 0) + 1) % std::max(1, values);
    engine.SetOptionValue(session, 0, changed);

    // Switching looks up the translation of the current word in the other direction, so "house"
    // becomes "casa". The search field's list of entries is empty afterwards, although "house" was
    // looked up before.
    win.SwitchLanguages();
    EXPECT_EQ(win.CurrentTranslator().SourceLanguage(), tooltest::kSpanish);
    EXPECT_EQ(win.GetText(), "Spanish / English Inflections");
    EXPECT_EQ(Narrow16(win.SourceRoot()), "casa");
    EXPECT_EQ(win.Panel().Field().GetEntryCount(), 0);

    win.SwitchLanguages();
    // The same session number shows that the first handle was kept during the switch and not
    // opened again. That is why the option changed above still has its new value.
    EXPECT_EQ(win.CurrentTranslator().SessionId(), session);
    EXPECT_EQ(win.CurrentTranslator().SourceLanguage(), tooltest::kEnglish);
    EXPECT_EQ(engine.OptionValueIndex(session, 0), changed);
    EXPECT_EQ(Narrow16(win.SourceRoot()), "house");
    EXPECT_EQ(win.GetText(), "English / Spanish Inflections");
}

// The next field after the search field is the word list, and the one before it is the table, so
// the order closes into a ring. From the category list, going back leads to the word list.
TEST_F(InflWinTest, TabAndShiftTabMoveTheFocusAsTheWindowSays) {
    CInflWin& win = Open();
    win.Panel().Field().GrabFocus();
    ASSERT_TRUE(win.ExecuteCommand(cmd::kNextField));
    EXPECT_TRUE(win.Panel().List().HasFocus());
    win.Panel().Field().GrabFocus();
    ASSERT_TRUE(win.ExecuteCommand(cmd::kPreviousField));
    EXPECT_TRUE(win.TablePane().HasFocus());
    // Elsewhere the ring: table, then the search field again.
    ASSERT_TRUE(win.ExecuteCommand(cmd::kNextField));
    EXPECT_TRUE(win.Panel().Field().HasFocus());
    win.CategoryList().GrabFocus();
    ASSERT_TRUE(win.ExecuteCommand(cmd::kPreviousField));
    EXPECT_TRUE(win.Panel().List().HasFocus());
    // A command the window does not handle gives false.
    EXPECT_FALSE(win.ExecuteCommand(cmd::kTranslateDocument));
}

TEST_F(InflWinTest, HidingTheSearchBandPutsTheListsBelowTheButtons) {
    CInflWin& win = Open();
    const int32_t withPanel = win.CategoryList().GetPosPixel().y;
    ASSERT_TRUE(win.ExecuteCommand(cmd::kToggleSearch));
    EXPECT_FALSE(win.PanelShown());
    EXPECT_FALSE(win.Panel().List().IsVisible());
    const sv::Window& button = win.SearchButton();
    const int32_t below = button.GetPosPixel().y + button.GetSizePixel().height;
    // The comparison with below - 1 allows the list to start directly under the button. With a
    // button at y 4 and a height of 24, below is 28: a list at 28 passes and one at 27 fails.
    EXPECT_GT(win.CategoryList().GetPosPixel().y, below - 1);
    EXPECT_LT(win.CategoryList().GetPosPixel().y, withPanel);
    EXPECT_EQ(win.TablePane().GetPosPixel().y, win.CategoryList().GetPosPixel().y);
    // Tab skips the hidden band.
    win.CategoryList().GrabFocus();
    ASSERT_TRUE(win.ExecuteCommand(cmd::kNextField));
    EXPECT_TRUE(win.TablePane().HasFocus());
    ASSERT_TRUE(win.ExecuteCommand(cmd::kToggleSearch));
    EXPECT_TRUE(win.PanelShown());
    // Showing the band again must restore the exact earlier position, not just move the lists
    // down.
    EXPECT_EQ(win.CategoryList().GetPosPixel().y, withPanel);
}

// The focus decides what is copied. With the category list focused it is the form selected in the
// table; with the search field focused it is the field's own selection.
TEST_F(InflWinTest, CopyTakesTheSelectedFormOrTheSearchFieldsSelection) {
    CInflWin& win = Open();
    win.OpenWord(CStringDyn("spoke"), true);
    win.CategoryList().GrabFocus();
    ASSERT_TRUE(win.ExecuteCommand(cmd::kCopy));
    EXPECT_EQ(sv::clipboard::PasteString(), "spoke");

    win.Panel().Field().GrabFocus();
    win.Panel().Field().SetText("speaking");
    // The end of the selection is exclusive: {0, 5} covers the first five letters of "speaking",
    // which gives "speak".
    win.Panel().Field().SetSelection({0, 5});
    ASSERT_TRUE(win.ExecuteCommand(cmd::kCopyKey));
    EXPECT_EQ(sv::clipboard::PasteString(), "speak");

    // A word without rows copies an empty text.
    win.ShowNodeWord(CNodeWord(), 1, false);
    // The focus is still in the search field from the step before, where copying would take
    // "speak" again.
    win.CategoryList().GrabFocus();
    ASSERT_TRUE(win.ExecuteCommand(cmd::kCopy));
    // The clipboard held "speak" until now, so an empty text shows that the command replaced the
    // content and did not skip the copy.
    EXPECT_EQ(sv::clipboard::PasteString(), "");
    EXPECT_EQ(win.CategoryList().GetEntryCount(), 0);
}

// The keyword depends on the part of speech. The verb form "spoke" asks for its category, "Past",
// while the noun "house" asks for "Noun" and not for a category name. One request goes through the
// command and one through GrammarHelp(), and both reach the recorder.
TEST_F(InflWinTest, GrammarHelpAsksForTheCategoryOfAVerbAndThePartOfSpeechOtherwise) {
    CInflWin& win = Open();
    win.OpenWord(CStringDyn("spoke"), true);
    ASSERT_TRUE(win.ExecuteCommand(cmd::kWindowHelp));
    win.OpenWord(CStringDyn("house"), true);
    win.GrammarHelp();
    ASSERT_EQ(m_help.size(), 2u);
    EXPECT_EQ(m_help[0].grammarLanguage, tooltest::kEnglish);
    EXPECT_EQ(m_help[0].keyword, "Past");
    EXPECT_EQ(m_help[1].keyword, "Noun");
}

// Reuse goes by direction and not by word: the second call returns the first window and loads
// "speak" into it. A handle for the opposite direction gets a window of its own.
TEST_F(InflWinTest, WindowsAreReusedForTheSameDirection) {
    CInflWin* first = OpenInflWinForWord(m_frame.get(), m_handle, CStringDyn("house"));
    CInflWin* again = OpenInflWinForWord(m_frame.get(), m_handle, CStringDyn("spoke"));
    EXPECT_EQ(first, again);
    EXPECT_EQ(CInflWin::WindowList().size(), 1u);
    EXPECT_EQ(Narrow16(first->SourceRoot()), "speak");

    // This handle is local, so it is gone before TearDown compares the number of sessions.
    CXlatorHandle reverse = tooltest::Direction(TestEngine(), tooltest::kSpanish, tooltest::kEnglish);
    const CNodeWordArray casa = reverse.FindEntries(CStringDyn("casa"));
    ASSERT_GT(casa.GetCount(), 0u);
    CInflWin* other = OpenInflWinForEntry(m_frame.get(), reverse, casa.GetAt(0), 1);
    EXPECT_NE(other, first);
    EXPECT_EQ(CInflWin::WindowList().size(), 2u);
    EXPECT_EQ(other->Panel().Field().GetText(), "casa");
    EXPECT_EQ(FindInflWin(reverse), other);
}

// The close key of the window's frame (Ctrl+W) and its close button close
// the window as File > Close does: it goes, and leaves the window list.
TEST_F(InflWinTest, TheFramesCloseKeyClosesTheWindow) {
    CInflWin& win = Open();
    ASSERT_EQ(CInflWin::WindowList().size(), 1u);
    ASSERT_EQ(COpenWinList::Count(), 1);
    // The window goes with this call, so win must not be used afterwards; the checks below ask the
    // two window lists instead.
    win.CloseRequested();
    EXPECT_TRUE(CInflWin::WindowList().empty());
    EXPECT_EQ(COpenWinList::Count(), 0);
}

} // namespace

namespace {

// Look Up Inflection from a project window: the word selected in the source
// pane goes to an inflections window of the window's translator.
class LookUpInflectionTest : public projtest::ProjectEngineTest {
protected:
    // The inflections windows were opened on the project's frame, so they are deleted before the
    // base class takes that frame down.
    void TearDown() override {
        while (!CInflWin::WindowList().empty())
            delete CInflWin::WindowList().front();
        ProjectWinTest::TearDown();
    }
};

TEST_F(LookUpInflectionTest, TheSelectedWordOpensItsFormsInAnInflectionsWindow) {
    CTransEngine& engine = Engine()->Engine();
    CXlatorHandle handle = tooltest::Direction(engine, tooltest::kEnglish, tooltest::kSpanish);
    CProjectWin& win = Open({"She spoke to the teacher. "});
    static_cast<CDocWin&>(win).SetTranslator(handle);
    // The column of the word is looked up in the pane's text and not written as a number, so the
    // selection follows whatever the pane holds.
    const std::string text = projtest::PaneText(*win.Document(), kTextSource, 1);
    const size_t at = text.find("spoke");
    ASSERT_NE(at, std::string::npos);
    TDocSelection selection;
    selection.start = {1, uint16_t(at), 2};
    // The end lies just past the word, five columns after its start, for the five letters of
    // "spoke".
    selection.end = {1, uint16_t(at + 5), 2};
    static_cast<CDocWin&>(win).SetSelection(selection);
    const CStringDyn word = static_cast<CDocWin&>(win).GetSelectedText();
    ASSERT_EQ(Text(word), "spoke");

    // Created after the project window is open, so it records just the boxes that come up during
    // the look-up.
    uitest::BoxRecorder boxes;
    CInflWin* infl = OpenInflWinForWord(&Frame(), win.GetTranslator(), word);
    ASSERT_NE(infl, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Str16ToString(infl->SourceRoot()), "speak");
    const uint16_t pos = infl->CategoryList().GetSelectEntryPos();
    ASSERT_NE(pos, sv::kListNotFound);
    EXPECT_EQ(infl->CategoryList().GetEntry(pos), "Past");
    (void)infl->TablePane().Snapshot();
    EXPECT_EQ(Str16ToString(infl->TablePane().SelectedText()), "spoke");
    // The same direction again reuses the window.
    EXPECT_EQ(OpenInflWinForWord(&Frame(), win.GetTranslator(), CStringDyn("houses")), infl);
    EXPECT_EQ(Str16ToString(infl->SourceRoot()), "house");
}

} // namespace
