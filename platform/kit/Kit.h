#pragma once
// The keyed store: numbered open files holding variable-length records,
// indexes of fixed-length unique keys, named resources, a file lock and
// record write locks, kept in SQLite databases.
//
// A superfile is one database that holds named member files; a plain data
// file is a database of its own that holds one data member and the index
// member created for it. Every call answers one of the error numbers below,
// 0 meaning success. Each thread has a store of its own: it starts it, and
// its file numbers and connections are its own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Error numbers of the store.
enum Error : int {
    Ok = 0,
    KeyExists = 2,      // the key is in the index already
    KeyNotInIndex = 4,  // the key to delete is not in the index
    FileNotFound = 12,  // the file (or member) to open does not exist
    NotKitFile = 13,    // not a file of the store, or not of the kind asked for
    CorruptFile = 14,   // the database is damaged
    CannotCreate = 16,  // the file cannot be created
    FileExists = 18,    // the file (or member) to create exists
    BadFileNumber = 22, // number out of range, in use, not open, or of the wrong kind
    BadKey = 28,        // a key of the wrong length
    BadPosition = 29,   // position 0 or not a record of this file
    BadLength = 33,     // a record longer than the format allows, or a short buffer
    ReadFailed = 35,    // the database could not be read
    WriteFailed = 37,   // the database could not be written
    IndexFull = 39,     // no room for another key or record
    DiskFull = 40,      // the disk (or the file size allowed) has no room left
    NotLocked = 41,     // unlocking what this process does not hold
    LockBusy = 42,      // another holder has the lock
    ReadOnlyFile = 46,  // the file could only be opened for reading
    FileNotOpen = 48,   // no file is open under that number
    LockFailed = 86,    // the locking itself failed
    NoRecord = 158,     // no record at the position
    NoResources = 401,  // the file keeps no resources
    BadResourceRequest = 403,
    ResourceExists = 405,
    ResourceNotFound = 408,
    BadSuperfile = 413,  // the superfile of a member name is not open or not usable
    NotStarted = 1001,   // the store was never started
    NoFreeNumber = 1002, // every file number is in use
};

// Length of every key of an index.
constexpr int kKeyLength = 40;
// Longest record the store keeps (record lengths are 16-bit).
constexpr uint32_t kMaxRecordLength = 0xFFFF;

enum class Mode { Shared, ReadOnly };

// Starts the store with room for `files` open file numbers. Buffers and
// sectors are accepted for the callers' sake; SQLite manages its own cache.
int Start(int buffers, int files, int sectors);
bool IsStarted();
// Closes every file and forgets the start; the store can be started again.
void Stop();

// How long a lock request waits for another process before it answers
// LockBusy (milliseconds). The default is long against one write step of
// another process (milliseconds): only a holder that does not let go makes
// a writer give up.
constexpr int kDefaultBusyTimeout = 15000;
void SetBusyTimeout(int milliseconds);
int BusyTimeout();

// How long a read waits for another process that holds the file
// (milliseconds), at most the wait above: long against one write step of
// another process and the moments a file enters or leaves its write-ahead
// log (milliseconds), short enough that neither loading a dictionary nor a
// translation's look-up is held up by a holder that does not let go.
constexpr int kDefaultReadTimeout = 750;
void SetReadTimeout(int milliseconds);
int ReadTimeout();

// One bounded wait for a whole operation: while an object of this class
// lives, every wait of the calling thread's store calls ends by the time it
// gives (milliseconds from its making), so that an operation of several
// steps waits for another process once, not once per step. One made inside
// another ends no later than the outer one.
class COneWait {
public:
    explicit COneWait(int milliseconds);
    ~COneWait();
    COneWait(const COneWait&) = delete;
    COneWait& operator=(const COneWait&) = delete;

private:
    int64_t m_outer;
};

// SQLite's quick check of the whole database of a data file: Ok, or
// CorruptFile when it finds damage, or why it could not run (LockBusy).
int QuickCheck(int dataNumber);

// A stamp that moves whenever the database of the data file is changed, by
// this process or any other; equal stamps mean no change in between.
int ChangeStamp(int dataNumber, uint64_t& stamp);

// The lowest file number that is not in use, or -1 with `error` set
// (NotStarted or NoFreeNumber).
int FreeFileNumber(int& error);

// Superfiles.
int OpenSuperfile(int number, const std::string& path, Mode mode);
int CreateSuperfile(int number, const std::string& path);

// Removes a file of the store (a superfile or a plain data file) and the
// store's side files beside it: one that a creation made and left
// half-made. Answers BadFileNumber while a number of this thread still has
// it open, FileNotFound when there is no such file.
int DeleteStoreFile(const std::string& path);

// Data and index files. A name of the form "superfile!member" names a
// member of a superfile that is open in this process; any other name is a
// plain file. An index lives beside its data file: in the same superfile,
// or inside the plain data file's database.
int OpenDataFile(int number, const std::string& name, Mode mode);
int OpenIndexFile(int number, const std::string& name, int dataNumber, Mode mode);
int CreateDataFile(int number, const std::string& name);
int CreateIndexFile(int number, const std::string& name, int dataNumber, bool compressKeys);

// Closes a file number; record locks it holds are released.
int CloseFile(int number);
bool IsReadOnly(int number);

// Records of a data file, addressed by 32-bit positions (never 0).
int RecordLength(int dataNumber, uint32_t position, uint32_t& length);
int ReadRecord(int dataNumber, uint32_t position, void* buffer, uint32_t size, uint32_t& length);
// The bytes of the record at a position, valid until the next call into the
// store. The record that SearchKeyRecord just brought along is answered
// without reading it again (unless `fresh`), as long as nothing can have
// changed it: inside one file lock with no change made since, or outside a
// lock with no other call into that database in between.
int RecordView(int dataNumber, uint32_t position, bool fresh, const void*& data, uint32_t& length);
int AddRecord(int dataNumber, const void* data, uint32_t length, uint32_t& position);
int DeleteRecord(int dataNumber, uint32_t position);
// A new record and the key of an index file (of the data file's database)
// that points at it, added as one: when either cannot be added, neither is.
int AddKeyedRecord(int dataNumber, int indexNumber, std::string_view key, const void* data,
                   uint32_t length, uint32_t& position);

// Keys of an index file. Keys are exactly kKeyLength bytes and compare as
// unsigned bytes.
enum class Search { Equal, AtOrBelow, AtOrAbove, Below, Above, First, Last };
int AddKey(int indexNumber, std::string_view key, uint32_t position);
int DeleteKey(int indexNumber, std::string_view key, uint32_t position);
// Finds a key; `position` is 0 when there is none (not an error). `found`
// receives the key found.
int SearchKey(int indexNumber, Search search, std::string_view key, std::string& found,
              uint32_t& position);
// SearchKey that brings along the record the key found points at, in the
// data file `dataNumber` (of the index's database), for RecordView. Inside
// a file lock, Above and Below steps from the key found last go on where
// the last step stopped.
int SearchKeyRecord(int indexNumber, int dataNumber, Search search, std::string_view key,
                    std::string& found, uint32_t& position);
int KeyCount(int indexNumber, uint32_t& count);
// The key at `percent` (0 to 100) of the index in key order: the entry
// count x percent / 100 counted from 0, the last one for 100.
int KeyAtPercent(int indexNumber, int percent, std::string& found, uint32_t& position);

// Named resources of a data file: (type, number, name) -> value.
struct Resource {
    uint32_t type = 0;
    uint32_t number = 0;
    std::string name;
    std::string value;
};
// The resource record: type and number (32-bit little-endian), the name and
// the value, each followed by a NUL.
std::vector<uint8_t> EncodeResource(const Resource& resource);
int AddResource(int dataNumber, const Resource& resource);
int UpdateResource(int dataNumber, const Resource& resource);
// Writes the resource record of (type, number, name) into the buffer;
// BadLength when it does not fit.
int ReadResource(int dataNumber, uint32_t type, uint32_t number, const std::string& name,
                 void* buffer, uint32_t size, uint32_t& length);

// The file lock: the outermost lock of a database begins a write
// transaction (a read transaction for a file opened read-only) and the
// matching unlock commits it. Locks of several file numbers of one database
// in this process nest. An unlock whose commit fails undoes the changes,
// ends the lock and answers WriteFailed.
int LockFile(int dataNumber);
// A file lock for reading: a read transaction, which leaves the file to
// other readers. A LockFile nested inside it reserves the file for writing
// then, or answers LockBusy.
int LockFileForReading(int dataNumber);
int UnlockFile(int dataNumber);
// A step that must happen completely or not at all: EndAtomic with keep
// false undoes every change since the matching BeginAtomic.
int BeginAtomic(int dataNumber);
int EndAtomic(int dataNumber, bool keep);

// Record write locks, seen by other processes, held until unlocked, the
// file is closed, the record is deleted (on commit) or the process ends.
int LockRecord(int dataNumber, uint32_t position);
int UnlockRecord(int dataNumber, uint32_t position);
int UnlockAllRecords(int dataNumber);

} // namespace kit
