/*
 * Builds small archive files in a scratch folder, registers them and reads their members back
 * through the file interface. The archive list is global, so the fixture empties it around each
 * test, and the Member helper looks only in the first registered archive. Hand-made directories
 * come from Raw, which allows wrong counts, offsets and name lengths, while BuildArchive supplies
 * well-formed files. The tests cover member bounds, name matching, error codes and the refusal of
 * damaged input.
 */
#include "core/FileSystem.h"
#include "core/LexArchive.h"

#include "core/tests/ArchiveWriter.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

namespace {

using qztest::ArchiveEntry;
using qztest::ScratchDir;

std::string S(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

class LexArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list outlives a single test, so it is emptied before the file system is pointed at
        // this test's folder.
        RemoveAllArchives();
        InitFileSystem(dir.Path().c_str());
    }
    void TearDown() override { RemoveAllArchives(); }

    // An archive of the given directory entries followed by the data bytes.
    std::string Raw(const std::vector<ArchiveEntry>& entries, const std::string& data,
                    int count = -1) {
        // A negative count means the true number of entries; a given one lets the header claim
        // more than the directory holds.
        std::string out = qztest::ArchiveHeader(
            static_cast<uint16_t>(count < 0 ? entries.size() : static_cast<size_t>(count)));
        for (const ArchiveEntry& e : entries) out += qztest::ArchiveDirectoryEntry(e);
        return out + data;
    }
    // Gives null both when no archive is registered and when the name is not found, so callers
    // must check the result before using it.
    std::unique_ptr<CArchiveFile> Member(const char* name) {
        if (ArchiveCount() == 0) return nullptr;
        auto m = std::make_unique<CArchiveFile>(name, ArchiveAt(0), false, true, true);
        return m->Found() ? std::move(m) : nullptr;
    }
    // Seeks to the start first, so the member's earlier position does not matter. The size passes
    // through 16 bits, so this helper suits only members under 65,536 bytes.
    static std::string ReadMember(CArchiveFile& m) {
        std::string out(static_cast<size_t>(m.Size()), '\0');
        uint16_t got = 0;
        m.Seek(0);
        m.ReadSome(out.data(), static_cast<uint16_t>(out.size()), got);
        out.resize(got);
        return out;
    }
    ScratchDir dir;
};

TEST_F(LexArchiveTest, MembersRunToTheNextHigherOffset) {
    // Header 54 + two entries 48 = data from 102 on; the directory lists the
    // later member first.
    dir.Write("m.lex", Raw({{7, "SECOND", 107}, {5, "first", 102}}, "AAAAABBBBBBBB"));
    ASSERT_TRUE(AddArchive("m.lex"));
    auto second = Member("second");
    auto first = Member("FiRsT");
    ASSERT_TRUE(second && first);
    // The length comes from the offsets: 107 - 102 = 5 bytes, although this member is listed
    // second.
    EXPECT_EQ(ReadMember(*first), "AAAAA");
    EXPECT_EQ(ReadMember(*second), "BBBBBBBB"); // the highest offset reads to the end
    EXPECT_FALSE(Member("third"));

    // Interleaved reads through the one archive handle.
    char a = 0, b = 0;
    // Positions count from each member's own start, so these are file offsets 106 and 114. The
    // second seek must not disturb the first member's next read.
    first->Seek(4);
    second->Seek(7);
    uint16_t got = 0;
    first->ReadSome(&a, 1, got);
    second->ReadSome(&b, 1, got);
    EXPECT_EQ(a, 'A');
    EXPECT_EQ(b, 'B');
}

TEST_F(LexArchiveTest, NamesAreCutToTwelveAndTheFirstOfTwinsWins) {
    dir.Write("n.lex", Raw({{14, "ABCDEFGHIJKLMN", 126}, {3, "DUP", 127}, {3, "dup", 128}},
                           "xyz"));
    ASSERT_TRUE(AddArchive("n.lex"));
    // Only the stored name is cut, to ABCDEFGHIJKL; the name asked for is compared at full length,
    // so the 14-letter form finds nothing.
    EXPECT_TRUE(Member("abcdefghijkl"));
    EXPECT_FALSE(Member("ABCDEFGHIJKLMN"));
    // The folder part and the letter case are ignored. Three entries end at 54 + 72 = 126, so the
    // first twin at 127 holds "y".
    auto dup = Member("dir/Dup");
    ASSERT_TRUE(dup);
    EXPECT_EQ(ReadMember(*dup), "y");
}

TEST_F(LexArchiveTest, ReadingStopsAtTheMemberEnd) {
    dir.Write("r.lex", qztest::BuildArchive({{"A", std::string(40, 'a')}, {"B", "bbbb"}}));
    ASSERT_TRUE(AddArchive("r.lex"));
    auto m = Member("A");
    ASSERT_TRUE(m);
    char buf[100];
    // Read treats a short result as an error, while ReadSome below reports the 40 bytes it got and
    // sets the error only once nothing is left.
    m->Read(buf, 100);
    EXPECT_EQ(m->Tell(), 40);
    EXPECT_EQ(m->Error(), kFileErrRead);
    EXPECT_EQ(std::string(buf, 40), std::string(40, 'a'));

    m->ClearError();
    m->Seek(0);
    uint16_t got = 0;
    m->ReadSome(buf, 100, got);
    EXPECT_EQ(got, 40);
    EXPECT_EQ(m->Error(), 0);
    m->ReadSome(buf, 100, got);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(m->Error(), kFileErrRead);

    m->ClearError();
    m->Seek(-5); // before the member: nothing of the archive's other bytes
    m->ReadSome(buf, 10, got);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(m->Error(), kFileErrRead);

    m->ClearError();
    m->Write("x", 1);
    EXPECT_EQ(m->Error(), kFileErrWrite);
    m->ClearError();
    // Creating is refused with an open error and also leaves the member closed for good.
    m->Create();
    EXPECT_EQ(m->Error(), kFileErrOpen);
    EXPECT_TRUE(m->IsClosed());
    EXPECT_FALSE(m->CanReopen());
}

TEST_F(LexArchiveTest, HeaderTextsComeBackReadable) {
    dir.Write("h.lex", qztest::BuildArchive({}));
    CLexArchive archive;
    CStringDyn t1, t2;
    archive.ReadHeader((dir / "h.lex").c_str(), t1, t2);
    EXPECT_EQ(archive.Error(), 0);
    EXPECT_EQ(S(t1), "Lexicon data");
    EXPECT_EQ(S(t2), "Test");
    EXPECT_EQ(archive.MemberCount(), 0);
}

TEST_F(LexArchiveTest, ManyMembersNeedTheFullDirectory) {
    // 3,000 entries take 72,000 bytes of directory, more than 16 bits count.
    std::vector<qztest::ArchiveMember> members;
    for (int i = 0; i < 3000; ++i) members.push_back({"M" + std::to_string(i), std::string(1, 'a' + i % 26)});
    dir.Write("big.lex", qztest::BuildArchive(members));
    ASSERT_TRUE(AddArchive("big.lex"));
    ASSERT_EQ(ArchiveAt(0)->MemberCount(), 3000);
    auto last = Member("M2999");
    ASSERT_TRUE(last);
    // 2999 % 26 is 9, so the last member holds "j".
    EXPECT_EQ(ReadMember(*last), std::string(1, 'a' + 2999 % 26));
}

TEST_F(LexArchiveTest, DamagedArchivesAreRefused) {
    const std::string good = qztest::BuildArchive({{"A", "aaaa"}});
    std::string badVersion = good;
    badVersion[51] = '2'; // "V2.02"
    // The data begins after the header and a single entry, at 78. The file is then 82 bytes long,
    // while a count of 10 would need 54 + 240 = 294 for the directory alone.
    const int32_t dataAt = 54 + 24;
    struct Case {
        std::string what;
        std::string bytes;
        uint16_t error;
    } cases[] = {
        {"a version other than V2.01", badVersion, kFileErrOpen},
        {"shorter than a header", good.substr(0, 40), kFileErrOpen},
        {"an empty file", "", kFileErrOpen},
        {"a directory larger than the file", Raw({{1, "A", dataAt}}, "aaaa", 10), kFileErrOpen},
        {"a member offset past the end", Raw({{1, "A", 5000}}, "aaaa"), kFileErrOpen},
        {"a negative member offset", Raw({{1, "A", -8}}, "aaaa"), kFileErrOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("bad.lex", c.bytes);
        CLexArchive archive;
        CStringDyn t1, t2;
        archive.ReadHeader((dir / "bad.lex").c_str(), t1, t2);
        EXPECT_EQ(archive.Error(), c.error);
        EXPECT_EQ(archive.MemberCount(), 0);
        // A refused archive must not stay registered, or the count would carry over into the next
        // case.
        EXPECT_FALSE(AddArchive("bad.lex"));
        EXPECT_EQ(ArchiveCount(), 0u);
    }
}

TEST_F(LexArchiveTest, OverlongNameLengthsStayInsideTheirEntry) {
    // A length byte of 200 must not reach into the offset or the next entry.
    dir.Write("l.lex", Raw({{200, "LONGNAMEHERE123", 102}, {1, "B", 103}}, "ab"));
    ASSERT_TRUE(AddArchive("l.lex"));
    // The name is limited to twelve characters whatever the length byte says, so the trailing
    // "123" is not part of it.
    auto m = Member("LONGNAMEHERE");
    ASSERT_TRUE(m);
    EXPECT_EQ(ReadMember(*m), "a");
    auto b = Member("b");
    ASSERT_TRUE(b);
    EXPECT_EQ(ReadMember(*b), "b");
}

} // namespace
