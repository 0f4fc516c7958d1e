// A document's structure through the library: headings, lists, tables,
// links, code, pictures and footnotes kept by every format that can hold
// them, on their own and through MDF; plain text keeping them as text; the
// OpenDocument package; text nested deeper than the readers follow.
#include "documents/MdfConvertFile.h"
#include "documents/VmListMDF.h"
#include "platform/convert/Convert.h"
#include "platform/convert/Detect.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/ZipArchive.h"
#include "platform/convert/tests/ConvertTestSupport.h"

#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using convtest::Describe;
using mdfconv::Document;
using mdfconv::FileFormat;
using mdfconv::Paragraph;
using qztest::ScratchDir;

struct StructuredFormat {
    FileFormat format;
    const char* extension;
};

const StructuredFormat kStructured[] = {
    {FileFormat::Rtf, "rtf"}, {FileFormat::Html, "html"}, {FileFormat::Odt, "odt"}, {FileFormat::Docx, "docx"}};

// The structured sample inside a long document: paragraphs of text before
// it and many empty ones after its main text, so that the readers that take
// a body from the parser in pieces meet its structure across the pieces.
Document LongStructuredDocument() {
    const Document sample = convtest::StructuredDocument();
    Document doc = sample;
    doc.paragraphs.clear();
    for (int i = 0; i < 3000; ++i)
        doc.AddParagraph().Append(mdfconv::Format{}, "Filler paragraph " + std::to_string(i) + ".");
    size_t at = 0;
    for (; at < sample.paragraphs.size() && sample.paragraphs[at].note == 0; ++at)
        doc.AddParagraph(sample.paragraphs[at]);
    for (int i = 0; i < 20000; ++i) doc.AddParagraph();
    for (; at < sample.paragraphs.size(); ++at) doc.AddParagraph(sample.paragraphs[at]);
    return doc;
}

// A numbered list whose first item holds a code block under its text and
// whose second holds bullets, one of them with a code block of its own;
// then a code block of the main text.
Document CodeInListItems() {
    using mdfconv::ListKind;
    Document doc;
    doc.name = "Code in items";
    mdfconv::Format code = convtest::Fmt("", "Courier New", 20);
    code.code = true;
    auto para = [&doc](mdfconv::ListItem item, int block, const mdfconv::Format& format, const char* text) {
        Paragraph& p = doc.AddParagraph();
        p.list = item;
        p.code = block;
        p.Append(format, text);
        if (block > 0) doc.codeBlocks = block;
    };
    const mdfconv::ListItem numbered{1, ListKind::Decimal, 1, 1}, bullet{2, ListKind::Bullet, 1, 1};
    para(numbered, 0, convtest::Fmt(""), "Install the package:");
    para(numbered, 1, code, "$ apt install  foo\n  --yes\tnow");
    para(numbered, 0, convtest::Fmt(""), "Then run it.");
    para(bullet, 0, convtest::Fmt(""), "A bullet inside.");
    para(bullet, 2, code, "code  in bullet");
    para(numbered, 0, convtest::Fmt(""), "Last item.");
    para({}, 0, convtest::Fmt(""), "After the list.");
    para({}, 3, code, "make  all");
    return doc;
}

// Each format that holds structure gives it back as it was written, and so
// does an import into MDF followed by an export into the same format; a
// long document as well as a short one. A code block inside a list item
// comes back as a code block inside that item (not an item of its own, not
// a line of the item's text), every blank, tab and line break kept.
TEST(StructureRoundTrip, EveryStructuredFormatAndThroughMdf) {
    for (const Document& sample : {convtest::StructuredDocument(), LongStructuredDocument(), CodeInListItems()}) {
        SCOPED_TRACE(sample.paragraphs.size());
        const std::string expected = Describe(sample);
        Document fromMdf;
        ASSERT_EQ(mdfconv::ReadMdf(mdfconv::WriteMdf(sample), fromMdf), MDF_OK);
        EXPECT_EQ(Describe(fromMdf), expected);
        for (const StructuredFormat& f : kStructured) {
            SCOPED_TRACE(f.extension);
            std::string bytes;
            ASSERT_EQ(mdfconv::WriteDocument(f.format, sample, bytes), MDF_OK);
            Document direct;
            ASSERT_EQ(mdfconv::ReadDocument(f.format, bytes, direct), MDF_OK);
            EXPECT_EQ(Describe(convtest::WithoutElementNumbers(direct)), expected);

            ScratchDir dir;
            const std::string src = dir.Write(std::string("in.") + f.extension, bytes);
            ASSERT_EQ(mdfconv::ConvertFile(src.c_str(), (dir / "in.mdf").c_str()), MDF_OK);
            const std::string out = dir / (std::string("out.") + f.extension);
            ASSERT_EQ(mdfconv::ConvertFile((dir / "in.mdf").c_str(), out.c_str()), MDF_OK);
            Document back;
            ASSERT_EQ(mdfconv::ReadDocument(f.format, ScratchDir::Read(out), back), MDF_OK);
            back.name = sample.name;  // the name of the file when the format keeps none
            EXPECT_EQ(Describe(convtest::WithoutElementNumbers(back)), expected);
        }
    }
}

// Code in a table cell and in a footnote keeps its text, every blank, tab
// and line break, in every format, plain text too.
TEST(StructureRoundTrip, CodeInACellAndInANote) {
    Document doc;
    mdfconv::Format code = convtest::Fmt("", "Courier New", 20);
    code.code = true;
    Paragraph& cell = doc.AddParagraph();
    cell.cell = mdfconv::CellPlace{1, 1, 1, false};
    cell.code = 1;
    cell.Append(code, "ls  -l\n\tx");
    Paragraph& body = doc.AddParagraph();
    body.Append(convtest::Fmt(""), "See the note.");
    body.AppendObject(convtest::Fmt(""), mdfconv::RunKind::NoteRef, 1);
    Paragraph& note = doc.AddParagraph();
    note.note = 1;
    note.code = 2;
    note.Append(code, "make  all");
    for (const StructuredFormat& f : kStructured) {
        SCOPED_TRACE(f.extension);
        std::string bytes;
        ASSERT_EQ(mdfconv::WriteDocument(f.format, doc, bytes), MDF_OK);
        Document back;
        ASSERT_EQ(mdfconv::ReadDocument(f.format, bytes, back), MDF_OK);
        std::string all;
        for (const Paragraph& p : back.paragraphs) all += p.Text() + "|";
        EXPECT_NE(all.find("ls  -l\n\tx|"), std::string::npos) << all;
        EXPECT_NE(all.find("make  all|"), std::string::npos) << all;
    }
    std::string text;
    ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Text, doc, text), MDF_OK);
    // A cell is one line of plain text: its tab and line break are blanks there.
    EXPECT_EQ(text, "ls  -l  x\nSee the note.[1]\n[1] make  all\n");
}

// Plain text writes the lines of a code block inside a list item as they
// are, under the item.
TEST(StructureAsText, CodeBlocksInsideListItems) {
    const Document sample = CodeInListItems();
    std::string text;
    ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Text, sample, text), MDF_OK);
    EXPECT_EQ(text,
              "1. Install the package:\n"
              "$ apt install  foo\n  --yes\tnow\n"
              "2. Then run it.\n"
              "  - A bullet inside.\n"
              "code  in bullet\n"
              "3. Last item.\n"
              "After the list.\n"
              "make  all\n");
}

// A numbered item with a code block under its text and a second item, as
// pandoc and LibreOffice write them in each format, read as that: the
// item, the code block inside it (the item's list place, every blank and
// line break kept) and the next item of the same list.
TEST(StructureReaders, CodeInsideListItemsAsOfficeProgramsWriteThem) {
    const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    const std::string odt = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                            "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";
    auto docx = [&](const std::string& code) {
        const std::string numbering =
            "<w:numbering " + w + "><w:abstractNum w:abstractNumId=\"990\"><w:lvl w:ilvl=\"0\"><w:numFmt "
            "w:val=\"bullet\"/><w:lvlText w:val=\" \"/></w:lvl></w:abstractNum><w:abstractNum w:abstractNumId=\"7\">"
            "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl>"
            "</w:abstractNum><w:num w:numId=\"1000\"><w:abstractNumId w:val=\"990\"/></w:num><w:num w:numId=\"1001\">"
            "<w:abstractNumId w:val=\"7\"/></w:num></w:numbering>";
        const std::string styles = "<w:styles " + w + "><w:style w:type=\"paragraph\" w:styleId=\"SourceCode\"><w:name "
                                   "w:val=\"Source Code\"/></w:style><w:style w:type=\"paragraph\" "
                                   "w:styleId=\"PreformattedText\"><w:name w:val=\"Preformatted Text\"/></w:style></w:styles>";
        auto item = [](const char* text) {
            return std::string("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1001\"/></w:numPr></w:pPr>"
                               "<w:r><w:t>") + text + "</w:t></w:r></w:p>";
        };
        return convtest::Zip({{"word/document.xml", "<w:document " + w + "><w:body>" + item("Install it:") + code +
                                                         item("Then run it.") + "</w:body></w:document>"},
                              {"word/styles.xml", styles},
                              {"word/numbering.xml", numbering}});
    };
    const std::string codeRuns = "<w:r><w:t xml:space=\"preserve\">$ apt install  foo</w:t></w:r><w:r><w:br/></w:r>"
                                 "<w:r><w:t xml:space=\"preserve\">  --yes</w:t></w:r></w:p>";
    auto odtDoc = [&](const std::string& styles, const std::string& body) {
        return convtest::Zip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                              {"content.xml", "<office:document-content " + odt + "><office:automatic-styles>" + styles +
                                                  "</office:automatic-styles><office:body><office:text>" + body +
                                                  "</office:text></office:body></office:document-content>"}});
    };
    const std::string numbered = "<text:list-style style:name=\"L1\"><text:list-level-style-number text:level=\"1\" "
                                 "style:num-format=\"1\"/></text:list-style><style:style style:name=\"P2\" "
                                 "style:family=\"paragraph\" style:parent-style-name=\"Preformatted_20_Text\"/>";
    const std::string odtCode = "$ apt install <text:s/>foo<text:line-break/><text:s text:c=\"2\"/>--yes";
    // The code as a list of its own, of a bullet that is a blank, between
    // the list and its continuation (named by its id, or by its style).
    auto blankItem = [&](const std::string& continued) {
        return odtDoc(numbered + "<text:list-style style:name=\"L2\"><text:list-level-style-bullet text:level=\"1\" "
                                 "text:bullet-char=\" \"/></text:list-style>",
                      "<text:list xml:id=\"list1\" text:style-name=\"L1\"><text:list-item><text:p>Install it:</text:p>"
                      "</text:list-item></text:list><text:list text:style-name=\"L2\"><text:list-item>"
                      "<text:p text:style-name=\"P2\">" + odtCode + "</text:p></text:list-item></text:list><text:list "
                      "text:style-name=\"L1\" " + continued + "><text:list-item><text:p>Then run it.</text:p>"
                      "</text:list-item></text:list>");
    };
    const struct {
        const char* name;
        FileFormat format;
        std::string bytes;
    } cases[] = {
        {"pandoc HTML", FileFormat::Html,
         "<html><body><ol><li><p>Install it:</p>\n<pre><code>$ apt install  foo\n  --yes</code></pre></li>\n"
         "<li><p>Then run it.</p></li></ol></body></html>"},
        {"pandoc Word file", FileFormat::Docx,
         docx("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1000\"/></w:numPr><w:pStyle "
              "w:val=\"SourceCode\"/></w:pPr>" + codeRuns)},
        {"LibreOffice Word file", FileFormat::Docx,
         docx("<w:p><w:pPr><w:pStyle w:val=\"PreformattedText\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"0\"/>"
              "</w:numPr><w:ind w:left=\"720\" w:hanging=\"0\"/></w:pPr>" + codeRuns)},
        {"pandoc OpenDocument", FileFormat::Odt,
         odtDoc(numbered, "<text:list text:style-name=\"L1\"><text:list-item><text:p>Install it:</text:p>"
                          "<text:p text:style-name=\"P2\">" + odtCode + "</text:p></text:list-item><text:list-item>"
                          "<text:p>Then run it.</text:p></text:list-item></text:list>")},
        {"LibreOffice OpenDocument", FileFormat::Odt, blankItem("text:continue-list=\"list1\"")},
        {"OpenDocument continued by style", FileFormat::Odt, blankItem("text:continue-numbering=\"true\"")},
        {"LibreOffice RTF", FileFormat::Rtf,
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}{\\f6 Liberation Mono;}}{\\stylesheet{\\s42 Preformatted Text;}}"
         "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext \\'02\\'00.;}}"
         "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls2}}"
         "\\pard\\plain {\\listtext 1.\\tab}\\ilvl0\\ls2 \\li720\\fi-360 Install it:\n"
         "\\par \\pard\\plain \\s42\\f6\\li720\\fi0 $ apt install  foo\n"
         "\\par \\pard\\plain \\s42\\f6\\li720\\fi0 {  }--yes\n"
         "\\par \\pard\\plain {\\listtext 2.\\tab}\\ilvl0\\ls2 \\li720\\fi-360 Then run it.\\par}"},
    };
    // Items of one list in a code style stay items.
    {
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Docx,
                                        docx("<w:p><w:pPr><w:pStyle w:val=\"SourceCode\"/><w:numPr><w:ilvl w:val=\"0\"/>"
                                             "<w:numId w:val=\"1001\"/></w:numPr></w:pPr><w:r><w:t>make</w:t></w:r></w:p>"),
                                        doc),
                  MDF_OK);
        ASSERT_EQ(doc.paragraphs.size(), 3u);
        for (const Paragraph& p : doc.paragraphs) {
            EXPECT_EQ(p.code, 0) << Describe(doc);
            EXPECT_EQ(p.list.list, doc.paragraphs[0].list.list) << Describe(doc);
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(c.format, c.bytes, doc), MDF_OK);
        std::vector<const Paragraph*> paras;
        for (const Paragraph& p : doc.paragraphs)
            if (!p.Text().empty()) paras.push_back(&p);
        ASSERT_EQ(paras.size() >= 3 ? 3u : paras.size(), 3u) << Describe(doc);
        const Paragraph& item = *paras[0];
        const Paragraph& code = *paras[1];
        const Paragraph& next = *paras.back();
        EXPECT_EQ(item.Text(), "Install it:");
        EXPECT_EQ(item.code, 0);
        EXPECT_EQ(item.list.level, 1) << Describe(doc);
        EXPECT_EQ(item.list.kind, mdfconv::ListKind::Decimal) << Describe(doc);
        // The code, whole, inside the item.
        std::string text;
        for (size_t i = 1; i + 1 < paras.size(); ++i) {
            EXPECT_GT(paras[i]->code, 0) << Describe(doc);
            EXPECT_EQ(paras[i]->code, code.code);
            EXPECT_EQ(paras[i]->list, item.list) << Describe(doc);
            text += (i > 1 ? "\n" : "") + paras[i]->Text();
        }
        EXPECT_EQ(text, "$ apt install  foo\n  --yes");
        EXPECT_EQ(next.Text(), "Then run it.");
        EXPECT_EQ(next.code, 0);
        EXPECT_EQ(next.list.level, 1);
        EXPECT_EQ(next.list.list, item.list.list) << Describe(doc);
    }
}

// The structure in MDF: named styles for headings and list items, tags
// after the paragraph style for list items, cells, footnote text and code
// blocks, character tags for links, code, raised and lowered text,
// pictures and footnote marks.
TEST(StructureInMdf, StylesAndPassThroughTags) {
    const std::string mdf = mdfconv::WriteMdf(convtest::StructuredDocument());
    for (const char* expected : {
             "<de0n1025n1024n0000s\"Heading 1\"l0><df0>", "<de0n1031n1024n0000s\"List Paragraph\"l0><df0>",
             "<dI0n0001s\"image/png\"s\"A small picture\"s\"\"v+00003600v+00003600>",
             "<pa1n1025><ca1l1>Getting started",
             "<pa1n1031><pL1n0001n0001n0001n0001>First item",
             "<pa1n1031><pL1n0002n0002n0001n0001>Nested one",
             "<pa1n1031><pL1n0001n0002n0002n0003>Third, numbered",
             "<pa1n1024><pT1n0001n0001n0001l1><ca1l1>Name",
             "<pa1n1024><pT1n0001n0002n0002l0>",
             "See the <cH1s\"https://example.org/a?x=1&y=%22q%22\">project page<cH1s\"\">. Run ",
             "<cg1n4096><cV1l1>apt-get install foo<ec1> now.<cN0n0001>",
             "<pa1n1024><cI0n0001> A picture",
             "<pa1n1024><pF1n0001>The note's text.",
             "There are 2<cP1n0001>64<cP1n0000> values and H<cP1n0002>2<cP1n0000>O.",
             "<pa1n1024><pV1n0001><cg1n4096><cV1l1>$ diff -u a b \\062p.patch\n  Section:\tperl",
             "<pa1n1024><pV1n0002><cg1n4096><cV1l1>    Priority:  optional",
         }) {
        EXPECT_NE(mdf.find(expected), std::string::npos) << expected << "\n" << mdf;
    }
}

// A run's inline pair travels through MDF as the path of pairs from the
// outermost (the engine keeps a word between two pairs in those both stand
// in); the reader takes the innermost, and an older file's one number (a
// run's look) is that pair.
TEST(StructureInMdf, PairsTravelAsTheirPath) {
    mdfconv::Document doc;
    Paragraph& p = doc.AddParagraph();
    p.pairs = {{0, mdfconv::PairKind::Link}, {1, mdfconv::PairKind::Look}, {0, mdfconv::PairKind::Look}};
    mdfconv::Format f;
    for (int look : {1, 2, 0, 3}) {
        f.look = look;
        p.Append(f, "w" + std::to_string(look) + " ");
    }
    const std::string mdf = mdfconv::WriteMdf(doc);
    EXPECT_NE(mdf.find("<cR1n0001>w1 <cR1n0001n0002>w2 <cR1n0000>w0 <cR1n0003>w3"), std::string::npos) << mdf;
    mdfconv::Document back;
    ASSERT_EQ(mdfconv::ReadMdf(mdf + "<pa1n1024><cR1n0005>older", back), MDF_OK);
    ASSERT_EQ(back.paragraphs.size(), 2u);
    std::vector<int> looks;
    for (const Paragraph& q : back.paragraphs) {
        for (const mdfconv::Run& r : q.runs) looks.push_back(r.format.look);
    }
    EXPECT_EQ(looks, (std::vector<int>{1, 2, 0, 3, 5}));
}

// A paragraph of more than 9999 pairs or kept elements (a page's long
// list of links) keeps each apart through MDF: a number beyond four digits
// is written in eight, and 10001 is never read back as 1.
TEST(StructureInMdf, PairsAndItemsBeyondFourDigitsStayApart) {
    mdfconv::Document doc;
    Paragraph& p = doc.AddParagraph();
    p.pairs.assign(10001, {0, mdfconv::PairKind::Link});
    p.pairs.push_back({10001, mdfconv::PairKind::Look});  // pair 10002 inside 10001
    mdfconv::Format f;
    for (int look : {1, 9999, 10001, 10002}) {
        f.look = look;
        p.Append(f, "w" + std::to_string(look) + " ");
    }
    f.look = 0;
    p.AppendKept(f, 12345, {});
    f.item = 10000;
    p.Append(f, "shown");
    const std::string mdf = mdfconv::WriteMdf(doc);
    EXPECT_NE(mdf.find("<cR1v+00010001v+00010002>w10002"), std::string::npos) << mdf.substr(0, 400);
    mdfconv::Document back;
    ASSERT_EQ(mdfconv::ReadMdf(mdf, back), MDF_OK);
    ASSERT_EQ(back.paragraphs.size(), 1u);
    std::vector<int> looks, items;
    for (const mdfconv::Run& r : back.paragraphs[0].runs) {
        looks.push_back(r.format.look);
        items.push_back(r.kind == mdfconv::RunKind::Kept ? r.item : r.format.item);
    }
    EXPECT_EQ(looks, (std::vector<int>{1, 9999, 10001, 10002, 0, 0}));
    EXPECT_EQ(items, (std::vector<int>{0, 0, 0, 0, 12345, 10000}));
}

TEST(StructureAsText, PlainTextKeepsItAsText) {
    std::string text;
    ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Text, convtest::StructuredDocument(), text), MDF_OK);
    EXPECT_EQ(text,
              "Getting started\n"
              "See the project page <https://example.org/a?x=1&y=%22q%22>. Run apt-get install foo now.[1]\n"
              "- First item\n"
              "  1. Nested one\n"
              "  2. Nested two\n"
              "- Second item in italics\n"
              "3. Third, numbered\n"
              "4. Fourth, numbered\n"
              "Name\tSize\n"
              "Red house two paragraphs\t\n"
              "Green tree\tSmall\n"
              "[A small picture] A picture\n"
              "Details\n"
              "There are 2^64 values and H_2O.\n"
              "$ diff -u a b >p.patch\n"
              "  Section:\tperl\n"
              "Then:\n"
              "    Priority:  optional\n"
              "[1] The note's text.\n");
}

// What the readers keep of links and pictures they cannot hold, and say so:
// kept only as text, or (an RTF file keeping all of it written back into
// itself) left out of a file of another format.
TEST(StructureReaders, WhatCannotBeKeptIsReported) {
    struct Case {
        const char* what;
        FileFormat format;
        std::string bytes;
        const char* expected;
        std::uint16_t elsewhere = 0;  // Document::packageSimplified
    } cases[] = {
        {"picture of a type RTF does not read", FileFormat::Rtf, "{\\rtf1 a{\\pict\\wmetafile8 0102}b}",
         "name=\nP:[]ab\n", mdfconv::kSimplifiedImages},
        {"RTF nested table kept in its cell", FileFormat::Rtf,
         "{\\rtf1 \\trowd\\cellx100\\pard\\intbl outer\\par\\itap2 inner\\nestcell\\nestrow\\pard\\intbl\\cell\\row}",
         "name=\nP<t1.1.1>:[]outer\nP<t1.1.1>:[]inner\n", mdfconv::kSimplifiedTables},
        {"RTF link field and footnote", FileFormat::Rtf,
         "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x.org/\"}{\\fldrslt go}} on"
         "{\\super\\chftn}{\\*\\footnote\\pard\\chftn\\tab Note.}\\par}",
         "name=\nP:[ ->http://x.org/]go[] on[]{note 1}\nP<n1>:[]Note.\n"},
        {"HTML picture without data keeps its reference", FileFormat::Html,
         "<p><img src=\"pics/a b.png\" alt=\"An A\"></p>", "name=\nP:[]{img 1}\nI: 0B pics/a%20b.png 'An A' 0x0\n"},
        {"HTML nested table kept in its cell", FileFormat::Html,
         "<table><tr><td>a<table><tr><td>b</td></tr></table></td></tr></table>",
         "name=\nP<t1.1.1>:[]a\nP<t1.1.1>:[]b\n", mdfconv::kSimplifiedTables},
        {"HTML list item of two paragraphs", FileFormat::Html, "<ol start=\"2\"><li><p>one</p><p>two</p></li></ol>",
         "name=\nP<l1.1.2.2>:[]one\\ntwo\n"},
        {"HTML link beyond Windows-1252", FileFormat::Html,
         "<p><a href=\"https://example.org/\xCE\xB1 \xC3\xA9\">x</a></p>",
         "name=\nP:[ ->https://example.org/%CE%B1%20\xE9]x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(c.format, c.bytes, doc), MDF_OK);
        EXPECT_EQ(Describe(doc), c.expected);
        EXPECT_EQ(doc.packageSimplified, c.elsewhere);
    }
}

// An .odt file is a complete package: the mimetype first and stored, then
// content, styles, meta, the pictures and a manifest naming them all.
TEST(OdtPackage, IsComplete) {
    std::string odt;
    ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Odt, convtest::StructuredDocument(), odt), MDF_OK);
    // The first entry of the archive: its name, stored, with the type.
    ASSERT_GT(odt.size(), 38u + 39u);
    EXPECT_EQ(odt.substr(0, 4), std::string("PK\x03\x04", 4));
    EXPECT_EQ(odt.substr(8, 2), std::string("\0\0", 2)) << "mimetype is compressed";
    EXPECT_EQ(odt.substr(30, 8), "mimetype");
    EXPECT_NE(odt.find("mimetypeapplication/vnd.oasis.opendocument.text"), std::string::npos);
    mdfconv::ZipReader zip;
    ASSERT_EQ(zip.Open(odt), MDF_OK);
    std::string manifest;
    ASSERT_EQ(zip.Read("META-INF/manifest.xml", manifest), MDF_OK);
    for (const char* part : {"content.xml", "styles.xml", "meta.xml", "Pictures/image1.png"}) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(zip.Has(part));
        EXPECT_NE(manifest.find(std::string("manifest:full-path=\"") + part + "\""), std::string::npos);
    }
    std::string styles;
    ASSERT_EQ(zip.Read("styles.xml", styles), MDF_OK);
    for (const char* style : {"Heading_20_1", "Source_20_Text", "office:master-styles"})
        EXPECT_NE(styles.find(style), std::string::npos) << style;
}

// A document whose text lies `levels` elements deep, between paragraphs
// "before" and "after", and the depth of its deepest element (the root
// being 1).
struct NestedDocument {
    std::string bytes;
    std::size_t deepest;
};

// `levels` copies of an element around whatever goes between: the opening
// tags and the closing tags.
std::pair<std::string, std::string> Nest(int levels, const std::string& name) {
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += "<" + name + ">";
        close += "</" + name + ">";
    }
    return {open, close};
}

NestedDocument NestedHtml(int levels) {
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += i % 2 ? "<span>" : "<div>";
        close = (i % 2 ? "</span>" : "</div>") + close;
    }
    return {"<html><body><p>before</p>" + open + "deep text" + close + "<p>after</p></body></html>",
            std::size_t(levels) + 2};
}

const std::string kWordNs = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// Content controls around a paragraph (document, body, the controls, then
// paragraph, run and text).
NestedDocument NestedDocxBlocks(int levels) {
    const auto [open, close] = Nest(levels, "w:customXml");
    return {convtest::Zip({{"word/document.xml",
                            "<w:document " + kWordNs + "><w:body><w:p><w:r><w:t>before</w:t></w:r></w:p>" + open +
                                "<w:p><w:r><w:t>deep text</w:t></w:r></w:p>" + close +
                                "<w:p><w:r><w:t>after</w:t></w:r></w:p></w:body></w:document>"}}),
            std::size_t(levels) + 5};
}

// Smart tags around a run inside a paragraph.
NestedDocument NestedDocxRuns(int levels) {
    const auto [open, close] = Nest(levels, "w:smartTag");
    return {convtest::Zip({{"word/document.xml",
                            "<w:document " + kWordNs + "><w:body><w:p><w:r><w:t>before</w:t></w:r></w:p><w:p>" +
                                open + "<w:r><w:t>deep text</w:t></w:r>" + close +
                                "</w:p><w:p><w:r><w:t>after</w:t></w:r></w:p></w:body></w:document>"}}),
            std::size_t(levels) + 5};
}

// A footnote whose text lies in content controls (footnotes, footnote,
// the controls, then paragraph, run and text).
NestedDocument NestedDocxNote(int levels) {
    const auto [open, close] = Nest(levels, "w:customXml");
    return {convtest::Zip({{"word/document.xml",
                            "<w:document " + kWordNs + "><w:body><w:p><w:r><w:t>before</w:t></w:r></w:p>"
                                "<w:p><w:r><w:t>after</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r>"
                                "</w:p></w:body></w:document>"},
                           {"word/footnotes.xml", "<w:footnotes " + kWordNs + "><w:footnote w:id=\"1\">" + open +
                                                      "<w:p><w:r><w:t>deep text</w:t></w:r></w:p>" + close +
                                                      "</w:footnote></w:footnotes>"}}),
            std::size_t(levels) + 5};
}

// An OpenDocument text whose body holds `inner` between paragraphs
// "before" and "after".
std::string OdtAround(const std::string& inner) {
    const std::string ns = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";
    return convtest::Zip({{"content.xml", "<office:document-content " + ns +
                                              "><office:body><office:text><text:p>before</text:p>" + inner +
                                              "<text:p>after</text:p></office:text></office:body>"
                                              "</office:document-content>"}});
}

// Spans inside a paragraph (document content, body, text, paragraph, then
// the spans).
NestedDocument NestedOdt(int levels) {
    const auto [open, close] = Nest(levels, "text:span");
    return {OdtAround("<text:p>" + open + "deep text" + close + "</text:p>"), std::size_t(levels) + 4};
}

// Sections around a paragraph (document content, body, text, the sections,
// then the paragraph).
NestedDocument NestedOdtSections(int levels) {
    const auto [open, close] = Nest(levels, "text:section");
    return {OdtAround(open + "<text:p>deep text</text:p>" + close), std::size_t(levels) + 4};
}

// Text nested deeper than the readers follow is kept, in the place where
// the nesting began, and the flattening is reported. An XML document nested
// deeper than the library reads is refused whole, with the code that names
// that limit, never read in part; HTML is read at any depth.
TEST(DeepNesting, TextIsKeptOrTheWholeFileRefused) {
    struct Case {
        const char* what;
        FileFormat format;
        NestedDocument (*make)(int levels);
        int levels;
    } const cases[] = {
        {"HTML", FileFormat::Html, NestedHtml, 201},
        {"HTML", FileFormat::Html, NestedHtml, 255},
        {"HTML", FileFormat::Html, NestedHtml, 256},
        {"HTML", FileFormat::Html, NestedHtml, 10000},
        {"DOCX blocks", FileFormat::Docx, NestedDocxBlocks, 201},
        {"DOCX blocks, deepest at the limit", FileFormat::Docx, NestedDocxBlocks, 250},
        {"DOCX blocks, one past the limit", FileFormat::Docx, NestedDocxBlocks, 251},
        {"DOCX blocks", FileFormat::Docx, NestedDocxBlocks, 255},
        {"DOCX blocks", FileFormat::Docx, NestedDocxBlocks, 256},
        {"DOCX blocks", FileFormat::Docx, NestedDocxBlocks, 10000},
        {"DOCX runs", FileFormat::Docx, NestedDocxRuns, 201},
        {"DOCX runs, deepest at the limit", FileFormat::Docx, NestedDocxRuns, 250},
        {"DOCX runs, one past the limit", FileFormat::Docx, NestedDocxRuns, 251},
        {"DOCX runs", FileFormat::Docx, NestedDocxRuns, 10000},
        {"DOCX footnote", FileFormat::Docx, NestedDocxNote, 201},
        {"DOCX footnote, deepest at the limit", FileFormat::Docx, NestedDocxNote, 250},
        {"DOCX footnote, one past the limit", FileFormat::Docx, NestedDocxNote, 251},
        {"ODT", FileFormat::Odt, NestedOdt, 201},
        {"ODT, deepest at the limit", FileFormat::Odt, NestedOdt, 251},
        {"ODT, one past the limit", FileFormat::Odt, NestedOdt, 252},
        {"ODT", FileFormat::Odt, NestedOdt, 255},
        {"ODT", FileFormat::Odt, NestedOdt, 256},
        {"ODT", FileFormat::Odt, NestedOdt, 10000},
        {"ODT sections", FileFormat::Odt, NestedOdtSections, 201},
        {"ODT sections, deepest at the limit", FileFormat::Odt, NestedOdtSections, 251},
        {"ODT sections, one past the limit", FileFormat::Odt, NestedOdtSections, 252},
        {"ODT sections", FileFormat::Odt, NestedOdtSections, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.levels) + " levels");
        const NestedDocument nested = c.make(c.levels);
        const bool kept = c.format == FileFormat::Html || nested.deepest <= kMdfMaxDepth;
        Document doc;
        const int32_t code = mdfconv::ReadDocument(c.format, nested.bytes, doc);
        if (!kept) {
            EXPECT_EQ(code, MDF_NESTEDTOODEEP);
            EXPECT_TRUE(doc.paragraphs.empty());
            continue;
        }
        ASSERT_EQ(code, MDF_OK);
        std::string text;
        for (const mdfconv::Paragraph& p : doc.paragraphs) text += p.Text() + "|";
        EXPECT_EQ(text.find("before|"), 0u) << text;
        EXPECT_NE(text.find("deep text|"), std::string::npos) << text;
        EXPECT_NE(text.find("after|"), std::string::npos) << text;
        // A page keeps what it nests as it was: only a file of another
        // format lacks it.
        const std::uint16_t said = c.format == FileFormat::Html ? doc.packageSimplified : doc.simplified;
        EXPECT_NE(said & mdfconv::kSimplifiedNesting, 0) << text;
    }
}

// A file nested too deeply leaves the conversion's destination as it was,
// and its import into a project leaves no record, with the code that the
// project window words.
TEST(DeepNesting, AFileNestedTooDeeplyIsNotImportedInPart) {
    ScratchDir dir;
    const std::string src = dir.Write("deep.docx", NestedDocxBlocks(300).bytes);
    const std::string dst = dir.Write("out.mdf", "old content");
    EXPECT_EQ(mdfconv::ConvertFile(src.c_str(), dst.c_str()), MDF_NESTEDTOODEEP);
    EXPECT_EQ(ScratchDir::Read(dst), "old content");

    SetMdfConvertLibraryForTest(std::string(QZ_PROGRAM_DIR) + "/" + kMdfConvertLibrary);
    CVmListMDF doc;
    doc.ImportDocument(CStringDyn(src.c_str()));
    SetMdfConvertLibraryForTest("");
    EXPECT_EQ(doc.TakeError(), kDocErrConversion);
    EXPECT_EQ(doc.TakeConversionError(), MDF_NESTEDTOODEEP);
    EXPECT_EQ(doc.GetCount(), 0);
}

}  // namespace
