// Find and replace in the project window: where a search cycle starts and
// stops, the offer to go on from the other end, the messages and the
// replacement counts.

#include <gtest/gtest.h>

#include "ProjectCommandsTestSupport.h"
#include "project/FindReplace.h"
#include "project/ProjectWin.h"

namespace projtest {
namespace {

class FindReplaceTest : public ProjectCommandsTest {
protected:
    CFindCycle& Dialog(CProjectWin& win, const std::string& find, const std::string& replace = "") {
        m_find.SetTarget(&win);
        m_find.Controls().findText = CStringDyn(find.c_str());
        m_find.Controls().replaceText = CStringDyn(replace.c_str());
        m_find.OptionsChanged();
        return m_find;
    }
    static void CaretAt(CProjectWin& win, int32_t sentence, int32_t offset) {
        win.Panes().SourcePane().SetSelection(TPaneSelection::Caret(TDocPos{sentence, offset, 2}));
    }
    CFindCycle m_find;
};

TEST_F(FindReplaceTest, AMissAfterTheCaretOffersToContinueThenTheCycleCompletes) {
    CProjectWin& win = Open({"A cat sat. ", "The dog ran. ", "It ended. "});
    CaretAt(win, 2, 4);
    CFindCycle& find = Dialog(win, "cat");
    BoxRecorder boxes(sv::ret::kYes);
    find.FindNext();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The end of the project source has been reached.  The text \"cat\" was not "
                                     "found.  Continue searching from the beginning?");
    // Yes searched from the beginning: the match is selected.
    const TPaneSelection s = win.Panes().SourcePane().GetSelection().Normalized();
    EXPECT_EQ(s.start.sentence, 1);
    EXPECT_EQ(static_cast<CDocWin&>(win).GetSelectedText(), CStringDyn("cat"));
    find.FindNext();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, "The project source has been searched.");
}

TEST_F(FindReplaceTest, BackwardSearchesUseTheBeginningMessages) {
    CProjectWin& win = Open({"A cat sat. ", "The dog ran. "});
    CaretAt(win, 1, 3);
    CFindCycle& find = Dialog(win, "dog");
    find.Controls().forward = false;
    BoxRecorder boxes(sv::ret::kNo);
    find.FindNext();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The beginning of the project source has been reached.  The text \"dog\" was "
                                     "not found.  Continue searching from the end?");
}

// The project's edges are the first text position (where the first
// sentence's text starts) and the last one (where the last text ends, or
// anywhere after it, as in the empty sentence the window keeps at the end):
// a miss from there has searched the whole project and says so at once;
// from anywhere short of them the user is offered to go on.
TEST_F(FindReplaceTest, AMissFromTheProjectsEdgeCompletesAtOnce) {
    const std::string searched = "The project source has been searched.  The text \"zebra\" was not found.";
    const std::string goOnFromEnd = "The beginning of the project source has been reached.  The text \"zebra\" was "
                                    "not found.  Continue searching from the end?";
    const std::string goOnFromStart = "The end of the project source has been reached.  The text \"zebra\" was "
                                      "not found.  Continue searching from the beginning?";
    // Where the caret stands: in sentence 1 or 2 (the last with text) or 0
    // (the one after them, which shows nothing), before the first character of `at` there,
    // or after it (`after`), or at the sentence's end (no `at`).
    struct Case {
        const char* name;
        bool forward;
        int sentence;
        const char* at;
        bool after;
        const std::string& message;
    };
    const Case cases[] = {
        {"forward from the first text position", true, 1, "A", false, searched},
        {"forward from the second character", true, 1, " cat", false, goOnFromStart},
        {"backward from the empty sentence at the end", false, 0, nullptr, false, searched},
        {"backward from right after the last character typed", false, 2, ".", true, searched},
        {"backward from after the last sentence's blank", false, 2, nullptr, false, searched},
        {"backward from before the last character", false, 2, ".", false, goOnFromEnd},
        {"backward from the end of the sentence before", false, 1, ".", true, goOnFromEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProjectWin& win = Open({"A cat sat. ", "The dog ran. "});
        // The first sentence starts with its paragraph code; the window
        // keeps an empty sentence at the end.
        const int32_t sentence = c.sentence == 0 ? win.Document()->GetCount() - 1 : c.sentence;
        const std::string text = PaneText(*win.Document(), kTextSource, sentence);
        if (c.sentence == 0) {
            ASSERT_GT(sentence, 2);
        }
        size_t offset = text.size();
        if (c.at) {
            offset = text.find(c.at);
            ASSERT_NE(offset, std::string::npos);
            if (c.after)
                offset += std::string(c.at).size();
        }
        CaretAt(win, sentence, int32_t(offset));
        CFindCycle& find = Dialog(win, "zebra");
        find.Controls().forward = c.forward;
        BoxRecorder boxes(sv::ret::kNo);
        find.FindNext();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.message);
    }
}

TEST_F(FindReplaceTest, WithinTheSelectionNothingIsOfferedAndTheSelectionIsNamed) {
    CProjectWin& win = Open({"A cat sat. ", "The dog ran. ", "A cat again. "});
    win.Panes().SourcePane().SelectSentence(2);
    CFindCycle& find = Dialog(win, "cat");
    find.Controls().selectionOnly = true;
    BoxRecorder boxes(sv::ret::kYes);
    find.FindNext();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The selection has been searched.  The text \"cat\" was not found.");
}

TEST_F(FindReplaceTest, ReplaceAllCountsEveryReplacementAndAsksOnceAtTheEnd) {
    CProjectWin& win = Open({"A cat and a cat. ", "No match here. ", "The cat ran. "});
    CaretAt(win, 2, 0);
    CFindCycle& find = Dialog(win, "cat", "dog");
    BoxRecorder boxes(sv::ret::kYes);
    find.ReplaceAll();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The end of the project source has been reached.  Replaced text 1 time. "
                                     "Continue replacing from the beginning?");
    EXPECT_EQ(boxes.Boxes()[1].text, "The project source has been searched.  Replaced text 3 times.");
    EXPECT_EQ(PaneText(*win.Document(), kTextSource, 3), "The dog ran. ");
    EXPECT_NE(PaneText(*win.Document(), kTextSource, 1).find("A dog and a dog. "), std::string::npos);
}

TEST_F(FindReplaceTest, ReplaceCountsOnlyARealChange) {
    CProjectWin& win = Open({"A cat sat. "});
    CFindCycle& find = Dialog(win, "cat", "cat");
    BoxRecorder boxes(sv::ret::kNo);
    find.FindNext();
    ASSERT_EQ(static_cast<CDocWin&>(win).GetSelectedText(), CStringDyn("cat"));
    TFindRequest request = find.Request();
    request.replaceText = CStringDyn("cat");
    TFindResult result;
    EXPECT_EQ(static_cast<CDocWin&>(win).Replace(request, result), 0);
    CaretAt(win, 1, 0);
    find.OptionsChanged();
    find.FindNext();
    ASSERT_EQ(static_cast<CDocWin&>(win).GetSelectedText(), CStringDyn("cat"));
    request.replaceText = CStringDyn("cow");
    EXPECT_EQ(static_cast<CDocWin&>(win).Replace(request, result), 1);
    EXPECT_NE(PaneText(*win.Document(), kTextSource, 1).find("A cow sat."), std::string::npos);
}

TEST_F(FindReplaceTest, ReplaceOnAMatchingSelectionReplacesAndSelectsTheNextMatch) {
    CProjectWin& win = Open({"One cat. ", "Two cat. "});
    CFindCycle& find = Dialog(win, "cat", "cow");
    BoxRecorder boxes(sv::ret::kNo);
    // The selection is not the text: Replace only finds.
    find.ReplaceOne();
    EXPECT_EQ(PaneText(*win.Document(), kTextSource, 2), "Two cat. ");
    ASSERT_EQ(static_cast<CDocWin&>(win).GetSelectedText(), CStringDyn("cat"));
    find.ReplaceOne();
    EXPECT_NE(PaneText(*win.Document(), kTextSource, 1).find("One cow."), std::string::npos);
    EXPECT_EQ(win.Panes().SourcePane().GetSelection().Normalized().start.sentence, 2);
    EXPECT_EQ(find.ReplaceCount(), 1);
}

TEST_F(FindReplaceTest, MarkupCharactersAreFoundAsTheirEscapes) {
    CProjectWin& win = Open({"If a \\060 b then. "});
    CFindCycle& find = Dialog(win, "a < b");
    BoxRecorder boxes(sv::ret::kNo);
    find.FindNext();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(static_cast<CDocWin&>(win).GetSelectedText(), CStringDyn("a < b"));
}

} // namespace
} // namespace projtest
