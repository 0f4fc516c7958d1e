#include "storage/RulesFile.h"

#include <ctime>
#include <filesystem>
#include <new>
#include <unistd.h>
#include <utility>

#include "core/AllocFault.h"
#include "core/FileSystem.h"
#include "core/Status.h"
#include "storage/CompileRule.h"
#include "storage/TableError.h"

const CTableResourceArray& RulesFileResources() {
    // Each thread its own: the names are counted references to text.
    static thread_local const CTableResourceArray resources = [] {
        CTableResourceArray list;
        list.Add(TTableResource(RulesVersionResource, "version", RulesFileVersion, 0));
        list.Add(TTableResource(RulesModifiableResource, "modifiable", CStringDyn(), 0));
        return list;
    }();
    return resources;
}

namespace {

struct TMemberNames {
    const char* data;
    const char* index;
};
constexpr TMemberNames kSetNames{".RSD", ".RSI"};
constexpr TMemberNames kCodeNames{".RBD", ".RBI"};
constexpr TMemberNames kListNames{".RKD", ".RKI"};

} // namespace

// --- opening and creation ----------------------------------------------------

CRulesFile::CRulesFile(const CStringDyn& baseName, int32_t sourceLanguage, int32_t targetLanguage)
    : CRuleStore(sourceLanguage, targetLanguage) {
    Open(baseName);
}

CRulesFile::~CRulesFile() {
    CloseTables();
}

void CRulesFile::CloseTables() {
    // The group table closes the superfile the others share: it goes last.
    m_lists.reset();
    m_sets.reset();
    m_code.reset();
    m_groups.reset();
}

namespace {

// A table object; null when there is no memory for it.
template <typename... Args> std::unique_ptr<CTable> MakeTable(Args&&... args) {
    return std::unique_ptr<CTable>(new (qzfault::kMayFail) CTable(std::forward<Args>(args)...));
}

} // namespace

void CRulesFile::OpenGroupTable(CTable::Access access) {
    m_groups = MakeTable(m_path + ".RUL", m_path + ".RGD", m_path + ".RGI", &m_groupRecord,
                        RulesFileResources(), access);
    SetError(m_groups ? m_groups->TakeStatus() : TBL_RECNOTFOUND);
}

void CRulesFile::Open(const CStringDyn& baseName) {
    m_path = baseName;
    MakeFilePath(kDirBase, m_path);
    CStringDyn basePath = m_path;
    OpenGroupTable(CTable::Access::ReadOnly);
    if (GetError() == TBL_FILE_NOT_FOUND) {
        SetError(0);
        m_path = baseName;
        MakeFilePath(kDirShared, m_path);
        OpenGroupTable(CTable::Access::ReadOnly);
    }
    if (GetError() == TBL_FILE_NOT_FOUND) {
        // In neither folder: the tables wait, closed, for the first group,
        // which creates the file in the base folder.
        SetError(0);
        m_path = basePath;
        m_writable = true;
        auto closed = [this](const TMemberNames& names, CTableRecord* record) {
            auto table = MakeTable(m_path + ".RUL", m_path + names.data, m_path + names.index, record,
                                   EmptyTableResources());
            if (table)
                table->SetStatus(0);
            else
                SetError(TBL_RECNOTFOUND);
            return table;
        };
        m_sets = closed(kSetNames, &m_setRecord);
        m_code = closed(kCodeNames, &m_codeRecord);
        m_lists = closed(kListNames, &m_listRecord);
        return;
    }
    if (GetError() != 0) return;

    m_changeCount = 0;
    OpenTables(CTable::Access::ReadOnly);
}

void CRulesFile::OpenTables(CTable::Access access) {
    if (!m_groups) OpenGroupTable(access);
    if (GetError() != 0) return;
    // A group table found outside a superfile has no companions.
    if (m_groups->SuperfileNumber() < 0) return;
    CStringDyn prefix = m_path + ".RUL!" + m_path.FileName();
    auto member = [&](const TMemberNames& names, CTableRecord* record) {
        auto table = MakeTable(m_groups->SuperfileNumber(), prefix + names.data,
                               prefix + names.index, record, EmptyTableResources(), access);
        // The group table closes the superfile they share.
        if (table) table->SetSuperfileNumber(-1);
        return table;
    };
    m_sets = member(kSetNames, &m_setRecord);
    m_code = member(kCodeNames, &m_codeRecord);
    m_lists = member(kListNames, &m_listRecord);
    for (CTable* table : {m_sets.get(), m_code.get(), m_lists.get()}) {
        if (table == nullptr) {
            SetError(TBL_RECNOTFOUND);
            break;
        }
        if (table->Status() != 0) {
            SetError(table->TakeStatus());
            break;
        }
    }
}

bool CRulesFile::ForWriting() {
    if (m_writable) return true;
    // Open again, shared: a file that cannot be written opens read-only
    // again and serves reading as before.
    CloseTables();
    SetError(0);
    OpenTables(CTable::Access::Shared);
    if (HasError() || !IsOpen()) {
        if (!HasError()) SetError(TBL_CANT_OPEN);
        return false;
    }
    for (CTable* table : {m_groups.get(), m_sets.get(), m_code.get(), m_lists.get()}) {
        if (table->IsReadOnly()) {
            SetError(RulesFileReadOnly);
            return false;
        }
    }
    m_writable = true;
    return true;
}

void CRulesFile::Create() {
    if (!m_groups || !m_sets || !m_code || !m_lists) {
        SetError(TBL_RECNOTFOUND);
        return;
    }
    if (!m_groups->Create(m_path + ".RUL", m_path + ".RGD", m_path + ".RGI", 0)) {
        const int16_t status = m_groups->TakeStatus();
        // A folder nobody may write to is said as such.
        const std::filesystem::path folder = std::filesystem::path(DiskName(m_path)).parent_path();
        SetError(access(folder.c_str(), W_OK) != 0 ? RulesFileReadOnly : status);
        return;
    }
    CStringDyn prefix = m_path + ".RUL!" + m_path.FileName();
    struct Member {
        CTable* table;
        TMemberNames names;
    } members[] = {{m_sets.get(), kSetNames}, {m_code.get(), kCodeNames}, {m_lists.get(), kListNames}};
    for (const Member& m : members) {
        if (!m.table->CreateFiles(m_groups->SuperfileNumber(), prefix + m.names.data,
                                  prefix + m.names.index, 0)) {
            SetError(m.table->TakeStatus());
            return;
        }
    }
}

bool CRulesFile::IsOpen() {
    return m_groups && m_sets && m_code && m_lists && m_groups->IsOpen() && m_sets->IsOpen() &&
           m_code->IsOpen() && m_lists->IsOpen();
}

bool CRulesFile::IsModifiable() {
    if (!m_groups) return true;
    return !(m_groups->ResourceValue(RulesModifiableResource) == "0");
}

// --- the lock and the error ---------------------------------------------------

// Holds the lock of one table for one operation. Taking it clears the
// file's error; letting it go hands the table's last status to the file,
// unless an earlier error stands. A closed table (the file does not exist
// yet) is not locked: it answers for itself, and its searches find nothing.
class CRulesFile::CTableLock {
public:
    CTableLock(CRulesFile& file, CTable* table) : m_file(file), m_table(table) {
        file.SetError(0);
        if (table == nullptr) {
            // A rules file without this table: nothing there to find.
            file.SetError(TBL_RECNOTFOUND);
            return;
        }
        if (table->IsOpen() && !table->Lock()) {
            file.Keep(table);
            return;
        }
        m_held = true;
    }
    ~CTableLock() {
        if (!m_held) return;
        if (m_table->IsOpen()) m_table->Unlock();
        m_file.Keep(m_table);
    }
    CTableLock(const CTableLock&) = delete;
    CTableLock& operator=(const CTableLock&) = delete;

    explicit operator bool() const { return m_held; }

private:
    CRulesFile& m_file;
    CTable* m_table;
    bool m_held = false;
};

void CRulesFile::Keep(int32_t code) {
    if (!HasError() && code != 0) SetError(static_cast<int16_t>(code));
}

// The end of a table or a name that is not there ends a scan without an
// error.
void CRulesFile::Absorb() {
    if (GetError() == TBL_ENDOFTABLE || GetError() == TBL_RECNOTFOUND) SetError(0);
}

// Finds a name and keeps the table's status; true when the key found is
// the name exactly.
bool CRulesFile::FindName(CTable* table, const CStringDyn& name) {
    table->Find(name);
    bool found = table->Status() == 0 && table->CurrentKey() == name;
    Keep(table);
    return found;
}

// Finds a name and reads its record, inside a lock; false when the name
// is not there or the record cannot be read (the error or the table's
// status says why).
bool CRulesFile::ReadNamed(CTable* table, const CStringDyn& name) {
    if (!FindName(table, name)) return false;
    table->ReadCurrent();
    return table->Status() == 0;
}

// Names are keys: a longer one would be cut into the key of another record.
bool CRulesFile::NameFits(const CStringDyn& name) {
    if (name.Length() <= CTable::kKeyLength) return true;
    SetError(TBL_BAD_ADDKEY_PARAMETERS);
    return false;
}

// Every write and deletion counts as a change; a table of a file that does
// not exist yet holds nothing to change.
void CRulesFile::Change(CTable* table, void (CTable::*step)()) {
    ++m_changeCount;
    if (!table->IsOpen())
        table->SetStatus(TBL_RECNOTFOUND);
    else
        (table->*step)();
}

// Locks the record of a name for editing, inside a lock of its table.
void CRulesFile::LockRecordOf(CTable* table, const CStringDyn& name) {
    table->Find(name);
    if (table->Status() == 0) table->ReadCurrentLocked();
    Keep(table);
}

CStringDyn CRulesFile::FirstKey(CTable* table) {
    CStringDyn answer;
    if (CTableLock lock(*this, table); lock) {
        table->Seek(" ");
        Keep(table);
        if (!HasError()) answer = table->CurrentKey();
    }
    Absorb();
    return HasError() ? CStringDyn() : answer;
}

CStringDyn CRulesFile::NextKey(CTable* table, const CStringDyn& key) {
    CStringDyn answer;
    if (CTableLock lock(*this, table); lock) {
        table->Seek(key);
        Keep(table);
        if (!HasError() && table->CurrentKey().Compare(key) != CompareLast) {
            table->Next();
            Keep(table);
        }
        if (!HasError()) answer = table->CurrentKey();
    }
    Absorb();
    return HasError() ? CStringDyn() : answer;
}

// --- groups ------------------------------------------------------------------

int32_t CRulesFile::AddRuleGroup(CStringDyn group, CStringDyn text) {
    SetError(0);
    if (!NameFits(group)) return GetError();
    if (!ForWriting()) return GetError();
    if (!m_groups || !m_groups->IsOpen()) {
        Create();
        if (HasError()) return GetError();
    }
    if (CTableLock lock(*this, m_groups.get()); lock) {
        m_groupRecord.key = group;
        m_groupRecord.text = text;
        Write(m_groups.get());
        Keep(m_groups.get());
    }
    return GetError();
}

int32_t CRulesFile::DeleteRuleGroup(CStringDyn group) {
    SetError(0);
    if (!ForWriting()) return GetError();
    CStringDyn previous;
    for (;;) {
        CStringDyn name = FirstRuleSet(group);
        if (HasError()) return GetError();
        if (name.IsEmpty()) break;
        if (name == previous) return SetError(TBL_CANT_DELETE);
        int16_t r = DeleteRuleSet(name);
        if (r != 0) return r;
        previous = name;
    }
    return DeleteKey(m_groups.get(), m_groupRecord, group);
}

CStringDyn CRulesFile::FirstRuleGroup() {
    return FirstKey(m_groups.get());
}

CStringDyn CRulesFile::NextRuleGroup(CStringDyn group) {
    return NextKey(m_groups.get(), group);
}

CStringDyn CRulesFile::RuleGroupText(CStringDyn group) {
    CStringDyn answer;
    if (CTableLock lock(*this, m_groups.get()); lock) {
        m_groups->Find(group);
        if (m_groups->Status() == 0) m_groups->ReadCurrent();
        if (m_groups->Status() == 0) answer = m_groupRecord.text;
    }
    return HasError() ? CStringDyn() : answer;
}

bool CRulesFile::HasKey(CTable* table, const CStringDyn& name) {
    if (CTableLock lock(*this, table); lock) {
        table->Find(name);
        Keep(table);
    }
    if (GetError() == TBL_RECNOTFOUND) {
        SetError(0);
        return false;
    }
    return !HasError();
}

// Deletes the record of a name; 3 when there is none.
int32_t CRulesFile::DeleteKey(CTable* table, CRuleRecordBase& record, const CStringDyn& name) {
    if (CTableLock lock(*this, table); lock) {
        table->Find(name);
        if (table->Status() == 0) {
            record.key = name;
            Delete(table);
        }
    }
    return GetError();
}

bool CRulesFile::HasRuleGroup(CStringDyn group) {
    return HasKey(m_groups.get(), group);
}

// --- rule sets ---------------------------------------------------------------

bool CRulesFile::HasRuleSet(CStringDyn name) {
    return HasKey(m_sets.get(), name);
}

CStringDyn CRulesFile::RuleSetField(const CStringDyn& name, bool source) {
    CStringDyn answer;
    if (CTableLock lock(*this, m_sets.get()); lock) {
        if (ReadNamed(m_sets.get(), name))
            answer = source ? m_setRecord.source : m_setRecord.group;
    }
    return HasError() ? CStringDyn() : answer;
}

CStringDyn CRulesFile::RuleSetSource(CStringDyn name) {
    return RuleSetField(name, true);
}

CStringDyn CRulesFile::RuleSetGroup(CStringDyn name) {
    return RuleSetField(name, false);
}

// Writes the rule set record and removes the code compiled from the old
// source in one step: when either fails, the file keeps the old source and
// its code. With `lockAfter` the rule set is locked for editing too, as part
// of the step. Inside a lock of the rule set table.
void CRulesFile::WriteRuleSet(const CStringDyn& name, bool lockAfter) {
    CTable* sets = m_sets.get();
    // A table of a file that does not exist yet refuses the write itself.
    const bool open = sets->IsOpen();
    if (open && !sets->BeginStep()) {
        Keep(sets);
        return;
    }
    Write(sets);
    Keep(sets);
    if (!HasError()) {
        DeleteCode(name);
        if (GetError() == TBL_RECNOTFOUND) SetError(0);
    }
    bool locked = false;
    if (lockAfter && !HasError()) {
        LockRecordOf(sets, name);
        locked = !HasError();
    }
    if (!open) return;
    sets->EndStep(!HasError());
    Keep(sets);
    // An undone step takes the lock of the record it wrote with it.
    if (locked && HasError()) sets->ReleaseRecord();
}

int32_t CRulesFile::ReplaceSource(const CStringDyn& name, const CStringDyn& source,
                                  const int16_t* kind) {
    SetError(0);
    if (!ForWriting()) return GetError();
    bool done = false;
    if (CTableLock lock(*this, m_sets.get()); lock) {
        if (FindName(m_sets.get(), name)) {
            m_sets->ReadCurrent();
            Keep(m_sets.get());
            if (!HasError()) {
                m_setRecord.source = source;
                if (kind != nullptr) m_setRecord.kind = *kind;
                // The editor keeps the rule set it changed.
                WriteRuleSet(name, true);
                done = !HasError();
            }
        }
    }
    if (HasError()) return GetError();
    return done ? 0 : -1;
}

int32_t CRulesFile::SetRuleSetSource(CStringDyn name, CStringDyn source) {
    return ReplaceSource(name, source, nullptr);
}

int32_t CRulesFile::UpdateRuleSet(CStringDyn, CStringDyn name, CStringDyn source, int16_t kind) {
    return ReplaceSource(name, source, &kind);
}

int32_t CRulesFile::RecordLockStep(const CStringDyn& name, bool lock) {
    // Only a file open for writing holds record locks: a file open for
    // reading has none to let go.
    if (lock || m_writable) {
        SetError(0);
        if (!ForWriting()) return GetError();
    }
    if (CTableLock tableLock(*this, m_sets.get()); tableLock) {
        if (lock) {
            LockRecordOf(m_sets.get(), name);
        } else {
            m_sets->Find(name);
            if (m_sets->Status() == 0) m_sets->ReleaseRecord();
        }
    }
    return GetError();
}

int32_t CRulesFile::UnlockRuleSet(CStringDyn name) {
    return RecordLockStep(name, false);
}

int32_t CRulesFile::LockRuleSet(CStringDyn name) {
    return RecordLockStep(name, true);
}

// Visits the rule sets in key order from the table's position (the first
// key, or the key after the current one) and stops at the first of the
// group, at the end of the table or at an error.
CStringDyn CRulesFile::ScanRuleSets(const CStringDyn& group, bool fromCurrent) {
    CStringDyn answer;
    if (fromCurrent)
        m_sets->Next();
    else
        m_sets->Seek(" ");
    while (m_sets->Status() == 0) {
        m_sets->ReadCurrent();
        if (m_sets->Status() != 0) break;
        if (m_setRecord.group == group) {
            answer = m_sets->CurrentKey();
            break;
        }
        m_sets->Next();
    }
    Keep(m_sets.get());
    return answer;
}

CStringDyn CRulesFile::FirstRuleSet(CStringDyn group) {
    m_setRecord.Clear();
    CStringDyn answer;
    if (CTableLock lock(*this, m_sets.get()); lock) answer = ScanRuleSets(group, false);
    Absorb();
    return HasError() ? CStringDyn() : answer;
}

CStringDyn CRulesFile::NextRuleSet(CStringDyn group, CStringDyn name) {
    CStringDyn answer;
    if (CTableLock lock(*this, m_sets.get()); lock) {
        m_sets->Find(name);
        Keep(m_sets.get());
        // Only a rule set that exists has a next one.
        if (!HasError()) answer = ScanRuleSets(group, true);
    }
    Absorb();
    return HasError() ? CStringDyn() : answer;
}

int32_t CRulesFile::AddSet(const CStringDyn& group, const CStringDyn& name,
                           const CStringDyn& source, int16_t kind, bool lock) {
    SetError(0);
    if (!NameFits(name) || !NameFits(group)) return GetError();
    if (!ForWriting()) return GetError();
    if (CTableLock tableLock(*this, m_sets.get()); tableLock) {
        m_setRecord.key = name;
        m_setRecord.source = source;
        m_setRecord.group = group;
        m_setRecord.kind = kind;
        // A rule set added again replaces the old one, whose code belongs
        // to the old source.
        WriteRuleSet(name, lock);
    }
    return GetError();
}

int32_t CRulesFile::AddRuleSet(CStringDyn group, CStringDyn name, CStringDyn source, int16_t kind) {
    return AddSet(group, name, source, kind, false);
}

int32_t CRulesFile::AddRuleSetLocked(CStringDyn group, CStringDyn name, CStringDyn source,
                                     int16_t kind) {
    return AddSet(group, name, source, kind, true);
}

int16_t CRulesFile::DeleteRuleSet(CStringDyn name) {
    SetError(0);
    if (!ForWriting()) return GetError();
    RemoveFromAllKeyLists(name);
    if (HasError()) return GetError();
    int32_t r = DeleteCode(name);
    if (r != 0 && r != TBL_RECNOTFOUND) return SetError(static_cast<int16_t>(r));
    return static_cast<int16_t>(DeleteKey(m_sets.get(), m_setRecord, name));
}

int32_t CRulesFile::RuleSetKind(CStringDyn name) {
    int32_t answer = -1;
    if (CTableLock lock(*this, m_sets.get()); lock) {
        if (ReadNamed(m_sets.get(), name)) answer = static_cast<uint16_t>(m_setRecord.kind);
    }
    return HasError() ? -1 : answer;
}

int32_t CRulesFile::SetRuleSetKind(CStringDyn name, int16_t kind) {
    SetError(0);
    if (!ForWriting()) return GetError();
    bool done = false;
    if (CTableLock lock(*this, m_sets.get()); lock) {
        if (FindName(m_sets.get(), name)) {
            m_sets->ReadCurrent();
            m_setRecord.kind = kind;
            if (m_sets->Status() == 0) {
                Write(m_sets.get());
                done = m_sets->Status() == 0;
            }
        }
    }
    if (HasError()) return GetError();
    return done ? 0 : -1;
}

// --- compilation and code ----------------------------------------------------

int32_t CRulesFile::Compile(const CStringDyn& name, const CStringDyn* source, bool debug) {
    SetError(0);
    if (!ForWriting()) return GetError();
    CStringDyn text;
    CStringDyn group;
    int16_t kind = 0;
    bool found = false;
    // The kind and group come from the named rule set, whatever was read
    // before.
    if (CTableLock lock(*this, m_sets.get()); lock) {
        if (ReadNamed(m_sets.get(), name)) {
            found = true;
            text = m_setRecord.source;
            group = m_setRecord.group;
            kind = m_setRecord.kind;
        }
    }
    if (!found) Keep(TBL_RECNOTFOUND);
    if (HasError()) return GetError();
    if (source != nullptr) text = *source;

    CBlockDyn code = CompileRule(text, kind, debug ? 1 : 0, m_message, m_position);
    if (!m_message.IsEmpty()) return -1;
    if (StoreCode(name, code, group, kind, debug ? RuleCodeDebug : RuleCodePlain)) return 0;
    return GetError();
}

bool CRulesFile::StoreCode(const CStringDyn& name, const CBlockDyn& code, const CStringDyn& group,
                           int16_t kind, uint16_t state) {
    if (CTableLock lock(*this, m_code.get()); lock) {
        m_codeRecord.key = name;
        m_codeRecord.code = code;
        m_codeRecord.group = group;
        m_codeRecord.kind = kind;
        m_codeRecord.state = state;
        Write(m_code.get());
        Keep(m_code.get());
    }
    return !HasError();
}

int32_t CRulesFile::CompileRuleSet(CStringDyn name, uint8_t debug) {
    return Compile(name, nullptr, debug != 0);
}

int32_t CRulesFile::CompileSource(CStringDyn name, CStringDyn source, int32_t debug) {
    return Compile(name, &source, debug != 0);
}

uint16_t CRulesFile::CodeState(CStringDyn name) {
    uint16_t answer = RuleCodeUnknown;
    {
        CTableLock lock(*this, m_code.get());
        if (!lock) return RuleCodeUnknown;
        if (ReadNamed(m_code.get(), name)) answer = m_codeRecord.state;
    }
    if (GetError() == TBL_RECNOTFOUND) {
        SetError(0);
        return RuleCodeNone;
    }
    return HasError() ? RuleCodeUnknown : answer;
}

int32_t CRulesFile::DeleteCode(CStringDyn name) {
    SetError(0);
    if (!ForWriting()) return GetError();
    return DeleteKey(m_code.get(), m_codeRecord, name);
}

bool CRulesFile::AllCompiled() {
    bool all = true;
    if (CTableLock lock(*this, m_sets.get()); lock) {
        m_sets->Seek(" ");
        while (m_sets->Status() == 0) {
            m_sets->ReadCurrent();
            if (m_sets->Status() != 0) break;
            uint16_t state = CodeState(m_sets->CurrentKey());
            if (state == RuleCodeNone || state == RuleCodeUnknown) {
                all = false;
                break;
            }
            m_sets->Next();
        }
        Keep(m_sets.get());
    }
    Absorb();
    return all && !HasError();
}

CBlockDyn CRulesFile::RuleSetCode(CStringDyn name) {
    CBlockDyn answer;
    if (CTableLock lock(*this, m_code.get()); lock) {
        if (ReadNamed(m_code.get(), name)) answer = m_codeRecord.code;
    }
    return HasError() ? CBlockDyn() : answer;
}

// --- key lists ---------------------------------------------------------------

CStringDyn CRulesFile::FirstKeyList() {
    return FirstKey(m_lists.get());
}

CStringDyn CRulesFile::NextKeyList(CStringDyn keyList) {
    return NextKey(m_lists.get(), keyList);
}

// Visits the key lists in key order, from the first or from the one after
// `after`, and answers the first with an item that passes the test.
CStringDyn CRulesFile::ScanKeyLists(const CStringDyn* after, ItemTest test,
                                    const CStringDyn& value) {
    CStringDyn answer;
    CTable* table = m_lists.get();
    if (CTableLock lock(*this, table); lock) {
        table->Seek(after != nullptr ? *after : CStringDyn(" "));
        Keep(table);
        if (after != nullptr && !HasError() && table->CurrentKey().Compare(*after) != CompareLast) {
            table->Next();
            Keep(table);
        }
        while (!HasError() && answer.IsEmpty()) {
            table->ReadCurrent();
            Keep(table);
            if (HasError()) break;
            CNumberedStringArray items = m_listRecord.items;
            CStringDyn key = table->CurrentKey();
            for (uint32_t i = 0; i < items.Count() && answer.IsEmpty(); ++i) {
                if (test == ItemTest::Text) {
                    if (items.At(i).text == value) answer = key;
                } else {
                    CStringDyn group = RuleSetGroup(items.At(i).text);
                    // An item whose rule set cannot be read is in no group.
                    if (TakeError() == 0 && group == value) answer = key;
                }
            }
            if (!answer.IsEmpty()) break;
            table->Next();
            Keep(table);
        }
    }
    Absorb();
    return HasError() ? CStringDyn() : answer;
}

CStringDyn CRulesFile::FirstKeyListOfGroup(CStringDyn group) {
    return ScanKeyLists(nullptr, ItemTest::Group, group);
}

CStringDyn CRulesFile::NextKeyListOfGroup(CStringDyn group, CStringDyn keyList) {
    return ScanKeyLists(&keyList, ItemTest::Group, group);
}

CStringDyn CRulesFile::FirstKeyListWith(CStringDyn item) {
    return ScanKeyLists(nullptr, ItemTest::Text, item);
}

CStringDyn CRulesFile::NextKeyListWith(CStringDyn item, CStringDyn keyList) {
    return ScanKeyLists(&keyList, ItemTest::Text, item);
}

// Reads a key list into the record, inside a lock the caller holds.
bool CRulesFile::LoadKeyList(const CStringDyn& keyList) {
    m_lists->Find(keyList);
    Keep(m_lists.get());
    if (HasError()) return false;
    m_lists->ReadCurrent();
    Keep(m_lists.get());
    return !HasError();
}

CStringDyn CRulesFile::FirstKeyListItem(CStringDyn keyList) {
    CStringDyn answer;
    if (CTableLock lock(*this, m_lists.get()); lock) {
        if (LoadKeyList(keyList)) answer = m_listRecord.items.At(0).text;
    }
    return HasError() ? CStringDyn() : answer;
}

CStringDyn CRulesFile::NextKeyListItem(CStringDyn keyList, CStringDyn item) {
    CStringDyn answer;
    if (CTableLock lock(*this, m_lists.get()); lock) {
        // Read every time: the list may have changed since it was last read.
        if (LoadKeyList(keyList)) {
            int32_t at = m_listRecord.items.IndexOf(item);
            if (at >= 0) answer = m_listRecord.items.At(static_cast<uint32_t>(at) + 1).text;
        }
    }
    return HasError() ? CStringDyn() : answer;
}

CNumberedStringArray CRulesFile::KeyList(CStringDyn keyList) {
    CNumberedStringArray answer;
    if (CTableLock lock(*this, m_lists.get()); lock) {
        if (LoadKeyList(keyList)) answer = m_listRecord.items;
    }
    return HasError() ? CNumberedStringArray() : answer;
}

int16_t CRulesFile::KeyListItemNumber(CStringDyn item, CStringDyn keyList) {
    int16_t answer = -1;
    if (CTableLock lock(*this, m_lists.get()); lock) {
        if (LoadKeyList(keyList)) {
            int32_t at = m_listRecord.items.IndexOf(item);
            if (at >= 0) answer = m_listRecord.items.At(static_cast<uint32_t>(at)).number;
        }
    }
    return HasError() ? -1 : answer;
}

int16_t CRulesFile::AddKeyListItem(CStringDyn item, CStringDyn keyList, int16_t number) {
    SetError(0);
    if (!NameFits(keyList) || !NameFits(item)) return GetError();
    if (!ForWriting()) return GetError();
    if (CTableLock lock(*this, m_lists.get()); lock) {
        LoadKeyList(keyList);
        if (GetError() == TBL_RECNOTFOUND) {
            SetError(0);
            m_listRecord.Clear();
            m_listRecord.key = keyList;
        }
        if (!HasError()) {
            m_listRecord.items.Add(TNumberedString(item, number));
            if (m_listRecord.items.GetStatus() != 0) {
                m_listRecord.items.SetStatus(0);
                Keep(qzstatus::kNoMemory);
            } else {
                Write(m_lists.get());
                Keep(m_lists.get());
            }
        }
    }
    return GetError();
}

int16_t CRulesFile::RemoveKeyListItem(CStringDyn item, CStringDyn keyList) {
    SetError(0);
    if (!ForWriting()) return GetError();
    if (CTableLock lock(*this, m_lists.get()); lock) {
        m_lists->Find(keyList);
        if (m_lists->Status() == 0) {
            m_lists->ReadCurrent();
            Keep(m_lists.get());
            if (!HasError()) {
                ++m_changeCount;
                m_listRecord.items.RemoveAll(item);
                if (m_listRecord.items.Count() > 0)
                    m_lists->Write();
                else
                    m_lists->Delete();
                Keep(m_lists.get());
            }
        }
    }
    return GetError();
}

int32_t CRulesFile::RemoveFromAllKeyLists(CStringDyn item) {
    SetError(0);
    if (!ForWriting()) return GetError();
    CTable* table = m_lists.get();
    if (CTableLock lock(*this, table); lock) {
        table->Seek(" ");
        Keep(table);
        if (!HasError()) {
            ++m_changeCount;
            while (!HasError()) {
                table->ReadCurrent();
                Keep(table);
                if (HasError()) break;
                if (m_listRecord.items.RemoveAll(item) > 0) {
                    if (m_listRecord.items.Count() > 0)
                        table->Write();
                    else
                        table->Delete();
                    Keep(table);
                    if (HasError()) break;
                }
                table->Next();
                Keep(table);
            }
        }
        // The end of the lists ends the scan without an error; it goes
        // before the lock is let go, so that a change the store cannot keep
        // then (a full disk) is the answer.
        Absorb();
    } else {
        return GetError();
    }
    return GetError();
}

CStringDyn CRulesFile::NewKeyListName() {
    CStringDyn answer;
    if (CTableLock lock(*this, m_lists.get()); lock) {
        uint32_t n = static_cast<uint32_t>(std::time(nullptr));
        for (;;) {
            CStringDyn name = CStringDyn("_key#") + CStringDyn(n);
            m_lists->Find(name);
            if (m_lists->Status() == 0) {
                ++n;
                continue;
            }
            if (m_lists->Status() == TBL_RECNOTFOUND) {
                m_lists->SetStatus(0);
                answer = name;
            }
            break;
        }
    }
    return HasError() ? CStringDyn() : answer;
}
