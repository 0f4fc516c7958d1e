// Translation time of one sentence of 100 and 1,000 to 4,000 words, to show
// that the cost grows about linearly with the sentence's length: ordinary
// words English to Spanish and numbers English to Italian. 4,000 words of
// four characters each is about the longest text one call takes (a quarter
// of a string's length). The last column is the time against the
// 1,000-word sentence's.
//
//   engine_bench_LongSentences
//
// The program folder is the build's own, or the one QZ_PROGRAM_FOLDER names.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Translator.h"

namespace {

std::string Sentence(int words, bool numbers) {
    static const char* const kWords[] = {"the", "dog", "and", "the", "cat", "see", "a", "house"};
    std::string text;
    for (int i = 0; i < words; ++i) {
        if (i != 0) text += ' ';
        text += numbers ? std::to_string(100 + i % 900) : kWords[i % 8];
    }
    return text + ".";
}

} // namespace

int main() {
    const char* folder = std::getenv("QZ_PROGRAM_FOLDER");
    auto opened = qz::Translator::Open(folder ? folder : QZ_PROGRAM_DIR);
    if (!opened.ok()) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        return 1;
    }
    qz::Translator& translator = *opened.value;
    const struct {
        const char* name;
        qz::Direction direction;
        bool numbers;
    } runs[] = {{"words en-es", {9, 10}, false}, {"numbers en-it", {9, 16}, true}};
    std::printf("%-14s %7s %12s %14s %10s\n", "sentence", "words", "ms", "us per word",
                "x 1,000");
    for (const auto& run : runs) {
        double thousand = 0;
        for (int words : {100, 1000, 2000, 3000, 4000}) {
            const std::string text = Sentence(words, run.numbers);
            const auto start = std::chrono::steady_clock::now();
            const auto out = translator.Translate(run.direction, text);
            const double ms = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - start)
                                  .count();
            if (words == 1000)
                thousand = ms;
            std::printf("%-14s %7d %12.1f %14.1f %10.2f%s\n", run.name, words, ms,
                        ms * 1000.0 / words, thousand > 0 ? ms / thousand : 0.0,
                        out.ok() ? "" : ("  (" + out.error + ")").c_str());
        }
    }
    return 0;
}
