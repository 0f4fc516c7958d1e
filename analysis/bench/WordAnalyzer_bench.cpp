// Speed of the word analyser over a real English text (the GPL-3 text that
// Debian ships in its common licences, or a file named on the command
// line): builds a single-file dictionary that knows most of the text's
// words (a third only through their base forms or not at all), builds the
// English inflection table from its readable source, then runs
// AnalyzeWord over every word of the text. Prints its figures; not a test.

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "analysis/WordAnalyzer.h"
#include "core/FileSystem.h"
#include "langmods/InflectionTableBuilder.h"
#include "langmods/TableLoader.h"
#include "model/NodeWord.h"
#include "storage/Dictionary700.h"
#include "storage/Dictionary700Writer.h"
#include "storage/DictionarySet.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The words of the text: runs of letters, digits and apostrophes.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

} // namespace

int main(int argc, char** argv) {
    const std::string textPath = argc > 1 ? argv[1] : "/usr/share/common-licenses/GPL-3";
    const std::vector<std::string> words = Words(ReadFile(textPath));
    if (words.empty()) {
        std::printf("no words in %s\n", textPath.c_str());
        return 1;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qz-analyser-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    InitFileSystem(folder.string().c_str());

    // The English inflection table, from its readable source.
    {
        CInflectionTableBuilder builder;
        std::vector<uint8_t> table;
        const std::string source = ReadFile(std::string(QZ_SOURCE_DIR) + "/resources/inflection/english.txt");
        if (!builder.Parse(source, "english.txt") || !builder.Build(table)) {
            std::printf("the inflection table did not build\n");
            return 1;
        }
        std::ofstream((folder / InflectionTableName(1000).c_str()).string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    }

    // The dictionary: every third distinct word is left out, so that some
    // are found through base forms and some not at all.
    std::set<std::string> distinct;
    for (const std::string& w : words) {
        std::string lower;
        for (char c : w) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.find('\'') == std::string::npos) distinct.insert(lower);
    }
    std::string source;
    int n = 0;
    for (const std::string& w : distinct)
        if (++n % 3 != 0) source += "word " + w + " | 1 | 1 | " + w + "\n";
    CDictionary700Writer writer(1000, 1001);
    std::string error;
    const std::string base = (folder / "BENCH").string();
    if (!writer.AddSource(source, "bench", error) || !writer.Write(base, error)) {
        std::printf("the dictionary did not build: %s\n", error.c_str());
        return 1;
    }
    CDictionarySet set(1000, 1001);
    std::unique_ptr<CDictionaryBase> dictionary =
        std::make_unique<CDictionary700>(1000, 1001, CStringDyn((base + ".IDD").c_str()));
    if (!set.Add(dictionary, "BENCH.IDD", CDictionarySet::KindGeneral)) {
        std::printf("the dictionary did not open\n");
        return 1;
    }
    CTableLoader loader;
    {
        CWordAnalyzerRef ref = CreateWordAnalyzer(&set, &loader, 1000, 1001);
        auto* analyser = static_cast<CWordAnalyzer*>(ref.Analyzer());
        std::vector<CStringDyn> texts;
        for (const std::string& w : words) texts.emplace_back(w.c_str());

        std::size_t objects = 0;
        const int rounds = 5;
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < rounds; ++r)
            for (std::size_t i = 0; i < texts.size(); ++i)
                objects += analyser->AnalyzeWord(texts[i], i == 0 ? 1 : 0, kNoPhraseList).GetCount();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const double perSecond = static_cast<double>(texts.size()) * rounds / took.count();
        std::printf("AnalyzeWord over %zu words of %s (%zu headwords), one core: %.0f words/s "
                    "(%zu word objects)\n",
                    texts.size(), textPath.c_str(), distinct.size() - distinct.size() / 3,
                    perSecond, objects / rounds);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
