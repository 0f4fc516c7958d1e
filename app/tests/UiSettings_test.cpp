// Reading MTUI.CFG: the three bundles, their defaults, and damaged or short files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "UiTestSupport.h"
#include "app/UiSettings.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and helpers that turn text lines into a settings file.
// Several tests take the complete fixture's lines, change or cut them by index, write them out and
// load the result. Those indexes rest on the file's layout: a tag, 72 font lines and two colour
// lines for the entry bundle; a tag, 45 font lines and two colour lines for the inflection bundle;
// then the speech tag and its numbers.
class UiSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureUi();
        // Process id and test name both go into the folder name, so that test processes running
        // side by side do not write over each other's MTUI.CFG.
        m_dir = fs::temp_directory_path() / ("qz-uisettings-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Writes the lines as a CR-LF file and answers its path.
    CStringDyn Write(const std::vector<std::string>& lines) {
        const fs::path p = m_dir / "MTUI.CFG";
        // Binary mode keeps the CR-LF pairs as written on every platform. The stream is local, so
        // it is flushed and closed on return, before the caller's Load opens the file. A second
        // call in the same test replaces the earlier file.
        std::ofstream out(p, std::ios::binary);
        for (const std::string& l : lines)
            out << l << "\r\n";
        return CStringDyn(p.string().c_str());
    }

    // The lines of the complete fixture file.
    static std::vector<std::string> FixtureLines() {
        std::ifstream in(std::string(QZ_TEST_DATA_DIR) + "/MTUI.CFG", std::ios::binary);
        std::vector<std::string> lines;
        // getline drops the LF and the cut at the first CR drops the rest of the line end. A line
        // without a CR stays whole, because find then gives npos. Write can so add its own CR-LF
        // without doubling it.
        for (std::string l; std::getline(in, l);)
            lines.push_back(l.substr(0, l.find('\r')));
        return lines;
    }

    fs::path m_dir;
};

TEST_F(UiSettingsTest, ReadsTheThreeBundles) {
    uitest::BoxRecorder boxes;
    TUiSettings s;
    s.Load(CStringDyn((std::string(QZ_TEST_DATA_DIR) + "/MTUI.CFG").c_str()));
    EXPECT_TRUE(boxes.Boxes().empty());
    const sv::Font& f1 = s.m_entry.fonts[1];
    EXPECT_EQ(f1.GetName(), "Times New Roman");
    EXPECT_EQ(f1.GetSize(), (sv::Size{0, 11}));
    EXPECT_EQ(f1.GetWeight(), sv::kWeightBold);
    EXPECT_EQ(f1.GetColor().GetName(), sv::kColBlue);
    EXPECT_TRUE(s.m_entry.fonts[2].IsItalic());
    EXPECT_EQ(s.m_entry.fonts[3].GetUnderline(), sv::kUnderlineSingle);
    EXPECT_EQ(s.m_entry.fonts[7].GetName(), "Arial");
    EXPECT_EQ(s.m_entry.colorA.GetName(), sv::kColLightRed);
    // Colour 29 stands for red, green and blue given apart: all 0 here.
    EXPECT_EQ(s.m_entry.colorB.GetName(), sv::kColRgb);
    EXPECT_EQ(s.m_entry.colorB.GetRgb(), 0u);
    EXPECT_EQ(s.m_infl.fonts[4].GetName(), "Verdana");
    EXPECT_EQ(s.m_infl.fonts[4].GetSize().height, 24);
    EXPECT_EQ(s.m_infl.colorB.GetName(), sv::kColRed);
    // All four numbers of this record differ from the defaults 1, 8, 5 and 5, so a record that was
    // skipped would show here.
    EXPECT_EQ(s.m_speech.records[5].voice, 6);
    EXPECT_EQ(s.m_speech.records[5].volume, 7);
    EXPECT_EQ(s.m_speech.records[5].pitch, 4);
    EXPECT_EQ(s.m_speech.records[5].rate, 6);
}

TEST_F(UiSettingsTest, MissingFileKeepsEveryDefaultSilently) {
    uitest::BoxRecorder boxes;
    TUiSettings s;
    // The folder "none" is never created, so there is no file to open at this path.
    s.Load(CStringDyn((m_dir / "none" / "MTUI.CFG").string().c_str()));
    EXPECT_TRUE(boxes.Boxes().empty());
    const sv::Font app = sv::GetAppFont();
    EXPECT_EQ(s.m_entry.fonts[0].GetName(), app.GetName());
    EXPECT_EQ(s.m_entry.fonts[0].GetAlign(), sv::kAlignBaseline);
    EXPECT_TRUE(s.m_entry.fonts[0].IsTransparent());
    // Holds a reference into s rather than a copy of the font; s outlives the table.
    struct Colour {
        const sv::Font& font;
        sv::ColorName expected;
    } colours[] = {
        {s.m_entry.fonts[2], sv::kColYellow}, {s.m_entry.fonts[3], sv::kColMagenta},
        {s.m_entry.fonts[4], sv::kColBlue},   {s.m_entry.fonts[5], sv::kColRed},
        {s.m_entry.fonts[7], sv::kColMagenta}, {s.m_entry.fonts[6], app.GetColor().GetName()},
        {s.m_infl.fonts[1], sv::kColYellow},  {s.m_infl.fonts[3], sv::kColRed},
        {s.m_infl.fonts[4], sv::kColBlue},    {s.m_infl.fonts[0], app.GetColor().GetName()},
    };
    for (const Colour& c : colours)
        EXPECT_EQ(c.font.GetColor().GetName(), c.expected);
    EXPECT_EQ(s.m_entry.colorA.GetName(), sv::kColLightRed);
    EXPECT_EQ(s.m_entry.colorB.GetName(), sv::kColFace);
    for (const TSpeechSettings& r : s.m_speech.records) {
        EXPECT_EQ(r.voice, 1);
        EXPECT_EQ(r.volume, 8);
        EXPECT_EQ(r.pitch, 5);
        EXPECT_EQ(r.rate, 5);
    }
}

TEST_F(UiSettingsTest, WrongFirstTagReportsAndTheNextBundleReadsTheSecondLine) {
    {
        uitest::BoxRecorder boxes;
        std::vector<std::string> lines = FixtureLines();
        lines[0] = "TEntryFontBundle.1";
        TUiSettings s;
        s.Load(Write(lines));
        // Every bundle takes the next line as its tag: three reports.
        ASSERT_EQ(boxes.Boxes().size(), 3u);
        EXPECT_EQ(boxes.Boxes()[0].text, "The project file is not the correct version.");
        EXPECT_EQ(s.m_entry.fonts[1].GetName(), sv::GetAppFont().GetName());
        EXPECT_EQ(s.m_infl.fonts[0].GetName(), sv::GetAppFont().GetName());
        EXPECT_EQ(s.m_speech.records[0].volume, 8);
    }
    // The inflection bundle's tag as the second line is read as such.
    uitest::BoxRecorder boxes;
    // The entry bundle uses up "wrong" and makes the single report. The inflection tag then
    // matches and is followed by 5 records of 9 lines, the name second in each. The file ends
    // before the colours and the speech tag, and that end is not reported.
    std::vector<std::string> shifted = {"wrong", "TInflFontBundle.0"};
    for (int i = 0; i < 5; ++i)
        for (const char* l : {"0", "Gentium", "15", "5", "0", "0", "0", "0", "0"})
            shifted.push_back(l);
    TUiSettings t;
    t.Load(Write(shifted));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(t.m_infl.fonts[2].GetName(), "Gentium");
}

TEST_F(UiSettingsTest, ShortFileLeavesTheRestAtTheirDefaults) {
    uitest::BoxRecorder boxes;
    // The entry bundle is 1 tag, 8 font records of 9 lines (72) and 2 colour lines: 75 lines,
    // indexes 0 to 74.
    std::vector<std::string> lines = FixtureLines();
    // The entry bundle only, then the inflection bundle cut inside its second font.
    std::vector<std::string> entryOnly(lines.begin(), lines.begin() + 1 + 72 + 2);
    TUiSettings s;
    s.Load(Write(entryOnly));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(s.m_entry.fonts[1].GetName(), "Times New Roman");
    EXPECT_EQ(s.m_infl.fonts[0].GetName(), sv::GetAppFont().GetName());
    EXPECT_EQ(s.m_speech.records[2].rate, 5);

    // Keeps 89 lines: the 75 of the entry bundle, the inflection tag, one whole font record and
    // four of the nine lines of the next. The second font's name is among those four, yet the font
    // keeps its default, so a record counts only when complete.
    std::vector<std::string> cut(lines.begin(), lines.begin() + 75 + 1 + 9 + 4);
    TUiSettings t;
    t.Load(Write(cut));
    EXPECT_EQ(t.m_infl.fonts[0].GetName(), "Verdana");
    EXPECT_EQ(t.m_infl.fonts[1].GetName(), sv::GetAppFont().GetName()); // its record was not complete
}

// A line longer than the program's strings hold (an edited or damaged file)
// comes in pieces, never past that limit: the file loads, and no name is
// longer than a string holds.
TEST_F(UiSettingsTest, LinesLongerThanAStringHoldsLoadWithoutHarm) {
    uitest::BoxRecorder boxes;
    // One length just below the limit, one just above it and one far beyond it.
    for (const size_t length :
         {size_t(CStringDyn::MaxLength) - 20, size_t(CStringDyn::MaxLength) + 1, size_t(200000)}) {
        SCOPED_TRACE(length);
        std::vector<std::string> lines = FixtureLines();
        ASSERT_EQ(lines[77], "Verdana");
        lines[77] = std::string(length, 'f');
        TUiSettings s;
        EXPECT_NO_THROW(s.Load(Write(lines)));
        EXPECT_LE(s.m_infl.fonts[0].GetName().size(), CStringDyn::MaxLength);
    }
}

TEST_F(UiSettingsTest, SpeechLinesWithoutDigitsGiveZero) {
    uitest::BoxRecorder boxes;
    std::vector<std::string> lines = FixtureLines();
    // Comes to 123, the index just after the entry bundle's 75 lines and the inflection bundle's
    // 48.
    const size_t speech = 1 + 72 + 2 + 1 + 45 + 2;
    ASSERT_EQ(lines[speech], "TSpeechBundle.1");
    // Text without a number reads as 0, not as the default 1, and a negative number is kept
    // without being limited. The untouched third line still gives the fixture's pitch, so the bad
    // lines shift nothing.
    lines[speech + 1] = "loud";
    lines[speech + 2] = "-3";
    TUiSettings s;
    s.Load(Write(lines));
    EXPECT_EQ(s.m_speech.records[0].voice, 0);
    EXPECT_EQ(s.m_speech.records[0].volume, -3);
    EXPECT_EQ(s.m_speech.records[0].pitch, 4);
}

} // namespace
