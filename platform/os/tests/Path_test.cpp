#include "platform/os/Path.h"

#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qztest::ScratchDir;

TEST(PathTest, BackslashesBecomeSlashes) {
    EXPECT_EQ(os::NativeSeparators("a\\b/c\\"), "a/b/c/");
    EXPECT_EQ(os::NativeSeparators("plain"), "plain");
}

class ResolveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("Data/SubFolder/File.TXT", "x");
        dir.Write("Data/lower.bin", "y");
    }
    ScratchDir dir;
};

TEST_F(ResolveTest, FindsEachComponentInAnyCase) {
    struct Case {
        std::string asked;    // relative to the scratch folder, as the program builds it
        std::string expected; // relative to the scratch folder, as it is on disk
    } cases[] = {
        {"Data/SubFolder/File.TXT", "Data/SubFolder/File.TXT"},
        {"data\\subfolder\\file.txt", "Data/SubFolder/File.TXT"},
        {"DATA/LOWER.BIN", "Data/lower.bin"},
        // A missing leaf keeps its spelling under the resolved folders.
        {"DATA\\SUBFOLDER\\New.Txt", "Data/SubFolder/New.Txt"},
        // Below a missing folder nothing is changed.
        {"data/Missing/file.txt", "Data/Missing/file.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(os::ResolvePath(dir.Path() + "\\" + c.asked), dir / c.expected);
    }
}

TEST_F(ResolveTest, KeepsRealFolderNamesAndTrailingSeparator) {
    EXPECT_EQ(os::ResolvePath(dir.Path() + "/DATA/"), dir / "Data/");
    EXPECT_EQ(os::ResolvePath(""), "");
}

TEST(ProgramDirTest, IsTheFolderOfTheRunningProgram) {
    std::string d = os::ProgramDir();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0], '/');
    EXPECT_NE(d.back(), '/');
    // The program file itself lies in that folder.
    const std::string path = os::ProgramPath();
    EXPECT_EQ(path.substr(0, d.size() + 1), d + "/");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

} // namespace
