#pragma once

#include <cstdint>

#include "core/DynArray.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "model/LexEntryBody.h"

// The word list of a lexical entry; storing a handle shares its word.
QZ_DYN_ARRAY_CLASS(CDictWordArray, CDictWordHandle);

// A lexical entry of one language pair: the list of its words (readings)
// and the source and target languages. An entry holds at most 255 words.
class CLexEntry : public CLexEntryBody {
public:
    static constexpr uint8_t kMaxWords = 255;

    CLexEntry() = default;
    CLexEntry(int32_t sourceLanguage, int32_t targetLanguage)
        : m_source(sourceLanguage), m_target(targetLanguage) {}
    ~CLexEntry() override = default;

    CLexEntryBody* Clone() const override;
    [[nodiscard]] bool UnshareWords() override;
    void Touch() override {}
    void ClampIndex(uint8_t& i) const override;
    void CheckIndex(uint8_t& i) const override;
    void Clear() override { m_words.RemoveAll(); }
    bool AnyMarked() const override;
    bool IsMarked(uint8_t i) const override;
    bool HasPofS(uint8_t pofs) const override;
    bool IsEnglishSource() const override { return m_source == 1000; }
    int32_t SourceLanguage() const override { return m_source; }
    int32_t TargetLanguage() const override { return m_target; }
    void Purge() override;
    bool KeepPofS(uint8_t pofs) override;
    bool KeepPofSFeatures(uint8_t pofs, const CFeatureSet& features) override;
    [[nodiscard]] bool AppendWordsFrom(const CLexEntryBody& other) override;
    [[nodiscard]] bool MergeEntry(const CLexEntryBody& other) override;
    void ResetToSingleWord(const CStringDyn& text) override;
    [[nodiscard]] bool AddWord(const CDictWordHandle& word) override;
    [[nodiscard]] bool SetWord(uint8_t i, const CDictWordHandle& word) override;
    [[nodiscard]] bool CopyWord(uint8_t i, const CLexEntryBody& other, uint8_t j) override;
    [[nodiscard]] bool EnsureWordCount(uint8_t n) override;
    uint8_t WordCount() const override { return static_cast<uint8_t>(m_words.GetCount()); }
    CStringDyn HeadText() const override { return WordRoot(0); }
    CStringDyn FoldedRoot() const override;
    CStringDyn WordRoot(uint8_t i) const override;
    uint8_t FindPofS(uint8_t pofs) const override;
    uint8_t FirstPlainWord() const override;
    const CDictWordHandle* WordAt(uint8_t i) const override { return &m_words.GetAt(i); }
    void SetWordText(uint8_t i, const CStringDyn& text) override;
    void SetWordPofS(uint8_t i, uint8_t pofs) override;
    void SetWordFormCode(uint8_t i, uint8_t code) override;
    void SetWordMorphMask(uint8_t i, const CMorphMask& mask) override;
    void SetWordMorphByte(uint8_t i, uint8_t index, uint8_t value) override;
    void SetWordFeatures(uint8_t i, const CFeatureSet& features) override;
    void SetWordInflection(uint8_t i, const CStringDyn& text) override;
    void SetWordDictFlag(uint8_t i, uint8_t flag) override;
    uint8_t WordPofS(uint8_t i, bool noteAsPhrase) const override;
    uint8_t WordFormCode(uint8_t i) const override;
    CMorphMask WordMorphMask(uint8_t i) const override;
    uint8_t WordMorphByte(uint8_t i, uint8_t index) const override;
    CFeatureSet WordFeatures(uint8_t i) const override;
    CStringDyn WordInflection(uint8_t i) const override;
    uint8_t WordDictFlag(uint8_t i) const override;
    bool WordHasNote(uint8_t i) const override;
    bool WordMatchesFeatures(uint8_t i, const CFeatureSet& features) const override;

    // The word list itself, for the entries built on this one.
    const CDictWordArray& Words() const { return m_words; }
    // The word list becomes a copy of the given one (the words shared).
    void ReplaceWords(const CDictWordArray& words) {
        if (&words != &m_words)
            m_words = words;
    }

protected:
    CLexEntry(const CLexEntry& other) = default;

    // Word i after CheckIndex; the static empty word when there is none.
    const CDictWordHandle& Word(uint8_t i) const;
    // Word i after CheckIndex, to be changed; null when the entry has no words.
    CDictWordHandle* WordToChange(uint8_t i);
    // What UnshareWords does; before receives the bodies the words held
    // (room for kMaxWords + 1). A word that held one of them afterwards
    // holds that body's copy.
    bool CopyWordBodies(const CWordBody** before);
    // Keeps the words that pass, in their order; answers how many stayed.
    template <typename Keep> uint32_t KeepWords(Keep keep);

    CDictWordArray m_words;
    int32_t m_source = LangNone;
    int32_t m_target = LangNone;
};

