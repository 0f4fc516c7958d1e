/*
 * Tests the word containers and the two text splitters. The map keeps words in hash buckets with
 * overflow slots for collisions, and its tests pick words that collide so that chains, freed slots
 * and Reset are really used. Counted handles let several owners share one map, and the word set
 * adds a tag and a text form joined with '|'. Of the splitters, one fetches the nth field and
 * treats a run of delimiters as one, while the other steps through tokens and reports the empty
 * ones between delimiters.
 */
#include "core/StringHashMap.h"
#include "core/StringSplitter.h"
#include "core/WordSet.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Two different words that fall into one bucket of the map.
void FindCollision(const CStringHashMap& map, CStringDyn& a, CStringDyn& b) {
    // One place per bucket, holding the first word that fell there. The map passed in must have
    // been built with kDefaultBuckets, or a hash could lie outside this array. An empty entry
    // means unused, which works because each word starts with "w". The words differ from one
    // another, so the loop ends after at most kDefaultBuckets + 1 of them.
    std::string seen[CStringHashMap::kDefaultBuckets];
    for (int i = 0;; ++i) {
        const std::string word = "w" + std::to_string(i);
        const uint16_t bucket = map.Hash(CStringDyn(word.c_str()));
        if (!seen[bucket].empty()) {
            a = CStringDyn(seen[bucket].c_str());
            b = CStringDyn(word.c_str());
            return;
        }
        seen[bucket] = word;
    }
}

TEST(StringHashMapTest, InsertFindRemove) {
    CStringHashMap map(CStringHashMap::kDefaultBuckets);
    EXPECT_EQ(map.Find(CStringDyn("abc")), CStringHashMap::kNone);
    EXPECT_TRUE(map.Insert(CStringDyn("abc"), 7));
    EXPECT_EQ(map.Find(CStringDyn("abc")), 7);
    // The second insert reports success but does not store 9; to change a value the word has to be
    // removed first.
    EXPECT_TRUE(map.Insert(CStringDyn("abc"), 9)) << "a present word still answers true";
    EXPECT_EQ(map.Find(CStringDyn("abc")), 7);
    EXPECT_EQ(map.Find(CStringDyn("ABC")), CStringHashMap::kNone) << "exact comparison";
    EXPECT_TRUE(map.Remove(CStringDyn("abc")));
    EXPECT_FALSE(map.Remove(CStringDyn("abc")));
    EXPECT_EQ(map.Find(CStringDyn("abc")), CStringHashMap::kNone);
}

TEST(StringHashMapTest, HashTakesCharactersAsSignedBytes) {
    CStringHashMap map(CStringHashMap::kDefaultBuckets);
    EXPECT_EQ(map.Hash(CStringDyn("")), 0);
    // Each step multiplies the hash by 16, adds the next character and takes the remainder by
    // 4001. For "ab" that is 97 * 16 + 98 = 1650, still below 4001.
    EXPECT_EQ(map.Hash(CStringDyn("a")), 97);
    EXPECT_EQ(map.Hash(CStringDyn("ab")), (97 * 16 + 98) % 4001);
    // 0xE9 counts as -23: 97 * 16 - 23 = 1529.
    EXPECT_EQ(map.Hash(CStringDyn("a\xE9")), 1529);
}

TEST(StringHashMapTest, ChainsInOneBucket) {
    CStringHashMap map(CStringHashMap::kDefaultBuckets);
    CStringDyn first, second;
    FindCollision(map, first, second);
    // Stops the test if the words don't share a bucket, since the checks below would then say
    // nothing about chains.
    ASSERT_EQ(map.Hash(first), map.Hash(second));

    map.Insert(first, 1);
    map.Insert(second, 2);
    EXPECT_EQ(map.Find(first), 1);
    EXPECT_EQ(map.Find(second), 2);

    // Removing the head moves the second word into the bucket head.
    EXPECT_TRUE(map.Remove(first));
    EXPECT_EQ(map.Find(second), 2);
    EXPECT_EQ(map.Find(first), CStringHashMap::kNone);

    // The freed overflow slot and word entry are reused.
    map.Insert(first, 3);
    EXPECT_EQ(map.Find(first), 3);
    EXPECT_TRUE(map.Remove(first)); // now the last of the chain
    EXPECT_EQ(map.Find(second), 2);
    EXPECT_TRUE(map.Remove(second));
    EXPECT_EQ(map.Find(second), CStringHashMap::kNone);
    // Both words are gone by now, so this insert starts again from an emptied bucket with freed
    // entries behind it.
    map.Insert(second, 4);
    EXPECT_EQ(map.Find(second), 4);
}

TEST(StringHashMapTest, ResetEmptiesEveryBucketAndChain) {
    CStringHashMap map(CStringHashMap::kDefaultBuckets);
    CStringDyn first, second;
    FindCollision(map, first, second);
    // Each round opens by checking that the map is empty, so rounds 1 and 2 test the Reset of the
    // round before. Round 1 also removes a word first, so round 2 shows that Reset copes with
    // freed slots.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(map.Find(first), CStringHashMap::kNone);
        EXPECT_EQ(map.Find(second), CStringHashMap::kNone);
        EXPECT_EQ(map.Find(CStringDyn("other")), CStringHashMap::kNone);
        EXPECT_EQ(map.Words().GetCount(), 0u);
        ASSERT_TRUE(map.Insert(first, 1));
        ASSERT_TRUE(map.Insert(second, 2)); // in an overflow slot
        ASSERT_TRUE(map.Insert(CStringDyn("other"), 3));
        EXPECT_EQ(map.Find(second), 2);
        if (round == 1) {
            EXPECT_TRUE(map.Remove(first)); // leaves freed slots behind
        }
        map.Reset();
    }
}

TEST(StringHashMapTest, HandleSharesTheMap) {
    CStringHashRef a;
    ASSERT_TRUE(a.HasMap());
    // Add stores the word with the value 1, as the Find below shows.
    a.Add(CStringDyn("x"));
    // Copying a handle shares the map, so what b inserts is seen through a.
    CStringHashRef b(a);
    b.Insert(CStringDyn("y"), 5);
    EXPECT_TRUE(a.Contains(CStringDyn("y")));
    EXPECT_EQ(a.Find(CStringDyn("x")), 1);
    // Release detaches this handle alone. From then on its calls answer false or an empty word
    // list instead of failing, while b still reaches the map.
    a.Release();
    EXPECT_FALSE(a.Contains(CStringDyn("x")));
    EXPECT_FALSE(a.Insert(CStringDyn("z"), 1));
    EXPECT_EQ(a.Words().GetCount(), 0u);
    EXPECT_TRUE(b.Contains(CStringDyn("x")));
}

// A map shared by more handles than 16 bits count stays alive until the last
// handle lets go.
TEST(StringHashMapTest, CountsBeyondSixteenBits) {
    CStringHashRef first;
    ASSERT_TRUE(first.HasMap());
    first.Insert(CStringDyn("casa"), 3);
    {
        // With first this makes 70001 handles. A 16-bit count would stand at 70001 - 65536 = 4465
        // and reach zero long before the last handle went, freeing a map still in use.
        std::vector<CStringHashRef> holders(70000, first);
        first.Release();
        // Lets go of 69999 handles at once; the one left must still read and insert.
        holders.resize(1);
        EXPECT_EQ(holders[0].Find(CStringDyn("casa")), 3);
        EXPECT_TRUE(holders[0].Insert(CStringDyn("perro"), 4));
        EXPECT_EQ(holders[0].Find(CStringDyn("perro")), 4);
    }
    EXPECT_FALSE(first.HasMap());
}

TEST(WordSetTest, TextFormKeepsInsertionOrderAndReusesEntries) {
    CWordSet set(7);
    EXPECT_EQ(set.Tag(), 7);
    set.Add(CStringDyn("a"));
    set.Add(CStringDyn("b"));
    set.Add(CStringDyn("c"));
    set.Add(CStringDyn("a"));
    EXPECT_STREQ(set.ToText().Data(), "a|b|c");
    set.Remove(CStringDyn("b"));
    // A removed word leaves its place empty, so the others keep their positions; the next new word
    // takes that place and not the end.
    EXPECT_STREQ(set.ToText().Data(), "a||c");
    set.Add(CStringDyn("xyz"));
    EXPECT_STREQ(set.ToText().Data(), "a|xyz|c");
    EXPECT_TRUE(set.Contains(CStringDyn("xyz")));
    set.Clear();
    EXPECT_STREQ(set.ToText().Data(), "");
    EXPECT_FALSE(set.Contains(CStringDyn("a")));
}

TEST(WordSetTest, AddAllTakesEachWordAndSkipsRemovedPlaces) {
    CWordSet from(1);
    from.Add(CStringDyn("b"));
    from.Add(CStringDyn("gone"));
    from.Add(CStringDyn("c"));
    from.Remove(CStringDyn("gone"));
    CWordSet to(2);
    to.Add(CStringDyn("c"));
    to.Add(CStringDyn("a"));
    // "b" is appended, "c" is present already and keeps its place, and the hole left by "gone"
    // adds no empty word. The tag of the target is not overwritten.
    to.AddAll(from);
    EXPECT_STREQ(to.ToText().Data(), "c|a|b");
    EXPECT_EQ(to.Tag(), 2);
}

struct ListCase {
    const char* list;
    const char* text;
};

TEST(WordSetTest, AddListTrimsAndSkipsEmptyItems) {
    const ListCase cases[] = {
        {"  cat | dog||  ", "cat|dog"},
        {"", ""},
        {"|||", ""},
        {"one", "one"},
        {"a|b|a", "a|b"},
        {"two words|x", "two words|x"},
    };
    for (const auto& c : cases) {
        CWordSet set(1);
        // Blanks around an item are trimmed but those inside stay, as in "two words". Items left
        // empty by trimming are skipped, and a repeated one is added once.
        set.AddList(CStringDyn(c.list));
        EXPECT_STREQ(set.ToText().Data(), c.text) << c.list;
    }
    EXPECT_EQ(CWordSet::Global().Tag(), 999);
}

struct FieldCase {
    const char* text;
    const char* delimiters;
    uint16_t n;
    const char* field;
};

TEST(SplitterTest, FieldSplitterReturnsTheNthRun) {
    // Fields are numbered from 1. Leading delimiters are skipped, so ",,x" has "x" as field 1.
    // Number 0, or one past the last field, gives an empty text, and with no delimiters the whole
    // text is field 1.
    const FieldCase cases[] = {
        {"a,,b c", ", ", 1, "a"}, {"a,,b c", ", ", 2, "b"}, {"a,,b c", ", ", 3, "c"},
        {"a,,b c", ", ", 4, ""},  {"a,,b c", ", ", 0, ""},  {",,x", ",", 1, "x"},
        {"", ",", 1, ""},         {"abc", "", 1, "abc"},
    };
    for (const auto& c : cases) {
        CFieldSplitter splitter;
        // The second text is a set of single delimiters, not a sequence: ", " splits at a comma or
        // at a blank.
        splitter.Set(CStringDyn(c.text), CStringDyn(c.delimiters));
        EXPECT_STREQ(splitter.Field(c.n).Data(), c.field) << c.text << " " << c.n;
    }
}

TEST(SplitterTest, StringSplitterGivesEmptyTokensBetweenDelimiters) {
    CStringSplitter splitter;
    splitter.Set(CStringDyn("a,,b;c"), CStringDyn(",;"));
    const char* expected[] = {"a", "", "b", "c"};
    // The values fit a look at the character after the consumed delimiter: behind "a" that is the
    // second comma, behind the empty token it is 'b', which is no delimiter, so a blank is
    // answered.
    const char after[] = {',', ' ', ' ', ' '};
    CStringDyn token;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(splitter.Next(token)) << i;
        EXPECT_STREQ(token.Data(), expected[i]) << i;
        EXPECT_EQ(splitter.DelimiterAt(), after[i]) << i;
    }
    EXPECT_FALSE(splitter.Next(token));

    // A text longer than 255 characters splits to its end.
    const std::string longText = std::string(300, 'x') + ",end";
    // Set starts the splitter over, although the previous text was read to its end.
    splitter.Set(CStringDyn(longText.c_str()), CStringDyn(","));
    ASSERT_TRUE(splitter.Next(token));
    EXPECT_EQ(token.Length(), 300);
    ASSERT_TRUE(splitter.Next(token));
    EXPECT_STREQ(token.Data(), "end");
    EXPECT_FALSE(splitter.Next(token));
}

} // namespace
