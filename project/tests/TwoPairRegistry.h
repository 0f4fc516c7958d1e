#pragma once
// A registry of one engine with the two directions of one pair, as an
// installation of a single language pair has; its interface number says
// whether the pair dialogs count it as a server of the first interface
// (AnyServerReady). The tests of those dialogs and their screenshot program
// use it; it opens no engine.

#include <cstdint>

#include "lang/XlatorRegistry.h"

namespace projtest {

class CTwoPairRegistry : public CXlatorRegistryBase {
public:
    explicit CTwoPairRegistry(int32_t interface) : m_interface(interface) {}
    void Release() override { delete this; }
    void SetUiLanguage(uint16_t) override {}
    void SetSourceFilter(uint16_t) override {}
    void SetTargetFilter(uint16_t) override {}
    void SetMinInterface(int32_t) override {}
    void ResetFilters() override {}
    bool HasPairs() override { return true; }
    CStr16 ServerName() override { return CStr16("Engine"); }
    CStr16 ServerVersion() override { return CStr16("1"); }
    CStr16 ServerCopyright() override { return CStr16(""); }
    int32_t ServerInterface() override { return m_interface; }
    int32_t PairCount() override { return 2; }
    CEngineApi3* GetEngine() override { return nullptr; }
    int32_t PairSource(int32_t i) override { return i == 0 ? 9 : 10; }
    int32_t PairTarget(int32_t i) override { return i == 0 ? 10 : 9; }
    CStr16 PairName(int32_t i) override { return CStr16(i == 0 ? "English/Spanish" : "Spanish/English"); }

private:
    int32_t m_interface;
};

} // namespace projtest
