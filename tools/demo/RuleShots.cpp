// Shows the rule editor with the English to Spanish rule set "nounphrases"
// over the engine of a copy of the program folder, then the Open Ruleset and
// Add Ruleset dialogs, and grabs the screen for each: "--program <folder>
// --screenshot <prefix>" writes <prefix>-<name>.png and fails when a picture
// is blank. Without --screenshot the editor stays until it is closed.

#include <cstdio>
#include <cstring>
#include <string>

#include "app/DocWin.h"
#include "app/Messages.h"
#include "app/UiResources.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "platform/sv/Application.h"
#include "platform/sv/Font.h"
#include "platform/sv/Mdi.h"
#include "tools/rules/AddRuleSetDlg.h"
#include "tools/rules/OpenRuleSetDlg.h"
#include "tools/rules/RuleEditor.h"
#include "tools/rules/RuleToolSupport.h"

namespace {

// A picture with text and more than a few colours.
bool LooksRight(const sv::Bitmap& shot) {
    const sv::Size s = shot.GetSizePixel();
    if (s.width < 100 || s.height < 100)
        return false;
    const size_t colours = shot.CountColors();
    std::printf("screenshot %dx%d: %zu colours\n", s.width, s.height, colours);
    return colours >= 4;
}

// Runs a dialog until the timer grabs it.
void ShowAndGrab(sv::ModalDialog& dialog, const std::function<void()>& grab, bool timed) {
    dialog.SetPosPixel({40, 40});
    sv::Timer timer;
    timer.SetTimeout(1200);
    timer.SetTimeoutHdl([&] {
        grab();
        dialog.EndDialog(sv::ret::kCancel);
    });
    if (timed)
        timer.Start();
    dialog.Execute();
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

    apptest::ProgramEngine engine(program);
    sv::Application::Init(argc, argv);
    sv::SetAppFont("DejaVu Sans", 13);
    std::string error;
    if (!LoadUiResources(&error)) {
        std::fprintf(stderr, "resources: %s\n", error.c_str());
        return 2;
    }
    InstallMessageOutput();
    SetRuleToolModesForTest(1, 1);

    int result = 0;
    {
        CXlatorManager manager;
        (void)manager.CountPairs();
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

        CXlatorHandle translator = manager.OpenPairFor(9, 10, "", "");
        {
            sv::MdiWorkWindow frame;
            frame.SetText("Rules");
            frame.SetPosSizePixel({0, 0}, {1000, 740});
            frame.Show();
            auto* editor = new CRuleEditor(&frame, kResRuleEditor, translator);
            editor->SetPosSizePixel({10, 10}, {940, 620});
            editor->Resize();
            (void)editor->OpenRuleSet(CStringDyn("nounphrases"));
            sv::Timer timer;
            timer.SetTimeout(1500); // time for the X server to map and paint
            timer.SetTimeoutHdl([&] {
                grab("editor");
                sv::Application::Quit();
            });
            if (prefix)
                timer.Start();
            sv::Application::Execute();
            if (COpenWinList::Contains(editor)) {
                (void)translator.UnlockRuleSet(CStringDyn("nounphrases"));
                delete editor;
            }
        }
        {
            COpenRuleSetDlg dlg(nullptr, kResOpenRuleSet, translator);
            dlg.GroupOrKeyList().SelectEntryPos(dlg.GroupOrKeyList().GetEntryPos("main"));
            dlg.FillRuleSets();
            dlg.RuleSetList().SelectEntryPos(dlg.RuleSetList().GetEntryPos("nounphrases"));
            dlg.RuleSetSelected();
            ShowAndGrab(dlg, [&] { grab("open"); }, prefix != nullptr);
        }
        {
            CAddRuleSetDlg dlg(nullptr, kResAddRuleSet, translator);
            dlg.GroupList().SelectEntryPos(0);
            dlg.GroupSelected();
            dlg.NameField().SetText("articles");
            dlg.NameChanged();
            ShowAndGrab(dlg, [&] { grab("add"); }, prefix != nullptr);
        }
        translator = CXlatorHandle();
        manager.ReleaseAll();
    }
    return result;
}
