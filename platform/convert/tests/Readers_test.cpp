// The readers with files as other programs write them: what each keeps of
// the text, the paragraphs, the formatting and the name. Inputs that once
// broke a reader are kept here as rows of its table.
#include "platform/convert/Convert.h"
#include "platform/convert/Detect.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/RtfFormat.h"
#include "platform/convert/tests/ConvertTestSupport.h"

#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {

using convtest::Describe;
using convtest::Zip;
using mdfconv::Document;
using mdfconv::FileFormat;

struct ReadCase {
    const char* what;
    std::string bytes;
    int32_t code;
    const char* expected;  // Describe() of the document read; unused on an error
};

void CheckReads(FileFormat format, const ReadCase* begin, const ReadCase* end) {
    for (const ReadCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->what);
        Document doc;
        EXPECT_EQ(mdfconv::ReadDocument(format, c->bytes, doc), c->code);
        if (c->code == MDF_OK) {
            EXPECT_EQ(Describe(doc), c->expected);
        } else {
            EXPECT_TRUE(doc.paragraphs.empty());
        }
    }
}

TEST(RtfReader, FilesOfWordProcessors) {
    const ReadCase cases[] = {
        {"tables of a word processor",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0"
         "{\\*\\panose 02020603050405020304}Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial{\\*\\falt Helvetica};}}"
         "{\\colortbl ;\\red255\\green0\\blue0;}{\\stylesheet{\\s0\\snext0 Normal;}{\\s1 heading 1;}}"
         "{\\*\\generator Writer}{\\info{\\title Quarterly \\'93plan\\'94}{\\author Someone}{\\creatim\\yr2024}}"
         "\\viewkind4\\uc1\\pard\\plain\\f0\\fs24 Hello {\\b bold}\\b0  and {\\i\\f1\\fs20 italic}\\par\r\n"
         "\\pard\\plain caf\\'e9 \\u8220\\'93quoted\\u8221\\'94\\~x\\emdash y\\tab z\\line w\\par\n"
         "{\\*\\unknowndest hidden}{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\par"
         "\\ul under\\ul0  no\\ulnone\\par}",
         MDF_OK,
         "name=Quarterly \x93plan\x94\n"
         "P:[ Times New Roman 24]Hello [b Times New Roman 24]bold[ Times New Roman 24] and "
         "[i Arial 20]italic\n"
         "P:[]caf\xE9 \x93quoted\x94\xA0x\x97y\\tz\\nw\n"
         "P:[ ->x]link\n"
         "P:[u]under[] no\n"},
        {"Unicode with a wider fallback",
         "{\\rtf1\\uc2 a\\u945 ??b\\uc0\\u233 c{\\uc1\\u8364 e}d}", MDF_OK,
         "name=\nP:[]a\x81" "3B1;b\xE9" "c\x80" "d\n"},
        {"table cells and rows", "{\\rtf1 \\trowd\\cellx100 one\\cell two\\cell\\row after\\par}", MDF_OK,
         "name=\nP<t1.1.1>:[]one\nP<t1.1.2>:[]two\nP:[]after\n"},
        {"binary data is skipped", "{\\rtf1 a{\\*\\blipuid}\\bin4 }}}}b}", MDF_OK, "name=\nP:[]ab\n"},
        {"control symbols", "{\\rtf1 a\\\\b\\{c\\}d\\-e\\_f\\|g}", MDF_OK, "name=\nP:[]a\\b{c}de-fg\n"},
        {"escaped line end is a paragraph", "{\\rtf1 a\\\nb}", MDF_OK, "name=\nP:[]a\nP:[]b\n"},
        {"negative Unicode number", "{\\rtf1 \\u-3913?}", MDF_OK, "name=\nP:[]\x81" "F0B7;\n"},
        {"size out of range ignored", "{\\rtf1 \\fs99999 a}", MDF_OK, "name=\nP:[]a\n"},
        // Numbers past what a parameter holds are the largest one, as word
        // processors read them: a size out of range, an indent.
        {"numbers past any parameter", "{\\rtf1 \\fs99999999999 a\\par\\li-99999999999999 b\\fs20 c}", MDF_OK,
         "name=\nP:[]a\nP:[]b[ 20]c\n"},
        {"not RTF", "{\\rtx1 a}", MDF_INVALIDFILEFORMAT, ""},
        {"unclosed group", "{\\rtf1 {\\b a}", MDF_OUTOFDATA, ""},
        {"empty", "", MDF_INVALIDFILEFORMAT, ""},
        {"minus without number", "{\\rtf1 \\fs- a}", MDF_INVALIDFILEFORMAT, ""},
        {"negative binary length", "{\\rtf1 \\bin-5 a}", MDF_INVALIDFILEFORMAT, ""},
        // What Unicode readers show: the \ud of \upr, not the text for
        // readers without Unicode; what an object shows (its \result), as
        // an element of the paragraph; a \u's fallback in a group, once.
        {"text for Unicode readers", "{\\rtf1 {\\upr{Ansi}{\\*\\ud{Unicode \\u945?}}} end\\par}", MDF_OK,
         "name=\nP:[]Unicode \x81" "3B1; end\n"},
        {"what an object shows", "{\\rtf1 a {\\object\\objemb{\\*\\objclass X}{\\*\\objdata 0102}{\\result b}} c\\par}",
         MDF_OK, "name=\nP:[]a [ #1]b[] c\n"},
        {"a fallback in a group", "{\\rtf1 caf\\u233{\\'e9} and \\uc2\\u233{ab}c\\par}", MDF_OK,
         "name=\nP:[]caf\xE9 and \xE9" "c\n"},
        // A control word in a \u's fallback is one of its characters,
        // passed over whatever it would do elsewhere (set a font, open a
        // destination); a paragraph end there still ends the paragraph.
        // A list level outside its list table (a damaged file): its text,
        // numbers and its list's name are no text of the document.
        {"a list level outside its list table",
         "{\\rtf1 {\\listlevel\\levelnfc0{\\leveltext \\'02dd.;}{\\levelnumbers\\'01;}}{\\listname Names;}Tea.\\par}",
         MDF_OK, "name=\nP:[]Tea.\n"},
        {"control words in a fallback",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}\\f0 a\\u233\\f1 b\\u233\\txe c\\uc2\\u233\\b\\i d\\uc1\\u233\\par e}",
         MDF_OK, "name=\nP:[ Arial]a\xE9" "b\xE9" "c\xE9" "d\xE9\nP:[ Arial]e\n"},
    };
    CheckReads(FileFormat::Rtf, std::begin(cases), std::end(cases));
}

// Headers, footers and comments are read as paragraphs of their own, in
// their section (a comment at the paragraph it stands in), and the page
// set-up of the document and of each section is kept as written; the RTF
// writer writes all of it back, and an MDF file carries it from the one to
// the other.
TEST(RtfReader, HeadersFootersAndPageSetUp) {
    const ReadCase cases[] = {
        {"two sections, headers and footers",
         "{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134"
         "\\sectd\\sbknone\\pgwsxn11906\\pghsxn16838\\marglsxn1134\\headery709"
         "{\\header\\pard\\plain The {\\b report}\\par}{\\footerl\\pard Left foot\\par Page 2}"
         "\\pard\\plain Body one\\par\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\titlepg"
         "{\\headerf\\pard First head\\par}\\pard Body two\\par}",
         MDF_OK,
         "name=\n"
         "P<p1>:[]The [b]report\n"
         "P<p2>:[]Left foot\n"
         "P<p2>:[]Page 2\n"
         "P:[]Body one\n"
         "P<p3><s2>:[]First head\n"
         "P<s2>:[]Body two\n"
         "page=paperw11906 paperh16838 margl1134 margr1134 margt1134 margb1134\n"
         "section 1=sectd sbknone pgwsxn11906 pghsxn16838 marglsxn1134 headery709\n"
         "section 2=sectd lndscpsxn pgwsxn16838 pghsxn11906 titlepg\n"
         "part 1=header header in 1\n"
         "part 2=footer footerl in 1\n"
         "part 3=header headerf in 2\n"},
        // A landscape page of one section; a table in a header is kept as
        // its paragraphs; a footnote inside a header is not read.
        {"one landscape section", "{\\rtf1\\paperw16838\\paperh11906\\landscape{\\footer\\pard a\\cell b\\cell\\row}x}",
         MDF_OK,
         "name=\nP<p1>:[]a\nP<p1>:[]b\nP:[]x\npage=paperw16838 paperh11906 landscape\npart 1=footer footer in 1\n"},
        {"a note in a header", "{\\rtf1{\\header\\pard h{\\footnote n}\\par}x}", MDF_OK,
         "name=\nP<p1>:[]h\nP:[]x\npart 1=header header in 1\n"},
        // A field keeps its instruction around its shown text; a link is
        // a link.
        {"fields in a footer",
         "{\\rtf1{\\footer\\pard Page {\\field{\\*\\fldinst  PAGE }{\\fldrslt 1}} of {\\field{\\*\\fldinst NUMPAGES "
         "\\\\* MERGEFORMAT}{\\fldrslt {\\plain 3}}} at {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt x}}\\par}y}",
         MDF_OK,
         "name=\nP<p1>:[]Page [ {PAGE} #1]1[] of [ {NUMPAGES \\* MERGEFORMAT} #2]3[] at [ ->x]x\nP:[]y\n"
         "part 1=footer footer in 1\n"},
        // Comments stand at the end of their paragraph, with their author.
        {"comments", "{\\rtf1 Before{\\*\\atnid AB}{\\*\\atnauthor Ann \\'c9mile}\\chatn{\\*\\annotation{\\*\\atnref 1}"
                     "\\pard Nice line.\\par} after.\\par Next{\\*\\atnauthor Bo}\\chatn{\\*\\annotation Two}\\par}",
         MDF_OK,
         "name=\nP<p1>:[]Nice line.\nP:[]Before after.\nP<p2>:[]Two\nP:[]Next\n"
         "part 1=comment annotation in 1 at 1 by Ann \xC9mile\npart 2=comment annotation in 1 at 2 by Bo\n"},
        // Three sections, the middle one without text.
        {"an empty section", "{\\rtf1 a\\par\\sect\\sectd\\pgwsxn100\\sect\\sectd\\pgwsxn200 b\\par}", MDF_OK,
         "name=\nP:[]a\nP<s3>:[]b\nsection 1=\nsection 2=sectd pgwsxn100\nsection 3=sectd pgwsxn200\n"},
    };
    CheckReads(FileFormat::Rtf, std::begin(cases), std::end(cases));
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Rtf, c.bytes, doc), MDF_OK);
        // Through an MDF file, then written as RTF and read again: the same.
        Document carried;
        ASSERT_EQ(mdfconv::ReadMdf(mdfconv::WriteMdf(doc), carried), MDF_OK);
        EXPECT_EQ(Describe(carried), Describe(doc));
        const std::string rtf = mdfconv::WriteRtf(carried);
        Document again;
        ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Rtf, rtf, again), MDF_OK) << rtf;
        // The writer's own set-up words come after the source's.
        EXPECT_EQ(Describe(again), Describe(doc)) << rtf;
    }
}

TEST(HtmlReader, PagesAsBrowsersShowThem) {
    const ReadCase cases[] = {
        {"structure, whitespace and entities",
         "<!DOCTYPE html>\n<html><head><title> Caf&eacute; \n page </title>"
         "<style>p { color: red }</style><script>var x = '<p>no</p>';</script></head>\n<body>\n"
         "  <h1>Title</h1>\n  <p>Some   <b>bold\n text</b> and <em>more</em>.<br>Next&nbsp;line</p>\n"
         "  <ul><li>one</li><li>two <i>it</i></li></ul>\n"
         "  <table><tr><td>c1</td><td>c2</td></tr></table>\n"
         "  <div>loose <span style=\"font-family: 'Courier New', monospace; font-size: 16px; "
         "font-weight: 700; text-decoration: underline\">styled</span></div>\n"
         "  <p><font face=\"Georgia\" size=\"4\">font</font> &#8220;q&#8221; &lt;tag&gt;</p>\n"
         "  <pre>a\n  b</pre>\n  <p></p>\n</body></html>",
         MDF_OK,
         "name=Caf\xE9 page\n"
         "P<h1>:[b]Title\n"
         "P:[]Some [b]bold text[] and [i]more[].\\nNext\xA0line\n"
         "P<l1.1.1.1>:[]one\n"
         "P<l1.1.1.1>:[]two [i]it\n"
         "P<t1.1.1>:[]c1\n"
         "P<t1.1.2>:[]c2\n"
         "P:[]loose [bu Courier New 24]styled\n"
         "P:[ Georgia 27]font[] \x93q\x94 <tag>\n"
         "P<v1>:[c]a\\n  b\n"
         "P:\n"},
        {"Windows-1252 without a declaration", "<html><body><p>caf\xE9 \x93x\x94</p></body></html>", MDF_OK,
         "name=\nP:[]caf\xE9 \x93x\x94\n"},
        {"declared Latin-1",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>"
         "<body><p>caf\xE9</p></body></html>",
         MDF_OK, "name=\nP:[]caf\xE9\n"},
        {"text without markup", "just words", MDF_OK, "name=\nP:[]just words\n"},
        {"font sizes out of range",
         "<p><font size=\"+2147483647\">a</font><font size=\"-99\">b</font><font size=\"0\">c</font></p>", MDF_OK,
         "name=\nP:[ 72]a[ 16]bc\n"},
        {"nested inline styles switch off",
         "<p><span style=\"font-weight:bold\">b<span style=\"font-weight:normal\">n</span></span>"
         "<u>u<span style=\"text-decoration:none\">x</span></u></p>",
         MDF_OK, "name=\nP:[b]b[]n[u]u[]x\n"},
    };
    CheckReads(FileFormat::Html, std::begin(cases), std::end(cases));
}

const std::string kOdtNs =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";

TEST(OdtReader, StylesListsAndTables) {
    const std::string styles =
        "<office:document-styles " + kOdtNs +
        "><office:font-face-decls><style:font-face style:name=\"Liberation Serif\" "
        "svg:font-family=\"'Liberation Serif'\"/></office:font-face-decls><office:styles>"
        "<style:style style:name=\"Standard\" style:family=\"paragraph\"><style:text-properties "
        "style:font-name=\"Liberation Serif\" fo:font-size=\"12pt\"/></style:style>"
        "<style:style style:name=\"Heading_20_1\" style:family=\"paragraph\" style:parent-style-name=\"Standard\">"
        "<style:text-properties fo:font-weight=\"bold\" fo:font-size=\"18pt\"/></style:style>"
        "<style:style style:name=\"Loop\" style:family=\"text\" style:parent-style-name=\"Loop\"/>"
        "</office:styles></office:document-styles>";
    const std::string content =
        "<office:document-content " + kOdtNs +
        "><office:automatic-styles><style:style style:name=\"P1\" style:family=\"paragraph\" "
        "style:parent-style-name=\"Standard\"/><style:style style:name=\"T1\" style:family=\"text\">"
        "<style:text-properties fo:font-style=\"italic\" style:text-underline-style=\"solid\"/></style:style>"
        "</office:automatic-styles><office:body><office:text><text:sequence-decls/>"
        "<text:h text:style-name=\"Heading_20_1\" text:outline-level=\"1\">Head</text:h>\n"
        "<text:p text:style-name=\"P1\">  lead   <text:span text:style-name=\"T1\">it<text:s text:c=\"3\"/>x"
        "</text:span><text:tab/>t<text:line-break/>n<office:annotation><text:p>note</text:p></office:annotation>"
        "<text:span text:style-name=\"Loop\">!</text:span></text:p>\n"
        "<text:list><text:list-item><text:p>item</text:p></text:list-item></text:list>"
        "<table:table><table:table-row><table:table-cell><text:p>cell</text:p></table:table-cell>"
        "</table:table-row></table:table></office:text></office:body></office:document-content>";
    const std::string meta = "<office:document-meta " + kOdtNs +
                             "><office:meta><dc:title>Informe \xC3\xBA" "til</dc:title></office:meta>"
                             "</office:document-meta>";
    const ReadCase cases[] = {
        {"a document of a word processor",
         Zip({{"mimetype", "application/vnd.oasis.opendocument.text"},
              {"content.xml", content},
              {"styles.xml", styles},
              {"meta.xml", meta}}),
         MDF_OK,
         "name=Informe \xFAtil\n"
         "P<h1>:[b Liberation Serif 36]Head\n"
         "P:[ Liberation Serif 24]lead [iu Liberation Serif 24]it   x[ Liberation Serif 24]\\tt\\nn"
         "[ Liberation Serif 24]{kept 1}[ Liberation Serif 24]!\n"
         "P:[]note\n"
         "P<l1.1.1.1>:[]item\n"
         "P<t1.1.1>:[]cell\n"},
        {"damaged meta costs only the name",
         Zip({{"content.xml", content}, {"styles.xml", styles}, {"meta.xml", "<broken"}}), MDF_OK,
         "name=\n"
         "P<h1>:[b Liberation Serif 36]Head\n"
         "P:[ Liberation Serif 24]lead [iu Liberation Serif 24]it   x[ Liberation Serif 24]\\tt\\nn"
         "[ Liberation Serif 24]{kept 1}[ Liberation Serif 24]!\n"
         "P:[]note\n"
         "P<l1.1.1.1>:[]item\n"
         "P<t1.1.1>:[]cell\n"},
        // Without its styles the text still reads, in the content's own
        // styles (the part is named as one not read).
        {"damaged styles", Zip({{"content.xml", content}, {"styles.xml", "<a>"}}), MDF_OK,
         "name=\nP<h1>:[]Head\nP:[]lead [iu]it   x[]\\tt\\nn[]{kept 1}[]!\nP:[]note\nP<l1.1.1.1>:[]item\n"
         "P<t1.1.1>:[]cell\n"},
        {"no body", Zip({{"content.xml", "<office:document-content " + kOdtNs + "/>"}}), MDF_INVALIDFILEFORMAT,
         ""},
    };
    CheckReads(FileFormat::Odt, std::begin(cases), std::end(cases));
}

// Every piece of text a user wrote is read: the headers and footers of
// every master page, comments, text boxes and frames (anchored to a
// paragraph or to the page), shapes with text, sections and footnotes.
// Fields show their text as code (translation keeps it as written, where it
// stands); notes, pictures, comments and drawings are pieces of the
// paragraph kept as they are; tracked changes are read accepted, and said
// so.
TEST(OdtReader, EveryPieceOfText) {
    const std::string ns = kOdtNs +
                           " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
                           " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\"";
    auto styles = [&](const std::string& master) {
        return "<office:document-styles " + ns +
               "><office:styles><style:style style:name=\"Footer\" style:family=\"paragraph\">"
               "<style:text-properties fo:font-size=\"9pt\"/></style:style></office:styles>"
               "<office:automatic-styles><style:style style:name=\"P1\" style:family=\"paragraph\">"
               "<style:text-properties fo:font-weight=\"bold\"/></style:style></office:automatic-styles>"
               "<office:master-styles>" + master + "</office:master-styles></office:document-styles>";
    };
    auto content = [&](const std::string& body) {
        return "<office:document-content " + ns +
               "><office:automatic-styles><style:style style:name=\"P1\" style:family=\"paragraph\">"
               "<style:text-properties fo:font-style=\"italic\"/></style:style></office:automatic-styles>"
               "<office:body><office:text>" + body + "</office:text></office:body></office:document-content>";
    };
    auto odt = [&](const std::string& master, const std::string& body) {
        return Zip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                    {"content.xml", content(body)},
                    {"styles.xml", styles(master)}});
    };
    const std::string pages =
        "<style:master-page style:name=\"Standard\"><style:header><text:p text:style-name=\"P1\">Top</text:p>"
        "</style:header><style:header-first><text:p>First top</text:p></style:header-first>"
        "<style:footer><text:p text:style-name=\"Footer\">Page <text:page-number text:select-page=\"current\">"
        "3</text:page-number> of <text:page-count>9</text:page-count></text:p></style:footer>"
        "<style:footer-left><text:p>Left foot</text:p></style:footer-left></style:master-page>"
        "<style:master-page style:name=\"Wide\"><style:header><style:region-left><text:p>Wide top</text:p>"
        "</style:region-left></style:header></style:master-page>";
    const ReadCase cases[] = {
        {"headers of every master page before the main text, footers after it, in their own styles",
         odt(pages, "<text:p text:style-name=\"P1\">Body</text:p>"), MDF_OK,
         "name=\n"
         "P:[b]Top\n"
         "P:[]First top\n"
         "P:[]Wide top\n"
         "P:[i]Body\n"
         "P:[ 18]Page [ 18]{kept 1}3[ 18] of [ 18]{kept 2}9\n"
         "P:[]Left foot\n"},
        {"comments, text boxes, frames and shapes after the paragraph they are anchored in",
         odt("",
             "<text:p>One<draw:frame draw:name=\"F\" text:anchor-type=\"paragraph\"><draw:text-box>"
             "<text:p>In the box</text:p><text:list><text:list-item><text:p>boxed item</text:p></text:list-item>"
             "</text:list></draw:text-box></draw:frame> two<office:annotation><dc:creator>A</dc:creator>"
             "<dc:date>2026-01-01</dc:date><text:p>A comment</text:p></office:annotation> three"
             "<office:annotation-end/><draw:custom-shape draw:name=\"S\"><text:p>Put your sign here</text:p>"
             "<draw:enhanced-geometry draw:type=\"rectangle\"/></draw:custom-shape></text:p>"
             "<draw:frame text:anchor-type=\"page\"><draw:text-box><text:p>On the page</text:p>"
             "</draw:text-box></draw:frame><text:section text:name=\"S1\"><text:p>In a section</text:p>"
             "</text:section><draw:g><draw:rect><text:p>Grouped</text:p></draw:rect></draw:g>"),
         MDF_OK,
         "name=\n"
         "P:[]One[]{kept 1}[] two[]{kept 2}[] three[]{kept 3}\n"
         "P:[]In the box\n"
         "P<l1.1.1.1>:[]boxed item\n"
         "P:[]A comment\n"
         "P:[]Put your sign here\n"
         "P:[]On the page\n"
         "P:[]In a section\n"
         "P:[]Grouped\n"},
        {"a comment in a table cell stays in the cell",
         odt("", "<table:table><table:table-row><table:table-cell><text:p>Cell<office:annotation><text:p>Why"
                 "</text:p></office:annotation></text:p></table:table-cell></table:table-row></table:table>"),
         MDF_OK, "name=\nP<t1.1.1>:[]Cell[]{kept 1}\nP<t1.1.1>:[]Why\n"},
        {"fields are kept elements showing their text, which is not translated",
         odt("", "<text:p>Send it to <text:placeholder text:placeholder-type=\"text\">&lt;Sender's name&gt;"
                 "</text:placeholder> on <text:date text:date-value=\"2026-03-14\">14/03/2026</text:date>, "
                 "see <text:bookmark-ref text:reference-format=\"text\" text:ref-name=\"b\">The garden"
                 "</text:bookmark-ref> and <text:chapter text:display=\"name\" text:outline-level=\"1\">"
                 "Intro</text:chapter>.</text:p>"),
         MDF_OK,
         "name=\nP:[]Send it to []{kept 1}<Sender's name>[] on []{kept 2}14/03/2026[], see []{kept 3}The garden[] and "
         "[]{kept 4}Intro[].\n"},
        {"a chart and a drawing without text are kept as they are",
         odt("", "<text:p>Sales<draw:frame><draw:object xlink:href=\"./Object 1\" "
                 "xmlns:xlink=\"http://www.w3.org/1999/xlink\"/></draw:frame><draw:line/></text:p>"),
         MDF_OK, "name=\nP:[]Sales[]{kept 1}[]{kept 2}\n"},
        {"tracked changes: inserted text read, deleted text not; the marks kept elements",
         odt("", "<text:tracked-changes><text:changed-region text:id=\"c1\"><text:deletion>"
                 "<office:change-info><dc:creator>A</dc:creator></office:change-info><text:p>gone</text:p>"
                 "</text:deletion></text:changed-region><text:changed-region text:id=\"c2\"><text:insertion>"
                 "<office:change-info><dc:creator>A</dc:creator></office:change-info></text:insertion>"
                 "</text:changed-region></text:tracked-changes>"
                 "<text:p>Keep <text:change text:change-id=\"c1\"/><text:change-start text:change-id=\"c2\"/>new"
                 "<text:change-end text:change-id=\"c2\"/> text</text:p>"),
         MDF_OK, "name=\nP:[]Keep []{kept 1}[]{kept 2}[]new[]{kept 3}[] text\nsimplified=512\n"},
        {"soft page breaks: kept elements numbered after the paragraph's other pieces",
         odt("", "<text:p><text:soft-page-break/>Sales<draw:frame><draw:object xlink:href=\"./Object 1\" "
                 "xmlns:xlink=\"http://www.w3.org/1999/xlink\"/></draw:frame> up<text:soft-page-break/></text:p>"),
         MDF_OK, "name=\nP:[]{kept 2}[]Sales[]{kept 1}[] up[]{kept 3}\n"},
    };
    CheckReads(FileFormat::Odt, std::begin(cases), std::end(cases));
}

const std::string kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

TEST(DocxReader, StylesRunsAndTables) {
    const std::string styles =
        "<w:styles " + kW +
        "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\"/><w:sz w:val=\"22\"/>"
        "</w:rPr></w:rPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:rPr><w:rFonts w:ascii=\"Calibri\"/>"
        "</w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:basedOn w:val=\"Normal\"/><w:rPr><w:b/>"
        "<w:sz w:val=\"32\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Emph\"><w:basedOn w:val=\"Emph\"/><w:rPr><w:i/></w:rPr>"
        "</w:style></w:styles>";
    const std::string document =
        "<w:document " + kW +
        "><w:body><w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:rPr><w:i/></w:rPr></w:pPr><w:r><w:t>Head</w:t>"
        "</w:r><w:r><w:rPr><w:b w:val=\"0\"/></w:rPr><w:t xml:space=\"preserve\"> not bold</w:t></w:r></w:p>"
        "<w:p><w:r><w:rPr><w:rStyle w:val=\"Emph\"/><w:u w:val=\"single\"/><w:rFonts w:ascii=\"Arial\"/>"
        "</w:rPr><w:t>em</w:t><w:tab/><w:t>x</w:t><w:br/><w:t>y</w:t></w:r>"
        "<w:hyperlink w:anchor=\"a\"><w:r><w:t>link</w:t></w:r></w:hyperlink>"
        "<w:del><w:r><w:delText>gone</w:delText></w:r></w:del><w:ins><w:r><w:t>new</w:t></w:r></w:ins>"
        "<w:r><w:rPr><w:u w:val=\"none\"/></w:rPr><w:instrText>PAGE</w:instrText><w:t>\xE2\x80\x9C\xC3\xA9"
        "\xE2\x80\x9D</w:t></w:r></w:p>"
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        "<w:sdt><w:sdtContent><w:p><w:r><w:t>control</w:t></w:r></w:p></w:sdtContent></w:sdt>"
        "<w:sectPr/></w:body></w:document>";
    const std::string core =
        "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
        "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Bericht f\xC3\xBCr "
        "M\xC3\xA4rz</dc:title></cp:coreProperties>";
    const char* expected =
        "P:[b Calibri 32]Head[ Calibri 32] not bold\n"
        // Deleted words and a field's instruction outside any field are
        // kept where they stand, the deletion numbered after the others.
        "P:[iu Arial 22]em\\tx\\ny[ Calibri 22 ->#a]link[ Calibri 22]{kept 2}[ Calibri 22]new[ Calibri 22]"
        "{kept 1}[ Calibri 22]\x93\xE9\x94\n"
        "P<t1.1.1>:[ Calibri 22]cell\n"
        "P:[ Calibri 22]control\n"
        // Read with the tracked changes accepted, and said so: the deletion
        // is kept where it stands, its text no text of the paragraph.
        "simplified=512\n";
    const std::string withName = std::string("name=Bericht f\xFCr M\xE4rz\n") + expected;
    const std::string withoutName = std::string("name=\n") + expected;
    const ReadCase cases[] = {
        {"a document of a word processor",
         Zip({{"word/document.xml", document}, {"word/styles.xml", styles}, {"docProps/core.xml", core}}), MDF_OK,
         withName.c_str()},
        {"damaged core properties cost only the name",
         Zip({{"word/document.xml", document}, {"word/styles.xml", styles}, {"docProps/core.xml", "<x"}}), MDF_OK,
         withoutName.c_str()},
        {"damaged styles", Zip({{"word/document.xml", document}, {"word/styles.xml", "<"}}), MDF_INVALIDFILEFORMAT,
         ""},
        {"no body", Zip({{"word/document.xml", "<w:document " + kW + "/>"}}), MDF_INVALIDFILEFORMAT, ""},
        // The text of an internal entity is the document's own; an
        // external one is never read, and gives no text.
        {"internal entities are expanded",
         Zip({{"word/document.xml", "<!DOCTYPE d [<!ENTITY e \"boom\"><!ENTITY f \"&e;-&e;\">]><w:document " + kW +
                                        "><w:body><w:p><w:r><w:t>a&e;b&amp;&f;</w:t></w:r></w:p></w:body>"
                                        "</w:document>"}}),
         MDF_OK, "name=\nP:[]aboomb&boom-boom\n"},
        {"external entities read nothing",
         Zip({{"word/document.xml", "<!DOCTYPE d [<!ENTITY x SYSTEM \"/etc/hostname\"><!ENTITY % p SYSTEM "
                                        "\"/etc/hostname\"> %p;]><w:document " + kW +
                                        "><w:body><w:p><w:r><w:t>a&x;b</w:t></w:r></w:p></w:body>"
                                        "</w:document>"}}),
         MDF_OK, "name=\nP:[]ab\n"},
        // An entity bomb: ten levels of ten references each would make
        // ten billion words; the parser refuses it, and the refusal says so.
        {"entity bombs are refused",
         Zip({{"word/document.xml", [] {
                  std::string dtd = "<!DOCTYPE d [<!ENTITY l0 \"lol\">";
                  for (int i = 1; i <= 10; ++i) {
                      dtd += "<!ENTITY l" + std::to_string(i) + " \"";
                      for (int j = 0; j < 10; ++j) dtd += "&l" + std::to_string(i - 1) + ";";
                      dtd += "\">";
                  }
                  return dtd + "]><w:document " + kW + "><w:body><w:p><w:r><w:t>&l10;</w:t></w:r></w:p></w:body>"
                                                       "</w:document>";
              }()}}),
         MDF_ENTITYLIMIT, ""},
    };
    CheckReads(FileFormat::Docx, std::begin(cases), std::end(cases));
}

std::string Repeat(const std::string& text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// The word-processor readers take a body from the parser in pieces: a body
// that breaks off, or passes a limit, after many pieces is still refused
// whole, with nothing written; an ODT document also after it kept a
// paragraph for the footnote it holds.
TEST(LargeBodies, RefusedWholeAfterManyPieces) {
    const std::string docxHead = "<w:document " + kW + "><w:body>";
    const std::string odtHead = "<office:document-content " + kOdtNs +
                                "><office:body><office:text><text:p>a<text:note><text:note-body><text:p>note"
                                "</text:p></text:note-body></text:note></text:p>";
    const std::size_t paragraphs = kMdfMaxParagraphs;
    // Three elements a paragraph: more elements than a document holds in
    // fewer paragraphs than it holds.
    const std::size_t elements = kMdfMaxElements / 3 + 1;
    struct TCase {
        const char* what;
        const char* extension;
        std::string bytes;
        int32_t code;
    } const cases[] = {
        {"DOCX cut short", "docx",
         Zip({{"word/document.xml", docxHead + Repeat("<w:p><w:r><w:t>many</w:t></w:r></w:p>", 20000) + "<w:p><w:r>"}}),
         MDF_INVALIDFILEFORMAT},
        {"ODT cut short", "odt",
         Zip({{"content.xml", odtHead + Repeat("<text:p>many</text:p>", 20000) + "<text:p>"}}), MDF_INVALIDFILEFORMAT},
        {"DOCX of too many elements", "docx",
         Zip({{"word/document.xml", docxHead + Repeat("<w:p><w:r/><w:r/></w:p>", elements) + "</w:body></w:document>"}}),
         MDF_DOCUMENTTOOLARGE},
        {"ODT of too many elements", "odt",
         Zip({{"content.xml", odtHead + Repeat("<text:p><text:s/><text:s/></text:p>", elements) +
                                  "</office:text></office:body></office:document-content>"}}),
         MDF_DOCUMENTTOOLARGE},
        // A paragraph is an element too, and a document holds no more
        // paragraphs than elements: these are past both limits, and the
        // element limit refuses them first.
        {"DOCX of too many paragraphs", "docx",
         Zip({{"word/document.xml", docxHead + Repeat("<w:p/>", paragraphs + 1) + "</w:body></w:document>"}}),
         MDF_DOCUMENTTOOLARGE},
        {"ODT of too many paragraphs", "odt",
         Zip({{"content.xml", odtHead + Repeat("<text:p/>", paragraphs) +
                                  "</office:text></office:body></office:document-content>"}}),
         MDF_DOCUMENTTOOLARGE},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        qztest::ScratchDir dir;
        const std::string source = dir.Write(std::string("in.") + c.extension, c.bytes);
        const std::string dest = dir / "out.mdf";
        EXPECT_EQ(mdfconv::ConvertFile(source.c_str(), dest.c_str()), c.code);
        EXPECT_FALSE(std::filesystem::exists(dest));
    }
}

TEST(LibraryMdfReader, WhatExportsRead) {
    const ReadCase cases[] = {
        {"escapes, fonts, styles and tags passed through",
         "<dx0s\"MDF file\"><da0s\"Doc\"><db0v+00039600v+00030600><dc0l0>"
         "<dh0n4097s\"Georgia\"s\"\"n0028s\"\"><dh0n4096s\"Arial\"s\"\"n0020s\"\">"
         "<de0n1024n1024n0000s\"Normal\"l1><cg1n4097><ca1l1><df0>"
         "<pa1n1024><pk1v+00000000v+00000000v+00000000>a\\060b\\062\\092\\065<cz1l1>x<cz1l0>"
         "<ca1l1><cg1n4097>bold<ec1>plain<cb1l1>it\r\nx"
         "<pa1n1024>reset<si0v+00003600v+00003600v+00023400v+00032400><sZ1>s<ck1n0001n0000>u<ck1n0000n0000>"
         "<cg1n4096>\\999",
         MDF_OK,
         "name=Doc\nP:[]a<b>\\Ax[b Georgia 28]bold[]plain[i]it\\nx\nP:[]resets[u]u[ Arial 20]\\999\n"},
        {"only a header", "<dx0s\"MDF file\"><da0s\"Empty\">", MDF_OK, "name=Empty\n"},
        {"a font the table lacks", "<dx0s\"MDF file\"><pa1n1024><cg1n4100>x", MDF_OK, "name=\nP:[]x\n"},
        {"a document tag ends the body", "<dx0s\"MDF file\"><pa1n1024>x<da0s\"late\">y", MDF_OK,
         "name=\nP:[]x\n"},
        {"no header tag", "<pa1n1024>x", MDF_BADMDFFORMAT, ""},
        {"text before the header", "x<dx0s\"MDF file\">", MDF_BADMDFFORMAT, ""},
        {"tag cut short", "<dx0s\"MDF file\"><pa1n10", MDF_BADMDFFORMAT, ""},
        {"'<' in text", "<dx0s\"MDF file\"><pa1n1024>a < b", MDF_BADMDFFORMAT, ""},
        {"text value with '>'", "<dx0s\"MDF file\"><da0s\"a>b\">", MDF_BADMDFFORMAT, ""},
        {"style without its end", "<dx0s\"MDF file\"><de0n1024n1024n0000s\"N\"l1><ca1l1>", MDF_BADMDFFORMAT, ""},
    };
    CheckReads(FileFormat::Mdf, std::begin(cases), std::end(cases));
}

// MDF fonts carry a face and a size together: a size alone gets the default
// face, a face alone the size of a new font entry.
TEST(LibraryMdfWriter, FontsHaveFaceAndSize) {
    Document doc;
    doc.paragraphs.emplace_back().Append(convtest::Fmt("", "", 30), "sized");
    doc.paragraphs.back().Append(convtest::Fmt("", "Georgia"), "faced");
    doc.paragraphs.back().Append(convtest::Fmt("b"), "plain");
    const std::string mdf = mdfconv::WriteMdf(doc);
    EXPECT_EQ(mdf,
              "<dx0s\"MDF file\"><da0s\"\"><db0v+00039600v+00030600><dc0l0>"
              "<dh0n4097s\"Georgia\"s\"\"n0024s\"\"><dh0n4096s\"Arial\"s\"\"n0030s\"\">"
              "<de0n1024n1024n0000s\"Normal\"l1><df0>"
              "<pa1n1024><cg1n4096>sized<cg1n4097>faced<ec1><ca1l1>plain");
    Document back;
    ASSERT_EQ(mdfconv::ReadMdf(mdf, back), MDF_OK);
    EXPECT_EQ(Describe(back), "name=\nP:[ Arial 30]sized[ Georgia 24]faced[b]plain\n");

    // What ends with the font (a look, bold, italic, underline) is said to
    // end after the end of character formatting, so that the engine, which
    // carries formatting word by word, does not let it run on; what stays
    // on is set again.
    Document looks;
    mdfconv::Format red = convtest::Fmt("biu", "Georgia");
    red.look = 2;
    mdfconv::Format plain;
    looks.paragraphs.emplace_back().Append(red, "red");
    looks.paragraphs.back().Append(plain, " car");
    mdfconv::Format boldOnly = convtest::Fmt("b");
    looks.paragraphs.back().Append(red, "red");
    looks.paragraphs.back().Append(boldOnly, " bold");
    const std::string mdf2 = mdfconv::WriteMdf(looks);
    EXPECT_NE(mdf2.find("red<ec1><ca1l0><cb1l0><ck1n0000n0000><cR1n0000> car"), std::string::npos) << mdf2;
    EXPECT_NE(mdf2.find("red<ec1><cb1l0><ck1n0000n0000><cR1n0000><ca1l1> bold"), std::string::npos) << mdf2;
    ASSERT_EQ(mdfconv::ReadMdf(mdf2, back), MDF_OK);
    ASSERT_EQ(back.paragraphs.size(), 1u);
    ASSERT_EQ(back.paragraphs[0].runs.size(), 4u);
    EXPECT_EQ(back.paragraphs[0].runs[1].format.look, 0);
    EXPECT_TRUE(back.paragraphs[0].runs[3].format.bold);
    EXPECT_FALSE(back.paragraphs[0].runs[3].format.italic);

    // A name that a text value cannot hold is made to fit.
    doc.name = "say \"hi\" > all\r\n";
    ASSERT_EQ(mdfconv::ReadMdf(mdfconv::WriteMdf(doc), back), MDF_OK);
    EXPECT_EQ(back.name, "say 'hi' ) all  ");
}

}  // namespace
