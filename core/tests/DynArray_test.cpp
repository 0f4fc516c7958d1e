#include "core/DynArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "core/AllocFault.h"
#include "core/Status.h"

namespace {

std::string S(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

TEST(DynArray, AddDoublesAFullBlock) {
    // Below five items a block grows to the needed size plus five; a full
    // block then doubles.
    CStringArray a;
    struct Step {
        uint32_t adds;
        uint32_t capacity;
    } steps[] = {{1, 6}, {5, 6}, {6, 15}, {14, 15}, {15, 33}, {33, 69}};
    uint32_t added = 0;
    for (const Step& s : steps) {
        while (added < s.adds)
            a.Add(CStringDyn(static_cast<int32_t>(added++)));
        EXPECT_EQ(a.GetCapacity(), s.capacity) << s.adds;
    }
    for (uint32_t i = 0; i < a.GetCount(); ++i)
        EXPECT_EQ(S(a.GetAt(i)), std::to_string(i));

    // A long fill takes a handful of blocks, not one per five items.
    CInt16Array many;
    qzfault::ClearAllocationFault();
    for (int i = 0; i < 100000; ++i)
        many.Add(static_cast<int16_t>(i));
    EXPECT_LT(qzfault::AllocationCount(), 20);
    ASSERT_EQ(many.GetCount(), 100000u);
    EXPECT_EQ(many.GetAt(99999), static_cast<int16_t>(99999));

    // Running out of memory while doubling drops the items and sets the
    // status, as Add does.
    uint16_t outside = 0;
    CStringArray failing(&outside);
    for (int i = 0; i < 6; ++i)
        failing.AddGrowing("x");
    qzfault::FailAllocationAt(0, false);
    for (int i = 0; i < 20; ++i)
        failing.AddGrowing("y");
    EXPECT_TRUE(qzfault::AllocationFailed());
    qzfault::ClearAllocationFault();
    EXPECT_EQ(failing.GetCount(), 0u);
    EXPECT_EQ(failing.GetStatus(), qzstatus::kNoMemory);
    EXPECT_EQ(outside, qzstatus::kNoMemory);
}

TEST(DynArray, SetAtInsertAtRemoveAt) {
    CStringArray a;
    a.SetAt(10, "x");
    EXPECT_EQ(a.GetCount(), 11u);
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(a.GetAt(i).Length(), 0);
    EXPECT_EQ(S(a.GetAt(10)), "x");

    CStringArray b;
    for (const char* s : {"a", "b", "c"})
        b.Add(s);
    b.InsertAt(1, "new");
    b.InsertAt(4, "end");
    b.InsertAt(0, b.GetAt(2)); // an item of the array itself
    const char* expected[] = {"b", "a", "new", "b", "c", "end"};
    ASSERT_EQ(b.GetCount(), 6u);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(S(b.GetAt(i)), expected[i]);

    struct RemoveCase {
        uint32_t index;
        const char* left;
    } removes[] = {{0, "bc"}, {1, "ac"}, {2, "ab"}, {5, "ab"}};
    for (const RemoveCase& r : removes) {
        CStringArray c;
        for (const char* s : {"a", "b", "c"})
            c.Add(s);
        c.RemoveAt(r.index);
        ASSERT_EQ(c.GetCount(), 2u);
        EXPECT_EQ(S(c.GetAt(0)) + S(c.GetAt(1)), r.left) << r.index;
    }
    CStringArray empty;
    empty.RemoveAt(0);
    EXPECT_EQ(empty.GetCount(), 0u);
}

TEST(DynArray, OutOfRangeGivesStaticEmptyItem) {
    CStringArray a;
    a.Add("one");
    EXPECT_EQ(&a.GetAt(1), &CStringArray::EmptyItem());
    EXPECT_EQ(&a.GetAt(1000), &CStringArray::EmptyItem());
    EXPECT_EQ(a.GetAt(1).Length(), 0);
    // Writing through an out-of-range item changes neither the empty item
    // nor what later reads see.
    a.GetAt(5) = "written";
    EXPECT_EQ(CStringArray::EmptyItem().Length(), 0);
    EXPECT_EQ(a.GetAt(5).Length(), 0);
    const CStringArray& view = a;
    EXPECT_EQ(view.GetAt(5).Length(), 0);
    EXPECT_EQ(a.GetCount(), 1u);
    CIntPairArray pairs;
    EXPECT_EQ(pairs.GetAt(0).first, 0);
    EXPECT_EQ(pairs.GetAt(0).second, 0);
    CTaggedTextPairArray tp;
    EXPECT_EQ(tp.GetAt(3).order, 0);
    EXPECT_EQ(tp.GetAt(3).second.Length(), 0);
    CShortArray shorts;
    EXPECT_EQ(shorts.GetAt(0), 0);
}

// Engines on other threads read out of range too: each thread has an empty
// item of its own, so that one thread's write through it cannot meet
// another thread's reset of it.
TEST(DynArray, EachThreadHasItsOwnEmptyItem) {
    CStringArray a;
    CStringDyn* here = &a.GetAt(3);
    *here = "written here";
    std::uintptr_t there = 0;
    uint16_t lengthThere = 99;
    std::thread other([&] {
        CStringDyn& item = a.GetAt(3);
        there = reinterpret_cast<std::uintptr_t>(&item);
        lengthThere = item.Length();
        item = "written there";
    });
    other.join();
    EXPECT_NE(reinterpret_cast<std::uintptr_t>(here), there);
    EXPECT_EQ(lengthThere, 0);
    EXPECT_STREQ(here->c_str(), "written here"); // the other thread's reset left it
    EXPECT_EQ(a.GetAt(3).Length(), 0);
}

TEST(DynArray, OutOfMemoryDropsItemsAndSetsBothStatuses) {
    uint16_t outside = 0;
    CStringArray a(&outside);
    a.Add("kept?");
    a.Add("no");
    EXPECT_FALSE(a.Reserve(0xFFFFFFFFu)); // more than the 32-bit capacity can say
    EXPECT_EQ(a.GetStatus(), qzstatus::kNoMemory);
    EXPECT_EQ(outside, qzstatus::kNoMemory);
    EXPECT_EQ(a.GetCount(), 0u);
    a.Add("later");
    EXPECT_EQ(a.GetCount(), 0u); // growth refused while the status is set

    CInt16Array scores;
    scores.SetSize(3);
    scores.SetAt(2, -7);
    scores.SetSize(5);
    EXPECT_EQ(scores.GetCount(), 5u);
    EXPECT_EQ(scores.GetCapacity(), 5u);
    EXPECT_EQ(scores.GetAt(2), -7);
    scores.SetSize(0);
    EXPECT_EQ(scores.GetCount(), 0u);
}

TEST(DynArray, CopiesAndConcat) {
    uint16_t outside = 0;
    CTaggedTextArray a(&outside);
    a.Add(TTaggedText{1, 2, 3, "one"});
    a.Add(TTaggedText{4, 5, 6, "two"});
    CTaggedTextArray b(a);
    EXPECT_EQ(b.OutsideStatus(), &outside);
    b.GetAt(0).text.Append("!");
    EXPECT_EQ(S(a.GetAt(0).text), "one");
    CTaggedTextArray c;
    c = a;
    EXPECT_EQ(c.OutsideStatus(), nullptr);
    CTaggedTextArray joined = a.Concat(b);
    ASSERT_EQ(joined.GetCount(), 4u);
    EXPECT_EQ(S(joined.GetAt(2).text), "one!");
    EXPECT_EQ(joined.GetAt(3).order, 4);
    EXPECT_EQ(joined.GetAt(3).tag2, 6);
    CIntArray ints;
    ints.SetAt(2, 42);
    CIntArray copy(ints);
    EXPECT_EQ(copy.GetCount(), 3u);
    EXPECT_EQ(copy.GetAt(2), 42);
}

TEST(StringList, DuplicatesAndCopies) {
    struct Case {
        bool noDuplicates;
        uint16_t count;
    } cases[] = {{true, 2}, {false, 3}};
    for (const Case& c : cases) {
        CStringList list(c.noDuplicates);
        list.Add("abc");
        list.Add("abc");
        list.Add("ABC"); // differs in mode 0
        EXPECT_EQ(list.Count(), c.count);
        EXPECT_TRUE(list.Contains("ABC"));
        EXPECT_FALSE(list.Contains("abd"));
        EXPECT_EQ(list.GetAt(c.count).Length(), 0);
    }
    CStringList big;
    for (int i = 0; i < 100; ++i)
        big.Add(CStringDyn(static_cast<int32_t>(i)));
    CStringList copy(big);
    big.RemoveAll();
    EXPECT_EQ(copy.Count(), 100);
    EXPECT_EQ(S(copy.GetAt(99)), "99");
}

} // namespace
