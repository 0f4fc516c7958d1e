// Shows a project window with both panes over the engine of a copy of the
// program folder, then the Select Translator dialog, and grabs the screen for
// each: "--program <folder> --screenshot <prefix>" writes <prefix>-<name>.png
// and fails when a picture is blank. It is also the small way to open a
// project window by hand: without --screenshot it stays until closed.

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
#include "platform/sv/Application.h"
#include "platform/sv/Font.h"
#include "platform/sv/Mdi.h"
#include "project/GoToSentenceDlg.h"
#include "project/ProjectWin.h"
#include "project/SelectTranslatorDlg.h"
#include "project/demo/SampleProject.h"

namespace {

// A picture with text and more than a few colours.
bool LooksRight(const sv::Bitmap& shot) {
    const sv::Size s = shot.GetSizePixel();
    if (s.width < 100 || s.height < 100)
        return false;
    size_t white = 0, total = 0;
    for (int y = 0; y < s.height; y += 2)
        for (int x = 0; x < s.width; x += 2) {
            white += shot.GetPixel({x, y}) == 0xFFFFFF;
            ++total;
        }
    const size_t colours = shot.CountColors();
    std::printf("screenshot %dx%d: %zu colours, %.1f%% white\n", s.width, s.height, colours,
                100.0 * double(white) / double(total));
    return colours >= 4 && white * 50 > total;
}

} // namespace

int main(int argc, char** argv) {
    return shots::RunOverProgram(argc, argv, [](const shots::TShotArgs& args, apptest::ProgramEngine& engine) {
        const char* prefix = args.prefix;
        int result = 0;
        {
            CXlatorManager manager;
            (void)manager.CountPairs();
            auto grab = [&](const std::string& name) {
                if (prefix && !SaveScreenshot(prefix, name, LooksRight))
                    result = 1;
            };

            CXlatorHandle translator = manager.OpenPairFor(9, 10, "", "");
            {
                sv::MdiWorkWindow frame;
                frame.SetText("Projects");
                frame.SetPosSizePixel({0, 0}, {1000, 740});
                frame.Show();
                auto* win =
                    new CProjectWin(&frame, dlg::kProject, translator, SampleProject(translator));
                win->SetPosSizePixel({10, 10}, {900, 600});
                win->Resize();
                win->Panes().SourcePane().SelectSentence(2);
                shots::RunLoopAndGrab([&] { grab("project"); }, prefix != nullptr);
                if (COpenWinList::Contains(win))
                    delete win;
            }
            {
                CSelectTranslatorDlg dlg(nullptr, dlg::kSelectTranslator, manager);
                shots::ShowAndGrab(dlg, [&] { grab("translator"); }, prefix != nullptr);
            }
            {
                sv::MdiWorkWindow frame;
                frame.SetPosSizePixel({0, 0}, {1000, 740});
                frame.Show();
                // Over the project window it serves.
                auto* win =
                    new CProjectWin(&frame, dlg::kProject, translator, SampleProject(translator));
                win->SetPosSizePixel({10, 10}, {900, 600});
                win->Resize();
                CGoToSentenceDlg dlg(win, 3, win->Document()->GetCount());
                dlg.SetPosPixel({60, 60});
                shots::RunDialogAndGrab(dlg, [&] { grab("gotosentence"); }, prefix != nullptr);
                if (COpenWinList::Contains(win))
                    delete win;
            }
            translator = CXlatorHandle();
            manager.ReleaseAll();
        }
        return result;
    });
}
