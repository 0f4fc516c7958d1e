/*
 * Gives the user interface a filtered, renumbered view of the server's language pairs, along with
 * the server's texts and settings. Setters only store a filter and drop the cached list; the next
 * query rebuilds it through BuildIfNeeded. Pair queries take an index into that list and translate
 * it to the server's own number. Without a server, the pair and text queries answer with empty
 * values, 0 or -1.
 */
#include "lang/XlatorRegistry.h"

#include "core/AllocFault.h"
#include "platform/os/Locale.h"
#include "platform/os/Registry.h"

#include <new>
#include <string>

namespace {

// The low ten bits of a Windows language id are the primary language: 0x0409, US English, becomes
// 0x0009, so regional variants count as one.
constexpr uint16_t kLanguageMask = 0x3FF;

} // namespace

CXlatorRegistry::CXlatorRegistry(uint16_t uiLanguage, CTransEngineServerBase* server)
    : m_uiLanguage(uint16_t(uiLanguage & kLanguageMask)), m_server(server) {
    ResetFilters();
}

void CXlatorRegistry::Release() {
    // Must precede the delete, after which no member may be touched. The object has to come from
    // new.
    if (m_server) m_server->Release();
    delete this;
}

void CXlatorRegistry::SetUiLanguage(uint16_t language) {
    m_uiLanguage = uint16_t(language & kLanguageMask);
    m_pairCount = 0;
}

void CXlatorRegistry::SetSourceFilter(uint16_t language) {
    m_sourceFilter = uint16_t(language & kLanguageMask);
    m_pairCount = 0;
}

void CXlatorRegistry::SetTargetFilter(uint16_t language) {
    m_targetFilter = uint16_t(language & kLanguageMask);
    m_pairCount = 0;
}

void CXlatorRegistry::SetMinInterface(int32_t minimum) {
    m_minInterface = minimum;
    m_pairCount = 0;
}

void CXlatorRegistry::ResetFilters() {
    // The interface language is not a filter and stays as it was.
    m_minInterface = 1;
    m_sourceFilter = 0;
    m_targetFilter = 0;
    m_pairCount = 0;
}

// A count of 0 also marks the list as not built, so an empty result is built
// again on every query. Pairs beyond the list's room are left out.
void CXlatorRegistry::BuildIfNeeded() {
    if (m_pairCount != 0 || !m_server) return;
    for (int32_t n = 0; n < m_server->PairCount() && m_pairCount < kMaxPairs; ++n) {
        // The interface number belongs to the server, not to a pair, so this test lets through all
        // pairs or none.
        if (m_server->InterfaceNumber() < m_minInterface) continue;
        if (m_sourceFilter != 0 && m_sourceFilter != uint16_t(m_server->PairSource(n))) continue;
        if (m_targetFilter != 0 && m_targetFilter != uint16_t(m_server->PairTarget(n))) continue;
        // Maps the filtered index to the server's number: if only server pairs 1 and 3 pass, the
        // list holds 1, 3 and index 1 means server pair 3.
        m_pairs[size_t(m_pairCount++)] = n;
    }
}

bool CXlatorRegistry::HasPairs() {
    BuildIfNeeded();
    return m_pairCount > 0;
}

CStr16 CXlatorRegistry::ServerName() {
    BuildIfNeeded();
    CStr16 text;
    if (m_server) m_server->NameText(text, m_uiLanguage);
    return text;
}

CStr16 CXlatorRegistry::ServerVersion() {
    BuildIfNeeded();
    CStr16 text;
    if (m_server) m_server->VersionText(text);
    return text;
}

CStr16 CXlatorRegistry::ServerCopyright() {
    BuildIfNeeded();
    CStr16 text;
    if (m_server) m_server->CopyrightText(text, m_uiLanguage);
    return text;
}

int32_t CXlatorRegistry::ServerInterface() {
    BuildIfNeeded();
    return m_server ? m_server->InterfaceNumber() : 0;
}

int32_t CXlatorRegistry::PairCount() {
    BuildIfNeeded();
    return m_pairCount;
}

CEngineApi3* CXlatorRegistry::GetEngine() {
    // Asks for the engine directly; the filters and the cached list play no part.
    return EngineObject(CStr16());
}

// An index outside the filtered list answers -1 (no language), as the server
// does for a pair number out of range.
int32_t CXlatorRegistry::PairSource(int32_t index) {
    BuildIfNeeded();
    // The list must be built before this check: after a setter the count is 0 and every index
    // would be refused.
    if (!m_server || index < 0 || index >= m_pairCount) return -1;
    return m_server->PairSource(m_pairs[size_t(index)]);
}

int32_t CXlatorRegistry::PairTarget(int32_t index) {
    BuildIfNeeded();
    if (!m_server || index < 0 || index >= m_pairCount) return -1;
    return m_server->PairTarget(m_pairs[size_t(index)]);
}

CStr16 CXlatorRegistry::PairName(int32_t index) {
    BuildIfNeeded();
    CStr16 text;
    if (m_server && index >= 0 && index < m_pairCount)
        m_server->PairText(text, m_pairs[size_t(index)], m_uiLanguage);
    return text;
}

CXlatorRegistry* CreateXlatorRegistry() {
    EngineObject(CStr16());
    return new (qzfault::kMayFail) CXlatorRegistry(os::UserDefaultLangID(), EngineServerObject());
}

CStr8 RegistryKeyName(const CStr8& name) {
    std::string text(name.Text(), name.Length());
    // Works on a copy, so the caller's name is unchanged: "A\B" gives "A/B".
    for (char& c : text)
        if (c == '\\') c = '/';
    return CStr8(text.c_str());
}

CStr16 ReadServerSetting(const CStr16& serverName, const CStr16& settingName) {
    // A backslash left in the server's name would open another key level. The setting name is used
    // as it is, so "A\B" with "SharedPath" gives VAZOR\Servers\A/B\SharedPath.
    CStr8 server = RegistryKeyName(CStr8(serverName));
    CStr8 setting(settingName);
    std::string path = "VAZOR\\Servers\\";
    path.append(server.Text(), server.Length());
    path += '\\';
    path.append(setting.Text(), setting.Length());
    char buffer[256];
    long size = sizeof buffer;
    // Any result but 0 gives the empty text, so a caller cannot tell a missing key from a value
    // that is too long.
    if (os::RegistryQueryValue(path, buffer, &size) != 0) return CStr16();
    return CStr16(buffer);
}
