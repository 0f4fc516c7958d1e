/*
 * Exercises the parsing of engine.cfg, the settings file that lies in the program's folder. The
 * tests write a file into a scratch folder, parse with the path of a program named "qz" there, and
 * compare the entries, the captured messages and the folders set up for the process. Entries
 * belong to one CEngineSettings object, while the base, app, data and local folders are shared by
 * the whole process and change only when a parse goes through. The last test reads the same
 * settings through the engine.
 */
#include "engine/EngineSettings.h"

#include "core/FileSystem.h"
#include "core/tests/CmdLineTestSupport.h"
#include "engine/TransEngine.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qztest::FolderOf;

std::string S(const CStringDyn& s) {
    return qztest::Text(s);
}

// Relative file and folder names in the settings are expected under the working folder, not under
// the program's folder.
std::string Cwd() {
    return fs::current_path().string() + "/";
}

const char* const kValidSwitches =
    "Valid switches are: \nDEVELOP, ADVANCED, TARPO, LOG, BACKGROUND, LOCALIZED, BTREE, LIVE, "
    "OSTRAVINE, AUTOMATION, EMBEDDING";

class EngineSettingsTest : public ::testing::Test {
protected:
    // The folder must end in a slash. Binary mode keeps the line ends as written, and the second
    // line proves that only the first is read: its unknown words would stop the parse, as in the
    // row "LOG other".
    void WriteConfig(const std::string& folder, const std::string& line) {
        std::ofstream(folder + "engine.cfg", std::ios::binary) << line << "\r\nSECOND LINE\r\n";
    }

    qztest::ScratchDir m_scratch;
    // Initialised from m_scratch, so it must stay declared after it.
    const std::string m_dir = m_scratch.Path() + "/";
    qztest::MessageCapture m_said;
};

TEST_F(EngineSettingsTest, WithoutConfigOnlyTheBuiltInWordAndTheProgramFolderAreSet) {
    CEngineSettings settings;
    EXPECT_TRUE(settings.Parse(CStringDyn((m_dir + "qz").c_str())));
    // Walking the key numbers makes a stray entry fail the test too, not just a wrong one.
    for (uint32_t key = 0; key < 20; ++key) {
        SCOPED_TRACE(key);
        if (key == CEngineSettings::kKeyOstravine)
            EXPECT_EQ(S(settings.Entry(key)), "T");
        else if (key == CEngineSettings::kKeyProgramDir || key == CEngineSettings::kKeyLocalDir)
            EXPECT_EQ(S(settings.Entry(key)), m_dir);
        else
            EXPECT_FALSE(settings.HasEntry(key));
    }
    EXPECT_EQ(settings.Flag(), 0);
    EXPECT_TRUE(m_said.Messages().empty());
    // Without switches the base, app and local folders fall back to the program's folder, while
    // the data folder stays empty.
    EXPECT_EQ(S(GetBaseDir()), m_dir);
    EXPECT_EQ(FolderOf(kDirApp), m_dir);
    EXPECT_EQ(FolderOf(kDirLocal), m_dir);
    EXPECT_EQ(FolderOf(kDirData), "");
}

// One first line of engine.cfg: what it leaves in the entries, what it says
// and whether the parse went through.
struct TConfigCase {
    const char* line;
    std::map<uint32_t, std::string> entries; // "~" stands for the test's folder
    std::vector<std::string> messages;
    bool parsed = true;
};

// Replaces each "~" by the folder, which ends in a slash: with "/tmp/t/", "~other/" becomes
// "/tmp/t/other/". The search restarts at the front after each replacement, so the folder itself
// must hold no "~".
std::string Expand(const std::string& text, const std::string& dir) {
    std::string out = text;
    for (size_t at; (at = out.find('~')) != std::string::npos;)
        out.replace(at, 1, dir);
    return out;
}

TEST_F(EngineSettingsTest, ConfigLinesFillTheirEntries) {
    const std::string cwd = Cwd();
    // Switch words match in either case, with or without a leading "/" or "-". A plain file name
    // is stored in capitals, but one given to /I keeps its case. An unknown long switch is
    // reported and also stored as a file name, whereas an unknown single letter is only reported.
    // -P fills key 13 as well, there with a closing slash; the stopped "-q rel" row leaves that
    // key without one.
    const TConfigCase cases[] = {
        {"log", {{3, "T"}}, {}},
        {"/LOG", {{3, "T"}}, {}},
        {"  -Log\t TARPO  ", {{3, "T"}, {2, "T"}}, {}},
        {"/I report.doc",
         {{16, cwd + "report.doc"}, {17, "ES"}},
         {"Missing language-specifier for /I switch. Defaulting to English->Spanish..."}},
        {"-i /data/report.doc fs live", {{16, "/data/report.doc"}, {17, "FS"}, {7, "T"}}, {}},
        {"/frobnicate",
         {{15, cwd + "FROBNICATE"}},
         {std::string("Unrecognized command line switch: 'FROBNICATE' !\n\n") + kValidSwitches}},
        {"first.doc develop", {{15, cwd + "FIRST.DOC"}, {0, "T"}}, {}},
        {"-P ~other", {{11, "~other"}, {13, "~other/"}}, {}},
        {"-Q ~local -D ~data -A ~app", {{13, "~local/"}, {12, "~data"}, {14, "~app"}}, {}},
        {"/Q", {}, {"Missing parameter for Q"}},
        {"/Z LOG", {{3, "T"}}, {"Unrecognized parameter: Z"}},
        // The second plain word stops the parse; key 13 keeps what it had.
        {"LOG other", {{3, "T"}, {13, ""}}, {}, false},
        {"-q rel second third", {{13, cwd + "rel"}}, {}, false},
    };
    for (const TConfigCase& c : cases) {
        SCOPED_TRACE(c.line);
        m_said.Clear();
        // The row's index names its folder, so each row has a program folder of its own to compare
        // with below.
        const std::string folder = m_dir + std::to_string(&c - cases) + "/";
        fs::create_directories(folder);
        WriteConfig(folder, Expand(c.line, m_dir));
        CEngineSettings settings;
        EXPECT_EQ(settings.Parse(CStringDyn((folder + "qz").c_str())), c.parsed);
        EXPECT_EQ(S(settings.Entry(CEngineSettings::kKeyOstravine)), "T");
        for (const auto& [key, value] : c.entries)
            EXPECT_EQ(S(settings.Entry(key)), Expand(value, m_dir)) << "key " << key;
        // Rows with -P list this key themselves; in the others it must be the folder the program
        // was started from.
        if (!c.entries.count(CEngineSettings::kKeyProgramDir)) {
            EXPECT_EQ(S(settings.Entry(CEngineSettings::kKeyProgramDir)), folder);
        }
        EXPECT_EQ(m_said.Messages(), c.messages);
    }
}

// A first line longer than the program's strings hold (an edited or damaged
// file) is read in pieces, never past that limit: its overlong word stops
// the parse as on the command line, and the program folder is still set.
TEST_F(EngineSettingsTest, AnOverlongLineStopsTheParseWithoutHarm) {
    // The word follows "log ", so the first line is 16 characters short of the limit, while in the
    // second the word alone is one past it.
    for (const size_t length :
         {size_t(CStringDyn::MaxLength) - 20, size_t(CStringDyn::MaxLength) + 1, size_t(200000)}) {
        SCOPED_TRACE(length);
        const std::string folder = m_dir + "long" + std::to_string(length) + "/";
        fs::create_directories(folder);
        WriteConfig(folder, "log " + std::string(length, 'x'));
        CEngineSettings settings;
        EXPECT_FALSE(settings.Parse(CStringDyn((folder + "qz").c_str())));
        EXPECT_EQ(S(settings.Entry(CEngineSettings::kKeyProgramDir)), folder);
    }
}

TEST_F(EngineSettingsTest, ParsedFoldersAreSetUpAndAStoppedParseLeavesThemAlone) {
    const std::string program = m_dir + "prog/";
    fs::create_directories(program);
    WriteConfig(program, "-P " + m_dir + "base -D " + m_dir + "data -Q " + m_dir + "local -A " +
                             m_dir + "app");
    CEngineSettings settings;
    // Must succeed, because the second half compares with the folders this parse sets up.
    ASSERT_TRUE(settings.Parse(CStringDyn((program + "qz").c_str())));
    EXPECT_EQ(S(GetBaseDir()), m_dir + "base/");
    EXPECT_EQ(FolderOf(kDirApp), m_dir + "app/");
    EXPECT_EQ(FolderOf(kDirData), m_dir + "data/");
    EXPECT_EQ(FolderOf(kDirLocal), m_dir + "local/");

    // A parse that stops sets nothing up: the folders stay as they were.
    const std::string stopped = m_dir + "stopped/";
    fs::create_directories(stopped);
    WriteConfig(stopped, "-D " + m_dir + "elsewhere one two");
    CEngineSettings second;
    EXPECT_FALSE(second.Parse(CStringDyn((stopped + "qz").c_str())));
    // The entry is filled as the words are read, before the stop, so it holds the new folder
    // although the process still uses the old one.
    EXPECT_EQ(S(second.Entry(CEngineSettings::kKeyDataDir)), m_dir + "elsewhere");
    EXPECT_EQ(S(GetBaseDir()), m_dir + "base/");
    EXPECT_EQ(FolderOf(kDirData), m_dir + "data/");
}

TEST_F(EngineSettingsTest, LongPathsAndLongLinesAreTakenWhole) {
    // A program folder far beyond 256 characters, and a line of more than
    // 255 characters and 19 words.
    std::string program = m_dir;
    // Four names of 90 letters, each with its slash, add 364 characters to the scratch path.
    for (int i = 0; i < 4; ++i)
        program += std::string(90, char('a' + i)) + "/";
    fs::create_directories(program);
    const std::string data = m_dir + std::string(200, 'x') + "/" + std::string(200, 'y');
    std::string line;
    // These 24 words take 144 characters; with "-D", its 401 characters below the scratch folder
    // and the last word, the line has 27 words and well over 500 characters. EMBEDDING comes last
    // to show that the line was read to its end.
    for (int i = 0; i < 24; ++i)
        line += "TARPO ";
    line += "-D " + data + " EMBEDDING";
    WriteConfig(program, line);

    CEngineSettings settings;
    ASSERT_TRUE(settings.Parse(CStringDyn((program + "qz").c_str())));
    EXPECT_EQ(S(settings.Entry(CEngineSettings::kKeyProgramDir)), program);
    EXPECT_EQ(S(settings.Entry(CEngineSettings::kKeyDataDir)), data);
    EXPECT_EQ(S(settings.Entry(CEngineSettings::kKeyEmbedding)), "T");
    EXPECT_EQ(S(GetBaseDir()), program);
    EXPECT_EQ(FolderOf(kDirData), data + "/");
}

TEST_F(EngineSettingsTest, ConfigWrittenInUtf8ReachesTheEntriesInTheProgramsCodeTable) {
    WriteConfig(m_dir, "-D /data/caf\xC3\xA9");
    CEngineSettings settings;
    ASSERT_TRUE(settings.Parse(CStringDyn((m_dir + "qz").c_str())));
    // The two UTF-8 bytes C3 A9 become the single byte E9.
    EXPECT_EQ(S(settings.Entry(CEngineSettings::kKeyDataDir)), "/data/caf\xE9");
}

class CSettingsEngine : public CTransEngine {
public:
    // Takes the path of the program, not of its folder, as Parse does.
    bool ReadFor(const std::string& path) { return ReadSettingsFor(CStringDyn(path.c_str())); }
};

TEST_F(EngineSettingsTest, EngineKeepsItsSettingsApartFromTheCommandLine) {
    CSettingsEngine engine;
    EXPECT_EQ(engine.Settings(), nullptr);
    WriteConfig(m_dir, "BTREE");
    EXPECT_TRUE(engine.ReadFor(m_dir + "qz"));
    ASSERT_NE(engine.Settings(), nullptr);
    EXPECT_EQ(S(engine.Settings()->Entry(CEngineSettings::kKeyBtree)), "T");
    EXPECT_EQ(S(engine.Settings()->Entry(CEngineSettings::kKeyOstravine)), "T");
    EXPECT_EQ(engine.Settings()->Flag(), 0);

    // The running program's own folder, whatever the process was given.
    EXPECT_TRUE(engine.ReadSettings());
    // The second read replaces the settings instead of adding to them, so BTREE from the scratch
    // folder is gone. This relies on the test program's own folder having no engine.cfg that sets
    // it.
    EXPECT_EQ(S(engine.Settings()->Entry(CEngineSettings::kKeyBtree)), "");
    EXPECT_FALSE(engine.Settings()->Entry(CEngineSettings::kKeyProgramDir).IsEmpty());
}

} // namespace
