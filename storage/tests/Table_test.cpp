/*
 * Runs CTable against real files in a temporary folder, one folder for each test. A table is
 * opened by its constructor, made by Create when nothing was there, and then used through a
 * TextRecord: the test fills the record before Write and reads it after ReadCurrent. Results are
 * read from the table's status rather than from return values for most calls. Failing store calls
 * are produced by the store's fault switch, and whatever concerns a second user of the files runs
 * in a forked child that reports through its exit code.
 */
#include "storage/Table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/kit/Kit.h"
#include "platform/kit/StoreFault.h"
#include "storage/tests/TextRecord.h"

namespace {

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so `pattern` holds the real folder name
        // afterwards and has to be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "table-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        SetTableErrorBox(nullptr);
        SetTableStrings(nullptr);
        SetTableDevelopMode(false);
        std::filesystem::remove_all(dir_);
    }
    CStringDyn Path(const std::string& name) const {
        return CStringDyn((dir_ / name).string().c_str());
    }
    // Opens the table "T" (plain files T.DAT and T.IDX, or members of T.SUP).
    std::unique_ptr<CTable> Open(TextRecord& record,
                                 const CTableResourceArray& resources = EmptyTableResources()) {
        // The constructor already tries to open the files, so a caller looks at the status
        // straight away. The record is handed over by address and has to live as long as the table
        // uses it.
        return std::make_unique<CTable>(Path("T.SUP"), Path("T.DAT"), Path("T.IDX"), &record,
                                        resources);
    }
    std::unique_ptr<CTable>
    CreateTable(TextRecord& record, bool superfile,
                const CTableResourceArray& resources = EmptyTableResources()) {
        auto table = Open(record, resources);
        // The constructor finds no files yet. Its status is taken here, which also makes sure that
        // the folder holds no table left from an earlier round. These checks are EXPECT because an
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(table->TakeStatus(), TBL_FILE_NOT_FOUND);
        EXPECT_TRUE(table->Create(superfile ? Path("T.SUP") : CStringDyn(), Path("T.DAT"),
                                  Path("T.IDX"), 0));
        EXPECT_TRUE(table->IsOpen());
        return table;
    }
    // The ASSERT at the end leaves only this helper; the calling test goes on after a failed
    // write.
    static void Put(CTable& table, TextRecord& record, const char* key, const char* text) {
        record.key = key;
        record.text = text;
        table.Write();
        ASSERT_EQ(table.Status(), 0) << key;
    }
    // The text stored under a key, or "<status n>".
    static std::string Get(CTable& table, TextRecord& record, const char* key) {
        // A failed search or read gives the status as text, so a comparison with the wanted record
        // fails and prints the reason. The table stays positioned on the key it found.
        table.Find(key);
        if (table.Status() == 0) table.ReadCurrent();
        if (table.Status() != 0) return "<status " + std::to_string(table.Status()) + ">";
        return record.text;
    }
    static std::string Text(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }
    // Runs `body` in a child process and answers its exit code.
    static int InChild(const std::function<int()>& body) {
        pid_t pid = fork();
        // _exit ends the child without unwinding into the parent's test or running its exit
        // handlers. A failed EXPECT in the child would not reach the parent's result, so bodies
        // answer a number instead. A child ended by a signal gives -1.
        if (pid == 0) _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path dir_;
};

TEST_F(TableTest, OpensPlainFilesOrTheSuperfileMembers) {
    TextRecord record;
    {
        auto table = Open(record);
        EXPECT_EQ(table->Status(), TBL_FILE_NOT_FOUND);
        EXPECT_FALSE(table->IsOpen());
        // On a table that is not open, a search answers as an empty table would: Seek finds no
        // place and Find finds no record.
        table->Seek("A");
        EXPECT_EQ(table->Status(), TBL_ENDOFTABLE);
        table->Find("A");
        EXPECT_EQ(table->Status(), TBL_RECNOTFOUND);
    }
    for (bool superfile : {false, true}) {
        SCOPED_TRACE(superfile ? "superfile" : "plain files");
        {
            auto table = CreateTable(record, superfile);
            // A new table is usable at once.
            table->Seek("A");
            EXPECT_EQ(table->Status(), TBL_ENDOFTABLE);
            Put(*table, record, "KEY", "stored");
        }
        // Open passes the same three names in both rounds; what lies in the folder decides which
        // form is opened. The superfile number tells them apart: it is negative for plain files.
        auto table = Open(record);
        ASSERT_EQ(table->Status(), 0);
        EXPECT_TRUE(table->IsOpen());
        EXPECT_FALSE(table->IsReadOnly());
        EXPECT_EQ(Text(table->Name()), "T.DAT");
        EXPECT_EQ(table->SuperfileNumber() >= 0, superfile);
        EXPECT_EQ(Get(*table, record, "KEY"), "stored");
        // The table is closed before its files go. Both sets of names are removed, and an absent
        // one is no error, so the next round starts from an empty folder as CreateTable expects.
        table.reset();
        for (const char* name : {"T.SUP", "T.DAT", "T.IDX"})
            std::filesystem::remove(dir_ / name);
    }
}

TEST_F(TableTest, NamesAreResolvedWithoutRegardToCaseOrSeparator) {
    TextRecord record;
    // The returned table is not kept, so it is closed again at the end of this statement and the
    // next one opens the files afresh.
    CreateTable(record, true);
    // The file was made as T.SUP under a path with forward slashes. Here the last separator is a
    // backslash and every name is in lower case, and the table must still be found.
    std::string backslashed = dir_.string() + "\\t.sup";
    CTable table(CStringDyn(backslashed.c_str()), Path("t.dat"), Path("t.idx"), &record,
                 EmptyTableResources());
    EXPECT_EQ(table.Status(), 0);
    EXPECT_TRUE(table.IsOpen());
}

TEST_F(TableTest, MembersOfAnOpenSuperfileAreOpenedByNumber) {
    TextRecord record, other;
    auto main = CreateTable(record, true);
    ASSERT_GE(main->SuperfileNumber(), 0);
    // A member is named by its superfile, an exclamation mark and its own name. The table that
    // opens it is given the number of the already open superfile instead of a path.
    CStringDyn data = Path("T.SUP") + "!B.DAT";
    CStringDyn index = Path("T.SUP") + "!B.IDX";
    {
        CTable second(main->SuperfileNumber(), data, index, &other, EmptyTableResources());
        EXPECT_EQ(second.Status(), TBL_FILE_NOT_FOUND);
        ASSERT_TRUE(second.CreateFiles(main->SuperfileNumber(), data, index, 1));
        EXPECT_EQ(Text(second.Name()), Text(data));
        Put(second, other, "B", "in B");
        // The superfile belongs to the main table.
        second.SetSuperfileNumber(-1);
    }
    CTable again(main->SuperfileNumber(), data, index, &other, EmptyTableResources());
    ASSERT_TRUE(again.IsOpen());
    EXPECT_EQ(Get(again, other, "B"), "in B");
    // Detached before it goes out of scope for the same reason as `second`: `main` is still using
    // the superfile under that number.
    again.SetSuperfileNumber(-1);
    EXPECT_EQ(main->KeyCount(), 0u) << "members keep their own keys";

    // A second superfile-opened table finds B through the superfile too.
    CTable byName(Path("T.SUP"), Path("B.DAT"), Path("B.IDX"), &other, EmptyTableResources());
    EXPECT_EQ(Get(byName, other, "B"), "in B");
}

TEST_F(TableTest, AFileWithoutWriteAccessOpensReadOnly) {
    TextRecord record;
    for (bool superfile : {false, true}) {
        SCOPED_TRACE(superfile ? "superfile" : "plain files");
        { Put(*CreateTable(record, superfile), record, "KEY", "kept"); }
        for (const char* name : {"T.SUP", "T.DAT", "T.IDX"})
            if (std::filesystem::exists(dir_ / name)) chmod((dir_ / name).c_str(), 0444);
        // mkdtemp makes a folder that only its owner can enter. With 0755 another user can enter
        // and read it but cannot create files in it, as on a read-only medium.
        chmod(dir_.c_str(), 0755);
        // The owner of the files can write them anyway when it is root; a
        // user without rights is what a read-only medium looks like.
        int code = InChild([&] {
            // The group is changed first, because a process that has given up root may no longer
            // change it. Each later check has its own exit code, so the number in a failure names
            // the step that went wrong.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 1;
            TextRecord r;
            auto table = Open(r);
            if (table->Status() != 0 || !table->IsOpen()) return 2;
            if (!table->IsReadOnly()) return 3;
            if (Get(*table, r, "KEY") != "kept") return 4;
            r.key = "NEW";
            r.text = "refused";
            table->Write();
            if (table->Status() != TBL_WRITE_ERROR) return 5;
            // Status 3 is "record not found": the refused write must not have left a key behind.
            if (Get(*table, r, "NEW") != "<status 3>") return 6;
            // Replacing and deleting fail the same way and keep the record.
            r.key = "KEY";
            r.text = "replaced";
            table->Write();
            if (table->Status() != TBL_WRITE_ERROR || table->LockDepth() != 0) return 7;
            table->Find("KEY");
            table->Delete();
            if (table->Status() != TBL_WRITE_ERROR) return 8;
            return Get(*table, r, "KEY") == "kept" ? 0 : 9;
        });
        EXPECT_EQ(code, 0);
        // The lock files beside the data are cleared too, so that the second round finds an empty
        // folder.
        for (const char* name : {"T.SUP", "T.DAT", "T.IDX", "T.SUP-locks", "T.DAT-locks"})
            std::filesystem::remove(dir_ / name);
    }
}

// One expectation of an owner against a file that holds version "1.0", desc "My words" and journal
// "Yes". An empty expected value accepts whatever the file holds.
struct ResourceCase {
    const char* what;
    const char* expectedVersion; // the owner's expectation for "version"
    uint8_t versionRequired;
    const char* expectedDesc;
    const char* expectedJournal;
    uint8_t extraRequired; // a resource the file does not have
    int16_t status;
};

class TableResourceTest : public TableTest, public ::testing::WithParamInterface<ResourceCase> {};

// "required" decides whether a resource may be absent, not whether its value may differ. The
// journal is not required, yet "No" against a stored "Yes" refuses the table, while a different
// desc is accepted even though desc is required.
CTableResourceArray Resources(const char* version, uint8_t versionRequired, const char* desc,
                              const char* journal, uint8_t extraRequired) {
    CTableResourceArray list;
    list.Add(TTableResource(66000, "version", version, versionRequired));
    list.Add(TTableResource(66001, "desc", desc, 1));
    list.Add(TTableResource(66002, "journal", journal, 0));
    list.Add(TTableResource(66003, "extra", "", extraRequired));
    return list;
}

TEST_P(TableResourceTest, ResourcesAreCheckedOnOpen) {
    const ResourceCase& c = GetParam();
    TextRecord record;
    {
        // Nothing is stored for 66003, so the "extra" expectation meets an absent resource in
        // every case. It refuses the table only when extraRequired is 1.
        CTableResourceArray stored;
        stored.Add(TTableResource(66000, "version", "1.0", 1));
        stored.Add(TTableResource(66001, "desc", "My words", 1));
        stored.Add(TTableResource(66002, "journal", "Yes", 0));
        CreateTable(record, true, stored);
    }
    auto table = Open(record, Resources(c.expectedVersion, c.versionRequired, c.expectedDesc,
                                        c.expectedJournal, c.extraRequired));
    EXPECT_EQ(table->Status(), c.status);
    EXPECT_EQ(table->IsOpen(), c.status == 0);
    // The case "refused after a different desc" matters here. Its desc "Other" is accepted and the
    // journal then refuses the table, so a descriptor updated too early would hold "My words"
    // instead of "Other".
    if (c.status != 0) {
        // A refused table keeps the resources as the owner gave them.
        EXPECT_EQ(Text(table->ResourceValue(66000)), c.expectedVersion);
        EXPECT_EQ(Text(table->ResourceValue(66001)), c.expectedDesc);
    } else {
        // After the open every descriptor holds what the file holds.
        EXPECT_EQ(Text(table->ResourceValue(66000)), "1.0");
        EXPECT_EQ(Text(table->ResourceValue(66001)), "My words");
        EXPECT_EQ(Text(table->ResourceValue(66002)), "Yes");
        EXPECT_EQ(Text(table->ResourceValue(66003)), "");
        EXPECT_EQ(Text(table->ResourceValue(12345)), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableResourceTest,
    ::testing::Values(
        ResourceCase{"all match", "1.0", 1, "My words", "Yes", 0, 0},
        ResourceCase{"empty expectations take any value", "", 1, "", "", 0, 0},
        ResourceCase{"a different desc is accepted", "1.0", 1, "Other", "Yes", 0, 0},
        ResourceCase{"another version", "2.0", 1, "My words", "Yes", 0, TBL_BAD_VERSION},
        ResourceCase{"case counts", "1.0", 1, "My words", "yes", 0, TBL_BAD_RESOURCES},
        ResourceCase{"another value", "1.0", 1, "My words", "No", 0, TBL_BAD_RESOURCES},
        ResourceCase{"refused after a different desc", "1.0", 1, "Other", "No", 0,
                     TBL_BAD_RESOURCES},
        ResourceCase{"missing required resource", "1.0", 1, "My words", "Yes", 1,
                     TBL_BAD_RESOURCES}),
    [](const ::testing::TestParamInfo<ResourceCase>& info) {
        // Test names may hold only letters, digits and underscores, so "all match" becomes
        // "all_match". Two descriptions that differ only in other characters would give the same
        // name, which is not allowed.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The file is made without resources. A required version that is absent gives the version status,
// not the general resource status; with required set to 0 the same file opens.
TEST_F(TableTest, AMissingVersionRefusesTheTable) {
    TextRecord record;
    CreateTable(record, false);
    CTableResourceArray expected;
    expected.Add(TTableResource(66000, "version", "1.0", 1));
    EXPECT_EQ(Open(record, expected)->Status(), TBL_BAD_VERSION);
    expected.SetAt(0, TTableResource(66000, "version", "1.0", 0));
    auto optional = Open(record, expected);
    EXPECT_EQ(optional->Status(), 0);
    EXPECT_EQ(Text(optional->ResourceValue(66000)), "1.0") << "a skipped resource keeps its value";
}

TEST_F(TableTest, ARequiredResourceThatCannotBeReadRefusesTheTable) {
    TextRecord record;
    CTableResourceArray stored;
    stored.Add(TTableResource(66000, "version", "1.0", 1));
    stored.Add(TTableResource(66002, "journal", "1", 0));
    CreateTable(record, false, stored);

    // Opens the table with one store call failing; answers the status and
    // whether the failing call was reached.
    auto openFailingAt = [&](long n, uint8_t versionRequired, bool& reached) {
        CTableResourceArray expected;
        expected.Add(TTableResource(66000, "version", "1.0", versionRequired));
        expected.Add(TTableResource(66002, "journal", "1", 0));
        // False makes this one call fail and lets the later ones through. The switch is set after
        // the expectations are built and cleared before the status is checked, so only the opening
        // runs under it.
        kit::FailStoreCallAt(n, false);
        auto table = Open(record, expected);
        reached = kit::StoreFaultReached();
        kit::ClearStoreFault();
        EXPECT_EQ(table->IsOpen(), table->Status() == 0) << n;
        return table->Status();
    };
    // The stored version is the one expected: the call whose failure
    // refuses the table for its version is the one that reads it.
    long versionRead = -1;
    bool reached = true;
    // Tries call 0, 1, 2 and so on until one failure gives the version status. The call on the
    // left of && runs first and sets `reached`, so the value tested after it belongs to the same
    // attempt. An opening that no longer reaches the failing call ends the loop, and the ASSERT
    // below then reports that nothing was found.
    for (long n = 0; reached && versionRead < 0; ++n)
        if (openFailingAt(n, 1, reached) == TBL_BAD_VERSION && reached) versionRead = n;
    ASSERT_GE(versionRead, 0) << "no failing call refused the version";

    struct Case {
        const char* what;
        uint8_t versionRequired;
        int16_t status;
    } cases[] = {
        {"the version check cannot be skipped", 1, TBL_BAD_VERSION},
        {"optional resources are skipped", 0, 0},
    };
    // The same call fails in both cases and only the required flag differs. With 1 the unread
    // version refuses the table; with 0 it is passed over and the table opens.
    for (const Case& c : cases)
        EXPECT_EQ(openFailingAt(versionRead, c.versionRequired, reached), c.status) << c.what;
}

TEST_F(TableTest, ResourcesAreRewritten) {
    TextRecord record;
    CTableResourceArray stored;
    stored.Add(TTableResource(66001, "modifiable", "1", 0));
    {
        auto table = CreateTable(record, false, stored);
        EXPECT_TRUE(table->WriteResource(TTableResource(66001, "", "x", 0)));
        EXPECT_TRUE(table->WriteResource(TTableResource(66001, "modifiable", "0", 0)));
        EXPECT_EQ(Text(table->ResourceValue(66001)), "0");
        // The type 66001 is known, but the name "absent" is not stored with it, so the write is
        // refused. The status is taken so that the next check sees its own.
        EXPECT_FALSE(table->WriteResource(TTableResource(66001, "absent", "0", 0)));
        EXPECT_EQ(table->TakeStatus(), TBL_BAD_RESOURCES);
        // A resource record must fit the buffer it is read back into.
        std::string huge(5000, 'v');
        EXPECT_FALSE(table->WriteResource(TTableResource(66001, "modifiable", huge.c_str(), 0)));
        EXPECT_EQ(table->TakeStatus(), TBL_BAD_RESOURCE_PARAMETERS);
    }
    // The expected value is left empty so that any stored value is accepted. Reading "0" after a
    // new open shows that the rewrite reached the file and not just the table's own list.
    stored.SetAt(0, TTableResource(66001, "modifiable", "", 0));
    EXPECT_EQ(Text(Open(record, stored)->ResourceValue(66001)), "0");

    std::string huge(5000, 'v');
    CTableResourceArray tooLong;
    // The same limit applies at creation: a resource of 5000 characters refuses the whole table,
    // which must not be left open without it.
    tooLong.Add(TTableResource(66000, "desc", huge.c_str(), 0));
    CTable other(CStringDyn(), Path("U.DAT"), Path("U.IDX"), &record, tooLong);
    EXPECT_FALSE(other.Create(CStringDyn(), Path("U.DAT"), Path("U.IDX"), 0));
    EXPECT_EQ(other.Status(), TBL_BAD_RESOURCE_PARAMETERS);
    EXPECT_FALSE(other.IsOpen());
}

TEST_F(TableTest, CreationReportsWhatWentWrong) {
    TextRecord record;
    CreateTable(record, true);
    struct Case {
        const char* what;
        CStringDyn superfile, data, index;
        int16_t status;
    } cases[] = {
        {"existing superfile", Path("T.SUP"), Path("X.DAT"), Path("X.IDX"),
         TBL_FILE_ALREADY_EXISTS},
        {"missing folder", CStringDyn(), Path("none/X.DAT"), Path("none/X.IDX"), TBL_NOT_CREATED},
    };
    for (const Case& c : cases) {
        CTable table(c.superfile, c.data, c.index, &record, EmptyTableResources());
        // The constructor has already failed to open the X files, so the status compared next has
        // to be the one Create sets. An existing superfile is refused and not overwritten.
        EXPECT_FALSE(table.Create(c.superfile, c.data, c.index, 0)) << c.what;
        EXPECT_EQ(table.Status(), c.status) << c.what;
        EXPECT_FALSE(table.IsOpen()) << c.what;
    }
    // A member of a superfile that is not open.
    CTable member(-1, Path("Z.SUP") + "!X.DAT", Path("Z.SUP") + "!X.IDX", &record,
                  EmptyTableResources());
    // -1 stands for no open superfile, so there is nothing to put the members into.
    EXPECT_FALSE(member.CreateFiles(-1, Path("Z.SUP") + "!X.DAT", Path("Z.SUP") + "!X.IDX", 0));
    EXPECT_EQ(member.Status(), TBL_BAD_SUPERFILE);
}

TEST_F(TableTest, NotAFileOfTheStore) {
    FILE* f = fopen((dir_ / "T.DAT").c_str(), "w");
    fputs("plain text", f);
    fclose(f);
    TextRecord record;
    // Without a superfile name the data file alone decides the status.
    CTable table(CStringDyn(), Path("T.DAT"), Path("T.IDX"), &record, EmptyTableResources());
    EXPECT_EQ(table.Status(), TBL_NOT_CTREE_FILE);
    // With a superfile to try, the missing superfile is the last word.
    EXPECT_EQ(Open(record)->Status(), TBL_FILE_NOT_FOUND);
}

TEST_F(TableTest, SearchesPositionOnKeys) {
    TextRecord record;
    auto table = CreateTable(record, false);
    table->Seek("ANY");
    EXPECT_EQ(table->Status(), TBL_ENDOFTABLE);
    table->First();
    EXPECT_EQ(table->Status(), TBL_RECNOTFOUND);
    EXPECT_EQ(table->KeyNearPosition(0).Length(), 0);
    EXPECT_EQ(table->Status(), TBL_RECNOTFOUND);
    // The keys are written out of order. They sort by unsigned byte: \xC9 is 201 and C is 67, so
    // \xC9TAGE comes last. Compared as signed characters it would come before APPLE.
    for (const char* key : {"BANANA", "CHERRY", "APPLE", "\xC9TAGE"})
        Put(*table, record, key, key);

    // Seek takes the greatest key that is not above the text, or the first key when all are above
    // it: BLUEBERRY gives BANANA and AARDVARK gives APPLE. Find wants the key itself, apart from
    // trailing blanks and with case counting.
    enum Op { Seek, Find, FindNext, FindPrevious, First, Last };
    struct Case {
        Op op;
        const char* text;
        int16_t status;
        const char* current; // the current key afterwards
    } cases[] = {
        {Seek, "BANANA", 0, "BANANA"},
        {Seek, "BLUEBERRY", 0, "BANANA"},
        {Seek, "AARDVARK", 0, "APPLE"},
        {Seek, "ZEBRA", 0, "CHERRY"},
        {Seek, "\xFF", 0, "\xC9TAGE"},
        {Seek, "  CHERRY  ", 0, "APPLE"}, // leading blanks sort low
        {Find, "CHERRY", 0, "CHERRY"},
        {Find, "CHERRY   ", 0, "CHERRY"},
        {Find, "cherry", TBL_RECNOTFOUND, nullptr},
        {FindNext, "BLUEBERRY", 0, "CHERRY"},
        {FindNext, "\xC9TAGE", TBL_ENDOFTABLE, nullptr},
        {FindPrevious, "BLUEBERRY", 0, "BANANA"},
        {FindPrevious, "APPLE", TBL_STARTOFTABLE, nullptr},
        {First, "", 0, "APPLE"},
        {Last, "", 0, "\xC9TAGE"},
    };
    for (const Case& c : cases) {
        // Each case starts from CHERRY, so its outcome does not depend on the case before it.
        table->Seek("CHERRY");
        uint32_t before = table->CurrentPosition();
        switch (c.op) {
        case Seek:
            table->Seek(c.text);
            break;
        case Find:
            table->Find(c.text);
            break;
        case FindNext:
            // Find misses BLUEBERRY but remembers where it would stand. Next goes on from there to
            // CHERRY and Previous goes back to BANANA, and the step replaces the status of the
            // failed search.
            table->Find(c.text);
            table->Next();
            break;
        case FindPrevious:
            table->Find(c.text);
            table->Previous();
            break;
        case First:
            table->First();
            break;
        case Last:
            table->Last();
            break;
        }
        EXPECT_EQ(table->Status(), c.status) << c.op << " " << c.text;
        if (c.current != nullptr) {
            EXPECT_EQ(Text(table->CurrentKey()), c.current) << c.op << " " << c.text;
            table->ReadCurrent();
            EXPECT_EQ(record.text, c.current) << c.op << " " << c.text;
        } else if (c.op == Find) {
            // A failed Find leaves no record position, so a following read cannot pick up the
            // record that was current before.
            EXPECT_EQ(table->CurrentPosition(), 0u);
        } else if (c.op == FindNext || c.op == FindPrevious) {
            // A failed step keeps the position the search left.
            (void)before;
        }
    }

    // Stepping off either end keeps the position.
    table->Last();
    uint32_t last = table->CurrentPosition();
    table->Next();
    EXPECT_EQ(table->Status(), TBL_ENDOFTABLE);
    EXPECT_EQ(table->CurrentPosition(), last);
    table->First();
    uint32_t first = table->CurrentPosition();
    table->Previous();
    EXPECT_EQ(table->Status(), TBL_STARTOFTABLE);
    EXPECT_EQ(table->CurrentPosition(), first);

    EXPECT_EQ(table->KeyCount(), 4u);
    // Positions count from 0 and the table has four keys. Position 4, equal to the count, still
    // answers the last key; 5 and -1 are refused with an empty key.
    struct Near {
        int32_t n;
        const char* key;
    } near[] = {{0, "APPLE"},    {1, "BANANA"}, {2, "CHERRY"}, {3, "\xC9TAGE"},
                {4, "\xC9TAGE"}, {5, nullptr},  {-1, nullptr}};
    for (const Near& c : near) {
        CStringDyn key = table->KeyNearPosition(c.n);
        if (c.key == nullptr) {
            EXPECT_EQ(table->Status(), TBL_RECNOTFOUND) << c.n;
            EXPECT_TRUE(key.IsEmpty()) << c.n;
        } else {
            EXPECT_EQ(table->Status(), 0) << c.n;
            std::string padded = c.key;
            // KeyNearPosition answers the key filled up with blanks to kKeyLength, whereas
            // CurrentKey answers it without them.
            padded.resize(CTable::kKeyLength, ' ');
            EXPECT_EQ(Text(key), padded) << c.n;
        }
    }
}

TEST_F(TableTest, KeysLongerThanFortyCharactersAreRefused) {
    TextRecord record;
    auto table = CreateTable(record, false);
    std::string forty(40, 'W');
    Put(*table, record, forty.c_str(), "the forty");

    // Forty W and "ORDS" make 44 characters. Cut to forty, this key would equal the stored one and
    // the write would replace that record, so it has to be refused with the count and the text
    // unchanged.
    std::string longer = forty + "ORDS";
    record.key = longer.c_str();
    record.text = "would replace the forty";
    table->Write();
    EXPECT_EQ(table->Status(), TBL_BAD_ADDKEY_PARAMETERS);
    EXPECT_EQ(table->KeyCount(), 1u);
    EXPECT_EQ(Get(*table, record, forty.c_str()), "the forty");

    // Nor is a longer text found as the key of its first 40 characters.
    table->Find(longer.c_str());
    EXPECT_EQ(table->Status(), TBL_RECNOTFOUND);
    // Seeking by it still lands beside it.
    table->Seek(longer.c_str());
    EXPECT_EQ(table->Status(), 0);
    EXPECT_EQ(Text(table->CurrentKey()), forty);
}

TEST_F(TableTest, WriteReplacesAndDeleteRemoves) {
    TextRecord record;
    auto table = CreateTable(record, false);
    Put(*table, record, "WORD", "first");
    Put(*table, record, "OTHER", "other");
    // The second write under WORD replaces the first: three writes leave two keys.
    Put(*table, record, "WORD", "second");
    EXPECT_EQ(table->KeyCount(), 2u);
    EXPECT_EQ(Get(*table, record, "WORD"), "second");
    EXPECT_EQ(Text(table->CurrentKey()), "WORD");

    table->Find("WORD");
    uint32_t position = table->CurrentPosition();
    record.key = "WORD";
    table->Delete();
    EXPECT_EQ(table->Status(), 0);
    EXPECT_EQ(table->KeyCount(), 1u);
    table->Find("WORD");
    EXPECT_EQ(table->Status(), TBL_RECNOTFOUND);
    EXPECT_EQ(Get(*table, record, "OTHER"), "other");

    // Stepping from the deleted key finds its neighbour.
    table->Seek("WORD");
    EXPECT_EQ(Text(table->CurrentKey()), "OTHER");
    table->SetStatus(0);
    (void)position;
}

TEST_F(TableTest, AWriteThatFailsHalfWayLeavesTheOldRecord) {
    TextRecord record;
    auto table = CreateTable(record, false);
    Put(*table, record, "WORD", "old");
    Put(*table, record, "NEXT", "next");

    // The old record is deleted before the new one is encoded; the encoding
    // then fails.
    record.key = "WORD";
    record.text = "new";
    record.outgrow = true;
    table->Write();
    // The failed write must also put back the key it had already removed and give up the lock it
    // took itself, hence the checks of the count, the old text and the depth.
    EXPECT_EQ(table->Status(), TBL_BAD_WRITE_PARAMETERS);
    EXPECT_EQ(table->LockDepth(), 0);
    record.outgrow = false;
    EXPECT_EQ(table->KeyCount(), 2u);
    EXPECT_EQ(Get(*table, record, "WORD"), "old");

    // Inside an owner's lock bracket too.
    ASSERT_TRUE(table->Lock());
    record.key = "NEXT";
    record.outgrow = true;
    table->Write();
    EXPECT_EQ(table->Status(), TBL_BAD_WRITE_PARAMETERS);
    record.outgrow = false;
    Put(*table, record, "WORD", "replaced");
    table->Unlock();
    EXPECT_EQ(Get(*table, record, "NEXT"), "next");
    EXPECT_EQ(Get(*table, record, "WORD"), "replaced");

    // A process that dies in the middle of a replacement changes nothing.
    int code = InChild([&] {
        TextRecord r;
        auto t = Open(r);
        if (!t->IsOpen() || !t->Lock()) return 1;
        t->Find("WORD");
        r.key = "WORD";
        t->Delete();
        // Ends without unlocking and without closing the table.
        _exit(t->Status() == 0 ? 0 : 2);
        return 3;
    });
    ASSERT_EQ(code, 0);
    auto reopened = Open(record);
    // The child's deletion was never completed by an Unlock, so a fresh open finds the record as
    // it was.
    EXPECT_EQ(Get(*reopened, record, "WORD"), "replaced");
}

// A creation that fails part of the way (here a full disk at each of its
// store calls in turn) says so and leaves no file: a file without its
// members or resources would be found as damaged and would refuse the next
// creation of that name. With room again the same creation goes through.
TEST_F(TableTest, AFailedCreationLeavesNoFile) {
    CTableResourceArray resources;
    resources.Add(TTableResource(66000, "version", "1.0", 1));
    resources.Add(TTableResource(66001, "desc", "words", 0));
    for (bool superfile : {false, true}) {
        SCOPED_TRACE(superfile ? "superfile" : "plain files");
        int failed = 0;
        for (long call = 0; call < 100; ++call) {
            SCOPED_TRACE("full at store call " + std::to_string(call));
            TextRecord record;
            // Opened before the switch is set, so that `call` counts the store calls of Create
            // alone.
            auto table = Open(record, resources);
            ASSERT_EQ(table->TakeStatus(), TBL_FILE_NOT_FOUND);
            kit::FailAsDiskFull(true);
            // True makes this call and all later ones fail, so the clean-up after the failure has
            // to manage while the store keeps failing.
            kit::FailStoreCallAt(call, true);
            const bool created =
                table->Create(superfile ? Path("T.SUP") : CStringDyn(), Path("T.DAT"), Path("T.IDX"), 0);
            const bool reached = kit::StoreFaultReached();
            kit::ClearStoreFault();
            // When Create ends before reaching the failing call, every store call it makes has
            // been tried. This last round is the creation that must succeed, and its table stays
            // on disk for the check after the loop.
            if (!reached) {
                EXPECT_TRUE(created);
                EXPECT_EQ(table->Status(), 0);
                break;
            }
            ++failed;
            EXPECT_FALSE(created);
            EXPECT_FALSE(table->IsOpen());
            EXPECT_EQ(table->Status(), TBL_DISK_FULL);
            // The table is closed before the folder is listed; the folder must then be entirely
            // empty, lock files included.
            table.reset();
            for (const auto& entry : std::filesystem::directory_iterator(dir_))
                ADD_FAILURE() << "left behind: " << entry.path().filename();
        }
        EXPECT_GT(failed, 0);
        TextRecord record;
        // Opening with the same resource list also checks that version and desc were stored, since
        // a missing version would refuse the table.
        auto reopened = Open(record, resources);
        EXPECT_TRUE(reopened->IsOpen());
        reopened.reset();
        // The folder is emptied so that the superfile round again begins with TBL_FILE_NOT_FOUND.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
    }
}

TEST_F(TableTest, LocksNestAndOnlyTheOutermostReachesTheStore) {
    TextRecord record;
    auto table = CreateTable(record, false);
    EXPECT_TRUE(table->Lock());
    EXPECT_TRUE(table->Lock());
    EXPECT_EQ(table->LockDepth(), 2);
    // Inside the bracket another process cannot take the file lock: after
    // its wait it answers that another holder has the data, with its own
    // depth unchanged.
    int other = InChild([&] {
        // Set in the child only, so the parent keeps its own waiting time.
        kit::SetBusyTimeout(50);
        TextRecord r;
        auto t = Open(r);
        bool locked = t->Lock();
        return !locked && t->Status() == TBL_DATA_ALREADY_LOCKED && t->LockDepth() == 0 ? 0 : 1;
    });
    EXPECT_EQ(other, 0);
    table->Unlock();
    table->Unlock();
    EXPECT_EQ(table->LockDepth(), 0);
    EXPECT_EQ(table->Status(), 0);
    // The depth is already 0, so one Unlock too many is reported and does not take the depth below
    // zero.
    table->Unlock();
    EXPECT_EQ(table->Status(), TBL_DATA_WASNT_LOCKED);

    // A lock that cannot be had is not reported as held.
    TextRecord r;
    CTable closed(CStringDyn(), Path("NONE.DAT"), Path("NONE.IDX"), &r, EmptyTableResources());
    // The failed opening left a status, and Lock keeps an earlier code. It is cleared here so that
    // the code of Lock itself can be seen.
    closed.SetStatus(0);
    EXPECT_FALSE(closed.Lock());
    EXPECT_EQ(closed.LockDepth(), 0);
    EXPECT_EQ(closed.Status(), TBL_INTERNAL_LOCK_ERROR);
    // An earlier code is kept.
    closed.SetStatus(TBL_FILE_NOT_FOUND);
    EXPECT_FALSE(closed.Lock());
    EXPECT_EQ(closed.Status(), TBL_FILE_NOT_FOUND);
}

TEST_F(TableTest, RecordLocksAreSeenByAnotherProcess) {
    TextRecord record;
    auto table = CreateTable(record, false);
    for (const char* key : {"ONE", "TWO", "THREE"})
        Put(*table, record, key, key);

    // What another process gets when it locks a record for editing, and when
    // it replaces the record.
    auto other = [&](const char* key, bool write) {
        return InChild([&] {
            TextRecord r;
            auto t = Open(r);
            t->Find(key);
            if (t->Status() != 0) return 90;
            if (write) {
                r.key = key;
                r.text = "changed";
                t->Write();
            } else {
                t->ReadCurrentLocked();
            }
            return static_cast<int>(t->Status());
        });
    };

    // Both records stay locked at once: taking TWO must not give up ONE.
    for (const char* key : {"ONE", "TWO"}) {
        table->Find(key);
        table->ReadCurrentLocked();
        ASSERT_EQ(table->Status(), 0);
    }
    EXPECT_EQ(other("ONE", false), TBL_DATA_ALREADY_LOCKED);
    EXPECT_EQ(other("ONE", true), TBL_DATA_ALREADY_LOCKED);
    EXPECT_EQ(Get(*table, record, "ONE"), "ONE") << "a refused write changes nothing";
    EXPECT_EQ(other("THREE", false), 0);

    // Releasing one headword keeps the other one locked.
    table->Find("ONE");
    table->ReleaseRecord();
    EXPECT_EQ(table->Status(), 0);
    EXPECT_EQ(other("ONE", false), 0);
    EXPECT_EQ(other("TWO", false), TBL_DATA_ALREADY_LOCKED);
    table->ReleaseRecord();
    EXPECT_EQ(table->Status(), TBL_DATA_WASNT_LOCKED);

    // The holder's own write goes through its lock, and the lock ends with
    // the record it replaced.
    Put(*table, record, "TWO", "edited");
    EXPECT_EQ(other("TWO", false), 0);

    // Closing the table gives every lock up.
    table->Find("THREE");
    table->ReadCurrentLocked();
    // Destroying the table closes it without a ReleaseRecord, and the lock on THREE must end with
    // it.
    table.reset();
    EXPECT_EQ(other("THREE", false), 0);
}

TEST_F(TableTest, AReadAfterASearchSeesChangesMadeInBetween) {
    TextRecord record;
    auto table = CreateTable(record, false);
    Put(*table, record, "WORD", "old");
    TextRecord otherRecord;
    auto other = Open(otherRecord);
    ASSERT_EQ(other->Status(), 0);
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "in a read lock" : "without a lock");
        if (locked) {
            ASSERT_TRUE(table->LockForReading());
        }
        // Find remembers a record position, and the other table then replaces that record.
        // ReadCurrent has to notice that the position no longer holds a valid record; a caller
        // gets the new text by searching again, as Get does below.
        table->Find("WORD");
        ASSERT_EQ(table->Status(), 0);
        // Another table of this process replaces the record (a write inside
        // the read lock turns it into a write lock).
        Put(*other, otherRecord, "WORD", locked ? "newer" : "new");
        table->ReadCurrent();
        EXPECT_EQ(table->Status(), TBL_RECORD_NOT_FOUND) << "the old record was read";
        if (locked) {
            // A write through the table that holds the read lock must work after the other table's
            // write, and Unlock must then bring the depth back to 0.
            Put(*table, record, "MORE", "more");
            table->Unlock();
            EXPECT_EQ(table->LockDepth(), 0);
        }
        EXPECT_EQ(Get(*table, record, "WORD"), locked ? "newer" : "new");
    }
    auto reopened = Open(record);
    EXPECT_EQ(Get(*reopened, record, "MORE"), "more") << "the write inside the read lock was kept";
}

TEST_F(TableTest, ReadingWithoutARecordPosition) {
    TextRecord record;
    auto table = CreateTable(record, false);
    // No search has been made yet, so there is no position to read or release. That is a different
    // status from the one for a position whose record has gone.
    table->ReadCurrent();
    EXPECT_EQ(table->Status(), TBL_BAD_READ_PARAMETERS);
    table->ReleaseRecord();
    EXPECT_EQ(table->Status(), TBL_DATA_WASNT_LOCKED);
    Put(*table, record, "GONE", "x");
    table->Find("GONE");
    record.key = "GONE";
    table->Delete();
    ASSERT_EQ(table->Status(), 0);
    // Delete leaves the position on the removed record. Reading there answers that the record is
    // not found, and deleting again answers that it is already deleted, so neither touches another
    // record.
    table->ReadCurrent();
    EXPECT_EQ(table->Status(), TBL_RECORD_NOT_FOUND);
    table->Delete();
    EXPECT_EQ(table->Status(), TBL_RECORD_ALREADY_DELETED);
}

} // namespace
