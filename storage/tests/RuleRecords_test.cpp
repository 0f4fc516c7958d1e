/*
 * Checks the stored byte layout of the four rule record types and the array a key list keeps its
 * items in. Bytes takes what BeforeWrite has put into a record's buffer; Feed puts such bytes into
 * a record and lets AfterRead decode them, so one test goes out and back. The same path then meets
 * damaged bytes, content too long for sixteen bits, and a key list of 20,000 items whose
 * allocations are counted.
 */
#include "storage/RuleRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/AllocFault.h"
#include "storage/TableError.h"

namespace {

// The length is passed along because the layouts hold NULs in the middle; the pointer alone would
// end the text at the first one.
std::string Bytes(CTableRecord& record) {
    return std::string(record.Data(), record.Length());
}

// Puts bytes into a record's buffer as the table does when it reads one.
void Feed(CTableRecord& record, const std::string& bytes) {
    // Two bytes beyond the content are set to NUL but left out of the read length. A text without
    // its own NUL is thus still followed by one in memory, and the damage shows only against the
    // length.
    char* buffer = record.Buffer(static_cast<uint32_t>(bytes.size()) + 2);
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
    buffer[bytes.size() + 1] = '\0';
    record.SetReadLength(static_cast<uint32_t>(bytes.size()));
    record.Clear();
    record.AfterRead();
}

TEST(RuleRecords, LayoutsAreTheStoredBytesAndReadBack) {
    {
        CRuleGroupRecord group;
        group.text = "Nouns";
        group.BeforeWrite();
        EXPECT_EQ(Bytes(group), std::string("Nouns\0", 6));
        CRuleGroupRecord back;
        Feed(back, Bytes(group));
        EXPECT_EQ(back.text, "Nouns");
    }
    {
        CRuleSetRecord set;
        set.kind = 10;
        set.group = "G";
        set.source = "x";
        set.BeforeWrite();
        EXPECT_EQ(Bytes(set), std::string("\x0A\x00G\0x\0", 6));
        CRuleSetRecord back;
        Feed(back, Bytes(set));
        EXPECT_EQ(back.kind, 10);
        EXPECT_EQ(back.group, "G");
        EXPECT_EQ(back.source, "x");
        // An empty source still has its NUL.
        set.source = CStringDyn();
        set.kind = -2;
        set.BeforeWrite();
        // As a sixteen-bit number -2 is FFFE, stored FE FF; "G" with its NUL and the lone NUL of
        // the source bring it to 5 bytes.
        EXPECT_EQ(Bytes(set), std::string("\xFE\xFFG\0\0", 5));
    }
    {
        CRuleCodeRecord code;
        code.kind = 7;
        code.state = 101;
        code.group = "G";
        code.BeforeWrite();
        // An empty code: length 0 and nothing after it.
        EXPECT_EQ(Bytes(code), std::string("\x07\x00\x65\x00G\0\0\0", 8));
        code.code = CBlockDyn("\x01\x00\x02", 3);
        code.state = 102;
        code.BeforeWrite();
        // Kind, state 102 (hex 66) and group take 6 bytes, the code length two more and the code
        // three: 11. The zero inside the code shows that a length ends it, not a NUL.
        EXPECT_EQ(Bytes(code), std::string("\x07\x00\x66\x00G\0\x03\x00\x01\x00\x02", 11));
        CRuleCodeRecord back;
        Feed(back, Bytes(code));
        EXPECT_EQ(back.kind, 7);
        EXPECT_EQ(back.state, 102);
        EXPECT_EQ(back.group, "G");
        EXPECT_EQ(std::string(back.code.Data(), back.code.Length()),
                  std::string("\x01\x00\x02", 3));
    }
    {
        CKeyListRecord list;
        list.items.Add(TNumberedString("AB", 5));
        list.items.Add(TNumberedString(CStringDyn(), -1));
        list.BeforeWrite();
        // The number comes before the text of an item: 2 + (2 + 3) + (2 + 1) = 10 bytes. The
        // literal is split before "AB" because A and B are hex digits and would be read into the
        // escape before them.
        EXPECT_EQ(Bytes(list), std::string("\x02\x00\x05\x00"
                                           "AB\0\xFF\xFF\0",
                                           10));
        CKeyListRecord back;
        Feed(back, Bytes(list));
        // Read twice into the same record: the items are there once.
        Feed(back, Bytes(list));
        ASSERT_EQ(back.items.Count(), 2u);
        EXPECT_EQ(back.items.At(0).text, "AB");
        EXPECT_EQ(back.items.At(0).number, 5);
        EXPECT_EQ(back.items.At(1).text, "");
        EXPECT_EQ(back.items.At(1).number, -1);
    }
}

TEST(RuleRecords, DamagedBytesAreRefused) {
    struct Case {
        const char* what;
        int record; // 0 group, 1 rule set, 2 code, 3 key list
        std::string bytes;
    } cases[] = {
        {"group text without its NUL", 0, std::string("abc", 3)},
        {"empty group record", 0, std::string()},
        {"rule set shorter than its kind", 1, std::string("\x01", 1)},
        {"rule set without a source", 1, std::string("\x01\x00G\0", 4)},
        {"rule set source without its NUL", 1, std::string("\x01\x00G\0src", 7)},
        {"code longer than the record", 2, std::string("\x01\x00\x65\x00G\0\x09\x00\x01\x02", 10)},
        {"code record without a length", 2, std::string("\x01\x00\x65\x00G\0\x09", 7)},
        {"key list with fewer items than counted", 3,
         std::string("\x03\x00\x01\x00"
                     "A\0",
                     6)},
        {"key list without a count", 3, std::string("\x01", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRuleGroupRecord group;
        CRuleSetRecord set;
        CRuleCodeRecord code;
        CKeyListRecord list;
        // This order gives Case::record its meaning, so the two must be changed together.
        CTableRecord* records[] = {&group, &set, &code, &list};
        CTableRecord& record = *records[c.record];
        Feed(record, c.bytes);
        EXPECT_EQ(record.Status(), TBL_CORRUPT_FILE);
        // What was decoded before the damage must be gone as well: the key list that counts 3
        // items has a complete first one and still ends with none.
        EXPECT_EQ(group.text, "");
        EXPECT_EQ(set.source, "");
        EXPECT_EQ(code.code.Length(), 0);
        EXPECT_EQ(list.items.Count(), 0u);
    }
}

TEST(RuleRecords, ContentBeyondSixteenBitsIsNotWritten) {
    CRuleSetRecord set;
    set.group = "G";
    set.source = CStringDyn('s', 65407);
    set.BeforeWrite();
    EXPECT_EQ(set.Status(), 0);
    // Group 1, source 65407, two bytes of kind and two NULs make 65412, which still fits in
    // sixteen bits.
    EXPECT_EQ(set.Length(), 1 + 65407 + 4);

    CKeyListRecord list;
    for (int i = 0; i < 2000; ++i)
        list.items.Add(TNumberedString(CStringDyn('n', 40), static_cast<int16_t>(i)));
    // An item takes 2 + 40 + 1 = 43 bytes, so 2000 of them and the count need 86,002, beyond
    // 65,535. The refusal leaves length 0 and not a cut-off record.
    list.BeforeWrite();
    EXPECT_EQ(list.Status(), TBL_BAD_WRITE_PARAMETERS);
    EXPECT_EQ(list.Length(), 0);
}

TEST(RuleRecords, ALongKeyListReadsInAHandfulOfBlocks) {
    // 20,000 items of empty text: the count, then a number and a NUL each.
    const int count = 20000;
    std::string bytes;
    bytes += static_cast<char>(count & 0xFF);
    bytes += static_cast<char>(count >> 8);
    for (int i = 0; i < count; ++i) {
        bytes += static_cast<char>(i & 0xFF);
        bytes += static_cast<char>((i >> 8) & 0x7F);
        bytes += '\0';
    }
    CKeyListRecord keys;
    char* buffer = keys.Buffer(static_cast<uint32_t>(bytes.size()));
    ASSERT_NE(buffer, nullptr);
    std::memcpy(buffer, bytes.data(), bytes.size());
    keys.SetReadLength(static_cast<uint32_t>(bytes.size()));
    qzfault::ClearAllocationFault();
    keys.AfterRead();
    // The array has to grow by blocks to stay under this bound; an allocation for each added item
    // would make thousands.
    EXPECT_LT(qzfault::AllocationCount(), 30);
    ASSERT_EQ(keys.Status(), 0);
    ASSERT_EQ(keys.items.Count(), static_cast<uint32_t>(count));
    EXPECT_EQ(keys.items.At(count - 1).number, count - 1);
}

TEST(NumberedStringArray, GrowsCopiesAndAnswersTheEmptyItem) {
    CNumberedStringArray array;
    EXPECT_EQ(array.Count(), 0u);
    EXPECT_EQ(array.At(0).text, "");
    // Setting index 3 of an empty array makes it four long; the gap from 0 to 2 is filled with
    // empty items numbered 0.
    array.SetAt(3, TNumberedString("three", 3));
    ASSERT_EQ(array.Count(), 4u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(array.At(i).text, "");
        EXPECT_EQ(array.At(i).number, 0);
    }
    EXPECT_EQ(array.At(3).number, 3);
    // An index equal to the count reads the static empty item.
    EXPECT_EQ(array.At(4).text, "");
    EXPECT_EQ(array.At(4).number, 0);

    array.Add(TNumberedString("x", 9));
    array.Add(TNumberedString("three", 4));
    // The array is now three empty items, "three", "x", "three". IndexOf gives the first match,
    // RemoveAll takes both, and "x" moves from index 4 to 3.
    EXPECT_EQ(array.IndexOf("three"), 3);
    EXPECT_EQ(array.IndexOf("none"), -1);
    EXPECT_EQ(array.RemoveAll(CStringDyn("three")), 2u);
    ASSERT_EQ(array.Count(), 4u);
    EXPECT_EQ(array.At(3).text, "x");

    array.RemoveAt(0);
    EXPECT_EQ(array.Count(), 3u);
    CNumberedStringArray empty;
    empty.RemoveAt(0);
    EXPECT_EQ(empty.Count(), 0u);

    uint16_t outside = 0;
    CNumberedStringArray tracked(&outside);
    tracked.Add(TNumberedString("a", 1));
    tracked.SetStatus(7);
    CNumberedStringArray copy(tracked);
    EXPECT_EQ(copy.OutsideStatus(), &outside);
    EXPECT_EQ(copy.GetStatus(), 7);
    EXPECT_EQ(copy.At(0).text, "a");

    CNumberedStringArray both = array.Concat(copy);
    ASSERT_EQ(both.Count(), array.Count() + 1);
    EXPECT_EQ(both.At(both.Count() - 1).text, "a");
    array.Clear();
    EXPECT_EQ(array.Count(), 0u);
    EXPECT_EQ(array.GetCapacity(), 0u);
}

} // namespace
