// Shows the rule editor with the English to Spanish rule set "nounphrases"
// over the engine of a copy of the program folder, with Compile All over it
// while it compiles that rule set and without, then the Open Ruleset and Add
// Ruleset dialogs (Add Ruleset in DEVELOP mode and outside it), and grabs the screen for each: "--program <folder>
// --screenshot <prefix>" writes <prefix>-<name>.png and fails when a picture
// is blank. Without --screenshot the editor stays until it is closed.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/DocWin.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/SettledTimer.h"
#include "app/UiResources.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/ScreenshotSupport.h"
#include "platform/sv/Application.h"
#include "platform/sv/Font.h"
#include "platform/sv/Mdi.h"
#include "tools/rules/AddRuleSetDlg.h"
#include "tools/rules/CompileAllDlg.h"
#include "tools/rules/OpenRuleSetDlg.h"
#include "tools/rules/RuleEditor.h"
#include "tools/rules/RuleToolSupport.h"


int main(int argc, char** argv) {
    return shots::RunOverProgram(argc, argv, [](const shots::TShotArgs& args, apptest::ProgramEngine& engine) {
        const char* prefix = args.prefix;
        SetRuleToolModesForTest(1, 1);
        int result = 0;
        {
            CXlatorManager manager;
            (void)manager.CountPairs();
            auto grab = [&](const std::string& name) {
                if (!shots::Grab(prefix, name))
                    result = 1;
            };

            CXlatorHandle translator = manager.OpenPairFor(9, 10, "", "");
            {
                sv::MdiWorkWindow frame;
                frame.SetText("Rules");
                frame.SetPosSizePixel({0, 0}, {1000, 740});
                frame.Show();
                auto* editor = new CRuleEditor(&frame, dlg::kRuleEditor, translator);
                editor->SetPosSizePixel({10, 10}, {940, 620});
                editor->Resize();
                (void)editor->OpenRuleSet(CStringDyn("nounphrases"));
                {
                    // Compile All at the editor's rule set: the work waits
                    // there until the screen has been grabbed. It goes
                    // first: the loop that grabs the editor closes it.
                    CCompileAllDlg dlg(editor, dlg::kCompileAll, [&](CCompileAllDlg& d) {
                        d.SetText(ResText(str::kCompiling) + CStringDyn("nounphrases"));
                        shots::RescheduleAndGrab([&] { grab("compile"); }, prefix != nullptr);
                    });
                    dlg.SetPosPixel({300, 300});
                    dlg.SetText(ResText(str::kProcessing));
                    // The dialog ends itself once the work is through; a
                    // work that never starts fails the program, saying so,
                    // instead of keeping it waiting.
                    sv::Timer unstarted;
                    unstarted.SetTimeout(uint32_t(std::chrono::milliseconds(CSettledTimer::kLimit).count()));
                    unstarted.SetTimeoutHdl([&] {
                        if (dlg.IsStarted())
                            return;
                        std::fprintf(stderr, "Compile All did not start its work: its dialog was neither "
                                             "painted nor activated\n");
                        result = 1;
                        dlg.EndDialog(0);
                    });
                    unstarted.Start();
                    (void)dlg.Execute();
                    unstarted.Stop();
                }
                shots::RunLoopAndGrab([&] { grab("editor"); }, prefix != nullptr);
                if (COpenWinList::Contains(editor)) {
                    (void)translator.UnlockRuleSet(CStringDyn("nounphrases"));
                    delete editor;
                }
            }
            {
                COpenRuleSetDlg dlg(nullptr, dlg::kOpenRuleSet, translator);
                dlg.GroupOrKeyList().SelectEntryPos(dlg.GroupOrKeyList().GetEntryPos("main"));
                dlg.FillRuleSets();
                dlg.RuleSetList().SelectEntryPos(dlg.RuleSetList().GetEntryPos("nounphrases"));
                dlg.RuleSetSelected();
                shots::ShowAndGrab(dlg, [&] { grab("open"); }, prefix != nullptr);
            }
            {
                CAddRuleSetDlg dlg(nullptr, dlg::kAddRuleSet, translator);
                dlg.GroupList().SelectEntryPos(0);
                dlg.GroupSelected();
                dlg.NameField().SetText("articles");
                dlg.NameChanged();
                shots::ShowAndGrab(dlg, [&] { grab("add"); }, prefix != nullptr);
            }
            {
                // Outside DEVELOP mode: the name alone.
                SetRuleToolModesForTest(0, 1);
                CAddRuleSetDlg dlg(nullptr, dlg::kAddRuleSet, translator);
                dlg.NameField().SetText("articles");
                dlg.NameChanged();
                shots::ShowAndGrab(dlg, [&] { grab("add-name"); }, prefix != nullptr);
                SetRuleToolModesForTest(1, 1);
            }
            translator = CXlatorHandle();
            manager.ReleaseAll();
        }
        return result;
    });
}
