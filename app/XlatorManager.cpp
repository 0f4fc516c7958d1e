/*
 * Turns the registry's numbered language pairs into engine sessions wrapped in handles. CountPairs
 * must run first, since it sets the counts that Locate checks before a pair number reaches the
 * registry. Opening a pair looks for a matching engine already in use, otherwise takes one from
 * the registry and remembers it, then opens a session on it. Changing the registry's filters can
 * change what the pair numbers mean, so numbers from an earlier count should not be kept across
 * HasInterfaceOneServer or OpenPairFor.
 */
#include "app/XlatorManager.h"

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "engine/EngineApi.h"
#include "lang/XlatorRegistry.h"

namespace {

CStringDyn Narrow(const CStr16& text) { return StrDynFromStr16(text); }

// Returns a reference to the pointer so that the constructor and destructor can assign it; it
// starts as null.
CXlatorManager*& ProcessManager() {
    static CXlatorManager* manager = nullptr;
    return manager;
}

} // namespace

CXlatorManager* TheXlatorManager() { return ProcessManager(); }

void CXlatorManager::RegistryRelease::operator()(CXlatorRegistryBase* registry) const {
    if (registry != nullptr) registry->Release();
}

CXlatorManager::CXlatorManager() : CXlatorManager(CreateXlatorRegistry()) {}

// A manager built while another holds the slot leaves it alone, and the destructor clears the slot
// just when it holds this object.
CXlatorManager::CXlatorManager(CXlatorRegistryBase* registry) : m_registry(registry) {
    if (ProcessManager() == nullptr) ProcessManager() = this;
}

CXlatorManager::~CXlatorManager() {
    ReleaseAll();
    if (ProcessManager() == this) ProcessManager() = nullptr;
}

int32_t CXlatorManager::CountPairs() {
    if (!m_registry) return 0;
    // The registry offers one server: the engine of this process.
    m_serverCount = m_registry->HasPairs() ? 1 : 0;
    m_pairCount = m_serverCount > 0 ? m_registry->PairCount() : 0;
    return m_pairCount;
}

bool CXlatorManager::HasInterfaceOneServer() {
    if (!m_registry) return false;
    m_registry->ResetFilters();
    CountPairs();
    return m_serverCount > 0 && m_registry->ServerInterface() == 1;
}

// With one server the local number equals the pair number. With 3 pairs, 0 to 2 pass and 3 fails;
// the initial counts of -1 refuse every number. On false, local is left unchanged.
bool CXlatorManager::Locate(int32_t pair, int32_t& local) const {
    if (!m_registry || m_pairCount < 0 || m_serverCount <= 0) return false;
    if (pair < 0 || pair >= m_pairCount) return false;
    local = pair;
    return true;
}

CStringDyn CXlatorManager::PairTitle(int32_t pair, bool withEngine) {
    int32_t local = 0;
    if (!Locate(pair, local)) return CStringDyn();
    CStringDyn title = Narrow(m_registry->PairName(local));
    if (withEngine)
        title = title + " - " + Narrow(m_registry->ServerName()) + ResText(str::kVersionWordText) +
                Narrow(m_registry->ServerVersion());
    return title;
}

int32_t CXlatorManager::PairSource(int32_t pair) {
    int32_t local = 0;
    return Locate(pair, local) ? m_registry->PairSource(local) : -1;
}

int32_t CXlatorManager::PairTarget(int32_t pair) {
    int32_t local = 0;
    return Locate(pair, local) ? m_registry->PairTarget(local) : -1;
}

CStringDyn CXlatorManager::PairServerName(int32_t pair) {
    int32_t local = 0;
    return Locate(pair, local) ? Narrow(m_registry->ServerName()) : CStringDyn();
}

CStringDyn CXlatorManager::PairServerVersion(int32_t pair) {
    int32_t local = 0;
    return Locate(pair, local) ? Narrow(m_registry->ServerVersion()) : CStringDyn();
}

int32_t CXlatorManager::PairServerInterface(int32_t pair) {
    int32_t local = 0;
    return Locate(pair, local) ? m_registry->ServerInterface() : 0;
}

CEngineApi3* CXlatorManager::FindOpenEngine(const CStringDyn& name,
                                             const CStringDyn* version) const {
    for (int i = 0; i < m_engineCount; ++i) {
        CEngineApi3* engine = m_engines[size_t(i)];
        if (Narrow(engine->EngineName(m_uiLanguage)) != name) continue;
        if (version != nullptr && Narrow(engine->Version()) != *version) continue;
        return engine;
    }
    return nullptr;
}

bool CXlatorManager::CheckRoom() const {
    if (m_engineCount < kMaxEngines) return true;
    ShowError(str::kTooManyEnginesText);
    return false;
}

// A null engine is dropped here and later gives an empty handle in OpenSessionFor. The scan for
// duplicates keeps ReleaseAll from calling Reserved0 twice on one engine.
void CXlatorManager::AddEngine(CEngineApi3* engine) {
    if (engine == nullptr) return;
    for (int i = 0; i < m_engineCount; ++i)
        if (m_engines[size_t(i)] == engine) return;
    if (m_engineCount < kMaxEngines) m_engines[size_t(m_engineCount++)] = engine;
}

CXlatorHandle CXlatorManager::OpenSessionFor(CEngineApi3* engine, int32_t source,
                                             int32_t target) const {
    if (engine == nullptr) return CXlatorHandle();
    const int32_t session = engine->OpenSession();
    if (session < 0) return CXlatorHandle();
    // From here the handle owns the session: every way out closes it.
    CXlatorHandle handle(engine, session);
    // This number is the engine's own for the direction, not the registry's pair number.
    const int32_t pair = engine->FindPair(source, target);
    if (pair < 0) return CXlatorHandle();
    engine->SelectPair(session, pair);
    engine->SetOptionLanguage(session, m_uiLanguage);
    return handle;
}

CXlatorHandle CXlatorManager::OpenPair(int32_t pair) {
    int32_t local = 0;
    if (!Locate(pair, local)) return CXlatorHandle();
    const CStringDyn name = Narrow(m_registry->ServerName());
    const CStringDyn version = Narrow(m_registry->ServerVersion());
    CEngineApi3* engine = FindOpenEngine(name, &version);
    if (engine == nullptr) {
        // Room is needed just for an engine not yet in use, so a pair of an open engine can still
        // be opened with ten in use.
        if (!CheckRoom()) return CXlatorHandle();
        engine = m_registry->GetEngine();
        AddEngine(engine);
    }
    return OpenSessionFor(engine, m_registry->PairSource(local), m_registry->PairTarget(local));
}

CXlatorHandle CXlatorManager::OpenPairFor(int32_t source, int32_t target,
                                          const CStringDyn& engineName,
                                          const CStringDyn& engineVersion) {
    (void)engineVersion; // an engine of the same name serves whatever its version
    CEngineApi3* engine = FindOpenEngine(engineName, nullptr);
    if (engine == nullptr && m_registry) {
        if (!CheckRoom()) return CXlatorHandle();
        // Resetting first drops the interface minimum set by the previous call, so filter(false)
        // searches without it.
        auto filter = [&](bool withInterface) {
            m_registry->ResetFilters();
            m_registry->SetSourceFilter(uint16_t(source));
            m_registry->SetTargetFilter(uint16_t(target));
            if (withInterface) m_registry->SetMinInterface(2);
            CountPairs();
        };
        filter(true);
        if (m_serverCount > 0 && Narrow(m_registry->ServerName()) == engineName) {
            engine = m_registry->GetEngine();
        } else {
            // The wider search runs only when no server passed; a server with another name is
            // accepted as it is.
            if (m_serverCount == 0) filter(false);
            if (m_serverCount > 0) {
                const CStringDyn name = Narrow(m_registry->ServerName());
                const CStringDyn version = Narrow(m_registry->ServerVersion());
                // The server found may have a name other than engineName, so it is looked up again
                // under its own before a new engine is taken.
                engine = FindOpenEngine(name, &version);
                if (engine == nullptr) engine = m_registry->GetEngine();
            }
        }
        AddEngine(engine);
    }
    return OpenSessionFor(engine, source, target);
}

bool CXlatorManager::RetryBusyDictionaries() {
    bool joined = false;
    // The engine call stands left of the ||, so each engine is tried even after one has returned
    // true.
    for (int i = 0; i < m_engineCount; ++i)
        joined = m_engines[size_t(i)]->RetryBusyDictionaries() || joined;
    return joined;
}

// The engines come first, while the registry that handed them out still exists. The counts of -1
// then make Locate refuse pair numbers again.
void CXlatorManager::ReleaseAll() {
    for (int i = 0; i < m_engineCount; ++i) m_engines[size_t(i)]->Reserved0();
    m_engineCount = 0;
    m_registry.reset();
    m_serverCount = -1;
    m_pairCount = -1;
}
