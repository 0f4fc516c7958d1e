#include "platform/kit/Database.h"

#include "platform/check/SoftCheck.h"
#include "platform/kit/Kit.h"
#include "platform/kit/StoreFault.h"
#include "platform/os/Process.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace kit {

namespace {

// Marks a database as one of the store's ("QZK1").
constexpr int kApplicationId = 0x515A4B31;
// The layout new files get. Files of layout 1 keep every record in the
// `records` table; layout 2 keeps the record of each key beside the key
// (see below) and is what new files are written in.
constexpr int kSchemaVersion = 2;

// The tables every layout has, layout 1 as it stands.
#define KIT_COMMON_TABLES                                                                          \
    "CREATE TABLE store(kind INTEGER NOT NULL);\n"                                                 \
    "CREATE TABLE resources(\n"                                                                    \
    "    member INTEGER NOT NULL,\n"                                                               \
    "    type INTEGER NOT NULL,\n"                                                                 \
    "    number INTEGER NOT NULL,\n"                                                               \
    "    name BLOB NOT NULL,\n"                                                                    \
    "    value BLOB NOT NULL,\n"                                                                   \
    "    PRIMARY KEY(member, type, number, name)) WITHOUT ROWID;\n"

// Layout 2. A data member may have one index member that holds its records
// (`members.beside` of the index names the data member): once a key of that
// index points at a record, the record's bytes move into the key's row and
// the record's own row keeps only its position and the key (`records.key`),
// so that a search or a walk in key order reads one tree. A record no key
// of that index points at keeps its bytes in its own row.
const char* const kSchemaSql = KIT_COMMON_TABLES R"sql(
CREATE TABLE members(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE,
    kind INTEGER NOT NULL,
    compress INTEGER NOT NULL DEFAULT 0,
    beside INTEGER NOT NULL DEFAULT 0);
CREATE TABLE records(
    pos INTEGER PRIMARY KEY AUTOINCREMENT,
    member INTEGER NOT NULL,
    data BLOB NOT NULL,
    key BLOB);
CREATE TABLE keys(
    member INTEGER NOT NULL,
    key BLOB NOT NULL,
    pos INTEGER NOT NULL,
    data BLOB,
    PRIMARY KEY(member, key)) WITHOUT ROWID;
)sql";

// The triggers that keep layout 2 true when a key or a record is deleted,
// inside the statement that deletes it: a key deleted gives the bytes it
// holds back to its record, a record deleted takes them from its key. They
// belong to the connection, not the file, so that opening a file to read it
// does not pay for reading them; a connection creates them before its first
// change. A key added takes its record's bytes in AddKey itself: a trigger
// on adding keys would run for every key added, the common case of a new
// record with its key included.
const char* const kTriggerSql = R"sql(
CREATE TEMP TRIGGER IF NOT EXISTS kit_key_deleted AFTER DELETE ON main.keys
WHEN old.data IS NOT NULL BEGIN
    UPDATE records SET data = old.data, key = NULL WHERE pos = old.pos AND key = old.key AND
        member = (SELECT beside FROM members WHERE id = old.member);
END;
CREATE TEMP TRIGGER IF NOT EXISTS kit_record_deleted AFTER DELETE ON main.records
WHEN old.key IS NOT NULL BEGIN
    UPDATE keys SET data = NULL WHERE key = old.key AND pos = old.pos AND
        member = (SELECT id FROM members WHERE beside = old.member);
END;
)sql";
#undef KIT_COMMON_TABLES

// Read by every thread's connections; set by the program's settings and tests.
std::atomic<int> busyTimeout{kDefaultBusyTimeout};
std::atomic<int> readTimeout{kDefaultReadTimeout};
// The end of the thread's one wait (COneWait), in milliseconds of the
// steady clock; -1 while there is none.
thread_local int64_t waitDeadline = -1;

int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Maps a SQLite result to an error of the store; `fallback` names what
// failed (ReadFailed or WriteFailed) when the result says nothing more.
int FromSqlite(int rc, int fallback) {
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return Ok;
    case SQLITE_CORRUPT:
        return CorruptFile;
    case SQLITE_NOTADB:
        return NotKitFile;
    case SQLITE_CANTOPEN:
        return FileNotFound;
    // Another process holds the file's lock: a lock conflict, never a
    // failed read or write.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return LockBusy;
    case SQLITE_FULL:
        return DiskFull;
    default:
        return fallback;
    }
}

struct FileId {
    dev_t dev;
    ino_t ino;
    bool operator<(const FileId& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
};

bool GetFileId(const std::string& path, FileId& id) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// Databases open in this thread, so that every opening of one file shares
// one connection, one transaction and one set of record locks (a connection
// serves one thread: each thread's store opens its own; the main thread's
// lives as long as its store, see GetState).
std::map<FileId, std::weak_ptr<Database>>& OpenDatabases() {
    static std::map<FileId, std::weak_ptr<Database>> mainDatabases;
    static thread_local std::map<FileId, std::weak_ptr<Database>> threadDatabases;
    return os::IsMainThread() ? mainDatabases : threadDatabases;
}

// Databases no file number uses any more, most recently closed first, kept
// so that opening one again soon does not pay for reading its schema.
constexpr size_t kParkedMost = 4;
std::vector<std::shared_ptr<Database>>& ParkedDatabases() {
    static std::vector<std::shared_ptr<Database>> mainParked;
    static thread_local std::vector<std::shared_ptr<Database>> threadParked;
    return os::IsMainThread() ? mainParked : threadParked;
}

// What tells one state of a file from another: identity, size, and the
// times of the last change to its bytes and to the file itself (to the
// nanosecond, as far as the file system keeps them).
Database::FileStamp StampOf(const struct stat& st) {
    auto nanoseconds = [](const timespec& t) {
        return static_cast<int64_t>(t.tv_sec) * 1000000000 + static_cast<int64_t>(t.tv_nsec);
    };
    return {static_cast<int64_t>(st.st_dev), static_cast<int64_t>(st.st_ino),
            static_cast<int64_t>(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

// Values bound to a statement: numbers, bytes compared exactly (blobs), and
// names bound as text so that their column compares them without regard to
// case. Values are bound without a copy: every run binds values that outlive
// it, and the run clears its bindings when it ends.
struct Text {
    const std::string& text;
};
struct Bytes {
    const void* data;
    uint32_t size;
};

void Bind(sqlite3_stmt* stmt, int index, int64_t value) {
    sqlite3_bind_int64(stmt, index, value);
}

void Bind(sqlite3_stmt* stmt, int index, std::string_view bytes) {
    sqlite3_bind_blob(stmt, index, bytes.empty() ? "" : bytes.data(),
                      static_cast<int>(bytes.size()), SQLITE_STATIC);
}

void Bind(sqlite3_stmt* stmt, int index, const std::string& bytes) {
    Bind(stmt, index, std::string_view(bytes));
}

void Bind(sqlite3_stmt* stmt, int index, Bytes bytes) {
    sqlite3_bind_blob(stmt, index, bytes.size == 0 ? "" : bytes.data, static_cast<int>(bytes.size),
                      SQLITE_STATIC);
}

void Bind(sqlite3_stmt* stmt, int index, Text value) {
    sqlite3_bind_text(stmt, index, value.text.data(), static_cast<int>(value.text.size()),
                      SQLITE_STATIC);
}

// Whether files can be made in the folder of a file.
bool FolderWritable(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return access(folder.c_str(), W_OK) == 0;
}

// SQLite keeps statistics of its memory use unless told not to, and takes
// a process-wide mutex on every allocation to do so; the store never reads
// them. The setting must come before SQLite starts (it fails harmlessly
// when something else in the process started it first).
void ConfigureSqliteOnce() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

// The process id, read once and again in the child after a fork.
int& ProcessId() {
    static int pid = [] {
        pthread_atfork(nullptr, nullptr, [] { ProcessId() = getpid(); });
        return static_cast<int>(getpid());
    }();
    return pid;
}

} // namespace

// One run of a prepared statement of the database: Step binds the values in
// order from parameter 1 and steps once; the result is then read through the
// methods below. The statement is reset when the run goes out of scope.
class Database::Statement {
public:
    Statement(Database& db, const char* sql) : m_owner(db) { m_prepared = db.Prepare(sql, m_stmt); }
    ~Statement() {
        if (m_stmt == nullptr) return;
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    template <typename... Values> void Step(const Values&... values) {
        if (m_prepared != Ok) return;
        ++m_owner.m_calls;
        if (StoreCallFails()) {
            m_rc = StoreFaultIsDiskFull() ? SQLITE_FULL : SQLITE_IOERR;
            return;
        }
        int index = 0;
        (Bind(m_stmt, ++index, values), ...);
        // A connection that holds the file for writing waits for nothing
        // but its commit, which waits as the lock that began it did.
        if (sqlite3_txn_state(m_owner.m_db, "main") != SQLITE_TXN_WRITE)
            m_owner.WaitAs(m_write || sqlite3_stmt_readonly(m_stmt) == 0);
        m_rc = sqlite3_step(m_stmt);
    }
    // Waits as a write: the statement takes or ends a write transaction
    // (SQLite counts those as statements that change nothing).
    void AsWrite() { m_write = true; }

    // Ok, or why the statement could not be prepared.
    int Prepared() const { return m_prepared; }
    int Rc() const { return m_rc; }
    bool HasRow() const { return m_prepared == Ok && m_rc == SQLITE_ROW; }
    // A query: Ok with a row to read, `none` when it found no row.
    int Row(int none) const {
        if (m_prepared != Ok) return m_prepared;
        if (m_rc == SQLITE_DONE) return none;
        return m_rc == SQLITE_ROW ? Ok : m_owner.ErrorOf(m_rc, ReadFailed);
    }
    // A change that failed with this SQLite result.
    bool Failed(int code) const { return m_prepared == Ok && (m_rc & 0xFF) == code; }
    // A change: Ok when it ran through.
    int Written() const {
        if (m_prepared != Ok) return m_prepared;
        return m_rc == SQLITE_DONE ? Ok : m_owner.ErrorOf(m_rc, WriteFailed);
    }
    // A change that must touch a row: `none` when it ran through but changed
    // nothing.
    int Changed(int none) const {
        int error = Written();
        if (error != Ok) return error;
        return sqlite3_changes(m_owner.m_db) == 0 ? none : Ok;
    }

    sqlite3_stmt* Handle() const { return m_stmt; }
    int64_t Int(int column) const { return sqlite3_column_int64(m_stmt, column); }
    std::string Blob(int column) const {
        const void* data = sqlite3_column_blob(m_stmt, column);
        int size = sqlite3_column_bytes(m_stmt, column);
        if (data == nullptr || size <= 0) return std::string();
        return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
    }

private:
    Database& m_owner;
    sqlite3_stmt* m_stmt = nullptr;
    int m_prepared = Ok;
    int m_rc = SQLITE_OK;
    bool m_write = false;
};

Database::~Database() {
    // A database inherited from a parent process is not this process's to
    // close: its connection and lock file belong to the parent.
    if (m_pid == ProcessId()) {
        for (auto& entry : m_cursors)
            sqlite3_finalize(entry.second.stmt);
        for (auto& entry : m_statements)
            sqlite3_finalize(entry.second);
        if (m_db != nullptr) {
            if (sqlite3_get_autocommit(m_db) == 0) sqlite3_exec(m_db, "ROLLBACK", 0, 0, 0);
            // The last connection to a file takes it back out of the
            // write-ahead log, so that a file nobody has open is one file
            // that can be read from a folder nobody may write to. With other
            // connections open the lock is not had and the mode stays.
            SetWait(0);
            LeaveLog();
            sqlite3_close_v2(m_db);
        }
        if (m_lockFd >= 0) close(m_lockFd);
    }
#if defined(__SANITIZE_ADDRESS__)
    // The inherited connection's memory is left as it is on purpose: the
    // leak checker is told so, rather than report it when a child process
    // (a test's) ends.
    else if (m_db != nullptr) {
        __lsan_ignore_object(m_db);
    }
#endif
}

int Database::ErrorOf(int rc, int fallback) const {
    if ((rc & 0xFF) == SQLITE_IOERR && m_db != nullptr) {
        const int cause = sqlite3_system_errno(m_db);
        if (cause == ENOSPC || cause == EDQUOT || cause == EFBIG) {
            m_diskFull = true;
            return DiskFull;
        }
    }
    const int error = FromSqlite(rc, fallback);
    if (error == DiskFull) m_diskFull = true;
    return error;
}

void Database::UseWriteAheadLog() {
    if (m_readOnly || !FolderWritable(m_path)) return;
    // A file another process holds in the other mode keeps that mode; the
    // store works in both. In the log a commit is kept safe from a process
    // that ends at any point without waiting for the disk; the log reaches
    // the disk at each checkpoint.
    WaitAs(true);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr) != SQLITE_OK)
        return;
    const bool logged = sqlite3_step(stmt) == SQLITE_ROW &&
                        sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                        "wal") == 0;
    sqlite3_finalize(stmt);
    m_writeAheadLog = logged;
    if (logged) Exec("PRAGMA synchronous = NORMAL");
}

void Database::EnterLogBeforeChange() {
    if (m_readOnly || m_logTried || sqlite3_get_autocommit(m_db) == 0) return;
    m_logTried = true;
    UseWriteAheadLog();
}

void Database::LeaveLog() {
    if (m_readOnly || !m_writeAheadLog) return;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA journal_mode = DELETE", -1, &stmt, nullptr) != SQLITE_OK)
        return;
    const bool left = sqlite3_step(stmt) == SQLITE_ROW &&
                      sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                      "delete") == 0;
    sqlite3_finalize(stmt);
    if (!left) return;
    m_writeAheadLog = false;
    m_logTried = false;
    // Outside the log a commit waits for the disk again.
    Exec("PRAGMA synchronous = FULL");
}

int Database::ChangeStamp(uint64_t& stamp) {
    WaitAs(false);
    sqlite3_stmt* stmt = nullptr;
    int error = Prepare("PRAGMA data_version", stmt);
    if (error != Ok) return error;
    // Not a call the fault switch counts: it reads only the file's header.
    ++m_calls;
    const int rc = sqlite3_step(stmt);
    const int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW) return ErrorOf(rc, ReadFailed);
    // The file's version counts other connections' commits, the write
    // stamp this connection's own changes.
    stamp = static_cast<uint64_t>(version) * 0x9E3779B97F4A7C15ull + WriteStamp();
    return Ok;
}

int Database::QuickCheck() {
    WaitAs(false);
    sqlite3_stmt* stmt = nullptr;
    int error = Prepare("PRAGMA quick_check(1)", stmt);
    if (error != Ok) return error;
    ++m_calls;
    const int rc = sqlite3_step(stmt);
    const unsigned char* answer = rc == SQLITE_ROW ? sqlite3_column_text(stmt, 0) : nullptr;
    const bool whole =
        answer != nullptr && sqlite3_stricmp(reinterpret_cast<const char*>(answer), "ok") == 0;
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW) return ErrorOf(rc, ReadFailed);
    return whole ? Ok : CorruptFile;
}

bool Database::BelongsToThisProcess() const {
    return m_pid == ProcessId();
}

int Database::BusyTimeout() {
    return busyTimeout;
}

void Database::SetBusyTimeout(int milliseconds) {
    busyTimeout = milliseconds < 0 ? 0 : milliseconds;
}

int Database::ReadTimeout() {
    return readTimeout;
}

void Database::SetReadTimeout(int milliseconds) {
    readTimeout = milliseconds < 0 ? 0 : milliseconds;
}

int64_t Database::WaitDeadline() {
    return waitDeadline;
}

void Database::SetWaitDeadline(int milliseconds) {
    const int64_t end = SteadyMilliseconds() + std::max(milliseconds, 0);
    if (waitDeadline < 0 || end < waitDeadline) waitDeadline = end;
}

void Database::RestoreWaitDeadline(int64_t deadline) {
    waitDeadline = deadline;
}

void Database::WaitAs(bool write) {
    int64_t wait = write ? busyTimeout.load() : std::min(readTimeout.load(), busyTimeout.load());
    if (waitDeadline >= 0) wait = std::clamp<int64_t>(waitDeadline - SteadyMilliseconds(), 0, wait);
    SetWait(static_cast<int>(wait));
}

void Database::SetWait(int milliseconds) {
    if (milliseconds == m_wait) return;
    sqlite3_busy_timeout(m_db, milliseconds);
    m_wait = milliseconds;
}

bool Database::SameFile(const std::string& a, const std::string& b) {
    FileId ia{}, ib{};
    return GetFileId(a, ia) && GetFileId(b, ib) && !(ia < ib) && !(ib < ia);
}

int Database::Open(const std::string& path, DatabaseKind kind, bool readOnly,
                   std::shared_ptr<Database>& out) {
    out.reset();
    FileId id{};
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileNotFound : ReadFailed;
    if (!S_ISREG(st.st_mode)) return NotKitFile;
    id = {st.st_dev, st.st_ino};

    auto& open = OpenDatabases();
    std::erase_if(open, [](const auto& entry) { return entry.second.expired(); });
    auto it = open.find(id);
    if (it != open.end()) {
        std::shared_ptr<Database> existing = it->second.lock();
        if (existing && existing->m_pid == ProcessId() && (readOnly || !existing->m_readOnly) &&
            (!existing->m_parked || existing->Unpark(path, kind, StampOf(st)))) {
            if (existing->m_kind != kind) return NotKitFile;
            existing->SizeCache(st.st_size);
            out = existing;
            return Ok;
        }
        // A parked database that could not serve is closed here, before the
        // file is opened again.
        existing.reset();
    }

    ConfigureSqliteOnce();
    std::shared_ptr<Database> db(new Database());
    db->m_path = path;
    db->m_kind = kind;
    db->m_pid = ProcessId();
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db->m_db, flags, nullptr);
    if (rc != SQLITE_OK) return FromSqlite(rc, ReadFailed);
    // SQLite quietly opens a file it may not write for reading only; a
    // shared opening needs write access, to the file and to its folder,
    // where a change makes its journal or log.
    if (!readOnly && (sqlite3_db_readonly(db->m_db, "main") == 1 || !FolderWritable(path)))
        return ReadOnlyFile;
    db->m_readOnly = readOnly;
    db->WaitAs(false);
    sqlite3_extended_result_codes(db->m_db, 0);
    int error = db->CheckSchema(kind);
    if (error != Ok) return error;
    if (!db->HoldsWholePages(st.st_size)) return CorruptFile;
    // Opening writes nothing: the write-ahead log is entered before the
    // connection's first change (EnterLogBeforeChange).
    db->SizeCache(st.st_size);
    open[id] = db;
    out = db;
    return Ok;
}

void Database::Release(std::shared_ptr<Database> db) {
    // Kept only when nobody else uses it and nothing is pending on it: a
    // transaction, a lock, a record lock.
    if (!db || db.use_count() != 1 || !db->BelongsToThisProcess() || db->m_lockCount != 0 ||
        !db->m_atomicMarks.empty() || !db->m_recordLocks.empty() ||
        sqlite3_get_autocommit(db->m_db) == 0)
        return;
    for (auto& entry : db->m_cursors)
        sqlite3_finalize(entry.second.stmt);
    db->m_cursors.clear();
    // What the write-ahead log holds goes into the file now, without
    // waiting for readers: a parked database leaves no log whose pages a
    // later opening would lay over a file copied in its place.
    db->SetWait(0);
    sqlite3_wal_checkpoint_v2(db->m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // The file leaves the log as it would at closing, so that a file this
    // process wrote and no longer uses is one file again (the data build's
    // files, for instance, are read later from a folder nobody writes).
    db->LeaveLog();
    struct stat st {};
    if (stat(db->m_path.c_str(), &st) != 0) return;
    db->m_parkedStamp = StampOf(st);
    db->m_fetched.valid = false;
    // Pages read later come from the file, as after opening it anew.
    sqlite3_db_release_memory(db->m_db);
    db->m_parked = true;
    auto& parked = ParkedDatabases();
    parked.insert(parked.begin(), std::move(db));
    if (parked.size() > kParkedMost) parked.pop_back();
}

void Database::CloseParked() {
    std::vector<std::shared_ptr<Database>> parked;
    parked.swap(ParkedDatabases());
    for (auto& db : parked)
        db->m_parked = false;
}

bool Database::Unpark(const std::string& path, DatabaseKind kind, const FileStamp& stamp) {
    auto& parked = ParkedDatabases();
    auto it = std::find_if(parked.begin(), parked.end(),
                           [this](const std::shared_ptr<Database>& db) { return db.get() == this; });
    // A database is marked parked only while the list holds it. The caller
    // holds a reference of its own, so this is not the last.
    if (QZ_CHECK(it != parked.end())) parked.erase(it);
    m_parked = false;
    // Under another name the file may have been renamed: SQLite names its
    // journal after the name the connection was opened with. A file changed
    // since may have been replaced by another file of the store, whose
    // schema SQLite could take for the one it read. The file is checked as
    // when it is opened.
    return m_path == path && stamp == m_parkedStamp && CheckSchema(kind) == Ok;
}

int Database::Create(const std::string& path, DatabaseKind kind, std::shared_ptr<Database>& out) {
    out.reset();
    // Claim the name exclusively, so that an existing file is never taken over.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? FileExists : CannotCreate;
    close(fd);

    ConfigureSqliteOnce();
    std::shared_ptr<Database> db(new Database());
    db->m_path = path;
    db->m_kind = kind;
    db->m_pid = ProcessId();
    int rc = sqlite3_open_v2(path.c_str(), &db->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    int error = rc == SQLITE_OK ? Ok : CannotCreate;
    if (error == Ok) {
        db->WaitAs(true);
        error = db->CreateSchema(kind);
        db->m_layout = kSchemaVersion;
        // A new file is being written: its changes go through the log.
        if (error == Ok) db->EnterLogBeforeChange();
    }
    if (error != Ok) {
        db.reset();
        unlink(path.c_str());
        return error;
    }
    FileId id{};
    if (GetFileId(path, id)) OpenDatabases()[id] = db;
    out = db;
    return Ok;
}

int Database::Remove(const std::string& path) {
    FileId id{};
    if (!GetFileId(path, id)) return FileNotFound;
    auto& open = OpenDatabases();
    auto it = open.find(id);
    if (it != open.end()) {
        std::shared_ptr<Database> db = it->second.lock();
        if (db && db->m_pid == ProcessId()) {
            // A file still in use under a number is not this caller's to
            // remove; a parked connection is closed before the file goes.
            if (!db->m_parked) return BadFileNumber;
            std::erase(ParkedDatabases(), db);
            db->m_parked = false;
            db.reset();
        }
        open.erase(id);
    }
    if (unlink(path.c_str()) != 0) return errno == ENOENT ? FileNotFound : WriteFailed;
    // The side files the store makes beside a database go with it.
    for (const char* side : {"-wal", "-shm", "-journal", "-locks"})
        (void)unlink((path + side).c_str());
    return Ok;
}

int Database::Prepare(const char* sql, sqlite3_stmt*& stmt) {
    auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        stmt = it->second;
        return Ok;
    }
    int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        stmt = nullptr;
        return FromSqlite(rc, ReadFailed);
    }
    m_statements[sql] = stmt;
    return Ok;
}

int Database::Exec(const char* sql) {
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

int Database::Run(const char* sql, bool write) {
    Statement run(*this, sql);
    if (run.Prepared() != Ok) return SQLITE_ERROR;
    if (write) run.AsWrite();
    run.Step();
    return run.Rc() == SQLITE_DONE ? SQLITE_OK : run.Rc();
}

int Database::Undo(const char* sql) {
    ++m_undos;
    // Triggers created inside what is undone go with it; they are created
    // again (if missing) before the next change.
    m_triggers = false;
    ResetCursors();
    sqlite3_stmt* stmt = nullptr;
    if (Prepare(sql, stmt) != Ok) return Exec(sql);
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite's own page cache holds about 2 MB; the store's files are read
// over and over, so the cache is sized to hold the whole file (up to a
// limit). It fills only as pages are read.
void Database::SizeCache(int64_t fileBytes) {
    constexpr int64_t kSmallestKib = 2048;
    constexpr int64_t kLargestKib = 256 * 1024;
    int64_t kib = fileBytes / 1024;
    kib = std::clamp<int64_t>(kib + kib / 4, kSmallestKib, kLargestKib);
    // A file opened again keeps a cache that is large enough; one that grew
    // gets a larger one.
    if (kib <= m_cacheKib) return;
    m_cacheKib = kib;
    std::string pragma = "PRAGMA cache_size = -" + std::to_string(kib);
    Exec(pragma.c_str());
}

bool Database::PrepareWrites() {
    if (m_layout < 2 || m_triggers || m_readOnly) return true;
    // The triggers read the file's schema: a writer's wait.
    WaitAs(true);
    m_triggers = Exec(kTriggerSql) == SQLITE_OK;
    return m_triggers;
}

uint64_t Database::WriteStamp() const {
    return static_cast<uint64_t>(sqlite3_total_changes64(m_db)) + (m_undos << 40);
}

int Database::CheckSchema(DatabaseKind kind) {
    // The mark and the layout are read from the file's header by two plain
    // pragmas (their table-valued forms cost a virtual table each to set
    // up), then the kind from the store table. A file without the mark is
    // of another kind; one with it but without a kind is damaged. The
    // statements are kept: a parked database is checked by them again when
    // it is taken back.
    bool prepared = false;
    auto readInt = [this, &prepared](const char* sql, int64_t& value, bool& present) {
        value = 0;
        present = false;
        sqlite3_stmt* stmt = nullptr;
        int error = Prepare(sql, stmt);
        prepared = error == Ok;
        if (error != Ok) return error;
        int rc = sqlite3_step(stmt);
        present = rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL;
        if (present) value = sqlite3_column_int64(stmt, 0);
        sqlite3_reset(stmt);
        // A read that needed room (the log's index of a file a failed
        // write left in its log, on a full disk) says so.
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? Ok : ErrorOf(rc, ReadFailed);
    };
    // The three read the file in one read transaction, which takes and
    // gives back the file's lock once.
    auto runCached = [this](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (Prepare(sql, stmt) != Ok) return;
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    };
    WaitAs(false);
    bool begun = sqlite3_get_autocommit(m_db) != 0;
    if (begun) runCached("BEGIN DEFERRED");
    int64_t appId = 0, version = 0, storedKind = 0;
    bool present = false, hasKind = false;
    int error = readInt("PRAGMA application_id", appId, present);
    if (error == Ok && appId == kApplicationId) {
        error = readInt("PRAGMA user_version", version, present);
        if (error == Ok) error = readInt("SELECT kind FROM store", storedKind, hasKind);
    }
    if (begun && sqlite3_get_autocommit(m_db) == 0) runCached("COMMIT");
    if (error == Ok && appId != kApplicationId) return NotKitFile;
    if (!prepared || (error == Ok && !hasKind)) return CorruptFile;
    if (error != Ok) return error;
    if (storedKind != static_cast<int>(kind)) return NotKitFile;
    m_layout = version >= 2 ? 2 : 1;
    return Ok;
}

bool Database::HoldsWholePages(int64_t fileBytes) {
    // The store writes whole pages only. A file cut inside its last page
    // (a copy that stopped, a disk that filled) still opens, since the
    // missing bytes read as zeros, and the records of that page are never
    // found again; such a file is damaged.
    sqlite3_stmt* stmt = nullptr;
    if (Prepare("PRAGMA page_size", stmt) != Ok) return true;
    const int64_t pageSize = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_reset(stmt);
    return pageSize <= 0 || fileBytes % pageSize == 0;
}

int Database::CreateSchema(DatabaseKind kind) {
    int rc = Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return ErrorOf(rc, CannotCreate) == DiskFull ? DiskFull : CannotCreate;
    std::string pragmas = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
    rc = Exec(pragmas.c_str());
    if (rc == SQLITE_OK) rc = Exec(kSchemaSql);
    if (rc == SQLITE_OK) {
        Statement run(*this, "INSERT INTO store(kind) VALUES(?)");
        run.Step(static_cast<int64_t>(kind));
        rc = run.Prepared() != Ok ? SQLITE_ERROR : run.Rc() == SQLITE_DONE ? SQLITE_OK : run.Rc();
    }
    if (rc == SQLITE_OK) rc = Exec("COMMIT");
    if (rc != SQLITE_OK) {
        Exec("ROLLBACK");
        // A full disk is said as such; anything else is a file that could
        // not be made.
        return ErrorOf(rc, CannotCreate) == DiskFull ? DiskFull : CannotCreate;
    }
    return Ok;
}

int Database::FindMember(const std::string& name, MemberKind kind, int64_t& id) {
    id = 0;
    // By kind (plain files) or by name, in each layout; layout 2 also
    // answers the data member whose records an index holds.
    static const char* const queries[2][2] = {
        {"SELECT id, kind, 0 FROM members WHERE kind = ?",
         "SELECT id, kind, 0 FROM members WHERE name = ?"},
        {"SELECT id, kind, beside FROM members WHERE kind = ?",
         "SELECT id, kind, beside FROM members WHERE name = ?"},
    };
    Statement run(*this, queries[m_layout >= 2 ? 1 : 0][name.empty() ? 0 : 1]);
    if (name.empty())
        run.Step(static_cast<int64_t>(kind));
    else
        run.Step(Text{name});
    int error = run.Row(FileNotFound);
    if (error != Ok) return error;
    if (run.Int(1) != static_cast<int>(kind)) return NotKitFile;
    id = run.Int(0);
    if (kind == MemberKind::Index) NoteBeside(id, run.Int(2));
    return Ok;
}

int Database::AddMember(const std::string& name, MemberKind kind, bool compressKeys,
                        int64_t recordsOf, int64_t& id) {
    id = 0;
    if (m_readOnly) return CannotCreate;
    int64_t existing = 0;
    int error = FindMember(m_kind == DatabaseKind::Plain ? std::string() : name, kind, existing);
    if (error == Ok || error == NotKitFile) return FileExists;
    if (error != FileNotFound) return error;
    // In layout 2 the first index of a data member holds its records.
    bool beside = m_layout >= 2 && kind == MemberKind::Index && recordsOf != 0;
    Statement run(*this, beside ? "INSERT INTO members(name, kind, compress, beside) VALUES(?1, "
                                  "?2, ?3, CASE WHEN EXISTS (SELECT 1 FROM members WHERE beside "
                                  "= ?4) THEN 0 ELSE ?4 END)"
                                : "INSERT INTO members(name, kind, compress) VALUES(?, ?, ?)");
    if (beside)
        run.Step(Text{name}, static_cast<int64_t>(kind), int64_t{compressKeys ? 1 : 0}, recordsOf);
    else
        run.Step(Text{name}, static_cast<int64_t>(kind), int64_t{compressKeys ? 1 : 0});
    if (run.Prepared() != Ok) return run.Prepared();
    if (run.Rc() != SQLITE_DONE) {
        if (run.Rc() == SQLITE_CONSTRAINT) return FileExists;
        return ErrorOf(run.Rc(), CannotCreate) == DiskFull ? DiskFull : CannotCreate;
    }
    id = sqlite3_last_insert_rowid(m_db);
    if (beside) {
        Statement check(*this, "SELECT beside FROM members WHERE id = ?");
        check.Step(id);
        // A member whose place of records is not known cannot be used: a
        // failure to read it back fails the creation.
        if (const int error = check.Row(ReadFailed); error != Ok) return error;
        NoteBeside(id, check.Int(0));
    }
    return Ok;
}

void Database::NoteBeside(int64_t index, int64_t data) {
    for (auto& pair : m_beside) {
        if (pair.first == index) {
            pair.second = data;
            return;
        }
    }
    m_beside.emplace_back(index, data);
}

int64_t Database::BesideOf(int64_t index) const {
    for (const auto& pair : m_beside)
        if (pair.first == index) return pair.second;
    return 0;
}

namespace {

// The bytes of the record in row r of `records`, in layout 2: its own, or
// those beside its key in the index that holds the data member's records.
#define KIT_RECORD_BYTES                                                                           \
    "CASE WHEN r.key IS NULL THEN r.data ELSE (SELECT b.data FROM keys AS b WHERE b.member = "     \
    "(SELECT id FROM members WHERE beside = r.member) AND b.key = r.key) END"

// A record by position (?1) in a data member (?2), in each layout.
const char* const kRecordQueries[2] = {
    "SELECT data FROM records WHERE pos = ?1 AND member = ?2",
    "SELECT " KIT_RECORD_BYTES " FROM records AS r WHERE r.pos = ?1 AND r.member = ?2",
};
const char* const kRecordLengthQueries[2] = {
    "SELECT length(data) FROM records WHERE pos = ?1 AND member = ?2",
    "SELECT length(" KIT_RECORD_BYTES ") FROM records AS r WHERE r.pos = ?1 AND r.member = ?2",
};

} // namespace

int Database::RecordLength(int64_t member, uint32_t position, uint32_t& length) {
    length = 0;
    if (position == 0) return BadPosition;
    Statement run(*this, kRecordLengthQueries[m_layout >= 2 ? 1 : 0]);
    run.Step(int64_t{position}, member);
    int error = run.Row(NoRecord);
    if (error != Ok) return error;
    length = static_cast<uint32_t>(run.Int(0));
    return Ok;
}

int Database::ReadRecord(int64_t member, uint32_t position, void* buffer, uint32_t size,
                         uint32_t& length) {
    length = 0;
    const void* data = nullptr;
    uint32_t bytes = 0;
    int error = RecordView(member, position, true, data, bytes);
    if (error != Ok) return error;
    if (bytes > size) return BadLength;
    if (bytes > 0) std::memcpy(buffer, data, bytes);
    length = bytes;
    return Ok;
}

int Database::AddRecord(int64_t member, const void* data, uint32_t length, uint32_t& position) {
    position = 0;
    if (m_readOnly) return WriteFailed;
    EnterLogBeforeChange();
    if (!PrepareWrites()) return WriteFailed;
    if (length > kMaxRecordLength) return BadLength;
    Statement run(*this, "INSERT INTO records(member, data) VALUES(?, ?)");
    run.Step(member, Bytes{data, length});
    int error = run.Written();
    if (error != Ok) return error;
    return AddedPosition(position);
}

int Database::AddedPosition(uint32_t& position) {
    sqlite3_int64 pos = sqlite3_last_insert_rowid(m_db);
    if (pos <= 0 || pos > 0xFFFFFFFFLL) {
        // Positions are 32-bit: a file that has used them all is full.
        Exec("DELETE FROM records WHERE pos = last_insert_rowid()");
        return IndexFull;
    }
    position = static_cast<uint32_t>(pos);
    return Ok;
}

int Database::DeleteRecord(int64_t member, uint32_t position) {
    if (m_readOnly) return WriteFailed;
    EnterLogBeforeChange();
    if (!PrepareWrites()) return WriteFailed;
    if (position == 0) return BadPosition;
    Statement run(*this, "DELETE FROM records WHERE pos = ? AND member = ?");
    run.Step(int64_t{position}, member);
    int error = run.Changed(NoRecord);
    if (error != Ok) return error;
    m_deletedRecords.push_back(position);
    if (sqlite3_get_autocommit(m_db) != 0) CommitDone();
    return Ok;
}

int Database::AddKeyedRecord(int64_t member, int64_t indexMember, std::string_view key,
                             const void* data, uint32_t length, uint32_t& position) {
    position = 0;
    if (m_readOnly) return WriteFailed;
    if (length > kMaxRecordLength) return BadLength;
    if (key.size() != static_cast<size_t>(kKeyLength)) return BadKey;
    EnterLogBeforeChange();
    if (!PrepareWrites()) return WriteFailed;
    if (m_layout < 2 || BesideOf(indexMember) != member) {
        uint32_t added = 0;
        int error = AddRecord(member, data, length, added);
        if (error != Ok) return error;
        error = AddKey(indexMember, key, added);
        if (error != Ok) {
            DropAddedRecord(added);
            return error;
        }
        position = added;
        return Ok;
    }
    // The record's own row keeps its key; its bytes go beside the key.
    Statement run(*this, "INSERT INTO records(member, data, key) VALUES(?, x'', ?)");
    run.Step(member, key);
    int error = run.Written();
    if (error != Ok) return error;
    uint32_t pos = 0;
    if ((error = AddedPosition(pos)) != Ok) return error;
    Statement add(*this, "INSERT INTO keys(member, key, pos, data) VALUES(?, ?, ?, ?)");
    add.Step(indexMember, key, int64_t{pos}, Bytes{data, length});
    // SQLite's "full" is a full disk (DiskFull through Written).
    error = add.Failed(SQLITE_CONSTRAINT) ? KeyExists : add.Written();
    if (error != Ok) {
        DropAddedRecord(pos);
        return error;
    }
    position = pos;
    return Ok;
}

void Database::DropAddedRecord(uint32_t position) {
    sqlite3_stmt* stmt = nullptr;
    if (Prepare("DELETE FROM records WHERE pos = ?", stmt) != Ok) return;
    sqlite3_bind_int64(stmt, 1, position);
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
}

int Database::AddKey(int64_t member, std::string_view key, uint32_t position) {
    if (m_readOnly) return WriteFailed;
    EnterLogBeforeChange();
    if (!PrepareWrites()) return WriteFailed;
    if (key.size() != static_cast<size_t>(kKeyLength) || position == 0) return BadKey;
    int64_t dataMember = m_layout >= 2 ? BesideOf(member) : 0;
    if (dataMember == 0) {
        Statement run(*this, "INSERT INTO keys(member, key, pos) VALUES(?, ?, ?)");
        run.Step(member, key, int64_t{position});
        if (run.Failed(SQLITE_CONSTRAINT)) return KeyExists;
        return run.Written();
    }
    // A key of the index that holds the data member's records takes the
    // bytes of the record it points at, unless another key of that index
    // holds them already; the record keeps its key instead. Both changes
    // are one step.
    int error = BeginAtomic();
    if (error != Ok) return error;
    {
        Statement run(*this, "INSERT INTO keys(member, key, pos, data) VALUES(?1, ?2, ?3, (SELECT "
                             "r.data FROM records AS r WHERE r.pos = ?3 AND r.key IS NULL AND "
                             "r.member = ?4))");
        run.Step(member, key, int64_t{position}, dataMember);
        error = run.Failed(SQLITE_CONSTRAINT) ? KeyExists : run.Written();
        if (error == Ok) {
            Statement move(*this, "UPDATE records SET data = x'', key = ?2 WHERE pos = ?1 AND "
                                  "key IS NULL AND member = ?3");
            move.Step(int64_t{position}, key, dataMember);
            error = move.Written();
        }
    }
    int ended = EndAtomic(error == Ok);
    return error != Ok ? error : ended;
}

int Database::DeleteKey(int64_t member, std::string_view key, uint32_t position) {
    if (m_readOnly) return WriteFailed;
    EnterLogBeforeChange();
    if (!PrepareWrites()) return WriteFailed;
    if (key.size() != static_cast<size_t>(kKeyLength)) return BadKey;
    Statement run(*this, "DELETE FROM keys WHERE member = ? AND key = ? AND pos = ?");
    run.Step(member, key, int64_t{position});
    return run.Changed(KeyNotInIndex);
}

int Database::SearchKey(int64_t member, int search, std::string_view key, std::string& found,
                        uint32_t& position) {
    found.clear();
    position = 0;
    // One indexed query per kind of search, in the order of kit::Search.
    static const char* const queries[] = {
        "SELECT key, pos FROM keys WHERE member = ?1 AND key = ?2",
        "SELECT key, pos FROM keys WHERE member = ?1 AND key <= ?2 ORDER BY key DESC LIMIT 1",
        "SELECT key, pos FROM keys WHERE member = ?1 AND key >= ?2 ORDER BY key ASC LIMIT 1",
        "SELECT key, pos FROM keys WHERE member = ?1 AND key < ?2 ORDER BY key DESC LIMIT 1",
        "SELECT key, pos FROM keys WHERE member = ?1 AND key > ?2 ORDER BY key ASC LIMIT 1",
        "SELECT key, pos FROM keys WHERE member = ?1 ORDER BY key ASC LIMIT 1",
        "SELECT key, pos FROM keys WHERE member = ?1 ORDER BY key DESC LIMIT 1",
    };
    if (search < 0 || search >= static_cast<int>(std::size(queries))) return BadKey;
    bool usesKey = search <= static_cast<int>(kit::Search::Above);
    if (usesKey && key.size() != static_cast<size_t>(kKeyLength)) return BadKey;
    Statement run(*this, queries[search]);
    if (usesKey)
        run.Step(member, key);
    else
        run.Step(member);
    return ReadKeyRow(run, found, position);
}

namespace {

// The searches of kit::Search, in its order, each with the record its key
// points at (null when the key's record is missing), then the steps that
// continue: every key below, or above, in order.
#define KIT_SEARCHES(head)                                                                         \
    {                                                                                              \
        head " AND k.key = ?2", head " AND k.key <= ?2 ORDER BY k.key DESC LIMIT 1",               \
            head " AND k.key >= ?2 ORDER BY k.key ASC LIMIT 1",                                    \
            head " AND k.key < ?2 ORDER BY k.key DESC LIMIT 1",                                    \
            head " AND k.key > ?2 ORDER BY k.key ASC LIMIT 1", head " ORDER BY k.key ASC LIMIT 1", \
            head " ORDER BY k.key DESC LIMIT 1", head " AND k.key < ?2 ORDER BY k.key DESC",       \
            head " AND k.key > ?2 ORDER BY k.key ASC"                                              \
    }
constexpr int kSearchKinds = 7;
constexpr int kStepBelow = 7;
constexpr int kStepAbove = 8;
// Index ?1, key ?2, data member ?3: layout 1 joins the records; layout 2
// reads the record of another data member by its position, and the record
// of the data member whose records the index holds beside the key (a key
// without one there is read by position apart).
const char* const kKeyRecordQueries[3][9] = {
    KIT_SEARCHES("SELECT k.key, k.pos, r.data FROM keys AS k LEFT JOIN records AS r "
                 "ON r.pos = k.pos AND r.member = ?3 WHERE k.member = ?1"),
    KIT_SEARCHES("SELECT k.key, k.pos, (SELECT " KIT_RECORD_BYTES " FROM records AS r WHERE "
                 "r.pos = k.pos AND r.member = ?3) FROM keys AS k WHERE k.member = ?1"),
    KIT_SEARCHES("SELECT k.key, k.pos, k.data FROM keys AS k WHERE k.member = ?1"),
};
#undef KIT_SEARCHES
#undef KIT_RECORD_BYTES

} // namespace

void Database::TakeRow(sqlite3_stmt* stmt, int64_t dataMember, std::string& found,
                       uint32_t& position) {
    const void* key = sqlite3_column_blob(stmt, 0);
    int keySize = sqlite3_column_bytes(stmt, 0);
    found.assign(static_cast<const char*>(key), key == nullptr || keySize < 0 ? 0 : keySize);
    position = static_cast<uint32_t>(sqlite3_column_int64(stmt, 1));
    m_fetched.valid = true;
    m_fetched.member = dataMember;
    m_fetched.position = position;
    const void* data = sqlite3_column_blob(stmt, 2);
    int size = sqlite3_column_bytes(stmt, 2);
    // An empty record reads as no bytes too; only its type tells it from none.
    m_fetched.exists = data != nullptr || sqlite3_column_type(stmt, 2) != SQLITE_NULL;
    m_fetched.bytes.assign(static_cast<const char*>(data), data == nullptr || size < 0 ? 0 : size);
    m_fetched.inLock = m_lockCount > 0;
    m_fetched.lockSerial = m_lockSerial;
    m_fetched.writeStamp = WriteStamp();
    m_fetched.calls = m_calls;
}

int Database::SearchKeyRecord(int holder, int64_t member, int64_t dataMember, int search,
                              std::string_view key, std::string& found, uint32_t& position) {
    found.clear();
    position = 0;
    m_fetched.valid = false;
    if (search < 0 || search >= kSearchKinds) return BadKey;
    bool usesKey = search <= static_cast<int>(kit::Search::Above);
    if (usesKey && key.size() != static_cast<size_t>(kKeyLength)) return BadKey;
    bool step = search == static_cast<int>(kit::Search::Above) ||
                search == static_cast<int>(kit::Search::Below);
    bool beside = m_layout >= 2 && BesideOf(member) == dataMember;
    const char* const* queries = kKeyRecordQueries[m_layout < 2 ? 0 : beside ? 2 : 1];

    if (!step || m_lockCount == 0) {
        // Outside a lock a statement left stepping would hold the file's
        // read lock: every search is a query of its own.
        Statement run(*this, queries[search]);
        if (usesKey)
            run.Step(member, key, dataMember);
        else
            run.Step(member, std::string_view(), dataMember);
        int error = run.Row(Ok);
        if (error != Ok || !run.HasRow()) return error;
        TakeRow(run.Handle(), dataMember, found, position);
        return beside ? ReadBesideMissing(dataMember, found, position) : Ok;
    }

    const char* sql =
        queries[search == static_cast<int>(kit::Search::Above) ? kStepAbove : kStepBelow];
    Cursor& cursor = m_cursors[holder];
    bool goesOn = cursor.stmt != nullptr && cursor.sql == sql && cursor.search == search &&
                  cursor.member == member && cursor.dataMember == dataMember &&
                  cursor.lockSerial == m_lockSerial && cursor.writeStamp == WriteStamp() &&
                  cursor.lastKey == key;
    if (!goesOn) {
        if (cursor.sql != sql) {
            sqlite3_finalize(cursor.stmt);
            cursor.stmt = nullptr;
            cursor.sql = nullptr;
            int rc =
                sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &cursor.stmt, nullptr);
            if (rc != SQLITE_OK) {
                cursor.stmt = nullptr;
                cursor.search = -1;
                return FromSqlite(rc, ReadFailed);
            }
            cursor.sql = sql;
        }
        sqlite3_reset(cursor.stmt);
        // The key is copied: the cursor outlives the caller's buffer.
        cursor.lastKey.assign(key);
        sqlite3_bind_int64(cursor.stmt, 1, member);
        sqlite3_bind_blob(cursor.stmt, 2, cursor.lastKey.data(),
                          static_cast<int>(cursor.lastKey.size()), SQLITE_STATIC);
        sqlite3_bind_int64(cursor.stmt, 3, dataMember);
        cursor.search = search;
        cursor.member = member;
        cursor.dataMember = dataMember;
        cursor.lockSerial = m_lockSerial;
    }
    ++m_calls;
    if (sqlite3_txn_state(m_db, "main") != SQLITE_TXN_WRITE) WaitAs(false);
    int rc = StoreCallFails() ? (StoreFaultIsDiskFull() ? SQLITE_FULL : SQLITE_IOERR)
                              : sqlite3_step(cursor.stmt);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(cursor.stmt);
        cursor.search = -1;
        return rc == SQLITE_DONE ? Ok : FromSqlite(rc, ReadFailed);
    }
    TakeRow(cursor.stmt, dataMember, found, position);
    cursor.lastKey = found;
    cursor.writeStamp = WriteStamp();
    return beside ? ReadBesideMissing(dataMember, found, position) : Ok;
}

// A key of the index that holds the records, found without its record
// beside it: a second key of a record, or a key whose record was deleted.
// The record is read by position; none is no error.
int Database::ReadBesideMissing(int64_t dataMember, std::string& found, uint32_t& position) {
    if (m_fetched.exists) return Ok;
    Statement run(*this, kRecordQueries[1]);
    run.Step(int64_t{position}, dataMember);
    int error = run.Row(NoRecord);
    if (error == Ok) {
        const void* bytes = sqlite3_column_blob(run.Handle(), 0);
        int size = sqlite3_column_bytes(run.Handle(), 0);
        m_fetched.bytes.assign(static_cast<const char*>(bytes),
                               bytes == nullptr || size < 0 ? 0 : size);
        m_fetched.exists = sqlite3_column_type(run.Handle(), 0) != SQLITE_NULL;
    } else if (error != NoRecord) {
        m_fetched.valid = false;
        found.clear();
        position = 0;
        return error;
    }
    m_fetched.calls = m_calls;
    return Ok;
}

void Database::ResetCursors() {
    for (auto& entry : m_cursors) {
        if (entry.second.stmt != nullptr) sqlite3_reset(entry.second.stmt);
        entry.second.search = -1;
    }
}

void Database::DropCursor(int holder) {
    auto it = m_cursors.find(holder);
    if (it == m_cursors.end()) return;
    sqlite3_finalize(it->second.stmt);
    m_cursors.erase(it);
}

int Database::RecordView(int64_t member, uint32_t position, bool fresh, const void*& data,
                         uint32_t& length) {
    data = nullptr;
    length = 0;
    if (position == 0) return BadPosition;
    const Fetched& f = m_fetched;
    bool current = f.valid && f.member == member && f.position == position &&
                   f.writeStamp == WriteStamp() &&
                   (f.inLock ? m_lockCount > 0 && f.lockSerial == m_lockSerial
                             : m_lockCount == 0 && f.calls == m_calls);
    if (fresh || !current) {
        m_fetched.valid = false;
        Statement run(*this, kRecordQueries[m_layout >= 2 ? 1 : 0]);
        run.Step(int64_t{position}, member);
        int error = run.Row(NoRecord);
        if (error != Ok) return error;
        const void* bytes = sqlite3_column_blob(run.Handle(), 0);
        int size = sqlite3_column_bytes(run.Handle(), 0);
        m_fetched.bytes.assign(static_cast<const char*>(bytes),
                               bytes == nullptr || size < 0 ? 0 : size);
        m_fetched.exists = true;
    } else if (!f.exists) {
        return NoRecord;
    }
    data = m_fetched.bytes.data();
    length = static_cast<uint32_t>(m_fetched.bytes.size());
    return Ok;
}

int Database::KeyCount(int64_t member, uint32_t& count) {
    count = 0;
    Statement run(*this, "SELECT count(*) FROM keys WHERE member = ?");
    run.Step(member);
    int error = run.Row(Ok);
    if (error != Ok || !run.HasRow()) return error;
    int64_t n = run.Int(0);
    count = n > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
    return Ok;
}

int Database::KeyAt(int64_t member, uint64_t index, std::string& found, uint32_t& position) {
    found.clear();
    position = 0;
    Statement run(*this,
                  "SELECT key, pos FROM keys WHERE member = ? ORDER BY key LIMIT 1 OFFSET ?");
    run.Step(member, static_cast<int64_t>(index));
    return ReadKeyRow(run, found, position);
}

// The key and position of the row a key query found; no row is no error and
// leaves both empty.
int Database::ReadKeyRow(const Statement& run, std::string& found, uint32_t& position) {
    int error = run.Row(Ok);
    if (error != Ok || !run.HasRow()) return error;
    found = run.Blob(0);
    position = static_cast<uint32_t>(run.Int(1));
    return Ok;
}

int Database::AddResource(int64_t member, uint32_t type, uint32_t number, const std::string& name,
                          const std::string& value) {
    if (m_readOnly) return WriteFailed;
    EnterLogBeforeChange();
    Statement run(*this,
                  "INSERT INTO resources(member, type, number, name, value) VALUES(?, ?, ?, ?, ?)");
    run.Step(member, int64_t{type}, int64_t{number}, name, value);
    if (run.Failed(SQLITE_CONSTRAINT)) return ResourceExists;
    return run.Written();
}

int Database::UpdateResource(int64_t member, uint32_t type, uint32_t number,
                             const std::string& name, const std::string& value) {
    if (m_readOnly) return WriteFailed;
    EnterLogBeforeChange();
    Statement run(*this, "UPDATE resources SET value = ? WHERE member = ? AND type = ? AND "
                         "number = ? AND name = ?");
    run.Step(value, member, int64_t{type}, int64_t{number}, name);
    return run.Changed(ResourceNotFound);
}

int Database::ReadResource(int64_t member, uint32_t type, uint32_t number, const std::string& name,
                           std::string& value) {
    value.clear();
    Statement run(*this, "SELECT value FROM resources WHERE member = ? AND type = ? AND "
                         "number = ? AND name = ?");
    run.Step(member, int64_t{type}, int64_t{number}, name);
    int error = run.Row(ResourceNotFound);
    if (error != Ok) return error;
    value = run.Blob(0);
    return Ok;
}

int Database::Lock(bool write) {
    bool reserve = write && !m_readOnly;
    if (m_lockCount == 0 && m_atomicMarks.empty() && sqlite3_get_autocommit(m_db) == 0) {
        // A transaction nobody holds (left by a failure): nothing in it may
        // be committed by the next lock's holder.
        Undo("ROLLBACK");
        m_deletedRecords.clear();
    }
    if (sqlite3_get_autocommit(m_db) != 0) {
        // Outside a transaction, where nothing can undo them.
        if (!PrepareWrites()) return LockFailed;
        // A reader takes a read transaction, which keeps its reads
        // consistent (its first read waits as a read); a writer reserves the
        // database at once, waiting as a write.
        int rc = Run(reserve ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED", reserve);
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) return LockBusy;
        if (rc != SQLITE_OK) return ErrorOf(rc, LockFailed) == DiskFull ? DiskFull : LockFailed;
    } else if (reserve && sqlite3_txn_state(m_db, "main") != SQLITE_TXN_WRITE) {
        // A write lock inside a read lock: a statement that may write (and
        // changes nothing) reserves the database.
        int rc = Run("DELETE FROM store WHERE 0");
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) return LockBusy;
        if (rc != SQLITE_OK) return ErrorOf(rc, LockFailed) == DiskFull ? DiskFull : LockFailed;
    }
    if (m_lockCount == 0) {
        ++m_lockSerial;
        m_diskFull = false;
        m_lockWrites = WriteStamp();
    }
    ++m_lockCount;
    return Ok;
}

int Database::Unlock() {
    if (m_lockCount <= 0) return NotLocked;
    if (m_lockCount == 1) ResetCursors();
    if (m_lockCount == 1 && m_atomicMarks.empty() && sqlite3_get_autocommit(m_db) == 0) {
        int rc = Run("COMMIT", true);
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) return LockBusy;
        if (rc != SQLITE_OK) {
            const int error =
                ErrorOf(rc, WriteFailed) == DiskFull || m_diskFull ? DiskFull : WriteFailed;
            if (sqlite3_get_autocommit(m_db) == 0) Undo("ROLLBACK");
            ++m_undos;
            m_deletedRecords.clear();
            m_lockCount = 0;
            return error;
        }
    }
    --m_lockCount;
    if (sqlite3_get_autocommit(m_db) != 0) {
        CommitDone();
        // A lock is often taken for writing and then only read under; the
        // first one that changed something leads the connection's later
        // changes into the log (a transaction cannot change the mode).
        if (m_lockCount == 0 && WriteStamp() != m_lockWrites) EnterLogBeforeChange();
    }
    return Ok;
}

int Database::BeginAtomic() {
    EnterLogBeforeChange();
    if (sqlite3_get_autocommit(m_db) != 0 && !PrepareWrites()) return LockFailed;
    int rc = Run("SAVEPOINT kit_atomic");
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) return LockBusy;
    if (rc != SQLITE_OK) return ErrorOf(rc, LockFailed) == DiskFull ? DiskFull : LockFailed;
    m_atomicMarks.push_back(m_deletedRecords.size());
    return Ok;
}

int Database::EndAtomic(bool keep) {
    if (m_atomicMarks.empty()) return NotLocked;
    size_t mark = m_atomicMarks.back();
    m_atomicMarks.pop_back();
    int error = Ok;
    if (sqlite3_get_autocommit(m_db) != 0) {
        // SQLite rolled the transaction back after a failure: nothing of the
        // step was kept.
        if (keep) error = m_diskFull ? DiskFull : WriteFailed;
        keep = false;
    } else {
        if (!keep) Undo("ROLLBACK TO kit_atomic");
        int rc = Run("RELEASE kit_atomic");
        if (rc != SQLITE_OK) {
            // The step cannot be closed: it is undone instead, so that no
            // later commit keeps half of it, and its mark goes, so that an
            // enclosing step undoes to its own mark and not to this one. A
            // step that began the transaction ends it.
            error = ErrorOf(rc, WriteFailed);
            if (keep) Undo("ROLLBACK TO kit_atomic");
            // The mark itself must go too: left behind, it would be the one
            // an enclosing step's undo goes back to, keeping what that step
            // changed before this one began.
            Undo("RELEASE kit_atomic");
            keep = false;
            if (m_lockCount == 0 && m_atomicMarks.empty() && sqlite3_get_autocommit(m_db) == 0)
                Undo("ROLLBACK");
        }
    }
    if (!keep && m_deletedRecords.size() > mark) m_deletedRecords.resize(mark);
    if (sqlite3_get_autocommit(m_db) != 0) CommitDone();
    return error;
}

void Database::CommitDone() {
    // Deleted records take their locks with them once the deletion lasts.
    std::vector<uint32_t> deleted;
    deleted.swap(m_deletedRecords);
    for (uint32_t position : deleted)
        ReleaseRecordLock(position);
}

int Database::LockRecord(uint32_t position, int holder) {
    if (position == 0) return BadPosition;
    auto it = m_recordLocks.find(position);
    if (it != m_recordLocks.end()) {
        it->second.insert(holder);
        return Ok;
    }
    if (m_lockFd < 0) {
        // The lock file beside the database: byte n stands for the record at
        // position n. Locks on one open file description are this
        // process's; the system drops them when the process ends.
        std::string lockPath = m_path + "-locks";
        m_lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_lockFd < 0) return LockFailed;
    }
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(position);
    fl.l_len = 1;
    if (fcntl(m_lockFd, F_OFD_SETLK, &fl) != 0)
        return errno == EAGAIN || errno == EACCES ? LockBusy : LockFailed;
    m_recordLocks[position].insert(holder);
    return Ok;
}

void Database::ReleaseRecordLock(uint32_t position) {
    auto it = m_recordLocks.find(position);
    if (it == m_recordLocks.end()) return;
    m_recordLocks.erase(it);
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(position);
    fl.l_len = 1;
    if (m_lockFd >= 0) fcntl(m_lockFd, F_OFD_SETLK, &fl);
}

int Database::UnlockRecord(uint32_t position, int holder) {
    auto it = m_recordLocks.find(position);
    if (it == m_recordLocks.end()) return NotLocked;
    auto h = it->second.find(holder);
    if (h == it->second.end()) return NotLocked;
    it->second.erase(h);
    if (it->second.empty()) ReleaseRecordLock(position);
    return Ok;
}

void Database::UnlockAllRecords(int holder) {
    std::vector<uint32_t> positions;
    for (auto& entry : m_recordLocks)
        if (entry.second.count(holder) != 0) positions.push_back(entry.first);
    for (uint32_t position : positions) {
        auto& holders = m_recordLocks[position];
        holders.erase(holder);
        if (holders.empty()) ReleaseRecordLock(position);
    }
}

} // namespace kit
