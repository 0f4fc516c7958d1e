#include "storage/DictIndexFileSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "storage/Dictionary700Writer.h"
#include "storage/Dictionary700File.h"
#include "storage/Table.h"
#include "storage/TableError.h"
#include "storage/tests/IndexItems.h"
#include "storage/tests/TestFolder.h"
#include "storage/tests/DictFileSupport.h"

namespace {

using TItem = TIndexItem;

CTaggedTextArray Items(std::initializer_list<TItem> items) {
    return IndexItems(items);
}

std::string Show(const CTaggedTextArray& items) {
    return ShowIndexItems(items);
}

// "key: items", or "-" for an absent key; the set's status after "#" when not 0.
std::string Look(CDictIndexFileSet& set, const char* key) {
    CStringDyn found;
    CTaggedTextArray items;
    std::string out = set.Lookup(key, found, items) ? Str(found) + ": " + Show(items) : "-";
    if (set.Status() != 0) out += " #" + std::to_string(set.Status());
    return out;
}

class DictIndexFileSetTest : public ::testing::Test {
protected:
    CStringDyn Path(const std::string& name) const { return folder_.Name(name); }
    // A dictionary superfile D.CDS with a main table, as a dictionary file
    // opens it; the index set is created inside it.
    std::unique_ptr<CTable> MainTable() {
        auto table = std::make_unique<CTable>(Path("D.CDS"), Path("D.CDD"), Path("D.CDI"), nullptr,
                                              EmptyTableResources());
        table->TakeStatus();
        EXPECT_TRUE(table->Create(Path("D.CDS"), Path("D.CDD"), Path("D.CDI"), 1));
        return table;
    }
    std::unique_ptr<CDictIndexFileSet> CreatedSet(CTable& main, int32_t language = 1000) {
        auto set = std::make_unique<CDictIndexFileSet>(main.SuperfileNumber(), Path("D.CDS") + "!D",
                                                       language, true);
        EXPECT_EQ(set->Status(), 0);
        EXPECT_TRUE(set->Table()->IsOpen());
        return set;
    }
    CTestFolder folder_{"dix"};
    const std::filesystem::path& dir_ = folder_.Path();
};

TEST_F(DictIndexFileSetTest, MissingFilesAreAnEmptyIndex) {
    CDictIndexFileSet set(Path("NONE"), 1000);
    EXPECT_EQ(set.Status(), 0);
    EXPECT_EQ(Look(set, "RUN"), "-");
    CStringDyn next;
    EXPECT_FALSE(set.NextKey("A", next));
    EXPECT_EQ(set.Status(), 0);
    EXPECT_TRUE(set.RemoveForms("RUN", Items({{"RUN", 1, 1, 1}})));

    CDictIndexFileSet single(SingleFileStore, Path("NONE.IID"), 1000);
    EXPECT_EQ(single.Status(), 0);
    EXPECT_EQ(Look(single, "RUN"), "-");
}

TEST_F(DictIndexFileSetTest, AddFormsInsertsBesideItsTextOrByCode) {
    auto main = MainTable();
    auto set = CreatedSet(*main);
    const CTaggedTextArray existing = Items({{"RUN", 5, 3, 1}, {"RUN", 5, 3, 2}, {"RAN", 9, 4, 1}});
    struct Case {
        const char* key;
        CTaggedTextArray added;
        const char* expected;
    } cases[] = {
        // After the items of the same text (they share that text's code).
        {"K1", Items({{"RUN", 5, 3, 3}}), "RUN/5/3/1;RUN/5/3/2;RUN/5/3/3;RAN/9/4/1;"},
        // Before the first item whose code is greater than the smallest new one.
        {"K2", Items({{"RUNS", 7, 1, 1}, {"RUNT", 3, 1, 2}}),
         "RUNS/7/1/1;RUNT/3/1/2;RUN/5/3/1;RUN/5/3/2;RAN/9/4/1;"},
        {"K3", Items({{"RUNS", 6, 1, 1}}), "RUN/5/3/1;RUN/5/3/2;RUNS/6/1/1;RAN/9/4/1;"},
        {"K4", Items({{"RUNS", 20, 1, 1}}), "RUN/5/3/1;RUN/5/3/2;RAN/9/4/1;RUNS/20/1/1;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(set->AddForms(c.key, existing));
        ASSERT_TRUE(set->AddForms(c.key, c.added));
        EXPECT_EQ(Look(*set, c.key), std::string(c.key) + ": " + c.expected);
    }
    // A key that is not there yet gets its first items.
    ASSERT_TRUE(set->AddForms("NEW", Items({{"NEWT", 2, 1, 1}})));
    EXPECT_EQ(Look(*set, "NEW"), "NEW: NEWT/2/1/1;");
}

TEST_F(DictIndexFileSetTest, RemoveFormsByTextClassAndForm) {
    auto main = MainTable();
    auto set = CreatedSet(*main);
    ASSERT_TRUE(set->AddForms("RUNNING", Items({{"RUN", 5, 3, 1}, {"RUN", 5, 3, 2}, {"RUNNING", 7, 3, 2}})));
    const uint32_t keys = set->Table()->KeyCount();
    // Codes are not compared; class and form are.
    ASSERT_TRUE(set->RemoveForms("RUNNING", Items({{"RUN", 99, 3, 2}, {"RUNNING", 7, 3, 1}})));
    EXPECT_EQ(Look(*set, "RUNNING"), "RUNNING: RUN/5/3/1;RUNNING/7/3/2;");
    // Removing the last items deletes the record.
    ASSERT_TRUE(set->RemoveForms("RUNNING", Items({{"RUN", 5, 3, 1}, {"RUNNING", 7, 3, 2}})));
    EXPECT_EQ(Look(*set, "RUNNING"), "-");
    EXPECT_EQ(set->Table()->KeyCount(), keys - 1);
    // Nothing under a key is nothing to remove.
    EXPECT_TRUE(set->RemoveForms("ABSENT", Items({{"X", 1, 1, 1}})));
}

TEST_F(DictIndexFileSetTest, LookupNextKeyAndReopening) {
    {
        auto main = MainTable();
        auto english = CreatedSet(*main);
        for (const char* key : {"DOGS", "MICE", "RAN"})
            ASSERT_TRUE(english->AddForms(key, Items({{"X", 1, 1, 1}})));
        // English keys ending in an apostrophe are looked up without it.
        EXPECT_EQ(Look(*english, "DOGS'"), "DOGS: X/1/1/1;");
        EXPECT_EQ(Look(*english, "DOG"), "-");
        CStringDyn next;
        ASSERT_TRUE(english->NextKey("DOGS", next));
        EXPECT_EQ(Str(next), "MICE");
        ASSERT_TRUE(english->NextKey("E", next));
        EXPECT_EQ(Str(next), "MICE");
        EXPECT_FALSE(english->NextKey("RAN", next));
        EXPECT_EQ(english->TakeStatus(), TBL_ENDOFTABLE);
        english.reset();
        // The superfile is the dictionary's: the main table still works.
        EXPECT_TRUE(main->IsOpen());
        EXPECT_TRUE(main->Lock());
        main->Unlock();
        EXPECT_EQ(main->Status(), 0);
    }
    // Opened by name, inside the dictionary's superfile.
    CDictIndexFileSet german(Path("D"), 1002);
    EXPECT_EQ(german.Status(), 0);
    ASSERT_TRUE(german.Table()->IsOpen());
    EXPECT_EQ(Look(german, "MICE"), "MICE: X/1/1/1;");
    EXPECT_EQ(Look(german, "DOGS'"), "-");
}

TEST_F(DictIndexFileSetTest, SingleFileIndex) {
    CDictionary700Writer writer(1000, 1001);
    writer.SetBlockSize(2);
    std::string error;
    TEntryRecordWord run;
    run.root = "run";
    ASSERT_TRUE(writer.AddWord(run, error));
    for (const TItem& i : std::initializer_list<TItem>{{"RUN", 5, 3, 1}, {"RUNNING", 7, 3, 2}})
        ASSERT_TRUE(writer.AddForm("RUNNING", Items({i}).GetAt(0), error));
    for (const char* key : {"DOGS", "RAN", "WENT"})
        ASSERT_TRUE(writer.AddForm(key, Items({{"X", 1, 1, 1}}).GetAt(0), error));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.BuildIndex(bytes, error)) << error;
    // The record of RUNNING as the index format stores it.
    const std::string golden("\x84\x05\xFF\x01\x19,\x88\x07\xFF\x01\x1A", 11);
    const std::string file(bytes.begin(), bytes.end());
    EXPECT_NE(file.find(golden + '\0'), std::string::npos);
    {
        std::ofstream out(dir_ / "G.IID", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    CDictIndexFileSet set(SingleFileStore, Path("G.IID"), 1000);
    EXPECT_EQ(set.Status(), 0);
    EXPECT_EQ(Look(set, "RUNNING"), "RUNNING: RUN/5/3/1;RUNNING/7/3/2;");
    EXPECT_EQ(Look(set, "DOGS'"), "DOGS: X/1/1/1;");
    EXPECT_EQ(Look(set, "RUNNIN"), "-");
    EXPECT_EQ(Look(set, "ZZZ"), "-");
    CStringDyn next;
    ASSERT_TRUE(set.NextKey("RAN", next));
    EXPECT_EQ(Str(next), "RUNNING");
    EXPECT_FALSE(set.NextKey("WENT", next));
    // Read-only.
    EXPECT_FALSE(set.AddForms("RAN", Items({{"Y", 1, 1, 1}})));
    EXPECT_EQ(set.TakeStatus(), TBL_WRITE_ERROR);
    EXPECT_FALSE(set.RemoveForms("RAN", Items({{"X", 1, 1, 1}})));

    // A file that is there but not readable is an error.
    { std::ofstream(dir_ / "B.IID") << "not an index"; }
    CDictIndexFileSet broken(SingleFileStore, Path("B.IID"), 1000);
    EXPECT_NE(broken.Status(), 0);
    EXPECT_EQ(Look(broken, "RUNNING"), "-");
}

} // namespace
