// The Word Scan dialog over a document window whose scan the test scripts:
// the buttons in each state, Ignore All and Start, Change with the edited
// text or a picked suggestion, the selection query and the end message,
// Add through its hook, activation, and no window to scan. The suggestions
// come from the dictionaries of the program folder's engine.

#include <memory>
#include <string>
#include <vector>

#include "app/DocWin.h"
#include "app/ResourceIds.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/UiTestSupport.h"
#include "core/Str16.h"
#include "engine/EngineApi.h"
#include "tools/dictionary/WordScanDlg.h"

namespace {

// The empty case returns before c_str() is read. The other copies Length() characters, so the text
// does not depend on a terminator.
std::string S(const CStringDyn& s) { return s.IsEmpty() ? std::string() : std::string(s.c_str(), s.Length()); }

// A document window whose scan offers the scripted words in turn, then
// answers the scripted end status. It records the changes it is asked for.
class ScriptedScanWin : public CDocWin {
public:
    ScriptedScanWin(sv::MdiWorkWindow* parent, const CXlatorHandle& translator)
        : CDocWin(parent, dlg::kProject), m_translator(translator) {}

    // The status starts as complete and turns to kScanWordFound only when ScanNextWord offers a
    // word. The state gets a pointer to the window's own handle, so it must not be used after the
    // window is deleted.
    bool BeginWordScan(TWordScanState& state) override {
        ++begins;
        state.status = kScanComplete;
        state.translator = &m_translator;
        return true;
    }
    // Only the position goes back. The words and the end status stay as they are, so a test that
    // has scanned to the end must supply new words itself.
    void RestartWordScan(TWordScanState&) override { next = 0; }
    // Words on the ignore list are passed over at the moment of the step, so an entry added
    // between two steps already counts. With "zork", "zork", "plugh" and "zork" ignored after the
    // first step, next goes from 1 to 2, "plugh" is offered and next ends at 3. A null ignore list
    // skips nothing.
    void ScanNextWord(TWordScanState& state) override {
        ++steps;
        while (next < words.size() && state.ignoreList && state.ignoreList->Contains(CStringDyn(words[next].c_str())))
            ++next;
        if (next < words.size()) {
            state.word = CStringDyn(words[next++].c_str());
            state.status = kScanWordFound;
            return;
        }
        // The status is reported before endStatus is overwritten below, so a scripted range end is
        // answered once and the following end is a complete one.
        state.status = endStatus;
        // After a selection end the rest of the document has these words.
        words = rest;
        // Without this the same remainder would be loaded again at the next end and the scan would
        // keep offering it.
        rest.clear();
        next = 0;
        endStatus = kScanComplete;
    }
    void ChangeScanWord(TWordScanState& state) override {
        // One ">" records a single change and ">>" a change of all occurrences, so one list shows
        // both the kind and the order of the requests.
        changes.push_back(S(state.word) + ">" + S(state.replacement));
    }
    void ChangeAllScanWord(TWordScanState& state) override {
        changes.push_back(S(state.word) + ">>" + S(state.replacement));
    }
    void EndWordScan(TWordScanState&) override { ++ends; }

    std::vector<std::string> words;
    std::vector<std::string> rest;
    int32_t endStatus = kScanComplete;
    // Index of the word to offer next, not of the one on show: while the first word is displayed
    // this is already 1.
    size_t next = 0;
    int begins = 0, steps = 0, ends = 0;
    std::vector<std::string> changes;

private:
    CXlatorHandle m_translator;
};

// Each test scripts a window through OpenWin, starts the dialog with Restart and then clicks
// buttons. The results are read from three places: the dialog's fields, the window's counters and
// change list, and the words caught by the Add hook.
class WordScanDlgTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override {
        uitest::EnsureUiWith(QZ_SOURCE_DIR "/app/tests/data");
        m_frame = std::make_unique<sv::MdiWorkWindow>();
        m_frame->SetOutputSizePixel({900, 700});
        m_frame->Show();
        SetDocWinHost(&m_host);
        m_manager = std::make_unique<CXlatorManager>();
        m_translator = m_manager->OpenPairFor(9, 10, CStringDyn(), CStringDyn());
        // A failure here ends SetUp before the dialog exists, and the test body is not run.
        // TearDown still runs, and resetting the null dialog pointer does nothing.
        ASSERT_FALSE(m_translator.IsEmpty());
        m_dlg = std::make_unique<CWordScanDlg>(m_frame.get());
        m_dlg->SetAddHandler([this](const CXlatorHandle& translator, const CStringDyn& word) {
            m_added.push_back(S(word));
            m_addedPair = S(translator.PairText());
        });
    }
    // The order matters: the dialog goes before the windows it scans, the windows with their
    // copies of the handle before the manager releases its pairs, and the parent frame last. The
    // loop ends only because deleting a window takes it off COpenWinList.
    void TearDown() override {
        m_dlg.reset();
        while (COpenWinList::Count() > 0)
            delete COpenWinList::At(0);
        SetDocWinHost(nullptr);
        m_translator.Reset();
        m_manager->ReleaseAll();
        m_manager.reset();
        m_frame.reset();
    }
    // The window is made current, so the next Restart scans it. No smart pointer holds it:
    // TearDown deletes it through the open window list, unless the test does so earlier. Windows
    // opened before it stay open.
    ScriptedScanWin& OpenWin(std::vector<std::string> words) {
        auto* win = new ScriptedScanWin(m_frame.get(), m_translator);
        win->words = std::move(words);
        m_host.SetCurrentDocWin(win);
        return *win;
    }
    // Which of Start, Ignore, Ignore All, Change, Change All, Add are on.
    std::string Buttons() {
        // One digit per button in the order above, so "011111" means that Start is off and the
        // other five are on.
        std::string out;
        for (sv::PushButton* b : {&m_dlg->StartButton(), &m_dlg->IgnoreButton(), &m_dlg->IgnoreAllButton(),
                                  &m_dlg->ChangeButton(), &m_dlg->ChangeAllButton(), &m_dlg->AddButton()})
            out += b->IsEnabled() ? '1' : '0';
        return out;
    }
    // Takes the engine operation as a member pointer and runs it in the translator's session, so
    // the expected suggestions come from the same dictionaries as the dialog's.
    CStringDyn Search(CStr16 (CEngineApi3::*op)(int32_t, const CStr16&), const CStringDyn& word) {
        return StrDynFromStr16((m_translator.Engine()->*op)(m_translator.SessionId(), Str16FromStrDyn(word)));
    }

    CDocWinHost m_host;
    std::unique_ptr<sv::MdiWorkWindow> m_frame;
    std::unique_ptr<CXlatorManager> m_manager;
    CXlatorHandle m_translator;
    std::unique_ptr<CWordScanDlg> m_dlg;
    std::vector<std::string> m_added;
    std::string m_addedPair;
};

TEST_F(WordScanDlgTest, TheCommandShowsTheFirstWordWithTwentySuggestionsInOrder) {
    ScriptedScanWin& win = OpenWin({"hause", "blorf"});
    uitest::BoxRecorder boxes;
    ASSERT_TRUE(m_dlg->Restart());
    EXPECT_TRUE(m_dlg->IsVisible());
    EXPECT_EQ(m_dlg->WordField().GetText(), "hause");
    EXPECT_EQ(Buttons(), "011111");
    // Nine words before the nearest headword (the farthest first), the
    // headword, then ten after it.
    const CStringDyn w = Search(&CEngineApi3::FindHeadword, CStringDyn("hause"));
    EXPECT_FALSE(w.IsEmpty());
    std::vector<std::string> expected(20);
    expected[9] = S(w);
    CStringDyn up = w, down = w;
    // Whatever their names suggest, FindBaseForm serves here as the step to the preceding headword
    // and FindBaseFormAlt as the step to the following one. The first round fills entries 8 and
    // 10, the ninth fills 0 and 18.
    for (int i = 0; i < 9; ++i) {
        up = Search(&CEngineApi3::FindBaseForm, up);
        expected[size_t(8 - i)] = S(up);
        down = Search(&CEngineApi3::FindBaseFormAlt, down);
        expected[size_t(10 + i)] = S(down);
    }
    // The loop makes nine steps each way, so the tenth word after the headword needs one more.
    expected[19] = S(Search(&CEngineApi3::FindBaseFormAlt, down));
    std::vector<std::string> entries;
    for (uint16_t i = 0; i < m_dlg->ChangeToBox().GetEntryCount(); ++i)
        entries.push_back(m_dlg->ChangeToBox().GetEntry(i));
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(m_dlg->ChangeToBox().GetText(), S(w));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(win.begins, 1);
}

TEST_F(WordScanDlgTest, IgnoreAllSkipsLaterOccurrencesUntilTheNextStart) {
    ScriptedScanWin& win = OpenWin({"zork", "zork", "plugh", "zork", "plugh", "xyzzy"});
    uitest::BoxRecorder boxes;
    ASSERT_TRUE(m_dlg->Restart());
    // Adds "zork" and passes over the second one. The next click adds "plugh" and passes over
    // entries 3 and 4, which leaves "xyzzy" as the only word still to come.
    m_dlg->IgnoreAllButton().Click();
    EXPECT_EQ(m_dlg->WordField().GetText(), "plugh");
    m_dlg->IgnoreAllButton().Click();
    EXPECT_EQ(m_dlg->WordField().GetText(), "xyzzy");
    EXPECT_EQ(m_dlg->IgnoreList().Count(), 2);
    m_dlg->IgnoreButton().Click();
    // The end of the scan: the message, the dialog hidden and emptied.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Word scanning is complete.");
    EXPECT_FALSE(m_dlg->IsVisible());
    EXPECT_EQ(m_dlg->WordField().GetText(), "");
    EXPECT_EQ(Buttons(), "000000");
    EXPECT_EQ(win.ends, 1);
    // A new command starts with an empty ignore list.
    win.words = {"zork"};
    ASSERT_TRUE(m_dlg->Restart());
    EXPECT_EQ(m_dlg->IgnoreList().Count(), 0);
    EXPECT_EQ(m_dlg->WordField().GetText(), "zork");
}

TEST_F(WordScanDlgTest, ChangeUsesTheEditedTextAndAPickedSuggestionChangesAtOnce) {
    ScriptedScanWin& win = OpenWin({"hause", "colour", "teh", "more"});
    uitest::BoxRecorder boxes;
    ASSERT_TRUE(m_dlg->Restart());
    m_dlg->ChangeToBox().SetText("house");
    m_dlg->ChangeButton().Click();
    EXPECT_EQ(m_dlg->WordField().GetText(), "colour");
    m_dlg->ChangeToBox().SetText("color");
    m_dlg->ChangeAllButton().Click();
    EXPECT_EQ(m_dlg->WordField().GetText(), "teh");
    const uint16_t pick = 10;
    // Read before the pick, because picking moves the dialog on to "more" and its suggestions.
    // Entry 10 is the one after the headword that the field is preset with.
    const std::string picked = m_dlg->ChangeToBox().GetEntry(pick);
    m_dlg->ChangeToBox().SelectEntryPos(pick);
    // Runs the selection handler as a pick by the user would. No click on Change follows, yet
    // "teh" must be recorded as a single change.
    m_dlg->ChangeToBox().Select();
    EXPECT_EQ(win.changes, (std::vector<std::string>{"hause>house", "colour>>color", "teh>" + picked}));
    EXPECT_EQ(m_dlg->WordField().GetText(), "more");
}

TEST_F(WordScanDlgTest, TheSelectionQueryGoesOnOnYesAndEndsOnNo) {
    ScriptedScanWin& win = OpenWin({"alpha"});
    win.endStatus = kScanRangeEnd;
    win.rest = {"omega"};
    uitest::BoxRecorder boxes(sv::ret::kYes);
    ASSERT_TRUE(m_dlg->Restart());
    // The step past "alpha" reports the range end and loads "omega". The recorder answers Yes, so
    // the dialog asks for another word and shows it.
    m_dlg->IgnoreButton().Click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Word scanning is complete for this selection.  Do you want to check the "
                                      "remainder of the document?");
    EXPECT_EQ(m_dlg->WordField().GetText(), "omega");
    EXPECT_TRUE(m_dlg->IsVisible());

    ScriptedScanWin& other = OpenWin({"alpha"});
    other.endStatus = kScanRangeEnd;
    boxes.SetAnswer(sv::ret::kNo);
    ASSERT_TRUE(m_dlg->Restart());
    m_dlg->IgnoreButton().Click();
    // The recorder counts over the whole test: one query for each window. Answering No therefore
    // ends the scan without a completion message of its own.
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_FALSE(m_dlg->IsVisible());
    EXPECT_EQ(other.ends, 1);
}

TEST_F(WordScanDlgTest, AddHandsTheWordToTheHookAndScansNoFurther) {
    ScriptedScanWin& win = OpenWin({"blorfle", "next"});
    ASSERT_TRUE(m_dlg->Restart());
    // Taken after Restart, which itself makes the step that finds the first word.
    const int steps = win.steps;
    m_dlg->AddButton().Click();
    EXPECT_EQ(m_added, (std::vector<std::string>{"blorfle"}));
    EXPECT_EQ(m_addedPair, S(m_translator.PairText()));
    EXPECT_EQ(win.steps, steps);
    EXPECT_EQ(m_dlg->WordField().GetText(), "blorfle");
}

TEST_F(WordScanDlgTest, ActivationOffersStartAndTitlesThePair) {
    ScriptedScanWin& win = OpenWin({"zork", "plugh"});
    ASSERT_TRUE(m_dlg->Restart());
    m_dlg->Deactivate();
    EXPECT_EQ(Buttons(), "000000");
    m_dlg->Activate();
    EXPECT_EQ(Buttons(), "100000");
    EXPECT_EQ(m_dlg->GetText(), "Word Scan - " + S(m_translator.PairText()));
    // Start goes on from the window's own position with an empty list.
    m_dlg->StartButton().Click();
    EXPECT_EQ(m_dlg->WordField().GetText(), "plugh");
    EXPECT_EQ(win.next, 2u);
}

TEST_F(WordScanDlgTest, WithoutAWindowToScanNothingIsShown) {
    EXPECT_FALSE(m_dlg->Restart());
    EXPECT_FALSE(m_dlg->IsVisible());
    // A document window that cannot be scanned (the base answers false).
    auto* plain = new CDocWin(m_frame.get(), dlg::kProject);
    m_host.SetCurrentDocWin(plain);
    EXPECT_FALSE(m_dlg->Restart());
    EXPECT_EQ(m_dlg->Target(), nullptr);
    EXPECT_EQ(Buttons(), "000000");
    // The handlers are called directly because the buttons are off. With no target they must
    // return without reaching the hook.
    m_dlg->OnStart();
    m_dlg->OnAdd();
    EXPECT_TRUE(m_added.empty());
    // A window that closes while the dialog shows its word: the buttons do
    // nothing and go off.
    ScriptedScanWin& win = OpenWin({"zork"});
    ASSERT_TRUE(m_dlg->Restart());
    // The reference win is dead from here on. The dialog has to drop its target by itself, since
    // nothing tells it of the deletion in this test.
    delete &win;
    m_dlg->OnAdd();
    m_dlg->OnChange();
    EXPECT_TRUE(m_added.empty());
    EXPECT_EQ(m_dlg->Target(), nullptr);
    EXPECT_EQ(Buttons(), "000000");
}

} // namespace
