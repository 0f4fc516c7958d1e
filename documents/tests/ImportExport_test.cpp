// Import and export of word-processor files through the conversion library
// of the build's program folder: the sentence splitter, the conversion
// codes, the escapes of markup characters and the refusal of long paths.
#include "documents/VmListMDF.h"
#include "documents/VmProjectDoc.h"

#include "core/BlockDyn.h"
#include "documents/DocStructure.h"
#include "documents/DocTranslator.h"
#include "documents/MdfConvertFile.h"
#include "documents/tests/MdfTestSupport.h"
#include "lang/LanguageTable.h"
#include "platform/os/TempDir.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qztest::ScratchDir;

class CTitles : public CDocTranslator {
public:
    bool IsAbbreviation(const CStringDyn& word) override { return word == "Dr."; }
};

std::vector<std::string> Sources(CVmListBase& doc) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < doc.GetCount(); ++i) {
        doc.GoTo(i);
        out.push_back(Str(doc.GetCurrent().m_source));
    }
    return out;
}

// A web page's title, or the text of one of its attributes: a record of
// its own after the page's text, which only the page has a place for.
bool IsPageOnly(const std::string& source) {
    return source.find("<pX1s\"v") != std::string::npos || source.find("<pX1s\"u") != std::string::npos;
}

// The records of the document's text, a page's title and attribute texts left out.
std::vector<std::string> BodySources(CVmListBase& doc) {
    std::vector<std::string> out = Sources(doc);
    std::erase_if(out, IsPageOnly);
    return out;
}

// The records without their paragraph's place in the file it came from.
std::vector<std::string> WithoutAnchors(std::vector<std::string> sources) {
    for (std::string& s : sources) {
        const std::size_t at = s.find("<pX1s\"");
        if (at != std::string::npos) s.erase(at, s.find("\">", at) + 2 - at);
    }
    return sources;
}

class ImportExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetMdfConvertLibraryForTest((fs::path(QZ_PROGRAM_DIR) / kMdfConvertLibrary).string());
    }
    static void TearDownTestSuite() { SetMdfConvertLibraryForTest(""); }
    std::string Path(const std::string& name) const {
        return (fs::path(m_dir.Path()) / name).string();
    }
    // Writes the bytes to a file of the test's folder and imports it into
    // the document; the import's error.
    std::uint16_t Import(CVmListMDF& doc, const std::string& name, const std::string& bytes) {
        doc.ImportDocument(CStringDyn(m_dir.Write(name, bytes).c_str()));
        return doc.TakeError();
    }
    // Saves the document as the project file and loads that into `loaded`;
    // the first error of the two.
    static std::uint16_t SaveAndLoad(CVmListMDF& doc, const std::string& project, CVmListMDF& loaded) {
        doc.SaveAs(CStringDyn(project.c_str()));
        if (const std::uint16_t error = doc.TakeError()) return error;
        std::int32_t source = 0, target = 0;
        loaded.Load(CStringDyn(project.c_str()), source, target);
        loaded.ReadData(false);
        return loaded.TakeError();
    }
    // Exports the document's text of that kind into a file of that name and
    // imports the file again: its sentences; none when a step failed.
    std::vector<std::string> ExportedSources(CVmListMDF& doc, const char* name, int kind = kTextTranslation) {
        doc.ExportDocument(kind, CStringDyn(Path(name).c_str()), CStringDyn());
        EXPECT_EQ(doc.TakeError(), 0) << name;
        CVmListMDF again;
        again.ImportDocument(CStringDyn(Path(name).c_str()));
        EXPECT_EQ(again.TakeError(), 0) << name;
        return Sources(again);
    }
    // The process's temporary folder holds no conversion file afterwards.
    void TearDown() override {
        for (const auto& e : fs::directory_iterator(os::PrivateTempDir()))
            EXPECT_EQ(e.path().filename().string().rfind("mdf", 0), std::string::npos)
                << e.path();
    }
    // Imports the page, whose fourth record (after the head record and two
    // sentences) is a code block, and checks it through the project file and
    // every format's export.
    void CheckCodeBlockKept(const std::string& html, const std::vector<std::string>& expected);
    qztest::ScratchDir m_dir;
};

TEST_F(ImportExportTest, SentencesAreCutWithTheTranslatorsAbbreviations) {
    std::ofstream(Path("in.txt"), std::ios::binary)
        << "Dr. Smith came at 3.15 today. \"He left.\" Then\tthey ate.";
    struct TCase {
        bool withTranslator;
        std::vector<std::string> tail;
    } const cases[] = {
        {true, {"Dr. Smith came at 3.15 today. ", "\"He left.\" ", "Then\t", "they ate."}},
        {false, {"Dr. ", "Smith came at 3.15 today. ", "\"He left.\" ", "Then\t", "they ate."}},
    };
    for (const TCase& c : cases) {
        CVmListMDF doc;
        CTitles titles;
        if (c.withTranslator) doc.SetTranslator(&titles);
        doc.ImportDocument(CStringDyn(Path("in.txt").c_str()));
        ASSERT_EQ(doc.TakeError(), 0);
        EXPECT_TRUE(doc.IsModified());
        std::vector<std::string> sources = Sources(doc);
        ASSERT_GE(sources.size(), c.tail.size());
        sources.erase(sources.begin(), sources.end() - std::ptrdiff_t(c.tail.size()));
        // The paragraph code stands before the first sentence of its paragraph.
        sources[0] = sources[0].substr(sources[0].find('>') + 1);
        EXPECT_EQ(sources, c.tail);
    }
}

TEST_F(ImportExportTest, ExportWritesTranslationsOrSources) {
    CVmListMDF doc;
    ASSERT_EQ(Import(doc, "in.html", "<html><body><p>One is here. Two &lt;b&gt; is there.</p></body></html>"), 0);
    const std::vector<std::string> sources = Sources(doc);
    ASSERT_GE(sources.size(), 2u);
    // "<" and ">" of the text are escapes in the sentence.
    EXPECT_NE(sources.back().find("\\060b\\062"), std::string::npos) << sources.back();
    doc.GoTo(doc.GetCount() - 2);
    doc.GetCurrent().m_translation = CStringDyn("<pa1n1024>Uno est\xE1 aqu\xED<cz1l1>. ");
    doc.ExportDocument(kTextTranslation, CStringDyn(Path("out.txt").c_str()), CStringDyn());
    ASSERT_EQ(doc.TakeError(), 0);
    const std::string out = ScratchDir::Read(Path("out.txt"));
    EXPECT_NE(out.find("Uno est\xC3\xA1 aqu\xC3\xAD. Two <b> is there."), std::string::npos) << out;
}

// A new document typed as a person types it: a sentence, a line break, a
// second sentence, and a third after the last. Every format takes it, and
// the text comes back in its order, the break between the paragraphs.
TEST_F(ImportExportTest, ATypedParagraphIsSavedInEveryFormat) {
    CVmProjectDoc doc;
    CStringDyn first;
    ASSERT_TRUE(doc.GetPaneText(kTextSource, 1, first));
    TDocSelection sel = TDocSelection::Caret(1, first.Length());
    for (const char c : std::string("The car is red.")) doc.InsertChar(kTextSource, sel, c);
    doc.ReplaceSelection(kTextSource, sel, CStringDyn("\r\n"), true);
    for (const char c : std::string("It is fast.")) doc.InsertChar(kTextSource, sel, c);
    CStringDyn last;
    ASSERT_TRUE(doc.GetPaneText(kTextSource, doc.GetCount() - 1, last));
    sel = TDocSelection::Caret(doc.GetCount() - 1, last.Length());
    for (const char c : std::string(" The sky is blue.")) doc.InsertChar(kTextSource, sel, c);
    ASSERT_EQ(doc.TakeError(), 0);
    for (const char* name : {"out.txt", "out.html", "out.docx", "out.rtf"}) {
        SCOPED_TRACE(name);
        doc.ExportDocument(kTextSource, CStringDyn(Path(name).c_str()), CStringDyn());
        EXPECT_EQ(doc.TakeError(), 0);
        EXPECT_EQ(doc.TakeConversionError(), 0);
    }
    const std::string text = ScratchDir::Read(Path("out.txt"));
    const std::size_t red = text.find("The car is red.");
    const std::size_t fast = text.find("It is fast.");
    ASSERT_NE(red, std::string::npos) << text;
    ASSERT_NE(fast, std::string::npos) << text;
    EXPECT_NE(text.substr(red, fast - red).find('\n'), std::string::npos) << text;
    EXPECT_NE(text.find("It is fast. The sky is blue.", fast), std::string::npos) << text;
}

TEST_F(ImportExportTest, ConversionFailuresAndLongPaths) {
    CVmListMDF doc;
    doc.ImportDocument(CStringDyn(Path("missing.docx").c_str()));
    EXPECT_EQ(doc.TakeError(), kDocErrConversion);
    EXPECT_NE(doc.TakeConversionError(), 0);
    EXPECT_EQ(doc.TakeConversionError(), 0);
    EXPECT_EQ(doc.GetCount(), 0);

    // A long target path is written whole; one longer than the system
    // takes is refused as too long, and nothing is written at a cut path.
    CVmListMDF fresh;
    const std::string longName = Path(std::string(150, 'n') + ".txt");
    fresh.ExportDocument(kTextSource, CStringDyn(longName.c_str()), CStringDyn());
    EXPECT_EQ(fresh.TakeError(), 0);
    EXPECT_TRUE(fs::exists(longName));
    EXPECT_FALSE(fs::exists(longName.substr(0, 127)));
    const std::string tooLong = Path(std::string(300, 'n') + ".txt");
    fresh.ExportDocument(kTextSource, CStringDyn(tooLong.c_str()), CStringDyn());
    EXPECT_EQ(fresh.TakeError(), kDocErrConversion);
    EXPECT_EQ(fresh.TakeConversionError(), MDF_STG_E_INVALIDNAME);
    EXPECT_FALSE(fs::exists(Path(std::string(255, 'n'))));
}

// A paragraph's structure tags stay at the start of its first sentence, an
// export keeps the structure in formats that hold it, and what a format or
// the import could keep only as text is told.
TEST_F(ImportExportTest, StructureStaysWithItsParagraphs) {
    CVmListMDF doc;
    ASSERT_EQ(Import(doc, "in.html",
                     "<html><body><h2>Title here</h2><ul><li>First item. Still first.</li></ul>"
                     "<table><tr><td>Cell <a href=\"https://example.org/\">link</a></td></tr></table></body></html>"),
              0);
    EXPECT_EQ(doc.TakeSimplified(), 0);
    const std::vector<std::string> sources = Sources(doc);
    const std::vector<std::string> expected = {
        "",
        "<pa1n1026><pX1s\"t16-26\"><ca1l1>Title here",
        "<pa1n1031><pL1n0001n0001n0001n0001><pX1s\"t39-63\">First item. ",
        "Still first.",
        "<pa1n1024><pT1n0001n0001n0001l0><pX1s\"t88-128\">Cell <cH1s\"https://example.org/\"><cR1n0001>link",
    };
    EXPECT_EQ(sources, expected);

    struct TCase {
        const char* name;
        std::uint16_t simplified;
    } const cases[] = {
        {"out.html", 0},
        {"out.docx", 0},
        {"out.txt", kStructHeadings | kStructLists | kStructTables | kStructLinks},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc.ExportDocument(kTextSource, CStringDyn(Path(c.name).c_str()), CStringDyn());
        ASSERT_EQ(doc.TakeError(), 0);
        EXPECT_EQ(doc.TakeSimplified(), c.simplified);
    }
    // The export read back gives the same sentences, each paragraph with
    // its place in the file.
    CVmListMDF again;
    again.ImportDocument(CStringDyn(Path("out.docx").c_str()));
    ASSERT_EQ(again.TakeError(), 0);
    const std::vector<std::string> anchored = {
        "",
        "<pa1n1026><pX1s\"word/document.xml#1\"><ca1l1>Title here",
        "<pa1n1031><pL1n0001n0001n0001n0001><pX1s\"word/document.xml#2\">First item. ",
        "Still first.",
        // The link is the paragraph's first pair of codes; its run has a
        // look of its own (its character style), a second pair inside the
        // first: the run names the path to it. The paragraph's own look,
        // that of most of its text, is no pair.
        "<pa1n1024><pT1n0001n0001n0001l0><pX1s\"word/document.xml#3\">Cell <cH1s\"https://example.org/\">"
        "<cR1n0001n0002>link",
    };
    EXPECT_EQ(Sources(again), anchored);

    // A table inside a cell is kept as the cell's text in a file of another
    // format, and said so at every export into one; the page itself keeps
    // it, so the import has nothing to say.
    CVmListMDF nested;
    ASSERT_EQ(Import(nested, "nested.html", "<table><tr><td>a<table><tr><td>b</td></tr></table></td></tr></table>"), 0);
    EXPECT_EQ(nested.TakeSimplified(), 0);
    nested.ExportDocument(kTextSource, CStringDyn(Path("nested.odt").c_str()), CStringDyn());
    ASSERT_EQ(nested.TakeError(), 0);
    EXPECT_EQ(nested.TakeSimplified(), kStructTables);
}

// The headers and footers of an RTF file are sentences of the project with
// their codes and their places in the file, through the project file too;
// an RTF export writes them back into the file, where they stood with the
// page set-up as written, every other format
// writes their text where it stands and says so, and the text says all.
TEST_F(ImportExportTest, HeadersAndFootersOfAnRtfFile) {
    const std::string rtf =
        "{\\rtf1\\ansi\\paperw11906\\paperh16838\\sectd\\pgwsxn11906{\\header\\pard Top line.\\par}"
        "{\\footer\\pard Bottom line.\\par}\\pard Body text.\\par\\sect\\sectd\\lndscpsxn{\\header\\pard Wide top.\\par}"
        "\\pard Wide body.\\par}";
    CVmListMDF doc;
    ASSERT_EQ(Import(doc, "in.rtf", rtf), 0);
    EXPECT_EQ(doc.TakeSimplified(), 0);
    const std::vector<std::string> expected = {
        "",
        "<pa1n1024><pH1n0001><pX1s\"1\">Top line.",
        "<pa1n1024><pH1n0002><pX1s\"2\">Bottom line.",
        "<pa1n1024><pX1s\"3\">Body text.",
        "<pa1n1024><pH1n0003><pS1n0002><pX1s\"4\">Wide top.",
        "<pa1n1024><pS1n0002><pX1s\"5\">Wide body.",
    };
    EXPECT_EQ(Sources(doc), expected);
    CVmListMDF loaded;
    ASSERT_EQ(SaveAndLoad(doc, Path("p.mtp"), loaded), 0);
    EXPECT_EQ(Sources(loaded), expected);

    struct TCase {
        const char* name;
        std::uint16_t simplified;
    } const cases[] = {
        {"out.rtf", 0},
        {"out.docx", kStructMargins},
        {"out.odt", kStructMargins},
        {"out.html", kStructMargins},
        {"out.txt", kStructMargins},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> back = ExportedSources(loaded, c.name, kTextSource);
        EXPECT_EQ(loaded.TakeSimplified(), c.simplified);
        const std::string out = ScratchDir::Read(Path(c.name));
        if (c.simplified == 0) {
            EXPECT_EQ(back, expected);
            for (const char* kept : {"\\paperw11906", "\\sectd\\pgwsxn11906", "\\sect\\sectd\\lndscpsxn", "{\\footer\\pard"})
                EXPECT_NE(out.find(kept), std::string::npos) << kept << "\n" << out;
            continue;
        }
        // Every line's text, in the text.
        std::string all;
        for (const std::string& s : back) all += s;
        for (const char* text : {"Top line.", "Bottom line.", "Body text.", "Wide top.", "Wide body."})
            EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
    }
}

// A line break inside a paragraph ends the sentence of its line, which
// keeps the break: the lines of an address block are sentences of their
// own, and every format's export puts each break back where it stood.
TEST_F(ImportExportTest, ALineBreakEndsTheSentenceOfItsLine) {
    struct TCase {
        const char* body;
        std::vector<std::string> expected;  // the sentences after the head record
    } const cases[] = {
        {"<p>John Citizen<br>Contozo Inc<br>12 High Street</p>",
         {"<pa1n1024>John Citizen\n", "Contozo Inc\n", "12 High Street"}},
        // After a sentence's end mark, with and without a blank before it.
        {"<p>Dear Sir.<br>Thanks. <br>Bye now</p>", {"<pa1n1024>Dear Sir.\n", "Thanks. \n", "Bye now"}},
        // In a table cell and a list item, whose codes stay with the first line.
        {"<table><tr><td>Main office<br>Second floor</td></tr></table>",
         {"<pa1n1024><pT1n0001n0001n0001l0>Main office\n", "Second floor"}},
        {"<ul><li>Red house<br>Big book</li></ul>",
         {"<pa1n1031><pL1n0001n0001n0001n0001>Red house\n", "Big book"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.body);
        CVmListMDF doc;
        ASSERT_EQ(Import(doc, "in.html", std::string("<html><body>") + c.body + "</body></html>"), 0);
        std::vector<std::string> sources = WithoutAnchors(Sources(doc));
        ASSERT_FALSE(sources.empty());
        sources.erase(sources.begin());
        EXPECT_EQ(sources, c.expected);
        for (const char* name : {"out.docx", "out.odt", "out.rtf", "out.html"}) {
            SCOPED_TRACE(name);
            std::vector<std::string> back = ExportedSources(doc, name);
            ASSERT_FALSE(back.empty());
            back.erase(back.begin());
            // The text of each line as it was; the paragraph codes are each
            // format's own.
            ASSERT_EQ(back.size(), c.expected.size());
            for (size_t i = 0; i < back.size(); ++i) {
                const std::string& want = c.expected[i];
                const std::string text = want.substr(want.rfind('>') == std::string::npos ? 0 : want.rfind('>') + 1);
                EXPECT_EQ(back[i].substr(back[i].size() - std::min(back[i].size(), text.size())), text) << back[i];
            }
        }
    }
}

// Preformatted text is one sentence per paragraph, cut neither at its
// periods nor at its tabs, kept as written and not translated, in the
// project file too; the paragraphs around it are split and translated as
// ever, and every format's export writes it back as it was. So is a code
// block inside a list item, which stays inside its item.
TEST_F(ImportExportTest, CodeBlocksAreKeptAsWritten) {
    struct TCase {
        const char* body;
        std::vector<std::string> expected;
    } const cases[] = {
        {"<p>Run this. Then stop.</p><pre>$ ls -l  /tmp. x\n\tSection: perl</pre><p>Done.</p>",
         {"", "<pa1n1024>Run this. ", "Then stop.", "<pa1n1024><pV1n0001><cV1l1>$ ls -l  /tmp. x\n\tSection: perl",
          "<pa1n1024>Done."}},
        {"<ol><li>Run this. Then stop.<pre>$ ls -l  /tmp. x\n\tSection: perl</pre></li><li>Done.</li></ol>",
         {"", "<pa1n1031><pL1n0001n0002n0001n0001>Run this. ", "Then stop.",
          "<pa1n1031><pL1n0001n0002n0001n0001><pV1n0001><cV1l1>$ ls -l  /tmp. x\n\tSection: perl",
          "<pa1n1031><pL1n0001n0002n0001n0001>Done."}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.body);
        CheckCodeBlockKept(std::string("<html><body>") + c.body + "</body></html>", c.expected);
    }
}

void ImportExportTest::CheckCodeBlockKept(const std::string& html, const std::vector<std::string>& expected) {
    CVmListMDF doc;
    ASSERT_EQ(Import(doc, "in.html", html), 0);
    ASSERT_EQ(WithoutAnchors(Sources(doc)), expected);
    auto states = [](CVmListBase& list) {
        std::vector<std::int32_t> out;
        for (std::int32_t i = 1; i < list.GetCount(); ++i) {
            list.GoTo(i);
            out.push_back(list.GetCurrent().m_state);
        }
        return out;
    };
    const std::vector<std::int32_t> kept = {kSentenceToTranslate, kSentenceToTranslate, kSentenceNoTranslate,
                                            kSentenceToTranslate};
    EXPECT_EQ(states(doc), kept);
    CVmListMDF loaded;
    ASSERT_EQ(SaveAndLoad(doc, Path("p.mtp"), loaded), 0);
    EXPECT_EQ(WithoutAnchors(Sources(loaded)), expected);
    EXPECT_EQ(states(loaded), kept);
    for (const char* name : {"out.docx", "out.odt", "out.rtf", "out.html"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> back = WithoutAnchors(ExportedSources(doc, name));
        ASSERT_EQ(back.size(), expected.size());
        EXPECT_NE(back[3].find("$ ls -l  /tmp. x\n\tSection: perl"), std::string::npos) << back[3];
        // A code block where it stood: its paragraph codes as in the source.
        const std::string paragraph = expected[3].substr(0, expected[3].find("<pV1n0001>") + 10);
        EXPECT_EQ(back[3].rfind(paragraph, 0), 0u) << back[3];
    }
}

// Empty paragraphs are records of their own and survive every export: a
// text of many empty lines between two sentences comes back line for line
// from the project, through each word-processor format and back.
TEST_F(ImportExportTest, ManyEmptyParagraphsSurviveTheExport) {
    const std::string text = "First line.\n" + std::string(30000, '\n') + "Last line.\n";
    CVmListMDF doc;
    ASSERT_EQ(Import(doc, "in.txt", text), 0);
    // The head record, then one record a line.
    EXPECT_EQ(doc.GetCount(), 30000 + 2 + 1);
    doc.ExportDocument(kTextSource, CStringDyn(Path("out.txt").c_str()), CStringDyn());
    ASSERT_EQ(doc.TakeError(), 0);
    EXPECT_EQ(ScratchDir::Read(Path("out.txt")), text);
    for (const char* format : {"docx", "odt", "html", "rtf"}) {
        SCOPED_TRACE(format);
        const std::string exported = Path(std::string("out.") + format);
        doc.ExportDocument(kTextSource, CStringDyn(exported.c_str()), CStringDyn());
        ASSERT_EQ(doc.TakeError(), 0);
        CVmListMDF again;
        again.ImportDocument(CStringDyn(exported.c_str()));
        ASSERT_EQ(again.TakeError(), 0);
        // A page's title is a record of its own.
        EXPECT_EQ(again.GetCount(), doc.GetCount() + (std::string(format) == "html" ? 1 : 0));
        const std::string back = Path(std::string("back-") + format + ".txt");
        again.ExportDocument(kTextSource, CStringDyn(back.c_str()), CStringDyn());
        ASSERT_EQ(again.TakeError(), 0);
        EXPECT_EQ(ScratchDir::Read(back), text);
    }
}

// A project file keeps the structure: the styles, the structure tags and a
// picture's bytes in the head come back, and so does what the import kept
// only as text.
TEST_F(ImportExportTest, StructureSurvivesTheProjectFile) {
    // A picture of 6,000 bytes (more than one piece of the head) as a data URL.
    std::string png = "\x89PNG\r\n\x1A\n" + std::string(5992, 'x');
    static const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string data;
    for (size_t i = 0; i + 2 < png.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(png[i]) << 16 | static_cast<unsigned char>(png[i + 1]) << 8 |
                           static_cast<unsigned char>(png[i + 2]);
        for (int k = 18; k >= 0; k -= 6) data += kBase64[(v >> k) & 63];
    }
    CVmListMDF doc;
    ASSERT_EQ(Import(doc, "in.html",
                     "<html><body><h1>Head</h1><ol><li>One</li></ol><p><img src=\"data:image/png;base64," + data +
                         "\"> picture</p><table><tr><td>a<table><tr><td>b</td></tr></table></td></tr></table>"
                         "</body></html>"),
              0);
    // The page keeps its table inside a table.
    ASSERT_EQ(doc.TakeSimplified(), 0);
    doc.ExportDocument(kTextSource, CStringDyn(Path("first.html").c_str()), CStringDyn());
    ASSERT_EQ(doc.TakeError(), 0);

    CVmListMDF loaded;
    ASSERT_EQ(SaveAndLoad(doc, Path("p.mtp"), loaded), 0);
    EXPECT_EQ(Sources(loaded), Sources(doc));
    loaded.ExportDocument(kTextSource, CStringDyn(Path("again.html").c_str()), CStringDyn());
    ASSERT_EQ(loaded.TakeError(), 0);
    // Written back into the page, the table inside a table is there as it was.
    EXPECT_EQ(loaded.TakeSimplified(), 0);
    EXPECT_EQ(ScratchDir::Read(Path("again.html")), ScratchDir::Read(Path("first.html")));
    EXPECT_NE(ScratchDir::Read(Path("again.html")).find(data.substr(0, 400)), std::string::npos);
}

// Characters beyond Windows-1252 are kept through the project file, at
// paths of 200 characters, into every format; a 0x81 of a text stored
// before, which starts no escape of such a character, reads as it did.
TEST_F(ImportExportTest, CharactersBeyondWindows1252SurviveTheProjectFile) {
    std::string folder = Path("");
    while (folder.size() + 1 + std::string("project.mtp").size() < 200) folder += 'f';
    folder += "/";
    fs::create_directories(folder);
    const std::string greek = "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82";
    std::ofstream(folder + "in.html", std::ios::binary)
        << "<html><body><p>The house \xE2\x86\x92 " << greek << " and \xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE.</p>"
        << "<p>Old a\xC2\x81" "41; b.</p></body></html>";
    CVmListMDF doc;
    doc.ImportDocument(CStringDyn((folder + "in.html").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    EXPECT_EQ(doc.TakeSimplified(), 0);
    std::string sources;
    for (const std::string& sentence : Sources(doc)) sources += sentence;
    EXPECT_NE(sources.find("\x81" "2192; \x81" "3BB;\x81" "3CC;"), std::string::npos) << sources;
    ASSERT_EQ((folder + "project.mtp").size(), 200u);

    CVmListMDF loaded;
    ASSERT_EQ(SaveAndLoad(doc, folder + "project.mtp", loaded), 0);
    EXPECT_EQ(Sources(loaded), Sources(doc));
    const std::string text = "The house \xE2\x86\x92 " + greek + " and \xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE.";
    for (const char* ext : {"txt", "html", "rtf", "odt", "docx"}) {
        SCOPED_TRACE(ext);
        const std::string out = folder + "out." + ext;
        loaded.ExportDocument(kTextSource, CStringDyn(out.c_str()), CStringDyn());
        ASSERT_EQ(loaded.TakeError(), 0);
        // Read back as text through the library.
        ASSERT_EQ(MdfConvertFile(out.c_str(), (folder + "check.mdf").c_str()), 0);
        ASSERT_EQ(MdfConvertFile((folder + "check.mdf").c_str(), (folder + "check.txt").c_str()), 0);
        const std::string back = ScratchDir::Read(folder + "check.txt");
        EXPECT_NE(back.find(text), std::string::npos) << back;
        EXPECT_NE(back.find("Old a\xC2\x81" "41; b."), std::string::npos) << back;
    }
}

// The text of the records without their codes, and the markup escapes
// turned back into characters.
std::string PlainText(CVmListBase& doc) {
    std::string all;
    for (const std::string& source : BodySources(doc)) {
        std::string text;
        bool inCode = false;
        for (char c : source) {
            if (c == '<') inCode = true;
            else if (c == '>') inCode = false;
            else if (!inCode) text += c;
        }
        all += Str(UnescapeMarkupChars(CStringDyn(text.c_str())));
    }
    return all;
}

// The records of an import: the head record, then that many sentences (0:
// more than one).
void ExpectSentences(const std::vector<std::string>& sources, std::size_t sentences) {
    if (sentences != 0) {
        EXPECT_EQ(sources.size(), sentences + 1);
    } else {
        EXPECT_GT(sources.size(), 2u);
    }
}

// A sentence without a sentence end longer than a record may hold used to
// end the program (past the string limit) or leave two empty records and
// error 4 (past the spill window). It is cut into sentences at blanks, a
// long word at the hard limit, never inside a code or a markup escape, and
// nothing of the text is lost.
TEST_F(ImportExportTest, LongSentencesAreCutAtSoundPlaces) {
    const std::size_t soft = CMdfSentenceReader::kSentenceSoftLimit;
    const std::size_t hard = CMdfSentenceReader::kSentenceHardLimit;
    auto repeat = [](const std::string& piece, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) text += piece;
        return text;
    };
    struct TCase {
        const char* what;
        std::string file;    // name, the extension chooses the format
        std::string content; // the file's bytes
        std::string text;    // the text the records hold together
        std::size_t records; // sentence records expected, 0: more than one
    } const cases[] = {
        {"words, past the string limit", "words.txt", repeat("word ", 14000),
         repeat("word ", 14000), 0},
        {"words, past the spill window", "window.txt", repeat("word ", 10000),
         repeat("word ", 10000), 0},
        {"one word of 70,000 letters", "word.txt", std::string(70000, 'a'),
         std::string(70000, 'a'), 0},
        {"markup characters", "marks.txt", repeat("a<b ", 5000), repeat("a<b ", 5000), 0},
        {"bold words", "bold.html",
         "<html><body><p>" + repeat("<b>bold</b> plain ", 3000) + "</p></body></html>",
         repeat("bold plain ", 3000), 0},
        {"just under the soft limit", "under.txt", std::string(soft - 1, 'x'),
         std::string(soft - 1, 'x'), 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        CVmListMDF doc;
        ASSERT_EQ(Import(doc, c.file, c.content), 0);
        const std::vector<std::string> sources = Sources(doc);
        ExpectSentences(sources, c.records);
        std::string joined = PlainText(doc);
        while (!joined.empty() && joined.back() == ' ') joined.pop_back();
        std::string expected = c.text;
        while (!expected.empty() && expected.back() == ' ') expected.pop_back();
        EXPECT_EQ(joined, expected);
        for (std::size_t i = 1; i < sources.size(); ++i) {
            SCOPED_TRACE(i);
            const std::string& source = sources[i];
            EXPECT_LE(source.size(), hard + 16);
            // Not cut inside an escape: each ends with whole escapes.
            const std::size_t slash = source.rfind('\\');
            if (slash != std::string::npos) {
                EXPECT_GE(source.size() - slash, 4u);
            }
            // A text with blanks is cut after one.
            if (i + 1 < sources.size() && c.text.find(' ') != std::string::npos) {
                EXPECT_EQ(source.back(), ' ');
            }
        }
    }
}

// One paragraph just under and just over the string's limit, in every
// format a document is opened from: words (cut at blanks) and one long word
// (cut at the hard limit). Each file is made by the conversion library from
// a plain text, as another program would write it. The text comes in whole,
// in sentences a record holds, and nothing else is left behind.
TEST_F(ImportExportTest, ParagraphsAroundTheStringLimitInEveryFormat) {
    const std::size_t limit = CStringDyn::MaxLength;
    const std::size_t hard = CMdfSentenceReader::kSentenceHardLimit;
    auto words = [](std::size_t length) {
        std::string text;
        while (text.size() < length) text += "word ";
        text.resize(length);
        return text;
    };
    struct TText {
        const char* what;
        std::string text;
        std::size_t sentences; // 0: more than one
    } const texts[] = {
        {"one word, just under the length where a sentence is cut",
         std::string(CMdfSentenceReader::kSentenceSoftLimit - 1, 'w'), 1},
        {"words, between the spill window and the limit", words(50000), 0},
        {"words, just under the limit", words(limit - 1), 0},
        {"words, just over the limit", words(limit + 1), 0},
        {"one word, just under the limit", std::string(limit - 1, 'w'), 0},
        {"one word, just over the limit", std::string(limit + 1, 'w'), 0},
    };
    for (const TText& t : texts) {
        SCOPED_TRACE(t.what);
        fs::remove(Path("long.mdf"));
        std::ofstream(Path("long.txt"), std::ios::binary) << t.text;
        ASSERT_EQ(MdfConvertFile(Path("long.txt").c_str(), Path("long.mdf").c_str()), 0);
        for (const char* format : {"txt", "htm", "rtf", "docx", "odt"}) {
            SCOPED_TRACE(format);
            const std::string file = Path(std::string("long.") + format);
            if (std::string(format) != "txt") {
                fs::remove(file);
                ASSERT_EQ(MdfConvertFile(Path("long.mdf").c_str(), file.c_str()), 0);
            }
            CVmListMDF doc;
            doc.ImportDocument(CStringDyn(file.c_str()));
            ASSERT_EQ(doc.TakeError(), 0);
            const std::vector<std::string> sources = BodySources(doc);
            ExpectSentences(sources, t.sentences);
            for (const std::string& source : sources) EXPECT_LE(source.size(), hard + 64);
            std::string joined = PlainText(doc);
            // Formats that end a paragraph with a line end give it back.
            while (!joined.empty() && (joined.back() == ' ' || joined.back() == '\r' ||
                                       joined.back() == '\n'))
                joined.pop_back();
            std::string expected = t.text;
            while (!expected.empty() && expected.back() == ' ') expected.pop_back();
            EXPECT_EQ(joined.size(), expected.size());
            EXPECT_TRUE(joined == expected);
        }
    }
}

// Thousands of pictures in a row are thousands of picture codes in a row,
// more than one token of the document holds: the text after them used to
// be dropped, the import answering as if the document ended there.
TEST_F(ImportExportTest, ARowOfPicturesDoesNotEndTheDocument) {
    // An 8 by 8 PNG picture.
    const std::string png =
        "89504e470d0a1a0a0000000d4948445200000008000000080802000000"
        "4b6d29dc000000114944415478da63d0883a8115310c2d090014a85281"
        "e16b8b9e0000000049454e44ae426082";
    std::string rtf = "{\\rtf1\\ansi Before the pictures. ";
    for (int i = 0; i < 7000; ++i) rtf += "{\\pict\\pngblip " + png + "}";
    rtf += " After the pictures.}";
    CVmListMDF doc;
    ASSERT_EQ(Import(doc, "pictures.rtf", rtf), 0);
    const std::string text = PlainText(doc);
    EXPECT_NE(text.find("Before the pictures."), std::string::npos);
    EXPECT_NE(text.find("After the pictures."), std::string::npos);
    std::size_t pictures = 0;
    for (const std::string& source : Sources(doc))
        for (std::size_t at = source.find("<cI"); at != std::string::npos; at = source.find("<cI", at + 1))
            ++pictures;
    EXPECT_EQ(pictures, 7000u);
}

// A text or a record that cannot be had in the middle of an import (the
// heap refuses the blocks of long texts, and the emergency pool runs dry)
// ends the import with the record error and no record, not the program;
// with memory back the same file imports whole.
TEST_F(ImportExportTest, AnImportThatRunsOutOfMemoryLeavesNothingBehind) {
    std::string text;
    while (text.size() < 200000) text += "Long sentence of many words " + std::string(3000, 'x') + ". ";
    std::ofstream(Path("many.txt"), std::ios::binary) << text;
    struct TRestoreHeap {
        ~TRestoreHeap() { BlockHeapAlloc = &std::malloc; }
    } restore;
    {
        CVmListMDF doc;
        // Small blocks still come from the heap, so that the import gets as
        // far as its sentences.
        BlockHeapAlloc = [](std::size_t bytes) -> void* { return bytes > 1024 ? nullptr : std::malloc(bytes); };
        doc.ImportDocument(CStringDyn(Path("many.txt").c_str()));
        BlockHeapAlloc = &std::malloc;
        EXPECT_EQ(doc.TakeError(), kDocErrRecord);
        EXPECT_EQ(doc.GetCount(), 0);
    }
    EXPECT_EQ(ReservePoolInUse, 0) << "every block of the failed import is given back";
    CVmListMDF doc;
    doc.ImportDocument(CStringDyn(Path("many.txt").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    EXPECT_GT(doc.GetCount(), 60);
}

// A file larger than the conversion library imports is refused with the
// project error that names the size limit, before the library is called;
// nothing is imported.
TEST_F(ImportExportTest, AFileLargerThanTheLibraryTakesIsRefusedAsTooLarge) {
    for (const std::size_t size : {kMdfMaxSourceBytes, kMdfMaxSourceBytes + 1}) {
        SCOPED_TRACE(size);
        // A sparse file: it reads as that many NULs, which are no text.
        const std::string path = Path("large.txt");
        fs::remove(path);
        std::ofstream(path, std::ios::binary) << "x";
        fs::resize_file(path, size);
        CVmListMDF doc;
        doc.ImportDocument(CStringDyn(path.c_str()));
        const std::uint16_t error = doc.TakeError();
        if (size > kMdfMaxSourceBytes) {
            EXPECT_EQ(error, kDocErrTooLarge);
        } else {
            // Read by the library, which finds it no document.
            EXPECT_EQ(error, kDocErrConversion);
            EXPECT_EQ(doc.TakeConversionError(), MDF_UNKNOWNSOURCEFORMAT);
        }
        EXPECT_EQ(doc.GetCount(), 0);
    }
}

// A document of more sentences than a project holds is refused whole, with
// the error that names the limit; one of exactly that many is imported. The
// library itself stops a document of more paragraphs than that before it
// is held in memory.
TEST_F(ImportExportTest, ADocumentOfMoreSentencesThanAProjectHoldsIsRefused) {
    const std::size_t limit = std::size_t(CVmListBase::kMaxRecords);
    struct TCase {
        const char* what;
        std::size_t lines;
        const char* line;
        std::uint16_t error;
        std::uint16_t conversion;
    } const cases[] = {
        // The head record and one sentence a line.
        {"as many as a project holds", limit - 1, "a\n", 0, 0},
        {"one sentence more", limit / 2, "A. B.\n", kDocErrTooManyRecords, 0},
        {"more paragraphs than the library takes", limit + 1, "\n", kDocErrConversion,
         MDF_DOCUMENTTOOLARGE},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path("many.txt");
        {
            std::ofstream out(path, std::ios::binary);
            for (std::size_t i = 0; i < c.lines; ++i) out << c.line;
        }
        CVmListMDF doc;
        doc.ImportDocument(CStringDyn(path.c_str()));
        EXPECT_EQ(doc.TakeError(), c.error);
        EXPECT_EQ(doc.TakeConversionError(), c.conversion);
        EXPECT_EQ(doc.GetCount(), c.error == 0 ? std::int32_t(limit) : 0);
    }
}

TEST(MarkupEscapes, EscapeAndUnescape) {
    struct TCase {
        const char* text;
        const char* escaped;
        const char* textChars;
        const char* markupChars;
    } const cases[] = {
        {"a<b>c\\d", "a\\060b\\062c\\092d", "a\\060b\\062c\\092d", "a<b>c\\d"},
        {"caf\\233", "caf\\092233", "caf\\092233", "caf\\233"},
    };
    for (const TCase& c : cases) {
        const CStringDyn escaped = EscapeMarkupChars(CStringDyn(c.text));
        EXPECT_EQ(Str(escaped), c.escaped);
        EXPECT_EQ(Str(UnescapeTextChars(escaped)), c.textChars);
        EXPECT_EQ(Str(UnescapeMarkupChars(escaped)), c.markupChars);
    }
    EXPECT_EQ(Str(UnescapeTextChars(CStringDyn("caf\\233 \\060"))), "caf\xE9 \\060");
    EXPECT_EQ(Str(UnescapeMarkupChars(CStringDyn("x\\06"))), "x\\06");
}

} // namespace

namespace {

// A web page goes back into itself from a project saved and loaded again,
// under either of its extensions: its script and comment stay, the
// translation stands in its paragraph, and lang names the language of the
// text written (the translation's or the source's).
TEST_F(ImportExportTest, APageGoesBackIntoItselfNamingItsLanguage) {
    const std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Trains</title>\n<script>var a = 1 < 2;</script></head>\n"
        "<body>\n<!-- menu -->\n<p>The <b>red</b> train.</p>\n</body></html>\n";
    CVmListMDF doc;
    ASSERT_EQ(Import(doc, "page.html", page), 0);
    doc.SetLanguages(LangEnglish, LangSpanish);
    CVmListMDF loaded;
    ASSERT_EQ(SaveAndLoad(doc, Path("page.mtp"), loaded), 0);
    loaded.SetLanguages(LangEnglish, LangSpanish);
    for (std::int32_t i = 0; i < loaded.GetCount(); ++i) {
        loaded.GoTo(i);
        const std::string source = Str(loaded.GetCurrent().m_source);
        if (source.find("train.") != std::string::npos)
            loaded.GetCurrent().m_translation = CStringDyn(
                (source.substr(0, source.find("The")) + "El tren <ca1l1>rojo<ca1l0>.").c_str());
    }
    const struct {
        const char* name;
        int kind;
        const char* wanted;
    } cases[] = {
        {"out.htm", kTextTranslation, "<html lang=\"es\">"},
        {"out.html", kTextTranslation, "<p>El tren <b>rojo</b>.</p>"},
        {"src.html", kTextSource, "<html lang=\"en\"><head><title>Trains</title>\n<script>var a = 1 < 2;</script>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loaded.ExportDocument(c.kind, CStringDyn(Path(c.name).c_str()), CStringDyn());
        ASSERT_EQ(loaded.TakeError(), 0);
        EXPECT_EQ(loaded.TakeSimplified(), 0);
        const std::string out = ScratchDir::Read(Path(c.name));
        EXPECT_NE(out.find(c.wanted), std::string::npos) << out;
        EXPECT_NE(out.find("\n<!-- menu -->\n"), std::string::npos) << out;
    }
    EXPECT_EQ(ScratchDir::Read(Path("src.html")), page);
}

}  // namespace
