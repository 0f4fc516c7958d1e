// Shows the Options dialog over the engine of a copy of the program folder,
// page by page, then the New Dictionary dialog, and grabs the screen for
// each: "--program <folder> --screenshot <prefix>" writes <prefix>-<name>.png
// and fails when a picture is blank.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/tests/ProgramFiles.h"
#include "app/AppConfig.h"
#include "app/demo/DemoSupport.h"
#include "app/Messages.h"
#include "app/NewDictDlg.h"
#include "app/OptionsDlg.h"
#include "app/UiResources.h"
#include "app/XlatorManager.h"
#include "engine/EngineServer.h"
#include "engine/TransEngine.h"
#include "lang/EngineAccess.h"
#include "platform/sv/Application.h"
#include "platform/sv/Font.h"
#include "platform/os/tests/ScratchDir.h"

// The system's font configuration and message bus libraries keep a few
// blocks to the end of the process; they are not this program's to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

namespace {

class ProgramEngine : public CTransEngine {
public:
    using CTransEngine::LoadFor;
};

ProgramEngine*& Engine() {
    static ProgramEngine* engine = nullptr;
    return engine;
}

CTransEngine* TheEngine() { return Engine(); }

CTransEngineServerBase* TheServer() {
    static CTransEngineServer server(&TheEngine);
    return &server;
}

// A picture with text, frames and the dialog's grey.
bool LooksRight(const sv::Bitmap& shot) {
    const sv::Size s = shot.GetSizePixel();
    if (s.width < 100 || s.height < 100) return false;
    size_t grey = 0, total = 0;
    for (int y = 0; y < s.height; y += 2)
        for (int x = 0; x < s.width; x += 2) {
            grey += shot.GetPixel({x, y}) == 0xC0C0C0;
            ++total;
        }
    const size_t colours = shot.CountColors();
    std::printf("screenshot %dx%d: %zu colours, %.1f%% dialog grey\n", s.width, s.height, colours,
                100.0 * double(grey) / double(total));
    return colours >= 8 && grey * 50 > total;
}

} // namespace

int main(int argc, char** argv) {
    const char* program = nullptr;
    const char* prefix = nullptr;
    if (!ReadShotArguments(argc, argv, program, prefix)) return 2;

    // The engine works in a copy of the program folder, where it may write.
    qztest::ScratchDir scratch;
    const std::string programFile = CopyProgramForShots(program, scratch.Path());
    ProgramEngine engine;
    engine.LoadFor(CStringDyn(programFile.c_str()));
    Engine() = &engine;
    SetEngineAccess([](const CStr16&) -> CEngineApi3* { return TheEngine(); }, &TheServer);

    sv::Application::Init(argc, argv);
    sv::SetAppFont("DejaVu Sans", 13);
    std::string error;
    if (!LoadUiResources(&error)) {
        std::fprintf(stderr, "resources: %s\n", error.c_str());
        return 2;
    }
    InstallMessageOutput();

    int result = 0;
    {
        CXlatorManager manager;
        CAppConfig config;
        config.Load();
        SetAppConfig(&config);
        SetTranslatorChooser([&manager](sv::Window*, CXlatorHandle& chosen) {
            chosen = manager.OpenPairFor(9, 10, "Ostravine", "");
            return true;
        });

        auto grab = [&](const std::string& name) {
            const sv::Bitmap shot = sv::Application::GrabScreen();
            const std::string path = std::string(prefix) + "-" + name + ".png";
            if (!shot.SavePng(path)) {
                std::fprintf(stderr, "could not write %s\n", path.c_str());
                result = 1;
            } else if (!LooksRight(shot)) {
                std::fprintf(stderr, "the %s screenshot looks blank\n", name.c_str());
                result = 1;
            }
        };

        CSettledTimer timer;
        std::function<void()> next;
        COptionsDlg* shown = nullptr;
        int step = 0;
        timer.SetTimeoutHdl([&] { next(); });
        next = [&] {
            switch (step++) {
            case 0:
                grab("translate");
                shown->SelectTab(&shown->DictionariesTab());
                break;
            case 1:
                grab("dictionaries");
                shown->SelectTab(&shown->GeneralTab());
                break;
            default:
                grab("general");
                shown->EndDialog(sv::ret::kCancel);
                return;
            }
            timer.Start();
        };
        {
            COptionsDlg options(nullptr);
            options.SetPosPixel({40, 40});
            options.TranslatePage().SelectTranslator();
            shown = &options;
            timer.Start();
            options.Execute();
        }
        {
            CNewDictDlg newDict(nullptr);
            newDict.SetPosPixel({40, 40});
            newDict.NameEdit().SetText("Mine");
            newDict.CheckName();
            CSettledTimer newTimer;
            newTimer.SetTimeoutHdl([&] {
                grab("newdict");
                newDict.EndDialog(sv::ret::kCancel);
            });
            newTimer.Start();
            newDict.Execute();
        }
        SetTranslatorChooser(nullptr);
        SetAppConfig(nullptr);
    }
    SetEngineAccess(nullptr, nullptr);
    Engine() = nullptr;
    return result;
}
