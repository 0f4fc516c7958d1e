/*
 * Runs look-ups through a set of two file-backed dictionaries and checks that repeated questions
 * are answered from kept answers which never outlive a change. SetUp creates both files and hands
 * them to the set; the tests then edit through the raw member pointers, so the set has to notice
 * changes it was not told about. Exact and Index turn each answer into one text, with "-" for a
 * miss, so hits and misses are compared alike.
 */
#include "storage/DictionarySet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/LexEntryHandle.h"
#include "storage/DictionaryFile.h"
#include "storage/tests/DictFileSupport.h"
#include "storage/tests/IndexItems.h"
#include "storage/tests/TestFolder.h"

namespace {

// A set over two user dictionary files; the set owns them, the pointers
// stay valid.
class DictionarySetAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        first_ = AddFile("ESFIRST");
        second_ = AddFile("ESSECOND");
    }
    CDictionaryFile* AddFile(const char* name) {
        auto file = std::make_unique<CDictionaryFile>(1000, 1001, folder_.Name(name),
                                                      CDictionaryFile::ModeCreate, name);
        EXPECT_EQ(file->GetError(), 0);
        // Taken before the moves below, which leave the smart pointers empty. The base-typed
        // pointer is needed because Add takes its argument by reference and empties it on success.
        CDictionaryFile* raw = file.get();
        std::unique_ptr<CDictionaryBase> base = std::move(file);
        EXPECT_TRUE(set_.Add(base, name, CDictionarySet::KindUser));
        return raw;
    }
    std::string Exact(const char* key) {
        CLookupEntryHandle entry(1000, 1001);
        const bool found = set_.LookUpExact(key, entry);
        return found ? RootsOf(entry) : "-";
    }
    std::string Index(const char* key) {
        CTaggedTextArray items;
        return set_.QueryIndex(key, items) ? ShowIndexItems(items) : "-";
    }

    // Declared before the set, so the set and the files it owns are destroyed first, while the
    // folder object still exists.
    CTestFolder folder_{"setanswers"};
    CDictionarySet set_{1000, 1001};
    CDictionaryFile* first_ = nullptr;
    CDictionaryFile* second_ = nullptr;
};

TEST_F(DictionarySetAnswersTest, RepeatedLookUpsAreAnsweredFromRecentAnswers) {
    CFileEntryHandle run = MakeEntry({{"run", 3}});
    ASSERT_TRUE(first_->WriteEntry(run));
    const uint32_t before = set_.RecentAnswersUsed();
    EXPECT_EQ(Exact("RUN"), "run/3;");
    EXPECT_EQ(Exact("RUN"), "run/3;");
    EXPECT_EQ(Exact("WALK"), "-");
    EXPECT_EQ(Exact("WALK"), "-"); // a miss is kept too
    EXPECT_FALSE(set_.Contains("WALK"));
    EXPECT_FALSE(set_.Contains("WALK"));
    // The three are the second RUN, the second WALK and the second Contains. The first Contains
    // does not count although WALK had already missed: each kind of look-up keeps its own answers.
    EXPECT_EQ(set_.RecentAnswersUsed() - before, 3u);

    // A kept answer is the set's own: changing what it handed out changes
    // nothing of the next answer.
    CLookupEntryHandle entry(1000, 1001);
    ASSERT_TRUE(set_.LookUpExact("RUN", entry));
    entry.SetWordPofS(0, 9);
    EXPECT_EQ(Exact("RUN"), "run/3;");
}

// An edit through a member dictionary is seen by the next look-up through
// the set, whichever look-up kept an answer before.
TEST_F(DictionarySetAnswersTest, AnEditOfAMemberIsSeenByTheNextLookUp) {
    CFileEntryHandle run = MakeEntry({{"run", 3}});
    ASSERT_TRUE(first_->WriteEntry(run));
    // One hit and three misses of different kinds are put in place first, so that the edits below
    // have old answers to outdate.
    EXPECT_EQ(Exact("RUN"), "run/3;");
    EXPECT_EQ(Exact("WALK"), "-");
    EXPECT_EQ(Index("RAN"), "-");
    EXPECT_FALSE(set_.Contains("WALK"));

    CEntryRecordSet walk = MakeRecords({{"walk", 3}});
    CTaggedTextPairArray forms = MakeForms({{"RAN", "run"}});
    ASSERT_EQ(second_->AddEntryRecords(0, "walk", &walk, &forms), 0);
    EXPECT_EQ(Exact("WALK"), "walk/3;");
    EXPECT_TRUE(set_.Contains("WALK"));
    EXPECT_EQ(Index("RAN"), "run/1/1/1;");

    CFileEntryHandle changed = MakeEntry({{"run", 1}});
    ASSERT_TRUE(first_->WriteEntry(changed));
    EXPECT_EQ(Exact("RUN"), "run/1;");
    ASSERT_TRUE(first_->DeleteEntry("RUN"));
    EXPECT_EQ(Exact("RUN"), "-");

    // Through the set's own editor operations as well.
    CEntryRecordSet again = MakeRecords({{"run", 5}});
    // Position 1 is the second file, so the new reading comes from another member than the deleted
    // one.
    ASSERT_EQ(set_.AddEntryRecords(1, "run", &again, nullptr), 0);
    EXPECT_EQ(Exact("RUN"), "run/5;");
}

TEST_F(DictionarySetAnswersTest, AnswersAreForgottenWhenTheMembersTakingPartChange) {
    CFileEntryHandle first = MakeEntry({{"run", 3}});
    CFileEntryHandle second = MakeEntry({{"run", 1}});
    ASSERT_TRUE(first_->WriteEntry(first));
    ASSERT_TRUE(second_->WriteEntry(second));
    EXPECT_EQ(Exact("RUN"), "run/3;run/1;");
    second_->SetEnabled(false);
    EXPECT_EQ(Exact("RUN"), "run/3;");
    CIntPairArray order;
    // A row flag of 1 is enough for the second member to answer, although it was disabled directly
    // just before.
    order.Add(TIntPair{1, 1});
    order.Add(TIntPair{0, 1});
    ASSERT_TRUE(set_.SetOrder(order));
    EXPECT_EQ(Exact("RUN"), "run/1;run/3;");
    // Back to the first order, and the answer follows again.
    second_->SetEnabled(true);
    order = CIntPairArray();
    order.Add(TIntPair{0, 1});
    order.Add(TIntPair{1, 1});
    ASSERT_TRUE(set_.SetOrder(order));
    EXPECT_EQ(Exact("RUN"), "run/3;run/1;");
    // Asked twice without a change between, so an answer is in use when the next SetOrder must
    // outdate it.
    EXPECT_EQ(Exact("RUN"), "run/3;run/1;");
    order = CIntPairArray();
    order.Add(TIntPair{1, 1});
    order.Add(TIntPair{0, 1});
    ASSERT_TRUE(set_.SetOrder(order));
    EXPECT_EQ(Exact("RUN"), "run/1;run/3;");
}

} // namespace
