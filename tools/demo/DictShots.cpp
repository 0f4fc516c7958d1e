// Shows the dictionary window over the engine of a copy of the program
// folder, once with the entries of a word, once in the entry editor and once
// with the Attributes dialog of the editor's line, and grabs the screen for
// each: "--program <folder> --screenshot <prefix>"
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
#include "tools/dictionary/AttributeEdits.h"
#include "tools/dictionary/DictWin.h"
#include "tools/dictionary/EntryEditor.h"

int main(int argc, char** argv) {
    return shots::RunOverProgram(argc, argv, [](const shots::TShotArgs& args, apptest::ProgramEngine& engine) {
        const char* prefix = args.prefix;
        int result = 0;
        {
            CXlatorManager manager;
            (void)manager.CountPairs();
            CXlatorHandle translator = manager.OpenPairFor(9, 10, "", "");
            auto grab = [&](const std::string& name) {
                if (prefix && !SaveScreenshot(prefix, name, [](const sv::Bitmap& shot) {
                        return shot.CountColors() >= 16;
                    }))
                    result = 1;
            };
            for (const std::string name : {"dictionary", "editor", "attributes"}) {
                sv::MdiWorkWindow frame;
                frame.SetText("Dictionary");
                frame.SetPosSizePixel({0, 0}, {1000, 740});
                frame.Show();
                // The Attributes dialog shows a line that has some.
                const CStringDyn word(name == "attributes" ? "reporter" : "house");
                CDictWin* win = CreateDictWin(&frame, translator, CDictWin::kModeLookUp, word, false);
                if (win == nullptr)
                    return 1;
                win->SetPosSizePixel({10, 10}, {860, 620});
                win->Resize();
                win->Activate();
                if (name != "dictionary")
                    win->EditWord();
                if (name == "attributes") {
                    // F6 on the editor's line: the Attributes dialog over
                    // the entry, grabbed once the screen has settled.
                    SetAttributesDlgHook([&](CAttributesDlg& dialog) -> int16_t {
                        shots::RunDialogAndGrab(dialog, [&] { grab(name); }, prefix != nullptr);
                        return sv::ret::kCancel;
                    });
                    win->Entries().Editor()->EditAttributes();
                    SetAttributesDlgHook(nullptr);
                } else {
                    CSettledTimer timer;
                    timer.SetTimeoutHdl([&] {
                        grab(name);
                        sv::Application::Quit();
                    });
                    if (prefix)
                        timer.Start();
                    sv::Application::Execute();
                }
                if (COpenWinList::Contains(win))
                    delete win;
            }
            translator = CXlatorHandle();
            manager.ReleaseAll();
        }
        return result;
    });
}
