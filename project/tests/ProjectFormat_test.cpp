// The Format commands of the project window: the Paragraph dialog's ranges
// and checks, its indents and joined lines in the project, and the Font
// command's codes around the selected text.

#include <gtest/gtest.h>

#include "PaneTestSupport.h"
#include "ProjectCommandsTestSupport.h"
#include "app/FontDlg.h"
#include "project/ParagraphDlg.h"
#include "project/ProjectWin.h"

namespace projtest {
namespace {

// The paragraph code the first sentence of a made project starts with.
std::string Para(CProjectWin& win) {
    // The pane text holds its codes inline, so everything up to and including the first '>' is
    // taken as the paragraph code. With no '>' in the text, find gives npos, npos + 1 wraps to 0
    // and the result is an empty string.
    const std::string first = PaneText(*win.Document(), kTextSource, 1);
    return first.substr(0, first.find('>') + 1);
}

// Measures are tenths of an inch: Page(85, 10, 10) is a page 8.5 inches wide with one-inch
// margins, which leaves 65 for text. The three indents start at zero, so a test sets only those it
// needs.
TParaGeometry Page(int32_t width, int32_t left, int32_t right) {
    TParaGeometry g;
    g.pageWidth = width;
    g.leftMargin = left;
    g.rightMargin = right;
    g.leftIndent = g.firstIndent = g.rightIndent = 0;
    return g;
}

class ParagraphDlgTest : public ProjectCommandsTest {};

TEST_F(ParagraphDlgTest, TheFieldsTakeIndentsWithinTheTextWidth) {
    struct Case {
        const char* name;
        TParaGeometry page;
        int32_t width; // tenths of an inch
    };
    // The expected limit is the page less both margins, 85 - 10 - 10 = 65, where that is usable.
    // Margins of 50 and 50 on 85 give -15, and a page of 200 gives 180; in both cases the fields
    // are expected to fall back to a limit of 85.
    const Case cases[] = {
        {"letter with one-inch margins", Page(85, 10, 10), 65},
        {"margins wider than the page", Page(85, 50, 50), 85},
        {"a page wider than eleven inches of text", Page(200, 10, 10), 85},
    };
    BoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CParagraphDlg dialog(nullptr);
        dialog.SetGeometry(c.page);
        // A value counts as accepted when it comes back from GetValue(true) unchanged, so a
        // refused value has to read back as something else.
        auto accepts = [](CNumericEdit& field, int32_t tenths) {
            field.SetValue(tenths);
            return field.GetValue(true) == tenths;
        };
        // Each limit is tried at its last good value and one step beyond it. For a width of 65 the
        // left field takes 65 but not 66 or -1, and the first-line field, which may hang to the
        // left, takes -65 but not -66.
        EXPECT_TRUE(accepts(dialog.LeftField(), c.width));
        EXPECT_FALSE(accepts(dialog.LeftField(), c.width + 1));
        EXPECT_FALSE(accepts(dialog.LeftField(), -1));
        EXPECT_TRUE(accepts(dialog.FirstField(), -c.width));
        EXPECT_FALSE(accepts(dialog.FirstField(), -c.width - 1));
        EXPECT_TRUE(accepts(dialog.RightField(), c.width));
        EXPECT_FALSE(accepts(dialog.RightField(), c.width + 1));
    }
}

TEST_F(ParagraphDlgTest, OkRefusesIndentsThatLeaveLessThanAnInchAndAsksBeforeJoiningLines) {
    struct Case {
        const char* name;
        int32_t left, first, right;
        bool removeBreaks;
        int16_t answer;
        bool ends;
        const char* box; // the start of the one box shown, or null
    };
    // The page used below has 65 of text. Indents of 30 and 25 leave exactly 10, one inch, and
    // pass; 30 and 26 leave 9 and are refused. A first line of -15 starts at 10 - 15 = -5, off the
    // page, and one of 10 + 46 = 56 leaves only 9 for its text.
    const Case cases[] = {
        {"plain indents", 10, -5, 10, false, sv::ret::kYes, true, nullptr},
        {"an inch of text left", 30, 0, 25, false, sv::ret::kYes, true, nullptr},
        {"less than an inch left", 30, 0, 26, false, sv::ret::kYes, false, "The paragraph indents"},
        {"a first line before the page", 0, -15, 0, false, sv::ret::kYes, false, "The paragraph indents"},
        {"a first line beyond the text", 10, 46, 0, false, sv::ret::kYes, false, "The paragraph indents"},
        {"joining lines, confirmed", 0, 0, 0, true, sv::ret::kYes, true, "Removing extra line breaks"},
        {"joining lines, declined", 0, 0, 0, true, sv::ret::kNo, false, "Removing extra line breaks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder gives the case's answer to the box, so it has to exist before OnOK runs.
        // Dialog and recorder are new for each case, so neither an ended dialog nor an old box
        // carries over.
        BoxRecorder boxes(c.answer);
        CParagraphDlg dialog(nullptr);
        dialog.SetGeometry(Page(85, 10, 10));
        dialog.LeftField().SetValue(c.left);
        dialog.FirstField().SetValue(c.first);
        dialog.RightField().SetValue(c.right);
        dialog.RemoveBreaksBox().Check(c.removeBreaks);
        // OnOK is called directly with no dialog on screen; IsEnded then tells whether the checks
        // let it close.
        dialog.OnOK();
        EXPECT_EQ(dialog.IsEnded(), c.ends);
        if (c.box == nullptr) {
            EXPECT_TRUE(boxes.Boxes().empty());
        } else {
            // This has to be an ASSERT, since the next line reads the first box. rfind from
            // position 0 matches only at the start of the text, so the rest of the message can
            // change without failing the test.
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text.rfind(c.box, 0), 0u) << boxes.Boxes()[0].text;
        }
        // The fields are read back after refused cases too: a refusal must leave what was typed in
        // place, and the page width must come through untouched.
        TParaGeometry back;
        dialog.GetGeometry(back);
        EXPECT_EQ(back.leftIndent, c.left);
        EXPECT_EQ(back.firstIndent, c.first);
        EXPECT_EQ(back.rightIndent, c.right);
        EXPECT_EQ(back.pageWidth, 85);
    }
}

class ProjectFormatTest : public ProjectCommandsTest {
protected:
    // The runners are set through static functions and so outlast a test. One of them captures a
    // local by reference, which would dangle in the next test if it were not cleared here.
    void TearDown() override {
        CParagraphDlg::SetRunner(nullptr);
        CProjectFormat::SetFontDialogRunner(nullptr);
        ProjectCommandsTest::TearDown();
    }
};

TEST_F(ProjectFormatTest, ParagraphSetsTheIndentsOfTheSelectedParagraphs) {
    CProjectWin& win = Open({"One. ", "Two. ", "Three. "});
    const std::string para = Para(win);
    // A paragraph code in front of the third sentence starts a second paragraph there, so
    // sentences 1 and 2 form one paragraph and sentence 3 another. The text is set directly in the
    // document, and the panes are then repainted before they are used.
    win.Document()->SetPaneText(kTextSource, 3, CStringDyn((para + "Three. ").c_str()));
    win.Panes().RepaintPanes();
    win.Panes().SourcePane().SelectSentence(1);
    TParaGeometry shown;
    // The runner takes the place of the user at the dialog. It copies the geometry before touching
    // the fields, so shown holds what the command loaded from the selected paragraph, and it
    // returns the result that OnOK left.
    CParagraphDlg::SetRunner([&](CParagraphDlg& dialog) {
        dialog.GetGeometry(shown);
        dialog.LeftField().SetValue(10);
        dialog.FirstField().SetValue(-5);
        dialog.OnOK();
        return dialog.GetResult();
    });
    BoxRecorder boxes;
    ASSERT_TRUE(win.ExecuteCommand(cmd::kParagraph));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(shown.leftIndent, 0);
    EXPECT_TRUE(win.Document()->IsModified());
    // The first paragraph has the indents now; the third sentence's
    // paragraph keeps its own.
    TParaGeometry first, third;
    // The caret goes into sentence 2, which was not selected: it has to show the new indents as
    // well, because it belongs to the same paragraph as sentence 1.
    win.Panes().SourcePane().SetSelection(TPaneSelection::Caret(TDocPos{2, 1, 2}));
    win.Panes().SourcePane().GetParagraphFormat(first);
    EXPECT_EQ(first.leftIndent, 10);
    EXPECT_EQ(first.firstIndent, -5);
    // Offsets count the characters of the codes too, so the caret must go past the whole paragraph
    // code, plus one, to stand inside the words.
    win.Panes().SourcePane().SetSelection(TPaneSelection::Caret(TDocPos{3, int32_t(para.size()) + 1, 2}));
    win.Panes().SourcePane().GetParagraphFormat(third);
    EXPECT_EQ(third.leftIndent, 0);
    EXPECT_NE(PaneText(*win.Document(), kTextSource, 1).substr(0, para.size()), para);
    EXPECT_EQ(PaneText(*win.Document(), kTextSource, 3).substr(0, para.size()), para);

    // Cancel changes nothing.
    const std::string before = PaneText(*win.Document(), kTextSource, 1);
    // The field is changed but OnOK is not called, so the command has to go by the returned result
    // and not by what the fields hold.
    CParagraphDlg::SetRunner([](CParagraphDlg& dialog) {
        dialog.LeftField().SetValue(30);
        return int16_t(sv::ret::kCancel);
    });
    // The checks above left a caret in sentence 3, so the first sentence is selected again;
    // otherwise the command would act on another paragraph than the one compared.
    win.Panes().SourcePane().SelectSentence(1);
    ASSERT_TRUE(win.ExecuteCommand(cmd::kParagraph));
    EXPECT_EQ(PaneText(*win.Document(), kTextSource, 1), before);
}

TEST_F(ProjectFormatTest, RemovingExtraLineBreaksJoinsTheSourceParagraphsOnly) {
    for (const bool source : {true, false}) {
        SCOPED_TRACE(source ? "source pane" : "translation pane");
        CProjectWin& win = Open({"One. ", "Two. ", "Three. ", "Four. "});
        const std::string para = Para(win);
        // With codes added to sentences 3 and 4 the source has three paragraphs: sentences 1 and
        // 2, sentence 3, and sentence 4.
        win.Document()->SetPaneText(kTextSource, 3, CStringDyn((para + "Three. ").c_str()));
        win.Document()->SetPaneText(kTextSource, 4, CStringDyn((para + "Four. ").c_str()));
        win.Panes().RepaintPanes();
        CTextPane& pane = source ? win.Panes().SourcePane() : win.Panes().TranslationPane();
        // A click makes the translation pane the one that commands act on. It is painted first so
        // that there is a laid-out position to click, and the ASSERT below stops the test if the
        // wrong pane is active.
        if (!source) {
            PaintNow(pane);
            Click(pane, PointOf(pane, 1, 0));
        }
        ASSERT_EQ(&win.Panes().CommandPane(), &pane);
        TPaneSelection all;
        // The selection ends two characters into sentence 3, so it touches the first two
        // paragraphs and stays clear of the one at sentence 4.
        all.start = TDocPos{1, 0, 2};
        all.end = TDocPos{3, 2, 2};
        pane.SetSelection(all);
        CParagraphDlg::SetRunner([](CParagraphDlg& dialog) {
            dialog.RemoveBreaksBox().Check(true);
            dialog.OnOK();
            return dialog.GetResult();
        });
        BoxRecorder boxes(sv::ret::kYes);
        ASSERT_TRUE(win.ExecuteCommand(cmd::kParagraph));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // The selection's paragraphs are one; the paragraph after it stays.
        int32_t paragraphs = 0;
        std::string text;
        // Sentences are numbered from 1, and the last one is GetCount() - 1. A text that begins
        // with a paragraph code adds one to the count.
        for (int32_t i = 1; i < win.Document()->GetCount(); ++i) {
            const std::string t = PaneText(*win.Document(), kTextSource, i);
            paragraphs += t.rfind("<pa", 0) == 0;
            text += t;
        }
        // From the source pane the first two of three paragraphs join, which leaves 2. From the
        // translation pane the source must keep its 3. The words are checked as well, so that
        // joining can't pass by dropping text.
        EXPECT_EQ(paragraphs, source ? 2 : 3) << text;
        EXPECT_NE(text.find("Three."), std::string::npos);
        EXPECT_NE(text.find("Four."), std::string::npos);
        // The next pass opens its own project, so the references taken from this window must not
        // be used past this point.
        delete m_win;
    }
}

// The offset of a word in a sentence's source text.
int32_t OffsetOf(CProjectWin& win, int32_t sentence, const std::string& word) {
    // The offset counts inline codes and is that of the first match, so it has to be taken again
    // after a command that inserts codes. A missing word gives -1.
    return int32_t(PaneText(*win.Document(), kTextSource, sentence).find(word));
}

TEST_F(ProjectFormatTest, FontMakesTheSelectedWordsBoldAndLeavesTheRestAsItWas) {
    CProjectWin& win = Open({"Plain words here. ", "More words. "});
    const int32_t from = OffsetOf(win, 1, "words");
    TPaneSelection s;
    s.start = TDocPos{1, from, 2};
    s.end = TDocPos{1, from + 5, 2};
    win.Panes().SourcePane().SetSelection(s);
    ASSERT_NE(win.Panes().SourcePane().GetTextFont().GetWeight(), sv::kWeightBold);
    // Checking the box in code is no user click, so StyleChanged is called by hand for the dialog
    // to take up the new style. The runner returns kOk itself instead of going through OnOK.
    CProjectFormat::SetFontDialogRunner([](CFontDlg& dialog) {
        dialog.BoldBox().Check(true);
        dialog.StyleChanged();
        return int16_t(sv::ret::kOk);
    });
    BoxRecorder boxes;
    ASSERT_TRUE(win.ExecuteCommand(cmd::kFont));
    EXPECT_TRUE(win.Document()->IsModified());
    const std::string text = PaneText(*win.Document(), kTextSource, 1);
    // A bold code before the words and one that ends it after them.
    const size_t words = text.find("words");
    ASSERT_NE(words, std::string::npos);
    // The nearest code before the word should turn bold on and the next one after it should end
    // it. That second code must come before "here", or the bold would run into the following
    // words.
    const size_t boldOn = text.rfind("<ca", words);
    ASSERT_NE(boldOn, std::string::npos) << text;
    const size_t boldOff = text.find("<ca", words);
    ASSERT_NE(boldOff, std::string::npos) << text;
    EXPECT_LT(boldOff, text.find("here"));
    // The font in force follows.
    auto weightAt = [&](int32_t sentence, const std::string& word) {
        // One character into the word puts the caret clear of the codes at its edge, where the
        // font in force could be read as that of either side.
        const int32_t at = OffsetOf(win, sentence, word) + 1;
        win.Panes().SourcePane().SetSelection(TPaneSelection::Caret(TDocPos{sentence, at, 2}));
        return win.Panes().SourcePane().GetTextFont().GetWeight();
    };
    EXPECT_EQ(weightAt(1, "words"), sv::kWeightBold);
    EXPECT_NE(weightAt(1, "here"), sv::kWeightBold);
    EXPECT_NE(weightAt(1, "Plain"), sv::kWeightBold);
    EXPECT_NE(weightAt(2, "More"), sv::kWeightBold);
    EXPECT_TRUE(boxes.Boxes().empty());

    // Cancel leaves the text alone.
    CProjectFormat::SetFontDialogRunner([](CFontDlg& dialog) {
        dialog.ItalicBox().Check(true);
        dialog.StyleChanged();
        return int16_t(sv::ret::kCancel);
    });
    ASSERT_TRUE(win.ExecuteCommand(cmd::kFont));
    EXPECT_EQ(PaneText(*win.Document(), kTextSource, 1), text);
}

TEST_F(ProjectFormatTest, FontAcrossSentencesCoversEachOfThem) {
    CProjectWin& win = Open({"First part. ", "Middle part. ", "Last part. "});
    TPaneSelection s;
    // The range runs from "part" in sentence 1 up to the start of "part" in sentence 3. It
    // therefore covers the end of the first, all of the second and only "Last " of the third,
    // which the checks below follow word by word.
    s.start = TDocPos{1, OffsetOf(win, 1, "part"), 2};
    s.end = TDocPos{3, OffsetOf(win, 3, "part"), 2};
    win.Panes().SourcePane().SetSelection(s);
    CProjectFormat::SetFontDialogRunner([](CFontDlg& dialog) {
        dialog.ItalicBox().Check(true);
        dialog.StyleChanged();
        return int16_t(sv::ret::kOk);
    });
    ASSERT_TRUE(win.ExecuteCommand(cmd::kFont));
    auto italicAt = [&](int32_t sentence, const std::string& word) {
        const int32_t at = OffsetOf(win, sentence, word) + 1;
        win.Panes().SourcePane().SetSelection(TPaneSelection::Caret(TDocPos{sentence, at, 2}));
        return win.Panes().SourcePane().GetTextFont().IsItalic();
    };
    EXPECT_FALSE(italicAt(1, "First"));
    EXPECT_TRUE(italicAt(1, "part"));
    EXPECT_TRUE(italicAt(2, "Middle"));
    EXPECT_TRUE(italicAt(3, "Last"));
    EXPECT_FALSE(italicAt(3, "part"));
}

// A font change in the source resets the translations of the sentences
// it touches: hand corrections among them go only on Yes (No the default),
// and Undo brings them back.
TEST_F(ProjectFormatTest, AFontChangeAsksBeforeHandCorrectionsGo) {
    for (const int16_t answer : {sv::ret::kNo, sv::ret::kYes}) {
        SCOPED_TRACE(answer == sv::ret::kYes ? "Yes" : "No");
        CProjectWin& win = Open({"First part. ", "Middle part. ", "Last part. "});
        CVmProjectDoc& doc = *win.Document();
        // Only sentences 1 and 2 get a hand correction, while the selection reaches into sentence
        // 3 as well. The box must therefore say 2, the number of corrections at stake, and not 3,
        // the number of sentences touched.
        doc.SetPaneText(kTextTranslation, 1, CStringDyn("Primera a mano. "));
        doc.SetPaneText(kTextTranslation, 2, CStringDyn("Medio a mano. "));
        const std::string source = PaneText(doc, kTextSource, 2);
        TPaneSelection s;
        s.start = TDocPos{1, OffsetOf(win, 1, "part"), 2};
        s.end = TDocPos{3, OffsetOf(win, 3, "part"), 2};
        win.Panes().SourcePane().SetSelection(s);
        CProjectFormat::SetFontDialogRunner([](CFontDlg& dialog) {
            dialog.BoldBox().Check(true);
            dialog.StyleChanged();
            return int16_t(sv::ret::kOk);
        });
        BoxRecorder boxes(answer);
        ASSERT_TRUE(win.ExecuteCommand(cmd::kFont));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  "The new font changes the source of sentences whose translation was corrected by hand: 2.\n"
                  "Their translations will be reset, the corrections with them (Undo brings them back).\n"
                  "Do you wish to proceed?");
        // The mask leaves the other style bits, such as those for buttons and icon, out of the
        // comparison.
        EXPECT_EQ(boxes.Boxes()[0].style & sv::mb::kDefNo, sv::mb::kDefNo);
        if (answer == sv::ret::kNo) {
            // No must stop the whole command: the source font stays as it was too, not just the
            // corrections.
            EXPECT_EQ(PaneText(doc, kTextSource, 2), source);
            EXPECT_EQ(PaneText(doc, kTextTranslation, 1), "Primera a mano. ");
            EXPECT_EQ(PaneText(doc, kTextTranslation, 2), "Medio a mano. ");
        } else {
            EXPECT_NE(PaneText(doc, kTextSource, 2), source);
            // The pane shows the new source in place of the correction.
            EXPECT_EQ(PaneText(doc, kTextTranslation, 2).find("a mano"), std::string::npos);
            // A single Undo has to restore the source and both corrections, so the font change and
            // the reset must be recorded together.
            ASSERT_TRUE(win.ExecuteCommand(cmd::kUndo));
            EXPECT_EQ(PaneText(doc, kTextSource, 2), source);
            EXPECT_EQ(PaneText(doc, kTextTranslation, 1), "Primera a mano. ");
            EXPECT_EQ(PaneText(doc, kTextTranslation, 2), "Medio a mano. ");
        }
        delete m_win;
    }
}

TEST_F(ProjectFormatTest, AFontChangeIsOneUndoStepAndEarlierStepsSurviveIt) {
    CProjectWin& win = Open({"Plain words here. ", "More words. "});
    const std::string original = PaneText(*win.Document(), kTextSource, 1);
    // An edit before the font change: "here" deleted.
    const int32_t here = OffsetOf(win, 1, "here");
    TPaneSelection s;
    s.start = TDocPos{1, here, 2};
    s.end = TDocPos{1, here + 4, 2};
    win.Panes().SourcePane().SetSelection(s);
    win.Panes().SourcePane().DeleteSelection();
    const std::string edited = PaneText(*win.Document(), kTextSource, 1);
    ASSERT_NE(edited, original);
    // Counted after the deletion, so that the font change can be measured as exactly one step on
    // top of it.
    const size_t stepsBefore = win.Document()->UndoCount();
    ASSERT_GT(stepsBefore, 0u);

    const int32_t from = OffsetOf(win, 1, "words");
    s.start = TDocPos{1, from, 2};
    s.end = TDocPos{1, from + 5, 2};
    win.Panes().SourcePane().SetSelection(s);
    // This runner stays set for the rest of the test, so the second Font command further down
    // makes the same choice.
    CProjectFormat::SetFontDialogRunner([](CFontDlg& dialog) {
        dialog.BoldBox().Check(true);
        dialog.StyleChanged();
        return int16_t(sv::ret::kOk);
    });
    // Reading the weight moves the selection to a caret. After the font change that also wipes the
    // old selection, so the one found after Undo must have been restored by it.
    auto boldAt = [&](const std::string& word) {
        const int32_t at = OffsetOf(win, 1, word) + 1;
        win.Panes().SourcePane().SetSelection(TPaneSelection::Caret(TDocPos{1, at, 2}));
        return win.Panes().SourcePane().GetTextFont().GetWeight() == sv::kWeightBold;
    };
    BoxRecorder boxes;
    ASSERT_TRUE(win.ExecuteCommand(cmd::kFont));
    const std::string bold = PaneText(*win.Document(), kTextSource, 1);
    ASSERT_NE(bold, edited);
    EXPECT_TRUE(boldAt("words"));
    EXPECT_EQ(win.Document()->UndoCount(), stepsBefore + 1);

    // Undo takes the font change back, selecting what it covered.
    ASSERT_TRUE(win.ExecuteCommand(cmd::kUndo));
    EXPECT_EQ(PaneText(*win.Document(), kTextSource, 1), edited);
    // Normalized puts the start before the end, so the check doesn't depend on the direction in
    // which Undo selects.
    const TPaneSelection back = win.Panes().SourcePane().GetSelection().Normalized();
    EXPECT_EQ(back.start.offset, from);
    EXPECT_EQ(back.end.offset, from + 5);
    EXPECT_FALSE(boldAt("words"));
    EXPECT_EQ(win.Document()->UndoCount(), stepsBefore);
    // The font applied again is the same change, and undone again.
    win.Panes().SourcePane().SetSelection(s);
    // The old selection still fits because Undo brought back the very text its offsets were taken
    // from. Equal text afterwards shows that the first round left no stray codes behind.
    ASSERT_TRUE(win.ExecuteCommand(cmd::kFont));
    EXPECT_EQ(PaneText(*win.Document(), kTextSource, 1), bold);
    EXPECT_TRUE(boldAt("words"));
    ASSERT_TRUE(win.ExecuteCommand(cmd::kUndo));
    EXPECT_EQ(PaneText(*win.Document(), kTextSource, 1), edited);
    // The edit before it is still there to undo.
    ASSERT_TRUE(win.ExecuteCommand(cmd::kUndo));
    // The steps come off in reverse order: the font change went first, and this second Undo in a
    // row brings back the deleted "here".
    EXPECT_EQ(PaneText(*win.Document(), kTextSource, 1), original);
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
} // namespace projtest
