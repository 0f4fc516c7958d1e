/*
 * Checks a combined dictionary laid over a general and a customisation dictionary: which member
 * answers a look-up, how an edit copies a general entry into the customisation, and how keys,
 * index items, filters and errors of the two are merged. The fixture creates both members as files
 * in a test folder; a test fills them first and then lays the combined dictionary over them. In
 * the look-up tests a headword held by both members has a different part of speech in each, so
 * "run/1;" or "run/3;" tells which one supplied it. Memory dictionaries stand in where a test
 * needs a failing member or one without a cursor.
 */
#include "storage/CombinedDictionary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/FileEntry.h"
#include "storage/DictionaryFile.h"
#include "storage/TableError.h"
#include "storage/tests/DictFileSupport.h"
#include "storage/tests/IndexItems.h"
#include "storage/tests/MemoryDictionary.h"
#include "storage/tests/TestFolder.h"

namespace {

// A customisation dictionary that notes the records each copy-on-write
// edit receives.
class CNotingDictionary : public CDictionaryFile {
public:
    using CDictionaryFile::CDictionaryFile;
    // The set is noted before the base class runs, so the note shows exactly what the combined
    // dictionary handed over, whatever the file then does with it.
    int16_t ReplaceEntryRecords(int16_t index, const CStringDyn& word,
                                const CEntryRecordSet* records, CTaggedTextPairArray* newForms,
                                CTaggedTextPairArray* oldForms) override {
        received.push_back(RootsOf(*records));
        return CDictionaryFile::ReplaceEntryRecords(index, word, records, newForms, oldForms);
    }
    // One RootsOf text per call, in call order; its size therefore also tells how often the
    // customisation was written this way.
    std::vector<std::string> received;
};

// The fixture owns both members and lends them to the combined dictionary as plain pointers. A
// combined dictionary is a local of its test, so it is gone before the members are destroyed.
class CombinedDictionaryTest : public ::testing::Test {
protected:
    // Both members get the same language pair, 1000 and 1001. A failed assertion here keeps the
    // test body from running on a dictionary that did not open.
    void SetUp() override {
        general_ = std::make_unique<CDictionaryFile>(1000, 1001, folder_.Name("ESGEN"),
                                                     CDictionaryFile::ModeCreate, "General");
        custom_ = std::make_unique<CNotingDictionary>(1000, 1001, folder_.Name("ESCUSTOM"),
                                                      CDictionaryFile::ModeCustom, "Customization");
        ASSERT_EQ(general_->GetError(), 0);
        ASSERT_EQ(custom_->GetError(), 0);
    }
    // Writes one entry that holds all the given readings, so readings that belong under one key
    // must go into a single call. A failed write ends only this helper, not the test that called
    // it.
    static void Put(CDictionaryBase& dictionary, std::initializer_list<TReadingSpec> readings) {
        CFileEntryHandle entry = MakeEntry(readings);
        ASSERT_TRUE(dictionary.WriteEntry(entry)) << dictionary.GetError();
    }
    std::unique_ptr<CCombinedDictionary> Combined() {
        return std::make_unique<CCombinedDictionary>(general_.get(), custom_.get());
    }
    // A fresh entry without readings, so that whatever RootsOf shows afterwards was put there by
    // the look-up.
    static CFileEntryHandle Empty() { return CFileEntryHandle(new CFileEntry(1, 1000, 1001)); }

    // Declared before the dictionaries and so destroyed after them: their files are closed by the
    // time the folder object goes.
    CTestFolder folder_{"combined"};
    std::unique_ptr<CDictionaryFile> general_;
    std::unique_ptr<CNotingDictionary> custom_;
};

TEST_F(CombinedDictionaryTest, LooksUpTheCustomisationFirst) {
    Put(*general_, {{"apple"}});
    Put(*general_, {{"cherry"}});
    // The same headword goes into both members, as run/3 here and run/1 in the customisation; the
    // number in the answer shows which one won.
    Put(*general_, {{"run", 3}});
    Put(*custom_, {{"banana"}});
    Put(*custom_, {{"run", 1}});
    auto combined = Combined();
    EXPECT_EQ(combined->SourceLanguage(), 1000);

    // An inexact look-up takes the greater of the two members' nearest keys at or before the word.
    // For BANANAS the general dictionary offers APPLE and the customisation BANANA, so BANANA
    // wins; for CHERRYSTONE the general CHERRY beats BANANA. AARDVARK sorts before every key, and
    // then the smallest key of both, APPLE, is the answer.
    struct Case {
        bool exact;
        const char* word;
        const char* found; // "-" when nothing
        int32_t source;
    } cases[] = {
        {true, "RUN", "run/1;", CCombinedDictionary::SourceCustom},
        {true, "APPLE", "apple/1;", CCombinedDictionary::SourceGeneral},
        {true, "BANANA", "banana/1;", CCombinedDictionary::SourceCustom},
        {true, "PEAR", "-", CCombinedDictionary::SourceNone},
        {false, "RUN", "run/1;", CCombinedDictionary::SourceCustom},
        // The customisation key lies between the word and the general key.
        {false, "BANANAS", "banana/1;", CCombinedDictionary::SourceCustom},
        {false, "CHERRY", "cherry/1;", CCombinedDictionary::SourceGeneral},
        {false, "CHERRYSTONE", "cherry/1;", CCombinedDictionary::SourceGeneral},
        // CHERRIES sorts before CHERRY: the nearest keys are APPLE and BANANA.
        {false, "CHERRIES", "banana/1;", CCombinedDictionary::SourceCustom},
        {false, "AARDVARK", "apple/1;", CCombinedDictionary::SourceGeneral},
    };
    for (const Case& c : cases) {
        CFileEntryHandle entry = Empty();
        const bool found = c.exact ? combined->LookUpExact(c.word, entry)
                                   : combined->LookUp(c.word, entry);
        EXPECT_EQ(found ? RootsOf(entry) : "-", c.found) << c.word;
        // The source is set anew by each look-up: the miss on PEAR must give SourceNone, not the
        // source of BANANA before it. A miss is no error either, as the next check shows.
        EXPECT_EQ(combined->LastSource(), c.source) << c.word;
        EXPECT_EQ(combined->GetError(), 0) << c.word;
    }
    EXPECT_TRUE(combined->Contains("BANANA"));
    EXPECT_TRUE(combined->Contains("APPLE"));
    EXPECT_FALSE(combined->Contains("PEAR"));
}

// Length decides before the member does. For NEW YORK CITY the general match of 8 characters beats
// the customisation's NEW with 3; for NEW JERSEY both members match 3 characters, and the 5 in
// NEW/5 shows that the customisation's reading was taken.
TEST_F(CombinedDictionaryTest, LongestMatchTiesGoToTheCustomisation) {
    Put(*general_, {{"NEW YORK"}});
    Put(*general_, {{"NEW"}});
    Put(*custom_, {{"NEW", 5}});
    auto combined = Combined();
    struct Case {
        const char* text;
        const char* found;
        int length;
        int32_t source;
    } cases[] = {
        {"NEW YORK CITY", "NEW YORK/1;", 8, CCombinedDictionary::SourceGeneral},
        {"NEW JERSEY", "NEW/5;", 3, CCombinedDictionary::SourceCustom},
        {"OLD", "-", 77, CCombinedDictionary::SourceNone},
    };
    for (const Case& c : cases) {
        CFileEntryHandle entry = Empty();
        // An arbitrary start value that no match here produces. OLD must leave it at 77, which
        // shows that a miss does not touch the caller's length.
        uint8_t length = 77;
        const bool found = combined->LookUpLongest(c.text, length, entry);
        EXPECT_EQ(found ? RootsOf(entry) : "-", c.found) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
        EXPECT_EQ(combined->LastSource(), c.source) << c.text;
    }
}

// The origin of a headword travels in the number field of the record set. For a headword in both
// members the records are the customisation's alone: both/1 appears and the general both/3 does
// not.
TEST_F(CombinedDictionaryTest, EditorRecordsTellWhereTheyComeFrom) {
    Put(*general_, {{"both", 3}});
    Put(*general_, {{"general", 3}});
    Put(*custom_, {{"both", 1}});
    Put(*custom_, {{"custom", 1}});
    auto combined = Combined();
    struct Case {
        const char* word;
        const char* records;
        int32_t origin;
    } cases[] = {
        {"both", "both/1;", CCombinedDictionary::OriginBoth},
        {"general", "general/3;", CCombinedDictionary::OriginGeneralOnly},
        {"custom", "custom/1;", CCombinedDictionary::OriginCustomOnly},
        {"none", "", CCombinedDictionary::OriginNone},
    };
    for (const Case& c : cases) {
        const CEntryRecordSet set = combined->GetEntryRecords(0, c.word);
        EXPECT_EQ(RootsOf(set), c.records) << c.word;
        EXPECT_EQ(set.number, c.origin) << c.word;
        // The set carries its source and target numbers even for "none", where it has no records.
        EXPECT_EQ(set.source, 9);
        EXPECT_EQ(set.target, 10);
    }
    EXPECT_TRUE(combined->HasHeadword(0, "custom"));
    EXPECT_FALSE(combined->HasHeadword(0, "none"));
}

// Reading a general headword for editing leaves a placeholder record in the
// customisation dictionary to hold the editor's lock; it hides nothing of
// the general entry and goes when the headword is released.
TEST_F(CombinedDictionaryTest, ThePlaceholderOfAnEditedGeneralHeadwordHidesNothing) {
    Put(*general_, {{"walk", 3}});
    auto combined = Combined();
    // Unlike GetEntryRecords, which the test above uses, this read is meant for editing and writes
    // to the customisation. The origin must still be that of the general headword, not OriginBoth.
    const CEntryRecordSet read = combined->ReadEntryRecords(0, "walk");
    EXPECT_EQ(RootsOf(read), "walk/3;");
    EXPECT_EQ(read.number, CCombinedDictionary::OriginGeneralOnly);
    EXPECT_TRUE(custom_->Contains("WALK"));

    CFileEntryHandle entry = Empty();
    // The key WALK is now in both members, and the customisation is asked first. The look-up has
    // to pass over the placeholder and go on to the general entry; the inexact look-up below must
    // do the same.
    ASSERT_TRUE(combined->LookUpExact("WALK", entry));
    EXPECT_EQ(RootsOf(entry), "walk/3;");
    EXPECT_EQ(combined->LastSource(), CCombinedDictionary::SourceGeneral);
    ASSERT_TRUE(combined->LookUp("WALK", entry));
    EXPECT_EQ(RootsOf(entry), "walk/3;");

    // Releasing without having changed anything takes the placeholder away again, so a cancelled
    // edit leaves no trace in the customisation.
    EXPECT_EQ(combined->ReleaseHeadword(0, "walk"), 0);
    EXPECT_FALSE(custom_->Contains("WALK"));
    EXPECT_EQ(combined->GetEntryRecords(0, "walk").number, CCombinedDictionary::OriginGeneralOnly);
}

// The first change of a headword that only the general dictionary holds
// copies the general entry's other readings into the customisation.
TEST_F(CombinedDictionaryTest, CopyOnWriteCompletesTheCustomisedEntry) {
    // Three readings under the one key APPLE, differing in capitals and accent. An edit of the
    // headword "apple" concerns the second one only, and the other two must survive it.
    Put(*general_, {{"Apple", 1}, {"apple", 3}, {"appl\xE9", 4}});
    auto combined = Combined();
    (void)combined->ReadEntryRecords(0, "apple");
    CEntryRecordSet mine = MakeRecords({{"apple", 7}});
    ASSERT_EQ(combined->ReplaceEntryRecords(0, "apple", &mine, nullptr, nullptr), 0);
    ASSERT_EQ(custom_->received.size(), 1u);
    // Had only the edited record been written, the new customised entry would hide Apple/1 and
    // appl\xE9/4 of the general dictionary, because an exact look-up stops at the customisation.
    // So the set is completed first: apple/3 is replaced by apple/7 and its two neighbours are
    // copied.
    EXPECT_EQ(custom_->received[0], "Apple/1;apple/7;appl\xE9/4;");

    CFileEntryHandle entry = Empty();
    ASSERT_TRUE(combined->LookUpExact("APPLE", entry));
    EXPECT_EQ(combined->LastSource(), CCombinedDictionary::SourceCustom);
    // The stored entry has its own order of readings, with the capitalised one last, so this text
    // differs from the set that was handed over above.
    EXPECT_EQ(RootsOf(entry), "apple/7;appl\xE9/4;Apple/1;");
    EXPECT_EQ(combined->GetEntryRecords(0, "apple").number, CCombinedDictionary::OriginBoth);
    // The general dictionary keeps apple/3; the edit went into the customisation alone.
    EXPECT_EQ(Stored(*general_, "APPLE"), "apple/3;appl\xE9/4;Apple/1;");

    // A second change works on the customised entry alone.
    CEntryRecordSet again = MakeRecords({{"apple", 8}});
    ASSERT_EQ(combined->ChangeEntryRecords(0, "apple", &again, nullptr, nullptr), 0);
    ASSERT_TRUE(combined->LookUpExact("APPLE", entry));
    EXPECT_EQ(RootsOf(entry), "apple/8;appl\xE9/4;Apple/1;");
    // ChangeEntryRecords gave the lock up: there is none left to release.
    EXPECT_EQ(combined->ReleaseHeadword(0, "apple"), TBL_DATA_WASNT_LOCKED);
    // The key stays although the lock is gone: it now holds a real entry and no longer a
    // placeholder.
    EXPECT_TRUE(custom_->Contains("APPLE"));
}

// Members whose abbreviations are longer than one text can hold give the
// combined dictionary every one of them.
TEST_F(CombinedDictionaryTest, AbbreviationsBeyondOneTextsLength) {
    // 8 characters each with the separator: one member's words alone are
    // longer than one text can hold.
    constexpr int kPerMember = 9000;
    // Each word has 7 characters, so with the separators one member's words come to 9000 * 8 =
    // 72000 characters. The letters G and C keep the two lists apart, and the merged count must be
    // exactly twice 9000.
    for (int i = 0; i < kPerMember; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "G%05d.", i);
        general_->Abbreviations().Add(text);
        std::snprintf(text, sizeof text, "C%05d.", i);
        custom_->Abbreviations().Add(text);
    }
    auto combined = Combined();
    EXPECT_EQ(combined->Abbreviations().Words().GetCount(), 2u * kPerMember);
    // The first and the last word of each member: a merged list cut short at either end would lose
    // one of them.
    for (const char* word : {"G00000.", "G08999.", "C00000.", "C08999."})
        EXPECT_TRUE(combined->Abbreviations().Contains(word)) << word;
}

TEST_F(CombinedDictionaryTest, IndexItemsAbbreviationsAndDescriptionMerge) {
    CEntryRecordSet run = MakeRecords({{"run", 3}});
    // Both members list "run" under RAN, with code 1 here and code 9 in the customisation. The
    // merged answer has run/9/1/1 alone, so a different code does not make the general item a
    // separate one; rank, which the customisation lacks, is added at the end.
    CTaggedTextPairArray generalForms = MakeForms({{"RAN", "run", 1, 1, 1}, {"RAN", "rank", 2, 2, 1}});
    ASSERT_EQ(general_->AddEntryRecords(0, "run", &run, &generalForms), 0);
    CEntryRecordSet etc = MakeRecords({{"etc.", 5}});
    ASSERT_EQ(general_->AddEntryRecords(0, "etc.", &etc, nullptr), 0);
    CTaggedTextPairArray customForms = MakeForms({{"RAN", "run", 9, 1, 1}, {"RAN", "ranch", 3, 3, 1}});
    ASSERT_EQ(custom_->AddEntryRecords(0, "run", &run, &customForms), 0);

    auto combined = Combined();
    CTaggedTextArray items;
    ASSERT_TRUE(combined->QueryIndex("RAN", items));
    // The general items that the customisation does not list already.
    EXPECT_EQ(ShowIndexItems(items), "run/9/1/1;ranch/3/3/1;rank/2/2/1;");
    EXPECT_TRUE(combined->HasIndex());

    EXPECT_TRUE(combined->Abbreviations().Contains("ETC."));
    // An abbreviation added through the combined dictionary must show at once and vanish with its
    // record, while ETC., which comes from the general member, is not affected by the deletion.
    CEntryRecordSet eg = MakeRecords({{"e.g.", 5}});
    ASSERT_EQ(combined->AddEntryRecords(0, "e.g.", &eg, nullptr), 0);
    EXPECT_TRUE(combined->Abbreviations().Contains("E.G."));
    ASSERT_EQ(combined->DeleteEntryRecord(0, "e.g.", nullptr), 0);
    EXPECT_FALSE(combined->Abbreviations().Contains("E.G."));
    EXPECT_TRUE(combined->Abbreviations().Contains("ETC."));

    CDictInfoArray infos;
    ASSERT_TRUE(combined->CollectInfo(infos));
    // The two members are described as one dictionary: one item, not two.
    ASSERT_EQ(infos.GetCount(), 1u);
    EXPECT_EQ(Str(infos.GetAt(0).text1), "GEN");
    EXPECT_EQ(infos.GetAt(0).byte2, 1);
    EXPECT_TRUE(combined->IsWritable());
}

// The merged keys are ANT, BEE and CAT. BEE is in both members and must be visited once: stepping
// on from bee gives cat, and stepping back from it gives ant. Past either end the answer is an
// empty text.
TEST_F(CombinedDictionaryTest, BrowsingMergesBothKeySequences) {
    Put(*general_, {{"ant"}});
    Put(*general_, {{"bee"}});
    Put(*custom_, {{"bee", 3}});
    Put(*custom_, {{"cat"}});
    auto combined = Combined();
    struct Case {
        bool next;
        const char* word;
        const char* answer;
    } headwords[] = {
        {true, "ant", "bee"}, {true, "bee", "cat"}, {true, "cat", ""},
        {false, "cat", "bee"}, {false, "bee", "ant"}, {false, "ant", ""},
    };
    for (const Case& c : headwords) {
        EXPECT_EQ(Str(c.next ? combined->NextHeadword(c.word) : combined->PreviousHeadword(c.word)),
                  c.answer)
            << c.next << c.word;
        EXPECT_EQ(Str(c.next ? combined->NextHeadwordIn(0, c.word)
                             : combined->PreviousHeadwordIn(0, c.word)),
                  c.answer);
    }
    // Starts at a value that is neither 0 nor 1, so the check below proves that the call has set
    // it.
    uint8_t inMain = 9;
    EXPECT_EQ(Str(combined->NextKey("ANT", inMain)), "BEE");
    EXPECT_EQ(inMain, 1);
    EXPECT_EQ(Str(combined->PreviousKey("CAT", inMain)), "BEE");
    EXPECT_EQ(Str(combined->SeekKey("BEE", inMain)), "BEE");
    // SeekKey falls back to the nearest key before the one asked for, BEE for BZ, whereas FindKey
    // below accepts an exact key only: COW fails although CAT lies before it.
    EXPECT_EQ(Str(combined->SeekKey("BZ", inMain)), "BEE");
    EXPECT_TRUE(combined->FindKey("CAT", inMain));
    EXPECT_FALSE(combined->FindKey("COW", inMain));
    // Stepping goes through the general dictionary.
    CFileEntryHandle entry = MakeEntry({{"ant"}});
    ASSERT_TRUE(combined->StepEntry(1, 0, entry));
    EXPECT_EQ(RootsOf(entry), "bee/1;");
    // The general dictionary ends at BEE, so there is no step to the customisation's CAT. Running
    // off the end leaves no error here.
    EXPECT_FALSE(combined->StepEntry(1, 0, entry));
    EXPECT_EQ(combined->GetError(), 0);
}

// EntryOrigin gives 0 for an entry of the general dictionary alone, 1 for one of the customisation
// alone and 2 for one in both, which is delivered once and with the customised reading.
TEST_F(CombinedDictionaryTest, FilterDeliversTheMergedEntriesWithTheirOrigin) {
    Put(*general_, {{"a"}});
    Put(*general_, {{"b", 3}});
    Put(*custom_, {{"b", 1}});
    Put(*custom_, {{"c"}});
    auto combined = Combined();
    std::unique_ptr<CEntryFilter> filter = combined->CreateFilter();
    ASSERT_NE(filter, nullptr);

    CFileEntryHandle entry = Empty();
    ASSERT_TRUE(filter->Seek(entry, "A"));
    EXPECT_EQ(RootsOf(entry), "a/1;");
    EXPECT_EQ(filter->EntryOrigin(), 0);
    ASSERT_TRUE(filter->Next(entry));
    EXPECT_EQ(RootsOf(entry), "b/1;");
    EXPECT_EQ(filter->EntryOrigin(), 2); // overrides the general entry
    ASSERT_TRUE(filter->Next(entry));
    EXPECT_EQ(RootsOf(entry), "c/1;");
    EXPECT_EQ(filter->EntryOrigin(), 1);
    EXPECT_FALSE(filter->Next(entry));

    // Seek repositions a filter that has run off its end; going back from C must cross the shared
    // entry b once as well.
    ASSERT_TRUE(filter->Seek(entry, "C"));
    ASSERT_TRUE(filter->Previous(entry));
    EXPECT_EQ(RootsOf(entry), "b/1;");
    ASSERT_TRUE(filter->Previous(entry));
    EXPECT_EQ(RootsOf(entry), "a/1;");
    EXPECT_FALSE(filter->Previous(entry));

    // Matches are the entries of the customisation dictionary.
    ASSERT_TRUE(filter->Seek(entry, "A"));
    // Starting from a, the first match is b: the entry a exists only in the general dictionary and
    // is passed over. Running out of matches is not an error, so the status stays 0.
    ASSERT_TRUE(filter->NextMatch(entry));
    EXPECT_EQ(RootsOf(entry), "b/1;");
    ASSERT_TRUE(filter->NextMatch(entry));
    EXPECT_EQ(RootsOf(entry), "c/1;");
    EXPECT_FALSE(filter->NextMatch(entry));
    EXPECT_EQ(filter->Status(), 0);

    // A member without a cursor leaves the filter without one.
    CMemoryDictionary memory;
    CCombinedDictionary partial(&memory, custom_.get());
    EXPECT_EQ(partial.CreateFilter(), nullptr);
    // Built directly, past the check in CreateFilter, the filter reports status 1 and delivers
    // nothing.
    CCombinedFilter orphan(&partial);
    EXPECT_EQ(orphan.Status(), 1);
    EXPECT_FALSE(orphan.Next(entry));
}

// Memory dictionaries are used because they can be told to fail. The general member does hold ANT,
// but a failing customisation must fail the whole look-up: falling back to the general entry could
// hide a customised one.
TEST_F(CombinedDictionaryTest, MemberErrorsAreTheCombinedDictionarysErrors) {
    CMemoryDictionary general;
    general.Put({"ant"});
    CMemoryDictionary custom;
    CCombinedDictionary combined(&general, &custom);
    custom.FailNextLookUp(TBL_READ_ERROR);
    CFileEntryHandle entry = Empty();
    EXPECT_FALSE(combined.LookUp("ANT", entry));
    EXPECT_TRUE(combined.HasError());
    EXPECT_EQ(combined.GetError(), TBL_READ_ERROR);
    // GetError leaves the error in place, while TakeError returns it and clears it. The injected
    // failure applies to one look-up, so the repeated one succeeds.
    EXPECT_EQ(combined.TakeError(), TBL_READ_ERROR);
    EXPECT_FALSE(combined.HasError());
    ASSERT_TRUE(combined.LookUp("ANT", entry));
    EXPECT_EQ(combined.LastSource(), CCombinedDictionary::SourceGeneral);

    // The general dictionary's end of table is moved into the combined one.
    EXPECT_FALSE(combined.StepEntry(1, 0, entry));
    EXPECT_EQ(combined.TakeError(), TBL_ENDOFTABLE);
}

} // namespace
