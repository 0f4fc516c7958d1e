/*
 * Checks a list of source and target texts whose copies share their contents until one of them is
 * changed. The tests fill a list through Append and SetPrefix, change a copy and then read both,
 * so a change that leaks into another holder shows. Reads outside the list answer with empty texts
 * or kNoTokenClass, and a SetPair past the end changes nothing.
 */
#include "core/SentencePairList.h"

#include <gtest/gtest.h>

namespace {

TEST(SentencePairList, EmptyListReadsNeutral) {
    CSentencePairList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Source(0).Length(), 0);
    EXPECT_EQ(list.Target(0).Length(), 0);
    EXPECT_EQ(list.Prefix().Length(), 0);
    EXPECT_EQ(list.Status(), 0);
}

TEST(SentencePairList, AppendSetPairAndIndexRules) {
    CSentencePairList list;
    list.Append("One.", "<p>");
    list.Append("Two.", "");
    list.SetPrefix("pre");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Source(1), "Two.");
    EXPECT_EQ(list.Target(0), "<p>");
    EXPECT_EQ(list.Source(-1).Length(), 0);
    EXPECT_EQ(list.Source(2).Length(), 0);

    struct Case {
        uint32_t index;
        int count;
        const char* source0;
        const char* source1;
    } cases[] = {
        {1, 2, "One.", "Uno."},
        {2, 2, "One.", "Two."},         // at the end: nothing, no pair added
        {65536 + 0, 2, "Uno.", "Two."}, // the index is 16-bit
    };
    // Every case starts from a fresh copy, so none sees another's change. The cast turns 65536
    // into 0, so the last case replaces the first pair; index 2 equals Count() and is ignored.
    for (const Case& c : cases) {
        CSentencePairList copy(list);
        copy.SetPair(static_cast<uint16_t>(c.index), "Uno.", "t");
        EXPECT_EQ(copy.Count(), c.count);
        EXPECT_EQ(copy.Source(0), c.source0);
        EXPECT_EQ(copy.Source(1), c.source1);
        EXPECT_EQ(list.Source(0), "One.");
        EXPECT_EQ(list.Source(1), "Two.");
    }
}

TEST(SentencePairList, TokenClassTravelsWithItsPair) {
    CSentencePairList list;
    list.Append("word", "", 0);
    list.Append("plain", "");
    EXPECT_EQ(list.TokenClass(0), 0);
    EXPECT_EQ(list.TokenClass(1), kNoTokenClass);
    EXPECT_EQ(list.TokenClass(2), kNoTokenClass);
    EXPECT_EQ(list.TokenClass(-1), kNoTokenClass);
    CSentencePairList copy(list);
    copy.Append("2", "", 1);
    EXPECT_EQ(copy.TokenClass(0), 0);
    EXPECT_EQ(copy.TokenClass(2), 1);
    // New texts drop the class: it no longer says what they are.
    copy.SetPair(0, "other", "");
    EXPECT_EQ(copy.TokenClass(0), kNoTokenClass);
    EXPECT_EQ(list.TokenClass(0), 0);
}

TEST(SentencePairList, CopyOnWriteKeepsOtherHolders) {
    CSentencePairList a;
    a.SetPrefix("prefix");
    a.Append("s1", "t1");
    CSentencePairList b(a);
    b.Append("s2", "t2");
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(b.Prefix(), "prefix");
    b.SetPrefix("other");
    EXPECT_EQ(a.Prefix(), "prefix");

    CSentencePairList c;
    c = a;
    // Assigning a list to itself must not drop the contents it holds; the reads through c and d
    // below depend on it.
    c = c;
    CSentencePairList d(c);
    d = c; // already sharing: nothing
    EXPECT_EQ(d.Source(0), "s1");
    // Here a, c and d hold the same contents, so this write must part d alone from the others.
    d.SetPair(0, "x", "y");
    EXPECT_EQ(c.Source(0), "s1");
    EXPECT_EQ(a.Source(0), "s1");
    EXPECT_EQ(d.Source(0), "x");
}

} // namespace
