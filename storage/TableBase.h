#pragma once
// The abstract keyed table: the operations every table offers, in their
// fixed order, and the state they share.

#include <cstdint>

#include "core/StringDyn.h"
#include "storage/TableRecord.h"
#include "storage/TableResource.h"

class CTableBase {
public:
    explicit CTableBase(CTableRecord* record) : m_record(record) {}
    CTableBase(const CTableBase&) = delete;
    CTableBase& operator=(const CTableBase&) = delete;
    virtual ~CTableBase() = default;

    virtual CStringDyn SpareText() = 0;
    // Number of keys in the index.
    virtual uint32_t KeyCount() = 0;
    virtual void SetName(const CStringDyn& name) = 0;
    virtual CStringDyn Name() = 0;
    // Nested lock of the data file.
    [[nodiscard]] virtual bool Lock() = 0;
    virtual void Unlock() = 0;
    [[nodiscard]] virtual bool Create(const CStringDyn& superfileName, const CStringDyn& dataName,
                                      const CStringDyn& indexName, uint8_t compressKeys) = 0;
    virtual void ReadCurrent() = 0;
    virtual void ReadCurrentLocked() = 0;
    virtual void ReleaseRecord() = 0;
    virtual void SpareAction() = 0;
    virtual void Write() = 0;
    virtual void Delete() = 0;
    virtual uint32_t SpareCountA() = 0;
    virtual void Seek(const CStringDyn& text) = 0;
    virtual void Find(const CStringDyn& text) = 0;
    virtual void Next() = 0;
    virtual void Previous() = 0;
    virtual void First() = 0;
    virtual void Last() = 0;
    virtual uint32_t SpareCountB() = 0;
    virtual CStringDyn KeyNearPosition(int32_t n) = 0;
    virtual bool SpareTest(int32_t, int32_t) { return false; }
    virtual bool SpareFlag() { return false; }
    virtual bool IsReadOnly() { return m_readOnly; }
    // Rewrites one named resource; the base has none to write.
    [[nodiscard]] virtual bool WriteResource(TTableResource) { return false; }

    // The status of the last operation, 0 for success; Take also resets it.
    int16_t Status() const { return m_status; }
    int16_t TakeStatus() {
        int16_t status = m_status;
        m_status = 0;
        return status;
    }
    void SetStatus(int16_t status) { m_status = status; }
    // Position of the current record; 0 when there is none.
    uint32_t CurrentPosition() const { return m_position; }
    // Key of the current record, without leading and trailing blanks.
    const CStringDyn& CurrentKey() const { return m_currentKey; }
    CTableRecord* Record() const { return m_record; }
    const CTableResourceArray& Resources() const { return m_resources; }
    // The value of the first resource of that type; empty when there is none.
    CStringDyn ResourceValue(int32_t type) const;

protected:
    int16_t m_status = 0;
    uint32_t m_position = 0;
    CStringDyn m_currentKey;
    CTableRecord* m_record = nullptr;
    CStringDyn m_name;
    bool m_readOnly = false;
    CTableResourceArray m_resources;
};
