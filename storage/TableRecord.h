#pragma once
// The record object of a table: it turns its owner's data into the bytes of
// one table record and back. The table only moves bytes; what they mean
// belongs to the classes derived from this one.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/StringDyn.h"

class CLexEntryHandle;

class CTableRecord {
public:
    // The longest record a table keeps: record lengths are 16-bit.
    static constexpr std::size_t kMaxLength = 0xFFFF;

    CTableRecord() = default;
    CTableRecord(const CTableRecord&) = delete;
    CTableRecord& operator=(const CTableRecord&) = delete;

    virtual ~CTableRecord();
    // The bytes to write; none in the base.
    virtual const char* Data();
    // A buffer of at least n bytes (n + 1 are allocated) to read into: the
    // existing one when it is large enough, else a new one (the old content
    // is lost). Null with status 15 when memory runs out.
    virtual char* Buffer(uint32_t n);
    // Entry codecs take or hand out a lexical entry; no effect here.
    virtual void SetEntry(CLexEntryHandle& entry);
    virtual void GetEntry(CLexEntryHandle& entry);
    // Number of bytes to write.
    virtual uint16_t Length();
    // Forgets the decoded content.
    virtual void Clear();
    // The key under which the record is stored.
    virtual CStringDyn KeyText();
    // Told the key under which the record was found, before a read.
    virtual void SetKeyText(const CStringDyn& key);
    // Decodes the bytes just read into the buffer.
    virtual void AfterRead();
    // Encodes the content into the buffer so that Data and Length describe it.
    virtual void BeforeWrite();

    int16_t Status() const { return m_status; }
    // Answers the status and sets it to 0.
    int16_t TakeStatus();
    void SetStatus(int16_t status) { m_status = status; }
    uint32_t Capacity() const { return m_capacity; }
    // The number of bytes the last read put into the buffer; the table sets
    // it before AfterRead, so that a decoder never reads past the record.
    uint32_t ReadLength() const { return m_readLength; }
    void SetReadLength(uint32_t n) { m_readLength = n; }

protected:
    // For BeforeWrite: the 16-bit length of an encoding of n bytes. A longer
    // encoding cannot be stored: the status becomes 43
    // (TBL_BAD_WRITE_PARAMETERS), the answer is false and the length 0, and
    // the table refuses the write instead of storing a cut record.
    bool FitLength(std::size_t n, uint16_t& length);

private:
    int16_t m_status = 0;
    std::unique_ptr<char[]> m_buffer;
    uint32_t m_capacity = 0;
    uint32_t m_readLength = 0;
};
