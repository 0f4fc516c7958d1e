/*
 * Loads option files from a temporary folder and checks the names, values and defaults read from
 * them, by language. A handle gives access to a loaded file, and a settings object adds one chosen
 * value index for each option, starting from the file's defaults. Further tests write damaged,
 * overlong or oversized files and look at the status and at how many options survived. The last
 * one moves the file to the shared folder and checks that a copied handle outlives the original.
 */
#include "core/OptionFile.h"
#include "core/TextReader.h"

#include "core/FileSystem.h"
#include "core/Status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Text(const CStringDyn& s) {
    return std::string(s.Data(), s.Length());
}

class OptionFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/qz_options_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        InitFileSystem(CStringDyn(dir_.c_str()));
        // Clears the shared folder, because the setting is global and another test points it at a
        // folder of its own.
        SetSharedDir(CStringDyn());
        fs::copy_file(fs::path(QZ_TEST_DATA_DIR) / "EnglishSpanish.bop", fs::path(dir_) / "ES.bop");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Writes a file of the given lines, each ended by CR LF.
    CStringDyn Write(const std::string& name, std::initializer_list<const char*> lines) {
        // Binary mode keeps the CR LF pairs exactly as written.
        std::ofstream out(fs::path(dir_) / name, std::ios::binary);
        for (const char* l : lines)
            out << l << "\r\n";
        // Returns the bare name, which Open resolves against the folder given to InitFileSystem.
        return CStringDyn(name.c_str());
    }
    std::string dir_;
};

TEST_F(OptionFileTest, ParsesOptionsValuesAndDefaults) {
    COptionFileHandle file;
    file.Open(CStringDyn("ES.bop"));
    ASSERT_EQ(file.Status(), 0);
    ASSERT_EQ(file.OptionCount(), 3);
    struct Case {
        int32_t option;
        int32_t language;
        const char* name;
        int32_t values;
        bool flag;
        std::vector<const char*> valueNames;
    } cases[] = {
        {0, 1000, "Author Gender", 2, true, {"Male", "Female"}},
        {0, 1001, "G\xE9nero del autor", 2, true, {"Masculino", "Femenino"}},
        {1, 1001, "Audience", 2, false, {"General", "Technical"}}, // English fallback
        {1, 1003, "Audience", 2, false, {"General", "Technique"}},
        {2, 1000, "Unfound Word Marker", 2, true, {"None", "*"}},
        {3, 1000, "", 0, true, {}},
        {-1, 1000, "", 0, true, {}},
    };
    // Option indexes of -1 and 3 lie outside the file's three options and give an empty name, no
    // values and a set flag instead of failing.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << "/" << c.language);
        EXPECT_EQ(Text(file.OptionName(c.option, c.language)), c.name);
        EXPECT_EQ(file.ValueCount(c.option), c.values);
        EXPECT_EQ(file.OptionFlag(c.option), c.flag);
        for (size_t j = 0; j < c.valueNames.size(); ++j)
            EXPECT_EQ(Text(file.ValueName(c.option, int32_t(j), c.language)), c.valueNames[j]);
        // The value count is the first index past the end, so its name must be empty.
        EXPECT_EQ(Text(file.ValueName(c.option, c.values, c.language)), "");
    }
    CShortArray defaults = file.Defaults();
    ASSERT_EQ(defaults.GetCount(), 3u);
    EXPECT_EQ(defaults.GetAt(0), 0);
    // Option 1 has only values 0 and 1, yet its default of 2 is returned as it stands; users of
    // the defaults must allow for an index without a value.
    EXPECT_EQ(defaults.GetAt(1), 2);
    EXPECT_EQ(defaults.GetAt(2), 1);

    // Names are matched by exact case and only in the language asked for; -1 means not found.
    EXPECT_EQ(file.FindOption(CStringDyn("Audience"), 1000), 1);
    EXPECT_EQ(file.FindOption(CStringDyn("audience"), 1000), -1);
    EXPECT_EQ(file.FindOption(CStringDyn("G\xE9nero del autor"), 1000), -1);
    EXPECT_EQ(file.FindOption(CStringDyn("G\xE9nero del autor"), 1001), 0);
    EXPECT_EQ(file.ValueCountByName(CStringDyn("Audience"), 1000), 2);
    EXPECT_EQ(file.ValueCountByName(CStringDyn("Nothing"), 1000), 0);
    // The French text matches in French, the English one does not.
    EXPECT_EQ(file.FindValue(CStringDyn("Audience"), CStringDyn("Technique"), 1003), 1);
    EXPECT_EQ(file.FindValue(CStringDyn("Audience"), CStringDyn("Technical"), 1003), -1);
    EXPECT_EQ(file.FindValue(CStringDyn("Audience"), CStringDyn("Missing"), 1000), -1);
    EXPECT_EQ(file.FindValue(CStringDyn("Missing"), CStringDyn("General"), 1000), -1);
}

TEST_F(OptionFileTest, SettingsStartFromDefaultsAndChangeByNameOrIndex) {
    COptionFileHandle file;
    file.Open(CStringDyn("ES.bop"));
    COptionSettings s(file, 1001);
    EXPECT_EQ(s.ValueIndex(0), 0);
    EXPECT_EQ(s.ValueIndex(1), 2);
    // 0xFFFF marks an option index that does not exist.
    EXPECT_EQ(s.ValueIndex(3), 0xFFFF);
    // Value takes the English option name and answers in English even though the settings use
    // 1001, while ValueText answers in the settings' language.
    EXPECT_EQ(Text(s.Value(CStringDyn("Author Gender"))), "Male");
    EXPECT_EQ(Text(s.ValueText(0)), "Masculino");
    // A default index beyond the values has no name.
    EXPECT_EQ(Text(s.ValueText(1)), "");
    EXPECT_EQ(Text(s.Value(CStringDyn("Audience"))), "");
    EXPECT_EQ(Text(s.Value(CStringDyn("Nothing"))), "");

    struct Step {
        const char* option;
        const char* value;
        int32_t i, j; // used when option is null
        int32_t checked;
        uint16_t index;
    } steps[] = {
        {"G\xE9nero del autor", "Femenino", 0, 0, 0, 1},
        {"G\xE9nero del autor", "Neutro", 0, 0, 0, 1}, // unknown value: no change
        {"Author Gender", "Male", 0, 0, 0, 1},         // English names in Spanish: no change
        {nullptr, nullptr, 0, 0, 0, 1},                // through the index
        {nullptr, nullptr, 1, 1, 1, 1},
        {nullptr, nullptr, 1, 2, 1, 1}, // j equal to the value count: no change
        {nullptr, nullptr, 3, 0, 1, 1},
        {nullptr, nullptr, 1, -1, 1, 1},
    };
    // Moves option 0 off its default of 0, so a step that should change nothing but resets the
    // value would be noticed.
    s.SetValueIndex(0, 1);
    for (const Step& st : steps) {
        // Rows with an option name go through SetValueByName and others through SetValueIndex. A
        // row with no name and both indexes 0 makes no call and only checks the value left by the
        // earlier steps.
        if (st.option)
            s.SetValueByName(CStringDyn(st.option), CStringDyn(st.value));
        else if (st.i != 0 || st.j != 0)
            s.SetValueIndex(st.i, st.j);
        EXPECT_EQ(s.ValueIndex(st.checked), st.index);
    }
    // Later steps did not undo the accepted ones: option 0 is still at 1, and option 1 went from 2
    // to 1.
    EXPECT_EQ(Text(s.Value(CStringDyn("Author Gender"))), "Female");
    EXPECT_EQ(Text(s.Value(CStringDyn("Audience"))), "Technical");
    // Setting by name follows the current language, so the English names are accepted only after
    // this switch. The option then goes from its default of 1 to 0.
    s.SetLanguage(1000);
    s.SetValueByName(CStringDyn("Unfound Word Marker"), CStringDyn("None"));
    EXPECT_EQ(s.ValueIndex(2), 0);
    // Settings made by default know no file.
    COptionSettings empty;
    EXPECT_EQ(empty.ValueIndex(0), 0xFFFF);
    EXPECT_EQ(empty.File().OptionCount(), 0);
    // Assignment brings over the file as well as the chosen values, since the text could not be
    // found without the file.
    empty = s;
    EXPECT_EQ(Text(empty.Value(CStringDyn("Audience"))), "Technical");
}

TEST_F(OptionFileTest, DamagedFilesFailWithStatus) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> lines;
        uint16_t status;
        int32_t options;
    } cases[] = {
        {"header only", {"OptionFile", "1", "2", "end"}, 0, 0},
        {"wrong first line", {"optionfile", "1", "2", "end"}, 1, 0},
        {"keyword in another case", {"OptionFile", "1", "2", "OptionDescription:", "end"}, 1, 0},
        {"no end", {"OptionFile", "1", "2"}, 1, 0},
        {"missing close",
         {"OptionFile", "1", "2", "optionDescription:", "optionName:", "{", "A", "1000"},
         1,
         0},
        {"no open",
         {"OptionFile", "1", "2", "optionDescription:", "optionName:", "A", "1000", "}"},
         1,
         0},
        {"close where an id is expected",
         {"OptionFile", "1", "2", "optionDescription:", "optionName:", "{", "A", "}", "}",
          "optionValues:", "end", "defaultIndex:", "0", "end"},
         0,
         1},
        {"good option, then a bad one",
         {"OptionFile",
          "1",
          "2",
          "optionDescription:",
          "optionName:",
          "{",
          "A",
          "1000",
          "}",
          "optionValues:",
          "group",
          "{",
          "v",
          "1000",
          "}",
          "end",
          "defaultIndex:",
          "0",
          "optionDescription:",
          "optionName:",
          "{",
          "B",
          "1000",
          "}",
          "optionValues:",
          "grup"},
         1,
         1},
    };
    // Options completed before an error are kept: the last case fails at "grup" with status 1 but
    // still reports one option. Callers therefore cannot take a nonzero count as proof of success.
    // In the case with two closing braces, the first is taken as the id and the second ends the
    // block.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COptionFileHandle file;
        // Each case overwrites the same file name, so a new Open has to read the new contents.
        file.Open(Write("case.bop", c.lines));
        EXPECT_EQ(file.Status(), c.status);
        EXPECT_EQ(file.OptionCount(), c.options);
    }
    COptionFileHandle missing;
    missing.Open(CStringDyn("missing.bop"));
    // A file that cannot be found has its own status, different from the 1 given for bad contents.
    EXPECT_EQ(missing.Status(), qzstatus::kNoMemory);
    EXPECT_EQ(missing.OptionCount(), 0);
    // A handle that was never opened answers too, but with a cleared flag, unlike an index out of
    // range in a loaded file.
    EXPECT_FALSE(COptionFileHandle().OptionFlag(0));
    EXPECT_EQ(COptionFileHandle().Defaults().GetCount(), 0u);
}

// A line longer than the program's strings hold (an edited or damaged
// file) comes in pieces, never past that limit: the file loads, and no
// name is longer than a piece.
TEST_F(OptionFileTest, OverlongLinesLoadInPieces) {
    // The lengths lie just under one piece, near and just over the string limit, and far beyond
    // it.
    for (const size_t length : {size_t(CTextReader::kLinePiece) - 1, size_t(CStringDyn::MaxLength) - 20,
                                size_t(CStringDyn::MaxLength) + 1, size_t(200000)}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        COptionFileHandle file;
        file.Open(Write("long.bop", {"OptionFile", "1", "2", "optionDescription:", "optionName:", "{",
                                     name.c_str(), "1000", "}", "optionValues:", "group", "{", "v", "1000",
                                     "}", "end", "defaultIndex:", "0", "end"}));
        EXPECT_EQ(file.Status(), 0);
        ASSERT_EQ(file.OptionCount(), 1);
        // The name is compared with the piece size, not with the length written, because a long
        // line is not put back together.
        EXPECT_LE(file.OptionName(0, 1000).Length(), CTextReader::kLinePiece);
    }
}

TEST_F(OptionFileTest, ABlockHoldsAtMost499Pairs) {
    for (int pairs : {499, 500}) {
        SCOPED_TRACE(pairs);
        std::string path = dir_ + "/big.bop";
        {
            // The inner scope closes the stream, so all the data is on disk before the file is
            // opened for reading.
            std::ofstream out(path, std::ios::binary);
            out << "OptionFile\r\n1\r\n2\r\noptionDescription:\r\noptionName:\r\n{\r\n";
            // Each pass writes one pair, a name line and an id line. 499 pairs load, and one more
            // gives status 1.
            for (int i = 0; i < pairs; ++i)
                out << "name " << i << "\r\n1000\r\n";
            out << "}\r\noptionValues:\r\nend\r\ndefaultIndex:\r\n0\r\nend\r\n";
        }
        COptionFileHandle file;
        file.Open(CStringDyn("big.bop"));
        EXPECT_EQ(file.Status(), pairs == 499 ? 0 : 1);
    }
}

TEST_F(OptionFileTest, FoundInTheSharedFolderAndSharedBetweenHandles) {
    fs::create_directory(fs::path(dir_) / "shared");
    // The file is moved, not copied, so opening it by its bare name can succeed only through the
    // shared folder.
    fs::rename(fs::path(dir_) / "ES.bop", fs::path(dir_) / "shared" / "ES.bop");
    SetSharedDir(CStringDyn((dir_ + "/shared").c_str()));
    COptionFileHandle a;
    a.Open(CStringDyn("ES.bop"));
    ASSERT_EQ(a.Status(), 0);
    COptionFileHandle b = a;
    // Resetting the first handle must not release the data, because the copy still uses it.
    a = COptionFileHandle();
    EXPECT_EQ(a.OptionCount(), 0);
    EXPECT_EQ(b.OptionCount(), 3);
    EXPECT_EQ(Text(b.OptionName(2, 1000)), "Unfound Word Marker");
}

} // namespace
