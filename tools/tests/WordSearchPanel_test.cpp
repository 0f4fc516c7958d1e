// The word search band over the dictionaries of the program folder: the
// list around a word, the keys, the thumb of a word (within range for any
// first letters), the thumb dragged to an end, the automatic scrolling that
// stops at the ends of the dictionary, and typing that waits for a pause.

#include <memory>
#include <string>
#include <vector>

#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/UiTestSupport.h"
#include "tools/dictionary/WordSearchPanel.h"

namespace {

std::string S(const CStringDyn& s) { return s.IsEmpty() ? std::string() : std::string(s.c_str(), s.Length()); }

TEST(WordListThumbTest, EveryWordLiesWithinTheBarsRange) {
    const struct {
        const char* word;
        int32_t thumb;
    } cases[] = {
        {"", 0},        {"a", 0},          {"ab", 1},       {"zz", 675},      {"Zebra", 25 * 26 + 4},
        {"\xE9t\xE9", 4 * 26 + 19}, // an accented letter counts as its base letter
        {"9lives", 11},  {"'tis", 19},      {"\xDF", 18 * 26}, {"--", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const int32_t thumb = CWordListView::ThumbFromWord(CStringDyn(c.word));
        EXPECT_EQ(thumb, c.thumb);
        EXPECT_GE(thumb, 0);
        EXPECT_LT(thumb, CWordListView::kThumbRange);
    }
    EXPECT_EQ(S(CWordListView::PrefixFromThumb(0)), "aa");
    EXPECT_EQ(S(CWordListView::PrefixFromThumb(27)), "bb");
    EXPECT_EQ(S(CWordListView::PrefixFromThumb(675)), "zz");
}

class WordSearchPanelTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override {
        uitest::EnsureUiWith(QZ_SOURCE_DIR "/app/tests/data");
        m_manager = std::make_unique<CXlatorManager>();
        m_translator = m_manager->OpenPairFor(9, 10, CStringDyn(), CStringDyn());
        ASSERT_FALSE(m_translator.IsEmpty());
        m_parent = std::make_unique<sv::WorkWindow>();
        m_parent->SetOutputSizePixel({500, 300});
        m_panel = std::make_unique<CWordSearchPanel>(m_parent.get(), CStringDyn("house"));
        m_panel->SetNotify([this](CWordSearchPanel& panel) { m_reports.push_back(S(panel.CurrentWord())); });
        m_panel->Arrange(sv::Rectangle(0, 0, 499, 299));
        m_panel->SetTranslator(&m_translator);
    }
    void TearDown() override {
        m_panel.reset();
        m_parent.reset();
        m_translator.Reset();
        m_manager->ReleaseAll();
        m_manager.reset();
    }
    CWordListView& List() { return m_panel->List(); }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (uint32_t i = 0; i < List().Rows().GetCount(); ++i)
            rows.push_back(S(List().Rows().GetAt(i)));
        return rows;
    }
    int32_t CurrentRow() {
        const std::vector<std::string> rows = Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == S(List().CurrentWord()))
                return int32_t(i);
        return -1;
    }
    void Key(uint16_t code) { List().KeyInput(sv::KeyEvent(code, 0)); }

    std::unique_ptr<CXlatorManager> m_manager;
    CXlatorHandle m_translator;
    std::unique_ptr<sv::WorkWindow> m_parent;
    std::unique_ptr<CWordSearchPanel> m_panel;
    std::vector<std::string> m_reports;
};

TEST_F(WordSearchPanelTest, TheListStandsAroundTheWordAndTheKeysMoveThroughIt) {
    const int32_t n = List().RowCount();
    ASSERT_GT(n, 4);
    EXPECT_TRUE(List().SetWord(CStringDyn("house")));
    EXPECT_EQ(S(List().CurrentWord()), "house");
    EXPECT_EQ(int32_t(Rows().size()), n);
    EXPECT_EQ(CurrentRow(), n / 2 - 1);
    // Rows are in dictionary order, each the next headword of the one above.
    const std::vector<std::string> rows = Rows();
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1], rows[i]);
    Key(sv::key::kDown);
    EXPECT_EQ(S(List().CurrentWord()), rows[size_t(n / 2)]);
    Key(sv::key::kUp);
    Key(sv::key::kUp);
    EXPECT_EQ(S(List().CurrentWord()), rows[size_t(n / 2 - 2)]);
    EXPECT_EQ(m_reports.back(), rows[size_t(n / 2 - 2)]);
    // A page down from the top row passes the whole list.
    Key(sv::key::kPageDown);
    EXPECT_EQ(CurrentRow(), n - 1);
}

TEST_F(WordSearchPanelTest, HomeAndEndShowTheEndsAndMovesStopThere) {
    Key(sv::key::kHome);
    const std::vector<std::string> first = Rows();
    EXPECT_EQ(CurrentRow(), 0);
    Key(sv::key::kUp); // nothing before the first headword
    EXPECT_EQ(Rows(), first);
    EXPECT_EQ(CurrentRow(), 0);
    Key(sv::key::kEnd);
    const std::vector<std::string> last = Rows();
    ASSERT_FALSE(last.empty());
    Key(sv::key::kPageDown);
    const std::string end = S(List().CurrentWord());
    EXPECT_EQ(end, last.back());
    Key(sv::key::kDown); // nothing after the last headword
    EXPECT_EQ(Rows(), last);
    EXPECT_EQ(S(List().CurrentWord()), end);
}

TEST_F(WordSearchPanelTest, AutomaticScrollingStopsAtEitherEndOfTheDictionary) {
    Key(sv::key::kHome);
    List().MouseButtonDown(sv::MouseEvent(sv::Point{10, 2}));
    // Held above the list at the beginning: nothing to scroll, no timer.
    List().MouseMove(sv::MouseEvent(sv::Point{10, -20}));
    EXPECT_FALSE(List().AutoScrollTimer().IsActive());
    // Held below: it scrolls until the timer runs out of words... or the
    // test stops waiting for it.
    List().MouseMove(sv::MouseEvent(sv::Point{10, List().GetOutputSizePixel().height + 20}));
    EXPECT_TRUE(List().AutoScrollTimer().IsActive());
    const std::string before = S(List().CurrentWord());
    List().AutoScrollTimer().Timeout();
    EXPECT_NE(S(List().CurrentWord()), before);
    List().MouseButtonUp(sv::MouseEvent(sv::Point{10, 2}));
    EXPECT_FALSE(List().AutoScrollTimer().IsActive());
    // At the end of the dictionary the scrolling ends by itself.
    Key(sv::key::kEnd);
    Key(sv::key::kPageDown);
    List().MouseButtonDown(sv::MouseEvent(sv::Point{10, 2}));
    List().MouseMove(sv::MouseEvent(sv::Point{10, List().GetOutputSizePixel().height + 20}));
    for (int i = 0; i < 2 * List().RowCount() && List().AutoScrollTimer().IsActive(); ++i)
        List().AutoScrollTimer().Timeout();
    EXPECT_FALSE(List().AutoScrollTimer().IsActive());
    List().MouseButtonUp(sv::MouseEvent(sv::Point{10, 2}));
}

TEST_F(WordSearchPanelTest, TheThumbDraggedToAnEndRestsJustInside) {
    m_panel->Bar().SetThumbPos(0);
    List().OnScroll(&m_panel->Bar());
    EXPECT_EQ(m_panel->Bar().GetThumbPos(), 1);
    EXPECT_EQ(Rows().front().substr(0, 1), "a");
    m_panel->Bar().SetThumbPos(CWordListView::kThumbRange);
    List().OnScroll(&m_panel->Bar());
    EXPECT_LE(m_panel->Bar().GetThumbPos(), CWordListView::kThumbRange - 1);
}

TEST_F(WordSearchPanelTest, TypingWaitsForAPauseAndReportsTheNearestHeadword) {
    m_panel->Field().SetText("housx");
    m_panel->Field().KeyInput(sv::KeyEvent(0, 'x'));
    EXPECT_TRUE(m_panel->TypingTimer().IsActive());
    EXPECT_TRUE(m_reports.empty());
    m_panel->TypingTimer().Timeout();
    ASSERT_EQ(m_reports.size(), 1u);
    // Not a headword: the following one is reported.
    EXPECT_GT(m_reports[0], std::string("housx"));
    EXPECT_EQ(m_reports[0], S(List().CurrentWord()));
    // A known word is reported as typed.
    m_panel->Field().SetText("table");
    m_panel->TypingTimer().Timeout();
    EXPECT_EQ(m_reports.back(), "table");
}

TEST_F(WordSearchPanelTest, ATwoRowListPutsTheWordInTheFirstRow) {
    List().SetSizePixel({200, List().LineHeight() * 2});
    List().SetWord(CStringDyn("house"));
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[0], "house");
}

} // namespace
