#pragma once
// What the project window tests share: projects made by the project-file
// code in a scratch folder, a frame to open windows in, and a recorder that
// answers message boxes.

#include <memory>
#include <string>
#include <vector>

#include "documents/VmProjectDoc.h"
#include "platform/sv/Dialog.h"
#include "platform/sv/Mdi.h"
#include "platform/os/tests/ScratchDir.h"
#include "app/tests/UiTestSupport.h"

class CProjectWin;
class CTextPane;

namespace projtest {

// A new project whose sentences 1.. hold the given sources, the first one
// starting the document's paragraph.
std::unique_ptr<CVmProjectDoc> MakeProject(const std::vector<std::string>& sources);
// Saves the project under the path and loads it again as a new document,
// which holds the file's lock (the saved one lets go of it).
std::unique_ptr<CVmProjectDoc> SaveAndLoad(CVmProjectDoc& doc, const std::string& path);
// The pane text of a sentence.
std::string PaneText(CVmProjectDoc& doc, int kind, int32_t sentence);

// Records the message boxes while it lives and answers each.
using uitest::BoxRecorder;

// Clicks at a point of a pane: down and up with the click count.
void Click(CTextPane& pane, sv::Point p, uint16_t clicks = 1, uint16_t modifiers = 0);
// Presses the left button at one point and releases it at another.
void Drag(CTextPane& pane, sv::Point from, sv::Point to);
// Types a text of Windows-1252 characters, one key each.
void Type(CTextPane& pane, const std::string& text);
void Key(CTextPane& pane, uint16_t code, char c = 0);
// The window point of a position of a pane (it must be shown).
sv::Point PointOf(CTextPane& pane, int32_t sentence, int32_t offset);

} // namespace projtest

#include <gtest/gtest.h>

#include "app/DocWin.h"

namespace projtest {

// A frame, the Qt application and a scratch folder for each test; Open
// makes a project window over a project of the given sources.
class ProjectWinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    CProjectWin& Open(const std::vector<std::string>& sources);
    CProjectWin& OpenDocument(std::unique_ptr<CVmProjectDoc> doc);
    std::string Path(const std::string& name) const { return m_scratch.Path() + "/" + name; }
    sv::MdiWorkWindow& Frame() { return *m_frame; }
    // Paints a pane now, as the screen would.
    static void PaintNow(CTextPane& pane);
    // The projects' record stores go to this test's own folder, not to a
    // working folder that tests running in parallel share; tests over the
    // program folder's engine keep the engine's folders instead.
    virtual bool OwnsFolders() const { return true; }

    qztest::ScratchDir m_scratch;
    CDocWinHost m_host;
    std::unique_ptr<sv::MdiWorkWindow> m_frame;
    CProjectWin* m_win = nullptr;
};

} // namespace projtest
