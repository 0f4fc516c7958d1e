// Web pages as they come: every page whose bytes can be located is written
// back into itself, whatever its markup, its character set or the bytes it
// holds that are not clean; scripts, style sheets and handlers are never
// translated; and what cannot be read is refused for its real cause.
#include "platform/convert/Detect.h"
#include "platform/convert/HtmlFormat.h"
#include "platform/convert/HtmlPage.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/tests/ConvertTestSupport.h"
#include "platform/convert/tests/PageCounts.h"
#include "platform/convert/tests/WriteBackProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using convtest::Masked;
using mdfconv::Document;
using mdfconv::FileFormat;
using mdfconv::Paragraph;
using TextRun = mdfconv::Run;

// The texts of a document's paragraphs of body text, each ended by "|".
std::string Texts(const Document& doc) {
    std::string out;
    for (const Paragraph& p : doc.paragraphs) {
        if (!mdfconv::IsPageOnlyAnchor(p.anchor)) out += p.Text() + "|";
    }
    return out;
}

// A translation that moves every word: each paragraph's runs in the other
// order and a word added, its letters in capitals.
void Reordered(Document& doc) {
    convtest::Capitalise(doc);
    for (Paragraph& p : doc.paragraphs) {
        std::reverse(p.runs.begin(), p.runs.end());
        for (TextRun& r : p.runs) {
            if (r.kind == mdfconv::RunKind::Text && r.format.item == 0) r.text += " X";
        }
    }
}

std::string Walked(const std::string& page) { return std::string(mdfconv::PageSource(page).Walked()); }

std::string Fixture(const char* name) {
    std::ifstream file(std::string(QZ_SOURCE_DIR) + "/platform/convert/tests/data/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Reads a page as an import does; false (with the reason said) when it is
// not written back into itself, or not read at all.
bool ReadWhole(const std::string& page, Document& doc) {
    const int32_t code = mdfconv::ReadDocument(mdfconv::DetectSourceFormat(page, "html"), page, doc);
    EXPECT_EQ(code, MDF_OK);
    EXPECT_EQ(doc.packageFormat, mdfconv::PackageFormat::Html);
    EXPECT_EQ(doc.simplified & mdfconv::kSimplifiedPage, 0);
    return code == MDF_OK && doc.packageFormat == mdfconv::PackageFormat::Html;
}

// The markup of a page that a translation keeps however it moves words:
// each start tag of an element that is not formatting around text (the
// values of attributes a reader sees aside), comment, doctype and
// instruction, counted. End tags, and the line breaks of a paragraph whose
// lines the translation does not keep, are made again; formatting is put
// around the words it held, as often as the translation parts them.
std::map<std::string, int> KeptMarkup(const std::string& page) {
    std::map<std::string, int> counts;
    const std::string masked = Masked(page);
    const std::string language = mdfconv::LanguageOfPage(page);
    mdfconv::TokenizeHtml(masked, 0, masked.size(), [&](const mdfconv::HtmlToken& t) {
        if (t.kind == mdfconv::HtmlTokenKind::Text || t.kind == mdfconv::HtmlTokenKind::EndTag) return;
        if (t.name == "br") return;
        const auto attribute = [&](const char* name) {
            return mdfconv::AttributeOfTag(masked, t, name, mdfconv::PageCharset());
        };
        if (t.kind == mdfconv::HtmlTokenKind::StartTag &&
            mdfconv::KindOfPageElement(t.name, attribute, language) == mdfconv::PageElement::Inline)
            return;
        ++counts[masked.substr(t.begin, t.end - t.begin)];
    });
    return counts;
}

// The checks every page written back passes: with nothing translated it is
// the page itself, byte for byte; translated, it differs only inside the
// places of its paragraphs, and keeps every element (a translation that
// moves words moves elements of their paragraph with them).
void ChecksOfTheWriteBack(const std::string& page, void (*translate)(Document&)) {
    Document doc;
    if (!ReadWhole(page, doc)) return;
    std::string out;
    ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Html, doc, out), MDF_OK);
    EXPECT_EQ(out, page);
    const Document read = doc;
    translate(doc);
    ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Html, doc, out), MDF_OK);
    EXPECT_TRUE(convtest::DiffersOnlyInsidePlaces(Walked(page), Walked(out), read)) << out;
    EXPECT_EQ(KeptMarkup(Walked(out)), KeptMarkup(Walked(page))) << out;
    Document again;
    EXPECT_EQ(mdfconv::ReadDocument(FileFormat::Html, out, again), MDF_OK);
}

// Each page a cause the library once answered by rebuilding the page from
// its text in silence (tests/data/made-pages, one cause a page): now read,
// its text where browsers show it (the blanks on each side of a comment
// or an instruction among the words each a space), and written back into
// itself.
TEST(HtmlPages, PagesOnceRebuiltAreWrittenIntoThemselves) {
    const struct {
        const char* file;
        const char* texts;
        bool unreadable;  // said: characters that could not be read
    } cases[] = {
        {"end-tag-in-script.html", "Before.|After the script.|", false},
        {"cdata-section.html", "One  two.|", false},
        {"processing-instruction.html", "Price:  euros.|", false},
        {"control-bytes.html", "Bell and a null.|", false},
        {"bad-utf8.html", "Caf\xE9, na\xEFve, \xFC" "ber, se\xF1or \x81" "FFFD;!|", true},
        {"comment-dash-dash-gt.html", "Before after the comment.|Next.|", false},
        {"comment-empty.html", "Before after.|", false},
        {"dashes-in-comment.html", "One  two.|", false},
        {"comment-bang-end.html", "One  two.|", false},
        {"declared-utf8-written-1252.html", "Price: \x80 5, caf\xE9.|", false},
        {"iso-8859-2.html", "\x81" "141;\xF3" "d\x81" "17A;.|", false},
        {"script-escapes.html", "Hello  world.|", false},
        // A paragraph ends the picture, and its own one.
        {"svg-left-open.html", "Logo |Next.|", false},
        {"markup-in-textarea-and-title.html", "Note:|Write <b>here</b>|", false},
        {"doctype-declaring-entities.html", "]>|&a;&a;|", false},
        {"references-past-unicode.html", "a\x81" "FFFD;b\x81" "FFFD;c\x96" "d|", true},
        {"utf16-with-mark.html", "Tea for two.|", false},
        {"utf16-without-mark.html", "Tea for two.|", false},
        {"nul-byte.html", "Tea for two.|", false},
    };
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QZ_SOURCE_DIR) +
                                                                  "/platform/convert/tests/data/made-pages"))
        files += entry.path().extension() == ".html";
    EXPECT_EQ(files, std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string page = Fixture((std::string("made-pages/") + c.file).c_str());
        ASSERT_FALSE(page.empty());
        Document doc;
        if (!ReadWhole(page, doc)) continue;
        EXPECT_EQ(Texts(doc), c.texts);
        EXPECT_EQ((doc.simplified & mdfconv::kSimplifiedCharacters) != 0, c.unreadable);
        ChecksOfTheWriteBack(page, convtest::Capitalise);
        ChecksOfTheWriteBack(page, Reordered);
    }
}

// A script, a style sheet and a handler come back as written, however a
// translation moves the words around them: nothing inside them is
// translated or escaped.
TEST(HtmlPages, ScriptsStylesAndHandlersAreNeverTranslated) {
    const std::string script = "<script><!--<script>var s = \"words in a script\";</script>--></script>";
    const std::string style = "<style>p::before { content: \"a </p> b\"; }</style>";
    const std::string handler = "onclick=\"alert('Hello world &amp; more')\"";
    const std::string page = "<html><body><p " + handler + " title=\"A greeting\">Hello " + script +
                             " world.</p>\n" + style +
                             "<p>A <a href=\"#\" onmouseover=\"show('a tip')\">tip</a> here.</p></body></html>";
    Document doc;
    ASSERT_TRUE(ReadWhole(page, doc));
    EXPECT_EQ(Texts(doc), "Hello  world.|A tip here.|");
    Reordered(doc);
    std::string out;
    ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Html, doc, out), MDF_OK);
    for (const std::string& kept : {script, style, handler, std::string("onmouseover=\"show('a tip')\"")}) {
        EXPECT_NE(out.find(kept), std::string::npos) << kept << "\n" << out;
    }
    EXPECT_EQ(out.find("--&gt;"), std::string::npos) << out;
    EXPECT_NE(out.find("title=\"A GREETING X\""), std::string::npos) << out;
}

// A UTF-16 page is a page by its markup too, whatever its name; what
// cannot be read is refused for its real cause.
TEST(HtmlPages, RefusalsNameTheirCause) {
    const std::string bigEndian = Fixture("made-pages/utf16-without-mark.html");
    const std::string bomb = [] {
        std::string entities = "<!DOCTYPE d [<!ENTITY a \"" + std::string(10000, 'x') + "\">]>";
        std::string body;
        for (int i = 0; i < 20000; ++i) body += "&a;";
        return "<?xml version=\"1.0\"?>" + entities +
               "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p>"
               "<w:r><w:t>" + body + "</w:t></w:r></w:p></w:body></w:document>";
    }();
    const std::string docx = convtest::Zip(
        {{"[Content_Types].xml",
          "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
         {"_rels/.rels",
          "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"r1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
         {"word/document.xml", bomb}});
    const struct {
        const char* what;
        std::string bytes;
        const char* extension;
        int32_t code;
        const char* texts;
    } cases[] = {
        {"UTF-16 without a mark, by its markup", bigEndian, "", MDF_OK, "Tea for two.|"},
        {"binary data named as a page", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x08", 20), "html",
         MDF_UNKNOWNSOURCEFORMAT, ""},
        {"entities expanding quadratically", docx, "docx", MDF_ENTITYLIMIT, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        EXPECT_EQ(mdfconv::ReadDocument(mdfconv::DetectSourceFormat(c.bytes, c.extension), c.bytes, doc), c.code);
        EXPECT_EQ(Texts(doc), c.texts);
        if (c.code == MDF_OK) ChecksOfTheWriteBack(c.bytes, Reordered);
    }
}

// Bytes the reader takes for a page but that begin as another format's file
// (an input of the fuzz target: an archive's signature, then a stray end
// tag) are read without their original, and said so: the save would take a
// kept copy for a file of that format and refuse it.
TEST(HtmlPages, BytesThatBeginAsAnotherFormatAreNotKeptAsAPage) {
    const std::string cases[] = {
        std::string("PK\x03\x04~o\x96</&\xC0\xC0+\0\xC0\xFF\xFF", 17),
        "{\\rtf1 <p>Tea for two.</p>",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        Document doc;
        ASSERT_EQ(mdfconv::ReadHtml(bytes, doc), MDF_OK);
        EXPECT_EQ(doc.packageFormat, mdfconv::PackageFormat::None);
        EXPECT_NE(doc.simplified & mdfconv::kSimplifiedPage, 0);
        std::string out;
        EXPECT_EQ(mdfconv::WriteDocument(mdfconv::FileFormat::Html, doc, out), MDF_OK);
        EXPECT_FALSE(convtest::CheckWriteBack(mdfconv::FileFormat::Html, bytes).kept);
    }
}

// A page's pictures come back in the page, whatever their source: the
// import says nothing of them; a file of another format, which cannot hold
// a picture without its data, says so.
TEST(HtmlPages, PicturesThePageKeepsAreNotSaidAtItsImport) {
    std::string page = "<html lang=\"en\"><body><p>Seventeen pictures:</p>\n";
    const char* const pictures[] = {"<img src=\"a.png\" alt=\"A\">", "<img alt=\"No source\">",
                                    "<img data-src=\"lazy.png\" alt=\"Loaded later\">", "<img src=\"\">",
                                    "<img src=\"data:image/png;base64,!!\">"};
    for (int i = 0; i < 17; ++i) page += std::string("<p>") + pictures[i % 5] + " Picture.</p>\n";
    page += "</body></html>\n";
    Document doc;
    ASSERT_TRUE(ReadWhole(page, doc));
    EXPECT_EQ(doc.simplified, 0);
    EXPECT_NE(doc.packageSimplified & mdfconv::kSimplifiedImages, 0);
    convtest::Capitalise(doc);
    std::string out;
    ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Html, doc, out), MDF_OK);
    std::size_t images = 0;
    for (std::size_t at = out.find("<img"); at != std::string::npos; at = out.find("<img", at + 1)) ++images;
    EXPECT_EQ(images, 17u);
}

// The texts a reader sees are translated wherever they stand: the title of
// a link inside a paragraph (each of three the same), of a heading's
// permalink, a picture's alternative text beside words, a field's
// placeholder, a button's caption and title, the choices of a list and
// their group's label, the page's title.
TEST(HtmlPages, TextsTheReaderSeesAreTranslated) {
    const std::string page = Fixture("reader-texts.html");
    ASSERT_FALSE(page.empty());
    Document doc;
    ASSERT_TRUE(ReadWhole(page, doc));
    convtest::Capitalise(doc);
    std::string out;
    ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Html, doc, out), MDF_OK);
    const struct {
        const char* text;
        int times;
    } cases[] = {
        {"title=\"SEE GLOSSARY\"", 3},
        {"title=\"PERMALINK TO THIS HEADLINE\"", 2},
        {"alt=\"THE LOGO OF THE PROJECT\" title=\"THE PROJECT\"> THE PROJECT HAS A NEW LOGO.", 1},
        {"placeholder=\"SEARCH THE MANUAL\"", 1},
        {"value=\"SEARCH NOW\"", 1},
        {"title=\"CLEAR THE FORM\">START AGAIN</button>", 1},
        {"<optgroup label=\"WARM COLOURS\"><option>RED</option><option title=\"THE COLOUR OF THE SUN\">YELLOW</option>"
         "</optgroup><option>BLUE</option>",
         1},
        {"<title>THE READING\n  OF WEB PAGES</title>", 1},
    };
    for (const auto& c : cases) {
        int times = 0;
        for (std::size_t at = out.find(c.text); at != std::string::npos; at = out.find(c.text, at + 1)) ++times;
        EXPECT_EQ(times, c.times) << c.text << "\n" << out;
    }
}

// Blanks the translation does not touch come back as the author wrote
// them: line ends between words that pass through, a blank on each side of
// a sign the source sets apart from its words (where the translation glued
// it), a no-break space that joins a link's words; a preformatted block, a
// ruby with its annotations and a text area's text stay where they are.
TEST(HtmlPages, BlanksTheTranslationDoesNotTouchStayAsWritten) {
    mdfconv::Format plain, code, home, docs, manual;
    code.code = true;
    home.link = "/";
    docs.link = "/docs/";
    manual.link = "#manual";
    const struct {
        const char* what;
        std::string body;                 // of the page's one paragraph
        std::vector<TextRun> translation; // what the engine gave
        std::string written;              // the paragraph written back
    } cases[] = {
        {"line ends between words that pass through", "<p>The house is\n   big and\n   small.</p>",
         {TextRun{plain, "La casa is big y small."}}, "<p>La casa is\n   big y small.</p>"},
        {"signs set apart", "<p class=\"c\"><a href=\"/\">Home</a> &gt; <a href=\"/docs/\">Documents</a> &gt; The manual</p>",
         {TextRun{home, "Inicio"}, TextRun{plain, "> "}, TextRun{docs, "Documentos"}, TextRun{plain, "> El manual"}},
         "<p class=\"c\"><a href=\"/\">Inicio</a> &gt; <a href=\"/docs/\">Documentos</a> &gt; El manual</p>"},
        {"quotes and a dash", "<p>He said &laquo; hello &raquo; to her &mdash; and left.</p>",
         {TextRun{plain, "Dijo \xABhola\xBB a la\x97y se fue."}},
         "<p>Dijo &laquo; hola &raquo; a la &mdash; y se fue.</p>"},
        {"a sign inside code stays as it is", "<p>Call <code>std::string::size</code> or Widget :: draw.</p>",
         {TextRun{plain, "Llame "}, TextRun{code, "std::string::size"}, TextRun{plain, " o widget:: dibuje."}},
         "<p>Llame <code>std::string::size</code> o widget :: dibuje.</p>"},
        {"a no-break space in a link", "<p>See <a href=\"#manual\">the&nbsp;manual</a> for more.</p>",
         {TextRun{plain, "Vea "}, TextRun{manual, "el manual"}, TextRun{plain, " para m\xE1s."}},
         "<p>Vea <a href=\"#manual\">el&nbsp;manual</a> para m\xC3\xA1s.</p>"},
        {"control characters the reader drops, before and after the words",
         "<p>\x01\n The house is big.\x04\n</p>", {TextRun{plain, "La casa es grande."}},
         "<p>\x01\n La casa es grande.\x04\n</p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string page = "<html lang=\"en\"><body>" + c.body + "</body></html>";
        Document doc;
        ASSERT_TRUE(ReadWhole(page, doc));
        ASSERT_FALSE(doc.paragraphs.empty());
        doc.paragraphs.front().runs = c.translation;
        std::string out;
        ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Html, doc, out), MDF_OK);
        EXPECT_EQ(out, "<html lang=\"en\"><body>" + c.written + "</body></html>");
    }
    // What stays as it is (code, a ruby, a text area's text), among
    // paragraphs translated whole.
    const std::string page = Fixture("reader-texts.html");
    Document doc;
    ASSERT_TRUE(ReadWhole(page, doc));
    convtest::Capitalise(doc);
    std::string out;
    ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Html, doc, out), MDF_OK);
    for (const char* kept : {"<pre>    int houses = 1;\n    int gardens = 2;</pre>",
                             "<ruby>&#28450;<rt>kan</rt>&#23383;<rt>ji</rt></ruby>",
                             "<textarea name=\"message\">Write your message here.</textarea>"}) {
        EXPECT_NE(out.find(kept), std::string::npos) << kept << "\n" << out;
    }
}

// Random mixes of web markup (a fixed seed): every one is written back into
// itself, byte for byte with nothing translated (directly, and through MDF
// as the tests' own reading judges it), and only inside the places of its
// text when translated.
TEST(HtmlPages, RandomMixesOfWebMarkupAreWrittenIntoThemselves) {
    static const char* const kPieces[] = {
        "<div>", "</div>", "<p>", "</p>", "<span class=\"x\">", "</span>", "<b>", "</b>", "<i>", "</i>", "<em>",
        "</em>", "<a href=\"#t\" title=\"Go there\">", "</a>", "<ul>", "<li>", "</li>", "</ul>",
        "<table><tr><td>", "</td><td>", "</td></tr></table>", "<tr>", "<td>", "<h2>", "</h2>", "<pre>  code\n",
        "</pre>", "<br>", "<br/>", "<hr>", "<img src=\"a.png\" alt=\"A picture\">", "<img alt=\"No source\">",
        "<input type=\"submit\" value=\"Send it\">", "<input placeholder=\"Your name\">",
        "<select><option>First choice<option>Second</select>", "<textarea>Some words\n</textarea>",
        "<script>if (a < b && c > d) s = \"</div>\";</script>", "<script><!--<script>x()</script>--></script>",
        "<style>p > a { color: red }</style>", "<!-- a comment -->", "<!--->", "<!-- a -- b -->",
        "<![CDATA[ cdata ]]>", "<?php echo 1; ?>", "<!DOCTYPE html>", "&amp;", "&nbsp;", "&#8212;", "&bogus;",
        "&#0;", "&copy", "\x01", "\xFF", "\xC3\xA9", "<svg><title>Pic</title><path d=\"M0\"/></svg>",
        "<span lang=\"de\">Guten Tag</span>", "<a hreflang=\"fr\" href=\"/fr\">fr</a>", "</", "<", ">",
        "<b class=\"x", "<p title='A \"quoted\" title'>", "<abbr title=\"HyperText\">HTML</abbr>", "<ruby>kan<rt>ji</rt></ruby>",
        "<time datetime=\"2024\">May</time>", "<noscript><p>No script</p></noscript>", "<title>A title</title>",
        "<head>", "</head>", "<body>", "</body>", "</html>", "<sup>1</sup>", "<font size=\"+1\">big</font>",
        "<dl><dt>Term<dd>Meaning</dl>", "<ol start=\"3\"><li>Three", "<label>Name</label>", "<button>Press</button>",
        "<iframe src=\"x\"><p>frame</p></iframe>", "<math><mi>x</mi></math>", "<p lang=\"en\">",
    };
    static const char* const kWords[] = {"The house", " is big", " and ", "small", "\n", "  ", "Tea.", " A ",
                                         "word", ", then", " more.", "\t", "caf\xC3\xA9", "na\xC3\xAFve"};
    std::uint32_t seed = 20240611;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    int rebuilt = 0, pages = 0;
    for (int i = 0; i < 240; ++i) {
        std::string page = next(4) == 0 ? "" : "<html><body>";
        const std::uint32_t length = 10 + next(50);
        for (std::uint32_t k = 0; k < length; ++k) {
            page += next(3) == 0 ? kWords[next(std::size(kWords))] : kPieces[next(std::size(kPieces))];
        }
        if (next(3) != 0) page += "</body></html>";
        if (next(5) == 0) page.resize(next(static_cast<std::uint32_t>(page.size())) + 1);
        SCOPED_TRACE(page);
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(mdfconv::DetectSourceFormat(page, "html"), page, doc), MDF_OK);
        ++pages;
        if (doc.packageFormat != mdfconv::PackageFormat::Html) {
            ++rebuilt;
            // Never in silence.
            EXPECT_NE(doc.simplified & mdfconv::kSimplifiedPage, 0);
            continue;
        }
        ChecksOfTheWriteBack(page, convtest::Capitalise);
        ChecksOfTheWriteBack(page, Reordered);
        // Through a project's MDF and judged by the tests' own reading of
        // pages, an export with nothing translated is the page.
        EXPECT_EQ(convtest::CheckWriteBack(FileFormat::Html, page).untranslated, "");
    }
    EXPECT_EQ(pages, 240);
    EXPECT_EQ(rebuilt, 0);
}

}  // namespace
