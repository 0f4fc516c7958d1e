#include "storage/Table.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/kit/Kit.h"
#include "platform/os/Path.h"

namespace {

// The keyed store is started once, when the program starts. A refusal is
// kept here; every open or creation then fails for want of a file number.
struct KitStart {
    KitStart() : status(kit::Start(30, 500, 4) == kit::Ok ? 0 : TBL_CANT_INIT) {}
    int16_t status;
};
KitStart kitStart;

// Room the resource record leaves beside the longest name, and what the
// store is told it may fill.
constexpr uint32_t ResourceBufferExtra = 4011;
constexpr uint32_t ResourceReadSize = 4000;

std::string ToStd(const CStringDyn& text) {
    return std::string(text.Data(), text.Length());
}

CStringDyn Trimmed(const CStringDyn& text) {
    CStringDyn trimmed = text;
    trimmed.TrimLeft(' ');
    trimmed.TrimRight(' ');
    return trimmed;
}

// A name the program built, as the store gets it: separators made native and
// the file looked up without regard to case. In a member name
// ("superfile!member") only the superfile part is a path.
std::string KitName(const CStringDyn& name) {
    std::string text = ToStd(name);
    size_t bang = text.rfind('!');
    if (bang != std::string::npos && bang > 0 &&
        text.find_first_of("/\\", bang) == std::string::npos)
        return os::ResolvePath(text.substr(0, bang)) + text.substr(bang);
    return os::ResolvePath(text);
}

// The member name of a file inside a superfile.
CStringDyn MemberName(const CStringDyn& superfileName, const CStringDyn& fileName) {
    return superfileName + "!" + fileName.FileName();
}

int16_t Beyond(int error) {
    return static_cast<int16_t>(error + 100);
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
int16_t StatusOf(int error, StatusMap map, int16_t otherwise) {
    if (error == kit::Ok) return 0;
    for (const KitToStatus& line : map)
        if (line.error == error) return line.status;
    return otherwise;
}

// The same, where a result the map does not list gives the store's own
// number beyond 100.
int16_t StatusOf(int error, StatusMap map) {
    return StatusOf(error, map, Beyond(error));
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

// Lock errors: the lock not obtained, or the locking itself failed.
int16_t LockStatus(int error, int16_t notObtained) {
    return error == kit::LockBusy || error == kit::NotLocked ? notObtained
                                                             : TBL_INTERNAL_LOCK_ERROR;
}

bool IsVersion(const CStringDyn& name) {
    return name == "version";
}

} // namespace

int16_t CTable::Kit(int error) {
    kitError_ = static_cast<int16_t>(error);
    return kitError_;
}

CTable::CTable(CStringDyn superfileName, CStringDyn dataName, CStringDyn indexName,
               CTableRecord* record, const CTableResourceArray& resources)
    : CTableBase(record) {
    resources_ = resources;
    name_ = dataName.FileName();
    std::memset(keyBuffer_, ' ', KeyLength);

    int16_t reserved = -1;
    if (!TakeFileNumber(reserved)) return;
    dataNumber_ = reserved;
    if (OpenPlainOrReadOnly(KitName(dataName), KitName(indexName)) != OpenResult::DataMissing ||
        superfileName.IsEmpty()) {
        ForgetNumbersUnlessOpen();
        return;
    }

    // Neither opening found the data file: look for the pair inside the
    // superfile, which takes the number kept for the data file.
    std::string superfile = KitName(superfileName);
    if (Kit(kit::OpenSuperfile(reserved, superfile, kit::Mode::Shared)) != kit::Ok &&
        Kit(kit::OpenSuperfile(reserved, superfile, kit::Mode::ReadOnly)) != kit::Ok) {
        status_ = OpenStatus(kitError_);
        dataNumber_ = -1;
        return;
    }
    superfileNumber_ = reserved;
    dataNumber_ = -1;
    int16_t number = -1;
    if (TakeFileNumber(number)) {
        dataNumber_ = number;
        OpenPlainOrReadOnly(KitName(MemberName(superfileName, dataName)),
                            KitName(MemberName(superfileName, indexName)));
    }
    if (!open_) CloseFiles(true);
}

CTable::CTable(int16_t superfileNumber, CStringDyn dataName, CStringDyn indexName,
               CTableRecord* record, const CTableResourceArray& resources)
    : CTableBase(record) {
    resources_ = resources;
    name_ = dataName;
    superfileNumber_ = superfileNumber;
    std::memset(keyBuffer_, ' ', KeyLength);
    OpenPair(dataName, indexName);
}

CTable::~CTable() {
    if (open_) CloseFiles(superfileNumber_ != -1);
}

bool CTable::TakeFileNumber(int16_t& number) {
    int error = 0;
    int free = kit::FreeFileNumber(error);
    Kit(error);
    if (free < 0) {
        status_ = error == kit::NotStarted ? TBL_NO_CTREE : TBL_NO_FILES;
        return false;
    }
    number = static_cast<int16_t>(free);
    return true;
}

void CTable::OpenPair(const CStringDyn& dataName, const CStringDyn& indexName) {
    int16_t number = -1;
    if (!TakeFileNumber(number)) return;
    dataNumber_ = number;
    OpenPlainOrReadOnly(KitName(dataName), KitName(indexName));
    ForgetNumbersUnlessOpen();
}

// Opens the pair shared, or read-only when the data file cannot be opened
// shared (read-only media, a file without write access).
CTable::OpenResult CTable::OpenPlainOrReadOnly(const std::string& dataName,
                                               const std::string& indexName) {
    OpenResult result = OpenFiles(dataName, indexName, false);
    if (result == OpenResult::DataMissing) result = OpenFiles(dataName, indexName, true);
    return result;
}

// A table that did not open keeps no file numbers: they may soon belong to
// another table.
void CTable::ForgetNumbersUnlessOpen() {
    if (open_) return;
    dataNumber_ = -1;
    indexNumber_ = -1;
}

// Opens the data file (its number already taken), then the index file, and
// reads the resources; on failure closes what it opened, keeps the data
// file's number and leaves the status of the failing step.
CTable::OpenResult CTable::OpenFiles(const std::string& dataName, const std::string& indexName,
                                     bool readOnly) {
    kit::Mode mode = readOnly ? kit::Mode::ReadOnly : kit::Mode::Shared;
    if (Kit(kit::OpenDataFile(dataNumber_, dataName, mode)) != kit::Ok) {
        status_ = OpenStatus(kitError_);
        return OpenResult::DataMissing;
    }
    readOnly_ = readOnly;
    int16_t index = -1;
    if (TakeFileNumber(index)) {
        if (Kit(kit::OpenIndexFile(index, indexName, dataNumber_, mode)) == kit::Ok) {
            indexNumber_ = index;
            status_ = 0;
            if (ReadResources()) {
                open_ = true;
                return OpenResult::Open;
            }
            kit::CloseFile(indexNumber_);
            indexNumber_ = -1;
        } else {
            status_ = OpenStatus(kitError_);
        }
    }
    kit::CloseFile(dataNumber_);
    readOnly_ = false;
    return OpenResult::Failed;
}

bool CTable::ReadResources() {
    if (resources_.Count() == 0) return true;
    uint32_t longest = 0;
    for (uint32_t i = 0; i < resources_.Count(); ++i)
        longest = std::max<uint32_t>(longest, resources_.GetAt(i).name.Length());

    // The record object lends its buffer for the resource records.
    std::unique_ptr<char[]> own;
    char* buffer = nullptr;
    if (record_ != nullptr) {
        buffer = record_->Buffer(longest + ResourceBufferExtra);
        if (buffer == nullptr) {
            status_ = record_->TakeStatus();
            return false;
        }
    } else {
        own.reset(new char[longest + ResourceBufferExtra + 1]);
        buffer = own.get();
    }

    // The values read go into a copy, so that a refused table keeps the
    // resources as its owner gave them.
    CTableResourceArray read(resources_);
    for (uint32_t i = 0; i < read.Count(); ++i) {
        TTableResource item = read.GetAt(i);
        uint32_t length = 0;
        int error = Kit(kit::ReadResource(dataNumber_, static_cast<uint32_t>(item.type), 0,
                                          ToStd(item.name), buffer, ResourceReadSize, length));
        int16_t refusal = IsVersion(item.name) ? TBL_BAD_VERSION : TBL_BAD_RESOURCES;
        if (error == kit::Ok) {
            // The value is the NUL-terminated text after the name.
            size_t valueAt = 8 + item.name.Length() + 1;
            CStringDyn value;
            if (valueAt < length) value = CStringDyn::FromBytes(buffer + valueAt, length - valueAt);
            if (!(item.name == "desc") && !item.value.IsEmpty() &&
                value.Compare(item.value, CompareExact) != CompareEqual) {
                status_ = refusal;
                return false;
            }
            item.value = value;
            read.SetAt(i, item);
            continue;
        }
        switch (error) {
        case kit::ResourceNotFound:
            if (item.required) {
                status_ = refusal;
                return false;
            }
            break;
        case kit::LockBusy:
            status_ = TBL_BAD_RESOURCES;
            return false;
        case kit::NoResources:
        case kit::FileNotOpen:
            status_ = TBL_RESOURCES_DISABLED;
            return false;
        case kit::BadResourceRequest:
        case kit::BadLength:
            status_ = TBL_BAD_RESOURCE_PARAMETERS;
            return false;
        default:
            // A resource that cannot be read cannot be checked: a required one
            // refuses the table rather than letting an unchecked file through.
            if (item.required) {
                status_ = refusal;
                return false;
            }
            break;
        }
    }
    resources_ = read;
    return true;
}

void CTable::CloseFiles(bool superfileToo) {
    if (dataNumber_ >= 0) kit::CloseFile(dataNumber_);
    if (indexNumber_ >= 0) kit::CloseFile(indexNumber_);
    if (superfileToo && superfileNumber_ >= 0) kit::CloseFile(superfileNumber_);
    indexNumber_ = -1;
    dataNumber_ = -1;
    if (superfileToo) superfileNumber_ = -1;
    open_ = false;
    lockDepth_ = 0;
}

bool CTable::Create(const CStringDyn& superfileName, const CStringDyn& dataName,
                    const CStringDyn& indexName, uint8_t compressKeys) {
    if (open_) CloseFiles(superfileNumber_ != -1);
    status_ = 0;
    lockDepth_ = 0;
    open_ = false;
    readOnly_ = false;
    if (superfileName.IsEmpty()) return CreatePair(dataName, indexName, compressKeys, false);

    int16_t number = -1;
    if (!TakeFileNumber(number)) return false;
    if (Kit(kit::CreateSuperfile(number, KitName(superfileName))) != kit::Ok) {
        status_ = CreateStatus(kitError_);
        return false;
    }
    superfileNumber_ = number;
    if (CreatePair(MemberName(superfileName, dataName), MemberName(superfileName, indexName),
                   compressKeys, false))
        return true;
    CloseFiles(true);
    return false;
}

bool CTable::CreateFiles(int16_t, CStringDyn dataName, CStringDyn indexName, uint8_t compressKeys) {
    if (open_) CloseFiles(false);
    status_ = 0;
    lockDepth_ = 0;
    open_ = false;
    readOnly_ = false;
    return CreatePair(dataName, indexName, compressKeys, true);
}

bool CTable::CreatePair(const CStringDyn& dataName, const CStringDyn& indexName,
                        uint8_t compressKeys, bool openBeforeResources) {
    int16_t data = -1;
    if (!TakeFileNumber(data)) return false;
    if (Kit(kit::CreateDataFile(data, KitName(dataName))) != kit::Ok) {
        status_ = CreateStatus(kitError_);
        return false;
    }
    dataNumber_ = data;
    int16_t index = -1;
    if (!TakeFileNumber(index) || Kit(kit::CreateIndexFile(index, KitName(indexName), dataNumber_,
                                                           compressKeys != 0)) != kit::Ok) {
        if (status_ == 0) status_ = CreateStatus(kitError_);
        CloseFiles(false);
        return false;
    }
    indexNumber_ = index;
    open_ = openBeforeResources;

    for (uint32_t i = 0; i < resources_.Count(); ++i)
        if (!StoreResource(resources_.GetAt(i), true)) break;
    if (status_ != 0) {
        CloseFiles(false);
        return false;
    }
    open_ = true;
    return true;
}

// Adds a resource to the data file, or replaces the one stored; on failure
// leaves the status and returns false.
bool CTable::StoreResource(const TTableResource& resource, bool add) {
    kit::Resource item{static_cast<uint32_t>(resource.type), 0, ToStd(resource.name),
                       ToStd(resource.value)};
    // A resource record must fit the buffer it is read back into.
    if (kit::EncodeResource(item).size() > ResourceReadSize) {
        Kit(kit::BadResourceRequest);
        status_ = TBL_BAD_RESOURCE_PARAMETERS;
        return false;
    }
    int error = add ? kit::AddResource(dataNumber_, item) : kit::UpdateResource(dataNumber_, item);
    if (Kit(error) != kit::Ok) {
        status_ = ResourceWriteStatus(kitError_);
        return false;
    }
    return true;
}

bool CTable::WriteResource(TTableResource resource) {
    if (resource.name.IsEmpty()) return true;
    if (!StoreResource(resource, false)) return false;
    // The table's list shows what the file now holds.
    for (uint32_t i = 0; i < resources_.Count(); ++i) {
        TTableResource stored = resources_.GetAt(i);
        if (stored.type == resource.type && stored.name == resource.name) {
            stored.value = resource.value;
            resources_.SetAt(i, stored);
        }
    }
    return true;
}

bool CTable::Lock() {
    if (lockDepth_ > 0) {
        ++lockDepth_;
        return true;
    }
    if (Kit(kit::LockFile(dataNumber_)) == kit::Ok) {
        ++lockDepth_;
        return true;
    }
    // Whatever kept the lock from being taken, the caller must not go on as
    // though it held it.
    if (status_ == 0) status_ = LockStatus(kitError_, TBL_DATA_ALREADY_LOCKED);
    return false;
}

void CTable::Unlock() {
    if (lockDepth_ == 1) {
        if (Kit(kit::UnlockFile(dataNumber_)) == kit::Ok) {
            lockDepth_ = 0;
        } else if (status_ == 0) {
            status_ = LockStatus(kitError_, TBL_DATA_WASNT_LOCKED);
        }
    } else if (lockDepth_ > 1) {
        --lockDepth_;
    } else if (status_ == 0) {
        status_ = TBL_DATA_WASNT_LOCKED;
    }
}

void CTable::ReadCurrent() {
    status_ = 0;
    if (record_ == nullptr) {
        status_ = TBL_BAD_READ_PARAMETERS;
        return;
    }
    record_->Clear();
    record_->SetKeyText(currentKey_);

    uint32_t length = 0;
    status_ = StatusOf(Kit(kit::RecordLength(dataNumber_, position_, length)),
                       {{kit::BadPosition, TBL_BAD_READ_PARAMETERS},
                        {kit::FileNotOpen, TBL_BAD_READ_PARAMETERS},
                        {kit::NoRecord, TBL_RECORD_NOT_FOUND},
                        {kit::ReadFailed, TBL_READ_ERROR},
                        {kit::CorruptFile, TBL_CORRUPT_FILE}});
    if (status_ != 0) return;
    if (length > CTableRecord::MaxLength) {
        status_ = TBL_BAD_READ_FILE;
        return;
    }
    char* buffer = record_->Buffer(length + 2);
    if (buffer == nullptr) {
        status_ = record_->TakeStatus();
        return;
    }
    uint32_t got = 0;
    status_ = StatusOf(Kit(kit::ReadRecord(dataNumber_, position_, buffer, length + 1, got)),
                       {{kit::BadPosition, TBL_BAD_READ_PARAMETERS},
                        {kit::BadLength, TBL_BAD_READ_PARAMETERS},
                        {kit::ReadFailed, TBL_READ_ERROR},
                        {kit::FileNotOpen, TBL_BAD_READ_FILE},
                        {kit::NoRecord, TBL_BAD_READ_FILE},
                        {kit::CorruptFile, TBL_BAD_READ_FILE}});
    if (status_ != 0) return;
    // Decoders may rely on a NUL after the bytes.
    buffer[got] = '\0';
    buffer[got + 1] = '\0';
    record_->SetReadLength(got);
    record_->AfterRead();
    // A record object that finds its bytes damaged refuses them.
    if (record_->Status() != 0) {
        status_ = record_->TakeStatus();
        return;
    }
    currentKey_ = Trimmed(record_->KeyText());
}

void CTable::ReadCurrentLocked() {
    ReadCurrent();
    if (status_ != 0) return;
    if (Kit(kit::LockRecord(dataNumber_, position_)) != kit::Ok)
        status_ = LockStatus(kitError_, TBL_DATA_ALREADY_LOCKED);
}

void CTable::ReleaseRecord() {
    status_ = 0;
    if (position_ == 0) {
        status_ = TBL_DATA_WASNT_LOCKED;
        return;
    }
    // Only this record's lock: other records of the file may be locked for
    // other work of this process (the editor holds one per headword).
    if (Kit(kit::UnlockRecord(dataNumber_, position_)) != kit::Ok)
        status_ = LockStatus(kitError_, TBL_DATA_WASNT_LOCKED);
}

void CTable::Write() {
    status_ = 0;
    if (record_ == nullptr) {
        status_ = TBL_BAD_WRITE_PARAMETERS;
        return;
    }
    if (!Lock()) return;
    if (RefuseReadOnly()) return;
    // Replacing is one step: when any part fails, the old record stays.
    if (Kit(kit::BeginAtomic(dataNumber_)) != kit::Ok) {
        status_ = LockStatus(kitError_, TBL_DATA_ALREADY_LOCKED);
        Unlock();
        return;
    }
    uint32_t savedPosition = position_;
    CStringDyn savedKey = currentKey_;
    char savedBuffer[KeyLength + 1];
    std::memcpy(savedBuffer, keyBuffer_, sizeof savedBuffer);

    CStringDyn key = record_->KeyText();
    if (key.Length() > KeyLength) {
        // A longer key would be cut into the key of another record.
        status_ = TBL_BAD_ADDKEY_PARAMETERS;
    } else {
        SetKey(key);
        std::string found;
        uint32_t old = 0;
        Kit(kit::SearchKey(indexNumber_, kit::Search::Equal, KeyBytes(), found, old));
        if (kitError_ != kit::Ok) {
            status_ = kitError_ == kit::ReadFailed ? TBL_READ_ERROR : Beyond(kitError_);
        } else if (old != 0) {
            position_ = old;
            Delete();
        }
    }

    if (status_ == 0) {
        record_->BeforeWrite();
        if (record_->Status() != 0) status_ = record_->TakeStatus();
    }
    uint32_t written = 0;
    if (status_ == 0) {
        uint16_t length = record_->Length();
        const char* data = record_->Data();
        status_ = StatusOf(Kit(kit::AddRecord(dataNumber_, data, length, written)),
                           {{kit::BadLength, TBL_BAD_WRITE_PARAMETERS},
                            {kit::BadPosition, TBL_BAD_WRITE_PARAMETERS},
                            {kit::FileNotOpen, TBL_BAD_WRITE_PARAMETERS},
                            {kit::ReadFailed, TBL_WRITE_ERROR},
                            {kit::WriteFailed, TBL_WRITE_ERROR}},
                           TBL_CORRUPT_FILE);
    }
    if (status_ == 0) {
        position_ = written;
        SetKey(record_->KeyText());
        status_ = StatusOf(Kit(kit::AddKey(indexNumber_, KeyBytes(), written)),
                           {{kit::KeyExists, TBL_KEY_ALREADY_EXISTS},
                            {kit::BadKey, TBL_BAD_ADDKEY_PARAMETERS},
                            {kit::IndexFull, TBL_INDEX_FULL},
                            {kit::WriteFailed, TBL_WRITE_ERROR}});
        kit::UnlockRecord(dataNumber_, written);
    }

    bool keep = status_ == 0;
    if (Kit(kit::EndAtomic(dataNumber_, keep)) != kit::Ok && keep) status_ = TBL_WRITE_ERROR;
    if (status_ == 0) {
        currentKey_ = Trimmed(record_->KeyText());
    } else {
        position_ = savedPosition;
        currentKey_ = savedKey;
        std::memcpy(keyBuffer_, savedBuffer, sizeof savedBuffer);
    }
    Unlock();
}

void CTable::Delete() {
    status_ = 0;
    if (!Lock()) return;
    if (RefuseReadOnly()) return;
    CStringDyn key = record_ != nullptr ? record_->KeyText() : CStringDyn();
    if (key.Length() > KeyLength) {
        status_ = TBL_BAD_DELETE_PARAMETERS;
        Unlock();
        return;
    }
    SetKey(key);
    if (Kit(kit::LockRecord(dataNumber_, position_)) != kit::Ok) {
        status_ = kitError_ == kit::BadPosition ? TBL_BAD_DELETE_PARAMETERS
                                                : LockStatus(kitError_, TBL_DATA_ALREADY_LOCKED);
        Unlock();
        return;
    }
    // The record and its key go together or not at all.
    if (Kit(kit::BeginAtomic(dataNumber_)) != kit::Ok) {
        status_ = LockStatus(kitError_, TBL_DATA_ALREADY_LOCKED);
        Unlock();
        return;
    }
    status_ = StatusOf(Kit(kit::DeleteRecord(dataNumber_, position_)),
                       {{kit::NoRecord, TBL_RECORD_ALREADY_DELETED},
                        {kit::FileNotOpen, TBL_BAD_DELETE_PARAMETERS},
                        {kit::BadPosition, TBL_BAD_DELETE_PARAMETERS},
                        {kit::WriteFailed, TBL_WRITE_ERROR}});
    if (status_ == 0) {
        status_ = StatusOf(Kit(kit::DeleteKey(indexNumber_, KeyBytes(), position_)),
                           {{kit::KeyNotInIndex, TBL_KEY_TO_DELETE_NOT_FOUND},
                            {kit::BadKey, TBL_BAD_DELETE_PARAMETERS},
                            {kit::FileNotOpen, TBL_BAD_DELETE_PARAMETERS},
                            {kit::WriteFailed, TBL_WRITE_ERROR}});
    }
    bool keep = status_ == 0;
    if (Kit(kit::EndAtomic(dataNumber_, keep)) != kit::Ok && keep) status_ = TBL_WRITE_ERROR;
    Unlock();
}

// A table opened read-only is never changed: the write fails as a whole,
// before any record is locked or removed.
bool CTable::RefuseReadOnly() {
    if (!readOnly_) return false;
    status_ = TBL_WRITE_ERROR;
    Unlock();
    return true;
}

void CTable::SetKey(const CStringDyn& text) {
    std::memset(keyBuffer_, ' ', KeyLength);
    size_t n = std::min<size_t>(text.Length(), KeyLength);
    std::memcpy(keyBuffer_, text.Data(), n);
    keyBuffer_[KeyLength] = '\0';
}

std::string CTable::KeyBytes() const {
    return std::string(keyBuffer_, KeyLength);
}

CStringDyn CTable::KeyBuffer() const {
    return CStringDyn::FromBytes(keyBuffer_, KeyLength);
}

// A search that found no key: a read failure of the store, else the
// operation's own code.
int16_t CTable::NotFoundStatus(int16_t noKey) const {
    return kitError_ == kit::ReadFailed ? TBL_READ_ERROR : noKey;
}

bool CTable::SearchFromKeyBuffer(int search, bool useKeyBuffer) {
    std::string found;
    uint32_t position = 0;
    Kit(kit::SearchKey(indexNumber_, static_cast<kit::Search>(search),
                       useKeyBuffer ? KeyBytes() : std::string(), found, position));
    if (kitError_ != kit::Ok || position == 0 || found.size() != KeyLength) return false;
    position_ = position;
    std::memcpy(keyBuffer_, found.data(), KeyLength);
    currentKey_ = Trimmed(KeyBuffer());
    return true;
}

void CTable::Seek(const CStringDyn& text) {
    status_ = 0;
    if (!open_) {
        status_ = TBL_ENDOFTABLE;
        return;
    }
    uint32_t savedPosition = position_;
    char savedBuffer[KeyLength + 1];
    std::memcpy(savedBuffer, keyBuffer_, sizeof savedBuffer);
    // A longer text positions by its first 40 characters, which keeps the
    // order: no stored key lies between the two.
    SetKey(text);
    if (SearchFromKeyBuffer(static_cast<int>(kit::Search::AtOrBelow), true) ||
        SearchFromKeyBuffer(static_cast<int>(kit::Search::AtOrAbove), true))
        return;
    position_ = savedPosition;
    std::memcpy(keyBuffer_, savedBuffer, sizeof savedBuffer);
    status_ = NotFoundStatus(TBL_ENDOFTABLE);
}

void CTable::Find(const CStringDyn& text) {
    status_ = 0;
    if (!open_) {
        status_ = TBL_RECNOTFOUND;
        return;
    }
    SetKey(text);
    // No stored key is longer than 40 characters, so a longer text is not
    // there, even when its first 40 characters are another record's key.
    if (text.Length() <= KeyLength) {
        std::string found;
        uint32_t position = 0;
        Kit(kit::SearchKey(indexNumber_, kit::Search::Equal, KeyBytes(), found, position));
        if (kitError_ == kit::Ok && position != 0) {
            position_ = position;
            currentKey_ = Trimmed(text);
            return;
        }
    }
    position_ = 0;
    status_ = NotFoundStatus(TBL_RECNOTFOUND);
}

// A step from the current key keeps the position when there is no key that
// way; a jump to either end forgets it when the table is empty.
void CTable::Step(int search, int16_t noKey) {
    status_ = 0;
    if (!SearchFromKeyBuffer(search, true)) status_ = NotFoundStatus(noKey);
}

void CTable::JumpToEnd(int search) {
    status_ = 0;
    if (!SearchFromKeyBuffer(search, false)) {
        position_ = 0;
        status_ = NotFoundStatus(TBL_RECNOTFOUND);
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
    if (Kit(kit::KeyCount(indexNumber_, count)) != kit::Ok) return 0;
    return count;
}

CStringDyn CTable::KeyNearPosition(int32_t n) {
    status_ = 0;
    uint32_t count = KeyCount();
    if (count == 0) {
        status_ = TBL_RECNOTFOUND;
        return CStringDyn();
    }
    int64_t percent = static_cast<int64_t>(n) * 100 / static_cast<int64_t>(count);
    std::string found;
    uint32_t position = 0;
    if (percent < 0 || percent > 100 ||
        Kit(kit::KeyAtPercent(indexNumber_, static_cast<int>(percent), found, position)) !=
            kit::Ok ||
        position == 0) {
        status_ = TBL_RECNOTFOUND;
        return CStringDyn();
    }
    return CStringDyn::FromBytes(found.data(), found.size());
}
