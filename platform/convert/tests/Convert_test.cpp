// The conversion library: import into MDF and export from it for each
// format, what it detects, and what it answers for damaged or missing files.
#include "platform/convert/Convert.h"
#include "platform/convert/Detect.h"
#include "platform/convert/FileIo.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/TextFormat.h"
#include "platform/convert/tests/ConvertTestSupport.h"

#include "documents/MdfConvertFile.h"
#include "documents/MdfReader.h"
#include "documents/MdfSource.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <string>

namespace {

using convtest::Describe;
using convtest::Fmt;
using mdfconv::Document;
using mdfconv::FileFormat;
using mdfconv::Paragraph;
using qztest::ScratchDir;

std::string Bytes(FileFormat format, const Document& doc) {
    std::string out;
    EXPECT_EQ(mdfconv::WriteDocument(format, doc, out), MDF_OK);
    return out;
}

Document Parse(FileFormat format, const std::string& bytes) {
    Document doc;
    EXPECT_EQ(mdfconv::ReadDocument(format, bytes, doc), MDF_OK);
    return doc;
}

// What plain text keeps of the sample: the text, one paragraph per line,
// and the file's name as the document's name.
Document SampleAsText(const std::string& name) {
    Document doc;
    doc.name = name;
    for (const Paragraph& p : convtest::SampleDocument().paragraphs) {
        std::string text = p.Text();
        size_t pos = 0;
        for (;;) {
            const size_t nl = text.find('\n', pos);
            Paragraph q;
            q.Append(Fmt(""), text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
            doc.paragraphs.push_back(q);
            if (nl == std::string::npos) break;
            pos = nl + 1;
        }
    }
    return doc;
}

struct FormatCase {
    FileFormat format;
    const char* extension;
    bool keepsFormatting;
};

const FormatCase kFormats[] = {
    {FileFormat::Text, "txt", false}, {FileFormat::Rtf, "rtf", true},   {FileFormat::Html, "html", true},
    {FileFormat::Html, "htm", true},  {FileFormat::Odt, "odt", true},   {FileFormat::Docx, "docx", true},
};

// Import into MDF and export back into the same format keep the text, the
// paragraphs, the formatting and the document name.
TEST(ConvertRoundTrip, EveryFormatThroughMdf) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.extension);
        ScratchDir dir;
        const Document sample = convtest::SampleDocument();
        const std::string src = dir.Write(std::string("sample.") + c.extension, Bytes(c.format, sample));
        const std::string expected = Describe(c.keepsFormatting ? sample : SampleAsText("sample"));

        ASSERT_EQ(mdfconv::ConvertFile(src.c_str(), (dir / "sample.mdf").c_str()), MDF_OK);
        Document imported;
        ASSERT_EQ(mdfconv::ReadMdf(ScratchDir::Read(dir / "sample.mdf"), imported), MDF_OK);
        EXPECT_EQ(Describe(imported), expected);

        const std::string out = dir / (std::string("out.") + c.extension);
        ASSERT_EQ(mdfconv::ConvertFile((dir / "sample.mdf").c_str(), out.c_str()), MDF_OK);
        Document exported = Parse(c.format, ScratchDir::Read(out));
        if (!c.keepsFormatting) exported.name = "sample";  // text has no place for it
        EXPECT_EQ(Describe(exported), expected);
        // Nothing but the three files is left in the folder.
        std::set<std::string> names = {std::string("out.") + c.extension, std::string("sample.") + c.extension,
                                       "sample.mdf"};
        std::string listing;
        for (const std::string& n : names) listing += n + ";";
        EXPECT_EQ(convtest::FolderListing(dir.Path()), listing);
    }
}

// The MDF the library writes is what the program's own MDF reader takes: its
// name, fonts and body, with markup characters escaped in the text.
TEST(ConvertRoundTrip, ImportedMdfReadsInTheProgramsReader) {
    ScratchDir dir;
    Document doc;
    doc.name = "Tr\xE8s bien";
    Paragraph p;
    p.Append(Fmt(""), "a<b> \\c ");
    p.Append(Fmt("b", "Georgia", 28), "bold");
    doc.paragraphs.push_back(p);
    const std::string src = dir.Write("in.rtf", Bytes(FileFormat::Rtf, doc));
    ASSERT_EQ(mdfconv::ConvertFile(src.c_str(), (dir / "in.mdf").c_str()), MDF_OK);
    const std::string mdf = ScratchDir::Read(dir / "in.mdf");
    EXPECT_NE(mdf.find("a\\060b\\062 \\092c "), std::string::npos) << mdf;

    CStringDyn text = CStringDyn::FromBytes(mdf.data(), mdf.size());
    CMdfTextSource source{text};
    CMdfReader reader(CStringDyn("unused.mdf"), true);
    ASSERT_TRUE(reader.AttachSource(&source));
    ASSERT_TRUE(reader.Rewind());
    CMdfTag tag;
    std::string name;
    while (reader.NextHeaderTag(tag)) {
        if (tag.GetGroup() == 'd' && tag.GetCode() == 'a') name = tag.GetValue(0).GetText().c_str();
    }
    EXPECT_EQ(name, "Tr\xE8s bien");
    EXPECT_EQ(reader.GetFontTable().Count(), 1);
    EXPECT_EQ(std::string(reader.GetFontTable().Get(0).m_name.c_str()), "Georgia");
    std::string body;
    while (reader.NextBodyToken()) {
        body += reader.TokenKind() == 0 ? std::string(reader.TokenText().c_str())
                                        : "{" + std::string(reader.TokenTags().GetText().c_str()) + "}";
    }
    EXPECT_EQ(body, "{<pa1n1024>}{<pX1s\"1\">}a\\060b\\062 \\092c {<ca1l1><cg1n4096>}bold");
}

// The shared library in the program folder, through its loader, from one
// format into another.
TEST(ConvertRoundTrip, ThroughTheLoadedLibrary) {
    ScratchDir dir;
    SetMdfConvertLibraryForTest(std::string(QZ_PROGRAM_DIR) + "/" + kMdfConvertLibrary);
    const Document sample = convtest::SampleDocument();
    const std::string src = dir.Write("s.docx", Bytes(FileFormat::Docx, sample));
    EXPECT_EQ(MdfConvertFile(src.c_str(), (dir / "s.mdf").c_str()), MDF_OK);
    EXPECT_EQ(MdfConvertFile((dir / "s.mdf").c_str(), (dir / "s.rtf").c_str()), MDF_OK);
    EXPECT_EQ(MdfConvertFile((dir / "s.mdf").c_str(), (dir / "s.html").c_str()), MDF_OK);
    SetMdfConvertLibraryForTest("");
    EXPECT_EQ(Describe(Parse(FileFormat::Rtf, ScratchDir::Read(dir / "s.rtf"))), Describe(sample));
    EXPECT_EQ(Describe(Parse(FileFormat::Html, ScratchDir::Read(dir / "s.html"))), Describe(sample));
}

// Characters outside ASCII cross every format intact, whichever character
// set the source uses.
TEST(ConvertCharacters, TextInUtf8AndWindows1252) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* expected;  // Windows-1252
    } cases[] = {
        {"UTF-8", "C\xC3\xB4te \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC", "C\xF4te \x93quoted\x94 \x80"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
        {"Windows-1252", "C\xF4te \x93quoted\x94 \x80", "C\xF4te \x93quoted\x94 \x80"},
        // Characters without a code of their own are kept as escapes; so
        // is the escape's own code.
        {"beyond Windows-1252", "\xE2\x88\x9E \xCE\xB1\xF0\x9D\x84\x9E \xC2\x81",
         "\x81" "221E; \x81" "3B1;\x81" "1D11E; \x81" "81;"},
        {"Windows-1252 with 0x81", "a\x81" "41;b", "a\x81" "81;41;b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string src = dir.Write("in.txt", c.bytes + "\r\nsecond\r\n");
        ASSERT_EQ(mdfconv::ConvertFile(src.c_str(), (dir / "in.mdf").c_str()), MDF_OK);
        Document doc;
        ASSERT_EQ(mdfconv::ReadMdf(ScratchDir::Read(dir / "in.mdf"), doc), MDF_OK);
        ASSERT_EQ(doc.paragraphs.size(), 2u);
        EXPECT_EQ(doc.paragraphs[0].Text(), c.expected);
        EXPECT_EQ(doc.paragraphs[1].Text(), "second");
    }
    // Export writes UTF-8.
    ScratchDir dir;
    Document doc;
    doc.paragraphs.emplace_back().Append(Fmt(""), "\xE9\x93\x80");
    dir.Write("d.mdf", mdfconv::WriteMdf(doc));
    ASSERT_EQ(mdfconv::ConvertFile((dir / "d.mdf").c_str(), (dir / "d.txt").c_str()), MDF_OK);
    EXPECT_EQ(ScratchDir::Read(dir / "d.txt"), "\xC3\xA9\xE2\x80\x9C\xE2\x82\xAC\n");
}

// Text beyond Windows-1252 (an arrow, Greek and Cyrillic words, a
// character beyond U+FFFF, U+0081) is written back into every format as it
// was, and read back from each into the same escapes; files written by
// other programs (character references, RTF's \u and its pairs) read so
// too.
TEST(ConvertCharacters, BeyondWindows1252KeptInEveryFormat) {
    const std::string text = "A \x81" "2192; B \x81" "3BB;\x81" "3CC;\x81" "3B3;\x81" "3BF;\x81" "3C2; "
                             "\x81" "441;\x81" "43B;\x81" "43E;\x81" "432;\x81" "43E; \x81" "1D11E; \x81" "81; "
                             "caf\xE9 \x80";
    const std::string utf8 = "A \xE2\x86\x92 B \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 "
                             "\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE \xF0\x9D\x84\x9E \xC2\x81 "
                             "caf\xC3\xA9 \xE2\x82\xAC";
    Document doc;
    doc.name = "chars";
    doc.paragraphs.emplace_back().Append(Fmt(""), text);
    doc.paragraphs.emplace_back().Append(Fmt("b"), "\x81" "3A9;");
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.extension);
        const std::string bytes = Bytes(c.format, doc);
        Document back = Parse(c.format, bytes);
        ASSERT_GE(back.paragraphs.size(), 2u);
        EXPECT_EQ(back.paragraphs[0].Text(), text);
        EXPECT_EQ(back.paragraphs[1].Text(), "\x81" "3A9;");
        if (c.format == FileFormat::Text || c.format == FileFormat::Html) {
            EXPECT_NE(bytes.find(utf8), std::string::npos);
        }
        if (c.format == FileFormat::Rtf) {
            EXPECT_NE(bytes.find("A \\u8594\\'3f B \\u955\\'3f\\u972\\'3f"), std::string::npos) << bytes;
            EXPECT_NE(bytes.find("\\u-10188\\'3f\\u-8930\\'3f"), std::string::npos) << bytes;
        }
    }
    // RTF gives its bytes in the code page of the font's character set or
    // of the document; what cannot be read is "?", and the import says so.
    const std::string fonts = "{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset161 Arial Greek;}"
                              "{\\f2\\fcharset204 Arial Cyr;}{\\f3\\fcharset128 MS Mincho;}}";
    struct Outside {
        FileFormat format;
        std::string bytes;
        const char* expected;
        bool reported;
    } outside[] = {
        {FileFormat::Html, "<html><body><p>x &#x2192; &#955;&#1089; \xCE\xB1</p></body></html>",
         "x \x81" "2192; \x81" "3BB;\x81" "441; \x81" "3B1;", false},
        {FileFormat::Rtf, "{\\rtf1\\ansi\\uc1 x \\u8594? \\u-10188?\\u-8930? \\'81 \\u955\\'3f\\par}",
         "x \x81" "2192; \x81" "1D11E; \x81" "81; \x81" "3BB;", false},
        // LibreOffice writes the halves of a pair unsigned.
        {FileFormat::Rtf, "{\\rtf1\\ansi\\uc1 \\u55348?\\u56606?\\par}", "\x81" "1D11E;", false},
        {FileFormat::Rtf, "{\\rtf1\\ansi\\deff0" + fonts + "\\f1 \\'e1\\'e2 \\f2 \\'f1\\'eb \\f0 \\'e9\\par}",
         "\x81" "3B1;\x81" "3B2; \x81" "441;\x81" "43B; \xE9", false},
        // A font without a character set, or of the default one, takes the
        // document's code page; an ANSI font is Western.
        {FileFormat::Rtf,
         "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset1 A;}{\\f2\\fcharset0 B;}}"
         "\\'f1\\'eb\\f1 \\'f1\\f2 \\'f1\\par}",
         "\x81" "441;\x81" "43B;\x81" "441;\xF1", false},
        // Two bytes a character, the second one written as it is.
        {FileFormat::Rtf, "{\\rtf1\\ansi\\deff0" + fonts + "\\f3 \\'82\\'a0\\'83A\\par}",
         "\x81" "3042;\x81" "30A2;", false},
        // Half of a pair has no character (U+FFFD stands for it); nor has a
        // code page the system does not know.
        {FileFormat::Rtf, "{\\rtf1\\ansi\\uc1 x \\u-8930? y\\par}", "x \x81" "FFFD; y", true},
        {FileFormat::Rtf, "{\\rtf1\\ansi\\ansicpg9999 x \\'e1 y\\par}", "x ? y", true},
        // The Mac's character set, by the document's, a font's (77, and the
        // 256 Word for the Mac writes), and bytes written as they are; an
        // ANSI font in a Mac document is in the document's code page.
        {FileFormat::Rtf, "{\\rtf1\\mac\\ansicpg10000 caf\\'8e na\\'95ve\\par}", "caf\xE9 na\xEFve", false},
        {FileFormat::Rtf, "{\\rtf1\\mac caf\x8e\\par}", "caf\xE9", false},
        {FileFormat::Rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset77 Geneva;}}\\f0 caf\\'8e\\par}", "caf\xE9", false},
        {FileFormat::Rtf, "{\\rtf1\\mac\\ansicpg10000{\\fonttbl{\\f0\\fcharset256 Times;}}\\f0 caf\\'8e\\par}",
         "caf\xE9", false},
        {FileFormat::Rtf, "{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset0 Times;}}\\f0 caf\\'8e\\par}", "caf\xE9", false},
        // The PC's character sets (OEM): of the United States and of Western
        // Europe, by the document's and by a font's.
        {FileFormat::Rtf, "{\\rtf1\\pc caf\\'82 \\'b5\\par}", "caf\xE9 \x81" "2561;", false},
        {FileFormat::Rtf, "{\\rtf1\\pca \\'b5\\'90\\par}", "\xC1\xC9", false},
        {FileFormat::Rtf, "{\\rtf1\\ansi\\ansicpg437 caf\\'82\\par}", "caf\xE9", false},
        {FileFormat::Rtf, "{\\rtf1\\ansi\\ansicpg850{\\fonttbl{\\f0\\fcharset255 Terminal;}}\\f0 \\'b5\\par}", "\xC1",
         false},
        {FileFormat::Rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset255 Terminal;}}\\f0 caf\\'82\\par}", "caf\xE9", false},
    };
    for (const Outside& o : outside) {
        SCOPED_TRACE(o.bytes);
        const Document read = Parse(o.format, o.bytes);
        ASSERT_FALSE(read.paragraphs.empty());
        EXPECT_EQ(read.paragraphs[0].Text(), o.expected);
        EXPECT_EQ((read.simplified & mdfconv::kSimplifiedCharacters) != 0, o.reported);
    }
}

// A text file is converted line by line, never held as a document; its
// MDF is the same as that of the document the text reader makes, named
// after the file, and a text of more lines than a document holds is
// refused whole.
// Numbers that name no character (zero, half of a UTF-16 pair alone,
// beyond U+10FFFF, beyond what RTF's \u holds, a control) read as U+FFFD
// and are said once, whichever reader meets them; a pair of halves is
// its one character; a bare "&#" is the text it is, as browsers show it.
// None of them refuses the document.
TEST(ConvertCharacters, NumbersThatNameNoCharacterBecomeTheReplacementAndAreSaid) {
    const std::string fffd = "\x81" "FFFD;";
    struct Case {
        FileFormat format;
        std::string written;  // between "a " and " b"
        std::string read;
        bool reported;
    } cases[] = {
        {FileFormat::Html, "&#955;&#x1F600;", "\x81" "3BB;\x81" "1F600;", false},
        {FileFormat::Html, "&#x110000;", fffd, true},
        {FileFormat::Html, "&#1114112;", fffd, true},
        {FileFormat::Html, "&#99999999999999999999999;", fffd, true},
        {FileFormat::Html, "&#xD83D;&#xDE00;", fffd + fffd, true},
        {FileFormat::Html, "&#0;", fffd, true},
        {FileFormat::Html, "&#x0", fffd, true},
        {FileFormat::Html, "&#1;", fffd, true},
        {FileFormat::Html, "&#;", "&#;", false},
        {FileFormat::Html, "&#x;", "&#x;", false},
        {FileFormat::Html, "&#", "&#", false},
        {FileFormat::Html, "<!-- &#0; -->x<script>&#0;</script>", "x", false},
        {FileFormat::Html, "<span title=\"&#0;\">&#0;</span>", fffd, true},
        {FileFormat::Rtf, "\\u55357?\\u56832?", "\x81" "1F600;", false},
        {FileFormat::Rtf, "\\u-10179?\\u-8704?", "\x81" "1F600;", false},
        {FileFormat::Rtf, "\\uc0\\u55357\\u56832 ", "\x81" "1F600;", false},
        // A writer that changes the fallback count between the halves.
        {FileFormat::Rtf, "\\uc0 \\u55357\\uc1 \\u56832\\'3f", "\x81" "1F600;", false},
        {FileFormat::Rtf, "\\u99999999999999999999?", fffd, true},
        {FileFormat::Rtf, "\\u70000?", fffd, true},
        {FileFormat::Rtf, "\\u0?", fffd, true},
        {FileFormat::Rtf, "\\u55357?x", fffd + "x", true},
        {FileFormat::Rtf, "\\u55357?\\u55357?\\u56832?", fffd + "\x81" "1F600;", true},
        {FileFormat::Rtf, "\\u55357?", fffd, true},
    };
    for (const Case& c : cases) {
        const std::string bytes = c.format == FileFormat::Html
                                      ? "<html><body><p>a " + c.written + " b</p></body></html>"
                                      : "{\\rtf1\\ansi\\uc1 a " + c.written + " b\\par}";
        SCOPED_TRACE(bytes);
        const Document read = Parse(c.format, bytes);
        ASSERT_FALSE(read.paragraphs.empty());
        EXPECT_EQ(read.paragraphs[0].Text(), "a " + c.read + " b");
        EXPECT_EQ((read.simplified & mdfconv::kSimplifiedCharacters) != 0, c.reported);
    }
}

// A text with ill-formed UTF-8 among much that is well formed is read as
// UTF-8, each ill-formed sequence as U+FFFD, and said once in the head of
// what the import makes; a text in Windows-1252 stays Windows-1252, even
// with a pair of bytes that happens to be UTF-8.
TEST(ConvertText, IllFormedUtf8IsReplacedAndSaidWindows1252StaysAsItIs) {
    const std::string fffd = "\x81" "FFFD;";
    // Eight Greek letters: enough well-formed characters for two
    // ill-formed sequences (kUtf8Evidence).
    std::string lambdas, read;
    for (int i = 0; i < 8; ++i) {
        lambdas += "\xCE\xBB";
        read += "\x81" "3BB;";
    }
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
        bool reported;
    } cases[] = {
        {"one invalid byte", lambdas + " \xFF " + lambdas, read + " " + fffd + " " + read, true},
        {"a cut sequence, once", lambdas + " \xE2\x82 x", read + " " + fffd + " x", true},
        {"an encoded half of a pair, by its bytes", lambdas + lambdas + " \xED\xA0\x80",
         read + read + " " + fffd + fffd + fffd, true},
        {"an overlong form", lambdas + " \xC0\xAF", read + " " + fffd + fffd, true},
        {"a byte-order mark says UTF-8", "\xEF\xBB\xBF\xE9t\xE9", fffd + "t" + fffd, true},
        {"valid UTF-8", lambdas, read, false},
        {"Windows-1252", "caf\xE9 cr\xE8me br\xFBl\xE9" "e", "caf\xE9 cr\xE8me br\xFBl\xE9" "e", false},
        {"Windows-1252 with a pair that is UTF-8", "\xC3\xA9t\xE9 \xE0 No\xEBl", "\xC3\xA9t\xE9 \xE0 No\xEBl",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read into a document, and converted line by line.
        Document doc;
        ASSERT_EQ(mdfconv::ReadText(c.bytes + "\nsecond", doc), MDF_OK);
        ASSERT_EQ(doc.paragraphs.size(), 2u);
        EXPECT_EQ(doc.paragraphs[0].Text(), c.text);
        EXPECT_EQ((doc.simplified & mdfconv::kSimplifiedCharacters) != 0, c.reported);

        ScratchDir dir;
        const std::string src = dir.Write("in.txt", c.bytes + "\nsecond");
        ASSERT_EQ(mdfconv::ConvertFile(src.c_str(), (dir / "in.mdf").c_str()), MDF_OK);
        Document converted;
        ASSERT_EQ(mdfconv::ReadMdf(ScratchDir::Read(dir / "in.mdf"), converted), MDF_OK);
        ASSERT_EQ(converted.paragraphs.size(), 2u);
        EXPECT_EQ(converted.paragraphs[0].Text(), c.text);
        EXPECT_EQ((converted.simplified & mdfconv::kSimplifiedCharacters) != 0, c.reported);
    }
}

TEST(ConvertText, LineByLineWritesWhatTheDocumentWould) {
    const std::string texts[] = {
        "plain\r\nsecond line\n\nafter an empty line\fform feed\rold Mac end",
        "markup <b> and \\ escapes > kept",
        "\xEF\xBB\xBFUTF-8 \xC3\xA9t\xC3\xA9\r\n",
        "Windows-1252 \xE9t\xE9\x1A" "after the end mark",
        "",
        std::string(3 << 20, 'x') + "\n" + std::string(100, 'y'),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        ScratchDir dir;
        const std::string src = dir.Write("notes.txt", text + "\nlast");
        ASSERT_EQ(mdfconv::ConvertFile(src.c_str(), (dir / "notes.mdf").c_str()), MDF_OK);
        Document doc;
        ASSERT_EQ(mdfconv::ReadText(text + "\nlast", doc), MDF_OK);
        doc.name = "notes";
        EXPECT_EQ(ScratchDir::Read(dir / "notes.mdf"), mdfconv::WriteMdf(doc));
    }

    ScratchDir dir;
    for (const std::size_t count : {kMdfMaxParagraphs, kMdfMaxParagraphs + 1}) {
        SCOPED_TRACE(count);
        // One empty paragraph a line end.
        const std::string src = dir.Write("many.txt", std::string(count, '\n'));
        const std::string dst = dir.Write("many.mdf", "old content");
        EXPECT_EQ(mdfconv::ConvertFile(src.c_str(), dst.c_str()),
                  count > kMdfMaxParagraphs ? MDF_DOCUMENTTOOLARGE : MDF_OK);
        EXPECT_EQ(ScratchDir::Read(dst) == "old content", count > kMdfMaxParagraphs);
    }
}

TEST(ConvertDetection, ContentFirstThenExtension) {
    Document doc;
    doc.paragraphs.emplace_back().Append(Fmt(""), "x");
    const std::string rtf = Bytes(FileFormat::Rtf, doc);
    const std::string odt = Bytes(FileFormat::Odt, doc);
    const std::string docx = Bytes(FileFormat::Docx, doc);
    struct Case {
        std::string bytes;
        const char* extension;
        FileFormat expected;
    } cases[] = {
        {mdfconv::WriteMdf(doc), "txt", FileFormat::Mdf},
        {rtf, "doc", FileFormat::Rtf},
        {rtf, "txt", FileFormat::Rtf},
        {docx, "docx", FileFormat::Docx},
        {"<html><body>x</body></html>", "txt", FileFormat::Text},
        {"<html><body>x</body></html>", "", FileFormat::Html},
        {"  <!DOCTYPE html>\n<p>x", "dat", FileFormat::Html},
        {"just <b>text</b>", "htm", FileFormat::Html},
        {"just <b>text</b>", "", FileFormat::Text},
        {"plain words\n", "html", FileFormat::Html},
        {"plain words\n", "", FileFormat::Text},
        {"plain words\n", "docx", FileFormat::Unknown},
        {"<html><body>x</body></html>", "odt", FileFormat::Unknown},
        // An archive whose first local header is damaged goes to the reader
        // of the container its name promises, which says what is wrong.
        {"PK\x03\xE5" + odt.substr(4), "odt", FileFormat::Odt},
        {"PK\x03\xE5" + docx.substr(4), "docx", FileFormat::Docx},
        {"PK\x03\xE5" + docx.substr(4), "txt", FileFormat::Unknown},
        {"", "", FileFormat::Text},
        {std::string("\x7F" "ELF\x02\x01\x01\0\0", 9), "txt", FileFormat::Unknown},
        {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0", 9), "doc", FileFormat::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 20) + " ." + c.extension);
        EXPECT_EQ(mdfconv::DetectSourceFormat(c.bytes, c.extension), c.expected);
    }
    // Containers are told apart by the parts they hold, not by their name.
    ScratchDir dir;
    for (const auto& [bytes, name] : {std::pair{odt, "a.docx"}, std::pair{docx, "b.odt"}, std::pair{odt, "c.zip"}}) {
        SCOPED_TRACE(name);
        const std::string src = dir.Write(name, bytes);
        ASSERT_EQ(mdfconv::ConvertFile(src.c_str(), (dir / "x.mdf").c_str()), MDF_OK);
        Document back;
        ASSERT_EQ(mdfconv::ReadMdf(ScratchDir::Read(dir / "x.mdf"), back), MDF_OK);
        // Without a title of its own the document is named after the file.
        EXPECT_EQ(Describe(back), std::string("name=") + name[0] + "\nP:[]x\n");
    }
    const char* targets[][2] = {{"a.TXT", "txt"}, {"a.Rtf", "rtf"}, {"a.htm", "html"}, {"a.HTML", "html"},
                                {"a.odt", "odt"}, {"a.docx", "docx"}, {"a.$$$", "mdf"}, {"dir.x/a", "mdf"}};
    const FileFormat formats[] = {FileFormat::Text, FileFormat::Rtf,  FileFormat::Html, FileFormat::Html,
                                  FileFormat::Odt,  FileFormat::Docx, FileFormat::Mdf,  FileFormat::Mdf};
    for (size_t i = 0; i < std::size(targets); ++i) {
        SCOPED_TRACE(targets[i][0]);
        EXPECT_EQ(mdfconv::TargetFormatOf(targets[i][0]), formats[i]);
    }
}

// Damaged, unknown or missing sources give an error code and leave the
// destination as it was, with no file left beside it.
TEST(ConvertErrors, DamagedSourcesLeaveTheDestination) {
    Document doc = convtest::SampleDocument();
    const std::string docx = Bytes(FileFormat::Docx, doc);
    const std::string odt = Bytes(FileFormat::Odt, doc);
    const std::string rtf = Bytes(FileFormat::Rtf, doc);
    std::string flipped = docx;
    // A byte in the middle of the compressed document part.
    flipped[flipped.find("word/document.xml") + 40] ^= 0x55;
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        int32_t code;
    } cases[] = {
        {"truncated docx", "t.docx", docx.substr(0, docx.size() / 2), MDF_OUTOFDATA},
        {"truncated odt", "t.odt", odt.substr(0, odt.size() - 30), MDF_OUTOFDATA},
        {"corrupted docx", "c.docx", flipped, MDF_DAMAGEDPART},
        {"docx with bad XML", "x.docx",
         convtest::Zip({{"word/document.xml", "<w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                                        "wordprocessingml/2006/main\"><w:body><w:p>"}}),
         MDF_INVALIDFILEFORMAT},
        {"odt with bad XML", "x.odt", convtest::Zip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                                               {"content.xml", "<a><b></a>"}}),
         MDF_INVALIDFILEFORMAT},
        {"docx of another root", "r.docx", convtest::Zip({{"word/document.xml", "<other/>"}}), MDF_INVALIDFILEFORMAT},
        {"archive of something else", "z.docx", convtest::Zip({{"readme.txt", "hello"}}), MDF_UNKNOWNSOURCEFORMAT},
        {"truncated RTF", "t.rtf", rtf.substr(0, rtf.size() / 2), MDF_OUTOFDATA},
        {"RTF closing too often", "c.rtf", "{\\rtf1 a}}", MDF_OK},  // what follows the document is ignored
        {"RTF with a bad escape", "e.rtf", "{\\rtf1 a\\'zz}", MDF_INVALIDFILEFORMAT},
        {"RTF ending in an escape", "e2.rtf", "{\\rtf1 a\\'4", MDF_OUTOFDATA},
        {"RTF with a runaway word", "w.rtf", "{\\rtf1 \\" + std::string(40, 'a') + "}", MDF_INVALIDFILEFORMAT},
        // A number past what a parameter holds is read as word processors
        // read it (the largest one), not refused.
        {"RTF with a runaway number", "n.rtf", "{\\rtf1 \\fs123456789012 a}", MDF_OK},
        {"RTF with a negative binary length", "m.rtf", "{\\rtf1 \\bin-5 a}", MDF_INVALIDFILEFORMAT},
        {"RTF nested to the limit", "d0.rtf", "{\\rtf1 " + std::string(254, '{') + "a" + std::string(255, '}'),
         MDF_OK},
        {"RTF nested one past the limit", "d1.rtf", "{\\rtf1 " + std::string(255, '{') + "a" + std::string(256, '}'),
         MDF_NESTEDTOODEEP},
        {"RTF nested too deep", "d.rtf", "{\\rtf1 " + std::string(300, '{') + std::string(301, '}'),
         MDF_NESTEDTOODEEP},
        {"RTF binary past the end", "b.rtf", "{\\rtf1 \\bin999 ab}", MDF_OUTOFDATA},
        {"binary file", "b.txt", std::string("\x7F" "ELF\0\0\0", 7), MDF_UNKNOWNSOURCEFORMAT},
        // An empty file of any format, and a Word or OpenDocument name on
        // something that is no container, are no documents.
        {"empty docx", "e.docx", "", MDF_OUTOFDATA},
        {"empty odt", "e.odt", "", MDF_OUTOFDATA},
        {"empty RTF", "e.rtf", "", MDF_OUTOFDATA},
        {"empty HTML", "e.html", "", MDF_OUTOFDATA},
        {"empty text", "e.txt", "", MDF_OUTOFDATA},
        {"docx that is no zip", "n.docx", "The house is small.\n", MDF_UNKNOWNSOURCEFORMAT},
        {"odt that is no zip", "n.odt", "<html><body>x</body></html>", MDF_UNKNOWNSOURCEFORMAT},
        {"old word-processor file", "o.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0", 9),
         MDF_UNKNOWNSOURCEFORMAT},
        // Saved with a password: a Word file is then a compound file that
        // holds the encrypted package, an OpenDocument's manifest gives
        // the encryption of its entries.
        {"docx with a password", "p.docx",
         std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0') +
             std::string("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0\0\0", 34) + std::string(200, '\x5A'),
         MDF_ENCRYPTEDFILE},
        {"odt with a password", "p.odt",
         convtest::Zip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                        {"content.xml", std::string("\x8B\x1F\x03\xC4 not XML", 13)},
                        {"META-INF/manifest.xml",
                         "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
                         "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\">"
                         "<manifest:encryption-data manifest:checksum-type=\"SHA1/1K\" manifest:checksum=\"x\">"
                         "<manifest:algorithm manifest:algorithm-name=\"Blowfish CFB\"/>"
                         "</manifest:encryption-data></manifest:file-entry></manifest:manifest>"}}),
         MDF_ENCRYPTEDFILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string src = dir.Write(c.name, c.bytes);
        const std::string dst = dir.Write("zz.mdf", "previous");
        EXPECT_EQ(mdfconv::ConvertFile(src.c_str(), dst.c_str()), c.code);
        if (c.code != MDF_OK) {
            EXPECT_EQ(ScratchDir::Read(dst), "previous");
            EXPECT_EQ(convtest::FolderListing(dir.Path()), std::string(c.name) + ";zz.mdf;");
        }
    }
}

TEST(ConvertErrors, MissingFilesAndUnwritableDestinations) {
    ScratchDir dir;
    const std::string src = dir.Write("in.txt", "Hello.\n");
    const std::string mdf = dir.Write("in.mdf", mdfconv::WriteMdf(convtest::SampleDocument()));
    struct Case {
        const char* what;
        std::string source;
        std::string dest;
        int32_t code;
    } cases[] = {
        {"missing source", dir / "none.txt", dir / "o.mdf", MDF_INPUTFILEOPENERROR},
        {"folder as source", dir.Path(), dir / "o.mdf", MDF_INPUTFILEOPENERROR},
        {"missing destination folder", src, dir / "no/such/o.mdf", MDF_ERRORCREATINGOUTPUTFILE},
        {"folder as destination", src, dir.Path(), MDF_ERRORCREATINGOUTPUTFILE},
        {"export into a missing folder", mdf, dir / "no/o.docx", MDF_ERRORCREATINGOUTPUTFILE},
        {"damaged MDF", dir.Write("bad.mdf", "<dx0s\"MDF file\"><pa1n10"), dir / "o.rtf", MDF_BADMDFFORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mdfconv::ConvertFile(c.source.c_str(), c.dest.c_str()), c.code);
    }
    EXPECT_EQ(convtest::FolderListing(dir.Path()), "bad.mdf;in.mdf;in.txt;");
    EXPECT_EQ(mdfconv::ConvertFile(nullptr, src.c_str()), MDF_INPUTFILEOPENERROR);
    EXPECT_EQ(mdfconv::ConvertFile(src.c_str(), ""), MDF_ERRORCREATINGOUTPUTFILE);
}

// A destination that exists is replaced as a whole and keeps its permissions.
TEST(ConvertErrors, ReplacesAnExistingDestination) {
    ScratchDir dir;
    const std::string src = dir.Write("in.txt", "New.\n");
    const std::string dst = dir.Write("out.mdf", std::string(100000, 'x'));
    ASSERT_EQ(chmod(dst.c_str(), 0640), 0);
    ASSERT_EQ(mdfconv::ConvertFile(src.c_str(), dst.c_str()), MDF_OK);
    Document doc;
    ASSERT_EQ(mdfconv::ReadMdf(ScratchDir::Read(dst), doc), MDF_OK);
    EXPECT_EQ(Describe(doc), "name=in\nP:[]New.\n");
    struct stat st {};
    ASSERT_EQ(stat(dst.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A partial file being written holds its lock: another write of the same
// destination, in this process or another, leaves it alone, and removes
// only the partial files nobody writes.
TEST(ConvertErrors, APartialFileBeingWrittenIsKeptAndAnAbandonedOneRemoved) {
    ScratchDir dir;
    const std::string dst = dir.Path() + "/out.txt";
    dir.Write("out.txt.0badc0de~", "left by a killed write");
    {
        mdfconv::ReplacingFile writing(dst);
        ASSERT_EQ(writing.Status(), MDF_OK);
        writing.Write("first");
        const std::string listing = convtest::FolderListing(dir.Path());
        EXPECT_EQ(listing.find("out.txt.0badc0de~"), std::string::npos);
        ASSERT_EQ(mdfconv::WriteFileReplacing(dst, "second"), MDF_OK);
        // The living write's file is still there beside the written one.
        EXPECT_EQ(convtest::FolderListing(dir.Path()), "out.txt;" + listing);
        ASSERT_EQ(writing.Commit(), MDF_OK);
    }
    EXPECT_EQ(convtest::FolderListing(dir.Path()), "out.txt;");
    EXPECT_EQ(ScratchDir::Read(dst), "first");
}

// An MDF file converted into MDF (as when one is imported) crosses
// unchanged, tags this library does not read included.
TEST(ConvertRoundTrip, MdfIntoMdfIsCopied) {
    ScratchDir dir;
    const std::string mdf =
        "<dx0s\"MDF file\"><da0s\"N\"><db0v+00039600v+00030600><dc0l0><de0n1025n1024n0001s\"Head\"l0>"
        "<ca1l1><df0><pa1n1025><pk1v+00000720v+00000000v+00000000><si0v+00003600v+00003600v+00023400v+00032400>"
        "<sZ1>text<cz1l1>x<cz1l0>";
    const std::string src = dir.Write("in.mdf", mdf);
    ASSERT_EQ(mdfconv::ConvertFile(src.c_str(), (dir / "mdffile.$$$").c_str()), MDF_OK);
    EXPECT_EQ(ScratchDir::Read(dir / "mdffile.$$$"), mdf);
    // A damaged one is refused all the same.
    const std::string bad = dir.Write("bad.mdf", mdf + "<ca1");
    EXPECT_EQ(mdfconv::ConvertFile(bad.c_str(), (dir / "mdffile.$$$").c_str()), MDF_BADMDFFORMAT);
}

}  // namespace
