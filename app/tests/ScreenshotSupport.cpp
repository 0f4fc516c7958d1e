/*
 * Runs windows over a copy of a program folder and turns the screen into PNG files that are
 * checked for content. RunOverProgram reads the command line, builds the engine and starts the
 * application, then hands over to the caller's function. That function shows its windows through
 * the run helpers, whose settled timer calls the grab first and ends the wait afterwards. Untimed,
 * the timer stays idle, so a dialog or the message loop runs until something else ends it.
 */
#include "ScreenshotSupport.h"

#include <cstdio>
#include <cstring>

#include "app/Messages.h"
#include "app/UiResources.h"
#include "platform/sv/Application.h"
#include "platform/sv/Font.h"

namespace shots {

bool ParseArgs(int argc, char** argv, TShotArgs& args) {
    // Stopping one short of the end keeps argv[i + 1] a real argument, so a flag given as the last
    // word is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--program") == 0)
            args.program = argv[i + 1];
        if (std::strcmp(argv[i], "--screenshot") == 0)
            args.prefix = argv[i + 1];
    }
    if (args.program == nullptr)
        std::fprintf(stderr, "usage: %s --program <folder> [--screenshot <prefix>]\n", argv[0]);
    return args.program != nullptr;
}

bool StartApplication(int& argc, char** argv) {
    sv::Application::Init(argc, argv);
    sv::SetAppFont("DejaVu Sans", 13);
    std::string error;
    if (!LoadUiResources(&error)) {
        std::fprintf(stderr, "resources: %s\n", error.c_str());
        return false;
    }
    InstallMessageOutput();
    return true;
}

int RunOverProgram(int argc, char** argv,
                   const std::function<int(const TShotArgs& args, apptest::ProgramEngine& engine)>& run) {
    TShotArgs args;
    // The arguments are read before StartApplication, which gets argc by reference and may change
    // it.
    if (!ParseArgs(argc, argv, args))
        return 2;
    // The engine works in a copy of the program folder, where it may write.
    apptest::ProgramEngine engine(args.program);
    if (!StartApplication(argc, argv))
        return 2;
    return run(args, engine);
}

bool LooksRight(const sv::Bitmap& shot) {
    const sv::Size s = shot.GetSizePixel();
    if (s.width < 100 || s.height < 100)
        return false;
    const size_t colours = shot.CountColors();
    std::printf("screenshot %dx%d: %zu colours\n", s.width, s.height, colours);
    return colours >= 4;
}

bool Grab(const char* prefix, const std::string& name) {
    // No prefix counts as success, so callers need not tell the two cases apart.
    if (!prefix)
        return true;
    const sv::Bitmap shot = sv::Application::GrabScreen();
    const std::string path = std::string(prefix) + "-" + name + ".png";
    // Saved before it is judged, so a picture refused as blank can still be looked at.
    if (!shot.SavePng(path)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    if (!LooksRight(shot)) {
        std::fprintf(stderr, "the %s screenshot looks blank\n", name.c_str());
        return false;
    }
    return true;
}

void RunDialogAndGrab(sv::ModalDialog& dialog, const std::function<void()>& grab, bool timed) {
    CSettledTimer timer;
    // Capturing by reference is sound because Execute returns before the timer and the dialog
    // reference go out of scope.
    timer.SetTimeoutHdl([&] {
        grab();
        dialog.EndDialog(sv::ret::kCancel);
    });
    if (timed)
        timer.Start();
    // The dialog's answer is only how it was closed.
    (void)dialog.Execute();
}

void ShowAndGrab(sv::ModalDialog& dialog, const std::function<void()>& grab, bool timed) {
    dialog.SetPosPixel({40, 40});
    RunDialogAndGrab(dialog, grab, timed);
}

void RescheduleAndGrab(const std::function<void()>& grab, bool timed) {
    // Starting as true when untimed skips the loop; otherwise nothing would ever end it.
    bool grabbed = !timed;
    CSettledTimer timer;
    timer.SetTimeoutHdl([&] {
        grab();
        grabbed = true;
    });
    if (timed)
        timer.Start();
    while (!grabbed)
        sv::Application::Reschedule();
}

void RunLoopAndGrab(const std::function<void()>& grab, bool timed) {
    CSettledTimer timer;
    timer.SetTimeoutHdl([&] {
        grab();
        sv::Application::Quit();
    });
    if (timed)
        timer.Start();
    sv::Application::Execute();
}

} // namespace shots
