// Shows the entry display and the entry editor over the engine of a copy of
// the program folder and grabs the screen for each: "--program <folder>
// --screenshot <prefix>" writes <prefix>-display.png and
// <prefix>-editor.png and fails when a picture is blank.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Messages.h"
#include "app/demo/DemoSupport.h"
#include "app/XlatorHandle.h"
#include "core/tests/ProgramFiles.h"
#include "engine/EngineServer.h"
#include "engine/TransEngine.h"
#include "lang/EngineAccess.h"
#include "platform/os/tests/ScratchDir.h"
#include "platform/sv/Application.h"
#include "platform/sv/Font.h"
#include "tools/dictionary/EntryEditor.h"
#include "tools/dictionary/EntryPanel.h"

namespace {

class ProgramEngine : public CTransEngine {
public:
    using CTransEngine::LoadFor;
};

} // namespace

int main(int argc, char** argv) {
    const char* program = nullptr;
    const char* prefix = nullptr;
    if (!ReadShotArguments(argc, argv, program, prefix)) return 2;
    qztest::ScratchDir scratch;
    const std::string programFile = CopyProgramForShots(program, scratch.Path());
    ProgramEngine engine;
    engine.LoadFor(CStringDyn(programFile.c_str()));

    if (!StartDemoApplication(argc, argv)) return 2;
    InstallMessageOutput();

    int result = 0;
    {
        const int32_t pair = engine.FindPair(9, 10);
        const int32_t session = engine.OpenSession();
        engine.SelectPair(session, pair);
        CXlatorHandle handle(&engine, session);

        auto grab = [&](const std::string& name) {
            const sv::Bitmap shot = sv::Application::GrabScreen();
            const std::string path = std::string(prefix) + "-" + name + ".png";
            if (!shot.SavePng(path)) {
                std::fprintf(stderr, "could not write %s\n", path.c_str());
                result = 1;
            } else if (!ScreenshotLooksRight(shot, 8, true)) {
                std::fprintf(stderr, "the %s screenshot looks blank\n", name.c_str());
                result = 1;
            }
        };

        sv::WorkWindow window;
        window.SetText("Entry");
        window.SetPosPixel({20, 20});
        window.SetOutputSizePixel({960, 520});
        CEntryPanel panel(&window, 22, true);
        panel.SetPosSizePixel({0, 0}, {960, 420});
        panel.SetTranslator(handle);
        bool editing = false;
        panel.m_isEditing = [&editing] { return editing; };
        panel.Editor()->Services().SetDevelop(1);
        const CNodeWordArray result1 = handle.LookUp("bank");
        panel.SetEntries(&result1, CNodeRef(), CStringDyn(), 0);
        window.Show();

        CSettledTimer timer;
        int step = 0;
        timer.SetTimeoutHdl([&] {
            if (step++ == 0) {
                grab("display");
                editing = true;
                if (!panel.SetEditing(true)) {
                    std::fprintf(stderr, "the entry editor did not open\n");
                    result = 1;
                    sv::Application::Quit();
                    return;
                }
                if (result1.GetCount() > 0) panel.Editor()->EditWord(result1.GetAt(0));
                panel.Editor()->GoToRow(2, true, true);
                timer.Start();
                return;
            }
            grab("editor");
            panel.Editor()->Hide();
            sv::Application::Quit();
        });
        timer.Start();
        sv::Application::Execute();
    }
    return result;
}
