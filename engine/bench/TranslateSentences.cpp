// Loads the engine from a program folder and prints the translation of each
// sentence given on the command line, with the time each one took:
//
//   engine_bench_TranslateSentences <source> <target> <sentence>...
//
// The languages are Windows language ids (9 English, 10 Spanish, 12 French,
// 16 Italian, 7 German, 22 Portuguese); the sentences are UTF-8. The
// program folder is the build's own, or the one QZ_PROGRAM_FOLDER names.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/CodeConvert.h"
#include "core/Str16.h"
#include "engine/TransEngine.h"

namespace {

class CBenchEngine : public CTransEngine {
public:
    using CTransEngine::LoadFor;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <source> <target> <sentence>...\n", argv[0]);
        return 2;
    }
    const char* folder = std::getenv("QZ_PROGRAM_FOLDER");
    const std::string program = folder ? folder : QZ_PROGRAM_DIR;
    CBenchEngine engine;
    engine.LoadFor(CStringDyn((program + "/qzpro").c_str()));
    const int32_t pair = engine.FindPair(std::atoi(argv[1]), std::atoi(argv[2]));
    if (pair < 0) {
        std::fprintf(stderr, "no such direction in %s (%d loaded)\n", program.c_str(),
                     engine.PairCount());
        return 1;
    }
    const int32_t session = engine.OpenSession();
    engine.SelectPair(session, pair);
    for (int i = 3; i < argc; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const CStr16 out = engine.Translate(session, Str16FromStrDyn(StringDynFromUtf8(argv[i])));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const int32_t error = engine.TakeError(session);
        std::printf("%s => %s", argv[i], Utf8FromWin1252(StrDynFromStr16(out)).c_str());
        if (error != 0) std::printf("  (error %d)", error);
        std::printf("  [%.2f ms]\n", ms);
    }
    return 0;
}
