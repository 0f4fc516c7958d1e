/*
 * Tests a stack of byte and string items that keeps its upper part in a memory window and moves
 * the rest to a store through ReadBlock and WriteBlock. MemoryStack puts a vector behind those two
 * calls and counts them, so layout and transfers can be checked without files; the later tests use
 * CTempFileStack and the names MakeTempFileName gives it. RoundTrip serves both kinds of stack. An
 * error stops further pushes until TakeError clears it, so the tests look at Error() as they go.
 */
#include "core/SpillStack.h"

#include "core/FileSystem.h"
#include "core/TempFileName.h"
#include "platform/os/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Text(const CStringDyn& s) {
    return std::string(reinterpret_cast<const char*>(s.Data()), s.Length());
}

// A spill stack over a byte vector, which records its transfers.
class MemoryStack : public CSpillStack {
public:
    // A window of 0 asks for the smallest size, 49152 bytes, which the sizes in the tests below
    // are chosen around.
    explicit MemoryStack(uint16_t window = 0) : CSpillStack(window) {}
    std::vector<uint8_t> store;
    int reads = 0, writes = 0;

protected:
    // The assertion returns from the function when it fails, so a read of bytes that were never
    // written is reported and does not run past the vector.
    void ReadBlock(uint8_t* memory, uint32_t position, uint32_t count) override {
        ++reads;
        ASSERT_LE(position + count, store.size());
        std::memcpy(memory, store.data() + position, count);
    }
    // The store grows to fit whatever position is written, so a block may be written again in
    // place or beyond the present end.
    void WriteBlock(const uint8_t* memory, uint32_t position, uint32_t count) override {
        ++writes;
        if (store.size() < position + count) store.resize(position + count);
        std::memcpy(store.data() + position, memory, count);
    }
};

TEST(SpillStackTest, StringItemsLayOutWithTrailers) {
    MemoryStack s;
    s.PushString(CStringDyn("a"));
    s.PushString(CStringDyn("bc"));
    // A string takes its text, a closing zero and a two-byte length: 4 bytes for "a" and 5 for
    // "bc", 9 together.
    EXPECT_EQ(s.Top(), 9u);
    CStringDyn out;
    s.PopString(out);
    EXPECT_EQ(Text(out), "bc");
    s.PopString(out);
    EXPECT_EQ(Text(out), "a");
    EXPECT_EQ(s.Top(), 0u);
    // An empty stack answers empty and stays empty.
    s.PopString(out);
    EXPECT_EQ(Text(out), "");
    // The buffer starts with nines so that the zero expected in its first byte must come from
    // PopBytes, even though it reports 0 bytes.
    uint8_t buf[4] = {9, 9, 9, 9};
    EXPECT_EQ(s.PopBytes(buf, 4), 0);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(s.Top(), 0u);
    EXPECT_EQ(s.Error(), 0);
    // The window's bytes, flushed by a large push, show the layout.
    s.PushString(CStringDyn("a"));
    s.PushString(CStringDyn("bc"));
    // 60000 bytes do not fit the window of 49152, so the two strings in it have to be written to
    // the store before this item goes there.
    std::vector<uint8_t> big(60000, 7);
    s.PushBytes(big.data(), uint16_t(big.size()));
    // The length counts the closing zero, so it is 2 for "a" and 3 for "bc", low byte first. It
    // stands behind the bytes because a pop starts at the top and needs the length to find where
    // the item begins.
    const uint8_t expected[] = {'a', 0, 2, 0, 'b', 'c', 0, 3, 0};
    ASSERT_GE(s.store.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(s.store.data(), expected, sizeof expected), 0);
}

TEST(SpillStackTest, PopBytesCopiesAtMostTheBufferAndRemovesTheItem) {
    MemoryStack s;
    const uint8_t first[] = {1, 2, 3};
    const uint8_t value[] = {0x11, 0x22, 0x33, 0x44};
    s.PushBytes(first, 3);
    s.PushBytes(value, 4);
    s.PushBytes(nullptr, 5); // a null pointer is an empty item
    // Each byte item adds a two-byte length, without a closing zero: 3 + 2, 4 + 2 and 0 + 2.
    EXPECT_EQ(s.Top(), 5u + 6u + 2u);
    uint8_t buf[8] = {};
    EXPECT_EQ(s.PopBytes(buf, 8), 0);
    // Asking for 2 of the 4 bytes still removes the whole item of 6, so the top falls from 11 to 5
    // and the other two bytes are gone.
    EXPECT_EQ(s.PopBytes(buf, 2), 2);
    EXPECT_EQ(buf[0], 0x11);
    EXPECT_EQ(buf[1], 0x22);
    EXPECT_EQ(s.Top(), 5u);
    EXPECT_EQ(s.PopBytes(buf, 8), 3);
    EXPECT_EQ(std::memcmp(buf, first, 3), 0);
}

// Pushes items of varied sizes, far more than a window holds, pops them all
// and checks each one, in reverse order.
void RoundTrip(CSpillStack& s, const std::vector<uint16_t>& sizes) {
    // Every third item is a string, where a string fits the window.
    auto isString = [&](size_t i) { return i % 3 == 0 && sizes[i] + 5u <= s.WindowSize(); };
    for (size_t i = 0; i < sizes.size(); ++i) {
        std::vector<uint8_t> item(sizes[i]);
        // Byte k of item i is (i * 31 + k) modulo 256, so a wrong item or a shifted offset shows:
        // item 9 has 17 at k = 250, from 529 - 512.
        for (size_t k = 0; k < item.size(); ++k)
            item[k] = uint8_t(i * 31 + k);
        if (isString(i)) {
            std::string text(sizes[i], char('a' + i % 26));
            s.PushString(CStringDyn(text.c_str()));
        } else {
            s.PushBytes(item.data(), uint16_t(item.size()));
        }
        ASSERT_EQ(s.Error(), 0) << "push " << i;
    }
    // PopBytes is asked for up to 65535 bytes below, so the buffer must hold at least that many;
    // the number returned is then the full size of the item.
    std::vector<uint8_t> buf(70000);
    for (size_t i = sizes.size(); i-- > 0;) {
        SCOPED_TRACE(testing::Message() << "item " << i << " of " << sizes[i] << " bytes");
        // The same test decides here as in the push loop, since an item has to be popped by the
        // call that matches its push.
        if (isString(i)) {
            CStringDyn out;
            s.PopString(out);
            EXPECT_EQ(Text(out), std::string(sizes[i], char('a' + i % 26)));
        } else {
            ASSERT_EQ(s.PopBytes(buf.data(), 0xFFFF), sizes[i]);
            for (size_t k = 0; k < sizes[i]; ++k)
                ASSERT_EQ(buf[k], uint8_t(i * 31 + k)) << k;
        }
        ASSERT_EQ(s.Error(), 0);
    }
    EXPECT_EQ(s.Top(), 0u);
}

// The sizes make each case outgrow the window. The 4000 small items take 109334 bytes with their
// trailers, over two windows. An item of 49150 bytes fills 49152 exactly with its length, one of
// 49151 is a byte too large, and 65535 is the largest a 16-bit count can give.
TEST(SpillStackTest, LargeVolumesSpillAndReload) {
    struct Case {
        const char* name;
        std::vector<uint16_t> sizes;
    } cases[] = {
        {"many small", std::vector<uint16_t>(4000, 25)},
        {"mixed", {100, 20000, 30000, 3, 40000, 1, 12000, 45000, 0, 7, 33000, 49000}},
        // Items as large as the window, or larger, go straight to the store.
        {"window sized", {10, 49150, 20, 49151, 60000, 65535, 5, 65000, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStack s;
        RoundTrip(s, c.sizes);
        EXPECT_GT(s.writes, 0);
        EXPECT_GT(s.reads, 0);
    }
}

// 200 items of 1002 bytes leave most of the stack in the store. Popping and pushing one item at
// the top must then stay within the window: no writes and at most one read for 50 rounds, where a
// window without slack could reload at every turn.
TEST(SpillStackTest, WalksBackAndForthNearTheTop) {
    MemoryStack s;
    std::vector<uint8_t> item(1000, 5);
    for (int i = 0; i < 200; ++i)
        s.PushBytes(item.data(), 1000);
    int writes = s.writes, reads = s.reads;
    uint8_t buf[1000];
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(s.PopBytes(buf, 1000), 1000);
        s.PushBytes(item.data(), 1000);
    }
    EXPECT_EQ(s.writes, writes);
    EXPECT_LE(s.reads, reads + 1);
}

// The text is cut so that the item just fills the window: 49149 characters, the closing zero and
// two bytes of length make 49152. The cut item stays on the stack and can be popped once the error
// is taken.
TEST(SpillStackTest, OversizedStringIsCutWithAnError) {
    MemoryStack s;
    std::string longText(50000, 'x');
    s.PushString(CStringDyn(longText.c_str()));
    EXPECT_EQ(s.Error(), 4);
    EXPECT_EQ(s.Top(), 49152u);
    // The stack stops while in error.
    s.PushString(CStringDyn("y"));
    EXPECT_EQ(s.Top(), 49152u);
    EXPECT_EQ(s.TakeError(), 4);
    CStringDyn out;
    s.PopString(out);
    EXPECT_EQ(out.Length(), 49149);
}

TEST(SpillStackTest, WindowHasAMinimumSize) {
    struct Case {
        // A window below 49152 is raised to it and a larger one is kept as asked.
        uint16_t asked, got;
    } cases[] = {{0, 49152}, {100, 49152}, {49152, 49152}, {60000, 60000}};
    for (const Case& c : cases) {
        MemoryStack s(c.asked);
        EXPECT_EQ(s.WindowSize(), c.got);
    }
}

// Tests that use the process's private temporary folder (kind 5).
class TempFileStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qz_spill_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        base_ = tmpl;
        InitFileSystem(CStringDyn(base_.c_str()));
        temp_ = os::PrivateTempDir();
        ASSERT_FALSE(temp_.empty());
    }
    void TearDown() override { fs::remove_all(base_); }
    size_t TempFiles() const {
        size_t n = 0;
        for (auto& e : fs::directory_iterator(temp_))
            if (e.path().filename().string().rfind("TEMP", 0) == 0) ++n;
        return n;
    }
    std::string base_, temp_;
};

TEST_F(TempFileStackTest, SpillsToAFileThatIsRemovedAfterwards) {
    size_t before = TempFiles();
    {
        CStringDyn name = MakeTempFileName();
        ASSERT_GT(name.Length(), 0);
        CTempFileStack s(0, name);
        ASSERT_EQ(s.Error(), 0);
        EXPECT_EQ(TempFiles(), before + 1);
        // The file may hold the user's texts, so neither the group nor others may have a single
        // right on it.
        auto perms = fs::status(fs::path(temp_) / Text(name)).permissions();
        EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
        std::vector<uint16_t> sizes;
        // These 300 items hold about 218,000 bytes, over four windows, so the file is written and
        // read back; the item of 60000 bytes is larger than the window by itself.
        for (int i = 0; i < 300; ++i)
            sizes.push_back(uint16_t(i * 37 % 1500));
        sizes.push_back(60000);
        sizes.push_back(3);
        RoundTrip(s, sizes);
    }
    // The stack went out of scope with the block above, and its destructor has to have removed the
    // file.
    EXPECT_EQ(TempFiles(), before);
}

TEST_F(TempFileStackTest, ExistingFilesAreSkippedAndKept) {
    // Take the names that the next calls would make, and check that they are
    // passed over and their files stay as they were.
    CStringDyn probe = MakeTempFileName();
    std::string probeName = Text(probe);
    // The four digits after "TEMP" are the counter, so "TEMP0012.$$$" gives 13. Numbers run from 0
    // to 9998, hence the modulo 9999 below: after 9998 comes 9999 % 9999, which is 0.
    int next = std::stoi(probeName.substr(4, 4)) + 1;
    std::vector<std::string> taken;
    for (int i = 0; i < 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "TEMP%04d.$$$", (next + i) % 9999);
        taken.push_back(name);
        std::ofstream(fs::path(temp_) / name) << "keep";
    }
    // The three taken names are passed over in one call, which answers with the fourth.
    CStringDyn free = MakeTempFileName();
    char expected[16];
    std::snprintf(expected, sizeof expected, "TEMP%04d.$$$", (next + 3) % 9999);
    EXPECT_EQ(Text(free), expected);
    // A stack on a name that is taken meanwhile refuses it and keeps the file.
    CTempFileStack s(0, CStringDyn(taken[0].c_str()));
    EXPECT_EQ(s.Error(), 4);
    for (const std::string& n : taken) {
        std::ifstream in(fs::path(temp_) / n);
        std::string content;
        in >> content;
        EXPECT_EQ(content, "keep") << n;
        fs::remove(fs::path(temp_) / n);
    }
}

TEST_F(TempFileStackTest, NamesWrapToZeroAndGiveUpAfterThirtyThreeTakenNames) {
    // Walk the counter to just before the wrap.
    std::string last;
    // The counter belongs to the process, so its start depends on the tests run before; at most
    // one full round of 9999 names reaches the last. An empty name ends the test, as the loop
    // might otherwise never stop.
    for (;;) {
        last = Text(MakeTempFileName());
        if (last == "TEMP9998.$$$") break;
        ASSERT_FALSE(last.empty());
    }
    EXPECT_EQ(Text(MakeTempFileName()), "TEMP0000.$$$");
    EXPECT_EQ(Text(MakeTempFileName()), "TEMP0001.$$$");
    // With the next 33 names taken, no name comes back.
    std::vector<fs::path> made;
    // The last name given was TEMP0001, so the files TEMP0002 to TEMP0034 block every name the
    // next call tries, and it answers with an empty one.
    for (int i = 2; i < 2 + 33; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "TEMP%04d.$$$", i);
        made.push_back(fs::path(temp_) / name);
        std::ofstream(made.back()) << "x";
    }
    EXPECT_EQ(Text(MakeTempFileName()), "");
    // The files must outlive the failed search, and are removed here so that the names are free
    // again for later tests.
    for (const fs::path& p : made) {
        EXPECT_TRUE(fs::exists(p));
        fs::remove(p);
    }
}

} // namespace
