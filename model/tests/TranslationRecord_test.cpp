/*
 * Checks how a translation record grows its array of word records, shares its body between
 * handles, and turns into a text line and back. A field in the line has the form ~length#bytes:
 * two tables come first, then an optional contract marker with two maps, then the record count and
 * the records. The tests build small records and maps with two helpers, write them with ToText,
 * read them with FromText, and recognise a refused line by a null handle together with a status.
 */
#include "core/Status.h"
#include "model/TranslationRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestNodes.h"

namespace {

// The length is passed along, so a zero byte inside the text stays part of the comparison instead
// of ending it.
std::string Str(const CStringDyn& s) {
    return std::string(s.Data(), s.Length());
}

// One length-prefixed field that holds a whole map: the marker takes 11 characters and the two
// zero fields 4 each, which gives the 19 in front.
const std::string kEmptyMap = "~19#~8#contract~1#0~1#0";

class TranslationRecordTest : public ::testing::Test {
protected:
    // Runs after the locals of the test body are destroyed, so a node still counted here has a
    // reference that was not given back.
    void TearDown() override { EXPECT_EQ(CTestNode::Alive(), 0) << "nodes left behind"; }
};

CWordRecord Record(const char* key, int index) {
    CWordRecord r;
    r.SetTransKey(key);
    r.SetWordIndex(index);
    return r;
}

CContractMap Map(const char* first, const char* second) {
    CSentencePairList pairs;
    pairs.Append(first, "");
    pairs.Append(second, "");
    CContractMap map;
    map.InitFromPairs(pairs);
    return map;
}

TEST_F(TranslationRecordTest, EmptyHandleAndNewBody) {
    CTranslationRecord rec;
    EXPECT_TRUE(rec.ToText().IsEmpty());
    EXPECT_EQ(rec.WordRecordCount(), 0);
    EXPECT_TRUE(rec.WordRecord(0).IsNull());
    // An empty text creates no body. MakeUnique below does, and that body already writes a full
    // line with two empty maps and a count of 0.
    rec.FromText(CStringDyn());
    EXPECT_TRUE(rec.IsNull());

    ASSERT_TRUE(rec.MakeUnique());
    EXPECT_EQ(Str(rec.ToText()), "~0#~0#~8#contract" + kEmptyMap + kEmptyMap + "~1#0");
}

TEST_F(TranslationRecordTest, SetWordRecordGrowsTheArray) {
    CTranslationRecord rec;
    rec.SetWordRecord(5, Record("x", 5));
    EXPECT_EQ(rec.WordRecordCount(), 6);
    EXPECT_EQ(rec.WordRecordCapacity(), 10);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(rec.WordRecord(i).IsNull()) << i;
    EXPECT_EQ(Str(rec.WordRecord(5).TransKey()), "x");
    // Index 6 lies inside the capacity of 10 but past the count of 6, so it must read as null,
    // just like a negative index.
    EXPECT_TRUE(rec.WordRecord(6).IsNull());
    EXPECT_TRUE(rec.WordRecord(-1).IsNull());
    // Filling a gap below the count replaces a null entry and leaves the count at 6.
    rec.SetWordRecord(2, Record("y", 2));
    EXPECT_EQ(rec.WordRecordCount(), 6);
    EXPECT_EQ(Str(rec.WordRecord(2).TransKey()), "y");
}

// A long sentence sets its records one after the other: the array grows at
// least twofold, keeps every record set before, and stops at the largest
// count a record can hold.
TEST_F(TranslationRecordTest, RecordsSetInTurnAreAllKept) {
    CTranslationRecord rec;
    uint16_t grownTimes = 0;
    uint16_t capacity = 0;
    for (int i = 0; i < 3000; ++i) {
        rec.SetWordRecord(static_cast<uint16_t>(i), Record(std::to_string(i).c_str(), i));
        if (rec.WordRecordCapacity() != capacity) {
            // The first growth starts from 0 and passes trivially; from then on the room must at
            // least double.
            EXPECT_GE(rec.WordRecordCapacity(), 2 * capacity) << i;
            capacity = rec.WordRecordCapacity();
            ++grownTimes;
        }
    }
    EXPECT_EQ(rec.WordRecordCount(), 3000);
    // Doubling from a first capacity of 2 reaches 4096 in 12 growths, enough for 3000 records.
    // Growth by a small fixed step would break this bound.
    EXPECT_LE(grownTimes, 12);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(Str(rec.WordRecord(i).TransKey()), std::to_string(i)) << i;

    // Index 0xFFFA needs a count of 0xFFFB. The capacity has to settle on 0xFFFF, the largest
    // 16-bit value, without wrapping round or losing the earlier records.
    rec.SetWordRecord(0xFFFA, Record("last", 0xFFFA));
    EXPECT_EQ(rec.WordRecordCapacity(), 0xFFFF);
    EXPECT_EQ(rec.WordRecordCount(), 0xFFFB);
    EXPECT_EQ(Str(rec.WordRecord(2999).TransKey()), "2999");
    EXPECT_EQ(Str(rec.WordRecord(0xFFFA).TransKey()), "last");
}

TEST_F(TranslationRecordTest, TextLineGoldenAndBack) {
    CTranslationRecord rec;
    for (uint16_t i = 0; i < 3; ++i)
        rec.SetWordRecord(i, Record(i == 1 ? "b" : "a", i));
    const std::string line = Str(rec.ToText());
    // The record texts come from ToText itself, so the expected line pins the framing around them
    // and not their content.
    const std::string w0 = Str(Record("a", 0).ToText());
    const std::string w1 = Str(Record("b", 1).ToText());
    const std::string w2 = Str(Record("a", 2).ToText());
    EXPECT_EQ(line, "~0#~0#~8#contract" + kEmptyMap + kEmptyMap + "~1#3~" +
                        std::to_string(w0.size()) + "#" + w0 + "~" + std::to_string(w1.size()) +
                        "#" + w1 + "~" + std::to_string(w2.size()) + "#" + w2);

    CReferentTable start;
    CNodeHandle node = MakeNode(kNodeWord, "dog");
    node.SetAttr(CNodeRef(), 0, CAttrValue(CStringDyn("dog")));
    start.Store(CAgreementKey(1049, 0, 0, 0), node);
    rec.SetStartReferents(start);
    // The two maps carry different sentences, so a reader that swapped them would fail the text
    // comparison of map 1 below.
    rec.SetContractMap1(Map("One.", "Two."));
    rec.SetContractMap2(Map("Three.", "Four."));
    CTranslationRecord back;
    back.FromText(rec.ToText());
    EXPECT_EQ(Str(back.ToText()), Str(rec.ToText()));
    EXPECT_EQ(back.WordRecordCount(), 3);
    EXPECT_EQ(Str(back.WordRecord(1).TransKey()), "b");
    EXPECT_EQ(back.WordRecord(2).WordIndex(), 2);
    // Looking up with a default key must reach the node stored under 1049, 0, 0, 0.
    EXPECT_EQ(Str(back.StartReferents().Find(CAgreementKey()).Text()), "dog");
    EXPECT_TRUE(back.EndReferents().IsNull());
    EXPECT_EQ(back.ContractMap2().ItemCount(), 2);
    EXPECT_EQ(Str(back.ContractMap1().ToText()), Str(Map("One.", "Two.").ToText()));
}

TEST_F(TranslationRecordTest, ShortAndOldLinesRead) {
    const std::string w = Str(Record("k", 4).ToText());
    const std::string wField = "~" + std::to_string(w.size()) + "#" + w;
    // In the first case the third field is 1 instead of the contract marker, so it is taken as the
    // count, and the record with index 4 becomes entry 0. The other two give a count of 0, yet the
    // handle is not null: a missing tail or an unreadable count is not treated as damage.
    const struct {
        std::string line;
        uint16_t count;
        int firstIndex; // word index of entry 0, -2 for an empty entry
    } cases[] = {
        // Without contract maps: the third field is the count.
        {"~0#~0#~1#1" + wField, 1, 4},
        // Everything missing after the tables.
        {"~0#~0#", 0, -2},
        // A count field that is not a number.
        {"~0#~0#~8#contract" + kEmptyMap + kEmptyMap + "~2#zz", 0, -2},
    };
    for (const auto& c : cases) {
        CTranslationRecord rec;
        rec.FromText(c.line.c_str());
        EXPECT_FALSE(rec.IsNull());
        EXPECT_EQ(rec.WordRecordCount(), c.count) << c.line;
        EXPECT_EQ(rec.ContractMap1().ItemCount(), 0);
        if (c.firstIndex == -2) {
            EXPECT_TRUE(rec.WordRecord(0).IsNull());
        } else {
            EXPECT_EQ(rec.WordRecord(0).WordIndex(), c.firstIndex);
        }
        if (c.count > 1) {
            EXPECT_TRUE(rec.WordRecord(1).IsNull());
        }
    }
}

// A line is refused, with nothing kept, when its records run out before the
// count, or when the record it gives could not be written back as a line.
TEST_F(TranslationRecordTest, LinesThatCannotBeReadWhollyAreRefused) {
    const std::string w = Str(Record("k", 4).ToText());
    const std::string wField = "~" + std::to_string(w.size()) + "#" + w;
    // A count of 1000 followed by 1000 one-character records is complete as input; what rules it
    // out is the length of the text it would produce.
    std::string expanding = "~0#~0#~4#1000";
    for (int i = 0; i < 1000; ++i)
        expanding += "~1#x"; // a record of defaults, far longer written out
    // The first line promises 32771 records and gives none, the second promises 2 and gives one.
    const std::string lines[] = {
        "~1#0~1#0~5#32771",
        "~0#~0#~8#contract" + kEmptyMap + kEmptyMap + "~1#2" + wField,
        expanding,
    };
    for (const std::string& line : lines) {
        CTranslationRecord rec;
        rec.FromText(line.c_str());
        EXPECT_TRUE(rec.IsNull()) << line.substr(0, 40);
        // An empty text also leaves a null handle, so the status is what marks this line as
        // refused.
        EXPECT_EQ(rec.Status(), qzstatus::kDamaged) << line.substr(0, 40);
        EXPECT_EQ(rec.WordRecordCount(), 0);
    }
    // Complete records that fit when written back read as before.
    std::string fitting = "~0#~0#~2#50";
    for (int i = 0; i < 50; ++i)
        fitting += wField;
    CTranslationRecord rec;
    rec.FromText(fitting.c_str());
    EXPECT_EQ(rec.Status(), 0);
    EXPECT_EQ(rec.WordRecordCount(), 50);
    CTranslationRecord back;
    back.FromText(rec.ToText());
    EXPECT_EQ(back.Status(), 0);
    EXPECT_EQ(back.WordRecordCount(), 50);
}

// A record shared by more handles than 16 bits count stays alive until the
// last handle lets go.
TEST_F(TranslationRecordTest, CountsBeyondSixteenBits) {
    CTranslationRecord first;
    first.SetWordRecord(0, Record("a", 0));
    {
        // Together with first there are 70001 handles. In 16 bits that count would read 4465, so
        // the body would be freed after 4465 releases, with 65536 handles still pointing to it.
        std::vector<CTranslationRecord> holders(70000, first);
        first.Release();
        holders.resize(1);
        EXPECT_EQ(Str(holders[0].WordRecord(0).TransKey()), "a");
        holders[0].SetWordRecord(1, Record("b", 1));
        EXPECT_EQ(holders[0].WordRecordCount(), 2);
    }
    EXPECT_TRUE(first.IsNull());
}

TEST_F(TranslationRecordTest, ChangingACopyLeavesTheOriginal) {
    CTranslationRecord plain;
    // The body has to exist before the copy is made, otherwise the two handles would have nothing
    // to share.
    ASSERT_TRUE(plain.MakeUnique());
    CTranslationRecord copy(plain);
    copy.SetContractMap2(Map("A.", "B."));
    EXPECT_EQ(plain.ContractMap2().ItemCount(), 0);
    EXPECT_EQ(copy.ContractMap2().ItemCount(), 2);

    CTranslationRecord rec;
    rec.SetWordRecord(0, Record("a", 0));
    rec.SetWordRecord(1, Record("b", 1));
    CTranslationRecord other;
    other = rec;
    // One entry is replaced and one appended in the copy. Entry 0 is left alone and must come
    // along when the two records part.
    other.SetWordRecord(1, Record("c", 1));
    other.SetWordRecord(2, Record("d", 2));
    EXPECT_EQ(rec.WordRecordCount(), 2);
    EXPECT_EQ(Str(rec.WordRecord(1).TransKey()), "b");
    EXPECT_EQ(Str(other.WordRecord(0).TransKey()), "a");
    EXPECT_EQ(Str(other.WordRecord(1).TransKey()), "c");
}

} // namespace
