// Shows the Options dialog over the engine of a copy of the program folder,
// page by page, then the New Dictionary dialog, and grabs the screen for
// each: "--program <folder> --screenshot <prefix>" writes <prefix>-<name>.png
// and fails when a picture is blank. Without --screenshot each stays until
// it is closed.
#include <cstdio>
#include <functional>
#include <string>

#include "app/AppConfig.h"
#include "app/demo/DemoSupport.h"
#include "app/NewDictDlg.h"
#include "app/OptionsDlg.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/ScreenshotSupport.h"
#include "platform/sv/Application.h"

namespace {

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
    return shots::RunOverProgram(argc, argv, [](const shots::TShotArgs& args, apptest::ProgramEngine&) {
        const char* prefix = args.prefix;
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
                if (prefix && !SaveScreenshot(prefix, name, LooksRight))
                    result = 1;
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
                if (prefix)
                    timer.Start();
                (void)options.Execute();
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
                if (prefix)
                    newTimer.Start();
                // The dialog's answer is only how it was closed.
                (void)newDict.Execute();
            }
            SetTranslatorChooser(nullptr);
            SetAppConfig(nullptr);
            manager.ReleaseAll();
        }
        return result;
    });
}
