// The text panes of a project window driven by mouse and key events: the
// caret, selections, typing, deleting, the clipboard, and what the project
// document holds afterwards.

#include <algorithm>

#include "ProjectTestSupport.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "platform/sv/Application.h"
#include "platform/sv/Resource.h"
#include "project/ProjectWin.h"
#include "project/panes/TextPane.h"

// Qt last: its keywords are macros.
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

using projtest::Click;
using projtest::Drag;
using projtest::Key;
using projtest::PaneText;
using projtest::PointOf;
using projtest::Type;

// A key as the window system sends it to the pane's widget: Return and Tab
// come with a control character, not a printable one.
void SystemKey(CTextPane& pane, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(pane.Widget(), &press);
}

class TextPaneTest : public projtest::ProjectWinTest {
protected:
    // Sentence 1 starts with the paragraph code; its text begins after it.
    static int32_t TextStart(CVmProjectDoc& doc, int32_t sentence) {
        const std::string t = PaneText(doc, kTextSource, sentence);
        return t.rfind('<', 0) == 0 ? int32_t(t.find('>') + 1) : 0;
    }
};

TEST_F(TextPaneTest, ClickPutsTheCaretAndTypingInsertsThere) {
    CProjectWin& win = Open({"Hello world. ", "Second one."});
    CVmProjectDoc& doc = *win.Document();
    CTextPane& pane = win.Panes().SourcePane();
    const int32_t base = TextStart(doc, 1);
    Click(pane, PointOf(pane, 1, base + 5));
    EXPECT_EQ(pane.GetSelection().end.offset, base + 5);
    EXPECT_FALSE(pane.HasSelection());
    Type(pane, "ABC");
    EXPECT_EQ(PaneText(doc, kTextSource, 1).substr(size_t(base)), "HelloABC world. ");
    EXPECT_EQ(pane.GetSelection().end.offset, base + 8);
    EXPECT_TRUE(doc.IsModified());
    // Typing repaints the pane in full only when the repaint timer runs out.
    EXPECT_TRUE(pane.RepaintTimer().IsActive());
    pane.RepaintTimer().Timeout();
    EXPECT_FALSE(pane.RepaintTimer().IsActive());
}

TEST_F(TextPaneTest, BackspaceDeleteAndMarkupCharactersAsEscapes) {
    CProjectWin& win = Open({"abcdef. "});
    CVmProjectDoc& doc = *win.Document();
    CTextPane& pane = win.Panes().SourcePane();
    const int32_t base = TextStart(doc, 1);
    Click(pane, PointOf(pane, 1, base + 3));
    Key(pane, sv::key::kBackspace, '\b');
    Key(pane, sv::key::kDelete);
    EXPECT_EQ(PaneText(doc, kTextSource, 1).substr(size_t(base)), "abef. ");
    Key(pane, 0, '<');
    Key(pane, 0, '>');
    Key(pane, 0, '\\');
    EXPECT_EQ(PaneText(doc, kTextSource, 1).substr(size_t(base)), "ab\\060\\062\\092ef. ");
    // Shift+Return and a control character change nothing.
    Key(pane, sv::key::kReturn | sv::key::kShift, '\r');
    Key(pane, sv::key::kA | sv::key::kMod1 | sv::key::kMod2, '\x01');
    EXPECT_EQ(PaneText(doc, kTextSource, 1).substr(size_t(base)), "ab\\060\\062\\092ef. ");
}

TEST_F(TextPaneTest, ReturnSplitsTheSourceAndIsRefusedInTheTranslation) {
    CProjectWin& win = Open({"One two. "});
    CVmProjectDoc& doc = *win.Document();
    const int32_t before = doc.GetCount();
    projtest::BoxRecorder boxes;
    CTextPane& target = win.Panes().TranslationPane();
    Click(target, PointOf(target, 1, TextStart(doc, 1) + 3));
    SystemKey(target, Qt::Key_Return, Qt::NoModifier, "\r");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, sv::ResString(str::kNoParagraphInTranslation));
    EXPECT_EQ(doc.GetCount(), before);

    // Return as the keyboard gives it (its text a carriage return, which is
    // no printable character), and the keypad's Enter.
    CTextPane& source = win.Panes().SourcePane();
    Click(source, PointOf(source, 1, TextStart(doc, 1) + 3));
    SystemKey(source, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // A paragraph code now stands between "One" and " two.".
    std::string all;
    for (int32_t i = 1; i < doc.GetCount(); ++i)
        all += PaneText(doc, kTextSource, i);
    const size_t one = all.find("One");
    const size_t code = all.find("<pa", one);
    ASSERT_NE(one, std::string::npos) << all;
    ASSERT_NE(code, std::string::npos) << all;
    EXPECT_LT(code, all.find(" two."));
    const auto codes = [&] {
        std::string text;
        for (int32_t i = 1; i < doc.GetCount(); ++i)
            text += PaneText(doc, kTextSource, i);
        size_t n = 0;
        for (size_t at = text.find("<pa"); at != std::string::npos; at = text.find("<pa", at + 1))
            ++n;
        return n;
    };
    const size_t paragraphs = codes();
    Click(source, PointOf(source, doc.GetCount() - 1, 2));
    SystemKey(source, Qt::Key_Enter, Qt::KeypadModifier, "\r");
    EXPECT_EQ(codes(), paragraphs + 1);
    // Shift+Return starts none.
    SystemKey(source, Qt::Key_Return, Qt::ShiftModifier, "\r");
    EXPECT_EQ(codes(), paragraphs + 1);
}

// Ctrl+End goes to the end of the document in either pane: text typed
// there follows the last sentence (it landed before it, glued to it).
TEST_F(TextPaneTest, CtrlEndGoesToTheEndOfTheDocument) {
    CProjectWin& win = Open({"First sentence. ", "Last one."});
    CVmProjectDoc& doc = *win.Document();
    const int32_t last = doc.GetCount() - 1;
    for (const int kind : {kTextSource, kTextTranslation}) {
        CTextPane& pane = kind == kTextSource ? win.Panes().SourcePane() : win.Panes().TranslationPane();
        Click(pane, PointOf(pane, 1, TextStart(doc, 1) + 2));
        SystemKey(pane, Qt::Key_End, Qt::ControlModifier);
        const std::string before = PaneText(doc, kind, last);
        EXPECT_EQ(pane.GetSelection().end.sentence, last) << kind;
        EXPECT_EQ(pane.GetSelection().end.offset, int32_t(before.size())) << kind;
        Type(pane, " Z");
        EXPECT_EQ(PaneText(doc, kind, last), before + " Z") << kind;
    }
}

// Ctrl+End shows the end as an editor does: on the pane's last lines with
// the text above it (it was scrolled to the top of an empty pane), and an
// end already in view scrolls nothing; Ctrl+Home shows the start on top.
TEST_F(TextPaneTest, CtrlEndShowsTheEndWithTheTextAboveIt) {
    const struct {
        const char* name;
        int paragraphs;
        bool fitsThePane;
    } kCases[] = {
        {"long document", 120, false},
        {"short document", 3, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> sources;
        for (int i = 0; i < c.paragraphs; ++i)
            sources.push_back("<pa1n1024>Paragraph number " + std::to_string(i) + ". ");
        CProjectWin& win = Open(sources);
        CVmProjectDoc& doc = *win.Document();
        CTextPane& pane = win.Panes().SourcePane();
        const int32_t last = doc.GetCount() - 1;
        const int32_t height = pane.GetOutputSizePixel().height;
        ASSERT_GT(height, 100);
        Click(pane, PointOf(pane, 1, TextStart(doc, 1) + 2));
        const TDocPos topBefore = pane.Renderer().TopPos();
        for (int press = 0; press < 2; ++press) {
            SCOPED_TRACE(press == 0 ? "first press" : "second press");
            SystemKey(pane, Qt::Key_End, Qt::ControlModifier);
            const TDocPos end = pane.GetSelection().end;
            ASSERT_EQ(end.sentence, last);
            sv::Point caret;
            ASSERT_TRUE(pane.Renderer().CaretPoint(end, caret));
            EXPECT_LT(caret.y, height);
            if (c.fitsThePane) {
                EXPECT_EQ(pane.Renderer().TopPos().sentence, topBefore.sentence);
            } else {
                // The end stands in the pane's lower part, a page of text
                // above it, and no line below it is left empty for long.
                EXPECT_GT(caret.y, height * 3 / 4);
                EXPECT_LT(pane.Renderer().TopPos().sentence, last - 5);
            }
        }
        SystemKey(pane, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(pane.GetSelection().end.sentence, 1);
        EXPECT_LE(pane.Renderer().TopPos().sentence, 1);
        delete &win;
    }
}

TEST_F(TextPaneTest, CaretKeysMoveByCharacterLineAndDocument) {
    CProjectWin& win = Open({"First sentence. ", "Second sentence. ", "Third."});
    CVmProjectDoc& doc = *win.Document();
    CTextPane& pane = win.Panes().SourcePane();
    const int32_t base = TextStart(doc, 1);
    Click(pane, PointOf(pane, 1, base + 2));
    Key(pane, sv::key::kRight);
    EXPECT_EQ(pane.GetSelection().end.offset, base + 3);
    Key(pane, sv::key::kLeft);
    Key(pane, sv::key::kLeft);
    EXPECT_EQ(pane.GetSelection().end.offset, base + 1);
    Key(pane, sv::key::kRight | sv::key::kShift);
    Key(pane, sv::key::kRight | sv::key::kShift);
    EXPECT_TRUE(pane.HasSelection());
    EXPECT_EQ(pane.GetSelection().start.offset, base + 1);
    EXPECT_EQ(pane.GetSelection().end.offset, base + 3);
    Key(pane, sv::key::kHome);
    EXPECT_FALSE(pane.HasSelection());
    EXPECT_EQ(pane.GetSelection().end.sentence, 1);
    EXPECT_EQ(pane.GetSelection().end.offset, base);
    // Ctrl+End: the end of the last sentence.
    Key(pane, sv::key::kEnd | sv::key::kMod1);
    EXPECT_EQ(pane.GetSelection().end.sentence, doc.GetCount() - 1);
    EXPECT_EQ(pane.GetSelection().end.offset, int32_t(PaneText(doc, kTextSource, doc.GetCount() - 1).size()));
    Key(pane, sv::key::kHome | sv::key::kMod1);
    EXPECT_EQ(pane.GetSelection().end.sentence, 1);
    EXPECT_EQ(pane.GetSelection().end.offset, base);
    // Caret keys restart the tool-bar timer; it shows the font when it fires.
    EXPECT_TRUE(pane.ToolbarTimer().IsActive());
    const int32_t shown = pane.ToolbarUpdates();
    pane.ToolbarTimer().Timeout();
    EXPECT_EQ(pane.ToolbarUpdates(), shown + 1);
}

TEST_F(TextPaneTest, DownAndUpKeepTheColumnAcrossParagraphs) {
    CProjectWin& win = Open({"Alpha beta gamma. ", "<pa1n1024>Delta epsilon zeta. ", "<pa1n1024>Eta theta. "});
    CVmProjectDoc& doc = *win.Document();
    CTextPane& pane = win.Panes().SourcePane();
    const int32_t base = TextStart(doc, 1);
    Click(pane, PointOf(pane, 1, base + 6));
    Key(pane, sv::key::kDown);
    EXPECT_EQ(pane.GetSelection().end.sentence, 2);
    EXPECT_EQ(pane.GetSelection().end.offset, TextStart(doc, 2) + 6);
    Key(pane, sv::key::kDown);
    EXPECT_EQ(pane.GetSelection().end.sentence, 3);
    // The last line: Down moves nothing.
    Key(pane, sv::key::kDown);
    EXPECT_EQ(pane.GetSelection().end.sentence, 3);
    Key(pane, sv::key::kUp);
    Key(pane, sv::key::kUp);
    EXPECT_EQ(pane.GetSelection().end.sentence, 1);
    EXPECT_EQ(pane.GetSelection().end.offset, base + 6);
    // Up on the document's first line does nothing.
    Key(pane, sv::key::kUp);
    EXPECT_EQ(pane.GetSelection().end.sentence, 1);
}

TEST_F(TextPaneTest, CtrlDownSelectsTheNextUntranslatedSentence) {
    CProjectWin& win = Open({"One. ", "Two. ", "Three."});
    CVmProjectDoc& doc = *win.Document();
    doc.SetPaneText(kTextTranslation, 2, CStringDyn("Dos. "));
    CTextPane& pane = win.Panes().SourcePane();
    Click(pane, PointOf(pane, 1, TextStart(doc, 1)));
    // Sentence 2 has its translation: the next without one is sentence 3.
    Key(pane, sv::key::kDown | sv::key::kMod1);
    const TPaneSelection s = pane.GetSelection().Normalized();
    EXPECT_EQ(s.start.sentence, 3);
    EXPECT_EQ(s.end.sentence, 3);
    EXPECT_EQ(s.end.offset - s.start.offset, 6); // "Three." trimmed
    // None left: the selection stays.
    Key(pane, sv::key::kDown | sv::key::kMod1);
    EXPECT_EQ(pane.GetSelection().Normalized().start.sentence, 3);
}

// Up on the document's first line moves nothing: neither the sentence nor
// the offset of the caret, wherever on the line it stands.
TEST_F(TextPaneTest, UpOnTheFirstLineMovesNothing) {
    for (const std::vector<std::string>& sources :
         {std::vector<std::string>{"Hello brave world. ", "Next."},
          std::vector<std::string>{"Short. ", "<pa1n1024>Second paragraph."}}) {
        CProjectWin& win = Open(sources);
        CVmProjectDoc& doc = *win.Document();
        CTextPane& pane = win.Panes().SourcePane();
        const int32_t base = TextStart(doc, 1);
        for (int32_t column : {0, 3, 5}) {
            SCOPED_TRACE(sources[0] + " at " + std::to_string(column));
            Click(pane, PointOf(pane, 1, base + column));
            const TPaneSelection before = pane.GetSelection();
            Key(pane, sv::key::kUp);
            EXPECT_EQ(pane.GetSelection().end.sentence, before.end.sentence);
            EXPECT_EQ(pane.GetSelection().end.offset, before.end.offset);
            EXPECT_FALSE(pane.HasSelection());
            // With Shift nothing is selected either.
            Key(pane, sv::key::kUp | sv::key::kShift);
            EXPECT_EQ(pane.GetSelection().end.offset, before.end.offset);
        }
        delete &win;
    }
}

// Ctrl+Down selects the next untranslated sentence after the caret's, Ctrl+Up
// the nearest one before it; sentences that hold only codes or blanks are
// passed over, and with none left the selection stays.
TEST_F(TextPaneTest, CtrlDownAndUpSelectTheNextAndPreviousUntranslatedSentence) {
    CProjectWin& win = Open({"One. ", "Two. ", "Three. ", "<cb1l1> ", "Five. ", "Six."});
    CVmProjectDoc& doc = *win.Document();
    for (int32_t translated : {1, 2, 5})
        doc.SetPaneText(kTextTranslation, translated, CStringDyn("Hecho. "));
    CTextPane& pane = win.Panes().SourcePane();
    const struct {
        int32_t from;   // the caret's sentence
        uint16_t key;   // kDown or kUp, with Ctrl
        int32_t chosen; // the sentence selected; the caret's when none
    } cases[] = {
        {1, sv::key::kDown, 3},
        {2, sv::key::kDown, 3},
        {3, sv::key::kDown, 6},
        {6, sv::key::kDown, 6},
        {6, sv::key::kUp, 3},
        {5, sv::key::kUp, 3},
        {3, sv::key::kUp, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.key == sv::key::kDown ? " down" : " up"));
        Click(pane, PointOf(pane, c.from, TextStart(doc, c.from) + 2));
        Key(pane, c.key | sv::key::kMod1);
        const TPaneSelection s = pane.GetSelection().Normalized();
        EXPECT_EQ(s.start.sentence, c.chosen);
        EXPECT_EQ(s.end.sentence, c.chosen);
        if (c.chosen != c.from) {
            const std::string text = PaneText(doc, kTextSource, c.chosen);
            const std::string trimmed = text.substr(0, text.find_last_not_of(' ') + 1);
            EXPECT_EQ(s.end.offset - s.start.offset, int32_t(trimmed.size()) - TextStart(doc, c.chosen));
        }
    }
}

// Go To Sentence passes over sentences whose text is only codes: from
// sentence 4, the next is 6 when 5 holds codes only, and the previous from
// 6 is 4; past the last sentence it goes backward.
TEST_F(TextPaneTest, GoToSentencePassesOverSentencesOfCodesOnly) {
    CProjectWin& win = Open({"One. ", "Two. ", "Three. ", "Four. ", "<cb1l1><cb1l0>", "Six. ",
                             "<pa1n1024><cz1l0>", "<pa1n1024>"});
    CTextPane& pane = win.Panes().SourcePane();
    const struct {
        int32_t from;
        int step;
        int32_t to;
    } cases[] = {
        {4, 1, 6}, {6, -1, 4}, {6, 1, 6}, {7, 1, 6}, {5, 0, 4}, {1, 2, 6}, {6, -2, 1}, {8, -1, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " step " + std::to_string(c.step));
        TPaneSelection caret;
        caret.start = caret.end = TDocPos{c.from, 0, kPlaceNormal};
        pane.SetSelection(caret);
        win.Panes().GoToSentence(c.step);
        EXPECT_EQ(win.Panes().CurrentSentence(), c.to);
        EXPECT_EQ(pane.GetSelection().Normalized().start.sentence, c.to);
        EXPECT_TRUE(pane.HasSelection());
        EXPECT_EQ(win.Panes().TranslationPane().GetSelection().Normalized().start.sentence, c.to);
    }
}

TEST_F(TextPaneTest, DragDoubleAndTripleClickSelect) {
    CProjectWin& win = Open({"Hello brave world. ", "Next."});
    CVmProjectDoc& doc = *win.Document();
    CTextPane& pane = win.Panes().SourcePane();
    const int32_t base = TextStart(doc, 1);
    // Drag from "brave" to "world".
    pane.InjectMouse(sv::Window::MouseKind::kDown, sv::MouseEvent(PointOf(pane, 1, base + 6)));
    pane.InjectMouse(sv::Window::MouseKind::kMove, sv::MouseEvent(PointOf(pane, 1, base + 9)));
    pane.InjectMouse(sv::Window::MouseKind::kUp, sv::MouseEvent(PointOf(pane, 1, base + 11)));
    EXPECT_EQ(pane.GetSelection().start.offset, base + 6);
    EXPECT_EQ(pane.GetSelection().end.offset, base + 11);
    EXPECT_EQ(PaneText(doc, kTextSource, 1).substr(size_t(base)), "Hello brave world. ");

    // Double click on an empty selection selects the word.
    Click(pane, PointOf(pane, 1, base + 1));
    Click(pane, PointOf(pane, 1, base + 1), 2);
    EXPECT_EQ(pane.GetSelectedText().c_str(), std::string("Hello "));

    // Triple click: the sentence in both panes.
    Click(pane, PointOf(pane, 1, base + 8), 3);
    const TPaneSelection s = pane.GetSelection().Normalized();
    EXPECT_EQ(std::string(pane.GetSelectedText().c_str()), "Hello brave world.");
    const TPaneSelection t = win.Panes().TranslationPane().GetSelection().Normalized();
    EXPECT_EQ(t.start.sentence, 1);
    EXPECT_EQ(t.end.sentence, 1);
    EXPECT_EQ(s.start.offset, base);
}

TEST_F(TextPaneTest, DraggingBelowTheTextScrollsByTheTimerNotBySleeping) {
    std::vector<std::string> sources{"Start. "};
    for (int i = 0; i < 80; ++i)
        sources.push_back("<pa1n1024>Sentence number " + std::to_string(i) + ". ");
    CProjectWin& win = Open(sources);
    CVmProjectDoc& doc = *win.Document();
    CTextPane& pane = win.Panes().SourcePane();
    pane.InjectMouse(sv::Window::MouseKind::kDown, sv::MouseEvent(PointOf(pane, 1, TextStart(doc, 1))));
    const sv::Point below{20, pane.GetOutputSizePixel().height + 30};
    pane.InjectMouse(sv::Window::MouseKind::kMove, sv::MouseEvent(below));
    const int32_t first = pane.GetSelection().end.sentence;
    EXPECT_TRUE(pane.AutoScrollTimer().IsActive());
    for (int i = 0; i < 40 && pane.AutoScrollTimer().IsActive(); ++i)
        pane.AutoScrollTimer().Timeout();
    EXPECT_GT(pane.GetSelection().end.sentence, first);
    EXPECT_GT(pane.Renderer().TopPos().sentence, 1);
    pane.InjectMouse(sv::Window::MouseKind::kUp, sv::MouseEvent(below));
    EXPECT_FALSE(pane.AutoScrollTimer().IsActive());
    EXPECT_TRUE(pane.HasSelection());
}

TEST_F(TextPaneTest, CutCopyAndPasteGoThroughTheSystemClipboard) {
    CProjectWin& win = Open({"Copy \\060this\\062 here. "});
    CVmProjectDoc& doc = *win.Document();
    CTextPane& source = win.Panes().SourcePane();
    const std::string stored = PaneText(doc, kTextSource, 1);
    ASSERT_NE(stored.find("\\060this\\062"), std::string::npos);
    const int32_t at = int32_t(stored.find("\\060"));
    // Select the escaped "<this>" and copy: the characters come back.
    Drag(source, PointOf(source, 1, at), PointOf(source, 1, at + 12));
    source.Copy();
    EXPECT_EQ(sv::clipboard::PasteString(), "<this>");
    // Copy with an empty selection leaves the clipboard alone.
    Click(source, PointOf(source, 1, 2));
    source.Copy();
    EXPECT_EQ(sv::clipboard::PasteString(), "<this>");

    // Paste into the translation pane stores the escapes again.
    CTextPane& target = win.Panes().TranslationPane();
    Click(target, PointOf(target, 1, TextStart(doc, 1)));
    target.Paste();
    EXPECT_NE(PaneText(doc, kTextTranslation, 1).find("\\060this\\062"), std::string::npos);

    // Cut removes the selection from the document.
    Drag(source, PointOf(source, 1, at), PointOf(source, 1, at + 12));
    source.Cut();
    EXPECT_EQ(PaneText(doc, kTextSource, 1).find("this"), std::string::npos);
    EXPECT_EQ(sv::clipboard::PasteString(), "<this>");
}

TEST_F(TextPaneTest, AccentsAndTypographicQuotesCrossTheClipboardIntact) {
    CProjectWin& win = Open({"Plain. "});
    CVmProjectDoc& doc = *win.Document();
    // Outside the program the clipboard holds UTF-16.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("caf\xC3\xA9 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D"));
    CTextPane& pane = win.Panes().SourcePane();
    const int32_t base = TextStart(doc, 1);
    Click(pane, PointOf(pane, 1, base));
    pane.Paste();
    EXPECT_EQ(PaneText(doc, kTextSource, 1).substr(size_t(base), 12), "caf\xE9 \x93na\xEFve\x94");
    // And back: select it, copy, and the system sees the same characters.
    QGuiApplication::clipboard()->clear();
    Drag(pane, PointOf(pane, 1, base), PointOf(pane, 1, base + 12));
    pane.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("caf\xC3\xA9 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D"));
}

TEST_F(TextPaneTest, AccentCyclingChangesTheCharacterBeforeTheCaret) {
    CProjectWin& win = Open({"cafe. "});
    CVmProjectDoc& doc = *win.Document();
    doc.SetLanguages(0x040A, 0x0409); // Spanish to English
    CTextPane& pane = win.Panes().SourcePane();
    const int32_t base = TextStart(doc, 1);
    Click(pane, PointOf(pane, 1, base + 4));
    const std::string before = PaneText(doc, kTextSource, 1);
    Key(pane, sv::key::kA | sv::key::kShift | sv::key::kMod1, 'A');
    const std::string after = PaneText(doc, kTextSource, 1);
    EXPECT_NE(after, before);
    EXPECT_EQ(after.substr(size_t(base), 3), "caf");
    EXPECT_NE(after[size_t(base + 3)], 'e');
    EXPECT_EQ(pane.GetSelection().end.offset, base + 4);
    // With a selection nothing changes.
    Drag(pane, PointOf(pane, 1, base), PointOf(pane, 1, base + 2));
    Key(pane, sv::key::kA | sv::key::kShift | sv::key::kMod1, 'A');
    EXPECT_EQ(PaneText(doc, kTextSource, 1), after);
}

TEST_F(TextPaneTest, RightAtAWrappedLineEndStaysOnTheCharacterThenMovesOn) {
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "word ";
    CProjectWin& win = Open({longText + "end. "});
    CTextPane& pane = win.Panes().SourcePane();
    int32_t wrapAt = -1;
    CLineList& lines = pane.Renderer().Lines();
    for (CLayoutLine* l = lines.First(); l; l = lines.Next(l))
        if (l->m_start.sentence == 1 && l->m_start.offset > TextStart(*win.Document(), 1)) {
            wrapAt = l->m_start.offset;
            break;
        }
    ASSERT_GT(wrapAt, 0);
    // End of the first line: the caret stands at the line's end.
    Click(pane, PointOf(pane, 1, TextStart(*win.Document(), 1) + 2));
    Key(pane, sv::key::kEnd);
    // The line's end: after its last word (the blank that broke the line
    // may stay outside it).
    const int32_t lineEnd = pane.GetSelection().end.offset;
    EXPECT_GE(lineEnd, wrapAt - 1);
    EXPECT_LE(lineEnd, wrapAt);
    EXPECT_EQ(pane.GetSelection().end.placement, kPlaceLineEnd);
    // Right: the start of the next line; then past it.
    Key(pane, sv::key::kRight);
    EXPECT_EQ(pane.GetSelection().end.offset, wrapAt);
    EXPECT_EQ(pane.GetSelection().end.placement, kPlaceNormal);
    Key(pane, sv::key::kRight);
    EXPECT_EQ(pane.GetSelection().end.offset, wrapAt + 1);
    Key(pane, sv::key::kHome);
    EXPECT_EQ(pane.GetSelection().end.offset, wrapAt);
    // Left from a line's start goes back to the end of the line above.
    Key(pane, sv::key::kLeft);
    EXPECT_EQ(pane.GetSelection().end.offset, lineEnd);
    EXPECT_EQ(pane.GetSelection().end.placement, kPlaceLineEnd);
}

TEST_F(TextPaneTest, PageDownAndUpMoveTheViewAndTheCaret) {
    std::vector<std::string> sources{"Start. "};
    for (int i = 0; i < 120; ++i)
        sources.push_back("<pa1n1024>Line " + std::to_string(i) + ". ");
    CProjectWin& win = Open(sources);
    CTextPane& pane = win.Panes().SourcePane();
    Click(pane, PointOf(pane, 1, TextStart(*win.Document(), 1)));
    const int32_t thumb = pane.LastThumb();
    Key(pane, sv::key::kPageDown);
    const int32_t down = pane.GetSelection().end.sentence;
    EXPECT_GT(down, 5);
    EXPECT_GT(pane.Renderer().TopPos().sentence, 3);
    EXPECT_GT(pane.LastThumb(), thumb);
    EXPECT_FALSE(pane.HasSelection());
    Key(pane, sv::key::kPageDown | sv::key::kShift);
    EXPECT_TRUE(pane.HasSelection());
    EXPECT_GT(pane.GetSelection().end.sentence, down);
    EXPECT_EQ(pane.GetSelection().start.sentence, down);
    Key(pane, sv::key::kPageUp);
    Key(pane, sv::key::kPageUp);
    EXPECT_LT(pane.GetSelection().end.sentence, down);
}

TEST_F(TextPaneTest, ADocumentErrorIsShownBeforeTheKeyAndTheKeyIsDropped) {
    CProjectWin& win = Open({"Text. "});
    CVmProjectDoc& doc = *win.Document();
    CTextPane& pane = win.Panes().SourcePane();
    Click(pane, PointOf(pane, 1, TextStart(doc, 1)));
    const std::string before = PaneText(doc, kTextSource, 1);
    projtest::BoxRecorder boxes;
    doc.SetError(kDocErrRecord);
    Type(pane, "x");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].kind, sv::BoxKind::kError);
    EXPECT_FALSE(doc.HasError());
    EXPECT_EQ(PaneText(doc, kTextSource, 1), before);
    // The next key goes through.
    Type(pane, "x");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(PaneText(doc, kTextSource, 1), before);
}

TEST_F(TextPaneTest, UnescapeMarkupTurnsEscapesBack) {
    EXPECT_EQ(std::string(CTextPane::UnescapeMarkup(CStringDyn("a\\060b\\062c\\092d")).c_str()), "a<b>c\\d");
    EXPECT_EQ(std::string(CTextPane::UnescapeMarkup(CStringDyn("\\092060")).c_str()), "\\060");
}

TEST_F(TextPaneTest, ThumbCountsSentences) {
    std::vector<std::string> sources;
    for (int i = 0; i < 101; ++i)
        sources.push_back("<pa1n1024>More. ");
    CProjectWin& win = Open(sources);
    CTextPane& pane = win.Panes().SourcePane();
    const int32_t count = win.Document()->GetCount();
    EXPECT_EQ(pane.PosToThumb(TDocPos{49, 0, kPlaceNormal}), 1000 * 49 / (count - 2));
    // 0 and 1000 are never set: the ends are 1 and 999.
    EXPECT_EQ(pane.PosToThumb(TDocPos{0, 0, kPlaceNormal}), 1);
    EXPECT_EQ(pane.PosToThumb(TDocPos{count, 0, kPlaceNormal}), 999);
    EXPECT_EQ(pane.ThumbToPos(500).sentence, count * 500 / 1000);
}

TEST_F(TextPaneTest, DraggingTheVerticalThumbLaysTheViewOutThere) {
    std::vector<std::string> sources;
    for (int i = 0; i < 200; ++i)
        sources.push_back("<pa1n1024>Row " + std::to_string(i) + ". ");
    CProjectWin& win = Open(sources);
    CTextPane& pane = win.Panes().SourcePane();
    sv::ScrollBar& bar = win.SourceScrollBar();
    const int32_t count = win.Document()->GetCount();
    bar.SetThumbPos(500);
    bar.Scroll();
    EXPECT_NEAR(pane.Renderer().TopPos().sentence, count / 2, 1);
    EXPECT_NEAR(pane.LastThumb(), 500, 10);
    // A thumb dragged to the very end stops at the last line of the bar.
    bar.SetThumbPos(1000);
    bar.Scroll();
    EXPECT_GT(pane.Renderer().TopPos().sentence, count - 5);
    EXPECT_LE(pane.LastThumb(), 999);
}

TEST_F(TextPaneTest, FewerThanThreeSentencesKeepTheThumbAtOne) {
    auto doc = std::make_unique<CVmProjectDoc>();
    doc->InitNewDocument();
    while (doc->GetCount() > 2) {
        (void)doc->GoTo(doc->GetCount() - 1);
        doc->RemoveCurrent();
    }
    CProjectWin& win = OpenDocument(std::move(doc));
    EXPECT_EQ(win.Panes().SourcePane().PosToThumb(TDocPos{1, 0, kPlaceNormal}), 1);
}

} // namespace

namespace {

// A character without a Windows-1252 code (its escape in the document) is
// one character of the pane: the caret steps over it whole, it takes the
// width of the character the screen shows, and it reaches the system's
// clipboard as itself.
TEST_F(TextPaneTest, ACharacterWithoutACodeIsShownAndCopiedAsItself) {
    const std::string greek = "\x81" "3BB;\x81" "3CC;\x81" "3B3;\x81" "3BF;\x81" "3C2;";
    CProjectWin& win = Open({"A " + greek + " \x81" "2192; b. ", "<pa1n1024>" + std::string(25, 'x') + ". "});
    CVmProjectDoc& doc = *win.Document();
    CTextPane& pane = win.Panes().SourcePane();
    const int32_t base = TextStart(doc, 1);
    const int32_t word = base + 2, arrow = word + int32_t(greek.size()) + 1;
    Click(pane, PointOf(pane, 1, word));
    Key(pane, sv::key::kRight);
    EXPECT_EQ(pane.GetSelection().end.offset, word + 5);
    Key(pane, sv::key::kRight);
    EXPECT_EQ(pane.GetSelection().end.offset, word + 10);
    Key(pane, sv::key::kLeft);
    EXPECT_EQ(pane.GetSelection().end.offset, word + 5);
    // Five letters are narrower than 25 letters, the bytes of their escapes.
    const int32_t width = PointOf(pane, 1, arrow - 1).x - PointOf(pane, 1, word).x;
    const int32_t start = TextStart(doc, 2);
    EXPECT_GT(width, 0);
    EXPECT_LT(width, PointOf(pane, 2, start + 25).x - PointOf(pane, 2, start).x);

    QGuiApplication::clipboard()->clear();
    Drag(pane, PointOf(pane, 1, word), PointOf(pane, 1, arrow + 6));
    pane.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xE2\x86\x92"));
    // The document holds the escapes as they were.
    EXPECT_EQ(PaneText(doc, kTextSource, 1).substr(size_t(base)), "A " + greek + " \x81" "2192; b. ");
    // Backspace and Delete take one such character whole.
    Click(pane, PointOf(pane, 1, word + 5));
    Key(pane, sv::key::kBackspace, '\b');
    Key(pane, sv::key::kDelete);
    EXPECT_EQ(PaneText(doc, kTextSource, 1).substr(size_t(base)), "A " + greek.substr(10) + " \x81" "2192; b. ");
}

// A character without a Windows-1252 code typed on the keyboard goes into
// the document as its escape, as an imported one is: one character for the
// caret and for Backspace, and itself again on the clipboard.
TEST_F(TextPaneTest, TypingACharacterWithoutACodeKeepsIt) {
    CProjectWin& win = Open({"A b. "});
    CVmProjectDoc& doc = *win.Document();
    CTextPane& pane = win.Panes().SourcePane();
    const int32_t base = TextStart(doc, 1);
    Click(pane, PointOf(pane, 1, base + 2));
    for (const char16_t* typed : {u"\u0416", u"\u2192", u"x"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf16(typed));
        QCoreApplication::sendEvent(pane.Widget(), &press);
    }
    const std::string typed = "\x81" "416;\x81" "2192;x";
    EXPECT_EQ(PaneText(doc, kTextSource, 1).substr(size_t(base)), "A " + typed + "b. ");
    EXPECT_EQ(pane.GetSelection().end.offset, base + 2 + int32_t(typed.size()));
    EXPECT_TRUE(doc.IsModified());

    QGuiApplication::clipboard()->clear();
    Drag(pane, PointOf(pane, 1, base + 2), PointOf(pane, 1, base + 2 + int32_t(typed.size())));
    pane.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf16(u"\u0416\u2192x"));

    Click(pane, PointOf(pane, 1, base + 2 + int32_t(typed.size()) - 1));
    Key(pane, sv::key::kBackspace, '\b');
    EXPECT_EQ(PaneText(doc, kTextSource, 1).substr(size_t(base)), "A \x81" "416;xb. ");
}

} // namespace
