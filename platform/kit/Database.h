#pragma once
// One database file of the keyed store: a superfile or a plain data file,
// its members, records, keys and resources, its transaction and the record
// locks of this process on it.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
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
    // Removes a database file and the store's side files beside it, once
    // no number of this process has it open (a parked connection is
    // closed first).
    static int Remove(const std::string& path);
    static void SetBusyTimeout(int milliseconds);
    static int BusyTimeout();
    static void SetReadTimeout(int milliseconds);
    static int ReadTimeout();
    // The end of the calling thread's one wait (kit::COneWait), in
    // milliseconds of the steady clock; -1 for none.
    static int64_t WaitDeadline();
    // Sets the end `milliseconds` from now, or keeps an earlier one.
    static void SetWaitDeadline(int milliseconds);
    static void RestoreWaitDeadline(int64_t deadline);
    // Moves whenever the file is changed, by this connection or another.
    int ChangeStamp(uint64_t& stamp);
    // SQLite's quick check of the file: Ok, CorruptFile, or why it failed.
    int QuickCheck();
    // Gives up a reference to a database. When it was the last, the
    // connection is kept (parked) for a while instead of closed, with its
    // page cache emptied: opening the same file again soon takes it back
    // without reading the file's schema again. A parked database holds no
    // lock and no transaction.
    static void Release(std::shared_ptr<Database> db);
    // Closes every parked connection.
    static void CloseParked();
    // What tells one state of a file from another.
    struct FileStamp {
        int64_t device = 0, inode = 0, size = 0, modified = 0, changed = 0;
        bool operator==(const FileStamp&) const = default;
    };
    // Whether two paths name the same file (both must exist).
    static bool SameFile(const std::string& a, const std::string& b);

    DatabaseKind Kind() const { return m_kind; }
    bool IsReadOnly() const { return m_readOnly; }
    const std::string& Path() const { return m_path; }
    // False for a database inherited from the parent of a forked process.
    bool BelongsToThisProcess() const;

    // Members. An empty name finds the only member of that kind (plain files).
    int FindMember(const std::string& name, MemberKind kind, int64_t& id);
    // An index member is created for the data member `recordsOf` (0 for
    // none); in files of the current layout the first index of a data
    // member keeps its records beside their keys.
    int AddMember(const std::string& name, MemberKind kind, bool compressKeys, int64_t recordsOf,
                  int64_t& id);
    // The layout of the file: 1 for files written before records were kept
    // beside their keys, 2 since.
    int Layout() const { return m_layout; }

    int RecordLength(int64_t member, uint32_t position, uint32_t& length);
    int ReadRecord(int64_t member, uint32_t position, void* buffer, uint32_t size,
                   uint32_t& length);
    // The bytes of a record, valid until the next call into the database.
    // Unless `fresh`, the record that the last key search with its record
    // brought along is answered without reading it again, when nothing can
    // have changed it since: inside the same lock with no change made, or
    // outside a lock with no statement run in between.
    int RecordView(int64_t member, uint32_t position, bool fresh, const void*& data,
                   uint32_t& length);
    int AddRecord(int64_t member, const void* data, uint32_t length, uint32_t& position);
    int DeleteRecord(int64_t member, uint32_t position);
    // A new record and the key that points at it (of an index member of
    // this database), added together: neither stays when either fails.
    int AddKeyedRecord(int64_t member, int64_t indexMember, std::string_view key, const void* data,
                       uint32_t length, uint32_t& position);

    int AddKey(int64_t member, std::string_view key, uint32_t position);
    int DeleteKey(int64_t member, std::string_view key, uint32_t position);
    int SearchKey(int64_t member, int search, std::string_view key, std::string& found,
                  uint32_t& position);
    // A key search that also brings the record the key points at (of the
    // data member) for RecordView, in one statement. Inside a lock, a step
    // to the next or previous key continues the holder's last step where it
    // stopped instead of searching again.
    int SearchKeyRecord(int holder, int64_t member, int64_t dataMember, int search,
                        std::string_view key, std::string& found, uint32_t& position);
    // Forgets the stepping search of a holder (its file is closed).
    void DropCursor(int holder);
    int KeyCount(int64_t member, uint32_t& count);
    int KeyAt(int64_t member, uint64_t index, std::string& found, uint32_t& position);

    int AddResource(int64_t member, uint32_t type, uint32_t number, const std::string& name,
                    const std::string& value);
    int UpdateResource(int64_t member, uint32_t type, uint32_t number, const std::string& name,
                       const std::string& value);
    int ReadResource(int64_t member, uint32_t type, uint32_t number, const std::string& name,
                     std::string& value);

    // The outermost lock begins a transaction: one that reserves the
    // database for writing when `write` is set (and the database is not
    // read-only), else a read transaction. A write lock nested in a read
    // lock reserves the database then.
    int Lock(bool write);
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
    // A search kept stepping across calls, for one holder.
    struct Cursor {
        sqlite3_stmt* stmt = nullptr;
        const char* sql = nullptr; // what stmt was prepared from
        int search = -1;
        int64_t member = 0;
        int64_t dataMember = 0;
        std::string lastKey;
        uint64_t lockSerial = 0;
        uint64_t writeStamp = 0;
    };
    // The record the last search with its record brought along.
    struct Fetched {
        bool valid = false;
        bool exists = false;
        int64_t member = 0;
        uint32_t position = 0;
        std::string bytes;
        bool inLock = false;
        uint64_t lockSerial = 0;
        uint64_t writeStamp = 0;
        uint64_t calls = 0;
    };
    // The store's error for a SQLite result; `fallback` names what failed
    // when the result says nothing more. An I/O error for want of room is
    // DiskFull.
    int ErrorOf(int rc, int fallback) const;
    // Writes go to a write-ahead log where the file's folder lets the log be
    // made: readers then never wait for a writer, nor a writer for readers.
    void UseWriteAheadLog();
    // Enters the log before the connection's first change, outside a
    // transaction: a connection that only reads changes nothing in the file
    // nor beside it (no log, no shared-memory file, no header write).
    void EnterLogBeforeChange();
    // Takes the file back out of the log (when no other connection holds
    // it), so that a file nobody writes is one file that can be read from a
    // folder nobody may write to.
    void LeaveLog();
    static int ReadKeyRow(const Statement& run, std::string& found, uint32_t& position);
    int Prepare(const char* sql, sqlite3_stmt*& stmt);
    // Makes the connection wait for another process's lock as long as a
    // write (or a read) may: the store's waits, cut short by the thread's
    // one wait.
    void WaitAs(bool write);
    void SetWait(int milliseconds);
    // Runs a statement without rows; undoing statements bypass the fault
    // switch, as undoing must not fail half-way. A statement that takes or
    // ends a write transaction waits as a write.
    int Run(const char* sql, bool write = false);
    int Undo(const char* sql);
    int Exec(const char* sql);
    int CheckSchema(DatabaseKind kind);
    // Whether a file of that many bytes is whole pages of the database.
    bool HoldsWholePages(int64_t fileBytes);
    // Takes a parked database back for an opening of `path`: false when it
    // cannot serve it (another name, or the file is no longer of that kind),
    // and it is then closed with its last reference.
    // `stamp` tells the file as it is now: a file changed in any way since
    // the database was parked (even copied over in place, which SQLite
    // cannot always tell) is opened anew instead.
    bool Unpark(const std::string& path, DatabaseKind kind, const FileStamp& stamp);
    int CreateSchema(DatabaseKind kind);
    void SizeCache(int64_t fileBytes);
    // Makes ready for a change: the connection's triggers of layout 2.
    [[nodiscard]] bool PrepareWrites();
    // Which data member's records an index member holds (0: none).
    void NoteBeside(int64_t index, int64_t data);
    int64_t BesideOf(int64_t index) const;
    // Takes back a record added by a call that then failed; runs whatever
    // the fault switch says, as undoing must not fail half-way.
    void DropAddedRecord(uint32_t position);
    // The position of the record just inserted; IndexFull (and the record
    // taken back) when positions have run out.
    int AddedPosition(uint32_t& position);
    void ReleaseRecordLock(uint32_t position);
    void CommitDone();
    void ResetCursors();
    void TakeRow(sqlite3_stmt* stmt, int64_t dataMember, std::string& found, uint32_t& position);
    int ReadBesideMissing(int64_t dataMember, std::string& found, uint32_t& position);
    // Changes since the database was opened, undone ones included.
    uint64_t WriteStamp() const;

    sqlite3* m_db = nullptr;
    std::string m_path;
    DatabaseKind m_kind = DatabaseKind::Plain;
    bool m_readOnly = false;
    // The file was put in the write-ahead log by this connection (or was in
    // it already); only then does closing take it back out.
    bool m_writeAheadLog = false;
    // Entering the log was tried since the connection was opened or left it.
    bool m_logTried = false;
    int m_layout = 1;
    bool m_triggers = false; // the connection's triggers exist
    int m_wait = -1;         // the connection's busy timeout now (milliseconds)
    bool m_parked = false;
    FileStamp m_parkedStamp; // the file as it was when parked
    int64_t m_cacheKib = 2048; // SQLite's own page cache size to begin with
    int m_pid = 0;
    // Index members that hold a data member's records, with that member.
    std::vector<std::pair<int64_t, int64_t>> m_beside;
    std::unordered_map<const char*, sqlite3_stmt*> m_statements;

    // A statement of the open transaction failed for want of room: the
    // transaction's failure is a full disk.
    mutable bool m_diskFull = false;
    int m_lockCount = 0;
    uint64_t m_lockSerial = 0; // counts outermost locks
    uint64_t m_lockWrites = 0; // the write stamp when the outermost lock was taken
    uint64_t m_undos = 0;      // counts rollbacks
    uint64_t m_calls = 0;      // counts statements run
    std::vector<size_t> m_atomicMarks;
    // Records deleted in the open transaction; their locks go with the commit.
    std::vector<uint32_t> m_deletedRecords;

    std::map<int, Cursor> m_cursors;
    Fetched m_fetched;

    int m_lockFd = -1;
    std::map<uint32_t, std::set<int>> m_recordLocks;
};

} // namespace kit
