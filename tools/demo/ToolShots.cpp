// Shows the word search band on its own and the Word Inflections window over
// the engine of a copy of the program folder, and grabs the screen for each:
// "--program <folder> --screenshot <prefix>" writes <prefix>-<name>.png and
// fails when a picture is blank. Without --screenshot each stays until closed.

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
#include "platform/sv/Dialog.h"
#include "platform/sv/Font.h"
#include "platform/sv/Mdi.h"
#include "tools/dictionary/WordSearchPanel.h"
#include "tools/inflections/InflWin.h"

int main(int argc, char** argv) {
    return shots::RunOverProgram(argc, argv, [](const shots::TShotArgs& args, apptest::ProgramEngine& engine) {
        const char* prefix = args.prefix;
        int result = 0;
        {
            CXlatorManager manager;
            (void)manager.CountPairs();
            auto grab = [&](const std::string& name) {
                if (!prefix)
                    return;
                const sv::Bitmap shot = sv::Application::GrabScreen();
                // A document window is white, with little of the dialogs' grey.
                const bool looksRight = name == "inflections" ? shot.CountColors() >= 16 : ScreenshotLooksRight(shot, 4, true);
                const std::string path = std::string(prefix) + "-" + name + ".png";
                if (!shot.SavePng(path)) {
                    std::fprintf(stderr, "could not write %s\n", path.c_str());
                    result = 1;
                } else if (!looksRight) {
                    std::fprintf(stderr, "the %s screenshot looks blank\n", name.c_str());
                    result = 1;
                }
            };
            CXlatorHandle translator = manager.OpenPairFor(9, 10, "", "");
            {
                // The search band alone, in a dialog of the inflections window's children.
                sv::ModalDialog host(nullptr, dlg::kInflections);
                host.SetText("Search");
                host.SetPosSizePixel({40, 40}, {620, 260});
                CWordSearchPanel panel(&host, CStringDyn("house"), TSearchPanelIds{9, 12, 13, 14, 15, 16, 17, 18});
                panel.Frame().SetPosSizePixel({8, 8}, {600, 240});
                panel.SetTranslator(&translator);
                panel.SetSearchText(CStringDyn("house"), false);
                panel.ShowButtons();
                panel.Show();
                shots::RunDialogAndGrab(host, [&] { grab("search"); }, prefix != nullptr);
            }
            {
                sv::MdiWorkWindow frame;
                frame.SetText("Inflections");
                frame.SetPosSizePixel({0, 0}, {1000, 740});
                frame.Show();
                CInflWin* win = NewInflWin(&frame, translator);
                win->SetPosSizePixel({10, 10}, {860, 620});
                win->Resize();
                win->OpenWord(CStringDyn("spoke"), true);
                shots::RunLoopAndGrab([&] { grab("inflections"); }, prefix != nullptr);
                if (COpenWinList::Contains(win))
                    delete win;
            }
            translator = CXlatorHandle();
            manager.ReleaseAll();
        }
        return result;
    });
}
