#include "storage/RulesFile.h"

#include <ctime>
#include <new>
#include <utility>

#include "core/AllocFault.h"
#include "core/FileSystem.h"
#include "core/Status.h"
#include "storage/CompileRule.h"
#include "storage/TableError.h"

const CTableResourceArray& RulesFileResources() {
    static const CTableResourceArray resources = [] {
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
constexpr TMemberNames SetNames{".RSD", ".RSI"};
constexpr TMemberNames CodeNames{".RBD", ".RBI"};
constexpr TMemberNames ListNames{".RKD", ".RKI"};

} // namespace

// --- opening and creation ----------------------------------------------------

CRulesFile::CRulesFile(const CStringDyn& baseName, int32_t sourceLanguage, int32_t targetLanguage)
    : CRuleStore(sourceLanguage, targetLanguage) {
    Open(baseName);
}

CRulesFile::~CRulesFile() {
    groups_.reset();
    lists_.reset();
    sets_.reset();
    code_.reset();
}

namespace {

// A table object; null when there is no memory for it.
template <typename... Args> std::unique_ptr<CTable> MakeTable(Args&&... args) {
    return std::unique_ptr<CTable>(new (qzfault::kMayFail) CTable(std::forward<Args>(args)...));
}

} // namespace

void CRulesFile::OpenGroupTable() {
    groups_ = MakeTable(path_ + ".RUL", path_ + ".RGD", path_ + ".RGI", &groupRecord_,
                        RulesFileResources());
    SetError(groups_ ? groups_->TakeStatus() : TBL_RECNOTFOUND);
}

void CRulesFile::Open(const CStringDyn& baseName) {
    path_ = baseName;
    MakeFilePath(kDirBase, path_);
    CStringDyn basePath = path_;
    OpenGroupTable();
    if (GetError() == TBL_FILE_NOT_FOUND) {
        SetError(0);
        path_ = baseName;
        MakeFilePath(kDirShared, path_);
        OpenGroupTable();
    }
    if (GetError() == TBL_FILE_NOT_FOUND) {
        // In neither folder: the tables wait, closed, for the first group,
        // which creates the file in the base folder.
        SetError(0);
        path_ = basePath;
        auto closed = [this](const TMemberNames& names, CTableRecord* record) {
            auto table = MakeTable(path_ + ".RUL", path_ + names.data, path_ + names.index, record,
                                   EmptyTableResources());
            if (table)
                table->SetStatus(0);
            else
                SetError(TBL_RECNOTFOUND);
            return table;
        };
        sets_ = closed(SetNames, &setRecord_);
        code_ = closed(CodeNames, &codeRecord_);
        lists_ = closed(ListNames, &listRecord_);
        return;
    }
    if (GetError() != 0) return;

    changeCount_ = 0;
    // A group table found outside a superfile has no companions.
    if (groups_->SuperfileNumber() < 0) return;
    CStringDyn prefix = path_ + ".RUL!" + baseName.FileName();
    auto member = [&](const TMemberNames& names, CTableRecord* record) {
        auto table = MakeTable(groups_->SuperfileNumber(), prefix + names.data,
                               prefix + names.index, record, EmptyTableResources());
        // The group table closes the superfile they share.
        if (table) table->SetSuperfileNumber(-1);
        return table;
    };
    sets_ = member(SetNames, &setRecord_);
    code_ = member(CodeNames, &codeRecord_);
    lists_ = member(ListNames, &listRecord_);
    for (CTable* table : {sets_.get(), code_.get(), lists_.get()}) {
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

void CRulesFile::Create() {
    if (!groups_ || !sets_ || !code_ || !lists_) {
        SetError(TBL_RECNOTFOUND);
        return;
    }
    groups_->Create(path_ + ".RUL", path_ + ".RGD", path_ + ".RGI", 0);
    SetError(groups_->TakeStatus());
    if (HasError()) return;
    CStringDyn prefix = path_ + ".RUL!" + path_.FileName();
    struct Member {
        CTable* table;
        TMemberNames names;
    } members[] = {{sets_.get(), SetNames}, {code_.get(), CodeNames}, {lists_.get(), ListNames}};
    for (const Member& m : members) {
        m.table->CreateFiles(groups_->SuperfileNumber(), prefix + m.names.data,
                             prefix + m.names.index, 0);
        SetError(m.table->TakeStatus());
        if (HasError()) return;
    }
}

bool CRulesFile::IsOpen() {
    return groups_ && sets_ && code_ && lists_ && groups_->IsOpen() && sets_->IsOpen() &&
           code_->IsOpen() && lists_->IsOpen();
}

bool CRulesFile::IsModifiable() {
    if (!groups_) return true;
    return !(groups_->ResourceValue(RulesModifiableResource) == "0");
}

// --- the bracket -------------------------------------------------------------

bool CRulesFile::Begin(CTable* table) {
    SetError(0);
    if (table == nullptr) {
        // A rules file without this table: nothing there to find.
        SetError(TBL_RECNOTFOUND);
        return false;
    }
    // A closed table (the file does not exist yet) answers for itself: its
    // searches find nothing.
    if (!table->IsOpen()) return true;
    if (table->Lock()) return true;
    SetError(table->TakeStatus());
    return false;
}

void CRulesFile::End(CTable* table) {
    if (table->IsOpen()) table->Unlock();
    if (HasError())
        table->SetStatus(0);
    else
        Take(table);
}

void CRulesFile::TakeFailure(CTable* table) {
    if (table->Status() != 0) Take(table);
}

void CRulesFile::Absorb() {
    if (GetError() == TBL_ENDOFTABLE || GetError() == TBL_RECNOTFOUND) SetError(0);
}

// Finds a name and takes the table's status; true when the key found is
// the name exactly.
bool CRulesFile::FindName(CTable* table, const CStringDyn& name) {
    table->Find(name);
    bool found = table->Status() == 0 && table->CurrentKey() == name;
    Take(table);
    return found;
}

// Finds a name and reads its record, inside a bracket; false when the name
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
    ++changeCount_;
    if (!table->IsOpen())
        table->SetStatus(TBL_RECNOTFOUND);
    else
        (table->*step)();
}

CStringDyn CRulesFile::FirstKey(CTable* table) {
    CStringDyn answer;
    if (Begin(table)) {
        table->Seek(" ");
        Take(table);
        if (!HasError()) answer = table->CurrentKey();
        End(table);
    }
    Absorb();
    return HasError() ? CStringDyn() : answer;
}

CStringDyn CRulesFile::NextKey(CTable* table, const CStringDyn& key) {
    CStringDyn answer;
    if (Begin(table)) {
        table->Seek(key);
        Take(table);
        if (!HasError() && table->CurrentKey().Compare(key) != CompareLast) {
            table->Next();
            Take(table);
        }
        if (!HasError()) answer = table->CurrentKey();
        End(table);
    }
    Absorb();
    return HasError() ? CStringDyn() : answer;
}

// --- groups ------------------------------------------------------------------

int32_t CRulesFile::AddRuleGroup(CStringDyn group, CStringDyn text) {
    SetError(0);
    if (!NameFits(group)) return GetError();
    if (!groups_ || !groups_->IsOpen()) {
        Create();
        if (HasError()) return GetError();
    }
    if (!Begin(groups_.get())) return GetError();
    groupRecord_.key = group;
    groupRecord_.text = text;
    Write(groups_.get());
    Take(groups_.get());
    End(groups_.get());
    return GetError();
}

int32_t CRulesFile::DeleteRuleGroup(CStringDyn group) {
    SetError(0);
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
    return DeleteKey(groups_.get(), groupRecord_, group);
}

CStringDyn CRulesFile::FirstRuleGroup() {
    return FirstKey(groups_.get());
}

CStringDyn CRulesFile::NextRuleGroup(CStringDyn group) {
    return NextKey(groups_.get(), group);
}

CStringDyn CRulesFile::RuleGroupText(CStringDyn group) {
    CStringDyn answer;
    if (!Begin(groups_.get())) return answer;
    groups_->Find(group);
    if (groups_->Status() == 0) groups_->ReadCurrent();
    if (groups_->Status() == 0) answer = groupRecord_.text;
    End(groups_.get());
    return HasError() ? CStringDyn() : answer;
}

bool CRulesFile::HasKey(CTable* table, const CStringDyn& name) {
    if (Begin(table)) {
        table->Find(name);
        Take(table);
        End(table);
    }
    if (GetError() == TBL_RECNOTFOUND) {
        SetError(0);
        return false;
    }
    return !HasError();
}

// Deletes the record of a name; 3 when there is none.
int32_t CRulesFile::DeleteKey(CTable* table, CRuleRecordBase& record, const CStringDyn& name) {
    if (!Begin(table)) return GetError();
    table->Find(name);
    if (table->Status() == 0) {
        record.key = name;
        Delete(table);
    }
    End(table);
    return GetError();
}

bool CRulesFile::HasRuleGroup(CStringDyn group) {
    return HasKey(groups_.get(), group);
}

// --- rule sets ---------------------------------------------------------------

bool CRulesFile::HasRuleSet(CStringDyn name) {
    return HasKey(sets_.get(), name);
}

CStringDyn CRulesFile::RuleSetField(const CStringDyn& name, bool source) {
    CStringDyn answer;
    if (!Begin(sets_.get())) return answer;
    if (ReadNamed(sets_.get(), name)) answer = source ? setRecord_.source : setRecord_.group;
    End(sets_.get());
    return HasError() ? CStringDyn() : answer;
}

CStringDyn CRulesFile::RuleSetSource(CStringDyn name) {
    return RuleSetField(name, true);
}

CStringDyn CRulesFile::RuleSetGroup(CStringDyn name) {
    return RuleSetField(name, false);
}

int32_t CRulesFile::ReplaceSource(const CStringDyn& name, const CStringDyn& source,
                                  const int16_t* kind) {
    if (!Begin(sets_.get())) return GetError();
    bool done = false;
    if (FindName(sets_.get(), name)) {
        sets_->ReadCurrent();
        setRecord_.source = source;
        if (kind != nullptr) setRecord_.kind = *kind;
        if (sets_->Status() == 0) {
            Write(sets_.get());
            if (sets_->Status() == 0) {
                // The editor keeps the rule set it changed.
                sets_->Find(name);
                if (sets_->Status() == 0) sets_->ReadCurrentLocked();
            }
        }
        Take(sets_.get());
        done = !HasError();
    }
    End(sets_.get());
    if (done) {
        int16_t e = TakeError();
        int32_t r = DeleteCode(name);
        SetError(e);
        if (r != 0 && r != TBL_RECNOTFOUND && e == 0) SetError(static_cast<int16_t>(r));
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
    if (!Begin(sets_.get())) return GetError();
    sets_->Find(name);
    if (sets_->Status() == 0) {
        if (lock)
            sets_->ReadCurrentLocked();
        else
            sets_->ReleaseRecord();
    }
    End(sets_.get());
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
        sets_->Next();
    else
        sets_->Seek(" ");
    while (sets_->Status() == 0) {
        sets_->ReadCurrent();
        if (sets_->Status() != 0) break;
        if (setRecord_.group == group) {
            answer = sets_->CurrentKey();
            break;
        }
        sets_->Next();
    }
    Take(sets_.get());
    return answer;
}

CStringDyn CRulesFile::FirstRuleSet(CStringDyn group) {
    setRecord_.Clear();
    CStringDyn answer;
    if (Begin(sets_.get())) {
        answer = ScanRuleSets(group, false);
        End(sets_.get());
    }
    Absorb();
    return HasError() ? CStringDyn() : answer;
}

CStringDyn CRulesFile::NextRuleSet(CStringDyn group, CStringDyn name) {
    CStringDyn answer;
    if (Begin(sets_.get())) {
        sets_->Find(name);
        Take(sets_.get());
        // Only a rule set that exists has a next one.
        if (!HasError()) answer = ScanRuleSets(group, true);
        End(sets_.get());
    }
    Absorb();
    return HasError() ? CStringDyn() : answer;
}

int32_t CRulesFile::AddSet(const CStringDyn& group, const CStringDyn& name,
                           const CStringDyn& source, int16_t kind, bool lock) {
    SetError(0);
    if (!NameFits(name) || !NameFits(group)) return GetError();
    if (!Begin(sets_.get())) return GetError();
    setRecord_.key = name;
    setRecord_.source = source;
    setRecord_.group = group;
    setRecord_.kind = kind;
    Write(sets_.get());
    TakeFailure(sets_.get());
    if (lock && !HasError()) {
        int32_t r = LockRuleSet(name);
        if (r != 0) SetError(static_cast<int16_t>(r));
    }
    End(sets_.get());
    // The old code belongs to the old source. A write that failed changed
    // nothing, so the code stays with the rule set it was compiled from.
    if (!HasError()) {
        int32_t r = DeleteCode(name);
        SetError(r == TBL_RECNOTFOUND ? 0 : static_cast<int16_t>(r));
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
    RemoveFromAllKeyLists(name);
    if (HasError()) return GetError();
    int32_t r = DeleteCode(name);
    if (r != 0 && r != TBL_RECNOTFOUND) return SetError(static_cast<int16_t>(r));
    return static_cast<int16_t>(DeleteKey(sets_.get(), setRecord_, name));
}

int32_t CRulesFile::RuleSetKind(CStringDyn name) {
    int32_t answer = -1;
    if (!Begin(sets_.get())) return -1;
    if (ReadNamed(sets_.get(), name)) answer = static_cast<uint16_t>(setRecord_.kind);
    End(sets_.get());
    return HasError() ? -1 : answer;
}

int32_t CRulesFile::SetRuleSetKind(CStringDyn name, int16_t kind) {
    if (!Begin(sets_.get())) return GetError();
    bool done = false;
    if (FindName(sets_.get(), name)) {
        sets_->ReadCurrent();
        setRecord_.kind = kind;
        if (sets_->Status() == 0) {
            Write(sets_.get());
            done = sets_->Status() == 0;
        }
    }
    End(sets_.get());
    if (HasError()) return GetError();
    return done ? 0 : -1;
}

// --- compilation and code ----------------------------------------------------

int32_t CRulesFile::Compile(const CStringDyn& name, const CStringDyn* source, bool debug) {
    SetError(0);
    CStringDyn text;
    CStringDyn group;
    int16_t kind = 0;
    bool found = false;
    // The kind and group come from the named rule set, whatever was read
    // before.
    if (Begin(sets_.get())) {
        if (ReadNamed(sets_.get(), name)) {
            found = true;
            text = setRecord_.source;
            group = setRecord_.group;
            kind = setRecord_.kind;
        }
        End(sets_.get());
    }
    if (!HasError() && !found) SetError(TBL_RECNOTFOUND);
    if (HasError()) return GetError();
    if (source != nullptr) text = *source;

    CBlockDyn code = CompileRule(text, kind, debug ? 1 : 0, message_, position_);
    if (!message_.IsEmpty()) return -1;
    if (StoreCode(name, code, group, kind, debug ? RuleCodeDebug : RuleCodePlain)) return 0;
    return GetError();
}

bool CRulesFile::StoreCode(const CStringDyn& name, const CBlockDyn& code, const CStringDyn& group,
                           int16_t kind, uint16_t state) {
    SetError(0);
    if (!code_) {
        SetError(TBL_RECNOTFOUND);
        return false;
    }
    if (!Begin(code_.get())) return false;
    codeRecord_.key = name;
    codeRecord_.code = code;
    codeRecord_.group = group;
    codeRecord_.kind = kind;
    codeRecord_.state = state;
    Write(code_.get());
    TakeFailure(code_.get());
    End(code_.get());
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
    if (!Begin(code_.get())) return answer;
    if (ReadNamed(code_.get(), name)) answer = codeRecord_.state;
    End(code_.get());
    if (GetError() == TBL_RECNOTFOUND) {
        SetError(0);
        return RuleCodeNone;
    }
    return HasError() ? RuleCodeUnknown : answer;
}

int32_t CRulesFile::DeleteCode(CStringDyn name) {
    return DeleteKey(code_.get(), codeRecord_, name);
}

bool CRulesFile::AllCompiled() {
    bool all = true;
    if (Begin(sets_.get())) {
        sets_->Seek(" ");
        while (sets_->Status() == 0) {
            sets_->ReadCurrent();
            if (sets_->Status() != 0) break;
            uint16_t state = CodeState(sets_->CurrentKey());
            if (state == RuleCodeNone || state == RuleCodeUnknown) {
                all = false;
                break;
            }
            sets_->Next();
        }
        if (!HasError()) Take(sets_.get());
        End(sets_.get());
    }
    Absorb();
    return all && !HasError();
}

CBlockDyn CRulesFile::RuleSetCode(CStringDyn name) {
    CBlockDyn answer;
    if (!Begin(code_.get())) return answer;
    if (ReadNamed(code_.get(), name)) answer = codeRecord_.code;
    End(code_.get());
    return HasError() ? CBlockDyn() : answer;
}

// --- key lists ---------------------------------------------------------------

CStringDyn CRulesFile::FirstKeyList() {
    return FirstKey(lists_.get());
}

CStringDyn CRulesFile::NextKeyList(CStringDyn keyList) {
    return NextKey(lists_.get(), keyList);
}

// Visits the key lists in key order, from the first or from the one after
// `after`, and answers the first with an item that passes the test.
CStringDyn CRulesFile::ScanKeyLists(const CStringDyn* after, ItemTest test,
                                    const CStringDyn& value) {
    CStringDyn answer;
    CTable* table = lists_.get();
    if (Begin(table)) {
        table->Seek(after != nullptr ? *after : CStringDyn(" "));
        Take(table);
        if (after != nullptr && !HasError() && table->CurrentKey().Compare(*after) != CompareLast) {
            table->Next();
            Take(table);
        }
        while (!HasError() && answer.IsEmpty()) {
            table->ReadCurrent();
            Take(table);
            if (HasError()) break;
            CNumberedStringArray items = listRecord_.items;
            CStringDyn key = table->CurrentKey();
            for (uint32_t i = 0; i < items.Count() && answer.IsEmpty(); ++i) {
                if (test == ItemTest::Text) {
                    if (items.At(i).text == value) answer = key;
                } else {
                    CStringDyn group = RuleSetGroup(items.At(i).text);
                    if (!HasError() && group == value) answer = key;
                }
            }
            if (!answer.IsEmpty()) {
                SetError(0);
                break;
            }
            table->Next();
            Take(table);
        }
        End(table);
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

// Reads a key list into the record, inside a bracket the caller holds.
bool CRulesFile::LoadKeyList(const CStringDyn& keyList) {
    lists_->Find(keyList);
    Take(lists_.get());
    if (HasError()) return false;
    lists_->ReadCurrent();
    Take(lists_.get());
    return !HasError();
}

CStringDyn CRulesFile::FirstKeyListItem(CStringDyn keyList) {
    CStringDyn answer;
    if (!Begin(lists_.get())) return answer;
    if (LoadKeyList(keyList)) answer = listRecord_.items.At(0).text;
    End(lists_.get());
    return HasError() ? CStringDyn() : answer;
}

CStringDyn CRulesFile::NextKeyListItem(CStringDyn keyList, CStringDyn item) {
    CStringDyn answer;
    if (!Begin(lists_.get())) return answer;
    // Read every time: the list may have changed since it was last read.
    if (LoadKeyList(keyList)) {
        int32_t at = listRecord_.items.IndexOf(item);
        if (at >= 0) answer = listRecord_.items.At(static_cast<uint32_t>(at) + 1).text;
    }
    End(lists_.get());
    return HasError() ? CStringDyn() : answer;
}

CNumberedStringArray CRulesFile::KeyList(CStringDyn keyList) {
    CNumberedStringArray answer;
    if (!Begin(lists_.get())) return answer;
    if (LoadKeyList(keyList)) answer = listRecord_.items;
    End(lists_.get());
    return HasError() ? CNumberedStringArray() : answer;
}

int16_t CRulesFile::KeyListItemNumber(CStringDyn item, CStringDyn keyList) {
    int16_t answer = -1;
    if (!Begin(lists_.get())) return answer;
    if (LoadKeyList(keyList)) {
        int32_t at = listRecord_.items.IndexOf(item);
        if (at >= 0) answer = listRecord_.items.At(static_cast<uint32_t>(at)).number;
    }
    End(lists_.get());
    return HasError() ? -1 : answer;
}

int16_t CRulesFile::AddKeyListItem(CStringDyn item, CStringDyn keyList, int16_t number) {
    SetError(0);
    if (!NameFits(keyList) || !NameFits(item)) return GetError();
    if (!Begin(lists_.get())) return GetError();
    LoadKeyList(keyList);
    if (GetError() == TBL_RECNOTFOUND) {
        SetError(0);
        listRecord_.Clear();
        listRecord_.key = keyList;
    }
    if (!HasError()) {
        listRecord_.items.Add(TNumberedString(item, number));
        if (listRecord_.items.GetStatus() != 0) {
            listRecord_.items.SetStatus(0);
            SetError(static_cast<int16_t>(qzstatus::kNoMemory));
        } else {
            Write(lists_.get());
            TakeFailure(lists_.get());
        }
    }
    End(lists_.get());
    return GetError();
}

int16_t CRulesFile::RemoveKeyListItem(CStringDyn item, CStringDyn keyList) {
    if (!Begin(lists_.get())) return GetError();
    lists_->Find(keyList);
    if (lists_->Status() == 0) {
        lists_->ReadCurrent();
        Take(lists_.get());
        if (!HasError()) {
            ++changeCount_;
            listRecord_.items.RemoveAll(item);
            if (listRecord_.items.Count() > 0)
                lists_->Write();
            else
                lists_->Delete();
            Take(lists_.get());
        }
    }
    End(lists_.get());
    return GetError();
}

int32_t CRulesFile::RemoveFromAllKeyLists(CStringDyn item) {
    CTable* table = lists_.get();
    if (!Begin(table)) return GetError();
    table->Seek(" ");
    Take(table);
    if (!HasError()) {
        ++changeCount_;
        while (!HasError()) {
            table->ReadCurrent();
            Take(table);
            if (HasError()) break;
            if (listRecord_.items.RemoveAll(item) > 0) {
                if (listRecord_.items.Count() > 0)
                    table->Write();
                else
                    table->Delete();
                Take(table);
                if (HasError()) break;
            }
            table->Next();
            Take(table);
        }
    }
    End(table);
    Absorb();
    return GetError();
}

CStringDyn CRulesFile::NewKeyListName() {
    CStringDyn answer;
    if (!Begin(lists_.get())) return answer;
    uint32_t n = static_cast<uint32_t>(std::time(nullptr));
    for (;;) {
        CStringDyn name = CStringDyn("_key#") + CStringDyn(n);
        lists_->Find(name);
        if (lists_->Status() == 0) {
            ++n;
            continue;
        }
        if (lists_->Status() == TBL_RECNOTFOUND) {
            lists_->SetStatus(0);
            answer = name;
        }
        break;
    }
    End(lists_.get());
    return HasError() ? CStringDyn() : answer;
}
