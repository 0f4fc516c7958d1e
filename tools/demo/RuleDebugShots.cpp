// Shows the rule debugger stepping an English sentence through the English
// to Spanish rules of a copy of the program folder (stopped at a break
// point, a word picked in the tree), its Set Break Point dialog, and the
// Phrase Wizard, and grabs the screen for each: "--program <folder>
// --screenshot <prefix>" writes <prefix>-<name>.png and fails when a
// picture is blank. Without --screenshot each stays until closed.

#include <cstdio>
#include <cstring>
#include <string>

#include "app/Messages.h"
#include "app/UiResources.h"
#include "app/tests/ProgramEngine.h"
#include "engine/TextTranslation.h"
#include "platform/sv/Application.h"
#include "platform/sv/Font.h"
#include "tools/inflections/PhraseWizardDlg.h"
#include "tools/rules/DebuggerDlg.h"
#include "tools/rules/OpenProcDlg.h"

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
    const char* program = nullptr;
    const char* prefix = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--program") == 0)
            program = argv[i + 1];
        if (std::strcmp(argv[i], "--screenshot") == 0)
            prefix = argv[i + 1];
    }
    if (program == nullptr) {
        std::fprintf(stderr, "usage: %s --program <folder> [--screenshot <prefix>]\n", argv[0]);
        return 2;
    }

    // The engine works in a copy of the program folder, where it may write.
    apptest::ProgramEngine engine(program);
    sv::Application::Init(argc, argv);
    sv::SetAppFont("DejaVu Sans", 13);
    std::string error;
    if (!LoadUiResources(&error)) {
        std::fprintf(stderr, "resources: %s\n", error.c_str());
        return 2;
    }
    InstallMessageOutput();

    int result = 0;
    auto grab = [&](const std::string& name) {
        if (!prefix)
            return;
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
    // Runs the dialog; with --screenshot it is grabbed and closed after a
    // moment (time for the X server to map and paint).
    auto show = [&](sv::ModalDialog& dlg, const std::string& name) {
        sv::Timer timer;
        timer.SetTimeout(1200);
        timer.SetTimeoutHdl([&] {
            grab(name);
            dlg.EndDialog(sv::ret::kCancel);
        });
        if (prefix)
            timer.Start();
        dlg.Execute();
    };

    {
        apptest::CTestEngine& e = engine.Engine();
        const int32_t session = e.OpenSession();
        e.SelectPair(session, e.FindPair(9, 10));
        CXlatorHandle translator(&e, session);
        const CSentencePairList pairs =
            SplitIntoTokens("The red car is fast.", [](const CStringDyn&) { return false; });
        RememberedBreakPoint() = "choose";
        CDebuggerDlg debugger(nullptr, kResDebuggerDlg, translator, pairs, CTranslationRecord());
        debugger.SetPosPixel({20, 20});
        debugger.Refresh();
        debugger.Step();
        debugger.Go();
        // Pick the word "red" in the tree.
        CParseTreeView& view = debugger.TreeView();
        const sv::Size cell = view.CellSize();
        view.InjectMouse(sv::Window::MouseKind::kDown,
                         sv::MouseEvent({cell.width + 10, view.FirstLineY() + 2 * cell.height + 2}));
        show(debugger, "debugger");

        COpenProcDlg breakPoint(nullptr, kResOpenProcDlg, debugger.Translator());
        breakPoint.SetPosPixel({60, 60});
        show(breakPoint, "breakpoint");
    }
    {
        CPhraseWizardDlg wizard(nullptr, kResPhraseWizardDlg);
        wizard.SetPosPixel({40, 40});
        show(wizard, "phrasewizard");
    }
    return result;
}
