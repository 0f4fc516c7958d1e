#pragma once
// Option sets of language pairs: the translation options a user chose (the
// values of the engine's options and the dictionaries with their order and
// active flags), kept outside the engine and handed to a session when it is
// opened or when the user changes them. The application set (kind 1, inside
// CAppConfig) holds one record per installed pair; a document set (kind 0)
// holds the one record of a project, beside its window's translator.

#include <cstdint>
#include <vector>

#include "app/XlatorHandle.h"
#include "core/DynArray.h"
#include "core/StringDyn.h"

class CTextReader;

// One dictionary of a record.
struct TDictRef {
    CStringDyn name;        // as the engine reports it
    CStringDyn description; // the engine's second text, filled by synchronisation
    uint8_t active = 0;
    uint8_t shared = 0;
    int16_t engineIndex = -1; // among the session's dictionaries; -1 until matched
};

struct TOptionValue {
    CStringDyn name;
    CStringDyn value;
};

QZ_DYN_ARRAY_CLASS(CDictRefArray, TDictRef);
QZ_DYN_ARRAY_CLASS(COptionValueArray, TOptionValue);

// The options of one language pair.
struct TPairRecord {
    CStringDyn engineName;
    CStringDyn engineVersion;
    int32_t interfaceNumber = 0;
    int32_t source = 0; // Windows language ids
    int32_t target = 0;
    CDictRefArray dictionaries;
    COptionValueArray options;
    uint8_t synchronised = 0;
};

class CPairOptions {
public:
    enum : uint8_t { kDocumentSet = 0, kApplicationSet = 1 };
    // The set's status after a failed allocation of records.
    static constexpr uint16_t kNoRecords = 1;

    // One empty record, current record -1, no translator.
    explicit CPairOptions(uint8_t kind = kDocumentSet);
    // Keeps the translator (not owned) and synchronises record 0's
    // dictionaries through it.
    CPairOptions(const CXlatorHandle* translator, uint8_t kind);
    CPairOptions(const CPairOptions&) = default;
    CPairOptions& operator=(const CPairOptions&) = default;
    virtual ~CPairOptions() = default;

    uint8_t Kind() const { return m_kind; }
    uint16_t Status() const { return m_status; }
    bool IsFilled() const { return m_filled != 0; }
    uint16_t RecordCount() const { return uint16_t(m_records.size()); }
    const TPairRecord* Record(int r) const;
    TPairRecord* Record(int r);
    int16_t CurrentRecord() const { return m_current; }

    // Deep copies of the other's records and its translator, between sets of
    // the same kind; between kinds only marks the set filled.
    void Assign(const CPairOptions& other);
    // For an application set: the record matching the document set's
    // record 0 is replaced by a copy of it; a set without records takes it.
    void MergeRecordFrom(const CPairOptions& document);
    // For a document set: the first application record of the same engine
    // name, version, source and target gives its dictionaries and options.
    void CopyDefaultsFrom(const CPairOptions& application);
    void FreeRecords();
    void SetTranslator(const CXlatorHandle* translator) { m_translator = translator; }
    const CXlatorHandle* Translator() const { return m_translator; }

    // Queries: empty or 0 for an index out of range.
    CStringDyn EngineName(int r) const;
    CStringDyn EngineVersion(int r) const;
    int32_t SourceLanguage(int r) const;
    int32_t TargetLanguage(int r) const;
    CStringDyn OptionName(int r, int j) const;
    CStringDyn OptionValue(int r, int j) const;
    // A copy of the kept translator; empty without one.
    CXlatorHandle GetTranslator() const;
    // The record of the handle's engine and pair; the record count when none.
    int IndexOf(const CXlatorHandle& handle) const;
    // 1 for a document set; the installed pairs for the application set.
    int PairCount() const;

    // Changes made by the Options dialog.
    void SetOptionValue(int r, int j, const CStringDyn& value);
    TDictRef GetDictRef(int r, int i);
    void SetDictRef(int r, int i, const TDictRef& entry);
    void AddDictRef(int r, const TDictRef& entry);
    void RemoveDictRef(int r, int i);
    void TrimDictRefs(int r, int n);
    int DictCount(int r);

    // Handing options to a session.
    void ApplyRecord(const CXlatorHandle& handle, int r);
    void ApplyFirst(const CXlatorHandle& handle) { ApplyRecord(handle, 0); }
    void ApplyTo(const CXlatorHandle& handle);
    void InitFromTranslator(const CXlatorHandle& handle);
    void ApplyToActiveWindow();
    // Matches record r's dictionaries with the session's (once per record).
    void SyncDictionaries(int r, const CXlatorHandle* handle = nullptr);

    // The options block: its plain lines (header, "{", keyword lines, "}")
    // for a set, or for a null set the header and the braces only. A
    // document set with a translator describes the live session.
    static void BlockLines(const CPairOptions* set, std::vector<CStringDyn>& lines);
    // Writes the block, every line complemented, as text lines of the file.
    static void WriteBlock(const CPairOptions* set, CTextReader& file);
    // Reads a block from the file's position and applies its lines; a file
    // that does not begin with a valid header leaves the set unchanged.
    // False when a read error stopped it (after the error box).
    [[nodiscard]] static bool ReadBlock(CPairOptions& set, CTextReader& file);
    // Applies one trimmed, plain line; lines that match no keyword are
    // ignored.
    void ParseLine(const CStringDyn& line);

protected:
    // The configuration-file keywords (kinds 16 to 27) reach the surrounding
    // configuration; an option set alone ignores them.
    virtual void ParseConfigValue(int kind, const CStringDyn& value, bool recordValid);
    void SetFilled(bool on) { m_filled = on ? 1 : 0; }
    // Replaces the records with n empty ones; false (status 1, no records)
    // when they cannot be had.
    [[nodiscard]] bool MakeRecords(size_t n);
    std::vector<TPairRecord>& Records() { return m_records; }
    // The block lines that follow address records from the first one on.
    void RestartRecords() { m_current = -1; }
    void SetStatus(uint16_t status) { m_status = status; }

private:
    bool ValidRecord(int r) const { return r >= 0 && size_t(r) < m_records.size(); }
    bool CurrentValid() const { return ValidRecord(m_current); }
    static bool SameRecord(const TPairRecord& a, const TPairRecord& b, bool withInterface);

    uint16_t m_status = 0;
    uint8_t m_kind = kDocumentSet;
    uint8_t m_filled = 0;
    int16_t m_current = -1;
    std::vector<TPairRecord> m_records; // empty: the set has no records
    const CXlatorHandle* m_translator = nullptr; // the document window's; not owned
};
