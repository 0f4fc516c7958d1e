/*
 * Grows fixed-size pools and follows the resulting chain to check its item size, spacing and
 * length, then checks the answers of the two resource queries after their startup call.
 */
#include "core/FileSystem.h"
#include "core/FixedPool.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies the link out of an item's first bytes, so each item must hold at least a pointer; that is
// why an item size of 2 is expected to become sizeof(void*).
void* NextOf(void* item) {
    void* next;
    std::memcpy(&next, item, sizeof next);
    return next;
}

TEST(FixedPoolTest, GrowLinksABlockInAddressOrder) {
    struct Case {
        uint32_t itemSize, perBlock, expectedSize;
    } cases[] = {{2, 3, sizeof(void*)}, {24, 4, 24}, {sizeof(void*), 1, sizeof(void*)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemSize);
        CFixedPool pool(c.itemSize, c.perBlock);
        EXPECT_EQ(pool.ItemSize(), c.expectedSize);
        EXPECT_EQ(pool.Head(), nullptr);
        void* head = pool.Grow();
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(pool.Head(), head);
        uint32_t count = 0;
        for (void* p = head; p; p = NextOf(p)) {
            EXPECT_EQ(static_cast<char*>(p) - static_cast<char*>(head),
                      static_cast<std::ptrdiff_t>(count * c.expectedSize));
            ++count;
        }
        EXPECT_EQ(count, c.perBlock);
    }
    CFixedPool empty(8, 0);
    EXPECT_EQ(empty.Grow(), nullptr);
}

TEST(ResourceCheckTest, NeverWarns) {
    ResourceCheckStartup();
    EXPECT_FALSE(IsResourceLow());
    EXPECT_TRUE(IsResourceStillLow());
}

} // namespace
