// Shows the Translate Multiple Files dialog with a few files, a destination
// and the English to Spanish pair, then its Select Files dialog, over the
// engine of a copy of the program folder, and grabs the screen for each:
// "--program <folder> --screenshot <prefix>" writes <prefix>-<name>.png and
// fails when a picture is blank.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/Messages.h"
#include "app/UiResources.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "platform/os/tests/ScratchDir.h"
#include "platform/sv/Application.h"
#include "platform/sv/Font.h"
#include "project/BatchDialogs.h"

namespace {

bool LooksRight(const sv::Bitmap& shot) {
    const sv::Size s = shot.GetSizePixel();
    if (s.width < 100 || s.height < 100)
        return false;
    const size_t colours = shot.CountColors();
    std::printf("screenshot %dx%d: %zu colours\n", s.width, s.height, colours);
    return colours >= 4;
}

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
    qztest::ScratchDir scratch;
    sv::Application::Init(argc, argv);
    sv::SetAppFont("DejaVu Sans", 13);
    std::string error;
    if (!LoadUiResources(&error)) {
        std::fprintf(stderr, "resources: %s\n", error.c_str());
        return 2;
    }
    InstallMessageOutput();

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
        std::vector<CStringDyn> files;
        for (const char* name : {"letter.txt", "report.rtf", "notes.html", "minutes.docx"}) {
            const std::string path = scratch.Write(std::string("documents/") + name, "The red car.\n");
            files.push_back(CStringDyn(path.c_str()));
        }
        std::filesystem::create_directories(scratch / "translated");
        {
            CBatchTranslateDlg dlg(nullptr, kResBatchTranslate, &manager);
            dlg.SetFiles(files);
            dlg.SetDestination(CStringDyn((scratch / "translated").c_str()));
            dlg.SetTranslator(manager.OpenPairFor(9, 10, "", ""));
            ShowAndGrab(dlg, [&] { grab("batch"); }, prefix != nullptr);
        }
        {
            CBatchFilesDlg dlg(nullptr, kResBatchFiles, {files[0], files[3]},
                               CStringDyn((scratch / "documents").c_str()));
            ShowAndGrab(dlg, [&] { grab("files"); }, prefix != nullptr);
        }
        manager.ReleaseAll();
    }
    return result;
}
