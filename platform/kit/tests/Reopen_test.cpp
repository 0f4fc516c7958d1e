// Opening a file again soon after closing it takes back the connection the
// store kept: the file must still be read as it is on disk then, whatever
// happened to it in between, and kept connections must not outlive Stop.

#include "platform/kit/Kit.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Key(const std::string& text) {
    std::string key = text;
    key.resize(kit::kKeyLength, ' ');
    return key;
}

// How many descriptors of this process refer to the file at `path`.
int DescriptorsOn(const fs::path& path) {
    int count = 0;
    std::error_code ec;
    fs::path target = fs::weakly_canonical(path, ec);
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        fs::path link = fs::read_symlink(entry.path(), linkError);
        if (!linkError && (link == target || link.string() == target.string() + " (deleted)"))
            ++count;
    }
    return count;
}

class ReopenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kitr-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_EQ(kit::Start(30, 16, 4), kit::Ok);
    }
    void TearDown() override {
        kit::Stop();
        fs::remove_all(dir_);
    }

    int Number() {
        int error = 0;
        return kit::FreeFileNumber(error);
    }

    // A plain data file with its index, holding one record per key.
    void Make(const fs::path& path, const std::vector<std::string>& keys) {
        int data = Number();
        ASSERT_EQ(kit::CreateDataFile(data, path.string()), kit::Ok);
        int index = Number();
        ASSERT_EQ(kit::CreateIndexFile(index, path.string() + ".IDX", data, false), kit::Ok);
        for (const std::string& key : keys) {
            uint32_t position = 0;
            std::string record = "record of " + key;
            ASSERT_EQ(kit::AddKeyedRecord(data, index, Key(key), record.data(),
                                          static_cast<uint32_t>(record.size()), position),
                      kit::Ok);
        }
        kit::CloseFile(index);
        kit::CloseFile(data);
    }

    // Opens the pair; answers the open error.
    int Open(const fs::path& path, int& data, int& index) {
        data = Number();
        int error = kit::OpenDataFile(data, path.string(), kit::Mode::Shared);
        if (error != kit::Ok) return error;
        index = Number();
        error = kit::OpenIndexFile(index, path.string() + ".IDX", data, kit::Mode::Shared);
        if (error != kit::Ok) kit::CloseFile(data);
        return error;
    }

    // The record of a key, or "<none>".
    std::string Record(int data, int index, const std::string& key) {
        std::string found;
        uint32_t position = 0;
        if (kit::SearchKeyRecord(index, data, kit::Search::Equal, Key(key), found, position) !=
                kit::Ok ||
            position == 0)
            return "<none>";
        const void* bytes = nullptr;
        uint32_t length = 0;
        if (kit::RecordView(data, position, false, bytes, length) != kit::Ok) return "<error>";
        return std::string(static_cast<const char*>(bytes), length);
    }

    std::string RecordAfterOpening(const fs::path& path, const std::string& key) {
        int data = -1, index = -1;
        if (Open(path, data, index) != kit::Ok) return "<not opened>";
        std::string record = Record(data, index, key);
        kit::CloseFile(index);
        kit::CloseFile(data);
        return record;
    }

    fs::path dir_;
};

TEST_F(ReopenTest, ChangesMadeByAnotherProcessWhileClosedAreSeen) {
    fs::path path = dir_ / "WORDS.DAT";
    Make(path, {"alpha"});
    ASSERT_EQ(RecordAfterOpening(path, "alpha"), "record of alpha");

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A process of its own: the parent's connections are not its.
        kit::Stop();
        int ok = kit::Start(30, 16, 4) == kit::Ok;
        int data = -1, index = -1;
        ok = ok && Open(path, data, index) == kit::Ok;
        uint32_t position = 0;
        std::string record = "record of beta";
        ok = ok && kit::AddKeyedRecord(data, index, Key("beta"), record.data(),
                                       static_cast<uint32_t>(record.size()), position) == kit::Ok;
        std::string found;
        ok = ok && kit::SearchKey(index, kit::Search::Equal, Key("alpha"), found, position) ==
                       kit::Ok;
        ok = ok && kit::DeleteKey(index, Key("alpha"), position) == kit::Ok;
        ok = ok && kit::DeleteRecord(data, position) == kit::Ok;
        kit::Stop();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(RecordAfterOpening(path, "beta"), "record of beta");
    EXPECT_EQ(RecordAfterOpening(path, "alpha"), "<none>");
}

TEST_F(ReopenTest, AFileReplacedOrDamagedWhileClosedIsReadAsItIsNow) {
    fs::path path = dir_ / "WORDS.DAT";
    fs::path other = dir_ / "OTHER.DAT";
    Make(path, {"alpha"});
    Make(other, {"gamma"});
    ASSERT_EQ(RecordAfterOpening(path, "alpha"), "record of alpha");

    // Another file of the store copied over it, in place, a moment later.
    // "Later" is written into the file's time: file systems of older
    // kernels keep times to the clock tick only, so two writes in a row may
    // carry the same one.
    fs::file_time_type before = fs::last_write_time(path);
    {
        std::ifstream in(other, std::ios::binary);
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        ASSERT_TRUE(in && out);
        out << in.rdbuf();
        out.close();
        fs::resize_file(path, fs::file_size(other));
    }
    fs::last_write_time(path, before + std::chrono::seconds(1));
    EXPECT_EQ(RecordAfterOpening(path, "gamma"), "record of gamma");
    EXPECT_EQ(RecordAfterOpening(path, "alpha"), "<none>");

    // A file of the store's first layout copied over it: read in that layout.
    fs::path first = dir_ / "FIRST.DAT";
    {
        std::ifstream in(QZ_TEST_DATA_DIR "/layout1.sql");
        std::stringstream sql;
        sql << in.rdbuf();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(first.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    before = fs::last_write_time(path);
    fs::copy_file(first, path, fs::copy_options::overwrite_existing);
    fs::last_write_time(path, before + std::chrono::seconds(1));
    EXPECT_EQ(RecordAfterOpening(path, "ALPHA"), std::string("first record\0", 13));
    EXPECT_EQ(RecordAfterOpening(path, "gamma"), "<none>");

    // Its first bytes overwritten: no longer a file of the store.
    before = fs::last_write_time(path);
    {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        ASSERT_TRUE(out);
        std::string junk(100, 'x');
        out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    fs::last_write_time(path, before + std::chrono::seconds(1));
    int data = -1, index = -1;
    EXPECT_NE(Open(path, data, index), kit::Ok);
}

TEST_F(ReopenTest, AFileRenamedWhileClosedIsUsedUnderItsNewName) {
    fs::path path = dir_ / "WORDS.DAT";
    fs::path renamed = dir_ / "RENAMED.DAT";
    Make(path, {"alpha"});
    ASSERT_EQ(RecordAfterOpening(path, "alpha"), "record of alpha");
    fs::rename(path, renamed);

    int data = -1, index = -1;
    ASSERT_EQ(Open(renamed, data, index), kit::Ok);
    EXPECT_EQ(Record(data, index, "alpha"), "record of alpha");
    ASSERT_EQ(kit::LockFile(data), kit::Ok);
    uint32_t position = 0;
    std::string record = "record of beta";
    ASSERT_EQ(kit::AddKeyedRecord(data, index, Key("beta"), record.data(),
                                  static_cast<uint32_t>(record.size()), position),
              kit::Ok);
    // Whatever SQLite keeps beside the file while writing goes beside the
    // new name, never the old one.
    EXPECT_FALSE(fs::exists(path.string() + "-journal"));
    EXPECT_EQ(kit::UnlockFile(data), kit::Ok);
    kit::CloseFile(index);
    kit::CloseFile(data);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(RecordAfterOpening(renamed, "beta"), "record of beta");
}

TEST_F(ReopenTest, KeptConnectionsAreFewAndEndWithStop) {
    std::vector<fs::path> paths;
    for (int i = 0; i < 7; ++i) {
        paths.push_back(dir_ / ("FILE" + std::to_string(i) + ".DAT"));
        Make(paths.back(), {"key" + std::to_string(i)});
    }
    // The files closed longest ago are no longer held open.
    EXPECT_EQ(DescriptorsOn(paths.front()), 0);
    int held = 0;
    for (const fs::path& path : paths)
        held += DescriptorsOn(path) > 0 ? 1 : 0;
    EXPECT_GE(held, 1);
    EXPECT_LE(held, 4);

    kit::Stop();
    for (const fs::path& path : paths)
        EXPECT_EQ(DescriptorsOn(path), 0) << path;
    ASSERT_EQ(kit::Start(30, 16, 4), kit::Ok);
    EXPECT_EQ(RecordAfterOpening(paths.back(), "key6"), "record of key6");
}

} // namespace
