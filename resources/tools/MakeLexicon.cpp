// Builds the general dictionaries of both directions of a language pair from
// its word lists:
//   qz_make_lexicon <program folder> <word-list folder> <inflection folder>
// The word-list folder is named after the pair ("en-es") and holds the
// lists (*.txt, read in name order; format in resources/lexicon/FORMAT.txt);
// the inflection folder holds each language's inflection source, whose class
// model words the "like:" tags name. The program folder must already hold
// the languages' inflection tables (".VER"): the program's own inflector
// guesses the classes that the lists leave open and lists every word's forms
// in the index. The dictionaries are written as <program folder>/<letters>GEN
// (".IDD" and ".IID"), for example ESGEN and SEGEN.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/ToolFiles.h"
#include "lang/LanguageTable.h"
#include "resources/tools/Lexicon.h"
#include "resources/tools/LexiconInflection.h"
#include "storage/Dictionary700Writer.h"

namespace fs = std::filesystem;

namespace {

bool ReadClasses(const fs::path& folder, int32_t language, CLexiconClasses& classes,
                 std::string& error) {
    const fs::path path = folder / (CLexicon::InflectionSourceName(language) + ".txt");
    std::string text;
    return ReadToolSource(path.string(), text, error) && classes.Read(text, path.string(), error);
}

std::string BaseName(int32_t source, int32_t target) {
    return std::string(1, GetLanguageLetter(source)) + GetLanguageLetter(target) + "GEN";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: qz_make_lexicon <program folder> <word-list folder> <inflection folder>\n";
        return 2;
    }
    const fs::path program = argv[1];
    const fs::path lists = argv[2];
    const fs::path inflection = argv[3];
    int32_t a = 0, b = 0;
    const std::string pair = lists.filename().empty() ? lists.parent_path().filename().string()
                                                      : lists.filename().string();
    if (!CLexicon::PairLanguages(pair, a, b)) {
        std::cerr << lists.string() << ": the folder is not named after a language pair (\"en-es\")\n";
        return 1;
    }
    std::string error;
    CLexiconClasses classesA, classesB;
    if (!ReadClasses(inflection, a, classesA, error) || !ReadClasses(inflection, b, classesB, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    CLexicon lexicon(a, b);
    lexicon.SetClasses(&classesA, &classesB);
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(lists, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    if (ec) {
        std::cerr << lists.string() << ": " << ec.message() << "\n";
        return 1;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string text;
        if (!ReadToolSource(file.string(), text, error) ||
            !lexicon.AddSource(text, file.string(), error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    (void)InitFileSystem(FromDiskName(program.string()));
    const CProgramInflection inflectionA(a), inflectionB(b);
    if (!inflectionA.IsReady() || !inflectionB.IsReady()) {
        std::cerr << program.string() << ": the inflection tables of the pair cannot be loaded\n";
        return 1;
    }
    for (const bool forward : {true, false}) {
        const int32_t source = forward ? a : b;
        const int32_t target = forward ? b : a;
        CDictionary700Writer writer(source, target);
        const std::string title = std::string(GetLanguageName(source).c_str()) + " - " +
                                  GetLanguageName(target).c_str();
        writer.SetTitle(CStringDyn(title.c_str()));
        const std::string base = (program / BaseName(source, target)).string();
        if (!lexicon.Fill(forward, writer, error, forward ? &inflectionA : &inflectionB) ||
            !writer.Write(base, error)) {
            std::cerr << base << ": " << error << "\n";
            return 1;
        }
    }
    return 0;
}
