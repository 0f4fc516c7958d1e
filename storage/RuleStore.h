#pragma once
// The rules store of one language pair: rule groups, rule sets with their
// source text, group and kind, the compiled code of each rule set, and key
// lists that tie named lists of rule sets together. A rules file and a
// layered store of several rules files implement it.
//
// Every operation from AddRuleGroup to NewKeyListName replaces the store's
// error; the caller takes it (TakeError) after each call. Names are keys of
// at most 40 characters, compared exactly. An operation that answers a name
// answers an empty text when there is none; a numeric answer is -1 (65535
// when unsigned) when there is nothing to answer.

#include <cstdint>
#include <memory>

#include "core/BlockDyn.h"
#include "core/StringDyn.h"
#include "storage/NumberedStringArray.h"

// Code states of a rule set.
constexpr uint16_t RuleCodeNone = 100;
constexpr uint16_t RuleCodePlain = 101;
constexpr uint16_t RuleCodeDebug = 102;
constexpr uint16_t RuleCodeUnknown = 65535;

class CRuleStore {
public:
    CRuleStore(int32_t sourceLanguage, int32_t targetLanguage)
        : m_sourceLanguage(sourceLanguage), m_targetLanguage(targetLanguage) {}
    CRuleStore(const CRuleStore&) = delete;
    CRuleStore& operator=(const CRuleStore&) = delete;
    virtual ~CRuleStore() = default;

    // Writes and deletions made through the store since it was built.
    virtual int32_t ChangeCount() = 0;
    virtual int32_t SourceLanguage() { return m_sourceLanguage; }
    virtual int32_t TargetLanguage() { return m_targetLanguage; }
    virtual int16_t SetError(int16_t code) { return m_error = code; }
    virtual bool HasError() { return m_error != 0; }
    virtual int16_t TakeError() {
        int16_t code = m_error;
        m_error = 0;
        return code;
    }
    virtual int16_t GetError() { return m_error; }

    // Groups.
    [[nodiscard]] virtual int32_t AddRuleGroup(CStringDyn group, CStringDyn text) = 0;
    [[nodiscard]] virtual int32_t DeleteRuleGroup(CStringDyn group) = 0;
    virtual CStringDyn FirstRuleGroup() = 0;
    virtual CStringDyn NextRuleGroup(CStringDyn group) = 0;
    virtual CStringDyn RuleGroupText(CStringDyn group) = 0;
    virtual bool HasRuleGroup(CStringDyn group) = 0;

    // Rule sets.
    virtual bool HasRuleSet(CStringDyn name) = 0;
    virtual CStringDyn RuleSetSource(CStringDyn name) = 0;
    // 0 done, -1 nothing changed without an error, else the error.
    [[nodiscard]] virtual int32_t SetRuleSetSource(CStringDyn name, CStringDyn source) = 0;
    virtual CStringDyn RuleSetGroup(CStringDyn name) = 0;
    virtual int32_t UnlockRuleSet(CStringDyn name) = 0;
    virtual int32_t LockRuleSet(CStringDyn name) = 0;
    virtual CStringDyn FirstRuleSet(CStringDyn group) = 0;
    virtual CStringDyn NextRuleSet(CStringDyn group, CStringDyn name) = 0;
    // 0 or the whole error code.
    [[nodiscard]] virtual int32_t AddRuleSet(CStringDyn group, CStringDyn name, CStringDyn source,
                                             int16_t kind) = 0;
    [[nodiscard]] virtual int32_t AddRuleSetLocked(CStringDyn group, CStringDyn name,
                                                   CStringDyn source, int16_t kind) = 0;
    [[nodiscard]] virtual int16_t DeleteRuleSet(CStringDyn name) = 0;

    // Compilation and code. 0 done, -1 the compiler reported a message, else
    // the error.
    [[nodiscard]] virtual int32_t CompileRuleSet(CStringDyn name, uint8_t debug) = 0;
    [[nodiscard]] virtual int32_t CompileSource(CStringDyn name, CStringDyn source,
                                                int32_t debug) = 0;
    virtual CStringDyn CompileMessage() = 0;
    virtual uint16_t CompileErrorPosition() = 0;
    virtual uint16_t CodeState(CStringDyn name) = 0;
    virtual int32_t DeleteCode(CStringDyn name) = 0;
    virtual bool AllCompiled() = 0;
    virtual CBlockDyn RuleSetCode(CStringDyn name) = 0;
    virtual int32_t RuleSetKind(CStringDyn name) = 0;
    [[nodiscard]] virtual int32_t SetRuleSetKind(CStringDyn name, int16_t kind) = 0;
    [[nodiscard]] virtual int32_t UpdateRuleSet(CStringDyn group, CStringDyn name,
                                                CStringDyn source, int16_t kind) = 0;

    // Key lists.
    virtual CStringDyn FirstKeyList() = 0;
    virtual CStringDyn NextKeyList(CStringDyn keyList) = 0;
    virtual CStringDyn FirstKeyListOfGroup(CStringDyn group) = 0;
    virtual CStringDyn NextKeyListOfGroup(CStringDyn group, CStringDyn keyList) = 0;
    virtual CStringDyn FirstKeyListWith(CStringDyn item) = 0;
    virtual CStringDyn NextKeyListWith(CStringDyn item, CStringDyn keyList) = 0;
    virtual CStringDyn FirstKeyListItem(CStringDyn keyList) = 0;
    virtual CStringDyn NextKeyListItem(CStringDyn keyList, CStringDyn item) = 0;
    virtual CNumberedStringArray KeyList(CStringDyn keyList) = 0;
    virtual int16_t KeyListItemNumber(CStringDyn item, CStringDyn keyList) = 0;
    [[nodiscard]] virtual int16_t AddKeyListItem(CStringDyn item, CStringDyn keyList,
                                                 int16_t number) = 0;
    [[nodiscard]] virtual int16_t RemoveKeyListItem(CStringDyn item, CStringDyn keyList) = 0;
    virtual int32_t RemoveFromAllKeyLists(CStringDyn item) = 0;
    virtual CStringDyn NewKeyListName() = 0;

    virtual bool IsOpen() = 0;
    // The store may be changed by the user.
    virtual bool IsModifiable() = 0;
    // Adds a member store, which then belongs to this store (the pointer is
    // emptied); -1 when the store keeps no members, and the pointer keeps it.
    [[nodiscard]] virtual int32_t AddMember(std::unique_ptr<CRuleStore>& store) {
        (void)store;
        return -1;
    }

protected:
    int16_t OwnError() const { return m_error; }

private:
    int32_t m_sourceLanguage;
    int32_t m_targetLanguage;
    int16_t m_error = 0;
};
