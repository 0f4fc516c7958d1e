#pragma once
// The interface every source of lexical entries offers: the dictionary
// files, the single-file general dictionary, the combined customisation
// dictionary and the dictionary set of a translation direction. The base
// gives every operation but four a default, so that each class overrides
// only what it supports. CEntryFilter is the base of the cursors that walk
// the entries of one dictionary.
//
// Words and keys are folded by the caller (accents stripped for the source
// language, then upper-cased); an index argument is the position of a
// member inside a dictionary set, which a plain dictionary ignores.

#include <cstdint>
#include <memory>

#include "core/DictInfo.h"
#include "core/DynArray.h"
#include "core/EntryRecord.h"
#include "core/StringDyn.h"
#include "core/WordSet.h"

class CLexEntryHandle;
class CEntryFilter;

// Answer of the editor operations of a dictionary that cannot be edited.
constexpr int16_t DICT_NOT_SUPPORTED = 2000;

class CDictionaryBase {
public:
    CDictionaryBase(int32_t sourceLanguage, int32_t targetLanguage);
    CDictionaryBase(const CDictionaryBase&) = delete;
    CDictionaryBase& operator=(const CDictionaryBase&) = delete;
    virtual ~CDictionaryBase();

    // Errors: the code of the last failure, 0 for none.
    virtual int16_t SetError(int16_t code);
    virtual bool HasError();
    virtual int16_t TakeError();
    virtual int16_t GetError();
    // What an error of this dictionary says of its file, as a table status:
    // TBL_DATA_ALREADY_LOCKED (another process holds it), TBL_CORRUPT_FILE
    // (damaged), TBL_READ_ERROR (it cannot be read) or TBL_DISK_FULL; 0 when
    // the error is not the file's (memory, a limit, an argument). The base
    // reads table codes and shared statuses (FileFaultOf, TableError.h); a
    // dictionary with codes of its own translates them first.
    virtual int16_t FileFault(int16_t error);

    virtual bool IsWritable();
    virtual bool CanCustomize();

    // Look-ups into a caller-supplied entry.
    // The entry stored under exactly this key.
    virtual bool LookUpExact(const CStringDyn& word, CLexEntryHandle& entry);
    // The entry found for the key; the nearest entry is allowed.
    virtual bool LookUp(const CStringDyn& word, CLexEntryHandle& entry) = 0;
    // The longest headword with which the text begins; length receives its
    // number of characters.
    virtual bool LookUpLongest(const CStringDyn& text, uint8_t& length, CLexEntryHandle& entry) = 0;
    virtual bool Contains(const CStringDyn& key) = 0;
    // Reads the entry after (direction above 0) or before the entry's key; a
    // part of speech other than 0 skips entries whose first reading has another.
    virtual bool StepEntry(int16_t direction, uint8_t pofs, CLexEntryHandle& entry) = 0;
    // The items of the index file set for the key.
    virtual bool QueryIndex(const CStringDyn& key, CTaggedTextArray& items);
    virtual bool HasIndex();

    // Member bookkeeping of a set.
    virtual bool SetOrder(const CIntPairArray& order);
    virtual CDictionaryBase* MainDictionary();
    virtual CDictionaryBase* CustomDictionary();
    virtual void RefreshCustom();
    virtual void Refresh();
    virtual bool Reserved1();
    virtual void Reserved2();

    // Whole entries.
    [[nodiscard]] virtual bool WriteEntry(CLexEntryHandle& entry);
    [[nodiscard]] virtual bool DeleteEntry(const CStringDyn& key);
    virtual bool Reserved3();
    virtual bool Reserved4();
    virtual int32_t Reserved5();
    // A new cursor over this dictionary; none when the class has no cursor.
    virtual std::unique_ptr<CEntryFilter> CreateFilter();

    // The headwords ending in ".": the process-wide set unless a class keeps its own.
    virtual CWordSet& Abbreviations();
    virtual int32_t EntryCount();
    virtual int32_t ExtraCount();
    virtual CStringDyn KeyAtPosition(int16_t position);

    // Descriptions.
    virtual int16_t DictionaryCount();
    virtual int16_t FindDictionary(const CStringDyn& name);
    virtual CStringDyn DictionaryName(int16_t index);
    virtual TDictInfo GetInfo();
    virtual bool CollectInfo(CDictInfoArray& infos);

    // The dictionary editor's operations. The edits answer a status, 0 on
    // success; a dictionary that cannot be edited answers DICT_NOT_SUPPORTED.
    virtual bool HasHeadword(int16_t index, const CStringDyn& word);
    virtual CEntryRecordSet GetEntryRecords(int16_t index, const CStringDyn& word);
    virtual CEntryRecordSet ReadEntryRecords(int16_t index, const CStringDyn& word);
    [[nodiscard]] virtual int16_t AddEntryRecords(int16_t index, const CStringDyn& word,
                                                  const CEntryRecordSet* records,
                                                  CTaggedTextPairArray* forms);
    [[nodiscard]] virtual int16_t ReplaceEntryRecords(int16_t index, const CStringDyn& word,
                                                      const CEntryRecordSet* records,
                                                      CTaggedTextPairArray* newForms,
                                                      CTaggedTextPairArray* oldForms);
    [[nodiscard]] virtual int16_t ChangeEntryRecords(int16_t index, const CStringDyn& word,
                                                     const CEntryRecordSet* records,
                                                     CTaggedTextPairArray* newForms,
                                                     CTaggedTextPairArray* oldForms);
    [[nodiscard]] virtual int16_t DeleteEntryRecord(int16_t index, const CStringDyn& word,
                                                    CTaggedTextPairArray* forms);
    // Releases the record lock that reading the headword for editing took.
    virtual int16_t ReleaseHeadword(int16_t index, const CStringDyn& word);
    virtual CStringDyn NextHeadwordIn(int16_t index, const CStringDyn& word);
    virtual CStringDyn PreviousHeadwordIn(int16_t index, const CStringDyn& word);
    virtual CStringDyn NextHeadword(const CStringDyn& word);
    virtual CStringDyn PreviousHeadword(const CStringDyn& word);

    // Key browsing over the main table (inMain 1) and the index table (0).
    virtual bool FindKey(const CStringDyn& word, uint8_t& inMain);
    virtual CStringDyn SeekKey(const CStringDyn& word, uint8_t& inMain);
    virtual CStringDyn NextKey(const CStringDyn& word, uint8_t& inMain);
    virtual CStringDyn PreviousKey(const CStringDyn& word, uint8_t& inMain);

    // A number that grows whenever the dictionary's entries change through
    // this object (0 for a dictionary that never changes); caches of
    // answers compare it to know when to forget them.
    virtual uint32_t ChangeStamp();

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsShared() const { return m_shared; }
    void SetShared(bool shared) { m_shared = shared; }
    // Keeps the low 16 bits of the count.
    void SetEntryCount(int32_t count) { m_entryCount = static_cast<int16_t>(count); }
    int32_t SourceLanguage() const { return m_source; }
    int32_t TargetLanguage() const { return m_target; }

    // Marks every reading of the entry with the member index that supplied
    // it; answers the number of readings.
    static int TagReadings(CLexEntryHandle& entry, int16_t index);
    // Whether a dictionary file of that path lies in the shared folder (which
    // then differs from the local one).
    static bool LiesInSharedDir(const CStringDyn& path);

protected:
    void SetWritable(bool writable) { m_writable = writable; }
    // SeekKey from the other key operations: `own` (the word's key) when
    // FindKey knows the word, else the key before it, else the key after it.
    CStringDyn KeyOrNeighbour(const CStringDyn& word, const CStringDyn& own, uint8_t& inMain);
    // The dictionary's own abbreviation set (tagged with the source language).
    CWordSet& AbbreviationSet() { return m_abbreviations; }

private:
    int16_t m_error = 0;
    bool m_writable = true;
    int16_t m_entryCount = 0;
    bool m_shared = false;
    bool m_enabled = true;
    int32_t m_source;
    int32_t m_target;
    CWordSet m_abbreviations;
};

// A cursor over the entries of one dictionary.
class CEntryFilter {
public:
    CEntryFilter() = default;
    CEntryFilter(const CEntryFilter&) = delete;
    CEntryFilter& operator=(const CEntryFilter&) = delete;
    virtual ~CEntryFilter();

    // Reads the entry at the greatest key not above the word.
    virtual bool Seek(CLexEntryHandle& entry, const CStringDyn& word) = 0;
    virtual bool Next(CLexEntryHandle& entry) = 0;
    virtual bool Previous(CLexEntryHandle& entry) = 0;
    virtual bool ReadCurrent(CLexEntryHandle& entry) = 0;
    // Seek, kept only when the entry's folded root is exactly the word;
    // otherwise the entry is cleared.
    virtual bool FindExact(CLexEntryHandle& entry, const CStringDyn& word);
    virtual bool NextMatch(CLexEntryHandle& entry);
    virtual bool PreviousMatch(CLexEntryHandle& entry);
    // Reads the entry again and locks its record.
    virtual bool ReadLocked(CLexEntryHandle& entry);
    virtual void Release();
    // Where the current entry comes from.
    virtual int32_t EntryOrigin();

    int16_t Status() const { return m_status; }
    void SetStatus(int16_t status) { m_status = status; }

private:
    int16_t m_status = 0;
};
