// Opens a project file of 5,000 sentences in a project window (offscreen)
// and pages through it with Page Down in the source pane: the time to read
// the file and show the first screen of both panes, and the time per page.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/DocWin.h"
#include "app/ResourceIds.h"
#include "app/UiResources.h"
#include "app/XlatorHandle.h"
#include "platform/sv/Application.h"
#include "platform/sv/Font.h"
#include "platform/sv/Mdi.h"
#include "project/ProjectWin.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

constexpr int kSentences = 5000;
constexpr int kPages = 200;

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a QT_QPA_PLATFORM that is already set. This has to come before Init, since
    // Qt picks its platform when the application is created.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    sv::Application::Init(argc, argv);
    sv::SetAppFont("DejaVu Sans", 13);
    (void)LoadUiResources();

    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "qz-bench-XXXXXX").string();
    // mkdtemp writes the real name over the six X's in the string's own buffer, so path can be
    // built from folder only after this call.
    if (!mkdtemp(folder.data()))
        return 1;
    const std::string path = folder + "/bench.mtp";
    {
        // This document lives only in the inner block, so it is gone before the clock starts and
        // the timed one has to come from the file.
        CVmProjectDoc doc;
        doc.InitNewDocument();
        for (int i = 0; i < kSentences; ++i) {
            // Indexes 0, 7, 14 and so on up to 4998 get the prefix, 715 of the 5,000 sentences.
            const std::string s = (i % 7 == 0 ? "<pa1n1024>" : "") + std::string("Sentence number ") +
                                  std::to_string(i) + " tells of the weather and the market of the town. ";
            doc.AppendSentence(CStringDyn(s.c_str()));
        }
        doc.SaveAs(CStringDyn(path.c_str()));
        if (doc.HasError())
            return 1;
    }

    sv::MdiWorkWindow frame;
    frame.SetOutputSizePixel({1000, 760});
    frame.Show();
    const Clock::time_point open = Clock::now();
    auto doc = std::make_unique<CVmProjectDoc>();
    int32_t source = 0, target = 0;
    doc->Load(CStringDyn(path.c_str()), source, target);
    doc->ReadData(false);
    // The window takes over the document and leaves doc empty, so later code reaches it through
    // win->Document(). No translator is opened for the handle.
    auto* win = new CProjectWin(&frame, dlg::kProject, CXlatorHandle(), std::move(doc));
    win->SetOutputSizePixel({900, 640});
    win->Resize();
    (void)win->Panes().SourcePane().Snapshot();
    (void)win->Panes().TranslationPane().Snapshot();
    // Read after both snapshots, so painting the panes counts as part of opening.
    const double openSeconds = Seconds(open);

    CTextPane& pane = win->Panes().SourcePane();
    const Clock::time_point paging = Clock::now();
    for (int i = 0; i < kPages; ++i) {
        (void)pane.InjectKey(sv::KeyEvent(sv::key::kPageDown));
        (void)pane.Snapshot();
        (void)win->Panes().TranslationPane().Snapshot();
    }
    // The mean over 200 turns, each holding the key press and a snapshot of both panes.
    const double pageSeconds = Seconds(paging) / kPages;
    std::printf("project of %d sentences: opened and first screen in %.1f ms\n", win->Document()->GetCount() - 1,
                openSeconds * 1000);
    std::printf("Page Down with both panes painted: %.2f ms per page (%d pages, reached sentence %d)\n",
                pageSeconds * 1000, kPages, pane.GetSelection().end.sentence);
    // Deleted by hand while frame, its parent, still exists.
    delete win;
    fs::remove_all(folder);
    return 0;
}
