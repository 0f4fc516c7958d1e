// The loader of the conversion library: where it loads the library from,
// what it answers when the library is missing or wrong, and the paths it
// takes and refuses.
#include "documents/MdfConvertFile.h"

#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <dlfcn.h>
#include <string>

namespace {

using qztest::ScratchDir;

const std::string kLibrary = std::string(QZ_PROGRAM_DIR) + "/" + kMdfConvertLibrary;

// The C library the test runs on: loadable, but without MDFConvert.
std::string LibraryWithoutEntryPoint() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&strlen), &info) == 0 || !info.dli_fname) return {};
    return info.dli_fname;
}

class MdfConvertFileTest : public ::testing::Test {
protected:
    void TearDown() override { SetMdfConvertLibraryForTest(""); }
    ScratchDir m_dir;
};

TEST_F(MdfConvertFileTest, MissingOrWrongLibraryTouchesNeitherFile) {
    const std::string src = m_dir.Write("in.txt", "Hello.\n");
    const std::string dst = m_dir.Write("out.mdf", "old content");
    struct Case {
        const char* what;
        std::string library;
        int32_t code;
    } cases[] = {
        // The test program's own folder holds no library; the one the build
        // put elsewhere is not searched for.
        {"program folder without the library", "", MDF_ERRORLOADINGDLL},
        {"missing file", m_dir / "libmdfslt.so", MDF_ERRORLOADINGDLL},
        {"relative name", kMdfConvertLibrary, MDF_ERRORLOADINGDLL},
        {"not a library", src, MDF_ERRORLOADINGDLL},
        {"no entry point", LibraryWithoutEntryPoint(), MDF_INCORRECTDLLLOADED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetMdfConvertLibraryForTest(c.library);
        EXPECT_EQ(MdfConvertFile(src.c_str(), dst.c_str()), c.code);
        EXPECT_EQ(ScratchDir::Read(src), "Hello.\n");
        EXPECT_EQ(ScratchDir::Read(dst), "old content");
    }
}

TEST_F(MdfConvertFileTest, LoadsTheLibraryOfTheProgramFolder) {
    SetMdfConvertLibraryForTest(kLibrary);
    const std::string src = m_dir.Write("in.txt", "Hello.\n");
    const std::string dst = m_dir / "out.mdf";
    EXPECT_EQ(MdfConvertFile(CStringDyn(src.c_str()), CStringDyn(dst.c_str())), MDF_OK);
    EXPECT_EQ(ScratchDir::Read(dst).rfind("<dx0s\"MDF file\">", 0), 0u);
}

// Paths of any length the system takes are converted as they are: a long
// folder, a long name (whose new file beside it would be longer than the
// system takes a name), and both ways through MDF. A path the system
// refuses is said to be too long, never cut: a cut path would name
// another file.
TEST_F(MdfConvertFileTest, TakesLongPathsWholeAndNeverCutsThem) {
    SetMdfConvertLibraryForTest(kLibrary);
    // A folder whose path is 200 characters with the file in it.
    std::string folder = m_dir.Path();
    const std::string file = "/document.txt";
    while (folder.size() + 1 + file.size() < 200)
        folder += "/" + std::string(std::min<size_t>(40, 200 - folder.size() - 1 - file.size()), 'f');
    while (folder.size() + file.size() < 200) folder += 'g';
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string src = folder + file;
    ASSERT_EQ(src.size(), 200u);
    {
        std::ofstream(src, std::ios::binary) << "Hello.\n";
    }
    const std::string mdf = folder + "/document.mdf";
    const std::string longName = folder + "/" + std::string(250, 'n') + ".rtf";
    EXPECT_EQ(MdfConvertFile(src.c_str(), mdf.c_str()), MDF_OK);
    EXPECT_EQ(MdfConvertFile(CStringDyn(mdf.c_str()), CStringDyn(longName.c_str())), MDF_OK);
    EXPECT_NE(ScratchDir::Read(longName).find("Hello."), std::string::npos);
    // Nothing else is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);

    const std::string tooLongName = folder + "/" + std::string(256, 'x') + ".txt";
    const std::string cut = tooLongName.substr(0, folder.size() + 1 + 255);
    struct Case {
        const char* what;
        std::string source;
        std::string dest;
        int32_t code;
    } cases[] = {
        {"name too long for the system (destination)", mdf, tooLongName, MDF_STG_E_INVALIDNAME},
        {"name too long for the system (source)", tooLongName, mdf + "2", MDF_STG_E_INVALIDNAME},
        {"path too long for the system", src, folder + std::string(5000, '/') + "x.mdf", MDF_STG_E_INVALIDNAME},
        {"empty source", "", mdf + "2", MDF_INPUTFILEOPENERROR},
        {"empty destination", src, "", MDF_ERRORCREATINGOUTPUTFILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MdfConvertFile(c.source.c_str(), c.dest.c_str()), c.code);
        EXPECT_FALSE(std::filesystem::exists(cut));
        EXPECT_FALSE(std::filesystem::exists(mdf + "2"));
    }
    EXPECT_EQ(MdfConvertFile(nullptr, mdf.c_str()), MDF_INPUTFILEOPENERROR);
    EXPECT_EQ(MdfConvertFile(src.c_str(), nullptr), MDF_ERRORCREATINGOUTPUTFILE);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);
}

}  // namespace
