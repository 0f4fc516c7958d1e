// The program: Quorvanta Zentrivox Pro.
//
//   zentrivox [DEVELOP] [ADVANCED] [/I file pair] [document]
//
// It needs a graphical display. For the start-up tests, QZ_TEST_RUN=<folder>
// makes the program answer its message boxes itself (each is written to
// <folder>/boxes.txt), write what it did to <folder>/run.txt, take a picture
// of the screen with the Window menu open (<folder>/screen.png) and end
// through the Exit command; QZ_REPORT_FIRST_PAINT=1 makes it print "first
// paint" once its frame has been painted and end (the start-up benchmark).
// For the journeys, QZ_IDLE_ANSWERS=<file> makes it answer each SIGUSR1 with
// a line in <file> once it has handled the input sent before and is idle.
//
// SIGTERM, SIGHUP and SIGINT end it in order: the windows go unasked, the
// engine closes its dictionaries, the temporary folder is removed, and the
// exit code is 128 and the signal's number.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "app/AppConfig.h"
#include "app/DocWinAccess.h"
#include "app/MainFrame.h"
#include "app/MainToolBar.h"
#include "app/Messages.h"
#include "app/SettledTimer.h"
#include "app/TransApp.h"
#include "app/UiResources.h"
#include "core/OutputMessage.h"
#include "core/SoftCheck.h"
#include "core/StringDyn.h"
#include "desktop/ProjectOpening.h"
#include "desktop/ToolCommands.h"
#include "engine/EngineServer.h"
#include "engine/TransEngine.h"
#include "platform/sv/Application.h"
#include "platform/sv/Dialog.h"
#include "platform/sv/EndSignal.h"
#include "platform/sv/IdleAnswer.h"
#include "platform/os/Registry.h"
#include "platform/os/TempDir.h"
#include "platform/sv/Menu.h"

// The system's font configuration and message bus libraries keep a few
// blocks to the end of the process; they are not this program's to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

namespace {

bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string(platform).rfind("xcb", 0) != 0 &&
        std::string(platform).rfind("wayland", 0) != 0)
        return true; // offscreen and the like need no display
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::string& TestFolder() {
    static std::string folder;
    return folder;
}

void Log(const std::string& file, const std::string& line) {
    std::ofstream out(TestFolder() + "/" + file, std::ios::app);
    out << line << "\n";
}

int16_t AnswerBox(const sv::MessageBoxRequest& r) {
    std::string text = r.text;
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    Log("boxes.txt", text);
    const uint16_t buttons = r.style & sv::mb::kButtonMask;
    return buttons == sv::mb::kYesNo || buttons == sv::mb::kYesNoCancel ? sv::ret::kYes : sv::ret::kOk;
}

// The test run: once the frame shows, note what start-up did (the project
// windows open and the Window menu's list of them), open the Window menu,
// take the picture and leave through Exit.
void ScheduleTestRun(CTransApp& app, CSettledTimer& timer) {
    CMainFrame* frame = app.GetMainFrame();
    Log("run.txt", "started");
    Log("run.txt", "open request: " + std::string(frame->GetLastOpenRequest().c_str()));
    // Whether the developer's Quality Assurance item and the Spanish grammar
    // help stayed in their menus.
    for (const auto& [popup, item] : {std::pair{CTransApp::kTranslate, cmd::kQualityAssurance},
                                      std::pair{CTransApp::kHelp, cmd::kSpanishGrammar}})
        Log("run.txt", "menu " + std::to_string(item) + ": " +
                           (app.GetPopup(popup)->GetItemPos(item) != sv::kMenuItemNotFound ? "present" : "absent"));
    for (CMdiWinBase* w : OpenDocWindows())
        Log("run.txt", "window: kind " + std::to_string(w->GetKind()) + " \"" + w->GetText() + "\"");
    frame->PostUserEvent([&app] {
        if (sv::MenuBar* bar = app.GetMenuBar())
            bar->OpenPopup(cmd::kWindowMenu);
    });
    timer.SetTimeoutHdl([&app] {
        // The Window menu is open: its list as it shows now.
        sv::PopupMenu* windowMenu = app.GetPopup(CTransApp::kWindow);
        for (uint16_t id = cmd::kWindowListFirst; id <= cmd::kWindowListLast; ++id)
            if (windowMenu->GetItemPos(id) != sv::kMenuItemNotFound)
                Log("run.txt", "window menu: \"" + windowMenu->GetItemText(id) + "\"" +
                                   (windowMenu->IsItemChecked(id) ? " checked" : ""));
        const sv::Bitmap shot = sv::Application::GrabScreen();
        const std::string png = TestFolder() + "/screen.png";
        Log("run.txt", std::string("screenshot: ") + (shot.SavePng(png) ? "written" : "failed") + " " +
                           std::to_string(shot.CountColors()) + " colours");
        if (app.GetPopup(CTransApp::kWindow))
            app.GetPopup(CTransApp::kWindow)->Deactivate();
        app.GetMainFrame()->ExecuteCommand(cmd::kExit);
    });
    timer.Start();
}

int Run(int argc, char** argv);

} // namespace

// The event loop abandons a failed action of a window and goes on; a
// failure outside it (at start-up or while closing) cannot leave a program
// to go on with: it is said, and the program ends with status 3.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc& failure) {
        const std::string text = CBlockDyn::ReportText(failure);
        std::fprintf(stderr, "zentrivox: %s\n", text.c_str());
        OutputMessage(text.c_str());
        return 3;
    }
}

namespace {

int Run(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr, "zentrivox: needs a graphical display, and none is available (DISPLAY is not set).\n");
        return 1;
    }
    sv::Application::Init(argc, argv);
    std::string error;
    if (!LoadUiResources(&error)) {
        std::fprintf(stderr, "zentrivox: the user-interface resources do not load: %s\n", error.c_str());
        return 2;
    }
    InstallMessageOutput();
    qzcheck::ReportThroughOutputMessage();
    InstallEngineAccess();
    InstallProjectOpening();
    InstallToolCommands();
    if (const char* answers = std::getenv("QZ_IDLE_ANSWERS"); answers && *answers &&
        !sv::AnswerIdleRequests(answers)) {
        std::fprintf(stderr, "zentrivox: cannot answer idle requests in %s\n", answers);
        return 2;
    }
    if (const char* folder = std::getenv("QZ_TEST_RUN"); folder && *folder) {
        TestFolder() = folder;
        sv::SetMessageBoxHook(AnswerBox);
    }

    // The user's settings (KELDA.CFG) live beside the user's registry, not in
    // the program folder, which may be read-only and shared by several users.
    if (const std::string registry = os::RegistryFilePath(); !registry.empty())
        CAppConfig::SetSettingsFolder(std::filesystem::path(registry).parent_path().string());

    // What earlier runs of the program left behind when they were killed.
    (void)os::RemoveAbandonedTempDirs();

    auto app = std::make_unique<CTransApp>();
    if (!sv::CatchEndSignals([&app](int signal) {
            if (app)
                app->EndBySignal(signal);
        }))
        std::fprintf(stderr, "zentrivox: cannot catch the signals that end it\n");
    // However the program ends, what it holds is let go of in order: the
    // windows (and with them the translation pool's threads), then the
    // engine with its dictionaries; the temporary folder goes with the
    // process's statics.
    const auto finish = [&app] {
        const int code = app->ExitCode();
        app.reset();
        CloseEngine();
        return code;
    };
    if (const char* report = std::getenv("QZ_REPORT_FIRST_PAINT"); report && *report) {
        // For the start-up benchmark: say when the frame has first been
        // painted, then leave through Exit.
        if (app->Startup(argc, argv) == CTransApp::EStartup::kStop)
            return finish();
        CMainFrame* frame = app->GetMainFrame();
        frame->GetToolBar()->AddFirstPaintHdl([frame] {
            std::printf("first paint\n");
            std::fflush(stdout);
            frame->ExecuteCommand(cmd::kExit);
        });
        if (!app->EndedBySignal())
            sv::Application::Execute();
        app->DeleteAll();
        return finish();
    }
    if (TestFolder().empty()) {
        (void)app->Main(argc, argv);
        return finish();
    }

    if (app->Startup(argc, argv) == CTransApp::EStartup::kStop) {
        Log("run.txt", "stopped " + std::to_string(app->ExitCode()));
        return finish();
    }
    CSettledTimer timer;
    ScheduleTestRun(*app, timer);
    if (!app->EndedBySignal())
        sv::Application::Execute();
    app->DeleteAll();
    Log("run.txt", "ended");
    return finish();
}

} // namespace
