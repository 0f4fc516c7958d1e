#include "app/CmdLine.h"

#include "core/FileSystem.h"
#include "core/tests/CmdLineTestSupport.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qztest::FolderOf;
std::string T(const CStringDyn& s) {
    return qztest::Text(s);
}

class CmdLineTest : public ::testing::Test {
protected:
    void SetUp() override { InitFileSystem(CStringDyn(m_dir.c_str())); }
    // Parses the words after a program path.
    bool Parse(CCmdLine& line, const std::vector<std::string>& words) {
        std::vector<const char*> argv{"qz"};
        for (const std::string& w : words)
            argv.push_back(w.c_str());
        return line.Parse(int(argv.size()), argv.data(), CStringDyn((m_dir + "qz").c_str()));
    }

    qztest::ScratchDir m_scratch;
    const std::string m_dir = m_scratch.Path() + "/";
    qztest::MessageCapture m_said;
};

const char* const kModeWordList = "DEVELOP, ADVANCED, LOG, BACKGROUND, LOCALIZED, NOGLOBE, INHOUSE";
const char* const kTooLong =
    "Command-line parameter longer than 4096 characters: it and the parameters after it are ignored.";

struct TLineCase {
    std::vector<std::string> words;
    std::map<uint32_t, std::string> entries;
    std::vector<std::string> messages;
    bool parsed = true;
};

TEST_F(CmdLineTest, WordsAndSwitchesFillTheirEntries) {
    const std::string cwd = fs::current_path().string() + "/";
    const TLineCase cases[] = {
        {{"-develop"}, {{0, "T"}}, {}},
        {{"/DEVELOP"}, {{0, "T"}}, {}},
        {{"-log"}, {{2, "T"}}, {}},
        {{"/LOG"}, {{2, "T"}}, {}},
        {{"LOG"}, {{2, "T"}}, {}},
        {{"advanced", "noglobe", "/inhouse"}, {{1, "T"}, {9, "T"}, {10, "T"}}, {}},
        {{"-developer"}, {{8, cwd + "DEVELOPER"}, {0, ""}}, {}},
        {{"/whatever"},
         {{8, ""}},
         {std::string("Unrecognized command-line parameter: WHATEVER !\n") + kModeWordList}},
        {{"-I", "text.doc", "fs"}, {{6, cwd + "text.doc"}, {7, "FS"}}, {}},
        {{"/I", "text.doc"},
         {{6, cwd + "text.doc"}, {7, "ES"}},
         {"Missing language-specifier for /I switch. Defaulting to English->Spanish."}},
        {{"/Q"}, {}, {"Missing parameter after: Q"}},
        {{"-Q", "-log"}, {{2, "T"}}, {}}, // Q takes nothing
        {{"-z", "-log"}, {{2, "T"}}, {"Unrecognized command-line parameter: Z"}},
        {{"/"}, {}, {std::string("Unrecognized command-line parameter:  !\n") + kModeWordList}},
        // An absolute path is a document, not a switch.
        {{"/srv/docs/Report.mtp"}, {{8, "/SRV/DOCS/REPORT.MTP"}}, {}},
        // Run-mode words with entries of their own leave the P and D
        // switches' entries alone.
        {{"-P", "/opt/qz", "BACKGROUND", "LOCALIZED", "-D", "/srv/data"},
         {{3, "/opt/qz"}, {4, "/srv/data"}, {11, "T"}, {12, "T"}},
         {}},
        {{"LOCALIZED"}, {{4, ""}, {12, "T"}}, {}},
        // A word longer than any file name stops the parse, stored nowhere,
        // and says so; one just short of that is a document.
        {{std::string(70000, 'a')}, {{8, ""}}, {kTooLong}, false},
        {{"-D", std::string(5000, 'd'), "-log"}, {{4, ""}, {2, ""}}, {kTooLong}, false},
        {{"-log", "-I", "f", std::string(5000, 'p')}, {{2, "T"}, {6, ""}, {7, ""}}, {kTooLong}, false},
        {{std::string(4097, 'a')}, {{8, ""}}, {kTooLong}, false},
        {{"/x/" + std::string(4093, 'a')}, {{8, "/X/" + std::string(4093, 'A')}}, {}},
        // The words are UTF-8; a file name comes in the program's form, a
        // letter without a Windows-1252 code escaped, upper case or not.
        {{"/srv/Gu\xC3\xAD" "a.docx"}, {{8, "/SRV/GU\xCD" "A.DOCX"}}, {}},
        {{"-I", "/srv/a\xC3\xB1o.mtp", "sf"}, {{6, "/srv/a\xF1o.mtp"}, {7, "SF"}}, {}},
        {{"/srv/\xCE\xB1\xCE\xB2.docx"}, {{8, "/SRV/\x81" "3B1;\x81" "3B2;.DOCX"}}, {}},
        // A second document stops the parse.
        {{"one.mtp", "two.mtp"}, {{8, cwd + "ONE.MTP"}}, {}, false},
    };
    for (const TLineCase& c : cases) {
        SCOPED_TRACE(c.words.front());
        m_said.Clear();
        CCmdLine line;
        EXPECT_EQ(Parse(line, c.words), c.parsed);
        for (const auto& [key, value] : c.entries)
            EXPECT_EQ(T(line.Entry(key)), value) << "entry " << key;
        EXPECT_EQ(m_said.Messages(), c.messages);
        EXPECT_EQ(line.Flag(), 0);
    }
}

TEST_F(CmdLineTest, FoldersAreAppliedAfterEveryWordUnlessTheParseStopped) {
    const std::string app = m_dir + "app";
    const std::string data = m_dir + std::string(300, 'd'); // longer than any old limit
    {
        CCmdLine line;
        EXPECT_TRUE(Parse(line, {"doc.mtp", "-A", app, "-D", data, "LOCALIZED"}));
        EXPECT_EQ(FolderOf(kDirApp), app + "/");
        EXPECT_EQ(FolderOf(kDirData), data + "/");
    }
    InitFileSystem(CStringDyn(m_dir.c_str()));
    {
        // LOCALIZED alone never makes "T" the data folder.
        CCmdLine line;
        EXPECT_TRUE(Parse(line, {"LOCALIZED"}));
        EXPECT_EQ(FolderOf(kDirData), "");
    }
    {
        CCmdLine line;
        EXPECT_FALSE(Parse(line, {"-A", m_dir + "other", "one.mtp", "two.mtp"}));
        EXPECT_EQ(T(line.Entry(CCmdLine::kEntryAppDir)), m_dir + "other");
        EXPECT_EQ(FolderOf(kDirApp), m_dir);
    }
}

TEST_F(CmdLineTest, FileSystemIsSetUpFromTheProgramFolderOnlyWhenNothingHasYet) {
    CCmdLine already;
    EXPECT_TRUE(Parse(already, {}));
    EXPECT_FALSE(already.HasEntry(CCmdLine::kEntryProgramDir));

    InitFileSystem(CStringDyn()); // no base folder yet
    ASSERT_TRUE(GetBaseDir().IsEmpty());
    const std::string program = m_dir + "bin/";
    CCmdLine line;
    const char* argv[] = {"qz", "-log"};
    EXPECT_TRUE(line.Parse(2, argv, CStringDyn((program + "qz").c_str())));
    EXPECT_EQ(T(line.Entry(CCmdLine::kEntryProgramDir)), program);
    EXPECT_EQ(T(GetBaseDir()), program);
    EXPECT_EQ(line.TakeFlag(), 0);

    // Without a program path the first word stands for it.
    InitFileSystem(CStringDyn());
    CCmdLine fromWord;
    const char* argv2[] = {"/opt/qz/bin/qz"};
    EXPECT_TRUE(fromWord.Parse(1, argv2, CStringDyn()));
    EXPECT_EQ(T(GetBaseDir()), "/opt/qz/bin/");
}

} // namespace
