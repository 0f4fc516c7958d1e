// An OpenDocument text translated and saved as OpenDocument again goes back
// into a copy of its own package: every paragraph's text in its place, in
// the text styles of its own runs, with its fields, notes, frames, comments
// and bookmarks where they were, and everything the translation does not
// touch (page styles, master pages, sections, tables, pictures, the other
// parts of the package) as it was.
#include "platform/convert/Detect.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/OdtFormat.h"
#include "platform/convert/Xml.h"
#include "platform/convert/ZipArchive.h"
#include "platform/convert/tests/ConvertTestSupport.h"
#include "platform/convert/tests/ElementCount.h"

#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using convtest::Describe;
using convtest::Zip;
using mdfconv::Document;
using mdfconv::FileFormat;
using mdfconv::Paragraph;
using TextRun = mdfconv::Run;
using mdfconv::RunKind;

const char* const kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

const std::string kNs =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";

// The package of a document: its body and automatic styles, and a master
// page with a header.
std::string Package(const std::string& body, const std::string& header = "<text:p>Top</text:p>") {
    return Zip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                {"content.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content " + kNs +
                     "><office:automatic-styles><style:style style:name=\"T1\" style:family=\"text\">"
                     "<style:text-properties fo:font-weight=\"bold\" fo:color=\"#ff0000\"/></style:style>"
                     "</office:automatic-styles><office:body><office:text>" +
                     body + "</office:text></office:body></office:document-content>"},
                {"styles.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles " + kNs +
                     "><office:automatic-styles><style:page-layout style:name=\"pm1\"><style:page-layout-properties "
                     "fo:page-width=\"21cm\" fo:page-height=\"29.7cm\"/></style:page-layout></office:automatic-styles>"
                     "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\">"
                     "<style:header>" + header + "</style:header></style:master-page></office:master-styles>"
                     "</office:document-styles>"},
                {"settings.xml", "<office:document-settings " + kNs + "/>"},
                {"Pictures/p.png", convtest::SmallPng()}});
}

// Reads a package as an import does: the document keeps its file.
Document Read(const std::string& package) {
    Document doc;
    EXPECT_EQ(mdfconv::ReadDocument(FileFormat::Odt, package, doc), MDF_OK);
    doc.package = package;
    doc.packageFormat = mdfconv::PackageFormat::Odt;
    return doc;
}

std::string Part(const std::string& package, const char* name) {
    mdfconv::ZipReader zip;
    std::string out;
    EXPECT_EQ(zip.Open(package), MDF_OK);
    EXPECT_EQ(zip.Read(name, out), MDF_OK) << name;
    return out;
}

// The paragraph elements of a part as XML, in document order, each without
// the paragraphs inside it.
std::vector<std::string> Paragraphs(const std::string& package, const char* part) {
    const std::string bytes = Part(package, part);
    mdfconv::XmlDocPtr doc;
    EXPECT_EQ(mdfconv::ParseXml(bytes, doc), MDF_OK);
    std::vector<std::string> out;
    if (!doc) return out;
    std::function<void(xmlNode*)> walk = [&](xmlNode* n) {
        for (xmlNode* c = n; c; c = c->next) {
            if (mdfconv::IsElement(c, kText, "p") || mdfconv::IsElement(c, kText, "h")) {
                xmlBufferPtr buffer = xmlBufferCreate();
                xmlNodeDump(buffer, doc.get(), c, 0, 0);
                std::string xml(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
                xmlBufferFree(buffer);
                // The namespace declarations libxml2 adds are not the point.
                for (size_t at; (at = xml.find(" xmlns:")) != std::string::npos;)
                    xml.erase(at, xml.find('"', xml.find('"', at) + 1) + 1 - at);
                out.push_back(xml);
            }
            if (c->type == XML_ELEMENT_NODE) walk(c->children);
        }
    };
    walk(xmlDocGetRootElement(doc.get()));
    return out;
}

// A translation that writes every word in capitals, code (a field's text
// among it) as it is.
void Capitals(Paragraph& p) {
    for (TextRun& r : p.runs)
        if (r.kind == RunKind::Text && !r.format.code)
            for (char& c : r.text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Capitals, each field's text as code, as a project made before fields were
// kept elements holds it (`text`: the translation of that text; null: as
// it was).
void CapitalsFieldsAsCode(Paragraph& p, const char* text) {
    Capitals(p);
    for (TextRun& r : p.runs) {
        if (r.kind != RunKind::Kept) continue;
        r.kind = RunKind::Text;
        r.item = r.object = 0;
        r.format.code = true;
        if (text) r.text = text;
    }
}

std::string WrittenBack(const Document& doc, int unplaced = 0) {
    std::string out;
    mdfconv::WriteBackReport report;
    EXPECT_EQ(mdfconv::WriteOdtIntoPackage(doc, out, report), MDF_OK);
    EXPECT_EQ(report.unplaced, unplaced);
    return out;
}

// What each kind of paragraph becomes, as XML, when its translation is
// written back: the text in the styles of the original runs, the pieces
// kept and placed where the translation puts them (or at the end when it
// lost them), marks at the start and end, blanks as elements, and the lines
// of a list item's paragraphs back in their paragraphs.
TEST(OdtWriteBack, ParagraphsTakeTheirTranslation) {
    struct Case {
        const char* what;
        std::string body;
        std::function<void(Paragraph&)> translate;  // applied to the first paragraph
        std::vector<std::string> expected;          // the body's paragraphs
    };
    const Case cases[] = {
        {"text of no look of its own (added, an end mark) takes the paragraph's own spans, not a look's",
         "<text:p><text:span text:style-name=\"T2\">Yellow</text:span> and plain words</text:p>",
         [](Paragraph& p) {
             Capitals(p);
             mdfconv::Format added = p.runs[0].format;
             added.look = 0;
             p.runs.insert(p.runs.begin() + 1, TextRun{added, " NEW"});
             p.Append(p.runs.back().format, ".");
         },
         {"<text:p><text:span text:style-name=\"T2\">YELLOW</text:span> NEW AND PLAIN WORDS.</text:p>"}},
        {"styles of the original runs, a field where its text is",
         "<text:p text:style-name=\"Standard\">Send <text:span text:style-name=\"T1\">this</text:span> to "
         "<text:placeholder text:placeholder-type=\"text\">&lt;name&gt;</text:placeholder> now</text:p>",
         Capitals,
         {"<text:p text:style-name=\"Standard\">SEND <text:span text:style-name=\"T1\">THIS</text:span> TO "
          "<text:placeholder text:placeholder-type=\"text\">&lt;name&gt;</text:placeholder> NOW</text:p>"}},
        {"a field's text as code, as a project made before fields were kept elements holds it: the field there",
         "<text:p text:style-name=\"Standard\">Send <text:span text:style-name=\"T1\">this</text:span> to "
         "<text:placeholder text:placeholder-type=\"text\">&lt;name&gt;</text:placeholder> now</text:p>",
         [](Paragraph& p) { CapitalsFieldsAsCode(p, nullptr); },
         {"<text:p text:style-name=\"Standard\">SEND <text:span text:style-name=\"T1\">THIS</text:span> TO "
          "<text:placeholder text:placeholder-type=\"text\">&lt;name&gt;</text:placeholder> NOW</text:p>"}},
        {"a field's text as code that the translation changed: the field kept at the end, its text in no style "
         "made anew",
         "<text:p text:style-name=\"Standard\">Send <text:span text:style-name=\"T1\">this</text:span> to "
         "<text:placeholder text:placeholder-type=\"text\">&lt;name&gt;</text:placeholder> now</text:p>",
         [](Paragraph& p) { CapitalsFieldsAsCode(p, "<NOMBRE>"); },
         {"<text:p text:style-name=\"Standard\">SEND <text:span text:style-name=\"T1\">THIS</text:span> TO "
          "&lt;NOMBRE&gt; NOW<text:placeholder text:placeholder-type=\"text\">&lt;name&gt;</text:placeholder>"
          "</text:p>"}},
        {"fields side by side are one run of code; a field in a span stays in it",
         "<text:p>At <text:placeholder>&lt;code&gt;</text:placeholder><text:placeholder>&lt;city&gt;"
         "</text:placeholder> on <text:span text:style-name=\"T1\">page <text:page-number>2</text:page-number>"
         "</text:span></text:p>",
         Capitals,
         {"<text:p>AT <text:placeholder>&lt;code&gt;</text:placeholder><text:placeholder>&lt;city&gt;"
          "</text:placeholder> ON <text:span text:style-name=\"T1\">PAGE <text:page-number>2</text:page-number>"
          "</text:span></text:p>"}},
        {"a space written as text:s after a field is written so again; one written as text stays text",
         "<text:p>Page <text:page-number>2</text:page-number><text:s/>of <text:page-count>3</text:page-count>"
         " in all</text:p>",
         Capitals,
         {"<text:p>PAGE <text:page-number>2</text:page-number><text:s/>OF <text:page-count>3</text:page-count>"
          " IN ALL</text:p>"}},
        {"pieces moved by the translation go where it puts them",
         "<text:p>a<text:note text:id=\"n1\" text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
         "<text:note-body><text:p>note</text:p></text:note-body></text:note> b <text:date>1/2/2026</text:date>"
         "</text:p>",
         [](Paragraph& p) {
             // the date (a kept element showing its text) first, then the
             // text, then the note mark
             std::vector<TextRun> runs;
             for (const TextRun& r : p.runs)
                 if (r.kind == RunKind::Kept) runs.push_back(r);
             TextRun text;
             text.text = "x y ";
             runs.push_back(text);
             for (const TextRun& r : p.runs)
                 if (r.kind == RunKind::NoteRef) runs.push_back(r);
             p.runs = runs;
         },
         {"<text:p><text:date>1/2/2026</text:date>x y <text:note text:id=\"n1\" text:note-class=\"footnote\">"
          "<text:note-citation>1</text:note-citation><text:note-body><text:p>note</text:p></text:note-body>"
          "</text:note></text:p>",
          "<text:p>note</text:p>"}},
        {"a lost piece comes back at the end; marks keep their ends",
         "<text:p><text:bookmark-start text:name=\"b\"/>Head<text:bookmark-end text:name=\"b\"/>"
         "<draw:frame draw:name=\"F\"><draw:text-box><text:p>box</text:p></draw:text-box></draw:frame></text:p>",
         [](Paragraph& p) {
             p.runs.clear();
             TextRun text;
             text.text = "Kopf";
             p.runs.push_back(text);
         },
         {"<text:p><text:bookmark-start text:name=\"b\"/>Kopf<draw:frame draw:name=\"F\"><draw:text-box>"
          "<text:p>box</text:p></draw:text-box></draw:frame><text:bookmark-end text:name=\"b\"/></text:p>",
          "<text:p>box</text:p>"}},
        {"a new format gets a style made from the paragraph's own, links keep their element",
         "<text:p><text:span text:style-name=\"T1\">red</text:span> <text:a xlink:type=\"simple\" "
         "xlink:href=\"https://x.org/\" office:target-frame-name=\"_blank\">site</text:a></text:p>",
         [](Paragraph& p) {
             for (TextRun& r : p.runs) r.format.italic = r.text == "red";
         },
         {"<text:p><text:span text:style-name=\"QzT1\">red</text:span> <text:a xlink:type=\"simple\" "
          "xlink:href=\"https://x.org/\" office:target-frame-name=\"_blank\">site</text:a></text:p>"}},
        {"blanks: leading, doubled and last spaces, tabs and line breaks",
         "<text:p>a</text:p>",
         [](Paragraph& p) { p.runs[0].text = " x  y\tz\nw "; },
         {"<text:p><text:s/>x <text:s/>y<text:tab/>z<text:line-break/>w<text:s/></text:p>"}},
        {"spaces side by side are one element of their count, the first a space where the original has it so",
         "<text:p>one <text:s text:c=\"2\"/>two</text:p>",
         [](Paragraph& p) {
             Capitals(p);
             p.runs.back().text += "   three";
         },
         {"<text:p>ONE <text:s text:c=\"2\"/>TWO <text:s text:c=\"2\"/>three</text:p>"}},
        {"spaces after a word that the original wrote wholly as one element are written so again",
         "<text:p>cell<text:s text:c=\"2\"/>text</text:p>",
         [](Paragraph& p) {
             Capitals(p);
             p.runs.back().text += "  end";
         },
         {"<text:p>CELL<text:s text:c=\"2\"/>TEXT<text:s text:c=\"2\"/>end</text:p>"}},
        {"the paragraphs of a list item get their lines back",
         "<text:list><text:list-item><text:p>one<text:line-break/>two</text:p><text:p>three</text:p>"
         "</text:list-item></text:list>",
         Capitals,
         {"<text:p>ONE<text:line-break/>TWO</text:p>", "<text:p>THREE</text:p>"}},
        {"the spans of a list item's second paragraph are its own",
         "<text:list><text:list-item><text:p>One</text:p><text:p>Two <text:span text:style-name=\"T1\">red"
         "</text:span> here</text:p></text:list-item></text:list>",
         Capitals,
         {"<text:p>ONE</text:p>", "<text:p>TWO <text:span text:style-name=\"T1\">RED</text:span> HERE</text:p>"}},
        {"tracked changes: the record stays, each mark where it stood",
         "<text:tracked-changes><text:changed-region text:id=\"c1\"><text:deletion><text:p>gone</text:p>"
         "</text:deletion></text:changed-region></text:tracked-changes><text:p>keep<text:change "
         "text:change-id=\"c1\"/> <text:change-start text:change-id=\"c2\"/>new<text:change-end "
         "text:change-id=\"c2\"/></text:p><text:p text:style-name=\"Empty\"><text:change text:change-id=\"c3\"/>"
         "</text:p>",
         Capitals,
         {"<text:p>gone</text:p>",
          "<text:p>KEEP<text:change text:change-id=\"c1\"/> <text:change-start text:change-id=\"c2\"/>NEW"
          "<text:change-end text:change-id=\"c2\"/></text:p>",
          "<text:p text:style-name=\"Empty\"><text:change text:change-id=\"c3\"/></text:p>"}},
        {"soft page breaks stand where they stood, in their span, a field before them kept in its place",
         "<text:p><text:soft-page-break/>Page <text:page-number>2</text:page-number> of<text:soft-page-break/> "
         "the <text:span text:style-name=\"T1\">red<text:soft-page-break/> book</text:span></text:p>",
         Capitals,
         {"<text:p><text:soft-page-break/>PAGE <text:page-number>2</text:page-number> OF<text:soft-page-break/> "
          "THE <text:span text:style-name=\"T1\">RED<text:soft-page-break/> BOOK</text:span></text:p>"}},
        {"the translation moves a soft page break with its word, or loses it: it stays at the end",
         "<text:p>One<text:soft-page-break/> two <text:change text:change-id=\"c1\"/>three</text:p>",
         [](Paragraph& p) {
             // "three two one", the page break after "one"; the change's
             // mark lost
             std::vector<TextRun> runs;
             TextRun text;
             text.text = "three two one";
             runs.push_back(text);
             for (const TextRun& r : p.runs)
                 if (r.kind == RunKind::Kept && runs.size() == 1) runs.push_back(r);
             p.runs = runs;
         },
         {"<text:p>three two one<text:soft-page-break/><text:change text:change-id=\"c1\"/></text:p>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = Read(Package(c.body));
        ASSERT_GE(doc.paragraphs.size(), 2u);
        // The header comes first; the body's first paragraph after it.
        c.translate(doc.paragraphs[1]);
        const std::string out = WrittenBack(doc);
        std::vector<std::string> body = Paragraphs(out, "content.xml");
        EXPECT_EQ(body, c.expected);
        // The header, untouched by the translation, is as it was.
        EXPECT_EQ(Paragraphs(out, "styles.xml"), std::vector<std::string>{"<text:p>Top</text:p>"});
    }
}

// A piece of a translation: its text and the innermost pair around it (0:
// none).
struct Piece {
    const char* text;
    int pair;
};

// The runs of a translation of `p` in pieces: each in the format of the
// original's text of its pair.
std::vector<TextRun> InPairs(const Paragraph& p, const std::vector<Piece>& pieces) {
    std::vector<TextRun> runs;
    for (const Piece& piece : pieces) {
        mdfconv::Format f = p.runs.front().format;
        for (const TextRun& r : p.runs)
            if (r.format.look == piece.pair) f = r.format;
        runs.push_back(TextRun{f, piece.text});
    }
    return runs;
}

// Spans and links are pairs that travel with their words: where the
// translation moves words, each link and each span comes back once around
// its own words, a span inside a span stays inside it, and the blanks
// beside them stay outside, in no style of theirs (T1 is bold and red).
TEST(OdtWriteBack, SpansAndLinksComeBackAroundTheirOwnWords) {
    const std::string a = "<text:a xlink:type=\"simple\" xlink:href=\"https://x.org/a\">";
    const std::string b = "<text:a xlink:type=\"simple\" xlink:href=\"https://x.org/b\">";
    const std::string body = "<text:p>Read " + a + "the guide</text:a> and " + b +
                             "the notes</text:a> on the <text:span text:style-name=\"T1\">red <text:span "
                             "text:style-name=\"T2\">bold</text:span></text:span> page today.</text:p>";
    const Document read = Read(Package(body));
    ASSERT_EQ(read.paragraphs.size(), 2u);
    using mdfconv::InlinePair;
    using mdfconv::PairKind;
    EXPECT_EQ(read.paragraphs[1].pairs,
              (std::vector<InlinePair>{InlinePair{0, PairKind::Link}, InlinePair{0, PairKind::Link},
                                       InlinePair{0, PairKind::Look}, InlinePair{3, PairKind::Look}}));
    struct Case {
        const char* what;
        std::vector<Piece> translation;
        std::string expected;
    };
    const Case cases[] = {
        {"the links swapped, the words of the spans reordered",
         {{"Lea ", 0}, {"las notas", 2}, {" y ", 0}, {"la guia", 1}, {" en la pagina ", 0}, {"roja ", 3},
          {"negrita", 4}, {" hoy.", 0}},
         "<text:p>Lea " + b + "las notas</text:a> y " + a +
             "la guia</text:a> en la pagina <text:span text:style-name=\"T1\">roja <text:span "
             "text:style-name=\"T2\">negrita</text:span></text:span> hoy.</text:p>"},
        {"the inner span first, a blank given to the outer one's end",
         {{"Lea ", 0}, {"la guia", 1}, {" y ", 0}, {"las notas", 2}, {" en la pagina ", 0}, {"muy", 4},
          {" roja ", 3}, {"hoy.", 0}},
         "<text:p>Lea " + a + "la guia</text:a> y " + b +
             "las notas</text:a> en la pagina <text:span text:style-name=\"T1\"><text:span "
             "text:style-name=\"T2\">muy</text:span> roja</text:span> hoy.</text:p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = Read(Package(body));
        Paragraph& p = doc.paragraphs[1];
        p.runs = InPairs(p, c.translation);
        const std::vector<std::string> written = Paragraphs(WrittenBack(doc), "content.xml");
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0], c.expected);
    }
}

// Elements around words that change nothing of their look (a span without
// a text style, a piece of metadata) are still the author's: each comes
// back once, around the translation of its own words, wherever the
// translation puts them, a span with a look inside one staying inside it.
TEST(OdtWriteBack, ElementsWithoutALookComeBackAroundTheirOwnWords) {
    using mdfconv::InlinePair;
    using mdfconv::PairKind;
    struct Case {
        const char* what;
        std::string body;
        std::vector<InlinePair> pairs;
        std::vector<Piece> translation;
        std::string expected;
    };
    const std::string meta = "<text:meta xml:id=\"m1\">";
    const Case cases[] = {
        {"a span without a style beside one with a look",
         "<text:p>The <text:span text:style-name=\"T1\">red</text:span> car and the <text:span>old</text:span> "
         "house.</text:p>",
         {InlinePair{0, PairKind::Look}, InlinePair{0, PairKind::Element}},
         {{"El coche ", 0}, {"rojo", 1}, {" y la casa ", 0}, {"vieja", 2}, {".", 0}},
         "<text:p>El coche <text:span text:style-name=\"T1\">rojo</text:span> y la casa <text:span>vieja</text:span>"
         ".</text:p>"},
        {"a piece of metadata whose words move to the front",
         "<text:p>Call " + meta + "Ann Lee</text:meta> today.</text:p>",
         {InlinePair{0, PairKind::Element}},
         {{"Ann Lee", 1}, {" llama hoy.", 0}},
         "<text:p>" + meta + "Ann Lee</text:meta> llama hoy.</text:p>"},
        {"a span with a look inside a span without one",
         "<text:p>A <text:span>very <text:span text:style-name=\"T1\">old</text:span> house</text:span>.</text:p>",
         {InlinePair{0, PairKind::Element}, InlinePair{1, PairKind::Look}},
         {{"Una ", 0}, {"casa muy ", 1}, {"vieja", 2}, {".", 0}},
         "<text:p>Una <text:span>casa muy <text:span text:style-name=\"T1\">vieja</text:span></text:span>.</text:p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = Read(Package(c.body));
        ASSERT_EQ(doc.paragraphs.size(), 2u);
        Paragraph& p = doc.paragraphs[1];
        EXPECT_EQ(p.pairs, c.pairs);
        p.runs = InPairs(p, c.translation);
        const std::vector<std::string> written = Paragraphs(WrittenBack(doc), "content.xml");
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0], c.expected);
    }
}

// A project made while only spans with a look and links were pairs stores
// its paragraph's pairs and the looks of its translation so: written back,
// its looks stand around their words as then, and the span without a look
// goes as it went then, its words among the text around it.
TEST(OdtWriteBack, AProjectOfLooksAndLinksOnlyKeepsItsNumbers) {
    using mdfconv::InlinePair;
    using mdfconv::PairKind;
    const std::string link = "<text:a xlink:type=\"simple\" xlink:href=\"https://x.org/s\">";
    Document doc = Read(Package("<text:p>The <text:span>old</text:span> " + link +
                                "station</text:a> and the <text:span text:style-name=\"T1\">red</text:span> "
                                "car.</text:p>"));
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    Paragraph& p = doc.paragraphs[1];
    ASSERT_EQ(p.pairs, (std::vector<InlinePair>{InlinePair{0, PairKind::Element}, InlinePair{0, PairKind::Link},
                                                InlinePair{0, PairKind::Look}}));
    mdfconv::Format plain, inLink, red;
    for (const TextRun& r : p.runs) {
        if (r.format.look == 0) plain = r.format;
        if (r.format.look == 2) inLink = r.format;
        if (r.format.look == 3) red = r.format;
    }
    // The older numbering: the link 1, the red span 2.
    p.pairs = {InlinePair{0, PairKind::Link}, InlinePair{0, PairKind::Look}};
    inLink.look = 1;
    red.look = 2;
    p.runs = {TextRun{plain, "La "}, TextRun{inLink, "estaci\xF3n"}, TextRun{plain, " vieja y el coche "},
              TextRun{red, "rojo"}, TextRun{plain, "."}};
    Document back;
    ASSERT_EQ(mdfconv::ReadMdf(mdfconv::WriteMdf(doc), back), MDF_OK);
    const std::vector<std::string> written = Paragraphs(WrittenBack(back), "content.xml");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], "<text:p>La " + link +
                              "estaci\xC3\xB3n</text:a> vieja y el coche <text:span text:style-name=\"T1\">rojo"
                              "</text:span>.</text:p>");
}

// The LibreOffice fixture, "translated" into capitals and written back:
// every part but the two of the text byte for byte as it was, the styles of
// both parts byte for byte as they were, every element of the layout (page layouts,
// master pages, sections, tables, merged cells, fields, comments, frames,
// shapes, notes, the table of contents) as many as before, the text in
// capitals everywhere it was read, and the file read again is the
// translation.
TEST(OdtWriteBack, LibreOfficeDocumentComesBackWhole) {
    const std::string source =
        qztest::ScratchDir::Read(std::string(QZ_SOURCE_DIR) + "/engine/tests/data/layout/layout-lo.odt");
    ASSERT_FALSE(source.empty());
    Document doc = Read(source);
    for (Paragraph& p : doc.paragraphs) {
        if (!p.Text().empty()) {
            EXPECT_FALSE(p.anchor.empty()) << p.Text();
        }
        Capitals(p);
    }
    const std::string out = WrittenBack(doc);

    for (const char* part : {"mimetype", "meta.xml", "settings.xml", "manifest.rdf", "META-INF/manifest.xml",
                             "Thumbnails/thumbnail.png"})
        EXPECT_EQ(Part(out, part), Part(source, part)) << part;
    EXPECT_EQ(out.substr(30, 8), "mimetype");

    auto between = [](const std::string& xml, const std::string& from, const std::string& to) {
        const size_t a = xml.find(from);
        return a == std::string::npos ? std::string() : xml.substr(a, xml.find(to, a) - a);
    };
    const std::string before = Part(source, "content.xml") + Part(source, "styles.xml");
    const std::string after = Part(out, "content.xml") + Part(out, "styles.xml");
    for (const char* section : {"<office:automatic-styles", "<office:styles", "<office:font-face-decls"})
        EXPECT_EQ(between(after, section, "</" + std::string(section + 1)),
                  between(before, section, "</" + std::string(section + 1)))
            << section;
    for (const char* element :
         {"style:page-layout", "style:master-page", "style:header", "style:header-first", "style:footer",
          "style:footer-first", "text:section", "table:table", "table:table-row", "table:table-cell",
          "table:covered-table-cell", "text:page-number", "text:date", "text:placeholder", "text:table-of-content",
          "office:annotation", "draw:frame", "draw:text-box", "draw:custom-shape", "text:note", "text:h",
          "text:p", "text:bookmark-start", "text:bookmark-end"}) {
        EXPECT_EQ(convtest::CountElements(after, element), convtest::CountElements(before, element)) << element;
        EXPECT_GT(convtest::CountElements(before, element), 0u) << element << " is not in the fixture";
    }
    for (const char* capitals : {"THE ANNUAL REPORT OF THE GARDEN CLUB", "THE FIRST PAGE OF THE REPORT",
                                 "OF THE WIDE PART", "THE FRAME HOLDS A SHORT NOTE", "IT IS OPEN EVERY DAY.",
                                 "CHECK THE DATE OF THE MEETING.", "PUT YOUR SIGN HERE", "THE CLUB WAS FOUNDED",
                                 "THE ROSES AND THE LILIES", "THE TABLE SHOWS THE PLANTS", "THE GARDEN IN SPRING",
                                 "THE SECTION TELLS", "BEFORE THE END OF THE MONTH."})
        EXPECT_NE(after.find(capitals), std::string::npos) << capitals;
    // The fields show what they showed.
    for (const char* shown : {"&lt;Secretary's name&gt;</text:placeholder>", ">14/03/2026</text:date>"})
        EXPECT_NE(after.find(shown), std::string::npos) << shown;

    Document again;
    ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Odt, out, again), MDF_OK);
    EXPECT_EQ(Describe(again), Describe(doc));
}

// A paragraph written anew keeps its start tag as the author wrote it
// (blanks around "=", quotes, a reference in a value), in the body and in
// a master page's header alike.
TEST(OdtWriteBack, AParagraphWrittenAnewKeepsItsStartTagAsWritten) {
    const std::string heading = "<text:h text:outline-level =\"2\">";
    const std::string paragraph = "<text:p  text:style-name = 'Standard'\n text:class-names=\"a&amp;b\">";
    const std::string top = "<text:p text:style-name= \"Header\" >";
    Document doc = Read(Package(heading + "A title</text:h>" + paragraph + "Some <text:span text:style-name=\"T1\">"
                                "red</text:span> text.</text:p>",
                                top + "Top</text:p>"));
    for (Paragraph& p : doc.paragraphs) Capitals(p);
    const std::string out = WrittenBack(doc);
    const std::string content = Part(out, "content.xml");
    EXPECT_NE(content.find(heading + "A TITLE</text:h>" + paragraph + "SOME <text:span text:style-name=\"T1\">"
                           "RED</text:span> TEXT.</text:p>"),
              std::string::npos)
        << content;
    const std::string styles = Part(out, "styles.xml");
    EXPECT_NE(styles.find(top + "TOP</text:p>"), std::string::npos) << styles;
}

// A blank the translation keeps between the same words (letter case aside)
// is written as the author wrote it: a text:s where a plain space would do,
// blanks of the XML the reader takes as one space, a blank the reader drops
// at the start; one between other words, or one the translation changed, is
// made again from the text. A note without a body stays where it stood.
TEST(OdtWriteBack, BlanksBetweenKeptWordsStayAsWritten) {
    struct Case {
        const char* what;
        std::string paragraph;                     // the body's only paragraph
        std::function<void(Paragraph&)> translate;
        std::string expected;
    };
    auto replace = [](const char* from, const char* to) {
        return [from = std::string(from), to = std::string(to)](Paragraph& p) {
            for (TextRun& r : p.runs)
                if (const size_t at = r.text.find(from); at != std::string::npos) r.text.replace(at, from.size(), to);
        };
    };
    const Case cases[] = {
        {"a space element between two words",
         "<text:p>cell<text:s text:c=\"1\"/>text and<text:s/>more</text:p>", Capitals,
         "<text:p>CELL<text:s text:c=\"1\"/>TEXT AND<text:s/>MORE</text:p>"},
        {"spaces, a tab and line ends of the XML the reader takes as one space",
         "<text:p>1.1  old\tgreen\n gardens</text:p>", Capitals, "<text:p>1.1  OLD\tGREEN\n GARDENS</text:p>"},
        {"a text space and a space element side by side, and a tab element",
         "<text:p>a <text:s/>b<text:tab/>c</text:p>", Capitals, "<text:p>A <text:s/>B<text:tab/>C</text:p>"},
        {"blanks at the start the reader drops", "<text:p>  \n lead word</text:p>", Capitals,
         "<text:p>  \n LEAD WORD</text:p>"},
        {"a blank after a word of a span, before one outside it",
         "<text:p>The <text:span text:style-name=\"T1\">red</text:span><text:s/>car</text:p>", Capitals,
         "<text:p>THE <text:span text:style-name=\"T1\">RED</text:span><text:s/>CAR</text:p>"},
        {"other words around the blank: made again",
         "<text:p>cell<text:s text:c=\"1\"/>text</text:p>", replace("cell text", "celda texto"),
         "<text:p>celda texto</text:p>"},
        {"the blank changed between the same words: made again",
         "<text:p>cell<text:s text:c=\"2\"/>text</text:p>", replace("cell  text", "cell text"),
         "<text:p>cell text</text:p>"},
        {"one blank kept once when the words come twice",
         "<text:p>go<text:s/>on</text:p>", replace("go on", "go on go on"),
         "<text:p>go<text:s/>on go on</text:p>"},
        {"a note without a body", "<text:p>Kept text<text:note text:id=\"n1\"></text:note> on time.</text:p>", Capitals,
         "<text:p>KEPT TEXT<text:note text:id=\"n1\"/> ON TIME.</text:p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = Read(Package(c.paragraph));
        ASSERT_EQ(doc.paragraphs.size(), 2u);
        c.translate(doc.paragraphs[1]);
        EXPECT_EQ(Paragraphs(WrittenBack(doc), "content.xml"), std::vector<std::string>{c.expected});
    }
}

// Each paragraph the reader makes names its element: the part (styles.xml
// for the master pages, content.xml for the rest) and the element's number
// there in document order, the paragraphs of a list item together; what
// only a package keeps is noted for files of other formats.
TEST(OdtWriteBack, ParagraphsNameTheirElements) {
    const Document doc = Read(Package(
        "<text:p>one<draw:frame><draw:text-box><text:p>box</text:p></draw:text-box></draw:frame>"
        "<text:note><text:note-citation>1</text:note-citation><text:note-body><text:p>note</text:p>"
        "</text:note-body></text:note></text:p><text:list><text:list-item><text:p>two</text:p><text:p>three</text:p>"
        "</text:list-item></text:list><table:table><table:table-row><table:table-cell/></table:table-row>"
        "</table:table>"));
    std::vector<std::string> anchors;
    for (const Paragraph& p : doc.paragraphs) anchors.push_back(p.Text() + "=" + p.anchor);
    EXPECT_EQ(anchors, (std::vector<std::string>{"Top=s1", "one=c1", "box=c2", "two\nthree=c4,5", "=", "note=c3"}));
    EXPECT_EQ(doc.packageSimplified, mdfconv::kSimplifiedObjects | mdfconv::kSimplifiedMargins);
    EXPECT_EQ(doc.simplified, 0);
}

// The entries of a table of contents show the headings as they were: each
// entry whose text between its tabs is a heading's shows that heading's
// translation, whatever the translation made of the entry, its number, tab,
// link and page field as they were; an entry of no heading takes its own
// translation.
TEST(OdtWriteBack, ContentsEntriesFollowTheirHeadings) {
    auto page = [](const char* name, const char* number) {
        return std::string("<text:bookmark-ref text:reference-format=\"page\" text:ref-name=\"") + name + "\">" +
               number + "</text:bookmark-ref>";
    };
    const std::string page1 = page("h1", "2"), page2 = page("h2", "3");
    Document doc = Read(Package(
        "<text:table-of-content text:name=\"C\"><text:index-body><text:index-title text:name=\"T\">"
        "<text:p>Contents</text:p></text:index-title>"
        "<text:p><text:a xlink:href=\"#h1\">1<text:tab/>Introduction<text:tab/>" + page1 + "</text:a></text:p>"
        "<text:p><text:a xlink:href=\"#h2\">1.1 Old gardens<text:tab/>" + page2 + "</text:a></text:p>"
        "<text:p>Index<text:tab/>9</text:p>"
        "</text:index-body></text:table-of-content>"
        "<text:h text:outline-level=\"1\">Introduction</text:h><text:h text:outline-level=\"2\">Old gardens</text:h>"));
    std::vector<std::string> texts;
    for (Paragraph& p : doc.paragraphs) {
        texts.push_back(p.Text());
        // A translation that makes nothing of the entries' headings.
        if (p.anchor == "c2" || p.anchor == "c3") {
            for (TextRun& r : p.runs)
                if (r.kind == RunKind::Text && !r.format.code) r.text = r.text.size() > 3 ? "WRONG" : r.text;
        } else {
            Capitals(p);
        }
    }
    ASSERT_EQ(texts, (std::vector<std::string>{"Top", "Contents", "1\tIntroduction\t2", "1.1 Old gardens\t3",
                                                "Index\t9", "Introduction", "Old gardens"}));
    const std::vector<std::string> body = Paragraphs(WrittenBack(doc), "content.xml");
    EXPECT_EQ(body, (std::vector<std::string>{
                        "<text:p>CONTENTS</text:p>",
                        "<text:p><text:a xlink:href=\"#h1\">1<text:tab/>INTRODUCTION<text:tab/>" + page1 +
                            "</text:a></text:p>",
                        "<text:p><text:a xlink:href=\"#h2\">1.1 OLD GARDENS<text:tab/>" + page2 + "</text:a></text:p>",
                        "<text:p>INDEX<text:tab/>9</text:p>",
                        "<text:h text:outline-level=\"1\">INTRODUCTION</text:h>",
                        "<text:h text:outline-level=\"2\">OLD GARDENS</text:h>"}));
}

// A table inside a cell is the cell's text in the project, and comes back
// as a table in the OpenDocument written back: only a file of another
// format loses it.
TEST(OdtWriteBack, ATableInsideACellIsLostOnlyElsewhere) {
    const Document doc = Read(Package(
        "<table:table><table:table-row><table:table-cell><text:p>outer</text:p><table:table><table:table-row>"
        "<table:table-cell><text:p>inner</text:p></table:table-cell></table:table-row></table:table>"
        "</table:table-cell></table:table-row></table:table>"));
    EXPECT_EQ(doc.simplified, 0);
    EXPECT_EQ(doc.packageSimplified & mdfconv::kSimplifiedTables, mdfconv::kSimplifiedTables);
    Document translated = doc;
    for (Paragraph& p : translated.paragraphs) Capitals(p);
    const std::string content = Part(WrittenBack(translated), "content.xml");
    size_t tables = 0;
    for (size_t at = content.find("<table:table>"); at != std::string::npos; at = content.find("<table:table>", at + 1))
        ++tables;
    EXPECT_EQ(tables, 2u) << content;
    EXPECT_NE(content.find("INNER"), std::string::npos) << content;
}

// A line the project split off a paragraph (a paragraph without an anchor
// after one with it) goes back into that paragraph after a line break; an
// empty paragraph without an anchor adds nothing.
TEST(OdtWriteBack, LinesSplitOffGoBackIntoTheirParagraph) {
    Document doc = Read(Package("<text:p>First</text:p><text:p>Second</text:p>"));
    ASSERT_EQ(doc.paragraphs.size(), 3u);
    Paragraph split;
    split.Append(mdfconv::Format{}, "split line");
    doc.paragraphs.insert(doc.paragraphs.begin() + 2, split);
    doc.paragraphs.insert(doc.paragraphs.begin() + 3, Paragraph{});
    EXPECT_EQ(Paragraphs(WrittenBack(doc), "content.xml"),
              (std::vector<std::string>{"<text:p>First<text:line-break/>split line</text:p>",
                                        "<text:p>Second</text:p>"}));
}

// A list item of more paragraphs than one anchor can name is read as
// several paragraphs at the item's place; every one of them comes back
// translated.
TEST(OdtWriteBack, LongListItemComesBackWhole) {
    std::string item;
    for (int i = 1; i <= 120; ++i) item += "<text:p>line " + std::to_string(i) + "</text:p>";
    Document doc = Read(Package("<text:list><text:list-item>" + item + "</text:list-item></text:list>"));
    ASSERT_GT(doc.paragraphs.size(), 2u);
    for (Paragraph& p : doc.paragraphs) {
        EXPECT_LE(p.anchor.size(), 255u);
        EXPECT_FALSE(p.anchor.empty());
        Capitals(p);
    }
    const std::vector<std::string> body = Paragraphs(WrittenBack(doc), "content.xml");
    ASSERT_EQ(body.size(), 120u);
    for (int i = 1; i <= 120; ++i) EXPECT_EQ(body[i - 1], "<text:p>LINE " + std::to_string(i) + "</text:p>");
}

// A chart's titles are read from its own part, translated and written back
// there; its data (the cells of its table) stays as it was.
TEST(OdtWriteBack, ChartTitlesTranslatedDataKept) {
    const std::string chart =
        "<office:document-content " + kNs +
        " xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\"><office:body><office:chart>"
        "<chart:chart><chart:title><text:p>Sales by year</text:p></chart:title><chart:plot-area><chart:axis>"
        "<chart:title><text:p>Year</text:p></chart:title></chart:axis></chart:plot-area><table:table>"
        "<table:table-row><table:table-cell><text:p>Apples</text:p></table:table-cell></table:table-row>"
        "</table:table></chart:chart></office:chart></office:body></office:document-content>";
    const std::string package = Zip(
        {{"mimetype", "application/vnd.oasis.opendocument.text"},
         {"content.xml", "<office:document-content " + kNs +
                             "><office:body><office:text><text:p>Sales<draw:frame>"
                             "<draw:object xlink:href=\"./Object 1\"/></draw:frame></text:p><text:p>Bad<draw:frame>"
                             "<draw:object xlink:href=\"../x\"/></draw:frame>"
                             "</text:p></office:text></office:body></office:document-content>"},
         {"Object 1/content.xml", chart}});
    Document doc = Read(package);
    std::vector<std::string> anchors;
    for (const Paragraph& p : doc.paragraphs) anchors.push_back(p.Text() + "=" + p.anchor);
    EXPECT_EQ(anchors, (std::vector<std::string>{"Sales=c1", "Sales by year=oObject 1#1", "Year=oObject 1#2",
                                                 "Bad=c2"}));
    for (Paragraph& p : doc.paragraphs) Capitals(p);
    const std::string out = WrittenBack(doc);
    EXPECT_EQ(Paragraphs(out, "Object 1/content.xml"),
              (std::vector<std::string>{"<text:p>SALES BY YEAR</text:p>", "<text:p>YEAR</text:p>",
                                        "<text:p>Apples</text:p>"}));
    EXPECT_EQ(Paragraphs(out, "content.xml")[0].substr(0, 13), "<text:p>SALES");
}

// Anchors are read from MDF files, which may be edited: one that names a
// paragraph and a paragraph inside it, or paragraphs that are not there,
// names no place the reader makes: it is counted as not placed, and never
// puts an element inside itself.
TEST(OdtWriteBack, AnchorsMadeByHandAreSafe) {
    const char* const anchors[] = {"c1,2", "c2,1", "c0,99,-1,x", "oObject 1#1", "o../x#1"};
    const std::vector<std::string> unchanged = {
        "<text:p>one<draw:frame><draw:text-box><text:p>box</text:p></draw:text-box></draw:frame></text:p>",
        "<text:p>box</text:p>"};
    for (const char* anchor : anchors) {
        SCOPED_TRACE(anchor);
        Document doc = Read(
            Package("<text:p>one<draw:frame><draw:text-box><text:p>box</text:p></draw:text-box></draw:frame>"
                    "</text:p>"));
        ASSERT_EQ(doc.paragraphs.size(), 3u);
        Paragraph p;
        p.anchor = anchor;
        p.Append(mdfconv::Format{}, "NEW");
        doc.paragraphs.push_back(p);
        EXPECT_EQ(Paragraphs(WrittenBack(doc, 1), "content.xml"), unchanged);
    }
}

// A package that cannot be read again (cut short on its way, or without its
// content) is said, and no file is made in its place: a new file of the text
// would lose what only the original holds.
// A package whose styles part does not read (its headers and footers left
// out on import) is still written into: the text goes into content.xml,
// the styles part stays as it was; with nothing translated the package is
// the original.
TEST(OdtWriteBack, AStylesPartThatDoesNotReadStaysAsItWas) {
    const std::string good = Package("<text:p>Hello</text:p>");
    std::string package;
    {
        mdfconv::ZipReader zip;
        ASSERT_EQ(zip.Open(good), MDF_OK);
        mdfconv::ZipWriter writer;
        for (const char* name : {"mimetype", "content.xml", "styles.xml"}) {
            std::string bytes;
            ASSERT_EQ(zip.Read(name, bytes), MDF_OK);
            if (std::string(name) == "styles.xml") bytes.resize(bytes.size() / 2);
            writer.Add(name, bytes, std::string(name) == "mimetype");
        }
        ASSERT_EQ(writer.Finish(package), MDF_OK);
    }
    Document doc = Read(package);
    EXPECT_EQ(doc.unreadParts, std::vector<std::string>{"styles.xml"});
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    EXPECT_EQ(WrittenBack(doc), package);
    Capitals(doc.paragraphs[0]);
    const std::string out = WrittenBack(doc);
    EXPECT_EQ(Paragraphs(out, "content.xml"), std::vector<std::string>{"<text:p>HELLO</text:p>"});
    mdfconv::ZipReader a, b;
    ASSERT_EQ(a.Open(package), MDF_OK);
    ASSERT_EQ(b.Open(out), MDF_OK);
    std::string before, after;
    ASSERT_EQ(a.Read("styles.xml", before), MDF_OK);
    ASSERT_EQ(b.Read("styles.xml", after), MDF_OK);
    EXPECT_EQ(after, before);
}

TEST(OdtWriteBack, DamagedPackageIsSaidNotReplaced) {
    Document doc = Read(Package("<text:p>Hello</text:p>"));
    Capitals(doc.paragraphs[1]);
    std::string withoutContent;
    {
        mdfconv::ZipReader zip;
        ASSERT_EQ(zip.Open(doc.package), MDF_OK);
        mdfconv::ZipWriter writer;
        for (const char* name : {"mimetype", "styles.xml", "META-INF/manifest.xml"}) {
            std::string bytes;
            if (zip.Has(name) && zip.Read(name, bytes) == MDF_OK) writer.Add(name, bytes, false);
        }
        ASSERT_EQ(writer.Finish(withoutContent), MDF_OK);
    }
    const std::string damaged[] = {doc.package.substr(0, doc.package.size() / 2), withoutContent,
                                   "PK\x03\x04 not a zip"};
    for (const std::string& package : damaged) {
        Document copy = doc;
        copy.package = package;
        std::string out = "left over";
        mdfconv::WriteBackReport report;
        EXPECT_EQ(mdfconv::WriteDocument(FileFormat::Odt, copy, out, report), MDF_PACKAGEUNUSABLE);
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
