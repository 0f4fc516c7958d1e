#pragma once
// One database file of the keyed store: a superfile or a plain data file,
// its members, records, keys and resources, its transaction and the record
// locks of this process on it.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kit {

enum class DatabaseKind { Plain = 1, Superfile = 2 };
enum class MemberKind { Data = 1, Index = 2 };

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database; a database that is already open in this
    // process (and may be used as asked) is shared.
    static int Open(const std::string& path, DatabaseKind kind, bool readOnly,
                    std::shared_ptr<Database>& out);
    // Creates a new database; the file must not exist.
    static int Create(const std::string& path, DatabaseKind kind, std::shared_ptr<Database>& out);
    static void SetBusyTimeout(int milliseconds);
    // Whether two paths name the same file (both must exist).
    static bool SameFile(const std::string& a, const std::string& b);

    DatabaseKind Kind() const { return kind_; }
    bool IsReadOnly() const { return readOnly_; }
    const std::string& Path() const { return path_; }
    // False for a database inherited from the parent of a forked process.
    bool BelongsToThisProcess() const;

    // Members. An empty name finds the only member of that kind (plain files).
    int FindMember(const std::string& name, MemberKind kind, int64_t& id);
    int AddMember(const std::string& name, MemberKind kind, bool compressKeys, int64_t& id);

    int RecordLength(int64_t member, uint32_t position, uint32_t& length);
    int ReadRecord(int64_t member, uint32_t position, void* buffer, uint32_t size,
                   uint32_t& length);
    int AddRecord(int64_t member, const void* data, uint32_t length, uint32_t& position);
    int DeleteRecord(int64_t member, uint32_t position);

    int AddKey(int64_t member, const std::string& key, uint32_t position);
    int DeleteKey(int64_t member, const std::string& key, uint32_t position);
    int SearchKey(int64_t member, int search, const std::string& key, std::string& found,
                  uint32_t& position);
    int KeyCount(int64_t member, uint32_t& count);
    int KeyAt(int64_t member, uint64_t index, std::string& found, uint32_t& position);

    int AddResource(int64_t member, uint32_t type, uint32_t number, const std::string& name,
                    const std::string& value);
    int UpdateResource(int64_t member, uint32_t type, uint32_t number, const std::string& name,
                       const std::string& value);
    int ReadResource(int64_t member, uint32_t type, uint32_t number, const std::string& name,
                     std::string& value);

    int Lock();
    int Unlock();
    int BeginAtomic();
    int EndAtomic(bool keep);

    // Record locks; a holder is the file number that took the lock. Locks of
    // one process on one database are shared by its holders.
    int LockRecord(uint32_t position, int holder);
    int UnlockRecord(uint32_t position, int holder);
    void UnlockAllRecords(int holder);

private:
    Database() = default;
    // One run of a prepared statement (defined beside the queries).
    class Statement;
    static int ReadKeyRow(const Statement& run, std::string& found, uint32_t& position);
    int Prepare(const char* sql, sqlite3_stmt*& stmt);
    int Exec(const char* sql);
    int CheckSchema(DatabaseKind kind);
    int CreateSchema(DatabaseKind kind);
    void ReleaseRecordLock(uint32_t position);
    void CommitDone();

    sqlite3* db_ = nullptr;
    std::string path_;
    DatabaseKind kind_ = DatabaseKind::Plain;
    bool readOnly_ = false;
    int pid_ = 0;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;

    int lockCount_ = 0;
    std::vector<size_t> atomicMarks_;
    // Records deleted in the open transaction; their locks go with the commit.
    std::vector<uint32_t> deletedRecords_;

    int lockFd_ = -1;
    std::map<uint32_t, std::set<int>> recordLocks_;
};

} // namespace kit
