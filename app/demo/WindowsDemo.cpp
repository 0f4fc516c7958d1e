// Shows one of the shell's own windows over a plain frame: the Font dialog,
// the About box, the Speech Status dialog while a text is spoken, a
// progress dialog or the splash window. Built with the program, not
// installed.
//
//   qz_windows_demo --screenshot FILE WINDOW   grabs the screen once the
//       window shows, writes FILE (PNG), answers 0 when it is not blank;
//       WINDOW is font, about, speech, translate or splash
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/AboutDlg.h"
#include "app/AppShell.h"
#include "app/FontDlg.h"
#include "app/Messages.h"
#include "app/ProgressDlg.h"
#include "app/ResourceIds.h"
#include "app/SpeechClient.h"
#include "app/SpeechStatusDlg.h"
#include "app/SplashWin.h"
#include "app/UiResources.h"
#include "app/demo/DemoSupport.h"
#include "core/FileSystem.h"
#include "platform/sv/Application.h"

// The system's font configuration and message bus libraries keep a few
// blocks to the end of the process; they are not this program's to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

namespace {

void Pause(long ms) {
    timespec t{0, ms * 1000000L};
    nanosleep(&t, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    const char* screenshot = nullptr;
    std::string which = "font";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            screenshot = argv[++i];
        else
            which = argv[i];
    }
    if (!StartDemoApplication(argc, argv))
        return 2;
    InstallMessageOutput();
    // The speech manager is in the build's program folder.
    (void)InitFileSystem(CStringDyn(QZ_PROGRAM_DIR));

    sv::WorkWindow frame;
    frame.SetText(kAppTitle);
    frame.SetBackground(sv::Color(sv::kColDialog));
    frame.SetPosSizePixel({0, 0}, {1000, 740});
    sv::Application::SetAppWindow(&frame);
    frame.Show();

    int result = 0;
    bool grabbed = false;
    CSettledTimer grab;
    sv::ModalDialog* open = nullptr;
    grab.SetTimeoutHdl([&] {
        const sv::Bitmap shot = sv::Application::GrabScreen();
        if (screenshot && !shot.SavePng(screenshot)) {
            std::fprintf(stderr, "could not write %s\n", screenshot);
            result = 1;
        } else if (!ScreenshotLooksRight(shot, 8, false)) {
            std::fprintf(stderr, "the screenshot looks blank\n");
            result = 1;
        }
        grabbed = true;
        if (open)
            open->EndDialog(sv::ret::kCancel);
    });

    // The speech goes into a scratch file: the screen is what matters here.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("qz-windows-demo-" + std::to_string(::getpid()) + ".wav");
    frame.PostUserEvent([&] {
        if (screenshot)
            grab.Start();
        if (which == "about") {
            CAboutDlg about(&frame, dlg::kAbout, kAppTitle);
            about.SetPosPixel({200, 150});
            open = &about;
            about.Execute();
        } else if (which == "speech") {
            TSpeechSettings settings;
            settings.volume = 6;
            settings.rate = 3;
            CSpeechStatusDlg status(&frame, dlg::kSpeechStatus, [&](CSpeechStatusDlg& dlg) {
                CSpeechClient::SetOutputFile(scratch.string());
                CSpeechClient client('E', &settings);
                dlg.SetSettings(&settings);
                while (!grabbed && !dlg.IsEnded()) {
                    if (!client.Speak(CStringDyn("The speech engine reads the translation aloud."), true))
                        break;
                    dlg.ApplyChanges(client);
                    sv::Application::Reschedule();
                    Pause(10);
                }
            });
            status.SetPosPixel({300, 250});
            open = &status;
            status.Execute();
        } else if (which == "translate") {
            CTranslateDocDlg progress(&frame, dlg::kTranslateProgress, [&](CTranslateDocDlg& dlg) {
                dlg.SetStatusText(CStringDyn("Translating sentence 42 of 100"));
                dlg.SetPercent(42);
                Pause(10);
                return !grabbed;
            });
            progress.SetPosPixel({300, 250});
            open = &progress;
            progress.Execute();
        } else if (which == "splash") {
            CSplashWin splash;
            while (!grabbed) {
                sv::Application::Reschedule();
                Pause(10);
            }
        } else {
            sv::Font font("DejaVu Serif", sv::Size{0, 20});
            font.SetWeight(sv::kWeightBold);
            font.SetColor(sv::Color(sv::kColBlue));
            CFontDlg dlg(&frame, dlg::kFont, font);
            dlg.SetPosPixel({200, 150});
            open = &dlg;
            dlg.Execute();
        }
        open = nullptr;
        sv::Application::Quit();
    });
    sv::Application::Execute();
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    return result;
}
