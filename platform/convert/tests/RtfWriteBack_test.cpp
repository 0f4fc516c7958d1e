// An RTF file's translation written back into the file: a file in the style
// Word writes (tests/data/word-style.rtf: a header with a picture in a
// shape, a footer with a page number field, a heading, a link, a footnote,
// a text box, a two-level list numbered "1)" and "a)", a picture with its
// metafile copy, a coloured word, a Greek letter) comes back with every
// byte outside its text as it was, its text translated in every place it
// stands (text box, header, footer, note, link), its characters written as
// the file's code page and fallback count have them.
#include "platform/convert/Convert.h"
#include "platform/convert/Detect.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/RtfFormat.h"
#include "platform/convert/tests/ConvertTestSupport.h"
#include "platform/convert/tests/RtfWithoutText.h"
#include "platform/convert/tests/WriteBackProperties.h"

#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using convtest::Describe;
using mdfconv::Document;
using mdfconv::FileFormat;
using mdfconv::Paragraph;
using qztest::ScratchDir;

std::string Fixture() { return ScratchDir::Read(std::string(QZ_TEST_DATA_DIR) + "/word-style.rtf"); }

size_t Count(const std::string& s, const std::string& needle) {
    size_t n = 0;
    for (size_t at = s.find(needle); at != std::string::npos; at = s.find(needle, at + 1)) ++n;
    return n;
}

// A stand-in for a translation that changes every letter: lower case to
// upper case, "a" to a letter beyond ASCII; a character carried as its
// code ("\x81" "3B1;") stays one.
std::string Changed(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x81') {
            const size_t end = text.find(';', i);
            out += text.substr(i, end - i + 1);
            i = end;
            continue;
        }
        const char c = text[i];
        out += c == 'a' ? '\xC1' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

Document Translated(Document doc) {
    for (Paragraph& p : doc.paragraphs) {
        for (mdfconv::Run& r : p.runs) r.text = Changed(r.text);
    }
    return doc;
}

Document Read(const std::string& bytes) {
    Document doc;
    EXPECT_EQ(mdfconv::ReadDocument(FileFormat::Rtf, bytes, doc), MDF_OK);
    return doc;
}

std::string WrittenBack(const Document& doc, mdfconv::WriteBackReport* report = nullptr) {
    std::string out;
    mdfconv::WriteBackReport own;
    EXPECT_EQ(mdfconv::WriteDocument(FileFormat::Rtf, doc, out, report ? *report : own), MDF_OK);
    return out;
}

// The document with its first paragraph's runs replaced: a translation.
Document WithRuns(Document doc, const std::vector<std::pair<mdfconv::Format, std::string>>& runs) {
    doc.paragraphs[0].runs.clear();
    for (const auto& [format, text] : runs) doc.paragraphs[0].Append(format, text);
    return doc;
}

// Paragraph by paragraph: where it stands and its text.
std::vector<std::string> Places(const Document& doc) {
    std::vector<std::string> out;
    for (const Paragraph& p : doc.paragraphs) {
        out.push_back(p.anchor + " h" + std::to_string(p.heading) + " l" + std::to_string(p.list.level) + " n" +
                      std::to_string(p.note) + " p" + std::to_string(p.part) + ": " + p.Text());
    }
    return out;
}

TEST(RtfWriteBack, WordFileReadWithItsTextBoxHeaderAndList) {
    const Document doc = Read(Fixture());
    EXPECT_EQ(doc.packageFormat, mdfconv::PackageFormat::Rtf);
    EXPECT_EQ(doc.package, Fixture());
    // Nothing is kept as text only: a file of its own format keeps it all;
    // another format keeps the text box's text but neither box nor shape.
    EXPECT_EQ(doc.simplified, 0);
    EXPECT_EQ(doc.packageSimplified, mdfconv::kSimplifiedObjects | mdfconv::kSimplifiedDrawings);
    std::string all;
    for (const std::string& place : Places(doc)) all += place + "\n";
    EXPECT_EQ(all,
              "1 h0 l0 n0 p1: The garden club of Riverside\n"
              "2 h0 l0 n0 p2: Page 1\n"
              "3 h1 l0 n0 p0: The annual report\n"
              "5 h0 l0 n0 p0: Our members planted three hundred trees this year. Read the full report online.\n"
              "7 h0 l0 n0 p0: The club meets on Mondays.\n"
              "6 h0 l0 n0 p0: New members are always welcome.\n"
              "8 h0 l1 n0 p0: Plant the trees.\n"
              "9 h0 l2 n0 p0: Water them every week.\n"
              "10 h0 l2 n0 p0: Cut the grass.\n"
              "11 h0 l1 n0 p0: Count the birds.\n"
              "12 h0 l0 n0 p0:  Our oldest tree is an oak.\n"
              "13 h0 l0 n0 p0: The letter \x81" "3B1; stands for the first tree.\n"
              "4 h0 l0 n1 p0: Counted by the volunteers in May.\n");
}

// Every byte outside the text is the source's; the text of every place is
// the translation's, the places as they were; pictures, shapes, text boxes,
// list levels and numbering, links, headers and footers as many.
TEST(RtfWriteBack, TranslationWrittenIntoTheFile) {
    const std::string source = Fixture();
    const Document doc = Read(source);
    mdfconv::WriteBackReport report;
    const std::string out = WrittenBack(Translated(doc), &report);
    EXPECT_EQ(report.unplaced, 0);
    EXPECT_EQ(report.emptied, 0);

    EXPECT_EQ(convtest::RtfWithoutText(out), convtest::RtfWithoutText(source));
    const Document back = Read(out);
    std::vector<std::string> expected = Places(doc);
    for (std::string& place : expected) {
        const size_t colon = place.find(": ");
        place = place.substr(0, colon + 2) + Changed(place.substr(colon + 2));
    }
    EXPECT_EQ(Places(back), expected);
    EXPECT_EQ(Describe(back), Describe(Translated(doc)));

    for (const char* needle : {"\\pict", "\\shp{", "\\shptxt", "\\shprslt", "\\pngblip", "\\wmetafile8",
                               "{\\listtext", "\\ls1", "\\ilvl1", "\\'02\\'00);", "\\'02\\'01);", "{\\headerr",
                               "{\\footerr", "{\\footnote", "HYPERLINK", "PAGE"}) {
        SCOPED_TRACE(needle);
        EXPECT_EQ(Count(out, needle), Count(source, needle));
    }
    // The Greek letter by its number with the file's one fallback
    // character ("?" as \'3f); the accented capital in the file's code page.
    EXPECT_NE(out.find("\\u945\\'3f"), std::string::npos);
    EXPECT_NE(out.find("\\'c1"), std::string::npos);
    // Text boxes, header and footer, note and link translated in place.
    EXPECT_NE(out.find("NEW MEMBERS \\'c1RE \\'c1LW\\'c1YS WELCOME."), std::string::npos);
    EXPECT_NE(out.find("THE G\\'c1RDEN CLUB OF RIVERSIDE"), std::string::npos);
    // The red word's translation is red (its run's look), the words
    // around it are not.
    EXPECT_NE(out.find("\\cf2\\insrsid1 O\\'c1K}"), std::string::npos) << out;
    EXPECT_NE(out.find("\\insrsid1  OUR OLDEST TREE IS \\'c1N }"), std::string::npos) << out;
    EXPECT_NE(out.find("COUNTED BY THE VOLUNTEERS IN M\\'c1Y."), std::string::npos);
}

// The same file as LibreOffice writes it (word-style-lo.rtf: the Word-style
// file opened and saved as RTF by LibreOffice) comes back as whole: every
// byte outside the text, each place's translation, as many pictures,
// shapes, list labels and links; written back again, the same file.
TEST(RtfWriteBack, FilesOfBothWritersComeBackWhole) {
    for (const char* name : {"word-style.rtf", "word-style-lo.rtf"}) {
        SCOPED_TRACE(name);
        const std::string source = ScratchDir::Read(std::string(QZ_TEST_DATA_DIR) + "/" + name);
        const Document doc = Read(source);
        const std::string out = WrittenBack(Translated(doc));
        EXPECT_EQ(convtest::RtfWithoutText(out), convtest::RtfWithoutText(source));
        std::vector<std::string> expected = Places(doc);
        for (std::string& place : expected) {
            const size_t colon = place.find(": ");
            place = place.substr(0, colon + 2) + Changed(place.substr(colon + 2));
        }
        EXPECT_EQ(Places(Read(out)), expected);
        for (const char* needle : {"\\pict", "\\shp", "\\shptxt", "{\\listtext", "\\ilvl1", "HYPERLINK", "{\\header"})
            EXPECT_EQ(Count(out, needle), Count(source, needle)) << needle;
        EXPECT_EQ(WrittenBack(Read(out)), out);
    }
}

// Written back untranslated, the file reads as it did; written back again,
// it comes out the same.
TEST(RtfWriteBack, UntranslatedFileReadsAsItDid) {
    const std::string source = Fixture();
    const Document doc = Read(source);
    const std::string once = WrittenBack(doc);
    EXPECT_EQ(convtest::RtfWithoutText(once), convtest::RtfWithoutText(source));
    EXPECT_EQ(Describe(Read(once)), Describe(doc));
    EXPECT_EQ(Places(Read(once)), Places(doc));
    EXPECT_EQ(WrittenBack(Read(once)), once);
}

// What the project changed: a deleted paragraph's text is gone (the box it
// held stays), a paragraph added after another stands after it, one naming
// no place of the file is counted as not placed.
TEST(RtfWriteBack, DeletedAddedAndUnplacedParagraphs) {
    const std::string source = Fixture();
    Document doc = Read(source);
    const auto find = [&doc](const std::string& text) {
        for (size_t i = 0; i < doc.paragraphs.size(); ++i) {
            if (doc.paragraphs[i].Text() == text) return i;
        }
        ADD_FAILURE() << text;
        return size_t{0};
    };
    doc.paragraphs.erase(doc.paragraphs.begin() + static_cast<long>(find("The club meets on Mondays.")));
    Paragraph added;
    added.Append(convtest::Fmt(""), "A second heading line");
    doc.paragraphs.insert(doc.paragraphs.begin() + static_cast<long>(find("The annual report") + 1), added);
    Paragraph stranger;
    stranger.anchor = "999";
    stranger.Append(convtest::Fmt(""), "From another file");
    doc.paragraphs.push_back(stranger);

    mdfconv::WriteBackReport report;
    const std::string out = WrittenBack(doc, &report);
    EXPECT_EQ(report.unplaced, 1);
    EXPECT_EQ(report.emptied, 1);
    std::vector<std::string> texts;
    for (const Paragraph& p : Read(out).paragraphs) texts.push_back(p.Text());
    const std::vector<std::string> expected = {
        "The garden club of Riverside",
        "Page 1",
        "The annual report",
        "A second heading line",
        "Our members planted three hundred trees this year. Read the full report online.",
        "",
        "New members are always welcome.",
        "Plant the trees.",
        "Water them every week.",
        "Cut the grass.",
        "Count the birds.",
        " Our oldest tree is an oak.",
        "The letter \x81" "3B1; stands for the first tree.",
        "Counted by the volunteers in May.",
    };
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(Count(out, "\\shptxt"), 1u);
    EXPECT_EQ(out.find("From another file"), std::string::npos);
}

// Characters as the file's code page and fallback count have them: in a
// file of another code page than 1252 every character beyond ASCII by its
// number; as many fallback characters as \uc asks, a blank after the
// number without one; a character beyond U+FFFF as its two halves.
TEST(RtfWriteBack, CharactersInTheFilesCodePageAndFallbackCount) {
    struct Case {
        const char* what;
        const char* source;
        const char* text;      // the translation of the paragraph's one run
        const char* expected;  // in the file written
    } const cases[] = {
        {"Windows-1252", "{\\rtf1\\ansi\\ansicpg1252\\uc1 old\\par}", "d\xE9j\xE0 \x81" "3B1;",
         "d\\'e9j\\'e0 \\u945\\'3f"},
        {"another code page", "{\\rtf1\\ansi\\ansicpg1251\\uc1 old\\par}", "d\xE9j\xE0", "d\\u233\\'3fj\\u224\\'3f"},
        {"the Mac's code page", "{\\rtf1\\mac old\\par}", "d\xE9j\xE0", "d\\u233\\'3fj\\u224\\'3f"},
        {"the PC's code page", "{\\rtf1\\pc old\\par}", "d\xE9j\xE0", "d\\u233\\'3fj\\u224\\'3f"},
        {"two fallback characters", "{\\rtf1\\ansi\\uc2 old\\par}", "\x81" "3B1;x", "\\u945\\'3f\\'3fx"},
        {"no fallback", "{\\rtf1\\ansi{\\uc0 old}\\par}", "\x81" "3B1;1", "\\u945 1"},
        {"beyond U+FFFF", "{\\rtf1\\ansi\\uc1 old\\par}", "\x81" "1F600;", "\\u-10179\\'3f\\u-8704\\'3f"},
        {"markup characters", "{\\rtf1\\ansi old\\par}", "a{b}\\c\td", "a\\{b\\}\\\\c\\tab d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = Read(c.source);
        ASSERT_EQ(doc.paragraphs.size(), 1u);
        doc.paragraphs[0].runs.resize(1);
        doc.paragraphs[0].runs[0].text = c.text;
        const std::string out = WrittenBack(doc);
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
        EXPECT_EQ(out.find("old"), std::string::npos) << out;
        EXPECT_EQ(Read(out).paragraphs[0].Text(), c.text);
    }
}

// Links come back once each, around their translated text, in the order
// the translation gives them: a link put after the text that followed it
// moves there whole.
TEST(RtfWriteBack, LinksAroundTheirTextInTheTranslationsOrder) {
    const std::string source =
        "{\\rtf1 Read {\\field{\\*\\fldinst HYPERLINK \"https://a.example/\"}{\\fldrslt {\\ul first}}} and "
        "{\\field{\\*\\fldinst HYPERLINK \"https://b.example/\"}{\\fldrslt {\\ul second}}}.\\par}";
    Document doc = Read(source);
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    mdfconv::Format a = convtest::Fmt("u"), b = convtest::Fmt("u");
    a.link = "https://a.example/";
    b.link = "https://b.example/";
    struct Case {
        const char* what;
        std::vector<std::pair<mdfconv::Format, std::string>> runs;
        const char* expected;
    } const cases[] = {
        {"in order", {{{}, "Lea "}, {a, "primero"}, {{}, " y "}, {b, "segundo"}, {{}, "."}},
         "P:[]Lea [u ->https://a.example/]primero[] y [u ->https://b.example/]segundo[].\n"},
        {"the links swapped", {{{}, "Lea "}, {b, "segundo"}, {{}, " y "}, {a, "primero"}, {{}, "."}},
         "P:[]Lea [u ->https://b.example/]segundo[] y [u ->https://a.example/]primero[].\n"},
        {"a link last", {{b, "segundo"}, {{}, " tras "}, {a, "primero"}},
         "P:[u ->https://b.example/]segundo[] tras [u ->https://a.example/]primero\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = WrittenBack(WithRuns(doc, c.runs));
        EXPECT_EQ(Count(out, "HYPERLINK"), 2u) << out;
        Document back = Read(out);
        back.name.clear();
        EXPECT_EQ(Describe(back), std::string("name=\n") + c.expected) << out;
    }
}

// A kept file the reader cannot take is no file to write into: the save
// says so and writes nothing. Anchors of any form are taken without harm.
TEST(RtfWriteBack, DamagedFileAndAnyAnchor) {
    Document doc = Read("{\\rtf1 one\\par two\\par}");
    doc.package = "{\\rtf1 unclosed {";
    std::string out;
    mdfconv::WriteBackReport report;
    EXPECT_EQ(mdfconv::WriteDocument(FileFormat::Rtf, doc, out, report), MDF_PACKAGEUNUSABLE);
    EXPECT_TRUE(out.empty());

    // The second paragraph's anchor: naming no place it is not placed and
    // its place is emptied; none, or its place taken by the first, it goes
    // after the first.
    struct AnchorCase {
        const char* anchor;
        std::vector<std::string> texts;
        int unplaced;
    };
    const AnchorCase cases[] = {
        {"0", {"one", ""}, 1},          {"-1", {"one", ""}, 1},  {"3", {"one", ""}, 1},
        {"99999999999999999999", {"one", ""}, 1}, {"1x", {"one", ""}, 1}, {"#1", {"one", ""}, 1},
        {"", {"one", "two", ""}, 0},    {"1", {"one", "two", ""}, 0},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.anchor);
        Document other = Read("{\\rtf1 one\\par two\\par}");
        other.paragraphs[1].anchor = c.anchor;
        mdfconv::WriteBackReport anchors;
        std::vector<std::string> texts;
        for (const Paragraph& p : Read(WrittenBack(other, &anchors)).paragraphs) texts.push_back(p.Text());
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(anchors.unplaced, c.unplaced);
    }
}

// Through MDF, as a project keeps it: the file travels with the document,
// and a translation saved as RTF is written into it; saved as a web page
// the text box's text is there.
TEST(RtfWriteBack, ThroughMdfAndIntoAnotherFormat) {
    ScratchDir dir;
    const std::string source = Fixture();
    const std::string src = dir.Write("report.rtf", source);
    ASSERT_EQ(mdfconv::ConvertFile(src.c_str(), (dir / "report.mdf").c_str()), MDF_OK);
    Document mdf;
    ASSERT_EQ(mdfconv::ReadMdf(ScratchDir::Read(dir / "report.mdf"), mdf), MDF_OK);
    EXPECT_EQ(mdf.packageFormat, mdfconv::PackageFormat::Rtf);
    EXPECT_EQ(mdf.package, source);

    ASSERT_EQ(mdfconv::ConvertFile((dir / "report.mdf").c_str(), (dir / "out.rtf").c_str()), MDF_OK);
    const std::string out = ScratchDir::Read(dir / "out.rtf");
    EXPECT_EQ(convtest::RtfWithoutText(out), convtest::RtfWithoutText(source));
    EXPECT_EQ(Places(Read(out)), Places(Read(source)));

    ASSERT_EQ(mdfconv::ConvertFile((dir / "report.mdf").c_str(), (dir / "out.html").c_str()), MDF_OK);
    const std::string html = ScratchDir::Read(dir / "out.html");
    EXPECT_NE(html.find("New members are always welcome."), std::string::npos);
    EXPECT_NE(html.find("The garden club of Riverside"), std::string::npos);
}


// Every RTF file among the project's test data.
std::vector<std::string> RtfFixtures() {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const char* folder : {"platform/convert/tests/data", "engine/tests/data", "documents/tests/data",
                               "project/tests/data", "platform/convert/fuzz/inputs"}) {
        const fs::path root = fs::path(QZ_SOURCE_DIR) / folder;
        if (!fs::is_directory(root)) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
            if (e.is_regular_file() && e.path().extension() == ".rtf") files.push_back(e.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The two properties of a write-back, on every RTF file of the test data:
// nothing translated, the file comes back byte for byte, written back
// directly and after a trip through MDF as a project keeps it; every
// letter translated (every run's text changed), it differs from the
// original only in its text, and written back again it is the same file.
void ExpectBothProperties(const std::string& source) {
    const Document doc = Read(source);
    EXPECT_EQ(WrittenBack(doc), source);
    Document carried;
    ASSERT_EQ(mdfconv::ReadMdf(mdfconv::WriteMdf(doc), carried), MDF_OK);
    EXPECT_EQ(WrittenBack(carried), source);

    const std::string out = WrittenBack(Translated(doc));
    EXPECT_EQ(convtest::RtfWithoutText(out), convtest::RtfWithoutText(source));
    EXPECT_EQ(WrittenBack(Read(out)), out);
}

TEST(RtfWriteBack, EveryFixtureComesBackAsItCame) {
    const std::vector<std::string> files = RtfFixtures();
    ASSERT_GE(files.size(), 6u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        ExpectBothProperties(ScratchDir::Read(file));
    }
}

// Files fuzzing found whose write-back changed them outside their text: a
// control word ended by a character that is no text, control words in a
// \u's fallback (read as part of it), a group after \u that holds more
// than a fallback, a \u with nothing after it to fall back on, text after
// a \* (which names no word then) written with a control word first.
TEST(RtfWriteBack, OddFallbacksKeepEveryByteOutsideTheText) {
    const std::string files[] = {
        std::string("{\\rtf\\f\x1c" "bin}\\f{b{"),
        std::string("{\\rtf\x0b\\u\\b\x0b\\u\\f\x0bpc\x8b" "a}"),
        std::string("{\\rtf?endnherertf?\\u\\txe\x8b=}\x8a=}\0\x04\0\0\0\0\0\0", 38),
        std::string("{\\rtf[\\u{-\\\x8brtf}\xff\xff\xff\xff\xff\xff\xff\xff\x8brtf}\\u{pard"),
        std::string("{\\rtf\\u\\sn\0\xff\xff\xff\t'ai\t\t\\\0\0\0$}", 26),
        std::string("{\\rtf\x0b\\u0pc\x8b\x89\\fd\x0b" "c\x8b\\,pc\xff\t\t\t\t\t\\u\0\0\0\0}", 36),
        // Text right after \* whose translation begins with a control word,
        // a \* whose text after it goes (also with NULs and line ends
        // between them, which leave it pending).
        std::string("{\\rtf1\\pc \\*\\'82t\\'82\\fs20 x\\par}"),
        std::string("{\\rtfd\\*\\-\\d\xff\xff\xffo\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff}#{"),
        std::string("{\\rtfa*@\n\\\0\x02\0rtfa\\\nft\\*@\0\\rt;fa\\\nft\\*@\\\n\0a\0\\\n&t\0a\\r\0\\\nft\\*@}\0\0", 62),
        // A group of a \u's fallback whose braces stand in two words.
        std::string("{\\rtf\\\0\\}2\0\0\xfe\t\t\t\t\t\xb7\xff\xff\xac{f\x0b\\u\tf\t\\rtf\\u{-\\\x8brtf}\\tf}\\u{-:\x8brtf0u\t\xfd\t\t\t\t\0\0\0\xb7\xb7\xb7$},\xb7$\xff\\{}\\", 81),
        // Text on both sides of a field that shows nothing, in one run.
        std::string("{\\rtf\x0b{\\rtfendnh\\i\\f\x0b" "1c\x8b\\rtf\x0b{\\rtfe\\i\\{\\rtfu\\f\\\n{\\rtf\x0b" "f\x0b" "1c\x8b" "a}\x0b\0\0\0e\x0b{\\rtfendnh\\i\\f\x0b" "2c\x8b" "a.\x01\x1e\0\0\x0f" "fldinup\0\xa9\xa9\\fldinst\0\xa9\xa9UU\0}\0\0\0\0}ertf\x0b\\u\\f\x0b" "2c&\x8b" "a}endnh\\i\\h\\i\\f\x0b" "2c\x8b" "a}{\0\\e/refrtf", 168),
        // A character of number zero, which no document text (nor MDF) holds.
        std::string("{\\rtf1 a\\'00;b\\par}"),
        // A carriage return as a character of the text, a line end to the
        // document (and to MDF), in a run of its own and inside words.
        std::string("{\\rtf1 ab\\'0dcd\\par}"),
        std::string("{\\rtf1{\\b x}\\'0d\\'0d{\\i y}\\par}"),
    };
    for (const std::string& source : files) {
        SCOPED_TRACE(source);
        ExpectBothProperties(source);
    }
}

// A \u whose fallback stands apart from it (a control symbol of nothing,
// NULs between them): the fallback stays with its \u where the \u is kept
// as written, so that the \u does not take the translation's first
// character for its fallback, and goes where the \u is written anew with
// a fallback of its own, so that it does not read as text.
TEST(RtfWriteBack, AFallbackApartFromItsUnicodeGoesWithIt) {
    struct Case {
        const char* what;
        std::string source;
        const char* text;      // the translation of the paragraph's one run
        std::string expected;  // the paragraph as written
    } const cases[] = {
        {"the \\u kept, the words after it translated", "{\\rtf1\\ansi caf\\u233\\|?s old\\par}", "caf\xE9S OLD",
         "caf\\u233\\|?S OLD\\par}"},
        {"the \\u written anew, the words after it kept", "{\\rtf1\\ansi caf\\u233\\|?s old\\par}", "CAF\xE9s old",
         "CAF\\'e9\\|s old\\par}"},
        {"both written anew", "{\\rtf1\\ansi caf\\u233\\|?s old\\par}", "CAF\xE9S OLD", "CAF\\'e9\\|S OLD\\par}"},
        {"a fallback of two after NULs", std::string("{\\rtf1\\ansi\\uc2 x\\u945\0\0ab cd\\par}", 34),
         "x\x81" "3B1; CD", std::string("x\\u945\0\0ab CD\\par}", 18)},
        {"a control character for a fallback", "{\\rtf1\\ansi x\\u\\|\x1c" "a b\\par}", "x\x81" "FFFD;A B",
         "x\\u\\|\x1c" "A B\\par}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = Read(c.source);
        ASSERT_EQ(doc.paragraphs.size(), 1u);
        ASSERT_EQ(doc.paragraphs[0].runs.size(), 1u) << doc.paragraphs[0].Text();
        doc.paragraphs[0].runs[0].text = c.text;
        const std::string out = WrittenBack(doc);
        const std::string head = c.source.substr(0, c.source.find(' ') + 1);
        EXPECT_EQ(out, head + c.expected);
        EXPECT_EQ(Read(out).paragraphs[0].Text(), c.text);
        ExpectBothProperties(c.source);
    }
}

// Text right after a \* (which names no word then) whose translation
// begins with a \u: a character the code page has in one byte is written
// as that byte (\'hh), which names nothing, so that no group is added
// outside the text; one it lacks is kept from the \* by an empty group; a
// control symbol needs neither.
TEST(RtfWriteBack, TextAfterAStarNamesNoWord) {
    struct Case {
        const char* what;
        const char* source;
        const char* text;      // the translation of the paragraph's one run
        const char* expected;  // the paragraph as written, from the \*
    } const cases[] = {
        {"a character of the PC's code page", "{\\rtf1\\pc x\\*\\'ffold\\par}", "x\xA0OLD", "\\*\\'ffOLD\\par}"},
        {"no fallback", "{\\rtf1\\pc\\uc0 x\\*\\'ffold\\par}", "x\xA0OLD", "\\*\\'ffOLD\\par}"},
        {"two fallback characters", "{\\rtf1\\pc\\uc2 x\\*\\'ffold\\par}", "x\xA0OLD", "\\*\\'ffOLD\\par}"},
        {"a character the code page lacks", "{\\rtf1\\pc x\\*\\'ffold\\par}", "x\x80OLD",
         "\\*{}\\u8364\\'3fOLD\\par}"},
        {"a backslash", "{\\rtf1\\pc x\\*\\'ffold\\par}", "x\\OLD", "\\*\\\\OLD\\par}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = Read(c.source);
        ASSERT_EQ(doc.paragraphs.size(), 1u);
        ASSERT_EQ(doc.paragraphs[0].runs.size(), 1u);
        doc.paragraphs[0].runs[0].text = c.text;
        const std::string out = WrittenBack(doc);
        const std::string source = c.source;
        EXPECT_EQ(out, source.substr(0, source.find("\\*")) + c.expected);
        EXPECT_EQ(Read(out).paragraphs[0].Text(), c.text);
        ExpectBothProperties(source);
    }
}

// A field's instruction outside any field's group (a damaged file) is no
// field: the text after it is no field's shown text nor a link's, and its
// translation takes the places of the file's runs as any text does.
TEST(RtfWriteBack, AnInstructionOutsideAFieldMakesNoField) {
    const char* const files[] = {
        // Text before the instruction in its group, another look after it.
        "{\\rtf1{f\\fldinst} \\ab x\\par}",
        "{\\rtf1 a {\\fldinst HYPERLINK \"https://a.example/\"}{\\b b} c\\par}",
    };
    for (const char* source : files) {
        SCOPED_TRACE(source);
        const Document doc = Read(source);
        for (const Paragraph& p : doc.paragraphs)
            for (const mdfconv::Run& r : p.runs) {
                EXPECT_EQ(r.format.item, 0) << r.text;
                EXPECT_EQ(r.format.link, "") << r.text;
            }
        const convtest::WriteBackFindings found = convtest::CheckWriteBack(FileFormat::Rtf, source);
        EXPECT_EQ(found.untranslated, "");
        EXPECT_EQ(found.translated, "");
        ExpectBothProperties(source);
    }
}

// A translation that changes only the letters of each run (their case)
// takes the places of the file's runs: every byte but the letters is the
// original's, no group is written anew.
TEST(RtfWriteBack, RunsKeepTheirPlacesWhereOnlyTheirLettersChange) {
    const std::string source =
        "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\pard\\plain\\fs24 The {\\cf1 red} car is "
        "{\\highlight7 very} fast; {\\b\\cf1 bold red} and {\\field{\\*\\fldinst HYPERLINK \"https://a.example/\"}"
        "{\\fldrslt {\\ul a link}}}.\\par}";
    Document doc = Read(source);
    for (Paragraph& p : doc.paragraphs) {
        for (mdfconv::Run& r : p.runs) {
            for (char& c : r.text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    std::string expected = source;
    for (const char* word : {"The ", "red} car is ", "very} fast; ", "bold red} and ", "a link}}}."}) {
        const size_t at = expected.find(word);
        ASSERT_NE(at, std::string::npos) << word;
        for (size_t i = at; i < at + std::string(word).size(); ++i)
            expected[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(expected[i])));
    }
    EXPECT_EQ(WrittenBack(doc), expected);
}

// The written file is the source up to its paragraph's text, which
// begins after "\\fs24 ", and the paragraph as `expected` from there.
void ExpectWrittenFromSize(const std::string& source, const std::string& out, const std::string& expected) {
    const size_t at = out.find("\\fs24 ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.substr(at), expected);
    EXPECT_EQ(out.substr(0, at), source.substr(0, source.find("\\fs24 ")));
}

// Each translated run takes the place of the file's run of its look, in
// the translation's order; a run whose look has no place left is written
// where the translation puts it, in a group of its own only where its
// look differs from the one in force there; the blanks at the edge of a
// coloured or highlighted word stay outside it.
TEST(RtfWriteBack, EachLookAroundItsOwnWords) {
    const std::string source =
        "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\pard\\plain\\fs24 The {\\cf1 red} car is "
        "{\\highlight7 very} fast.\\par}";
    const Document doc = Read(source);
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    // The formats of the paragraph's plain text, red word and highlighted word.
    mdfconv::Format plain, red, lit;
    for (const mdfconv::Run& r : doc.paragraphs[0].runs) {
        if (r.text == "red") red = r.format;
        else if (r.text == "very") lit = r.format;
        else plain = r.format;
    }
    struct Case {
        const char* what;
        std::vector<std::pair<mdfconv::Format, std::string>> runs;
        const char* expected;  // the paragraph as written
        mdfconv::MergeReport merged = {};  // what the merger changed
    } const cases[] = {
        {"in the file's order",
         {{plain, "El coche "}, {red, "rojo"}, {plain, " es "}, {lit, "muy"}, {plain, " r\xE1pido."}},
         "\\fs24 El coche {\\cf1 rojo} es {\\highlight7 muy} r\\'e1pido.\\par}"},
        {"blanks given to the words' own look",
         {{plain, "El coche"}, {red, " rojo "}, {plain, "es"}, {lit, " muy "}, {plain, "r\xE1pido."}},
         "\\fs24 El coche {\\cf1 rojo} es {\\highlight7 muy} r\\'e1pido.\\par}"},
        // The red word's group, whose word went after the highlighted
        // one, goes with it: nothing empty is left where it stood.
        {"a look before the text that stood before it",
         {{lit, "Sehr"}, {plain, " schnell ist das "}, {red, "rote"}, {plain, " Auto."}},
         "\\fs24 {\\highlight7 Sehr} schnell ist das {\\cf1 rote} Auto.\\par}"},
        // The red word's look comes back once, around the words between
        // its two; the highlight, whose word the translation lost, goes
        // around the nearest word of no look.
        {"one look twice",
         {{plain, "The "}, {red, "red"}, {plain, " car, the "}, {red, "red"}, {plain, " car."}},
         "\\fs24 The {\\cf1 red car, the red} {\\highlight7 car}.\\par}", {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mdfconv::WriteBackReport report;
        const std::string out = WrittenBack(WithRuns(doc, c.runs), &report);
        ExpectWrittenFromSize(source, out, c.expected);
        EXPECT_EQ(report.pairs, c.merged);
        // Read again, each coloured or highlighted word stands alone in
        // its look, no blank at its edge.
        if (c.merged != mdfconv::MergeReport{}) continue;
        const Document back = Read(out);
        for (const mdfconv::Run& r : back.paragraphs[0].runs) {
            if (r.format.look == back.paragraphs[0].runs.back().format.look) continue;
            EXPECT_EQ(r.text.find(' '), std::string::npos) << r.text;
        }
    }
}

// A group of character formatting whose words the translation moved
// before earlier text goes, and so does the group around it that it
// leaves empty; a group the file had empty, one that holds something
// besides its text (a bookmark) and one the paragraph ends in stay.
TEST(RtfWriteBack, AGroupTheTranslationEmptiedGoes) {
    struct Case {
        const char* what;
        const char* source;
        // Each translated run: the text of the file's run whose format it
        // has, and its own text.
        std::vector<std::pair<std::string, std::string>> runs;
        const char* expected;
    } const cases[] = {
        {"a coloured word", "{\\rtf1 The {\\cf1 red} car is {\\b fast}.\\par}",
         {{"fast", "Schnell"}, {"The ", " ist das "}, {"red", "rote"}, {".", " Auto."}},
         "{\\rtf1 {\\b Schnell} ist das {\\cf1 rote} Auto.\\par}"},
        {"a group inside a group", "{\\rtf1 The {\\i {\\cf1 red}} car is {\\b fast}.\\par}",
         {{"fast", "Schnell"}, {"The ", " ist das "}, {"red", "rote"}, {".", " Auto."}},
         "{\\rtf1 {\\b Schnell} ist das {\\cf1\\i rote} Auto.\\par}"},
        {"a group the file had empty", "{\\rtf1 The {\\cf1 red}{\\i } car is {\\b fast}.\\par}",
         {{"fast", "Schnell"}, {"The ", " ist das "}, {"red", "rote"}, {".", " Auto."}},
         "{\\rtf1 {\\i }{\\b Schnell} ist das {\\cf1 rote} Auto.\\par}"},
        {"a group with a bookmark", "{\\rtf1 The {\\cf1 {\\*\\bkmkstart r}red} car is {\\b fast}.\\par}",
         {{"fast", "Schnell"}, {"The ", " ist das "}, {"red", "rote"}, {".", " Auto."}},
         "{\\rtf1 {\\cf1 {\\*\\bkmkstart r}}{\\b Schnell} ist das {\\cf1 rote} Auto.\\par}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Document doc = Read(c.source);
        ASSERT_EQ(doc.paragraphs.size(), 1u);
        std::vector<std::pair<mdfconv::Format, std::string>> runs;
        for (const auto& [of, text] : c.runs) {
            const auto& original = doc.paragraphs[0].runs;
            const auto run = std::find_if(original.begin(), original.end(), [&](const auto& r) { return r.text == of; });
            ASSERT_NE(run, original.end()) << of;
            runs.emplace_back(run->format, text);
        }
        const std::string out = WrittenBack(WithRuns(doc, runs));
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(Describe(Read(out)), Describe(WithRuns(doc, runs)));
    }
}

// The reader gives a paragraph's links and the stretches of its looks
// other than its own (the one most of its text outside links has) as pairs
// of codes, a look inside a link inside that link's; each run names the
// innermost pair around it. Blanks alone in a look of their own, and a
// paragraph of one look without links, have none.
TEST(RtfWriteBack, LinksAndLooksArePairs) {
    using mdfconv::PairKind;
    struct Case {
        const char* what;
        const char* source;
        std::vector<mdfconv::InlinePair> pairs;
        const char* looks;  // each run's text and pair
    } const cases[] = {
        {"one look", "{\\rtf1 Plain {\\b bold} text.\\par}", {}, "Plain :0 bold:0  text.:0 "},
        {"a colour twice",
         "{\\rtf1 The {\\cf1 red} car, the {\\cf1 red} one.\\par}",
         {{0, PairKind::Look}, {0, PairKind::Look}},
         "The :0 red:1  car, the :0 red:2  one.:0 "},
        {"a link with a look inside",
         "{\\rtf1 Read {\\field{\\*\\fldinst HYPERLINK \"https://a.example/\"}{\\fldrslt the {\\cf2 full} "
         "report}} now, {\\cf2 today}.\\par}",
         {{0, PairKind::Link}, {1, PairKind::Look}, {0, PairKind::Look}},
         "Read :0 the :1 full:2  report:1  now, :0 today:3 .:0 "},
        {"blanks alone in a look", "{\\rtf1 One{\\cf1  }two {\\cf1 red}.\\par}", {{0, PairKind::Look}},
         "One two :0 red:1 .:0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Document doc = Read(c.source);
        ASSERT_EQ(doc.paragraphs.size(), 1u);
        EXPECT_EQ(doc.paragraphs[0].pairs, c.pairs);
        std::string looks;
        for (const mdfconv::Run& r : doc.paragraphs[0].runs) looks += r.text + ":" + std::to_string(r.format.look) + " ";
        EXPECT_EQ(looks, c.looks);
    }
}

// A project made before the reader gave a paragraph's pairs numbers its
// runs' looks by the paragraph's looks, its own among them, from 1: each
// number still finds its look.
TEST(RtfWriteBack, LookNumbersOfAnOlderProject) {
    const std::string source =
        "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\pard\\plain\\fs24 The {\\cf1 red} car is "
        "{\\highlight7 very} fast, {\\cf1 very}.\\par}";
    const Document doc = Read(source);
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    mdfconv::Format plain = doc.paragraphs[0].runs.front().format, red = plain, lit = plain;
    plain.look = 1;
    red.look = 2;
    lit.look = 3;
    struct Case {
        const char* what;
        std::vector<std::pair<mdfconv::Format, std::string>> runs;
        const char* expected;
    } const cases[] = {
        {"in the file's order",
         {{plain, "El coche "}, {red, "rojo"}, {plain, " es "}, {lit, "muy"}, {plain, " r\xE1pido, "}, {red, "muy"},
          {plain, "."}},
         "\\fs24 El coche {\\cf1 rojo} es {\\highlight7 muy} r\\'e1pido, {\\cf1 muy}.\\par}"},
        {"the looks moved",
         {{lit, "Sehr"}, {plain, " schnell ist das "}, {red, "rote"}, {plain, " Auto, "}, {red, "sehr"}, {plain, "."}},
         "\\fs24 {\\highlight7 Sehr} schnell ist das {\\cf1 rote} Auto, {\\cf1 sehr}.\\par}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectWrittenFromSize(source, WrittenBack(WithRuns(doc, c.runs)), c.expected);
    }
}

// A run of a format the paragraph's file has nowhere takes the look of
// the one most like it and the words that make up the difference, written
// against what is in force where it goes.
TEST(RtfWriteBack, AFormatTheFileHasNowhereIsWrittenAgainstItsPlace) {
    const std::string source = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\pard\\plain "
                               "Plain {\\b bold} {\\f1\\fs20 small}.\\par}";
    const Document doc = Read(source);
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 5u);
    // Bold italic is the plain run's look made bold and italic; small bold
    // the small run's made bold.
    const mdfconv::Format plain = doc.paragraphs[0].runs[0].format;
    mdfconv::Format boldItalic = plain, smallBold = doc.paragraphs[0].runs[3].format;
    boldItalic.bold = boldItalic.italic = true;
    smallBold.bold = true;
    EXPECT_EQ(WrittenBack(WithRuns(doc, {{boldItalic, "Both"}, {plain, " and "}, {smallBold, "klein"}})),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\pard\\plain "
              "{\\b\\i Both} and {\\b\\f1\\fs20 klein}\\par}");
}

// Where the text between two of the file's words goes, they still read as
// they did: a control word does not run on into the text kept after it,
// and a \* does not come to name the word after the text.
TEST(RtfWriteBack, WordsAroundTextTakenOutReadAsTheyDid) {
    struct Case {
        const char* source;
        std::vector<std::string> translated;  // the text of each run in turn
        const char* expected;
    } const cases[] = {
        {"{\\rtf1 ab\\ul\\-cd\\par}", {"X", "cd"}, "{\\rtf1 X\\ul cd\\par}"},
        {"{\\rtf1\\*ab\\fs20 x\\par}", {"", "y"}, "{\\rtf1\\*{}\\fs20 y\\par}"},
        // An optional hyphen alone between control words gives no text: it
        // stays as it was.
        {"{\\rtf1\\*\\-\\fs20 x\\par}", {"y"}, "{\\rtf1\\*\\-\\fs20 y\\par}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Document doc = Read(c.source);
        ASSERT_EQ(doc.paragraphs[0].runs.size(), c.translated.size());
        for (size_t i = 0; i < c.translated.size(); ++i) doc.paragraphs[0].runs[i].text = c.translated[i];
        const std::string out = WrittenBack(doc);
        EXPECT_EQ(out, c.expected);
        std::erase_if(doc.paragraphs[0].runs, [](const mdfconv::Run& r) { return r.text.empty(); });
        EXPECT_EQ(Describe(Read(out)), Describe(doc));
    }
}

// A field that shows no text stands in no run of the paragraph, so that
// the translation cannot say where it goes: text passes it to take the
// place of the file's run of its format after it rather than write a look
// anew. The text on both sides of it, one run of the document, stays on
// both sides where its translation is as long (its letters changed, say);
// other text all goes before it, and the group after it that it emptied
// goes.
TEST(RtfWriteBack, TextPassesAFieldThatShowsNothing) {
    const std::string source = "{\\rtf1 {\\i abcd}{\\field{\\*\\fldinst PAGE}{\\fldrslt }}{\\i e} plain\\par}";
    const Document doc = Read(source);
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 2u);
    const mdfconv::Format italic = doc.paragraphs[0].runs[0].format, plain = doc.paragraphs[0].runs[1].format;
    const struct {
        const char* what;
        std::vector<std::pair<mdfconv::Format, std::string>> runs;
        const char* expected;
    } cases[] = {
        {"as long", {{italic, "\xC1" "BCDE"}, {plain, " PL\xC1IN"}},
         "{\\rtf1 {\\i \\'c1BCD}{\\field{\\*\\fldinst PAGE}{\\fldrslt }}{\\i E} PL\\'c1IN\\par}"},
        {"as long, but a character of its own would be cut", {{italic, "\x81" "100;"}, {plain, " x"}},
         "{\\rtf1 {\\i \\u256\\'3f}{\\field{\\*\\fldinst PAGE}{\\fldrslt }} x\\par}"},
        {"longer", {{italic, "abcdef"}, {plain, " x"}},
         "{\\rtf1 {\\i abcdef}{\\field{\\*\\fldinst PAGE}{\\fldrslt }} x\\par}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WrittenBack(WithRuns(doc, c.runs)), c.expected);
    }
}

// A field whose shown text goes on over paragraphs (a table of contents)
// is an element of its first paragraph only: in the next, its text is the
// paragraph's own, and a field there is that paragraph's first element.
TEST(RtfWriteBack, AFieldWhoseTextGoesOnPastItsParagraph) {
    const std::string source = "{\\rtf1 {\\field{\\*\\fldinst TOC \\\\o}{\\fldrslt Introduction\\par {\\field{\\*\\fldinst "
                               "PAGEREF a}{\\fldrslt 3}} and {\\i more}\\par Results}}\\par}";
    Document doc = Read(source);
    doc.name.clear();
    EXPECT_EQ(Describe(doc), "name=\n"
                             "P:[ {TOC \\o} #1]Introduction\n"
                             "P:[ {PAGEREF a} #1]3[ {TOC \\o}] and [i {TOC \\o}]more\n"
                             "P:[ {TOC \\o}]Results\n");
    ExpectBothProperties(source);
}

// What the translation keeps of a word is written as the file wrote it:
// an optional hyphen, a non-breaking hyphen, a fallback in a group, a
// no-break space, a character by its number, also where the translation
// puts other signs around the word; a word the translation changed is
// written as the writer writes it.
TEST(RtfWriteBack, KeptWordsAsTheFileWroteThem) {
    struct Case {
        const char* what;
        const char* source;      // the paragraph's text in the file
        const char* translated;  // its translation
        const char* expected;    // the paragraph's text written back
    } const cases[] = {
        {"optional hyphen", "A hyper\\-text file.", "Un fichero hypertext.", "Un fichero hyper\\-text."},
        {"signs around the word", "(hyper\\-text)", "[hypertext]:", "[hyper\\-text]:"},
        {"non-breaking hyphen", "A well\\_known cat.", "Un gato well-known.", "Un gato well\\_known."},
        {"fallback in a group", "The caf\\u233{\\'e9} opens.", "El caf\xE9 abre.", "El caf\\u233{\\'e9} abre."},
        {"fallback after the number", "The caf\\u233\\'e9 opens.", "El caf\xE9 abre.", "El caf\\u233\\'e9 abre."},
        {"no-break space", "10\\~am", "10\xA0h", "10\\~h"},
        // A text as long as the file's goes stretch by stretch where the
        // file's stood.
        {"words of text", "It\\rquote s {\\ldblquote}here{\\rdblquote}.", "It\x92s \x93here\x94!",
         "It\\rquote s {\\ldblquote}here{\\rdblquote}!"},
        {"words of text, another length", "It\\rquote s {\\ldblquote}here{\\rdblquote}.", "It\x92s \x93there\x94!",
         "It\\rquote s \\'93there\\'94!{}{}"},
        {"capitals of a kept word", "A hyper\\-text file.", "HYPERTEXT.", "HYPER\\-TEXT."},
        {"a word changed", "A hyper\\-text file.", "Un fichero hipertexto.", "Un fichero hipertexto."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = std::string("{\\rtf1\\ansi\\uc1 ") + c.source + "\\par}";
        Document doc = Read(source);
        ASSERT_EQ(doc.paragraphs.size(), 1u);
        doc.paragraphs[0].runs.resize(1);
        doc.paragraphs[0].runs[0].text = c.translated;
        const std::string out = WrittenBack(doc);
        EXPECT_EQ(out, std::string("{\\rtf1\\ansi\\uc1 ") + c.expected + "\\par}");
        EXPECT_EQ(Read(out).paragraphs[0].Text(), c.translated);
        EXPECT_EQ(WrittenBack(Read(source)), source);
    }
}

// Text for readers without Unicode (\upr's first group) is written again
// from the text Unicode readers show (its \ud), which is read and
// translated; an object's shown text (\result) and a field's (\fldrslt)
// are translated in place.
TEST(RtfWriteBack, AlternativesAndShownTextTranslatedInPlace) {
    const struct {
        const char* file;
        std::vector<std::string> texts;      // the paragraphs read
        std::vector<const char*> expected;   // in the file written
    } files[] = {
        {"unicode-alternatives.rtf",
         {"Old readers see the old sign here.", "The whole line has two copies."},
         {"{\\upr{{\\b THE WHOLE LINE H\\'c1S TWO COPIES.}}{\\*\\ud{{\\b THE WHOLE LINE H\\'c1S TWO COPIES.}}}}",
          "OLD RE\\'c1DERS SEE {\\upr{THE OLD SIGN}{\\*\\ud{THE OLD SIGN}}} HERE."}},
        {"characters-as-written.rtf",
         {"A hypertext file is a well-known kind of text.", "The caf\xE9 on the corner opens at 10\xA0" "am.",
          "The number seven is large and \x81" "FFFD; is no letter.", "Before the object the old house after it.",
          "See the first chapter for more."},
         {"{\\result {\\fs20 THE OLD HOUSE}}} \\'c1FTER IT.", "{\\fldrslt THE FIRST CH\\'c1PTER}} FOR MORE."}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const Document doc = Read(ScratchDir::Read(std::string(QZ_TEST_DATA_DIR) + "/" + f.file));
        std::vector<std::string> texts;
        for (const Paragraph& p : doc.paragraphs) texts.push_back(p.Text());
        EXPECT_EQ(texts, f.texts);
        const std::string out = WrittenBack(Translated(doc));
        for (const char* expected : f.expected) EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
        std::vector<std::string> back;
        for (const Paragraph& p : Read(out).paragraphs) back.push_back(p.Text());
        for (std::string& text : texts) text = Changed(text);
        EXPECT_EQ(back, texts);
    }
}

}  // namespace
