#include "core/AttrTable.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/Status.h"

namespace {

TEST(AttrTableTest, GetSetAndCopyOnWrite) {
    CAttrTable table;
    EXPECT_TRUE(table.IsNull());
    EXPECT_EQ(table.Get(2).Kind(), CAttrValue::kEmpty);

    table.Set(2, CAttrValue(5));
    table.Set(0, CAttrValue(CStringDyn("casa")));
    CAttrTable copy(table);
    copy.Set(2, CAttrValue(6));
    EXPECT_EQ(table.Get(2).ToInt(), 5);
    EXPECT_EQ(copy.Get(2).ToInt(), 6);
    EXPECT_STREQ(copy.Get(0).ToText().Data(), "casa");

    copy = table;
    EXPECT_EQ(copy.Get(2).ToInt(), 5);
    copy.Set(63, copy.Get(0)); // a value taken from the table itself
    EXPECT_STREQ(copy.Get(63).ToText().Data(), "casa");
    // The private copy took every value; the table it came from kept its own.
    EXPECT_EQ(copy.Get(2).ToInt(), 5);
    EXPECT_EQ(table.Get(63).Kind(), CAttrValue::kEmpty);
    EXPECT_STREQ(table.Get(0).ToText().Data(), "casa");
}

// A table shared by more copies than 16 bits count keeps its body until the
// last copy lets go.
TEST(AttrTableTest, CountsBeyondSixteenBits) {
    CAttrTable first;
    first.Set(2, CAttrValue(CStringDyn("casa")));
    {
        std::vector<CAttrTable> holders(70000, first);
        first.Release();
        holders.resize(1);
        EXPECT_STREQ(holders[0].Get(2).ToText().Data(), "casa");
        holders[0].Set(3, CAttrValue(7));
        EXPECT_EQ(holders[0].Get(3).ToInt(), 7);
    }
    EXPECT_TRUE(first.IsNull());
}

TEST(AttrTableTest, IdsOutOfRangeAreRefusedWithAStatus) {
    CAttrTable table;
    table.Set(1, CAttrValue(1));
    const uint32_t ids[] = {64, 70, 255, 0xFFFF, 0xFFFFFFFFu};
    for (uint32_t id : ids) {
        table.ClearStatus();
        table.Set(id, CAttrValue(9));
        EXPECT_EQ(table.Status(), qzstatus::kUnsupported) << id;
        EXPECT_EQ(table.Get(id).Kind(), CAttrValue::kEmpty) << id;
    }
    EXPECT_EQ(table.Get(1).ToInt(), 1);
    EXPECT_STREQ(table.ToText().Data(), "~1#1~2#i1");
}

struct TextCase {
    const char* name;
    const char* text;
    uint32_t id;
    uint32_t kind;
    const char* value;
};

TEST(AttrTableTest, ReadsItsTextForm) {
    const TextCase cases[] = {
        {"number", "~1#2~2#i5", 2, CAttrValue::kNumber, "5"},
        {"text with marks", "~2#40~7#sa~2#bc", 40, CAttrValue::kText, "a~2#bc"},
        {"id out of range", "~2#70~2#i5", 70, CAttrValue::kEmpty, ""},
        {"empty value", "~1#3~1#@", 3, CAttrValue::kEmpty, ""},
        {"truncated value", "~1#4~9#sabc", 4, CAttrValue::kText, "abc"},
    };
    for (const auto& c : cases) {
        CAttrTable table;
        table.FromText(CStringDyn(c.text));
        EXPECT_FALSE(table.IsNull()) << c.name;
        EXPECT_EQ(table.Get(c.id).Kind(), c.kind) << c.name;
        EXPECT_STREQ(table.Get(c.id).ToText().Data(), c.value) << c.name;
    }
    CAttrTable table;
    table.Set(5, CAttrValue(1));
    table.FromText(CStringDyn());
    EXPECT_TRUE(table.IsNull());
}

TEST(AttrTableTest, TextFormRoundTripsAndSkipsZeroNumbers) {
    CAttrTable table;
    EXPECT_STREQ(table.ToText().Data(), "");
    table.Set(2, CAttrValue(5));
    EXPECT_STREQ(table.ToText().Data(), "~1#2~2#i5");
    table.Set(3, CAttrValue(0));                                      // skipped
    table.Set(4, CAttrValue::FromParts(3, 0, CStringDyn()));          // kept, written "@"
    table.Set(63, CAttrValue(CStringDyn("~5#x")));
    EXPECT_STREQ(table.ToText().Data(), "~1#2~2#i5~1#4~1#@~2#63~5#s~5#x");

    CAttrTable copy;
    copy.FromText(table.ToText());
    EXPECT_EQ(copy.Get(2).ToInt(), 5);
    EXPECT_EQ(copy.Get(4).Kind(), CAttrValue::kEmpty);
    EXPECT_STREQ(copy.Get(63).ToText().Data(), "~5#x");
}

// Bodies let go are reused for later tables: a new table reads only what was
// set in it, whichever thread made or let go of the memory before, and a
// copy that takes its own body carries every value over.
TEST(AttrTableTest, ReusedBodiesHoldOnlyTheirOwnValues) {
    const auto fill = [](CAttrTable& table, int base) {
        for (uint32_t id = 0; id < CAttrTable::kSlots; id += 3)
            table.Set(id, id % 2 == 0 ? CAttrValue(base + int32_t(id))
                                      : CAttrValue(CStringDyn("word")));
    };
    std::vector<CAttrTable> released(300);
    for (CAttrTable& table : released)
        fill(table, 100);
    // Let go of half of them on another thread: its list takes them.
    std::thread other([&released] {
        for (size_t i = 0; i < released.size() / 2; ++i)
            released[i].Release();
    });
    other.join();
    released.clear();

    for (int round = 0; round < 2; ++round) {
        std::vector<CAttrTable> tables(300);
        for (CAttrTable& table : tables) {
            table.Set(5, CAttrValue(7));
            EXPECT_EQ(table.Get(5).ToInt(), 7);
            EXPECT_EQ(table.Get(0).Kind(), CAttrValue::kEmpty);
            EXPECT_EQ(table.Get(3).Kind(), CAttrValue::kEmpty);
            EXPECT_STREQ(table.ToText().Data(), "~1#5~2#i7");
        }
        CAttrTable full;
        fill(full, 0);
        CAttrTable copy(full);
        copy.Set(1, CAttrValue(CStringDyn("own")));
        for (uint32_t id = 0; id < CAttrTable::kSlots; ++id) {
            if (id == 1) continue;
            EXPECT_EQ(copy.Get(id), full.Get(id)) << id;
        }
        EXPECT_STREQ(copy.Get(1).ToText().Data(), "own");
        EXPECT_EQ(full.Get(1).Kind(), CAttrValue::kEmpty);
    }
}

} // namespace
