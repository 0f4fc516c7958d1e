/*
 * Checks what CDictionaryBase and CEntryFilter do by themselves, with no dictionary file involved.
 * CBareDictionary fills the pure operations with stubs that find nothing, so its other answers
 * come from the base class. CMemoryDictionary supplies real entries for the defaults that build on
 * a lookup, and CMemoryFilter turns its LookUp and StepEntry into a cursor. Readings are compared
 * as text such as run@4;, where the number is the mark that TagReadings sets.
 */
#include "storage/DictionaryBase.h"

#include <gtest/gtest.h>

#include "model/LexEntryHandle.h"
#include "storage/tests/MemoryDictionary.h"

namespace {

// A dictionary that overrides only the operations without a default.
class CBareDictionary : public CDictionaryBase {
public:
    CBareDictionary() : CDictionaryBase(1003, 1000) {}
    bool LookUp(const CStringDyn&, CLexEntryHandle&) override { return false; }
    bool LookUpLongest(const CStringDyn&, uint8_t&, CLexEntryHandle&) override { return false; }
    bool Contains(const CStringDyn&) override { return false; }
    bool StepEntry(int16_t, uint8_t, CLexEntryHandle&) override { return false; }
};

TEST(DictionaryBase, DefaultsOfADictionaryThatOverridesOnlyThePureOperations) {
    CBareDictionary d;
    CTaggedTextArray items;
    CPlainEntryHandle entry;
    CDictInfoArray infos;
    CEntryRecordSet records(9, 10);
    uint8_t inMain = 7;
    EXPECT_FALSE(d.QueryIndex("A", items));
    EXPECT_FALSE(d.HasIndex());
    EXPECT_FALSE(d.WriteEntry(entry));
    EXPECT_FALSE(d.DeleteEntry("A"));
    EXPECT_TRUE(d.SetOrder(CIntPairArray()));
    EXPECT_EQ(d.DictionaryCount(), 0);
    EXPECT_EQ(d.FindDictionary("NAME"), -1);
    EXPECT_TRUE(d.DictionaryName(0).IsEmpty());
    EXPECT_EQ(d.MainDictionary(), nullptr);
    EXPECT_EQ(d.CustomDictionary(), nullptr);
    EXPECT_EQ(d.CreateFilter(), nullptr);
    // The addresses are compared because the default hands out the shared word set itself, not a
    // copy with equal content.
    EXPECT_EQ(&d.Abbreviations(), &CWordSet::Global());
    EXPECT_TRUE(d.IsWritable());
    EXPECT_TRUE(d.CanCustomize());
    EXPECT_TRUE(d.IsEnabled());
    EXPECT_FALSE(d.IsShared());
    EXPECT_FALSE(d.CollectInfo(infos));
    EXPECT_EQ(infos.GetCount(), 0u);
    EXPECT_EQ(d.GetInfo().source, 0);
    EXPECT_FALSE(d.HasHeadword(0, "A"));
    EXPECT_FALSE(d.FindKey("A", inMain));
    EXPECT_TRUE(d.SeekKey("A", inMain).IsEmpty());
    EXPECT_TRUE(d.NextHeadword("A").IsEmpty());
    EXPECT_EQ(d.ReleaseHeadword(0, "A"), 0);
    EXPECT_EQ(d.EntryCount(), 0);
    // The count comes back as its low 16 bits: 0x12345 loses the leading 1 and is read as 0x2345.
    d.SetEntryCount(0x12345);
    EXPECT_EQ(d.EntryCount(), 0x2345);
}

TEST(DictionaryBase, EditsOfADictionaryThatCannotBeEditedAreRefused) {
    CBareDictionary d;
    // Records and forms are real objects here, so the refusals below cannot be put down to a
    // missing argument.
    CEntryRecordSet records(9, 10);
    CTaggedTextPairArray forms;
    // Reporting success here would let the editor believe a change was saved.
    EXPECT_EQ(d.AddEntryRecords(0, "A", &records, &forms), DICT_NOT_SUPPORTED);
    EXPECT_EQ(d.ReplaceEntryRecords(0, "A", &records, &forms, &forms), DICT_NOT_SUPPORTED);
    EXPECT_EQ(d.ChangeEntryRecords(0, "A", &records, &forms, &forms), DICT_NOT_SUPPORTED);
    EXPECT_EQ(d.DeleteEntryRecord(0, "A", &forms), DICT_NOT_SUPPORTED);
}

TEST(DictionaryBase, ErrorIsKeptUntilTaken) {
    CBareDictionary d;
    EXPECT_FALSE(d.HasError());
    // SetError answers the code it stores, so a caller can record and return a failure in one
    // statement. GetError leaves the code in place while TakeError clears it, which is why the
    // second TakeError gives 0.
    EXPECT_EQ(d.SetError(27), 27);
    EXPECT_TRUE(d.HasError());
    EXPECT_EQ(d.GetError(), 27);
    EXPECT_EQ(d.TakeError(), 27);
    EXPECT_FALSE(d.HasError());
    EXPECT_EQ(d.TakeError(), 0);
}

TEST(DictionaryBase, DefaultLookUpExactWantsTheExactFoldedRoot) {
    CMemoryDictionary d(1003, 1000);
    // This root and the next both fold to the key COTE, so one search has to return two readings.
    d.Put({"c\xF4te"});
    d.Put({"cote"});
    d.Put({"maison"});
    struct Case {
        const char* word;
        bool found;
        const char* readings;
    } cases[] = {
        {"COTE", true, "c\xF4te@-1;cote@-1;"},
        {"MAISON", true, "maison@-1;"},
        {"MAISONS", false, ""}, // no record of that key
        {"cote", false, ""},    // keys arrive folded
    };
    for (const Case& c : cases) {
        // A new entry for each word keeps the readings of one case from showing up in the next.
        CLookupEntryHandle entry(1003, 1000);
        EXPECT_EQ(d.LookUpExact(c.word, entry), c.found) << c.word;
        EXPECT_EQ(Text(entry.KeyText()), c.word) << c.word; // the key is set before the search
        if (c.found) {
            EXPECT_EQ(Readings(entry), c.readings) << c.word;
        }
    }
}

TEST(DictionaryBase, TagReadingsMarksEveryReading) {
    CMemoryDictionary d;
    d.Put({"run", 3});
    d.Put({"run", 1});
    CLookupEntryHandle empty(1000, 1001);
    // The result is the number of readings marked, so an entry that was never filled gives 0.
    EXPECT_EQ(CDictionaryBase::TagReadings(empty, 4), 0);
    CLookupEntryHandle entry(1000, 1001);
    ASSERT_TRUE(d.LookUp("RUN", entry));
    EXPECT_EQ(CDictionaryBase::TagReadings(entry, 4), 2);
    EXPECT_EQ(Readings(entry), "run@4;run@4;");
}

// A cursor over the in-memory dictionary: Seek reads the entry at the
// greatest key not above the word.
class CMemoryFilter : public CEntryFilter {
public:
    // Only a reference is kept, so the dictionary has to outlive the filter.
    explicit CMemoryFilter(CMemoryDictionary& d) : m_d(d) {}
    bool Seek(CLexEntryHandle& entry, const CStringDyn& word) override {
        // LookUp may settle for a neighbour, so true here does not prove that the word exists;
        // FindExact has to check the key as well.
        return m_d.LookUp(word, entry);
    }
    bool Next(CLexEntryHandle& entry) override { return m_d.StepEntry(1, 0, entry); }
    bool Previous(CLexEntryHandle& entry) override { return m_d.StepEntry(-1, 0, entry); }
    bool ReadCurrent(CLexEntryHandle&) override { return false; }

private:
    CMemoryDictionary& m_d;
};

TEST(EntryFilter, FindExactKeepsOnlyTheExactKey) {
    CMemoryDictionary d(1003, 1000);
    d.Put({"\xE9t\xE9"});
    d.Put({"zoo"});
    CMemoryFilter filter(d);
    struct Case {
        const char* word;
        bool found;
    } cases[] = {{"ETE", true}, {"ETA", false}, {"ete", false}, {"\xC9T\xC9", false}};
    for (const Case& c : cases) {
        CLookupEntryHandle entry(1003, 1000);
        EXPECT_EQ(filter.FindExact(entry, c.word), c.found) << c.word;
        // A miss must leave no reading behind, even where Seek has loaded a neighbour into the
        // entry.
        EXPECT_EQ(entry.WordCount(), c.found ? 1 : 0) << c.word;
    }
    CLookupEntryHandle entry(1003, 1000);
    ASSERT_TRUE(filter.FindExact(entry, "ETE"));
    // The default NextMatch and PreviousMatch move on to the neighbour although its key differs:
    // from ETE to zoo, then back.
    EXPECT_TRUE(filter.NextMatch(entry));
    EXPECT_EQ(Text(entry.HeadText()), "zoo");
    EXPECT_TRUE(filter.PreviousMatch(entry));
    // ReadLocked succeeds here although this filter's ReadCurrent answers false, so the default
    // does not depend on that result.
    EXPECT_TRUE(filter.ReadLocked(entry));
    EXPECT_EQ(filter.EntryOrigin(), 0);
    EXPECT_EQ(filter.Status(), 0);
}

} // namespace
