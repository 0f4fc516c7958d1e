// Translation latency while other processes write to a user dictionary the
// translations use:
//
//   engine_bench_SharedDictionaryLoad [writers] [entries per writer] [readers]
//
// (4, 2000 and 2 when not given). The build's program folder is copied into
// a temporary folder (the general dictionaries linked), a user dictionary is
// made there, then the writers add their entries while the readers translate
// English sentences with those words until the writers are done. Each reader
// prints the percentiles of its translation times; the writers print how
// many adds failed at their first call and how long they took.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CodeConvert.h"
#include "core/EntryRecord.h"
#include "core/Str16.h"
#include "engine/TransEngine.h"
#include "engine/bench/UserWords.h"
#include "lang/LanguageTable.h"
#include "storage/DictionarySet.h"

namespace fs = std::filesystem;

namespace {

using namespace qzbench;

// Answers a session with English to Spanish selected, or -1 when the engine offers no such pair;
// every caller checks for a negative value before using it.
int32_t Session(CBenchEngine& engine) {
    const int32_t pair = engine.FindPair(kEnglish, kSpanish);
    if (pair < 0) return -1;
    const int32_t session = engine.OpenSession();
    engine.SelectPair(session, pair);
    return session;
}

// Finds the dictionary main made as "bench" by its name with the pair's letters in front,
// "ESbench". The index belongs to this engine's own set, so each writer looks it up after its own
// load.
int32_t UserDictionary(CBenchEngine& engine) {
    for (const auto& pair : engine.Directory()->Pairs())
        if (pair->languageA == LangEnglish && pair->languageB == LangSpanish)
            return pair->setA->FindDictionary("ESbench");
    return -1;
}

// Expects the values in ascending order. The position is p times the count, rounded down and held
// to the last value: with 20 times, p 0.9 gives position 18 and p 0.99 gives 19, the largest.
double Percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()));
    return sorted[at];
}

} // namespace

int main(int argc, char** argv) {
    const int writers = argc > 1 ? std::atoi(argv[1]) : 4;
    const int entries = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int readers = argc > 3 ? std::atoi(argv[3]) : 2;

    std::string scratch = (fs::temp_directory_path() / "qz-bench-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so scratch names the new folder from
    // here on.
    if (mkdtemp(scratch.data()) == nullptr) return 1;
    const fs::path program = fs::path(scratch) / "program";
    fs::create_directories(program);
    for (const auto& entry : fs::directory_iterator(QZ_PROGRAM_DIR)) {
        const std::string extension = entry.path().extension().string();
        // The general dictionaries are linked rather than copied; the rest are real copies, so a
        // write to one stays in the temporary folder.
        if (extension == ".IDD" || extension == ".IID")
            fs::create_symlink(entry.path(), program / entry.path().filename());
        else
            fs::copy_file(entry.path(), program / entry.path().filename());
    }
    // Set before the first engine loads and before any fork, so every process inherits the same
    // registry file.
    setenv("QZ_REGISTRY_FILE", (fs::path(scratch) / "registry.txt").c_str(), 1);
    const CStringDyn programPath((program / "qzpro").string().c_str());
    {
        // The block ends this engine before the forks: no child inherits a loaded one, and each
        // opens the dictionary from the files as a separate program would.
        CBenchEngine engine;
        engine.LoadFor(programPath);
        const int32_t s = Session(engine);
        if (s < 0 || engine.OpenUserDictionary(s, W("bench"), 0, CStr16()) != 0) {
            std::fprintf(stderr, "cannot make the user dictionary\n");
            return 1;
        }
    }
    const fs::path done = fs::path(scratch) / "writers-done";

    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            CBenchEngine engine;
            engine.LoadFor(programPath);
            const int32_t s = Session(engine);
            const int32_t index = UserDictionary(engine);
            if (s < 0 || index < 0) _exit(2);
            int failed = 0;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < entries; ++i) {
                // Each writer has its own range of words: with 2000 entries, writer 1 adds words
                // 2000 to 3999, so no two add the same one.
                const std::string word = Word(w * entries + i);
                if (engine.WriteEntry(s, index, W(word), Noun(word)) != 0) ++failed;
                (void)engine.ReleaseEntry(s, index, W(word));
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("writer %d: %d adds, %d failed at the first call, %.1f s\n", w, entries,
                        failed, seconds);
            // _exit does not flush stdio, so the line would be lost without this when the output
            // is a pipe or a file.
            std::fflush(stdout);
            _exit(failed == 0 ? 0 : 3);
        }
        children.push_back(pid);
    }
    std::vector<pid_t> readerPids;
    for (int r = 0; r < readers; ++r) {
        const pid_t pid = fork();
        if (pid == 0) {
            CBenchEngine engine;
            engine.LoadFor(programPath);
            const int32_t s = Session(engine);
            if (s < 0) _exit(2);
            std::vector<double> ms;
            // Goes on until the writers are done and at least 20 times are taken, so the
            // percentiles and ms.back() always have values.
            for (int i = 0; !fs::exists(done) || ms.size() < 20; ++i) {
                // Steps of 53 spread the sentences over all writers' ranges, so a word may or may
                // not have been added yet. With 8000 words, reader 1 at i = 151 gets 8004 % 8000 =
                // 4.
                const int n = (i * 53 + r) % (writers * entries);
                const std::string text =
                    "The " + Word(n) + " is in the " + Word(n + 1) + " with the red house.";
                const auto start = std::chrono::steady_clock::now();
                const CStr16 out = engine.Translate(s, Str16FromStrDyn(StringDynFromUtf8(text)));
                ms.push_back(std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
                // An empty translation or a session error ends the reader without its percentiles,
                // and the parent counts it as failed.
                if (out.IsEmpty() || engine.TakeError(s) != 0) _exit(4);
            }
            std::sort(ms.begin(), ms.end());
            std::printf("reader %d: %zu translations; ms p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n",
                        r, ms.size(), Percentile(ms, 0.5), Percentile(ms, 0.9),
                        Percentile(ms, 0.99), ms.back());
            std::fflush(stdout);
            _exit(0);
        }
        readerPids.push_back(pid);
    }
    int failures = 0;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit status, so it is counted as failed before the
        // status is looked at.
        failures += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    // The file's existence is the whole message. It is made only after every writer has been
    // waited for, and also when some failed, since the readers would otherwise never stop.
    fclose(fopen(done.c_str(), "w"));
    for (pid_t pid : readerPids) {
        int status = 0;
        waitpid(pid, &status, 0);
        failures += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    std::error_code ignored;
    // Removes the links themselves, not the dictionaries they lead to; with the error code given,
    // a failed removal neither throws nor changes the result.
    fs::remove_all(scratch, ignored);
    std::printf("%d processes failed\n", failures);
    return failures == 0 ? 0 : 1;
}
