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
    // The source filter keeps the pairs from one language, as the
    // registry's does: the pair indexes count among them.
    void SetSourceFilter(uint16_t language) override { m_sourceFilter = language & 0x3FF; }
    void SetTargetFilter(uint16_t) override {}
    void SetMinInterface(int32_t) override {}
    void ResetFilters() override { m_sourceFilter = 0; }
    bool HasPairs() override { return PairCount() > 0; }
    CStr16 ServerName() override { return CStr16("Engine"); }
    CStr16 ServerVersion() override { return CStr16("1"); }
    CStr16 ServerCopyright() override { return CStr16(""); }
    int32_t ServerInterface() override { return m_interface; }
    int32_t PairCount() override { return int32_t(Kept(0) >= 0) + int32_t(Kept(1) >= 0); }
    CEngineApi3* GetEngine() override { return nullptr; }
    int32_t PairSource(int32_t i) override { return Kept(i) == 0 ? 9 : 10; }
    int32_t PairTarget(int32_t i) override { return Kept(i) == 0 ? 10 : 9; }
    CStr16 PairName(int32_t i) override { return CStr16(Kept(i) == 0 ? "English/Spanish" : "Spanish/English"); }

private:
    // The pair (0 English/Spanish, 1 Spanish/English) at index i among
    // those the filter keeps; -1 when there is none.
    int32_t Kept(int32_t i) const {
        for (int32_t pair = 0; pair < 2; ++pair) {
            const int32_t source = pair == 0 ? 9 : 10;
            if (m_sourceFilter != 0 && source != m_sourceFilter)
                continue;
            if (i-- == 0)
                return pair;
        }
        return -1;
    }

    int32_t m_interface;
    int32_t m_sourceFilter = 0;
};

} // namespace projtest
