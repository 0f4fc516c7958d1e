#pragma once
// A rules store made of several member stores, in practice the general
// rules file of a language pair with the user's rules file over it, shown
// as one store. Reads merge the members' answers or go to the member that
// holds the rule set named; writes go only to members that may be changed
// (a member whose rules file is marked not modifiable is never written),
// and a write that would have to change such a member is refused: 13
// (TBL_CANT_ADD) for changes, 14 (TBL_CANT_DELETE) for deletions.
//
// The store's error is its own (a refusal, or the summed-up result of an
// operation on several members) or else the first member's error in member
// order; TakeError clears them all.

#include <cstdint>
#include <memory>

#include "core/DynArray.h"
#include "storage/RuleStore.h"

// The member stores, owned.
class CRuleStorePtrArray : public CDynArray<std::unique_ptr<CRuleStore>> {
public:
    using CDynArray<std::unique_ptr<CRuleStore>>::CDynArray;
    CRuleStorePtrArray(const CRuleStorePtrArray&) = delete;
    CRuleStorePtrArray& operator=(const CRuleStorePtrArray&) = delete;

    // Appends the store and empties the pointer; on failure (status kNoMemory)
    // the pointer keeps the store.
    void Add(std::unique_ptr<CRuleStore>& store);
    // The store at i; null when i is not below the count.
    CRuleStore* At(uint32_t i) const { return i < Count() ? GetAt(i).get() : nullptr; }
};

class CRuleStoreList : public CRuleStore {
public:
    CRuleStoreList(int32_t sourceLanguage, int32_t targetLanguage)
        : CRuleStore(sourceLanguage, targetLanguage) {}
    // Destroys the members in order.
    ~CRuleStoreList() override;

    int32_t ChangeCount() override;
    bool HasError() override;
    int16_t TakeError() override;
    int16_t GetError() override;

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

    bool IsOpen() override { return true; }
    // Some member may be changed.
    bool IsModifiable() override;
    [[nodiscard]] int32_t AddMember(std::unique_ptr<CRuleStore>& store) override;

    uint32_t MemberCount() const { return m_members.Count(); }
    CRuleStore* Member(uint32_t i) const { return m_members.At(i); }

private:
    template <typename Ask> CStringDyn Least(Ask ask);
    template <typename Ask> CStringDyn FirstNonEmpty(Ask ask);
    template <typename Act> int32_t OnModifiable(Act act);
    CRuleStore* Holder(const CStringDyn& name);
    // The holder of a rule set, when it may be written; else null with the
    // error set (not found or refused).
    CRuleStore* WritableHolder(const CStringDyn& name, int16_t refusal);
    CRuleStore* Last() const;
    int32_t Refuse(int16_t code);
    [[nodiscard]] int32_t AddSet(const CStringDyn& group, const CStringDyn& name,
                                 const CStringDyn& source, int16_t kind, bool lock);
    void CopyCompileResult(CRuleStore* member);

    CRuleStorePtrArray m_members;
    CStringDyn m_message;
    uint16_t m_position = 0;
};

// Opens the rules store of a language pair: the general rules file alone
// when it may be changed, else the general file with the user's rules file
// over it. Null when the general file cannot be opened.
std::unique_ptr<CRuleStore> OpenRuleStore(int32_t sourceLanguage, int32_t targetLanguage);
