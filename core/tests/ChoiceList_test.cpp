/*
 * Exercises the list handles, which share one counted body, and the caches that find such lists by
 * key. A test builds a list, inserts its handle into a cache and looks it up with a key of the
 * same values; a hit hands back another handle to the same body. The choice cache keeps its
 * entries from least to most recently used, so lookups as well as inserts decide which list is
 * dropped next.
 */
#include "core/ChoiceList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string S(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

// Reads the cache by position, least recent first, and so shows the order without the reordering
// that a Lookup would cause.
std::vector<int32_t> Order(const CChoiceCache& cache) {
    std::vector<int32_t> numbers;
    for (uint32_t i = 0; i < cache.Count(); ++i) numbers.push_back(cache.GetAt(i).GetKey().number);
    return numbers;
}

// The list answers to TChoiceKey{1, 1000, 1001, number}; its single item repeats the number in
// text and value, so a test can tell which list it got.
CChoiceListRef Made(int32_t number) {
    CChoiceListRef list(1, 1000, 1001, number);
    list.Add({CStringDyn(("item" + std::to_string(number)).c_str()), number, 0});
    return list;
}

// A list shared by more handles than 16 bits count stays alive until the last
// handle lets go.
TEST(ChoiceListTest, CountsBeyondSixteenBits) {
    CChoiceListRef first = Made(7);
    {
        // With the original that makes 70001 handles; a 16-bit count would hold only 70001 - 65536
        // = 4465 and reach zero while handles remain.
        std::vector<CChoiceListRef> holders(70000, first);
        EXPECT_EQ(first.RefCount(), 70001u);
        first.Release();
        holders.resize(1);
        EXPECT_EQ(holders[0].RefCount(), 1u);
        EXPECT_EQ(S(holders[0].GetAt(0).text), "item7");
    }
    // Release took the body from this handle only; the other holders kept theirs.
    EXPECT_FALSE(first.HasBody());
}

TEST(ChoiceCacheTest, LookupMovesTheFoundListToTheRecentEnd) {
    CChoiceCache cache;
    CChoiceListRef found;
    EXPECT_FALSE(cache.Lookup(TChoiceKey{1, 1000, 1001, 1}, found));
    EXPECT_FALSE(found.HasBody());

    // The inserts leave the order 1, 2, 3; finding 1 then moves it behind 3.
    for (int32_t n : {1, 2, 3}) cache.Insert(Made(n));
    ASSERT_TRUE(cache.Lookup(TChoiceKey{1, 1000, 1001, 1}, found));
    EXPECT_EQ(Order(cache), (std::vector<int32_t>{2, 3, 1}));
    EXPECT_EQ(S(found.GetAt(0).text), "item1");
    EXPECT_EQ(found.RefCount(), 2u); // the cache's entry and ours

    // Every key field counts.
    const TChoiceKey misses[] = {{2, 1000, 1001, 1}, {1, 1002, 1001, 1},
                                 {1, 1000, 1002, 1}, {1, 1000, 1001, 9}};
    for (const TChoiceKey& k : misses) {
        CChoiceListRef none;
        EXPECT_FALSE(cache.Lookup(k, none));
    }
    // The failed lookups left the order alone.
    EXPECT_EQ(Order(cache), (std::vector<int32_t>{2, 3, 1}));
}

TEST(ChoiceCacheTest, AFullCacheDropsTheLeastRecent) {
    CChoiceCache cache;
    // Twenty lists, 0 to 19, fill the cache exactly, so nothing is dropped yet.
    for (int32_t n = 0; n < 20; ++n) cache.Insert(Made(n));
    CChoiceListRef held;
    ASSERT_TRUE(cache.Lookup(TChoiceKey{1, 1000, 1001, 0}, held)); // 0 becomes the most recent
    cache.Insert(Made(20));
    EXPECT_EQ(cache.Count(), 20u);
    EXPECT_EQ(Order(cache).front(), 2); // 1 was dropped, not 0
    CChoiceListRef probe;
    EXPECT_FALSE(cache.Lookup(TChoiceKey{1, 1000, 1001, 1}, probe));

    // A list the caller still holds outlives its cache entry.
    for (int32_t n = 100; n < 125; ++n) cache.Insert(Made(n));
    // The 25 inserts exceed the 20 places, so list 0 is gone although it was recently used. The
    // cache gave up its reference, which leaves the caller's as the only one.
    EXPECT_FALSE(cache.Lookup(TChoiceKey{1, 1000, 1001, 0}, probe));
    EXPECT_EQ(held.RefCount(), 1u);
    EXPECT_EQ(S(held.GetAt(0).text), "item0");
}

TEST(ChoiceCacheTest, EmptyAnswersOutOfRange) {
    CChoiceListRef list = Made(7);
    // An index below zero or past the end gives an item with empty text and value 0.
    TChoiceItem none = list.GetAt(-1);
    EXPECT_EQ(S(none.text), "");
    EXPECT_EQ(none.value, 0);
    EXPECT_EQ(list.GetAt(1).value, 0);
    CChoiceListRef bodiless;
    // Without a body there is nowhere to put the item, so Add has no effect.
    bodiless.Add({CStringDyn("x"), 1, 1});
    EXPECT_EQ(bodiless.Count(), 0u);
    CChoiceCache cache;
    cache.Insert(bodiless);
    EXPECT_FALSE(cache.Lookup(TChoiceKey{}, bodiless)); // a list without body is never found
    EXPECT_FALSE(cache.GetAt(5).HasBody());

    CCodedTextListRef coded(CStringDyn("x"), 1, 3, 0, 0);
    // A missing coded text reads as code 255, not 0.
    EXPECT_EQ(coded.GetAt(0).code, 255);
    // Setting index 2 of an empty list grows it to three entries.
    coded.SetAt(2, {CStringDyn("c"), 7});
    EXPECT_EQ(coded.Count(), 3u);
    EXPECT_EQ(coded.GetAt(2).code, 7);
}

TEST(CodedTextCacheTest, KeysCompareExactly) {
    CCodedTextCache cache;
    cache.Insert(CCodedTextListRef(CStringDyn("Maison"), 2, 3, 0, 0));
    struct Case {
        const char* text;
        uint8_t code;
        int32_t n1;
        bool found;
    } cases[] = {
        {"Maison", 2, 3, true},
        {"maison", 2, 3, false}, // letter case counts
        {"Maison", 1, 3, false},
        {"Maison", 2, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CCodedTextListRef h;
        EXPECT_EQ(cache.Lookup(TCodedTextKey{CStringDyn(c.text), c.code, c.n1, 0, 0}, h), c.found);
    }
    // A default key starts with number1 at 3, not 0.
    TCodedTextKey defaults;
    EXPECT_EQ(defaults.number1, 3);
}

TEST(TextListCacheTest, AttributeListsCompareWithoutOrder) {
    CTextListCache cache;
    // The list takes its attributes before the last number, while TTextListKey takes them after
    // it.
    CTextListRef list(CStringDyn("walk"), 1, 2, CNamedAttrList(CStringDyn("+a=1+b=x")), 5);
    list.Add(CStringDyn("walks"));
    cache.Insert(list);
    CTextListRef h;
    EXPECT_TRUE(cache.Lookup(
        TTextListKey{CStringDyn("walk"), 1, 2, 5, CNamedAttrList(CStringDyn("+b=x+a=1"))}, h));
    EXPECT_EQ(S(h.GetAt(0)), "walks");
    // Leaving out b=x is a miss: the attribute sets must be equal, and a subset is not enough.
    EXPECT_FALSE(cache.Lookup(
        TTextListKey{CStringDyn("walk"), 1, 2, 5, CNamedAttrList(CStringDyn("+a=1"))}, h));
    TStringPair pair{CStringDyn("a"), CStringDyn("b")};
    TStringPair copy = pair;
    EXPECT_EQ(S(copy.second), "b");
}

} // namespace
