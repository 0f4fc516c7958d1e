// Shows the dialogs that choose a language pair and grabs the screen for
// each: Open over the engine of a copy of the program folder (its pairs in a
// list), then the pair choice of an installation of one language pair (its
// two directions as radio buttons) in Select Translator and in Open.
// "--program <folder> --screenshot <prefix>" writes <prefix>-<name>.png and
// fails when a picture is blank.

#include <string>

#include "app/ResourceIds.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/ScreenshotSupport.h"
#include "project/OpenProjectDlg.h"
#include "project/SelectTranslatorDlg.h"
#include "project/tests/TwoPairRegistry.h"

int main(int argc, char** argv) {
    return shots::RunOverProgram(argc, argv, [](const shots::TShotArgs& args, apptest::ProgramEngine&) {
        const char* prefix = args.prefix;
        int result = 0;
        auto grab = [&](const std::string& name) {
            if (!shots::Grab(prefix, name))
                result = 1;
        };
        {
            CXlatorManager manager;
            (void)manager.CountPairs();
            COpenProjectDlg dlg(nullptr, dlg::kOpenProject, manager);
            // The user has moved to the second pair of the list.
            dlg.List().SelectEntryPos(1);
            dlg.List().Select();
            shots::ShowAndGrab(dlg, [&] { grab("open"); }, prefix != nullptr);
            manager.ReleaseAll();
        }
        {
            // One pair's two directions, of an engine that is not a server
            // of the first interface.
            CXlatorManager manager(new projtest::CTwoPairRegistry(2));
            {
                CSelectTranslatorDlg dlg(nullptr, dlg::kSelectTranslator, manager);
                shots::ShowAndGrab(dlg, [&] { grab("pair"); }, prefix != nullptr);
            }
            {
                COpenProjectDlg dlg(nullptr, dlg::kOpenProject, manager);
                shots::ShowAndGrab(dlg, [&] { grab("open-pair"); }, prefix != nullptr);
            }
        }
        return result;
    });
}
