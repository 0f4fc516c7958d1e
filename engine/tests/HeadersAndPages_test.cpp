// An RTF file made by LibreOffice (tests/data/pages, with the file it was
// made from and the script that made it): an A4 page with 2 cm margins, a
// header and a footer with a page number, a comment, and a second section
// on a landscape page with a header of its own. Translated from English
// into Spanish by the engine of the build's program folder and written back
// as RTF, its headers, footers and comment come back translated in their
// places and its page set-up and sections as they were; LibreOffice reads
// the output with the same pages. Written into another format, their text
// stands in the text and the conversion says so. Without LibreOffice the part that
// needs it is skipped and says so.
#include "engine/TransEngine.h"

#include "documents/DocStructure.h"
#include "documents/MdfConvertFile.h"
#include "documents/tests/StructureCounts.h"
#include "engine/tests/DocumentEngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qztest::ScratchDir;

// What an MDF file says of pages, sections, headers and footers.
struct TPages {
    std::string page;                  // the "dP" tag
    std::vector<std::string> sections; // the "dQ" tags
    std::vector<std::string> parts;    // the "dR" tags
    std::vector<std::string> partText; // the text of each paragraph of a header or footer
    std::string body;                  // the text of the main paragraphs
};

TPages PagesOf(const std::string& mdf) {
    TPages out;
    auto tags = [&](const char* code) {
        std::vector<std::string> found;
        for (size_t at = mdf.find(code); at != std::string::npos; at = mdf.find(code, at + 1))
            found.push_back(mdf.substr(at, mdf.find('>', at) - at + 1));
        return found;
    };
    const std::vector<std::string> page = tags("<dP0");
    out.page = page.empty() ? std::string() : page.front();
    out.sections = tags("<dQ0");
    out.parts = tags("<dR0");
    // Each paragraph's text without codes.
    for (size_t at = mdf.find("<pa1"); at != std::string::npos;) {
        const size_t next = mdf.find("<pa1", at + 4);
        const std::string paragraph = mdf.substr(at, next == std::string::npos ? std::string::npos : next - at);
        std::string text;
        for (size_t i = 0; i < paragraph.size(); ++i) {
            if (paragraph[i] == '<') i = paragraph.find('>', i);
            else text += paragraph[i];
            if (i == std::string::npos) break;
        }
        if (paragraph.find("<pH1") != std::string::npos) out.partText.push_back(text);
        else out.body += text + "\n";
        at = next;
    }
    return out;
}

class HeadersAndPagesTest : public qztest::DocumentEngineTest {
protected:
    void SetUp() override {
        const int32_t pair = s_engine->FindPair(qztest::kEnglishId, qztest::kSpanishId);
        ASSERT_GE(pair, 0);
        m_session = s_engine->OpenSession();
        s_engine->SelectPair(m_session, pair);
    }
    void TearDown() override { s_engine->CloseSession(m_session); }

    // Translates a file into another; the structure the conversion
    // reported as kept only as text.
    uint16_t Translate(const std::string& source, const std::string& target) {
        EXPECT_EQ(s_engine->StartDocumentConvert(m_session, CStr16(source.c_str()), CStr16(target.c_str())), 0);
        int32_t answer = 0;
        for (int step = 0; step < 100000 && answer != 100 && answer != -1; ++step)
            answer = s_engine->DocumentConvert(m_session);
        EXPECT_EQ(answer, 100) << source << ": error " << s_engine->TakeError(m_session);
        const uint16_t simplified = s_engine->SimplifiedConversion(m_session);
        (void)s_engine->EndDocumentConvert(m_session);
        return simplified;
    }

    TPages Pages(const std::string& file) {
        const std::string mdf = m_dir / "check.mdf";
        EXPECT_EQ(MdfConvertFile(file.c_str(), mdf.c_str()), 0) << file;
        const TPages pages = PagesOf(ScratchDir::Read(mdf));
        fs::remove(mdf);
        return pages;
    }

    int32_t m_session = -1;
    ScratchDir m_dir;
};

TEST_F(HeadersAndPagesTest, AnRtfKeepsItsHeadersFootersAndPages) {
    const std::string source = m_dir / "pages.rtf";
    fs::copy_file(std::string(QZ_TEST_DATA_DIR) + "/pages/pages.rtf", source);
    const std::string output = m_dir / "pages-es.rtf";
    EXPECT_EQ(Translate(source, output), 0);

    const TPages in = Pages(source), out = Pages(output);
    // Two sections, an A4 page and a landscape one, three headers and
    // footers: as they were.
    EXPECT_NE(in.page.find("paperh16838 paperw11906 margl1134 margr1134"), std::string::npos) << in.page;
    EXPECT_EQ(out.page, in.page);
    ASSERT_EQ(in.sections.size(), 2u);
    EXPECT_NE(in.sections[1].find("pgwsxn16838 pghsxn11906"), std::string::npos) << in.sections[1];
    EXPECT_EQ(out.sections, in.sections);
    ASSERT_EQ(in.parts.size(), 4u);
    EXPECT_NE(in.parts[2].find("s\"annotation\"v+00000002s\"Ann Smith\""), std::string::npos) << in.parts[2];
    EXPECT_EQ(out.parts, in.parts);
    // Their text translated, the body too.
    ASSERT_EQ(out.partText.size(), in.partText.size());
    const std::vector<std::string> english = {"The annual report of the company",
                                              "Write to the office for a new book. Page 1",
                                              "The red book is good.", "The big table of the house"};
    EXPECT_EQ(in.partText, english);
    for (size_t i = 0; i < out.partText.size(); ++i) {
        EXPECT_NE(out.partText[i], in.partText[i]);
        EXPECT_FALSE(out.partText[i].empty());
    }
    for (const char* spanish : {"informe", "oficina", "libro nuevo", "libro rojo", "casa"}) {
        bool found = false;
        for (const std::string& text : out.partText) found = found || text.find(spanish) != std::string::npos;
        EXPECT_TRUE(found) << spanish;
    }
    EXPECT_NE(out.body.find("La casa roja es grande."), std::string::npos) << out.body;

    // Written as a Word file, the headers' text stands in the text, as the
    // conversion says.
    const std::string word = m_dir / "pages-es.docx";
    EXPECT_EQ(Translate(source, word), kStructHeaders);
    const TPages inWord = Pages(word);
    EXPECT_TRUE(inWord.parts.empty());
    for (const std::string& text : out.partText) EXPECT_NE(inWord.body.find(text), std::string::npos) << text;

    if (!ToolOnPath("soffice")) GTEST_SKIP() << "SKIPPED: soffice is not installed";
    // LibreOffice reads both with the same pages: page sizes, margins and
    // orientation of each page style, the headers and footers, the pages.
    ASSERT_TRUE(RunTool({"soffice", "--headless", "-env:UserInstallation=file://" + (m_dir / "lo-profile"),
                         "--convert-to", "fodt", "--outdir", m_dir / "lo", source, output}));
    ASSERT_TRUE(RunTool({"soffice", "--headless", "-env:UserInstallation=file://" + (m_dir / "lo-profile"),
                         "--convert-to", "pdf", "--outdir", m_dir / "lo", source, output}));
    auto layouts = [](const std::string& fodt) {
        std::multiset<std::string> found;
        const std::regex layout("<style:page-layout-properties[^>]*fo:page-width=\"([^\"]*)\"[^>]*"
                                "fo:page-height=\"([^\"]*)\"[^>]*fo:margin-top=\"([^\"]*)\"[^>]*"
                                "fo:margin-bottom=\"([^\"]*)\"[^>]*fo:margin-left=\"([^\"]*)\"[^>]*"
                                "fo:margin-right=\"([^\"]*)\"");
        for (std::sregex_iterator it(fodt.begin(), fodt.end(), layout), end; it != end; ++it)
            found.insert((*it)[1].str() + "x" + (*it)[2].str() + " " + (*it)[3].str() + " " + (*it)[4].str() + " " +
                         (*it)[5].str() + " " + (*it)[6].str());
        return found;
    };
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    const std::string loIn = ScratchDir::Read(m_dir / "lo/pages.fodt");
    const std::string loOut = ScratchDir::Read(m_dir / "lo/pages-es.fodt");
    ASSERT_FALSE(loIn.empty());
    ASSERT_FALSE(loOut.empty());
    // A portrait page style and a landscape one, in both.
    EXPECT_GE(layouts(loIn).size(), 2u);
    EXPECT_EQ(layouts(loOut), layouts(loIn));
    for (const char* element : {"<style:header>", "<style:footer>", "<office:annotation>", "<dc:creator>Ann Smith"})
        EXPECT_EQ(count(loOut, element), count(loIn, element)) << element;
    EXPECT_NE(loOut.find("informe"), std::string::npos);
    EXPECT_NE(loOut.find("libro rojo"), std::string::npos);
    const size_t pagesIn = count(ScratchDir::Read(m_dir / "lo/pages.pdf"), "/Type /Page\n") +
                           count(ScratchDir::Read(m_dir / "lo/pages.pdf"), "/Type/Page/");
    const size_t pagesOut = count(ScratchDir::Read(m_dir / "lo/pages-es.pdf"), "/Type /Page\n") +
                            count(ScratchDir::Read(m_dir / "lo/pages-es.pdf"), "/Type/Page/");
    EXPECT_GE(pagesIn, 2u);
    EXPECT_EQ(pagesOut, pagesIn);
}

} // namespace
