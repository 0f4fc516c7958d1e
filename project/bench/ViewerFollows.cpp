// What following a Translate Document run in the project viewer costs:
//
//   project_bench_ViewerFollows [text file] [copies] [rounds]
//
// The text (default /usr/share/common-licenses/GPL-3) is taken `copies`
// times over (default 30: about 1 MB), imported into a project through the
// program's conversion library, and translated from English into Spanish
// by the project window's Translate Document, in its progress dialog and
// the window system's own loop, on the pool of engines: in each round
// (default 3) once with Update Project Viewer ticked and once without, in
// turns, each in a new window on the same kept pool. Only the command is
// timed. Prints the wall and processor times of each run, the best and
// the mean of each kind, and how much longer following took. The engine is loaded
// from the build's program folder, or the one QZ_PROGRAM_FOLDER names.
// Runs offscreen unless QT_QPA_PLATFORM is set.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/DocWin.h"
#include "app/ProgressDlg.h"
#include "app/ResourceIds.h"
#include "app/XlatorHandle.h"
#include "documents/MdfConvertFile.h"
#include "documents/VmProjectDoc.h"
#include "engine/TransEngine.h"
#include "platform/os/TempDir.h"
#include "platform/sv/Mdi.h"
#include "project/PooledTranslation.h"
#include "project/ProjectWin.h"
#include "project/bench/BenchSupport.h"

namespace {

double WallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Processor time of the whole process (every engine's thread), or of the
// window's thread alone, which lays out and draws the panes.
double CpuNow(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec cpu{};
    clock_gettime(clock, &cpu);
    return double(cpu.tv_sec) + double(cpu.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv) {
    const std::string textPath = argc > 1 ? argv[1] : "/usr/share/common-licenses/GPL-3";
    const int copies = argc > 2 ? std::atoi(argv[2]) : 30;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    if (copies <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: %s [text file] [copies] [rounds]\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const char* folder = std::getenv("QZ_PROGRAM_FOLDER");
    const std::string programDir = folder ? folder : QZ_PROGRAM_DIR;

    // The text in the process's private folder, as an import reads it.
    std::ifstream in(textPath, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    if (all.str().empty()) {
        std::fprintf(stderr, "%s could not be read\n", textPath.c_str());
        return 1;
    }
    const std::string documentPath = os::PrivateTempDir() + "/document.txt";
    {
        std::ofstream out(documentPath, std::ios::binary);
        for (int i = 0; i < copies; ++i)
            out << all.str() << "\n";
    }

    projbench::CBenchEngine engine;
    engine.LoadFor(CStringDyn((programDir + "/qzpro").c_str()));
    const int32_t pair = projbench::EnglishSpanishPair(engine, programDir);
    if (pair < 0)
        return 1;
    if (!projbench::StartWindows(argc, argv))
        return 1;
    SetMdfConvertLibraryForTest(programDir + "/" + kMdfConvertLibrary);

    sv::MdiWorkWindow frame;
    frame.SetOutputSizePixel({1000, 700});
    frame.Show();
    CProjectTranslation::SetRunModes(false, false);
    CProjectTranslation::SetTranslateSettings(false, false);
    bool follow = false;
    CProjectTranslation::SetProgressRunner([&follow](CProgressDlgBase& dialog) {
        static_cast<CTranslateDocDlg&>(dialog).UpdateBox().Check(follow);
        return dialog.Execute();
    });

    // Per kind (quiet, follows): the best wall time, and the sums of wall
    // time and of the window thread's processor time (a loaded machine
    // makes single runs swing more than following costs).
    double best[2] = {1e30, 1e30}, wallSum[2] = {0, 0}, mainSum[2] = {0, 0};
    for (int round = 1; round <= rounds; ++round) {
        // Turn about, so that a change of the machine's load falls on both.
        for (const bool ticked : {round % 2 == 1, round % 2 == 0}) {
            auto doc = std::make_unique<CVmProjectDoc>();
            doc->InitNewDocument();
            doc->ImportDocument(CStringDyn(documentPath.c_str()));
            if (doc->HasError() || doc->GetCount() < 2) {
                std::fprintf(stderr, "the text could not be imported\n");
                return 1;
            }
            const int32_t sentences = doc->GetCount();
            CXlatorHandle handle(&engine, engine.OpenSession());
            engine.SelectPair(handle.SessionId(), pair);
            auto* win = new CProjectWin(&frame, dlg::kProject, handle, std::move(doc));
            win->SetOutputSizePixel({900, 600});
            win->Resize();
            win->Show();
            follow = ticked;
            const double wall = WallNow(), cpu = CpuNow(), main = CpuNow(CLOCK_THREAD_CPUTIME_ID);
            const bool taken = win->ExecuteCommand(cmd::kTranslateDocument);
            const double tookWall = WallNow() - wall, tookCpu = CpuNow() - cpu;
            const double tookMain = CpuNow(CLOCK_THREAD_CPUTIME_ID) - main;
            std::printf("round %d, viewer %-9s %d records: wall %.3f s, processor %.3f s (window thread %.3f s)%s%s\n",
                        round, ticked ? "follows:" : "quiet:", int(sentences), tookWall, tookCpu, tookMain,
                        taken ? "" : " (command declined)",
                        win->Translation().LastRunFailures() ? " (with failures)" : "");
            if (tookWall < best[ticked])
                best[ticked] = tookWall;
            wallSum[ticked] += tookWall;
            mainSum[ticked] += tookMain;
            delete win;
        }
    }
    std::printf("best wall time: viewer quiet %.3f s, viewer follows %.3f s (%+.1f %%)\n", best[0], best[1],
                (best[1] / best[0] - 1.0) * 100.0);
    std::printf("mean wall time: viewer quiet %.3f s, viewer follows %.3f s (%+.1f %%); "
                "window thread %.3f s and %.3f s\n",
                wallSum[0] / rounds, wallSum[1] / rounds, (wallSum[1] / wallSum[0] - 1.0) * 100.0,
                mainSum[0] / rounds, mainSum[1] / rounds);
    CWarmPool::Instance().Close();
    return 0;
}
