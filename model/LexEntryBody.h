/*
 * Gives the entry handles one interface to a reference-counted body, whatever kind of entry it is.
 * Nearly all operations have a default here that does nothing or answers a fixed value, so a
 * derived class overrides just what it supports and a call it does not support has no effect. The
 * overrides work on the object itself: keeping a change away from other holders is the handle's
 * task, done with Clone before the call. Operations that can run out of room or memory report it
 * through their result.
 */
#pragma once

#include <cstdint>

#include "core/BitSet.h"
#include "lang/LanguageTable.h"
#include "core/DynArray.h"
#include "core/StringDyn.h"
#include "model/DictWordHandle.h"
#include "model/SharedBody.h"

// The body of a lexical entry, shared by reference count among entry
// handles. The root answers every operation with a neutral value; the plain
// entry holds the words, and the text, look-up and file entries add their
// own fields. Word indices and counts are bytes; 0xFF stands for no word.
class CLexEntryBody : public CSharedBody {
public:
    // Cannot clash with a real index, because 255 words end at index 254.
    static constexpr uint8_t kNoWord = 0xFF;

    CLexEntryBody() = default;
    // Must be virtual: the last handle deletes the body through a CLexEntryBody pointer.
    ~CLexEntryBody() override = default;

    // A new body with the same contents and the status, or null.
    virtual CLexEntryBody* Clone() const { return nullptr; }
    // Gives every word a body of its own (a copy); words that shared one
    // body share its copy. False when memory runs out.
    [[nodiscard]] virtual bool UnshareWords() { return true; }
    // The one pure operation; it keeps this class abstract, so a class whose objects are to be
    // created must define it, even if with an empty body as CLexEntry does.
    virtual void Touch() = 0;
    // The index is passed by reference and corrected in the caller's variable. Without a word list
    // there is nothing to correct it to, so it is left as it came.
    virtual void ClampIndex(uint8_t&) const {}
    virtual void CheckIndex(uint8_t&) const {}
    virtual void Clear() {}
    virtual bool AnyMarked() const { return false; }
    virtual bool IsMarked(uint8_t) const { return false; }
    virtual bool HasPofS(uint8_t) const { return false; }
    virtual bool IsEnglishSource() const { return false; }
    virtual int32_t SourceLanguage() const { return LangNone; }
    virtual int32_t TargetLanguage() const { return LangNone; }
    virtual void Purge() {}
    virtual bool KeepPofS(uint8_t) { return false; }
    virtual bool KeepPofSFeatures(uint8_t, const CFeatureSet&) { return false; }
    // Operations that should store a word answer false here, so a caller learns that nothing was
    // stored.
    [[nodiscard]] virtual bool AppendWordsFrom(const CLexEntryBody&) { return false; }
    [[nodiscard]] virtual bool MergeEntry(const CLexEntryBody&) { return false; }
    virtual void ResetToSingleWord(const CStringDyn&) {}
    [[nodiscard]] virtual bool AddWord(const CDictWordHandle&) { return false; }
    [[nodiscard]] virtual bool SetWord(uint8_t, const CDictWordHandle&) { return false; }
    [[nodiscard]] virtual bool CopyWord(uint8_t, const CLexEntryBody&, uint8_t) { return false; }
    [[nodiscard]] virtual bool EnsureWordCount(uint8_t) { return false; }
    // Copying an entry compares this count in the clone and the original to notice a list that
    // came out short, so an override must report what is really held.
    virtual uint8_t WordCount() const { return 0; }
    virtual CStringDyn HeadText() const { return CStringDyn(); }
    virtual CStringDyn FoldedRoot() const { return CStringDyn(); }
    // CLexEntry does not override this one or WordText; a plain entry answers an empty string to
    // both, although HeadText gives its first root.
    virtual CStringDyn HeadRoot() const { return CStringDyn(); }
    virtual CStringDyn WordRoot(uint8_t) const { return CStringDyn(); }
    // This default is 0, while CLexEntry answers kNoWord when nothing fits. A caller that may hold
    // another kind of body should look at WordCount before using the index; the same goes for
    // FirstPlainWord.
    virtual uint8_t FindPofS(uint8_t) const { return 0; }
    virtual uint8_t FirstPlainWord() const { return 0; }
    // Points to a shared empty word instead of null, so callers can dereference the result without
    // a test. It must only be read.
    virtual const CDictWordHandle* WordAt(uint8_t) const { return &EmptyEntryWord(); }
    virtual CStringDyn WordText(uint8_t) const { return CStringDyn(); }
    virtual void SetWordText(uint8_t, const CStringDyn&) {}
    virtual void SetWordPofS(uint8_t, uint8_t) {}
    virtual void SetWordFormCode(uint8_t, uint8_t) {}
    virtual void SetWordMorphMask(uint8_t, const CMorphMask&) {}
    virtual void SetWordMorphByte(uint8_t, uint8_t, uint8_t) {}
    virtual void SetWordFeatures(uint8_t, const CFeatureSet&) {}
    virtual void SetWordInflection(uint8_t, const CStringDyn&) {}
    virtual void SetWordDictFlag(uint8_t, uint8_t) {}
    virtual uint8_t WordPofS(uint8_t, bool) const { return 0; }
    virtual uint8_t WordFormCode(uint8_t) const { return 0; }
    virtual CMorphMask WordMorphMask(uint8_t) const { return CMorphMask(0); }
    virtual uint8_t WordMorphByte(uint8_t, uint8_t) const { return 0; }
    virtual CFeatureSet WordFeatures(uint8_t) const { return CFeatureSet(); }
    virtual CStringDyn WordInflection(uint8_t) const { return CStringDyn(); }
    virtual uint8_t WordDictFlag(uint8_t) const { return 0; }
    virtual bool WordHasNote(uint8_t) const { return false; }
    virtual bool WordMatchesFeatures(uint8_t, const CFeatureSet&) const { return false; }
    // CLexEntry overrides nothing from here on: selection, key texts, pairs and the copying of
    // whole word lists have no effect on a plain entry.
    virtual uint8_t SelectedPofS() const { return 0; }
    virtual CFeatureSet SelectedFeatures() const { return CFeatureSet(); }
    virtual CStringDyn SelectedInflection() const { return CStringDyn(); }
    virtual bool RestHaveNoPofS() const { return false; }
    virtual void SetKeyText(const CStringDyn&) {}
    virtual CStringDyn KeyText() const { return CStringDyn(); }
    virtual void SetKeyText2(const CStringDyn&) {}
    virtual bool HasKeyText2() const { return false; }
    virtual CStringDyn KeyText2() const { return CStringDyn(); }
    // Compared after cloning just as WordCount is; a kind of entry without pairs has 0 on both
    // sides and passes.
    virtual uint16_t PairCount() const { return 0; }
    virtual TIntPair PairAt(uint16_t) const { return TIntPair(); }
    virtual bool SetPairAt(uint16_t, int32_t, int32_t) { return false; }
    virtual bool AddPair(int32_t, int32_t) { return false; }
    virtual bool SelectPofS(uint8_t) { return false; }
    virtual void SelectWord(uint8_t) {}
    virtual bool SelectByText(const CStringDyn&) { return false; }
    virtual bool SelectByTextPofS(const CStringDyn&, uint8_t) { return false; }
    virtual CDictWordHandle SelectedWord() const { return CDictWordHandle(); }
    virtual bool HasSelectedWord() const { return false; }
    virtual bool SpareFlag() const { return false; }
    virtual void Reset() {}
    virtual void CopyWordsFrom(const CLexEntryBody&) {}
    virtual void CopyWordsTo(CLexEntryBody&) const {}
    virtual void RemoveWord(uint16_t) {}
    virtual void NewFileWord(uint16_t) {}
    virtual uint16_t SpareValue() const { return 0; }

protected:
    // Protected so that copies are made by Clone in the derived classes, which keeps the full type
    // of the entry.
    CLexEntryBody(const CLexEntryBody& other) = default;
};
