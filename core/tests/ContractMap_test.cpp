/*
 * Checks the map that ties sentences to the segments of a list of sentence pairs. Each test builds
 * a map from pair sources, changes it by splits, joins or new sentence texts, and compares its
 * items field by field. Reading a text takes the pair list again as an argument, because an
 * untouched item stores 0xFFFF instead of a text index. A change that cannot be made shows up in
 * the status. The saved text form is tested both as a round trip and with damaged input.
 */
#include "core/ContractMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The second text of each pair stays empty, since the tests look at sources alone.
CSentencePairList Pairs(std::vector<const char*> sources) {
    CSentencePairList list;
    for (const char* s : sources)
        list.Append(s, "");
    return list;
}

// The expected fields of one map item. The two text fields are indexes into Texts(), or 0xFFFF
// where the text still comes from the pair list; offset and length place the segment within its
// sentence.
struct Item {
    int sentence, segmentText, sentenceText, offset, length;
};

// The count is asserted first so that a wrong count leaves the helper before items[i] is read out
// of range. A failed ASSERT returns from this helper, not from the calling test.
void ExpectItems(const CContractMap& map, std::vector<Item> items) {
    ASSERT_EQ(map.ItemCount(), static_cast<int>(items.size()));
    for (int i = 0; i < map.ItemCount(); ++i) {
        const TContractItem& it = map.ItemAt(i);
        EXPECT_EQ(it.sentence, items[i].sentence) << i;
        EXPECT_EQ(it.segmentText, items[i].segmentText) << i;
        EXPECT_EQ(it.sentenceText, items[i].sentenceText) << i;
        EXPECT_EQ(it.offset, items[i].offset) << i;
        EXPECT_EQ(it.length, items[i].length) << i;
    }
}

// The extra piece "~4#rest" must still be in the text after FromText, which shows that reading
// takes exactly the map's own part off the front. The maps are then compared through ToText, which
// carries both items and texts.
void ExpectRoundTrip(const CContractMap& map) {
    CStringDyn text = map.ToText();
    text.Append("~4#rest");
    CContractMap back;
    back.FromText(text);
    EXPECT_EQ(back.Status(), 0);
    EXPECT_EQ(text, "~4#rest");
    EXPECT_EQ(back.ToText(), map.ToText());
}

TEST(ContractMap, InitFromPairsAndReads) {
    CSentencePairList pairs = Pairs({"Hello.", "How are you?", "Fine."});
    CContractMap map;
    map.InitFromPairs(pairs);
    // An unsplit item spans its whole source from offset 0, so "Hello." gives length 6 and neither
    // field points into Texts().
    ExpectItems(map, {{0, 0xFFFF, 0xFFFF, 0, 6}, {1, 0xFFFF, 0xFFFF, 0, 12}, {2, 0xFFFF, 0xFFFF, 0, 5}});
    EXPECT_EQ(map.SentenceCount(), 3);
    EXPECT_EQ(map.SentenceText(1, pairs), "How are you?");
    EXPECT_EQ(map.SegmentText(2, pairs), "Fine.");
    // Indexes past either end are allowed in the getters: texts come back empty, offsets and
    // lengths 0, and SentenceOf gives -1.
    EXPECT_EQ(map.SegmentText(3, pairs).Length(), 0);
    EXPECT_EQ(map.SegmentText(-1, pairs).Length(), 0);
    EXPECT_EQ(map.SentenceText(7, pairs).Length(), 0);
    EXPECT_EQ(map.SentenceOf(3), -1);
    EXPECT_EQ(map.SegmentOffset(-1), 0);
    EXPECT_EQ(map.SegmentLength(9), 0);
    // Appending numbers the new items from 0 again, so item 3 belongs to sentence 0 and the items
    // are no longer in sentence order.
    map.AppendFromPairs(Pairs({"x"}));
    EXPECT_EQ(map.SentenceOf(3), 0); // pair index, not shifted
    ExpectRoundTrip(map);
}

TEST(ContractMap, SplitInTwoAndThree) {
    CSentencePairList pairs = Pairs({"One.", "abcdef", "Three."});
    CContractMap map;
    map.InitFromPairs(pairs);
    // Cutting "abcdef" at 3 stores the two parts as texts 0 and 1 and the whole as text 2. Both
    // new items name text 2 as their sentence, and the item of "Three." moves from index 2 to 3.
    map.SplitInTwo(1, "abcdef", "abc", "def", 3);
    ExpectItems(map, {{0, 0xFFFF, 0xFFFF, 0, 4}, {1, 0, 2, 0, 3}, {1, 1, 2, 3, 3},
                      {2, 0xFFFF, 0xFFFF, 0, 6}});
    EXPECT_EQ(map.Texts().GetAt(0), "abc");
    EXPECT_EQ(map.Texts().GetAt(1), "def");
    EXPECT_EQ(map.Texts().GetAt(2), "abcdef");
    EXPECT_EQ(map.SentenceText(1, pairs), "abcdef");
    EXPECT_EQ(map.SegmentText(2, pairs), "def");
    EXPECT_EQ(map.SegmentCount(1), 2);
    // FindSegment takes a sentence, a position in it and the first item to look at. Position 4
    // lies in "def", which is item 2; a search that starts at item 3 has already passed sentence 1
    // and gives -1.
    EXPECT_EQ(map.FindSegment(1, 4, 0), 2);
    EXPECT_EQ(map.FindSegment(1, 2, 0), 1);
    EXPECT_EQ(map.FindSegment(1, 4, 3), -1);
    EXPECT_EQ(map.Status(), 0);
    ExpectRoundTrip(map);

    // A sentence that has two segments already cannot be split again.
    CContractMap again(map);
    // The split is tried on a copy, so the original can serve as the reference for an unchanged
    // map.
    again.SplitInTwo(1, "abcdef", "ab", "cdef", 2);
    EXPECT_EQ(again.Status(), 1);
    // ... and the refused split leaves the map as it was.
    EXPECT_EQ(again.ToText(), map.ToText());

    CContractMap three;
    three.InitFromPairs(pairs);
    // The cuts 1 and 3 divide "One." into lengths 1, 2 and 1. The parts become texts 0 to 2 and
    // the whole becomes text 3.
    three.SplitInThree(0, "One.", "O", "ne", ".", 1, 3);
    ExpectItems(three, {{0, 0, 3, 0, 1}, {0, 1, 3, 1, 2}, {0, 2, 3, 3, 1}, {1, 0xFFFF, 0xFFFF, 0, 6},
                        {2, 0xFFFF, 0xFFFF, 0, 6}});
}

// Every sentence of a long map split in turn: each is found where it
// lies, with its text and its two segments.
TEST(ContractMap, ManySplitsKeepEverySentenceFound) {
    // The texts "w0x", "w1x" and so on differ from one another, so a lookup that lands on a
    // neighbour shows up as a wrong text.
    constexpr int kSentences = 2000;
    std::vector<std::string> texts;
    for (int i = 0; i < kSentences; ++i) texts.push_back("w" + std::to_string(i) + "x");
    CSentencePairList pairs;
    for (const std::string& t : texts) pairs.Append(t.c_str(), "");
    CContractMap map;
    map.InitFromPairs(pairs);
    // Odd sentences are split from the end backwards, where the items before the split keep their
    // indexes.
    for (int i = kSentences - 1; i >= 0; i -= 2) {
        const CStringDyn whole(texts[i].c_str());
        map.SplitInTwo(i, whole, whole.Mid(0, 1), whole.Mid(1), 1);
    }
    // Even sentences follow from the front, so a split here moves the later items, many of which
    // are already split. Sentence i then lies at 2 * i once the loop has passed it.
    for (int i = 0; i < kSentences; i += 2) {
        const CStringDyn whole(texts[i].c_str());
        map.SplitInTwo(i, whole, whole.Mid(0, 1), whole.Mid(1), 1);
    }
    EXPECT_EQ(map.Status(), 0);
    ASSERT_EQ(map.ItemCount(), 2 * kSentences);
    for (int i = 0; i < kSentences; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(map.SentenceText(i, pairs), texts[i].c_str());
        EXPECT_EQ(map.SegmentCount(i), 2);
        EXPECT_EQ(map.FindSegment(i, 0, 0), 2 * i);
        // Position 5 is past the end of short texts such as "w0x"; the last segment answers for
        // it.
        EXPECT_EQ(map.FindSegment(i, 5, 0), 2 * i + 1);
        EXPECT_EQ(map.SentenceOf(2 * i + 1), i);
    }
    EXPECT_EQ(map.SentenceCount(), kSentences);
}

// A map whose items are not in sentence order (one appended to, or read
// from such a text) is still answered item by item.
TEST(ContractMap, ItemsOutOfOrderAreStillFound) {
    CSentencePairList pairs = Pairs({"a", "bb", "ccc", "dddd", "eeeee"});
    CContractMap map;
    // The items run through sentences 0, 1, 2, 0, 1, so a search that relied on rising sentence
    // numbers would miss the last two.
    map.InitFromPairs(Pairs({"a", "bb", "ccc"}));
    map.AppendFromPairs(Pairs({"x", "yy"}));
    CStringDyn text = map.ToText();
    CContractMap read;
    read.FromText(text);
    for (const CContractMap* m : {&map, &read}) {
        // Starting at item 1 skips the first item of sentence 0 and finds the appended one at 3.
        EXPECT_EQ(m->FindSegment(0, 0, 1), 3);
        EXPECT_EQ(m->FindSegment(1, 0, 2), 4);
        EXPECT_EQ(m->FindSegment(2, 0, 0), 2);
        EXPECT_EQ(m->SentenceText(2, pairs), "ccc");
    }
    // Sentence 2 has one segment: it splits; sentence 0 has two: refused.
    map.SplitInTwo(2, "ccc", "c", "cc", 1);
    EXPECT_EQ(map.Status(), 0);
    // The split puts a second item for sentence 2 at index 3, which pushes the appended items from
    // 3 and 4 to 4 and 5.
    EXPECT_EQ(map.FindSegment(2, 1, 0), 3);
    EXPECT_EQ(map.FindSegment(0, 0, 1), 4);
    map.SplitInTwo(0, "a", "a", "", 1);
    EXPECT_EQ(map.Status(), CContractMap::StatusRefused);
}

TEST(ContractMap, JoinWithNext) {
    CSentencePairList pairs = Pairs({"Ab.", "Cdef.", "Gh."});
    CContractMap map;
    map.InitFromPairs(pairs);
    // The joined text goes in as text 0, followed by the two old sources as texts 1 and 2. The cut
    // at 3 gives lengths 3 and 5, and the sentence of "Gh." drops from 2 to 1.
    map.JoinWithNext(0, "Ab cdef.", 3, pairs);
    EXPECT_EQ(map.Status(), 0);
    ExpectItems(map, {{0, 1, 0, 0, 3}, {0, 2, 0, 3, 5}, {1, 0xFFFF, 0xFFFF, 0, 3}});
    EXPECT_EQ(map.Texts().GetAt(0), "Ab cdef.");
    EXPECT_EQ(map.Texts().GetAt(1), "Ab.");
    EXPECT_EQ(map.Texts().GetAt(2), "Cdef.");
    EXPECT_EQ(map.SentenceCount(), 2);
    ExpectRoundTrip(map);

    // Three segments: the cuts follow the lengths of the pair sources.
    CContractMap three;
    // After the split, sentence 0 has two items, and joining the next sentence makes three. With
    // 16 characters the cuts fall at 48 / 11 = 4 and 128 / 11 = 11, which leaves 5 for the last
    // segment.
    three.InitFromPairs(pairs);
    three.SplitInTwo(0, "Ab.", "A", "b.", 1);
    three.JoinWithNext(0, CStringDyn('x', 16), 0, pairs);
    // Sources of items 0..2 are "Ab." (3), "Cdef." (5), "Gh." (3): sum 11.
    EXPECT_EQ(three.SegmentOffset(1), 3 * 16 / 11);
    EXPECT_EQ(three.SegmentOffset(2), 8 * 16 / 11);
    EXPECT_EQ(three.SegmentLength(2), 16 - 8 * 16 / 11);

    CContractMap refused;
    refused.InitFromPairs(pairs);
    // There is no sentence 5 to join, so the map reports a refusal.
    refused.JoinWithNext(5, "x", 0, pairs);
    EXPECT_EQ(refused.Status(), 1);
}

TEST(ContractMap, SetSentenceTextScalesCuts) {
    CSentencePairList pairs = Pairs({"abcdefghij"});
    CContractMap map;
    map.InitFromPairs(pairs);
    map.SplitInTwo(0, "abcdefghij", "abcd", "efghij", 4);
    // The old cut 4 of 10 becomes 4 * 20 / 10 = 8, and the second segment takes the remaining 12.
    map.SetSentenceText(0, CStringDyn('y', 20), pairs);
    EXPECT_EQ(map.SegmentOffset(1), 8);
    EXPECT_EQ(map.SegmentLength(0), 8);
    EXPECT_EQ(map.SegmentLength(1), 12);

    CContractMap single;
    single.InitFromPairs(pairs);
    // An unsplit sentence gets a text of its own here, and its one segment grows or shrinks to the
    // new length.
    single.SetSentenceText(0, "new text", pairs);
    EXPECT_EQ(single.SentenceText(0, pairs), "new text");
    EXPECT_EQ(single.SegmentLength(0), 8);
    single.SetSentenceText(0, "newer", pairs); // overwrites its own text
    EXPECT_EQ(single.Texts().GetCount(), 1u);
    EXPECT_EQ(single.SentenceText(0, pairs), "newer");
    single.SetSentenceText(4, "x", pairs);
    EXPECT_EQ(single.Status(), 1);

    // A sentence of no text is cut in equal parts rather than divided by zero.
    CSentencePairList empty = Pairs({""});
    CContractMap zero;
    zero.InitFromPairs(empty);
    zero.SplitInTwo(0, "", "", "", 0);
    zero.SetSentenceText(0, "abcd", empty);
    // With no old length to scale by, two segments share the 4 new characters equally, so the cut
    // is at 2.
    EXPECT_EQ(zero.SegmentOffset(1), 2);
}

// The lengths and the cut are above 255, so a field of one byte would show: 700 would come back as
// 188 and 300 as 44.
TEST(ContractMap, LongSentencesKeepFullOffsetsAndLengths) {
    const CStringDyn longText('w', 700);
    CSentencePairList pairs;
    pairs.Append(longText, "");
    CContractMap map;
    map.InitFromPairs(pairs);
    EXPECT_EQ(map.SegmentLength(0), 700);
    map.SplitInTwo(0, longText, longText.Mid(0, 300), longText.Mid(300), 300);
    EXPECT_EQ(map.SegmentOffset(1), 300);
    EXPECT_EQ(map.SegmentLength(0), 300);
    EXPECT_EQ(map.SegmentLength(1), 400);
    EXPECT_EQ(map.SegmentText(1, pairs).Length(), 400);
    ExpectRoundTrip(map);
}

TEST(ContractMap, TextFormAndDamagedTexts) {
    CContractMap empty;
    // The saved form is a run of pieces, each written as ~length#content: the tag, the item count,
    // the items with five fields each, the text count and the texts.
    EXPECT_EQ(empty.ToText(), "~8#contract~1#0~1#0");

    // A wrong or absent tag sets the status, and the tag is compared with letter case. Damage
    // after the tag keeps what could be read with status 0, and a negative count reads as none.
    struct Case {
        const char* text;
        uint16_t status;
        int items;
        int texts;
    } cases[] = {
        {"~8#Contract~1#0~1#0", 1, 0, 0},
        {"", 1, 0, 0},
        {"~8#contract~1#1~1#3~5#65535~5#65535~1#0~2#44~1#0", 0, 1, 0},
        {"~8#contract~1#2~1#0", 0, 1, 0},          // items cut short read as 0
        {"~8#contract~10#2000000000", 0, 1, 0},    // an absurd count stops at the end
        {"~8#contract~1#0~1#3~1#a", 0, 0, 1},      // texts cut short
        {"~8#contract~2#-4~2#-1", 0, 0, 0},
    };
    for (const Case& c : cases) {
        CContractMap map;
        CStringDyn text(c.text);
        map.FromText(text);
        EXPECT_EQ(map.Status(), c.status) << c.text;
        EXPECT_EQ(map.ItemCount(), c.items) << c.text;
        EXPECT_EQ(static_cast<int>(map.Texts().GetCount()), c.texts) << c.text;
    }
    // Items of empty fields that, written out in full, would pass the
    // string limit: refused when read, rather than ending the program when
    // saved.
    std::string near = "~8#contract~4#3300";
    // The input takes 3 characters per empty field, 18 + 16500 * 3 = 49518 in all. Saved again, an
    // empty field reads as 0 and needs the four characters "~1#0", which makes 66000 for the items
    // alone.
    for (int i = 0; i < 3300 * 5; ++i)
        near += "~0#";
    CContractMap tooLong;
    CStringDyn nearText(near.c_str());
    tooLong.FromText(nearText);
    EXPECT_EQ(tooLong.Status(), CContractMap::StatusRefused);
    EXPECT_EQ(tooLong.ItemCount(), 0);

    CContractMap small;
    // The five fields of the item are sentence 3, two absent texts, offset 0 and length 44; the
    // last piece says that no texts follow.
    CStringDyn text("~8#contract~1#1~1#3~5#65535~5#65535~1#0~2#44~1#0");
    small.FromText(text);
    EXPECT_EQ(small.SentenceOf(0), 3);
    EXPECT_EQ(small.SegmentLength(0), 44);
}

} // namespace
