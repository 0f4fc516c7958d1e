#include "storage/DictionaryFile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/AllocFault.h"
#include "core/Status.h"
#include "model/FileEntry.h"
#include "platform/kit/StoreFault.h"
#include "storage/DictJournal.h"
#include "storage/EntryCodec.h"
#include "storage/Table.h"
#include "storage/TableError.h"
#include "storage/tests/DictFileSupport.h"
#include "storage/tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;

class DictionaryEditingTest : public ::testing::Test {
protected:
    CStringDyn PathOf(const fs::path& folder, const std::string& name = "ESUSER") const {
        return CStringDyn((folder / name).string().c_str());
    }
    std::unique_ptr<CDictionaryFile> Open(const fs::path& folder, int16_t mode,
                                          const std::string& name = "ESUSER") {
        return std::make_unique<CDictionaryFile>(1000, 1001, PathOf(folder, name), mode, "Mine");
    }
    // A new user dictionary whose journal is switched on.
    std::unique_ptr<CDictionaryFile> JournaledDictionary(const fs::path& folder) {
        {
            auto created = Open(folder, CDictionaryFile::ModeCreate);
            EXPECT_EQ(created->GetError(), 0);
            EXPECT_TRUE(created->MainTable()->WriteResource(
                TTableResource(CDictionaryFile::ResourceJournal, "journal", "1", 0)));
        }
        auto dictionary = Open(folder, CDictionaryFile::ModeOpen);
        EXPECT_NE(dictionary->Journal(), nullptr);
        return dictionary;
    }
    // The journal's records in key order: "root/pofs;..." each.
    static std::vector<std::string> JournalOf(const CStringDyn& path) {
        std::vector<std::string> versions;
        CEntryCodec record(1000, 1001);
        CTable table(path + ".CJS", path + ".CJD", path + ".CJI", &record, EmptyTableResources());
        if (!table.IsOpen()) return versions;
        for (table.First(); table.Status() == 0; table.Next()) {
            table.ReadCurrent();
            CFileEntryHandle entry;
            record.GetEntry(entry);
            versions.push_back(RootsOf(entry));
        }
        return versions;
    }
    static std::string AbbreviationsOf(CDictionaryFile& dictionary) {
        return Str(dictionary.MainTable()->ResourceValue(CDictionaryFile::ResourceAbbreviations));
    }
    // Runs `body` in a child process; its exit code, or -signal when a
    // signal ended it.
    static int InChild(const std::function<int()>& body) {
        const pid_t pid = fork();
        if (pid == 0) _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) return -WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    }

    CTestFolder folder_{"dictedit"};
    const fs::path& dir_ = folder_.Path();
};

// A user creates a dictionary, adds, replaces and deletes headwords; the
// journal keeps every earlier version, the index the word forms and "abbr"
// the headwords that end in a period.
TEST_F(DictionaryEditingTest, EditsKeepJournalIndexAndAbbreviationsInStep) {
    auto dictionary = JournaledDictionary(dir_);
    const CStringDyn path = dictionary->Path();

    CEntryRecordSet run = MakeRecords({{"run", 3}});
    CTaggedTextPairArray runForms = MakeForms({{"RUNS", "run"}, {"RAN", "run", 2}});
    ASSERT_EQ(dictionary->AddEntryRecords(0, "run", &run, &runForms), 0);
    EXPECT_EQ(runForms.GetCount(), 0u); // every group was handed on
    CEntryRecordSet etc = MakeRecords({{"etc.", 5}});
    ASSERT_EQ(dictionary->AddEntryRecords(0, "etc.", &etc, nullptr), 0);
    EXPECT_EQ(Stored(*dictionary, "RUN"), "run/3;");
    EXPECT_EQ(IndexOf(*dictionary, "RAN"), "run/2/1/1;");
    EXPECT_EQ(AbbreviationsOf(*dictionary), "ETC.");
    EXPECT_TRUE(dictionary->Abbreviations().Contains("ETC."));
    EXPECT_TRUE(JournalOf(path).empty()); // nothing was overwritten yet

    // Another reading of the same headword; the first version is journaled.
    CEntryRecordSet noun = MakeRecords({{"run", 1}});
    ASSERT_EQ(dictionary->AddEntryRecords(0, "run", &noun, nullptr), 0);
    EXPECT_EQ(Stored(*dictionary, "RUN"), "run/3;run/1;");
    EXPECT_EQ(JournalOf(path), (std::vector<std::string>{"run/3;"}));

    // The editor replaces the readings and their forms.
    CEntryRecordSet replaced = MakeRecords({{"run", 3, "runs"}});
    CTaggedTextPairArray oldForms = MakeForms({{"RAN", "run", 2}});
    CTaggedTextPairArray newForms = MakeForms({{"RUNNING", "run", 3}});
    ASSERT_EQ(dictionary->ReplaceEntryRecords(0, "run", &replaced, &newForms, &oldForms), 0);
    ASSERT_EQ(dictionary->ReleaseHeadword(0, "run"), 0);
    EXPECT_EQ(Stored(*dictionary, "RUN"), "run/3;");
    EXPECT_EQ(IndexOf(*dictionary, "RAN"), "-");
    EXPECT_EQ(IndexOf(*dictionary, "RUNNING"), "run/3/1/1;");
    EXPECT_EQ(JournalOf(path), (std::vector<std::string>{"run/3;", "run/3;run/1;"}));

    // Deleting the last readings deletes the record, its word forms and the
    // abbreviation.
    CTaggedTextPairArray etcForms = MakeForms({{"ETC.", "etc."}});
    CEntryRecordSet none = MakeRecords({});
    ASSERT_EQ(dictionary->AddEntryRecords(0, "etc.", &none, &etcForms), 0);
    EXPECT_EQ(IndexOf(*dictionary, "ETC."), "etc./1/1/1;");
    CTaggedTextPairArray goneForms = MakeForms({{"ETC.", "etc."}});
    ASSERT_EQ(dictionary->DeleteEntryRecord(0, "etc.", &goneForms), 0);
    EXPECT_EQ(Stored(*dictionary, "ETC."), "-");
    EXPECT_EQ(IndexOf(*dictionary, "ETC."), "-");
    EXPECT_EQ(AbbreviationsOf(*dictionary), "");
    EXPECT_FALSE(dictionary->Abbreviations().Contains("ETC."));
    // Adding the forms rewrote etc. once; deleting it journaled it again.
    EXPECT_EQ(JournalOf(path), (std::vector<std::string>{"etc./5;", "etc./5;", "run/3;",
                                                         "run/3;run/1;"}));

    // What was written is what the next opening finds.
    dictionary.reset();
    auto reopened = Open(dir_, CDictionaryFile::ModeOpen);
    EXPECT_EQ(Stored(*reopened, "RUN"), "run/3;");
    EXPECT_EQ(IndexOf(*reopened, "RUNS"), "run/1/1/1;");
    EXPECT_EQ(reopened->EntryCount(), 1);
}

// Headwords that end in a period are kept joined in one resource: the one
// that would make it longer than a resource can hold is refused, with
// nothing of it kept, and the dictionary goes on with every abbreviation it
// had.
TEST_F(DictionaryEditingTest, AbbreviationsStopWhereTheirJoinedTextIsFull) {
    auto dictionary = Open(dir_, CDictionaryFile::ModeCreate);
    ASSERT_EQ(dictionary->GetError(), 0);
    // Headwords of 40 characters, the longest key: about a hundred fill it.
    auto headword = [](int n) {
        std::string word = "abbreviation" + std::to_string(100000 + n);
        word.resize(39, 'x');
        return word + ".";
    };
    int added = 0;
    int16_t refusal = 0;
    for (; added < 2000; ++added) {
        const std::string word = headword(added);
        CEntryRecordSet records = MakeRecords({{word.c_str(), 5}});
        refusal = dictionary->AddEntryRecords(0, word.c_str(), &records, nullptr);
        if (refusal != 0) break;
    }
    ASSERT_LT(added, 2000);
    EXPECT_GT(added, 50);
    EXPECT_EQ(refusal, TBL_BAD_RESOURCE_PARAMETERS);
    dictionary->TakeError();
    EXPECT_EQ(Stored(*dictionary, Str(CStringDyn(headword(added).c_str()).UpperCopy()).c_str()),
              "-");
    const std::string joined = AbbreviationsOf(*dictionary);
    EXPECT_EQ(std::count(joined.begin(), joined.end(), '|'), added - 1);
    EXPECT_TRUE(dictionary->Abbreviations().Contains(
        CStringDyn(headword(added - 1).c_str()).UpperCopy()));

    // Other headwords are still taken, and the next opening reads them all.
    CEntryRecordSet run = MakeRecords({{"run", 3}});
    ASSERT_EQ(dictionary->AddEntryRecords(0, "run", &run, nullptr), 0);
    dictionary.reset();
    auto reopened = Open(dir_, CDictionaryFile::ModeOpen);
    EXPECT_EQ(reopened->EntryCount(), added + 1);
    EXPECT_TRUE(reopened->Abbreviations().Contains(CStringDyn(headword(0).c_str()).UpperCopy()));
}

TEST_F(DictionaryEditingTest, FirstWriteOfTheCustomisationDictionaryMakesItsFiles) {
    auto custom = Open(dir_, CDictionaryFile::ModeCustom, "ESCUSTOM");
    ASSERT_EQ(custom->GetError(), 0);
    ASSERT_FALSE(custom->MainTable()->IsOpen());
    CEntryRecordSet word = MakeRecords({{"walk", 3}});
    CTaggedTextPairArray forms = MakeForms({{"WALKED", "walk"}});
    ASSERT_EQ(custom->AddEntryRecords(0, "walk", &word, &forms), 0);
    EXPECT_TRUE(fs::exists(dir_ / "ESCUSTOM.CDS"));
    EXPECT_TRUE(custom->HasIndex());
    EXPECT_EQ(Stored(*custom, "WALK"), "walk/3;");
    EXPECT_EQ(IndexOf(*custom, "WALKED"), "walk/1/1/1;");
    EXPECT_EQ(Str(custom->MainTable()->ResourceValue(CDictionaryFile::ResourceDescription)),
              "Mine");
}

TEST_F(DictionaryEditingTest, EditorRecordsKeepTheReadingOrder) {
    auto dictionary = Open(dir_, CDictionaryFile::ModeCreate);
    CFileEntryHandle entry = MakeEntry({{"run", 3}, {"Run", 1}, {"run", 1}});
    ASSERT_TRUE(dictionary->WriteEntry(entry));
    // Only the readings of exactly that root.
    EXPECT_EQ(RootsOf(dictionary->GetEntryRecords(0, "run")), "run/3;run/1;");
    EXPECT_EQ(RootsOf(dictionary->GetEntryRecords(0, "Run")), "Run/1;");
    EXPECT_TRUE(dictionary->HasHeadword(0, "Run"));
    EXPECT_FALSE(dictionary->HasHeadword(0, "RUN"));

    struct Case {
        const char* what;
        bool replace; // else change
        std::initializer_list<TReadingSpec> records;
        const char* stored;
    } cases[] = {
        // Records of the word itself come first in their order, the other
        // readings behind them; a root that sorts before the word goes last.
        {"two of the word", true, {{"run", 5}, {"run", 6}}, "run/5;run/6;Run/1;"},
        {"one sorting before", false, {{"run", 5}, {"Rum", 7}}, "run/5;Run/1;Rum/7;"},
        {"none", true, {}, "Run/1;Rum/7;"},
    };
    for (const Case& c : cases) {
        CEntryRecordSet records = MakeRecords(c.records);
        const int16_t status =
            c.replace ? dictionary->ReplaceEntryRecords(0, "run", &records, nullptr, nullptr)
                      : dictionary->ChangeEntryRecords(0, "run", &records, nullptr, nullptr);
        EXPECT_EQ(status, 0) << c.what;
        EXPECT_EQ(Stored(*dictionary, "RUN"), c.stored) << c.what;
    }
    // A record given for a headword without an entry starts one.
    CEntryRecordSet fresh = MakeRecords({{"sprint", 3}});
    EXPECT_EQ(dictionary->ChangeEntryRecords(0, "sprint", &fresh, nullptr, nullptr), 0);
    EXPECT_EQ(Stored(*dictionary, "SPRINT"), "sprint/3;");
    EXPECT_EQ(dictionary->AddEntryRecords(0, "x", nullptr, nullptr), 3);
    // Deleting a headword that is not there.
    EXPECT_EQ(dictionary->DeleteEntryRecord(0, "gone", nullptr), TBL_RECNOTFOUND);
    EXPECT_FALSE(dictionary->DeleteEntry("GONE"));
    EXPECT_EQ(dictionary->TakeError(), TBL_RECNOTFOUND);
}

TEST_F(DictionaryEditingTest, DeletingOneOfSeveralRootsKeepsTheOthers) {
    auto dictionary = Open(dir_, CDictionaryFile::ModeCreate);
    CEntryRecordSet both = MakeRecords({{"Polish", 4}, {"polish", 3}});
    CTaggedTextPairArray forms = MakeForms({{"POLISHED", "polish"}, {"POLISHES", "polish"}});
    ASSERT_EQ(dictionary->AddEntryRecords(0, "polish", &both, &forms), 0);
    CTaggedTextPairArray gone = MakeForms({{"POLISHED", "polish"}});
    ASSERT_EQ(dictionary->DeleteEntryRecord(0, "polish", &gone), 0);
    EXPECT_EQ(Stored(*dictionary, "POLISH"), "Polish/4;");
    EXPECT_EQ(IndexOf(*dictionary, "POLISHED"), "-");
    EXPECT_EQ(IndexOf(*dictionary, "POLISHES"), "polish/1/1/1;");
}

// A record that the index finds under one key but that holds another is
// not deleted, and the disagreement is reported.
TEST_F(DictionaryEditingTest, DeleteReportsAnIndexThatDisagreesWithTheRecord) {
    // A codec that stores its entry under a key of the test's choosing.
    class MisKeyed : public CEntryCodec {
    public:
        using CEntryCodec::CEntryCodec;
        CStringDyn KeyText() override { return key; }
        CStringDyn key;
    };
    auto dictionary = Open(dir_, CDictionaryFile::ModeCreate);
    {
        MisKeyed codec(1000, 1001);
        CTable table(PathOf(dir_) + ".CDS", PathOf(dir_) + ".CDD", PathOf(dir_) + ".CDI", &codec,
                     EmptyTableResources());
        ASSERT_TRUE(table.IsOpen());
        CFileEntryHandle bar = MakeEntry({{"bar"}});
        codec.SetEntry(bar);
        codec.key = "FOO";
        table.Write();
        ASSERT_EQ(table.Status(), 0);
    }
    EXPECT_TRUE(dictionary->Contains("FOO"));
    EXPECT_FALSE(dictionary->DeleteEntry("FOO"));
    EXPECT_EQ(dictionary->TakeError(), TBL_CORRUPT_FILE);
    EXPECT_TRUE(dictionary->Contains("FOO"));
}

// Whichever store call fails, an edit either changes the entry, its word
// forms, its journal record and "abbr" together, or changes none of them
// and reports the failure.
TEST_F(DictionaryEditingTest, AFailedEditChangesNothing) {
    bool reachedEnd = false;
    for (long n = 0; n < 400 && !reachedEnd; ++n) {
        SCOPED_TRACE("failing store call " + std::to_string(n));
        const fs::path folder = dir_ / ("n" + std::to_string(n));
        fs::create_directory(folder);
        auto dictionary = JournaledDictionary(folder);
        CEntryRecordSet first = MakeRecords({{"etc.", 3}});
        CTaggedTextPairArray firstForms = MakeForms({{"ETC", "etc."}});
        ASSERT_EQ(dictionary->AddEntryRecords(0, "etc.", &first, &firstForms), 0);

        CEntryRecordSet next = MakeRecords({{"etc.", 5}});
        CTaggedTextPairArray oldForms = MakeForms({{"ETC", "etc."}});
        CTaggedTextPairArray newForms = MakeForms({{"ETCETERA", "etc."}});
        kit::FailStoreCallAt(n, false);
        const int16_t status = dictionary->ChangeEntryRecords(0, "etc.", &next, &newForms, &oldForms);
        reachedEnd = !kit::StoreFaultReached();
        kit::ClearStoreFault();

        const std::string entry = Stored(*dictionary, "ETC.");
        const std::string oldIndex = IndexOf(*dictionary, "ETC");
        const std::string newIndex = IndexOf(*dictionary, "ETCETERA");
        const std::vector<std::string> journal = JournalOf(dictionary->Path());
        if (status == 0) {
            EXPECT_EQ(entry, "etc./5;");
            EXPECT_EQ(oldIndex, "-");
            EXPECT_EQ(newIndex, "etc./1/1/1;");
            // A journal that failed does not stop the edit.
            EXPECT_LE(journal.size(), 1u);
        } else {
            EXPECT_EQ(entry, "etc./3;") << status;
            EXPECT_EQ(oldIndex, "etc./1/1/1;");
            EXPECT_EQ(newIndex, "-");
            EXPECT_TRUE(journal.empty());
        }
        EXPECT_EQ(AbbreviationsOf(*dictionary), "ETC.");
        EXPECT_TRUE(dictionary->Abbreviations().Contains("ETC."));
        // The next edit goes through.
        CEntryRecordSet last = MakeRecords({{"etc.", 7}});
        EXPECT_EQ(dictionary->ChangeEntryRecords(0, "etc.", &last, nullptr, nullptr), 0);
        EXPECT_EQ(Stored(*dictionary, "ETC."), "etc./7;");
        dictionary.reset();
        fs::remove_all(folder);
    }
    EXPECT_TRUE(reachedEnd);
}

// The editor's record lock holds from reading a headword until it is saved
// or released, and another process meets it.
TEST_F(DictionaryEditingTest, ARecordLockIsSeenByASecondProcess) {
    auto dictionary = Open(dir_, CDictionaryFile::ModeCreate);
    CFileEntryHandle run = MakeEntry({{"run", 3}});
    CFileEntryHandle walk = MakeEntry({{"walk", 3}});
    ASSERT_TRUE(dictionary->WriteEntry(run));
    ASSERT_TRUE(dictionary->WriteEntry(walk));

    // In another process: reading for editing, then an edit, of one headword.
    // Exit code: 10 * status of the read + (status of the edit != 0).
    const auto other = [&](const char* word) {
        return InChild([&] {
            auto mine = Open(dir_, CDictionaryFile::ModeOpen);
            if (mine->GetError() != 0) return 99;
            const CEntryRecordSet read = mine->ReadEntryRecords(0, word);
            const int readStatus = mine->TakeError();
            if (readStatus == 0 && read.records.GetCount() != 1) return 98;
            if (readStatus == 0) (void)mine->ReleaseHeadword(0, word);
            CEntryRecordSet more = MakeRecords({{word, 1}});
            const int16_t edit = mine->AddEntryRecords(0, word, &more, nullptr);
            return (readStatus == TBL_DATA_ALREADY_LOCKED ? 10 : readStatus != 0 ? 90 : 0) +
                   (edit == TBL_DATA_ALREADY_LOCKED ? 1 : edit != 0 ? 9 : 0);
        });
    };

    const CEntryRecordSet read = dictionary->ReadEntryRecords(0, "run");
    ASSERT_EQ(dictionary->GetError(), 0);
    EXPECT_EQ(RootsOf(read), "run/3;");
    EXPECT_EQ(other("run"), 11);  // locked for reading and for editing
    EXPECT_EQ(other("walk"), 0);  // another headword is free
    EXPECT_EQ(Stored(*dictionary, "WALK"), "walk/3;walk/1;");

    // Saving with ReplaceEntryRecords keeps the headword locked.
    CEntryRecordSet replaced = MakeRecords({{"run", 5}});
    ASSERT_EQ(dictionary->ReplaceEntryRecords(0, "run", &replaced, nullptr, nullptr), 0);
    EXPECT_EQ(other("run"), 11);
    // Releasing it lets the other process in.
    EXPECT_EQ(dictionary->ReleaseHeadword(0, "run"), 0);
    EXPECT_EQ(other("run"), 0);
    EXPECT_EQ(Stored(*dictionary, "RUN"), "run/5;run/1;");

    // Saving with ChangeEntryRecords gives the lock up.
    (void)dictionary->ReadEntryRecords(0, "run");
    EXPECT_EQ(other("run"), 11);
    CEntryRecordSet changed = MakeRecords({{"run", 6}});
    ASSERT_EQ(dictionary->ChangeEntryRecords(0, "run", &changed, nullptr, nullptr), 0);
    EXPECT_EQ(other("run"), 0);
}

// Reading a headword for editing when the word that carries its key cannot
// be made answers an error; it used to go on with an empty key and answer
// nothing as if the headword had no records.
TEST_F(DictionaryEditingTest, ReadingForEditingWithoutMemoryForTheKeyAnswersAnError) {
    auto dictionary = Open(dir_, CDictionaryFile::ModeCreate);
    CFileEntryHandle abc = MakeEntry({{"abc", 1}});
    CFileEntryHandle run = MakeEntry({{"run", 3}});
    ASSERT_TRUE(dictionary->WriteEntry(abc));
    ASSERT_TRUE(dictionary->WriteEntry(run));
    // The read's second allocation is the key's word (an entry that fails
    // the first makes its body again when the word is added).
    qzfault::FailAllocationAt(1, false);
    const CEntryRecordSet failed = dictionary->ReadEntryRecords(0, "run");
    qzfault::ClearAllocationFault();
    EXPECT_EQ(dictionary->TakeError(), qzstatus::kNoMemory);
    EXPECT_EQ(RootsOf(failed), "");
    // Nothing was left locked.
    const CEntryRecordSet read = dictionary->ReadEntryRecords(0, "run");
    EXPECT_EQ(dictionary->TakeError(), 0);
    EXPECT_EQ(RootsOf(read), "run/3;");
    EXPECT_EQ(dictionary->ReleaseHeadword(0, "run"), 0);
}

// A writer killed at any point of a change leaves a dictionary that opens
// with the old or the new entry, its keys and records agreeing, and the
// word forms of the same version.
TEST_F(DictionaryEditingTest, AWriterKilledHalfWayLeavesTheOldOrTheNewEntry) {
    const fs::path pristine = dir_ / "pristine";
    fs::create_directory(pristine);
    {
        auto dictionary = JournaledDictionary(pristine);
        CEntryRecordSet first = MakeRecords({{"run", 3}});
        CTaggedTextPairArray forms = MakeForms({{"RAN", "run"}});
        ASSERT_EQ(dictionary->AddEntryRecords(0, "run", &first, &forms), 0);
        CFileEntryHandle other = MakeEntry({{"walk"}});
        ASSERT_TRUE(dictionary->WriteEntry(other));
    }

    enum class EWrite { Entry, Records };
    for (EWrite how : {EWrite::Entry, EWrite::Records}) {
        const bool records = how == EWrite::Records;
        SCOPED_TRACE(records ? "ReplaceEntryRecords" : "WriteEntry");
        bool finished = false;
        int kills = 0;
        for (long n = 0; n < 500 && !finished; ++n) {
            SCOPED_TRACE("killed before store call " + std::to_string(n));
            const fs::path work = dir_ / "work";
            fs::remove_all(work);
            fs::copy(pristine, work);
            const int exit = InChild([&] {
                auto dictionary = Open(work, CDictionaryFile::ModeOpen);
                if (dictionary->GetError() != 0) return 90;
                kit::RunBeforeStoreCall(n, [] { raise(SIGKILL); });
                if (records) {
                    CEntryRecordSet next = MakeRecords({{"run", 5}});
                    CTaggedTextPairArray oldForms = MakeForms({{"RAN", "run"}});
                    CTaggedTextPairArray newForms = MakeForms({{"RUNNING", "run"}});
                    return dictionary->ReplaceEntryRecords(0, "run", &next, &newForms, &oldForms) ==
                                   0
                               ? 0
                               : 91;
                }
                CFileEntryHandle next = MakeEntry({{"run", 5}});
                return dictionary->WriteEntry(next) ? 0 : 92;
            });
            ASSERT_TRUE(exit == 0 || exit == -SIGKILL) << exit;
            finished = exit == 0;
            if (!finished) ++kills;

            auto dictionary = Open(work, CDictionaryFile::ModeOpen);
            ASSERT_EQ(dictionary->GetError(), 0);
            const std::string entry = Stored(*dictionary, "RUN");
            if (finished) {
                EXPECT_EQ(entry, "run/5;");
            } else {
                EXPECT_TRUE(entry == "run/3;" || entry == "run/5;") << entry;
            }
            if (records) {
                const bool isNew = entry == "run/5;";
                EXPECT_EQ(IndexOf(*dictionary, "RAN"), isNew ? "-" : "run/1/1/1;");
                EXPECT_EQ(IndexOf(*dictionary, "RUNNING"), isNew ? "run/1/1/1;" : "-");
            }
            // Every key leads to a readable record, and there are no others.
            CFileEntryHandle walked(new CFileEntry(1, 1000, 1001));
            std::string keys;
            for (bool more = dictionary->SeekEntry("", walked); more;
                 more = dictionary->NextEntry(walked))
                keys += Str(walked.WordRoot(0)) + ",";
            EXPECT_EQ(keys, "run,walk,");
            EXPECT_EQ(dictionary->EntryCount(), 2);
            EXPECT_EQ(dictionary->GetError(), 0);
            // The journal holds the old version at most once.
            EXPECT_LE(JournalOf(dictionary->Path()).size(), entry == "run/5;" ? 1u : 0u);
        }
        EXPECT_TRUE(finished);
        EXPECT_GT(kills, 5);
    }
}

} // namespace
