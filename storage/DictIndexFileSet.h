#pragma once
// The index file set of a dictionary: under a key text (a word form) it
// lists word-form items {code, class, form, text}, stored as index records.
// The store is a table (the data and index members name + ".CID" and
// name + ".CII", inside the dictionary's superfile name + ".CDS" or as plain
// files), or, for the single-file general dictionary, its read-only index
// file. Missing table files are an empty index: every look-up is absent.

#include <cstdint>
#include <memory>

#include "core/DynArray.h"
#include "core/StringDyn.h"
#include "storage/DictIndexRecord.h"

class CTable;
class CDictionary700File;

// Chooses the constructor over a single-file index.
struct TSingleFileStore {};
inline constexpr TSingleFileStore SingleFileStore{};

class CDictIndexFileSet {
public:
    // Opens name + ".CID" and name + ".CII", plain or inside name + ".CDS".
    CDictIndexFileSet(const CStringDyn& name, int32_t language);
    // Opens name + ".CID" and name + ".CII", member names as the superfile
    // of that number knows them ("<superfile>!<name>"); the superfile stays
    // its opener's. Creates them (keys compressed) when they are missing and
    // createIfMissing is set.
    CDictIndexFileSet(int16_t superfileNumber, const CStringDyn& name, int32_t language,
                      bool createIfMissing);
    // Reads the index records of a single-file index ("IID") file.
    CDictIndexFileSet(TSingleFileStore, const CStringDyn& path, int32_t language);
    CDictIndexFileSet(const CDictIndexFileSet&) = delete;
    CDictIndexFileSet& operator=(const CDictIndexFileSet&) = delete;
    ~CDictIndexFileSet();

    // The items under exactly that key (for English, a key ending in an
    // apostrophe is looked up without it); outKey is the stored key without
    // surrounding blanks. An absent key answers false with status 0.
    bool Lookup(const CStringDyn& key, CStringDyn& outKey, CTaggedTextArray& items);
    // The key that follows the given one in the index.
    bool NextKey(const CStringDyn& key, CStringDyn& outKey);
    // Inserts the items (at least one): directly after the items of the
    // same text as the first new one when the key lists that text, else
    // before the first item whose code is greater than the smallest new code.
    bool AddForms(const CStringDyn& key, const CTaggedTextArray& items);
    // Removes every listed item that has the text, class and form of one of
    // the given items; the record goes when nothing remains.
    bool RemoveForms(const CStringDyn& key, const CTaggedTextArray& items);

    // TBL_ code of the last operation, 0 for success.
    int16_t Status() const { return m_status; }
    int16_t TakeStatus();

    // The table, or null over a single file.
    CTable* Table() const { return m_table.get(); }
    // The single-file reader, or null over a table.
    CDictionary700File* SingleFile() const { return m_file.get(); }

private:
    // The key as looked up: an English key loses a final apostrophe.
    CStringDyn LookupKey(const CStringDyn& key) const;
    bool LookupInTable(const CStringDyn& key, CStringDyn& outKey, CTaggedTextArray& items);
    bool LookupInFile(const CStringDyn& key, CStringDyn& outKey, CTaggedTextArray& items);
    // Reads the record the table found, unlocks the table and gives the
    // record's key; false with the set's status on a failure.
    bool ReadFoundAndUnlock(CStringDyn& outKey);
    // Moves the table's status into the set's; true when it was 0.
    bool TakeTableStatus();

    int16_t m_status = 0;
    CDictIndexRecord m_record;
    std::unique_ptr<CTable> m_table;
    std::unique_ptr<CDictionary700File> m_file;
    int32_t m_language;
};
