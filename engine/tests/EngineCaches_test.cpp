/*
 * Checks the engine's caches of loaded rule code and lookup lists, whose entries are filed under a
 * name and a translation direction. Each direction also carries a stamp, the change count its
 * entries were added under. A count above the stamp, given to Add or ClearIfStale, empties that
 * direction first, while a lower one keeps the entries. Rule code is held through shared handles,
 * so the tests count living objects; lookup lists are copied, so the tests alter their own list
 * and look again.
 */
#include "engine/EngineCaches.h"

#include <gtest/gtest.h>

#include "lang/LanguageTable.h"

namespace {

constexpr int32_t kEn = LangEnglish;
constexpr int32_t kEs = LangSpanish;
constexpr int32_t kFr = LangFrench;

// Loaded code stand-in that counts how many of its kind are alive.
class CCountedCode : public CCacheItem {
public:
    // Keeps a reference to the caller's counter, so a test declares the counter before the cache:
    // the cache's destructor may still destroy items that write to it.
    explicit CCountedCode(int& alive) : m_alive(alive) { ++m_alive; }
    ~CCountedCode() override { --m_alive; }

private:
    int& m_alive;
};

CNumberedStringArray ListOf(const char* text, int16_t number) {
    CNumberedStringArray list;
    list.Add(TNumberedString(text, number));
    return list;
}

TEST(EngineCachesTest, KeyTextIsNameFollowedByTheLanguageLetters) {
    EXPECT_EQ(TDirectionKeyedCache<CNumberedStringArray>::KeyText("main", kEn, kEs), "mainES");
    EXPECT_EQ(TDirectionKeyedCache<CNumberedStringArray>::KeyText("main", kEs, kEn), "mainSE");
    // A language number without an entry in the table, here 999, gives a space in place of its
    // letter, so the key keeps its length.
    EXPECT_EQ(TDirectionKeyedCache<CNumberedStringArray>::KeyText("x", 999, kEs), "x S");
}

TEST(EngineCachesTest, RuleSetCodeIsSharedAndFreedWithItsLastHandle) {
    int alive = 0;
    {
        CRuleSetCache cache;
        EXPECT_FALSE(cache.Contains("main", kEn, kEs));
        EXPECT_TRUE(cache.Find("main", kEn, kEs).IsEmpty());

        CCacheItemRef code(new CCountedCode(alive));
        EXPECT_TRUE(cache.Add("main", code, kEn, kEs, 4));
        EXPECT_TRUE(cache.Contains("main", kEn, kEs));
        EXPECT_FALSE(cache.Contains("main", kEs, kEn)); // the other direction is its own key
        EXPECT_EQ(cache.Find("main", kEn, kEs).Item(), code.Item());

        // Now three handles share the object: code, the cache's entry and held. Releasing code and
        // clearing the cache leaves one, so alive stays 1 until held lets go.
        CCacheItemRef held = cache.Find("main", kEn, kEs);
        code.Release();
        cache.Clear(); // the interpreter's handle keeps the code alive
        EXPECT_EQ(alive, 1);
        EXPECT_FALSE(cache.Contains("main", kEn, kEs));
        held.Release();
        EXPECT_EQ(alive, 0);

        // The temporary handle is gone after this call, which leaves the cache as sole owner; the
        // count of 0 after the scope therefore comes from the cache's destructor.
        cache.Add("main", CCacheItemRef(new CCountedCode(alive)), kEn, kEs, 1);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0); // destruction lets go of every entry
}

TEST(EngineCachesTest, SameNameForTwoDirectionsGivesTwoEntries) {
    CLookupCache cache;
    cache.Add("the", ListOf("a", 1), kEn, kEs, 3);
    cache.Add("the", ListOf("b", 2), kEs, kEn, 3);
    EXPECT_EQ(cache.Find("the", kEn, kEs).At(0).text, "a");
    EXPECT_EQ(cache.Find("the", kEs, kEn).At(0).text, "b");
    EXPECT_EQ(cache.LiveCount(), 2u);
}

TEST(EngineCachesTest, StampDecidesWhenADirectionIsEmptied) {
    struct Case {
        const char* what;
        uint32_t held;
        uint32_t asked;
        bool kept;
    };
    const Case cases[] = {
        {"equal stamp keeps every entry", 5, 5, true},
        {"lower stamp keeps every entry", 5, 2, true},
        {"newer change count empties", 5, 6, false},
    };
    for (const Case& c : cases) {
        CLookupCache cache;
        cache.Add("word", ListOf("x", 1), kEn, kEs, c.held);
        cache.ClearIfStale(c.asked, kEn, kEs);
        EXPECT_EQ(cache.Contains("word", kEn, kEs), c.kept) << c.what;
        // Even in the emptied case (held 5, asked 6) the stamp stays 5; ClearIfStale drops entries
        // but does not record the count it was asked about.
        EXPECT_EQ(cache.Stamp(kEn, kEs), c.held) << c.what << ": the held stamp is not raised";
    }
}

TEST(EngineCachesTest, AddWithLowerStampKeepsEntriesAndLowersTheStamp) {
    CLookupCache cache;
    cache.Add("one", ListOf("1", 1), kEn, kEs, 7);
    // 3 is below the held 7, so "one" survives and the stamp falls to 3. That is why the later Add
    // with 4 empties the direction, though 4 is still below 7.
    cache.Add("two", ListOf("2", 2), kEn, kEs, 3);
    EXPECT_TRUE(cache.Contains("one", kEn, kEs));
    EXPECT_TRUE(cache.Contains("two", kEn, kEs));
    EXPECT_EQ(cache.Stamp(kEn, kEs), 3u);

    cache.Add("three", ListOf("3", 3), kEn, kEs, 4); // newer than 3: empties first
    EXPECT_FALSE(cache.Contains("one", kEn, kEs));
    EXPECT_FALSE(cache.Contains("two", kEn, kEs));
    EXPECT_TRUE(cache.Contains("three", kEn, kEs));
}

// Two directions whose rules stores have different change counts, used in
// turn, keep their entries: each direction has a stamp of its own.
TEST(EngineCachesTest, DirectionsWithDifferentChangeCountsDoNotEmptyEachOther) {
    int alive = 0;
    CRuleSetCache cache;
    cache.Add("main", CCacheItemRef(new CCountedCode(alive)), kEn, kEs, 10);
    cache.Add("main", CCacheItemRef(new CCountedCode(alive)), kEn, kFr, 2);
    // With one stamp for both directions, the Add with 2 would have lowered it from 10 to 2, and
    // the first ClearIfStale(10) would have emptied everything.
    for (int sentence = 0; sentence < 3; ++sentence) {
        cache.ClearIfStale(10, kEn, kEs);
        EXPECT_TRUE(cache.Contains("main", kEn, kEs));
        cache.ClearIfStale(2, kEn, kFr);
        EXPECT_TRUE(cache.Contains("main", kEn, kFr));
    }
    EXPECT_EQ(alive, 2);

    // A recompile in English to French empties that direction only.
    cache.ClearIfStale(3, kEn, kFr);
    EXPECT_FALSE(cache.Contains("main", kEn, kFr));
    EXPECT_TRUE(cache.Contains("main", kEn, kEs));
    EXPECT_EQ(alive, 1);
}

TEST(EngineCachesTest, EmptiedPlacesAreReused) {
    CLookupCache cache;
    // Each round adds w0 to w49 under its own number and then asks with the next one, so all 50 go
    // before the next round: 10,000 additions in total, with never more than 50 alive.
    for (uint32_t round = 1; round <= 200; ++round) {
        for (int w = 0; w < 50; ++w) {
            const CStringDyn word = CStringDyn("w") + CStringDyn(static_cast<int32_t>(w));
            if (!cache.Contains(word, kEn, kEs))
                cache.Add(word, ListOf("t", static_cast<int16_t>(w)), kEn, kEs, round);
        }
        cache.ClearIfStale(round + 1, kEn, kEs);
    }
    EXPECT_EQ(cache.LiveCount(), 0u);
    cache.Add("last", ListOf("t", 1), kEn, kEs, 500);
    EXPECT_TRUE(cache.Contains("last", kEn, kEs));
    EXPECT_EQ(cache.Status(), 0);
}

TEST(EngineCachesTest, LookupListIsHeldByCopy) {
    CLookupCache cache;
    CNumberedStringArray list = ListOf("first", 1);
    cache.Add("key", list, kEn, kEs, 1);
    // Altering the list after Add, and the found list after Find, shows that copies are made both
    // on the way in and on the way out.
    list.Add(TNumberedString("second", 2));
    CNumberedStringArray found = cache.Find("key", kEn, kEs);
    ASSERT_EQ(found.GetCount(), 1u);
    found.Add(TNumberedString("third", 3));
    EXPECT_EQ(cache.Find("key", kEn, kEs).GetCount(), 1u);
}

} // namespace
