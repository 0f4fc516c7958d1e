/*
 * Drives a dictionary journal through a clock the tests set by hand, and checks the keys under
 * which appended entries are stored. A key is the upper-case root followed by a stamp, so a fixed
 * clock makes each expected key exact. The tests append entries, compare LastKey, then open the
 * journal's files as a plain table to see what reached the disk. MakeKey is also checked alone for
 * its widths.
 */
#include "storage/DictJournal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/DictWordHandle.h"
#include "model/FileEntry.h"
#include "model/LexEntryHandle.h"
#include "storage/EntryCodec.h"
#include "storage/Table.h"
#include "storage/TableError.h"
#include "storage/tests/TestFolder.h"
#include "storage/tests/DictFileSupport.h"

namespace {

// Read by TestClock, a plain function handed to CDictJournal::SetClock; a test moves time by
// assigning here.
uint64_t g_now = 0;
uint64_t TestClock() {
    return g_now;
}

CFileEntryHandle Entry(const char* root) {
    CFileEntryHandle entry(new CFileEntry(1, 1000, 1001));
    EXPECT_TRUE(entry.AddWord(MakeDictWord(root, 1, 0, NoFormsMask(), CFeatureSet(), "s", "", "")));
    return entry;
}

class DictJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = 123456789;
        CDictJournal::SetClock(&TestClock);
    }
    void TearDown() override {
        // The clock is set on the class, not on one journal, so it is reset here for the tests
        // that follow.
        CDictJournal::SetClock(nullptr);
    }
    CStringDyn Name() const { return CStringDyn((dir_ / "USER").string().c_str()); }
    // The keys of the journal in order, and the root stored under each.
    std::vector<std::string> Stored() {
        CEntryCodec record(1000, 1001);
        // Opens the journal's three files with a record and table of its own, so the result comes
        // from the files rather than from the journal object.
        CTable table(Name() + ".CJS", Name() + ".CJD", Name() + ".CJI", &record, EmptyTableResources());
        std::vector<std::string> keys;
        for (table.First(); table.Status() == 0; table.Next()) {
            const std::string key = Str(table.CurrentKey());
            table.ReadCurrent();
            CFileEntryHandle entry;
            record.GetEntry(entry);
            keys.push_back(key + "=" + Str(entry.WordRoot(0)));
        }
        return keys;
    }
    CTestFolder folder_{"jrn"};
    const std::filesystem::path& dir_ = folder_.Path();
};

TEST_F(DictJournalTest, FirstAppendCreatesTheJournal) {
    CDictJournal journal(Name(), 1000, 1001);
    EXPECT_EQ(journal.Status(), 0);
    EXPECT_FALSE(journal.Table().IsOpen());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "USER.CJS"));
    CFileEntryHandle run = Entry("run");
    ASSERT_TRUE(journal.Append(run));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "USER.CJS"));
    EXPECT_EQ(Str(journal.LastKey()), "RUN 123456789");
    // The second append goes into the same files.
    CFileEntryHandle walk = Entry("walk");
    ASSERT_TRUE(journal.Append(walk));
    // The clock still reads 123456789, so the stamp becomes the last one plus 1, even though the
    // root differs.
    EXPECT_EQ(Str(journal.LastKey()), "WALK 123456790");
    EXPECT_EQ(Stored(), (std::vector<std::string>{"RUN 123456789=run", "WALK 123456790=walk"}));
}

TEST_F(DictJournalTest, KeysStayUniqueAndInTimeOrder) {
    {
        CDictJournal journal(Name(), 1000, 1001);
        CFileEntryHandle run = Entry("run");
        // Three appends within one second.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(journal.Append(run));
        EXPECT_EQ(Str(journal.LastKey()), "RUN 123456791");
        // A clock that goes back does not reorder the keys.
        g_now = 100;
        ASSERT_TRUE(journal.Append(run));
        EXPECT_EQ(Str(journal.LastKey()), "RUN 123456792");
    }
    // Another journal object on the same files, in the same second: the keys
    // already stored are not replaced.
    g_now = 123456790;
    CDictJournal again(Name(), 1000, 1001);
    EXPECT_TRUE(again.Table().IsOpen());
    CFileEntryHandle run = Entry("run");
    ASSERT_TRUE(again.Append(run));
    // RUN already holds the stamps 123456789 to 123456792, so from a clock at 123456790 the first
    // free one is 123456793.
    EXPECT_EQ(Str(again.LastKey()), "RUN 123456793");
    EXPECT_EQ(Stored().size(), 5u);
    // A stamp of ten places; a root of at most 29 characters.
    g_now = 9876543210;
    CFileEntryHandle longRoot = Entry("internationalisationsprozesses");
    ASSERT_TRUE(again.Append(longRoot));
    EXPECT_EQ(Str(again.LastKey()), "INTERNATIONALISATIONSPROZESSE9876543210");
}

TEST(DictJournalKey, RootAndStamp) {
    // The stamp is right-aligned in ten places: 0 gets nine blanks before it, and 4294967296, one
    // more than 32 bits hold, fills the field.
    EXPECT_EQ(Str(CDictJournal::MakeKey("DOG", 0)), "DOG         0");
    EXPECT_EQ(Str(CDictJournal::MakeKey("DOG", 4294967296ull)), "DOG4294967296");
    EXPECT_EQ(Str(CDictJournal::MakeKey(CStringDyn(std::string(35, 'A').c_str()), 7)),
              std::string(29, 'A') + "         7");
}

} // namespace
