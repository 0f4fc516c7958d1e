/*
 * Checks the lookup of values in the settings file, through the optional result and through the
 * caller's buffer, and the choice of the file's path. The fixture names a file in a fresh folder
 * through QZ_REGISTRY_FILE, and a test fills it with Write before asking. The file does not exist
 * until then, which the test for a missing file relies on.
 */
#include "platform/os/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the object and restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        // Copied, because the pointer from getenv may go stale once the variable is changed.
        if (had_) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Objects for the same variable must end in reverse order of their making, as nested scopes
    // do; otherwise an older value would be put back last.
    ~ScopedEnv() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qz_registry_XXXXXX";
        // mkdtemp writes the real name over the X's, so the template has to be a writable array.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        file_ = dir_ / "settings.txt";
        env_ = std::make_unique<ScopedEnv>("QZ_REGISTRY_FILE", file_.c_str());
    }
    // Runs even when SetUp failed; env_ and dir_ are then still empty and both steps do nothing.
    void TearDown() override {
        env_.reset();
        fs::remove_all(dir_);
    }
    // Replaces the whole file. The stream closes on return, so the text is on disk before the next
    // query.
    void Write(const std::string& text) {
        std::ofstream out(file_, std::ios::binary);
        out << text;
    }
    fs::path dir_, file_;
    std::unique_ptr<ScopedEnv> env_;
};

TEST_F(RegistryTest, FindsValuesByKeyPath) {
    Write("# settings of the engine\r\n"
          "VAZOR\\Servers\\Main/Engine\\SharedPath = /srv/shared/\r\n"
          "  vazor\\servers\\main/engine\\DictionaryOrder=user,main  \n"
          "VAZOR\\Servers\\Other\\SharedPath = elsewhere\n"
          "line without separator\n"
          "VAZOR\\Servers\\Main/Engine\\Empty =\n");
    // Case does not matter, but the slash in "Main/Engine" is part of a name: asking with a
    // backslash in its place finds nothing. A key with an empty value is found, unlike a missing
    // one.
    struct Case {
        const char* path;
        bool found;
        const char* value;
    } cases[] = {
        {"VAZOR\\Servers\\Main/Engine\\SharedPath", true, "/srv/shared/"},
        {"VAZOR\\SERVERS\\MAIN/ENGINE\\SHAREDPATH", true, "/srv/shared/"},
        {"VAZOR\\Servers\\Main/Engine\\DictionaryOrder", true, "user,main"},
        {"VAZOR\\Servers\\Other\\SharedPath", true, "elsewhere"},
        {"VAZOR\\Servers\\Main/Engine\\Empty", true, ""},
        {"VAZOR\\Servers\\Main\\Engine\\SharedPath", false, ""},
        {"VAZOR\\Servers\\Main/Engine", false, ""},
        {"VAZOR\\Servers\\Main/Engine\\Missing", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto v = os::RegistryQueryValue(c.path);
        EXPECT_EQ(v.has_value(), c.found);
        if (v) {
            EXPECT_EQ(*v, c.value);
        }
    }
}

TEST_F(RegistryTest, MissingFileReadsAsMissingKey) {
    EXPECT_FALSE(os::RegistryQueryValue("VAZOR\\Servers\\X\\SharedPath").has_value());
    char buf[16] = "junk";
    long size = sizeof buf;
    EXPECT_EQ(os::RegistryQueryValue("VAZOR\\Servers\\X\\SharedPath", buf, &size), 2);
}

TEST_F(RegistryTest, BufferedQueryRefusesValuesThatDoNotFit) {
    std::string longValue(300, 'x');
    Write("A\\B = " + longValue + "\nA\\C = abc\n");
    char buf[256];
    long size = sizeof buf;
    EXPECT_EQ(os::RegistryQueryValue("A\\B", buf, &size), 234);
    // The size needed comes back, 300 characters and the NUL, and the buffer holds an empty text
    // instead of a cut value.
    EXPECT_EQ(size, 301);
    EXPECT_EQ(buf[0], 0);
    // The size goes in as the room and comes out as the length, so it is set anew before each
    // call. Left at 301, it would promise more than the 256 bytes there are.
    size = sizeof buf;
    ASSERT_EQ(os::RegistryQueryValue("A\\C", buf, &size), 0);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(size, 4);
    // A value of exactly the buffer's size less the NUL still fits.
    Write("A\\D = " + std::string(255, 'y') + "\n");
    size = sizeof buf;
    EXPECT_EQ(os::RegistryQueryValue("A\\D", buf, &size), 0);
    EXPECT_EQ(std::string(buf), std::string(255, 'y'));
}

TEST(RegistryPathTest, FollowsTheConfigurationFolder) {
    // The override wins over the other variables, as the end of the test shows, so it has to be
    // unset first.
    ScopedEnv over("QZ_REGISTRY_FILE", nullptr);
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg/home");
        EXPECT_EQ(os::RegistryFilePath(), "/cfg/home/zentrivox/registry");
    }
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", "/home/u");
        EXPECT_EQ(os::RegistryFilePath(), "/home/u/.config/zentrivox/registry");
    }
    {
        // A relative XDG_CONFIG_HOME is invalid and ignored.
        ScopedEnv xdg("XDG_CONFIG_HOME", "rel");
        ScopedEnv home("HOME", "/home/v");
        EXPECT_EQ(os::RegistryFilePath(), "/home/v/.config/zentrivox/registry");
    }
    ScopedEnv set("QZ_REGISTRY_FILE", "/x/y");
    EXPECT_EQ(os::RegistryFilePath(), "/x/y");
}

} // namespace
