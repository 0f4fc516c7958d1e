// Project files: a new project's content, save and load, the line escapes,
// the accepted tags, pair-code files and a save that fails part way.
#include "documents/VmListMDF.h"

#include "core/AllocFault.h"
#include "core/FileSystem.h"
#include "documents/MdfText.h"
#include "documents/TempStore.h"
#include "documents/VmListDoc.h"
#include "documents/tests/MdfTestSupport.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class CTestList : public CVmListMDF {
public:
    void Add(const CSentence& s) { Append(&s); }
    void SetHeader(const CStringDyn& text, std::uint16_t number) {
        m_headerText = text;
        m_headerNumber = number;
    }
    CStringDyn HeaderText() const { return m_headerText; }
    std::uint16_t HeaderNumber() const { return m_headerNumber; }
};

struct TRecord {
    std::int32_t state;
    std::string source, translation, qa, details;
    bool operator==(const TRecord&) const = default;
};

std::vector<TRecord> Records(CVmListBase& doc) {
    std::vector<TRecord> out;
    for (std::int32_t i = 0; i < doc.GetCount(); ++i) {
        doc.GoTo(i);
        const CSentence& s = doc.GetCurrent();
        out.push_back({s.m_state, Str(s.m_source), Str(s.m_translation), Str(s.m_qaText),
                       Str(s.m_details)});
    }
    return out;
}

// Loads a project file into a new list; the list's error is answered.
std::uint16_t LoadInto(CTestList& doc, const std::string& path, bool import = false) {
    std::int32_t source = 0, target = 0;
    doc.Load(CStringDyn(path.c_str()), source, target);
    if (doc.HasError()) return doc.TakeError();
    doc.ReadData(import);
    return doc.TakeError();
}

class ProjectFileTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (fs::path(m_dir.Path()) / name).string(); }
    qztest::ScratchDir m_dir;
};

TEST_F(ProjectFileTest, NewProjectIsWrittenExactly) {
    CTestList doc;
    EXPECT_EQ(Str(doc.GetDocumentName()), "M2");
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(doc.GetCount(), 2);
    doc.SaveAs(CStringDyn(Path("new.mtp").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    const std::string inv200 = [] {
        std::string s = "OPTION_USER200";
        for (char& c : s) c = static_cast<char>(~static_cast<unsigned char>(c));
        return s;
    }();
    const std::string open = std::string(1, static_cast<char>(~'{'));
    const std::string close = std::string(1, static_cast<char>(~'}'));
    const std::string expected =
        "CVmListMDF0001\r\n{\r\nHeader\r\n{\r\n\r\n0\r\nEnglish\r\nSpanish\r\nM2\r\n"
        "DOCUMENT_OPTIONS\r\n{\r\n" + inv200 + "\r\n" + open + "\r\n" + close +
        "\r\n}\r\n}\r\nData\r\n{\r\n"
        "H<dx0s\"MDF file\">\r\nH<da0s\"M2\">\r\n"
        "H<db0v+00039600v+00030600>\r\nH<dc0l0>\r\n"
        "H<dh0n4096s\"Arial\"s\"\"n0020s\"\">\r\n"
        "H<de0n1024n1024n0000s\"Normal\"l1><cg1n4096><ca1l0><cb1l0><cc1l0><cd1l0><cf1l0>"
        "<ce1l0><ci1n0000><ck1n0000n0000><pb1n0000><pi0n0000>"
        "<pk1v+00000000v+00000000v+00000000><pl0n0000><pm0n0000><pn0l0><pv0n0001>"
        "<pH0n0000><pS0n0256><df0>\r\nH\r\n"
        "$<si0v+00003600v+00003600v+00023400v+00032400><sv0n0001>\r\n#\r\n"
        "$<pa1n1024>\r\n#\r\n}\r\n}\r\n";
    EXPECT_EQ(ReadAll(Path("new.mtp")), expected);
}

TEST_F(ProjectFileTest, SaveAndLoadGiveTheSameProject) {
    CTestList doc;
    doc.SetHeader(CStringDyn("kept header"), 4711);
    doc.SetLanguages(1003, 1000);
    doc.SetDocumentName(CStringDyn("Quarterly report"));
    doc.Add(Sentence(1, "<pa1n1024>One.", "Un."));
    CSentence withDetails = Sentence(3, "Two.", "Two.");
    withDetails.m_qaText = CStringDyn();
    doc.Add(withDetails);
    doc.Add(Sentence(2, "Three.", ""));
    doc.GetOptions().BeginBlock();
    doc.GetOptions().ParseLine(CStringDyn("ENG_NAME:Zentrivox"));
    doc.GetOptions().ParseLine(CStringDyn("OPT_NAME:Address"));
    doc.SaveAs(CStringDyn(Path("p.mtp").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    EXPECT_FALSE(doc.IsModified());
    const std::string text = ReadAll(Path("p.mtp"));
    // A sentence in state 1 has no "*" line; state 3 has one.
    EXPECT_EQ(text.find("$<pa1n1024>One.\r\n#Un.\r\n%qa\r\nQ~1#x\r\n"), text.find("$<pa1n1024>One."));
    EXPECT_NE(text.find("*3\r\n"), std::string::npos);

    CTestList back;
    ASSERT_EQ(LoadInto(back, Path("p.mtp")), 0);
    std::vector<TRecord> expected = Records(doc);
    // Details without QA text come back with the translation as QA text.
    expected[3].qa = expected[3].translation;
    EXPECT_EQ(Records(back), expected);
    EXPECT_EQ(Str(back.HeaderText()), "kept header");
    EXPECT_EQ(back.HeaderNumber(), 4711);
    std::int32_t s = 0, t = 0;
    back.GetLanguages(s, t);
    EXPECT_EQ(s, 1003);
    EXPECT_EQ(t, 1000);
    // The whole name is written, not its first two characters.
    EXPECT_EQ(Str(back.GetDocumentName()), "Quarterly report");
    const std::vector<CStringDyn> lines = back.GetOptions().BlockLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Str(lines[0]), "ENG_NAME:Zentrivox");
    EXPECT_EQ(Str(back.GetFileName()), Path("p.mtp"));

    // Import mode keeps sources and states and drops the rest.
    CTestList imported;
    ASSERT_EQ(LoadInto(imported, Path("p.mtp"), true), 0);
    const std::vector<TRecord> sources = Records(imported);
    ASSERT_EQ(sources.size(), expected.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        EXPECT_EQ(sources[i].source, expected[i].source);
        EXPECT_EQ(sources[i].state, expected[i].state);
        EXPECT_EQ(sources[i].translation + sources[i].qa + sources[i].details, "");
    }
    EXPECT_TRUE(imported.GetFileName().IsEmpty());
}

// The format code of an imported document is kept in two header lines
// before the options; a file without them (written before the code was
// kept) reads as before, with no code, and a damaged code line costs only
// the code.
TEST_F(ProjectFileTest, TheDocumentsFormatCodeIsKeptAndOlderFilesReadWithoutIt) {
    CTestList doc;
    doc.SetLanguages(1033, 1034);
    doc.Add(Sentence(1, "<pa1n1024>One.", "Uno."));
    doc.SetFormatCode(CStringDyn("DX"));
    doc.GetOptions().BeginBlock();
    doc.GetOptions().ParseLine(CStringDyn("ENG_NAME:Zentrivox"));
    doc.SaveAs(CStringDyn(Path("p.mtp").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    const std::string written = ReadAll(Path("p.mtp"));
    const std::string codeLines = "\r\nM2\r\nFORMAT_CODE\r\nDX\r\nDOCUMENT_OPTIONS\r\n";
    ASSERT_NE(written.find(codeLines), std::string::npos) << written;

    struct Case {
        const char* name;
        std::string codeLines; // what stands between the name and the options
        const char* code;
    } cases[] = {
        {"kept", "FORMAT_CODE\r\nDX\r\n", "DX"},
        {"older file", "", ""},
        {"empty code", "FORMAT_CODE\r\n\r\n", ""},
        {"brace in the code", "FORMAT_CODE\r\nD}\r\n", ""},
        {"blank in the code", "FORMAT_CODE\r\nD X\r\n", ""},
    };
    const std::size_t at = written.find(codeLines) + std::string("\r\nM2\r\n").size();
    const std::string before = written.substr(0, at);
    const std::string after = written.substr(written.find("DOCUMENT_OPTIONS", at));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Path("case.mtp"), before + c.codeLines + after);
        CTestList back;
        back.SetFormatCode(CStringDyn("RT")); // a load forgets what was there
        ASSERT_EQ(LoadInto(back, Path("case.mtp")), 0);
        EXPECT_EQ(Str(back.GetFormatCode()), c.code);
        EXPECT_EQ(Records(back), Records(doc));
        const std::vector<CStringDyn> lines = back.GetOptions().BlockLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(Str(lines[0]), "ENG_NAME:Zentrivox");
        // Saved again, a file with the code keeps it, one without stays so.
        back.SaveAs(CStringDyn(Path("again.mtp").c_str()));
        ASSERT_EQ(back.TakeError(), 0);
        EXPECT_EQ(ReadAll(Path("again.mtp")).find("FORMAT_CODE") != std::string::npos, *c.code != 0);
    }
}

// The document a project was made from is named in two header lines before
// the options, its path in quotes: the line is never empty and never ends
// with "}", so a reader that skips lines it does not know never takes it
// for the header's end. A file without the lines (written before the path
// was kept) reads as before, and a line not in that form costs only the
// path.
TEST_F(ProjectFileTest, TheSourceDocumentIsKeptAndOlderFilesReadWithoutIt) {
    const struct {
        const char* name;
        std::string path;
        std::string line; // written after the key
    } kKept[] = {
        {"plain", "/home/ann/letter.txt", "\"/home/ann/letter.txt\""},
        {"brace at the end", "/home/ann/{draft}", "\"/home/ann/{draft}\""},
        {"accented", "/home/ann/lettre \xE0 Ren\xE9.docx", "\"/home/ann/lettre \xE0 Ren\xE9.docx\""},
        {"quote inside", "/home/ann/\"a\".txt", "\"/home/ann/\"a\".txt\""},
    };
    for (const auto& c : kKept) {
        SCOPED_TRACE(c.name);
        CTestList doc;
        doc.SetLanguages(1033, 1034);
        doc.Add(Sentence(1, "<pa1n1024>One.", "Uno."));
        doc.SetFormatCode(CStringDyn("TX"));
        doc.SetSourceDocument(CStringDyn(c.path.c_str()));
        doc.SaveAs(CStringDyn(Path("p.mtp").c_str()));
        ASSERT_EQ(doc.TakeError(), 0);
        const std::string written = ReadAll(Path("p.mtp"));
        EXPECT_NE(written.find("\r\nFORMAT_CODE\r\nTX\r\nSOURCE_DOCUMENT\r\n" + c.line + "\r\nDOCUMENT_OPTIONS\r\n"),
                  std::string::npos)
            << written;
        CTestList back;
        back.SetSourceDocument(CStringDyn("/elsewhere.txt")); // a load forgets what was there
        ASSERT_EQ(LoadInto(back, Path("p.mtp")), 0);
        EXPECT_EQ(Str(back.GetSourceDocument()), c.path);
        EXPECT_EQ(Str(back.GetFormatCode()), "TX");
        EXPECT_EQ(Records(back), Records(doc));
        // Saved again, it is kept again.
        back.SaveAs(CStringDyn(Path("again.mtp").c_str()));
        ASSERT_EQ(back.TakeError(), 0);
        EXPECT_NE(ReadAll(Path("again.mtp")).find("\r\nSOURCE_DOCUMENT\r\n" + c.line + "\r\nDOCUMENT_OPTIONS\r\n"),
                  std::string::npos);
    }

    // Files as other writers left them: what stands between the format
    // code and the options.
    CTestList doc;
    doc.SetLanguages(1033, 1034);
    doc.Add(Sentence(1, "<pa1n1024>One.", "Uno."));
    doc.SetFormatCode(CStringDyn("TX"));
    doc.SaveAs(CStringDyn(Path("older.mtp").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    const std::string older = ReadAll(Path("older.mtp"));
    EXPECT_EQ(older.find("SOURCE_DOCUMENT"), std::string::npos) << "none known, none written";
    const std::size_t at = older.find("DOCUMENT_OPTIONS");
    ASSERT_NE(at, std::string::npos);
    const struct {
        const char* name;
        std::string lines;
        const char* path;
    } kRead[] = {
        {"older file", "", ""},
        {"unquoted", "SOURCE_DOCUMENT\r\n/home/ann/letter.txt\r\n", ""},
        {"empty quotes", "SOURCE_DOCUMENT\r\n\"\"\r\n", ""},
        {"quoted", "SOURCE_DOCUMENT\r\n\"/home/ann/letter.txt\"\r\n", "/home/ann/letter.txt"},
        {"after a line unknown here", "NEWER_KEY\r\nvalue\r\nSOURCE_DOCUMENT\r\n\"/a.rtf\"\r\n", "/a.rtf"},
    };
    for (const auto& c : kRead) {
        SCOPED_TRACE(c.name);
        WriteAll(Path("case.mtp"), older.substr(0, at) + c.lines + older.substr(at));
        CTestList back;
        ASSERT_EQ(LoadInto(back, Path("case.mtp")), 0);
        EXPECT_EQ(Str(back.GetSourceDocument()), c.path);
        EXPECT_EQ(Str(back.GetFormatCode()), "TX");
        EXPECT_EQ(Records(back), Records(doc));
        const std::vector<CStringDyn> lines = back.GetOptions().BlockLines();
        EXPECT_EQ(lines.size(), doc.GetOptions().BlockLines().size());
    }
}

// A translation whose source was edited after it was made keeps its mark
// across a save: one line after its record's translation, which readers
// that do not know it skip. Only a translation of a sentence to translate
// carries it; a file without the lines reads as before, unmarked.
TEST_F(ProjectFileTest, TheStaleMarkIsKeptWithTheProject) {
    CTestList doc;
    const struct {
        CSentence sentence;
        bool stale;    // as marked in the document
        bool written;  // what a save keeps
    } kRecords[] = {
        {Sentence(1, "<pa1n1024>Edited.", "Viejo."), true, true},
        {Sentence(1, "Kept.", "Guardado."), false, false},
        {Sentence(3, "Literal.", "Literal."), true, false},
        {Sentence(1, "Untranslated.", ""), true, false},
    };
    for (const auto& r : kRecords) {
        CSentence s = r.sentence;
        s.m_stale = r.stale;
        s.m_corrected = true; // a mark of the session: never saved
        doc.Add(s);
    }
    doc.SaveAs(CStringDyn(Path("p.mtp").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    const std::string text = ReadAll(Path("p.mtp"));
    const std::size_t edited = text.find("$<pa1n1024>Edited.");
    ASSERT_NE(edited, std::string::npos);
    EXPECT_EQ(text.find("\r\nS1\r\n"), text.find("\r\n", text.find("Q~1#x", edited)));
    std::size_t marks = 0;
    for (std::size_t at = text.find("\r\nS1\r\n"); at != std::string::npos; at = text.find("\r\nS1\r\n", at + 1)) ++marks;
    EXPECT_EQ(marks, 1u) << text;

    CTestList back;
    ASSERT_EQ(LoadInto(back, Path("p.mtp")), 0);
    EXPECT_EQ(Records(back).size(), Records(doc).size());
    for (std::size_t i = 0; i < std::size(kRecords); ++i) {
        ASSERT_TRUE(back.GoTo(std::int32_t(i) + 2)) << i;
        EXPECT_EQ(back.GetCurrent().m_stale, kRecords[i].written) << i;
        EXPECT_FALSE(back.GetCurrent().m_corrected) << i;
    }

    // The same file without the mark's line: nothing is marked.
    std::string older = text;
    older.erase(older.find("\r\nS1\r\n"), 4);
    WriteAll(Path("older.mtp"), older);
    CTestList old;
    ASSERT_EQ(LoadInto(old, Path("older.mtp")), 0);
    EXPECT_EQ(Records(old), Records(back));
    ASSERT_TRUE(old.GoTo(2));
    EXPECT_FALSE(old.GetCurrent().m_stale);
}

// A project open in one program is locked: another that opens it is told
// (HeldElsewhere) and reads it all the same; the lock passes to the file a
// save writes, and goes with the document. A file that another program
// changed or replaced since it was read is seen as such before a save.
TEST_F(ProjectFileTest, AnOpenProjectIsHeldAndItsFileWatched) {
    const std::string path = Path("p.mtp");
    {
        CTestList made;
        made.Add(Sentence(1, "<pa1n1024>One.", "Uno."));
        made.SaveAs(CStringDyn(path.c_str()));
        ASSERT_EQ(made.TakeError(), 0);
    }
    const CStringDyn name(path.c_str());
    auto first = std::make_unique<CTestList>();
    ASSERT_EQ(LoadInto(*first, path), 0);
    EXPECT_TRUE(first->HoldsProjectLock());
    EXPECT_FALSE(first->HeldElsewhere());
    EXPECT_FALSE(first->ProjectHeldByAnother(name)) << "its own lock is no other's";
    EXPECT_FALSE(first->ProjectChangedOnDisk(name));

    // Another process opens the project: it is told, and reads it whole.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CTestList second;
        const bool read = LoadInto(second, path) == 0 && second.GetCount() == 3;
        ::_exit(read && second.HeldElsewhere() && !second.HoldsProjectLock() && second.ProjectHeldByAnother(name) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second was not told";

    // A second document in this process is another open of the file too.
    CTestList second;
    ASSERT_EQ(LoadInto(second, path), 0);
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_TRUE(second.ProjectHeldByAnother(name));

    // The first saves: the new file is its and locked; the second sees a
    // file changed since it read it.
    first->SetModified();
    first->SaveAs(name);
    ASSERT_EQ(first->TakeError(), 0);
    EXPECT_TRUE(first->HoldsProjectLock());
    EXPECT_FALSE(first->ProjectChangedOnDisk(name));
    EXPECT_TRUE(second.ProjectChangedOnDisk(name));
    EXPECT_TRUE(second.ProjectHeldByAnother(name));

    // Changed in place by another program: seen, though it is the same file.
    {
        std::ofstream(path, std::ios::binary | std::ios::app) << "\r\n";
    }
    EXPECT_TRUE(first->ProjectChangedOnDisk(name));

    // The first goes: its lock goes with it.
    first.reset();
    EXPECT_FALSE(second.ProjectHeldByAnother(name));
    CTestList third;
    ASSERT_EQ(LoadInto(third, path), 0);
    EXPECT_TRUE(third.HoldsProjectLock());
}

// Every byte value from 1 to 255, CR, LF and the bytes whose complement is a
// line end among them, in every text of a record, the header and the name.
TEST_F(ProjectFileTest, EveryByteValueComesBack) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    const CStringDyn text = MdfString(all.data(), all.size());
    CTestList doc;
    doc.SetDocumentName(text);
    doc.SetHeader(text, 1);
    CSentence s;
    s.m_state = 1;
    s.m_source = s.m_translation = s.m_qaText = s.m_details = text;
    doc.Add(s);
    // Option lines with 242, 245 and 255, whose complements are CR, LF, NUL.
    doc.GetOptions().BeginBlock();
    doc.GetOptions().ParseLine(CStringDyn("OPT_VAL:Fran\xE7ois \xF2\xF5\xFF"));
    doc.SaveAs(CStringDyn(Path("bytes.mtp").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);

    CTestList back;
    ASSERT_EQ(LoadInto(back, Path("bytes.mtp")), 0);
    EXPECT_EQ(Records(back), Records(doc));
    EXPECT_EQ(Str(back.GetDocumentName()), all);
    EXPECT_EQ(Str(back.HeaderText()), all);
    ASSERT_EQ(back.GetOptions().BlockLines().size(), 1u);
    EXPECT_EQ(Str(back.GetOptions().BlockLines()[0]), "OPT_VAL:Fran\xE7ois \xF2\xF5\xFF");
}

struct TTagCase {
    const char* firstLine;
    std::uint16_t error;
};

// A file cut short inside its data has lost sentences: it is refused with
// the read error. Cut after the data's closing brace, every sentence is
// there and it loads.
TEST_F(ProjectFileTest, AFileCutShortInsideItsDataIsRefused) {
    CTestList doc;
    doc.Add(Sentence(1, "One.", "Un."));
    doc.Add(Sentence(2, "Two.", ""));
    doc.SaveAs(CStringDyn(Path("whole.mtp").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    const std::string whole = ReadAll(Path("whole.mtp"));
    const size_t data = whole.find("Data\r\n{\r\n");
    const size_t close = whole.rfind("}\r\n}\r\n");
    ASSERT_NE(data, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    struct Cut {
        size_t length;
        std::uint16_t error;
    };
    const Cut cuts[] = {
        {data + 8, kDocErrRead},                      // just after "Data {"
        {whole.find("$One.") + 3, kDocErrRead},       // inside a sentence
        {whole.find("$Two."), kDocErrRead},           // between two sentences
        {close, kDocErrRead},                         // just before the data's "}"
        {close + 3, 0},                               // the data closed, the file not
        {whole.size(), 0},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.length);
        {
            std::ofstream out(Path("cut.mtp"), std::ios::binary | std::ios::trunc);
            out << whole.substr(0, cut.length);
        }
        CTestList back;
        EXPECT_EQ(LoadInto(back, Path("cut.mtp")), cut.error);
    }
}

TEST_F(ProjectFileTest, OnlyKnownTagsAreAccepted) {
    const TTagCase cases[] = {
        {"CVmListDoc0000", kDocErrTag},
        {"something else", kDocErrTag},
        {"CVmListDoc0001", kDocErrLegacyMdf},
    };
    for (const TTagCase& c : cases) {
        WriteAll(Path("t.mtp"), std::string(c.firstLine) +
                                    "\r\n{\r\nHeader\r\n{\r\n\r\n0\r\nE\r\nS\r\nxx\r\n}\r\n"
                                    "Data\r\n{\r\n$a\r\n}\r\n}\r\n");
        CTestList doc;
        std::int32_t s = 0, t = 0;
        doc.Load(CStringDyn(Path("t.mtp").c_str()), s, t);
        EXPECT_EQ(doc.TakeError(), c.error) << c.firstLine;
        CVmListDoc legacy;
        legacy.Load(CStringDyn(Path("t.mtp").c_str()));
        EXPECT_EQ(legacy.TakeError(), c.error == kDocErrLegacyMdf ? 0 : kDocErrTag) << c.firstLine;
    }
}

TEST_F(ProjectFileTest, LanguageLinesOfTheHeader) {
    struct TCase {
        const char* line7;
        const char* line8;
        std::int32_t source, target;
    } const cases[] = {
        {"F", "TRUE", 1000, 1003},
        {"F", "FALSE", 1003, 1000},
        {"Spanish", "English", 1001, 1000},
    };
    for (const TCase& c : cases) {
        WriteAll(Path("l.mtp"), std::string("CVmListMDF0001\r\n{\r\nHeader\r\n{\r\n\r\n0\r\n") +
                                    c.line7 + "\r\n" + c.line8 +
                                    "\r\nM2\r\n}\r\nData\r\n{\r\n$a\r\n*0\r\n$b\r\n*x\r\n}\r\n}\r\n");
        CTestList doc;
        ASSERT_EQ(LoadInto(doc, Path("l.mtp")), 0);
        std::int32_t s = 0, t = 0;
        doc.GetLanguages(s, t);
        EXPECT_EQ(s, c.source) << c.line7 << c.line8;
        EXPECT_EQ(t, c.target) << c.line7 << c.line8;
        // The last record ends at the data's "}"; "*0" and "*x" leave the
        // state at 1.
        const std::vector<TRecord> records = Records(doc);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1].source, "b");
        EXPECT_EQ(records[0].state + records[1].state, 2);
    }
}

TEST_F(ProjectFileTest, PairCodeFilesHaveNoHeader) {
    WriteAll(Path("old.EQS"), "$Hello.\r\n#Hola.\r\n%Hola.\r\n$World.\r\n");
    CTestList doc;
    ASSERT_EQ(LoadInto(doc, Path("old.EQS")), 0);
    std::int32_t s = 0, t = 0;
    doc.GetLanguages(s, t);
    EXPECT_EQ(s, 1000);
    EXPECT_EQ(t, 1001);
    EXPECT_TRUE(doc.GetFileName().IsEmpty());
    const std::vector<TRecord> records = Records(doc);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].source, "<pa1n0000>Hello.");
    EXPECT_EQ(records[0].translation, "<pa1n0000>Hola.");
    EXPECT_EQ(records[0].qa, "<pa1n0000>Hola.");

    // The loader takes only the codes with Q; ESI needs an accepted tag.
    WriteAll(Path("old.ESI"), "$Hello.\r\n");
    CTestList other;
    EXPECT_EQ(LoadInto(other, Path("old.ESI")), kDocErrTag);
}

// Records that cannot be read back from the list while it is written (its
// store failed) must not leave a shorter project in the place of the saved
// one: the save fails and the old file stays.
TEST_F(ProjectFileTest, ASaveThatCannotReadEveryRecordBackLeavesTheOldFile) {
    CTestList doc;
    for (const char* text : {"One.", "Two.", "Three."}) doc.Add(Sentence(1, text, "Uno."));
    const CStringDyn name(Path("whole.mtp").c_str());
    doc.SaveAs(name);
    ASSERT_EQ(doc.TakeError(), 0);
    const std::string before = ReadAll(Path("whole.mtp"));
    doc.SetModified();
    doc.SetError(3003); // the list's store failed: no record reads back
    doc.SaveAs(name);
    EXPECT_NE(doc.TakeError(), 0);
    EXPECT_EQ(ReadAll(Path("whole.mtp")), before);
    EXPECT_TRUE(doc.IsModified());
}

// Every write call of the save fails in turn: the old project stays as it
// was, nothing is left beside it, and the document stays modified.
TEST_F(ProjectFileTest, FailedSaveLeavesTheOldFile) {
    CTestList doc;
    doc.Add(Sentence(1, "Old text.", "Texto viejo."));
    const CStringDyn name(Path("keep.mtp").c_str());
    doc.SaveAs(name);
    ASSERT_EQ(doc.TakeError(), 0);
    const std::string before = ReadAll(Path("keep.mtp"));
    for (int i = 0; i < 300; ++i) doc.Add(Sentence(1, "A new sentence of the project.", "Una."));
    doc.SetModified();
    long n = 0;
    for (;; ++n) {
        qzfault::FailWriteAt(n, false);
        doc.SaveAs(name);
        const bool failed = qzfault::WriteFailed();
        qzfault::ClearWriteFault();
        const std::uint16_t error = doc.TakeError();
        if (!failed) {
            EXPECT_EQ(error, 0);
            break;
        }
        EXPECT_NE(error, 0) << "write " << n;
        EXPECT_EQ(ReadAll(Path("keep.mtp")), before) << "write " << n;
        EXPECT_TRUE(doc.IsModified());
        std::size_t files = 0;
        for (const auto& e : fs::directory_iterator(m_dir.Path())) (void)e, ++files;
        EXPECT_EQ(files, 1u) << "write " << n;
    }
    EXPECT_GT(n, 1);
    EXPECT_NE(ReadAll(Path("keep.mtp")), before);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ProjectFileTest, LegacyProjectWithHeaderAndShadowCopy) {
    WriteAll(Path("l.mtp"),
             "CVmListDoc0001\r\nx\r\nx\r\nx\r\nhead\r\n7\r\nS\r\nFALSE\r\nx\r\nDOCUMENT_OPTIONS\r\n"
             "{\r\nOPTION_USER100\r\n{\r\nA:1\r\n}\r\n}\r\n}\r\nData\r\n{\r\nHhead text\r\n"
             "$Uno\x1E" "dos\r\n#One\r\n*3\r\n$Tres\r\n}\r\nrest \\tail of the file");
    CVmListDoc legacy;
    legacy.Load(CStringDyn(Path("l.mtp").c_str()));
    ASSERT_EQ(legacy.TakeError(), 0);
    std::int32_t s = 0, t = 0;
    legacy.GetLanguages(s, t);
    EXPECT_EQ(s, 1001);
    EXPECT_EQ(t, 1000);
    EXPECT_EQ(Str(legacy.m_headText), "head text");
    const std::vector<TRecord> records = Records(legacy);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].source, "Uno\rdos");
    EXPECT_EQ(records[0].state, 3);
    EXPECT_EQ(records[1].source, "Tres");
    const CStringDyn shadow = legacy.GetShadowName();
    ASSERT_FALSE(shadow.IsEmpty());
    EXPECT_EQ(ReadAll(Str(PrivateTempPath(shadow))), "\\tail of the file");
}

} // namespace

// A text of any length a sentence holds comes back whole: read as one line,
// never in pieces, so that neither a "$" nor an escape where a piece of
// the line would have begun makes a sentence or a character of its own.
// Saved again, the file is the same bytes.
TEST_F(ProjectFileTest, LinesOfAnyLengthComeBackWholeAndSaveTheSame) {
    const std::string lambda = "\x81" "3BB;";
    std::string escapes;
    while (escapes.size() + lambda.size() <= 64017) escapes += lambda;
    escapes += std::string(64017 - escapes.size(), 'a');
    // Byte 30,000 of the line: the marker is its first byte.
    std::string dollar(64017, 'x');
    dollar[29999] = '$';
    dollar[29998] = '\n'; // a line break inside the text, written escaped
    std::string across(29996, 'y');
    across += "\x81" "1F600;" + std::string(30000, 'z') + "\x81" "3BB;";
    struct Case {
        const char* name;
        std::string source, translation;
    } cases[] = {
        {"64,017 bytes of escapes", escapes, escapes},
        {"a $ at byte 30,000", dollar, "#" + dollar},
        {"an escape across byte 30,000", across, across.substr(3)},
        {"the longest text", std::string(CStringDyn::MaxLength, 'q'), "short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestList doc;
        doc.Add(Sentence(1, c.source.c_str(), c.translation.c_str()));
        doc.SaveAs(CStringDyn(Path("long.mtp").c_str()));
        ASSERT_EQ(doc.TakeError(), 0);

        CTestList back;
        ASSERT_EQ(LoadInto(back, Path("long.mtp")), 0);
        ASSERT_EQ(back.GetCount(), doc.GetCount());
        back.GoTo(back.GetCount() - 1);
        EXPECT_EQ(Str(back.GetCurrent().m_source), c.source);
        EXPECT_EQ(Str(back.GetCurrent().m_translation), c.translation);
        EXPECT_EQ(Records(back), Records(doc));
        back.SaveAs(CStringDyn(Path("again.mtp").c_str()));
        ASSERT_EQ(back.TakeError(), 0);
        EXPECT_EQ(ReadAll(Path("again.mtp")), ReadAll(Path("long.mtp")));
    }
}

// The reader of older project files reads its lines whole too.
TEST_F(ProjectFileTest, OlderProjectFilesReadLongLinesWhole) {
    const std::string dollar = std::string(29999, 'x') + "$" + std::string(34017, 'x');
    const std::string head = "CVmListDoc0001\r\n{\r\nHeader\r\n{\r\n\r\n0\r\nE\r\nS\r\nxx\r\n}\r\nData\r\n{\r\n";
    struct Case {
        const char* name;
        std::string data;
        std::uint16_t error;
        std::int32_t count;
    } cases[] = {
        {"a $ at byte 30,000", "$" + dollar + "\r\n#" + dollar + "\r\n", 0, 1},
        {"a text too long", "$" + std::string(std::size_t(CStringDyn::MaxLength) + 1, 'x') + "\r\n",
         kDocErrLineTooLong, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Path("old.mtp"), head + c.data + "}\r\n}\r\n");
        CVmListDoc legacy;
        legacy.Load(CStringDyn(Path("old.mtp").c_str()));
        EXPECT_EQ(legacy.TakeError(), c.error);
        ASSERT_EQ(legacy.GetCount(), c.count);
        if (c.count == 0) continue;
        legacy.GoTo(0);
        EXPECT_EQ(Str(legacy.GetCurrent().m_source), dollar);
        EXPECT_EQ(Str(legacy.GetCurrent().m_translation), dollar);
    }
}

// A line whose text is longer than a text holds was written by no version
// of this program: the file is refused with its own message, whichever
// line it is, never opened with the text cut. The lines before it stay
// whole, and the file is not changed.
TEST_F(ProjectFileTest, ATextLongerThanATextHoldsRefusesTheFile) {
    CTestList doc;
    doc.Add(Sentence(1, "One.", "Un."));
    doc.SetDocumentName(CStringDyn("NAME"));
    doc.GetOptions().BeginBlock();
    doc.GetOptions().ParseLine(CStringDyn("OPT_NAME:VALUE"));
    doc.SaveAs(CStringDyn(Path("p.mtp").c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    const std::string whole = ReadAll(Path("p.mtp"));
    const std::string tooLong(std::size_t(CStringDyn::MaxLength) + 1, 'w');
    std::string invertedTooLong = "OPT_NAME:" + tooLong;
    for (char& ch : invertedTooLong) ch = static_cast<char>(~static_cast<unsigned char>(ch));
    std::string invertedValue = "OPT_NAME:VALUE";
    for (char& ch : invertedValue) ch = static_cast<char>(~static_cast<unsigned char>(ch));
    struct Case {
        const char* name;
        std::string from, to;
    } cases[] = {
        {"a source", "$One.", "$" + tooLong},
        {"a translation", "#Un.", "#" + tooLong},
        {"the document's name", "\r\nNAME\r\n", "\r\n" + tooLong + "\r\n"},
        {"an option line", invertedValue, invertedTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t at = whole.find(c.from);
        ASSERT_NE(at, std::string::npos);
        const std::string changed = whole.substr(0, at) + c.to + whole.substr(at + c.from.size());
        WriteAll(Path("big.mtp"), changed);
        CTestList back;
        EXPECT_EQ(LoadInto(back, Path("big.mtp")), kDocErrLineTooLong);
        EXPECT_EQ(ReadAll(Path("big.mtp")), changed);
    }
}
