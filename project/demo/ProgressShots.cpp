// Shows the dialogs that long work of the project window runs in over a
// project window on the engine of a copy of the program folder, and grabs
// the screen for each: QA Regression Test part way through the project, and
// Print Status while the second page prints. "--program <folder>
// --screenshot <prefix>" writes <prefix>-<name>.png and fails when a picture
// is blank.

#include <string>

#include "app/DocWin.h"
#include "app/ProgressDlg.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/ScreenshotSupport.h"
#include "platform/sv/Application.h"
#include "platform/sv/Mdi.h"
#include "project/ProjectWin.h"
#include "project/TranslationRun.h"
#include "project/demo/SampleProject.h"

int main(int argc, char** argv) {
    return shots::RunOverProgram(argc, argv, [](const shots::TShotArgs& args, apptest::ProgramEngine&) {
        const char* prefix = args.prefix;
        int result = 0;
        auto grab = [&](const std::string& name) {
            if (!shots::Grab(prefix, name))
                result = 1;
        };
        {
            CXlatorManager manager;
            (void)manager.CountPairs();
            CXlatorHandle translator = manager.OpenPairFor(9, 10, "", "");
            CDocWinHost host;
            SetDocWinHost(&host);
            {
                sv::MdiWorkWindow frame;
                frame.SetText("Projects");
                frame.SetPosSizePixel({0, 0}, {1000, 740});
                frame.Show();
                auto* win = new CProjectWin(&frame, kResProjectWin, translator, SampleProject(translator));
                win->SetPosSizePixel({10, 10}, {900, 600});
                win->Resize();
                host.SetCurrentDocWin(win);

                // QA Regression Test at the third of the project's four
                // sentences, one comparison failed so far; the work waits
                // there until the screen has been grabbed.
                {
                    // The project's text sentences, counted as the test counts them.
                    CVmProjectDoc& doc = *win->Document();
                    int32_t total = 0;
                    doc.GoToFirst();
                    while (doc.SeekNextTextSentence()) {
                        ++total;
                        if (!doc.Next())
                            break;
                    }
                    doc.GoToFirst();
                    bool grabbed = false;
                    CQaTestDlg qa(win, CQaTestDlg::kResourceId, [&](CQaTestDlg& dialog) {
                        dialog.SetStatusText(SentenceOfText(3, CStringDyn(std::to_string(total).c_str())));
                        dialog.SetPercent(int16_t(3 * 100 / total));
                        dialog.SetCounts(1, 1);
                        return !grabbed && !dialog.IsStopRequested();
                    });
                    qa.SetPosPixel({260, 220});
                    shots::RunDialogAndGrab(
                        qa,
                        [&] {
                            grab("qa");
                            grabbed = true;
                        },
                        prefix != nullptr);
                }
                // Print Status, modeless over the window, at the second page.
                {
                    CPrintStatusDlg status(win);
                    status.SetPageNumber(2);
                    status.SetPosPixel({320, 240});
                    status.Show();
                    shots::RunLoopAndGrab([&] { grab("print"); }, prefix != nullptr);
                    status.Hide();
                }
                if (COpenWinList::Contains(win))
                    delete win;
            }
            SetDocWinHost(nullptr);
            translator = CXlatorHandle();
            manager.ReleaseAll();
        }
        return result;
    });
}
