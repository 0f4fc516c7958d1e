#include "engine/TransEngine.h"

#include "core/FileSystem.h"
#include "lang/LanguageTable.h"
#include "model/WordAnalyzerRef.h"
#include "platform/os/Path.h"
#include "storage/DictionaryBase.h"

#include <limits>
#include <new>

namespace {

constexpr int32_t kInterfaceVersion = 2;
constexpr const char* kVersion = "1.00";

CStringDyn Narrow(const CStr16& text) {
    return StrDynFromStr16(text);
}
CStr16 Widen(const CStringDyn& text) {
    return Str16FromStrDyn(text);
}

int32_t AnalyzerWinLangId(const CWordAnalyzerRef* analyzer) {
    return LanguageToWinLangId(analyzer ? analyzer->Language() : LangNone);
}

} // namespace

CTransEngine::~CTransEngine() {
    // Sessions go first: they point into the pairs the directory owns.
    m_sessions.clear();
}

CEngineSession* CTransEngine::Session(int32_t session) {
    if (session < 0 || size_t(session) >= m_sessions.size()) return nullptr;
    return m_sessions[size_t(session)].get();
}

int32_t CTransEngine::OptionFileLanguage(const CEngineSession& session) {
    return WinLangIdToLanguage(session.optionLanguage);
}

void CTransEngine::MakeFresh(CEngineSession& session) const {
    session.ResetFields();
    session.resources = m_defaultResources;
    session.options = COptionSettings(m_defaultResources.optionFile, EnglishLanguageId());
}

void CTransEngine::Reserved0() {}

int32_t CTransEngine::OpenSession() {
    try {
        for (size_t i = 0; i < m_sessions.size(); ++i) {
            if (!m_sessions[i]->inUse) {
                MakeFresh(*m_sessions[i]);
                return int32_t(i);
            }
        }
        if (m_sessions.size() >= size_t(std::numeric_limits<int32_t>::max())) return -1;
        auto fresh = std::make_unique<CEngineSession>();
        MakeFresh(*fresh);
        m_sessions.push_back(std::move(fresh));
        return int32_t(m_sessions.size() - 1);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// The clone is always in use, even when the session it copies was closed:
// an id handed out must not be handed out again by the next OpenSession.
int32_t CTransEngine::CloneSession(int32_t session) {
    const CEngineSession* source = Session(session);
    if (!source) return -1;
    try {
        for (size_t i = 0; i < m_sessions.size(); ++i) {
            if (!m_sessions[i]->inUse) {
                m_sessions[i]->CopyFieldsFrom(*source);
                m_sessions[i]->inUse = true;
                return int32_t(i);
            }
        }
        if (m_sessions.size() >= size_t(std::numeric_limits<int32_t>::max())) return -1;
        auto copy = std::make_unique<CEngineSession>();
        copy->CopyFieldsFrom(*source);
        copy->inUse = true;
        m_sessions.push_back(std::move(copy));
        return int32_t(m_sessions.size() - 1);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

void CTransEngine::CloseSession(int32_t session) {
    if (CEngineSession* s = Session(session)) s->inUse = false;
}

CStr16 CTransEngine::EngineName(int32_t uiLanguage) {
    return GetEngineCodeName(uiLanguage);
}

CStr16 CTransEngine::CopyrightText(int32_t uiLanguage) {
    return GetEngineCopyright(uiLanguage);
}

CStr16 CTransEngine::Version() {
    return CStr16(kVersion);
}

int32_t CTransEngine::InterfaceVersion() {
    return kInterfaceVersion;
}

int32_t CTransEngine::PairCount() {
    return int32_t(m_pairs.GetCount());
}

int32_t CTransEngine::PairSource(int32_t pair) {
    if (pair < 0 || uint32_t(pair) >= m_pairs.GetCount()) return -1;
    return m_pairs.GetAt(uint32_t(pair)).source;
}

int32_t CTransEngine::PairTarget(int32_t pair) {
    if (pair < 0 || uint32_t(pair) >= m_pairs.GetCount()) return -1;
    return m_pairs.GetAt(uint32_t(pair)).target;
}

int32_t CTransEngine::FindPair(int32_t source, int32_t target) {
    for (uint32_t i = 0; i < m_pairs.GetCount(); ++i) {
        const TPairEntry& entry = m_pairs.GetAt(i);
        if (entry.source == source && entry.target == target) return int32_t(i);
    }
    return -1;
}

CStr16 CTransEngine::LanguageName(int32_t language, int32_t uiLanguage) {
    return LanguageNameIn(language, uiLanguage);
}

void CTransEngine::SetOptionLanguage(int32_t session, int32_t language) {
    CEngineSession* s = Session(session);
    if (!s) return;
    const int32_t id = WinLangIdToLanguage(language);
    if (id == LangNone) {
        s->error = kErrorUnknownLanguage;
        return;
    }
    s->optionLanguage = language;
    s->options.SetLanguage(id);
}

int32_t CTransEngine::OptionLanguage(int32_t session) {
    const CEngineSession* s = Session(session);
    return s ? s->optionLanguage : -1;
}

void CTransEngine::SelectPair(int32_t session, int32_t pair) {
    CEngineSession* s = Session(session);
    if (!s || !m_directory) return;
    if (pair < 0 || uint32_t(pair) >= m_pairs.GetCount()) {
        s->error = kErrorBadPair;
        return;
    }
    const TPairEntry& entry = m_pairs.GetAt(uint32_t(pair));
    s->resources = entry.resources;
    s->options = COptionSettings(entry.resources.optionFile, OptionFileLanguage(*s));
    s->dictionaryOrder = m_directory->DefaultDictionaryOrder(entry.source, entry.target);
    if (s->resources.sourceDictionaries)
        (void)s->resources.sourceDictionaries->SetOrder(s->dictionaryOrder);
}

int32_t CTransEngine::SourceLanguage(int32_t session) {
    const CEngineSession* s = Session(session);
    return s ? AnalyzerWinLangId(s->resources.sourceAnalyzer) : -1;
}

int32_t CTransEngine::TargetLanguage(int32_t session) {
    const CEngineSession* s = Session(session);
    return s ? AnalyzerWinLangId(s->resources.targetAnalyzer) : -1;
}

int32_t CTransEngine::OptionCount(int32_t session) {
    const CEngineSession* s = Session(session);
    return s ? s->options.File().OptionCount() : 0;
}

CStr16 CTransEngine::OptionName(int32_t session, int32_t option) {
    const CEngineSession* s = Session(session);
    if (!s) return CStr16();
    return Widen(s->options.File().OptionName(option, OptionFileLanguage(*s)));
}

int32_t CTransEngine::OptionValueCount(int32_t session, int32_t option) {
    const CEngineSession* s = Session(session);
    return s ? s->options.File().ValueCount(option) : -1;
}

CStr16 CTransEngine::OptionValueName(int32_t session, int32_t option, int32_t value) {
    const CEngineSession* s = Session(session);
    if (!s) return CStr16();
    return Widen(s->options.File().ValueName(option, value, OptionFileLanguage(*s)));
}

CStr16 CTransEngine::OptionValueText(int32_t session, int32_t option) {
    const CEngineSession* s = Session(session);
    return s ? Widen(s->options.ValueText(option)) : CStr16();
}

int32_t CTransEngine::OptionValueIndex(int32_t session, int32_t option) {
    const CEngineSession* s = Session(session);
    if (!s) return -1;
    const uint16_t index = s->options.ValueIndex(option);
    return index == 0xFFFF ? -1 : int32_t(index);
}

void CTransEngine::SetOptionByName(int32_t session, int32_t option, const CStr16& value) {
    CEngineSession* s = Session(session);
    if (!s) return;
    const CStringDyn name = s->options.File().OptionName(option, OptionFileLanguage(*s));
    if (!name.IsEmpty()) s->options.SetValueByName(name, Narrow(value));
}

void CTransEngine::SetOptionValue(int32_t session, int32_t option, int32_t value) {
    if (CEngineSession* s = Session(session)) s->options.SetValueIndex(option, value);
}

int32_t CTransEngine::TakeError(int32_t session) {
    CEngineSession* s = Session(session);
    if (!s) return -1;
    const int32_t error = s->error;
    s->error = 0;
    return error;
}

int32_t CTransEngine::Reserved34() {
    return 1;
}

void CTransEngine::SetProgressCallback(TProgressCallback callback, int32_t value) {
    m_progress = callback;
    m_progressValue = value;
}

int32_t CTransEngine::OptionFlag(int32_t session, int32_t option) {
    const CEngineSession* s = Session(session);
    return s && s->options.File().OptionFlag(option) ? 1 : 0;
}

bool CTransEngine::ReadSettings() {
    return ReadSettingsFor(FromDiskName(os::ProgramPath()));
}

bool CTransEngine::ReadSettingsFor(const CStringDyn& programPath) {
    m_settings = std::make_unique<CEngineSettings>();
    (void)m_settings->Parse(programPath);
    return m_settings->TakeFlag() == 0;
}
