#pragma once
// The translator manager: the user interface's way to the engine's language
// pairs. It wraps the translator registry (the engine servers and their
// pairs, with filters), keeps the engine objects in use (at most ten) and
// opens translator handles on them.

#include <array>
#include <cstdint>
#include <memory>

#include "app/XlatorHandle.h"
#include "core/StringDyn.h"

class CEngineApi3;
class CXlatorRegistryBase;

class CXlatorManager {
public:
    static constexpr int kMaxEngines = 10;
    // "The maximum number of translation language pairs is open. ..."
    // " Ver " between an engine's name and its version in a pair title.

    // Creates the translator registry (CreateXlatorRegistry); the manager
    // works without one when it cannot be created.
    CXlatorManager();
    // Takes over the given registry (null for none); it is ended with its
    // Release.
    explicit CXlatorManager(CXlatorRegistryBase* registry);
    // Ends the manager as ReleaseAll does, when that has not run.
    ~CXlatorManager();
    CXlatorManager(const CXlatorManager&) = delete;
    CXlatorManager& operator=(const CXlatorManager&) = delete;

    bool HasRegistry() const { return m_registry != nullptr; }
    CXlatorRegistryBase* Registry() const { return m_registry.get(); }

    // The user-interface language (Windows id) that new sessions get as
    // their option language.
    int32_t UiLanguage() const { return m_uiLanguage; }
    void SetUiLanguage(int32_t language) { m_uiLanguage = language; }

    // Counts the servers and the pairs that pass the registry's filters;
    // 0 without registry.
    int32_t CountPairs();
    // Resets the filters, recounts, and tells whether some server has the
    // interface number 1.
    bool HasInterfaceOneServer();
    // The same question as the pair dialogs ask it: with such a server they
    // name the engine and its version in every pair's title.
    bool AnyServerReady() { return HasInterfaceOneServer(); }
    // The pair's name; with the flag followed by " - ", the engine's name,
    // " Ver " and its version. Empty before CountPairs or out of range.
    CStringDyn PairTitle(int32_t pair, bool withEngine);
    // The pair's languages (Windows ids); -1 before CountPairs or out of range.
    int32_t PairSource(int32_t pair);
    int32_t PairTarget(int32_t pair);
    CStringDyn PairServerName(int32_t pair);
    CStringDyn PairServerVersion(int32_t pair);
    // 0 when unknown.
    int32_t PairServerInterface(int32_t pair);

    // A handle on the pair, over an engine already in use with the server's
    // name and version or else the server's engine; empty when the pairs were
    // never counted, the number is out of range, ten other engines are in use
    // (after the error box) or the engine lacks the pair.
    CXlatorHandle OpenPair(int32_t pair);
    // A handle on the direction, preferring the named engine; when no server
    // has that name, the first server that offers the direction.
    CXlatorHandle OpenPairFor(int32_t source, int32_t target, const CStringDyn& engineName,
                              const CStringDyn& engineVersion);

    // Tries again, in every engine in use, the user dictionaries that
    // another program held when their direction was loaded; true when one
    // came into use.
    bool RetryBusyDictionaries();

    // Shut-down: operation 0 of each engine in use, then the registry's
    // release. Handles still open must not be used after it.
    void ReleaseAll();

    int OpenEngineCount() const { return m_engineCount; }
    CEngineApi3* OpenEngine(int i) const {
        return i >= 0 && i < m_engineCount ? m_engines[size_t(i)] : nullptr;
    }

private:
    struct RegistryRelease {
        void operator()(CXlatorRegistryBase* registry) const;
    };

    // The server of a pair number and the pair's number within it; false
    // when the pairs were never counted or the number is out of range.
    bool Locate(int32_t pair, int32_t& local) const;
    // An engine in use with that name (in the user-interface language) and,
    // unless null, that version; null when none.
    CEngineApi3* FindOpenEngine(const CStringDyn& name, const CStringDyn* version) const;
    // Appends the engine to those in use; false with the error box when ten
    // are in use.
    bool CheckRoom() const;
    void AddEngine(CEngineApi3* engine);
    // A session on the engine with the direction selected and the
    // user-interface language as option language; empty when the engine
    // lacks the direction.
    CXlatorHandle OpenSessionFor(CEngineApi3* engine, int32_t source, int32_t target) const;

    std::unique_ptr<CXlatorRegistryBase, RegistryRelease> m_registry;
    std::array<CEngineApi3*, kMaxEngines> m_engines{};
    int16_t m_engineCount = 0;
    int32_t m_uiLanguage = 9;
    int32_t m_serverCount = -1;
    int32_t m_pairCount = -1;
};

// The manager of the process: the first one constructed and still alive;
// null when there is none.
CXlatorManager* TheXlatorManager();
