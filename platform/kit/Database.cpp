#include "platform/kit/Database.h"

#include "platform/kit/Kit.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

// Marks a database as one of the store's ("QZK1").
constexpr int ApplicationId = 0x515A4B31;
constexpr int SchemaVersion = 1;

const char* const SchemaSql = R"sql(
CREATE TABLE store(kind INTEGER NOT NULL);
CREATE TABLE members(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL COLLATE NOCASE UNIQUE,
    kind INTEGER NOT NULL,
    compress INTEGER NOT NULL DEFAULT 0);
CREATE TABLE records(
    pos INTEGER PRIMARY KEY AUTOINCREMENT,
    member INTEGER NOT NULL,
    data BLOB NOT NULL);
CREATE TABLE keys(
    member INTEGER NOT NULL,
    key BLOB NOT NULL,
    pos INTEGER NOT NULL,
    PRIMARY KEY(member, key)) WITHOUT ROWID;
CREATE TABLE resources(
    member INTEGER NOT NULL,
    type INTEGER NOT NULL,
    number INTEGER NOT NULL,
    name BLOB NOT NULL,
    value BLOB NOT NULL,
    PRIMARY KEY(member, type, number, name)) WITHOUT ROWID;
)sql";

int busyTimeout = 2000;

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

// Databases open in this process, so that every opening of one file shares
// one connection, one transaction and one set of record locks.
std::map<FileId, std::weak_ptr<Database>>& OpenDatabases() {
    static std::map<FileId, std::weak_ptr<Database>> databases;
    return databases;
}

// Values bound to a statement: numbers, bytes compared exactly (blobs), and
// names bound as text so that their column compares them without regard to
// case.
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

void Bind(sqlite3_stmt* stmt, int index, const std::string& bytes) {
    sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void Bind(sqlite3_stmt* stmt, int index, Bytes bytes) {
    sqlite3_bind_blob(stmt, index, bytes.size == 0 ? "" : bytes.data, static_cast<int>(bytes.size),
                      SQLITE_TRANSIENT);
}

void Bind(sqlite3_stmt* stmt, int index, Text value) {
    sqlite3_bind_text(stmt, index, value.text.data(), static_cast<int>(value.text.size()),
                      SQLITE_TRANSIENT);
}

} // namespace

// One run of a prepared statement of the database: Step binds the values in
// order from parameter 1 and steps once; the result is then read through the
// methods below. The statement is reset when the run goes out of scope.
class Database::Statement {
public:
    Statement(Database& db, const char* sql) : db_(db) { prepared_ = db.Prepare(sql, stmt_); }
    ~Statement() {
        if (stmt_ == nullptr) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    template <typename... Values> void Step(const Values&... values) {
        if (prepared_ != Ok) return;
        int index = 0;
        (Bind(stmt_, ++index, values), ...);
        rc_ = sqlite3_step(stmt_);
    }

    // Ok, or why the statement could not be prepared.
    int Prepared() const { return prepared_; }
    int Rc() const { return rc_; }
    bool HasRow() const { return prepared_ == Ok && rc_ == SQLITE_ROW; }
    // A query: Ok with a row to read, `none` when it found no row.
    int Row(int none) const {
        if (prepared_ != Ok) return prepared_;
        if (rc_ == SQLITE_DONE) return none;
        return rc_ == SQLITE_ROW ? Ok : FromSqlite(rc_, ReadFailed);
    }
    // A change that failed with this SQLite result.
    bool Failed(int code) const { return prepared_ == Ok && (rc_ & 0xFF) == code; }
    // A change: Ok when it ran through.
    int Written() const {
        if (prepared_ != Ok) return prepared_;
        return rc_ == SQLITE_DONE ? Ok : FromSqlite(rc_, WriteFailed);
    }
    // A change that must touch a row: `none` when it ran through but changed
    // nothing.
    int Changed(int none) const {
        int error = Written();
        if (error != Ok) return error;
        return sqlite3_changes(db_.db_) == 0 ? none : Ok;
    }

    sqlite3_stmt* Handle() const { return stmt_; }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Blob(int column) const {
        const void* data = sqlite3_column_blob(stmt_, column);
        int size = sqlite3_column_bytes(stmt_, column);
        if (data == nullptr || size <= 0) return std::string();
        return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
    }

private:
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
    int prepared_ = Ok;
    int rc_ = SQLITE_OK;
};

Database::~Database() {
    // A database inherited from a parent process is not this process's to
    // close: its connection and lock file belong to the parent.
    if (pid_ == getpid()) {
        for (auto& entry : statements_)
            sqlite3_finalize(entry.second);
        if (db_ != nullptr) {
            if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", 0, 0, 0);
            sqlite3_close_v2(db_);
        }
        if (lockFd_ >= 0) close(lockFd_);
    }
}

bool Database::BelongsToThisProcess() const {
    return pid_ == getpid();
}

void Database::SetBusyTimeout(int milliseconds) {
    busyTimeout = milliseconds < 0 ? 0 : milliseconds;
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
        if (existing && existing->pid_ == getpid() && (readOnly || !existing->readOnly_)) {
            if (existing->kind_ != kind) return NotKitFile;
            out = existing;
            return Ok;
        }
    }

    std::shared_ptr<Database> db(new Database());
    db->path_ = path;
    db->kind_ = kind;
    db->pid_ = getpid();
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db->db_, flags, nullptr);
    if (rc != SQLITE_OK) return FromSqlite(rc, ReadFailed);
    // SQLite quietly opens a file it may not write for reading only; a
    // shared opening needs write access.
    if (!readOnly && sqlite3_db_readonly(db->db_, "main") == 1) return ReadOnlyFile;
    db->readOnly_ = readOnly;
    sqlite3_busy_timeout(db->db_, busyTimeout);
    sqlite3_extended_result_codes(db->db_, 0);
    int error = db->CheckSchema(kind);
    if (error != Ok) return error;
    open[id] = db;
    out = db;
    return Ok;
}

int Database::Create(const std::string& path, DatabaseKind kind, std::shared_ptr<Database>& out) {
    out.reset();
    // Claim the name exclusively, so that an existing file is never taken over.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? FileExists : CannotCreate;
    close(fd);

    std::shared_ptr<Database> db(new Database());
    db->path_ = path;
    db->kind_ = kind;
    db->pid_ = getpid();
    int rc = sqlite3_open_v2(path.c_str(), &db->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    int error = rc == SQLITE_OK ? Ok : CannotCreate;
    if (error == Ok) {
        sqlite3_busy_timeout(db->db_, busyTimeout);
        error = db->CreateSchema(kind);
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

int Database::Prepare(const char* sql, sqlite3_stmt*& stmt) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        stmt = it->second;
        return Ok;
    }
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        stmt = nullptr;
        return FromSqlite(rc, ReadFailed);
    }
    statements_[sql] = stmt;
    return Ok;
}

int Database::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

int Database::CheckSchema(DatabaseKind kind) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA application_id", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return FromSqlite(rc, ReadFailed);
    rc = sqlite3_step(stmt);
    int appId = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return FromSqlite(rc, ReadFailed);
    if (appId != ApplicationId) return NotKitFile;

    Statement run(*this, "SELECT kind FROM store");
    if (run.Prepared() != Ok) return CorruptFile;
    run.Step();
    int error = run.Row(CorruptFile);
    if (error != Ok) return error;
    if (run.Int(0) != static_cast<int>(kind)) return NotKitFile;
    return Ok;
}

int Database::CreateSchema(DatabaseKind kind) {
    if (Exec("BEGIN IMMEDIATE") != SQLITE_OK) return CannotCreate;
    std::string pragmas = "PRAGMA application_id = " + std::to_string(ApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(SchemaVersion) + ";";
    bool ok = Exec(pragmas.c_str()) == SQLITE_OK && Exec(SchemaSql) == SQLITE_OK;
    if (ok) {
        Statement run(*this, "INSERT INTO store(kind) VALUES(?)");
        run.Step(static_cast<int64_t>(kind));
        ok = run.Prepared() == Ok && run.Rc() == SQLITE_DONE;
    }
    if (ok) ok = Exec("COMMIT") == SQLITE_OK;
    if (!ok) {
        Exec("ROLLBACK");
        return CannotCreate;
    }
    return Ok;
}

int Database::FindMember(const std::string& name, MemberKind kind, int64_t& id) {
    id = 0;
    Statement run(*this, name.empty() ? "SELECT id, kind FROM members WHERE kind = ?"
                                      : "SELECT id, kind FROM members WHERE name = ?");
    if (name.empty())
        run.Step(static_cast<int64_t>(kind));
    else
        run.Step(Text{name});
    int error = run.Row(FileNotFound);
    if (error != Ok) return error;
    if (run.Int(1) != static_cast<int>(kind)) return NotKitFile;
    id = run.Int(0);
    return Ok;
}

int Database::AddMember(const std::string& name, MemberKind kind, bool compressKeys, int64_t& id) {
    id = 0;
    if (readOnly_) return CannotCreate;
    int64_t existing = 0;
    int error = FindMember(kind_ == DatabaseKind::Plain ? std::string() : name, kind, existing);
    if (error == Ok || error == NotKitFile) return FileExists;
    if (error != FileNotFound) return error;
    Statement run(*this, "INSERT INTO members(name, kind, compress) VALUES(?, ?, ?)");
    run.Step(Text{name}, static_cast<int64_t>(kind), int64_t{compressKeys ? 1 : 0});
    if (run.Prepared() != Ok) return run.Prepared();
    if (run.Rc() != SQLITE_DONE) return run.Rc() == SQLITE_CONSTRAINT ? FileExists : CannotCreate;
    id = sqlite3_last_insert_rowid(db_);
    return Ok;
}

int Database::RecordLength(int64_t member, uint32_t position, uint32_t& length) {
    length = 0;
    if (position == 0) return BadPosition;
    Statement run(*this, "SELECT length(data) FROM records WHERE pos = ? AND member = ?");
    run.Step(int64_t{position}, member);
    int error = run.Row(NoRecord);
    if (error != Ok) return error;
    length = static_cast<uint32_t>(run.Int(0));
    return Ok;
}

int Database::ReadRecord(int64_t member, uint32_t position, void* buffer, uint32_t size,
                         uint32_t& length) {
    length = 0;
    if (position == 0) return BadPosition;
    Statement run(*this, "SELECT data FROM records WHERE pos = ? AND member = ?");
    run.Step(int64_t{position}, member);
    int error = run.Row(NoRecord);
    if (error != Ok) return error;
    const void* data = sqlite3_column_blob(run.Handle(), 0);
    int bytes = sqlite3_column_bytes(run.Handle(), 0);
    if (bytes < 0 || static_cast<uint32_t>(bytes) > size) return BadLength;
    if (bytes > 0) std::memcpy(buffer, data, static_cast<size_t>(bytes));
    length = static_cast<uint32_t>(bytes);
    return Ok;
}

int Database::AddRecord(int64_t member, const void* data, uint32_t length, uint32_t& position) {
    position = 0;
    if (readOnly_) return WriteFailed;
    if (length > MaxRecordLength) return BadLength;
    Statement run(*this, "INSERT INTO records(member, data) VALUES(?, ?)");
    run.Step(member, Bytes{data, length});
    int error = run.Written();
    if (error != Ok) return error;
    sqlite3_int64 pos = sqlite3_last_insert_rowid(db_);
    if (pos <= 0 || pos > 0xFFFFFFFFLL) {
        // Positions are 32-bit: a file that has used them all is full.
        Exec("DELETE FROM records WHERE pos = last_insert_rowid()");
        return IndexFull;
    }
    position = static_cast<uint32_t>(pos);
    return Ok;
}

int Database::DeleteRecord(int64_t member, uint32_t position) {
    if (readOnly_) return WriteFailed;
    if (position == 0) return BadPosition;
    Statement run(*this, "DELETE FROM records WHERE pos = ? AND member = ?");
    run.Step(int64_t{position}, member);
    int error = run.Changed(NoRecord);
    if (error != Ok) return error;
    deletedRecords_.push_back(position);
    if (sqlite3_get_autocommit(db_) != 0) CommitDone();
    return Ok;
}

int Database::AddKey(int64_t member, const std::string& key, uint32_t position) {
    if (readOnly_) return WriteFailed;
    if (key.size() != static_cast<size_t>(KeyLength) || position == 0) return BadKey;
    Statement run(*this, "INSERT INTO keys(member, key, pos) VALUES(?, ?, ?)");
    run.Step(member, key, int64_t{position});
    if (run.Failed(SQLITE_CONSTRAINT)) return KeyExists;
    if (run.Failed(SQLITE_FULL)) return IndexFull;
    return run.Written();
}

int Database::DeleteKey(int64_t member, const std::string& key, uint32_t position) {
    if (readOnly_) return WriteFailed;
    if (key.size() != static_cast<size_t>(KeyLength)) return BadKey;
    Statement run(*this, "DELETE FROM keys WHERE member = ? AND key = ? AND pos = ?");
    run.Step(member, key, int64_t{position});
    return run.Changed(KeyNotInIndex);
}

int Database::SearchKey(int64_t member, int search, const std::string& key, std::string& found,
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
    if (usesKey && key.size() != static_cast<size_t>(KeyLength)) return BadKey;
    Statement run(*this, queries[search]);
    if (usesKey)
        run.Step(member, key);
    else
        run.Step(member);
    return ReadKeyRow(run, found, position);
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
    if (readOnly_) return WriteFailed;
    Statement run(*this,
                  "INSERT INTO resources(member, type, number, name, value) VALUES(?, ?, ?, ?, ?)");
    run.Step(member, int64_t{type}, int64_t{number}, name, value);
    if (run.Failed(SQLITE_CONSTRAINT)) return ResourceExists;
    return run.Written();
}

int Database::UpdateResource(int64_t member, uint32_t type, uint32_t number,
                             const std::string& name, const std::string& value) {
    if (readOnly_) return WriteFailed;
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

int Database::Lock() {
    if (lockCount_ == 0 && sqlite3_get_autocommit(db_) != 0) {
        // A file opened for reading takes a read transaction, which keeps
        // its reads consistent; a writer reserves the database at once.
        int rc = Exec(readOnly_ ? "BEGIN DEFERRED" : "BEGIN IMMEDIATE");
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) return LockBusy;
        if (rc != SQLITE_OK) return LockFailed;
    }
    ++lockCount_;
    return Ok;
}

int Database::Unlock() {
    if (lockCount_ <= 0) return NotLocked;
    if (lockCount_ == 1 && atomicMarks_.empty() && sqlite3_get_autocommit(db_) == 0) {
        int rc = Exec("COMMIT");
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) return LockBusy;
        if (rc != SQLITE_OK) {
            Exec("ROLLBACK");
            deletedRecords_.clear();
            lockCount_ = 0;
            return WriteFailed;
        }
    }
    --lockCount_;
    if (sqlite3_get_autocommit(db_) != 0) CommitDone();
    return Ok;
}

int Database::BeginAtomic() {
    int rc = Exec("SAVEPOINT kit_atomic");
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) return LockBusy;
    if (rc != SQLITE_OK) return LockFailed;
    atomicMarks_.push_back(deletedRecords_.size());
    return Ok;
}

int Database::EndAtomic(bool keep) {
    if (atomicMarks_.empty()) return NotLocked;
    size_t mark = atomicMarks_.back();
    atomicMarks_.pop_back();
    int error = Ok;
    if (sqlite3_get_autocommit(db_) == 0) {
        if (!keep) {
            Exec("ROLLBACK TO kit_atomic");
            if (deletedRecords_.size() > mark) deletedRecords_.resize(mark);
        }
        int rc = Exec("RELEASE kit_atomic");
        if (rc != SQLITE_OK) error = FromSqlite(rc, WriteFailed);
    } else if (!keep && deletedRecords_.size() > mark) {
        // SQLite already rolled the transaction back after a failure.
        deletedRecords_.resize(mark);
    }
    if (sqlite3_get_autocommit(db_) != 0) CommitDone();
    return error;
}

void Database::CommitDone() {
    // Deleted records take their locks with them once the deletion lasts.
    std::vector<uint32_t> deleted;
    deleted.swap(deletedRecords_);
    for (uint32_t position : deleted)
        ReleaseRecordLock(position);
}

int Database::LockRecord(uint32_t position, int holder) {
    if (position == 0) return BadPosition;
    auto it = recordLocks_.find(position);
    if (it != recordLocks_.end()) {
        it->second.insert(holder);
        return Ok;
    }
    if (lockFd_ < 0) {
        // The lock file beside the database: byte n stands for the record at
        // position n. Locks on one open file description are this
        // process's; the system drops them when the process ends.
        std::string lockPath = path_ + "-locks";
        lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lockFd_ < 0) return LockFailed;
    }
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(position);
    fl.l_len = 1;
    if (fcntl(lockFd_, F_OFD_SETLK, &fl) != 0)
        return errno == EAGAIN || errno == EACCES ? LockBusy : LockFailed;
    recordLocks_[position].insert(holder);
    return Ok;
}

void Database::ReleaseRecordLock(uint32_t position) {
    auto it = recordLocks_.find(position);
    if (it == recordLocks_.end()) return;
    recordLocks_.erase(it);
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(position);
    fl.l_len = 1;
    if (lockFd_ >= 0) fcntl(lockFd_, F_OFD_SETLK, &fl);
}

int Database::UnlockRecord(uint32_t position, int holder) {
    auto it = recordLocks_.find(position);
    if (it == recordLocks_.end()) return NotLocked;
    auto h = it->second.find(holder);
    if (h == it->second.end()) return NotLocked;
    it->second.erase(h);
    if (it->second.empty()) ReleaseRecordLock(position);
    return Ok;
}

void Database::UnlockAllRecords(int holder) {
    std::vector<uint32_t> positions;
    for (auto& entry : recordLocks_)
        if (entry.second.count(holder) != 0) positions.push_back(entry.first);
    for (uint32_t position : positions) {
        auto& holders = recordLocks_[position];
        holders.erase(holder);
        if (holders.empty()) ReleaseRecordLock(position);
    }
}

} // namespace kit
