// Translate Document through the project window against the engine alone:
//
//   project_bench_TranslateDocument [sentences] [quiet|follow] [rounds]
//
// (1000 sentences and 3 rounds when not given; "quiet" leaves Update
// Project Viewer unchecked). The engine is loaded from the build's program
// folder (or the one QZ_PROGRAM_FOLDER names). A project of that many
// English sentences is translated into Spanish in rounds of two: by the
// engine's detailed interface alone, sentence by sentence, then by the
// project window's Translate Document in its progress dialog, with the
// viewer following the run. Prints the processor time of the process and
// the wall time of each, sentences a second, and the window's cost as the
// ratio of the best processor times (the machine's other load counts
// less in them than in wall time).
// Runs offscreen unless QT_QPA_PLATFORM is set.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/DocWin.h"
#include "app/Messages.h"
#include "app/ProgressDlg.h"
#include "app/ResourceIds.h"
#include "app/UiResources.h"
#include "app/XlatorHandle.h"
#include "core/Str16.h"
#include "documents/VmProjectDoc.h"
#include "engine/EngineConvDoc.h"
#include "engine/TextTranslation.h"
#include "engine/TransEngine.h"
#include "platform/sv/Application.h"
#include "platform/sv/Mdi.h"
#include "project/ProjectWin.h"
#include "project/bench/BenchSupport.h"

namespace {

const char* const kSentences[] = {
    "The house is big and the garden is green.",
    "My brother reads a book every evening.",
    "We will travel to the city next week.",
    "The children played in the park after school.",
    "She wants to buy a new car.",
    "The weather was cold but the sun was shining.",
    "Please close the door when you leave the room.",
    "They have finished the work on time.",
    "The teacher explained the lesson to the students.",
    "I think that the train arrives at noon.",
    "Our friends are coming for dinner tonight.",
    "The dog sleeps under the table.",
};

// Wall time and the processor time of the whole process, in seconds.
struct TClock {
    double wall = 0;
    double cpu = 0;

    static TClock Now() {
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        TClock c;
        c.wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        c.cpu = double(cpu.tv_sec) + double(cpu.tv_nsec) * 1e-9;
        return c;
    }
    TClock Since(const TClock& start) const { return TClock{wall - start.wall, cpu - start.cpu}; }
};

void PrintTimes(const char* what, const TClock& t, int count) {
    std::printf("%s processor %.2f s (%.1f sentences/s), wall %.2f s\n", what, t.cpu, count / t.cpu, t.wall);
}

std::string SentenceText(int i) {
    return std::string(kSentences[i % std::size(kSentences)]) + " ";
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    if (count <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: %s [sentences] [quiet|follow] [rounds]\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const char* folder = std::getenv("QZ_PROGRAM_FOLDER");
    const std::string program = std::string(folder ? folder : QZ_PROGRAM_DIR) + "/qzpro";

    projbench::CBenchEngine engine;
    engine.LoadFor(CStringDyn(program.c_str()));
    const int32_t pair = projbench::EnglishSpanishPair(engine, program);
    if (pair < 0)
        return 1;

    if (!projbench::StartWindows(argc, argv))
        return 1;
    sv::MdiWorkWindow frame;
    frame.SetOutputSizePixel({900, 700});
    frame.Show();
    CProjectTranslation::SetRunModes(false, false);
    CProjectTranslation::SetTranslateSettings(false, false);
    const bool follow = !(argc > 2 && std::string(argv[2]) == "quiet");
    CProjectTranslation::SetProgressRunner([follow](CProgressDlgBase& dialog) {
        // The viewer follows the run unless asked not to.
        static_cast<CTranslateDocDlg&>(dialog).UpdateBox().Check(follow);
        return dialog.Execute();
    });

    // The engine alone: the same sentences, cut into tokens and translated
    // by the detailed interface.
    auto engineRound = [&](int& failed) {
        const int32_t alone = engine.OpenSession();
        engine.SelectPair(alone, pair);
        const TClock start = TClock::Now();
        failed = 0;
        for (int i = 0; i < count; ++i) {
            const CStringDyn text(SentenceText(i).c_str());
            const CSentencePairList tokens = SplitIntoTokens(
                text, [&](const CStringDyn& w) { return engine.IsKnownWord(alone, Str16FromStrDyn(w)) != 0; });
            engine.TranslateDetailed(alone, tokens, CTranslationRecord(), CNodeHandle());
            if (engine.RunDetailed(alone) == 0)
                ++failed;
            (void)engine.TakeError(alone);
            (void)JoinTranslation(engine.DetailedResults(alone), engine.DetailedRecord(alone), CStringDyn(),
                                  CStringDyn());
        }
        const TClock time = TClock::Now().Since(start);
        engine.CloseSession(alone);
        return time;
    };
    // Through the window: a new project of the sentences, translated by
    // Translate Document.
    auto windowRound = [&](int& failed, int& translated, bool& taken) {
        auto doc = std::make_unique<CVmProjectDoc>();
        doc->InitNewDocument();
        for (int i = 0; i < count; ++i) {
            const CStringDyn text(SentenceText(i).c_str());
            if (i + 1 < doc->GetCount())
                doc->SetPaneText(kTextSource, i + 1, text);
            else
                doc->AppendSentence(text);
        }
        CXlatorHandle handle(&engine, engine.OpenSession());
        engine.SelectPair(handle.SessionId(), pair);
        auto* win = new CProjectWin(&frame, dlg::kProject, handle, std::move(doc));
        win->SetOutputSizePixel({700, 500});
        win->Resize();
        const TClock start = TClock::Now();
        taken = win->ExecuteCommand(cmd::kTranslateDocument);
        const TClock time = TClock::Now().Since(start);
        failed = win->Translation().LastRunFailures();
        translated = 0;
        for (int32_t i = 1; i < win->Document()->GetCount(); ++i)
            if (win->Document()->GoTo(i) && !win->Document()->GetCurrent().m_translation.IsEmpty())
                ++translated;
        delete win;
        return time;
    };

    // Rounds of both, one after the other, so that a change of the
    // machine's load falls on both; the best round of each counts.
    TClock engineBest{0, 1e30}, windowBest{0, 1e30};
    for (int round = 1; round <= rounds; ++round) {
        int failed = 0, windowFailed = 0, translated = 0;
        bool taken = false;
        const TClock engineTime = engineRound(failed);
        const TClock windowTime = windowRound(windowFailed, translated, taken);
        std::printf("round %d: sentences %d (engine failures %d, window failures %d, translated by the window %d%s)\n",
                    round, count, failed, windowFailed, translated, taken ? "" : ", command declined");
        PrintTimes("  engine alone:", engineTime, count);
        PrintTimes("  window:      ", windowTime, count);
        if (engineTime.cpu < engineBest.cpu)
            engineBest = engineTime;
        if (windowTime.cpu < windowBest.cpu)
            windowBest = windowTime;
    }
    PrintTimes("best engine alone:", engineBest, count);
    PrintTimes("best window:      ", windowBest, count);
    const double ratio = windowBest.cpu / engineBest.cpu;
    std::printf("window / engine processor time: %.3f (overhead %+.1f %%); wall time ratio %.3f\n", ratio,
                (ratio - 1.0) * 100.0, windowBest.wall / engineBest.wall);
    return 0;
}
