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

// The English sentences of the fixture; each comes back translated (the
// text box's also stands, as written, in the copy of the box Word keeps
// for older readers).
const char* const kSentences[] = {
    "The garden club of Riverside",       // header, beside its picture
    "The annual report",                  // heading
    "Our members planted",                // body
    "Counted by the volunteers in May.",  // footnote
    "The club meets on Mondays.",         // paragraph holding the text box
    "New members are always welcome.",    // text box
    "Water them every week.",             // list, second level
    "Count the birds.",                   // list, first level
    "Our oldest tree is an",              // after a picture
};

class RtfComesBackWholeTest : public qztest::DocumentEngineTest {
protected:
    void SetUp() override {
        OpenEnglishSpanish(m_session);
        m_source = m_dir / "report.rtf";
        fs::copy_file(std::string(QZ_SOURCE_DIR) + "/platform/convert/tests/data/word-style.rtf", m_source);
        m_sourceLo = m_dir / "report-lo.rtf";
        fs::copy_file(std::string(QZ_SOURCE_DIR) + "/platform/convert/tests/data/word-style-lo.rtf", m_sourceLo);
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
    std::string m_sourceLo;  // the same file as LibreOffice writes it
};

// Both files: as Word writes it and as LibreOffice writes it.
TEST_F(RtfComesBackWholeTest, TranslatedIntoTheFileItself) {
    const bool tools = ToolOnPath("soffice") && ToolOnPath("pandoc");
    for (const std::string& file : {m_source, m_sourceLo}) {
        SCOPED_TRACE(file);
        const std::string name = fs::path(file).stem().string();
        const std::string output = m_dir / (name + "-es.rtf");
        // Saved in its own format, the file keeps all of its structure.
        EXPECT_EQ(Translate(file, output), 0);
        const std::string source = qztest::ScratchDir::Read(file);
        const std::string out = qztest::ScratchDir::Read(output);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(convtest::RtfWithoutText(out), convtest::RtfWithoutText(source));
        for (const char* sentence : kSentences) {
            const size_t copies = Count(source, sentence);
            EXPECT_GE(copies, 1u) << sentence << " is not in the fixture";
            EXPECT_EQ(Count(out, sentence) + 1, copies) << sentence << " was not translated";
        }

        std::string table = name + ".rtf: source -> output\n";
        auto row = [&table](const std::string& what, long before, long after) {
            char line[120];
            std::snprintf(line, sizeof line, "%-26s %4ld -> %ld\n", what.c_str(), before, after);
            table += line;
        };
        const struct {
            const char* what;
            const char* needle;
        } counted[] = {
            {"text boxes", "{\\shptxt"},     {"shapes", "{\\shp{"},        {"pictures", "{\\pict"},
            {"list levels", "{\\listlevel"}, {"level 2 items", "\\ilvl1"}, {"list labels", "{\\listtext"},
            {"links", "HYPERLINK"},          {"headers", "{\\header"},     {"footers", "{\\footer"},
            {"footnotes", "\\footnote"},    {"page fields", "PAGE"},
        };
        for (const auto& c : counted) {
            const size_t before = Count(source, c.needle), after = Count(out, c.needle);
            row(c.what, static_cast<long>(before), static_cast<long>(after));
            EXPECT_GT(before, 0u) << c.what << " not in the fixture";
            EXPECT_EQ(after, before) << c.what;
        }

        // LibreOffice and pandoc read the output as they read the source.
        if (!tools) {
            std::printf("%s", table.c_str());
            continue;
        }
        ASSERT_TRUE(RunTool({"soffice", "--headless", "-env:UserInstallation=file://" + (m_dir / "profile"),
                             "--convert-to", "txt:Text", "--outdir", m_dir / "text", file, output}));
        const long sourceWords = Words(qztest::ScratchDir::Read(m_dir / ("text/" + name + ".txt")));
        const long outputWords = Words(qztest::ScratchDir::Read(m_dir / ("text/" + name + "-es.txt")));
        row("words (LibreOffice)", sourceWords, outputWords);
        ASSERT_GT(sourceWords, 20);
        EXPECT_LE(std::abs(outputWords - sourceWords) * 5, sourceWords);
        TStructureCounts before, after;
        ASSERT_TRUE(PandocStructure(file, before));
        ASSERT_TRUE(PandocStructure(output, after));
        for (const char* kind : {"footnotes", "pictures", "numbered items"}) {
            row(std::string(kind) + " (pandoc)", before.n[kind], after.n[kind]);
            EXPECT_EQ(after.n[kind], before.n[kind]) << kind;
        }
        row("links (pandoc)", static_cast<long>(before.links.size()), static_cast<long>(after.links.size()));
        EXPECT_EQ(after.links, before.links);
        std::printf("%s", table.c_str());
    }
    if (!tools) GTEST_SKIP() << "SKIPPED: LibreOffice or pandoc is not installed";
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
