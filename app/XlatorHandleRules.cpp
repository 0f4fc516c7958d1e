// The rules-store operations of a translator handle.
#include "app/XlatorHandle.h"

#include "engine/EngineApi.h"

namespace {

// Arguments go to the engine through Wide and its texts come back through Narrow. Both have
// internal linkage, so app/XlatorManager.cpp can define its own Narrow without a clash at link
// time.
CStr16 Wide(const CStringDyn& text) { return Str16FromStrDyn(text); }
CStringDyn Narrow(const CStr16& text) { return StrDynFromStr16(text); }

} // namespace

// The test for an empty handle comes first because the conditional runs just one branch: without
// it m_engine would be used where there may be no engine. Here an empty handle gives -1; otherwise
// the engine's own result is passed on unchanged.
int32_t CXlatorHandle::AddRuleGroup(const CStringDyn& group) const {
    return IsEmpty() ? -1 : m_engine->AddRuleGroup(m_session, Wide(group));
}

// An empty handle answers 0 rather than -1, so a caller that tests the result as a truth value
// reads it as no such group; -1 would count as true.
int32_t CXlatorHandle::HasRuleGroup(const CStringDyn& group) const {
    return IsEmpty() ? 0 : m_engine->RuleGroupExists(m_session, Wide(group));
}

// An empty handle gives an empty string, so that result alone does not tell it from a rule set
// whose text is empty.
CStringDyn CXlatorHandle::RuleSetText(const CStringDyn& name) const {
    return IsEmpty() ? CStringDyn() : Narrow(m_engine->RuleSetText(m_session, Wide(name)));
}

CStringDyn CXlatorHandle::RuleSetGroup(const CStringDyn& name) const {
    return IsEmpty() ? CStringDyn() : Narrow(m_engine->RuleSetGroup(m_session, Wide(name)));
}

int32_t CXlatorHandle::LockRuleSet(const CStringDyn& name) const {
    return IsEmpty() ? -1 : m_engine->LockRuleSet(m_session, Wide(name));
}

int32_t CXlatorHandle::UnlockRuleSet(const CStringDyn& name) const {
    return IsEmpty() ? -1 : m_engine->UnlockRuleSet(m_session, Wide(name));
}

// The three strings share one type, so the compiler accepts them in any order; keep group, name,
// text. AddRuleSet takes the same list but calls SaveRuleSet where this calls ChangeRuleSet.
int32_t CXlatorHandle::UpdateRuleSet(const CStringDyn& group, const CStringDyn& name,
                                     const CStringDyn& text, int32_t kind) const {
    return IsEmpty() ? -1
                     : m_engine->ChangeRuleSet(m_session, Wide(group), Wide(name), Wide(text), kind);
}

int32_t CXlatorHandle::AddRuleSet(const CStringDyn& group, const CStringDyn& name,
                                  const CStringDyn& text, int32_t kind) const {
    return IsEmpty() ? -1
                     : m_engine->SaveRuleSet(m_session, Wide(group), Wide(name), Wide(text), kind);
}

int32_t CXlatorHandle::DeleteRuleSet(const CStringDyn& name) const {
    return IsEmpty() ? -1 : m_engine->DeleteRuleSet(m_session, Wide(name));
}

int32_t CXlatorHandle::CompileRuleSet(const CStringDyn& name, bool optimize) const {
    return IsEmpty() ? -1 : m_engine->CompileRuleSet(m_session, Wide(name), optimize ? 1 : 0);
}

int32_t CXlatorHandle::CompileState(const CStringDyn& name) const {
    return IsEmpty() ? -1 : m_engine->RuleSetCodeState(m_session, Wide(name));
}

int32_t CXlatorHandle::RuleSetKind(const CStringDyn& name) const {
    return IsEmpty() ? -1 : m_engine->RuleSetKind(m_session, Wide(name));
}

CStringDyn CXlatorHandle::NextKey(const CStringDyn& key) const {
    return IsEmpty() ? CStringDyn() : Narrow(m_engine->NextKeyList(m_session, Wide(key)));
}

CStringDyn CXlatorHandle::FirstRuleSetKey(const CStringDyn& name) const {
    return IsEmpty() ? CStringDyn() : Narrow(m_engine->FirstKeyListOfRuleSet(m_session, Wide(name)));
}

// The rule set name comes before the key here, while NextKeyedRuleSet takes the key first; swapped
// arguments would still compile.
CStringDyn CXlatorHandle::NextRuleSetKey(const CStringDyn& name, const CStringDyn& key) const {
    return IsEmpty() ? CStringDyn()
                     : Narrow(m_engine->NextKeyListOfRuleSet(m_session, Wide(name), Wide(key)));
}

CStringDyn CXlatorHandle::FirstKeyedRuleSet(const CStringDyn& key) const {
    return IsEmpty() ? CStringDyn() : Narrow(m_engine->FirstKeyListEntry(m_session, Wide(key)));
}

CStringDyn CXlatorHandle::NextKeyedRuleSet(const CStringDyn& key, const CStringDyn& name) const {
    return IsEmpty() ? CStringDyn()
                     : Narrow(m_engine->NextKeyListEntry(m_session, Wide(key), Wide(name)));
}

int32_t CXlatorHandle::KeyStage(const CStringDyn& name, const CStringDyn& key) const {
    return IsEmpty() ? -1 : m_engine->KeyListEntryNumber(m_session, Wide(name), Wide(key));
}

int32_t CXlatorHandle::AddRuleSetKey(const CStringDyn& name, const CStringDyn& key,
                                     int32_t stage) const {
    return IsEmpty() ? -1 : m_engine->AddKeyListEntry(m_session, Wide(name), Wide(key), stage);
}

// Takes no key, so a caller cannot limit the removal to one of them.
int32_t CXlatorHandle::DeleteRuleSetKeys(const CStringDyn& name) const {
    return IsEmpty() ? -1 : m_engine->RemoveFromKeyLists(m_session, Wide(name));
}
