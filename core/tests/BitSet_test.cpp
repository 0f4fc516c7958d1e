/*
 * Checks the bit set and the byte masks and feature set that go with it. A set starts without a
 * body, reads as all zeros, and gets its body with the first write. Copies share that body until
 * one of them is changed. Several tests therefore look at both the bits and IsNull or Count, since
 * a set without a body and a set of zeros are different states that compare as equal.
 */
#include "core/BitSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A bit set shared by more copies than 16 bits count keeps its body until the
// last copy lets go; a wrapped count would free it while still held.
TEST(BitSetTest, CountsBeyondSixteenBits) {
    CBitSet first(16);
    first.Set(5, true);
    {
        // With the first set that makes 70001 holders. A 16-bit count would wrap to 70001 - 65536
        // = 4465 and reach zero while thousands still held the body.
        std::vector<CBitSet> holders(70000, first);
        first.Release();
        holders.erase(holders.begin() + 1, holders.end());
        EXPECT_TRUE(holders[0].Test(5));
        holders[0].Set(6, true); // the last holder changes its body in place
        EXPECT_TRUE(holders[0].Test(6));
    }
    EXPECT_TRUE(first.IsNull());
}

TEST(BitSetTest, SetTestAndCopyOnWrite) {
    CBitSet a(32);
    EXPECT_TRUE(a.IsNull());
    EXPECT_TRUE(a.IsZero());
    EXPECT_FALSE(a.Test(3));

    a.Set(3, true);
    a.Set(40, true); // beyond the bit count: ignored
    EXPECT_TRUE(a.Test(3));
    EXPECT_FALSE(a.Test(40));

    CBitSet b(a);
    b.Set(4, true);
    // Clears a bit that came with the shared body; the original must still have it.
    b.Set(3, false);
    EXPECT_TRUE(a.Test(3));
    EXPECT_FALSE(a.Test(4));
    EXPECT_FALSE(b.Test(3));
    EXPECT_TRUE(b.Test(4));

    b = a;
    EXPECT_TRUE(b == a);
    b = b;
    EXPECT_TRUE(b.Test(3));
    // Drops only this handle's hold on the body, so the other set keeps its bits.
    b.Clear();
    EXPECT_TRUE(b.IsNull());
    EXPECT_TRUE(a.Test(3));
}

TEST(BitSetTest, AndOrOverTheSmallerByteCount) {
    CBitSet wide(32);
    uint8_t all[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    wide.SetBytes(all, 4);
    CBitSet narrow(8);
    narrow.Set(1, true);

    // The narrow set has one byte, so only byte 0 is combined: 0xFF & 0x02 = 0x02. Bytes 1 to 3
    // stay 0xFF and are not cleared.
    wide &= narrow;
    uint8_t bytes[4] = {};
    wide.GetBytes(bytes, 4);
    EXPECT_EQ(bytes[0], 0x02);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[3], 0xFF);

    CBitSet empty(32);
    wide &= empty; // the other without body clears this set
    EXPECT_TRUE(wide.IsNull());

    CBitSet target(16);
    // Or gives a set without a body one to hold the new bits, whereas And further down leaves such
    // a set as it is.
    target |= narrow;
    EXPECT_TRUE(target.Test(1));
    target |= target;
    EXPECT_TRUE(target.Test(1));
    CBitSet untouched(16);
    untouched &= narrow; // no body: nothing
    EXPECT_TRUE(untouched.IsNull());
}

TEST(BitSetTest, EqualityAndInclusion) {
    CBitSet a(16), b(16), c(8);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c) << "different bit counts are never equal";
    b.Set(2, false); // a body of zeros equals no body
    EXPECT_TRUE(a == b);
    b.Set(2, true);
    EXPECT_FALSE(a == b);

    CBitSet big(16);
    big.Set(2, true);
    big.Set(9, true);
    // The first set must hold every bit of the second: bits 2 and 9 include bit 2, but not the
    // other way round.
    EXPECT_TRUE(BitSetIncludes(big, b));
    EXPECT_FALSE(BitSetIncludes(b, big));
    EXPECT_TRUE(BitSetIncludes(big, CBitSet(16))) << "an empty set is included";
}

TEST(BitSetTest, MaskVectorCountsBytesOnlyWithABody) {
    CMaskVector masks(25);
    EXPECT_EQ(masks.Count(), 0);
    // The first write brings the body for all 25 bytes at once, so the count goes from 0 straight
    // to 25.
    masks.SetByte(3, 1);
    EXPECT_EQ(masks.Count(), 25);
    EXPECT_EQ(masks.GetByte(0), 0);
    EXPECT_EQ(masks.GetByte(3), 1);
    // 1 | 0x80 = 0x81, and the And with 0x81 keeps both bits.
    masks.OrMask(3, 0x80);
    masks.AndMask(3, 0x81);
    EXPECT_EQ(masks.GetByte(3), 0x81);
    EXPECT_TRUE(masks.TestMask(3, 0x80));
    EXPECT_FALSE(masks.TestMask(3, 0x02));
    masks.SetByte(99, 7); // out of range: ignored
    EXPECT_EQ(masks.GetByte(99), 0);
    EXPECT_FALSE(masks.TestMask(99, 0xFF));

    CMaskVector copy(masks);
    copy.SetByte(3, 0);
    EXPECT_EQ(masks.GetByte(3), 0x81);
}

TEST(BitSetTest, MorphMaskAndFeatureSet) {
    const CMorphMask full(255);
    EXPECT_EQ(full.Count(), 25);
    for (uint32_t i = 0; i < 25; ++i)
        EXPECT_EQ(full.GetByte(i), 255);
    // A fill value of 0 makes no body, hence the count of 0 where 255 gives 25.
    const CMorphMask none(0);
    EXPECT_EQ(none.Count(), 0);

    // The three values go to the first three bytes, yet the mask counts 16; the bytes after them
    // read as zero.
    const CMorphMask shortMask(0, 32, 0);
    EXPECT_EQ(shortMask.Count(), 16);
    EXPECT_EQ(shortMask.GetByte(1), 32);
    EXPECT_EQ(shortMask.GetByte(0), 0);
    EXPECT_EQ(shortMask.GetByte(9), 0);

    // 5 is binary 101, so exactly bits 0 and 2 are set.
    const CFeatureSet five(5);
    for (uint32_t bit = 0; bit < 32; ++bit)
        EXPECT_EQ(five.Test(bit), bit == 0 || bit == 2) << bit;
    CFeatureSet high(0x80000000u);
    EXPECT_TRUE(high.Test(31));
    EXPECT_FALSE(five.Intersects(high));
    // Mask 4 is bit 2, which the other set holds too; bit 31 alone had nothing in common with it.
    high.SetMask(4);
    EXPECT_TRUE(five.Intersects(high));
}

} // namespace
