#pragma once

#include "model/TextEntry.h"

// The result of a dictionary look-up: a text entry with a selected reading,
// one of its words that the look-up or a later step picked.
class CLookupEntry : public CTextEntry {
public:
    CLookupEntry() = default;
    CLookupEntry(int32_t sourceLanguage, int32_t targetLanguage)
        : CTextEntry(sourceLanguage, targetLanguage) {
        Clear();
    }
    ~CLookupEntry() override = default;

    CLexEntryBody* Clone() const override;
    // The selected reading shares the copy of the word it shared.
    [[nodiscard]] bool UnshareWords() override;
    void Clear() override;
    bool HasPofS(uint8_t pofs) const override;
    CStringDyn HeadText() const override;
    CStringDyn HeadRoot() const override;
    CStringDyn WordText(uint8_t i) const override;
    // The selected reading cannot be marked for removal.
    void SetWordDictFlag(uint8_t i, uint8_t flag) override;
    uint8_t SelectedPofS() const override;
    CFeatureSet SelectedFeatures() const override { return m_selected.Features(); }
    CStringDyn SelectedInflection() const override { return m_selected.InflectionText(); }
    bool SelectPofS(uint8_t pofs) override;
    void SelectWord(uint8_t i) override { m_selected = m_words.GetAt(i); }
    bool SelectByText(const CStringDyn& text) override;
    bool SelectByTextPofS(const CStringDyn& text, uint8_t pofs) override;
    CDictWordHandle SelectedWord() const override { return m_selected; }
    bool HasSelectedWord() const override { return !m_selected.Root().IsEmpty(); }

protected:
    CLookupEntry(const CLookupEntry& other) = default;

private:
    // The first word that passes becomes the selected reading.
    template <typename Pass> bool SelectFirst(Pass pass);

    CDictWordHandle m_selected;
};
