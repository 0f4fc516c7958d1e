/*
 * Checks two things a table is given: the record whose buffer holds an encoding, and the list of
 * resource descriptors. The record reports trouble through a status that TakeStatus answers and
 * clears. The list answers one shared empty descriptor for an index it does not hold.
 */
#include "storage/TableRecord.h"
#include "storage/TableResource.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TableRecord, BufferGrowsOnlyWhenAskedForMore) {
    CTableRecord record;
    EXPECT_EQ(record.Data(), nullptr);
    EXPECT_EQ(record.Length(), 0);
    char* first = record.Buffer(16);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(record.Capacity(), 16u);
    std::strcpy(first, "kept content");
    // A smaller or equal request answers the same buffer with its content.
    EXPECT_EQ(record.Buffer(8), first);
    EXPECT_EQ(record.Buffer(16), first);
    EXPECT_STREQ(first, "kept content");
    char* second = record.Buffer(64);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(record.Capacity(), 64u);
    second[64] = '\0'; // n + 1 bytes are there
    EXPECT_EQ(record.Status(), 0);
}

class LengthRecord : public CTableRecord {
public:
    bool Fit(std::size_t n, uint16_t& length) { return FitLength(n, length); }
};

TEST(TableRecord, EncodingsBeyondSixteenBitsAreRefused) {
    struct Case {
        std::size_t n;
        bool fits;
        uint16_t length;
    } cases[] = {{0, true, 0}, {65535, true, 65535}, {65536, false, 0}, {70000, false, 0}};
    for (const Case& c : cases) {
        LengthRecord record;
        // Starting at 1 lets the expected 0 prove that FitLength wrote the value. 65535 is the
        // largest length sixteen bits hold; 65536 would wrap to 0 and pass for an empty encoding,
        // so it is refused with status 43.
        uint16_t length = 1;
        EXPECT_EQ(record.Fit(c.n, length), c.fits) << c.n;
        EXPECT_EQ(length, c.length) << c.n;
        EXPECT_EQ(record.TakeStatus(), c.fits ? 0 : 43) << c.n;
        EXPECT_EQ(record.Status(), 0);
    }
}

TEST(TableResourceArray, AnswersAnEmptyDescriptorOutOfRange) {
    CTableResourceArray list;
    list.Add(TTableResource(66000, "version", "1", 1));
    // Setting index 3 in a list of one entry grows the list to four.
    list.SetAt(3, TTableResource(66003, "extra", "x", 0));
    EXPECT_EQ(list.Count(), 4u);
    for (int index : {-1, 4, 100}) {
        // As a uint32_t, -1 becomes 4294967295, so it lies past the end like 4 and 100.
        const TTableResource& item = list.GetAt(static_cast<uint32_t>(index));
        EXPECT_EQ(item.type, 0) << index;
        EXPECT_TRUE(item.name.IsEmpty()) << index;
        EXPECT_TRUE(item.value.IsEmpty()) << index;
        EXPECT_EQ(item.required, 0) << index;
    }
    EXPECT_EQ(&EmptyTableResource(), &list.GetAt(100));

    CTableResourceArray copy;
    copy.Add(TTableResource(1, "old", "", 0));
    copy.Assign(list);
    EXPECT_EQ(copy.Count(), 4u);
    EXPECT_EQ(copy.GetAt(0).name, "version");
    EXPECT_EQ(copy.GetAt(0).required, 1);
    EXPECT_EQ(copy.GetAt(3).type, 66003);
    EXPECT_EQ(EmptyTableResources().Count(), 0u);
}

} // namespace
