#include "core/BlockDyn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::string Bytes(const CBlockDyn& b) { return std::string(b.Data(), b.Length()); }

TEST(BlockAllocator, RoundsRequestsToSizeClasses) {
    struct Case {
        std::size_t request;
        uint16_t capacity;
    } cases[] = {{0, 28}, {1, 28}, {28, 28}, {29, 124}, {124, 124},
                 {125, 128}, {128, 128}, {129, 256}, {65408, 65408}};
    for (const Case& c : cases) {
        TBlockHeader* block = AllocBlock(c.request);
        EXPECT_EQ(block->capacity, c.capacity) << c.request;
        EXPECT_EQ(block->Refs(), 1u);
        ReleaseBlock(block);
    }
}

TEST(BlockAllocator, ReusesReleasedSmallBlocksAndKeepsTheirCapacity) {
    TBlockHeader* a = AllocBlock(10);
    ReleaseBlock(a);
    TBlockHeader* b = AllocBlock(3);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->capacity, 28);
    TBlockHeader* c = AllocBlock(100);
    ReleaseBlock(c);
    TBlockHeader* d = AllocBlock(29);
    EXPECT_EQ(c, d);
    EXPECT_EQ(d->capacity, 124);
    ReleaseBlock(b);
    ReleaseBlock(d);
    FreePools();
    ReleaseBlock(nullptr); // ignored
}

TEST(BlockDyn, CopiesShareAndChangesUnshare) {
    CBlockDyn a("abc", 3);
    CBlockDyn b(a);
    EXPECT_TRUE(a.IsShared());
    EXPECT_EQ(a.Data(), b.Data());
    b.AppendByte('d');
    EXPECT_EQ(Bytes(a), "abc");
    EXPECT_EQ(Bytes(b), "abcd");
    EXPECT_FALSE(a.IsShared());

    CBlockDyn c;
    c = a;
    c = c; // self-assignment keeps the block
    EXPECT_EQ(Bytes(c), "abc");
    c.Reserve(500);
    EXPECT_GE(c.Capacity(), 500);
    EXPECT_EQ(Bytes(a), "abc");
    EXPECT_EQ(Bytes(c), "abc");

    CBlockDyn e(a);
    e.Buffer()[0] = 'X'; // writing makes the block private first
    EXPECT_EQ(Bytes(a), "abc");
    EXPECT_EQ(Bytes(e), "Xbc");

    // Moving hands the block over; the block the target held loses that
    // holder, and moving an object onto itself keeps its block.
    CBlockDyn f(a);
    CBlockDyn g(e);
    EXPECT_TRUE(e.IsShared());
    g = std::move(f);
    EXPECT_FALSE(f.HasBlock());
    EXPECT_FALSE(e.IsShared());
    EXPECT_EQ(g.Data(), a.Data());
    CBlockDyn& alias = g;
    g = std::move(alias);
    EXPECT_EQ(Bytes(g), "abc");
    EXPECT_TRUE(a.IsShared());
    g = CBlockDyn();
    EXPECT_FALSE(a.IsShared());
}

// A block shared by more copies than 16 bits count stays alive until the last
// copy lets go; a wrapped count would free it while still held.
TEST(BlockDyn, CountsBeyondSixteenBits) {
    CBlockDyn first("common text", 11);
    {
        std::vector<CBlockDyn> holders(70000, first);
        EXPECT_EQ(holders[69999].Data(), first.Data());
        first = CBlockDyn();
        holders.resize(1);
        EXPECT_FALSE(holders[0].IsShared());
        EXPECT_EQ(Bytes(holders[0]), "common text");
        // The last holder owns the block alone: a change needs no copy.
        const char* before = holders[0].Data();
        holders[0].AppendByte('!');
        EXPECT_EQ(holders[0].Data(), before);
        EXPECT_EQ(Bytes(holders[0]), "common text!");
    }
}

TEST(BlockDyn, EmptyObjectReadsAsEmptyText) {
    CBlockDyn empty;
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.Capacity(), 0);
    EXPECT_STREQ(empty.Data(), "");
    CBlockDyn zero("", 0);
    EXPECT_TRUE(zero.HasBlock());
    EXPECT_EQ(zero.Capacity(), 28);
    EXPECT_EQ(zero.Length(), 0);
    CBlockDyn fill('x', 5);
    EXPECT_EQ(Bytes(fill), "xxxxx");
}

class CountingBlock : public CBlockDyn {
public:
    using CBlockDyn::CBlockDyn;
    void OnChange() override { ++changes; }
    int changes = 0;
};

TEST(BlockDyn, EditingOperations) {
    struct Case {
        const char* name;
        void (*edit)(CountingBlock&);
        const char* expected;
        int changes;
    } cases[] = {
        {"append", [](CountingBlock& b) { b.Append(CBlockDyn("XY", 2)); }, "abcdefXY", 0},
        {"append self", [](CountingBlock& b) { b.Append(b); }, "abcdefabcdef", 0},
        {"delete middle", [](CountingBlock& b) { b.Delete(1, 2); }, "adef", 1},
        {"delete clipped", [](CountingBlock& b) { b.Delete(4, 0xFFFF); }, "abcd", 1},
        {"delete at end", [](CountingBlock& b) { b.Delete(6, 1); }, "abcdef", 0},
        {"delete past end", [](CountingBlock& b) { b.Delete(9, 1); }, "abcdef", 0},
        {"insert front", [](CountingBlock& b) { b.Insert(0, CBlockDyn("12", 2)); }, "12abcdef", 0},
        {"insert middle", [](CountingBlock& b) { b.Insert(3, CBlockDyn("12", 2)); }, "abc12def", 0},
        {"insert end", [](CountingBlock& b) { b.Insert(6, CBlockDyn("12", 2)); }, "abcdef12", 0},
        {"insert self", [](CountingBlock& b) { b.Insert(2, b); }, "ababcdefcdef", 0},
    };
    for (const Case& c : cases) {
        CountingBlock block("abcdef", 6);
        CBlockDyn sharer(block);
        c.edit(block);
        EXPECT_EQ(Bytes(block), c.expected) << c.name;
        EXPECT_EQ(block.changes, c.changes) << c.name;
        EXPECT_EQ(Bytes(sharer), "abcdef") << c.name;
    }
}

TEST(BlockDyn, MidClipsAndGivesEmptyObjectPastEnd) {
    CBlockDyn b("abcdef", 6);
    EXPECT_EQ(Bytes(b.Mid(2, 3)), "cde");
    EXPECT_EQ(Bytes(b.Mid(4, 100)), "ef");
    EXPECT_FALSE(b.Mid(6, 1).HasBlock());
    EXPECT_FALSE(b.Mid(2, 0).HasBlock());
}

TEST(BlockDyn, GrowingOverLargeSizesKeepsContents) {
    CBlockDyn b;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        b.AppendByte(static_cast<unsigned char>('a' + i % 26));
        expected += static_cast<char>('a' + i % 26);
    }
    EXPECT_EQ(Bytes(b), expected);
    EXPECT_EQ(b.Capacity() % 128, 0);
}

// --- emergency pool --------------------------------------------------------------

int gFailKind = -1;
void RecordFail(int kind) { gFailKind = kind; }
void* FailingHeap(std::size_t) { return nullptr; }

struct HeapFailure {
    HeapFailure() {
        FreePools();
        BlockHeapAlloc = &FailingHeap;
        BlockFailHandler = &RecordFail;
        gFailKind = -1;
    }
    ~HeapFailure() {
        BlockHeapAlloc = &std::malloc;
        BlockFailHandler = &CBlockDyn::Fail;
    }
};

TEST(ReservePool, ServesRequestsAfterHeapFailureUntilAllReleased) {
    ASSERT_EQ(ReservePoolInUse.load(), 0);
    {
        HeapFailure failing;
        CBlockDyn a("first", 5);
        EXPECT_EQ(ReservePoolInUse.load(), 1);
        EXPECT_TRUE(ReservePool().Owns(a.Data()));
        {
            CBlockDyn b('z', 1000);
            EXPECT_TRUE(ReservePool().Owns(b.Data()));
            EXPECT_EQ(std::string(b.Data(), 3), "zzz");
        }
        EXPECT_EQ(ReservePoolInUse.load(), 1);
        BlockHeapAlloc = &std::malloc; // the heap recovers, but the pool stays in use
        CBlockDyn c("again", 5);
        EXPECT_TRUE(ReservePool().Owns(c.Data()));
        a = CBlockDyn();
        c = CBlockDyn();
        EXPECT_EQ(ReservePoolInUse.load(), 0);
        EXPECT_TRUE(ReservePool().IsUnused());
        CBlockDyn d("heap", 4);
        EXPECT_FALSE(ReservePool().Owns(d.Data()));
    }
}

// A request larger than the whole pool fails when the heap does; with no
// block of the pool held, the heap is asked again at the next request
// instead of the pool serving everything until one of its blocks has come
// and gone (a large failed import used to make the next one fail as well).
TEST(ReservePool, ARequestLargerThanThePoolLeavesTheHeapInCharge) {
    ASSERT_TRUE(ReservePool().IsUnused());
    {
        HeapFailure failing;
        EXPECT_THROW(CBlockDyn('x', 40000), CBlockFailure);
        EXPECT_EQ(gFailKind, 0);
        EXPECT_EQ(ReservePoolInUse.load(), 0);
        // While a block of the pool is held the pool stays in charge.
        CBlockDyn held('y', 100);
        ASSERT_TRUE(ReservePool().Owns(held.Data()));
        EXPECT_THROW(CBlockDyn('x', 40000), CBlockFailure);
        EXPECT_EQ(ReservePoolInUse.load(), 1);
        BlockHeapAlloc = &std::malloc;
        held = CBlockDyn();
        EXPECT_EQ(ReservePoolInUse.load(), 0);
        CBlockDyn large('z', 40000);
        EXPECT_FALSE(ReservePool().Owns(large.Data()));
    }
    EXPECT_TRUE(ReservePool().IsUnused());
}

// Blocks from the emergency pool start on 2-byte boundaries only; their count
// is as wide as that of heap blocks, and the pool takes a block back only
// with its last holder.
TEST(ReservePool, BlocksCountBeyondSixteenBits) {
    ASSERT_TRUE(ReservePool().IsUnused());
    {
        HeapFailure failing;
        CBlockDyn shared("pooled", 6);
        ASSERT_TRUE(ReservePool().Owns(shared.Data()));
        // The first piece's block lies off a 4-byte boundary.
        EXPECT_NE(reinterpret_cast<std::uintptr_t>(shared.Data()) % 4, 0u);
        std::vector<CBlockDyn> holders(70000, shared);
        shared = CBlockDyn();
        holders.resize(1);
        EXPECT_FALSE(ReservePool().IsUnused());
        EXPECT_EQ(ReservePoolInUse.load(), 1);
        EXPECT_FALSE(holders[0].IsShared());
        EXPECT_EQ(Bytes(holders[0]), "pooled");
    }
    EXPECT_TRUE(ReservePool().IsUnused());
    EXPECT_EQ(ReservePoolInUse.load(), 0);
}

// A permanent block is shared by threads that copy and release it at will:
// its count never moves (the thread sanitizer build sees no write to it),
// a change to any holder gives that holder a copy of its own, and the block
// outlives every holder. A block that a thread releases goes on that
// thread's free list, wherever it was made.
TEST(BlockDyn, PermanentBlocksAreSharedByThreadsWithoutCounting) {
    CBlockDyn table("shared name", 11);
    CBlockDyn earlier(table); // a holder from before it was made permanent
    table.MakePermanent();
    const char* bytes = table.Data();
    std::vector<std::thread> threads;
    std::vector<std::string> seen(4);
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                CBlockDyn copy(table);
                CBlockDyn another;
                another = copy;
                if (i == 1999) {
                    another.AppendByte('!');
                    seen[t] = Bytes(another) + (copy.Data() == bytes ? "" : " (moved)");
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& s : seen)
        EXPECT_EQ(s, "shared name!");
    EXPECT_TRUE(table.IsShared());
    earlier = CBlockDyn();
    table = CBlockDyn(); // no holder is left: the block stays
    CBlockDyn again("other", 5);
    EXPECT_NE(again.Data(), bytes);
    EXPECT_EQ(std::string(bytes, 11), "shared name");

    // Made on this thread, released on another: it waits on that thread's
    // list, which goes when the thread ends.
    auto* moved = new CBlockDyn("handed over", 11);
    std::thread([moved] { delete moved; }).join();
}

// A permanent block is never one of the emergency pool's, which must be
// given back for the pool to serve again.
TEST(ReservePool, APermanentBlockLeavesThePool) {
    ASSERT_TRUE(ReservePool().IsUnused());
    {
        HeapFailure failing;
        CBlockDyn name("pooled", 6);
        ASSERT_TRUE(ReservePool().Owns(name.Data()));
        BlockHeapAlloc = &std::malloc;
        name.MakePermanent();
        EXPECT_FALSE(ReservePool().Owns(name.Data()));
        EXPECT_EQ(Bytes(name), "pooled");
    }
    EXPECT_TRUE(ReservePool().IsUnused());
    EXPECT_EQ(ReservePoolInUse.load(), 0);
}

TEST(ReservePool, ExhaustionReachesTheFailureHandler) {
    HeapFailure failing;
    std::vector<CBlockDyn> held;
    bool threw = false;
    try {
        for (int i = 0; i < 100; ++i)
            held.emplace_back('q', 4000);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(gFailKind, 0);
    EXPECT_GE(held.size(), 7u);
    held.clear();
    EXPECT_TRUE(ReservePool().IsUnused());
    EXPECT_EQ(ReservePoolInUse.load(), 0);
}

TEST(ReservePool, PiecesSplitAndMerge) {
    CReservePool pool;
    ASSERT_TRUE(pool.Init(1000));
    void* a = pool.Alloc(100);
    void* b = pool.Alloc(100);
    void* c = pool.Alloc(100);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(pool.Owns(b));
    EXPECT_FALSE(pool.IsUnused());
    // A piece that fits nearly exactly is passed over.
    EXPECT_EQ(pool.Alloc(1000 - 3 * 106 - 6), nullptr);
    pool.Free(b);
    pool.Free(a); // merges with the free piece after it
    void* big = pool.Alloc(150); // the two merged pieces hold 212 bytes
    EXPECT_EQ(big, a);
    pool.Free(big);
    pool.Free(c); // merges with both neighbours
    EXPECT_TRUE(pool.IsUnused());
    EXPECT_NE(pool.Alloc(900), nullptr);
    int local = 0;
    pool.Free(&local); // not the pool's: ignored
    pool.Free(nullptr);
}

// A request the handler cannot serve no longer ends the process: the
// handler returns, the request throws a failure of its kind, and whoever
// catches it shows what it was.
TEST(BlockDynFailure, ARequestThatFailsThrowsItsKindAndTheProcessGoesOn) {
    struct Case {
        const char* what;
        int kind;
        const char* report;
    } const cases[] = {
        {"past the largest capacity", 1, "ERROR in CBlockDyn object: exceeded character limit"},
        {"heap and pool exhausted", 0, "ERROR in CBlockDyn object: memory allocation failure"},
    };
    static std::vector<std::string> shown;
    MessageOutputHook = [](const char* text) { shown.emplace_back(text); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        int caughtKind = -1;
        std::string report;
        {
            std::vector<CBlockDyn> held;
            HeapFailure failing; // records the handler's kind, as the default one returns
            try {
                if (c.kind == 1) {
                    (void)AllocBlock(BlockMaxCapacity + 1);
                } else {
                    for (int i = 0; i < 100; ++i) held.emplace_back('q', 4000);
                }
            } catch (const CBlockFailure& failure) {
                caughtKind = failure.Kind();
                report = CBlockDyn::ReportText(failure);
                CBlockDyn::Report(failure);
            }
            EXPECT_EQ(gFailKind, c.kind);
        }
        EXPECT_EQ(caughtKind, c.kind);
        EXPECT_EQ(report, c.report);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], c.report);
        EXPECT_TRUE(ReservePool().IsUnused());
    }
    MessageOutputHook = nullptr;
    // The default handler itself shows nothing and returns.
    shown.clear();
    MessageOutputHook = [](const char* text) { shown.emplace_back(text); };
    EXPECT_THROW((void)AllocBlock(BlockMaxCapacity + 1), CBlockFailure);
    MessageOutputHook = nullptr;
    EXPECT_TRUE(shown.empty());
    // Any other failed allocation is reported as no memory.
    EXPECT_EQ(CBlockDyn::ReportText(std::bad_alloc()),
              "ERROR in CBlockDyn object: memory allocation failure");
}

TEST(Messages, OutputGoesThroughTheHook) {
    static std::vector<std::string> shown;
    OutputMessage("nobody listens");
    MessageOutputHook = [](const char* text) { shown.emplace_back(text); };
    OutputMessage("one");
    OutputError("two");
    WarnLowMemory();
    MessageOutputHook = nullptr;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "one");
    EXPECT_EQ(shown[1], "two");
    EXPECT_EQ(shown[2], "Memory is dangerously low.  Save all work and close some windows");
}

} // namespace
