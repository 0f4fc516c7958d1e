// The word search band over the English to Spanish dictionaries of the
// build's program folder: typing that waits for a pause, the headword list's
// keys, mouse, automatic scrolling and thumb, and the history.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ResourceIds.h"
#include "platform/sv/Dialog.h"
#include "tools/dictionary/WordSearchPanel.h"
#include "tools/tests/ToolWinTestSupport.h"

namespace {

using tooltest::Text;
using tooltest::TypeAndPause;

// The band's children in the inflections window's resource.
constexpr TSearchPanelIds kIds{9, 12, 13, 14, 15, 16, 17, 18};

// The tests drive the panel's field, list and scroll bar directly and compare what they show with
// m_reports, the words passed to the owner. Timers are fired by hand, so no test waits for real
// time.
class WordSearchPanelTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override {
        uitest::EnsureUi();
        m_handle = tooltest::Direction(TestEngine(), tooltest::kEnglish, tooltest::kSpanish);
        ASSERT_FALSE(m_handle.IsEmpty());
        m_host = std::make_unique<sv::ModalDialog>(nullptr, dlg::kInflections);
        m_host->SetOutputSizePixel({640, 400});
        m_panel = std::make_unique<CWordSearchPanel>(m_host.get(), CStringDyn("bank"), kIds);
        m_panel->Frame().SetPosSizePixel({0, 0}, {600, 10 * 18 + 40});
        // The panel is given the address of the fixture's handle, so TearDown destroys the panel
        // before it resets the handle.
        m_panel->SetTranslator(&m_handle);
        // Stores the word's text at the time of each report, oldest first. Tests that compare the
        // complete list rely on the set-up leaving it empty.
        m_panel->SetNotify([this](CWordSearchPanel* p) { m_reports.push_back(Text(p->CurrentWord())); });
        m_panel->Show();
        m_host->Show();
    }
    // The panel is a child of the dialog and goes first, then the dialog, then the handle the
    // panel was pointed at.
    void TearDown() override {
        m_panel.reset();
        m_host.reset();
        m_handle.Reset();
    }

    CWordListView& List() { return m_panel->List(); }
    // A copy of the visible rows from top to bottom, which stays as it was when the list scrolls
    // and so can be compared afterwards.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < List().RowCount(); ++i)
            rows.push_back(Text(List().Row(i)));
        return rows;
    }
    void Key(uint16_t code) { List().KeyInput(sv::KeyEvent(code)); }
    // The middle of a row, clear of its borders with the neighbours: with a line height of 18, row
    // 2 gives y = 2 * 18 + 9 = 45.
    sv::Point RowPoint(int32_t row) { return {10, row * List().LineHeight() + List().LineHeight() / 2}; }

    CXlatorHandle m_handle;
    std::unique_ptr<sv::ModalDialog> m_host;
    std::unique_ptr<CWordSearchPanel> m_panel;
    std::vector<std::string> m_reports;
};

TEST_F(WordSearchPanelTest, TypingWaitsForThePauseThenReportsTheWordOrTheNearestHeadword) {
    struct Case {
        const char* typed;
        bool known;
    };
    // "banks" has to stay last: the check after the loop reads the row that this case leaves
    // current.
    const Case cases[] = {{"house", true}, {"bankzz", false}, {"zzzzzz", false}, {"banks", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case must produce exactly one report of its own, so those of the case before are
        // dropped.
        m_reports.clear();
        // The steps of TypeAndPause are written out here, because the checks belong between the
        // change of the text and the end of the pause.
        m_panel->Field().SetText(c.typed);
        m_panel->OnFieldModified();
        // Nothing happens while the typing goes on.
        EXPECT_TRUE(m_reports.empty());
        EXPECT_TRUE(m_panel->TypingTimer().IsActive());
        m_panel->TypingTimer().Stop();
        m_panel->TypingTimer().Timeout();
        ASSERT_EQ(m_reports.size(), 1u);
        if (c.known) {
            // A known form is reported as typed, while the list shows its root.
            EXPECT_EQ(m_reports[0], c.typed);
        } else {
            // An unknown word reports the headword the list moved to.
            EXPECT_NE(m_reports[0], c.typed);
            EXPECT_EQ(m_reports[0], Text(List().CurrentWord()));
            EXPECT_FALSE(List().Found());
        }
    }
    // The inflected form's list shows the root as its current row.
    EXPECT_EQ(Text(List().CurrentWord()), "bank");
}

TEST_F(WordSearchPanelTest, ATypedKeyStartsThePauseAndAnUnchangedWordIsNotReportedAgain) {
    // The key code is counted from kA, 23 places on for "x", and the character is passed along
    // with it.
    m_panel->Field().KeyInput(sv::KeyEvent(sv::key::kA + ('x' - 'a'), 'x'));
    EXPECT_TRUE(m_panel->TypingTimer().IsActive());
    // Stopped without firing, so the "x" is never reported, and the next check sees only what the
    // Left key does. Left changes no text and must not start a pause.
    m_panel->TypingTimer().Stop();
    m_panel->Field().KeyInput(sv::KeyEvent(sv::key::kLeft));
    EXPECT_FALSE(m_panel->TypingTimer().IsActive());

    TypeAndPause(*m_panel, "house");
    TypeAndPause(*m_panel, "house");
    // Two pauses but one report, since the second ends on the word already reported.
    EXPECT_EQ(m_reports, std::vector<std::string>{"house"});
}

TEST_F(WordSearchPanelTest, HomeAndEndShowTheFirstAndLastHeadwords) {
    Key(sv::key::kHome);
    const std::vector<std::string> first = Rows();
    ASSERT_GT(first.size(), 2u);
    // An empty predecessor proves that row 0 holds the dictionary's first headword and not just
    // the top of some page.
    EXPECT_TRUE(PreviousWord(m_handle, List().Row(0)).IsEmpty());
    EXPECT_EQ(m_reports.back(), first[0]);
    EXPECT_EQ(Text(m_panel->CurrentWord()), first[0]);

    Key(sv::key::kEnd);
    const std::vector<std::string> last = Rows();
    // The last page is as full as the first: End fills the rows backwards from the last headword
    // and leaves none blank.
    ASSERT_EQ(last.size(), first.size());
    EXPECT_TRUE(NextWord(m_handle, List().Row(List().RowCount() - 1)).IsEmpty());
    EXPECT_EQ(Text(List().CurrentWord()), last.back());

    // Down on the dictionary's last row changes nothing.
    Key(sv::key::kDown);
    EXPECT_EQ(Rows(), last);
    EXPECT_EQ(Text(List().CurrentWord()), last.back());
    // Up on its first row neither.
    Key(sv::key::kHome);
    Key(sv::key::kUp);
    EXPECT_EQ(Rows(), first);
    EXPECT_EQ(Text(List().CurrentWord()), first[0]);
}

TEST_F(WordSearchPanelTest, ArrowsAndPagesStepThroughTheDictionaryInOrder) {
    (void)List().SetWord(CStringDyn("house"));
    const std::vector<std::string> start = Rows();
    const int32_t n = List().RowCount();
    // The steps below need a list of several rows, so a layout that shows fewer stops the test
    // here.
    ASSERT_GT(n, 4);
    const std::string current = Text(List().CurrentWord());
    // Down steps to the next headword and Up back.
    Key(sv::key::kDown);
    EXPECT_EQ(List().CurrentWord(), NextWord(m_handle, CStringDyn(current.c_str())));
    Key(sv::key::kUp);
    EXPECT_EQ(Text(List().CurrentWord()), current);
    // Stepping past the last row scrolls one headword in.
    for (int32_t i = 0; i < n; ++i)
        Key(sv::key::kDown);
    // As many Downs as there are rows pass the bottom from whichever row was current. With ten
    // rows and row 4 current, five steps reach row 9 and the other five scroll, the current word
    // staying in the last row.
    EXPECT_EQ(Text(List().CurrentWord()), Rows().back());
    EXPECT_NE(Rows(), start);
    // A page down moves n - 1 headwords on.
    std::string expected = Text(List().CurrentWord());
    // One less than the row count, so a page of ten rows moves nine headwords on. The expected
    // word is found by single steps through the dictionary.
    for (int32_t i = 0; i < n - 1; ++i)
        expected = Text(NextWord(m_handle, CStringDyn(expected.c_str())));
    Key(sv::key::kPageDown);
    EXPECT_EQ(Text(List().CurrentWord()), expected);
    // Keys with Shift are not the list's.
    const std::string before = Text(List().CurrentWord());
    // The modifier is a bit in the key code, so the list must compare the whole code and not only
    // the key part.
    List().KeyInput(sv::KeyEvent(sv::key::kDown | sv::key::kShift));
    EXPECT_EQ(Text(List().CurrentWord()), before);
}

TEST_F(WordSearchPanelTest, AListOfTwoRowsPutsTheWordInTheFirstRow) {
    // Room for two full lines; the two spare pixels must not count as a third row. The word is set
    // again after the resize so that the rows are filled for the new height.
    List().SetSizePixel({200, List().LineHeight() * 2 + 2});
    (void)List().SetWord(CStringDyn("house"));
    ASSERT_EQ(List().RowCount(), 2);
    EXPECT_EQ(Text(List().Row(0)), "house");
    // One row high: only the word.
    List().SetSizePixel({200, List().LineHeight()});
    (void)List().SetWord(CStringDyn("house"));
    EXPECT_EQ(Rows(), std::vector<std::string>{"house"});
}

TEST_F(WordSearchPanelTest, TheThumbStaysInRangeForEveryWord) {
    struct Case {
        const char* word;
        int32_t thumb;
    };
    // The position is 26 times the first letter plus the second, counted from a = 0, with case
    // ignored: "Zz" gives 25 * 26 + 25 = 675. A missing letter counts as 0. One literal below is
    // split in two because a hex escape would otherwise take the following "a" as another digit.
    const Case cases[] = {
        {"", 0},           {"a", 0},           {"ab", 1},           {"Zz", 675},
        {"\xE9t\xE9", 4 * 26 + 19}, // an accented first letter counts as its base letter
        {"\xC7" "a", 2 * 26},           {"1st", 18}, // a digit counts as "a"
        {"'til", 19},       {"~x", 25 * 26 + 23}, {"\xD7\xF7", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const int32_t thumb = CWordListView::ThumbFromWord(CStringDyn(c.word));
        EXPECT_GE(thumb, 0);
        EXPECT_LT(thumb, CWordListView::kThumbRange);
        // For this word only the range is checked, not the exact position.
        if (std::string(c.word) != "\xD7\xF7") {
            EXPECT_EQ(thumb, c.thumb);
        }
    }
    EXPECT_EQ(Text(CWordListView::PrefixFromThumb(0)), "aa");
    // The way back from a position: 27 is 1 * 26 + 1, hence "bb", and 675 is 25 * 26 + 25, hence
    // "zz".
    EXPECT_EQ(Text(CWordListView::PrefixFromThumb(27)), "bb");
    EXPECT_EQ(Text(CWordListView::PrefixFromThumb(675)), "zz");
}

TEST_F(WordSearchPanelTest, DraggingTheThumbFillsAroundItsPrefixAndKeepsOffTheEnds) {
    sv::ScrollBar& bar = m_panel->ScrollBar();
    const CStringDyn current = List().CurrentWord();
    bar.SetThumbPos(0);
    bar.Scroll();
    // The bar is moved off its end, to position 1. That stands for the prefix "ab" (0 * 26 + 1),
    // which is why row 0 is compared with that word below. The drag refills the rows but leaves
    // the current word alone.
    EXPECT_EQ(bar.GetThumbPos(), 1);
    EXPECT_EQ(List().CurrentWord(), current);
    EXPECT_EQ(List().Row(0).Compare(CStringDyn("ab"), CompareExact), CompareFirst);

    // One past the greatest position that a word can give, as ThumbFromWord stays below
    // kThumbRange.
    bar.SetThumbPos(CWordListView::kThumbRange);
    bar.Scroll();
    EXPECT_LE(bar.GetThumbPos(), CWordListView::kThumbRange - 1);

    // A line down scrolls the rows by one headword.
    (void)List().SetWord(CStringDyn("house"));
    const std::vector<std::string> before = Rows();
    // A move of a single position counts as a line step and not as a jump to the next prefix, so
    // the second row becomes the first.
    bar.SetThumbPos(bar.GetThumbPos() + 1);
    bar.Scroll();
    const std::vector<std::string> after = Rows();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], before[1]);
}

TEST_F(WordSearchPanelTest, AutomaticScrollingStepsWhileHeldAndStopsAtEitherEnd) {
    // In the middle: pressed on a row and held above the list, it steps up.
    (void)List().SetWord(CStringDyn("house"));
    List().MouseButtonDown(sv::MouseEvent(RowPoint(0)));
    // Read after the press, which makes the row under the mouse current. The move above the list
    // then steps once at once, without waiting for the timer.
    const std::string top = Text(List().CurrentWord());
    List().MouseMove(sv::MouseEvent({10, -5}));
    EXPECT_EQ(List().CurrentWord(), PreviousWord(m_handle, CStringDyn(top.c_str())));
    EXPECT_TRUE(List().AutoScrollTimer().IsActive());
    // Fired by hand in place of the wait. The timer must start itself again as long as the button
    // is held and there are headwords left.
    List().AutoScrollTimer().Stop();
    List().AutoScrollTimer().Timeout();
    EXPECT_TRUE(List().AutoScrollTimer().IsActive());
    List().MouseButtonUp(sv::MouseEvent({10, -5}));
    EXPECT_FALSE(List().AutoScrollTimer().IsActive());
    EXPECT_FALSE(List().IsTracking());

    struct End {
        uint16_t key;
        int32_t y;
    };
    const int32_t below = List().GetOutputSizePixel().height + 5;
    // Each case first goes to one end of the dictionary, then presses the outermost row there and
    // pulls further out: above the list at the first headword, below it at the last.
    for (const End& end : {End{sv::key::kHome, -5}, End{sv::key::kEnd, below}}) {
        SCOPED_TRACE(end.key);
        Key(end.key);
        const std::vector<std::string> rows = Rows();
        // Row 0 for a pull upwards, the last row for a pull downwards. That row holds the headword
        // at the dictionary's end, so the press changes neither the rows nor the current word.
        const int32_t edge = end.y < 0 ? 0 : List().RowCount() - 1;
        List().MouseButtonDown(sv::MouseEvent(RowPoint(edge)));
        List().MouseMove(sv::MouseEvent({10, end.y}));
        // Nothing more to scroll: the repetition ends by itself.
        EXPECT_FALSE(List().AutoScrollTimer().IsActive());
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(Text(List().CurrentWord()), rows[size_t(edge)]);
        List().MouseButtonUp(sv::MouseEvent({10, end.y}));
    }
}

TEST_F(WordSearchPanelTest, ClicksChooseARowAndADoubleClickKeepsItInTheHistory) {
    (void)List().SetWord(CStringDyn("house"));
    const std::string second = Text(List().Row(1));
    List().MouseButtonDown(sv::MouseEvent(RowPoint(1)));
    List().MouseButtonUp(sv::MouseEvent(RowPoint(1)));
    // Press and release together give one report. A single click also puts the word in the field
    // but adds nothing to the history.
    EXPECT_EQ(m_reports, std::vector<std::string>{second});
    EXPECT_EQ(m_panel->Field().GetText(), second);
    EXPECT_EQ(m_panel->Field().GetEntryCount(), 0);

    const std::string third = Text(List().Row(2));
    // The second argument is the click count; 2 makes it a double click, which adds the word to
    // the history.
    List().MouseButtonDown(sv::MouseEvent(RowPoint(2), 2));
    List().MouseButtonUp(sv::MouseEvent(RowPoint(2), 2));
    EXPECT_EQ(m_reports.back(), third);
    ASSERT_EQ(m_panel->Field().GetEntryCount(), 1);
    EXPECT_EQ(m_panel->Field().GetEntry(0), third);
}

TEST_F(WordSearchPanelTest, AHistoryEntryThatIsNoHeadwordKeepsTheFocusInTheField) {
    // The focus starts in the list, so finding it in the field afterwards is the work of
    // OnFieldSelect and not a leftover.
    List().GrabFocus();
    m_panel->Field().SetText("bankzz");
    m_panel->OnFieldSelect();
    EXPECT_TRUE(m_panel->Field().HasFocus());
    EXPECT_EQ(m_reports.back(), Text(List().CurrentWord()));

    List().GrabFocus();
    m_panel->Field().SetText("house");
    m_panel->OnFieldSelect();
    EXPECT_EQ(m_reports.back(), "house");
    EXPECT_FALSE(m_panel->Field().HasFocus());
}

TEST_F(WordSearchPanelTest, SetSearchTextMovesTheListReportsNothingAndMayClearTheHistory) {
    // Gives the two calls below something to keep (false) and something to clear (true).
    m_panel->Field().AddToHistory(sv::String("house"));
    m_panel->SetSearchText(CStringDyn("bank"), false);
    EXPECT_TRUE(m_reports.empty());
    EXPECT_EQ(Text(m_panel->CurrentWord()), "bank");
    EXPECT_EQ(Text(List().CurrentWord()), "bank");
    EXPECT_EQ(m_panel->Field().GetEntryCount(), 1);
    const sv::Selection whole = m_panel->Field().GetSelection();
    // The length of "bank": the new text is selected as a whole, so typing would replace it.
    EXPECT_EQ(whole.Len(), 4);
    m_panel->SetSearchText(CStringDyn("house"), true);
    EXPECT_EQ(m_panel->Field().GetEntryCount(), 0);
    EXPECT_EQ(m_panel->Field().GetText(), "house");
}

TEST_F(WordSearchPanelTest, AcceptAndRejectShowOnlyWhenTheOwnerAsks) {
    EXPECT_FALSE(m_panel->AcceptButton().IsVisible());
    m_panel->ShowButtons();
    EXPECT_TRUE(m_panel->AcceptButton().IsVisible());
    EXPECT_TRUE(m_panel->RejectButton().IsVisible());
    m_panel->Hide();
    EXPECT_FALSE(m_panel->List().IsVisible());
    // The request for the buttons outlasts Hide, so Show brings them back with the rest. After
    // HideButtons the same call leaves them out.
    m_panel->Show();
    EXPECT_TRUE(m_panel->RejectButton().IsVisible());
    m_panel->HideButtons();
    m_panel->Show();
    EXPECT_FALSE(m_panel->AcceptButton().IsVisible());
    EXPECT_TRUE(m_panel->List().IsVisible());
    // The list lies right of the field, its bar at the frame's right edge.
    EXPECT_GT(List().GetPosPixel().x, m_panel->Field().GetPosPixel().x + m_panel->Field().GetSizePixel().width - 1);
    EXPECT_EQ(m_panel->ScrollBar().GetPosPixel().y, List().GetPosPixel().y);
}

} // namespace
