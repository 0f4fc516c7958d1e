/*
 * Builds project documents, drives panes with injected mouse and key events, and gives window
 * tests their frame and clean-up. Sources pass from MakeProject through Open into OpenDocument,
 * which paints both panes at once so that PointOf can get caret points from the renderer for Click
 * and Drag. Sentences are numbered from 1. The fixture sets the window host and resets the
 * counters before a window opens, and closes the windows before it drops host and frame.
 */
#include "ProjectTestSupport.h"

#include <gtest/gtest.h>

#include "app/ResourceIds.h"
#include "project/panes/TextPane.h"

namespace projtest {

std::unique_ptr<CVmProjectDoc> MakeProject(const std::vector<std::string>& sources) {
    auto doc = std::make_unique<CVmProjectDoc>();
    doc->InitNewDocument();
    CStringDyn first;
    (void)doc->GetPaneText(kTextSource, 1, first);
    std::string para(first.IsEmpty() ? "" : std::string(first.c_str(), first.Length()));
    // Keep the paragraph code of the new document's first sentence.
    const size_t codeEnd = para.find('>');
    // Keeps everything up to and including the bracket: in "<x>abc" it stands at 2, so 3
    // characters stay. Without a bracket the first source gets no prefix.
    para = codeEnd == std::string::npos ? std::string() : para.substr(0, codeEnd + 1);
    for (size_t i = 0; i < sources.size(); ++i) {
        const std::string text = (i == 0 ? para : std::string()) + sources[i];
        const CStringDyn dyn = CStringDyn::FromBytes(text.data(), text.size());
        // Sentence i + 1 is overwritten only while another one follows it; for i = 1 that takes a
        // count of at least 3. Otherwise the source is appended.
        if (i == 0 || doc->GetCount() > int32_t(i + 1))
            doc->SetPaneText(kTextSource, int32_t(i + 1), dyn);
        else
            doc->AppendSentence(dyn);
    }
    // Filling in the sources must not count as an edit, since tests check the modified flag
    // afterwards.
    doc->SetModified(false);
    return doc;
}

std::unique_ptr<CVmProjectDoc> SaveAndLoad(CVmProjectDoc& doc, const std::string& path) {
    doc.SaveAs(CStringDyn(path.c_str()));
    EXPECT_FALSE(doc.HasError());
    // The loaded document stands for the file from now on, as a project
    // window's would: it holds its lock.
    doc.ReleaseHold();
    auto loaded = std::make_unique<CVmProjectDoc>();
    int32_t source = 0, target = 0;
    loaded->Load(CStringDyn(path.c_str()), source, target);
    loaded->ReadData(false);
    EXPECT_FALSE(loaded->HasError());
    return loaded;
}

// A failed read and an empty text both come back as an empty string.
std::string PaneText(CVmProjectDoc& doc, int kind, int32_t sentence) {
    CStringDyn text;
    if (!doc.GetPaneText(kind, sentence, text) || text.IsEmpty())
        return std::string();
    return std::string(text.c_str(), text.Length());
}

// A double click is one down and up pair carrying the count 2, with no single click before it.
void Click(CTextPane& pane, sv::Point p, uint16_t clicks, uint16_t modifiers) {
    pane.InjectMouse(sv::Window::MouseKind::kDown, sv::MouseEvent(p, clicks, sv::mouse::kLeft, modifiers));
    pane.InjectMouse(sv::Window::MouseKind::kUp, sv::MouseEvent(p, clicks, sv::mouse::kLeft, modifiers));
}

// No move event is sent in between, so the pane learns the end point from the release alone.
void Drag(CTextPane& pane, sv::Point from, sv::Point to) {
    pane.InjectMouse(sv::Window::MouseKind::kDown, sv::MouseEvent(from));
    pane.InjectMouse(sv::Window::MouseKind::kUp, sv::MouseEvent(to));
}

void Key(CTextPane& pane, uint16_t code, char c) { (void)pane.InjectKey(sv::KeyEvent(code, c)); }

void Type(CTextPane& pane, const std::string& text) {
    for (char c : text) {
        // Characters other than letters and space keep code 0 and reach the pane by their
        // character alone; 'M' is sent as kA + 12 with the shift bit.
        uint16_t code = 0;
        if (c >= 'a' && c <= 'z')
            code = uint16_t(sv::key::kA + (c - 'a'));
        else if (c >= 'A' && c <= 'Z')
            code = uint16_t((sv::key::kA + (c - 'A')) | sv::key::kShift);
        else if (c == ' ')
            code = sv::key::kSpace;
        Key(pane, code, c);
    }
}

sv::Point PointOf(CTextPane& pane, int32_t sentence, int32_t offset) {
    sv::Point p;
    EXPECT_TRUE(pane.Renderer().CaretPoint(TDocPos{sentence, offset, kPlaceNormal}, p));
    // Inside the line: a little above the baseline, just right of the cell.
    return sv::Point{p.x + 1, p.y - 3};
}

} // namespace projtest

#include "PaneTestSupport.h"
#include "app/DocWin.h"
#include "core/FileSystem.h"
#include "app/XlatorHandle.h"
#include "project/ProjectWin.h"

namespace projtest {

void ProjectWinTest::SetUp() {
    panetest::EnsureQt();
    if (OwnsFolders()) {
        (void)InitFileSystem(CStringDyn(m_scratch.Path().c_str()));
        SetDataDir(CStringDyn(m_scratch.Path().c_str()));
    }
    m_frame = std::make_unique<sv::MdiWorkWindow>();
    m_frame->SetOutputSizePixel({900, 700});
    m_frame->Show();
    // Both counters outlast a single test; resetting them keeps window places and untitled names
    // independent of the tests run before.
    CMdiWinBase::ResetCascade();
    CProjectWin::ResetUntitledCounter();
    SetDocWinHost(&m_host);
}

void ProjectWinTest::TearDown() {
    // Whatever a test left open goes without questions.
    while (COpenWinList::Count() > 0)
        delete COpenWinList::At(0);
    CProjectWin::SetSaveAsChooser(nullptr);
    SetDocWinHost(nullptr);
    m_frame.reset();
}

// The window takes over the document. m_win only points to the window opened last; TearDown
// deletes windows through the open list.
CProjectWin& ProjectWinTest::OpenDocument(std::unique_ptr<CVmProjectDoc> doc) {
    m_win = new CProjectWin(m_frame.get(), dlg::kProject, CXlatorHandle(), std::move(doc));
    m_win->SetOutputSizePixel({700, 500});
    m_win->Resize();
    PaintNow(m_win->Panes().SourcePane());
    PaintNow(m_win->Panes().TranslationPane());
    return *m_win;
}

CProjectWin& ProjectWinTest::Open(const std::vector<std::string>& sources) {
    return OpenDocument(MakeProject(sources));
}

void ProjectWinTest::PaintNow(CTextPane& pane) {
    pane.Invalidate();
    (void)pane.Snapshot();
}

} // namespace projtest
