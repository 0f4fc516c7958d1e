#pragma once
// One keyed table of the keyed store: a data file of variable-length records
// and an index file of 40-byte unique keys, as plain files or as members of
// a superfile, with named resources inside the data file. Every operation
// leaves a TBL_ status code in the table.

#include <cstdint>
#include <string>

#include "storage/TableBase.h"
#include "storage/TableError.h"

class CTable : public CTableBase {
public:
    // Length of every key: the text cut to 40 characters, padded with blanks.
    static constexpr int KeyLength = 40;

    // Opens an existing table: the plain files shared, else read-only, else
    // the members superfileName + "!" + file name of dataName and indexName
    // inside the superfile. The name is the file-name part of dataName.
    CTable(CStringDyn superfileName, CStringDyn dataName, CStringDyn indexName,
           CTableRecord* record, const CTableResourceArray& resources);
    // Opens the two files by the names given (members already named by the
    // owner) inside the open superfile of that number, which the table keeps.
    CTable(int16_t superfileNumber, CStringDyn dataName, CStringDyn indexName, CTableRecord* record,
           const CTableResourceArray& resources);
    ~CTable() override;

    // Creates the data and index files by the names given and writes the
    // resources; the superfile number is not used (member names carry it).
    bool CreateFiles(int16_t superfileNumber, CStringDyn dataName, CStringDyn indexName,
                     uint8_t compressKeys);

    CStringDyn SpareText() override { return CStringDyn(); }
    uint32_t KeyCount() override;
    void SetName(const CStringDyn& name) override { name_ = name; }
    CStringDyn Name() override { return name_; }
    bool Lock() override;
    void Unlock() override;
    bool Create(const CStringDyn& superfileName, const CStringDyn& dataName,
                const CStringDyn& indexName, uint8_t compressKeys) override;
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
    bool WriteResource(TTableResource resource) override;

    // Both files are open and the resources were accepted (or written).
    bool IsOpen() const { return open_; }
    int16_t LockDepth() const { return lockDepth_; }
    // The keyed store's own error number from its last call.
    int16_t LastKitError() const { return kitError_; }
    int16_t DataFileNumber() const { return dataNumber_; }
    int16_t IndexFileNumber() const { return indexNumber_; }
    // -1 when the table has no superfile or must not close it.
    int16_t SuperfileNumber() const { return superfileNumber_; }
    void SetSuperfileNumber(int16_t number) { superfileNumber_ = number; }
    // The key of the last key operation, blank-padded to 40 characters.
    CStringDyn KeyBuffer() const;

private:
    bool TakeFileNumber(int16_t& number);
    enum class OpenResult { Open, DataMissing, Failed };
    void OpenPair(const CStringDyn& dataName, const CStringDyn& indexName);
    OpenResult OpenPlainOrReadOnly(const std::string& dataName, const std::string& indexName);
    OpenResult OpenFiles(const std::string& dataName, const std::string& indexName, bool readOnly);
    void ForgetNumbersUnlessOpen();
    bool ReadResources();
    bool CreatePair(const CStringDyn& dataName, const CStringDyn& indexName, uint8_t compressKeys,
                    bool openBeforeResources);
    void CloseFiles(bool superfileToo);
    bool StoreResource(const TTableResource& resource, bool add);
    bool RefuseReadOnly();
    void SetKey(const CStringDyn& text);
    std::string KeyBytes() const;
    // Runs one search from the key buffer; false when no key was found.
    bool SearchFromKeyBuffer(int search, bool useKeyBuffer);
    int16_t NotFoundStatus(int16_t noKey) const;
    void Step(int search, int16_t noKey);
    void JumpToEnd(int search);
    int16_t Kit(int error);

    bool open_ = false;
    int16_t lockDepth_ = 0;
    int16_t kitError_ = 0;
    int16_t dataNumber_ = -1;
    int16_t indexNumber_ = -1;
    int16_t superfileNumber_ = -1;
    char keyBuffer_[KeyLength + 1] = {};
};
