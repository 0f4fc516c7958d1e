#pragma once
// The rules store kept in one rules file: a superfile (base name + ".RUL")
// holding four tables, for rule groups (".RGD"/".RGI"), rule sets
// (".RSD"/".RSI"), compiled code (".RBD"/".RBI") and key lists
// (".RKD"/".RKI"). The file is looked for in the base folder, then in the
// shared folder; when it is in neither, the first AddRuleGroup creates it
// in the base folder.
//
// Each operation runs inside a lock of the table it uses, so that other
// processes that share the file see it whole.

#include <cstdint>
#include <memory>

#include "storage/RuleRecords.h"
#include "storage/RuleStore.h"
#include "storage/Table.h"
#include "storage/TableResource.h"

// The value of the "version" resource of every rules file.
constexpr const char* RulesFileVersion = "Quorvanta Linguistic Rules Version CT1.01";
// Resource types of a rules file's group table.
constexpr int32_t RulesVersionResource = 66000;
constexpr int32_t RulesModifiableResource = 66001;
// A change refused because the rules file cannot be written (the file or
// its folder is read-only): the keyed store's number for a file it could
// open only for reading, plus 100.
constexpr int16_t RulesFileReadOnly = 146;

// The resource descriptors of a rules file: "version" and "modifiable".
const CTableResourceArray& RulesFileResources();

class CRulesFile : public CRuleStore {
public:
    // Opens the rules file of a base name (two language letters and "GEN" or
    // "USER"); IsOpen and the error tell how it went. The file is opened for
    // reading only, so that translating writes nothing to it nor beside it;
    // the first change opens it again for writing, and a file that cannot be
    // written refuses the change with RulesFileReadOnly.
    CRulesFile(const CStringDyn& baseName, int32_t sourceLanguage, int32_t targetLanguage);
    ~CRulesFile() override;

    int32_t ChangeCount() override { return m_changeCount; }

    [[nodiscard]] int32_t AddRuleGroup(CStringDyn group, CStringDyn text) override;
    [[nodiscard]] int32_t DeleteRuleGroup(CStringDyn group) override;
    CStringDyn FirstRuleGroup() override;
    CStringDyn NextRuleGroup(CStringDyn group) override;
    CStringDyn RuleGroupText(CStringDyn group) override;
    bool HasRuleGroup(CStringDyn group) override;

    bool HasRuleSet(CStringDyn name) override;
    CStringDyn RuleSetSource(CStringDyn name) override;
    [[nodiscard]] int32_t SetRuleSetSource(CStringDyn name, CStringDyn source) override;
    CStringDyn RuleSetGroup(CStringDyn name) override;
    int32_t UnlockRuleSet(CStringDyn name) override;
    int32_t LockRuleSet(CStringDyn name) override;
    CStringDyn FirstRuleSet(CStringDyn group) override;
    CStringDyn NextRuleSet(CStringDyn group, CStringDyn name) override;
    [[nodiscard]] int32_t AddRuleSet(CStringDyn group, CStringDyn name, CStringDyn source,
                                     int16_t kind) override;
    [[nodiscard]] int32_t AddRuleSetLocked(CStringDyn group, CStringDyn name, CStringDyn source,
                                           int16_t kind) override;
    [[nodiscard]] int16_t DeleteRuleSet(CStringDyn name) override;

    [[nodiscard]] int32_t CompileRuleSet(CStringDyn name, uint8_t debug) override;
    [[nodiscard]] int32_t CompileSource(CStringDyn name, CStringDyn source, int32_t debug) override;
    CStringDyn CompileMessage() override { return m_message; }
    uint16_t CompileErrorPosition() override { return m_position; }
    uint16_t CodeState(CStringDyn name) override;
    int32_t DeleteCode(CStringDyn name) override;
    bool AllCompiled() override;
    CBlockDyn RuleSetCode(CStringDyn name) override;
    int32_t RuleSetKind(CStringDyn name) override;
    [[nodiscard]] int32_t SetRuleSetKind(CStringDyn name, int16_t kind) override;
    [[nodiscard]] int32_t UpdateRuleSet(CStringDyn group, CStringDyn name, CStringDyn source,
                                        int16_t kind) override;

    CStringDyn FirstKeyList() override;
    CStringDyn NextKeyList(CStringDyn keyList) override;
    CStringDyn FirstKeyListOfGroup(CStringDyn group) override;
    CStringDyn NextKeyListOfGroup(CStringDyn group, CStringDyn keyList) override;
    CStringDyn FirstKeyListWith(CStringDyn item) override;
    CStringDyn NextKeyListWith(CStringDyn item, CStringDyn keyList) override;
    CStringDyn FirstKeyListItem(CStringDyn keyList) override;
    CStringDyn NextKeyListItem(CStringDyn keyList, CStringDyn item) override;
    CNumberedStringArray KeyList(CStringDyn keyList) override;
    int16_t KeyListItemNumber(CStringDyn item, CStringDyn keyList) override;
    [[nodiscard]] int16_t AddKeyListItem(CStringDyn item, CStringDyn keyList,
                                         int16_t number) override;
    [[nodiscard]] int16_t RemoveKeyListItem(CStringDyn item, CStringDyn keyList) override;
    int32_t RemoveFromAllKeyLists(CStringDyn item) override;
    CStringDyn NewKeyListName() override;

    bool IsOpen() override;
    bool IsModifiable() override;

    // The path of the file without its extension.
    const CStringDyn& Path() const { return m_path; }

private:
    enum class ItemTest { Group, Text };

    void Open(const CStringDyn& baseName);
    void OpenGroupTable(CTable::Access access);
    // Opens the four tables of the file found at m_path.
    void OpenTables(CTable::Access access);
    void CloseTables();
    // Opens the file for writing before a change, once; false with the
    // file's error set when it cannot be written.
    [[nodiscard]] bool ForWriting();
    void Create();
    class CTableLock;
    // First error wins: a code becomes the file's error only while the file
    // has none; the table form takes (and so resets) the table's status.
    void Keep(int32_t code);
    void Keep(CTable* table) { Keep(table->TakeStatus()); }
    void Absorb();
    bool FindName(CTable* table, const CStringDyn& name);
    bool ReadNamed(CTable* table, const CStringDyn& name);
    bool NameFits(const CStringDyn& name);
    bool HasKey(CTable* table, const CStringDyn& name);
    [[nodiscard]] int32_t DeleteKey(CTable* table, CRuleRecordBase& record, const CStringDyn& name);
    void Change(CTable* table, void (CTable::*step)());
    void Write(CTable* table) { Change(table, &CTable::Write); }
    void Delete(CTable* table) { Change(table, &CTable::Delete); }
    CStringDyn FirstKey(CTable* table);
    CStringDyn NextKey(CTable* table, const CStringDyn& key);
    CStringDyn RuleSetField(const CStringDyn& name, bool source);
    CStringDyn ScanRuleSets(const CStringDyn& group, bool fromCurrent);
    int32_t ReplaceSource(const CStringDyn& name, const CStringDyn& source, const int16_t* kind);
    void WriteRuleSet(const CStringDyn& name, bool lockAfter);
    void LockRecordOf(CTable* table, const CStringDyn& name);
    [[nodiscard]] int32_t AddSet(const CStringDyn& group, const CStringDyn& name,
                                 const CStringDyn& source, int16_t kind, bool lock);
    int32_t RecordLockStep(const CStringDyn& name, bool lock);
    [[nodiscard]] int32_t Compile(const CStringDyn& name, const CStringDyn* source, bool debug);
    bool StoreCode(const CStringDyn& name, const CBlockDyn& code, const CStringDyn& group,
                   int16_t kind, uint16_t state);
    CStringDyn ScanKeyLists(const CStringDyn* after, ItemTest test, const CStringDyn& value);
    bool LoadKeyList(const CStringDyn& keyList);

    // The records outlive the tables that use them.
    CRuleGroupRecord m_groupRecord;
    CRuleSetRecord m_setRecord;
    CRuleCodeRecord m_codeRecord;
    CKeyListRecord m_listRecord;
    std::unique_ptr<CTable> m_groups;
    std::unique_ptr<CTable> m_sets;
    std::unique_ptr<CTable> m_code;
    std::unique_ptr<CTable> m_lists;
    CStringDyn m_path;
    // The tables are open for writing (or the file is yet to be made).
    bool m_writable = false;
    CStringDyn m_message;
    uint16_t m_position = 0;
    int32_t m_changeCount = 0;
};
