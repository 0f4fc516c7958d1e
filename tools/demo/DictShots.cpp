// Shows the dictionary window over the engine of a copy of the program
// folder, once with the entries of a word and once in the entry editor, and
// grabs the screen for each: "--program <folder> --screenshot <prefix>"
// writes <prefix>-<name>.png and fails when a picture is blank. Without
// --screenshot each stays until closed.

#include <cstdio>
#include <cstring>
#include <string>

#include "app/DocWin.h"
#include "app/Messages.h"
#include "app/XlatorManager.h"
#include "app/demo/DemoSupport.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/ScreenshotSupport.h"
#include "platform/sv/Application.h"
#include "platform/sv/Mdi.h"
#include "tools/dictionary/DictWin.h"

int main(int argc, char** argv) {
    return shots::RunOverProgram(argc, argv, [](const shots::TShotArgs& args, apptest::ProgramEngine& engine) {
        const char* prefix = args.prefix;
        int result = 0;
        {
            CXlatorManager manager;
            (void)manager.CountPairs();
            CXlatorHandle translator = manager.OpenPairFor(9, 10, "", "");
            for (const std::string name : {"dictionary", "editor"}) {
                sv::MdiWorkWindow frame;
                frame.SetText("Dictionary");
                frame.SetPosSizePixel({0, 0}, {1000, 740});
                frame.Show();
                CDictWin* win = CreateDictWin(&frame, translator, CDictWin::kModeLookUp, CStringDyn("house"), false);
                if (win == nullptr)
                    return 1;
                win->SetPosSizePixel({10, 10}, {860, 620});
                win->Resize();
                win->Activate();
                if (name == "editor")
                    win->EditWord();
                CSettledTimer timer;
                timer.SetTimeoutHdl([&] {
                    const sv::Bitmap shot = sv::Application::GrabScreen();
                    const std::string path = std::string(prefix) + "-" + name + ".png";
                    if (!shot.SavePng(path)) {
                        std::fprintf(stderr, "could not write %s\n", path.c_str());
                        result = 1;
                    } else if (shot.CountColors() < 16) {
                        std::fprintf(stderr, "the %s screenshot looks blank\n", name.c_str());
                        result = 1;
                    }
                    sv::Application::Quit();
                });
                if (prefix)
                    timer.Start();
                sv::Application::Execute();
                if (COpenWinList::Contains(win))
                    delete win;
            }
            translator = CXlatorHandle();
            manager.ReleaseAll();
        }
        return result;
    });
}
