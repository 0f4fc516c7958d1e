#pragma once
// A dictionary kept in keyed-store files: the general dictionary (when the
// engine asks for that form), the customisation dictionary and every user
// dictionary. Its entries live in one table under their folded keys; beside
// it stand the index set of word forms, the journal of earlier versions
// (while the "journal" resource is "1") and four named resources of the
// data file. Frequent headwords listed in the "frq" file beside the
// dictionary are answered from a cache.
//
// Files, all named from the path (directory and file name without
// extension): path.CDS, the superfile that holds the members path.CDD and
// path.CDI of the table and path.CID and path.CII of the index set; the
// journal path.CJS; and path.frq.
//
// Editing keeps the entry, its index forms, its journal record and the
// "abbr" resource in step: every change is one step of the store, kept
// whole or undone whole.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/StringDyn.h"
#include "core/StringHashMap.h"
#include "model/LexEntryHandle.h"
#include "storage/DictionaryBase.h"
#include "storage/EntryCodec.h"
#include "storage/TableResource.h"

class CTable;
class CDictIndexFileSet;
class CDictJournal;

class CDictionaryFile : public CDictionaryBase {
public:
    // Opening modes: an existing dictionary (looked for again in the program
    // folder when missing), the customisation dictionary (files made by the
    // first write), a new user dictionary.
    static constexpr int16_t ModeOpen = 0;
    static constexpr int16_t ModeCustom = 2;
    static constexpr int16_t ModeCreate = 3;

    // Resource types of the data file.
    static constexpr int32_t ResourceVersion = 66000;
    static constexpr int32_t ResourceJournal = 66001;
    static constexpr int32_t ResourceAbbreviations = 66002;
    static constexpr int32_t ResourceDescription = 66003;

    CDictionaryFile(int32_t sourceLanguage, int32_t targetLanguage, const CStringDyn& path,
                    int16_t mode, const CStringDyn& name);
    ~CDictionaryFile() override;

    bool IsWritable() override;
    // Checks every page of the dictionary's file (SQLite's quick check; a
    // damaged page that look-ups read without an error, or answer wrongly
    // from, is found): 0, TBL_CORRUPT_FILE, or why the check could not run.
    int16_t CheckFile();
    bool LookUpExact(const CStringDyn& key, CLexEntryHandle& entry) override;
    bool LookUp(const CStringDyn& word, CLexEntryHandle& entry) override;
    bool LookUpLongest(const CStringDyn& text, uint8_t& length, CLexEntryHandle& entry) override;
    bool Contains(const CStringDyn& key) override;
    bool StepEntry(int16_t direction, uint8_t pofs, CLexEntryHandle& entry) override;
    bool QueryIndex(const CStringDyn& key, CTaggedTextArray& items) override;
    bool HasIndex() override;

    [[nodiscard]] bool WriteEntry(CLexEntryHandle& entry) override;
    [[nodiscard]] bool DeleteEntry(const CStringDyn& key) override;
    std::unique_ptr<CEntryFilter> CreateFilter() override;
    CWordSet& Abbreviations() override;
    int32_t EntryCount() override;
    int32_t ExtraCount() override;
    CStringDyn KeyAtPosition(int16_t position) override;
    TDictInfo GetInfo() override;
    bool CollectInfo(CDictInfoArray& infos) override;

    bool HasHeadword(int16_t index, const CStringDyn& word) override;
    CEntryRecordSet GetEntryRecords(int16_t index, const CStringDyn& word) override;
    CEntryRecordSet ReadEntryRecords(int16_t index, const CStringDyn& word) override;
    [[nodiscard]] int16_t AddEntryRecords(int16_t index, const CStringDyn& word,
                                          const CEntryRecordSet* records,
                                          CTaggedTextPairArray* forms) override;
    [[nodiscard]] int16_t ReplaceEntryRecords(int16_t index, const CStringDyn& word,
                                              const CEntryRecordSet* records,
                                              CTaggedTextPairArray* newForms,
                                              CTaggedTextPairArray* oldForms) override;
    [[nodiscard]] int16_t ChangeEntryRecords(int16_t index, const CStringDyn& word,
                                             const CEntryRecordSet* records,
                                             CTaggedTextPairArray* newForms,
                                             CTaggedTextPairArray* oldForms) override;
    [[nodiscard]] int16_t DeleteEntryRecord(int16_t index, const CStringDyn& word,
                                            CTaggedTextPairArray* forms) override;
    int16_t ReleaseHeadword(int16_t index, const CStringDyn& word) override;
    CStringDyn NextHeadwordIn(int16_t index, const CStringDyn& word) override;
    CStringDyn PreviousHeadwordIn(int16_t index, const CStringDyn& word) override;
    CStringDyn NextHeadword(const CStringDyn& word) override;
    CStringDyn PreviousHeadword(const CStringDyn& word) override;

    bool FindKey(const CStringDyn& word, uint8_t& inMain) override;
    CStringDyn SeekKey(const CStringDyn& word, uint8_t& inMain) override;
    CStringDyn NextKey(const CStringDyn& word, uint8_t& inMain) override;
    CStringDyn PreviousKey(const CStringDyn& word, uint8_t& inMain) override;
    uint32_t ChangeStamp() override;

    // The key that follows the given one in the index set's table.
    virtual bool NextIndexKey(const CStringDyn& key, CStringDyn& outKey);
    // Read the record after (before) the current one.
    virtual bool NextEntry(CLexEntryHandle& entry);
    virtual bool PreviousEntry(CLexEntryHandle& entry);
    // Reads the record at the greatest key not above the word, else at the
    // least key above it.
    virtual bool SeekEntry(const CStringDyn& word, CLexEntryHandle& entry);
    // Decodes the record at the current position into the entry.
    virtual bool ReadCurrentEntry(CLexEntryHandle& entry);
    // Reads the entry stored under the entry's own folded root again and
    // locks its record for editing.
    virtual bool ReadEntryLocked(CLexEntryHandle& entry);
    // Releases the record lock of the current record.
    virtual void ReleaseEntry();

    // The main table (null only when it could not be made), the index set
    // and the journal (null while there is none).
    CTable* MainTable() const { return m_table.get(); }
    CDictIndexFileSet* IndexSet() const { return m_index.get(); }
    CDictJournal* Journal() const { return m_journal.get(); }
    const CStringDyn& Path() const { return m_path; }
    const CStringDyn& Name() const { return m_name; }

private:
    // Which edit of a headword's records.
    enum class EEdit { Add, Replace, Change, Delete };

    // Opens the table and its companions over the path; false without a
    // table.
    [[nodiscard]] bool Open(const CStringDyn& path);
    // The resources of a new table.
    CTableResourceArray ResourceList() const;
    // Builds the index set over the open table; creates its files when asked.
    void MakeIndexSet(bool create);
    // Makes the files on the first write; false with the error set.
    bool MakeFiles();
    // Creates the table and its index set; false with the error set and no
    // file left behind.
    bool CreateFiles();
    bool TableOpen() const;
    void LoadFrequentHeadwords();
    CStringDyn Fold(const CStringDyn& word) const;
    CFileEntryHandle NewEntry() const;

    // The table status after a read, taken into the dictionary's error
    // unless it is one of the two codes that only mean "nothing there".
    bool TakeReadStatus(int16_t quietA, int16_t quietB);
    // Decodes the record just read; true when the entry holds a reading.
    bool DecodeFound(CLexEntryHandle& entry);
    // A move of the table (Find, Seek, Next or Previous) followed by a read
    // of the record it reached, under a read lock; `locked` locks the record
    // for editing. The end code means there was nothing to read.
    template <class Move>
    bool MoveAndRead(CLexEntryHandle& entry, Move move, int16_t endCode, bool locked);
    // The entry stored under the key, read from the table (never the cache).
    bool ReadStored(const CStringDyn& key, CLexEntryHandle& entry);

    // Inside a Lock: journals the previous version, writes the entry and
    // records an abbreviation; false with the error set.
    bool StoreEntry(CLexEntryHandle& entry);
    // Inside a Lock: journals and deletes the record of the key.
    bool RemoveEntry(const CStringDyn& key);
    // A change of the files: the lock, the store's step and the journal's
    // hold around `change`; the abbreviations and the cache follow the
    // outcome. Answers whether no error is set.
    template <class Change> bool Changing(Change change);
    // Gives the index set the word forms, grouped by key; the array empties.
    bool ApplyForms(CTaggedTextPairArray* forms, bool add);
    int16_t EditRecords(EEdit edit, const CStringDyn& word, const CEntryRecordSet* records,
                        CTaggedTextPairArray* newForms, CTaggedTextPairArray* oldForms);
    // Releases the record lock of the headword's record, when this process
    // holds one.
    void ReleaseHeadwordLock(const CStringDyn& folded);
    void RewriteAbbreviations();
    // Brings the cached entry of a key, when there is one, up to the table.
    void RefreshCached(const CStringDyn& key);
    CStringDyn NearestHeadword(const CStringDyn& word, bool forward);
    CStringDyn NearestKey(const CStringDyn& word, uint8_t& inMain, bool forward);
    // Runs a key operation on the main table and, when it is open, the index
    // table, each under a read lock; the current key of each table whose
    // operation succeeded is its candidate. The quiet code (and
    // TBL_RECNOTFOUND) leave a table without one; another failure sets the
    // error and answers false.
    template <class Probe>
    bool ProbeTables(Probe probe, int16_t quiet, CStringDyn (&candidates)[2]);

    std::unique_ptr<CTable> m_table;
    std::unique_ptr<CDictIndexFileSet> m_index;
    std::unique_ptr<CDictJournal> m_journal;
    CStringDyn m_path;
    CFileEntryArray m_cache;
    CStringHashRef m_cacheMap;
    CFileEntryHandle m_walk;
    CEntryCodec m_codec;
    CStringDyn m_name;
    // Keys written or deleted by the change in progress.
    std::vector<CStringDyn> m_changedKeys;
    // The journal is held by the change in progress: its appends go with it.
    bool m_journalHeld = false;
    uint32_t m_changes = 0;
    // The table file's change stamp as last seen (0: not read yet).
    uint64_t m_fileStamp = 0;
};

// The cursor of a dictionary file: it walks the dictionary's own table.
class CDictFileFilter : public CEntryFilter {
public:
    explicit CDictFileFilter(CDictionaryFile* dictionary);

    bool Seek(CLexEntryHandle& entry, const CStringDyn& word) override;
    bool Next(CLexEntryHandle& entry) override;
    bool Previous(CLexEntryHandle& entry) override;
    bool ReadCurrent(CLexEntryHandle& entry) override;
    bool ReadLocked(CLexEntryHandle& entry) override;
    void Release() override;
    int32_t EntryOrigin() override;

private:
    CDictionaryFile* m_dictionary;
};
