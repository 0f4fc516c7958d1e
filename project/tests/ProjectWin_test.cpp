// The project window: its title, the places of its panes and bars, the
// question on closing a changed project and what a failed save does, a
// project file edited by keys and the clipboard and saved, a long project
// that keeps its current sentence, and the menu items that follow the
// selection, the undo list and the file name.

#include <filesystem>
#include <fstream>
#include <iterator>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "ProjectTestSupport.h"
#include "app/AppConfig.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "platform/sv/Application.h"
#include "project/ProjectWin.h"
#include "project/panes/TextPane.h"

namespace {

using projtest::Click;
using projtest::Drag;
using projtest::Key;
using projtest::PaneText;
using projtest::PointOf;
using projtest::Type;

class ProjectWinTest : public projtest::ProjectWinTest {};

TEST_F(ProjectWinTest, UntitledWindowsCountAndNamedOnesShowTheFileName) {
    CProjectWin& first = Open({"One. "});
    EXPECT_EQ(first.GetText(), " Untitled 1");
    CProjectWin& second = Open({"Two. "});
    EXPECT_EQ(second.GetText(), " Untitled 2");
    auto doc = projtest::MakeProject({"Three. "});
    doc->SetFileName(CStringDyn("C:\\work\\letters\\report.mtp"));
    CProjectWin& named = OpenDocument(std::move(doc));
    EXPECT_EQ(named.GetText(), " report.mtp");
    EXPECT_EQ(static_cast<CDocWin&>(named).GetKind(), 2);
    EXPECT_TRUE(static_cast<CDocWin&>(named).HasTranslator());
}

// A project window remembers the size the user gave it, and the next one
// opens in it; a window that fills the frame leaves the size as it was.
TEST_F(ProjectWinTest, TheNextWindowOpensInTheSizeTheLastWasGiven) {
    CAppConfig config;
    SetAppConfig(&config);
    CProjectWin& first = Open({"One. "});
    first.SetOutputSizePixel({520, 410});
    EXPECT_EQ(config.GetWindowSize(CAppConfig::kProjWin), (TWinSize{520, 410}));
    // The test's own Open sets a size after making the window: made here.
    auto* second = new CProjectWin(&Frame(), dlg::kProject, CXlatorHandle(), projtest::MakeProject({"Two. "}));
    EXPECT_EQ(second->GetOutputSizePixel(), (sv::Size{520, 410}));
    Frame().Area()->subWindowList().back()->showMaximized();
    sv::Application::Reschedule();
    ASSERT_TRUE(second->IsMaximized());
    EXPECT_EQ(config.GetWindowSize(CAppConfig::kProjWin), (TWinSize{520, 410}));
    SetAppConfig(nullptr);
}

TEST_F(ProjectWinTest, SourceAboveTranslationWithSplitterAndBars) {
    CProjectWin& win = Open({"One. ", "Two. "});
    const sv::Rectangle src(win.Panes().SourcePane().GetPosPixel(), win.Panes().SourcePane().GetSizePixel());
    const sv::Rectangle split(win.Splitter().GetPosPixel(), win.Splitter().GetSizePixel());
    const sv::Rectangle dst(win.Panes().TranslationPane().GetPosPixel(), win.Panes().TranslationPane().GetSizePixel());
    const sv::Rectangle hbar(win.HScrollBar().GetPosPixel(), win.HScrollBar().GetSizePixel());
    EXPECT_EQ(src.top, 0);
    EXPECT_EQ(split.top, src.bottom + 1);
    EXPECT_EQ(dst.top, split.bottom + 1);
    EXPECT_EQ(hbar.top, dst.bottom + 1);
    EXPECT_EQ(win.SourceScrollBar().GetPosPixel().x, src.right + 1);
    EXPECT_EQ(win.TranslationScrollBar().GetPosPixel().x, dst.right + 1);
    // The splitter is dropped where it is dragged, within its limits.
    CSplitter& splitter = win.Splitter();
    splitter.InjectMouse(sv::Window::MouseKind::kDown, sv::MouseEvent({20, 2}));
    splitter.InjectMouse(sv::Window::MouseKind::kUp, sv::MouseEvent({20, -1000}));
    EXPECT_EQ(splitter.GetPosPixel().y, 64);
    win.OnSplitterMoved(150);
    EXPECT_EQ(win.Splitter().GetPosPixel().y, 150);
    EXPECT_EQ(win.Panes().SourcePane().GetSizePixel().height, 150);
    // The vertical bar works in sentences.
    EXPECT_EQ(win.SourceScrollBar().GetRangeMax(), CTextPane::kThumbRange);
    // Both panes show their texts: the translation pane the source for a
    // sentence without translation.
    EXPECT_EQ(win.Panes().TranslationPane().Renderer().TopPos().sentence, win.Panes().SourcePane().Renderer().TopPos().sentence);
}

// The splitter is 6 pixels high and stands at half the output height less
// 4, also after the window is resized; once the user has moved it, it
// keeps its place.
TEST_F(ProjectWinTest, TheSplitterIsSixHighInTheMiddleUntilTheUserMovesIt) {
    CProjectWin& win = Open({"One. ", "Two. "});
    for (int32_t height : {500, 400, 620}) {
        SCOPED_TRACE(height);
        win.SetOutputSizePixel({700, height});
        win.Resize();
        EXPECT_EQ(win.GetOutputSizePixel().height, height);
        EXPECT_EQ(win.Splitter().GetPosPixel().y, height / 2 - 4);
        EXPECT_EQ(win.Splitter().GetSizePixel().height, 6);
        EXPECT_EQ(win.Splitter().GetSizePixel().width, 700);
        EXPECT_EQ(win.Panes().SourcePane().GetSizePixel().height, height / 2 - 4);
        EXPECT_EQ(win.Panes().TranslationPane().GetPosPixel().y, height / 2 + 2);
    }
    win.OnSplitterMoved(150);
    win.SetOutputSizePixel({700, 450});
    win.Resize();
    EXPECT_EQ(win.Splitter().GetPosPixel().y, 150);
    EXPECT_EQ(win.Splitter().GetSizePixel().height, 6);
}

TEST_F(ProjectWinTest, TheActivePaneAnswersForTheSelection) {
    CProjectWin& win = Open({"Hello world. "});
    CTextPane& pane = win.Panes().SourcePane();
    const std::string text = PaneText(*win.Document(), kTextSource, 1);
    const int32_t at = int32_t(text.find("world"));
    Drag(pane, PointOf(pane, 1, at), PointOf(pane, 1, at + 5));
    TDocSelection sel;
    uint8_t source = 0;
    static_cast<CDocWin&>(win).GetSelection(sel, source);
    EXPECT_EQ(source, 1);
    EXPECT_EQ(sel.start.sentence, 1);
    EXPECT_EQ(sel.start.offset, at);
    EXPECT_EQ(sel.end.offset, at + 5);
    EXPECT_EQ(std::string(static_cast<CDocWin&>(win).GetSelectedText().c_str()), "world");
    TDocPosition caret;
    static_cast<CDocWin&>(win).GetCaretPos(caret);
    EXPECT_EQ(caret.offset, at + 5);
    // The caret is the selection's end, also of one made backwards.
    Drag(pane, PointOf(pane, 1, at + 5), PointOf(pane, 1, at));
    static_cast<CDocWin&>(win).GetCaretPos(caret);
    EXPECT_EQ(caret.sentence, 1);
    EXPECT_EQ(caret.offset, at);
    Drag(pane, PointOf(pane, 1, at), PointOf(pane, 1, at + 5));
    sel.end.offset = uint16_t(at + 2);
    static_cast<CDocWin&>(win).SetSelection(sel);
    EXPECT_EQ(std::string(static_cast<CDocWin&>(win).GetSelectedText().c_str()), "wo");
}

// The menus follow the window as its state changes, without a menu being
// opened: Cut, Copy and Clear the active pane's selection, Undo the undo
// list, Revert to Saved the file name.
TEST_F(ProjectWinTest, TheEditItemsFollowTheSelectionTheUndoListAndTheFileName) {
    CProjectWin& win = Open({"Hello world. "});
    static_cast<CDocWin&>(win).UpdateMenus();
    const uint16_t selectionItems[] = {cmd::kCut, cmd::kCopy, cmd::kClear};
    auto selectionItemsAre = [&](bool on) {
        for (uint16_t id : selectionItems)
            EXPECT_EQ(m_host.Enabled(id), on) << id;
    };
    selectionItemsAre(false);
    EXPECT_FALSE(m_host.Enabled(cmd::kUndo));
    EXPECT_FALSE(m_host.Enabled(cmd::kRevertToSaved));
    for (uint16_t id : {cmd::kSave, cmd::kSaveAs, cmd::kPrint, cmd::kClose, cmd::kTranslateDocument, cmd::kFont})
        EXPECT_TRUE(m_host.Enabled(id)) << id;

    CTextPane& pane = win.Panes().SourcePane();
    const std::string text = PaneText(*win.Document(), kTextSource, 1);
    const int32_t at = int32_t(text.find("world"));
    Drag(pane, PointOf(pane, 1, at), PointOf(pane, 1, at + 5));
    selectionItemsAre(true);
    EXPECT_FALSE(m_host.Enabled(cmd::kUndo));

    // Typing over the selection leaves a caret and a step to undo.
    Type(pane, "x");
    selectionItemsAre(false);
    EXPECT_TRUE(m_host.Enabled(cmd::kUndo));
    EXPECT_TRUE(static_cast<CDocWin&>(win).ExecuteCommand(cmd::kUndo));
    EXPECT_FALSE(win.Document()->CanUndo());
    EXPECT_FALSE(m_host.Enabled(cmd::kUndo));

    auto doc = projtest::MakeProject({"Three. "});
    doc->SetFileName(CStringDyn(Path("named.mtp").c_str()));
    CProjectWin& named = OpenDocument(std::move(doc));
    static_cast<CDocWin&>(named).UpdateMenus();
    EXPECT_TRUE(m_host.Enabled(cmd::kRevertToSaved));
}

TEST_F(ProjectWinTest, ClosingAnUnchangedProjectAsksNothing) {
    projtest::BoxRecorder boxes(sv::ret::kCancel);
    CProjectWin& win = Open({"One. "});
    EXPECT_TRUE(win.Close());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(COpenWinList::Count(), 0);
}

TEST_F(ProjectWinTest, ClosingAChangedProjectAsksAndFollowsTheAnswer) {
    projtest::BoxRecorder boxes(sv::ret::kCancel);
    CProjectWin& win = Open({"One. "});
    Type(win.Panes().SourcePane(), "x");
    ASSERT_TRUE(win.Document()->IsModified());
    // Cancel keeps the window.
    EXPECT_FALSE(win.Close());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, " Untitled 1 has been changed.\nSave file before closing?");
    EXPECT_EQ(boxes.Boxes()[0].style, sv::mb::kYesNoCancel | sv::mb::kDefYes);
    // Titled like every box of the program.
    EXPECT_EQ(boxes.Boxes()[0].title, "Quorvanta Zentrivox Pro");
    EXPECT_EQ(COpenWinList::Count(), 1);
    // Yes on an untitled project with a cancelled Save As keeps it too.
    boxes.SetAnswer(sv::ret::kYes);
    CProjectWin::SetSaveAsChooser([](CProjectWin&, CStringDyn&) { return false; });
    EXPECT_FALSE(win.Close());
    EXPECT_EQ(COpenWinList::Count(), 1);
    // While the interactive dialog is open nothing is asked.
    win.SetInteractiveOpen(true);
    EXPECT_FALSE(win.Close());
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    win.SetInteractiveOpen(false);
    // No closes without saving.
    boxes.SetAnswer(sv::ret::kNo);
    EXPECT_TRUE(win.Close());
    EXPECT_EQ(COpenWinList::Count(), 0);
}

// The frame's close button and close key (Ctrl+W) close the window as File >
// Close does: a changed project asks first, Cancel keeps it open, shown and
// listed, No closes it.
TEST_F(ProjectWinTest, TheFramesCloseKeyAsksAsFileCloseDoes) {
    projtest::BoxRecorder boxes(sv::ret::kCancel);
    CProjectWin& win = Open({"One. "});
    Type(win.Panes().SourcePane(), "x");
    QMdiSubWindow* frame = Frame().Area()->subWindowList().value(0);
    ASSERT_NE(frame, nullptr);
    frame->close();
    sv::Application::Reschedule();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, " Untitled 1 has been changed.\nSave file before closing?");
    EXPECT_EQ(COpenWinList::Count(), 1);
    EXPECT_TRUE(win.IsVisible());
    boxes.SetAnswer(sv::ret::kNo);
    frame->close();
    sv::Application::Reschedule();
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(COpenWinList::Count(), 0);
    EXPECT_TRUE(Frame().Area()->subWindowList().isEmpty());
}

TEST_F(ProjectWinTest, AFailedSaveOnCloseIsReportedAndKeepsTheWindow) {
    projtest::BoxRecorder boxes(sv::ret::kYes);
    auto doc = projtest::MakeProject({"One. "});
    // A folder that does not exist: the save fails.
    const std::string bad = Path("missing/folder/p.mtp");
    doc->SetFileName(CStringDyn(bad.c_str()));
    CProjectWin& win = OpenDocument(std::move(doc));
    Type(win.Panes().SourcePane(), "x");
    EXPECT_FALSE(win.Close());
    ASSERT_EQ(boxes.Boxes().size(), 2u); // the question, then the failure
    EXPECT_EQ(boxes.Boxes()[1].kind, sv::BoxKind::kError);
    EXPECT_EQ(COpenWinList::Count(), 1);
    EXPECT_TRUE(win.Document()->IsModified());
    EXPECT_FALSE(std::filesystem::exists(bad));
}

TEST_F(ProjectWinTest, YesSavesUnderTheChosenNameThenCloses) {
    projtest::BoxRecorder boxes(sv::ret::kYes);
    CProjectWin& win = Open({"One. "});
    Type(win.Panes().SourcePane(), "Z");
    const std::string path = Path("chosen.mtp");
    CProjectWin::SetSaveAsChooser([&](CProjectWin&, CStringDyn& name) {
        name = CStringDyn(path.c_str());
        return true;
    });
    EXPECT_TRUE(win.Close());
    EXPECT_EQ(COpenWinList::Count(), 0);
    auto loaded = std::make_unique<CVmProjectDoc>();
    int32_t s = 0, t = 0;
    loaded->Load(CStringDyn(path.c_str()), s, t);
    loaded->ReadData(false);
    ASSERT_FALSE(loaded->HasError());
    EXPECT_NE(PaneText(*loaded, kTextSource, 1).find("ZOne."), std::string::npos);
}

// A project file another copy of the program holds opens read-only: the
// title says so, Save is Save As, and no save goes over the held file. A
// project file another program changed since it was read is replaced only
// when the user says so, No the default.
TEST_F(ProjectWinTest, AProjectOpenElsewhereIsSavedOnlyUnderAnotherName) {
    const std::string path = Path("shared.mtp");
    const CStringDyn name(path.c_str());
    auto made = projtest::MakeProject({"The cat sleeps. "});
    made->SaveAs(name);
    ASSERT_FALSE(made->HasError());
    made.reset();
    // The other copy: an open of the file that holds its lock.
    auto other = std::make_unique<CVmProjectDoc>();
    int32_t s = 0, t = 0;
    other->Load(name, s, t);
    other->ReadData(false);
    ASSERT_TRUE(other->HoldsProjectLock());

    auto doc = std::make_unique<CVmProjectDoc>();
    doc->Load(name, s, t);
    doc->ReadData(false);
    ASSERT_TRUE(doc->HeldElsewhere());
    CProjectWin& win = OpenDocument(std::move(doc));
    EXPECT_TRUE(win.IsReadOnly());
    EXPECT_EQ(win.GetText(), " shared.mtp (read-only)");
    Type(win.Panes().SourcePane(), "x");
    projtest::BoxRecorder boxes(sv::ret::kYes);
    // Save chooses another name; the held file is refused there too.
    std::vector<std::string> offered = {path, Path("mine.mtp")};
    int chosen = 0;
    CProjectWin::SetSaveAsChooser([&](CProjectWin&, CStringDyn& n) {
        n = CStringDyn(offered[size_t(chosen++)].c_str());
        return true;
    });
    EXPECT_FALSE(win.Save());
    EXPECT_EQ(chosen, 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "shared.mtp is open in another copy of the program, and this project cannot be "
                                     "saved under its name.\nSave it under another name.");
    EXPECT_EQ(boxes.Boxes()[0].kind, sv::BoxKind::kError);
    EXPECT_TRUE(win.Document()->IsModified());
    EXPECT_TRUE(win.Save());
    EXPECT_EQ(win.GetText(), " mine.mtp");
    EXPECT_FALSE(win.IsReadOnly());
    EXPECT_TRUE(win.Document()->HoldsProjectLock());

    // Another program changes mine.mtp on disk: the next Save asks, No the
    // default, and No keeps the file as the other program left it.
    {
        std::ofstream(Path("mine.mtp"), std::ios::binary | std::ios::app) << "\r\n";
    }
    const std::string changed = [&] {
        std::ifstream in(Path("mine.mtp"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    Type(win.Panes().SourcePane(), "y");
    boxes.SetAnswer(sv::ret::kNo);
    const size_t before = boxes.Boxes().size();
    EXPECT_FALSE(win.Save());
    ASSERT_EQ(boxes.Boxes().size(), before + 1);
    EXPECT_EQ(boxes.Boxes().back().text, "mine.mtp was changed by another program since this project was opened or "
                                         "saved.\nReplace it with this project, losing those changes?");
    EXPECT_EQ(boxes.Boxes().back().style & sv::mb::kDefNo, sv::mb::kDefNo);
    {
        std::ifstream in(Path("mine.mtp"), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), changed);
    }
    boxes.SetAnswer(sv::ret::kYes);
    EXPECT_TRUE(win.Save());
    // Saved: the file is the window's again, and the next save asks nothing.
    Type(win.Panes().SourcePane(), "z");
    const size_t after = boxes.Boxes().size();
    EXPECT_TRUE(win.Save());
    EXPECT_EQ(boxes.Boxes().size(), after);
    CProjectWin::SetSaveAsChooser(nullptr);
}

TEST_F(ProjectWinTest, AProjectFileIsEditedByKeysAndClipboardAndSaved) {
    projtest::BoxRecorder boxes(sv::ret::kYes);
    auto made = projtest::MakeProject({"The cat sleeps. ", "The dog runs."});
    const std::string path = Path("edit.mtp");
    CProjectWin& win = OpenDocument(projtest::SaveAndLoad(*made, path));
    CVmProjectDoc& doc = *win.Document();
    ASSERT_EQ(std::string(doc.GetFileName().c_str()), path);
    EXPECT_EQ(win.GetText(), " edit.mtp");
    CTextPane& source = win.Panes().SourcePane();
    const std::string first = PaneText(doc, kTextSource, 1);
    const int32_t at = int32_t(first.find("cat"));
    // Double click "cat", type over it.
    Click(source, PointOf(source, 1, at + 1));
    Click(source, PointOf(source, 1, at + 1), 2);
    ASSERT_TRUE(source.HasSelection());
    Type(source, "bird ");
    EXPECT_NE(PaneText(doc, kTextSource, 1).find("The bird sleeps."), std::string::npos);
    // Copy "dog" and paste it into the translation of sentence 1.
    const std::string second = PaneText(doc, kTextSource, 2);
    const int32_t dog = int32_t(second.find("dog"));
    Drag(source, PointOf(source, 2, dog), PointOf(source, 2, dog + 3));
    source.Copy();
    CTextPane& target = win.Panes().TranslationPane();
    Click(target, PointOf(target, 1, at));
    target.Paste();
    // The caret stands at the start of the pasted text.
    for (int i = 0; i < 3; ++i)
        Key(target, sv::key::kRight);
    Type(target, "gy");
    const std::string translated = PaneText(doc, kTextTranslation, 1);
    EXPECT_NE(translated.find("doggy"), std::string::npos) << translated << "/" << sv::clipboard::PasteString();
    EXPECT_TRUE(win.Close());

    auto reread = std::make_unique<CVmProjectDoc>();
    int32_t s = 0, t = 0;
    reread->Load(CStringDyn(path.c_str()), s, t);
    reread->ReadData(false);
    ASSERT_FALSE(reread->HasError());
    EXPECT_NE(PaneText(*reread, kTextSource, 1).find("The bird sleeps."), std::string::npos);
    EXPECT_EQ(PaneText(*reread, kTextTranslation, 1), translated);
}

// A paste longer than the project window takes is refused with its message;
// one just as long reaches the document, which refuses a sentence past its
// own limit. Either way the sentence stays as it was and the window goes on.
TEST_F(ProjectWinTest, AnOverlongPasteIsRefusedAndTheSentenceKept) {
    projtest::BoxRecorder boxes(sv::ret::kOk);
    auto made = projtest::MakeProject({"The cat sleeps. ", "The dog runs."});
    CProjectWin& win = OpenDocument(projtest::SaveAndLoad(*made, Path("paste.mtp")));
    CVmProjectDoc& doc = *win.Document();
    CTextPane& target = win.Panes().TranslationPane();
    Click(target, PointOf(target, 1, 0));
    const std::string before = PaneText(doc, kTextTranslation, 1);
    const struct {
        size_t length;
        const char* message;
    } cases[] = {
        {32767, "The clipboard is too large to paste into the\ntranslation window."},
        {32768, "Clipboard data is too large to paste"},
        {70000, "Clipboard data is too large to paste"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        sv::clipboard::CopyString(std::string(c.length, 'q'));
        const size_t shown = boxes.Boxes().size();
        EXPECT_TRUE(win.ExecuteCommand(cmd::kPaste));
        ASSERT_EQ(boxes.Boxes().size(), shown + 1);
        EXPECT_EQ(boxes.Boxes().back().text.rfind(c.message, 0), 0u) << boxes.Boxes().back().text;
        EXPECT_EQ(PaneText(doc, kTextTranslation, 1), before);
    }
    // A paste that fits is taken.
    sv::clipboard::CopyString("qq");
    EXPECT_TRUE(win.ExecuteCommand(cmd::kPaste));
    EXPECT_NE(PaneText(doc, kTextTranslation, 1).find("qq"), std::string::npos);
}

TEST_F(ProjectWinTest, ALongProjectKeepsItsCurrentSentenceAcrossAPaint) {
    auto doc = projtest::MakeProject({"Start. "});
    for (int i = 0; i < 70000; ++i)
        doc->AppendSentence(CStringDyn("<pa1n1024>Line. "));
    CProjectWin& win = OpenDocument(std::move(doc));
    CVmProjectDoc& d = *win.Document();
    ASSERT_GT(d.GetCount(), 70000);
    ASSERT_TRUE(d.GoTo(69999));
    PaintNow(win.Panes().SourcePane());
    PaintNow(win.Panes().TranslationPane());
    EXPECT_EQ(d.GetCurrentIndex(), 69999);
    // And far down the view the vertical bar goes near its end.
    win.Panes().SourcePane().SelectSentence(69000);
    EXPECT_GT(win.Panes().SourcePane().LastThumb(), 980);
}

} // namespace
