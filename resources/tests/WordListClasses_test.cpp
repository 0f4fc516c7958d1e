// The word lists as they stand: every verb that a "like:" tag gives a class
// gets the forms that the class gives its model word. A class whose rows
// work on an ending the word lacks ("empfehlen" like "helfen", whose rows
// replace "elfen") leaves the word without forms, and translations into it
// come out uninflected.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "langmods/TableLoader.h"
#include "langmods/tests/InflectionFixture.h"
#include "resources/tools/Lexicon.h"
#include "resources/tools/LexiconInflection.h"
#include "core/ToolFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;
constexpr int32_t kGerman = 1002;

std::vector<fs::path> SortedEntries(const fs::path& folder, bool folders) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (folders ? entry.is_directory()
                    : entry.is_regular_file() && entry.path().extension() == ".txt")
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string ReadSource(const fs::path& path) {
    std::string text, error;
    EXPECT_TRUE(ReadToolSource(path.string(), text, error)) << error;
    return text;
}

std::string Plain(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '|'), text.end());
    return text;
}

TEST(WordListClasses, EveryLikeClassGivesItsVerbTheModelsForms) {
    const fs::path resources = fs::path(QZ_SOURCE_DIR) / "resources";
    std::vector<std::string> misfits;
    for (const fs::path& folder : SortedEntries(resources / "lexicon", true)) {
        int32_t languages[2] = {0, 0};
        if (!CLexicon::PairLanguages(folder.filename().string(), languages[0], languages[1]))
            continue;
        qztest::CProgramFolder program;
        CLexiconClasses classes[2];
        for (int s = 0; s < 2; ++s) {
            const std::string source = CLexicon::InflectionSourceName(languages[s]) + ".txt";
            std::string error;
            ASSERT_TRUE(classes[s].Read(ReadSource(resources / "inflection" / source), source, error))
                << error;
            program.Put(qztest::S(InflectionTableName(languages[s])), qztest::TableFromSource(source));
        }
        CLexicon lexicon(languages[0], languages[1]);
        lexicon.SetClasses(&classes[0], &classes[1]);
        for (const fs::path& list : SortedEntries(folder, false)) {
            std::string error;
            ASSERT_TRUE(lexicon.AddSource(ReadSource(list), list.filename().string(), error)) << error;
        }
        const CProgramInflection inflection[2] = {CProgramInflection(languages[0]),
                                                  CProgramInflection(languages[1])};
        ASSERT_TRUE(inflection[0].IsReady() && inflection[1].IsReady()) << folder;
        for (const TLexiconPairing& pairing : lexicon.Pairings()) {
            for (int s = 0; s < 2; ++s) {
                const TLexiconSide& side = s == 0 ? pairing.a : pairing.b;
                const std::string model = side.Model();
                // Verbs of every language; the nouns of German, whose
                // classes change the stem (Umst\xE4nde, Konten).
                const bool checked = pairing.pofs == kVerb ||
                                     (pairing.pofs == kNoun && languages[s] == kGerman);
                if (model.empty() || side.IsPhrase() || !checked) continue;
                const int cls = classes[s].ClassOf(pairing.pofs, model);
                // The forms that the class changes in its model word but leaves
                // as they are in this word: when they are most of them, the
                // class's changes found no ending to work on. (A few may stay
                // by right: the participle of "verlassen" like "fallen".)
                std::map<std::pair<uint8_t, uint8_t>, std::string> changed;
                for (const TLexiconForm& form : inflection[s].Forms(
                         model, pairing.pofs, static_cast<uint8_t>(cls), std::string()))
                    if (form.text != model) changed[{form.maskByte, form.formBit}] = form.text;
                const std::string word = Plain(side.text);
                std::size_t kept = 0;
                for (const TLexiconForm& form :
                     inflection[s].Forms(word, pairing.pofs, static_cast<uint8_t>(cls),
                                         LexiconAttributes(side, pairing.pofsName)))
                    if (form.text == word && changed.count({form.maskByte, form.formBit}) != 0)
                        ++kept;
                if (kept * 2 > changed.size())
                    misfits.push_back(folder.filename().string() + "/" + pairing.where + ": " +
                                      side.text + " like:" + model);
            }
        }
    }
    std::string all;
    for (const std::string& misfit : misfits) all += misfit + "\n";
    EXPECT_TRUE(misfits.empty()) << all;
}

} // namespace
