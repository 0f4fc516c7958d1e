// The loader of the conversion library: where it loads the library from,
// what it answers when the library is missing or wrong, and the paths it
// refuses.
#include "documents/MdfConvertFile.h"

#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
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

// A path that does not fit is refused; the conversion never works on a cut
// path, which would name another file.
TEST_F(MdfConvertFileTest, RefusesPathsLongerThanTheLimit) {
    SetMdfConvertLibraryForTest(kLibrary);
    const std::string base = m_dir.Path() + "/";
    ASSERT_LT(base.size() + 8, kMdfMaxPath);
    // Names whose full path is exactly the limit, and one character more.
    const std::string fits = base + std::string(kMdfMaxPath - base.size() - 4, 'a') + ".txt";
    const std::string tooLong = base + std::string(kMdfMaxPath - base.size() - 3, 'a') + ".txt";
    ASSERT_EQ(fits.size(), kMdfMaxPath);
    ASSERT_EQ(tooLong.size(), kMdfMaxPath + 1);
    const std::string cutDst = tooLong.substr(0, kMdfMaxPath);
    const std::string src = m_dir.Write("in.txt", "Hello.\n");

    struct Case {
        const char* what;
        std::string source;
        std::string dest;
        int32_t code;
    } cases[] = {
        {"long destination", src, tooLong, MDF_ERRORCREATINGOUTPUTFILE},
        {"long source", tooLong, m_dir / "out.mdf", MDF_INPUTFILEOPENERROR},
        {"empty source", "", m_dir / "out.mdf", MDF_INPUTFILEOPENERROR},
        {"empty destination", src, "", MDF_ERRORCREATINGOUTPUTFILE},
    };
    m_dir.Write(tooLong.substr(base.size()), "Long source.\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MdfConvertFile(c.source.c_str(), c.dest.c_str()), c.code);
        EXPECT_TRUE(ScratchDir::Read(cutDst).empty());
        EXPECT_TRUE(ScratchDir::Read(m_dir / "out.mdf").empty());
    }
    EXPECT_EQ(MdfConvertFile(nullptr, fits.c_str()), MDF_INPUTFILEOPENERROR);
    EXPECT_EQ(MdfConvertFile(src.c_str(), nullptr), MDF_ERRORCREATINGOUTPUTFILE);

    EXPECT_EQ(MdfConvertFile(CStringDyn(tooLong.c_str()), CStringDyn((m_dir / "out.mdf").c_str())),
              MDF_INPUTFILEOPENERROR);

    // At the limit the path is taken as it is.
    EXPECT_EQ(MdfConvertFile(src.c_str(), (fits.substr(0, fits.size() - 4) + ".mdf").c_str()), MDF_OK);
}

}  // namespace
