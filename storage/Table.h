#pragma once
// One keyed table of the keyed store: a data file of variable-length records
// and an index file of 40-byte unique keys, as plain files or as members of
// a superfile, with named resources inside the data file. Every operation
// leaves a TBL_ status code in the table.

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/TableBase.h"
#include "storage/TableError.h"

class CTable : public CTableBase {
public:
    // Length of every key: the text cut to 40 characters, padded with blanks.
    static constexpr int kKeyLength = 40;

    // How a table is opened: shared for reading and writing (read-only
    // when the files cannot be written), or for reading only, as data that
    // is only read is opened, so that nothing is written to it nor beside it.
    enum class Access { Shared, ReadOnly };

    // Opens an existing table: the plain files shared, else read-only, else
    // the members superfileName + "!" + file name of dataName and indexName
    // inside the superfile. The name is the file-name part of dataName.
    // With Access::ReadOnly every file is opened read-only.
    CTable(CStringDyn superfileName, CStringDyn dataName, CStringDyn indexName,
           CTableRecord* record, const CTableResourceArray& resources,
           Access access = Access::Shared);
    // Opens the two files by the names given (members already named by the
    // owner) inside the open superfile of that number, which the table keeps.
    CTable(int16_t superfileNumber, CStringDyn dataName, CStringDyn indexName, CTableRecord* record,
           const CTableResourceArray& resources, Access access = Access::Shared);
    ~CTable() override;

    // Creates the data and index files by the names given and writes the
    // resources; the superfile number is not used (member names carry it).
    [[nodiscard]] bool CreateFiles(int16_t superfileNumber, CStringDyn dataName,
                                   CStringDyn indexName, uint8_t compressKeys);

    CStringDyn SpareText() override { return CStringDyn(); }
    uint32_t KeyCount() override;
    void SetName(const CStringDyn& name) override { m_name = name; }
    CStringDyn Name() override { return m_name; }
    [[nodiscard]] bool Lock() override;
    // A nested lock for reading: other processes may read meanwhile, and
    // the first Lock inside it (a write) reserves the files then.
    [[nodiscard]] bool LockForReading();
    void Unlock() override;
    // A step of several changes inside a Lock, kept whole or undone whole by
    // EndAtomic: tables of one superfile share the step.
    [[nodiscard]] bool BeginAtomic();
    void EndAtomic(bool keep);

    // The same step for callers that read the table's status after each
    // call: both start from a clear status.
    [[nodiscard]] bool BeginStep();
    void EndStep(bool keep);
    [[nodiscard]] bool Create(const CStringDyn& superfileName, const CStringDyn& dataName,
                              const CStringDyn& indexName, uint8_t compressKeys) override;
    // Takes back a creation whose owner could not finish what belongs with
    // it: closes the table and removes the file that Create made (the
    // superfile or the plain data file). The owner closes its other tables
    // of that superfile first. A failed Create takes itself back.
    void UndoCreate();
    void ReadCurrent() override;
    void ReadCurrentLocked() override;
    void ReleaseRecord() override;
    void SpareAction() override {}
    void Write() override;
    void Delete() override;
    uint32_t SpareCountA() override { return 0; }
    void Seek(const CStringDyn& text) override;
    void Find(const CStringDyn& text) override;
    void Next() override;
    void Previous() override;
    void First() override;
    void Last() override;
    uint32_t SpareCountB() override { return 0; }
    CStringDyn KeyNearPosition(int32_t n) override;
    [[nodiscard]] bool WriteResource(TTableResource resource) override;

    // Both files are open and the resources were accepted (or written).
    bool IsOpen() const { return m_open; }
    int16_t LockDepth() const { return m_lockDepth; }
    // The keyed store's own error number from its last call.
    int16_t LastKitError() const { return m_kitError; }
    int16_t DataFileNumber() const { return m_dataNumber; }
    // Moves whenever the table's file is changed, by this process or
    // another; 0 when the table is not open or the stamp cannot be read,
    // and then `status` (when given) receives why as a table status.
    uint64_t ChangeStamp(int16_t* status = nullptr) const;
    // Checks the pages of the table's whole file (SQLite's quick check): 0,
    // TBL_CORRUPT_FILE, or why the check could not run.
    int16_t CheckFile();
    int16_t IndexFileNumber() const { return m_indexNumber; }
    // -1 when the table has no superfile or must not close it.
    int16_t SuperfileNumber() const { return m_superfileNumber; }
    void SetSuperfileNumber(int16_t number) { m_superfileNumber = number; }
    // The key of the last key operation, blank-padded to 40 characters.
    CStringDyn KeyBuffer() const;

private:
    bool TakeFileNumber(int16_t& number);
    enum class OpenResult { Open, DataMissing, Failed };
    void OpenPair(const CStringDyn& dataName, const CStringDyn& indexName, Access access);
    OpenResult OpenPlainOrReadOnly(const std::string& dataName, const std::string& indexName,
                                   Access access);
    OpenResult OpenFiles(const std::string& dataName, const std::string& indexName, bool readOnly);
    void ForgetNumbersUnlessOpen();
    bool TakeResources(const CTableResourceArray& resources);
    [[nodiscard]] bool ReadResources();
    // `plainFile`: the data file is a file of its own that this creation
    // makes (and a failed one removes).
    [[nodiscard]] bool CreatePair(const CStringDyn& dataName, const CStringDyn& indexName,
                                  uint8_t compressKeys, bool openBeforeResources, bool plainFile);
    void CloseFiles(bool superfileToo);
    bool StoreResource(const TTableResource& resource, bool add);
    bool RefuseReadOnly();
    void SetKey(const CStringDyn& text);
    std::string_view KeyBytes() const;
    [[nodiscard]] bool LockFor(bool write);
    void ReadRecordAt(bool fresh);
    // Runs one search from the key buffer; false when no key was found.
    bool SearchFromKeyBuffer(int search, bool useKeyBuffer);
    int16_t NotFoundStatus(int16_t noKey) const;
    void Step(int search, int16_t noKey);
    void JumpToEnd(int search);
    int16_t Kit(int error);

    bool m_open = false;
    int16_t m_lockDepth = 0;
    int16_t m_kitError = 0;
    int16_t m_dataNumber = -1;
    int16_t m_indexNumber = -1;
    int16_t m_superfileNumber = -1;
    char m_keyBuffer[kKeyLength + 1] = {};
    // The outermost lock was taken for reading only.
    bool m_readLock = false;
    // The key the last search found (kept to reuse its storage).
    std::string m_found;
    // The file on disk the last Create made (the superfile, or the plain
    // data file), as the store names it; empty when it made none.
    std::string m_createdFile;
};
