// OpenDocument texts made by LibreOffice (tests/data/layout and the office
// round trip's letter in tests/data/office, each with the script that made
// it), translated from English into Spanish by the engine
// loaded from the build's program folder and saved as OpenDocument again,
// then checked against its source as LibreOffice sees both: the page size,
// margins, page styles and sections are the source's; LibreOffice lays the
// output out on as many pages, give or take one; headers, footers, comments,
// text boxes, shapes, fields, tables and cells are as many; every sentence
// of the body, headers, footers, comments, text boxes, shapes, captions,
// cells and notes is translated; LibreOffice counts as many words, give or
// take a fifth. The same document saved as a web page and as a Word file
// keeps the text of its headers, footers, comments and text boxes, and the
// conversion says exactly that; saved as OpenDocument it says nothing. A
// document with tracked changes comes back with them accepted, and said so.
// Without LibreOffice or unzip the tests are skipped and say so.
#include "engine/TransEngine.h"

#include "documents/DocStructure.h"
#include "documents/MdfConvertFile.h"
#include "documents/tests/StructureCounts.h"
#include "engine/tests/DocumentEngineTest.h"
#include "platform/convert/tests/ElementCount.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a command writes on its standard output.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// A part of a package, unpacked.
std::string PartOf(const std::string& file, const std::string& part) {
    return Output("unzip -p '" + file + "' '" + part + "'");
}


// The page layouts of a styles part: each page-layout-properties element.
std::vector<std::string> PageLayouts(const std::string& styles) {
    std::vector<std::string> out;
    const std::regex layout("<style:page-layout-properties[^>]*>");
    for (auto it = std::sregex_iterator(styles.begin(), styles.end(), layout); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

// The pages of a PDF file LibreOffice wrote.
int PdfPages(const std::string& pdf) {
    const std::string bytes = qztest::ScratchDir::Read(pdf);
    const std::regex page("/Type\\s*/Page[^s]");
    const auto first = std::sregex_iterator(bytes.begin(), bytes.end(), page);
    return static_cast<int>(std::distance(first, std::sregex_iterator()));
}

// The words LibreOffice counts in a document it saved (meta.xml).
long Words(const std::string& odt) {
    std::smatch m;
    const std::string meta = PartOf(odt, "meta.xml");
    return std::regex_search(meta, m, std::regex("meta:word-count=\"([0-9]+)\"")) ? std::stol(m[1]) : -1;
}

// The English sentences of the fixture, one of each part that holds text.
const char* const kSentences[] = {
    "The annual report of the garden club",            // header
    "The first page of the report",                    // first page's header
    "The wide tables of the garden club",              // second page style's header
    "of the wide part",                                // footer around a page number
    "The frame holds a short note about the roses.",   // frame
    "The text box tells the reader where the garden is.",  // text box anchored to the page
    "It is open every day.",
    "Check the date of the meeting.",                  // comment
    "Put your sign here",                              // shape
    "The section tells the story of the old gardener.",
    "The roses and the lilies grow together.",         // merged cell
    "The table shows the plants of the garden.",       // caption
    "The club was founded long ago.",                  // footnote
    "before the end of the month.",                    // around a placeholder
    "by the members of the club.",                     // after a date field
};

// The pieces of text of an MDF file's paragraphs between its codes, those
// of a dozen characters or more.
std::vector<std::string> TextSegments(const std::string& mdf) {
    std::vector<std::string> out;
    std::string piece;
    bool inTag = false;
    for (size_t i = mdf.find("<pa1"); i != std::string::npos && i < mdf.size(); ++i) {
        const char c = mdf[i];
        if (c == '<' || c == '\r' || c == '\n') {
            if (piece.size() >= 12) out.push_back(piece);
            piece.clear();
            inTag = c == '<';
        } else if (c == '>' && inTag) {
            inTag = false;
        } else if (!inTag) {
            piece += c;
        }
    }
    return out;
}

class OdtComesBackWholeTest : public qztest::DocumentEngineTest {
protected:
    void SetUp() override {
        for (const char* tool : {"soffice", "unzip"}) {
            if (!ToolOnPath(tool)) GTEST_SKIP() << "SKIPPED: " << tool << " is not installed";
        }
        OpenEnglishSpanish(m_session);
        m_source = m_dir / "report.odt";
        fs::copy_file(std::string(QZ_TEST_DATA_DIR) + "/layout/layout-lo.odt", m_source);
    }
    void TearDown() override {
        if (m_session >= 0) s_engine->CloseSession(m_session);
    }

    uint16_t Translate(const std::string& source, const std::string& target) {
        return qztest::TranslateDocument(*s_engine, m_session, source, target);
    }

    // The text of a document as the library reads it (MDF).
    static std::string TextOf(const std::string& file) {
        const std::string mdf = file + ".mdf";
        EXPECT_EQ(MdfConvertFile(file.c_str(), mdf.c_str()), 0) << file;
        const std::string text = qztest::ScratchDir::Read(mdf);
        fs::remove(mdf);
        return text;
    }

    qztest::ScratchDir m_dir;
    int32_t m_session = -1;
    std::string m_source;
};

// Both LibreOffice fixtures: this folder's, whose every part is checked,
// and the office round trip's letter, whose layout and counts are.
TEST_F(OdtComesBackWholeTest, PageLayoutFieldsAndEveryPartKept) {
    struct Fixture {
        const char* file;
        bool ours;  // holds every element counted and the sentences above
    };
    for (const Fixture& f : {Fixture{"layout/layout-lo.odt", true}, Fixture{"office/letter-lo.odt", false}}) {
        SCOPED_TRACE(f.file);
        const std::string name = fs::path(f.file).stem().string();
        const std::string source = m_dir / (name + ".odt"), output = m_dir / (name + "-es.odt");
        fs::copy_file(std::string(QZ_TEST_DATA_DIR) + "/" + f.file, source);
        // Saved in its own format, the document keeps all of its structure,
        // in an archive that archive checkers find whole.
        EXPECT_EQ(Translate(source, output), 0);
        EXPECT_EQ(ArchiveProblems(output), "");

        // LibreOffice lays both out (PDF) and saves both again (word counts).
        ASSERT_TRUE(RunTool({"soffice", "--headless", "-env:UserInstallation=file://" + (m_dir / "profile"),
                             "--convert-to", "pdf", "--outdir", m_dir / "pdf", source, output}));
        ASSERT_TRUE(RunTool({"soffice", "--headless", "-env:UserInstallation=file://" + (m_dir / "profile"),
                             "--convert-to", "odt", "--outdir", m_dir / "saved", source, output}));

        const std::string sourceStyles = PartOf(source, "styles.xml"), outputStyles = PartOf(output, "styles.xml");
        const std::string sourceXml = PartOf(source, "content.xml") + sourceStyles;
        const std::string outputXml = PartOf(output, "content.xml") + outputStyles;
        ASSERT_FALSE(outputXml.empty());
        EXPECT_EQ(PageLayouts(outputStyles), PageLayouts(sourceStyles));
        EXPECT_EQ(PageLayouts(sourceStyles).size(), 2u);
        EXPECT_NE(sourceStyles.find("fo:page-width=\"8.2681in\""), std::string::npos) << "A4 in the source";

        std::string table = std::string(f.file) + ": source -> output\n";
        auto row = [&table](const std::string& what, long before, long after) {
            char line[120];
            std::snprintf(line, sizeof line, "%-26s %4ld -> %ld\n", what.c_str(), before, after);
            table += line;
        };
        for (const char* element :
             {"style:master-page", "style:header", "style:header-first", "style:footer", "style:footer-first",
              "text:section", "office:annotation", "draw:text-box", "draw:custom-shape", "draw:frame",
              "text:page-number", "text:date", "text:placeholder", "text:table-of-content", "text:note",
              "table:table", "table:table-cell", "table:covered-table-cell", "text:h"}) {
            const size_t before = convtest::CountElements(sourceXml, element);
            const size_t after = convtest::CountElements(outputXml, element);
            row(element, static_cast<long>(before), static_cast<long>(after));
            EXPECT_EQ(after, before) << element;
            if (f.ours) {
                EXPECT_GT(before, 0u) << element << " is not in the fixture";
            }
        }
        const int sourcePages = PdfPages(m_dir / ("pdf/" + name + ".pdf"));
        const int outputPages = PdfPages(m_dir / ("pdf/" + name + "-es.pdf"));
        row("pages (LibreOffice)", sourcePages, outputPages);
        EXPECT_GT(sourcePages, 1);
        EXPECT_LE(std::abs(outputPages - sourcePages), 1);
        const long sourceWords = Words(m_dir / ("saved/" + name + ".odt"));
        const long outputWords = Words(m_dir / ("saved/" + name + "-es.odt"));
        row("words (LibreOffice)", sourceWords, outputWords);
        ASSERT_GT(sourceWords, 0);
        EXPECT_LE(std::abs(outputWords - sourceWords) * 5, sourceWords);
        std::printf("%s", table.c_str());
        if (!f.ours) continue;

        // Every sentence translated, the fields showing what they showed.
        for (const char* sentence : kSentences) {
            EXPECT_NE(sourceXml.find(sentence), std::string::npos) << sentence << " is not in the fixture";
            EXPECT_EQ(outputXml.find(sentence), std::string::npos) << sentence << " was not translated";
        }
        for (const char* field : {"&lt;Secretary's name&gt;</text:placeholder>", "14/03/2026</text:date>"})
            EXPECT_NE(outputXml.find(field), std::string::npos) << field;
    }
}

// What the conversion says it kept only as text is what the output holds:
// saved as a web page or a Word file written anew, the headers, footers and
// comments (the margins' text) and the text boxes and shapes are
// paragraphs of the text, and said so; saved as OpenDocument, nothing is
// said and each is where it was.
TEST_F(OdtComesBackWholeTest, MessagesSayWhatTheOutputHolds) {
    const std::string odt = m_dir / "informe.odt";
    EXPECT_EQ(Translate(m_source, odt), 0);
    EXPECT_EQ(ArchiveProblems(odt), "");
    const std::string odtText = TextOf(odt);
    const std::vector<std::string> segments = TextSegments(odtText);
    ASSERT_GT(segments.size(), 20u);
    for (const char* extension : {"html", "docx"}) {
        SCOPED_TRACE(extension);
        const std::string other = m_dir / (std::string("informe.") + extension);
        EXPECT_EQ(Translate(m_source, other), kStructMargins | kStructObjects);
        if (std::string(extension) == "docx") {
            EXPECT_EQ(ArchiveProblems(other), "");
        }
        // Every piece of translated text the OpenDocument holds (headers,
        // footers, comments, text boxes and shapes among them) is in the
        // other file too.
        // (Its codes apart: another format may end a run elsewhere.)
        const std::string otherText = std::regex_replace(TextOf(other), std::regex("<[^>]*>"), "");
        for (const std::string& words : segments) EXPECT_NE(otherText.find(words), std::string::npos) << words;
    }
}

// A document with tracked changes is translated with every change
// accepted, and the conversion says so; the saved document holds the
// accepted text, without the record of the changes or their marks.
TEST_F(OdtComesBackWholeTest, TrackedChangesTranslatedAcceptedTheirRecordKept) {
    const std::string source = m_dir / "changes.odt", output = m_dir / "cambios.odt";
    fs::copy_file(std::string(QZ_TEST_DATA_DIR) + "/layout/changes-lo.odt", source);
    EXPECT_EQ(Translate(source, output), kStructChanges);
    EXPECT_EQ(ArchiveProblems(output), "");
    const std::string before = PartOf(source, "content.xml"), after = PartOf(output, "content.xml");
    // The record, the deleted sentence in it, as the author left it.
    const auto record = [](const std::string& xml) {
        const size_t from = xml.find("<text:tracked-changes"), to = xml.find("</text:tracked-changes>");
        return from == std::string::npos || to == std::string::npos ? std::string() : xml.substr(from, to - from);
    };
    ASSERT_NE(record(before), "");
    EXPECT_EQ(record(after), record(before));
    // The marks in the paragraph, in their order; its text translated.
    size_t at = 0;
    for (const char* mark : {"<text:change text:change-id=", "<text:change-start text:change-id=",
                             "<text:change-end text:change-id="}) {
        at = after.find(mark, at);
        EXPECT_NE(at, std::string::npos) << mark;
    }
    for (const char* gone : {"The new gate", "The garden is small"}) EXPECT_EQ(after.find(gone), std::string::npos) << gone;
    const std::string text = TextOf(output);
    EXPECT_NE(text.find("puerta"), std::string::npos) << "the inserted sentence, translated: " << text;
}

}  // namespace
