// Objects of the core library that every thread of the process reaches: the
// reserve pool's in-use mark and the lexicon archives, whose members the
// engines of a pool read at the same time. The thread-checked build runs
// these cases; in the other builds they check what each thread sees.

#include "core/BlockDyn.h"
#include "core/FileSystem.h"
#include "core/LexArchive.h"

#include "core/tests/ArchiveWriter.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

void* NoHeap(std::size_t) { return nullptr; }

// While the heap fails, threads take blocks of the reserve pool and give
// them back at will. A thread holding a block of the pool always sees the
// pool marked in use, whatever the others give back meanwhile, and once
// every block is back the mark is down and the pool whole.
TEST(SeveralThreads, TakeAndGiveBackReservePoolBlocksWhileTheHeapFails) {
    ASSERT_TRUE(ReservePool().IsUnused());
    ASSERT_EQ(ReservePoolInUse.load(), 0);
    FreePools(); // this thread's released blocks would serve before the pool
    BlockHeapAlloc = &NoHeap;
    std::vector<std::thread> threads;
    std::vector<int> unmarked(4, 0), outside(4, 0);
    for (size_t t = 0; t < unmarked.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                CBlockDyn held("held", 4);
                if (!ReservePool().Owns(held.Data()))
                    ++outside[t];
                if (ReservePoolInUse.load() != 1)
                    ++unmarked[t];
                CBlockDyn brief('x', 40 + t * 30);
                if (!ReservePool().Owns(brief.Data()))
                    ++outside[t];
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    BlockHeapAlloc = &std::malloc;
    for (size_t t = 0; t < unmarked.size(); ++t) {
        EXPECT_EQ(outside[t], 0) << "thread " << t << " got blocks from the failing heap";
        EXPECT_EQ(unmarked[t], 0) << "thread " << t << " held a block of an unmarked pool";
    }
    EXPECT_TRUE(ReservePool().IsUnused());
    EXPECT_EQ(ReservePoolInUse.load(), 0);
    CBlockDyn again("heap", 4);
    EXPECT_FALSE(ReservePool().Owns(again.Data()));
}

// Bytes of a member whose every stretch tells where it lies, so that a read
// at the wrong place (another member's, or another offset of this one)
// shows.
std::string MemberBytes(char letter, size_t length) {
    std::string bytes;
    for (size_t i = 0; bytes.size() < length; ++i)
        bytes += letter + std::to_string(i) + ";";
    bytes.resize(length);
    return bytes;
}

// Threads read members of one archive at once, each through a member
// object of its own, seeking to places of their own: every read gives the
// bytes of its member at its place, and the archive stays sound for the
// readers after them.
TEST(SeveralThreads, ReadMembersOfOneArchiveAtOnce) {
    qztest::ScratchDir dir;
    RemoveAllArchives();
    InitFileSystem(dir.Path().c_str());
    const std::vector<qztest::ArchiveMember> members{{"FIRST.DAT", MemberBytes('a', 9000)},
                                                     {"SECOND.DAT", MemberBytes('b', 7000)},
                                                     {"THIRD.DAT", MemberBytes('c', 300)}};
    dir.Write("three.lex", qztest::BuildArchive(members));
    ASSERT_TRUE(AddArchive("three.lex"));
    ASSERT_EQ(ArchiveCount(), 1u);

    std::vector<std::thread> threads;
    std::vector<int> wrong(6, 0);
    for (size_t t = 0; t < wrong.size(); ++t)
        threads.emplace_back([&, t] {
            const qztest::ArchiveMember& expected = members[t % members.size()];
            CArchiveFile member(expected.name.c_str(), ArchiveAt(0), false, true, true);
            if (!member.Found() || member.Size() != static_cast<int32_t>(expected.bytes.size())) {
                ++wrong[t];
                return;
            }
            const size_t size = expected.bytes.size();
            for (size_t round = 0; round < 300; ++round) {
                const size_t at = (round * 977 + t * 131) % size;
                char buffer[200];
                const uint16_t want = static_cast<uint16_t>(std::min<size_t>(sizeof buffer, size - at));
                uint16_t got = 0;
                member.Seek(static_cast<int32_t>(at));
                member.ReadSome(buffer, want, got);
                if (member.Error() != 0 || got != want ||
                    std::string(buffer, got) != expected.bytes.substr(at, want))
                    ++wrong[t];
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < wrong.size(); ++t)
        EXPECT_EQ(wrong[t], 0) << "thread " << t << " read " << members[t % members.size()].name;

    // Read past its end, a member says so; the archive and the other
    // members are not touched by it.
    CArchiveFile third("THIRD.DAT", ArchiveAt(0), false, true, true);
    char byte = 0;
    uint16_t got = 0;
    third.Seek(300);
    third.ReadSome(&byte, 1, got);
    EXPECT_NE(third.Error(), 0);
    EXPECT_EQ(ArchiveAt(0)->Error(), 0);
    CArchiveFile first("FIRST.DAT", ArchiveAt(0), false, true, true);
    first.Seek(0);
    first.ReadSome(&byte, 1, got);
    EXPECT_EQ(first.Error(), 0);
    EXPECT_EQ(byte, 'a');
    RemoveAllArchives();
}

} // namespace
