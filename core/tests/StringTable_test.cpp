/*
 * Covers the string table from both sides: the writer turns line-based source text into a file,
 * and the reader looks texts up in it by group and number. The fixture gives each test a scratch
 * folder as base folder and clears the archives, which belong to the process. Tests build a sample
 * file, write it there, sometimes alter its bytes, then load and look up. The order matters for
 * the cache tests, because texts are remembered after the first read while offsets are held for
 * one group at a time.
 */
#include "core/FileSystem.h"
#include "core/LexArchive.h"
#include "core/StringTable.h"
#include "core/StringTableWriter.h"

#include "core/tests/ArchiveWriter.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using qztest::ScratchDir;

std::string S(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

std::string Bytes(const CStringTableWriter& w) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(w.Build(bytes, error)) << error;
    return std::string(bytes.begin(), bytes.end());
}

// Two groups: 1 holds texts 0, 1 and 3; 7 holds texts 0 and 2.
std::string SampleFile() {
    // A source line is group, number and text. The input is UTF-8 and is stored in the Windows
    // code table, so the bytes C3 B4 end up as the single byte F4. The numbers left out, 2 in
    // group 1 and 1 in group 7, are there to test unused slots.
    CStringTableWriter w;
    std::string error;
    EXPECT_TRUE(w.AddSource("# sample\n"
                            "1 0 Open\n"
                            "1 1 Save as\\n%\n"
                            "\n"
                            "1 3 c\xC3\xB4te\n"
                            "7 0 Seven\n"
                            "7 2 Tab\\there\n",
                            "sample.txt", error))
        << error;
    return Bytes(w);
}

class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Archives and the shared folder are process-wide settings, so they are reset both here
        // and in TearDown; otherwise a file could be found through what another test had set.
        RemoveAllArchives();
        InitFileSystem(dir.Path().c_str());
        SetSharedDir((dir / "shared").c_str());
    }
    void TearDown() override {
        RemoveAllArchives();
        SetSharedDir("");
    }
    // Stars stand for a failed lookup, which keeps it apart from a slot that exists but holds an
    // empty text.
    std::string Get(CStringTable& t, int32_t number, int32_t group) {
        CStringDyn text;
        return t.Lookup(number, group, text) ? S(text) : "***";
    }
    ScratchDir dir;
};

TEST_F(StringTableTest, TextsComeByGroupAndNumber) {
    dir.Write("KELDA.MNU", SampleFile());
    CStringTable t;
    // The name is given in small letters although the file on disk has capitals: the lookup of
    // names ignores case.
    ASSERT_TRUE(t.Load("kelda.mnu"));
    // One more than the highest number in use, 3, since numbers start at 0.
    EXPECT_EQ(t.SlotCount(), 4);
    // An unused number below the slot count succeeds with an empty text. A number outside the
    // slots, or a group the file does not have, fails; group 300 is also beyond what one byte can
    // hold.
    struct Case {
        int32_t number, group;
        std::string text;
    } cases[] = {
        {0, 1, "Open"},     {1, 1, "Save as\n%"},  {3, 1, "c\xF4te"}, {2, 1, ""},
        {0, 7, "Seven"},    {2, 7, "Tab\there"},   {1, 7, ""},
        {4, 1, "***"}, // the slot count is 4
        {-1, 1, "***"},     {0, 2, "***"},         {0, 0, "***"},     {0, 300, "***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.number));
        EXPECT_EQ(Get(t, c.number, c.group), c.text);
    }
}

TEST_F(StringTableTest, TheProcessTableAnswersStarsWhenItCannot) {
    CStringTable fresh;
    CStringDyn text;
    EXPECT_FALSE(fresh.Lookup(0, 1, text)); // nothing loaded: no slots
    EXPECT_FALSE(ResourceStringTable().Load("missing.mnu"));
    EXPECT_EQ(S(GetResourceString(0, 1)), "***");
    dir.Write("KELDA.MNU", SampleFile());
    ASSERT_TRUE(ResourceStringTable().Load("KELDA.MNU"));
    EXPECT_EQ(S(GetResourceString(0, 7)), "Seven");
    EXPECT_EQ(S(GetResourceString(9, 7)), "***");
    // This table belongs to the process and outlives the test, so the scratch file must not stay
    // open in it.
    ResourceStringTable().Close();
}

TEST_F(StringTableTest, TextsAreReadOnceAndTablesPerGroupChange) {
    std::string file = SampleFile();
    dir.Write("KELDA.MNU", file);
    CStringTable t;
    ASSERT_TRUE(t.Load("KELDA.MNU"));
    EXPECT_EQ(Get(t, 0, 1), "Open"); // loads group 1's offsets

    // Point group 1's slots 1 and 2 at its text 0, on disk.
    const size_t table1 = file[2] | file[3] << 8;
    std::string patched = file;
    // Offsets take two bytes each, low byte first, so slot n lies at table1 + 2n: slot 1 at +2 and
    // slot 2 at +4.
    patched[table1 + 2] = patched[table1 + 4] = file[table1];
    patched[table1 + 3] = patched[table1 + 5] = file[table1 + 1];
    // And change text 0 itself: the cached copy must stay.
    size_t open = patched.find("Open");
    // The new word has the same length, so no other text moves and the offsets still fit.
    patched.replace(open, 4, "Shut");
    dir.Write("KELDA.MNU", patched);

    EXPECT_EQ(Get(t, 0, 1), "Open");      // from the cache
    EXPECT_EQ(Get(t, 1, 1), "Save as\n%"); // the loaded offsets still hold
    // Reading group 7 replaces the offsets held for group 1, which is what lets the next line see
    // the patched ones.
    EXPECT_EQ(Get(t, 0, 7), "Seven");      // another group: its offsets are read
    // Slot 2 was unused before. It now points at text 0, whose bytes on disk read "Shut"; the
    // cached "Open" belongs to slot 0 and is not used.
    EXPECT_EQ(Get(t, 2, 1), "Shut");       // back to group 1: offsets read anew
}

TEST_F(StringTableTest, ReopensReadOnlyWhereItFirstFoundTheFile) {
    struct Case {
        std::string what;
        std::string name;       // where the file lies, relative to the base folder
        bool inArchive;
    } cases[] = {
        {"shared folder", "shared/KELDA.MNU", false},
        {"archive in the base folder", "res.lex", true},
        {"write-protected base folder file", "KELDA.MNU", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveAllArchives();
        std::string full = c.inArchive
                               ? dir.Write(c.name, qztest::BuildArchive({{"KELDA.MNU", SampleFile()}}))
                               : dir.Write(c.name, SampleFile());
        // Takes away write permission, so the table has to manage with read access.
        chmod(full.c_str(), 0444);
        if (c.inArchive) {
            ASSERT_TRUE(AddArchive(c.name.c_str()));
        }
        CStringTable t;
        ASSERT_TRUE(t.Load("KELDA.MNU"));
        // After Close the lookup has to open the file again by itself, from the place where Load
        // found it.
        t.Close(); // as when the file had to be given back
        EXPECT_EQ(Get(t, 3, 1), "c\xF4te");
        // Removed so that the next case can't be answered by this case's file.
        std::remove(full.c_str());
    }
}

TEST_F(StringTableTest, DamagedFilesGiveStars) {
    const std::string good = SampleFile();
    const size_t table1 = good[2] | good[3] << 8;
    std::string zeroGroup = good; // group 1's position 0: no texts
    zeroGroup[2] = zeroGroup[3] = 0;
    std::string farText = good; // text 0 of group 1 far past the end
    // With the byte below this makes the offset 0xFFF0, or 65520, far beyond the small sample.
    farText[table1] = '\xF0';
    farText[table1 + 1] = '\xFF';
    std::string farTable = good; // group 1's offsets past the end
    farTable[2] = '\xF0';
    farTable[3] = '\xFF';
    struct Case {
        std::string what;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"group at position 0", zeroGroup, true},
        {"text offset past the end", farText, false},
        // Checked when the file is loaded: a file cut short is refused.
        {"offset table past the end", farTable, false},
        {"records cut short", good.substr(0, 15), false},
        // A file of strings holds at least one group.
        {"first record ends the list", std::string(10, '\0'), false},
        {"first record ends the list of a whole file", std::string(1, '\x07') + std::string(1, '\0') + good.substr(2),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("BAD.MNU", c.bytes);
        CStringTable t;
        EXPECT_EQ(t.Load("BAD.MNU"), c.loads);
        // Holds for refused files and for the one that loads: a group at position 0 has no texts,
        // so its lookup fails too.
        EXPECT_EQ(Get(t, 0, 1), "***");
    }
}

TEST(StringTableWriterTest, SourcesAreCheckedLineByLine) {
    // Messages carry the source name and line number. A text may have up to 254 characters: 255 is
    // refused, 254 passes. Comments, blank lines and a carriage return at the line end are
    // accepted, and a letter outside the Windows code table is an error, not a replacement
    // character.
    struct Case {
        std::string source;
        bool ok;
        std::string errorPart;
    } cases[] = {
        {"1 0 fine\n# comment\n\n2 5 more\r\n", true, ""},
        {"1 0\n", false, "src:1:"},
        {"1 0 a\n1 0 b\n", false, "src:2: text 1 0 is given twice"},
        {"x 0 text\n", false, "expected"},
        {"1 -2 text\n", false, "expected"},
        {"0 1 text\n", false, "between 1 and 255"},
        {"256 1 text\n", false, "between 1 and 255"},
        {"1 1 bad \\q escape\n", false, "escape"},
        {"1 1 ends in \\\n", false, "escape"},
        {"1 1 \xCE\xA9mega\n", false, "Windows code table"},
        {"1 1 " + std::string(255, 'x') + "\n", false, "254"},
        {"1 1 " + std::string(254, 'x') + "\n", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.substr(0, 20));
        CStringTableWriter w;
        std::string error;
        EXPECT_EQ(w.AddSource(c.source, "src", error), c.ok);
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

TEST(StringTableWriterTest, RefusesGroupsBeyondTheFirst64K) {
    CStringTableWriter w;
    std::string error;
    // 40 groups of 10 texts with 200 characters are 80000 bytes, more than 64 KB (65536). Each Add
    // succeeds on its own; the limit shows up when Build lays out the file.
    for (int g = 1; g <= 40; ++g)
        for (int n = 0; n < 10; ++n) ASSERT_TRUE(w.Add(g, n, CStringDyn('x', 200), error));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(w.Build(bytes, error));
    EXPECT_NE(error.find("64 KB"), std::string::npos);
}

} // namespace
