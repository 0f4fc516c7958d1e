#include "storage/Table.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/kit/Kit.h"
#include "platform/os/FileName.h"
#include "platform/os/Path.h"

namespace {

// The keyed store is started once in each thread (each has a store of its
// own), before the thread's first table takes a file number. A refusal is
// kept; every open or creation then fails for want of a file number.
int16_t StartKit() {
    static thread_local const int16_t status =
        kit::Start(30, 500, 4) == kit::Ok ? 0 : TBL_CANT_INIT;
    return status;
}

// Room the resource record leaves beside the longest name, and what the
// store is told it may fill.
constexpr uint32_t kResourceBufferExtra = 4011;
constexpr uint32_t kResourceReadSize = 4000;

std::string ToStd(const CStringDyn& text) {
    return std::string(text.Data(), text.Length());
}

// The text of a blank-padded key without its leading and trailing blanks.
CStringDyn TrimmedKey(const char* key, size_t length) {
    size_t begin = 0;
    while (begin < length && key[begin] == ' ')
        ++begin;
    while (length > begin && key[length - 1] == ' ')
        --length;
    return CStringDyn::FromBytes(key + begin, length - begin);
}

CStringDyn Trimmed(const CStringDyn& text) {
    CStringDyn trimmed = text;
    trimmed.TrimLeft(' ');
    trimmed.TrimRight(' ');
    return trimmed;
}

// A name the program built, as the store gets it: the file's name on disk
// (platform/os/FileName.h), separators made native and the file looked up
// without regard to case. In a member name ("superfile!member") only the
// superfile part is a path; the member keeps the name the store holds.
std::string KitName(const CStringDyn& name) {
    std::string text = ToStd(name);
    size_t bang = text.rfind('!');
    if (bang != std::string::npos && bang > 0 &&
        text.find_first_of("/\\", bang) == std::string::npos)
        return os::ResolvePath(os::NativeFileName(text.substr(0, bang))) + text.substr(bang);
    return os::ResolvePath(os::NativeFileName(text));
}

// The name of the index file of a pair. The index of a plain data file
// lives inside the data file, so only a member name ("superfile!member")
// names a file on disk to be looked up.
std::string KitIndexName(const CStringDyn& name) {
    std::string text = ToStd(name);
    size_t bang = text.rfind('!');
    if (bang != std::string::npos && bang > 0 &&
        text.find_first_of("/\\", bang) == std::string::npos)
        return KitName(name);
    return text;
}

// The member name of a file inside a superfile.
CStringDyn MemberName(const CStringDyn& superfileName, const CStringDyn& fileName) {
    return superfileName + "!" + fileName.FileName();
}

// One line of an operation's map: a result of the keyed store and the table
// status it gives.
struct KitToStatus {
    int error;
    int16_t status;
};
using StatusMap = std::initializer_list<KitToStatus>;

// The table status for a result of the keyed store: 0 for success, the
// status the operation's map gives, else `otherwise`.
// Whatever the operation, another process's lock that was not let go means
// that another holder has the data (the status callers act on: a
// dictionary busy elsewhere) and a full disk is a full disk.
int16_t StatusOf(int error, StatusMap map, int16_t otherwise) {
    if (error == kit::Ok) return 0;
    if (error == kit::DiskFull) return TBL_DISK_FULL;
    if (error == kit::LockBusy) return TBL_DATA_ALREADY_LOCKED;
    for (const KitToStatus& line : map)
        if (line.error == error) return line.status;
    return otherwise;
}

// The same, where a result the map does not list gives the table code that
// carries the store's own number.
int16_t StatusOf(int error, StatusMap map) {
    return StatusOf(error, map, TableCodeOfKit(error));
}

int16_t OpenStatus(int error) {
    return StatusOf(error, {{kit::FileNotFound, TBL_FILE_NOT_FOUND},
                            {kit::NotKitFile, TBL_NOT_CTREE_FILE},
                            {kit::CorruptFile, TBL_CORRUPT_FILE},
                            {kit::BadFileNumber, TBL_BAD_OPEN_PARAMETERS},
                            {kit::ReadOnlyFile, TBL_BAD_OPEN_PARAMETERS},
                            {kit::BadSuperfile, TBL_BAD_OPEN_PARAMETERS},
                            {kit::ReadFailed, TBL_READ_ERROR}});
}

int16_t CreateStatus(int error) {
    return StatusOf(error, {{kit::CannotCreate, TBL_NOT_CREATED},
                            {kit::WriteFailed, TBL_NOT_CREATED},
                            {kit::FileExists, TBL_FILE_ALREADY_EXISTS},
                            {kit::BadFileNumber, TBL_BAD_CREATE_PARAMETERS},
                            {kit::BadSuperfile, TBL_BAD_SUPERFILE},
                            {kit::NotKitFile, TBL_BAD_SUPERFILE}});
}

int16_t ResourceWriteStatus(int error) {
    return StatusOf(error,
                    {{kit::WriteFailed, TBL_WRITE_ERROR},
                     {kit::CorruptFile, TBL_CORRUPT_FILE},
                     {kit::FileNotOpen, TBL_RESOURCES_DISABLED},
                     {kit::NoResources, TBL_RESOURCES_DISABLED},
                     {kit::BadResourceRequest, TBL_BAD_RESOURCE_PARAMETERS},
                     {kit::BadLength, TBL_BAD_RESOURCE_PARAMETERS},
                     {kit::ResourceExists, TBL_RESOURCE_ALREADY_EXISTS},
                     {kit::ResourceNotFound, TBL_BAD_RESOURCES}},
                    TBL_WRITE_ERROR);
}

// A change the store could not keep: for want of room, or another failure.
int16_t NotKeptStatus(int error) {
    return error == kit::DiskFull ? TBL_DISK_FULL : TBL_WRITE_ERROR;
}

// Lock errors: the lock not obtained, or the locking itself failed.
int16_t LockStatus(int error, int16_t notObtained) {
    if (error == kit::DiskFull) return TBL_DISK_FULL;
    return error == kit::LockBusy || error == kit::NotLocked ? notObtained
                                                             : TBL_INTERNAL_LOCK_ERROR;
}

bool IsVersion(const CStringDyn& name) {
    return name == "version";
}

} // namespace

int16_t CTable::Kit(int error) {
    m_kitError = static_cast<int16_t>(error);
    return m_kitError;
}

CTable::CTable(CStringDyn superfileName, CStringDyn dataName, CStringDyn indexName,
               CTableRecord* record, const CTableResourceArray& resources, Access access)
    : CTableBase(record) {
    m_name = dataName.FileName();
    std::memset(m_keyBuffer, ' ', kKeyLength);
    if (!TakeResources(resources)) return;

    int16_t reserved = -1;
    if (!TakeFileNumber(reserved)) return;
    m_dataNumber = reserved;
    if (OpenPlainOrReadOnly(KitName(dataName), KitIndexName(indexName), access) !=
            OpenResult::DataMissing ||
        superfileName.IsEmpty()) {
        ForgetNumbersUnlessOpen();
        return;
    }

    // Neither opening found the data file: look for the pair inside the
    // superfile, which takes the number kept for the data file.
    std::string superfile = KitName(superfileName);
    if ((access == Access::ReadOnly ||
         Kit(kit::OpenSuperfile(reserved, superfile, kit::Mode::Shared)) != kit::Ok) &&
        Kit(kit::OpenSuperfile(reserved, superfile, kit::Mode::ReadOnly)) != kit::Ok) {
        m_status = OpenStatus(m_kitError);
        m_dataNumber = -1;
        return;
    }
    m_superfileNumber = reserved;
    m_dataNumber = -1;
    int16_t number = -1;
    if (TakeFileNumber(number)) {
        m_dataNumber = number;
        OpenPlainOrReadOnly(KitName(MemberName(superfileName, dataName)),
                            KitName(MemberName(superfileName, indexName)), access);
    }
    if (!m_open) CloseFiles(true);
}

CTable::CTable(int16_t superfileNumber, CStringDyn dataName, CStringDyn indexName,
               CTableRecord* record, const CTableResourceArray& resources, Access access)
    : CTableBase(record) {
    m_name = dataName;
    m_superfileNumber = superfileNumber;
    std::memset(m_keyBuffer, ' ', kKeyLength);
    if (!TakeResources(resources)) return;
    OpenPair(dataName, indexName, access);
}

// Keeps the owner's resource descriptors; a table that could not copy them
// all could not check its file, and stays closed.
bool CTable::TakeResources(const CTableResourceArray& resources) {
    m_resources = resources;
    if (m_resources.Count() == resources.Count()) return true;
    m_status = TBL_MEMORY;
    return false;
}

CTable::~CTable() {
    if (m_open) CloseFiles(m_superfileNumber != -1);
}

bool CTable::TakeFileNumber(int16_t& number) {
    StartKit();
    int error = 0;
    int free = kit::FreeFileNumber(error);
    Kit(error);
    if (free < 0) {
        m_status = error == kit::NotStarted ? TBL_NO_CTREE : TBL_NO_FILES;
        return false;
    }
    number = static_cast<int16_t>(free);
    return true;
}

void CTable::OpenPair(const CStringDyn& dataName, const CStringDyn& indexName, Access access) {
    int16_t number = -1;
    if (!TakeFileNumber(number)) return;
    m_dataNumber = number;
    OpenPlainOrReadOnly(KitName(dataName), KitIndexName(indexName), access);
    ForgetNumbersUnlessOpen();
}

// Opens the pair shared, or read-only when the data file cannot be opened
// shared (read-only media, a file without write access); only read-only
// when that is what the owner asks for.
CTable::OpenResult CTable::OpenPlainOrReadOnly(const std::string& dataName,
                                               const std::string& indexName, Access access) {
    OpenResult result = OpenResult::DataMissing;
    if (access == Access::Shared) result = OpenFiles(dataName, indexName, false);
    if (result == OpenResult::DataMissing) result = OpenFiles(dataName, indexName, true);
    return result;
}

// A table that did not open keeps no file numbers: they may soon belong to
// another table.
void CTable::ForgetNumbersUnlessOpen() {
    if (m_open) return;
    m_dataNumber = -1;
    m_indexNumber = -1;
}

// Opens the data file (its number already taken), then the index file, and
// reads the resources; on failure closes what it opened, keeps the data
// file's number and leaves the status of the failing step.
CTable::OpenResult CTable::OpenFiles(const std::string& dataName, const std::string& indexName,
                                     bool readOnly) {
    kit::Mode mode = readOnly ? kit::Mode::ReadOnly : kit::Mode::Shared;
    if (Kit(kit::OpenDataFile(m_dataNumber, dataName, mode)) != kit::Ok) {
        m_status = OpenStatus(m_kitError);
        return OpenResult::DataMissing;
    }
    m_readOnly = readOnly;
    int16_t index = -1;
    if (TakeFileNumber(index)) {
        if (Kit(kit::OpenIndexFile(index, indexName, m_dataNumber, mode)) == kit::Ok) {
            m_indexNumber = index;
            m_status = 0;
            if (ReadResources()) {
                m_open = true;
                return OpenResult::Open;
            }
            kit::CloseFile(m_indexNumber);
            m_indexNumber = -1;
        } else {
            m_status = OpenStatus(m_kitError);
        }
    }
    kit::CloseFile(m_dataNumber);
    m_readOnly = false;
    return OpenResult::Failed;
}

bool CTable::ReadResources() {
    if (m_resources.Count() == 0) return true;
    uint32_t longest = 0;
    for (uint32_t i = 0; i < m_resources.Count(); ++i)
        longest = std::max<uint32_t>(longest, m_resources.GetAt(i).name.Length());

    // The record object lends its buffer for the resource records.
    std::unique_ptr<char[]> own;
    char* buffer = nullptr;
    if (m_record != nullptr) {
        buffer = m_record->Buffer(longest + kResourceBufferExtra);
        if (buffer == nullptr) {
            m_status = m_record->TakeStatus();
            return false;
        }
    } else {
        own.reset(new char[longest + kResourceBufferExtra + 1]);
        buffer = own.get();
    }

    // The values read go into a copy, so that a refused table keeps the
    // resources as its owner gave them.
    CTableResourceArray read(m_resources);
    if (read.Count() != m_resources.Count()) {
        m_status = TBL_MEMORY;
        return false;
    }
    for (uint32_t i = 0; i < read.Count(); ++i) {
        TTableResource item = read.GetAt(i);
        uint32_t length = 0;
        int error = Kit(kit::ReadResource(m_dataNumber, static_cast<uint32_t>(item.type), 0,
                                          ToStd(item.name), buffer, kResourceReadSize, length));
        int16_t refusal = IsVersion(item.name) ? TBL_BAD_VERSION : TBL_BAD_RESOURCES;
        if (error == kit::Ok) {
            // The value is the NUL-terminated text after the name.
            size_t valueAt = 8 + item.name.Length() + 1;
            CStringDyn value;
            if (valueAt < length) value = CStringDyn::FromBytes(buffer + valueAt, length - valueAt);
            if (!(item.name == "desc") && !item.value.IsEmpty() &&
                value.Compare(item.value, CompareExact) != CompareEqual) {
                m_status = refusal;
                return false;
            }
            item.value = value;
            read.SetAt(i, item);
            continue;
        }
        switch (error) {
        case kit::ResourceNotFound:
            if (item.required) {
                m_status = refusal;
                return false;
            }
            break;
        case kit::LockBusy:
            // Another process holds the file: it is busy, not damaged.
            m_status = TBL_DATA_ALREADY_LOCKED;
            return false;
        case kit::NoResources:
        case kit::FileNotOpen:
            m_status = TBL_RESOURCES_DISABLED;
            return false;
        case kit::BadResourceRequest:
        case kit::BadLength:
            m_status = TBL_BAD_RESOURCE_PARAMETERS;
            return false;
        default:
            // A resource that cannot be read cannot be checked: a required one
            // refuses the table rather than letting an unchecked file through.
            if (item.required) {
                m_status = refusal;
                return false;
            }
            break;
        }
    }
    // Item by item: the list keeps its block, so nothing can fail here.
    for (uint32_t i = 0; i < read.Count(); ++i)
        m_resources.SetAt(i, read.GetAt(i));
    return true;
}

void CTable::CloseFiles(bool superfileToo) {
    if (m_dataNumber >= 0) kit::CloseFile(m_dataNumber);
    if (m_indexNumber >= 0) kit::CloseFile(m_indexNumber);
    if (superfileToo && m_superfileNumber >= 0) kit::CloseFile(m_superfileNumber);
    m_indexNumber = -1;
    m_dataNumber = -1;
    if (superfileToo) m_superfileNumber = -1;
    m_open = false;
    m_lockDepth = 0;
    m_readLock = false;
}

bool CTable::Create(const CStringDyn& superfileName, const CStringDyn& dataName,
                    const CStringDyn& indexName, uint8_t compressKeys) {
    if (m_open) CloseFiles(m_superfileNumber != -1);
    m_createdFile.clear();
    m_status = 0;
    m_lockDepth = 0;
    m_open = false;
    m_readOnly = false;
    if (superfileName.IsEmpty()) {
        if (CreatePair(dataName, indexName, compressKeys, false, true)) return true;
        UndoCreate();
        return false;
    }

    int16_t number = -1;
    if (!TakeFileNumber(number)) return false;
    const std::string superfile = KitName(superfileName);
    if (Kit(kit::CreateSuperfile(number, superfile)) != kit::Ok) {
        m_status = CreateStatus(m_kitError);
        return false;
    }
    m_superfileNumber = number;
    m_createdFile = superfile;
    if (CreatePair(MemberName(superfileName, dataName), MemberName(superfileName, indexName),
                   compressKeys, false, false))
        return true;
    // A file without its members would be found as a damaged file and would
    // refuse the next creation of that name: it goes.
    UndoCreate();
    return false;
}

void CTable::UndoCreate() {
    CloseFiles(true);
    if (m_createdFile.empty()) return;
    (void)kit::DeleteStoreFile(m_createdFile); // a file that is gone already is no matter
    m_createdFile.clear();
}

bool CTable::CreateFiles(int16_t, CStringDyn dataName, CStringDyn indexName, uint8_t compressKeys) {
    if (m_open) CloseFiles(false);
    m_status = 0;
    m_lockDepth = 0;
    m_open = false;
    m_readOnly = false;
    return CreatePair(dataName, indexName, compressKeys, true, false);
}

bool CTable::CreatePair(const CStringDyn& dataName, const CStringDyn& indexName,
                        uint8_t compressKeys, bool openBeforeResources, bool plainFile) {
    int16_t data = -1;
    if (!TakeFileNumber(data)) return false;
    if (Kit(kit::CreateDataFile(data, KitName(dataName))) != kit::Ok) {
        m_status = CreateStatus(m_kitError);
        return false;
    }
    if (plainFile) m_createdFile = KitName(dataName);
    m_dataNumber = data;
    int16_t index = -1;
    if (!TakeFileNumber(index) || Kit(kit::CreateIndexFile(index, KitName(indexName), m_dataNumber,
                                                           compressKeys != 0)) != kit::Ok) {
        if (m_status == 0) m_status = CreateStatus(m_kitError);
        CloseFiles(false);
        return false;
    }
    m_indexNumber = index;
    m_open = openBeforeResources;

    for (uint32_t i = 0; i < m_resources.Count(); ++i)
        if (!StoreResource(m_resources.GetAt(i), true)) break;
    if (m_status != 0) {
        CloseFiles(false);
        return false;
    }
    m_open = true;
    return true;
}

// Adds a resource to the data file, or replaces the one stored; on failure
// leaves the status and returns false.
bool CTable::StoreResource(const TTableResource& resource, bool add) {
    kit::Resource item{static_cast<uint32_t>(resource.type), 0, ToStd(resource.name),
                       ToStd(resource.value)};
    // A resource record must fit the buffer it is read back into.
    if (kit::EncodeResource(item).size() > kResourceReadSize) {
        Kit(kit::BadResourceRequest);
        m_status = TBL_BAD_RESOURCE_PARAMETERS;
        return false;
    }
    int error = add ? kit::AddResource(m_dataNumber, item) : kit::UpdateResource(m_dataNumber, item);
    if (Kit(error) != kit::Ok) {
        m_status = ResourceWriteStatus(m_kitError);
        return false;
    }
    return true;
}

bool CTable::WriteResource(TTableResource resource) {
    if (resource.name.IsEmpty()) return true;
    if (!StoreResource(resource, false)) return false;
    // The table's list shows what the file now holds.
    for (uint32_t i = 0; i < m_resources.Count(); ++i) {
        TTableResource stored = m_resources.GetAt(i);
        if (stored.type == resource.type && stored.name == resource.name) {
            stored.value = resource.value;
            m_resources.SetAt(i, stored);
        }
    }
    return true;
}

bool CTable::Lock() {
    return LockFor(true);
}

bool CTable::LockForReading() {
    return LockFor(false);
}

bool CTable::LockFor(bool write) {
    if (m_lockDepth > 0 && !(write && m_readLock)) {
        ++m_lockDepth;
        return true;
    }
    // The outermost lock; or a write lock inside a read lock, which the
    // store turns into a write lock and which stays one until the end.
    int error = write ? kit::LockFile(m_dataNumber) : kit::LockFileForReading(m_dataNumber);
    if (Kit(error) == kit::Ok) {
        if (m_lockDepth > 0) {
            // The store counts the upgrade as a lock of its own: give it back
            // at once, the transaction stays reserved.
            kit::UnlockFile(m_dataNumber);
            m_readLock = false;
        } else {
            m_readLock = !write;
        }
        ++m_lockDepth;
        return true;
    }
    // Whatever kept the lock from being taken, the caller must not go on as
    // though it held it. Another process that kept the file's lock past the
    // wait holds the data: the caller tells the user that the dictionary is
    // being changed elsewhere.
    if (m_status == 0) m_status = LockStatus(m_kitError, TBL_DATA_ALREADY_LOCKED);
    return false;
}

void CTable::Unlock() {
    if (m_lockDepth == 1) {
        if (Kit(kit::UnlockFile(m_dataNumber)) == kit::Ok) {
            m_lockDepth = 0;
            m_readLock = false;
        } else if (m_kitError == kit::WriteFailed || m_kitError == kit::DiskFull) {
            // The changes could not be kept: the store undid them and ended
            // the lock.
            m_lockDepth = 0;
            m_readLock = false;
            if (m_status == 0)
                m_status = NotKeptStatus(m_kitError);
        } else if (m_status == 0) {
            m_status = LockStatus(m_kitError, TBL_DATA_WASNT_LOCKED);
        }
    } else if (m_lockDepth > 1) {
        --m_lockDepth;
    } else if (m_status == 0) {
        m_status = TBL_DATA_WASNT_LOCKED;
    }
}

bool CTable::BeginAtomic() {
    if (Kit(kit::BeginAtomic(m_dataNumber)) == kit::Ok) return true;
    if (m_status == 0) m_status = LockStatus(m_kitError, TBL_DATA_ALREADY_LOCKED);
    return false;
}

void CTable::EndAtomic(bool keep) {
    if (Kit(kit::EndAtomic(m_dataNumber, keep)) != kit::Ok && keep && m_status == 0)
        m_status = NotKeptStatus(m_kitError);
}

bool CTable::BeginStep() {
    m_status = 0;
    return BeginAtomic();
}

void CTable::EndStep(bool keep) {
    // A step that cannot be kept is undone by the store.
    m_status = 0;
    EndAtomic(keep);
}

void CTable::ReadCurrent() {
    ReadRecordAt(false);
}

// Reads the record at the current position into the record object; a
// `fresh` read never takes the record a search brought along.
void CTable::ReadRecordAt(bool fresh) {
    m_status = 0;
    if (m_record == nullptr) {
        m_status = TBL_BAD_READ_PARAMETERS;
        return;
    }
    m_record->Clear();
    m_record->SetKeyText(m_currentKey);

    const void* bytes = nullptr;
    uint32_t length = 0;
    m_status = StatusOf(Kit(kit::RecordView(m_dataNumber, m_position, fresh, bytes, length)),
                        {{kit::BadPosition, TBL_BAD_READ_PARAMETERS},
                         {kit::FileNotOpen, TBL_BAD_READ_PARAMETERS},
                         {kit::NoRecord, TBL_RECORD_NOT_FOUND},
                         {kit::ReadFailed, TBL_READ_ERROR},
                         {kit::CorruptFile, TBL_CORRUPT_FILE}});
    if (m_status != 0) return;
    if (length > CTableRecord::kMaxLength) {
        m_status = TBL_BAD_READ_FILE;
        return;
    }
    char* buffer = m_record->Buffer(length + 2);
    if (buffer == nullptr) {
        m_status = m_record->TakeStatus();
        return;
    }
    if (length > 0) std::memcpy(buffer, bytes, length);
    // Decoders may rely on a NUL after the bytes.
    buffer[length] = '\0';
    buffer[length + 1] = '\0';
    m_record->SetReadLength(length);
    m_record->AfterRead();
    // A record object that finds its bytes damaged refuses them.
    if (m_record->Status() != 0) {
        m_status = m_record->TakeStatus();
        return;
    }
    // A record that kept the key it was given answers that same text, which
    // is trimmed already.
    CStringDyn key = m_record->KeyText();
    if (key.Data() != m_currentKey.Data()) m_currentKey = Trimmed(key);
}

void CTable::ReadCurrentLocked() {
    // A record read for editing is read again: the one found earlier may
    // have been replaced by another process since.
    ReadRecordAt(true);
    if (m_status != 0) return;
    if (Kit(kit::LockRecord(m_dataNumber, m_position)) != kit::Ok)
        m_status = LockStatus(m_kitError, TBL_DATA_ALREADY_LOCKED);
}

void CTable::ReleaseRecord() {
    m_status = 0;
    if (m_position == 0) {
        m_status = TBL_DATA_WASNT_LOCKED;
        return;
    }
    // Only this record's lock: other records of the file may be locked for
    // other work of this process (the editor holds one per headword).
    if (Kit(kit::UnlockRecord(m_dataNumber, m_position)) != kit::Ok)
        m_status = LockStatus(m_kitError, TBL_DATA_WASNT_LOCKED);
}

void CTable::Write() {
    m_status = 0;
    if (m_record == nullptr) {
        m_status = TBL_BAD_WRITE_PARAMETERS;
        return;
    }
    if (!Lock()) return;
    if (RefuseReadOnly()) return;
    uint32_t savedPosition = m_position;
    CStringDyn savedKey = m_currentKey;
    char savedBuffer[kKeyLength + 1];
    std::memcpy(savedBuffer, m_keyBuffer, sizeof savedBuffer);

    if (m_record->KeyText().Length() > kKeyLength) {
        // A longer key would be cut into the key of another record.
        m_status = TBL_BAD_ADDKEY_PARAMETERS;
    } else {
        m_record->BeforeWrite();
        if (m_record->Status() != 0) m_status = m_record->TakeStatus();
    }
    // The record and its key are added in one call, which keeps the record
    // beside its key where the file's layout allows and adds neither when
    // either fails. A key that is there already has its record deleted, and
    // the new one is added then: replacing is one step, so that when any
    // part fails the old record stays.
    bool replacing = false;
    while (m_status == 0) {
        SetKey(m_record->KeyText());
        uint32_t written = 0;
        Kit(kit::AddKeyedRecord(m_dataNumber, m_indexNumber, KeyBytes(), m_record->Data(),
                                m_record->Length(), written));
        if (m_kitError == kit::KeyExists && !replacing) {
            replacing = true;
            if (Kit(kit::BeginAtomic(m_dataNumber)) != kit::Ok) {
                m_status = LockStatus(m_kitError, TBL_DATA_ALREADY_LOCKED);
                replacing = false;
                break;
            }
            std::string found;
            uint32_t old = 0;
            Kit(kit::SearchKey(m_indexNumber, kit::Search::Equal, KeyBytes(), found, old));
            if (m_kitError != kit::Ok) {
                m_status = StatusOf(m_kitError, {{kit::ReadFailed, TBL_READ_ERROR}});
            } else if (old == 0) {
                m_status = TBL_KEY_ALREADY_EXISTS;
            } else {
                m_position = old;
                Delete();
            }
            continue;
        }
        m_status = StatusOf(m_kitError, {{kit::KeyExists, TBL_KEY_ALREADY_EXISTS},
                                         {kit::BadKey, TBL_BAD_ADDKEY_PARAMETERS},
                                         {kit::IndexFull, TBL_INDEX_FULL},
                                         {kit::BadLength, TBL_BAD_WRITE_PARAMETERS},
                                         {kit::BadPosition, TBL_BAD_WRITE_PARAMETERS},
                                         {kit::FileNotOpen, TBL_BAD_WRITE_PARAMETERS},
                                         {kit::ReadFailed, TBL_WRITE_ERROR},
                                         {kit::WriteFailed, TBL_WRITE_ERROR}},
                            TBL_CORRUPT_FILE);
        if (m_status == 0) m_position = written;
        if (written != 0) kit::UnlockRecord(m_dataNumber, written);
        break;
    }

    bool keep = m_status == 0;
    if (replacing && Kit(kit::EndAtomic(m_dataNumber, keep)) != kit::Ok && keep)
        m_status = NotKeptStatus(m_kitError);
    if (m_status == 0) {
        m_currentKey = Trimmed(m_record->KeyText());
    } else {
        m_position = savedPosition;
        m_currentKey = savedKey;
        std::memcpy(m_keyBuffer, savedBuffer, sizeof savedBuffer);
    }
    Unlock();
}

void CTable::Delete() {
    m_status = 0;
    if (!Lock()) return;
    if (RefuseReadOnly()) return;
    CStringDyn key = m_record != nullptr ? m_record->KeyText() : CStringDyn();
    if (key.Length() > kKeyLength) {
        m_status = TBL_BAD_DELETE_PARAMETERS;
        Unlock();
        return;
    }
    SetKey(key);
    if (Kit(kit::LockRecord(m_dataNumber, m_position)) != kit::Ok) {
        m_status = m_kitError == kit::BadPosition ? TBL_BAD_DELETE_PARAMETERS
                                                : LockStatus(m_kitError, TBL_DATA_ALREADY_LOCKED);
        Unlock();
        return;
    }
    // The record and its key go together or not at all.
    if (Kit(kit::BeginAtomic(m_dataNumber)) != kit::Ok) {
        m_status = LockStatus(m_kitError, TBL_DATA_ALREADY_LOCKED);
        Unlock();
        return;
    }
    m_status = StatusOf(Kit(kit::DeleteRecord(m_dataNumber, m_position)),
                       {{kit::NoRecord, TBL_RECORD_ALREADY_DELETED},
                        {kit::FileNotOpen, TBL_BAD_DELETE_PARAMETERS},
                        {kit::BadPosition, TBL_BAD_DELETE_PARAMETERS},
                        {kit::WriteFailed, TBL_WRITE_ERROR}});
    if (m_status == 0) {
        m_status = StatusOf(Kit(kit::DeleteKey(m_indexNumber, KeyBytes(), m_position)),
                           {{kit::KeyNotInIndex, TBL_KEY_TO_DELETE_NOT_FOUND},
                            {kit::BadKey, TBL_BAD_DELETE_PARAMETERS},
                            {kit::FileNotOpen, TBL_BAD_DELETE_PARAMETERS},
                            {kit::WriteFailed, TBL_WRITE_ERROR}});
    }
    bool keep = m_status == 0;
    if (Kit(kit::EndAtomic(m_dataNumber, keep)) != kit::Ok && keep)
        m_status = NotKeptStatus(m_kitError);
    Unlock();
}

// A table opened read-only is never changed: the write fails as a whole,
// before any record is locked or removed.
bool CTable::RefuseReadOnly() {
    if (!m_readOnly) return false;
    m_status = TBL_WRITE_ERROR;
    Unlock();
    return true;
}

void CTable::SetKey(const CStringDyn& text) {
    std::memset(m_keyBuffer, ' ', kKeyLength);
    size_t n = std::min<size_t>(text.Length(), kKeyLength);
    std::memcpy(m_keyBuffer, text.Data(), n);
    m_keyBuffer[kKeyLength] = '\0';
}

std::string_view CTable::KeyBytes() const {
    return std::string_view(m_keyBuffer, kKeyLength);
}

CStringDyn CTable::KeyBuffer() const {
    return CStringDyn::FromBytes(m_keyBuffer, kKeyLength);
}

int16_t CTable::CheckFile() {
    if (!m_open) return TBL_FILE_NOT_FOUND;
    return StatusOf(Kit(kit::QuickCheck(m_dataNumber)),
                    {{kit::ReadFailed, TBL_READ_ERROR}, {kit::CorruptFile, TBL_CORRUPT_FILE}});
}

uint64_t CTable::ChangeStamp(int16_t* status) const {
    uint64_t stamp = 0;
    if (!m_open) return 0;
    const int error = kit::ChangeStamp(m_dataNumber, stamp);
    if (error == kit::Ok) return stamp;
    if (status != nullptr)
        *status = StatusOf(error, {{kit::ReadFailed, TBL_READ_ERROR},
                                   {kit::CorruptFile, TBL_CORRUPT_FILE},
                                   {kit::NotKitFile, TBL_CORRUPT_FILE}});
    return 0;
}

// A search that found no key: a read failure of the store or a damaged
// page met on the way, else the operation's own code.
int16_t CTable::NotFoundStatus(int16_t noKey) const {
    if (m_kitError == kit::Ok) return noKey;
    return StatusOf(m_kitError,
                    {{kit::ReadFailed, TBL_READ_ERROR},
                     {kit::CorruptFile, TBL_CORRUPT_FILE},
                     {kit::NotKitFile, TBL_CORRUPT_FILE}},
                    noKey);
}

bool CTable::SearchFromKeyBuffer(int search, bool useKeyBuffer) {
    uint32_t position = 0;
    kit::Search kind = static_cast<kit::Search>(search);
    std::string_view key = useKeyBuffer ? KeyBytes() : std::string_view();
    // Steps bring their record along: a walk reads every record it passes.
    if (kind == kit::Search::Above || kind == kit::Search::Below)
        Kit(kit::SearchKeyRecord(m_indexNumber, m_dataNumber, kind, key, m_found, position));
    else
        Kit(kit::SearchKey(m_indexNumber, kind, key, m_found, position));
    if (m_kitError != kit::Ok || position == 0 || m_found.size() != kKeyLength) return false;
    m_position = position;
    std::memcpy(m_keyBuffer, m_found.data(), kKeyLength);
    m_currentKey = TrimmedKey(m_keyBuffer, kKeyLength);
    return true;
}

void CTable::Seek(const CStringDyn& text) {
    m_status = 0;
    if (!m_open) {
        m_status = TBL_ENDOFTABLE;
        return;
    }
    uint32_t savedPosition = m_position;
    char savedBuffer[kKeyLength + 1];
    std::memcpy(savedBuffer, m_keyBuffer, sizeof savedBuffer);
    // A longer text positions by its first 40 characters, which keeps the
    // order: no stored key lies between the two.
    SetKey(text);
    if (SearchFromKeyBuffer(static_cast<int>(kit::Search::AtOrBelow), true) ||
        SearchFromKeyBuffer(static_cast<int>(kit::Search::AtOrAbove), true))
        return;
    m_position = savedPosition;
    std::memcpy(m_keyBuffer, savedBuffer, sizeof savedBuffer);
    m_status = NotFoundStatus(TBL_ENDOFTABLE);
}

void CTable::Find(const CStringDyn& text) {
    m_status = 0;
    if (!m_open) {
        m_status = TBL_RECNOTFOUND;
        return;
    }
    SetKey(text);
    // No stored key is longer than 40 characters, so a longer text is not
    // there, even when its first 40 characters are another record's key.
    if (text.Length() <= kKeyLength) {
        // The record comes along, for the ReadCurrent that usually follows.
        uint32_t position = 0;
        Kit(kit::SearchKeyRecord(m_indexNumber, m_dataNumber, kit::Search::Equal, KeyBytes(),
                                 m_found, position));
        if (m_kitError == kit::Ok && position != 0) {
            m_position = position;
            m_currentKey = Trimmed(text);
            return;
        }
    }
    m_position = 0;
    m_status = NotFoundStatus(TBL_RECNOTFOUND);
}

// A step from the current key keeps the position when there is no key that
// way; a jump to either end forgets it when the table is empty.
void CTable::Step(int search, int16_t noKey) {
    m_status = 0;
    if (!SearchFromKeyBuffer(search, true)) m_status = NotFoundStatus(noKey);
}

void CTable::JumpToEnd(int search) {
    m_status = 0;
    if (!SearchFromKeyBuffer(search, false)) {
        m_position = 0;
        m_status = NotFoundStatus(TBL_RECNOTFOUND);
    }
}

void CTable::Next() {
    Step(static_cast<int>(kit::Search::Above), TBL_ENDOFTABLE);
}

void CTable::Previous() {
    Step(static_cast<int>(kit::Search::Below), TBL_STARTOFTABLE);
}

void CTable::First() {
    JumpToEnd(static_cast<int>(kit::Search::First));
}

void CTable::Last() {
    JumpToEnd(static_cast<int>(kit::Search::Last));
}

uint32_t CTable::KeyCount() {
    uint32_t count = 0;
    if (Kit(kit::KeyCount(m_indexNumber, count)) != kit::Ok) return 0;
    return count;
}

CStringDyn CTable::KeyNearPosition(int32_t n) {
    m_status = 0;
    uint32_t count = KeyCount();
    if (count == 0) {
        m_status = TBL_RECNOTFOUND;
        return CStringDyn();
    }
    int64_t percent = static_cast<int64_t>(n) * 100 / static_cast<int64_t>(count);
    std::string found;
    uint32_t position = 0;
    if (percent < 0 || percent > 100 ||
        Kit(kit::KeyAtPercent(m_indexNumber, static_cast<int>(percent), found, position)) !=
            kit::Ok ||
        position == 0) {
        m_status = TBL_RECNOTFOUND;
        return CStringDyn();
    }
    return CStringDyn::FromBytes(found.data(), found.size());
}
