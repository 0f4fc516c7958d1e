/*
 * Exercises the kit's calls on real files: data files with their indexes, superfiles, resources,
 * locks, atomic steps and failures forced into the store. A fixture starts the kit on a fresh
 * folder, and its helpers create a data and index pair, store a record under a key and read it
 * back. A record's position ties the two together: adding a record yields it, the index keeps it,
 * and a search hands it back, with 0 for no key. Open files go by number, so an index needs its
 * data file's number first. Tests of locking between processes fork a child.
 */
#include "platform/kit/Kit.h"
#include "platform/kit/StoreFault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

namespace {

// Brings a text to the exact length the index demands: substr cuts a longer one, resize pads a
// shorter one with spaces. "ONE" becomes those three letters and then spaces up to kKeyLength.
// Searches hand back the padded form, so expected keys have to go through here too.
std::string Key(const std::string& text) {
    std::string key = text.substr(0, kit::kKeyLength);
    key.resize(kit::kKeyLength, ' ');
    return key;
}

// Each test works in a folder of its own under the system's temporary
// folder, with the store started afresh.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the string must be writable, and it holds the
        // real folder name only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "kit-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The second argument, 16, is how many file numbers there are:
        // FileNumbersRunOutAndNeedAStart fills 0 to 15 and then finds none free.
        ASSERT_EQ(kit::Start(30, 16, 4), kit::Ok);
        // Waits are in milliseconds. Many tests expect LockBusy, and each such answer costs the
        // whole wait, so it is kept short.
        kit::SetBusyTimeout(50);
    }
    void TearDown() override {
        // The kit lets go of its files before the folder is removed. Two tests stop the kit
        // themselves, so Stop has to bear being called again here.
        kit::Stop();
        std::filesystem::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    int Number() {
        int error = 0;
        // The answer says which number is free at the moment of the call. Callers put it to use in
        // a create or open before they ask for the next one, as CreatePlain does with its two.
        int number = kit::FreeFileNumber(error);
        EXPECT_EQ(error, kit::Ok);
        return number;
    }
    // A plain data file with its index; answers the two numbers.
    void CreatePlain(const std::string& name, int& data, int& index) {
        // The numbers go back by reference because the ASSERT macros need a function returning
        // void. A failed ASSERT leaves only this helper, not the test that called it. The data
        // file must exist first, since the index is created against its open number.
        data = Number();
        ASSERT_EQ(kit::CreateDataFile(data, Path(name + ".DAT")), kit::Ok);
        index = Number();
        ASSERT_EQ(kit::CreateIndexFile(index, Path(name + ".IDX"), data, false), kit::Ok);
    }
    uint32_t Store(int data, int index, const std::string& key, const std::string& bytes) {
        uint32_t position = 0;
        // The record goes in before the key, because the key is stored with the position that
        // AddRecord gives out. EXPECT is used since a function that returns a value cannot hold an
        // ASSERT. The text is padded by Key, so tests pass plain words.
        EXPECT_EQ(kit::AddRecord(data, bytes.data(), static_cast<uint32_t>(bytes.size()), position),
                  kit::Ok);
        EXPECT_EQ(kit::AddKey(index, Key(key), position), kit::Ok);
        return position;
    }
    std::string Read(int data, uint32_t position) {
        uint32_t length = 0;
        if (kit::RecordLength(data, position, length) != kit::Ok) return "<none>";
        std::string bytes(length, '\0');
        uint32_t got = 0;
        EXPECT_EQ(kit::ReadRecord(data, position, bytes.data(), length, got), kit::Ok);
        return bytes.substr(0, got);
    }
    // Runs `body` in a child process and answers its exit code.
    static int InChild(const std::function<int()>& body) {
        // The child begins with a copy of the parent's kit state, so the numbers the parent has
        // open are taken there too and the body asks for a free one. _exit skips destructors and
        // exit handlers, which keeps the child from running TearDown and deleting the parent's
        // folder. Only the low eight bits of the code come through, so bodies return small
        // positive numbers; -1 stands for a child that did not exit normally.
        pid_t pid = fork();
        if (pid == 0) _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path dir_;
};

TEST_F(KitTest, EverySearchIsAnsweredInUnsignedByteOrder) {
    int data = 0, index = 0;
    // The stored order must be BETA, DELTA, FOXTROT and then the key starting with 0xE9. Compared
    // as signed chars, 0xE9 would be negative and that key would come first, so the First, Last
    // and AtOrAbove "ZULU" cases would all fail.
    CreatePlain("S", data, index);
    // "\xE9" sorts above every ASCII letter in byte order.
    for (const char* key : {"BETA", "DELTA", "FOXTROT", "\xE9T\xC9"})
        Store(data, index, key, key);

    // Each kind of search is tried on a hit and, where it can miss, past the end of the keys.
    // "DELT" shows that Equal compares the whole padded key: its fifth byte is a space where DELTA
    // has an A. AtOrBelow "CHARLIE" falls between BETA and DELTA and so answers BETA.
    struct Case {
        kit::Search search;
        const char* key;
        const char* expected; // nullptr: no key
    } cases[] = {
        {kit::Search::Equal, "DELTA", "DELTA"},
        {kit::Search::Equal, "DELT", nullptr},
        {kit::Search::AtOrBelow, "DELTA", "DELTA"},
        {kit::Search::AtOrBelow, "CHARLIE", "BETA"},
        {kit::Search::AtOrBelow, "ALPHA", nullptr},
        {kit::Search::AtOrAbove, "CHARLIE", "DELTA"},
        {kit::Search::AtOrAbove, "ZULU", "\xE9T\xC9"},
        {kit::Search::AtOrAbove, "\xFF", nullptr},
        {kit::Search::Below, "DELTA", "BETA"},
        {kit::Search::Below, "BETA", nullptr},
        {kit::Search::Above, "DELTA", "FOXTROT"},
        {kit::Search::Above, "\xE9T\xC9", nullptr},
        {kit::Search::First, "", "BETA"},
        {kit::Search::Last, "", "\xE9T\xC9"},
    };
    for (const Case& c : cases) {
        std::string found;
        uint32_t position = 0;
        // First and Last take no key, so they are given an empty one. The other searches insist on
        // the full length, as the unpadded "SHORT" at the end of the test shows.
        std::string key = c.search == kit::Search::First || c.search == kit::Search::Last
                              ? std::string()
                              : Key(c.key);
        ASSERT_EQ(kit::SearchKey(index, c.search, key, found, position), kit::Ok) << c.key;
        // Finding nothing is not an error: the call still answers Ok, and a position of 0 is the
        // only sign. Callers must test the position before they use it.
        if (c.expected == nullptr) {
            EXPECT_EQ(position, 0u) << c.key;
        } else {
            EXPECT_EQ(found, Key(c.expected)) << c.key;
            EXPECT_EQ(Read(data, position), c.expected) << c.key;
        }
    }
    uint32_t count = 0;
    ASSERT_EQ(kit::KeyCount(index, count), kit::Ok);
    EXPECT_EQ(count, 4u);

    std::string found;
    uint32_t position = 0;
    EXPECT_EQ(kit::SearchKey(index, kit::Search::Equal, "SHORT", found, position), kit::BadKey);
}

TEST_F(KitTest, KeyAtPercentWalksTheIndexInOrder) {
    int data = 0, index = 0;
    CreatePlain("P", data, index);
    std::string found;
    uint32_t position = 0;
    ASSERT_EQ(kit::KeyAtPercent(index, 50, found, position), kit::Ok);
    EXPECT_EQ(position, 0u) << "an empty index has no key";
    for (char c = 'A'; c <= 'K'; ++c)
        Store(data, index, std::string(1, c), "x");

    // The eleven keys A to K have places 0 to 10, and the expected answers fit percent * 11 / 100
    // rounded down and held to the last place. 50 gives 5.5, so place 5, F; 90 gives 9.9, so 9, J;
    // 95 gives 10.45, so 10, K; 100 gives 11, which is held to 10, K.
    struct Case {
        int percent;
        const char* expected;
    } cases[] = {{0, "A"}, {10, "B"}, {50, "F"}, {99, "K"}, {95, "K"}, {90, "J"}, {100, "K"}};
    for (const Case& c : cases) {
        ASSERT_EQ(kit::KeyAtPercent(index, c.percent, found, position), kit::Ok);
        EXPECT_EQ(found, Key(c.expected)) << c.percent;
    }
    // Percentages outside 0 to 100 are refused, not brought into range.
    EXPECT_EQ(kit::KeyAtPercent(index, 101, found, position), kit::BadPosition);
    EXPECT_EQ(kit::KeyAtPercent(index, -1, found, position), kit::BadPosition);
}

TEST_F(KitTest, KeysAreUniqueAndDeletedByKeyAndPosition) {
    int data = 0, index = 0;
    CreatePlain("U", data, index);
    uint32_t position = Store(data, index, "ONE", "first");
    // The position differs from the stored one and the key is still refused, so uniqueness rests
    // on the key alone. Deleting is stricter: key and position must both match the entry, and a
    // wrong position leaves it in place, which the successful delete after it confirms.
    EXPECT_EQ(kit::AddKey(index, Key("ONE"), position + 1), kit::KeyExists);
    EXPECT_EQ(kit::DeleteKey(index, Key("ONE"), position + 1), kit::KeyNotInIndex);
    EXPECT_EQ(kit::DeleteKey(index, Key("ONE"), position), kit::Ok);
    EXPECT_EQ(kit::DeleteKey(index, Key("ONE"), position), kit::KeyNotInIndex);
    EXPECT_EQ(kit::AddKey(index, "TOO SHORT", position), kit::BadKey);

    // Records and keys are deleted separately. Removing the key above left the record in place, so
    // this first delete still succeeds and only the second finds nothing.
    EXPECT_EQ(kit::DeleteRecord(data, position), kit::Ok);
    EXPECT_EQ(kit::DeleteRecord(data, position), kit::NoRecord);
    uint32_t length = 0;
    EXPECT_EQ(kit::RecordLength(data, position, length), kit::NoRecord);
    // 0 is refused as a position outright, unlike that of a deleted record, which answers
    // NoRecord. That leaves 0 free to mean "no key" in searches.
    EXPECT_EQ(kit::RecordLength(data, 0, length), kit::BadPosition);
    // Positions are never given out twice.
    EXPECT_GT(Store(data, index, "TWO", "second"), position);
}

TEST_F(KitTest, RecordsLongerThanTheFormatAreRefused) {
    int data = 0, index = 0;
    CreatePlain("L", data, index);
    std::string longest(kit::kMaxRecordLength, 'x');
    uint32_t position = 0;
    // The limit is inclusive: exactly kMaxRecordLength bytes are accepted, and one byte more is
    // refused.
    EXPECT_EQ(kit::AddRecord(data, longest.data(), kit::kMaxRecordLength, position), kit::Ok);
    std::string tooLong(kit::kMaxRecordLength + 1, 'x');
    EXPECT_EQ(kit::AddRecord(data, tooLong.data(), kit::kMaxRecordLength + 1, position),
              kit::BadLength);
    // The variable still held the position from the add that succeeded, so 0 here means that the
    // refused call cleared it. A caller cannot mistake the old position for a new record.
    EXPECT_EQ(position, 0u);

    char small[4];
    uint32_t got = 0;
    uint32_t stored = Store(data, index, "K", "eight by");
    // Eight stored bytes do not fit in four. The read is refused with BadLength and not answered
    // with the first four bytes.
    EXPECT_EQ(kit::ReadRecord(data, stored, small, sizeof small, got), kit::BadLength);
}

TEST_F(KitTest, ResourcesAreNamedPerMember) {
    int data = 0, index = 0;
    CreatePlain("R", data, index);
    // The id is above 65535 on purpose, so that an id kept in 16 bits would show up in the encoded
    // bytes checked below.
    kit::Resource version{66000, 0, "version", "3.1"};
    ASSERT_EQ(kit::AddResource(data, version), kit::Ok);
    EXPECT_EQ(kit::AddResource(data, version), kit::ResourceExists);
    // An empty name makes the request itself invalid, which is told apart from a name that is
    // already taken.
    EXPECT_EQ(kit::AddResource(data, {66000, 0, "", "x"}), kit::BadResourceRequest);
    EXPECT_EQ(kit::AddResource(index, version), kit::FileNotOpen) << "an index keeps no resources";

    std::vector<uint8_t> buffer(64);
    uint32_t length = 0;
    ASSERT_EQ(kit::ReadResource(data, 66000, 0, "version", buffer.data(), 64, length), kit::Ok);
    std::vector<uint8_t> expected = kit::EncodeResource(version);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + length), expected);
    // The encoded form is 8 bytes holding the numbers, then "version" with its closing zero (8
    // bytes), then "3.1" with its closing zero (4 bytes): 20 in all.
    EXPECT_EQ(expected.size(), 8u + 8u + 4u);
    EXPECT_EQ(expected[0], 0xD0); // 66000 = 0x000101D0, little-endian
    // The id's bytes are D0 01 01 00 from the lowest up. The third one is the part above 16 bits,
    // which a shortened id would lose.
    EXPECT_EQ(expected[2], 0x01);

    EXPECT_EQ(kit::ReadResource(data, 66001, 0, "version", buffer.data(), 64, length),
              kit::ResourceNotFound);
    // Resource names are compared with regard to case, unlike the member names in
    // SuperfileHoldsNamedMembers.
    EXPECT_EQ(kit::ReadResource(data, 66000, 0, "VERSION", buffer.data(), 64, length),
              kit::ResourceNotFound);
    // Ten bytes cannot hold the 20 of this resource, so the call is refused although the buffer
    // behind the pointer is larger: the stated capacity is what counts.
    EXPECT_EQ(kit::ReadResource(data, 66000, 0, "version", buffer.data(), 10, length),
              kit::BadLength);

    // Update changes only what is there. An absent name answers ResourceNotFound and does not
    // create the resource.
    ASSERT_EQ(kit::UpdateResource(data, {66000, 0, "version", "3.2"}), kit::Ok);
    EXPECT_EQ(kit::UpdateResource(data, {66000, 0, "absent", "1"}), kit::ResourceNotFound);
    // A name that looks like SQL is only ever a value.
    kit::Resource odd{66002, 0, "x'); DROP TABLE resources; --", "v"};
    ASSERT_EQ(kit::AddResource(data, odd), kit::Ok);
    ASSERT_EQ(kit::ReadResource(data, 66000, 0, "version", buffer.data(), 64, length), kit::Ok);
    // The value starts after the 8 bytes of numbers and the 8 of "version" with its zero. Reading
    // it as a C string relies on the value's own closing zero. It also shows that both the update
    // and the resources table outlived the odd name above.
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer.data()) + 8 + 8, "3.2");
}

TEST_F(KitTest, SuperfileHoldsNamedMembers) {
    std::string super = Path("D.SUP");
    int sf = Number();
    ASSERT_EQ(kit::CreateSuperfile(sf, super), kit::Ok);
    struct Member {
        const char* data;
        const char* index;
    } members[] = {{"A.DAT", "A.IDX"}, {"B.DAT", "B.IDX"}};
    for (const Member& m : members) {
        int data = Number();
        // A member is addressed as the superfile's path, an exclamation mark and the member's
        // name. The superfile must be open under a number of its own meanwhile, although that
        // number is not passed here.
        ASSERT_EQ(kit::CreateDataFile(data, super + "!" + m.data), kit::Ok);
        int index = Number();
        // The last argument is true for an index inside a superfile, where CreatePlain passes
        // false.
        ASSERT_EQ(kit::CreateIndexFile(index, super + "!" + m.index, data, true), kit::Ok);
        Store(data, index, m.data, m.data);
        EXPECT_EQ(kit::CreateDataFile(Number(), super + "!" + m.data), kit::FileExists);
        // The index is closed before the data file it was opened against, and the superfile only
        // after all its members.
        kit::CloseFile(index);
        kit::CloseFile(data);
    }
    kit::CloseFile(sf);

    // Members are found only while their superfile is open.
    EXPECT_EQ(kit::OpenDataFile(Number(), super + "!A.DAT", kit::Mode::Shared), kit::BadSuperfile);
    ASSERT_EQ(kit::OpenSuperfile(sf, super, kit::Mode::Shared), kit::Ok);
    for (const Member& m : members) {
        int data = Number();
        // Member names compare without regard to case.
        std::string lower = m.data;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ASSERT_EQ(kit::OpenDataFile(data, super + "!" + lower, kit::Mode::Shared), kit::Ok);
        int index = Number();
        ASSERT_EQ(kit::OpenIndexFile(index, super + "!" + m.index, data, kit::Mode::Shared),
                  kit::Ok);
        std::string found;
        uint32_t position = 0;
        ASSERT_EQ(kit::SearchKey(index, kit::Search::First, "", found, position), kit::Ok);
        EXPECT_EQ(found, Key(m.data));
        EXPECT_EQ(Read(data, position), m.data);
    }
    EXPECT_EQ(kit::OpenDataFile(Number(), super + "!C.DAT", kit::Mode::Shared), kit::FileNotFound);
    // A.IDX exists as a member, but as an index. Opening it as a data file answers FileNotFound,
    // so the kind of a member counts as well as its name.
    EXPECT_EQ(kit::OpenDataFile(Number(), super + "!A.IDX", kit::Mode::Shared), kit::FileNotFound);
}

TEST_F(KitTest, OpeningAndCreatingReportWhatWentWrong) {
    std::ofstream(Path("text.DAT")) << "not a database";
    int data = 0, index = 0;
    CreatePlain("PLAIN", data, index);
    kit::CloseFile(index);
    kit::CloseFile(data);
    int sf = Number();
    ASSERT_EQ(kit::CreateSuperfile(sf, Path("S.SUP")), kit::Ok);
    kit::CloseFile(sf);

    // The calls are wrapped in lambdas so that each one runs, and asks for its file number, only
    // when the loop reaches it. The three files made above are closed by then, so the answers
    // depend on what is on disk and not on what is open.
    struct Case {
        const char* what;
        std::function<int()> call;
        int expected;
    } cases[] = {
        {"missing file",
         [&] { return kit::OpenDataFile(Number(), Path("NONE.DAT"), kit::Mode::Shared); },
         kit::FileNotFound},
        {"not a database",
         [&] { return kit::OpenDataFile(Number(), Path("text.DAT"), kit::Mode::Shared); },
         kit::NotKitFile},
        {"plain file as superfile",
         [&] { return kit::OpenSuperfile(Number(), Path("PLAIN.DAT"), kit::Mode::Shared); },
         kit::NotKitFile},
        {"superfile as plain file",
         [&] { return kit::OpenDataFile(Number(), Path("S.SUP"), kit::Mode::ReadOnly); },
         kit::NotKitFile},
        {"existing file", [&] { return kit::CreateDataFile(Number(), Path("PLAIN.DAT")); },
         kit::FileExists},
        {"existing superfile", [&] { return kit::CreateSuperfile(Number(), Path("S.SUP")); },
         kit::FileExists},
        {"missing folder", [&] { return kit::CreateDataFile(Number(), Path("none/X.DAT")); },
         kit::CannotCreate},
        {"member of a superfile not open",
         [&] { return kit::CreateDataFile(Number(), Path("S.SUP") + "!X.DAT"); },
         kit::BadSuperfile},
        {"number out of range",
         [&] { return kit::OpenDataFile(99, Path("PLAIN.DAT"), kit::Mode::Shared); },
         kit::BadFileNumber},
        {"index without data file",
         [&] { return kit::OpenIndexFile(Number(), Path("PLAIN.IDX"), 15, kit::Mode::Shared); },
         kit::BadFileNumber},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.what;
    std::string bytes;
    uint32_t length = 0;
    // 3 lies within the range of numbers but has no file open, which answers FileNotOpen; 99 in
    // the table is out of range and answers BadFileNumber.
    EXPECT_EQ(kit::RecordLength(3, 1, length), kit::FileNotOpen);
}

// A file cut short is refused as damaged and left as it is: one cut inside
// its last page used to open, the missing bytes reading as zeros and the
// records there never found again.
TEST_F(KitTest, AFileCutShortIsDamagedAndLeftAsItIs) {
    int data = 0, index = 0;
    CreatePlain("WHOLE", data, index);
    // 40 records of 300 bytes are 12000 bytes of data alone, more than two 4096-byte pages hold
    // (8192). The file therefore has at least three pages, and a cut of one page still leaves a
    // file with real contents.
    for (int i = 0; i < 40; ++i) Store(data, index, "K" + std::to_string(i), std::string(300, 'r'));
    kit::CloseFile(index);
    kit::CloseFile(data);
    std::string whole;
    {
        std::ifstream in(Path("WHOLE.DAT"), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The size must be a whole number of pages for the cases to mean what they say. With three
    // pages, 12288 bytes, nine tenths is 11059, which ends inside the third page, while taking off
    // 4096 ends exactly on a page boundary.
    ASSERT_EQ(whole.size() % 4096, 0u);
    ASSERT_GE(whole.size(), 3 * 4096u);
    struct Case {
        const char* what;
        size_t bytes;
        int expected;
    } const cases[] = {
        {"whole", whole.size(), kit::Ok},
        {"cut to nine tenths", whole.size() * 9 / 10, kit::CorruptFile},
        {"one byte short", whole.size() - 1, kit::CorruptFile},
        {"a page short", whole.size() - 4096, kit::CorruptFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string cut = whole.substr(0, c.bytes);
        // The whole file is copied back as a case of its own, to show that the copying does no
        // harm and that a refusal comes from the cut.
        std::ofstream(Path("CUT.DAT"), std::ios::binary | std::ios::trunc) << cut;
        const int number = Number();
        EXPECT_EQ(kit::OpenDataFile(number, Path("CUT.DAT"), kit::Mode::Shared), c.expected);
        // Closed whether or not the open succeeded, and the answer is not checked, since in the
        // refused cases there is nothing to close. It comes before the file is read back, so a
        // change made at closing would be caught too.
        kit::CloseFile(number);
        std::ifstream in(Path("CUT.DAT"), std::ios::binary);
        const std::string after{std::istreambuf_iterator<char>(in), {}};
        // Compared as a bool so that a mismatch does not print two binary files into the test
        // output.
        EXPECT_TRUE(after == cut) << "the file was changed";
        std::filesystem::remove(Path("CUT.DAT"));
    }
}

TEST_F(KitTest, FileNumbersRunOutAndNeedAStart) {
    std::vector<int> numbers;
    int error = 0;
    for (int i = 0; i < 16; ++i) {
        int number = kit::FreeFileNumber(error);
        ASSERT_GE(number, 0);
        // A file has to be opened under each number to use it up. These are superfiles because one
        // needs no second number for an index.
        ASSERT_EQ(kit::CreateSuperfile(number, Path("F" + std::to_string(i))), kit::Ok);
    }
    EXPECT_EQ(kit::FreeFileNumber(error), -1);
    EXPECT_EQ(error, kit::NoFreeNumber);
    // With all the others taken, the number just closed is the only one that can be handed out, so
    // the next answer must be exactly 7.
    ASSERT_EQ(kit::CloseFile(7), kit::Ok);
    EXPECT_EQ(kit::FreeFileNumber(error), 7);
    // After Stop the same -1 comes with a different error, so callers have to look at the error to
    // tell a full table from a kit that is not running.
    kit::Stop();
    EXPECT_EQ(kit::FreeFileNumber(error), -1);
    EXPECT_EQ(error, kit::NotStarted);
    EXPECT_EQ(kit::OpenSuperfile(0, Path("F0"), kit::Mode::Shared), kit::NotStarted);
}

TEST_F(KitTest, ReadOnlyFilesRefuseChanges) {
    int data = 0, index = 0;
    CreatePlain("RO", data, index);
    uint32_t position = Store(data, index, "KEPT", "kept");
    kit::CloseFile(index);
    kit::CloseFile(data);

    ASSERT_EQ(kit::OpenDataFile(data, Path("RO.DAT"), kit::Mode::ReadOnly), kit::Ok);
    ASSERT_EQ(kit::OpenIndexFile(index, Path("RO.IDX"), data, kit::Mode::ReadOnly), kit::Ok);
    EXPECT_TRUE(kit::IsReadOnly(data));
    uint32_t added = 0;
    // Each kind of change is tried, since records, keys and resources are written by separate
    // calls that must all refuse.
    EXPECT_EQ(kit::AddRecord(data, "x", 1, added), kit::WriteFailed);
    EXPECT_EQ(kit::DeleteRecord(data, position), kit::WriteFailed);
    EXPECT_EQ(kit::AddKey(index, Key("NEW"), position), kit::WriteFailed);
    EXPECT_EQ(kit::AddResource(data, {1, 0, "n", "v"}), kit::WriteFailed);
    // Reading under the file lock still works.
    ASSERT_EQ(kit::LockFile(data), kit::Ok);
    EXPECT_EQ(Read(data, position), "kept");
    EXPECT_EQ(kit::UnlockFile(data), kit::Ok);
    // The lock was taken once and given up once, so one more unlock has nothing to release.
    EXPECT_EQ(kit::UnlockFile(data), kit::NotLocked);
}

// Every file in the folder by name, with its size and a digest of its
// bytes (short enough to show when two listings differ).
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
    // The map sorts by name, so the order in which the folder is listed does not matter when two
    // results are compared. std::hash need not give the same value in another run of the program,
    // so digests are compared only within one run.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        files[entry.path().filename().string()] =
            std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>()(bytes));
    }
    return files;
}

// The header bytes of a store file that say whether it is in the log: 1
// and 1 outside it.
std::string LogMark(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string header(20, '\0');
    in.read(header.data(), 20);
    // Bytes 18 and 19 of an SQLite header are the write and read versions of the format, both 2
    // when the file uses a write-ahead log. A missing or short file leaves the buffer's zeros and
    // gives "0,0", which cannot pass for "1,1".
    return std::to_string(int(header[18])) + "," + std::to_string(int(header[19]));
}

// Opening a file and reading it, under a file lock or not, writes nothing
// to it nor beside it (no journal, log or shared-memory file), however it
// was opened; a file that was written is one file again once closed.
TEST_F(KitTest, ReadingWritesNothingAndAWrittenFileLeavesTheLogAtClosing) {
    int data = 0, index = 0;
    CreatePlain("F", data, index);
    const uint32_t position = Store(data, index, "KEPT", "kept");
    kit::CloseFile(index);
    kit::CloseFile(data);
    kit::Stop();
    const auto written = FolderBytes(dir_);
    // CreatePlain was given a .DAT and an .IDX path, yet one file remains: a plain index is kept
    // inside its data file.
    ASSERT_EQ(written.size(), 1u) << written.rbegin()->first;
    EXPECT_EQ(LogMark(Path("F.DAT")), "1,1");

    for (kit::Mode mode : {kit::Mode::ReadOnly, kit::Mode::Shared}) {
        SCOPED_TRACE(mode == kit::Mode::ReadOnly ? "read-only" : "shared");
        ASSERT_EQ(kit::Start(30, 16, 4), kit::Ok);
        ASSERT_EQ(kit::OpenDataFile(data, Path("F.DAT"), mode), kit::Ok);
        ASSERT_EQ(kit::OpenIndexFile(index, Path("F.DAT"), data, mode), kit::Ok);
        EXPECT_EQ(Read(data, position), "kept");
        for (bool write : {false, true}) {
            ASSERT_EQ(write ? kit::LockFileForReading(data) : kit::LockFile(data), kit::Ok);
            std::string found;
            uint32_t at = 0;
            EXPECT_EQ(kit::SearchKey(index, kit::Search::Equal, Key("KEPT"), found, at), kit::Ok);
            EXPECT_EQ(at, position);
            EXPECT_EQ(kit::UnlockFile(data), kit::Ok);
        }
        // Checked once with the files still open and again after Stop, because a journal or log
        // could exist only meanwhile, and closing could itself write to the file.
        EXPECT_EQ(FolderBytes(dir_), written);
        kit::CloseFile(index);
        kit::CloseFile(data);
        kit::Stop();
        EXPECT_EQ(FolderBytes(dir_), written);
    }
}

TEST_F(KitTest, AtomicStepUndoesItsChanges) {
    int data = 0, index = 0;
    CreatePlain("T", data, index);
    uint32_t old = Store(data, index, "KEY", "old");

    ASSERT_EQ(kit::LockFile(data), kit::Ok);
    // An atomic step lives inside the file lock: the lock comes first, and the step ends before
    // the unlock. Passing false to EndAtomic takes back the key and the record together, so the
    // unlock afterwards has nothing of them left to keep.
    ASSERT_EQ(kit::BeginAtomic(data), kit::Ok);
    ASSERT_EQ(kit::DeleteKey(index, Key("KEY"), old), kit::Ok);
    ASSERT_EQ(kit::DeleteRecord(data, old), kit::Ok);
    ASSERT_EQ(kit::EndAtomic(data, false), kit::Ok);
    ASSERT_EQ(kit::UnlockFile(data), kit::Ok);

    std::string found;
    uint32_t position = 0;
    ASSERT_EQ(kit::SearchKey(index, kit::Search::Equal, Key("KEY"), found, position), kit::Ok);
    EXPECT_EQ(position, old);
    EXPECT_EQ(Read(data, old), "old");
    // With the lock gone there is no step to end, which is reported as NotLocked even when asked
    // to keep the changes.
    EXPECT_EQ(kit::EndAtomic(data, true), kit::NotLocked);
}

// An inner step that cannot be closed is undone, and the enclosing step,
// undone in turn, takes back everything it changed before the inner one.
TEST_F(KitTest, AnUndoneStepUndoesAnInnerStepThatFailedToClose) {
    int data = 0, index = 0;
    CreatePlain("T", data, index);
    ASSERT_EQ(kit::LockFile(data), kit::Ok);
    ASSERT_EQ(kit::BeginAtomic(data), kit::Ok);
    Store(data, index, "OUTER", "outer");
    ASSERT_EQ(kit::BeginAtomic(data), kit::Ok);
    Store(data, index, "INNER", "inner");
    kit::FailStoreCallAt(0, false); // the statement that closes the inner step
    EXPECT_NE(kit::EndAtomic(data, true), kit::Ok);
    // The fault is cleared before the outer step is undone, so that this undo is tested on a store
    // that works again.
    kit::ClearStoreFault();
    ASSERT_EQ(kit::EndAtomic(data, false), kit::Ok);
    ASSERT_EQ(kit::UnlockFile(data), kit::Ok);

    // Starts at a value the index cannot have here, so a call that answered Ok without setting the
    // count would be noticed.
    uint32_t count = 99;
    ASSERT_EQ(kit::KeyCount(index, count), kit::Ok);
    EXPECT_EQ(count, 0u);
}

TEST_F(KitTest, LocksAreSeenByAnotherProcess) {
    int data = 0, index = 0;
    CreatePlain("LK", data, index);
    uint32_t first = Store(data, index, "FIRST", "1");
    uint32_t second = Store(data, index, "SECOND", "2");
    std::string path = Path("LK.DAT");

    // What a second process gets for a record lock and for the file lock:
    // 0 both taken, 1 the file lock refused, 2 the record lock refused.
    enum { Taken = 0, FileBusy = 1, RecordBusy = 2 };
    // The two answers are added, so 3 would mean that both locks were refused. 97 to 99 lie
    // outside that range and mark a child that failed in some other way. The child unlocks
    // nothing: its locks end with its process, and the parent can take the file lock straight
    // afterwards.
    auto other = [&](uint32_t position) {
        return InChild([&] {
            int error = 0;
            int number = kit::FreeFileNumber(error);
            if (kit::OpenDataFile(number, path, kit::Mode::Shared) != kit::Ok) return 99;
            int record = kit::LockRecord(number, position);
            int file = kit::LockFile(number);
            if (record != kit::Ok && record != kit::LockBusy) return 98;
            if (file != kit::Ok && file != kit::LockBusy) return 97;
            return (record == kit::LockBusy ? RecordBusy : 0) +
                   (file == kit::LockBusy ? FileBusy : 0);
        });
    };

    ASSERT_EQ(kit::LockRecord(data, first), kit::Ok);
    // Locks of one process do not stand in each other's way.
    ASSERT_EQ(kit::LockRecord(data, first), kit::Ok);
    EXPECT_EQ(other(first), RecordBusy);
    // Another record stays free, and so does the file lock, while the first record is locked.
    EXPECT_EQ(other(second), Taken);

    ASSERT_EQ(kit::LockFile(data), kit::Ok);
    // Only the file lock is refused here. Record locks and the file lock do not stand in each
    // other's way, even between processes.
    EXPECT_EQ(other(second), FileBusy);
    ASSERT_EQ(kit::UnlockFile(data), kit::Ok);

    // Record locks are not counted: the record was locked twice, and one unlock frees it. File
    // locks are counted, as the end of AReadLockLeavesTheFileToAWriterElsewhere shows.
    ASSERT_EQ(kit::UnlockRecord(data, first), kit::Ok);
    EXPECT_EQ(kit::UnlockRecord(data, first), kit::NotLocked);
    EXPECT_EQ(other(first), Taken);

    // Closing the file and deleting the record both give the lock up.
    ASSERT_EQ(kit::LockRecord(data, second), kit::Ok);
    ASSERT_EQ(kit::LockRecord(data, first), kit::Ok);
    ASSERT_EQ(kit::DeleteRecord(data, first), kit::Ok);
    // The child can still lock the position of a deleted record, so a lock stands for the position
    // and does not need a record there.
    EXPECT_EQ(other(first), Taken);
    kit::CloseFile(index);
    kit::CloseFile(data);
    EXPECT_EQ(other(second), Taken);
}

TEST_F(KitTest, AProcessThatDiesInsideTheFileLockChangesNothing) {
    int data = 0, index = 0;
    CreatePlain("C", data, index);
    uint32_t old = Store(data, index, "KEY", "old");
    // Codes 1 to 5 tell which step in the child failed. On 0 the child has deleted both the key
    // and the record under its file lock and then ended with nothing committed, so the parent must
    // find them both as they were.
    int code = InChild([&] {
        int error = 0;
        int d = kit::FreeFileNumber(error);
        if (kit::OpenDataFile(d, Path("C.DAT"), kit::Mode::Shared) != kit::Ok) return 1;
        int i = kit::FreeFileNumber(error);
        if (kit::OpenIndexFile(i, Path("C.IDX"), d, kit::Mode::Shared) != kit::Ok) return 2;
        if (kit::LockFile(d) != kit::Ok) return 3;
        if (kit::DeleteKey(i, Key("KEY"), old) != kit::Ok) return 4;
        if (kit::DeleteRecord(d, old) != kit::Ok) return 5;
        return 0; // ends without unlocking
    });
    ASSERT_EQ(code, 0);
    std::string found;
    uint32_t position = 0;
    ASSERT_EQ(kit::SearchKey(index, kit::Search::Equal, Key("KEY"), found, position), kit::Ok);
    EXPECT_EQ(position, old);
    EXPECT_EQ(Read(data, old), "old");
}

TEST_F(KitTest, SearchWithRecordAnswersWhatTheFileHolds) {
    int data = 0, index = 0;
    CreatePlain("SR", data, index);
    for (const char* key : {"A", "B", "C", "D"})
        Store(data, index, key, std::string("record ") + key);
    // The call hands out a pointer, not a copy. The bytes are copied into a string at once, so
    // later calls may do what they like with the memory behind it. The error is put into the text,
    // which lets one comparison cover both outcomes.
    auto view = [&](uint32_t position, bool fresh = false) {
        const void* bytes = nullptr;
        uint32_t length = 0;
        int error = kit::RecordView(data, position, fresh, bytes, length);
        if (error != kit::Ok) return "<error " + std::to_string(error) + ">";
        return std::string(static_cast<const char*>(bytes), length);
    };
    std::string found;
    uint32_t position = 0;
    ASSERT_EQ(kit::SearchKeyRecord(index, data, kit::Search::Equal, Key("B"), found, position),
              kit::Ok);
    EXPECT_EQ(found, Key("B"));
    EXPECT_EQ(view(position), "record B");

    // A change made between the search and the read is seen by the read,
    // inside a lock and outside one.
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "in a lock" : "without a lock");
        if (locked) {
            ASSERT_EQ(kit::LockFileForReading(data), kit::Ok);
        }
        uint32_t b = 0;
        ASSERT_EQ(kit::SearchKeyRecord(index, data, kit::Search::Equal, Key("B"), found, b),
                  kit::Ok);
        ASSERT_EQ(kit::DeleteKey(index, Key("B"), b), kit::Ok);
        ASSERT_EQ(kit::DeleteRecord(data, b), kit::Ok);
        // The search has just brought this record along. The view must not answer from what the
        // search may have kept, but report that the record is gone.
        EXPECT_EQ(view(b), "<error " + std::to_string(kit::NoRecord) + ">");
        Store(data, index, "B", "record B");
        if (locked) {
            ASSERT_EQ(kit::UnlockFile(data), kit::Ok);
        }
    }

    // Steps inside a lock go on where they stopped, and see a key added
    // ahead of them and miss one deleted ahead of them.
    ASSERT_EQ(kit::LockFileForReading(data), kit::Ok);
    std::vector<std::string> seen;
    // All zero bytes sort below every key stored here, so the first step Above this key lands on
    // A. Each step then searches above the key it last found.
    std::string key(kit::kKeyLength, '\0');
    for (;;) {
        ASSERT_EQ(kit::SearchKeyRecord(index, data, kit::Search::Above, key, found, position),
                  kit::Ok);
        if (position == 0) break;
        seen.push_back(view(position));
        key = found;
        if (found == Key("B")) {
            // The inner lock and its unlock are one level within the walk's lock, which lasts
            // until the loop is done. After B the walk meets BB, just added, and then D, because C
            // is gone.
            ASSERT_EQ(kit::LockFile(data), kit::Ok);
            Store(data, index, "BB", "record BB");
            std::string c;
            uint32_t cPosition = 0;
            ASSERT_EQ(kit::SearchKey(index, kit::Search::Equal, Key("C"), c, cPosition), kit::Ok);
            ASSERT_EQ(kit::DeleteKey(index, Key("C"), cPosition), kit::Ok);
            ASSERT_EQ(kit::UnlockFile(data), kit::Ok);
        }
    }
    ASSERT_EQ(kit::UnlockFile(data), kit::Ok);
    EXPECT_EQ(seen, (std::vector<std::string>{"record A", "record B", "record BB", "record D"}));
    // And backwards, from the end.
    key.assign(kit::kKeyLength, '\xFF');
    seen.clear();
    ASSERT_EQ(kit::LockFileForReading(data), kit::Ok);
    while (kit::SearchKeyRecord(index, data, kit::Search::Below, key, found, position) == kit::Ok &&
           position != 0) {
        seen.push_back(view(position));
        key = found;
    }
    ASSERT_EQ(kit::UnlockFile(data), kit::Ok);
    EXPECT_EQ(seen, (std::vector<std::string>{"record D", "record BB", "record B", "record A"}));
}

TEST_F(KitTest, AReadLockLeavesTheFileToAWriterElsewhere) {
    int data = 0, index = 0;
    CreatePlain("RL", data, index);
    uint32_t position = Store(data, index, "KEY", "value");
    ASSERT_EQ(kit::LockFileForReading(data), kit::Ok);
    // The record is read before the fork so that the read lock has really reached the file.
    // LockFileForReading alone proves little: it answers Ok even on a file held by another
    // process, as the next test shows.
    ASSERT_EQ(Read(data, position), "value");
    // Another process takes the file lock (for writing) meanwhile, and
    // holds it while this one asks to write.
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    pid_t pid = fork();
    if (pid == 0) {
        int error = 0;
        int number = kit::FreeFileNumber(error);
        char c = 'F';
        if (kit::OpenDataFile(number, Path("RL.DAT"), kit::Mode::Shared) == kit::Ok &&
            kit::LockFile(number) == kit::Ok)
            c = 'L';
        if (write(toParent[1], &c, 1) != 1 || read(toChild[0], &c, 1) != 1) _exit(2);
        kit::UnlockFile(number);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    EXPECT_EQ(c, 'L');
    // The refused request adds no level to the lock, so the single UnlockFile further down ends
    // the read lock completely.
    EXPECT_EQ(kit::LockFile(data), kit::LockBusy);
    EXPECT_EQ(Read(data, position), "value") << "the read lock is still held";
    c = 'U';
    ASSERT_EQ(write(toChild[1], &c, 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(kit::UnlockFile(data), kit::Ok);
    // Without a writer elsewhere the read lock becomes a write lock.
    ASSERT_EQ(kit::LockFileForReading(data), kit::Ok);
    ASSERT_EQ(kit::LockFile(data), kit::Ok);
    // The child's refusal is the proof that the read lock was really raised to a write lock. An Ok
    // from LockFile would not show it to other processes.
    int refused = InChild([&] {
        int error = 0;
        int number = kit::FreeFileNumber(error);
        if (kit::OpenDataFile(number, Path("RL.DAT"), kit::Mode::Shared) != kit::Ok) return 9;
        return kit::LockFile(number) == kit::LockBusy ? 1 : 0;
    });
    EXPECT_EQ(refused, 1) << "another process took the file lock";
    // Two unlocks for two levels: the write lock taken on top of the read lock, then the read lock
    // itself.
    EXPECT_EQ(kit::UnlockFile(data), kit::Ok);
    EXPECT_EQ(kit::UnlockFile(data), kit::Ok);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        close(fd);
}

// Another process that holds a file's exclusive lock: a read waits the
// store's read wait, not the writers' long one, and the calls made while a
// COneWait lives wait for it once together. The writers' wait (and the
// read wait, in the second part) is a day: a call that waited it would
// outlast the test's time.
TEST_F(KitTest, AHeldFileIsWaitedForOnceAndReadsWaitShort) {
    int data = 0, index = 0;
    CreatePlain("HW", data, index);
    const uint32_t position = Store(data, index, "KEY", "value");
    // Closed and opened again, the file has left its log: another process
    // can take it whole.
    ASSERT_EQ(kit::CloseFile(index), kit::Ok);
    ASSERT_EQ(kit::CloseFile(data), kit::Ok);
    ASSERT_EQ(kit::OpenDataFile(data, Path("HW.DAT"), kit::Mode::Shared), kit::Ok);
    ASSERT_EQ(kit::OpenIndexFile(index, Path("HW.IDX"), data, kit::Mode::Shared), kit::Ok);
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // The child must not keep its copy of the writing end. Otherwise its read below would not
        // see the end of the pipe when the parent closes that side without sending anything.
        close(toChild[1]);
        close(toParent[0]);
        sqlite3* db = nullptr;
        char c = 'F';
        if (sqlite3_open(Path("HW.DAT").c_str(), &db) == SQLITE_OK &&
            sqlite3_busy_timeout(db, 10000) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                         nullptr) == SQLITE_OK)
            c = 'L';
        if (write(toParent[1], &c, 1) != 1 || read(toChild[0], &c, 1) != 1) _exit(2);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        // In exclusive locking mode the commit does not release the file; closing the connection
        // does.
        sqlite3_close(db);
        _exit(0);
    }
    // The child's ends are closed here, so that a child that ends early is
    // seen as an end of its pipe.
    close(toParent[1]);
    close(toChild[0]);
    char c = 0;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    if (c != 'L') {
        // Closing the pipe ends the child's read, so it exits and the wait after this cannot hang.
        // FAIL leaves the test at once, so this has to come first.
        close(toChild[1]);
        waitpid(pid, nullptr, 0);
        FAIL() << "the other process could not take the file";
    }
    constexpr int kDay = 24 * 60 * 60 * 1000;
    // With the writers' wait at a day and the read wait at 50 ms, a LockBusy that comes back soon
    // shows that the search used the read wait.
    kit::SetBusyTimeout(kDay);
    kit::SetReadTimeout(50);
    std::string found;
    uint32_t at = 0;
    EXPECT_EQ(kit::SearchKey(index, kit::Search::Equal, Key("KEY"), found, at), kit::LockBusy);
    kit::SetReadTimeout(kDay);
    {
        // Both waits are now a day, so only this object's 50 ms can end the calls in its scope.
        // The first call uses them up, and the later ones are refused without a new wait of their
        // own.
        const kit::COneWait once(50);
        EXPECT_EQ(kit::LockFile(data), kit::LockBusy);
        EXPECT_EQ(kit::SearchKey(index, kit::Search::Equal, Key("KEY"), found, at), kit::LockBusy);
        EXPECT_EQ(kit::LockFileForReading(data), kit::Ok);
        EXPECT_EQ(Read(data, position), "<none>");
        EXPECT_EQ(kit::UnlockFile(data), kit::Ok);
        const kit::COneWait inner(kDay); // ends no later than the outer one
        EXPECT_EQ(kit::LockFile(data), kit::LockBusy);
    }
    kit::SetBusyTimeout(50);
    // SetUp sets only the writers' wait, so the read wait is put back here and does not stay at a
    // day for the tests that follow.
    kit::SetReadTimeout(kit::kDefaultReadTimeout);
    c = 'U';
    ASSERT_EQ(write(toChild[1], &c, 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Let go: the same calls go through.
    EXPECT_EQ(kit::SearchKey(index, kit::Search::Equal, Key("KEY"), found, at), kit::Ok);
    EXPECT_EQ(at, position);
    EXPECT_EQ(Read(data, position), "value");
    close(toChild[1]);
    close(toParent[0]);
}

TEST_F(KitTest, TheFaultSwitchFailsTheCallsItIsSetFor) {
    int data = 0, index = 0;
    CreatePlain("FS", data, index);
    uint32_t position = Store(data, index, "KEY", "value");
    uint32_t length = 0;
    // The count starts at 0, and each RecordLength here makes one store call, so n = 2 fails the
    // third of the four reads. Without persistent the failure happens once; with it, that call and
    // the ones after it fail.
    struct Case {
        const char* what;
        long n;
        bool persistent;
        std::vector<int> answers; // of four length reads in a row
    } cases[] = {
        {"the next call", 0, false, {kit::ReadFailed, kit::Ok, kit::Ok, kit::Ok}},
        {"the third call", 2, false, {kit::Ok, kit::Ok, kit::ReadFailed, kit::Ok}},
        {"the second call and after", 1, true,
         {kit::Ok, kit::ReadFailed, kit::ReadFailed, kit::ReadFailed}},
    };
    for (const Case& c : cases) {
        kit::FailStoreCallAt(c.n, c.persistent);
        std::vector<int> answers;
        for (int i = 0; i < 4; ++i)
            answers.push_back(kit::RecordLength(data, position, length));
        // Asked before the fault is cleared, since clearing also resets this answer. It shows that
        // the fault was really met and not merely set.
        EXPECT_TRUE(kit::StoreFaultReached()) << c.what;
        kit::ClearStoreFault();
        EXPECT_EQ(answers, c.answers) << c.what;
        EXPECT_FALSE(kit::StoreFaultReached());
        EXPECT_EQ(kit::RecordLength(data, position, length), kit::Ok) << c.what;
    }
    // A commit that fails undoes the changes and ends the lock.
    ASSERT_EQ(kit::LockFile(data), kit::Ok);
    Store(data, index, "NEW", "new");
    // Set after the store calls of Store are done, so the next call to fail is the commit inside
    // UnlockFile.
    kit::FailStoreCallAt(0, false);
    EXPECT_EQ(kit::UnlockFile(data), kit::WriteFailed);
    kit::ClearStoreFault();
    EXPECT_EQ(kit::UnlockFile(data), kit::NotLocked);
    std::string found;
    uint32_t at = 0;
    ASSERT_EQ(kit::SearchKey(index, kit::Search::Equal, Key("NEW"), found, at), kit::Ok);
    // The search itself succeeds and finds no key, so the addition was undone and not left half
    // made.
    EXPECT_EQ(at, 0u);
}

} // namespace
