#pragma once

#include "core/Str16.h"
#include "lang/EngineAccess.h"

#include <array>
#include <cstdint>

// The client's view of the engine's server: the operations through which the
// user interface lists the language pairs and reaches the engine.
class CXlatorRegistryBase {
public:
    virtual void Release() = 0;
    virtual void SetUiLanguage(uint16_t language) = 0;
    virtual void SetSourceFilter(uint16_t language) = 0;
    virtual void SetTargetFilter(uint16_t language) = 0;
    virtual void SetMinInterface(int32_t minimum) = 0;
    virtual void ResetFilters() = 0;
    virtual bool HasPairs() = 0;
    virtual CStr16 ServerName() = 0;
    virtual CStr16 ServerVersion() = 0;
    virtual CStr16 ServerCopyright() = 0;
    virtual int32_t ServerInterface() = 0;
    virtual int32_t PairCount() = 0;
    virtual CEngineApi3* GetEngine() = 0;
    virtual int32_t PairSource(int32_t index) = 0;
    virtual int32_t PairTarget(int32_t index) = 0;
    virtual CStr16 PairName(int32_t index) = 0;
    virtual ~CXlatorRegistryBase() = default;
};

// The registry: filters the server's language pairs by source language,
// target language (Windows primary language ids, 0 for any) and minimum
// interface number, and numbers the pairs that pass from 0 in server order.
// The filtered list is a cache that every setter drops.
class CXlatorRegistry : public CXlatorRegistryBase {
public:
    static constexpr int kMaxPairs = 30;

    CXlatorRegistry(uint16_t uiLanguage, CTransEngineServerBase* server);

    void Release() override;
    void SetUiLanguage(uint16_t language) override;
    void SetSourceFilter(uint16_t language) override;
    void SetTargetFilter(uint16_t language) override;
    void SetMinInterface(int32_t minimum) override;
    void ResetFilters() override;
    bool HasPairs() override;
    CStr16 ServerName() override;
    CStr16 ServerVersion() override;
    CStr16 ServerCopyright() override;
    int32_t ServerInterface() override;
    int32_t PairCount() override;
    CEngineApi3* GetEngine() override;
    int32_t PairSource(int32_t index) override;
    int32_t PairTarget(int32_t index) override;
    CStr16 PairName(int32_t index) override;
    ~CXlatorRegistry() override = default;

private:
    void BuildIfNeeded();

    int32_t m_minInterface = 1;
    uint16_t m_sourceFilter = 0;
    uint16_t m_targetFilter = 0;
    uint16_t m_uiLanguage = 0;
    int32_t m_pairCount = 0;
    std::array<int32_t, kMaxPairs> m_pairs{};
    CTransEngineServerBase* m_server = nullptr; // static object of the engine, not owned
};

// Creates the engine (so that its language pairs are loaded), then a registry
// over its server in the user's language. The caller ends it with Release.
// Null when the registry cannot be allocated.
CXlatorRegistry* CreateXlatorRegistry();

// The name with every backslash replaced by "/", so that it can stand as one
// key name of the settings store.
CStr8 RegistryKeyName(const CStr8& name);

// An engine setting ("SharedPath", "DictionaryOrder") of the named server from
// the settings store, key VAZOR\Servers\<server>\<setting>; the empty text when
// the key is missing or its value does not fit 255 characters.
CStr16 ReadServerSetting(const CStr16& serverName, const CStr16& settingName);
