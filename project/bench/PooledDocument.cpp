// Translate Document on a pool of engine sessions against one session and
// against the engine alone, on a text imported as a document:
//
//   project_bench_PooledDocument [text file] [copies] [words] [rounds] [direction] [runs]
//
// The text (default /usr/share/common-licenses/GPL-3) is taken `copies`
// times over (default 4), cut after the sentence that reaches `words`
// words when that is given (0: all), written to a private folder and
// imported into a project through the program's conversion library, as
// the window's Import does. Then, in rounds (default 3):
//   - the engine alone: each sentence's plain text cut into tokens and
//     translated by the detailed interface, one after the other;
//   - the project window's Translate Document on one session;
//   - the same on a pool (one session per processor, at most eight) whose
//     engines are loaded by the command ("cold");
//   - the same on the pool the window had loaded in the background before
//     the command ("warm"), as a user finds it a moment after opening: its
//     engines have looked up ahead the words of the document's first
//     untranslated sentences;
//   - the document once more in that window, on the pool the run before
//     kept ("kept"): engines that have translated before, as the engine
//     alone's have in every round but the first.
// Only the command is timed: each run imports the document and makes its
// window first, outside the time, since a user does that once and not as
// part of Translate Document. Prints wall and processor time of each (the
// processor time of every thread of the process), the ratios of the best
// wall times, and whether the pools' translations are those of the
// one-session run, and the heap the pool's engines hold, loaded and after
// two runs.
// The direction is two language codes (default en-es; es-en, de-fr ...).
// With runs "pool" only the one-session run is made, once, and then the
// warm pool's run in every round, each compared with it: the check that a
// large document comes out of the pool as one session gives it, without
// the slow runs the ratios need; QZ_BENCH_ENGINES sets the pool's size
// there (default: one engine per processor seen, at most eight). Peak resident memory is printed at the
// end; every line is printed as it is made.
// The engine is loaded from the build's program
// folder, or the one QZ_PROGRAM_FOLDER names. Pin it with taskset to see a
// given number of processors. Runs offscreen unless QT_QPA_PLATFORM is set.

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/DocWin.h"
#include "app/Messages.h"
#include "app/ProgressDlg.h"
#include "app/ResourceIds.h"
#include "app/UiResources.h"
#include "app/XlatorHandle.h"
#include "core/Str16.h"
#include "documents/MdfConvertFile.h"
#include "documents/VmProjectDoc.h"
#include "engine/TextTranslation.h"
#include "engine/TransEngine.h"
#include "platform/sv/Application.h"
#include "platform/sv/Mdi.h"
#include "project/PooledTranslation.h"
#include "project/ProjectWin.h"
#include "project/bench/BenchSupport.h"

namespace fs = std::filesystem;

namespace {

double WallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double CpuNow() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return double(cpu.tv_sec) + double(cpu.tv_nsec) * 1e-9;
}

double ThreadCpuNow() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return double(cpu.tv_sec) + double(cpu.tv_nsec) * 1e-9;
}

// The heap the process's threads have in use now, in KB: what an engine
// loaded holds (resident memory barely moves, since the allocator keeps
// what the pool before freed).
long HeapKb() {
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
}

struct TTimes {
    double wall = 1e30;
    double cpu = 0;
    double main = 0;
};

// Runs `work` and keeps its times when its wall time is the best so far:
// wall, processor of the whole process, and of the main thread alone.
// The page faults and the context switches (given up and taken) of the
// process's threads, which cost a virtual machine dearly.
std::pair<long, long> FaultsAndSwitches() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return {use.ru_minflt + use.ru_majflt, use.ru_nvcsw + use.ru_nivcsw};
}

template <typename Work> void Timed(const char* what, TTimes& best, Work&& work) {
    const auto [faults, switches] = FaultsAndSwitches();
    const double wall = WallNow(), cpu = CpuNow(), main = ThreadCpuNow();
    work();
    const TTimes t{WallNow() - wall, CpuNow() - cpu, ThreadCpuNow() - main};
    const auto [faultsAfter, switchesAfter] = FaultsAndSwitches();
    std::printf("  %-22s wall %7.3f s, processor %7.3f s (main thread %7.3f s), %ld page faults, %ld switches\n",
                what, t.wall, t.cpu, t.main, faultsAfter - faults, switchesAfter - switches);
    if (t.wall < best.wall)
        best = t;
}

// The text `copies` times over, cut after the line that reaches `words`.
std::string TextOf(const std::string& path, int copies, long words, long& counted) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string text;
    for (int i = 0; i < copies; ++i)
        text += all.str() + "\n";
    counted = 0;
    std::istringstream lines(text);
    std::string cut;
    for (std::string line; std::getline(lines, line);) {
        cut += line + "\n";
        std::istringstream w(line);
        for (std::string word; w >> word;)
            ++counted;
        // Whole paragraphs, so that no sentence is cut in two.
        if (words > 0 && counted >= words && line.empty())
            break;
    }
    return cut;
}

std::string Text(const CStringDyn& s) { return s.IsEmpty() ? std::string() : std::string(s.c_str(), s.Length()); }

} // namespace

int main(int argc, char** argv) {
    const std::string textPath = argc > 1 ? argv[1] : "/usr/share/common-licenses/GPL-3";
    const int copies = argc > 2 ? std::atoi(argv[2]) : 4;
    const long words = argc > 3 ? std::atol(argv[3]) : 0;
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 3;
    const std::string direction = argc > 5 ? argv[5] : "en-es";
    const bool poolOnly = argc > 6 && std::string(argv[6]) == "pool";
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (copies <= 0 || words < 0 || rounds <= 0 || !fs::exists(textPath)) {
        std::fprintf(stderr, "usage: %s [text file] [copies] [words] [rounds] [direction] [runs: pool]\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const char* folder = std::getenv("QZ_PROGRAM_FOLDER");
    const std::string programDir = folder ? folder : QZ_PROGRAM_DIR;

    // The text as a document in a folder of this process's own.
    std::string scratch = (fs::temp_directory_path() / "qz-pooled-XXXXXX").string();
    if (mkdtemp(scratch.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    long counted = 0;
    const std::string documentPath = scratch + "/document.txt";
    std::ofstream(documentPath, std::ios::binary) << TextOf(textPath, copies, words, counted);

    projbench::CBenchEngine engine;
    engine.LoadFor(CStringDyn((programDir + "/qzpro").c_str()));
    const int32_t pair = projbench::DirectionPair(engine, programDir, direction);
    if (pair < 0)
        return 1;

    if (!projbench::StartWindows(argc, argv))
        return 1;
    SetMdfConvertLibraryForTest(programDir + "/" + kMdfConvertLibrary);
    const auto import = [&] {
        auto doc = std::make_unique<CVmProjectDoc>();
        doc->InitNewDocument();
        doc->ImportDocument(CStringDyn(documentPath.c_str()));
        return doc;
    };
    std::vector<std::string> plain;
    {
        const auto doc = import();
        if (doc->HasError() || doc->GetCount() < 2) {
            std::fprintf(stderr, "the text could not be imported\n");
            return 1;
        }
        for (int32_t i = 0; i < doc->GetCount(); ++i) {
            if (!doc->GoTo(i) || !doc->GetCurrent().IsTranslatable())
                continue;
            CStringDyn text;
            const CStringDyn& source = doc->GetCurrent().m_source;
            if (!source.IsEmpty())
                CVmProjectDoc::PlainText(source, 0, source.Length(), text);
            if (!text.IsEmpty())
                plain.push_back(Text(text));
        }
    }
    std::printf("%s x%d: %ld words, %zu sentences; %u processors seen, pool of %u\n", textPath.c_str(), copies,
                counted, plain.size(), std::thread::hardware_concurrency(), CPooledTranslation::Workers());

    sv::MdiWorkWindow frame;
    frame.SetOutputSizePixel({900, 700});
    frame.Show();
    CProjectTranslation::SetRunModes(false, false);
    CProjectTranslation::SetTranslateSettings(false, false);
    CProjectTranslation::SetProgressRunner([](CProgressDlgBase& dialog) {
        // The viewer does not follow the run: the figures are the translation's.
        static_cast<CTranslateDocDlg&>(dialog).UpdateBox().Check(false);
        return dialog.Execute();
    });

    const auto engineAlone = [&] {
        const int32_t session = engine.OpenSession();
        engine.SelectPair(session, pair);
        for (const std::string& sentence : plain) {
            const CSentencePairList tokens = SplitIntoTokens(CStringDyn(sentence.c_str()), [&](const CStringDyn& w) {
                return engine.IsKnownWord(session, Str16FromStrDyn(w)) != 0;
            });
            engine.TranslateDetailed(session, tokens, CTranslationRecord(), CNodeHandle());
            (void)engine.RunDetailed(session);
            (void)engine.TakeError(session);
            (void)JoinTranslation(engine.DetailedResults(session), engine.DetailedRecord(session), CStringDyn(),
                                  CStringDyn());
        }
        engine.CloseSession(session);
    };
    // Translate Document through a window with `workers` sessions (0: the
    // pool's default); the pool is loaded before the command when `warm`,
    // else by it. Only the command is timed; the translations of every
    // sentence come back.
    std::vector<std::string> translations;
    bool againSame = true;
    const auto window = [&](const char* what, TTimes& best, unsigned workers, bool warm, TTimes* again) {
        CPooledTranslation::SetWorkers(workers);
        CXlatorHandle handle(&engine, engine.OpenSession());
        engine.SelectPair(handle.SessionId(), pair);
        auto* win = new CProjectWin(&frame, dlg::kProject, handle, import());
        win->SetOutputSizePixel({700, 500});
        win->Resize();
        CWarmPool& keeper = CWarmPool::Instance();
        keeper.Close();
        if (warm) {
            // As the window's timer does a moment after it opens: the
            // session is seen, then held still, then its pool is loaded.
            const long before = HeapKb();
            const double wall = WallNow(), cpu = CpuNow();
            keeper.Check();
            keeper.Check();
            if (keeper.Kept() != nullptr) {
                (void)keeper.Kept()->Failed();
                const double loadWall = WallNow() - wall, loadCpu = CpuNow() - cpu;
                const long engines = long(keeper.Kept()->Workers());
                const long heap = HeapKb() - before;
                std::printf("  pool loaded: %ld engines in %.3f s (processor %.3f s), heap +%ld KB (%ld KB each)\n",
                            engines, loadWall, loadCpu, heap, heap / engines);
                // A moment after opening: the engines have looked up the
                // words of the window's first untranslated sentences.
                while (!keeper.Kept()->Idle())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::printf("  looked up ahead: %.3f s after loading (processor %.3f s)\n",
                            WallNow() - wall - loadWall, CpuNow() - cpu - loadCpu);
            } else {
                std::printf("  (no pool was loaded in the background)\n");
            }
        }
        const CSentencePool* loaded = keeper.Kept();
        bool taken = false;
        Timed(what, best, [&] { taken = win->ExecuteCommand(cmd::kTranslateDocument); });
        if (warm && (loaded == nullptr || keeper.Kept() != loaded))
            std::printf("  (the pool loaded before was not used)\n");
        translations.clear();
        for (int32_t i = 0; i < win->Document()->GetCount(); ++i)
            if (win->Document()->GoTo(i))
                translations.push_back(Text(win->Document()->GetCurrent().m_translation));
        if (!taken || win->Translation().LastRunFailures() != 0)
            std::printf("  (command %s, %d failures)\n", taken ? "taken" : "declined", int(win->Translation().LastRunFailures()));
        if (again != nullptr) {
            // The document once more in the same window, on the pool the
            // run before kept: its engines have translated before, as the
            // engine alone has in every round but the first.
            CVmProjectDoc& doc = *win->Document();
            for (int32_t i = 0; i < doc.GetCount(); ++i)
                if (doc.GoTo(i) && doc.GetCurrent().m_state != kSentenceNoTranslate)
                    doc.GetCurrent().ResetTranslation();
            loaded = keeper.Kept();
            Timed("window, pool kept:", *again, [&] { (void)win->ExecuteCommand(cmd::kTranslateDocument); });
            if (loaded == nullptr || keeper.Kept() != loaded)
                std::printf("  (the pool kept was not used)\n");
            if (keeper.Kept() != nullptr) {
                const long engines = long(keeper.Kept()->Workers());
                const long withPool = HeapKb();
                keeper.Close();
                const long heap = withPool - HeapKb();
                std::printf("  pool after two runs: heap %ld KB (%ld KB each)\n", heap, heap / engines);
            }
            for (int32_t i = 0; i < doc.GetCount(); ++i)
                if (doc.GoTo(i) && (size_t(i) >= translations.size() || translations[size_t(i)] != Text(doc.GetCurrent().m_translation)))
                    againSame = false;
        }
        delete win;
    };

    TTimes alone, one, cold, warm, kept;
    bool identical = true;
    if (poolOnly) {
        const char* engines = std::getenv("QZ_BENCH_ENGINES");
        const unsigned poolSize = engines != nullptr ? unsigned(std::atoi(engines)) : 0;
        window("window, one session:", one, 1, false, nullptr);
        const std::vector<std::string> oneSession = translations;
        int same = 0;
        for (int round = 1; round <= rounds; ++round) {
            window("window, pool warm:", warm, poolSize, true, nullptr);
            const bool equal = translations == oneSession;
            same += equal ? 1 : 0;
            std::printf("round %d: the pool's translation %s the one session's\n", round,
                        equal ? "is" : "DIFFERS FROM");
        }
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        std::printf("best wall: one session %.3f s, pool warm %.3f s; %d of %d pool runs identical; peak resident %ld MB\n",
                    one.wall, warm.wall, same, rounds, long(use.ru_maxrss / 1024));
        fs::remove_all(scratch);
        return same == rounds ? 0 : 1;
    }
    for (int round = 1; round <= rounds; ++round) {
        std::printf("round %d\n", round);
        Timed("engine alone:", alone, engineAlone);
        window("window, one session:", one, 1, false, nullptr);
        const std::vector<std::string> oneSession = translations;
        window("window, pool cold:", cold, 0, false, nullptr);
        identical = identical && translations == oneSession;
        window("window, pool warm:", warm, 0, true, &kept);
        identical = identical && translations == oneSession;
    }
    CPooledTranslation::SetWorkers(0);
    std::printf("best wall: engine alone %.3f s, one session %.3f s, pool cold %.3f s, warm %.3f s, kept %.3f s\n",
                alone.wall, one.wall, cold.wall, warm.wall, kept.wall);
    std::printf("processor of those runs: %.3f s, %.3f s, %.3f s, %.3f s, %.3f s\n", alone.cpu, one.cpu, cold.cpu,
                warm.cpu, kept.cpu);
    std::printf("pool / engine alone: kept %.3f, warm %.3f, cold %.3f; one session / engine alone %.3f\n",
                kept.wall / alone.wall, warm.wall / alone.wall, cold.wall / alone.wall, one.wall / alone.wall);
    // The processor time of the pool's engines (all but the main thread)
    // against the engine alone's: what contention and the pool's own work
    // add to the same sentences, which a loaded machine disturbs less than
    // wall time.
    std::printf("pool engines' processor / engine alone: kept %.3f, warm %.3f, cold %.3f\n",
                (kept.cpu - kept.main) / alone.cpu, (warm.cpu - warm.main) / alone.cpu,
                (cold.cpu - cold.main) / alone.cpu);
    identical = identical && againSame;
    std::printf("pools' translations %s the one-session run's\n", identical ? "are" : "DIFFER FROM");
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::printf("peak resident %ld MB\n", long(use.ru_maxrss / 1024));
    fs::remove_all(scratch);
    return identical ? 0 : 1;
}
