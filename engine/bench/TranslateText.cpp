// Loads the engine from a program folder and translates a text file sentence
// by sentence through Translate, printing the time to load, the time to the
// first translated sentence, sentences per second and words per CPU-second.
//
//   engine_bench_TranslateText [--translations <file>] <text file>
//                              [program folder] [source] [target]
//
// The program folder defaults to the build's own; the languages are Windows
// language ids (default 9, English, to 10, Spanish). The text is read as
// UTF-8 and cut into sentences at ".", "?" and "!" followed by white space,
// and at blank lines. With --translations each sentence's translation (or
// its error) is written to the file, one a line, after the timing, so that
// two builds can be compared on what they answer as well as on speed.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Translator.h"

namespace {

double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

std::vector<std::string> Sentences(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool blankLine = c == '\n' && i + 1 < text.size() && text[i + 1] == '\n';
        current += (c == '\n' || c == '\t' || c == '\r') ? ' ' : c;
        const bool end = (c == '.' || c == '?' || c == '!') &&
                         (i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\n');
        if (end || blankLine) {
            if (current.find_first_not_of(' ') != std::string::npos)
                out.push_back(current);
            current.clear();
        }
    }
    if (current.find_first_not_of(' ') != std::string::npos)
        out.push_back(current);
    return out;
}

size_t WordCount(const std::string& sentence) {
    std::istringstream in(sentence);
    size_t n = 0;
    for (std::string w; in >> w;)
        ++n;
    return n;
}

} // namespace

int main(int argc, char** argv) {
    const char* translationsFile = nullptr;
    if (argc > 2 && std::string(argv[1]) == "--translations") {
        translationsFile = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s [--translations <file>] <text file> [program folder] [source] "
                     "[target]\n",
                     argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::vector<std::string> sentences = Sentences(buffer.str());
    const std::string program = argc > 2 ? argv[2] : QZ_PROGRAM_DIR;
    const int32_t source = argc > 3 ? std::atoi(argv[3]) : 9;
    const int32_t target = argc > 4 ? std::atoi(argv[4]) : 10;

    const auto start = std::chrono::steady_clock::now();
    auto opened = qz::Translator::Open(program);
    const auto loaded = std::chrono::steady_clock::now();
    if (!opened.ok()) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        return 1;
    }
    qz::Translator& translator = *opened.value;
    const qz::Direction direction{source, target};
    if (!translator.Offers(direction)) {
        std::fprintf(stderr, "no direction %d to %d in %s (%zu directions loaded)\n", source,
                     target, program.c_str(), translator.Directions().size());
        return 1;
    }

    const double cpuStart = CpuSeconds();
    size_t words = 0;
    double firstSentence = 0;
    std::vector<qz::Result<std::string>> translations;
    translations.reserve(translationsFile != nullptr ? sentences.size() : 0);
    for (size_t i = 0; i < sentences.size(); ++i) {
        qz::Result<std::string> translated = translator.Translate(direction, sentences[i]);
        if (translationsFile != nullptr)
            translations.push_back(std::move(translated));
        words += WordCount(sentences[i]);
        if (i == 0)
            firstSentence =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double cpu = CpuSeconds() - cpuStart;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - loaded).count();
    if (translationsFile != nullptr) {
        std::ofstream out(translationsFile, std::ios::binary);
        for (const qz::Result<std::string>& t : translations)
            out << (t.ok() ? t.value : "error: " + t.error) << '\n';
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", translationsFile);
            return 1;
        }
    }
    std::printf("directions loaded:          %zu\n", translator.Directions().size());
    std::printf("load:                       %.3f s\n",
                std::chrono::duration<double>(loaded - start).count());
    std::printf("start to first sentence:    %.3f s\n", firstSentence);
    std::printf("sentences:                  %zu (%zu words)\n", sentences.size(), words);
    std::printf("sentences per second:       %.0f\n", wall > 0 ? sentences.size() / wall : 0.0);
    std::printf("words per CPU-second:       %.0f\n", cpu > 0 ? words / cpu : 0.0);
    return 0;
}
