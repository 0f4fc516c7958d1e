// Files of both layouts of the store: those written before records were kept
// beside their keys (built here from a text fixture) and new ones. Each must
// answer every search, read and change alike and keep its own layout.

#include "platform/kit/Kit.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string Key(const std::string& text) {
    std::string key = text.substr(0, kit::kKeyLength);
    key.resize(kit::kKeyLength, ' ');
    return key;
}

// Records are stored as NUL-terminated texts, as the fixture holds them.
std::string Bytes(const std::string& text) {
    return text + std::string(1, '\0');
}

// Runs SQL on a file directly, outside the store; answers the first column
// of the first row of the last statement, or "<error>".
std::string Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string answer = "<error>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        const char* tail = sql.c_str();
        while (tail != nullptr && *tail != '\0') {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, tail, -1, &stmt, &tail) != SQLITE_OK) {
                answer = "<error>";
                break;
            }
            if (stmt == nullptr) break;
            int rc = sqlite3_step(stmt);
            answer = rc == SQLITE_ROW && sqlite3_column_text(stmt, 0) != nullptr
                         ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                         : (rc == SQLITE_ROW || rc == SQLITE_DONE ? "" : "<error>");
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close(db);
    return answer;
}

enum class Layout { First, Current };

class LayoutTest : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kitl-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_EQ(kit::Start(30, 16, 4), kit::Ok);
        path_ = (dir_ / "OLD.DAT").string();
        if (GetParam() == Layout::First) {
            std::ifstream in(QZ_TEST_DATA_DIR "/layout1.sql");
            std::stringstream sql;
            sql << in.rdbuf();
            ASSERT_FALSE(sql.str().empty());
            ASSERT_NE(Sql(path_, sql.str()), "<error>");
            Open();
        } else {
            data_ = Number();
            ASSERT_EQ(kit::CreateDataFile(data_, path_), kit::Ok);
            index_ = Number();
            ASSERT_EQ(kit::CreateIndexFile(index_, (dir_ / "OLD.IDX").string(), data_, false),
                      kit::Ok);
            // The records of the fixture, at positions 1, 2 and 3.
            for (const char* key : {"ALPHA", "BRAVO", "DELTA"}) {
                std::string text = key == std::string("ALPHA")   ? "first record"
                                   : key == std::string("BRAVO") ? "second record"
                                                                 : "third record";
                std::string bytes = Bytes(text);
                uint32_t position = 0;
                ASSERT_EQ(kit::AddKeyedRecord(data_, index_, Key(key), bytes.data(),
                                              static_cast<uint32_t>(bytes.size()), position),
                          kit::Ok);
            }
        }
    }
    void TearDown() override {
        kit::Stop();
        std::filesystem::remove_all(dir_);
    }
    void Open() {
        data_ = Number();
        ASSERT_EQ(kit::OpenDataFile(data_, path_, kit::Mode::Shared), kit::Ok);
        index_ = Number();
        ASSERT_EQ(kit::OpenIndexFile(index_, (dir_ / "OLD.IDX").string(), data_, kit::Mode::Shared),
                  kit::Ok);
    }
    int Number() {
        int error = 0;
        int number = kit::FreeFileNumber(error);
        EXPECT_EQ(error, kit::Ok);
        return number;
    }
    // The position of a key, 0 when it is not there.
    uint32_t At(const std::string& key) {
        std::string found;
        uint32_t position = 0;
        EXPECT_EQ(kit::SearchKey(index_, kit::Search::Equal, Key(key), found, position), kit::Ok);
        return position;
    }
    // What a search for the key answers with its record.
    std::string Find(const std::string& key) {
        std::string found;
        uint32_t position = 0;
        int error = kit::SearchKeyRecord(index_, data_, kit::Search::Equal, Key(key), found,
                                         position);
        if (error != kit::Ok) return "<error " + std::to_string(error) + ">";
        if (position == 0) return "<no key>";
        return View(position, false);
    }
    std::string View(uint32_t position, bool fresh) {
        const void* bytes = nullptr;
        uint32_t length = 0;
        int error = kit::RecordView(data_, position, fresh, bytes, length);
        if (error == kit::NoRecord) return "<no record>";
        if (error != kit::Ok) return "<error " + std::to_string(error) + ">";
        std::string text(static_cast<const char*>(bytes), length);
        uint32_t expected = 0;
        EXPECT_EQ(kit::RecordLength(data_, position, expected), kit::Ok);
        EXPECT_EQ(expected, length);
        return text.empty() || text.back() != '\0' ? "<not a text>" : text.substr(0, length - 1);
    }
    uint32_t Add(const std::string& key, const std::string& text) {
        std::string bytes = Bytes(text);
        uint32_t position = 0;
        EXPECT_EQ(kit::AddKeyedRecord(data_, index_, Key(key), bytes.data(),
                                      static_cast<uint32_t>(bytes.size()), position),
                  kit::Ok);
        return position;
    }
    // Every key in order with its record, walked inside a read lock.
    std::vector<std::string> Walk() {
        std::vector<std::string> seen;
        EXPECT_EQ(kit::LockFileForReading(data_), kit::Ok);
        std::string key(kit::kKeyLength, '\0');
        std::string found;
        uint32_t position = 0;
        while (kit::SearchKeyRecord(index_, data_, kit::Search::Above, key, found, position) ==
                   kit::Ok &&
               position != 0) {
            size_t end = found.find_last_not_of(' ');
            seen.push_back(found.substr(0, end + 1) + "=" + View(position, false));
            key = found;
        }
        EXPECT_EQ(kit::UnlockFile(data_), kit::Ok);
        return seen;
    }
    std::string Version() { return Sql(path_, "PRAGMA user_version"); }

    std::filesystem::path dir_;
    std::string path_;
    int data_ = -1;
    int index_ = -1;
};

TEST_P(LayoutTest, SearchesReadsAndChangesAnswerAlike) {
    std::string layout = GetParam() == Layout::First ? "1" : "2";
    EXPECT_EQ(Version(), layout);
    EXPECT_EQ(Find("BRAVO"), "second record");
    EXPECT_EQ(Find("CHARLIE"), "<no key>");

    // A record added on its own and given its key later, and one added
    // with its key.
    std::string bytes = Bytes("fourth record");
    uint32_t charlie = 0;
    ASSERT_EQ(kit::AddRecord(data_, bytes.data(), static_cast<uint32_t>(bytes.size()), charlie),
              kit::Ok);
    EXPECT_EQ(View(charlie, true), "fourth record") << "a record without a key";
    ASSERT_EQ(kit::AddKey(index_, Key("CHARLIE"), charlie), kit::Ok);
    uint32_t echo = Add("ECHO", "fifth record");
    EXPECT_GT(echo, charlie);
    EXPECT_EQ(Find("CHARLIE"), "fourth record");
    EXPECT_EQ(Find("ECHO"), "fifth record");

    // A key that exists refuses the record that came with it, and leaves
    // the record it points at as it was.
    bytes = Bytes("not kept");
    uint32_t refused = 0;
    EXPECT_EQ(kit::AddKeyedRecord(data_, index_, Key("ECHO"), bytes.data(),
                                  static_cast<uint32_t>(bytes.size()), refused),
              kit::KeyExists);
    EXPECT_EQ(refused, 0u);
    EXPECT_EQ(Find("ECHO"), "fifth record");
    EXPECT_EQ(View(echo, true), "fifth record");
    uint32_t afterRefusal = Add("GOLF", "sixth record");
    EXPECT_EQ(View(afterRefusal - 1, true), "<no record>") << "the refused record stayed";

    // A second key to one record reads it too, also once the first key
    // has gone.
    ASSERT_EQ(kit::AddKey(index_, Key("CHARLIE TWO"), charlie), kit::Ok);
    EXPECT_EQ(Find("CHARLIE TWO"), "fourth record");
    ASSERT_EQ(kit::DeleteKey(index_, Key("CHARLIE"), charlie), kit::Ok);
    EXPECT_EQ(Find("CHARLIE TWO"), "fourth record");
    EXPECT_EQ(View(charlie, true), "fourth record");

    // A record deleted before its key: the key finds no record.
    uint32_t bravo = At("BRAVO");
    ASSERT_EQ(kit::DeleteRecord(data_, bravo), kit::Ok);
    EXPECT_EQ(Find("BRAVO"), "<no record>");
    EXPECT_EQ(View(bravo, true), "<no record>");
    ASSERT_EQ(kit::DeleteKey(index_, Key("BRAVO"), bravo), kit::Ok);

    // An undone step takes back a record added and one deleted.
    uint32_t alpha = At("ALPHA");
    ASSERT_EQ(kit::LockFile(data_), kit::Ok);
    ASSERT_EQ(kit::BeginAtomic(data_), kit::Ok);
    Add("FOXTROT", "undone");
    ASSERT_EQ(kit::DeleteRecord(data_, alpha), kit::Ok);
    ASSERT_EQ(kit::DeleteKey(index_, Key("ALPHA"), alpha), kit::Ok);
    ASSERT_EQ(kit::EndAtomic(data_, false), kit::Ok);
    ASSERT_EQ(kit::UnlockFile(data_), kit::Ok);
    EXPECT_EQ(Find("FOXTROT"), "<no key>");
    EXPECT_EQ(Find("ALPHA"), "first record");

    std::vector<std::string> expected = {"ALPHA=first record", "CHARLIE TWO=fourth record",
                                         "DELTA=third record", "ECHO=fifth record",
                                         "GOLF=sixth record"};
    EXPECT_EQ(Walk(), expected);

    // Closed and opened again, the file answers the same and keeps its
    // layout.
    kit::CloseFile(index_);
    kit::CloseFile(data_);
    Open();
    EXPECT_EQ(Walk(), expected);
    EXPECT_EQ(View(alpha, true), "first record");
    EXPECT_EQ(Version(), layout);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, LayoutTest, ::testing::Values(Layout::First, Layout::Current),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return info.param == Layout::First ? std::string("WrittenBefore")
                                                                : std::string("New");
                         });

class NewLayoutTest : public LayoutTest {};

// In a new file a record whose key is in the data file's index sits beside
// the key; a record without one keeps its bytes in its own row.
TEST_P(NewLayoutTest, RecordsSitBesideTheirKeys) {
    std::string bytes = Bytes("loose");
    uint32_t loose = 0;
    ASSERT_EQ(kit::AddRecord(data_, bytes.data(), static_cast<uint32_t>(bytes.size()), loose),
              kit::Ok);
    kit::Stop();
    EXPECT_EQ(Sql(path_, "SELECT count(*) FROM keys WHERE data IS NULL"), "0");
    EXPECT_EQ(Sql(path_, "SELECT group_concat(pos) FROM records WHERE length(data) > 0"),
              std::to_string(loose));
    EXPECT_EQ(Sql(path_, "SELECT count(*) FROM records WHERE key IS NOT NULL"), "3");
}

INSTANTIATE_TEST_SUITE_P(New, NewLayoutTest, ::testing::Values(Layout::Current));

} // namespace
