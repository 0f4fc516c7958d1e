/*
 * Tests how an index record turns its items into bytes and back. Fill gives a record its key and
 * items, Encoded runs the step before writing and returns the bytes, and Read puts bytes into a
 * record as if they had come from the table. The key has to be the same on both sides, because
 * item texts are stored relative to it. Besides good records the tests cover items the format
 * cannot hold, very long records and damaged bytes.
 */
#include "storage/DictIndexRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/AllocFault.h"
#include "storage/TableError.h"
#include "storage/tests/IndexItems.h"

namespace {

using TItem = TIndexItem;

// Clearing first lets one record be filled again and again, as the long-record test does.
void Fill(CDictIndexRecord& record, const char* key, std::initializer_list<TItem> items) {
    record.Clear();
    record.SetKeyText(key);
    record.Items() = IndexItems(items);
}

std::string Encoded(CDictIndexRecord& record) {
    record.BeforeWrite();
    // A refused record has length 0 and gives an empty string; the reason stays in its status.
    return record.Length() ? std::string(record.Data(), record.Length()) : std::string();
}

// Reads bytes into a fresh record found under the key.
void Read(CDictIndexRecord& record, const char* key, const std::string& bytes) {
    record.Clear();
    // The key must be in place before AfterRead, which takes the shared start of the item texts
    // from it.
    record.SetKeyText(key);
    // Room for the bytes and the NUL set behind them; that NUL is not counted in the read length.
    char* buffer = record.Buffer(static_cast<uint32_t>(bytes.size() + 2));
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = 0;
    record.SetReadLength(static_cast<uint32_t>(bytes.size()));
    record.AfterRead();
}

std::string Items(const CDictIndexRecord& record) {
    return ShowIndexItems(record.Items());
}

// The bytes are written out here and checked in both directions, so a mistake made alike in
// writing and reading cannot cancel itself out. Their lengths are given explicitly because a plain
// C string would lose the final NUL. In the last case WENT has codes 4 and 9, but a group holds
// one code, so both items read back with 4; the item with an empty text is not stored.
TEST(DictIndexRecord, GroupBytes) {
    struct Case {
        const char* name;
        const char* key;
        std::initializer_list<TItem> items;
        std::string bytes;
        const char* readBack;
    } cases[] = {
        {"prefixes of the key",
         "RUNNING",
         {{"RUN", 5, 3, 1}, {"RUNNING", 7, 3, 2}},
         std::string("\x84\x05\xFF\x01\x19,\x88\x07\xFF\x01\x1A\x00", 12),
         "RUN/5/3/1;RUNNING/7/3/2;"},
        {"tail after the shared part",
         "RAN",
         {{"RUN", 3, 1, 1}},
         std::string("\x02U\xCE\x03\xFF\x01\x09\x00", 8),
         "RUN/3/1/1;"},
        {"low code byte 0",
         "A",
         {{"A", 0x0100, 0, 1}},
         std::string("\x82\xFF\x81\x01\x01\x00", 6),
         "A/256/0/1;"},
        {"items of one text share a group and its code",
         "GO",
         {{"WENT", 4, 2, 1}, {"WENT", 9, 2, 2}, {"", 3, 1, 1}},
         std::string("\x01WEN\xD4\x04\xFF\x02\x11\x12\x00", 11),
         "WENT/4/2/1;WENT/4/2/2;"},
    };
    for (const Case& c : cases) {
        CDictIndexRecord record;
        Fill(record, c.key, c.items);
        EXPECT_EQ(Encoded(record), c.bytes) << c.name;
        EXPECT_EQ(record.Status(), 0) << c.name;
        CDictIndexRecord reader;
        Read(reader, c.key, c.bytes);
        EXPECT_EQ(reader.Status(), 0) << c.name;
        EXPECT_EQ(Items(reader), c.readBack) << c.name;
    }
}

TEST(DictIndexRecord, CodesUpTo32767ThatReadBackAreKept) {
    // The counter is wider than the code: a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        uint8_t low = 0, high = 0;
        EncodeIndexCode(static_cast<uint16_t>(code), low, high);
        // A NUL ends the record, so neither byte of a code may be 0, not even for code 0 or
        // 0x0100.
        EXPECT_NE(low, 0) << code;
        EXPECT_NE(high, 0) << code;
        CDictIndexRecord record;
        Fill(record, "K", {{"K", static_cast<uint16_t>(code), 1, 1}});
        const bool roundTrips = DecodeIndexCode(low, high) == code;
        // A record is refused exactly when its code is above 0x7FFF or would come back as a
        // different one; a code is never changed silently.
        EXPECT_EQ(Encoded(record).empty(), code > 0x7FFF || !roundTrips) << code;
    }
}

// Only the part of a text after its shared start with the key has to be free of accents. CAF\xC9
// shares CAF with CAFE and leaves the accented letter over, so it is refused; \xC9T\xC9S shares
// its three accented letters with the key and leaves a plain S. The last row takes class, form and
// code at their upper limits.
TEST(DictIndexRecord, ItemsTheFormatCannotCarryAreRefused) {
    struct Case {
        const char* name;
        const char* key;
        TItem item;
        bool stored;
    } cases[] = {
        {"accent in the tail", "CAFE", {"CAF\xC9", 1, 1, 1}, false},
        {"accent in the shared part", "\xC9T\xC9", {"\xC9T\xC9S", 1, 1, 1}, true},
        {"class above 31", "A", {"A", 1, 32, 1}, false},
        {"form above 7", "A", {"A", 1, 1, 8}, false},
        {"class and form 0", "A", {"A", 1, 0, 0}, false},
        {"code above 32767", "A", {"A", 0x8001, 1, 1}, false},
        {"code that reads back as another", "A", {"A", 0x7F00, 1, 1}, false},
        {"plain", "A", {"AB", 0x7FFF, 31, 7}, true},
    };
    for (const Case& c : cases) {
        CDictIndexRecord record;
        Fill(record, c.key, {c.item});
        const std::string bytes = Encoded(record);
        EXPECT_EQ(!bytes.empty(), c.stored) << c.name;
        EXPECT_EQ(record.Status(), c.stored ? 0 : TBL_BAD_WRITE_PARAMETERS) << c.name;
        if (!c.stored) {
            // A refusal leaves no partly built bytes that could be written by mistake.
            EXPECT_EQ(record.Length(), 0) << c.name;
        }
    }
}

TEST(DictIndexRecord, LongRunsAndLongRecords) {
    CDictIndexRecord record, reader;
    // Runs of one text with the tags 1/0 to 1/7 in turn: more items than a
    // count byte holds go into further groups, and a long record reads back
    // in a handful of blocks.
    for (const int count : {300, 40000}) {
        Fill(record, "X", {});
        for (int i = 0; i < count; ++i) {
            TTaggedText item;
            item.order = 2;
            item.tag1 = 1;
            // Form 0 turns up in every eighth item and is allowed, because the class beside it is
            // 1; only both at 0 are refused.
            item.tag2 = static_cast<uint8_t>(i % 8);
            item.text = "X";
            record.Items().AddGrowing(item);
        }
        const std::string bytes = Encoded(record);
        ASSERT_FALSE(bytes.empty()) << count;
        // Placed right before the read, so that the limit below concerns reading alone. Staying
        // under 30 for 40000 items rules out an allocation per item or per group.
        qzfault::ClearAllocationFault();
        Read(reader, "X", bytes);
        EXPECT_LT(qzfault::AllocationCount(), 30) << count;
        EXPECT_EQ(reader.Items().GetCount(), static_cast<uint32_t>(count));
    }

    // A record whose text outgrows the 16-bit length is refused.
    Fill(record, "", {});
    // 700 texts of 101 characters make 70700, more than the 65535 a 16-bit length can express. The
    // empty key shares nothing with them, and the alternating last letter keeps neighbours out of
    // a common group, so nothing shortens the record.
    for (int i = 0; i < 700; ++i) {
        TTaggedText item;
        item.order = 1;
        item.tag1 = 1;
        item.tag2 = 1;
        item.text = CStringDyn('a', 100);
        item.text.AppendChar(static_cast<char>('a' + i % 2)); // no two neighbours alike
        record.Items().Add(item);
    }
    EXPECT_TRUE(Encoded(record).empty());
    EXPECT_EQ(record.Status(), TBL_BAD_WRITE_PARAMETERS);
}

TEST(DictIndexRecord, DamagedRecordsAreRefusedWithoutReadingPastTheEnd) {
    CDictIndexRecord record;
    Fill(record, "RAN", {{"RUN", 3, 1, 1}, {"RAN", 4, 2, 2}, {"ROW", 5, 1, 2}});
    std::string bytes = Encoded(record);
    bytes.pop_back(); // the NUL
    // Tries each shorter length from 0 up, so a cut falls once at every position inside a group.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        CDictIndexRecord reader;
        Read(reader, "RAN", bytes.substr(0, n));
        // A cut at a group's end reads the groups before it; any other fails.
        EXPECT_TRUE(reader.Status() == 0 || reader.Status() == TBL_CORRUPT_FILE) << n;
        if (reader.Status() != 0) {
            // Groups read before the damage are dropped too: a failed read leaves no items at all.
            EXPECT_EQ(reader.Items().GetCount(), 0u) << n;
        }
    }
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"shared part longer than the key", std::string("\x89\x01\xFF\x01\x09", 5)},
        {"prefix byte without length", std::string("\x80\x01\xFF\x01\x09", 5)},
        {"count beyond the end", std::string("\x84\x01\xFF\x09\x09", 5)},
    };
    for (const Case& c : cases) {
        CDictIndexRecord reader;
        // The key RAN has three characters, which is what the first case's shared part exceeds.
        Read(reader, "RAN", c.bytes);
        EXPECT_EQ(reader.Status(), TBL_CORRUPT_FILE) << c.name;
        EXPECT_EQ(reader.Items().GetCount(), 0u) << c.name;
    }
}

} // namespace
