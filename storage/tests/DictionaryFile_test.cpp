/*
 * Exercises CDictionaryFile on real files: opening modes, exact, nearest and longest lookups, the
 * cache of frequent headwords, stepping, key browsing, the filter and the self-description.
 * Entries are written under their folded key, so run and Run share the record RUN, and lookups are
 * asked with that key. Tests usually build a dictionary with Holding or Make, query it and compare
 * roots as text such as run/3;, the number being the part of speech. GetError is checked after
 * misses too, because finding nothing must not count as a failure.
 */
#include "storage/DictionaryFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "model/FileEntry.h"
#include "storage/DictIndexFileSet.h"
#include "storage/EntryRecordFormat.h"
#include "storage/Table.h"
#include "storage/TableError.h"
#include "storage/tests/DictFileSupport.h"
#include "storage/tests/TestFolder.h"

namespace {

// Gives each test a folder of its own with a subfolder "base" that plays the program folder, the
// second place where a dictionary is looked for.
class DictionaryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(folder_.Path() / "base");
        // The program folder is set outside the fixture's own members, so TearDown has to clear it
        // again or later tests would still search this test's folder. It is passed with a closing
        // slash.
        InitFileSystem(CStringDyn(((folder_.Path() / "base").string() + "/").c_str()));
    }
    void TearDown() override { InitFileSystem(CStringDyn()); }

    CStringDyn PathOf(const std::string& name) const { return folder_.Name(name); }
    // The constructor reports trouble through GetError and nothing is checked here, so that tests
    // can also ask for openings that must fail.
    std::unique_ptr<CDictionaryFile> Make(int16_t mode, const std::string& name = "ESUSER") {
        return std::make_unique<CDictionaryFile>(1000, 1001, PathOf(name), mode, "My words");
    }
    // A new dictionary holding one entry per root given.
    std::unique_ptr<CDictionaryFile> Holding(std::initializer_list<TReadingSpec> roots) {
        auto dictionary = Make(CDictionaryFile::ModeCreate);
        EXPECT_EQ(dictionary->GetError(), 0);
        // Each root becomes an entry of its own, and WriteEntry replaces an entry with the same
        // key. Roots that fold alike, such as run and Run, would therefore leave only the last
        // one.
        for (const TReadingSpec& r : roots) {
            CFileEntryHandle entry = MakeEntry({r});
            EXPECT_TRUE(dictionary->WriteEntry(entry)) << r.root << " #" << dictionary->GetError();
        }
        return dictionary;
    }
    static CFileEntryHandle Empty() { return CFileEntryHandle(new CFileEntry(1, 1000, 1001)); }

    CTestFolder folder_{"dictfile"};
};

TEST_F(DictionaryFileTest, ModesCreateOpenOrWaitForTheFirstWrite) {
    // A new user dictionary makes its files with the four resources.
    {
        auto created = Make(CDictionaryFile::ModeCreate);
        EXPECT_EQ(created->GetError(), 0);
        ASSERT_NE(created->MainTable(), nullptr);
        EXPECT_TRUE(created->MainTable()->IsOpen());
        EXPECT_TRUE(created->HasIndex());
        EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "ESUSER.CDS"));
        EXPECT_EQ(Str(created->MainTable()->ResourceValue(CDictionaryFile::ResourceVersion)),
                  "Quorvanta Dictionary Ver. CT1.01");
        EXPECT_EQ(Str(created->MainTable()->ResourceValue(CDictionaryFile::ResourceDescription)),
                  "My words");
    }
    // Creating it again is refused; opening finds it.
    EXPECT_EQ(Make(CDictionaryFile::ModeCreate)->GetError(), TBL_FILE_ALREADY_EXISTS);
    auto opened = Make(CDictionaryFile::ModeOpen);
    EXPECT_EQ(opened->GetError(), 0);
    EXPECT_TRUE(opened->MainTable()->IsOpen());
    EXPECT_TRUE(opened->IsWritable());

    // A missing dictionary is looked for in the program folder.
    {
        // These files are made in the program folder only. The dictionary is closed at the end of
        // the block, then asked for under a path in the test folder, where it does not exist.
        auto inBase = std::make_unique<CDictionaryFile>(
            1000, 1001, CStringDyn(((folder_.Path() / "base" / "ESBASE").string()).c_str()),
            CDictionaryFile::ModeCreate, "Base");
        ASSERT_EQ(inBase->GetError(), 0);
    }
    auto fallback = Make(CDictionaryFile::ModeOpen, "ESBASE");
    EXPECT_EQ(fallback->GetError(), 0);
    // Path answers the place where the files were found, not the path that was asked for.
    EXPECT_EQ(Str(fallback->Path()), (folder_.Path() / "base" / "ESBASE").string());
    EXPECT_EQ(Make(CDictionaryFile::ModeOpen, "ESNONE")->GetError(), TBL_FILE_NOT_FOUND);

    // The customisation dictionary waits without files and answers nothing.
    auto custom = Make(CDictionaryFile::ModeCustom, "ESCUSTOM");
    EXPECT_EQ(custom->GetError(), 0);
    EXPECT_TRUE(custom->IsWritable());
    EXPECT_EQ(Stored(*custom, "RUN"), "-");
    EXPECT_FALSE(custom->Contains("RUN"));
    EXPECT_EQ(custom->EntryCount(), 0);
    // Neither opening nor the lookups above may create the files; they have to wait for a write.
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "ESCUSTOM.CDS"));
}

TEST_F(DictionaryFileTest, LooksUpExactAndNearestEntries) {
    auto dictionary = Holding({{"apple"}, {"run", 3}, {"walk", 3}});
    CFileEntryHandle run = MakeEntry({{"Run", 1}, {"run", 3}});
    // The key RUN exists already, so this replaces the entry with one of two readings and the
    // count stays at 3.
    ASSERT_TRUE(dictionary->WriteEntry(run));
    EXPECT_EQ(dictionary->EntryCount(), 3);

    // The readings come back with run first, although MakeEntry was given Run first.
    EXPECT_EQ(Stored(*dictionary, "RUN"), "run/3;Run/1;");
    EXPECT_EQ(Stored(*dictionary, "RUNS"), "-");
    EXPECT_TRUE(dictionary->Contains("WALK"));
    EXPECT_FALSE(dictionary->Contains("WALKS"));
    EXPECT_EQ(dictionary->GetError(), 0);

    struct Case {
        const char* word;
        const char* found;
    } cases[] = {
        {"RUNNING", "run/3;Run/1;"}, // the greatest key below
        {"WALK", "walk/3;"},         // the key itself
        {"ZEBRA", "walk/3;"},        // past the last key
        {"AARDVARK", "apple/1;"},    // before the first key: the least above
    };
    // LookUp succeeds for every word here, present or not, so a caller who needs the word itself
    // must use LookUpExact or compare the key.
    for (const Case& c : cases) {
        CFileEntryHandle entry = Empty();
        EXPECT_TRUE(dictionary->LookUp(c.word, entry)) << c.word;
        EXPECT_EQ(RootsOf(entry), c.found) << c.word;
    }
}

TEST_F(DictionaryFileTest, LongestMatchFindsTheLongestHeadwordThatBeginsTheText) {
    // Stepping to the nearest key below is not enough. For NEW YORK over NE, NEBULA and NEW AGE,
    // the nearest key is NEW AGE, which does not begin the text, nor does NEBULA before it; the
    // search has to get back to NE and answer 2. A headword longer than the text, like NEWS for
    // NEW, never matches.
    struct Case {
        std::vector<const char*> keys;
        const char* text;
        int length; // 0: nothing found
    } cases[] = {
        {{"NEW", "NEW YORK"}, "NEW YORK CITY", 8},
        {{"NEW", "NEW YORK"}, "NEW JERSEY", 3},
        // A short headword past longer neighbours that do not begin the text.
        {{"NE", "NEBULA", "NEW AGE"}, "NEW YORK", 2},
        {{"A", "AB", "ABD", "ABCX"}, "ABCD", 2},
        {{"NEWS"}, "NEW", 0},
        {{"OLD"}, "NEW", 0},
        {{"NEW"}, "NEW", 3},
    };
    for (const Case& c : cases) {
        std::string keys;
        for (const char* key : c.keys)
            keys += std::string(key) + ",";
        SCOPED_TRACE(std::string(c.text) + " over " + keys);
        auto dictionary = Make(CDictionaryFile::ModeCreate, "ESLONG");
        for (const char* key : c.keys) {
            CFileEntryHandle entry = MakeEntry({{key}});
            ASSERT_TRUE(dictionary->WriteEntry(entry));
        }
        CFileEntryHandle entry = Empty();
        // 99 is longer than any text in the table, so a length written on a failed search would
        // show.
        uint8_t length = 99;
        const bool found = dictionary->LookUpLongest(c.text, length, entry);
        EXPECT_EQ(found, c.length != 0);
        if (c.length != 0) {
            EXPECT_EQ(length, c.length);
            EXPECT_EQ(Str(entry.WordRoot(0)), std::string(c.text, static_cast<size_t>(c.length)));
        } else {
            EXPECT_EQ(length, 99); // left as it was
        }
        EXPECT_EQ(dictionary->GetError(), 0);
        // The dictionary is closed before its files go. They have to go because the next case
        // creates the same name, and creating over existing files is refused.
        dictionary.reset();
        for (const char* ext : {"CDS", "CDS-locks"})
            std::filesystem::remove(folder_.Path() / ("ESLONG." + std::string(ext)));
    }
}

TEST_F(DictionaryFileTest, FrequentHeadwordsComeFromTheCacheAndFollowEdits) {
    // The files are made and closed first, because the list of frequent words has to be in place
    // before the dictionary that will cache them is opened.
    Holding({{"abc"}, {"run"}, {"walk"}}).reset();
    // The list is deliberately untidy: a tab, spaces and carriage returns around the words, an
    // empty line and a word without an entry. Opening must still succeed, with abc and run cached.
    std::ofstream(folder_.Path() / "ESUSER.frq") << "abc\t\r\n  run \r\nmissing\r\n\r\n";

    CDictionaryFile cached(1000, 1001, PathOf("ESUSER"), CDictionaryFile::ModeOpen, "My words");
    ASSERT_EQ(cached.GetError(), 0);
    // Another object on the same files changes them behind the cache.
    CDictionaryFile other(1000, 1001, PathOf("ESUSER"), CDictionaryFile::ModeOpen, "My words");
    ASSERT_TRUE(other.DeleteEntry("ABC"));
    ASSERT_TRUE(other.DeleteEntry("WALK"));
    EXPECT_EQ(Stored(cached, "ABC"), "abc/1;"); // listed: answered from the cache
    EXPECT_EQ(Stored(cached, "WALK"), "-");     // not listed: read from the table

    // The readings come back without dictionary attributes.
    CFileEntryHandle entry = Empty();
    ASSERT_TRUE(cached.LookUpExact("RUN", entry));
    CDictWordHandle reading = *entry.WordAt(0);
    // An attribute is added to the reading of the first answer; the second lookup must not show
    // it, or one caller's changes would leak to the next through the cache.
    reading.DictAttrListRef().Add(TTaggedText{1, 2, 3, "tag"});
    CFileEntryHandle again = Empty();
    ASSERT_TRUE(cached.LookUpExact("RUN", again));
    CDictWordHandle readAgain = *again.WordAt(0);
    EXPECT_EQ(readAgain.DictAttrListRef().GetCount(), 0u);

    // Changes through the dictionary itself reach the cache.
    CFileEntryHandle changed = MakeEntry({{"run", 3}, {"Run", 1}});
    // This write goes through the object that owns the cache, so its copy of RUN has to be
    // renewed; the deletion below has to drop it in the same way.
    ASSERT_TRUE(cached.WriteEntry(changed));
    EXPECT_EQ(Stored(cached, "RUN"), "run/3;Run/1;");
    ASSERT_TRUE(cached.DeleteEntry("RUN"));
    EXPECT_EQ(Stored(cached, "RUN"), "-");
}

TEST_F(DictionaryFileTest, StepEntryWalksInEitherDirectionByPartOfSpeech) {
    auto dictionary = Holding({{"ant", 1}, {"bee", 3}, {"cat", 1}, {"dog", 3}});
    // Part of speech 0 accepts any entry; another value skips entries without it, so from ant with
    // 1 the step passes bee, which has 3, and lands on cat. The start need not exist: bb lies
    // between ant and bee, so a step up gives bee and a step down gives ant.
    struct Case {
        const char* from;
        int16_t direction;
        uint8_t pofs;
        const char* found; // "-" when the step fails
    } cases[] = {
        {"ant", 1, 0, "bee"},  {"ant", 1, 1, "cat"},  {"ant", 1, 3, "bee"},
        {"cat", -1, 0, "bee"}, {"dog", -1, 1, "cat"}, {"dog", 1, 0, "-"},
        {"cat", 1, 1, "-"},    {"bb", 1, 0, "bee"},   {"bb", -1, 0, "ant"},
        {"ant", -1, 0, "-"},
    };
    for (const Case& c : cases) {
        // The start is the entry's key text, or the root of its first reading.
        CLookupEntryHandle keyed(1000, 1001);
        keyed.SetKeyText(c.from);
        CFileEntryHandle rooted = MakeEntry({{c.from}});
        // Both kinds of start must lead to the same answer: the first entry has a key text but no
        // reading, the second a reading whose root is used.
        for (CLexEntryHandle* entry : {static_cast<CLexEntryHandle*>(&keyed),
                                       static_cast<CLexEntryHandle*>(&rooted)}) {
            const bool stepped = dictionary->StepEntry(c.direction, c.pofs, *entry);
            EXPECT_EQ(stepped ? Str(entry->WordRoot(0)) : "-", c.found)
                << c.from << " " << c.direction << " " << int(c.pofs);
            EXPECT_EQ(dictionary->GetError(), 0);
        }
    }
    // Each answer is the start of the next step.
    CFileEntryHandle walk = MakeEntry({{"ant"}});
    std::string seen;
    // The loop ends when the step past dog fails, so ant, the start, is not in the list.
    while (dictionary->StepEntry(1, 0, walk))
        seen += Str(walk.WordRoot(0)) + ",";
    EXPECT_EQ(seen, "bee,cat,dog,");
}

TEST_F(DictionaryFileTest, BrowsesKeysOfTheMainAndTheIndexTable) {
    auto dictionary = Holding({{"cat"}, {"dog"}});
    // CAT and DOG are keys of the main table and these forms are keys of the index. Browsing
    // merges both into one order: CAT, CATS, DOG, DOGGY, DOGS.
    CTaggedTextPairArray forms =
        MakeForms({{"CATS", "cat"}, {"DOGGY", "dog"}, {"DOGS", "dog"}});
    CEntryRecordSet none = MakeRecords({});
    // An empty record set adds word forms without adding a reading. CATS is indexed for cat
    // although the call names dog, since each form carries its own root.
    ASSERT_EQ(dictionary->AddEntryRecords(0, "dog", &none, &forms), 0);

    // Seek takes the greatest key not above the word: dogx gives DOGS, but dogg gives DOG because
    // DOGGY is longer and sorts behind it. Before the first key it takes the least above, so a
    // gives CAT. Next and previous leave the word itself out and answer an empty key at either
    // end.
    struct Case {
        const char* op;
        const char* word;
        const char* key; // "" when none
        int inMain;
    } cases[] = {
        {"find", "cats", "CATS", 0},   {"find", "dog", "DOG", 1},     {"find", "cow", "", -1},
        {"seek", "dogx", "DOGS", 0},   {"seek", "dog", "DOG", 1},     {"seek", "dogg", "DOG", 1},
        {"seek", "a", "CAT", 1},       {"next", "cat", "CATS", 0},    {"next", "cats", "DOG", 1},
        {"next", "dogs", "", -1},      {"next", "a", "CAT", 1},       {"previous", "dog", "CATS", 0},
        {"previous", "cat", "", -1},   {"previous", "zebra", "DOGS", 0},
    };
    for (const Case& c : cases) {
        // A found key sets this to 1 for the main table or 0 for the index. 7 is neither, so it
        // shows that a failed call left the variable alone.
        uint8_t inMain = 7;
        std::string key;
        const std::string op = c.op;
        // FindKey answers only yes or no, so the key to compare is folded from the word here.
        if (op == "find")
            key = dictionary->FindKey(c.word, inMain) ? Str(FoldedEntryKey(c.word, 1000)) : "";
        else if (op == "seek")
            key = Str(dictionary->SeekKey(c.word, inMain));
        else if (op == "next")
            key = Str(dictionary->NextKey(c.word, inMain));
        else
            key = Str(dictionary->PreviousKey(c.word, inMain));
        EXPECT_EQ(key, c.key) << c.op << " " << c.word;
        EXPECT_EQ(int(inMain), c.inMain < 0 ? 7 : c.inMain) << c.op << " " << c.word;
        EXPECT_EQ(dictionary->GetError(), 0) << c.op << " " << c.word;
    }
    CStringDyn next;
    // This walk stays in the index table: after CATS comes DOGGY, while DOG, a key of the main
    // table, is passed over.
    EXPECT_TRUE(dictionary->NextIndexKey("CATS", next));
    EXPECT_EQ(Str(next), "DOGGY");
    EXPECT_FALSE(dictionary->NextIndexKey("DOGS", next));
    EXPECT_EQ(dictionary->GetError(), 0);
}

TEST_F(DictionaryFileTest, FilterWalksTheTable) {
    auto dictionary = Holding({{"ant"}, {"bee"}, {"cat"}});
    std::unique_ptr<CEntryFilter> filter = dictionary->CreateFilter();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->Status(), 0);
    EXPECT_EQ(filter->EntryOrigin(), 2);
    CFileEntryHandle entry = Empty();
    // BB has no entry, so Seek settles for ant, the nearest one below, and the next step leads to
    // bee.
    ASSERT_TRUE(filter->Seek(entry, "BB"));
    EXPECT_EQ(RootsOf(entry), "ant/1;");
    ASSERT_TRUE(filter->Next(entry));
    EXPECT_EQ(RootsOf(entry), "bee/1;");
    ASSERT_TRUE(filter->Next(entry));
    // Running off the end fails but keeps the position on cat, so ReadCurrent still reads it and
    // Previous goes to bee.
    EXPECT_FALSE(filter->Next(entry));
    EXPECT_TRUE(filter->ReadCurrent(entry));
    EXPECT_EQ(RootsOf(entry), "cat/1;");
    ASSERT_TRUE(filter->Previous(entry));
    EXPECT_EQ(RootsOf(entry), "bee/1;");
    EXPECT_TRUE(filter->FindExact(entry, "CAT"));
    // CA only begins the key CAT; FindExact must not accept a neighbour as Seek does.
    EXPECT_FALSE(filter->FindExact(entry, "CA"));
    EXPECT_EQ(dictionary->GetError(), 0);

    // A filter without a dictionary reports status 1 and refuses to move, so callers can test
    // Status before they use it.
    CDictFileFilter orphan(nullptr);
    EXPECT_EQ(orphan.Status(), 1);
    EXPECT_FALSE(orphan.Next(entry));
}

TEST_F(DictionaryFileTest, DescribesItself) {
    auto dictionary = Holding({{"ant"}});
    TDictInfo info = dictionary->GetInfo();
    // The name comes from the file name ESUSER without its first two letters.
    EXPECT_EQ(Str(info.text1), "USER");
    EXPECT_EQ(Str(info.text2), "My words");
    EXPECT_EQ(info.source, 9);
    EXPECT_EQ(info.target, 10);
    EXPECT_EQ(info.byte2, 1); // writable
    EXPECT_EQ(info.byte3, 0); // no journal
    EXPECT_EQ(info.byte4, 1); // enabled
    CDictInfoArray infos;
    EXPECT_TRUE(dictionary->CollectInfo(infos));
    EXPECT_EQ(infos.GetCount(), 1u);
    // Positions count from 0, and the answer is the folded key ANT, not the root ant.
    EXPECT_EQ(Str(dictionary->KeyAtPosition(0)), "ANT");

    // The journal resource switches the journal on at the next opening.
    ASSERT_TRUE(dictionary->MainTable()->WriteResource(
        TTableResource(CDictionaryFile::ResourceJournal, "journal", "1", 0)));
    dictionary.reset();
    auto reopened = Make(CDictionaryFile::ModeOpen);
    EXPECT_NE(reopened->Journal(), nullptr);
    EXPECT_EQ(reopened->GetInfo().byte3, 1);
}

} // namespace
