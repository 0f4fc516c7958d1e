/*
 * Exercises a list that keeps its records on spill stacks in temporary files and shows one of them
 * at a time through a cursor. RecordList supplies the record that stands for the cursor position
 * and the three overrides that write, read and copy it. The tests move the cursor or change the
 * list, then compare `current`, Index() and Count() with what they expect. The file system must be
 * set up before a list is built, which the fixture does for each test.
 */
#include "core/SpillList.h"

#include "core/FileSystem.h"
#include "platform/os/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The text has a varying length and the number a fixed one, so a stack that loses its place by a
// few bytes shows in one or the other.
struct Record {
    CStringDyn text;
    int32_t number = 0;
};

// A list of records of a text and a number; the text goes on the stack
// first, the number after it, so the number is popped first.
class RecordList : public CSpillList {
public:
    // The base class is built before `current`, so at this point it may keep the address but not
    // yet use the record behind it.
    explicit RecordList(uint32_t window = 0) : CSpillList(&current, window) {}
    Record current;

protected:
    void WriteItem(const void* record, CSpillStack& stack) override {
        const Record& r = *static_cast<const Record*>(record);
        stack.PushString(r.text);
        stack.PushBytes(&r.number, sizeof r.number);
    }
    // Pops in the reverse order of WriteItem; a field added to Record has to be pushed there,
    // popped here at the mirrored place, and is then copied by CopyItem through the assignment.
    void ReadItem(void* record, CSpillStack& stack) override {
        Record& r = *static_cast<Record*>(record);
        stack.PopBytes(&r.number, sizeof r.number);
        stack.PopString(r.text);
    }
    void CopyItem(const void* source, void* destination) override {
        *static_cast<Record*>(destination) = *static_cast<const Record*>(source);
    }
};

// The number of dots follows n % 97, so neighbouring records differ in size: Make(100) gives
// "sentence 100" and three dots. The same n always gives the same record, which lets the tests
// rebuild the expected text.
Record Make(int n) {
    std::string text = "sentence " + std::to_string(n) + std::string(size_t(n % 97), '.');
    return Record{CStringDyn(text.c_str()), n};
}

std::string Text(const CStringDyn& s) {
    return std::string(reinterpret_cast<const char*>(s.Data()), s.Length());
}

// The whole list from first to last, leaving the cursor on the last record.
std::vector<int> Numbers(RecordList& list) {
    std::vector<int> out;
    // The loop below reads `current` before it asks for a next record, so an empty list has to
    // leave here.
    if (list.Count() == 0) return out;
    list.GoTo(0);
    do {
        out.push_back(list.current.number);
    } while (list.Next());
    return out;
}

class SpillListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/qz_spilllist_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        base_ = tmpl;
        InitFileSystem(CStringDyn(base_.c_str()));
    }
    void TearDown() override { fs::remove_all(base_); }
    std::string base_;
};

TEST_F(SpillListTest, WalksAManyRecordListBothWays) {
    RecordList list;
    ASSERT_FALSE(list.HasError());
    const int n = 3000; // far more than two windows hold
    for (int i = 0; i < n; ++i) {
        Record r = Make(i);
        list.Append(&r);
    }
    ASSERT_EQ(list.Count(), n);
    EXPECT_EQ(list.Index(), n - 1);
    EXPECT_TRUE(list.IsLast());
    // Append left the cursor on the last record, so the walk back starts there without a GoTo, and
    // Prev is called only while a record lies before the current one.
    for (int i = n - 1; i >= 0; --i) {
        ASSERT_EQ(list.current.number, i);
        ASSERT_EQ(Text(list.current.text), Text(Make(i).text));
        if (i > 0) {
            ASSERT_TRUE(list.Prev());
        }
    }
    EXPECT_FALSE(list.Prev());
    EXPECT_TRUE(list.IsFirst());
    // A GoTo outside the list answers false but still moves: 3000 lands on the last record, 2999,
    // and -1 on the first. The jump to 2000 after them shows that the refusals leave no error
    // behind.
    struct Jump {
        int32_t to;
        bool ok;
        int32_t at;
    } jumps[] = {{1500, true, 1500}, {17, true, 17}, {2999, true, 2999},
                 {n, false, n - 1},  {-1, false, 0}, {2000, true, 2000}};
    for (const Jump& j : jumps) {
        SCOPED_TRACE(j.to);
        EXPECT_EQ(list.GoTo(j.to), j.ok);
        EXPECT_EQ(list.Index(), j.at);
        EXPECT_EQ(list.current.number, j.at);
    }
    EXPECT_EQ(list.TakeError(), 0);
}

// Runs one list through a script of steps, each judged by the order of the numbers and the cursor
// index after it, so a step depends on all those before it. An index of -1 stands for the empty
// list.
TEST_F(SpillListTest, InsertAndRemoveKeepTheOrder) {
    struct Step {
        char op; // a append, i insert-at, f insert-after, r remove, g go to
        int arg;
        std::vector<int> expected;
        int index;
    } steps[] = {
        {'a', 1, {1}, 0},
        {'a', 2, {1, 2}, 1},
        {'f', 3, {1, 2, 3}, 2}, // after the last record: appended
        {'g', 0, {1, 2, 3}, 0},
        {'f', 4, {1, 4, 2, 3}, 1},    // right after the current one, current
        {'i', 5, {1, 5, 4, 2, 3}, 1}, // before the current one, current
        {'g', 4, {1, 5, 4, 2, 3}, 4},
        {'r', 0, {1, 5, 4, 2}, 3}, // last: the one before becomes current
        {'g', 1, {1, 5, 4, 2}, 1},
        {'r', 0, {1, 4, 2}, 1}, // middle: the next one moves up
        {'g', 0, {1, 4, 2}, 0},
        {'r', 0, {4, 2}, 0},
        {'r', 0, {2}, 0},
        {'r', 0, {}, -1}, // the only record: empty list
        {'r', 0, {}, -1},
        {'a', 6, {6}, 0},
    };
    RecordList list;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.op << " " << s.arg);
        Record r = Make(s.arg);
        switch (s.op) {
        case 'a':
            list.Append(&r);
            break;
        case 'i':
            list.InsertAt(&r);
            break;
        case 'f':
            list.InsertAfter(&r);
            break;
        case 'r':
            list.RemoveCurrent();
            break;
        case 'g':
            list.GoTo(s.arg);
            break;
        }
        ASSERT_EQ(list.Index(), s.index);
        // With an index of -1 there is no current record to compare, and s.expected would be read
        // outside its range.
        if (s.index >= 0) {
            EXPECT_EQ(list.current.number, s.expected[size_t(s.index)]);
            EXPECT_EQ(Text(list.current.text), Text(Make(s.expected[size_t(s.index)]).text));
        }
        ASSERT_EQ(list.Count(), int32_t(s.expected.size()));
        // Numbers leaves the cursor on the last record, so its place is kept here and restored
        // afterwards; otherwise the next insert or remove would act at the wrong record.
        int32_t keep = list.Index();
        EXPECT_EQ(Numbers(list), s.expected);
        list.GoTo(keep);
    }
}

TEST_F(SpillListTest, ClearEmptiesAndErrorsAreTakenOnce) {
    RecordList list;
    for (int i = 0; i < 10; ++i) {
        Record r = Make(i);
        list.Append(&r);
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Index(), -1);
    EXPECT_FALSE(list.Next());
    EXPECT_FALSE(list.GoTo(0));
    Record r = Make(42);
    list.Append(&r);
    EXPECT_EQ(Numbers(list), std::vector<int>{42});
    // While an error is set Append does nothing, so the count stays at 1. TakeError gives the code
    // once and clears it, hence 77 and then 0.
    list.SetError(77);
    EXPECT_TRUE(list.HasError());
    list.Append(&r);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.TakeError(), 77);
    EXPECT_EQ(list.TakeError(), 0);
    EXPECT_FALSE(list.HasError());
}

// A list makes two files whose names start with TEMP and its destructor removes them. The counts
// are taken relative to `before`, since the folder may hold other such files.
TEST_F(SpillListTest, TheTemporaryFilesLiveAsLongAsTheList) {
    std::string temp = os::PrivateTempDir();
    auto count = [&] {
        size_t n = 0;
        for (auto& e : fs::directory_iterator(temp))
            n += e.path().filename().string().rfind("TEMP", 0) == 0;
        return n;
    };
    size_t before = count();
    {
        RecordList list;
        EXPECT_EQ(count(), before + 2);
    }
    EXPECT_EQ(count(), before);
}

} // namespace
