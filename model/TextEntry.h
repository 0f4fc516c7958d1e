#pragma once

#include "model/LexEntry.h"

// A lexical entry with two key texts and a list of integer pairs, which the
// look-ups and the language modules attach to the entries they build.
class CTextEntry : public CLexEntry {
public:
    CTextEntry() = default;
    CTextEntry(int32_t sourceLanguage, int32_t targetLanguage)
        : CLexEntry(sourceLanguage, targetLanguage) {}
    ~CTextEntry() override = default;

    CLexEntryBody* Clone() const override;
    void Clear() override;
    bool RestHaveNoPofS() const override;
    void SetKeyText(const CStringDyn& text) override { m_key = text; }
    CStringDyn KeyText() const override { return m_key; }
    void SetKeyText2(const CStringDyn& text) override { m_key2 = text; }
    bool HasKeyText2() const override { return !m_key2.IsEmpty(); }
    CStringDyn KeyText2() const override { return m_key2; }
    uint16_t PairCount() const override { return static_cast<uint16_t>(m_pairs.GetCount()); }
    TIntPair PairAt(uint16_t i) const override { return m_pairs.GetAt(i); }
    // Both answer true when the pair was stored, false when memory ran out.
    bool SetPairAt(uint16_t i, int32_t first, int32_t second) override;
    bool AddPair(int32_t first, int32_t second) override;

protected:
    CTextEntry(const CTextEntry& other) = default;

private:
    CIntPairArray m_pairs;
    CStringDyn m_key;
    CStringDyn m_key2;
};
