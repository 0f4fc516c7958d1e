// Web pages written back into the page itself: the translation stands where
// the text stood, and every byte that is not translated text (markup,
// scripts, style sheets, forms, comments, references and blanks as the
// author wrote them) stays as it was.
#include "platform/convert/Detect.h"
#include "platform/convert/HtmlPage.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/tests/ConvertTestSupport.h"
#include "platform/convert/tests/KnownFailures.h"
#include "platform/convert/tests/PageCounts.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using convtest::Count;
using convtest::Counts;
using convtest::Masked;
using mdfconv::Document;
using mdfconv::FileFormat;
using mdfconv::Paragraph;
using TextRun = mdfconv::Run;
using mdfconv::RunKind;

std::string Fixture(const char* name) {
    std::ifstream file(std::string(QZ_SOURCE_DIR) + "/platform/convert/tests/data/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Reads a page, carries it through MDF as a project does (naming the
// language of the text written), changes it and writes it as a page again.
std::string RoundTrip(const std::string& page, void (*change)(Document&), const char* language = "es") {
    Document doc;
    EXPECT_EQ(mdfconv::ReadDocument(FileFormat::Html, page, doc), MDF_OK);
    EXPECT_EQ(doc.packageFormat, mdfconv::PackageFormat::Html);
    if (change) change(doc);
    doc.language = language;
    Document back;
    EXPECT_EQ(mdfconv::ReadMdf(mdfconv::WriteMdf(doc), back), MDF_OK);
    std::string out;
    EXPECT_EQ(mdfconv::WriteDocument(FileFormat::Html, back, out), MDF_OK);
    return out;
}

TEST(HtmlWriteBack, AnUnchangedPageComesBackByteForByte) {
    const std::string page = Fixture("travel-page.html");
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(RoundTrip(page, nullptr, ""), page);
    // Naming the language changes the html element's lang alone.
    std::string spanish = page;
    spanish.replace(spanish.find("lang=\"en\">"), 10, "lang=\"es\">");
    EXPECT_EQ(RoundTrip(page, nullptr, "es"), spanish);
}

TEST(HtmlWriteBack, EveryByteOutsideTheTranslatedTextStaysAsItWas) {
    const std::string page = Fixture("travel-page.html");
    const std::string out = RoundTrip(page, convtest::Capitalise);
    EXPECT_EQ(Masked(out), Masked(page));
    const Counts before = Count(page);
    EXPECT_EQ(Count(out), before);
    EXPECT_EQ(before.working, before.inPageLinks);
    EXPECT_EQ(before.scripts, 3);
    EXPECT_EQ(before.inputs, 10);

    const struct {
        const char* wanted;
    } cases[] = {
        {"<html lang=\"es\">"},
        {"<title>BOOK A TRAIN JOURNEY</title>"},
        {"alt=\"THE RAILWAY COMPANY LOGO\" title=\"HOME PAGE\""},
        {"placeholder=\"DEPARTURE STATION\" required>"},
        {"<input type=\"submit\" value=\"SEARCH TRAINS\">"},
        {"<button type=\"reset\" title=\"CLEAR THE FORM\">START AGAIN</button>"},
        {"CHOOSE THE <strong>DEPARTURE STATION</strong> AND THE DATE"},
        {"<li><a href=\"#booking\">BOOKING A SEAT</a></li>"},
        {"<h2 id=\"faq\"><a name=\"questions\"></a>COMMON QUESTIONS</h2>"},
        {"VALID FOR THE WHOLE DAY &amp; THE RETURN TRIP."},
        {"<p><a href=\"#top\">BACK TO THE TOP</a> &middot; <a href=\"#contents\">CONTENTS</a></p>"},
        // Another language's words and preformatted text, as written.
        {"<a href=\"/de/\" hreflang=\"de\" lang=\"de\">de</a> |\n     <a href=\"/en/\" hreflang=\"en\" lang=\"en\">en</a>"},
        {"<pre>\n$ <b>gzip</b> -d tickets.gz\n$   lpr -P office   tickets.pdf\n</pre>"},
        {"<!-- Site header: kept as it is -->"},
    };
    for (const auto& c : cases) EXPECT_NE(out.find(c.wanted), std::string::npos) << c.wanted << "\n" << out;
}

// A link whose words the translation parts comes back once, around the
// words between its parts; a run of a format the place never had gets
// markup of its own.
TEST(HtmlWriteBack, ALinkWhoseWordsMoveIsOneLink) {
    const std::string page =
        "<html><body><p>Read the <a href=\"#faq\" class=\"more\">frequently asked questions</a> first.</p>"
        "<p id=\"faq\">Answers.</p></body></html>";
    const std::string out = RoundTrip(page, [](Document& doc) {
        Paragraph& p = doc.paragraphs.front();
        mdfconv::Format link = p.runs[1].format;
        mdfconv::Format plain = p.runs[0].format;
        mdfconv::Format bold = plain;
        bold.bold = true;
        p.runs = {mdfconv::Run{plain, "Lea "}, mdfconv::Run{link, "las preguntas"}, mdfconv::Run{plain, " frecuentes "},
                  mdfconv::Run{link, "primero"}, mdfconv::Run{bold, " ya"}, mdfconv::Run{plain, "."}};
    });
    EXPECT_NE(out.find("<p>Lea <a href=\"#faq\" class=\"more\">las preguntas frecuentes primero</a><b> ya</b>.</p>"),
              std::string::npos)
        << out;
}

// Two links to one address are two links again, each with its own markup,
// in the order the translation gives their words.
TEST(HtmlWriteBack, TwoLinksToOneAddressStayTwo) {
    const std::string page =
        "<html><body><p>Mail <a href=\"mailto:a@b.org\" class=\"uri\">a@b.org</a> or write to "
        "<a href=\"mailto:a@b.org\">the list</a>.</p></body></html>";
    const std::string out = RoundTrip(page, [](Document& doc) {
        mdfconv::Format plain, mail;
        mail.link = "mailto:a@b.org";
        doc.paragraphs[0].runs = {mdfconv::Run{plain, "Escriba a "}, mdfconv::Run{mail, "a@b.org"},
                                  mdfconv::Run{plain, " o a "}, mdfconv::Run{mail, "la lista"}, mdfconv::Run{plain, "."}};
    }, "");
    EXPECT_EQ(out,
              "<html><body><p>Escriba a <a href=\"mailto:a@b.org\" class=\"uri\">a@b.org</a> o a "
              "<a href=\"mailto:a@b.org\">la lista</a>.</p></body></html>");
}

// What the project deleted, split or added is what the page shows: a
// deleted paragraph's place keeps no markup around words it no longer has.
TEST(HtmlWriteBack, ParagraphsTheProjectDeletedSplitOrAdded) {
    const std::string page =
        "<html><body>\n<p>First <b>one</b>.</p>\n<p>Second <i>one</i>.</p>\n<p>Third.</p>\n</body></html>";
    const std::string out = RoundTrip(page, [](Document& doc) {
        doc.paragraphs.erase(doc.paragraphs.begin() + 1);  // the second deleted
        Paragraph added;
        added.Append(doc.paragraphs[1].runs[0].format, "Added.");
        doc.paragraphs.push_back(added);                   // after the third
    });
    EXPECT_EQ(out, "<html lang=\"es\"><body>\n<p>First <b>one</b>.</p>\n<p></p>\n<p>Third.<br>Added.</p>\n</body></html>");
}

// The page's bytes as the reader walks them: a page in UTF-16 or a set of
// shifting states as its text in UTF-8, any other as it is.
std::string Walked(const std::string& page) { return std::string(mdfconv::PageSource(page).Walked()); }

// Latin-1 text in UTF-16.
std::string Utf16(std::string_view latin1, bool littleEndian) {
    std::string out;
    for (char c : latin1) {
        out += littleEndian ? c : '\0';
        out += littleEndian ? '\0' : c;
    }
    return out;
}

// Which pages come back whole, how their text is read, and in which
// character set the translation is written into them.
TEST(HtmlWriteBack, PagesInTheirOwnCharacterSet) {
    const std::string zwsp = "&#x200B;";
    const struct {
        const char* name;
        std::string page;
        std::string read;        // the first paragraph's text
        bool whole;
        std::string translated;  // what "Caf\xE9 <x> " and a zero-width space become
    } cases[] = {
        {"UTF-8", "<html><body><p>Tea.</p></body></html>", "Tea.", true, "<p>Caf\xC3\xA9 &lt;x&gt; \xE2\x80\x8B</p>"},
        {"Windows-1252", "<html><body><p>T\xE9.</p></body></html>", "T\xE9.", true,
         "<p>Caf\xE9 &lt;x&gt; " + zwsp + "</p>"},
        {"CR-LF", "<html>\r\n<body>\r\n<p>Tea\r\nfor two.</p>\r\n</body></html>\r\n", "Tea for two.", true,
         "<p>Caf\xC3\xA9 &lt;x&gt; \xE2\x80\x8B</p>"},
        {"ISO-8859-2", "<html><head><meta charset=\"iso-8859-2\"></head><body><p>\xBF\xF3\xB3w.</p></body></html>",
         "\x81" "17C;\xF3\x81" "142;w.", true, "<p>Caf\xE9 &lt;x&gt; " + zwsp + "</p>"},
        {"Shift_JIS", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
                      "</head><body><p>\x82\xA0.</p></body></html>",
         "\x81" "3042;.", true, "<p>Caf&#xE9; &lt;x&gt; " + zwsp + "</p>"},
        {"declared UTF-8, written in Windows-1252",
         "<html><head><meta charset=\"utf-8\"></head><body><p>\x80 5, na\xEFve.</p></body></html>",
         "\x80 5, na\xEFve.", true, "<p>Caf\xE9 &lt;x&gt; " + zwsp + "</p>"},
        {"a set the system does not know", "<html><head><meta charset=\"x-unheard-of\"></head><body><p>Tea.</p>",
         "Tea.", true, "<p>Caf&#xE9; &lt;x&gt; " + zwsp + "</p>"},
        {"UTF-16 with a byte-order mark", "\xFF\xFE" + Utf16("<html><body><p>Tea.</p></body></html>", true), "Tea.",
         true, Utf16("<p>Caf\xE9 &lt;x&gt; ", true) + "\x0B\x20" + Utf16("</p>", true)},
        {"UTF-16 without one", Utf16("<html><body><p>Tea.</p></body></html>", false), "Tea.", true,
         Utf16("<p>Caf\xE9 &lt;x&gt; ", false) + "\x20\x0B" + Utf16("</p>", false)},
        {"ISO-2022-JP", "<html><head><meta charset=\"iso-2022-jp\"></head><body><p>\x1B$B$\"\x1B(B.</p></body></html>",
         "\x81" "3042;.", true, "<p>Caf&#xE9; &lt;x&gt; " + zwsp + "</p>"},
        // A shift that changes nothing, which the set's writing leaves out:
        // the page cannot be written back byte for byte.
        {"ISO-2022-JP not as the system writes it",
         "<html><head><meta charset=\"iso-2022-jp\"></head><body><p>\x1B(BTea.</p></body></html>", "Tea.", false,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(mdfconv::DetectSourceFormat(c.page, "html"), c.page, doc), MDF_OK);
        ASSERT_FALSE(doc.paragraphs.empty());
        EXPECT_EQ(doc.paragraphs.front().Text(), c.read);
        EXPECT_EQ(doc.packageFormat == mdfconv::PackageFormat::Html, c.whole);
        // Said when the page is opened.
        EXPECT_EQ((doc.simplified & mdfconv::kSimplifiedPage) != 0, !c.whole);
        if (!c.whole) continue;
        Paragraph& p = doc.paragraphs.front();
        // A character without a Windows-1252 code rides as its escape.
        std::string zeroWidth;
        mdfconv::AppendTextChar(zeroWidth, 0x200B);
        p.runs = {mdfconv::Run{p.runs[0].format, "Caf\xE9 <x> " + zeroWidth}};
        std::string out;
        ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Html, doc, out), MDF_OK);
        EXPECT_NE(out.find(c.translated), std::string::npos) << out;
        EXPECT_EQ(Masked(Walked(out)), Masked(Walked(c.page)));
        // With nothing translated, the page itself.
        Document again;
        ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Html, c.page, again), MDF_OK);
        ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Html, again, out), MDF_OK);
        EXPECT_EQ(out, c.page);
    }
}

// Pages as browsers forgive them (tests/data/broken-markup): each is kept
// whole, written back with every paragraph's runs in the other order and a
// word added to each, and nothing outside the text changes (unless the
// table of known failures says the page's text is not yet where a browser
// finds it).
TEST(HtmlWriteBack, PagesWithBrokenMarkup) {
    const std::string folder = std::string(QZ_SOURCE_DIR) + "/platform/convert/tests/data/broken-markup";
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = "platform/convert/tests/data/broken-markup/" + entry.path().filename().string();
        SCOPED_TRACE(name);
        ++pages;
        const std::string page = Fixture(("broken-markup/" + entry.path().filename().string()).c_str());
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Html, page, doc), MDF_OK);
        ASSERT_EQ(doc.packageFormat, mdfconv::PackageFormat::Html) << "the page is rebuilt from its text";
        for (Paragraph& p : doc.paragraphs) {
            std::reverse(p.runs.begin(), p.runs.end());
            for (TextRun& r : p.runs) {
                if (r.kind == RunKind::Text && r.format.item == 0) r.text += " x";
            }
        }
        std::string out;
        ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Html, doc, out), MDF_OK);
        if (!convtest::KnownToFail(name, convtest::Property::Translated)) {
            EXPECT_EQ(Masked(out), Masked(page)) << out;
        }
    }
    EXPECT_EQ(pages, 12);
}

// Saved in another format, a page is rebuilt from its text as before,
// without the title and attribute texts that only the page has a place for.
TEST(HtmlWriteBack, OtherFormatsLeaveOutWhatOnlyThePageHolds) {
    Document doc;
    ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Html, Fixture("travel-page.html"), doc), MDF_OK);
    for (const FileFormat format : {FileFormat::Text, FileFormat::Rtf, FileFormat::Docx}) {
        std::string out;
        ASSERT_EQ(mdfconv::WriteDocument(format, doc, out), MDF_OK);
        Document back;
        ASSERT_EQ(mdfconv::ReadDocument(format, out, back), MDF_OK);
        std::string all;
        for (const Paragraph& p : back.paragraphs) all += p.Text() + "\n";
        EXPECT_NE(all.find("Trains leave every hour"), std::string::npos) << all;
        EXPECT_EQ(all.find("Departure station"), std::string::npos) << all;
        EXPECT_EQ(all.find("Clear the form"), std::string::npos) << all;
    }
}

}  // namespace
namespace {

// An address whose text the page formats inside (a bold or italic part)
// goes through translation as one word: it comes back one link, with its
// text whole and the elements inside around their own part of it again.
TEST(HtmlWriteBack, AddressesFormattedInsideComeBackWhole) {
    const std::string page =
        "<html><body><p>The archive is at\n<a href=\"https://lists.debian.org/debian-user/\">"
        "https://lists.debian.org/<strong>debian-user</strong>/</a>,\nits address is "
        "<a href=\"mailto:debian-user@lists.debian.org\">debian-user@<em>lists</em>.debian.org</a>.</p></body></html>";
    const std::string out = RoundTrip(page, [](Document& doc) {
        mdfconv::Format plain, archive, mail;
        archive.link = "https://lists.debian.org/debian-user/";
        mail.link = "mailto:debian-user@lists.debian.org";
        doc.paragraphs[0].runs = {
            mdfconv::Run{plain, "El archivo est\xE1 en "}, mdfconv::Run{archive, "https://lists.debian.org/debian-user/"},
            mdfconv::Run{plain, ", su direcci\xF3n es "}, mdfconv::Run{mail, "debian-user@lists.debian.org"},
            mdfconv::Run{plain, "."}};
    }, "");
    EXPECT_EQ(out,
              "<html><body><p>El archivo est\xC3\xA1 en <a href=\"https://lists.debian.org/debian-user/\">"
              "https://lists.debian.org/<strong>debian-user</strong>/</a>, su direcci\xC3\xB3n es "
              "<a href=\"mailto:debian-user@lists.debian.org\">debian-user@<em>lists</em>.debian.org</a>."
              "</p></body></html>");
}

}  // namespace
namespace {

// A translation of a paragraph read from a page: each piece takes the
// format of an original run (and so the innermost element that run stood
// in), by its index, with a text of its own; a kept element's run is
// taken as it is.
struct Piece {
    std::size_t run;
    const char* text;
};

std::vector<TextRun> Translated(const Paragraph& original, const std::vector<Piece>& pieces) {
    std::vector<TextRun> runs;
    for (const Piece& piece : pieces) {
        TextRun r = original.runs.at(piece.run);
        if (r.kind == RunKind::Text) r.text = piece.text;
        runs.push_back(r);
    }
    return runs;
}

// Each inline element of a paragraph (a link, a date, a coloured span, a
// highlight, an emphasis inside another, an empty anchor, a line break, a
// variable inside code, a permalink) comes back once, around the
// translation of its own words, however the translation orders them: none
// empty, none inside another where the page had it outside, and a look
// never spreading onto the next word.
TEST(HtmlWriteBack, EachElementComesBackAroundItsOwnWords) {
    const struct {
        const char* what;
        const char* paragraph;  // of the page's body
        std::vector<Piece> translation;
        const char* written;
    } cases[] = {
        {"a word moved out of its link", "<p>Read the <a href=\"/r\">new rules</a> first.</p>",
         {{0, "Lea las reglas "}, {1, "nuevas"}, {2, " primero."}},
         "<p>Lea las reglas <a href=\"/r\">nuevas</a> primero.</p>"},
        {"two links swapped", "<p>The <a href=\"/a\">first</a> and the <a href=\"/b\">second</a>.</p>",
         {{0, "La "}, {3, "segunda"}, {2, " y la "}, {1, "primera"}, {4, "."}},
         "<p>La <a href=\"/b\">segunda</a> y la <a href=\"/a\">primera</a>.</p>"},
        {"a menu of adjacent links whose words interleave",
         "<p><a href=\"/l\">Latest news</a> <a href=\"/s\">Society</a> <a href=\"/p\">Politics</a></p>",
         {{0, "Noticias"}, {1, " "}, {2, "Sociedad"}, {1, " "}, {0, "\xFAltimas"}, {3, " "}, {4, "Pol\xEDtica"}},
         "<p><a href=\"/l\">Noticias \xC3\xBAltimas</a> <a href=\"/s\">Sociedad</a> <a href=\"/p\">Pol\xC3\xADtica</a></p>"},
        {"a date moved with its words", "<p>Published <time datetime=\"2024-05-01\">1 May 2024</time> by Ann.</p>",
         {{0, "Publicado por Ann el "}, {1, "1 de mayo de 2024"}, {2, "."}},
         "<p>Publicado por Ann el <time datetime=\"2024-05-01\">1 de mayo de 2024</time>.</p>"},
        {"a red and a blue span swapped",
         "<p>The <span style=\"color:red\">red</span> and the <span style=\"color:blue\">blue</span> car.</p>",
         {{0, "El coche "}, {3, "azul"}, {2, " y el "}, {1, "rojo"}, {4, "."}},
         "<p>El coche <span style=\"color:blue\">azul</span> y el <span style=\"color:red\">rojo</span>.</p>"},
        {"a highlight with a blank after its word", "<p>The <mark>yellow</mark> car is fast.</p>",
         {{0, "El coche "}, {1, "amarillo "}, {2, "es r\xE1pido."}},
         "<p>El coche <mark>amarillo</mark> es r\xC3\xA1pido.</p>"},
        {"an emphasis inside another", "<p>A <em>very <strong>strong</strong> point</em>.</p>",
         {{0, "Un "}, {3, "punto "}, {1, "muy "}, {2, "fuerte"}, {4, "."}},
         "<p>Un <em>punto muy <strong>fuerte</strong></em>.</p>"},
        {"an empty anchor among the words", "<p>A nice <a id=\"park\"></a>park here.</p>",
         {{0, "Un parque "}, {1, ""}, {2, "bonito aqu\xED."}},
         "<p>Un parque <a id=\"park\"></a>bonito aqu\xC3\xAD.</p>"},
        {"a line break where the translation breaks its lines", "<p>First line<br>\nsecond line.</p>",
         {{0, "Segunda l\xEDnea.\nPrimera l\xEDnea"}}, "<p>Segunda l\xC3\xADnea.<br>\nPrimera l\xC3\xADnea</p>"},
        {"a variable of an option the translation keeps whole",
         "<p>Use <code>--output=<var>file</var></code> now.</p>",
         {{0, "Use "}, {1, "--output=file"}, {3, " ahora."}},
         "<p>Use <code>--output=<var>file</var></code> ahora.</p>"},
        {"a permalink that ends its heading", "<h1>User guide<a class=\"headerlink\" href=\"#g\">\xC2\xB6</a></h1>",
         {{1, "\xB6"}, {0, " Gu\xED" "a del usuario"}},
         "<h1>Gu\xC3\xAD" "a del usuario<a class=\"headerlink\" href=\"#g\">\xC2\xB6</a></h1>"},
        {"an end tag that closes nothing, where it stood among the words", "<p>Tea.</dy>for two</p>",
         {{0, "T\xE9."}, {1, ""}, {2, "para dos"}}, "<p>T\xC3\xA9.</dy>para dos</p>"},
        {"an end tag that closes nothing, with the words around it swapped", "<p>Tea.</dy>for two</p>",
         {{2, "Para dos"}, {1, ""}, {0, " t\xE9."}}, "<p>Para dos</dy> t\xC3\xA9.</p>"},
        {"an empty end tag, where it stood among the words", "<p>Tea.</>for two</p>",
         {{0, "T\xE9."}, {1, ""}, {2, "para dos"}}, "<p>T\xC3\xA9.</>para dos</p>"},
        {"an empty end tag, with the words around it swapped", "<p>Tea.</>for two</p>",
         {{2, "Para dos"}, {1, ""}, {0, " t\xE9."}}, "<p>Para dos</> t\xC3\xA9.</p>"},
        {"an empty end tag between a stray end tag and a comment", "<p>Tea</dy></><!-- c -->for two</p>",
         {{4, "Para dos"}, {3, ""}, {2, ""}, {1, ""}, {0, " t\xE9"}},
         "<p>Para dos<!-- c --></></dy> t\xC3\xA9</p>"},
        {"an emphasis the paragraph's end closes, its words last", "<p>Tea <b>for two</p>",
         {{0, "T\xE9 "}, {1, "para dos"}}, "<p>T\xC3\xA9 <b>para dos</p>"},
        {"an emphasis the paragraph's end closes, its words first", "<p>Tea <b>for two</p>",
         {{1, "Para dos"}, {0, " t\xE9"}}, "<p><b>Para dos</b> t\xC3\xA9</p>"},
        {"an end tag that closes nothing inside a link", "<p>See <a href=\"/x\">the</i> page</a> now.</p>",
         {{0, "Vea "}, {1, "la"}, {2, ""}, {3, " p\xE1gina"}, {4, " ahora."}},
         "<p>Vea <a href=\"/x\">la</i> p\xC3\xA1gina</a> ahora.</p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string page = std::string("<html><body>") + c.paragraph + "</body></html>";
        Document doc;
        ASSERT_EQ(mdfconv::ReadDocument(FileFormat::Html, page, doc), MDF_OK);
        ASSERT_FALSE(doc.paragraphs.empty());
        Paragraph& p = doc.paragraphs.front();
        p.runs = Translated(p, c.translation);
        Document back;
        ASSERT_EQ(mdfconv::ReadMdf(mdfconv::WriteMdf(doc), back), MDF_OK);
        std::string out;
        mdfconv::WriteBackReport report;
        ASSERT_EQ(mdfconv::WriteDocument(FileFormat::Html, back, out, report), MDF_OK);
        EXPECT_EQ(out, std::string("<html><body>") + c.written + "</body></html>");
    }
}

// A translation that changes only the letter case of the text writes the
// page's markup byte for byte: no element added empty, none moved, none
// around only a blank left out.
TEST(HtmlWriteBack, ALetterCaseChangeKeepsTheMarkupByteForByte) {
    const char* const paragraphs[] = {
        "<p><a href=\"/de/\">Deutsch</a> <span class=\"sep\">|</span> <a href=\"/en/\">English</a></p>",
        "<p>Give <code><var>file</var></code> or <code>--out=<var>file</var></code> here.</p>",
        "<p>Col1<span style=\"white-space:pre\">\t</span>Col2<i><br>next line</i></p>",
        "<p>A <em>very <strong>strong</strong> point</em>, <a id=\"here\"></a>an anchor and "
        "<span class=\"x\"></span>a span.</p>",
        "<h2 id=\"g\">Guide<a class=\"headerlink\" href=\"#g\">\xC2\xB6</a></h2>",
        "<p><b>Bold</b><i>italic</i> and <a href=\"/x\"><b>bold link</b> text</a>.</p>",
        "<p>Tea.</dy>for two and </b> more <a href=\"/t\">tea</span> here</a></p>",
        "<div>One</p>two<p>three</div> four</p>",
        "<p>Text</body> more</html> text</p>",
        "<p>An <a id=\"x\"></a> anchor and <span></span> a span</p>",
        "<p>A <!-- note --> comment</p>",
        "<p>Tea.</>for two</> and</>tea</p>",
        "<p>Tea for two<u>\n</p>",
        "<p>Tea <b>for</b> two<span class=\"x\">\r</p><p>More tea<l>\n",
        "<p>Tea <b>for two</p><p>A <i>cup <b>of tea </p>",
        "<p>Tea <b>for</dy> two</p> <!-- c --> </body>",
        // An element begun after some words that a form field inside it
        // ends the paragraph in: its start tag stays between the words it
        // stood between, and in the paragraph after the field its end tag.
        "<p>Tea <b>for <input value=x> two</b></p>",
        "<p>Tea <b>for <select><option>x</select> two</b></p>",
        "<p>Tea <i>for <b>two <input value=x> and</b> tea</i></p>",
        // Start tags that make no element among the words: kept where they
        // stand.
        "<p>Tea for<body class=x> two</p>",
        "<p>Tea <html>for <head>two</p>",
        // An element that a second of its kind closes, without an end tag
        // of its own, ends where that one begins.
        "<p>Tea <a href=\"x\">for <a href=\"y\">two</a> cups</p>",
        "<p>Tea <nobr>for <nobr>two</nobr> cups</p>",
        // An element begun after the last words, holding only blanks to the
        // paragraph's end, after other markup: its start tag stays after it.
        "<p>Tea for two<i/><b>\n</p>",
        "<p>Tea for two<span> </span>\n<em>\n</p>",
        // Control characters alone between markup show nothing: they stay
        // where they stand, once.
        "<p>Tea <b>\x01</b> for two</p>",
        "<p>Tea <i>for</i>\x01<b>two</b> cups</p>",
        // An element left open inside another ends with that one's end tag:
        // its start tag stays, where it stood.
        "<p>Tea <span>for <b>two</span> cups</p>",
        "<p>Tea <span>for <i>two <b>cups</span> of</p>",
    };
    for (const char* paragraph : paragraphs) {
        SCOPED_TRACE(paragraph);
        const std::string page = std::string("<html><body>") + paragraph + "</body></html>";
        std::string expected = page;
        // The letters of the text in capitals (code as written), the markup
        // as it was.
        bool inTag = false;
        int code = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            char& c = expected[i];
            if (c == '<') {
                inTag = true;
                code += expected.compare(i, 6, "<code>") == 0 ? 1 : expected.compare(i, 7, "</code>") == 0 ? -1 : 0;
            } else if (c == '>') {
                inTag = false;
            } else if (!inTag && code == 0) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        EXPECT_EQ(RoundTrip(page, convtest::Capitalise, ""), expected);
    }
}

// A NUL in a tag's name is U+FFFD to browsers: the name is none they know
// ("link\xEF\xBF\xBD" is no link, "br\xEF\xBF\xBD" no line break), so the
// tag stands among the words and the words after it are read and written.
TEST(HtmlWriteBack, ANulInATagsNameMakesANameOfItsOwn) {
    const struct {
        std::string page;
        std::string written;
    } cases[] = {
        {std::string("<p>Tea <link\0>for two</p>", 25), std::string("<p>TEA <link\0>FOR TWO</p>", 25)},
        {std::string("<p>Tea <br\0>for two</p>", 23), std::string("<p>TEA <br\0>FOR TWO</p>", 23)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(RoundTrip(c.page, convtest::Capitalise, ""), c.written);
    }
}

// Words before the page's html tag begin its html element without it, and
// anything before a head tag its head, as browsers read them: the tag after
// them is no start of the page but markup among the words, which a letter
// case change leaves where it stands.
TEST(HtmlWriteBack, AnHtmlOrHeadTagAfterTheFirstWordsStaysAmongThem) {
    const struct {
        const char* page;
        const char* written;
    } cases[] = {
        {"Tea for<html> two", "TEA FOR<html> TWO"},
        {"Tea <html lang=\"en\"><p>for two</p></html>", "TEA <html lang=\"en\"><p>FOR TWO</p></html>"},
        {"  <!-- c --> <html><p>Tea for two", "  <!-- c --> <html><p>TEA FOR TWO"},
        {"Tea <head>for two", "TEA <head>FOR TWO"},
        {"<meta charset=utf-8><head><p>Tea for two", "<meta charset=utf-8><head><p>TEA FOR TWO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(RoundTrip(c.page, convtest::Capitalise, ""), c.written);
    }
}

}  // namespace
