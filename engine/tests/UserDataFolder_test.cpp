// A program folder that is not the user's to write (a read-only or
// system-wide install): the user's new local dictionaries go to the user's
// data folder ($XDG_DATA_HOME), nothing is written into the program
// folder, and the dictionaries made before, in either place, are found.
#include "engine/tests/ProgramCopy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/LexiconDirectory.h"
#include "engine/tests/EngineProgramFixture.h"
#include "platform/os/UserFolders.h"

using namespace qztest;

namespace {

namespace fs = std::filesystem;

class UserDataFolderTest : public ProgramCopyTest {
protected:
    void SetUp() override {
        ProgramCopyTest::SetUp();
        setenv("XDG_DATA_HOME", UserData().c_str(), 1);
    }
    void TearDown() override {
        fs::permissions(Program(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
        unsetenv("XDG_DATA_HOME");
        ProgramCopyTest::TearDown();
    }
    std::string UserData() const { return (fs::path(m_dir.Path()) / "xdg-data").string(); }
    fs::path UserFolder() const { return fs::path(UserData()) / "zentrivox"; }
    void MakeProgramReadOnly() {
        fs::permissions(Program(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    // The names of the session's dictionaries.
    static std::set<std::string> Dictionaries(CLoadingEngine& engine, int32_t session) {
        std::set<std::string> names;
        for (int32_t i = 0; i < engine.DictionaryCount(session); ++i) {
            const CStringDyn name = engine.DictionaryInfo(session, i).text1;
            names.emplace(name.c_str(), name.Length());
        }
        return names;
    }
    // Makes a local user dictionary in a freshly loaded engine; answers the
    // engine's status.
    int32_t MakeLocal(const char* name) {
        CLoadingEngine engine;
        Load(engine);
        const int32_t s = SessionOn(engine, kEnglishId, kSpanishId);
        EXPECT_GE(s, 0);
        return engine.OpenUserDictionary(s, W(name), 0, W("Mine"));
    }
    static std::set<std::string> FilesIn(const fs::path& folder) {
        std::set<std::string> files;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder, ignored))
            files.insert(entry.path().filename().string());
        return files;
    }
};

TEST_F(UserDataFolderTest, NewLocalDictionariesGoToTheUsersDataFolderAndAllAreFound) {
    // Writable, the program folder takes the dictionary, and nothing is made
    // in the user's folders.
    ASSERT_EQ(MakeLocal("before"), 0);
    EXPECT_TRUE(fs::exists(Program() / "ESbefore.CDS"));
    EXPECT_FALSE(fs::exists(UserFolder()));

    MakeProgramReadOnly();
    const std::set<std::string> programFiles = FilesIn(Program());
    ASSERT_EQ(MakeLocal("after"), 0);
    EXPECT_TRUE(fs::exists(UserFolder() / "ESafter.CDS"));
    EXPECT_EQ(FilesIn(Program()), programFiles) << "nothing written into the program folder";
    // The folder made for the user is the user's alone.
    struct stat st {};
    ASSERT_EQ(::stat(UserFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A new start finds both, and the general dictionary as before.
    CLoadingEngine engine;
    Load(engine);
    const int32_t s = SessionOn(engine, kEnglishId, kSpanishId);
    ASSERT_GE(s, 0);
    std::set<std::string> found;
    for (const std::string& name : Dictionaries(engine, s)) {
        if (name.find("before") != std::string::npos) found.insert("before");
        if (name.find("after") != std::string::npos) found.insert("after");
    }
    EXPECT_EQ(found, (std::set<std::string>{"before", "after"}));
    EXPECT_GE(engine.DictionaryCount(s), 3);
}

// The user's folders by the XDG rules: the variable when it names an
// absolute folder, else the home folder's; whether a folder may take files.
TEST_F(UserDataFolderTest, TheUsersFoldersFollowTheXdgRules) {
    const std::string home = (fs::path(m_dir.Path()) / "home").string();
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    struct Case {
        const char* data;
        const char* config;
        std::string wantData, wantConfig;
    } const cases[] = {
        {"/xdg/data", "/xdg/config/", "/xdg/data/zentrivox", "/xdg/config/zentrivox"},
        {"relative/data", "", home + "/.local/share/zentrivox", home + "/.config/zentrivox"},
    };
    for (const Case& c : cases) {
        setenv("XDG_DATA_HOME", c.data, 1);
        setenv("XDG_CONFIG_HOME", c.config, 1);
        EXPECT_EQ(os::UserFolder(os::EUserFolder::kData), c.wantData) << c.data;
        EXPECT_EQ(os::UserFolder(os::EUserFolder::kConfig), c.wantConfig) << c.config;
    }
    unsetenv("XDG_CONFIG_HOME");
    setenv("XDG_DATA_HOME", UserData().c_str(), 1);
    if (keptHome.empty())
        unsetenv("HOME");
    else
        setenv("HOME", keptHome.c_str(), 1);

    EXPECT_TRUE(os::FolderWritable(Program().string()));
    EXPECT_EQ(os::UserFilesFolder(Program().string(), os::EUserFolder::kData), Program().string());
    MakeProgramReadOnly();
    EXPECT_FALSE(os::FolderWritable(Program().string()));
    EXPECT_FALSE(os::FolderWritable((Program() / "missing").string()));
    EXPECT_EQ(os::UserFilesFolder(Program().string(), os::EUserFolder::kData), UserFolder().string());
    EXPECT_TRUE(fs::is_directory(UserFolder()));
}

} // namespace
