// Shows the interactive translation dialog on a project window over the
// engine of a copy of the program folder, a word of the sentence picked, and
// grabs the screen: "--program <folder> --screenshot <prefix>" writes
// <prefix>-interactive.png and fails when the picture is blank. Without
// --screenshot the dialog stays until closed.

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/DocWin.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/UiResources.h"
#include "app/XlatorManager.h"
#include "app/demo/DemoSupport.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/ScreenshotSupport.h"
#include "documents/VmProjectDoc.h"
#include "platform/sv/Application.h"
#include "platform/sv/Dialog.h"
#include "platform/sv/Font.h"
#include "platform/sv/Mdi.h"
#include "project/InteractiveDlg.h"
#include "project/ProjectWin.h"

// The nested scopes fix the order of teardown: the project window goes before the frame, the frame
// before the translator handle is emptied, and the handle before ReleaseAll.
int main(int argc, char** argv) {
    return shots::RunOverProgram(argc, argv, [](const shots::TShotArgs& args, apptest::ProgramEngine& engine) {
        const char* prefix = args.prefix;
        // Turns 1 when the picture cannot be written or looks blank; a run without a prefix leaves
        // it 0.
        int result = 0;
        {
            CXlatorManager manager;
            (void)manager.CountPairs();
            CXlatorHandle translator = manager.OpenPairFor(9, 10, "", "");
            {
                sv::MdiWorkWindow frame;
                frame.SetText("Projects");
                frame.SetPosSizePixel({0, 0}, {1000, 740});
                frame.Show();
                auto doc = std::make_unique<CVmProjectDoc>();
                doc->InitNewDocument();
                CStringDyn first;
                (void)doc->GetPaneText(kTextSource, 1, first);
                std::string para = first.IsEmpty() ? std::string() : std::string(first.c_str(), first.Length());
                // Keeps the text up to and including the first '>', so the code that opens the
                // paragraph stays in front of the new sentence. Without a '>' find gives npos,
                // npos + 1 wraps to 0 and nothing is kept.
                para = para.substr(0, para.find('>') + 1) + "They play the piano in the old house. ";
                doc->SetPaneText(kTextSource, 1, CStringDyn(para.c_str()));
                doc->AppendSentence(CStringDyn("My sister buys fresh bread."));
                auto* win = new CProjectWin(&frame, dlg::kProject, translator, std::move(doc));
                win->SetPosSizePixel({10, 10}, {900, 600});
                win->Resize();
                // The runner prepares the dialog and runs it itself with Execute. It refers to
                // prefix and result of this function, so it must be taken out again before they
                // go.
                SetInteractiveRunner([&](CInteractiveDlg& dlg) {
                    // Only a piece whose whole text is "play" is picked; if the sentence has none,
                    // the dialog runs with its selection unchanged.
                    for (const CAltListItem& piece : dlg.SourcePane().Pieces())
                        if (std::string(piece.text.c_str(), piece.text.Length()) == "play")
                            dlg.SourcePane().SelectPiece(piece.segment - 1);
                    dlg.SetPosSizePixel({60, 40}, {700, 520});
                    // Lives in the runner's scope, which lasts until Execute returns, so the
                    // handler can still fire while the dialog runs.
                    CSettledTimer timer;
                    timer.SetTimeoutHdl([&] {
                        if (prefix) {
                            const sv::Bitmap shot = sv::Application::GrabScreen();
                            const std::string path = std::string(prefix) + "-interactive.png";
                            // The file is written before the picture is judged, so a picture that
                            // fails the check is still on disk to look at.
                            if (!shot.SavePng(path)) {
                                std::fprintf(stderr, "could not write %s\n", path.c_str());
                                result = 1;
                            } else if (!ScreenshotLooksRight(shot, 4, true)) {
                                std::fprintf(stderr, "the interactive screenshot looks blank\n");
                                result = 1;
                            }
                        }
                        // Reached after a failure too; otherwise an unattended run would wait in
                        // Execute for ever.
                        dlg.EndDialog(sv::ret::kCancel);
                    });
                    if (prefix)
                        timer.Start();
                    return dlg.Execute();
                });
                RunInteractive(*win);
                SetInteractiveRunner(nullptr);
                // The user may have closed the window while the dialog stayed open by hand, so it
                // is deleted only while still listed as open.
                if (COpenWinList::Contains(win))
                    delete win;
            }
            translator = CXlatorHandle();
            manager.ReleaseAll();
        }
        return result;
    });
}
