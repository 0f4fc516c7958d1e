// The configuration file: what is written reads back the same, plain and
// complemented files read alike, every byte value survives, the keyword
// lines behave as the file format says, a missing or damaged file leaves the
// defaults, and a save that fails at any step leaves the old file whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "app/AppConfig.h"
#include "core/ConfigLine.h"
#include "core/FileSystem.h"
#include "core/TextReader.h"
#include "platform/os/tests/ScratchDir.h"

namespace {

std::string Bytes(const CStringDyn& text) { return std::string(text.c_str(), text.Length()); }

std::vector<std::string> Lines(const CAppConfig& config) {
    std::vector<CStringDyn> lines;
    config.FileLines(lines);
    std::vector<std::string> out;
    for (const CStringDyn& line : lines) out.push_back(Bytes(line));
    return out;
}

// A configuration that the tests can fill as a file would.
class TestConfig : public CAppConfig {
public:
    using CPairOptions::Records;
    void Parse(std::initializer_list<const char*> lines) {
        for (const char* line : lines) ParseLine(line);
    }
};

class AppConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureUi();
        (void)InitFileSystem(CStringDyn(m_dir.Path().c_str()));
    }
    void TearDown() override { FailConfigWriteAt(-1); }

    std::string ConfigPath() const { return m_dir / "KELDA.CFG"; }
    std::string ReadConfig() const { return qztest::ScratchDir::Read(ConfigPath()); }

    // A configuration read from KELDA.CFG as it stands.
    static void LoadInto(TestConfig& config) { config.Load(); }

    // A configuration with something in every setting.
    static void Fill(TestConfig& config) {
        config.Parse({"LP_CNT:2", "ENG_NAME:Ostravine", "ENG_VER:6.3", "API:3", "SRC_LANG:9",
                      "DEST_LANG:10", "DICT_CNT:2", "DICT_LOC_ACT:MINE", "DICT_SH_INACT:OFFICE",
                      "OPT_CNT:1", "OPT_NAME:Address", "OPT_VAL:Familiar", "ENG_NAME:Ostravine",
                      "ENG_VER:6.3", "API:3", "SRC_LANG:10", "DEST_LANG:9", "DICT_CNT:0", "OPT_CNT:0"});
        config.SetInitials("JQP");
        config.SetSoundAlert(true);
        config.SetWindowSize(CAppConfig::kProjWin, {640, 480});
        config.SetWindowSize(CAppConfig::kRuleWin, {-5, 12});
        config.SetFullScreenSize({1024, 768});
        config.SetCommandLine("/A /D");
        config.AddRecentFile("/projects/one.mtp", true);
        config.AddRecentFile("/projects/two.mtp", true);
    }

    qztest::ScratchDir m_dir;
};

TEST_F(AppConfigTest, AWrittenFileIsComplementedAndReadsBackLikeItsPlainTwin) {
    TestConfig written;
    Fill(written);
    ASSERT_TRUE(written.Save());
    const std::vector<std::string> expected = Lines(written);
    EXPECT_NE(std::find(expected.begin(), expected.end(), "PROJ_WIN_SIZE:640x480"), expected.end());
    EXPECT_NE(std::find(expected.begin(), expected.end(), "DICT_SH_INACT:OFFICE"), expected.end());

    // Every byte of every line on disk is complemented; the line ends plain.
    const std::string disk = ReadConfig();
    std::string plain;
    for (const std::string& line : expected) plain += line + "\r\n";
    ASSERT_EQ(disk.size(), plain.size());
    for (size_t i = 0; i < disk.size(); ++i) {
        if (plain[i] == '\r' || plain[i] == '\n')
            EXPECT_EQ(disk[i], plain[i]) << i;
        else
            EXPECT_EQ(static_cast<unsigned char>(disk[i]), static_cast<unsigned char>(~plain[i]) & 0xFF) << i;
    }

    TestConfig fromInverted;
    LoadInto(fromInverted);
    EXPECT_EQ(Lines(fromInverted), expected);
    LoadInto(fromInverted); // a second load reads the same
    EXPECT_EQ(Lines(fromInverted), expected);

    m_dir.Write("KELDA.CFG", plain);
    TestConfig fromPlain;
    LoadInto(fromPlain);
    EXPECT_EQ(Lines(fromPlain), expected);
    EXPECT_EQ(fromPlain.GetInitials(), CStringDyn("JQP"));
    EXPECT_TRUE(fromPlain.GetSoundAlert());
    EXPECT_EQ(fromPlain.GetRecentFile(0), CStringDyn("/projects/two.mtp"));
    EXPECT_EQ(fromPlain.GetRecentFile(1), CStringDyn("/projects/one.mtp"));
}

// The user's settings live in the user's configuration folder: the file
// installed in the program folder gives the defaults until the user has a
// file of their own, and saving never writes into the program folder.
TEST_F(AppConfigTest, SettingsAreWrittenToTheUsersFolderAndInstalledOnesAreDefaults) {
    const std::string installed = "OPTION_USER100\r\n{\r\nLP_CNT:0\r\n}\r\nINITIALS:INS\r\n";
    m_dir.Write("KELDA.CFG", installed);
    const std::string user = m_dir / "config/zentrivox";
    CAppConfig::SetSettingsFolder(user);
    TestConfig config;
    LoadInto(config);
    EXPECT_EQ(config.GetInitials(), CStringDyn("INS"));

    config.SetInitials("USR");
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(ReadConfig(), installed) << "the program folder's file was written";
    EXPECT_EQ(CAppConfig::FilePath(), user + "/KELDA.CFG");
    EXPECT_FALSE(qztest::ScratchDir::Read(user + "/KELDA.CFG").empty());

    TestConfig again;
    LoadInto(again);
    EXPECT_EQ(again.GetInitials(), CStringDyn("USR"));
    CAppConfig::SetSettingsFolder(std::string());
}

TEST_F(AppConfigTest, EveryByteValueSurvivesTheComplementedFile) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    const std::string name = "<" + all + ">";
    // Texts that begin or end with the bytes that complement to a blank.
    const std::string edges = "\xDF" "edge\xDF";
    TestConfig written;
    written.Parse({"LP_CNT:1", "ENG_NAME:Ostravine"});
    written.Parse({("DICT_LOC_ACT:" + name).c_str(), ("OPT_NAME:" + edges).c_str(),
                   ("OPT_VAL:" + name).c_str()});
    written.SetCommandLine(CStringDyn::FromBytes(name.data(), name.size()));
    written.SetInitials("\xF2\xF5\xFF");
    ASSERT_TRUE(written.Save());

    TestConfig read;
    LoadInto(read);
    ASSERT_EQ(read.Records().size(), 1u);
    const TPairRecord& record = read.Records()[0];
    EXPECT_EQ(Bytes(record.dictionaries.GetAt(0).name), name);
    EXPECT_EQ(Bytes(record.options.GetAt(0).name), edges);
    EXPECT_EQ(Bytes(record.options.GetAt(0).value), name);
    EXPECT_EQ(Bytes(read.GetCommandLine()), name);
    EXPECT_EQ(Bytes(read.GetInitials()), "\xF2\xF5\xFF");
    EXPECT_EQ(Lines(read), Lines(written));
}

TEST_F(AppConfigTest, TheLineCodecLeavesOrdinaryLinesAsTheyWereAndDecodesItsEscapes) {
    const std::string ordinary = "DICT_LOC_ACT:Stra\xDF" "e caf\xE9";
    std::string complemented = ordinary;
    InvertConfigBytes(true, complemented);
    EXPECT_EQ(EncodeConfigLine(ordinary), complemented); // the old form, unchanged
    std::string escaped = EncodeConfigLine(std::string("a\xF2\x7F" "b"));
    InvertConfigBytes(true, escaped);
    EXPECT_EQ(escaped, "a\x7F" "F2\x7F" "7Fb");
    EXPECT_EQ(DecodeConfigText(escaped), "a\xF2\x7F" "b");
    // A DEL without two hexadecimal digits stays as it is.
    EXPECT_EQ(DecodeConfigText(std::string("x\x7F" "Gz\x7F")), "x\x7F" "Gz\x7F");
    CStringDyn empty;
    InvertConfigLine(true, empty);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(AppConfigTest, KeywordLinesFollowTheFileFormat) {
    struct Case {
        std::vector<const char*> lines;
        std::string expectLine; // a line the configuration then writes ("" none)
        std::string refuseLine; // a line it must not write ("" none)
    } cases[] = {
        {{"INITIALS:ABCDE"}, "INITIALS:ABC", ""},
        {{"PROJ_WIN_SIZE:640"}, "PROJ_WIN_SIZE:640x0", ""},
        {{"XYFULL_SCRN_SIZE1024x768"}, "XYFULL_SCRN_SIZE1024x768", ""},
        {{"APPL_WIN_SIZE: 800 x -600"}, "APPL_WIN_SIZE:800x-600", ""},
        {{"CMDLINE:"}, "", "CMDLINE:"},
        {{"FOR"}, "OPT_VAL:Formal", ""},
        {{"FAM-PL"}, "OPT_VAL:Familiar Plural", ""},
        {{"FEM"}, "OPT_VAL:Feminine", ""},
        // A record beyond the count of LP_CNT: is ignored, with its lines.
        {{"LP_CNT:1", "ENG_NAME:A", "ENG_NAME:B", "SRC_LANG:7"}, "ENG_NAME:A", "ENG_NAME:B"},
        {{"LP_CNT:1", "ENG_NAME:A", "ENG_NAME:B", "SRC_LANG:7"}, "SRC_LANG:0", "SRC_LANG:7"},
        // A value before any option name changes nothing.
        {{"LP_CNT:1", "ENG_NAME:A", "OPT_VAL:lost", "OPT_NAME:Audience"}, "OPT_VAL:", "OPT_VAL:lost"},
        // The check-box flags need a record started by ENG_NAME:.
        {{"BELL_ON:1", "DETAIL_ON:1"}, "BELL_ON:0", "DETAIL_ON:1"},
        {{"LP_CNT:1", "ENG_NAME:A", "BELL_ON:1", "DETAIL_ON:1"}, "DETAIL_ON:1", "BELL_ON:0"},
        {{"NOCACHE", "ACCENT_CHK", "UNKNOWN:1", "API:"}, "LP_CNT:1", ""},
    };
    for (const Case& c : cases) {
        TestConfig config;
        for (const char* line : c.lines) config.Parse({line});
        const std::vector<std::string> lines = Lines(config);
        auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
        if (!c.expectLine.empty()) {
            EXPECT_TRUE(has(c.expectLine)) << c.lines.back() << " -> " << c.expectLine;
        }
        if (!c.refuseLine.empty()) {
            EXPECT_FALSE(has(c.refuseLine)) << c.lines.back() << " -> " << c.refuseLine;
        }
    }
}

TEST_F(AppConfigTest, AMissingOrDamagedFileLeavesTheDefaults) {
    TestConfig defaults;
    const std::vector<std::string> expected = Lines(defaults);
    std::string random;
    for (int i = 0; i < 4000; ++i) random += static_cast<char>((i * 7919 + 13) % 256);
    const std::string cases[] = {
        "",                                  // missing
        random,                              // noise
        "OPTION_USER200\r\n",                // header alone
        "OPTION_USER2\r\n{\r\n}\r\n",        // no valid header
        std::string("\0\0\0\0", 4),          // NUL bytes
    };
    bool first = true;
    for (const std::string& bytes : cases) {
        std::filesystem::remove(ConfigPath());
        if (!first) m_dir.Write("KELDA.CFG", bytes);
        first = false;
        TestConfig config;
        LoadInto(config);
        EXPECT_EQ(Lines(config), expected) << bytes.size();
    }
}

// A settings line longer than the program's strings hold (an edited or
// damaged file) is read in pieces, never past that limit: the file loads,
// the long value is not taken whole, and the lines after it still count.
TEST_F(AppConfigTest, LinesLongerThanAStringHoldsLoadWithoutHarm) {
    for (const size_t length : {size_t(CStringDyn::MaxLength) - 20, size_t(CStringDyn::MaxLength) + 1,
                                size_t(200000)}) {
        SCOPED_TRACE(length);
        m_dir.Write("KELDA.CFG", "OPTION_USER100\r\n{\r\nINITIALS:" + std::string(length, 'i') +
                                     "\r\n}\r\nPROJ_WIN_SIZE:5x6\r\n");
        TestConfig config;
        LoadInto(config);
        EXPECT_LE(config.GetInitials().Length(), CStringDyn::MaxLength);
        EXPECT_EQ(config.GetWindowSize(CAppConfig::kProjWin), (TWinSize{5, 6}));
    }
}

TEST_F(AppConfigTest, AnOldHeaderCountsOnlyInPlainText) {
    // Plain "OPTION_USER100" opens a block; complemented it opens none, and
    // the keyword lines after it are still read by the line loop.
    auto complemented = [](std::string line) {
        InvertConfigBytes(true, line);
        return line + "\r\n";
    };
    m_dir.Write("KELDA.CFG", "OPTION_USER100\r\n{\r\nLP_CNT:1\r\nENG_NAME:Old\r\n}\r\nINITIALS:ZZ\r\n");
    TestConfig plain;
    LoadInto(plain);
    EXPECT_EQ(plain.EngineName(0), CStringDyn("Old"));
    EXPECT_EQ(plain.GetInitials(), CStringDyn("ZZ"));

    m_dir.Write("KELDA.CFG", complemented("OPTION_USER100") + complemented("{") + complemented("INITIALS:YY") +
                                 complemented("PROJ_WIN_SIZE:5x6") + "\r\n" + complemented("BELL_ON:1"));
    TestConfig inverted;
    LoadInto(inverted);
    EXPECT_EQ(inverted.GetInitials(), CStringDyn("YY"));
    EXPECT_EQ(inverted.GetWindowSize(CAppConfig::kProjWin), (TWinSize{5, 6}));
    EXPECT_FALSE(inverted.GetSoundAlert()); // after the empty line nothing is read
}

TEST_F(AppConfigTest, RecentFilesKeepTheFiveLatestMostRecentFirst) {
    TestConfig config;
    for (const char* path : {"/p/a", "/p/b", "/p/c", "/p/d", "/p/e"}) config.AddRecentFile(path, true);
    config.AddRecentFile("/p/e", true); // already first
    EXPECT_EQ(config.GetRecentFile(0), CStringDyn("/p/e"));
    config.AddRecentFile("/P/C", true); // found case-blind, moved first
    const char* afterMove[] = {"/P/C", "/p/e", "/p/d", "/p/b", "/p/a"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(config.GetRecentFile(i), CStringDyn(afterMove[i])) << i;
    config.AddRecentFile("/p/f", true); // a sixth drops the oldest
    EXPECT_EQ(config.GetRecentFile(0), CStringDyn("/p/f"));
    EXPECT_EQ(config.GetRecentFile(4), CStringDyn("/p/b"));
    config.AddRecentFile("", true);
    EXPECT_EQ(config.GetRecentFile(0), CStringDyn("/p/f"));
    EXPECT_TRUE(config.GetRecentFile(5).IsEmpty());

    config.RemoveRecentFile("/p/E"); // saves
    EXPECT_EQ(config.GetRecentFile(2), CStringDyn("/p/d"));
    EXPECT_TRUE(config.GetRecentFile(4).IsEmpty());
    TestConfig read;
    LoadInto(read);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(read.GetRecentFile(i), config.GetRecentFile(i)) << i;

    // A relative path is kept absolute.
    config.AddRecentFile("relative.mtp", true);
    EXPECT_EQ(config.GetRecentFile(0)[0], '/');
}

TEST_F(AppConfigTest, RecentFilesKeepNamesOfEveryLanguage) {
    // As the program holds file names: accented letters as themselves, a
    // Greek name escaped (platform/os/FileName.h).
    const char* names[] = {"/p/Proyecto a\xF1o.mtp", "/p/\x81" "3B1;\x81" "3B2;.mtp", "/p/Stra\xDF" "e.mtp"};
    TestConfig config;
    for (const char* name : names) config.AddRecentFile(name, true);
    config.RemoveRecentFile("/p/none"); // saves
    TestConfig read;
    LoadInto(read);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(read.GetRecentFile(i), CStringDyn(names[2 - i])) << i;
}

TEST_F(AppConfigTest, ASaveThatFailsAtAnyStepLeavesTheOldFileWhole) {
    TestConfig old;
    Fill(old);
    ASSERT_TRUE(old.Save());
    const std::string before = ReadConfig();
    TestConfig changed;
    Fill(changed);
    changed.SetInitials("NEW");
    bool saved = false;
    for (int step = 0; step < 200 && !saved; ++step) {
        FailConfigWriteAt(step);
        saved = changed.Save();
        if (!saved) {
            EXPECT_EQ(ReadConfig(), before) << step;
            // Nothing of the attempt is left beside the file.
            int files = 0;
            for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
                (void)entry;
                ++files;
            }
            EXPECT_EQ(files, 1) << step;
        }
    }
    ASSERT_TRUE(saved);
    FailConfigWriteAt(-1);
    TestConfig read;
    LoadInto(read);
    EXPECT_EQ(read.GetInitials(), CStringDyn("NEW"));
}

// A settings file that cannot be written is said so, by every road that
// saves it; a save that works says nothing.
TEST_F(AppConfigTest, ASaveThatFailsIsShownToTheUser) {
    struct Case {
        const char* name;
        std::function<void(CAppConfig&)> save;
    };
    const Case cases[] = {
        {"a recent file added", [](CAppConfig& c) { c.AddRecentFile("/tmp/one.mtp"); }},
        {"a recent file removed", [](CAppConfig& c) { c.RemoveRecentFile("/tmp/one.mtp"); }},
        {"a save asked for", [](CAppConfig& c) { c.SaveOrReport(); }},
    };
    for (const Case& c : cases) {
        for (bool fails : {false, true}) {
            TestConfig config;
            Fill(config);
            uitest::BoxRecorder boxes;
            FailConfigWriteAt(fails ? 0 : -1);
            c.save(config);
            FailConfigWriteAt(-1);
            if (!fails) {
                EXPECT_TRUE(boxes.Boxes().empty()) << c.name;
                continue;
            }
            ASSERT_EQ(boxes.Boxes().size(), 1u) << c.name;
            EXPECT_EQ(boxes.Boxes()[0].text, "Error writing Options file 'KELDA.CFG'") << c.name;
        }
    }
}

TEST_F(AppConfigTest, TheApplicationsConfigurationSaysSoWhenItCannotBeKeptAtTheEnd) {
    uitest::BoxRecorder boxes;
    {
        auto config = std::make_unique<TestConfig>();
        Fill(*config);
        SetAppConfig(config.get());
        FailConfigWriteAt(0);
        config.reset();
    }
    FailConfigWriteAt(-1);
    EXPECT_EQ(TheAppConfig(), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Error writing Options file 'KELDA.CFG'");
}

TEST_F(AppConfigTest, ACopyTakesTheRecordsAndEverySetting) {
    TestConfig source;
    Fill(source);
    TestConfig copy;
    copy.CopyFrom(source);
    EXPECT_EQ(Lines(copy), Lines(source));
    EXPECT_TRUE(copy.IsFilled());
}

TEST_F(AppConfigTest, AProjectFileCarriesOneRecordWithoutARecordCount) {
    CPairOptions document(CPairOptions::kDocumentSet);
    document.ParseLine("ENG_NAME:Ostravine");
    document.ParseLine("SRC_LANG:9");
    document.ParseLine("DICT_LOC_INACT:\xF2" "gua");
    document.ParseLine("INITIALS:XY"); // only the configuration file has these
    const CStringDyn name = m_dir.Write("doc.mtp", "").c_str();
    {
        std::unique_ptr<CTextReader> file = CreateTextFile(kDirNone, name, 't');
        ASSERT_TRUE(file);
        file->WriteLine("DOCUMENT_OPTIONS");
        CPairOptions::WriteBlock(&document, *file);
        file->WriteLine("Data");
        file->Close();
    }
    std::unique_ptr<CTextReader> file = OpenTextFileRead(kDirNone, name, 't');
    ASSERT_TRUE(file);
    CStringDyn section;
    file->ReadLine(section);
    EXPECT_EQ(section, CStringDyn("DOCUMENT_OPTIONS"));
    CPairOptions read(CPairOptions::kDocumentSet);
    EXPECT_TRUE(CPairOptions::ReadBlock(read, *file));
    CStringDyn after;
    file->ReadLine(after);
    EXPECT_EQ(after, CStringDyn("Data"));
    std::vector<CStringDyn> lines;
    CPairOptions::BlockLines(&read, lines);
    std::vector<CStringDyn> expected;
    CPairOptions::BlockLines(&document, expected);
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
    EXPECT_EQ(lines[2], CStringDyn("ENG_NAME:Ostravine")); // no LP_CNT: line
    EXPECT_EQ(read.Record(0)->dictionaries.GetAt(0).name, CStringDyn("\xF2" "gua"));
}

} // namespace
