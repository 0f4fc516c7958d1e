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

#include "engine/Translator.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <source> <target> <sentence>...\n", argv[0]);
        return 2;
    }
    const char* folder = std::getenv("QZ_PROGRAM_FOLDER");
    auto opened = qz::Translator::Open(folder ? folder : QZ_PROGRAM_DIR);
    if (!opened.ok()) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        return 1;
    }
    qz::Translator& translator = *opened.value;
    const qz::Direction direction{std::atoi(argv[1]), std::atoi(argv[2])};
    if (!translator.Offers(direction)) {
        std::fprintf(stderr, "no such direction (%zu loaded)\n", translator.Directions().size());
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const auto out = translator.Translate(direction, argv[i]);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        std::printf("%s => %s", argv[i], out.value.c_str());
        if (!out.ok())
            std::printf("  (%s)", out.error.c_str());
        std::printf("  [%.2f ms]\n", ms);
    }
    return 0;
}
