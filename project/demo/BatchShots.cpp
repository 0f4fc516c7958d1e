// Shows the Translate Multiple Files dialog with a few files, a destination
// and the English to Spanish pair, then its Select Files and Set
// Destination Directory dialogs, over the engine of a copy of the program
// folder, and grabs the screen for each:
// "--program <folder> --screenshot <prefix>" writes <prefix>-<name>.png and
// fails when a picture is blank.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/UiResources.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/ScreenshotSupport.h"
#include "platform/os/tests/ScratchDir.h"
#include "platform/sv/Application.h"
#include "platform/sv/Font.h"
#include "project/BatchDialogs.h"


int main(int argc, char** argv) {
    return shots::RunOverProgram(argc, argv, [](const shots::TShotArgs& args, apptest::ProgramEngine& engine) {
        const char* prefix = args.prefix;
        qztest::ScratchDir scratch;
        int result = 0;
        {
            CXlatorManager manager;
            (void)manager.CountPairs();
            auto grab = [&](const std::string& name) {
                if (!shots::Grab(prefix, name))
                    result = 1;
            };
            std::vector<CStringDyn> files;
            for (const char* name : {"letter.txt", "report.rtf", "notes.html", "minutes.docx"}) {
                const std::string path = scratch.Write(std::string("documents/") + name, "The red car.\n");
                files.push_back(CStringDyn(path.c_str()));
            }
            std::filesystem::create_directories(scratch / "translated");
            for (const char* name : {"archive", "reports", "translated/spanish", "translated/french"})
                std::filesystem::create_directories(scratch / name);
            {
                CBatchTranslateDlg dlg(nullptr, dlg::kBatchTranslate, &manager);
                dlg.SetFiles(files);
                dlg.SetDestination(CStringDyn((scratch / "translated").c_str()));
                dlg.SetTranslator(manager.OpenPairFor(9, 10, "", ""));
                shots::ShowAndGrab(dlg, [&] { grab("batch"); }, prefix != nullptr);
            }
            {
                CBatchFilesDlg dlg(nullptr, dlg::kBatchFiles, {files[0], files[3]},
                                   CStringDyn((scratch / "documents").c_str()));
                shots::ShowAndGrab(dlg, [&] { grab("files"); }, prefix != nullptr);
            }
            {
                // Set Destination Directory, opened on the batch's destination.
                CDirChooserDlg dlg(nullptr, dlg::kDirChooser,
                                   CStringDyn((scratch / "translated").c_str()));
                shots::ShowAndGrab(dlg, [&] { grab("folder"); }, prefix != nullptr);
            }
            manager.ReleaseAll();
        }
        return result;
    });
}
