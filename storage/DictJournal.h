#pragma once
// The journal of a dictionary: every stored entry once more, in the full
// entry record form, under the entry's folded root (at most 29 characters)
// followed by a time stamp right-aligned in 10 places. The journal's table
// (members name + ".CJD" and name + ".CJI" in the superfile name + ".CJS")
// is created by the first Append.
//
// The stamp counts seconds since 1 January 2000 (UTC), so ten places last
// for centuries and keys of one root sort in the order they were written.
// Appends within one second take the next free number: a key is never
// given twice, and a later append of a root always sorts after the earlier
// ones.

#include <cstdint>
#include <memory>

#include "core/StringDyn.h"
#include "storage/EntryCodec.h"

class CTable;
class CLexEntryHandle;

class CDictJournal {
public:
    // Characters of the root kept in a key, and places of the stamp.
    static constexpr uint16_t RootLength = 29;
    static constexpr uint16_t StampWidth = 10;

    CDictJournal(const CStringDyn& name, int32_t sourceLanguage, int32_t targetLanguage);
    CDictJournal(const CDictJournal&) = delete;
    CDictJournal& operator=(const CDictJournal&) = delete;
    ~CDictJournal();

    // Stores the entry under a new key; creates the journal files first when
    // they are missing.
    [[nodiscard]] bool Append(CLexEntryHandle& entry);
    // Holds the journal's files from Begin to End, so that the appends made
    // meanwhile are kept together with the change they record (End with
    // keep) or dropped with it. Begin creates the files when they are
    // missing; false leaves the status.
    [[nodiscard]] bool Begin();
    void End(bool keep);

    // TBL_ code of the last operation, 0 for success.
    int16_t Status() const { return m_status; }
    int16_t TakeStatus();
    CTable& Table() const { return *m_table; }
    // The key of the last entry appended.
    CStringDyn LastKey() const { return m_lastKey; }

    // The key of a root and a stamp.
    static CStringDyn MakeKey(const CStringDyn& foldedRoot, uint64_t stamp);
    // Seconds since 1 January 2000 (UTC); a test may set a clock of its own.
    using TClock = uint64_t (*)();
    static void SetClock(TClock clock);

private:
    // A journal record: the full entry record, kept under the key it is given.
    class CJournalRecord : public CEntryCodec {
    public:
        using CEntryCodec::CEntryCodec;
        CStringDyn KeyText() override { return StoredKey(); }
    };

    // Creates the journal's files when they are missing.
    bool MakeFiles();

    int16_t m_status = 0;
    bool m_held = false;
    CJournalRecord m_record;
    std::unique_ptr<CTable> m_table;
    CStringDyn m_name;
    CStringDyn m_lastKey;
    uint64_t m_lastStamp = 0;
};
