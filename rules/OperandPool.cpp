/*
 * Keeps a rule set's node references and constant values in two tables without duplicates, and
 * turns both into bytes and back. Interning searches a table, grows it when it is full and hands
 * back a 16-bit index; both tables go through the same search, growth and copy routines. Slot 0
 * holds no entry, so the count of a filled table is one more than its entries. Both tables share
 * m_status: while it is not 0, interning answers 0, Write gives an empty block and Read refuses.
 */
#include "rules/OperandPool.h"
#include "core/AllocFault.h"

#include <new>
#include <vector>

#include "model/NodePath.h"

namespace {

void PutWord(CBlockDyn& block, uint16_t w) {
    // Low byte first, the order TakeWord reads back: 0x0102 is stored as 02 01.
    block.AppendByte(static_cast<unsigned char>(w & 0xFF));
    block.AppendByte(static_cast<unsigned char>(w >> 8));
}

void PutBytes(CBlockDyn& block, const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i)
        block.AppendByte(bytes[i]);
}

// The value record of a constant: kind byte, then the number or the text.
std::vector<uint8_t> ConstRecord(const CAttrValue& value) {
    std::vector<uint8_t> out;
    const uint32_t kind = value.Kind();
    out.push_back(static_cast<uint8_t>(kind));
    if (kind == CAttrValue::kNumber || kind == CAttrValue::kFlagNumber) {
        // Shifting an unsigned copy keeps negative numbers well defined. The number 300 gives the
        // bytes 2C 01 00 00 after the kind, five in all.
        const uint32_t n = static_cast<uint32_t>(value.Number());
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(n >> (8 * i)));
    } else if (kind == CAttrValue::kText || kind == CAttrValue::kAnyText) {
        const CStringDyn& text = value.RawText();
        for (uint16_t i = 0; i < text.Length(); ++i)
            out.push_back(static_cast<uint8_t>(text[i]));
        // ReadConstRecord insists on this terminator. The text "ab" makes a record of four bytes,
        // an empty text one of two.
        out.push_back(0);
    }
    return out;
}

// Reads one value record; false when it is malformed (the value is then
// the empty value).
bool ReadConstRecord(const uint8_t* data, size_t size, CAttrValue& value) {
    // Reset first, so that every false return below leaves the empty value.
    value = CAttrValue();
    if (size == 0)
        return false;
    switch (data[0]) {
    case CAttrValue::kEmpty:
        return size == 1;
    case CAttrValue::kNumber:
    case CAttrValue::kFlagNumber: {
        if (size != 5)
            return false;
        // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would
        // be shifted into the sign bit.
        const uint32_t n = static_cast<uint32_t>(data[1]) | (static_cast<uint32_t>(data[2]) << 8) |
                           (static_cast<uint32_t>(data[3]) << 16) |
                           (static_cast<uint32_t>(data[4]) << 24);
        value = CAttrValue(static_cast<int32_t>(n));
        return true;
    }
    case CAttrValue::kText:
    case CAttrValue::kAnyText: {
        // The text ends at its terminator, which must be the record's last byte.
        if (size < 2 || data[size - 1] != 0)
            return false;
        // A zero before the terminator is refused, since the text would then end earlier than the
        // record's length says.
        for (size_t i = 1; i + 1 < size; ++i)
            if (data[i] == 0)
                return false;
        // The length leaves out the kind byte and the terminator.
        value = CAttrValue(CStringDyn::FromBytes(reinterpret_cast<const char*>(data + 1), size - 2));
        return true;
    }
    default:
        return false;
    }
}

// Reads a little-endian word at pos when two bytes are left.
bool TakeWord(const uint8_t* data, size_t size, size_t& pos, uint16_t& w) {
    // Testing pos first keeps the unsigned subtraction from wrapping round to a huge remainder.
    if (pos > size || size - pos < 2)
        return false;
    w = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
    pos += 2;
    return true;
}

}  // namespace

bool IsSoundRefRecord(const uint8_t* data, size_t size) {
    if (data == nullptr || size < 2 || data[0] != CNodeRef::kTagStart)
        return false;
    // The start tag is already checked. From here each turn reads one tag and skips its
    // fixed-width payload, until the end tag decides.
    size_t i = 1;
    unsigned steps = 0;
    while (i < size) {
        const uint8_t tag = data[i++];
        size_t width = 0;
        switch (tag) {
        case CNodeRef::kTagEnd:
            return i == size;
        case CNodeRef::kTagStep:
            width = 3;
            if (++steps > CNodePath::kMaxSteps)
                return false;
            break;
        case CNodeRef::kTagSelector:
        case CNodeRef::kTagSide:
        case CNodeRef::kTagPofS:
            width = 1;
            break;
        case CNodeRef::kTagPair:
        case CNodeRef::kTagTrans:
            width = 2;
            break;
        default:
            return false;
        }
        // Must come before the payload is looked at: the step check below reads data[i], which may
        // lie past the end.
        if (size - i < width)
            return false;
        // The first of a step's three bytes is its kind and must lie in the range from kStepChild
        // to kStepPrimaryChild.
        if (tag == CNodeRef::kTagStep && (data[i] < CNodePath::kStepChild || data[i] > CNodePath::kStepPrimaryChild))
            return false;
        i += width;
    }
    return false;  // no end tag
}

COperandPool::COperandPool(const COperandPool& other) { *this = other; }

// Empties the target before allocating, so a failed copy leaves a valid empty table and kNoMemory
// in status. The copy gets no spare room, so the next new entry makes it grow.
template <typename T>
void COperandPool::CopyTable(TTable<T>& to, const TTable<T>& from, int16_t& status) {
    to.items.reset();
    to.count = 0;
    to.capacity = 0;
    if (from.count == 0)
        return;
    to.items.reset(new (qzfault::kMayFail) T[from.count]);
    if (!to.items) {
        status = qzstatus::kNoMemory;
        return;
    }
    for (uint16_t i = 0; i < from.count; ++i)
        to.items[i] = from.items[i];
    to.count = from.count;
    to.capacity = from.count;
}

COperandPool& COperandPool::operator=(const COperandPool& other) {
    if (this == &other)
        return *this;
    // The status is taken over first; a failed allocation in CopyTable then overwrites it instead
    // of being lost.
    m_status = other.m_status;
    CopyTable(m_refs, other.m_refs, m_status);
    CopyTable(m_consts, other.m_consts, m_status);
    return *this;
}

// Makes room for n slots, counting slot 0. On failure the whole table is dropped, so indexes
// handed out earlier no longer name an entry. Success may move the entries, which ends references
// given out by NodeRef and Const.
template <typename T> bool COperandPool::Grow(TTable<T>& table, uint32_t n) {
    if (n <= table.capacity)
        return true;
    // Sixteen spare slots save a reallocation per entry: the first entry asks for 2 slots and gets
    // 18, so the next growth comes with the eighteenth entry.
    const uint32_t room = n + 16;
    std::unique_ptr<T[]> items;
    // The capacity is a 16-bit field; a larger request leaves items null and takes the same path
    // as a failed allocation.
    if (room <= 0xFFFF)
        items.reset(new (qzfault::kMayFail) T[room]);
    if (!items) {
        m_status = qzstatus::kNoMemory;
        table.items.reset();
        table.count = 0;
        table.capacity = 0;
        return false;
    }
    for (uint16_t i = 0; i < table.count; ++i)
        items[i] = table.items[i];
    table.items = std::move(items);
    table.capacity = static_cast<uint16_t>(room);
    return true;
}

// Finds an equal entry by a linear search or appends the item. Existing entries never move to
// another index, so indexes already written into byte code stay right while the table grows.
template <typename T> uint16_t COperandPool::Intern(TTable<T>& table, const T& item) {
    for (uint16_t i = 1; i < table.count; ++i)
        if (table.items[i] == item)
            return i;
    // With this count the next one would wrap to 0.
    if (table.count == 0xFFFF)
        return 0;
    const uint16_t at = table.count == 0 ? 1 : table.count;
    if (!Grow(table, static_cast<uint32_t>(at) + 1))
        return 0;
    table.items[at] = item;
    table.count = static_cast<uint16_t>(at + 1);
    return at;
}

uint16_t COperandPool::InternRef(const CNodeRef& ref) {
    // The default reference needs no entry because index 0 already names it. A failed call answers
    // 0 as well, so the result alone does not tell the two apart.
    if (m_status != 0 || ref == CNodeRef())
        return 0;
    return Intern(m_refs, ref);
}

uint16_t COperandPool::InternConst(const CAttrValue& value) {
    if (m_status != 0 || value.Kind() == CAttrValue::kEmpty)
        return 0;
    return Intern(m_consts, value);
}

CNodeRef COperandPool::PeekRef(uint16_t i) const {
    return i != 0 && i < m_refs.count ? m_refs.items[i] : CNodeRef();
}

CAttrValue COperandPool::PeekConst(uint16_t i) const {
    return i != 0 && i < m_consts.count ? m_consts.items[i] : CAttrValue();
}

const CNodeRef& COperandPool::OtherRef(uint16_t) {
    // The status stays set until ClearStatus, so one index out of range also stops later interning
    // and writing.
    m_status = qzstatus::kUnsupported;
    return kDefaultRef;
}

const CAttrValue& COperandPool::OtherConst(uint16_t) {
    m_status = qzstatus::kUnsupported;
    return kEmptyConst;
}

CBlockDyn COperandPool::Write() const {
    CBlockDyn block;
    if (m_status != 0)
        return block;
    // Slot 0 is not written: a count of 3 is stored as 2, followed by entries 1 and 2.
    PutWord(block, m_refs.count == 0 ? 0 : static_cast<uint16_t>(m_refs.count - 1));
    for (uint16_t i = 1; i < m_refs.count; ++i) {
        const std::vector<uint8_t> bytes = m_refs.items[i].ToBytes();
        PutWord(block, static_cast<uint16_t>(bytes.size()));
        PutBytes(block, bytes.data(), bytes.size());
    }
    PutWord(block, m_consts.count == 0 ? 0 : static_cast<uint16_t>(m_consts.count - 1));
    for (uint16_t i = 1; i < m_consts.count; ++i) {
        const std::vector<uint8_t> bytes = ConstRecord(m_consts.items[i]);
        PutWord(block, static_cast<uint16_t>(bytes.size()));
        PutBytes(block, bytes.data(), bytes.size());
    }
    return block;
}

bool COperandPool::Read(const uint8_t* data, size_t size) {
    // Empty input succeeds when the status is 0 and leaves the tables as they are.
    if (m_status != 0 || data == nullptr || size == 0)
        return size == 0 && m_status == 0;
    bool sound = true;
    // The tables' framing (counts and lengths) held: the next table starts
    // where this one ended. A malformed entry leaves the framing whole.
    bool framed = true;
    size_t pos = 0;

    // One table: a count R, then R entries of a length word and that many bytes.
    auto readTable = [&](auto& table, auto readEntry) {
        uint16_t r = 0;
        if (!TakeWord(data, size, pos, r)) {
            sound = framed = false;
            return;
        }
        table.items.reset();
        table.count = 0;
        table.capacity = 0;
        if (r == 0)
            return;
        // The old entries are already gone, so Grow has nothing to copy. A count of 0xFFFF would
        // wrap to 0 once slot 0 is added.
        if (r == 0xFFFF || !Grow(table, static_cast<uint32_t>(r) + 1)) {
            sound = framed = false;
            return;
        }
        table.count = static_cast<uint16_t>(r + 1);
        for (uint16_t i = 1; i <= r; ++i) {
            uint16_t len = 0;
            if (!TakeWord(data, size, pos, len) || size - pos < len) {
                sound = framed = false;
                // If entry 2 of 3 is cut short, the count becomes 2 and only index 1 can be
                // reached.
                table.count = i;  // keep the entries read so far
                return;
            }
            if (!readEntry(data + pos, len, table.items[i]))
                sound = false;
            // Moves by the stored length even after a malformed entry, so the next one is read
            // from its proper start.
            pos += len;
        }
    };

    readTable(m_refs, [&](const uint8_t* bytes, size_t len, CNodeRef& ref) {
        // The bytes are checked apart from FromBytes: a record that FromBytes accepts but this
        // check refuses keeps its reference, yet Read still answers false.
        const bool soundRef = IsSoundRefRecord(bytes, len);
        if (!ref.FromBytes(bytes, len) || ref.status != 0) {
            ref = CNodeRef();
            m_status = qzstatus::kDamaged;
        }
        return soundRef;
    });
    // A malformed reference record leaves the constants after it readable.
    if (framed)
        readTable(m_consts, [](const uint8_t* bytes, size_t len, CAttrValue& value) {
            return ReadConstRecord(bytes, len, value);
        });
    // Bytes left after the second table make the input unsound too.
    return sound && pos == size;
}
