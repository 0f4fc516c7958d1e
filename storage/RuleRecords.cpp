/*
 * Converts the fields of four record kinds to table bytes before a write and back after a read.
 * Each BeforeWrite adds up the exact encoded length, gets a buffer through EncodingBuffer and
 * fills it with a CRecordWriter. Each AfterRead takes the fields in the same order through a
 * CRecordReader, which checks every step against the record's length. The writer checks nothing,
 * so a layout change must touch the length sum, the writes and the reads together.
 */
#include "storage/RuleRecords.h"

#include <cstring>

#include "storage/TableError.h"

namespace {

// Reads the bytes of one record, never past its length.
class CRecordReader {
public:
    CRecordReader(const char* bytes, uint32_t length) : m_bytes(bytes), m_length(length) {}

    bool Short(int16_t& value) {
        // The first test keeps the unsigned subtraction from wrapping. With length 5 and position
        // 4 one byte is left, so a 16-bit read is refused.
        if (m_at > m_length || m_length - m_at < 2) return false;
        // Bytes are taken as unsigned: a signed byte of 0x80 or more would spread its sign bits
        // over the high half.
        auto b = reinterpret_cast<const unsigned char*>(m_bytes + m_at);
        value = static_cast<int16_t>(b[0] | (b[1] << 8));
        m_at += 2;
        return true;
    }
    // A text up to its NUL, which must lie inside the record.
    bool Text(CStringDyn& text) {
        if (m_at >= m_length) return false;
        const void* end = std::memchr(m_bytes + m_at, '\0', m_length - m_at);
        if (end == nullptr) return false;
        std::size_t n = static_cast<const char*>(end) - (m_bytes + m_at);
        if (n > CStringDyn::MaxLength) return false;
        text = CStringDyn::FromBytes(m_bytes + m_at, n);
        // The position steps over the NUL as well, so the next field starts right behind it.
        m_at += static_cast<uint32_t>(n) + 1;
        return true;
    }
    bool Block(uint16_t n, CBlockDyn& block) {
        if (m_at > m_length || m_length - m_at < n || n > BlockMaxCapacity) return false;
        block = n == 0 ? CBlockDyn() : CBlockDyn(m_bytes + m_at, n);
        m_at += n;
        return true;
    }

private:
    const char* m_bytes;
    uint32_t m_length;
    uint32_t m_at = 0;
};

// Writes the bytes of one record into a buffer of the computed length.
class CRecordWriter {
public:
    explicit CRecordWriter(char* bytes) : m_bytes(bytes) {}

    void Short(uint16_t value) {
        m_bytes[m_at++] = static_cast<char>(value & 0xFF);
        m_bytes[m_at++] = static_cast<char>(value >> 8);
    }
    void Text(const CStringDyn& text) {
        std::memcpy(m_bytes + m_at, text.Data(), text.Length());
        m_at += text.Length();
        m_bytes[m_at++] = '\0';
    }
    void Block(const CBlockDyn& block) {
        if (block.Length() > 0) std::memcpy(m_bytes + m_at, block.Data(), block.Length());
        m_at += block.Length();
    }

private:
    char* m_bytes;
    std::size_t m_at = 0;
};

} // namespace

// FitLength stores the length that Data's reader gets from Length; without a buffer it goes back
// to 0.
char* CRuleRecordBase::EncodingBuffer(std::size_t n) {
    if (!FitLength(n, m_length)) return nullptr;
    char* buffer = Buffer(m_length);
    if (buffer == nullptr) m_length = 0;
    return buffer;
}

// Clear comes first and is virtual, so texts, code or items decoded before the bad spot are
// dropped too.
void CRuleRecordBase::Damaged() {
    Clear();
    SetStatus(TBL_CORRUPT_FILE);
}

void CRuleGroupRecord::BeforeWrite() {
    char* buffer = EncodingBuffer(std::size_t(text.Length()) + 1);
    if (buffer == nullptr || Status() != 0) return;
    CRecordWriter(buffer).Text(text);
}

void CRuleGroupRecord::AfterRead() {
    CRecordReader reader(Buffer(0), ReadLength());
    if (!reader.Text(text)) Damaged();
}

void CRuleSetRecord::BeforeWrite() {
    // The 4 is two bytes of kind and one NUL for each text.
    char* buffer = EncodingBuffer(std::size_t(group.Length()) + source.Length() + 4);
    if (buffer == nullptr || Status() != 0) return;
    CRecordWriter writer(buffer);
    writer.Short(static_cast<uint16_t>(kind));
    writer.Text(group);
    writer.Text(source);
}

void CRuleSetRecord::AfterRead() {
    CRecordReader reader(Buffer(0), ReadLength());
    if (!reader.Short(kind) || !reader.Text(group) || !reader.Text(source)) Damaged();
}

void CRuleCodeRecord::BeforeWrite() {
    // The 7 is two bytes each for kind, state and code length, and one for the group's NUL.
    char* buffer = EncodingBuffer(std::size_t(group.Length()) + code.Length() + 7);
    if (buffer == nullptr || Status() != 0) return;
    CRecordWriter writer(buffer);
    writer.Short(static_cast<uint16_t>(kind));
    writer.Short(state);
    writer.Text(group);
    writer.Short(code.Length());
    writer.Block(code);
}

void CRuleCodeRecord::AfterRead() {
    CRecordReader reader(Buffer(0), ReadLength());
    int16_t rawState = 0;
    int16_t size = 0;
    if (!reader.Short(kind) || !reader.Short(rawState) || !reader.Text(group) ||
        !reader.Short(size) || !reader.Block(static_cast<uint16_t>(size), code)) {
        Damaged();
        return;
    }
    // Set only after a whole read, so a damaged record leaves the old state in place. The cast
    // restores values above 32767: 65535 was read as -1.
    state = static_cast<uint16_t>(rawState);
}

void CKeyListRecord::BeforeWrite() {
    // Two bytes of count, then for each item its text, two bytes of number and a NUL. Items "ab"
    // and "c" take 2 + 5 + 4 = 11 bytes.
    std::size_t n = 2;
    for (uint32_t i = 0; i < items.Count(); ++i)
        n += std::size_t(items.At(i).text.Length()) + 3;
    // The count is 16-bit: more items than it can hold cannot be stored.
    if (items.Count() > 0xFFFF) n = kMaxLength + 1;
    char* buffer = EncodingBuffer(n);
    if (buffer == nullptr || Status() != 0) return;
    CRecordWriter writer(buffer);
    writer.Short(static_cast<uint16_t>(items.Count()));
    for (uint32_t i = 0; i < items.Count(); ++i) {
        writer.Short(static_cast<uint16_t>(items.At(i).number));
        writer.Text(items.At(i).text);
    }
}

void CKeyListRecord::AfterRead() {
    CRecordReader reader(Buffer(0), ReadLength());
    int16_t count = 0;
    if (!reader.Short(count)) {
        Damaged();
        return;
    }
    // The cast gives back counts above 32767: 40000 is read as -25536 and becomes 40000 again.
    for (uint16_t i = 0; i < static_cast<uint16_t>(count); ++i) {
        TNumberedString item;
        if (!reader.Short(item.number) || !reader.Text(item.text)) {
            Damaged();
            return;
        }
        items.AddGrowing(item);
    }
    // A failed append shows only in the array's status, which is checked once here. Clear resets
    // that status, so the failure is passed on in the record's own.
    if (items.GetStatus() != 0) {
        Clear();
        SetStatus(TBL_MEMORY);
    }
}
