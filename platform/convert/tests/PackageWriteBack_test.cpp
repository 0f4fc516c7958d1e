// Word documents written back into a copy of their own file: the translated
// text goes into each paragraph's place, and every part and every element
// the program does not translate stays as it was.
#include "documents/DocStructure.h"
#include "documents/MdfConvertFile.h"
#include "documents/VmListMDF.h"
#include "documents/VmProjectDoc.h"
#include "platform/convert/Detect.h"
#include "platform/convert/DocxFormat.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/ZipArchive.h"
#include "platform/convert/tests/ConvertTestSupport.h"
#include "platform/convert/tests/LibraryTest.h"
#include "platform/convert/tests/WriteBackProperties.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using convtest::Zip;
using mdfconv::Document;
using mdfconv::FileFormat;
using mdfconv::Paragraph;
using mdfconv::Run;
using mdfconv::RunKind;

const std::string kNs =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

const std::string kSection =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" w:right=\"1134\" "
    "w:bottom=\"1134\" w:left=\"1134\" w:header=\"709\" w:footer=\"709\" w:gutter=\"0\"/></w:sectPr>";

const std::string kStyles =
    "<w:styles " + kNs +
    "><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
    "<w:rPr><w:color w:val=\"1F3864\"/></w:rPr></w:style></w:styles>";

const std::string kRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rIdLink\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "hyperlink\" Target=\"https://example.com/\" TargetMode=\"External\"/>"
    "<Relationship Id=\"rIdLink2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "hyperlink\" Target=\"https://example.com/\" TargetMode=\"External\"/></Relationships>";

// The translation the tests stand in for: every letter of the text in
// capitals, the objects where they were.
void Translate(Document& doc) {
    for (Paragraph& p : doc.paragraphs) {
        for (Run& r : p.runs) {
            if (r.kind != RunKind::Text) continue;
            for (char& c : r.text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
}

// Reads `bytes` as a .docx, carries it through MDF as a project does,
// translates it and writes it as a .docx again.
std::string RoundTrip(const std::string& bytes, void (*change)(Document&) = Translate) {
    Document doc;
    EXPECT_EQ(mdfconv::ReadDocument(FileFormat::Docx, bytes, doc), MDF_OK);
    change(doc);
    Document back;
    EXPECT_EQ(mdfconv::ReadMdf(mdfconv::WriteMdf(doc), back), MDF_OK);
    std::string out;
    EXPECT_EQ(mdfconv::WriteDocument(FileFormat::Docx, back, out), MDF_OK);
    return out;
}

std::string Part(const std::string& archive, const char* name) {
    mdfconv::ZipReader zip;
    std::string out;
    if (zip.Open(archive) != MDF_OK || !zip.Has(name) || zip.Read(name, out) != MDF_OK) return "(missing)";
    return out;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::string Body(const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document " + kNs + "><w:body>" +
           inner + kSection + "</w:body></w:document>";
}

std::string Package(const std::string& document) {
    return Zip({{"[Content_Types].xml", "<Types/>"},
                {"word/document.xml", document},
                {"word/styles.xml", kStyles},
                {"word/_rels/document.xml.rels", kRels},
                {"word/settings.xml", "<w:settings " + kNs + "><w:zoom w:percent=\"120\"/></w:settings>"}});
}

struct WriteBackCase {
    const char* what;
    std::string body;
    std::vector<std::string> present;  // in the written document.xml
    std::vector<std::string> absent;
};

TEST(DocxWriteBack, TranslatedTextGoesIntoItsParagraph) {
    const std::string field =
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> PAGE "
        "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const WriteBackCase cases[] = {
        {"plain text keeps its run properties and the paragraph's",
         "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:color w:val=\"FF0000\"/></w:rPr>"
         "<w:t>red words</w:t></w:r></w:p>",
         {"<w:pPr><w:jc w:val=\"center\"/></w:pPr>", "<w:color w:val=\"FF0000\"/></w:rPr><w:t>RED WORDS</w:t>"},
         {"red words"}},
        {"a field stays a field in its place",
         "<w:p><w:r><w:t xml:space=\"preserve\">Page </w:t></w:r>" + field +
             "<w:r><w:t xml:space=\"preserve\"> of the text</w:t></w:r></w:p>",
         {"PAGE ", "<w:t>7</w:t>", "PAGE </w:t>", "OF THE TEXT"},
         {"Page ", "of the text"}},
        {"a link keeps its relationship",
         "<w:p><w:hyperlink r:id=\"rIdLink\"><w:r><w:t>site</w:t></w:r></w:hyperlink></w:p>",
         {"<w:hyperlink r:id=\"rIdLink\"><w:r><w:t>SITE</w:t></w:r></w:hyperlink>"},
         {">site<"}},
        {"tracked changes stay around the words they hold, deleted words as they were",
         "<w:p><w:r><w:t xml:space=\"preserve\">kept </w:t></w:r><w:del w:id=\"1\" w:author=\"A\"><w:r>"
         "<w:delText>gone</w:delText></w:r></w:del><w:ins w:id=\"2\" w:author=\"A\"><w:r><w:t>added</w:t></w:r>"
         "</w:ins></w:p>",
         {"<w:t xml:space=\"preserve\">KEPT </w:t></w:r><w:del w:id=\"1\" w:author=\"A\"><w:r><w:delText>gone"
          "</w:delText></w:r></w:del><w:ins w:id=\"2\" w:author=\"A\"><w:r><w:t>ADDED</w:t></w:r></w:ins></w:p>"},
         {"GONE"}},
        {"bookmarks stay around the text",
         "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"_Toc1\"/><w:r><w:t>Heading</w:t></w:r>"
         "<w:bookmarkEnd w:id=\"0\"/></w:p>",
         {"<w:bookmarkStart w:id=\"0\" w:name=\"_Toc1\"/><w:r><w:t>HEADING</w:t></w:r>"
          "<w:bookmarkEnd w:id=\"0\"/>"},
         {}},
        {"a table cell and a content control row",
         "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/></w:tblBorders></w:tblPr><w:tr><w:tc><w:tcPr>"
         "<w:shd w:fill=\"D9D9D9\"/></w:tcPr><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr>"
         "<w:sdt><w:sdtPr><w:id w:val=\"5\"/></w:sdtPr><w:sdtContent><w:tr><w:tc><w:p><w:r><w:t>repeated</w:t>"
         "</w:r></w:p></w:tc></w:tr></w:sdtContent></w:sdt></w:tbl>",
         {"<w:shd w:fill=\"D9D9D9\"/>", "<w:top w:val=\"single\"/>", ">CELL<", ">REPEATED<", "<w:id w:val=\"5\"/>"},
         {">cell<", ">repeated<"}},
        {"a line break and a tab",
         "<w:p><w:r><w:t>one</w:t><w:br/><w:t>two</w:t><w:tab/><w:t>three</w:t></w:r></w:p>",
         {"ONE</w:t><w:br/><w:t>TWO</w:t><w:tab/>"},
         {}},
        {"a table of contents over three paragraphs stays the field it is",
         "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> TOC \\o "
         "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:hyperlink w:anchor=\"_Toc1\">"
         "<w:r><w:t>Our offer</w:t></w:r></w:hyperlink></w:p>"
         "<w:p><w:hyperlink w:anchor=\"_Toc2\"><w:r><w:t>Prices</w:t></w:r></w:hyperlink></w:p>"
         "<w:p><w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t xml:space=\"preserve\">after the list</w:t>"
         "</w:r></w:p>",
         {"<w:hyperlink w:anchor=\"_Toc1\"><w:r><w:t>Our offer</w:t></w:r></w:hyperlink></w:p>",
          "<w:p><w:hyperlink w:anchor=\"_Toc2\"><w:r><w:t>Prices</w:t></w:r></w:hyperlink></w:p>",
          "<w:p><w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t xml:space=\"preserve\">AFTER THE LIST</w:t>"},
         {"OUR OFFER", "PRICES"}},
        {"a page break is kept as it is",
         "<w:p><w:r><w:t>before</w:t></w:r><w:r><w:br w:type=\"page\"/></w:r><w:r><w:t>after</w:t></w:r></w:p>",
         {"<w:br w:type=\"page\"/>", "BEFORE", "AFTER"},
         {}},
    };
    for (const WriteBackCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = Package(Body(c.body));
        const std::string out = RoundTrip(source);
        const std::string document = Part(out, "word/document.xml");
        for (const std::string& s : c.present) EXPECT_NE(document.find(s), std::string::npos) << s << "\n" << document;
        for (const std::string& s : c.absent) EXPECT_EQ(document.find(s), std::string::npos) << s << "\n" << document;
        // The page set-up and the other parts stay as they were.
        EXPECT_NE(document.find(kSection), std::string::npos);
        for (const char* part : {"[Content_Types].xml", "word/styles.xml", "word/_rels/document.xml.rels",
                                 "word/settings.xml"})
            EXPECT_EQ(Part(out, part), Part(source, part)) << part;
    }
}

// A word the translation gives no look of its own (one the rules added, an
// end mark) takes the paragraph's own look, the one of most of its text,
// never that of a coloured or highlighted word: even where the coloured
// word comes first and its format is the same.
TEST(DocxWriteBack, WordsOfNoLookTakeTheParagraphsOwnLook) {
    const std::string source = Package(Body(
        "<w:p><w:r><w:rPr><w:shd w:val=\"clear\" w:fill=\"FFFF00\"/></w:rPr><w:t>Yellow</w:t></w:r>"
        "<w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\"> and plain words</w:t></w:r></w:p>"));
    Document read;
    ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx, source, read), MDF_OK);
    ASSERT_EQ(read.paragraphs.size(), 1u);
    ASSERT_EQ(read.paragraphs[0].runs.size(), 2u);
    // The highlighted word has a look; the paragraph's own text has none.
    EXPECT_EQ(read.paragraphs[0].runs[0].format.look, 1);
    EXPECT_EQ(read.paragraphs[0].runs[1].format.look, 0);
    const std::string out = RoundTrip(source, [](Document& doc) {
        Paragraph& p = doc.paragraphs[0];
        Translate(doc);
        // Added by the translation, after the highlighted word, in its
        // format but of no look; and an end mark.
        mdfconv::Format added = p.runs[0].format;
        added.look = 0;
        p.runs.insert(p.runs.begin() + 1, mdfconv::Run{added, " NEW"});
        const mdfconv::Format end = p.runs.back().format;
        p.Append(end, ".");
    });
    const std::string document = Part(out, "word/document.xml");
    EXPECT_NE(document.find("<w:shd w:val=\"clear\" w:fill=\"FFFF00\"/></w:rPr><w:t>YELLOW</w:t>"),
              std::string::npos)
        << document;
    EXPECT_NE(document.find("<w:r><w:t xml:space=\"preserve\"> NEW</w:t></w:r>"), std::string::npos) << document;
    EXPECT_NE(document.find("<w:i/></w:rPr><w:t xml:space=\"preserve\"> AND PLAIN WORDS.</w:t>"), std::string::npos)
        << document;
}

// The links and looks of a paragraph are pairs that travel with their words:
// where the translation moves words, each link (two to one address too)
// and each highlighted word comes back once, around its own words, with its
// own element and properties, and the blanks beside them stay outside, in
// the paragraph's own look (not bold as the highlighted word is). A link
// whose words the translation lost keeps its target around a word of its
// place, and the report counts it.
TEST(DocxWriteBack, LinksAndLooksComeBackAroundTheirOwnWords) {
    const std::string source = Package(Body(
        "<w:p><w:r><w:t xml:space=\"preserve\">Read </w:t></w:r><w:hyperlink r:id=\"rIdLink\"><w:r><w:t>the "
        "guide</w:t></w:r></w:hyperlink><w:r><w:t xml:space=\"preserve\"> and </w:t></w:r><w:hyperlink "
        "r:id=\"rIdLink2\"><w:r><w:t>the notes</w:t></w:r></w:hyperlink><w:r><w:t xml:space=\"preserve\"> on the "
        "</w:t></w:r><w:r><w:rPr><w:b/><w:highlight w:val=\"yellow\"/></w:rPr><w:t>yellow</w:t></w:r><w:r><w:t "
        "xml:space=\"preserve\"> page today.</w:t></w:r></w:p>"));
    Document read;
    ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx, source, read), MDF_OK);
    ASSERT_EQ(read.paragraphs.size(), 1u);
    // Two links, then the highlighted run's look; text of the paragraph's
    // own look is in none.
    using mdfconv::InlinePair;
    using mdfconv::PairKind;
    EXPECT_EQ(read.paragraphs[0].pairs, (std::vector<InlinePair>{InlinePair{0, PairKind::Link},
                                                                 InlinePair{0, PairKind::Link},
                                                                 InlinePair{0, PairKind::Look}}));
    // The translation's runs: text, and the pair it stands in (0: none).
    struct Piece {
        const char* text;
        int pair;
    };
    struct Case {
        const char* what;
        std::vector<Piece> translation;
        std::vector<std::string> present;
        mdfconv::MergeReport report;
    };
    const std::string link1 = "<w:hyperlink r:id=\"rIdLink\">";
    const std::string link2 = "<w:hyperlink r:id=\"rIdLink2\">";
    const std::string yellow = "<w:r><w:rPr><w:b/><w:highlight w:val=\"yellow\"/></w:rPr><w:t>";
    const Case cases[] = {
        {"the links swapped and the look moved before its noun",
         {{"Lea ", 0}, {"las notas", 2}, {" y ", 0}, {"la guia", 1}, {" en la ", 0}, {"amarilla", 3},
          {" pagina hoy.", 0}},
         {"<w:r><w:t xml:space=\"preserve\">Lea </w:t></w:r>" + link2 + "<w:r><w:t>las notas</w:t></w:r></w:hyperlink>",
          link1 + "<w:r><w:t>la guia</w:t></w:r></w:hyperlink>",
          yellow + "amarilla</w:t></w:r><w:r><w:t xml:space=\"preserve\"> pagina hoy.</w:t></w:r>"},
         {}},
        {"a look given the blank after its word",
         {{"Lea ", 0}, {"la guia", 1}, {" y ", 0}, {"las notas", 2}, {" en la pagina ", 0}, {"amarilla ", 3},
          {"hoy.", 0}},
         {yellow + "amarilla</w:t></w:r><w:r><w:t xml:space=\"preserve\"> hoy.</w:t></w:r>"},
         {}},
        {"the words of a link lost",
         {{"Lea ", 0}, {"la guia", 1}, {" en la ", 0}, {"amarilla", 3}, {" pagina.", 0}},
         {link1 + "<w:r><w:t>la guia</w:t></w:r></w:hyperlink>", link2, yellow + "amarilla</w:t></w:r>"},
         {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx, source, doc), MDF_OK);
        Paragraph& p = doc.paragraphs[0];
        const std::vector<mdfconv::Run> original = p.runs;
        p.runs.clear();
        for (const Piece& piece : c.translation) {
            // The format of the original's text of that pair.
            mdfconv::Format f = original.front().format;
            for (const mdfconv::Run& r : original)
                if (r.format.look == piece.pair) f = r.format;
            p.runs.push_back(mdfconv::Run{f, piece.text});
        }
        std::string out;
        mdfconv::WriteBackReport report;
        ASSERT_EQ(mdfconv::WriteDocxIntoPackage(doc, out, report), MDF_OK);
        const std::string document = Part(out, "word/document.xml");
        for (const std::string& s : c.present) EXPECT_NE(document.find(s), std::string::npos) << s << "\n" << document;
        EXPECT_EQ(Count(document, "<w:hyperlink "), 2u) << document;
        EXPECT_EQ(Count(document, "<w:highlight "), 1u) << document;
        EXPECT_EQ(Count(document, "<w:b/>"), 1u) << document;
        EXPECT_EQ(document.find("\"><w:r><w:t></w:t>"), std::string::npos) << document;
        EXPECT_EQ(report.pairs, c.report);
    }
}

// A tracked insertion is a pair around its words, as a link is: where the
// translation moves them, the w:ins goes with them, inside the link it
// stood in; the deletion beside it stays a kept element, its text untouched.
TEST(DocxWriteBack, InsertedWordsTakeTheirInsertionWithThem) {
    const std::string ins = "<w:ins w:id=\"2\" w:author=\"A\">";
    const std::string source = Package(Body(
        "<w:p><w:r><w:t xml:space=\"preserve\">See </w:t></w:r><w:hyperlink r:id=\"rIdLink\"><w:r><w:t "
        "xml:space=\"preserve\">the </w:t></w:r>" + ins + "<w:r><w:t>red</w:t></w:r></w:ins><w:r><w:t "
        "xml:space=\"preserve\"> car</w:t></w:r></w:hyperlink><w:del w:id=\"3\" w:author=\"A\"><w:r><w:delText> "
        "today</w:delText></w:r></w:del><w:r><w:t>.</w:t></w:r></w:p>"));
    Document doc;
    ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx, source, doc), MDF_OK);
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    Paragraph& p = doc.paragraphs[0];
    using mdfconv::InlinePair;
    using mdfconv::PairKind;
    // The link, and the insertion inside it.
    ASSERT_EQ(p.pairs, (std::vector<InlinePair>{InlinePair{0, PairKind::Link}, InlinePair{1, PairKind::Element}}));
    // The translation puts the inserted word after its noun; the deletion
    // (a kept element) stays where the text has it.
    const std::vector<mdfconv::Run> original = p.runs;
    p.runs.clear();
    const struct {
        const char* text;
        int pair;
    } pieces[] = {{"Vea ", 0}, {"el coche ", 1}, {"rojo", 2}, {".", 0}};
    for (const auto& piece : pieces) {
        mdfconv::Format f = original.front().format;
        for (const mdfconv::Run& r : original)
            if (r.kind == RunKind::Text && r.format.look == piece.pair) f = r.format;
        p.runs.push_back(mdfconv::Run{f, piece.text});
        if (piece.pair == 2)
            for (const mdfconv::Run& r : original)
                if (r.kind != RunKind::Text || r.format.item != 0) p.runs.push_back(r);
    }
    std::string out;
    mdfconv::WriteBackReport report;
    ASSERT_EQ(mdfconv::WriteDocxIntoPackage(doc, out, report), MDF_OK);
    const std::string document = Part(out, "word/document.xml");
    EXPECT_NE(document.find("<w:hyperlink r:id=\"rIdLink\"><w:r><w:t xml:space=\"preserve\">el coche </w:t></w:r>" +
                            ins + "<w:r><w:t>rojo</w:t></w:r></w:ins></w:hyperlink><w:del w:id=\"3\" w:author=\"A\">"
                                  "<w:r><w:delText> today</w:delText></w:r></w:del><w:r><w:t>.</w:t></w:r></w:p>"),
              std::string::npos)
        << document;
    EXPECT_EQ(Count(document, "<w:ins "), 1u) << document;
    EXPECT_EQ(report.unplaced, 0);
    EXPECT_EQ(report.emptied, 0);
}

// A deletion is numbered after the paragraph's other kept elements, so that
// they keep the numbers a project made before deletions were kept gave them.
TEST(DocxWriteBack, DeletionsAreNumberedAfterTheOtherElements) {
    Document doc;
    ASSERT_EQ(mdfconv::ReadDocument(
                  FileFormat::Docx,
                  Package(Body("<w:p><w:del w:id=\"1\" w:author=\"A\"><w:r><w:delText>old</w:delText></w:r></w:del>"
                               "<w:r><w:t xml:space=\"preserve\">Page </w:t></w:r><w:fldSimple w:instr=\" PAGE \"><w:r>"
                               "<w:t>1</w:t></w:r></w:fldSimple><w:del w:id=\"2\" w:author=\"A\"><w:r><w:delText>x"
                               "</w:delText></w:r></w:del><w:r><w:br w:type=\"page\"/></w:r></w:p>")),
                  doc),
              MDF_OK);
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    std::vector<int> items;  // in the order of the runs
    for (const mdfconv::Run& r : doc.paragraphs[0].runs) {
        const int item = r.kind == RunKind::Text ? r.format.item : r.item;
        if (item > 0) items.push_back(item);
    }
    EXPECT_EQ(items, (std::vector<int>{3, 1, 4, 2}));
}

// The entries of a table of contents show the headings as they were when
// the field last ran: each entry's text between its tabs that is a
// heading's (a number before it or not) shows the heading's translation;
// its number, tabs, link and page field stay as they were, and the field
// itself is not run again.
TEST(DocxWriteBack, ContentsEntriesFollowTheirHeadings) {
    auto pageField = [](const char* bookmark, const char* page) {
        return std::string("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">"
                           " PAGEREF ") + bookmark + " \\h </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/>"
                           "</w:r><w:r><w:t>" + page + "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    };
    const std::string source = Package(Body(
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> TOC \\o "
        "\"1-2\" \\h </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
        "<w:hyperlink w:anchor=\"_Toc1\"><w:r><w:t>1</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>Introduction</w:t></w:r>"
        "<w:r><w:tab/></w:r>" + pageField("_Toc1", "2") + "</w:hyperlink></w:p>"
        "<w:p><w:hyperlink w:anchor=\"_Toc2\"><w:r><w:t xml:space=\"preserve\">1.1 Old </w:t></w:r><w:r><w:t>gardens</w:t>"
        "</w:r><w:r><w:tab/></w:r>" + pageField("_Toc2", "3") + "</w:hyperlink></w:p>"
        "<w:p><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"
        "<w:p><w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr><w:bookmarkStart w:id=\"1\" w:name=\"_Toc1\"/><w:r>"
        "<w:t>Introduction</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>"
        "<w:p><w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr><w:r><w:t>Old gardens</w:t></w:r></w:p>"));
    const std::string document = Part(RoundTrip(source), "word/document.xml");
    for (const std::string& s : std::vector<std::string>{
             "<w:hyperlink w:anchor=\"_Toc1\"><w:r><w:t>1</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>"
          "INTRODUCTION</w:t></w:r><w:r><w:tab/></w:r>" + pageField("_Toc1", "2"),
             std::string("<w:hyperlink w:anchor=\"_Toc2\"><w:r><w:t xml:space=\"preserve\">1.1 OLD GARDENS</w:t></w:r>"),
          "<w:r><w:tab/></w:r>" + pageField("_Toc2", "3") + "</w:hyperlink>"})
        EXPECT_NE(document.find(s), std::string::npos) << s << "\n" << document;
    EXPECT_EQ(document.find("Introduction"), std::string::npos) << document;
    EXPECT_EQ(document.find("gardens"), std::string::npos) << document;
}

// A paragraph made in the project (a line split off another) has no place
// in the file: its text goes into the paragraph before it, on a line of its
// own, never lost.
TEST(DocxWriteBack, ALineSplitOffInTheProjectStaysInItsParagraph) {
    const std::string source = Package(Body("<w:p><w:r><w:t>First part.</w:t></w:r></w:p>"
                                            "<w:p><w:r><w:t>Next paragraph.</w:t></w:r></w:p>"));
    const std::string out = RoundTrip(source, [](Document& doc) {
        ASSERT_EQ(doc.paragraphs.size(), 2u);
        Translate(doc);
        Paragraph split;
        split.runs.push_back(mdfconv::Run{mdfconv::Format{}, "Split off."});
        doc.paragraphs.insert(doc.paragraphs.begin() + 1, split);
    });
    const std::string document = Part(out, "word/document.xml");
    EXPECT_NE(document.find("FIRST PART.</w:t><w:br/><w:t>Split off."), std::string::npos)
        << document;
    EXPECT_NE(document.find(">NEXT PARAGRAPH.<"), std::string::npos) << document;
}

// A paragraph written anew keeps its start tag as the author wrote it: the
// blanks and quotes of its attributes, its namespace declaration.
TEST(DocxWriteBack, AParagraphWrittenAnewKeepsItsStartTagAsWritten) {
    const std::string start = "<w:p w:rsidR = '00A1'  w:rsidRDefault=\"00A1\"\n xmlns:x=\"urn:x\">";
    const std::string out = RoundTrip(Package(Body(start + "<w:r><w:t>Some text.</w:t></w:r></w:p>")));
    const std::string document = Part(out, "word/document.xml");
    EXPECT_NE(document.find(start + "<w:r><w:t>SOME TEXT.</w:t></w:r></w:p>"), std::string::npos) << document;
}

// Anchors come from a project file, which can be edited: one that names no
// paragraph, a part the file lacks, or a paragraph the reader never reads
// (inside deleted text, which writing back frees) writes nothing there and
// harms nothing else.
TEST(DocxWriteBack, AnchorsThatNameNothingAreLeftAlone) {
    const std::string source = Package(Body(
        "<w:p><w:del w:id=\"1\" w:author=\"A\"><w:r><w:pict><w:txbxContent><w:p><w:r><w:t>gone box</w:t></w:r>"
        "</w:p></w:txbxContent></w:pict></w:r></w:del><w:r><w:t>kept</w:t></w:r></w:p>"));
    const std::string out = RoundTrip(source, [](Document& doc) {
        Translate(doc);
        for (const char* anchor : {"word/document.xml#2", "word/document.xml#0", "word/document.xml#99",
                                   "word/document.xml#x", "word/missing.xml#1", "#1", "word/document.xml#1"}) {
            Paragraph p;
            p.anchor = anchor;
            p.runs.push_back(mdfconv::Run{mdfconv::Format{}, "odd"});
            doc.paragraphs.push_back(p);
        }
    });
    const std::string document = Part(out, "word/document.xml");
    EXPECT_NE(document.find("KEPT"), std::string::npos) << document;
    // The deletion stays as it was, the text box in it untouched.
    EXPECT_EQ(Count(document, "gone box"), 1u) << document;
    EXPECT_NE(document.find("<w:del w:id=\"1\" w:author=\"A\"><w:r><w:pict><w:txbxContent><w:p><w:r><w:t>gone box"
                            "</w:t></w:r></w:p></w:txbxContent></w:pict></w:r></w:del>"),
              std::string::npos)
        << document;
    EXPECT_EQ(Part(out, "word/settings.xml"), Part(source, "word/settings.xml"));
}

// ---- a document as Word writes it ----

const std::string kWordNs =
    kNs +
    " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
    " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:v=\"urn:schemas-microsoft-com:vml\"";

// A text box as Word writes it: a drawing shape, and a VML shape for older
// programs, each with the same paragraphs.
std::string TextBox(const std::string& paragraphs) {
    return "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><wp:extent cx=\"900\" "
           "cy=\"900\"/><wp:docPr id=\"1\" name=\"Text Box 1\"/><a:graphic><a:graphicData uri=\"wps\"><wps:wsp>"
           "<wps:txbx><w:txbxContent>" + paragraphs +
           "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
           "<mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>" + paragraphs +
           "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>";
}

std::string Para(const std::string& text) { return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>"; }

const std::string kPageField =
    "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r><w:r><w:fldChar "
    "w:fldCharType=\"end\"/></w:r>";

std::string WordLikeDocument() {
    const std::string body =
        std::string("<w:p><w:r><w:t>Dear customer,</w:t></w:r><w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>"
        "<w:footnoteReference w:id=\"1\"/></w:r></w:p>") +
        "<w:p><w:r><w:t xml:space=\"preserve\">Your order </w:t></w:r><w:del w:id=\"1\" w:author=\"Ann\" "
        "w:date=\"2026-01-01T00:00:00Z\"><w:r><w:delText>was late</w:delText></w:r></w:del><w:ins w:id=\"2\" "
        "w:author=\"Ann\" w:date=\"2026-01-01T00:00:00Z\"><w:r><w:t>is ready</w:t></w:r></w:ins><w:r><w:t>.</w:t>"
        "</w:r><w:commentRangeStart w:id=\"0\"/><w:r><w:t xml:space=\"preserve\"> See the list.</w:t></w:r>"
        "<w:commentRangeEnd w:id=\"0\"/><w:r><w:commentReference w:id=\"0\"/></w:r></w:p>"
        "<w:p><w:r><w:t xml:space=\"preserve\">Notes: </w:t></w:r>" + TextBox(Para("Boxed words.") + Para("Second line of the box.")) +
        "</w:p>"
        "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"4\"/></w:tblBorders></w:tblPr>"
        "<w:tr><w:tc><w:tcPr><w:shd w:val=\"clear\" w:fill=\"D9E2F3\"/></w:tcPr>" + Para("Item") + "</w:tc></w:tr>"
        "<w:sdt><w:sdtPr><w:alias w:val=\"Rows\"/></w:sdtPr><w:sdtContent><w:tr><w:tc>" + Para("Repeated row") +
        "</w:tc></w:tr></w:sdtContent></w:sdt></w:tbl>"
        "<w:sdt><w:sdtPr><w:alias w:val=\"Block\"/></w:sdtPr><w:sdtContent>" + Para("Inside a control.") +
        "</w:sdtContent></w:sdt>"
        "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH1\"/><w:footerReference "
        "w:type=\"default\" r:id=\"rIdF1\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" "
        "w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" w:header=\"709\" w:footer=\"709\" w:gutter=\"0\"/>"
        "</w:sectPr></w:pPr>" "<w:r><w:t>End of the first part.</w:t></w:r></w:p>" +
        Para("A wide page.") +
        // A chart: a drawing without text.
        "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"900\" cy=\"900\"/><wp:docPr id=\"2\" name=\"Chart 1\"/>"
        "<a:graphic><a:graphicData uri=\"chart\"/></a:graphic></wp:inline></w:drawing></w:r></w:p>" +
        "<w:sectPr><w:headerReference w:type=\"first\" r:id=\"rIdH2\"/><w:pgSz w:w=\"16838\" w:h=\"11906\" "
        "w:orient=\"landscape\"/><w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" "
        "w:header=\"709\" w:footer=\"709\" w:gutter=\"0\"/><w:titlePg/></w:sectPr>";
    const std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdH1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "header\" Target=\"header1.xml\"/>"
        "<Relationship Id=\"rIdH2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "header\" Target=\"header2.xml\"/>"
        "<Relationship Id=\"rIdF1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "footer\" Target=\"footer1.xml\"/>"
        "<Relationship Id=\"rIdC\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "comments\" Target=\"comments.xml\"/>"
        "<Relationship Id=\"rIdN\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "footnotes\" Target=\"footnotes.xml\"/></Relationships>";
    return Zip({{"[Content_Types].xml", "<Types/>"},
                {"word/document.xml", "<w:document " + kWordNs + "><w:body>" + body + "</w:body></w:document>"},
                {"word/styles.xml", kStyles},
                {"word/_rels/document.xml.rels", rels},
                {"word/header1.xml", "<w:hdr " + kWordNs + ">" + Para("Northwind Books") + "</w:hdr>"},
                {"word/header2.xml", "<w:hdr " + kWordNs + ">" + Para("Price list") + "</w:hdr>"},
                {"word/footer1.xml", "<w:ftr " + kWordNs + "><w:p><w:r><w:t xml:space=\"preserve\">Page </w:t></w:r>" +
                                         kPageField + "<w:r><w:t xml:space=\"preserve\"> of the letter.</w:t></w:r>"
                                         "</w:p></w:ftr>"},
                {"word/comments.xml", "<w:comments " + kWordNs + "><w:comment w:id=\"0\" w:author=\"Ann\"><w:p>"
                                      "<w:r><w:annotationRef/></w:r><w:r><w:t>Check the prices.</w:t></w:r></w:p>"
                                      "</w:comment></w:comments>"},
                {"word/footnotes.xml", "<w:footnotes " + kWordNs + "><w:footnote w:type=\"separator\" w:id=\"-1\">"
                                       "<w:p><w:r><w:separator/></w:r></w:p></w:footnote><w:footnote w:id=\"1\"><w:p>"
                                       "<w:r><w:footnoteRef/></w:r><w:r><w:t xml:space=\"preserve\"> A note.</w:t>"
                                       "</w:r></w:p></w:footnote></w:footnotes>"},
                {"word/settings.xml", "<w:settings " + kNs + "/>"}});
}

// What the translation does not change of a paragraph written anew stays
// as the author wrote it: a range mark before the text, a run that holds
// nothing before a kept element, and the blank or tab between a note's
// number and its text, in a run of its own or the text's.
TEST(DocxWriteBack, WhatTheTranslationLeavesStaysAsWritten) {
    const std::string placeholder =
        "<w:sdt><w:sdtPr><w:temporary/><w:showingPlcHdr/><w:text/></w:sdtPr><w:sdtContent><w:r><w:t>Name</w:t>"
        "</w:r></w:sdtContent></w:sdt>";
    const WriteBackCase cases[] = {
        {"an empty bookmark before the text stays before it",
         "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"top\"/><w:bookmarkEnd w:id=\"0\"/><w:r><w:t>Heading</w:t>"
         "</w:r></w:p>",
         {"<w:bookmarkStart w:id=\"0\" w:name=\"top\"/><w:bookmarkEnd w:id=\"0\"/><w:r><w:t>HEADING</w:t></w:r>"},
         {"HEADING</w:t></w:r><w:bookmarkEnd"}},
        {"a range around the text still ends after it",
         "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"all\"/><w:r><w:t>Both words</w:t></w:r>"
         "<w:bookmarkEnd w:id=\"1\"/></w:p>",
         {"<w:bookmarkStart w:id=\"1\" w:name=\"all\"/><w:r><w:t>BOTH WORDS</w:t></w:r><w:bookmarkEnd w:id=\"1\"/>"},
         {}},
        {"a run holding nothing stays before the placeholder after it",
         "<w:p><w:r><w:t xml:space=\"preserve\">Dear </w:t></w:r><w:r><w:rPr></w:rPr></w:r>" + placeholder +
             "<w:r><w:t>,</w:t></w:r></w:p>",
         {"DEAR </w:t></w:r><w:r><w:rPr></w:rPr></w:r><w:sdt>"},
         {}},
    };
    for (const WriteBackCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = RoundTrip(Package(Body(c.body)));
        const std::string document = Part(out, "word/document.xml");
        for (const std::string& s : c.present) EXPECT_NE(document.find(s), std::string::npos) << s << "\n" << document;
        for (const std::string& s : c.absent) EXPECT_EQ(document.find(s), std::string::npos) << s << "\n" << document;
    }

    // The run of the note's number is written back as it was.
    static constexpr const char* plainMark = "<w:r><w:footnoteRef/></w:r>";
    const char* const writtenMark = "<w:r w:rsidR=\"00A1\">\n  <w:rPr>\n    <w:rStyle w:val=\"FootnoteReference\" />"
                                    "\n  </w:rPr>\n  <w:footnoteRef />\n</w:r>";
    struct NoteCase {
        const char* what;
        const char* note;     // after the note's number
        const char* written;  // after it, written back
        const char* mark = plainMark;
    } const notes[] = {
        {"a tab in the text's run", "<w:r><w:tab/><w:t>The note.</w:t></w:r>", "<w:r><w:tab/><w:t>THE NOTE.</w:t></w:r>"},
        {"the number's run with attributes, properties and blanks between its elements",
         "<w:r><w:t xml:space=\"preserve\"> </w:t></w:r><w:r><w:t xml:space=\"preserve\">The note.</w:t></w:r>",
         "<w:r><w:t xml:space=\"preserve\"> </w:t></w:r><w:r><w:t xml:space=\"preserve\">THE NOTE.</w:t></w:r>",
         writtenMark},

        {"a blank in the text's run", "<w:r><w:t xml:space=\"preserve\"> The note.</w:t></w:r>",
         "<w:r><w:t xml:space=\"preserve\"> THE NOTE.</w:t></w:r>"},
        {"a blank in a run of its own",
         "<w:r><w:t xml:space=\"preserve\"> </w:t></w:r><w:r><w:t>The note.</w:t></w:r>",
         "<w:r><w:t xml:space=\"preserve\"> </w:t></w:r><w:r><w:t>THE NOTE.</w:t></w:r>"},
        {"a tab in a run of its own", "<w:r><w:tab/></w:r><w:r><w:t>The note.</w:t></w:r>",
         "<w:r><w:tab/></w:r><w:r><w:t>THE NOTE.</w:t></w:r>"},
    };
    for (const NoteCase& c : notes) {
        SCOPED_TRACE(c.what);
        const std::string source = Zip(
            {{"[Content_Types].xml", "<Types/>"},
             {"word/document.xml", Body("<w:p><w:r><w:t>Text</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r>"
                                        "</w:p>")},
             {"word/styles.xml", kStyles},
             {"word/footnotes.xml", "<w:footnotes " + kNs + "><w:footnote w:id=\"1\"><w:p>" + c.mark + c.note +
                                        "</w:p></w:footnote></w:footnotes>"}});
        const std::string notesPart = Part(RoundTrip(source), "word/footnotes.xml");
        EXPECT_NE(notesPart.find(std::string(c.mark) + c.written + "</w:p>"), std::string::npos) << notesPart;
    }
}

// What a run holds beside its text stays in that run when the paragraph is
// written anew: a field character or instruction outside any field (of no
// type, of a type unknown, a separator or end of no field) and a w:t
// holding no text are kept elements, in place, in their run before or
// after its text; and a tab stays in its own run, or at the start, the end
// or the middle of the text's run, wherever it stood. Written so, the
// export differs from the original only in the letters the translation
// raised.
TEST(DocxWriteBack, WhatARunHoldsBesideItsTextStaysInIt) {
    const std::string red = "<w:rPr><w:color w:val=\"FF0000\"/></w:rPr>";
    const WriteBackCase cases[] = {
        {"a field character of no type",
         "<w:p><w:r><w:fldChar/></w:r><w:r><w:t>Red car</w:t></w:r></w:p>",
         {"<w:r><w:fldChar/></w:r><w:r><w:t>RED CAR</w:t></w:r>"},
         {}},
        {"a field character of a type unknown",
         "<w:p><w:r><w:t xml:space=\"preserve\">Red </w:t></w:r><w:r><w:fldChar w:fldCharType=\"middle\"/></w:r>"
         "<w:r><w:t>car</w:t></w:r></w:p>",
         {"RED </w:t></w:r><w:r><w:fldChar w:fldCharType=\"middle\"/></w:r><w:r><w:t>CAR</w:t></w:r>"},
         {}},
        {"a separator and an end of no field",
         "<w:p><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>Red car</w:t></w:r>"
         "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
         {"<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>RED CAR</w:t></w:r>"
          "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"},
         {}},
        {"an instruction outside any field, in a run of its own",
         "<w:p><w:r><w:t>Page</w:t></w:r><w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r></w:p>",
         {"<w:r><w:t>PAGE</w:t></w:r><w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"},
         {}},
        {"an instruction before the text of its run, the run's properties after it",
         "<w:p><w:r><w:fldChar w:fldCharWype=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> TOC "
         "</w:instrText>" + red + "<w:t>red</w:t></w:r><w:r><w:t xml:space=\"preserve\"> car</w:t></w:r></w:p>",
         {"<w:r><w:instrText xml:space=\"preserve\"> TOC </w:instrText>" + red + "<w:t>RED</w:t></w:r>"},
         {}},
        {"field characters after the text of their run, and between two texts",
         "<w:p><w:r>" + red + "<w:t>Red</w:t><w:fldChar/></w:r><w:r><w:t xml:space=\"preserve\"> car </w:t>"
         "<w:fldChar w:fldCharType=\"end\"/><w:t>here</w:t></w:r></w:p>",
         {"<w:r>" + red + "<w:t>RED</w:t><w:fldChar/></w:r>",
          "<w:r><w:t xml:space=\"preserve\"> CAR </w:t><w:fldChar w:fldCharType=\"end\"/><w:t>HERE</w:t></w:r>"},
         {}},
        {"a text element holding nothing",
         "<w:p><w:r><w:t>Red car</w:t></w:r><w:r><w:t xml:sp=\"0\"/></w:r></w:p>",
         {"<w:r><w:t>RED CAR</w:t></w:r><w:r><w:t xml:sp=\"0\"/></w:r>"},
         {}},
        {"a tab in a run of its own",
         "<w:p><w:r><w:t>One</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>two</w:t></w:r></w:p>",
         {"<w:r><w:t>ONE</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>TWO</w:t></w:r>"},
         {}},
        {"tabs at the start and at the end of their runs",
         "<w:p><w:r><w:t>One</w:t><w:tab/></w:r><w:r><w:tab/><w:t>two</w:t></w:r></w:p>",
         {"<w:r><w:t>ONE</w:t><w:tab/></w:r><w:r><w:tab/><w:t>TWO</w:t></w:r>"},
         {}},
        {"two tabs of a run of their own, one inside the text's run",
         "<w:p><w:r><w:t>One</w:t></w:r><w:r><w:tab/><w:tab/></w:r><w:r><w:t>two</w:t><w:tab/><w:t>three</w:t>"
         "</w:r></w:p>",
         {"<w:r><w:t>ONE</w:t></w:r><w:r><w:tab/><w:tab/></w:r><w:r><w:t>TWO</w:t><w:tab/><w:t>THREE</w:t></w:r>"},
         {}},
        {"a tab of its own run inside a link",
         "<w:p><w:hyperlink r:id=\"rIdLink\"><w:r><w:t>1.1 Gardens</w:t></w:r><w:r><w:tab/></w:r>"
         "<w:r><w:t>3</w:t></w:r></w:hyperlink></w:p>",
         {"<w:hyperlink r:id=\"rIdLink\"><w:r><w:t>1.1 GARDENS</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>3</w:t>"
          "</w:r></w:hyperlink>"},
         {}},
    };
    for (const WriteBackCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = Package(Body(c.body));
        const std::string document = Part(RoundTrip(source), "word/document.xml");
        for (const std::string& s : c.present) EXPECT_NE(document.find(s), std::string::npos) << s << "\n" << document;
        const convtest::WriteBackFindings found = convtest::CheckWriteBack(FileFormat::Docx, source);
        EXPECT_EQ(found.untranslated, "");
        EXPECT_EQ(found.translated, "");
    }
}

// Character data where Word reads none (in a run outside any w:t, directly
// in a paragraph or a link) shows nothing: a paragraph written anew keeps
// it where it stood, once, and the property check holds.
TEST(DocxWriteBack, CharacterDataOutsideTextStaysWhereItStood) {
    const WriteBackCase cases[] = {
        {"in a run beside an element kept",
         "<w:p><w:r><w:t>Introduction</w:t></w:r><w:r><w:ta/>b</w:r><w:r><w:t>old gardens</w:t></w:r></w:p>",
         {"<w:r><w:t>INTRODUCTION</w:t></w:r><w:r><w:ta/>b</w:r><w:r><w:t>OLD GARDENS</w:t></w:r>"},
         {}},
        {"in a run of nothing else",
         "<w:p><w:r><w:t>Red car</w:t></w:r><w:r>&gt;w:tab/&gt;</w:r><w:r><w:t>here</w:t></w:r></w:p>",
         {"<w:r><w:t>RED CAR</w:t></w:r><w:r>&gt;w:tab/&gt;</w:r><w:r><w:t>HERE</w:t></w:r>"},
         {}},
        {"in a run before its text",
         "<w:p><w:r>x<w:t>Red car</w:t></w:r></w:p>", {"<w:r>x<w:t>RED CAR</w:t></w:r>"}, {}},
        {"directly in the paragraph, between runs",
         "<w:p><w:r><w:t>Red car</w:t></w:r>stray<w:r><w:t>here</w:t></w:r></w:p>",
         {"<w:r><w:t>RED CAR</w:t></w:r>stray<w:r><w:t>HERE</w:t></w:r>"},
         {}},
        {"directly in a link",
         "<w:p><w:hyperlink r:id=\"rIdLink\"><w:r><w:t>Red car</w:t></w:r>ok</w:hyperlink></w:p>",
         {"<w:hyperlink r:id=\"rIdLink\"><w:r><w:t>RED CAR</w:t></w:r>ok</w:hyperlink>"},
         {}},
        {"as a CDATA section in a run",
         "<w:p><w:r><w:t>Red car</w:t></w:r><w:r><![CDATA[q]]></w:r></w:p>",
         {"<w:r><w:t>RED CAR</w:t></w:r><w:r><![CDATA[q]]></w:r>"},
         {}},
    };
    for (const WriteBackCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = Package(Body(c.body));
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx, source, doc), MDF_OK);
        std::string read;  // the text given for translation
        for (const Paragraph& p : doc.paragraphs) read += p.Text() + "|";
        for (const char* data : {"stray", "w:tab", "ok|", "q|", "xR"})
            EXPECT_EQ(read.find(data), std::string::npos) << data << " read as text: " << read;
        const std::string document = Part(RoundTrip(source), "word/document.xml");
        for (const std::string& s : c.present) EXPECT_NE(document.find(s), std::string::npos) << s << "\n" << document;
        const convtest::WriteBackFindings found = convtest::CheckWriteBack(FileFormat::Docx, source);
        EXPECT_EQ(found.untranslated, "");
        EXPECT_EQ(found.translated, "");
    }
}

// Paragraphs written anew whose runs the translation leaves as they were:
// the property check (nothing but text differs; nothing untranslated
// differs at all) holds for each. Deleted text is no text to translate and
// stays where it stood; inserted words keep their insertion around them.
TEST(DocxWriteBack, RunsTheTranslationLeavesKeepTheirMarkup) {
    const std::string ins = "<w:ins w:id=\"2\" w:author=\"A\" w:date=\"2026-01-01T00:00:00Z\">";
    const std::string del = "<w:del w:id=\"1\" w:author=\"A\" w:date=\"2026-01-01T00:00:00Z\">";
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"blanks kept where no blank needs keeping",
         "<w:p><w:r><w:t xml:space=\"preserve\">Old gardens</w:t></w:r></w:p><w:p><w:r><w:t>New</w:t></w:r></w:p>"},
        {"blanks not said to be kept around a look",
         "<w:p><w:r><w:t xml:space=\"preserve\">The </w:t></w:r><w:r><w:rPr><w:color w:val=\"FF0000\"/></w:rPr>"
         "<w:t>red</w:t></w:r><w:r><w:t xml:space=\"preserve\"> car</w:t></w:r></w:p>"},
        {"a blank at the end without its keeping said", "<w:p><w:r><w:t>Heading </w:t></w:r></w:p>"},
        {"deleted words between kept ones",
         "<w:p><w:r><w:t xml:space=\"preserve\">kept </w:t></w:r>" + del +
             "<w:r><w:delText>gone</w:delText></w:r></w:del><w:r><w:t>on</w:t></w:r></w:p>"},
        {"inserted words between kept ones",
         "<w:p><w:r><w:t xml:space=\"preserve\">kept </w:t></w:r>" + ins +
             "<w:r><w:t>added</w:t></w:r></w:ins><w:r><w:t xml:space=\"preserve\"> on</w:t></w:r></w:p>"},
        {"a word replaced by another",
         "<w:p><w:r><w:t xml:space=\"preserve\">The </w:t></w:r>" + del + "<w:r><w:delText>old</w:delText></w:r>"
         "</w:del>" + ins + "<w:r><w:t>new</w:t></w:r></w:ins><w:r><w:t xml:space=\"preserve\"> house</w:t></w:r></w:p>"},
        {"an insertion inside a link, around a coloured word and a picture's place",
         "<w:p><w:hyperlink r:id=\"rIdLink\"><w:r><w:t xml:space=\"preserve\">the </w:t></w:r>" + ins +
             "<w:r><w:rPr><w:color w:val=\"FF0000\"/></w:rPr><w:t>red</w:t></w:r><w:r><w:t xml:space=\"preserve\">"
             " big</w:t></w:r><w:r><w:sym w:font=\"Symbol\" w:char=\"F0B7\"/></w:r></w:ins></w:hyperlink>"
             "<w:r><w:t xml:space=\"preserve\"> car</w:t></w:r></w:p>"},
        {"a link inside an insertion",
         "<w:p>" + ins + "<w:r><w:t xml:space=\"preserve\">see </w:t></w:r><w:hyperlink r:id=\"rIdLink\"><w:r>"
             "<w:t>the site</w:t></w:r></w:hyperlink></w:ins><w:r><w:t xml:space=\"preserve\"> now</w:t></w:r></w:p>"},
        {"a deletion inside a link", "<w:p><w:hyperlink r:id=\"rIdLink\"><w:r><w:t xml:space=\"preserve\">the </w:t>"
             "</w:r>" + del + "<w:r><w:delText>old</w:delText></w:r></w:del><w:r><w:t>site</w:t></w:r></w:hyperlink></w:p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const convtest::WriteBackFindings found = convtest::CheckWriteBack(FileFormat::Docx, Package(Body(c.body)));
        ASSERT_TRUE(found.read && found.kept);
        EXPECT_EQ(found.untranslated, "");
        EXPECT_EQ(found.translated, "");
    }
}

// Where the translation holds more or fewer tabs than the original, the
// tabs cannot be matched to theirs: each is written in the text's run, and
// no text is lost.
TEST(DocxWriteBack, TabsTheTranslationAddsOrDropsGoIntoTheTextsRun) {
    const std::string source = Package(Body(
        "<w:p><w:r><w:t>One</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>two</w:t></w:r><w:r><w:tab/></w:r></w:p>"));
    const struct {
        const char* translation;
        const char* written;
    } cases[] = {
        {"UNO\tDOS\tTRES\t", "<w:r><w:t>UNO</w:t><w:tab/><w:t>DOS</w:t><w:tab/><w:t>TRES</w:t><w:tab/></w:r>"},
        {"UNO DOS\t", "<w:r><w:t>UNO DOS</w:t><w:tab/></w:r>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.translation);
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx, source, doc), MDF_OK);
        ASSERT_EQ(doc.paragraphs.size(), 1u);
        ASSERT_EQ(doc.paragraphs[0].Text(), "One\ttwo\t");
        // The paragraph's words in one run of its format.
        doc.paragraphs[0].runs.resize(1);
        doc.paragraphs[0].runs[0].text = c.translation;
        std::string out;
        ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Docx, doc, out), MDF_OK);
        const std::string document = Part(out, "word/document.xml");
        EXPECT_NE(document.find(std::string("<w:p>") + c.written + "</w:p>"), std::string::npos) << document;
    }
}

// Tracked changes of table rows: a deleted row is not read for
// translation, and stays in the written file as it was, with its mark, as
// does the mark of an inserted row; translating the other rows loses none.
TEST(DocxWriteBack, RowChangesStayAsTheyWere) {
    const std::string mark = " w:id=\"7\" w:author=\"Ann\" w:date=\"2026-01-01T00:00:00Z\"/>";
    const std::string deleted = "<w:tr><w:trPr><w:del" + mark + "</w:trPr><w:tc><w:p><w:del w:id=\"8\" "
                                "w:author=\"Ann\"><w:r><w:delText>Old row</w:delText></w:r></w:del></w:p></w:tc></w:tr>";
    const std::string inserted = "<w:tr><w:trPr><w:ins" + mark + "</w:trPr>";
    const std::string source = Package(Body(
        "<w:tbl><w:tr><w:tc>" + Para("Kept row") + "</w:tc></w:tr>" + deleted + inserted + "<w:tc>" +
        Para("New row") + "</w:tc></w:tr></w:tbl>" + Para("Between.") + "<w:tbl>" + deleted + "</w:tbl>" +
        Para("After.")));
    Document doc;
    ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx, source, doc), MDF_OK);
    std::vector<std::string> read;
    for (const Paragraph& p : doc.paragraphs) read.push_back(p.Text() + "@" + std::to_string(p.cell.row));
    EXPECT_EQ(read, (std::vector<std::string>{"Kept row@1", "New row@2", "Between.@0", "After.@0"}));
    EXPECT_EQ(doc.simplified & mdfconv::kSimplifiedChanges, mdfconv::kSimplifiedChanges);

    const std::string document = Part(RoundTrip(source), "word/document.xml");
    EXPECT_EQ(Count(document, "<w:tbl>"), 2u) << document;
    EXPECT_EQ(Count(document, "<w:tr>"), 4u) << document;
    EXPECT_EQ(Count(document, deleted), 2u) << document;
    EXPECT_EQ(Count(document, inserted), 1u) << document;
    for (const char* kept : {"KEPT ROW", "NEW ROW", "BETWEEN.", "AFTER."})
        EXPECT_NE(document.find(kept), std::string::npos) << kept << " in " << document;
    // The file written reads as the project did.
    Document back;
    ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx, RoundTrip(source), back), MDF_OK);
    EXPECT_EQ(back.paragraphs.size(), doc.paragraphs.size());
}

// Content controls around the paragraphs of a text box, as a cover page
// has them, are read and translated; one bound to a stored value (the
// title, the author of the document's properties) would show that value
// again when the file is opened, so a control written with its translation
// loses the binding, in the text box and in its fallback alike.
TEST(DocxWriteBack, BoundContentControlsShowTheirTranslation) {
    const std::string binding =
        "<w:dataBinding w:prefixMappings=\"xmlns:ns0='http://purl.org/dc/elements/1.1/'\" "
        "w:xpath=\"/ns1:coreProperties[1]/ns0:creator[1]\" w:storeItemID=\"{6C3C8BC8-F283-45AE-878A-BAB7291924A1}\"/>";
    auto control = [&binding](const char* alias, const char* text) {
        return "<w:sdt><w:sdtPr><w:alias w:val=\"" + std::string(alias) + "\"/>" + binding +
               "</w:sdtPr><w:sdtContent>" + Para(text) + "</w:sdtContent></w:sdt>";
    };
    const std::string body =
        "<w:sdt><w:sdtPr><w:docPartObj><w:docPartGallery w:val=\"Cover Pages\"/></w:docPartObj></w:sdtPr>"
        "<w:sdtContent><w:p>" +
        TextBox(control("Author", "This is the Author") + control("Title", "This is an engaging title page")) +
        "</w:p></w:sdtContent></w:sdt>" + Para("Body.");
    const std::string source =
        Zip({{"[Content_Types].xml", "<Types/>"},
             {"word/document.xml", "<w:document " + kWordNs + "><w:body>" + body + kSection + "</w:body></w:document>"},
             {"word/styles.xml", kStyles}});
    Document doc;
    ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx, source, doc), MDF_OK);
    std::vector<std::string> read;
    for (const Paragraph& p : doc.paragraphs)
        if (p.runs.empty() || p.runs[0].kind == RunKind::Text) read.push_back(p.Text());
    EXPECT_EQ(read, (std::vector<std::string>{"This is the Author", "This is an engaging title page", "Body."}));
    const std::string document = Part(RoundTrip(source), "word/document.xml");
    for (const char* translated : {"THIS IS THE AUTHOR", "THIS IS AN ENGAGING TITLE PAGE"})
        EXPECT_EQ(Count(document, translated), 2u) << translated << " in " << document;
    EXPECT_EQ(document.find("This is"), std::string::npos) << document;
    EXPECT_EQ(document.find("dataBinding"), std::string::npos) << document;
    // The controls stay, only their binding goes.
    EXPECT_NE(document.find("Cover Pages"), std::string::npos) << document;
    EXPECT_EQ(Count(document, "<w:alias "), 4u) << document;
}

// A control inside a paragraph is kept whole, its text untranslated: the
// paragraph's translation leaves its binding, which the control around the
// paragraph loses.
TEST(DocxWriteBack, AControlInsideATranslatedParagraphKeepsItsBinding) {
    const std::string binding = "<w:dataBinding w:xpath=\"/a\" w:storeItemID=\"{1}\"/>";
    const std::string inner = "<w:sdt><w:sdtPr>" + binding + "</w:sdtPr><w:sdtContent><w:r><w:t>Kept name</w:t>"
                              "</w:r></w:sdtContent></w:sdt>";
    const std::string body = "<w:sdt><w:sdtPr><w:alias w:val=\"Outer\"/>" + binding +
                             "</w:sdtPr><w:sdtContent><w:p><w:r><w:t xml:space=\"preserve\">Written by </w:t></w:r>" +
                             inner + "</w:p></w:sdtContent></w:sdt>";
    const std::string source = Package(Body(body));
    const std::string document = Part(RoundTrip(source), "word/document.xml");
    EXPECT_NE(document.find("<w:sdtPr><w:alias w:val=\"Outer\"/></w:sdtPr>"), std::string::npos) << document;
    EXPECT_NE(document.find(inner), std::string::npos) << document;
    const convtest::WriteBackFindings found = convtest::CheckWriteBack(FileFormat::Docx, source);
    EXPECT_EQ(found.untranslated, "");
    EXPECT_EQ(found.translated, "");
}

TEST(DocxWordLike, EveryTextIsReadOnce) {
    Document doc;
    ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx, WordLikeDocument(), doc), MDF_OK);
    std::string text;
    for (const Paragraph& p : doc.paragraphs) text += p.Text() + "|";
    EXPECT_EQ(text,
              "Northwind Books|Price list|Dear customer,|Your order is ready. See the list.|Notes: |Boxed words.|"
              "Second line of the box.|Item|Repeated row|Inside a control.|End of the first part.|A wide page.||"
              "Page 1 of the letter.|Check the prices.|A note.|");
    EXPECT_EQ(doc.simplified, mdfconv::kSimplifiedChanges);
    EXPECT_EQ(doc.packageSimplified,
              mdfconv::kSimplifiedObjects | mdfconv::kSimplifiedMargins | mdfconv::kSimplifiedDrawings);
}

TEST(DocxWordLike, TranslatedIntoTheCopyOfItsFile) {
    const std::string source = WordLikeDocument();
    const std::string out = RoundTrip(source);
    const std::string document = Part(out, "word/document.xml");
    if (std::getenv("QZ_DUMP")) std::fprintf(stderr, "%s\n", document.c_str());
    for (const char* s : {"DEAR CUSTOMER,", "YOUR ORDER </w:t></w:r><w:del ",
                          "</w:del><w:ins w:id=\"2\" w:author=\"Ann\" w:date=\"2026-01-01T00:00:00Z\"><w:r><w:t>IS READY"
                          "</w:t></w:r></w:ins>",
                          ". SEE THE LIST.", "BOXED WORDS.",
                          "SECOND LINE OF THE BOX.", "REPEATED ROW", "INSIDE A CONTROL.", "A WIDE PAGE.",
                          "<w:commentRangeEnd w:id=\"0\"/><w:r><w:commentReference w:id=\"0\"/></w:r>",
                          "<w:alias w:val=\"Rows\"/>",
                          "<w:shd w:val=\"clear\" w:fill=\"D9E2F3\"/>", "w:orient=\"landscape\""})
        EXPECT_NE(document.find(s), std::string::npos) << s << "\n" << document;
    // The text box's text in both its forms; deleted text as it was.
    EXPECT_EQ(Count(document, "BOXED WORDS."), 2u);
    EXPECT_EQ(Count(document, "<w:txbxContent>"), 2u);
    EXPECT_EQ(Count(document, "<w:sectPr>"), 2u);
    EXPECT_EQ(Count(document, "name=\"Chart 1\""), 1u);
    EXPECT_EQ(Count(document, "<w:delText>was late</w:delText>"), 1u);
    EXPECT_EQ(Count(document, "Boxed"), 0u);
    EXPECT_NE(Part(out, "word/header1.xml").find("NORTHWIND BOOKS"), std::string::npos);
    EXPECT_NE(Part(out, "word/header2.xml").find("PRICE LIST"), std::string::npos);
    const std::string footer = Part(out, "word/footer1.xml");
    EXPECT_NE(footer.find("PAGE "), std::string::npos) << footer;
    EXPECT_NE(footer.find(" PAGE </w:instrText>"), std::string::npos) << footer;
    EXPECT_NE(footer.find(" OF THE LETTER."), std::string::npos) << footer;
    const std::string notes = Part(out, "word/footnotes.xml");
    // The blank between the note's number and its text stays as written.
    EXPECT_NE(notes.find("<w:r><w:footnoteRef/></w:r><w:r><w:t xml:space=\"preserve\"> A NOTE."), std::string::npos)
        << notes;
    EXPECT_NE(notes.find("<w:separator/>"), std::string::npos) << notes;
    EXPECT_NE(document.find("<w:vertAlign w:val=\"superscript\"/></w:rPr><w:footnoteReference w:id=\"1\"/>"),
              std::string::npos);
    const std::string comments = Part(out, "word/comments.xml");
    EXPECT_NE(comments.find("<w:r><w:annotationRef/></w:r><w:r><w:t>CHECK THE PRICES."),
              std::string::npos)
        << comments;
    for (const char* part : {"[Content_Types].xml", "word/styles.xml", "word/_rels/document.xml.rels",
                             "word/settings.xml"})
        EXPECT_EQ(Part(out, part), Part(source, part)) << part;
}

// The CRC-32 of zip entries.
uint32_t Crc32(const std::string& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The parts of an archive, stored, written again as some libraries write
// packages: each local header carries `padding` bytes of an extra field
// that the central directory does not list.
std::string RezipWithPadding(const std::string& archive, const std::vector<std::string>& names, size_t padding) {
    std::string out, directory;
    for (const std::string& name : names) {
        const std::string data = Part(archive, name.c_str());
        const uint32_t offset = static_cast<uint32_t>(out.size());
        const uint32_t crc = Crc32(data);
        Put(out, 0x04034b50, 4), Put(out, 20, 2), Put(out, 0, 2), Put(out, 0, 2), Put(out, 0, 4);
        Put(out, crc, 4), Put(out, static_cast<uint32_t>(data.size()), 4), Put(out, static_cast<uint32_t>(data.size()), 4);
        Put(out, static_cast<uint32_t>(name.size()), 2), Put(out, static_cast<uint32_t>(padding), 2);
        out += name;
        // An extra field of an unknown kind that fills the padding.
        Put(out, 0xCAFE, 2), Put(out, static_cast<uint32_t>(padding - 4), 2);
        out += std::string(padding - 4, '\0');
        out += data;
        Put(directory, 0x02014b50, 4), Put(directory, 20, 2), Put(directory, 20, 2), Put(directory, 0, 2);
        Put(directory, 0, 2), Put(directory, 0, 4), Put(directory, crc, 4);
        Put(directory, static_cast<uint32_t>(data.size()), 4), Put(directory, static_cast<uint32_t>(data.size()), 4);
        Put(directory, static_cast<uint32_t>(name.size()), 2), Put(directory, 0, 2), Put(directory, 0, 2);
        Put(directory, 0, 2), Put(directory, 0, 2), Put(directory, 0, 4), Put(directory, offset, 4);
        directory += name;
    }
    const uint32_t at = static_cast<uint32_t>(out.size());
    out += directory;
    Put(out, 0x06054b50, 4), Put(out, 0, 2), Put(out, 0, 2), Put(out, static_cast<uint32_t>(names.size()), 2);
    Put(out, static_cast<uint32_t>(names.size()), 2), Put(out, static_cast<uint32_t>(directory.size()), 4);
    Put(out, at, 4), Put(out, 0, 2);
    return out;
}

TEST(DocxWordLike, PaddedLocalHeadersAreReadAndWrittenBack) {
    const std::string plain = WordLikeDocument();
    const std::vector<std::string> names = {"[Content_Types].xml", "word/document.xml", "word/styles.xml",
                                            "word/_rels/document.xml.rels", "word/header1.xml", "word/header2.xml",
                                            "word/footer1.xml", "word/comments.xml", "word/footnotes.xml",
                                            "word/settings.xml"};
    Document expected;
    ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx, plain, expected), MDF_OK);
    for (const size_t padding : {size_t(264), size_t(520)}) {
        SCOPED_TRACE(padding);
        const std::string padded = RezipWithPadding(plain, names, padding);
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx, padded, doc), MDF_OK);
        EXPECT_EQ(convtest::Describe(doc), convtest::Describe(expected));
        const std::string out = RoundTrip(padded);
        EXPECT_NE(Part(out, "word/document.xml").find("DEAR CUSTOMER,"), std::string::npos);
        EXPECT_EQ(Part(out, "word/settings.xml"), Part(plain, "word/settings.xml"));
    }
    // What is really damaged is still refused: a part whose bytes no longer
    // match its checksum, an archive cut short.
    std::string damaged = RezipWithPadding(plain, names, 264);
    const size_t at = damaged.find("Dear customer");
    ASSERT_NE(at, std::string::npos);
    damaged[at] = 'X';
    Document doc;
    EXPECT_EQ(mdfconv::ReadDocument(FileFormat::Docx, damaged, doc), MDF_DAMAGEDPART);
    const std::string cut = RezipWithPadding(plain, names, 264).substr(0, 600);
    EXPECT_NE(mdfconv::ReadDocument(FileFormat::Docx, cut, doc), MDF_OK);
}

// The original file travels through MDF in chunks; one that does not come
// through whole is not used, the paragraphs' places in it staying named. A
// save in its format then says the kept file is damaged, rather than
// writing a new file without what only the original held; a save in
// another format is written as before, and where the original's format is
// not known any format that keeps its original may be its: only plain text
// is written.
TEST(DocxWriteBack, TheFileTravelsThroughMdfOrIsSaidDamaged) {
    Document doc;
    ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx, Package(Body("<w:p><w:r><w:t>Hello</w:t></w:r></w:p>")), doc),
              MDF_OK);
    ASSERT_EQ(doc.packageFormat, mdfconv::PackageFormat::Docx);
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    EXPECT_EQ(doc.paragraphs[0].anchor, "word/document.xml#1");
    const std::string mdf = mdfconv::WriteMdf(doc);
    const size_t first = mdf.find("<dk0s\"");
    ASSERT_NE(first, std::string::npos);
    const size_t firstEnd = mdf.find('>', first) + 1;
    const size_t header = mdf.find("<dK0s\"docx\"");
    ASSERT_NE(header, std::string::npos);
    const size_t headerEnd = mdf.find('>', header) + 1;
    // Every line of the header stays short.
    for (size_t at = mdf.find('<'); at != std::string::npos; at = mdf.find('<', at + 1))
        EXPECT_LT(mdf.find('>', at) - at, 3200u);
    auto replaced = [&mdf](size_t from, size_t to, const std::string& with) {
        return mdf.substr(0, from) + with + mdf.substr(to);
    };
    struct Case {
        const char* what;
        std::string mdf;
        bool kept;
        bool formatKnown;
    } const cases[] = {
        {"whole", mdf, true, true},
        {"a chunk missing", replaced(first, firstEnd, ""), false, true},
        {"a chunk twice", replaced(first, firstEnd, mdf.substr(first, firstEnd - first) + mdf.substr(first, firstEnd - first)), false, true},
        {"a character damaged", replaced(first + 6, first + 10, "!!!!"), false, true},
        {"an unknown format", replaced(header, header + 11, "<dK0s\"wps\""), false, false},
        {"a wrong byte count", [&] {
             std::string tag = mdf.substr(header, headerEnd - header);
             char& digit = tag[tag.size() - 2];  // the count's last digit
             digit = digit == '9' ? '8' : static_cast<char>(digit + 1);
             return replaced(header, headerEnd, tag);
         }(), false, true},
        {"no header", replaced(header, headerEnd, ""), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document back;
        ASSERT_EQ(mdfconv::ReadMdf(c.mdf, back), MDF_OK);
        ASSERT_EQ(back.paragraphs.size(), 1u);
        EXPECT_EQ(back.package == doc.package, c.kept);
        EXPECT_EQ(back.packageDamaged, !c.kept);
        // The places stay named: the original on disk may take the text.
        EXPECT_EQ(back.paragraphs[0].anchor, "word/document.xml#1");
        std::string out;
        ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Docx, back, out), c.kept ? MDF_OK : MDF_PACKAGEUNUSABLE);
        EXPECT_EQ(out.empty(), !c.kept);
        if (c.kept) {
            EXPECT_NE(Part(out, "word/document.xml").find("Hello"), std::string::npos);
            EXPECT_NE(Part(out, "word/settings.xml"), "(missing)");
        }
        // Another format does not need the original.
        ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Rtf, back, out), c.formatKnown ? MDF_OK : MDF_PACKAGEUNUSABLE);
        EXPECT_EQ(out.find("Hello") != std::string::npos, c.formatKnown);
        ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Text, back, out), MDF_OK);
        EXPECT_NE(out.find("Hello"), std::string::npos);
    }
}

// The sentences of a project document translated as the tests' stand-in
// translation does: the text outside codes in capitals.
void TranslateProject(CVmListMDF& doc) {
    for (std::int32_t i = 0; i < doc.GetCount(); ++i) {
        doc.GoTo(i);
        const CStringDyn& source = doc.GetCurrent().m_source;
        std::string text(source.c_str(), source.Length());
        bool inTag = false;
        for (char& c : text) {
            if (c == '<') inTag = true;
            else if (c == '>') inTag = false;
            else if (!inTag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        doc.GetCurrent().m_translation = CStringDyn(text.c_str());
    }
}

class DocxProjectTest : public convtest::LibraryTest {};

// The file, its anchors and its objects go through the project: import,
// the project file, and the export of the translation into a .docx.
TEST_F(DocxProjectTest, TheFileComesBackThroughTheProject) {
    const std::string field =
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> DATE "
        "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1 May</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    // A settings part larger than a line of the project file holds, so that
    // the file travels in many chunks.
    std::string big;
    for (int i = 0; i < 4000; ++i) big += "<w:rsid w:val=\"" + std::to_string(100000 + i * 7919) + "\"/>";
    const std::string source = Zip({{"[Content_Types].xml", "<Types/>"},
                                    {"word/document.xml", Body("<w:p><w:r><w:t xml:space=\"preserve\">Written on </w:t>"
                                                               "</w:r>" + field + "<w:r><w:t>. Second one.</w:t></w:r>"
                                                               "</w:p><w:p><w:r><w:t>Last words</w:t></w:r></w:p>")},
                                    {"word/styles.xml", kStyles},
                                    {"word/settings.xml", "<w:settings " + kNs + "><w:rsids>" + big +
                                                              "</w:rsids></w:settings>"}});
    m_dir.Write("in.docx", source);
    CVmListMDF doc;
    doc.ImportDocument(CStringDyn(Path("in.docx").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    EXPECT_EQ(doc.TakeSimplified(), 0);
    CVmListMDF loaded;
    ASSERT_EQ(SaveAndLoad(doc, loaded), 0);
    TranslateProject(loaded);
    loaded.ExportDocument(kTextTranslation, CStringDyn(Path("out.docx").c_str()), CStringDyn());
    ASSERT_EQ(loaded.TakeError(), 0);
    EXPECT_EQ(loaded.TakeSimplified(), 0);
    const std::string out = qztest::ScratchDir::Read(Path("out.docx"));
    const std::string document = Part(out, "word/document.xml");
    for (const char* s : {"WRITTEN ON ", "DATE ", "<w:t>1 May</w:t>", ". SECOND ONE.", "LAST WORDS"})
        EXPECT_NE(document.find(s), std::string::npos) << s << "\n" << document;
    EXPECT_NE(document.find(kSection), std::string::npos);
    EXPECT_EQ(Count(document, "w:fldChar "), 3u);
    EXPECT_EQ(Part(out, "word/settings.xml"), Part(source, "word/settings.xml"));
    EXPECT_EQ(Part(out, "word/styles.xml"), kStyles);

    // Into another format the text goes as before, the field's shown text
    // with it as the translation left it (the stand-in changes it; the Word
    // file above kept the field's own).
    loaded.ExportDocument(kTextTranslation, CStringDyn(Path("out.txt").c_str()), CStringDyn());
    ASSERT_EQ(loaded.TakeError(), 0);
    const std::string text = qztest::ScratchDir::Read(Path("out.txt"));
    EXPECT_NE(text.find("WRITTEN ON 1 MAY. SECOND ONE."), std::string::npos) << text;
}

// What an export says it kept only as text, left out or changed is what
// the file holds: the Word file of the document itself holds everything
// (only the accepted changes are said), a file of another format holds the
// text of headers, footers, comments and text boxes as text and no chart.
TEST_F(DocxProjectTest, MessagesSayWhatTheOutputHolds) {
    m_dir.Write("in.docx", WordLikeDocument());
    CVmListMDF doc;
    doc.ImportDocument(CStringDyn(Path("in.docx").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    // At the import: the panes hold every text, the changes accepted.
    EXPECT_EQ(doc.TakeSimplified(), kStructChanges);
    // The project file keeps what the messages need.
    CVmListMDF loaded;
    ASSERT_EQ(SaveAndLoad(doc, loaded), 0);
    const std::uint16_t elsewhere = kStructChanges | kStructObjects | kStructMargins | kStructDrawings;
    struct Case {
        const char* file;
        std::uint16_t said;
    } const cases[] = {
        {"out.docx", kStructChanges},
        {"out.odt", elsewhere},
        {"out.rtf", elsewhere},
        {"out.html", elsewhere},
        {"out.txt", elsewhere | kStructTables | kStructFootnotes},
    };
    for (const auto& [what, project] : {std::pair<const char*, CVmListMDF*>{"imported", &doc}, {"loaded", &loaded}})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(what) + " " + c.file);
        project->ExportDocument(kTextSource, CStringDyn(Path(c.file).c_str()), CStringDyn());
        ASSERT_EQ(project->TakeError(), 0);
        const std::uint16_t said = project->TakeSimplified();
        EXPECT_EQ(said, c.said);
        // What the file holds, read back by the library.
        Document back;
        const std::string bytes = qztest::ScratchDir::Read(Path(c.file));
        const std::string ext = std::filesystem::path(c.file).extension().string().substr(1);
        ASSERT_EQ(mdfconv::ReadDocument(mdfconv::DetectSourceFormat(bytes, ext), bytes, back), MDF_OK);
        std::string text;
        for (const Paragraph& p : back.paragraphs) text += p.Text() + "|";
        // Every text is in the file, whatever was said: headers, footers,
        // comments and text boxes are never dropped.
        for (const char* s : {"Northwind Books", "Price list", "Page ", "of the letter.", "Check the prices.",
                              "Boxed words.", "Repeated row", "Your order is ready."})
            EXPECT_NE(text.find(s), std::string::npos) << s << " in " << text;
        EXPECT_EQ(text.find("was late"), std::string::npos);
        // The chart: in the Word file, said to be left out elsewhere.
        const bool chart = Part(bytes, "word/document.xml").find("Chart 1") != std::string::npos;
        EXPECT_EQ(chart, !(said & kStructDrawings));
        // Headers and text boxes in their places only in the Word file.
        EXPECT_EQ(Part(bytes, "word/header1.xml").find("Northwind Books") != std::string::npos,
                  !(said & kStructMargins));
    }
}

// Headers, footers and comments are said to be lost in another format only
// when the document has some that hold something: the empty header and
// footer parts word processors write are not (a header of RTF, Word or
// OpenDocument holding only an empty paragraph), one holding text or a
// page number is.
TEST_F(DocxProjectTest, HeadersAreSaidOnlyWhereTheDocumentHasThem) {
    const auto word = [](const std::string& header) {
        const std::string rels =
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rIdH1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "header\" Target=\"header1.xml\"/></Relationships>";
        return Zip({{"[Content_Types].xml", "<Types/>"},
                    {"word/document.xml", "<w:document " + kNs + "><w:body>" + Para("Body text.") +
                                              "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH1\"/>"
                                              "</w:sectPr></w:body></w:document>"},
                    {"word/_rels/document.xml.rels", rels},
                    {"word/header1.xml", "<w:hdr " + kNs + ">" + header + "</w:hdr>"}});
    };
    const auto odt = [](const std::string& header) {
        const std::string ns = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                               "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";
        return Zip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                    {"content.xml", "<office:document-content " + ns +
                                        "><office:body><office:text><text:p>Body text.</text:p></office:text>"
                                        "</office:body></office:document-content>"},
                    {"styles.xml", "<office:document-styles " + ns +
                                       "><office:master-styles><style:master-page style:name=\"Standard\">"
                                       "<style:header>" + header + "</style:header></style:master-page>"
                                       "</office:master-styles></office:document-styles>"}});
    };
    const auto rtf = [](const std::string& header) {
        return "{\\rtf1\\ansi{\\header\\pard " + header + "\\par}{\\footer\\pard\\par}\\pard Body text.\\par}";
    };
    const std::string pageField =
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>2</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
    const struct {
        const char* what;
        const char* file;
        std::string bytes;
        bool hasHeader;
    } cases[] = {
        {"Word, an empty header", "in.docx", word("<w:p/>"), false},
        {"Word, a header of blanks", "in.docx", word(Para("  ")), false},
        {"Word, a header with text", "in.docx", word(Para("Northwind Books")), true},
        {"Word, a header with a page number", "in.docx", word(pageField), true},
        {"OpenDocument, an empty header", "in.odt", odt("<text:p/>"), false},
        {"OpenDocument, a header with text", "in.odt", odt("<text:p>Northwind Books</text:p>"), true},
        {"RTF, an empty header and footer", "in.rtf", rtf(""), false},
        {"RTF, a header with text", "in.rtf", rtf("Northwind Books"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_dir.Write(c.file, c.bytes);
        CVmListMDF doc;
        doc.ImportDocument(CStringDyn(Path(c.file).c_str()));
        ASSERT_EQ(doc.TakeError(), 0);
        EXPECT_EQ(doc.TakeSimplified(), 0);
        for (const char* out : {"out.txt", "out.html", "out.docx", "out.odt", "out.rtf"}) {
            SCOPED_TRACE(out);
            doc.ExportDocument(kTextSource, CStringDyn(Path(out).c_str()), CStringDyn());
            ASSERT_EQ(doc.TakeError(), 0);
            // A file of the document's own format keeps its headers; RTF
            // writes those of RTF.
            const bool kept = std::filesystem::path(out).extension() == std::filesystem::path(c.file).extension() ||
                              (std::string(out) == "out.rtf" && std::string(c.file) == "in.rtf");
            EXPECT_EQ((doc.TakeSimplified() & kStructMargins) != 0, c.hasHeader && !kept);
        }
    }
}

// A Word file whose tables the project holds as cells' text (a table inside
// a cell) says nothing of tables at the import or at a save into a Word
// file, which keeps every table; a file of another format says it.
TEST_F(DocxProjectTest, ATableInsideACellIsSaidOnlyWhereItIsLost) {
    const std::string inner = "<w:tbl><w:tr><w:tc>" + Para("Inner cell") + "</w:tc></w:tr></w:tbl>";
    m_dir.Write("in.docx", Package(Body("<w:tbl><w:tr><w:tc>" + Para("Outer cell") + inner + Para("") +
                                        "</w:tc></w:tr></w:tbl>" + Para("After."))));
    CVmListMDF doc;
    doc.ImportDocument(CStringDyn(Path("in.docx").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    EXPECT_EQ(doc.TakeSimplified(), 0);
    TranslateProject(doc);
    const struct {
        const char* file;
        std::uint16_t said;
    } cases[] = {{"out.docx", 0}, {"out.odt", kStructTables}, {"out.rtf", kStructTables}, {"out.txt", kStructTables}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        doc.ExportDocument(kTextTranslation, CStringDyn(Path(c.file).c_str()), CStringDyn());
        ASSERT_EQ(doc.TakeError(), 0);
        EXPECT_EQ(doc.TakeSimplified() & kStructTables, c.said);
    }
    const std::string document = Part(qztest::ScratchDir::Read(Path("out.docx")), "word/document.xml");
    EXPECT_EQ(Count(document, "<w:tbl>"), 2u) << document;
    EXPECT_NE(document.find("INNER CELL"), std::string::npos) << document;
}

// What the user changed in the project is what the saved file shows: a
// paragraph deleted is emptied of its text (its place and what it keeps
// stay), two merged stand in the first with the second's place emptied, and
// one split in two goes back into its place as two lines. No paragraph
// comes back in the source language.
TEST_F(DocxProjectTest, DeletedMergedAndSplitParagraphsAreWhatTheFileShows) {
    std::string body;
    for (const char* text : {"Alpha one.", "Beta two.", "Gamma three.", "Delta four.", "Epsilon five."})
        body += "<w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>";
    m_dir.Write("in.docx", Package(Body(body)));
    CVmProjectDoc doc;
    doc.ImportDocument(CStringDyn(Path("in.docx").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    auto text = [&doc](std::int32_t sentence) {
        CStringDyn t;
        EXPECT_TRUE(doc.GetPaneText(kTextSource, sentence, t));
        return std::string(t.c_str(), t.Length());
    };
    auto offsetOf = [&text](std::int32_t sentence, const std::string& what) {
        return static_cast<std::uint16_t>(text(sentence).find(what));
    };
    // Sentences 1 to 5 are the paragraphs; each begins with its codes.
    ASSERT_EQ(doc.GetCount(), 6);
    ASSERT_NE(text(5).find("Epsilon five."), std::string::npos) << text(5);
    // Split: Enter before "five".
    TDocSelection caret = TDocSelection::Caret(5, offsetOf(5, "five"));
    doc.SplitParagraph(kTextSource, caret, CMdfTagList());
    // Merge the third and the fourth.
    TDocSelection both;
    both.start = {3, offsetOf(3, "Gamma"), 2};
    both.end = {4, static_cast<std::uint16_t>(text(4).size()), 2};
    doc.MergeParagraphs(kTextSource, both);
    // Delete the second: from the end of the first to the end of the second.
    TDocSelection second;
    second.start = {1, static_cast<std::uint16_t>(text(1).size()), 2};
    second.end = {2, static_cast<std::uint16_t>(text(2).size()), 2};
    doc.DeleteText(kTextSource, second, true);
    ASSERT_EQ(doc.TakeError(), 0);
    std::string all;
    for (std::int32_t i = 1; i < doc.GetCount(); ++i) all += text(i) + "|";
    ASSERT_EQ(all.find("Beta"), std::string::npos) << all;

    TranslateProject(doc);
    doc.ExportDocument(kTextTranslation, CStringDyn(Path("out.docx").c_str()), CStringDyn());
    ASSERT_EQ(doc.TakeError(), 0);
    const std::string document = Part(qztest::ScratchDir::Read(Path("out.docx")), "word/document.xml");
    // The places stay, five paragraphs, two of them empty; the merged text
    // stands in the place of the paragraph whose code the merge kept.
    // (An emptied paragraph is written as the file wrote it, with its end
    // tag: "<w:p></w:p>".)
    std::vector<std::string> paragraphs;
    for (size_t at = document.find("<w:p"); at != std::string::npos; at = document.find("<w:p", at + 1)) {
        if (document.compare(at, 5, "<w:p>") != 0 && document.compare(at, 6, "<w:p/>") != 0) continue;
        paragraphs.push_back(document.substr(at, document.find('/', at) == at + 4 ? 6 : document.find("</w:p>", at) - at));
    }
    auto empty = [](const std::string& p) { return p == "<w:p/>" || p == "<w:p>"; };
    ASSERT_EQ(paragraphs.size(), 5u) << document;
    EXPECT_NE(paragraphs[0].find("ALPHA ONE."), std::string::npos) << paragraphs[0];
    EXPECT_TRUE(empty(paragraphs[1])) << paragraphs[1];
    const bool mergedFirst = !empty(paragraphs[2]);
    const std::string& merged = paragraphs[mergedFirst ? 2 : 3];
    EXPECT_TRUE(empty(paragraphs[mergedFirst ? 3 : 2])) << paragraphs[mergedFirst ? 3 : 2];
    EXPECT_NE(merged.find("GAMMA THREE."), std::string::npos) << merged;
    EXPECT_NE(merged.find("DELTA FOUR."), std::string::npos) << merged;
    EXPECT_NE(paragraphs[4].find("EPSILON"), std::string::npos) << paragraphs[4];
    EXPECT_NE(paragraphs[4].find("<w:br/>"), std::string::npos) << paragraphs[4];
    EXPECT_NE(paragraphs[4].find("FIVE."), std::string::npos) << paragraphs[4];
    for (const char* source : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "five"})
        EXPECT_EQ(document.find(source), std::string::npos) << source;
}

// A project whose kept original was damaged on its way (one character of
// its base64 text in the project file made invalid): the save into the document's format says so
// and writes nothing, rather than a new file without what only the original
// held; given the original on disk it writes the translation into it; given
// another file it writes nothing either, saying that file is not the
// original. Paragraphs the original has no place for are counted, the file
// being written.
TEST_F(DocxProjectTest, ADamagedOriginalIsSaidAndTheOneOnDiskTakesItsPlace) {
    const std::string source = Package(Body("<w:p><w:r><w:t>First words.</w:t></w:r></w:p>"
                                            "<w:p><w:r><w:t>Last words.</w:t></w:r></w:p>"));
    m_dir.Write("in.docx", source);
    m_dir.Write("other.docx", Package(Body("<w:p><w:r><w:t>Another file.</w:t></w:r></w:p>")));
    CVmListMDF doc;
    doc.ImportDocument(CStringDyn(Path("in.docx").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    doc.SaveAs(CStringDyn(Path("p.mtp").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    std::string project = qztest::ScratchDir::Read(Path("p.mtp"));
    const size_t chunk = project.find("<dk0s\"");
    ASSERT_NE(chunk, std::string::npos);
    project[chunk + 10] = '!';
    m_dir.Write("p.mtp", project);
    CVmListMDF loaded;
    std::int32_t from = 0, to = 0;
    loaded.Load(CStringDyn(Path("p.mtp").c_str()), from, to);
    loaded.ReadData(false);
    ASSERT_EQ(loaded.TakeError(), 0);
    TranslateProject(loaded);

    const CStringDyn out(Path("out.docx").c_str());
    loaded.ExportDocument(kTextTranslation, out, CStringDyn());
    EXPECT_NE(loaded.TakeError(), 0);
    EXPECT_EQ(loaded.TakeConversionError(), MDF_PACKAGEUNUSABLE);
    EXPECT_FALSE(std::filesystem::exists(Path("out.docx")));

    loaded.ExportDocument(kTextTranslation, out, CStringDyn(), CStringDyn(Path("other.docx").c_str()));
    EXPECT_NE(loaded.TakeError(), 0);
    EXPECT_EQ(loaded.TakeConversionError(), MDF_NOTTHEORIGINAL);
    EXPECT_FALSE(std::filesystem::exists(Path("out.docx")));

    loaded.ExportDocument(kTextTranslation, out, CStringDyn(), CStringDyn(Path("in.docx").c_str()));
    ASSERT_EQ(loaded.TakeError(), 0);
    EXPECT_EQ(loaded.TakeUnplaced(), 0);
    const std::string written = qztest::ScratchDir::Read(Path("out.docx"));
    EXPECT_NE(Part(written, "word/document.xml").find("FIRST WORDS."), std::string::npos);
    EXPECT_EQ(Part(written, "word/settings.xml"), Part(source, "word/settings.xml"));

    // Another format needs no original.
    loaded.ExportDocument(kTextTranslation, CStringDyn(Path("out.rtf").c_str()), CStringDyn());
    EXPECT_EQ(loaded.TakeError(), 0);
}

TEST_F(DocxProjectTest, ParagraphsWithoutAPlaceAreCounted) {
    Document doc;
    ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx, Package(Body("<w:p><w:r><w:t>Here.</w:t></w:r></w:p>")), doc),
              MDF_OK);
    // Paragraphs of another file's places, as a project holding another
    // document's package would give them.
    for (const char* anchor : {"word/document.xml#7", "word/footnotes.xml#2"}) {
        Paragraph p;
        p.anchor = anchor;
        p.Append(mdfconv::Format{}, "Elsewhere.");
        doc.paragraphs.push_back(p);
    }
    m_dir.Write("in.mdf", mdfconv::WriteMdf(doc));
    std::int32_t unplaced = -1;
    EXPECT_EQ(MdfExportFile(CStringDyn(Path("in.mdf").c_str()), CStringDyn(Path("out.docx").c_str()), CStringDyn(),
                            unplaced),
              MDF_PARAGRAPHSNOTPLACED);
    EXPECT_EQ(unplaced, 2);
    const std::string document = Part(qztest::ScratchDir::Read(Path("out.docx")), "word/document.xml");
    EXPECT_NE(document.find("Here."), std::string::npos);
    EXPECT_EQ(document.find("Elsewhere."), std::string::npos);
}

}  // namespace
