// An RTF file in the style Word writes (platform/convert/tests/data/
// word-style.rtf: a header with a picture in a shape, a footer with a page
// number, a heading, a link, a footnote, a text box, a two-level list
// numbered "1)" and "a)", a picture) translated from English into Spanish
// by the engine of the build's program folder and saved as RTF: every byte
// outside the text is the source's; the text box, header, footer, note,
// list and link are translated; pictures, shapes, text boxes, list levels,
// links, headers and footers are as many; LibreOffice and pandoc read the
// output as they read the source, with as many words give or take a fifth.
// Saved as a web page, the text box's text is there and the conversion
// says the boxes and drawings are not. Without LibreOffice or pandoc the
// tests are skipped and say so.
#include "engine/TransEngine.h"

#include "documents/DocStructure.h"
#include "documents/MdfConvertFile.h"
#include "documents/tests/StructureCounts.h"
#include "engine/tests/DocumentEngineTest.h"
#include "platform/convert/tests/RtfWithoutText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

size_t Count(const std::string& s, const std::string& needle) {
    size_t n = 0;
    for (size_t at = s.find(needle); at != std::string::npos; at = s.find(needle, at + 1)) ++n;
    return n;
}

long Words(const std::string& text) {
    std::istringstream in(text);
    long n = 0;
    for (std::string word; in >> word;) ++n;
    return n;
}

// The English sentences of the fixture and where each stands; each comes
// back translated (the text box's also stands, as written, in the copy of
// the box Word keeps for older readers).
struct Sentence {
    const char* text;
    size_t keptCopies;
};
const Sentence kSentences[] = {
    {"The garden club of Riverside", 0},           // header, beside its picture
    {"The annual report", 0},                      // heading
    {"Our members planted", 0},                    // body
    {"Counted by the volunteers in May.", 0},      // footnote
    {"The club meets on Mondays.", 0},             // paragraph holding the text box
    {"New members are always welcome.", 1},        // text box
    {"Water them every week.", 0},                 // list, second level
    {"Count the birds.", 0},                       // list, first level
    {"Our oldest tree is an", 0},                  // after a picture
};

class RtfComesBackWholeTest : public qztest::DocumentEngineTest {
protected:
    void SetUp() override {
        const int32_t pair = s_engine->FindPair(qztest::kEnglishId, qztest::kSpanishId);
        ASSERT_GE(pair, 0);
        m_session = s_engine->OpenSession();
        s_engine->SelectPair(m_session, pair);
        m_source = m_dir / "report.rtf";
        fs::copy_file(std::string(QZ_SOURCE_DIR) + "/platform/convert/tests/data/word-style.rtf", m_source);
    }
    void TearDown() override {
        if (m_session >= 0) s_engine->CloseSession(m_session);
    }

    uint16_t Translate(const std::string& source, const std::string& target) {
        return qztest::TranslateDocument(*s_engine, m_session, source, target);
    }

    qztest::ScratchDir m_dir;
    int32_t m_session = -1;
    std::string m_source;
};

TEST_F(RtfComesBackWholeTest, TranslatedIntoTheFileItself) {
    const std::string output = m_dir / "informe.rtf";
    // Saved in its own format, the file keeps all of its structure.
    EXPECT_EQ(Translate(m_source, output), 0);
    const std::string source = qztest::ScratchDir::Read(m_source);
    const std::string out = qztest::ScratchDir::Read(output);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(convtest::RtfWithoutText(out), convtest::RtfWithoutText(source));
    for (const Sentence& s : kSentences) {
        EXPECT_EQ(Count(source, s.text), s.keptCopies + 1) << s.text << " is not in the fixture";
        EXPECT_EQ(Count(out, s.text), s.keptCopies) << s.text << " was not translated";
    }

    std::string table = "word-style.rtf: source -> output\n";
    auto row = [&table](const std::string& what, long before, long after) {
        char line[120];
        std::snprintf(line, sizeof line, "%-26s %4ld -> %ld\n", what.c_str(), before, after);
        table += line;
    };
    const struct {
        const char* what;
        const char* needle;
    } counted[] = {
        {"text boxes", "{\\shptxt"},       {"shapes", "{\\shp{"},       {"pictures", "{\\pict"},
        {"list levels", "{\\listlevel"},   {"level 2 items", "\\ilvl1"}, {"list labels", "{\\listtext"},
        {"links", "HYPERLINK"},            {"headers", "{\\header"},     {"footers", "{\\footer"},
        {"footnotes", "{\\footnote"},      {"page fields", " PAGE "},
    };
    for (const auto& c : counted) {
        const size_t before = Count(source, c.needle), after = Count(out, c.needle);
        row(c.what, static_cast<long>(before), static_cast<long>(after));
        EXPECT_GT(before, 0u) << c.what << " not in the fixture";
        EXPECT_EQ(after, before) << c.what;
    }

    // LibreOffice and pandoc read the output as they read the source.
    if (!ToolOnPath("soffice") || !ToolOnPath("pandoc")) {
        std::printf("%s", table.c_str());
        GTEST_SKIP() << "SKIPPED: LibreOffice or pandoc is not installed";
    }
    ASSERT_TRUE(RunTool({"soffice", "--headless", "-env:UserInstallation=file://" + (m_dir / "profile"),
                         "--convert-to", "txt:Text", "--outdir", m_dir / "text", m_source, output}));
    const long sourceWords = Words(qztest::ScratchDir::Read(m_dir / "text/report.txt"));
    const long outputWords = Words(qztest::ScratchDir::Read(m_dir / "text/informe.txt"));
    row("words (LibreOffice)", sourceWords, outputWords);
    ASSERT_GT(sourceWords, 20);
    EXPECT_LE(std::abs(outputWords - sourceWords) * 5, sourceWords);
    TStructureCounts before, after;
    ASSERT_TRUE(PandocStructure(m_source, before));
    ASSERT_TRUE(PandocStructure(output, after));
    for (const char* kind : {"footnotes", "pictures", "numbered items"}) {
        row(std::string(kind) + " (pandoc)", before.n[kind], after.n[kind]);
        EXPECT_EQ(after.n[kind], before.n[kind]) << kind;
    }
    row("links (pandoc)", static_cast<long>(before.links.size()), static_cast<long>(after.links.size()));
    EXPECT_EQ(after.links, before.links);
    std::printf("%s", table.c_str());
}

// Saved as a web page the text box's text is a paragraph of the text, and
// the conversion says that the boxes and drawings are not kept and that the
// header and footer are text where they stood.
TEST_F(RtfComesBackWholeTest, AnotherFormatSaysWhatItLeavesOut) {
    const std::string html = m_dir / "informe.html";
    EXPECT_EQ(Translate(m_source, html), kStructObjects | kStructDrawings | kStructMargins);
    const std::string page = qztest::ScratchDir::Read(html);
    EXPECT_EQ(page.find("New members are always welcome."), std::string::npos);
    EXPECT_NE(page.find("miembros"), std::string::npos) << page;
}

}  // namespace
