// Office documents made by other software (tests/data/office, with the
// script that made them), translated from English into Spanish by the
// engine of the build's program folder and saved in their own format, come
// back whole: the page size, margins and sections of the source, its
// headers, footers, comments, text boxes, fields and tables, every sentence
// of those translated, and as LibreOffice lays them out, the same number of
// pages (within one) and of words (within a fifth). LibreOffice converts
// source and output into OpenDocument files in one run, whose statistics
// give the pages and words. Without LibreOffice the test is skipped and
// says so. QZ_KEEP_OFFICE=<folder> keeps the translated file there.
#include "engine/tests/DocumentConvertFixture.h"

#include "documents/tests/StructureCounts.h"
#include "platform/convert/Detect.h"
#include "platform/convert/ZipArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Part(const std::string& archive, const std::string& name) {
    mdfconv::ZipReader zip;
    std::string out;
    if (zip.Open(archive) != MDF_OK || !zip.Has(name.c_str()) || zip.Read(name.c_str(), out) != MDF_OK) return {};
    return out;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The parts of a Word file whose names begin so ("word/header").
std::vector<std::string> PartsNamed(const std::string& archive, const std::string& prefix) {
    std::vector<std::string> parts;
    for (int i = 1; i < 50; ++i) {
        const std::string name = prefix + std::to_string(i) + ".xml";
        if (!Part(archive, name).empty()) parts.push_back(name);
    }
    return parts;
}

// What the tests compare of a Word file, as its XML says it.
struct TWordCounts {
    std::map<std::string, std::string> n;  // kind: count or value

    static TWordCounts Of(const std::string& docx) {
        TWordCounts c;
        const std::string body = Part(docx, "word/document.xml");
        std::string pages;
        for (const std::regex& re : {std::regex("<w:pgSz [^>]*>"), std::regex("<w:pgMar [^>]*>")}) {
            for (auto it = std::sregex_iterator(body.begin(), body.end(), re); it != std::sregex_iterator(); ++it)
                pages += it->str();
        }
        c.n["page set-up"] = pages;
        c.n["sections"] = std::to_string(Count(body, "<w:sectPr"));
        std::string margins;
        size_t fields = Count(body, "w:fldCharType=\"begin\"") + Count(body, "<w:fldSimple");
        size_t headers = 0, footers = 0;
        for (const std::string& part : PartsNamed(docx, "word/header")) {
            const std::string xml = Part(docx, part);
            fields += Count(xml, "w:fldCharType=\"begin\"") + Count(xml, "<w:fldSimple");
            headers += Count(xml, "<w:p>") + Count(xml, "<w:p ");
        }
        for (const std::string& part : PartsNamed(docx, "word/footer")) {
            const std::string xml = Part(docx, part);
            fields += Count(xml, "w:fldCharType=\"begin\"") + Count(xml, "<w:fldSimple");
            footers += Count(xml, "<w:p>") + Count(xml, "<w:p ");
        }
        c.n["header paragraphs"] = std::to_string(headers);
        c.n["footer paragraphs"] = std::to_string(footers);
        c.n["fields"] = std::to_string(fields);
        c.n["comments"] = std::to_string(Count(Part(docx, "word/comments.xml"), "<w:comment "));
        c.n["text boxes"] = std::to_string(Count(body, "<w:txbxContent"));
        c.n["content controls"] = std::to_string(Count(body, "<w:sdt>"));
        c.n["tables"] = std::to_string(Count(body, "<w:tbl>"));
        c.n["cells"] = std::to_string(Count(body, "<w:tc>"));
        c.n["merged cells"] = std::to_string(Count(body, "<w:gridSpan "));
        c.n["shading"] = std::to_string(Count(body, "<w:shd "));
        return c;
    }
};

// Pages and words as LibreOffice counts them in its OpenDocument of a file.
struct TLayout {
    int pages = 0;
    int words = 0;
};

TLayout LayoutOf(const std::string& odt) {
    TLayout l;
    const std::string meta = Part(odt, "meta.xml");
    std::smatch m;
    if (std::regex_search(meta, m, std::regex("meta:page-count=\"([0-9]+)\""))) l.pages = std::atoi(m[1].str().c_str());
    if (std::regex_search(meta, m, std::regex("meta:word-count=\"([0-9]+)\""))) l.words = std::atoi(m[1].str().c_str());
    return l;
}

class OfficeRoundTripTest : public CDocumentConvertTest {
protected:
    OfficeRoundTripTest() : CDocumentConvertTest({"soffice", "unzip"}) {}
};

// The paragraphs of the parts around the body (headers, footers, comments)
// and of the text boxes, by their place in the file, as the library reads
// them: what they show.
std::map<std::string, std::string> MarginTexts(const std::string& file) {
    std::map<std::string, std::string> texts;
    std::string bytes;
    {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        if (!f) return texts;
        char buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
        std::fclose(f);
    }
    mdfconv::Document doc;
    if (mdfconv::ReadDocument(mdfconv::FileFormat::Docx, bytes, doc) != MDF_OK) return texts;
    for (const mdfconv::Paragraph& p : doc.paragraphs) {
        std::string text;
        for (const mdfconv::Run& r : p.runs)
            if (r.kind == mdfconv::RunKind::Text) text += r.text;
        if (text.find_first_not_of(" \t\n,.") == std::string::npos) continue;
        texts[p.anchor] = text;
    }
    return texts;
}

TEST_F(OfficeRoundTripTest, WordFilesComeBackWhole) {
    const std::string source = Path("letter-lo.docx");
    fs::copy_file(std::string(QZ_TEST_DATA_DIR) + "/office/letter-lo.docx", source);
    const std::string output = Path("letter-lo-es.docx");
    // The output keeps everything of its own format: nothing is reported,
    // and archive checkers find it whole.
    EXPECT_EQ(Translate(source, output), 0);
    EXPECT_EQ(ArchiveProblems(output), "");
    const std::string in = qztest::ScratchDir::Read(source);
    const std::string out = qztest::ScratchDir::Read(output);
    if (const char* keep = std::getenv("QZ_KEEP_OFFICE"))
        fs::copy_file(output, fs::path(keep) / "letter-lo-es.docx", fs::copy_options::overwrite_existing);

    const TWordCounts before = TWordCounts::Of(in), after = TWordCounts::Of(out);
    std::string table = "| letter-lo.docx | source | output |\n|---|---|---|\n";
    for (const auto& [kind, value] : before.n) {
        if (kind != "page set-up") table += "| " + kind + " | " + value + " | " + after.n.at(kind) + " |\n";
        EXPECT_EQ(after.n.at(kind), value) << kind;
    }
    EXPECT_NE(before.n.at("page set-up").find("w:w=\"11906\" w:h=\"16838\""), std::string::npos);
    EXPECT_NE(before.n.at("page set-up").find("w:orient=\"landscape\""), std::string::npos);

    // Every paragraph of headers, footers, comments and text boxes with
    // words of its own is translated (the names in them stay as they are).
    const std::map<std::string, std::string> sourceTexts = MarginTexts(source), outputTexts = MarginTexts(output);
    int margins = 0;
    for (const auto& [anchor, text] : sourceTexts) {
        const bool margin = anchor.rfind("word/document.xml", 0) != 0 || text == "Delivery within ten days." ||
                            text == "Put your logo here.";
        if (!margin) continue;
        ++margins;
        ASSERT_TRUE(outputTexts.count(anchor)) << anchor;
        EXPECT_NE(outputTexts.at(anchor), text) << anchor;
    }
    EXPECT_GE(margins, 6);

    // LibreOffice lays out both files alike.
    ASSERT_TRUE(RunTool({"soffice", "--headless", "-env:UserInstallation=file://" + Path("profile"),
                         "--convert-to", "odt", "--outdir", Path("lo"), source, output}));
    const TLayout a = LayoutOf(qztest::ScratchDir::Read(Path("lo/letter-lo.odt")));
    const TLayout b = LayoutOf(qztest::ScratchDir::Read(Path("lo/letter-lo-es.odt")));
    table += "| pages | " + std::to_string(a.pages) + " | " + std::to_string(b.pages) + " |\n";
    table += "| words | " + std::to_string(a.words) + " | " + std::to_string(b.words) + " |\n";
    std::printf("%s", table.c_str());
    EXPECT_GT(a.pages, 0);
    EXPECT_LE(std::abs(a.pages - b.pages), 1);
    EXPECT_GT(a.words, 0);
    EXPECT_LE(std::abs(a.words - b.words) * 5, a.words);
}

// The words of a written file by their look, as "look=words": for a Word
// file each run's colour, shading or font; for an OpenDocument each span's
// text properties. Runs of no look of their own are left out.
std::map<std::string, std::string> WordsByLook(const std::string& file, bool word) {
    std::map<std::string, std::string> words;
    if (word) {
        const std::string xml = Part(qztest::ScratchDir::Read(file), "word/document.xml");
        const std::regex look("<w:(color|shd|rFonts) ([^/]*)/>");
        const std::regex text("<w:t[^>]*>([^<]*)</w:t>");
        for (size_t at = xml.find("<w:r>"); at != std::string::npos; at = xml.find("<w:r>", at + 1)) {
            const std::string inner = xml.substr(at, xml.find("</w:r>", at) - at);
            std::string key, shown;
            for (auto l = std::sregex_iterator(inner.begin(), inner.end(), look); l != std::sregex_iterator(); ++l)
                key += (*l)[1].str() + " " + (*l)[2].str() + ";";
            for (auto t = std::sregex_iterator(inner.begin(), inner.end(), text); t != std::sregex_iterator(); ++t)
                shown += (*t)[1];
            if (!key.empty()) words[key] += shown + "|";
        }
        return words;
    }
    const std::string xml = Part(qztest::ScratchDir::Read(file), "content.xml");
    std::map<std::string, std::string> styles;  // name: text properties
    const std::regex style("<style:style style:name=\"([^\"]+)\"[^>]*><style:text-properties ([^/]*)/>");
    for (auto m = std::sregex_iterator(xml.begin(), xml.end(), style); m != std::sregex_iterator(); ++m)
        styles[(*m)[1]] = (*m)[2];
    const std::regex span("<text:span text:style-name=\"([^\"]+)\">([^<]*)</text:span>");
    for (auto m = std::sregex_iterator(xml.begin(), xml.end(), span); m != std::sregex_iterator(); ++m)
        words[styles[(*m)[1]]] += (*m)[2].str() + "|";
    return words;
}

// The text of each link of a written file, in order: the runs inside a
// Word file's hyperlinks, an OpenDocument's text:a elements.
std::vector<std::string> LinkTexts(const std::string& file, bool word) {
    std::vector<std::string> links;
    const std::string xml = Part(qztest::ScratchDir::Read(file), word ? "word/document.xml" : "content.xml");
    const std::regex link(word ? "<w:hyperlink [^>]*>(.*?)</w:hyperlink>" : "<text:a [^>]*>(.*?)</text:a>");
    const std::regex text(word ? "<w:t[^>]*>([^<]*)</w:t>" : ">([^<]*)<");
    for (auto l = std::sregex_iterator(xml.begin(), xml.end(), link); l != std::sregex_iterator(); ++l) {
        const std::string inner = "<>" + (*l)[1].str() + "<>";
        std::string shown;
        for (auto t = std::sregex_iterator(inner.begin(), inner.end(), text); t != std::sregex_iterator(); ++t)
            shown += (*t)[1];
        links.push_back(shown);
    }
    return links;
}

std::vector<std::string> Split(const std::string& text, char mark) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t end; (end = text.find(mark, at)) != std::string::npos; at = end + 1)
        out.push_back(text.substr(at, end - at));
    if (at < text.size()) out.push_back(text.substr(at));
    return out;
}

// LibreOffice writes paragraphs whose words differ only in colour,
// highlight and font as a .docx and an .odt; translated into Spanish and
// into German, where the translation moves words around them and around a
// link, each such word's translation comes back in its own look and alone:
// the blank or the end mark after it keeps the paragraph's look, and no
// word takes a look it did not have. Each link stays one link around the
// translation of its words.
TEST_F(OfficeRoundTripTest, EachWordKeepsItsLook) {
    struct Case {
        const char* fixture;
        int32_t target;
        // Each coloured, highlighted or other word, and how its
        // translation begins.
        std::map<std::string, std::string> translations;
    } const cases[] = {
        {"looks", qztest::kSpanishId, {{"red", "roj"}, {"blue", "azul"}, {"old", "viej"}, {"new", "nuev"}}},
        {"reordered", qztest::kSpanishId, {{"red", "roj"}, {"old", "viej"}, {"yellow", "amarill"}, {"new", "nuev"}}},
        {"reordered", qztest::kGermanId, {{"red", "rot"}, {"old", "alt"}, {"yellow", "gelb"}, {"new", "neu"}}},
    };
    for (const Case& c : cases) {
        const std::string name = c.fixture;
        const std::string flat = Path(name + ".fodt");
        if (!fs::exists(flat)) {
            fs::copy_file(std::string(QZ_TEST_DATA_DIR) + "/office/" + name + ".fodt", flat);
            for (const char* format : {"docx", "odt"})
                ASSERT_TRUE(RunTool({"soffice", "--headless", "-env:UserInstallation=file://" + Path("profile"),
                                     "--convert-to", format, "--outdir", Path("made"), flat}));
        }
        m_engine->SelectPair(m_session, m_engine->FindPair(qztest::kEnglishId, c.target));
        for (const bool word : {true, false}) {
            const std::string ext = word ? "docx" : "odt";
            SCOPED_TRACE(name + "." + ext + " into " + std::to_string(c.target));
            const std::string source = Path("made/" + name + "." + ext);
            const std::string output = Path(name + "-" + std::to_string(c.target) + "." + ext);
            EXPECT_EQ(Translate(source, output), 0);
            const std::map<std::string, std::string> before = WordsByLook(source, word);
            const std::map<std::string, std::string> after = WordsByLook(output, word);
            std::string table = "| " + name + "." + ext + " look | source | output |\n|---|---|---|\n";
            for (const auto& [look, text] : before)
                table += "| " + look + " | " + text + " | " + (after.count(look) ? after.at(look) : "(none)") + " |\n";
            std::printf("%s", table.c_str());
            ASSERT_EQ(before.size(), after.size()) << table;
            for (const auto& [look, text] : before) {
                ASSERT_TRUE(after.count(look)) << table;
                const std::vector<std::string> words = Split(text, '|'), translated = Split(after.at(look), '|');
                ASSERT_EQ(translated.size(), words.size()) << look;
                for (size_t i = 0; i < words.size(); ++i) {
                    ASSERT_TRUE(c.translations.count(words[i])) << words[i];
                    // The word alone, nothing before or after it.
                    EXPECT_EQ(translated[i].rfind(c.translations.at(words[i]), 0), 0u) << translated[i];
                    EXPECT_EQ(translated[i].find_first_of(" .,;:\t"), std::string::npos) << translated[i];
                }
            }
            // Each link once, around words of its own, no blank at its edge.
            const std::vector<std::string> linksBefore = LinkTexts(source, word), linksAfter = LinkTexts(output, word);
            ASSERT_EQ(linksAfter.size(), linksBefore.size());
            for (const std::string& link : linksAfter) {
                EXPECT_FALSE(link.empty());
                EXPECT_NE(link.front(), ' ') << link;
                EXPECT_NE(link.back(), ' ') << link;
            }
            // The Word file passes an archive check as written.
            if (word) {
                EXPECT_TRUE(RunTool({"unzip", "-tqq", output}));
            }
        }
    }
}

}  // namespace

// The tables of contents LibreOffice wrote into its Word files and its
// OpenDocuments show the headings as they were when they were made: in the
// translated file each entry reads as its heading's translation, as
// LibreOffice reads the file back, without the contents being updated. The
// letter's entries are a heading and its page; the thesis's hold each
// heading's number, a tab (a blank on the second level), its text, a tab
// and a field showing its page, which stay as they were.
TEST_F(OfficeRoundTripTest, ContentsFollowTheTranslatedHeadings) {
    struct Case {
        const char* fixture;
        int32_t target;
        size_t entries;
    } const cases[] = {
        {"letter-lo", qztest::kSpanishId, 2},
        {"thesis-lo", qztest::kSpanishId, 10},
        {"thesis-lo", qztest::kGermanId, 10},
    };
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        size_t at = 0;
        for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            out.push_back(text.substr(at, end - at));
        out.push_back(text.substr(at));
        // Headings come indented as their outline level; the text begins
        // with the byte-order mark.
        for (std::string& line : out) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
            line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
        }
        return out;
    };
    // The entries: "[number<tab or blank>]heading<tab>page" lines, each
    // with whether its heading ("[number ]heading") is a line of the text.
    struct Entry {
        std::string number, heading, page;
        bool found = false;
    };
    auto entries = [](const std::vector<std::string>& text) {
        std::vector<Entry> found;
        for (const std::string& line : text) {
            const size_t tab = line.rfind('\t');
            if (tab == std::string::npos || tab + 1 >= line.size() ||
                line.find_first_not_of("0123456789", tab + 1) != std::string::npos)
                continue;
            Entry entry;
            entry.page = line.substr(tab + 1);
            entry.heading = line.substr(0, tab);
            const size_t number = entry.heading.find_first_not_of("0123456789.");
            if (number > 0 && number != std::string::npos &&
                (entry.heading[number] == '\t' || entry.heading[number] == ' ')) {
                entry.number = entry.heading.substr(0, number);
                entry.heading.erase(0, number + 1);
            }
            const std::string shown = entry.number.empty() ? entry.heading : entry.number + " " + entry.heading;
            entry.found = std::find(text.begin(), text.end(), shown) != text.end();
            found.push_back(entry);
        }
        return found;
    };
    for (const Case& c : cases) {
        for (const char* kind : {"docx", "odt"}) {
            const std::string ext = kind, name = c.fixture;
            SCOPED_TRACE(name + "." + ext + " into " + std::to_string(c.target));
            const std::string source = Path(name + "." + ext);
            if (!fs::exists(source))
                fs::copy_file(std::string(QZ_TEST_DATA_DIR) + "/office/" + name + "." + ext, source);
            const std::string output = Path(name + "-" + std::to_string(c.target) + "." + ext);
            m_engine->SelectPair(m_session, m_engine->FindPair(qztest::kEnglishId, c.target));
            ASSERT_EQ(Translate(source, output), 0);
            const std::string txt = Path("txt-" + ext);
            ASSERT_TRUE(RunTool({"soffice", "--headless", "-env:UserInstallation=file://" + Path("profile"),
                                 "--convert-to", "txt:Text", "--outdir", txt, source, output}));
            const auto before = entries(lines(qztest::ScratchDir::Read(txt + "/" + name + ".txt")));
            const auto after = entries(lines(
                qztest::ScratchDir::Read(txt + "/" + name + "-" + std::to_string(c.target) + ".txt")));
            ASSERT_EQ(before.size(), c.entries);
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i) {
                EXPECT_TRUE(before[i].found) << before[i].heading;
                EXPECT_NE(after[i].heading, before[i].heading);
                EXPECT_TRUE(after[i].found) << after[i].heading << " is no heading of the translation";
                EXPECT_EQ(after[i].number, before[i].number) << after[i].heading;
                EXPECT_EQ(after[i].page, before[i].page) << after[i].heading;
            }
        }
    }
}
