#pragma once

#include <cstdint>

#include "core/DynArray.h"
#include "core/Status.h"
#include "model/LexEntryBody.h"

// A handle to a shared lexical entry body. Reads of a handle without a body
// answer fixed defaults; changes first make the body private to the handle
// (copy on write), creating the body of the handle's class when there is
// none. The class decides only which body CreateBody makes: a handle of any
// class may hold a body of any class, and every operation reaches the body's
// own override.
class CLexEntryHandle {
public:
    CLexEntryHandle() = default;
    CLexEntryHandle(const CLexEntryHandle& other);
    CLexEntryHandle& operator=(const CLexEntryHandle& other);
    virtual ~CLexEntryHandle();

    virtual bool IsEmpty() const { return m_body == nullptr; }
    // A new default body of the handle's class, or null.
    virtual CLexEntryBody* CreateBody() const = 0;
    virtual void Release();
    virtual void MakeUnique();
    // Becomes a private copy of the other entry, of its class: nothing of
    // either, not even a reading, changes with the other. Readings that
    // shared a word in the other share its copy here. False, with status
    // kNoMemory, when memory runs out.
    [[nodiscard]] bool AssignDeepCopy(const CLexEntryHandle& other);
    // Becomes a private copy of the other entry, of its class, whose
    // readings still share their words with the other's. Changes through
    // the entry or a word handle (copy on write) stay here; a word changed
    // in place (SetDictText, SetShortValue, DictAttrListRef) changes in both,
    // so this copy serves callers that only read the words. False, with
    // status kNoMemory, when memory runs out.
    [[nodiscard]] bool AssignSharingWords(const CLexEntryHandle& other);
    // Makes the body private and gives every reading a word of its own, as
    // AssignDeepCopy leaves them. False, with status kNoMemory, when memory
    // runs out.
    [[nodiscard]] bool UnshareWords();

    virtual void Touch();
    virtual void ClampIndex(uint8_t& i) const;
    virtual void CheckIndex(uint8_t& i) const;
    virtual void Clear();
    virtual bool AnyMarked() const;
    virtual bool IsMarked(uint8_t i) const;
    virtual bool HasPofS(uint8_t pofs) const;
    virtual bool IsEnglishSource() const;
    virtual int32_t SourceLanguage() const;
    virtual int32_t TargetLanguage() const;
    // Changes the shared body in place: every handle that shares it sees it.
    virtual void Purge();
    virtual bool KeepPofS(uint8_t pofs);
    virtual bool KeepPofSFeatures(uint8_t pofs, const CFeatureSet& features);
    [[nodiscard]] virtual bool AppendWordsFrom(const CLexEntryHandle& other);
    [[nodiscard]] virtual bool MergeEntry(const CLexEntryHandle& other);
    // Merges the other entry's readings into this one (a reading marked
    // "@root" whose root this entry already holds is not added again, and
    // readings set aside are left out). An other entry without readings
    // adds nothing. False, with status kNoMemory, when a reading cannot be added.
    [[nodiscard]] virtual bool MatchMarkedRoots(const CLexEntryHandle& other);
    virtual void ResetToSingleWord(const CStringDyn& text);
    [[nodiscard]] virtual bool AddWord(const CDictWordHandle& word);
    [[nodiscard]] virtual bool SetWord(uint8_t i, const CDictWordHandle& word);
    [[nodiscard]] virtual bool CopyWord(uint8_t i, const CLexEntryHandle& other, uint8_t j);
    [[nodiscard]] virtual bool EnsureWordCount(uint8_t n);
    virtual uint8_t WordCount() const;
    virtual CStringDyn HeadText() const;
    virtual CStringDyn FoldedRoot() const;
    virtual CStringDyn HeadRoot() const;
    virtual CStringDyn WordRoot(uint8_t i) const;
    virtual uint8_t FindPofS(uint8_t pofs) const;
    virtual uint8_t FirstPlainWord() const;
    virtual const CDictWordHandle* WordAt(uint8_t i) const;
    virtual CStringDyn WordText(uint8_t i) const;
    virtual void SetWordText(uint8_t i, const CStringDyn& text);
    virtual void SetWordPofS(uint8_t i, uint8_t pofs);
    virtual void SetWordFormCode(uint8_t i, uint8_t code);
    virtual void SetWordMorphMask(uint8_t i, const CMorphMask& mask);
    virtual void SetWordMorphByte(uint8_t i, uint8_t index, uint8_t value);
    virtual void SetWordFeatures(uint8_t i, const CFeatureSet& features);
    virtual void SetWordInflection(uint8_t i, const CStringDyn& text);
    virtual void SetWordDictFlag(uint8_t i, uint8_t flag);
    virtual uint8_t WordPofS(uint8_t i, bool noteAsPhrase) const;
    virtual uint8_t WordFormCode(uint8_t i) const;
    virtual CMorphMask WordMorphMask(uint8_t i) const;
    virtual uint8_t WordMorphByte(uint8_t i, uint8_t index) const;
    virtual CFeatureSet WordFeatures(uint8_t i) const;
    virtual CStringDyn WordInflection(uint8_t i) const;
    virtual uint8_t WordDictFlag(uint8_t i) const;
    virtual bool WordHasNote(uint8_t i) const;
    virtual bool WordMatchesFeatures(uint8_t i, const CFeatureSet& features) const;
    virtual uint8_t SelectedPofS() const;
    virtual CFeatureSet SelectedFeatures() const;
    virtual CStringDyn SelectedInflection() const;
    virtual bool RestHaveNoPofS() const;
    virtual void SetKeyText(const CStringDyn& text);
    virtual CStringDyn KeyText() const;
    virtual void SetKeyText2(const CStringDyn& text);
    virtual bool HasKeyText2() const;
    virtual CStringDyn KeyText2() const;
    virtual uint16_t PairCount() const;
    virtual TIntPair PairAt(uint16_t i) const;
    virtual bool SetPairAt(uint16_t i, int32_t first, int32_t second);
    virtual bool AddPair(int32_t first, int32_t second);
    virtual bool SelectPofS(uint8_t pofs);
    virtual void SelectWord(uint8_t i);
    virtual bool SelectByText(const CStringDyn& text);
    virtual bool SelectByTextPofS(const CStringDyn& text, uint8_t pofs);
    virtual CDictWordHandle SelectedWord() const;
    virtual bool HasSelectedWord() const;
    virtual bool SpareFlag() const;
    virtual void Reset();
    virtual void CopyWordsFrom(const CLexEntryHandle& other);
    // Changes the other entry's body in place.
    virtual void CopyWordsTo(const CLexEntryHandle& other) const;
    virtual void RemoveWord(uint16_t i);
    virtual void NewFileWord(uint16_t i);
    virtual uint16_t SpareValue() const;

    int16_t Status() const { return m_status; }
    CLexEntryBody* Body() const { return m_body; }

protected:
    // Makes the body private; null when there is none afterwards.
    CLexEntryBody* Unshared();
    // Takes a new body; its count becomes 1.
    void Adopt(CLexEntryBody* body);
    // AssignDeepCopy, or AssignSharingWords without unsharing the words.
    bool AssignCopy(const CLexEntryHandle& other, bool unshareWords);

    int16_t m_status = 0;
    CLexEntryBody* m_body = nullptr;
};

// A handle whose default body is a plain lexical entry.
class CPlainEntryHandle : public CLexEntryHandle {
public:
    CPlainEntryHandle() = default;
    CPlainEntryHandle(const CLexEntryHandle& other) : CLexEntryHandle(other) {}
    CPlainEntryHandle(const CPlainEntryHandle& other) = default;
    CPlainEntryHandle& operator=(const CPlainEntryHandle& other) = default;
    // Holds a body already made (reference count 0 or 1); null leaves it empty.
    explicit CPlainEntryHandle(CLexEntryBody* body) { Adopt(body); }
    ~CPlainEntryHandle() override = default;

    CLexEntryBody* CreateBody() const override;
};

// A handle whose default body is a text entry.
class CTextEntryHandle : public CPlainEntryHandle {
public:
    using CPlainEntryHandle::CPlainEntryHandle;
    CTextEntryHandle() = default;
    CTextEntryHandle(const CTextEntryHandle& other) = default;
    CTextEntryHandle& operator=(const CTextEntryHandle& other) = default;
    ~CTextEntryHandle() override = default;

    CLexEntryBody* CreateBody() const override;
    virtual bool HasPairs() const { return PairCount() != 0; }
};

// A handle whose default body is a look-up entry.
class CLookupEntryHandle : public CTextEntryHandle {
public:
    using CTextEntryHandle::CTextEntryHandle;
    CLookupEntryHandle() = default;
    CLookupEntryHandle(const CLookupEntryHandle& other) = default;
    CLookupEntryHandle& operator=(const CLookupEntryHandle& other) = default;
    // A new look-up entry of the given languages.
    CLookupEntryHandle(int32_t sourceLanguage, int32_t targetLanguage);
    ~CLookupEntryHandle() override = default;

    CLexEntryBody* CreateBody() const override;
    bool HasPairs() const override { return PairCount() != 0; }
    // Becomes a new look-up entry with the other's languages and words (shared)
    // and its status; key texts, pairs and selection are not taken.
    CLookupEntryHandle& AssignFrom(const CLexEntryHandle& other);
};

// A handle whose default body is a file entry.
class CFileEntryHandle : public CPlainEntryHandle {
public:
    using CPlainEntryHandle::CPlainEntryHandle;
    CFileEntryHandle() = default;
    CFileEntryHandle(const CFileEntryHandle& other) = default;
    CFileEntryHandle& operator=(const CFileEntryHandle& other) = default;
    ~CFileEntryHandle() override = default;

    CLexEntryBody* CreateBody() const override;
};

// Lists of entries that the language modules and the dictionary files keep.
QZ_DYN_ARRAY_CLASS(CLexEntryArray, CPlainEntryHandle);
QZ_DYN_ARRAY_CLASS(CFileEntryArray, CFileEntryHandle);
