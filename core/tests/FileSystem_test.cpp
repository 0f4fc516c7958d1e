/*
 * Checks the layer that turns a folder kind and a name into a file, on disk or inside an archive.
 * MakeFilePath picks the folder, the open functions look on disk first, and reads may then fall
 * back to members of the added archives. Folders, archives and the folder search are state shared
 * by the whole process, so the fixture resets them around each test. Names are converted between
 * the program's one-byte form and UTF-8 on disk. The last tests lower the descriptor limit to show
 * that open files give up their handles and take them back.
 */
#include "core/FileSystem.h"
#include "core/LexArchive.h"
#include "core/TextReader.h"
#include "core/WinFile.h"

#include "core/tests/ArchiveWriter.h"
#include "platform/os/File.h"
#include "platform/os/TempDir.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>
#include <sys/resource.h>
#include <vector>

namespace {

using qztest::ScratchDir;

std::string S(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

// Reads in pieces of up to 256 bytes until a read brings nothing or the file reports an error.
// What came with the last read is appended before the test, so a short final piece is kept.
std::string ReadAll(CBinaryFile& f) {
    std::string out;
    char buf[256];
    uint16_t got = 0;
    do {
        f.ReadSome(buf, sizeof buf, got);
        out.append(buf, got);
    } while (got > 0 && f.Error() == 0);
    return out;
}

class FileLayerTest : public ::testing::Test {
protected:
    // Archives and folders set by an earlier test would still be in force here, so they are
    // replaced before the test body runs.
    void SetUp() override {
        RemoveAllArchives();
        // Called twice because each call moves the current application folder to the previous one.
        // After the second call both are this scratch folder, and nothing of an earlier test is
        // left.
        InitFileSystem(dir.Path().c_str());
        InitFileSystem(dir.Path().c_str());
        SetDataDir("");
        SetLocalDir("");
        SetSharedDir("");
    }
    void TearDown() override {
        RemoveAllArchives();
        // Ends a search that a failed test may have left open.
        FileFindClose();
    }
    std::string Base() const { return dir.Path() + "/"; }
    // A member of the fixture, so it is still there while TearDown removes the archives that were
    // read from it.
    ScratchDir dir;
};

TEST_F(FileLayerTest, NamesGoToTheFolderOfTheirKind) {
    // Set before InitFileSystem so that "/app" is what becomes the previous application folder, as
    // the kDirPrevApp case expects.
    SetAppDir("/app");
    InitFileSystem((dir / "prog").c_str()); // the application folder becomes the previous one
    SetDataDir("/data/");
    // A backslash at the end counts as a separator, so none is added; "/Shared" has none and gets
    // a slash.
    SetLocalDir("/Local\\");
    SetSharedDir("/Shared");
    const std::string base = dir / "prog/";
    // Kinds 8 and -1 name no folder and leave the name as it is, like kDirNone. An empty name
    // gives the folder itself.
    struct Case {
        int kind;
        std::string name;
        std::string expected;
    } cases[] = {
        {kDirBase, "A.TXT", base + "A.TXT"},
        {kDirApp, "A.TXT", base + "A.TXT"},
        {kDirData, "A.TXT", "/data/A.TXT"},
        {kDirNone, "A.TXT", "A.TXT"},
        {kDirPrevApp, "MT.CFG", "/app/MT.CFG"},
        {kDirTemp, "T.$$$", os::PrivateTempDir() + "/T.$$$"},
        {kDirLocal, "A.TXT", "/Local\\A.TXT"}, // real folder names keep their case
        {kDirShared, "A.TXT", "/Shared/A.TXT"},
        {8, "A.TXT", "A.TXT"},
        {-1, "A.TXT", "A.TXT"},
        {kDirBase, "sub\\A.TXT", "sub\\A.TXT"}, // a name with a separator names its place
        {kDirData, "/abs/A.TXT", "/abs/A.TXT"},
        {kDirBase, "", base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.name);
        CStringDyn name(c.name.c_str());
        // The name is replaced in place by the full path.
        MakeFilePath(c.kind, name);
        EXPECT_EQ(S(name), c.expected);
    }
    EXPECT_EQ(S(GetBaseDir()), base);
    EXPECT_EQ(S(GetLocalDir()), "/Local\\");
    EXPECT_EQ(S(GetSharedDir()), "/Shared/");
}

TEST_F(FileLayerTest, CreatesWritesAndReopens) {
    auto f = CreateFileRW(kDirBase, "Notes.DAT");
    ASSERT_TRUE(f);
    f->Write("abcdef", 6);
    EXPECT_EQ(f->Size(), 6);
    // Releasing the object closes the file, so the bytes are on disk before they are read back by
    // other means.
    f.reset();
    EXPECT_EQ(ScratchDir::Read(dir / "Notes.DAT"), "abcdef");

    auto rw = OpenFileRW(kDirBase, "notes.dat"); // found in any letter case
    ASSERT_TRUE(rw);
    // Writing at position 2 replaces "cd" and keeps the tail: "abcdef" becomes "abXYef".
    rw->Seek(2);
    rw->Write("XY", 2);
    rw.reset();
    EXPECT_EQ(ScratchDir::Read(dir / "Notes.DAT"), "abXYef");

    EXPECT_FALSE(OpenFileRW(kDirBase, "missing.dat"));
    EXPECT_FALSE(OpenFileRead(kDirBase, "missing.dat"));
    EXPECT_TRUE(FileExistsIn(kDirBase, "NOTES.DAT"));
    EXPECT_TRUE(DeleteFileIn(kDirBase, "Notes.DAT"));
    EXPECT_FALSE(FileExistsIn(kDirBase, "NOTES.DAT"));
    // An empty name names no file in any folder (not the folder itself).
    for (int kind : {kDirNone, kDirBase, kDirApp, kDirTemp}) {
        // The path built from an empty name is the folder, which does exist, so the functions have
        // to turn the empty name down themselves.
        EXPECT_FALSE(FileExistsIn(kind, "")) << kind;
        EXPECT_FALSE(DeleteFileIn(kind, "")) << kind;
    }
}

TEST_F(FileLayerTest, NamesAreUtf8OnDisk) {
    // Written with the UTF-8 bytes C3 A9 and opened below with the single Windows-1252 byte E9;
    // both mean the same letter.
    dir.Write("R\xC3\xA9sum\xC3\xA9.txt", "cv");
    auto f = OpenFileRead(kDirBase, "R\xE9sum\xE9.txt");
    ASSERT_TRUE(f);
    EXPECT_EQ(ReadAll(*f), "cv");
    CStringDyn pattern("*.txt");
    MakeFilePath(kDirBase, pattern);
    // The search gives names in the program's form, so a found name can go straight back into an
    // open call.
    EXPECT_EQ(S(FileFindFirst(pattern)), "R\xE9sum\xE9.txt");
    FileFindClose();
    auto g = CreateFileRW(kDirBase, "C\xF4te.dat");
    ASSERT_TRUE(g);
    g.reset();
    // Looked up by its disk bytes, past the layer's own conversion, which would otherwise hide an
    // error made the same way in both directions.
    EXPECT_TRUE(os::PathExists(dir / "C\xC3\xB4te.dat"));
    EXPECT_TRUE(FileExistsIn(kDirBase, "C\xF4te.dat"));
    EXPECT_TRUE(DeleteFileIn(kDirBase, "C\xF4te.dat"));
}

TEST_F(FileLayerTest, NamesWithoutAWindows1252FormKeepTheirBytesOnDisk) {
    // Greek letters, and a byte that is no UTF-8 (as older programs wrote
    // a Windows-1252 name): each has one form inside and leads back to it.
    const struct {
        // The bytes as they stand in the folder.
        const char* disk;
        // Byte 81, a hexadecimal code and a semicolon stand for what has no Windows-1252 form. CE
        // B1 is U+03B1 and becomes 3B1; the stray byte F3 becomes DC00 + F3 = DCF3. The literals
        // are split because a hex escape would otherwise swallow the digits after it.
        const char* program;
    } names[] = {
        {"\xCE\xB1\xCE\xB2.txt", "\x81" "3B1;\x81" "3B2;.txt"},
        {"traducci\xF3n.txt", "traducci\x81" "DCF3;n.txt"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.program);
        // The file holds its own name, so reading it shows that the right file was opened.
        dir.Write(n.disk, n.program);
        CStringDyn pattern("*.txt");
        MakeFilePath(kDirBase, pattern);
        EXPECT_EQ(S(FileFindFirst(pattern)), n.program);
        FileFindClose();
        auto f = OpenFileRead(kDirBase, n.program);
        ASSERT_TRUE(f);
        EXPECT_EQ(ReadAll(*f), n.program);
        f.reset();
        // Deleting it also keeps the next round's search for *.txt from finding this file first.
        EXPECT_TRUE(DeleteFileIn(kDirBase, n.program));
        EXPECT_FALSE(os::PathExists(dir / n.disk));
    }
    // The reverse direction: code 4E2D is written to disk as the UTF-8 bytes E4 B8 AD.
    auto g = CreateFileRW(kDirBase, "\x81" "4E2D;.dat");
    ASSERT_TRUE(g);
    g.reset();
    EXPECT_TRUE(os::PathExists(dir / "\xE4\xB8\xAD.dat"));

    // A full path made in a folder of such a name holds the folder's form.
    std::filesystem::create_directories(dir / "\xCE\xB1");
    // The current folder belongs to the whole process, so it is put back before the check, which
    // may fail.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir / "\xCE\xB1");
    const std::string full = S(CStringDyn("x.txt").FullPath());
    std::filesystem::current_path(before);
    // The expected path is made canonical because the system reports the current folder with links
    // resolved, while the scratch path may contain one.
    EXPECT_EQ(DiskName(CStringDyn(full.c_str())), std::filesystem::canonical(dir.Path()).string() + "/\xCE\xB1/x.txt");
}

class ArchiveFallbackTest : public FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        dir.Write("data.lex", qztest::BuildArchive({{"member.bin", "from archive"},
                                                    {"both.bin", "archive copy"}}));
        dir.Write("both.bin", "disk copy");
        dir.Write("other/far.lex", qztest::BuildArchive({{"far.bin", "far away"}}));
        // A bare name is looked for in the base folder; the second archive needs its full path.
        ASSERT_TRUE(AddArchive("data.lex"));
        ASSERT_TRUE(AddArchive((dir / "other/far.lex").c_str()));
        ASSERT_EQ(ArchiveCount(), 2u);
    }
};

TEST_F(ArchiveFallbackTest, ReadingFallsBackToMembers) {
    // The open function is part of the case, since the same name may be found by one of them and
    // not by another. Member names match in any letter case, as MEMBER.bin shows.
    struct Case {
        std::string what;
        std::unique_ptr<CBinaryFile> (*open)(int, const CStringDyn&);
        int kind;
        std::string name;
        bool found;
        std::string bytes;
    } cases[] = {
        {"member of an archive in the same folder", OpenFileRead, kDirBase, "MEMBER.bin", true,
         "from archive"},
        {"the disk file wins over a member", OpenFileRead, kDirBase, "both.bin", true,
         "disk copy"},
        {"read-write opens use the disk only", OpenFileRW, kDirBase, "member.bin", false, ""},
        {"an archive of another folder is not used", OpenFileRead, kDirBase, "far.bin", false,
         ""},
        {"the unshared open uses every archive", OpenFileUnshared, kDirBase, "far.bin", true,
         "far away"},
        {"the member's folder part takes no part", OpenFileUnshared, kDirNone,
         "/nowhere/member.bin", true, "from archive"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = c.open(c.kind, c.name.c_str());
        // Compared with the expectation first, so that the contents are read just for the cases
        // that should open.
        ASSERT_EQ(f != nullptr, c.found);
        if (f) {
            EXPECT_EQ(ReadAll(*f), c.bytes);
        }
    }
}

TEST_F(ArchiveFallbackTest, MembersExistOnlyForTheBaseKind) {
    EXPECT_TRUE(FileExistsIn(kDirBase, "member.bin"));
    // The answer is wider than what OpenFileRead does for the same kind: far.bin counts as
    // existing here, yet it takes OpenFileUnshared to open it.
    EXPECT_TRUE(FileExistsIn(kDirBase, "FAR.BIN")); // whatever the archive's folder
    // For the application kind a member does not count, even with a full path below the archive's
    // folder.
    EXPECT_FALSE(FileExistsIn(kDirApp, (dir / "sub/member.bin").c_str()));
    EXPECT_FALSE(FileExistsIn(kDirNone, "member.bin"));
    EXPECT_FALSE(FileExistsIn(kDirBase, "nothing.bin"));
}

TEST_F(ArchiveFallbackTest, TextReaderReadsAMember) {
    dir.Write("text.lex", qztest::BuildArchive({{"LINES.TXT", "one\r\ntwo\r\n"}}));
    // Drops the two archives of the fixture, so the lines can come from text.lex alone.
    RemoveAllArchives();
    ASSERT_TRUE(AddArchive("text.lex"));
    auto r = OpenTextFileRead(kDirBase, "lines.txt", 't');
    ASSERT_TRUE(r);
    CStringDyn line;
    r->ReadLine(line);
    EXPECT_EQ(S(line), "one");
    r->ReadLine(line);
    EXPECT_EQ(S(line), "two");
    // The third read finds no more lines and gives an empty text; the end is checked after it.
    r->ReadLine(line);
    EXPECT_EQ(S(line), "");
    EXPECT_TRUE(r->IsEof());
    EXPECT_FALSE(OpenTextFile(kDirBase, "lines.txt", 't')); // no writing into archives
}

TEST_F(FileLayerTest, ArchivesOfTheBaseFolderAreAdded) {
    dir.Write("b.LEX", qztest::BuildArchive({{"B.DAT", "b"}}));
    dir.Write("a.lex", qztest::BuildArchive({{"A.DAT", "a"}}));
    // Has the right extension but no archive inside, so it is passed over without stopping the
    // others from being added.
    dir.Write("broken.lex", "not an archive at all, but long enough to hold a header ......");
    dir.Write("c.txt", "");
    EXPECT_EQ(AddArchivesInBaseDir(), 2);
    ASSERT_EQ(ArchiveCount(), 2u);
    // The archives stand in name order, not in the order in which the files were written.
    EXPECT_EQ(S(PathFileName(ArchiveAt(0)->Name())), "a.lex");
    EXPECT_TRUE(FileExistsIn(kDirBase, "B.DAT"));
    EXPECT_TRUE(AddArchive("nothing-here.lex")); // no file: nothing to do
    EXPECT_EQ(ArchiveCount(), 2u);

    // The shared folder's archives serve reads there.
    dir.Write("Shared/s.lex", qztest::BuildArchive({{"S.DAT", "shared member"}}));
    // The folder was written as "Shared" and is set as "shared"; it is found in spite of the
    // letter case.
    SetSharedDir((dir / "shared").c_str());
    EXPECT_EQ(AddArchivesIn(kDirShared), 1);
    auto f = OpenFileRead(kDirShared, "s.dat");
    ASSERT_TRUE(f);
    EXPECT_EQ(ReadAll(*f), "shared member");
    // An archive serves reads in its own folder, so the base folder does not see this member.
    EXPECT_FALSE(OpenFileRead(kDirBase, "s.dat"));
}

TEST_F(FileLayerTest, FolderSearchGivesBareNames) {
    dir.Write("x.lex", "");
    dir.Write("Y.LEX", "");
    CStringDyn pattern("*.lex");
    MakeFilePath(kDirBase, pattern);
    std::vector<std::string> names;
    // An empty name marks the end of the search, which is why the loop tests the length.
    for (CStringDyn n = FileFindFirst(pattern); n.Length() != 0; n = FileFindNext())
        names.push_back(S(n));
    // Both spellings of the extension match. The names come in byte order, where capitals stand
    // before small letters, so Y precedes x.
    EXPECT_EQ(names, (std::vector<std::string>{"Y.LEX", "x.lex"}));
    EXPECT_EQ(S(FileFindNext()), "");
    FileFindClose();
    // Asking again after the close is allowed and gives an empty name, as it does at the end of
    // the search.
    EXPECT_EQ(S(FileFindNext()), "");
}

TEST_F(FileLayerTest, OldestFileGivesItsHandleBack) {
    std::vector<std::unique_ptr<CBinaryFile>> files;
    for (const char* name : {"a", "b", "c"}) {
        files.push_back(CreateFileRW(kDirBase, name));
        ASSERT_TRUE(files.back());
        files.back()->Write(name, 1);
    }
    // Takes the handle from the file opened first. The object stays with its owner and remembers
    // its position, so being closed is not an error.
    CloseOldestFile();
    EXPECT_TRUE(files[0]->IsClosed());
    EXPECT_FALSE(files[1]->IsClosed());
    CloseOldestFile();
    EXPECT_TRUE(files[1]->IsClosed());
    CloseOldestFile();
    CloseOldestFile(); // everything closed: nothing to do
    for (auto& f : files) EXPECT_TRUE(f->IsClosed());

    // The next write reopens at the remembered position.
    files[0]->Write("2", 1);
    EXPECT_FALSE(files[0]->IsClosed());
    // One byte was written before the close and one after it, so the position is 2; starting over
    // would have given 1 and lost the "a".
    EXPECT_EQ(files[0]->Tell(), 2);
    files.clear();
    EXPECT_EQ(ScratchDir::Read(dir / "a"), "a2");
}

// The lowest descriptor number not in use: a limit there leaves no room.
int LowestFreeDescriptor() {
    // The system hands out the lowest free number, and closing it at once makes it free again. The
    // answer therefore holds until something else opens a descriptor.
    int probe = dup(0);
    close(probe);
    return probe;
}

// Runs tests with hardly any free descriptors. The limit applies to the whole process, so the old
// one is saved in SetUp and put back in TearDown.
class LowFileLimitTest : public FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old_), 0);
    }
    void TearDown() override {
        // Raised again before the base class cleans up, so that the cleaning does not run short of
        // descriptors.
        setrlimit(RLIMIT_NOFILE, &old_);
        FileLayerTest::TearDown();
    }
    // Goes once through what the test does, with descriptors to spare: the
    // sanitizer build checks each object type the first time it meets it,
    // and that check itself needs a descriptor.
    void WarmUp() {
        auto f = CreateFileRW(kDirBase, "warm");
        ASSERT_TRUE(f);
        f->Write("w", 1);
        // Closing and writing again takes the reopening path once as well, for a written file here
        // and for a read file below.
        CloseOldestFile();
        f->Write("w", 1);
        f.reset();
        auto r = OpenFileRead(kDirBase, "warm");
        ASSERT_TRUE(r);
        CloseOldestFile();
        r.reset();
        DeleteFileIn(kDirBase, "warm");
    }
    void Limit(int spare) {
        // Has to come before the limit is lowered, since it needs descriptors to spare.
        WarmUp();
        rlimit low = old_;
        // The limit is one above the highest number allowed. If 5 is the lowest free one and spare
        // is 4, the limit is 9 and 5 to 8 can still be used. The hard limit stays, so the old
        // value can be restored later.
        low.rlim_cur = static_cast<rlim_t>(LowestFreeDescriptor() + spare);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    }
    rlimit old_{};
};

TEST_F(LowFileLimitTest, MoreFilesThanHandlesStayUsable) {
    Limit(4);
    std::vector<std::unique_ptr<CBinaryFile>> files;
    const int kFiles = 20;
    for (int i = 0; i < kFiles; ++i) {
        files.push_back(CreateFileRW(kDirBase, ("f" + std::to_string(i)).c_str()));
        // With room for about four, later files can be created just because older ones give up
        // their handles.
        ASSERT_TRUE(files.back()) << i;
        std::string first = "first" + std::to_string(i) + ";";
        files.back()->Write(first.data(), static_cast<uint16_t>(first.size()));
    }
    // Every owner carries on where it was, whatever happened to its handle.
    for (int i = kFiles - 1; i >= 0; --i) {
        std::string second = "second" + std::to_string(i);
        files[i]->Write(second.data(), static_cast<uint16_t>(second.size()));
        EXPECT_EQ(files[i]->Error(), 0) << i;
    }
    // Closes the files first, which frees descriptors for reading them back and finishes their
    // writing.
    files.clear();
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(ScratchDir::Read(dir / ("f" + std::to_string(i))),
                  "first" + std::to_string(i) + ";second" + std::to_string(i));
}

TEST_F(LowFileLimitTest, NothingToGiveBackMeansNoFile) {
    // Written before the limit, because the helper itself needs a descriptor to do it.
    dir.Write("x", "x");
    Limit(0);
    // The layer holds no open file whose handle it could take back, so the open gives no object.
    EXPECT_FALSE(OpenFileRead(kDirBase, "x"));
    CWinFile f((dir / "x").c_str(), false, true, true);
    f.Open();
    // Used directly, the file object reports the same failure through its error code.
    EXPECT_EQ(f.Error(), kFileErrOpen);
}

} // namespace
