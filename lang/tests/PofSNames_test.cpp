/*
 * Checks the names of the parts of speech and of their features against the text file they come
 * from. The fixture builds a string-resource file from that source in a temporary folder and loads
 * it for the whole process, so the look-ups run as they would on a real file. The expected texts
 * are read from the same source by a small parser of the test's own, which keeps reworded texts
 * from breaking the tests. Long names need one more step, LoadPofSNames, before they can be found.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/ChoiceList.h"
#include "core/StringTable.h"
#include "core/StringTableWriter.h"
#include "lang/FeatureTable.h"
#include "lang/PofSTable.h"

namespace {

constexpr uint16_t kEnglishGroup = 9;

// A file that cannot be opened gives an empty text and no error, so a wrong path shows up later,
// as missing texts.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path SourceTexts() {
    return std::filesystem::path(QZ_SOURCE_DIR) / "resources" / "strings" / "parts-of-speech.txt";
}

// The texts of group 9 as the source file gives them, by number.
std::map<int, CStringDyn> SourceGroup() {
    std::map<int, CStringDyn> texts;
    std::istringstream lines(ReadFile(SourceTexts()));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int group = 0, number = 0;
        fields >> group >> number;
        std::string text;
        // Skipping blanks first and then taking the rest of the line keeps the blanks inside a
        // text, which reading with >> would cut at the first one.
        std::getline(fields >> std::ws, text);
        // A number given twice keeps its last text. Numbers of other groups are dropped, since
        // they could collide with those of group 9.
        if (group == kEnglishGroup) texts[number] = CStringDyn(text.c_str());
    }
    return texts;
}

// Builds the string-resource file from the source texts in a folder of its
// own and loads it as the process's string resources.
class PofSNames : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the tests share one loaded table and must
    // not close it.
    static void SetUpTestSuite() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qz-pofs-XXXXXX").string();
        // mkdtemp writes the final name over the X characters of the pattern, so the folder may be
        // taken from it only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        CStringTableWriter writer;
        std::string error;
        ASSERT_TRUE(writer.AddSource(ReadFile(SourceTexts()), "parts-of-speech.txt", error))
            << error;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.Build(bytes, error)) << error;
        const std::filesystem::path file = folder / "KELDA.MNU";
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete on disk before Load opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(ResourceStringTable().Load(CStringDyn(file.string().c_str())));
    }

    static void TearDownTestSuite() {
        // The table is closed before the folder with its file is deleted.
        ResourceStringTable().Close();
        std::filesystem::remove_all(folder);
    }

    static std::filesystem::path folder;
};

std::filesystem::path PofSNames::folder;

// Long names are empty until the engine loads them; then rows 0 to 21 carry
// their fixed names and rows 22 and 23 the texts of the resources.
TEST_F(PofSNames, LongNamesAfterLoading) {
    // Loaded names stay for the rest of the process, so these two checks have to come before
    // LoadPofSNames.
    EXPECT_EQ(GetPofSName(1), CStringDyn(""));
    EXPECT_EQ(PofSFromName(CStringDyn("Noun")), 0);

    LoadPofSNames(kEnglishGroup);
    const auto texts = SourceGroup();
    struct Case {
        uint8_t code;
        CStringDyn name;
    } cases[] = {
        {0, "Unknown"},         {1, "Noun"},  {12, "PossessiveAdjective"}, {14, "PPro"},
        {17, "NonGrammatical"}, {21, "Note"}, {22, texts.at(220)},         {23, texts.at(238)},
        {24, "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        EXPECT_EQ(GetPofSName(c.code), c.name);
    }
    // The look-up by name is case-sensitive and answers 0 for a name it does not find, the same
    // code as "Unknown". It returns a code and not a row: rows 11 and 23 both have the code 11.
    EXPECT_EQ(PofSFromName(CStringDyn("Noun")), 1);
    EXPECT_EQ(PofSFromName(CStringDyn("noun")), 0);
    EXPECT_EQ(PofSFromName(CStringDyn("Quantifier")), 20);
    EXPECT_EQ(PofSFromName(CStringDyn("Phrase")), 11);
}

TEST_F(PofSNames, FirstAndSecondNames) {
    const auto texts = SourceGroup();
    for (uint8_t code = 0; code < kPofSRowCount; ++code) {
        SCOPED_TRACE(int(code));
        const TStringPair names = GetPofSNames(code, kEnglishGroup);
        // The expected ids come from the table row itself, so this checks that the right group and
        // ids are used, not which ids a row has.
        EXPECT_EQ(names.first, texts.at(PofSRow(code).firstNameId));
        EXPECT_EQ(names.second, texts.at(PofSRow(code).secondNameId));
    }
    // The names the rule language and the language definition files use for
    // the codes 0 to 20 are single words and differ from each other.
    std::map<std::string, int> seen;
    for (uint8_t code = 0; code <= 20; ++code) {
        const TStringPair names = GetPofSNames(code, kEnglishGroup);
        for (const CStringDyn& name : {names.first, names.second}) {
            EXPECT_FALSE(name.ContainsChar(' ')) << name.Data();
            // emplace leaves an earlier entry in place. A name met again therefore passes only if
            // it belongs to the same code, as when the first and second names of a code are equal.
            const auto [it, added] = seen.emplace(name.Data(), code);
            EXPECT_TRUE(added || it->second == code) << name.Data();
        }
    }
    // Past the last row both names are empty, whereas GetPofSName answers 24 with "Unknown".
    const TStringPair none = GetPofSNames(24, kEnglishGroup);
    EXPECT_EQ(none.first, CStringDyn(""));
    EXPECT_EQ(none.second, CStringDyn(""));
    // A text asked of group 200 comes back as "***" and not as an empty text.
    EXPECT_EQ(GetPofSNames(1, 200).first, CStringDyn("***"));
}

TEST_F(PofSNames, ListPofSFeatures) {
    const auto texts = SourceGroup();
    // The lists depend on the language pair through the feature rows: display id 101 has English
    // as its source and is missing from Spanish to English, while 107 is open to both directions
    // and brings the choice value 1.
    struct Case {
        const char* what;
        uint8_t pofs;
        int32_t source, target;
        std::vector<std::pair<int, int>> items; // display id, choice value
    } cases[] = {
        {"verbs English to Spanish",
         3,
         1000,
         1001,
         {{128, 0}, {120, 0}, {115, 0}, {107, 1}, {106, 1}, {101, 0}, {99, 0}, {100, 0}, {125, 0}}},
        {"verbs Spanish to English",
         3,
         1001,
         1000,
         {{128, 0},
          {120, 0},
          {115, 0},
          {107, 1},
          {106, 1},
          {102, 0},
          {99, 0},
          {124, 0},
          {100, 0},
          {125, 0}}},
        {"prepositions German to English", 6, 1002, 1000, {{151, 0}, {152, 0}, {153, 0}}},
        {"prepositions English to German", 6, 1000, 1002, {}},
        {"suffixes", 16, 1000, 1001, {}},
        {"pronouns", 2, 1003, 1000, {{89, 0}, {87, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CChoiceListRef list(0, c.source, c.target, c.pofs);
        list.Add(TChoiceItem()); // what the list held before stays in front
        EXPECT_EQ(ListPofSFeatures(c.pofs, c.source, c.target, kEnglishGroup, list),
                  c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i) {
            // The item added beforehand holds index 0, so the features start at 1. The returned
            // count covers the new items alone.
            const TChoiceItem item = list.GetAt(static_cast<int>(i) + 1);
            EXPECT_EQ(item.text, texts.at(c.items[i].first)) << i;
            EXPECT_EQ(item.value, c.items[i].second) << i;
            EXPECT_EQ(item.flag, 0) << i;
        }
        // One past the last feature the list gives an item without text, which shows that nothing
        // more was added.
        EXPECT_EQ(list.GetAt(static_cast<int>(c.items.size()) + 1).text, CStringDyn(""));
    }
}

} // namespace
