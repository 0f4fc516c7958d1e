// Shows the rule debugger stepping an English sentence through the English
// to Spanish rules of a copy of the program folder (stopped at a break
// point, a word picked in the tree), its Set Break Point dialog, and the
// Phrase Wizard, and grabs the screen for each: "--program <folder>
// --screenshot <prefix>" writes <prefix>-<name>.png and fails when a
// picture is blank. Without --screenshot each stays until closed.

#include <cstdio>
#include <string>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/demo/DemoSupport.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/ScreenshotSupport.h"
#include "engine/TextTranslation.h"
#include "tools/inflections/PhraseWizardDlg.h"
#include "tools/rules/DebuggerDlg.h"
#include "tools/rules/OpenProcDlg.h"

int main(int argc, char** argv) {
    return shots::RunOverProgram(argc, argv, [](const shots::TShotArgs& args, apptest::ProgramEngine& engine) {
        const char* prefix = args.prefix;
        int result = 0;
        auto grab = [&](const std::string& name) {
            if (prefix && !SaveScreenshot(prefix, name, 4, true))
                result = 1;
        };
        // Runs the dialog; with --screenshot it is grabbed and closed after a
        // moment (time for the X server to map and paint).
        auto show = [&](sv::ModalDialog& dlg, const std::string& name) {
            shots::RunDialogAndGrab(dlg, [&] { grab(name); }, prefix != nullptr);
        };

        {
            apptest::CTestEngine& e = engine.Engine();
            const int32_t session = e.OpenSession();
            e.SelectPair(session, e.FindPair(9, 10));
            CXlatorHandle translator(&e, session);
            const CSentencePairList pairs =
                SplitIntoTokens("The red car is fast.", [](const CStringDyn&) { return false; });
            RememberedBreakPoint() = "choose";
            CDebuggerDlg debugger(nullptr, dlg::kDebugger, translator, pairs, CTranslationRecord());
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

            COpenProcDlg breakPoint(nullptr, dlg::kOpenProcedure, debugger.Translator());
            breakPoint.SetPosPixel({60, 60});
            show(breakPoint, "breakpoint");
        }
        {
            CPhraseWizardDlg wizard(nullptr, dlg::kPhraseWizard);
            wizard.SetPosPixel({40, 40});
            show(wizard, "phrasewizard");
        }
        return result;
    });
}
