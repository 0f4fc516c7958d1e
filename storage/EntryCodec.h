#pragma once
// The record object through which a dictionary stores one lexical entry in
// a table record and reads it back: BeforeWrite turns the entry into the
// bytes of a record, AfterRead rebuilds the entry from them. CEntryCodec
// writes the full form of the dictionary files and journals;
// CCompactEntryCodec reads and writes the compact form of the single-file
// general dictionary.

#include <cstdint>
#include <vector>

#include "model/LexEntryHandle.h"
#include "storage/EntryRecordFormat.h"
#include "storage/TableRecord.h"

class CEntryCodec : public CTableRecord {
public:
    CEntryCodec(int32_t sourceLanguage, int32_t targetLanguage);
    ~CEntryCodec() override;

    const char* Data() override;
    // Takes a shared reference to the entry; the previous one is released.
    void SetEntry(CLexEntryHandle& entry) override;
    // Hands out a shared reference to the codec's entry.
    void GetEntry(CLexEntryHandle& entry) override;
    uint16_t Length() override;
    // Empties the trailer and the entry's words.
    void Clear() override;
    // The folded root of the first word, cut to the 40 characters of a key;
    // the stored key when the entry has no word.
    CStringDyn KeyText() override;
    void SetKeyText(const CStringDyn& key) override;
    // Rebuilds the entry from the bytes read; a damaged record leaves an
    // empty entry and status 27 (TBL_CORRUPT_FILE).
    void AfterRead() override;
    // Encodes the entry. A record that cannot be stored (more than 65,535
    // bytes) leaves status 43 (TBL_BAD_WRITE_PARAMETERS) and no bytes.
    void BeforeWrite() override;

    // The trailer bytes of the last record read (at most 200).
    const std::vector<char>& Trailer() const { return m_trailer; }

protected:
    CEntryCodec(int32_t sourceLanguage, int32_t targetLanguage, EEntryRecordForm form);

    // The key given by the table.
    const CStringDyn& StoredKey() const { return m_key; }

private:
    // A new empty entry of the codec's languages.
    CFileEntryHandle NewEntry() const;

    EEntryRecordForm m_form;
    int32_t m_source;
    int32_t m_target;
    std::vector<char> m_trailer;
    CStringDyn m_key;
    CFileEntryHandle m_entry;
    uint16_t m_length = 0;
};

// The codec of the single-file general dictionary's compact records.
class CCompactEntryCodec : public CEntryCodec {
public:
    CCompactEntryCodec(int32_t sourceLanguage, int32_t targetLanguage)
        : CEntryCodec(sourceLanguage, targetLanguage, EEntryRecordForm::Compact) {}
};
