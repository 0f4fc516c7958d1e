/*
 * Gives out small file numbers and forwards each call made on one to the Database behind it. Start
 * sizes the calling thread's table, opening or creating fills a free slot by way of Install, and
 * CloseFile empties it again. Record, key, resource and lock calls first resolve the number to a
 * slot of the right kind, then check its mode and the arguments, and only then reach the database.
 * Several numbers may share one Database: members use that of their superfile, and the index of a
 * plain data file uses that of the data file. The table belongs to a thread, so a number means
 * nothing on another one.
 */
#include "platform/kit/Kit.h"

#include "platform/check/SoftCheck.h"
#include "platform/kit/Database.h"
#include "platform/os/Process.h"

#include <memory>

namespace kit {

namespace {

// Free is what a default OpenFile carries. CheckFree and FreeFileNumber look at the kind alone, so
// a slot can be used again only once its kind is Free.
enum class FileKind { Free, Superfile, Data, Index };

// One slot of the table. It holds its own reference to the database, so a member stays usable
// after the number of its superfile has been closed.
struct OpenFile {
    FileKind kind = FileKind::Free;
    std::shared_ptr<Database> db;
    // Stays 0 for a superfile; data and index files keep the id that AddMember or FindMember gave.
    int64_t member = 0;
    // The mode of this number, not of the database: a shared database may be writable through
    // another number, so the write calls below test this flag.
    bool readOnly = false;
    // The name as the caller gave it; FindSuperfile compares it as text before it falls back on
    // SameFile.
    std::string name;
    // UnlockFile refuses at 0, so one number cannot end a lock that another number took on the
    // same database.
    int fileLocks = 0; // file locks taken through this number
};

// The vector keeps its size from Start to Stop, so a slot's address stays good while other numbers
// are opened and closed.
struct State {
    bool started = false;
    std::vector<OpenFile> files;
};

// Each thread has a store of its own: its file numbers, and through them
// its own connections (Database), which SQLite lets only one thread use at
// a time. Engines on several threads thus share no open file. The main
// thread's store is a static object, as the objects that hold its files
// (the process's engine among them) are static as well and close them at
// exit, after the thread's own objects are gone.
State& GetState() {
    static State mainState;
    static thread_local State threadState;
    return os::IsMainThread() ? mainState : threadState;
}

// The open file of a number, when it is of the kind asked for and was
// opened by this process.
OpenFile* GetFile(int number, FileKind kind) {
    State& state = GetState();
    if (number < 0 || static_cast<size_t>(number) >= state.files.size()) return nullptr;
    OpenFile& file = state.files[static_cast<size_t>(number)];
    // A free slot, a slot of another kind and one inherited over a fork all give null, so callers
    // cannot tell them apart.
    if (file.kind != kind || !file.db || !file.db->BelongsToThisProcess()) return nullptr;
    return &file;
}

// A taken number and one out of range both give BadFileNumber. After Start with 10 files, 0 to 9
// can pass and 10 cannot.
int CheckFree(int number) {
    State& state = GetState();
    if (!state.started) return NotStarted;
    if (number < 0 || static_cast<size_t>(number) >= state.files.size()) return BadFileNumber;
    if (state.files[static_cast<size_t>(number)].kind != FileKind::Free) return BadFileNumber;
    return Ok;
}

// Splits "superfile!member"; false for a plain file name.
bool SplitMemberName(const std::string& name, std::string& superfile, std::string& member) {
    // The last '!' divides the name: "a!b!c" gives the superfile "a!b" and the member "c".
    size_t bang = name.rfind('!');
    // A '!' at either end would leave one part empty, so "!x" and "x!" count as plain names.
    if (bang == std::string::npos || bang == 0 || bang + 1 >= name.size()) return false;
    std::string tail = name.substr(bang + 1);
    // A separator after the '!' means that the '!' stands in a folder's name: "dir!1/file" is a
    // plain path.
    if (tail.find_first_of("/\\") != std::string::npos) return false;
    superfile = name.substr(0, bang);
    member = tail;
    return true;
}

// Cuts after the last slash, backslash or colon, so "data/a.dat" gives "a.dat". Plain files name
// their members this way.
std::string FileNamePart(const std::string& path) {
    size_t sep = path.find_last_of("/\\:");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

// The open superfile named by the first part of a member name.
OpenFile* FindSuperfile(const std::string& superfile) {
    State& state = GetState();
    // The first slot that reaches the same file by another spelling is only remembered, as a later
    // slot with exactly the given name is preferred.
    OpenFile* sameFile = nullptr;
    for (OpenFile& file : state.files) {
        if (file.kind != FileKind::Superfile || !file.db || !file.db->BelongsToThisProcess())
            continue;
        if (file.name == superfile) return &file;
        if (sameFile == nullptr && Database::SameFile(file.db->Path(), superfile)) sameFile = &file;
    }
    return sameFile;
}

// Checks nothing itself: the number must have passed CheckFree, or the index could run past the
// table or overwrite an open file.
void Install(int number, FileKind kind, std::shared_ptr<Database> db, int64_t member, bool readOnly,
             const std::string& name) {
    OpenFile& file = GetState().files[static_cast<size_t>(number)];
    file.kind = kind;
    file.db = std::move(db);
    file.member = member;
    file.readOnly = readOnly;
    file.name = name;
    file.fileLocks = 0;
}

// `data` is the open data file an index belongs to (null for a data file).
int OpenMember(int number, const std::string& name, FileKind kind, Mode mode, const OpenFile* data,
               bool create, bool compressKeys) {
    const std::shared_ptr<Database>* sameDatabase = data != nullptr ? &data->db : nullptr;
    // Tested before anything is opened or created, so a number that cannot be used leaves no new
    // file behind.
    int error = CheckFree(number);
    if (error != Ok) return error;
    MemberKind memberKind = kind == FileKind::Data ? MemberKind::Data : MemberKind::Index;
    // A creation ignores the mode and is always writable.
    bool readOnly = !create && mode == Mode::ReadOnly;
    std::shared_ptr<Database> db;
    std::string memberName;
    std::string superfile;
    // A plain data file made here goes again when its member cannot be made.
    bool madeFile = false;
    // The database comes from one of four places: the open superfile named before the '!', the
    // data file an index belongs to, a newly created file, or an existing one that is opened.
    if (SplitMemberName(name, superfile, memberName)) {
        OpenFile* super = FindSuperfile(superfile);
        if (super == nullptr) return BadSuperfile;
        // An index must lie in the same Database object as its data file, because AddKeyedRecord
        // and SearchKeyRecord work on both through one connection.
        if (sameDatabase != nullptr && super->db != *sameDatabase) return BadFileNumber;
        if (!readOnly && super->readOnly) return create ? CannotCreate : ReadOnlyFile;
        db = super->db;
    } else if (sameDatabase != nullptr) {
        // The index of a plain data file lives inside the data file.
        db = *sameDatabase;
        // Only the index of a plain data file may have a bare name; inside a superfile it has to
        // be given as "superfile!member".
        if (db->Kind() != DatabaseKind::Plain) return BadFileNumber;
        memberName = FileNamePart(name);
    } else if (create) {
        error = Database::Create(name, DatabaseKind::Plain, db);
        if (error != Ok) return error;
        memberName = FileNamePart(name);
        madeFile = true;
    } else {
        error = Database::Open(name, DatabaseKind::Plain, readOnly, db);
        if (error != Ok) return error;
    }
    int64_t member = 0;
    if (create) {
        // Needed for the index of a plain data file, whose branch above does not look at the mode.
        if (db->IsReadOnly()) return CannotCreate;
        error = db->AddMember(memberName, memberKind, compressKeys,
                              data != nullptr ? data->member : 0, member);
    } else {
        // A plain file is searched with an empty name, which finds its only member of that kind.
        // The member was named after the file at creation, so a file renamed since then still
        // opens.
        std::string lookup = db->Kind() == DatabaseKind::Plain ? std::string() : memberName;
        error = db->FindMember(lookup, memberKind, member);
        // Only the lookup's NotKitFile is turned into FileNotFound; the same code from
        // Database::Open above goes to the caller unchanged.
        if (error == NotKitFile) error = FileNotFound;
    }
    if (error != Ok) {
        if (madeFile) {
            // The reference must go first, as Remove wants the file to be open under no number of
            // this process.
            db.reset();
            (void)Database::Remove(name); // the creation's error is the answer
        }
        return error;
    }
    // Nothing above takes a file number: the one found free is free still.
    if (!QZ_CHECK(CheckFree(number) == Ok)) return BadFileNumber;
    Install(number, kind, std::move(db), member, readOnly, name);
    return Ok;
}

// Sets the error either way, so a caller can return it as it is when the pointer is null.
OpenFile* DataFile(int number, int& error) {
    OpenFile* file = GetFile(number, FileKind::Data);
    error = file == nullptr ? FileNotOpen : Ok;
    return file;
}

OpenFile* IndexFile(int number, int& error) {
    OpenFile* file = GetFile(number, FileKind::Index);
    error = file == nullptr ? FileNotOpen : Ok;
    return file;
}

} // namespace

// Only the file count shapes the table; the other two must merely be positive. A second Start on
// the same thread before Stop returns Ok and keeps the first size, even when it asks for more.
int Start(int buffers, int files, int sectors) {
    if (files <= 0 || buffers <= 0 || sectors <= 0) return BadFileNumber;
    State& state = GetState();
    if (state.started) return Ok;
    state.files.assign(static_cast<size_t>(files), OpenFile());
    state.started = true;
    return Ok;
}

bool IsStarted() {
    return GetState().started;
}

void Stop() {
    State& state = GetState();
    // Goes through CloseFile so that locks and cursors end properly. That may park connections
    // instead of closing them, which is why CloseParked comes last.
    for (size_t i = 0; i < state.files.size(); ++i)
        if (state.files[i].kind != FileKind::Free) CloseFile(static_cast<int>(i));
    state.files.clear();
    state.started = false;
    Database::CloseParked();
}

void SetBusyTimeout(int milliseconds) {
    Database::SetBusyTimeout(milliseconds);
}

int BusyTimeout() {
    return Database::BusyTimeout();
}

void SetReadTimeout(int milliseconds) {
    Database::SetReadTimeout(milliseconds);
}

int ReadTimeout() {
    return Database::ReadTimeout();
}

// The outer end is saved before the new one is set. A nested wait can shorten the time but not
// stretch it: with 500 ms left outside, an inner wait of 2000 still ends after 500, while one of
// 100 ends after 100.
COneWait::COneWait(int milliseconds) : m_outer(Database::WaitDeadline()) {
    Database::SetWaitDeadline(milliseconds);
}

// Puts back the saved end, so nested waits must end in the reverse order of their making, as local
// objects do, and on the same thread.
COneWait::~COneWait() {
    Database::RestoreWaitDeadline(m_outer);
}

// Finds the lowest free number but does not reserve it: asking twice without an open in between
// gives the same number.
int FreeFileNumber(int& error) {
    State& state = GetState();
    if (!state.started) {
        error = NotStarted;
        return -1;
    }
    for (size_t i = 0; i < state.files.size(); ++i) {
        if (state.files[i].kind == FileKind::Free) {
            error = Ok;
            return static_cast<int>(i);
        }
    }
    error = NoFreeNumber;
    return -1;
}

int OpenSuperfile(int number, const std::string& path, Mode mode) {
    int error = CheckFree(number);
    if (error != Ok) return error;
    std::shared_ptr<Database> db;
    bool readOnly = mode == Mode::ReadOnly;
    error = Database::Open(path, DatabaseKind::Superfile, readOnly, db);
    if (error != Ok) return error;
    // The path is kept as given, so a member name with the same text before its '!' finds this
    // superfile by plain comparison.
    Install(number, FileKind::Superfile, std::move(db), 0, readOnly, path);
    return Ok;
}

int CreateSuperfile(int number, const std::string& path) {
    int error = CheckFree(number);
    if (error != Ok) return error;
    std::shared_ptr<Database> db;
    error = Database::Create(path, DatabaseKind::Superfile, db);
    if (error != Ok) return error;
    Install(number, FileKind::Superfile, std::move(db), 0, false, path);
    return Ok;
}

int DeleteStoreFile(const std::string& path) {
    return Database::Remove(path);
}

int OpenDataFile(int number, const std::string& name, Mode mode) {
    return OpenMember(number, name, FileKind::Data, mode, nullptr, false, false);
}

int OpenIndexFile(int number, const std::string& name, int dataNumber, Mode mode) {
    int error = Ok;
    OpenFile* data = DataFile(dataNumber, error);
    // A bad data number is reported as BadFileNumber, not as the FileNotOpen that DataFile sets,
    // which would seem to speak of the index.
    if (data == nullptr) return BadFileNumber;
    return OpenMember(number, name, FileKind::Index, mode, data, false, false);
}

int CreateDataFile(int number, const std::string& name) {
    return OpenMember(number, name, FileKind::Data, Mode::Shared, nullptr, true, false);
}

int CreateIndexFile(int number, const std::string& name, int dataNumber, bool compressKeys) {
    int error = Ok;
    OpenFile* data = DataFile(dataNumber, error);
    if (data == nullptr) return BadFileNumber;
    return OpenMember(number, name, FileKind::Index, Mode::Shared, data, true, compressKeys);
}

int CloseFile(int number) {
    State& state = GetState();
    if (number < 0 || static_cast<size_t>(number) >= state.files.size()) return FileNotOpen;
    OpenFile& file = state.files[static_cast<size_t>(number)];
    if (file.kind == FileKind::Free) return FileNotOpen;
    // For a database inherited over a fork this cleanup is skipped; only the slot and its
    // reference are given up.
    if (file.db && file.db->BelongsToThisProcess()) {
        // Cursors and record locks are kept under the file number. Left in place, they would pass
        // to the next file opened with it.
        file.db->DropCursor(number);
        file.db->UnlockAllRecords(number);
        // A file lock left behind by this number ends with it.
        while (file.fileLocks > 0 && file.db->Unlock() == Ok)
            --file.fileLocks;
    }
    // Moved out before the slot is reset, since the reset would simply drop the reference, while
    // Release can park the connection when it was the last.
    std::shared_ptr<Database> db = std::move(file.db);
    file = OpenFile();
    Database::Release(std::move(db));
    return Ok;
}

// Also false for a free number or one out of range, so false alone does not mean that the file can
// be written.
bool IsReadOnly(int number) {
    State& state = GetState();
    if (number < 0 || static_cast<size_t>(number) >= state.files.size()) return false;
    return state.files[static_cast<size_t>(number)].readOnly;
}

int RecordLength(int dataNumber, uint32_t position, uint32_t& length) {
    length = 0;
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    return file->db->RecordLength(file->member, position, length);
}

int ReadRecord(int dataNumber, uint32_t position, void* buffer, uint32_t size, uint32_t& length) {
    length = 0;
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    // A null buffer is refused even with size 0; RecordLength is the way to ask for the size
    // alone.
    if (buffer == nullptr) return BadLength;
    return file->db->ReadRecord(file->member, position, buffer, size, length);
}

int RecordView(int dataNumber, uint32_t position, bool fresh, const void*& data,
               uint32_t& length) {
    data = nullptr;
    length = 0;
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    // The bytes belong to the database, so a call through any other number that shares it ends
    // their validity too.
    return file->db->RecordView(file->member, position, fresh, data, length);
}

int AddRecord(int dataNumber, const void* data, uint32_t length, uint32_t& position) {
    position = 0;
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    if (file->readOnly) return WriteFailed;
    // Null data is let through when the length is 0.
    if (data == nullptr && length > 0) return BadLength;
    return file->db->AddRecord(file->member, data, length, position);
}

int AddKeyedRecord(int dataNumber, int indexNumber, std::string_view key, const void* data,
                   uint32_t length, uint32_t& position) {
    position = 0;
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    OpenFile* index = IndexFile(indexNumber, error);
    if (index == nullptr) return error;
    // Record and key stand or fall together in one database, so both numbers must share the same
    // Database object.
    if (index->db != file->db) return BadFileNumber;
    if (file->readOnly || index->readOnly) return WriteFailed;
    if (data == nullptr && length > 0) return BadLength;
    return file->db->AddKeyedRecord(file->member, index->member, key, data, length, position);
}

int DeleteRecord(int dataNumber, uint32_t position) {
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    if (file->readOnly) return WriteFailed;
    return file->db->DeleteRecord(file->member, position);
}

int AddKey(int indexNumber, std::string_view key, uint32_t position) {
    int error = Ok;
    OpenFile* file = IndexFile(indexNumber, error);
    if (file == nullptr) return error;
    if (file->readOnly) return WriteFailed;
    return file->db->AddKey(file->member, key, position);
}

int DeleteKey(int indexNumber, std::string_view key, uint32_t position) {
    int error = Ok;
    OpenFile* file = IndexFile(indexNumber, error);
    if (file == nullptr) return error;
    if (file->readOnly) return WriteFailed;
    return file->db->DeleteKey(file->member, key, position);
}

int SearchKey(int indexNumber, Search search, std::string_view key, std::string& found,
              uint32_t& position) {
    // The key must not be a view into `found`, which is emptied here before the search reads the
    // key.
    found.clear();
    position = 0;
    int error = Ok;
    OpenFile* file = IndexFile(indexNumber, error);
    if (file == nullptr) return error;
    return file->db->SearchKey(file->member, static_cast<int>(search), key, found, position);
}

int SearchKeyRecord(int indexNumber, int dataNumber, Search search, std::string_view key,
                    std::string& found, uint32_t& position) {
    // As in SearchKey, a caller stepping on from the last key must pass a copy of it, not a view
    // of `found`.
    found.clear();
    position = 0;
    int error = Ok;
    OpenFile* index = IndexFile(indexNumber, error);
    if (index == nullptr) return error;
    OpenFile* data = DataFile(dataNumber, error);
    if (data == nullptr) return error;
    if (data->db != index->db) return BadFileNumber;
    // The index number is the holder of the stepping search, so each open index keeps its own
    // place, and CloseFile drops it under the same number.
    return index->db->SearchKeyRecord(indexNumber, index->member, data->member,
                                      static_cast<int>(search), key, found, position);
}

int KeyCount(int indexNumber, uint32_t& count) {
    count = 0;
    int error = Ok;
    OpenFile* file = IndexFile(indexNumber, error);
    if (file == nullptr) return error;
    return file->db->KeyCount(file->member, count);
}

int KeyAtPercent(int indexNumber, int percent, std::string& found, uint32_t& position) {
    found.clear();
    position = 0;
    int error = Ok;
    OpenFile* file = IndexFile(indexNumber, error);
    if (file == nullptr) return error;
    if (percent < 0 || percent > 100) return BadPosition;
    uint32_t count = 0;
    error = file->db->KeyCount(file->member, count);
    // An empty index gives Ok with an empty key and position 0, so success alone does not mean
    // that a key was found.
    if (error != Ok || count == 0) return error;
    // Rounds down: 3 keys at 50 percent give index 1. The product is made in 64 bits, as a count
    // above about 42 million times 100 would not fit in 32.
    uint64_t index = static_cast<uint64_t>(count) * static_cast<uint64_t>(percent) / 100;
    // 100 percent lands one past the last key: 200 keys give 200, which becomes 199.
    if (index >= count) index = count - 1;
    return file->db->KeyAt(file->member, index, found, position);
}

// Lays out type and number in four bytes each, then name and value, each ended by a NUL. Type 1,
// number 2, name "ab" and value "c" take 8 + 2 + 1 + 2 = 13 bytes.
std::vector<uint8_t> EncodeResource(const Resource& resource) {
    std::vector<uint8_t> bytes;
    bytes.reserve(8 + resource.name.size() + resource.value.size() + 2);
    // Writes the low byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
    for (uint32_t word : {resource.type, resource.number})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>((word >> shift) & 0xFF));
    bytes.insert(bytes.end(), resource.name.begin(), resource.name.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), resource.value.begin(), resource.value.end());
    bytes.push_back(0);
    return bytes;
}

namespace {

// An empty name is refused, but an empty value passes. A NUL inside either would make the text
// seem to end early in the encoded form.
int CheckResourceName(const Resource& resource) {
    // Names and values are NUL-terminated in the resource record.
    if (resource.name.empty() || resource.name.find('\0') != std::string::npos ||
        resource.value.find('\0') != std::string::npos)
        return BadResourceRequest;
    return Ok;
}

} // namespace

int AddResource(int dataNumber, const Resource& resource) {
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    if (file->readOnly) return WriteFailed;
    if ((error = CheckResourceName(resource)) != Ok) return error;
    return file->db->AddResource(file->member, resource.type, resource.number, resource.name,
                                 resource.value);
}

int UpdateResource(int dataNumber, const Resource& resource) {
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    if (file->readOnly) return WriteFailed;
    if ((error = CheckResourceName(resource)) != Ok) return error;
    return file->db->UpdateResource(file->member, resource.type, resource.number, resource.name,
                                    resource.value);
}

int ReadResource(int dataNumber, uint32_t type, uint32_t number, const std::string& name,
                 void* buffer, uint32_t size, uint32_t& length) {
    length = 0;
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    // The value is still empty for the check, so only the name is tested; the database fills the
    // value in before the record is encoded.
    Resource resource{type, number, name, std::string()};
    if ((error = CheckResourceName(resource)) != Ok) return error;
    error = file->db->ReadResource(file->member, type, number, name, resource.value);
    if (error != Ok) return error;
    std::vector<uint8_t> bytes = EncodeResource(resource);
    // When the buffer is too small nothing is copied and the length stays 0, so the caller does
    // not learn the size needed.
    if (buffer == nullptr || bytes.size() > size) return BadLength;
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(buffer));
    length = static_cast<uint32_t>(bytes.size());
    return Ok;
}

namespace {

int LockFileFor(int dataNumber, bool write) {
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    // A file opened read-only takes a read lock whatever is asked: its
    // database may be shared with a number opened for writing, and a
    // reader reserves nothing in it.
    error = file->db->Lock(write && !file->readOnly);
    // Counted only on success, so that UnlockFile and CloseFile undo just the locks this number
    // really took.
    if (error == Ok) ++file->fileLocks;
    return error;
}

} // namespace

int LockFile(int dataNumber) {
    return LockFileFor(dataNumber, true);
}

int LockFileForReading(int dataNumber) {
    return LockFileFor(dataNumber, false);
}

int ChangeStamp(int dataNumber, uint64_t& stamp) {
    stamp = 0;
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    return file->db->ChangeStamp(stamp);
}

int QuickCheck(int dataNumber) {
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    return file->db->QuickCheck();
}

int UnlockFile(int dataNumber) {
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    if (file->fileLocks <= 0) return NotLocked;
    error = file->db->Unlock();
    // After an error other than WriteFailed the count stays, so the lock still counts as held and
    // can be unlocked again.
    if (error == Ok)
        --file->fileLocks;
    else if (error == WriteFailed)
        file->fileLocks = 0; // the commit failed: the store undid it and ended the lock
    return error;
}

// Each call needs its own EndAtomic on the same database; unlike file locks, the slot does not
// count them.
int BeginAtomic(int dataNumber) {
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    return file->db->BeginAtomic();
}

int EndAtomic(int dataNumber, bool keep) {
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    return file->db->EndAtomic(keep);
}

int LockRecord(int dataNumber, uint32_t position) {
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    // The number is the holder, so two numbers on one database hold a lock separately. The member
    // is not passed on: the position alone names the record within the database.
    return file->db->LockRecord(position, dataNumber);
}

int UnlockRecord(int dataNumber, uint32_t position) {
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    return file->db->UnlockRecord(position, dataNumber);
}

int UnlockAllRecords(int dataNumber) {
    int error = Ok;
    OpenFile* file = DataFile(dataNumber, error);
    if (file == nullptr) return error;
    // Frees only what this number holds; a record that another number has locked as well stays
    // locked.
    file->db->UnlockAllRecords(dataNumber);
    return Ok;
}

} // namespace kit
