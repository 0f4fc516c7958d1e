// The word scan of a text pane: the case patterns, the words it finds in a
// pane's text, where a scan begins, wraps and ends, the words it skips, and
// Change and Change All keeping each word's case; once over the engine of
// the program folder, where only words the dictionaries lack are offered.

#include <memory>
#include <string>
#include <vector>

#include "PaneTestSupport.h"
#include "ProjectTestSupport.h"
#include "app/ResourceIds.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "project/ProjectWin.h"
#include "project/panes/TextPane.h"
#include "project/panes/WordScan.h"

namespace {

using projtest::PaneText;

// Word-scan tests work from the inside out: first the static text functions on plain strings and a
// project's text, then whole scans through a pane and its window. A TWordScanState goes from call
// to call and carries the options, the ignore list, the replacement, the found word and the
// status. A scan starts at the pane's selection, so a test sets that first, then restarts the scan
// and steps it until the status is no longer kScanWordFound. A change acts on the word the last
// step found.
std::string S(const CStringDyn& s) { return s.IsEmpty() ? std::string() : std::string(s.c_str(), s.Length()); }

TEST(WordScanTextTest, CaseClassesAndTheCaseTheyGiveAReplacement) {
    const struct {
        const char* word;
        int caseClass;
        const char* replacement; // "mixTure" in this class
    } cases[] = {
        {"", kCaseLower, "mixture"},
        {"a", kCaseLower, "mixture"},
        {"A", kCaseUpper, "MIXTURE"},       // one capital counts as upper case
        {"word", kCaseLower, "mixture"},
        {"Word", kCaseCapitalized, "MixTure"}, // first letter up, the rest as typed
        {"WORD", kCaseUpper, "MIXTURE"},
        {"WoRd", kCaseMixed, "MixTure"},
        {"wORD", kCaseLowerFirst, "mixture"},
        {"wOrd", kCaseLowerFirst, "mixture"},
        {"\xC9T\xC9", kCaseUpper, "MIXTURE"}, // accented capitals are capitals
    };
    // Each row checks both functions. The inner capital of "mixTure" tells the classes apart:
    // "Word" raises only the first letter and gives "MixTure", while "wOrd" lowers the whole to
    // "mixture".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(CWordScanText::CaseClass(CStringDyn(c.word)), c.caseClass);
        CStringDyn text("mixTure");
        CWordScanText::ApplyCase(text, c.caseClass);
        EXPECT_EQ(S(text), c.replacement);
    }
    CStringDyn other("mixTure");
    CWordScanText::ApplyCase(other, 7);
    EXPECT_EQ(S(other), "mixTure");
    EXPECT_TRUE(CWordScanText::ContainsDigit(CStringDyn("A4")));
    EXPECT_TRUE(CWordScanText::ContainsDigit(CStringDyn("1990")));
    EXPECT_FALSE(CWordScanText::ContainsDigit(CStringDyn("word")));
}

// The range is both input and output: NextWord looks on from it and sets it to the word it found.
// The literal below is broken after \x81 because a C++ hex escape would otherwise swallow the hex
// digits that follow.
TEST(WordScanTextTest, WordsOfAPaneTextSkipCodesEscapesAndPunctuation) {
    // A character without a Windows-1252 code (its escape) is no part of
    // a word: no dictionary holds it.
    auto doc = projtest::MakeProject(
        {"One, <b>two</b> a\\060b (three)! - 'x' \x81" "3BB;\x81" "3CC; ab\x81" "3B1;cd ", "Four."});
    std::vector<std::string> words;
    TScanRange range;
    CStringDyn word;
    while (CWordScanText::NextWord(*doc, kTextSource, range, word)) {
        EXPECT_EQ(range.end.offset - range.start.offset, int32_t(word.Length()));
        words.push_back(S(word));
    }
    // The escape \060 parts "a\060b" into two words, the quotes of 'x' stay on the word, and the
    // search runs on from the first sentence into "Four.".
    EXPECT_EQ(words, (std::vector<std::string>{"One", "two", "a", "b", "three", "'x'", "ab", "cd", "Four"}));
    EXPECT_EQ(range.start.sentence, 2);
    // A caret inside a word scans it from its start.
    const std::string text = PaneText(*doc, kTextSource, 2);
    const int32_t at = int32_t(text.find("Four")) + 2;
    TScanRange caret{TDocPos{2, at, kPlaceNormal}, TDocPos{2, at, kPlaceNormal}};
    ASSERT_TRUE(CWordScanText::NextWord(*doc, kTextSource, caret, word));
    EXPECT_EQ(S(word), "Four");
    // The end moves back over the tab, the blank and the full stop, from 7 to 4. An end of 2 lies
    // inside the word, so there is nothing to drop.
    EXPECT_EQ(CWordScanText::TrimmedEnd(CStringDyn("word. \t"), 7), 4);
    EXPECT_EQ(CWordScanText::TrimmedEnd(CStringDyn("word. \t"), 2), 2);
}

// The upper-case option reaches further than words in capitals: "X", "wORD" and "WoRd" are skipped
// as well, while "word" and "Word" get through. The ignore list tells case apart, so "skip" on the
// list does not hold back "Skip".
TEST(WordScanTextTest, TheWordTestSkipsCapitalsNumbersAndIgnoredWords) {
    CStringList ignored(true);
    ignored.Add(CStringDyn("skip"));
    TWordScanState state;
    // The state holds only the list's address, so the list must live as long as the state is used.
    state.ignoreList = &ignored;
    const struct {
        const char* word;
        bool uppercase;
        bool numbers;
        bool offered;
    } cases[] = {
        {"word", true, true, true},   {"Word", true, true, true},   {"WORD", true, false, false},
        {"X", true, false, false},    {"wORD", true, false, false}, {"WoRd", true, false, false},
        {"WORD", false, false, true}, {"a4", false, true, false},   {"1990", false, true, false},
        {"a4", false, false, true},   {"skip", false, false, false}, {"Skip", false, false, true},
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        state.ignoreUppercase = c.uppercase;
        state.ignoreNumbers = c.numbers;
        EXPECT_EQ(CWordScanText::Offers(state, CStringDyn(c.word)), c.offered);
    }
}

// Scans over a project window without translator: every word is unknown.
class PaneWordScanTest : public projtest::ProjectWinTest {
protected:
    // The words a scan offers from the pane's current selection on.
    std::vector<std::string> ScanAll(CTextPane& pane, int32_t* lastStatus = nullptr) {
        std::vector<std::string> words;
        // Restarting takes the start from the pane's selection, so callers place the caret or
        // selection before they call ScanAll.
        pane.RestartWordScan(m_state);
        // The limit keeps a scan that never ends from hanging the test; the longest one collected
        // here has six words.
        for (int i = 0; i < 100; ++i) {
            pane.ScanNextWord(m_state);
            if (m_state.status != kScanWordFound)
                break;
            words.push_back(S(m_state.word));
        }
        if (lastStatus)
            *lastStatus = m_state.status;
        return words;
    }
    void PutCaret(CTextPane& pane, int32_t sentence, int32_t offset) {
        pane.SetSelection(TPaneSelection::Caret(TDocPos{sentence, offset, kPlaceNormal}));
    }
    // The offset of a text in the pane text of a sentence.
    static int32_t At(CVmProjectDoc& doc, int32_t sentence, const std::string& text) {
        // The first occurrence counts, so the text must be distinct enough to name one place; a
        // text that is absent comes out as -1.
        return int32_t(PaneText(doc, kTextSource, sentence).find(text));
    }

    void SetUp() override {
        ProjectWinTest::SetUp();
        m_state.ignoreList = &m_ignored;
    }

    CStringList m_ignored{true};
    TWordScanState m_state;
};

TEST_F(PaneWordScanTest, AScanFromTheMiddleWrapsOnceAndEndsAfterItsStart) {
    CProjectWin& win = Open({"alpha beta. ", "gamma delta. ", "epsilon zeta."});
    CTextPane& pane = win.Panes().SourcePane();
    EXPECT_TRUE(static_cast<CDocWin&>(win).BeginWordScan(m_state));
    EXPECT_EQ(m_state.status, kScanComplete);
    PutCaret(pane, 2, At(*win.Document(), 2, "delta"));
    int32_t status = -1;
    // From "delta" the scan runs to "zeta", wraps to "alpha" and stops before it would reach
    // "delta" again, so each of the six words comes once.
    EXPECT_EQ(ScanAll(pane, &status),
              (std::vector<std::string>{"delta", "epsilon", "zeta", "alpha", "beta", "gamma"}));
    EXPECT_EQ(status, kScanComplete);
    // The caret goes back to where the scan began.
    EXPECT_TRUE(pane.GetSelection().IsEmpty());
    EXPECT_EQ(pane.GetSelection().start.sentence, 2);
    EXPECT_EQ(pane.GetSelection().start.offset, At(*win.Document(), 2, "delta"));
    // Another step after the end starts nothing new.
    pane.ScanNextWord(m_state);
    EXPECT_EQ(m_state.status, kScanComplete);
}

// NASA goes as upper case, R2D2 and 1990 for their digits, iPod because a small letter comes
// before its capital, and "met" through the ignore list.
TEST_F(PaneWordScanTest, TheFoundWordIsSelectedAndTheOptionsSkipWords) {
    CProjectWin& win = Open({"NASA and Paris met R2D2 and 1990 iPod fine. "});
    CTextPane& pane = win.Panes().SourcePane();
    PutCaret(pane, 1, 0);
    m_state.ignoreUppercase = 1;
    m_state.ignoreNumbers = 1;
    m_ignored.Add(CStringDyn("met"));
    pane.RestartWordScan(m_state);
    pane.ScanNextWord(m_state);
    ASSERT_EQ(m_state.status, kScanWordFound);
    EXPECT_EQ(S(m_state.word), "and");
    const TPaneSelection sel = pane.GetSelection().Normalized();
    EXPECT_EQ(sel.end.offset - sel.start.offset, 3);
    EXPECT_EQ(PaneText(*win.Document(), kTextSource, 1).substr(size_t(sel.start.offset), 3), "and");
    // A new scan from the found word would scan only that word.
    PutCaret(pane, 1, 0);
    EXPECT_EQ(ScanAll(pane), (std::vector<std::string>{"and", "Paris", "and", "fine"}));
}

TEST_F(PaneWordScanTest, ASelectionScanEndsAtTheSelectionsEndAndGoesOnWhenAsked) {
    CProjectWin& win = Open({"one two three four five. "});
    CVmProjectDoc& doc = *win.Document();
    CTextPane& pane = win.Panes().SourcePane();
    // The selection ends at the first letter of "four", and that word is still scanned whole: a
    // word the end touches belongs to the range.
    pane.SetSelection(TPaneSelection{TDocPos{1, At(doc, 1, "two"), kPlaceNormal},
                                     TDocPos{1, At(doc, 1, "four"), kPlaceNormal}, 0});
    int32_t status = -1;
    EXPECT_EQ(ScanAll(pane, &status), (std::vector<std::string>{"two", "three", "four"}));
    EXPECT_EQ(status, kScanRangeEnd);
    // Going on scans the rest of the document after the selection, then
    // once round from its start.
    std::vector<std::string> rest;
    // No restart here: it would take the current selection as a new start and drop the round
    // already begun.
    for (pane.ScanNextWord(m_state); m_state.status == kScanWordFound; pane.ScanNextWord(m_state))
        rest.push_back(S(m_state.word));
    // After "five" the scan wraps to "one" and stops at "two", where the selection began.
    EXPECT_EQ(rest, (std::vector<std::string>{"five", "one"}));
    EXPECT_EQ(m_state.status, kScanComplete);
}

TEST_F(PaneWordScanTest, ASelectionToTheEndOfTheDocumentEndsWithTheSelectionStatus) {
    CProjectWin& win = Open({"one two. ", "three four. "});
    CVmProjectDoc& doc = *win.Document();
    CTextPane& pane = win.Panes().SourcePane();
    const int32_t end = int32_t(PaneText(doc, kTextSource, 2).size());
    pane.SetSelection(TPaneSelection{TDocPos{2, 0, kPlaceNormal}, TDocPos{2, end, kPlaceNormal}, 0});
    int32_t status = -1;
    EXPECT_EQ(ScanAll(pane, &status), (std::vector<std::string>{"three", "four"}));
    // The document ends here as well, but the words before the selection are still unscanned, so
    // the status is the one for a finished range.
    EXPECT_EQ(status, kScanRangeEnd);
    EXPECT_EQ(pane.ScanStart().end.offset, At(doc, 2, "four") + 4); // trimmed of ". "
    // A moved selection makes the next scan start from it.
    pane.SetSelection(TPaneSelection::Caret(TDocPos{1, 0, kPlaceNormal}));
    // BeginWordScan is enough here, without a restart: the selection has moved since the last
    // scan, and that makes the next step begin at "one".
    EXPECT_TRUE(static_cast<CDocWin&>(win).BeginWordScan(m_state));
    pane.ScanNextWord(m_state);
    EXPECT_EQ(S(m_state.word), "one");
}

// The replacement takes the case class of the word it replaces, whatever its own capitals: "TEH"
// turns "the" into "THE", and "tEH" turns "The" into "the". In the last row the "<" goes into the
// text as \060, since a bare one could open a code.
TEST_F(PaneWordScanTest, ChangeKeepsTheCaseAndACaseOnlyChangeDoesNothing) {
    const struct {
        const char* text;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"Teh end. ", "the", "The end. "},
        {"TEH end. ", "the", "THE end. "},
        {"tEH end. ", "The", "the end. "},
        {"teh end. ", "tHe", "the end. "},
        {"Teh end. ", "tEH", "Teh end. "}, // differs only in case: no change
        {"Teh end. ", "a<b", "A\\060b end. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CProjectWin& win = Open({c.text});
        CTextPane& pane = win.Panes().SourcePane();
        PutCaret(pane, 1, 0);
        pane.RestartWordScan(m_state);
        pane.ScanNextWord(m_state);
        ASSERT_EQ(m_state.status, kScanWordFound);
        // Measured before the change, because the old text can no longer be found afterwards. What
        // stands before the word does not move.
        const int32_t base = At(*win.Document(), 1, c.text);
        m_state.replacement = CStringDyn(c.replacement);
        static_cast<CDocWin&>(win).ChangeScanWord(m_state);
        EXPECT_EQ(PaneText(*win.Document(), kTextSource, 1).substr(size_t(base)), c.result);
        // Destroys this round's window before the next one is opened; win must not be used after
        // this.
        delete &win;
    }
}

// Change All starts at the found "colour", goes on through sentence 2 and wraps as far as the
// scan's start, so the "Colour" before "one" is replaced too. Only whole words match, in whatever
// case, so "colours" stays.
TEST_F(PaneWordScanTest, ChangeAllReplacesUpToTheStartAndIgnoresTheReplacement) {
    CProjectWin& win = Open({"Colour one colour. ", "COLOUR two colours colour. "});
    CVmProjectDoc& doc = *win.Document();
    CTextPane& pane = win.Panes().SourcePane();
    PutCaret(pane, 1, At(doc, 1, "one"));
    pane.RestartWordScan(m_state);
    pane.ScanNextWord(m_state);
    pane.ScanNextWord(m_state);
    ASSERT_EQ(S(m_state.word), "colour");
    m_state.replacement = CStringDyn("color");
    static_cast<CDocWin&>(win).ChangeAllScanWord(m_state);
    EXPECT_EQ(PaneText(doc, kTextSource, 1).substr(size_t(At(doc, 1, "Colo"))), "Color one color. ");
    EXPECT_EQ(PaneText(doc, kTextSource, 2), "COLOR two colours color. ");
    // The first replacement is selected; the next step goes on after it
    // and never offers a replacement.
    const TPaneSelection sel = pane.GetSelection().Normalized();
    EXPECT_EQ(sel.start.offset, At(doc, 1, "color. "));
    EXPECT_EQ(sel.end.offset, At(doc, 1, "color. ") + 5);
    EXPECT_TRUE(m_ignored.Contains(CStringDyn("color")));
    EXPECT_TRUE(m_ignored.Contains(CStringDyn("COLOR")));
    std::vector<std::string> rest;
    // The scan resumes after "color" and passes over the forms just put in: "COLOR" and "color" in
    // sentence 2, and "Color" after the wrap.
    for (pane.ScanNextWord(m_state); m_state.status == kScanWordFound; pane.ScanNextWord(m_state))
        rest.push_back(S(m_state.word));
    EXPECT_EQ(rest, (std::vector<std::string>{"two", "colours"}));
    // The scan still ends where it began, though the text before it moved.
    EXPECT_EQ(pane.GetSelection().start.offset, At(doc, 1, "one"));
}

// Over the engine of the program folder: English to Spanish.
class EngineWordScanTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override {
        panetest::EnsureQt();
        m_frame = std::make_unique<sv::MdiWorkWindow>();
        m_frame->SetOutputSizePixel({900, 700});
        m_frame->Show();
        SetDocWinHost(&m_host);
        m_manager = std::make_unique<CXlatorManager>();
    }
    void TearDown() override {
        // Deleting a window must take it off the list, or this loop would not end. The windows go
        // first, while the frame they sit in and the manager behind their translator handle still
        // exist.
        while (COpenWinList::Count() > 0)
            delete COpenWinList::At(0);
        SetDocWinHost(nullptr);
        m_manager->ReleaseAll();
        m_manager.reset();
        m_frame.reset();
    }
    CDocWinHost m_host;
    std::unique_ptr<sv::MdiWorkWindow> m_frame;
    std::unique_ptr<CXlatorManager> m_manager;
};

TEST_F(EngineWordScanTest, OnlyWordsTheDictionariesLackAreOffered) {
    const CXlatorHandle handle = m_manager->OpenPairFor(9, 10, CStringDyn(), CStringDyn());
    ASSERT_FALSE(handle.IsEmpty());
    ASSERT_TRUE(handle.HasEntries(CStringDyn("house")));
    ASSERT_FALSE(handle.HasEntries(CStringDyn("blorfle")));
    auto* win = new CProjectWin(
        m_frame.get(), dlg::kProject, handle,
        projtest::MakeProject({"The house is blorfle. ", "The dog sees Zarquon and a blorfle. "}));
    win->SetOutputSizePixel({700, 500});
    win->Resize();
    CStringList ignored(true);
    TWordScanState state;
    state.ignoreList = &ignored;
    // BeginWordScan puts a translator into the state. Without one every word would be offered.
    ASSERT_TRUE(static_cast<CDocWin&>(*win).BeginWordScan(state));
    ASSERT_NE(state.translator, nullptr);
    win->Panes().SourcePane().SetSelection(TPaneSelection::Caret(TDocPos{1, 0, kPlaceNormal}));
    static_cast<CDocWin&>(*win).RestartWordScan(state);
    std::vector<std::string> words;
    for (static_cast<CDocWin&>(*win).ScanNextWord(state); state.status == kScanWordFound; static_cast<CDocWin&>(*win).ScanNextWord(state)) {
        words.push_back(S(state.word));
        // The state points to this list, so the addition counts from the next step on and the
        // "blorfle" of sentence 2 is not offered.
        ignored.Add(state.word); // as Ignore All
    }
    EXPECT_EQ(words, (std::vector<std::string>{"blorfle", "Zarquon"}));
    EXPECT_EQ(state.status, kScanComplete);
}

} // namespace
