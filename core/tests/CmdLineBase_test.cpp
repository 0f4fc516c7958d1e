/*
 * Checks the base command-line reader: how argument parsing is handed to derived classes, how
 * entries are stored under one-byte keys, and how the program's folder is taken from its path. A
 * caller passes an index by reference and calls ParseArg again while it returns true, so a reader
 * has to advance the index for each argument it accepts.
 */
#include "core/CmdLineBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string S(const CStringDyn& s) {
    return std::string(s.Data(), s.Length());
}

// A reader that keeps the arguments beginning with "-" and refuses the rest.
class CSwitchReader : public CCmdLineBase {
public:
    bool ParseArg(int argc, const char* const* argv, int& index) override {
        // The range test must come first, as argv[index] may not be read past the end. A refusal
        // leaves the index where it was.
        if (index >= argc || argv[index][0] != '-') return false;
        SetEntry(m_entries.GetCount(), CStringDyn(argv[index++]));
        return true;
    }
};

TEST(CmdLineBaseTest, BaseAcceptsAndTakesNothingWhileDerivedReadersTakeTheirs) {
    const char* argv[] = {"prog", "-a", "-b", "doc"};
    CCmdLineBase base;
    int index = 1;
    // The base returns true without moving the index, so the loop used below would never end with
    // it.
    EXPECT_TRUE(base.ParseArg(4, argv, index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(base.Flag(), 0);
    EXPECT_EQ(base.Entries().GetCount(), 0u);

    CSwitchReader reader;
    CCmdLineBase& asBase = reader;
    // Takes "-a" and "-b" and stops at "doc", leaving the index at 3.
    while (asBase.ParseArg(4, argv, index)) {
    }
    EXPECT_EQ(index, 3);
    ASSERT_EQ(reader.Entries().GetCount(), 2u);
    EXPECT_EQ(S(reader.Entry(1)), "-b");
}

TEST(CmdLineBaseTest, EntriesAreKeyedByTheLowByteAndReadEmptyWhenAbsent) {
    CCmdLineBase line;
    EXPECT_FALSE(line.HasEntry(3));
    EXPECT_EQ(S(line.Entry(3)), "");

    line.SetEntry(5, CStringDyn("dir"));
    EXPECT_EQ(line.Entries().GetCount(), 6u); // grown to the key
    EXPECT_TRUE(line.HasEntry(5));
    EXPECT_FALSE(line.HasEntry(4)); // skipped over: there, but empty
    // 256 + 5 = 261 has the low byte 5, so this reads the same entry.
    EXPECT_EQ(S(line.Entry(256 + 5)), "dir");

    line.SetEntry(256 + 7, CStringDyn("x"));
    EXPECT_EQ(S(line.Entry(7)), "x");

    line.SetFlagEntry(1, true);
    EXPECT_EQ(S(line.Entry(1)), "T");
    // False is stored as empty text, which HasEntry reports as absent.
    line.SetFlagEntry(1, false);
    EXPECT_FALSE(line.HasEntry(1));
    EXPECT_EQ(line.TakeFlag(), 0);
}

TEST(CmdLineBaseTest, ProgramFolderIsTheDirectoryPartWithASeparator) {
    const std::string cwd = std::filesystem::current_path().string();
    // 602 characters, or 603 with the closing separator.
    const std::string longDir = "/" + std::string(300, 'd') + "/" + std::string(300, 'e');
    struct Case {
        std::string path;
        std::string folder;
    } cases[] = {
        {"/opt/qz/program", "/opt/qz/"},       {"/program", "/"}, {"program", cwd + "/"}, {"", ""},
        {longDir + "/program", longDir + "/"}, // no cut at 255 characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(CCmdLineBase::ProgramDirOf(CStringDyn(c.path.c_str()))), c.folder) << c.path;
}

} // namespace
