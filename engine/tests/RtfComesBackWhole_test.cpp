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
#include "platform/convert/Detect.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/tests/RtfWithoutText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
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

// A translation that reorders words around a coloured word, a highlighted
// word and a link (English to Spanish and to German, tests/data/looks.rtf
// of the conversion library): every byte outside the text is the
// source's but for the groups of looks the translation moved; each look
// holds a word of its own, without the blank or the stop after it, the
// text around it in the paragraph's own look; each link is there once,
// around its translated words.
TEST_F(RtfComesBackWholeTest, LooksStayAroundTheirOwnWords) {
    const std::string source = m_dir / "looks.rtf";
    fs::copy_file(std::string(QZ_SOURCE_DIR) + "/platform/convert/tests/data/looks.rtf", source);
    mdfconv::Document original;
    ASSERT_EQ(mdfconv::ReadDocument(mdfconv::FileFormat::Rtf, qztest::ScratchDir::Read(source), original), MDF_OK);
    ASSERT_EQ(original.paragraphs.size(), 4u);
    for (const int32_t target : {qztest::kSpanishId, qztest::kGermanId}) {
        SCOPED_TRACE(target);
        int32_t session = s_engine->OpenSession();
        s_engine->SelectPair(session, s_engine->FindPair(qztest::kEnglishId, target));
        const std::string output = m_dir / ("looks-" + std::to_string(target) + ".rtf");
        qztest::TranslateDocument(*s_engine, session, source, output);
        s_engine->CloseSession(session);
        const std::string out = qztest::ScratchDir::Read(output);
        mdfconv::Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(mdfconv::FileFormat::Rtf, out, doc), MDF_OK) << out;
        ASSERT_EQ(doc.paragraphs.size(), original.paragraphs.size()) << out;
        for (size_t i = 0; i < doc.paragraphs.size(); ++i) {
            const mdfconv::Paragraph& p = doc.paragraphs[i];
            SCOPED_TRACE(p.Text());
            EXPECT_NE(p.Text(), original.paragraphs[i].Text());
            // The paragraph's own look is the one of its first run.
            const int own = p.runs.front().format.look;
            int looks = 0, links = 0;
            for (size_t k = 0; k < p.runs.size(); ++k) {
                const mdfconv::Run& r = p.runs[k];
                if (r.format.look == own && r.format.link.empty()) continue;
                EXPECT_FALSE(r.text.empty());
                for (const char c : {' ', '.', ','}) {
                    EXPECT_NE(r.text.front(), c) << r.text;
                    EXPECT_NE(r.text.back(), c) << r.text;
                }
                if (!r.format.link.empty()) {
                    ++links;
                    EXPECT_EQ(r.format.link, "https://example.org/report");
                } else {
                    ++looks;
                    EXPECT_EQ(r.text.find(' '), std::string::npos) << r.text;
                }
                // What follows a look or a link is in the paragraph's own.
                if (k + 1 < p.runs.size() && p.runs[k + 1].format.link != r.format.link) {
                    EXPECT_EQ(p.runs[k + 1].format.look, own) << p.runs[k + 1].text;
                }
            }
            EXPECT_LE(looks, 2);
            EXPECT_EQ(links, i == 1 ? 1 : 0);
        }
        // The first sentence keeps both of its looks, each on one word.
        int looks = 0;
        for (const mdfconv::Run& r : doc.paragraphs[0].runs)
            looks += r.format.look != doc.paragraphs[0].runs[0].format.look;
        EXPECT_EQ(looks, 2) << out;
        EXPECT_EQ(out.find("{\\b0\\i0"), std::string::npos) << out;
        // A look whose words the translation moved leaves no empty group
        // where it stood.
        EXPECT_FALSE(std::regex_search(out, std::regex(R"(\{(\\[a-z]+-?[0-9]* ?)*\})"))) << out;
    }
}

// Text of every kind an RTF file shows is translated where it stands
// (tests/data/characters-as-written.rtf and unicode-alternatives.rtf of
// the conversion library): an
// object's shown text inside the object, a field's inside the field, the
// text Unicode readers show (\ud) and its copy for readers without
// Unicode alike; a file of the Mac's or the PC's character set is read and
// written in its code page, the words the translation keeps as written.
TEST_F(RtfComesBackWholeTest, TextOfEveryKindTranslatedWhereItStands) {
    std::string out;
    for (const char* name : {"characters-as-written.rtf", "unicode-alternatives.rtf"}) {
        const std::string source = m_dir / name;
        fs::copy_file(std::string(QZ_SOURCE_DIR) + "/platform/convert/tests/data/" + name, source);
        Translate(source, source + ".rtf");
        const std::string translated = qztest::ScratchDir::Read(source + ".rtf");
        EXPECT_EQ(convtest::RtfWithoutText(translated), convtest::RtfWithoutText(qztest::ScratchDir::Read(source)));
        out += translated;
    }
    for (const char* english : {"old house", "first chapter", "old sign", "whole line", "two copies"})
        EXPECT_EQ(out.find(english), std::string::npos) << english << " was not translated\n" << out;
    const auto inside = [&out](const std::string& opening) {
        const size_t at = out.find(opening);
        return at == std::string::npos ? std::string() : out.substr(at + opening.size(), out.find('}', at) - at - opening.size());
    };
    EXPECT_NE(inside("{\\result {\\fs20 "), "");
    EXPECT_NE(inside("{\\fldrslt "), "");
    EXPECT_NE(inside("{\\upr{{\\b "), "");
    EXPECT_EQ(inside("{\\upr{{\\b "), inside("{\\*\\ud{{\\b "));

    // A Mac's file and a PC's: their letters read in their code pages, a
    // word the translation keeps written back as the file wrote it.
    const struct {
        const char* name;
        const char* bytes;
        const char* kept;
    } files[] = {
        {"mac.rtf", "{\\rtf1\\mac\\ansicpg10000 The house is na\\'95ve.\\par}", "na\\'95ve"},
        {"pc.rtf", "{\\rtf1\\pc The house is na\\'8bve.\\par}", "na\\'8bve"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = m_dir / f.name;
        std::ofstream(path, std::ios::binary) << f.bytes;
        Translate(path, path + ".rtf");
        const std::string translated = qztest::ScratchDir::Read(path + ".rtf");
        EXPECT_NE(translated.find(f.kept), std::string::npos) << translated;
        mdfconv::Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(mdfconv::FileFormat::Rtf, translated, doc), MDF_OK);
        ASSERT_EQ(doc.paragraphs.size(), 1u);
        EXPECT_NE(doc.paragraphs[0].Text().find("na\xEFve"), std::string::npos) << doc.paragraphs[0].Text();
        EXPECT_EQ(doc.paragraphs[0].Text().find("house"), std::string::npos) << doc.paragraphs[0].Text();
    }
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
