// The language-definition operations: the ".idf" file of a session's source
// language, read once and kept for the engine's life.
#include "engine/TransEngine.h"

#include "core/AllocFault.h"
#include "lang/LanguageTable.h"

// Looks for the source language in m_langDefs and reads the file only on the first request.
// Sessions with the same source share one definition, which the engine owns. The pointer stays
// good when the list grows, because the entries hold the definitions by unique_ptr.
const CLangDef* CTransEngine::SessionLangDef(int32_t session) {
    CEngineSession* s = Session(session);
    if (s == nullptr) return nullptr;
    const int32_t source = SourceLanguage(session);
    for (const auto& entry : m_langDefs)
        if (entry.first == source) return entry.second.get();
    const CStringDyn file = GetLanguageShortName(WinLangIdToLanguage(source)) + ".idf";
    std::unique_ptr<CLangDef> definition(new (qzfault::kMayFail)
                                             CLangDef(source, s->optionLanguage, file));
    // A definition that failed to load is kept as a null entry, so later calls get null at once
    // and the file is not tried again.
    if (definition && definition->Status() != 0) definition.reset();
    m_langDefs.emplace_back(source, std::move(definition));
    return m_langDefs.back().second.get();
}

int32_t CTransEngine::LangDefAttrCount(int32_t session, int32_t pofs) {
    const CLangDef* definition = SessionLangDef(session);
    // The part number is cut to eight bits, so 257 would ask for 1. Without a definition the count
    // is 0, which ends a caller's loop before it starts.
    return definition ? definition->InflectionCount(static_cast<uint8_t>(pofs)) : 0;
}

CStr16 CTransEngine::LangDefAttrName(int32_t session, int32_t pofs, int32_t n) {
    const CLangDef* definition = SessionLangDef(session);
    return definition ? Str16FromStrDyn(definition->InflectionName(static_cast<uint8_t>(pofs), n))
                      : CStr16();
}

int32_t CTransEngine::LangDefFormCount(int32_t session, int32_t pofs, int32_t group) {
    const CLangDef* definition = SessionLangDef(session);
    return definition ? definition->FormCount(static_cast<uint8_t>(pofs), group) : 0;
}

CStr16 CTransEngine::LangDefFormName(int32_t session, int32_t pofs, int32_t group, int32_t n) {
    const CLangDef* definition = SessionLangDef(session);
    return definition ? Str16FromStrDyn(definition->FormName(static_cast<uint8_t>(pofs), group, n))
                      : CStr16();
}

void CTransEngine::LangDefInflectionAttrs(int32_t session, CInflectionAttrTarget& table,
                                          int32_t pofs, int32_t form, int32_t key) {
    const CLangDef* definition = SessionLangDef(session);
    // Without a definition the table is left as the caller passed it, and no error is returned.
    if (definition != nullptr)
        definition->GetInflectionAttrs(table, static_cast<uint8_t>(pofs), form, key);
}
