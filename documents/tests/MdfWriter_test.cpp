/*
 * Checks how an MDF document is put together and written, how the temporary store behind it keeps
 * data, and how files are read back. A CMdfReader in store mode collects header tags, fonts and
 * styles, then WriteHeader and WriteStyles send them to a sink: a string, a list of pieces or a
 * CMdfDocument file. The file tests share the process's private temporary folder and fixed file
 * names. Each one therefore has to remove what it made, or a later test finds names taken.
 */
#include "documents/MdfReader.h"
#include "documents/TempStore.h"

#include "core/AllocFault.h"
#include "core/FileSystem.h"
#include "documents/tests/MdfTestSupport.h"
#include "platform/os/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are in the file. A file that cannot be opened reads as an
// empty string, so callers that need content must check for it.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

fs::path TempDir() {
    return fs::path(os::PrivateTempDir());
}

// A sink that keeps every piece written to it apart.
class CPieceSink : public CMdfSink {
public:
    // Copies the bytes with their length, because they belong to the caller. The 0 tells the
    // writer that the piece was written.
    int WriteBytes(const void* bytes, std::size_t length) override {
        m_pieces.emplace_back(static_cast<const char*>(bytes), length);
        return 0;
    }
    std::vector<std::string> m_pieces;
};

// The head has a fixed order: the "MDF file" tag, the name, the added tags in the order they were
// added, then the fonts. The empty tag is refused without failing the document, so the head is
// still written and shows no trace of it.
TEST(MdfWriter, NewDocumentHead) {
    CMdfReader doc(CStringDyn("mdffile.$$$"), true);
    ASSERT_EQ(doc.Status(), 0);
    doc.SetName(CStringDyn("Untitled"));
    ASSERT_TRUE(doc.AddHeaderTag(
        CMdfTag("db0", CMdfValueRef(kMdfInt, 39600), CMdfValueRef(kMdfInt, 30600))));
    ASSERT_TRUE(doc.AddHeaderTag(CMdfTag("dc0", CMdfValueRef(kMdfBool, 0))));
    EXPECT_FALSE(doc.AddHeaderTag(CMdfTag()));
    doc.GetFontTable().FindOrAdd(CMdfFont(CStringDyn("Arial"), CStringDyn(""), 20, CStringDyn("")));
    doc.GetStyleTable().AddRoot(CStringDyn("Normal"), 0, [] {
        CMdfTagList tags;
        tags.Append(CMdfTag("cg1", CMdfValueRef(kMdfUInt, 4096)));
        return tags;
    }());

    CStringSink sink;
    ASSERT_TRUE(doc.WriteHeader(&sink));
    EXPECT_EQ(sink.Text(), "<dx0s\"MDF file\"><da0s\"Untitled\"><db0v+00039600v+00030600>"
                           "<dc0l0><dh0n4096s\"Arial\"s\"\"n0020s\"\">");
    // The same sink goes on receiving, so the styles follow the head and the check starts at the
    // first "<de0". A style is its definition tag, its own tags and a closing "<df0>".
    ASSERT_TRUE(doc.WriteStyles(&sink));
    EXPECT_EQ(sink.Text().substr(sink.Text().find("<de0")),
              "<de0n1024n1024n0000s\"Normal\"l1><cg1n4096><df0>");
    EXPECT_FALSE(doc.WriteHeader(nullptr));
}

// A document tag that the store could not keep fails the document: its head
// is not written without it.
TEST(MdfWriter, ATagTheStoreLosesFailsTheHead) {
    CMdfReader doc(CStringDyn("mdffile.$$$"), true);
    ASSERT_EQ(doc.Status(), 0);
    ASSERT_TRUE(doc.AddHeaderTag(CMdfTag("dc0", CMdfValueRef(kMdfBool, 0))));
    qzfault::FailWriteAt(0, true);
    // The answer is kept and the fault cleared before anything is checked, so that the failing
    // write can hit this call alone.
    const bool added = doc.AddHeaderTag(
        CMdfTag("db0", CMdfValueRef(kMdfInt, 39600), CMdfValueRef(kMdfInt, 30600)));
    qzfault::ClearWriteFault();
    EXPECT_FALSE(added);
    EXPECT_NE(doc.Status(), 0);
    CStringSink sink;
    // The first tag was stored well, yet nothing at all reaches the sink: WriteHeader refuses
    // before its first byte instead of leaving part of a head.
    EXPECT_FALSE(doc.WriteHeader(&sink));
    EXPECT_EQ(sink.Text(), "");
}

// The tag's text is 10008 characters: 10000 of content and 8 for "<dq0", the prefix, the quotes
// and ">". It arrives as 4095 + 4095 + 1818, and joining the pieces shows that none is lost or
// doubled at the borders. The name counts as a piece although none was set.
TEST(MdfWriter, LongDocumentTagReachesTheSinkInPieces) {
    CMdfReader doc(CStringDyn("mdffile.$$$"), true);
    const std::string longText(10000, 'x');
    const CMdfTag tag("dq0", CMdfValueRef(CStringDyn(longText.c_str())));
    ASSERT_TRUE(doc.AddHeaderTag(tag));
    ASSERT_TRUE(doc.AddHeaderTag(CMdfTag("dc0", CMdfValueRef(kMdfBool, 1))));
    CPieceSink sink;
    ASSERT_TRUE(doc.WriteHeader(&sink));
    // Header tag, name, the long tag in three pieces, the short tag.
    ASSERT_EQ(sink.m_pieces.size(), 6u);
    const std::string expected = Str(tag.GetText());
    EXPECT_EQ(sink.m_pieces[2].size(), 4095u);
    EXPECT_EQ(sink.m_pieces[3].size(), 4095u);
    EXPECT_EQ(sink.m_pieces[2] + sink.m_pieces[3] + sink.m_pieces[4], expected);
    EXPECT_EQ(sink.m_pieces[5], "<dc0l1>");
}

// Fonts are numbered upwards from 4096 in the order they are added but written last first, so
// Symbol with 4097 stands before Arial.
TEST(MdfSink, WritesTablesTagsAndCharacters) {
    CMdfFontTable fonts;
    fonts.FindOrAdd(CMdfFont(CStringDyn("Arial"), CStringDyn(""), 20, CStringDyn("")));
    fonts.FindOrAdd(CMdfFont(CStringDyn("Symbol"), CStringDyn(""), 24, CStringDyn("")));
    CMdfTagList tags;
    ASSERT_TRUE(tags.ParseText(CStringDyn("<ca1l1><cb1l0>")));
    CStringSink sink;
    EXPECT_EQ(sink.WriteFontTable(fonts), 0);
    EXPECT_EQ(sink.WriteTags(tags), 0);
    EXPECT_EQ(sink.WriteChar('x'), 0);
    EXPECT_EQ(sink.Text(), "<dh0n4097s\"Symbol\"s\"\"n0024s\"\">"
                           "<dh0n4096s\"Arial\"s\"\"n0020s\"\"><ca1l1><cb1l0>x");
    EXPECT_EQ(sink.Status(), 0);
}

// Each document lives in its own block because its file is read back only after the document is
// gone and its output complete. A bare name lands in the private folder; a name with a folder is
// used as it stands, and a missing folder gives status 3.
TEST(MdfDocument, FileInThePrivateFolder) {
    {
        CMdfDocument doc(CStringDyn("mdffile.$$$"));
        ASSERT_EQ(doc.Status(), 0);
        doc.WriteString(CStringDyn("<pa1n1024>Hi"));
    }
    EXPECT_EQ(ReadBytes(TempDir() / "mdffile.$$$"), "<pa1n1024>Hi");
    {
        // A second export of the process replaces the first one's file.
        CMdfDocument doc(CStringDyn("mdffile.$$$"));
        ASSERT_EQ(doc.Status(), 0);
        doc.WriteChar('x');
    }
    EXPECT_EQ(ReadBytes(TempDir() / "mdffile.$$$"), "x");
    fs::remove(TempDir() / "mdffile.$$$");
    CMdfDocument nowhere(CStringDyn("/nonexistent-folder/out.mdf"));
    EXPECT_EQ(nowhere.Status(), 3);
    nowhere.WriteChar('x'); // writes nothing, does not crash
}

TEST(TempStore, FilesLiveInThePrivateFolderAndGoWithTheStore) {
    // The names are kept outside the block, as the store that could answer them is gone when its
    // files are looked for.
    std::string indexName, dataName;
    {
        CTempStore first;
        ASSERT_EQ(first.Status(), 0);
        indexName = Str(first.IndexFileName());
        dataName = Str(first.DataFileName());
        EXPECT_EQ(fs::path(indexName).filename(), "SIDX0.$$$");
        EXPECT_EQ(fs::path(dataName).filename(), "SIDX1.$$$");
        EXPECT_EQ(fs::path(indexName).parent_path(), TempDir());
        EXPECT_TRUE(fs::exists(indexName));
        // Made while the first store still holds numbers 0 and 1, so it has to move on to 2 and 3.
        CTempStore second;
        EXPECT_EQ(fs::path(Str(second.IndexFileName())).filename(), "SIDX2.$$$");
        EXPECT_EQ(fs::path(Str(second.DataFileName())).filename(), "SIDX3.$$$");
    }
    EXPECT_FALSE(fs::exists(indexName));
    EXPECT_FALSE(fs::exists(dataName));
}

// Each extension offers the numbers 0 to 999. With all of ".$$$" taken, numbering starts again at
// 0 under ".$$1"; with both full, MakeTempName answers a fixed name that the store treats as a
// failure.
TEST(TempStore, TakenNamesMoveToTheSecondExtension) {
    for (int n = 0; n <= 999; ++n)
        WriteBytes(TempDir() / ("SIDX" + std::to_string(n) + ".$$$"), "");
    {
        CTempStore store;
        ASSERT_EQ(store.Status(), 0);
        EXPECT_EQ(fs::path(Str(store.IndexFileName())).filename(), "SIDX0.$$1");
        EXPECT_EQ(fs::path(Str(store.DataFileName())).filename(), "SIDX1.$$1");
    }
    for (int n = 0; n <= 999; ++n)
        WriteBytes(TempDir() / ("SIDX" + std::to_string(n) + ".$$1"), "");
    const std::string prefix = (TempDir() / "SIDX").string();
    EXPECT_EQ(Str(MakeTempName(CStringDyn(prefix.c_str()))), "xxxxyyyy.zzz");
    // With every name taken the store refuses to make its files elsewhere.
    CTempStore full;
    EXPECT_EQ(full.Status(), MDF_ERRORCREATINGOUTPUTFILE);
    // A failed store still hands out stream 0, so the stream number does not show the failure;
    // Status and the refused Write do.
    EXPECT_EQ(full.NewStream(), 0);
    EXPECT_FALSE(full.Write(0, 1, "x"));
    // The 2000 placeholders must go, because other tests expect their stores to begin at SIDX0.
    // The rfind call with position 0 tests whether the name starts with "SIDX".
    for (const auto& entry : fs::directory_iterator(TempDir()))
        if (entry.path().filename().string().rfind("SIDX", 0) == 0) fs::remove(entry.path());
}

TEST(TempStore, StreamsReadBackTheirOwnChunksInOrder) {
    CTempStore store;
    ASSERT_EQ(store.Status(), 0);
    const std::uint16_t a = store.NewStream();
    const std::uint16_t b = store.NewStream();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(store.Write(a, 0, "x"));
    EXPECT_FALSE(store.Write(a, 3, nullptr));
    EXPECT_FALSE(store.Write(7, 3, "abc")); // not handed out

    // Enough chunks to page the index several times.
    std::vector<std::string> expectA, expectB;
    // Every third chunk goes to b, 50 against 100 for a, so the chunks of the two streams lie
    // mixed in the store and each must find its own again.
    for (int i = 0; i < 150; ++i) {
        const std::string chunk = "chunk-" + std::to_string(i);
        std::vector<std::string>& expect = (i % 3 == 0) ? expectB : expectA;
        ASSERT_TRUE(store.Write(i % 3 == 0 ? b : a, static_cast<std::uint16_t>(chunk.size()),
                                chunk.data()));
        expect.push_back(chunk);
    }
    for (const auto& [stream, expect] : {std::pair{a, expectA}, std::pair{b, expectB}}) {
        SCOPED_TRACE(stream);
        store.RewindStream(stream);
        std::vector<std::string> got;
        char buffer[64];
        while (store.Read(stream, buffer, sizeof buffer)) {
            // ChunkLeft has to be asked before Advance, since it gives the length of the chunk
            // just read. The buffer is longer than any chunk here, so one Advance by its full size
            // ends the chunk and the next Read starts the following one.
            got.emplace_back(buffer, store.ChunkLeft(stream));
            store.Advance(stream, sizeof buffer);
        }
        EXPECT_EQ(got, expect);
    }
    // Partial reads move through a chunk.
    store.RewindStream(a);
    // The first chunk of a is "chunk-1", seven characters. After four are read and passed, three
    // are left; asking for four again succeeds, and only the three that belong to the chunk are
    // compared.
    char piece[4];
    ASSERT_TRUE(store.Read(a, piece, 4));
    EXPECT_EQ(std::string(piece, 4), "chun");
    EXPECT_TRUE(store.Advance(a, 4));
    EXPECT_EQ(store.ChunkLeft(a), 3);
    ASSERT_TRUE(store.Read(a, piece, 4));
    EXPECT_EQ(std::string(piece, 3), "k-1");
}

// The 33rd request answers kNoStream instead of a number, and a write to that is refused, so a
// caller that misses the check stores nothing.
TEST(TempStore, HandsOutAtMost32Streams) {
    CTempStore store;
    for (std::uint16_t i = 0; i < 32; ++i)
        EXPECT_EQ(store.NewStream(), i);
    EXPECT_EQ(store.NewStream(), CTempStore::kNoStream);
    EXPECT_FALSE(store.Write(CTempStore::kNoStream, 1, "x"));
}

// Reads an MDF file into a document object in store mode and writes it again:
// the header tags go back into the document, the body tokens are written as read.
std::string RoundTrip(const fs::path& input, const CStringDyn& outputName) {
    CMdfReader doc(CStringDyn("mdffile.$$$"), true);
    EXPECT_TRUE(doc.OpenFile(CStringDyn(input.string().c_str())));
    EXPECT_TRUE(doc.Rewind());
    CMdfTag tag;
    // The header tags are read before the body tokens. WriteHeader writes the "dx" tag and the
    // name by itself, so the first is dropped and the second goes through SetName; adding them as
    // tags would put them in the output twice.
    while (doc.NextHeaderTag(tag)) {
        if (tag.GetGroup() == 'd' && tag.GetCode() == 'a')
            doc.SetName(tag.GetValue(0).GetText());
        else if (!(tag.GetGroup() == 'd' && tag.GetCode() == 'x')) {
            EXPECT_TRUE(doc.AddHeaderTag(tag));
        }
    }
    std::string body;
    while (doc.NextBodyToken())
        body += doc.TokenKind() == 0 ? Str(doc.TokenText()) : Str(doc.TokenTags().GetText());
    // The input has to be closed before the output is made: in the second round of the test below
    // both are the same file. The body is already in memory by then.
    doc.CloseSources();

    CMdfDocument out(outputName);
    EXPECT_EQ(out.Status(), 0);
    EXPECT_TRUE(doc.WriteHeader(&out));
    EXPECT_TRUE(doc.WriteStyles(&out));
    out.WriteString(CStringDyn(body.c_str()));
    EXPECT_EQ(out.Status(), 0);
    return body;
}

TEST(MdfWriter, FileReadAndWrittenAgainIsUnchanged) {
    const fs::path fixture = fs::path(QZ_TEST_DATA_DIR) / "letter.mdf";
    const std::string original = ReadBytes(fixture);
    // Without this a missing fixture could pass, as two files that cannot be read compare equal as
    // empty strings.
    ASSERT_FALSE(original.empty());
    RoundTrip(fixture, CStringDyn("first.mdf"));
    EXPECT_EQ(ReadBytes(TempDir() / "first.mdf"), original);
    // Once more from the written copy, replacing an earlier output of the same name.
    RoundTrip(TempDir() / "first.mdf", CStringDyn("first.mdf"));
    EXPECT_EQ(ReadBytes(TempDir() / "first.mdf"), original);
    fs::remove(TempDir() / "first.mdf");
}

TEST(MdfReader, DamagedFilesAreRefusedWithoutACrash) {
    const std::string damaged[] = {
        "<dx0s\"MDF file\"><da0s\"cut",                    // cut inside a text value
        "<dx0s\"MDF file\"><pa1n1024>text<c",              // cut after a '<'
        "<de0n1024n1024n0000s\"N\"l1><ca1l0>",             // style definition without its end
        "<dx0s\"MDF file\"><dh0n4096>x<pa9>",              // short font definition, bad digit
        std::string("<pa1n1024>a\0b<ca1l1>\xFF\xFE<", 21), // NUL and high bytes
        "<de0><df0><de0n9999n0001n0000s\"\"l1><ccxl1>",    // odd style numbers
        "<<<<>>>><><",
        "",
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes);
        CMessageCapture capture; // messages are expected; the point is a clean stop
        const fs::path path = TempDir() / "damaged.mdf";
        WriteBytes(path, bytes);
        // Unlike in the tests above, the name is that of the file to read and store mode is off.
        CMdfReader doc(CStringDyn(path.string().c_str()), false);
        ASSERT_EQ(doc.Status(), 0);
        ASSERT_TRUE(doc.Rewind());
        CMdfTag tag;
        // One count serves both loops. The inputs are far shorter than 1000 bytes, so reaching
        // 1000 means that the reader keeps answering without moving on; the limit turns an endless
        // loop into a failed check.
        int steps = 0;
        while (doc.NextHeaderTag(tag) && steps < 1000)
            ++steps;
        while (doc.NextBodyToken() && steps < 1000)
            ++steps;
        EXPECT_LT(steps, 1000);
        // Once the body is used up the token kind is -1, so it cannot be taken for a text token,
        // whose kind is 0.
        EXPECT_EQ(doc.TokenKind(), -1);
        fs::remove(path);
    }
}

} // namespace
