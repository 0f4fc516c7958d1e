/*
 * Saves parse nodes, words and translation units as a byte stream and rebuilds them from it. A
 * node's fields are written at its first visit under a new number, and later links to it carry
 * just that number, so cyclic links end. Most layouts are described once, in Transfer routines
 * that CTransferIO runs in either direction. The first failure stays in m_status and turns later
 * primitive reads and writes into no-ops. When the outermost ReadNode finishes, it checks the
 * links of the nodes it read, and cuts those nodes apart if anything failed.
 */
#include "model/ObjStream.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/AllocFault.h"
#include "core/NamedAttrList.h"
#include "core/Status.h"
#include "model/AuxNode.h"
#include "model/BoundaryNode.h"
#include "model/CompoundUnit.h"
#include "model/LiteralWord.h"
#include "model/NodeWord.h"
#include "model/NodeWordBody.h"
#include "model/NumberNode.h"
#include "model/ParseNode.h"
#include "model/PhraseNode.h"
#include "model/PunctNode.h"
#include "model/RootNode.h"
#include "model/SimpleUnit.h"
#include "model/StringNode.h"
#include "model/TransUnitHandle.h"
#include "model/WordNode.h"
#include "lang/LanguageTable.h"

namespace {

constexpr uint32_t kFirstCapacity = 400;

// A node that only a stream can make: the base kind of class 0.
class CBaseNode : public CParseNode {};

} // namespace

// ------------------------------------------------------------------ sinks

uint32_t CMemorySink::Read(void* memory, uint32_t count) {
    // A request beyond the end is shortened, not refused: asking for 16 bytes with 10 left copies
    // 10 and returns 10. Callers detect the end by comparing the result with what they asked for.
    const size_t left = m_bytes.size() - m_pos;
    const uint32_t n = count < left ? count : static_cast<uint32_t>(left);
    // The data pointer of an empty vector may be null, which memcpy must not be given even for
    // zero bytes.
    if (n != 0) std::memcpy(memory, m_bytes.data() + m_pos, n);
    m_pos += n;
    return n;
}

void CMemorySink::Write(const void* memory, uint32_t count) {
    const auto* bytes = static_cast<const uint8_t*>(memory);
    // Bytes go to the end and m_pos stays put, so a sink can be filled first and then read from
    // its start.
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

// ------------------------------------------------------------- primitives

void CObjStream::Fail(int16_t status) {
    // Later failures are usually consequences of the first, so the first status is the one kept.
    if (m_status == 0) m_status = status;
}

uint8_t CObjStream::ReadByte() {
    uint8_t b[1] = {0};
    if (m_status == 0 && m_sink.Read(b, 1) != 1) {
        Fail(qzstatus::kDamaged);
        return 0;
    }
    // After a failure each read gives 0 and leaves the sink alone. Callers rely on this to read
    // several fields in a row and test m_status once.
    return m_status == 0 ? b[0] : 0;
}

uint16_t CObjStream::ReadShort() {
    uint8_t b[2] = {0, 0};
    if (m_status == 0 && m_sink.Read(b, 2) != 2) Fail(qzstatus::kDamaged);
    // The low byte comes first: bytes 0x34, 0x12 give 0x1234. A short read may have filled part of
    // b, so the status decides, not the bytes.
    return m_status == 0 ? static_cast<uint16_t>(b[0] | (b[1] << 8)) : 0;
}

uint32_t CObjStream::ReadLong() {
    uint8_t b[4] = {0, 0, 0, 0};
    if (m_status == 0 && m_sink.Read(b, 4) != 4) Fail(qzstatus::kDamaged);
    if (m_status != 0) return 0;
    // Each byte is widened before its shift, as a byte promoted to int and shifted by 24 could run
    // into the sign bit.
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

void CObjStream::WriteByte(uint8_t value) {
    if (m_status == 0) m_sink.Write(&value, 1);
}

void CObjStream::WriteShort(uint16_t value) {
    // Splitting by shifts fixes the byte order in the stream, whatever order the host uses.
    const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    if (m_status == 0) m_sink.Write(b, 2);
}

void CObjStream::WriteLong(uint32_t value) {
    const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    if (m_status == 0) m_sink.Write(b, 4);
}

// ------------------------------------------------------------ shared types

void CObjStream::WriteString(const CStringDyn& text) {
    // The length stands in front and no terminator follows, so an empty string is just the two
    // length bytes.
    WriteShort(text.Length());
    if (m_status == 0 && text.Length() != 0) m_sink.Write(text.Data(), text.Length());
}

void CObjStream::ReadString(CStringDyn& text) {
    const uint16_t n = ReadShort();
    // Cleared before any check, so that every failing path below leaves an empty string and not
    // the old text.
    text = CStringDyn();
    if (m_status != 0 || n == 0) return;
    if (n > CStringDyn::MaxLength) {
        Fail(qzstatus::kDamaged);
        return;
    }
    std::vector<char> buffer(n);
    if (m_sink.Read(buffer.data(), n) != n) {
        Fail(qzstatus::kDamaged);
        return;
    }
    // A NUL inside the text would end it early: such bytes are no text.
    if (std::memchr(buffer.data(), 0, n) != nullptr) {
        Fail(qzstatus::kDamaged);
        return;
    }
    text = CStringDyn::FromBytes(buffer.data(), n);
}

void CObjStream::WriteBitSet(const CBitSet& set) {
    WriteShort(static_cast<uint16_t>(set.m_status));
    WriteShort(set.m_bits);
    // The flag keeps a set without a body apart from one whose body has zero bytes.
    WriteByte(set.m_body != nullptr ? 1 : 0);
    if (set.m_body == nullptr) return;
    WriteShort(set.m_body->bytes);
    WriteShort(set.m_body->bits);
    if (m_status == 0 && set.m_body->bytes != 0) m_sink.Write(set.m_body->data, set.m_body->bytes);
}

void CObjStream::ReadBitSet(CBitSet& set) {
    const int16_t status = static_cast<int16_t>(ReadShort());
    const uint16_t bits = ReadShort();
    const uint8_t hasBody = ReadByte();
    // The three header values are read into locals first, so a stream that ends here leaves the
    // set as it was.
    if (m_status != 0) return;
    if (hasBody > 1) {
        Fail(qzstatus::kDamaged);
        return;
    }
    set.Release();
    set.m_status = status;
    set.m_bits = bits;
    if (hasBody == 0) return;
    const uint16_t bytes = ReadShort();
    const uint16_t bodyBits = ReadShort();
    if (m_status != 0) return;
    // The byte count must be exactly what the bits need: 12 bits give (12 + 7) / 8 = 2. NewBody is
    // asked for room by bits while the read below fills by bytes, so a mismatch could overrun the
    // body.
    if (bytes != (uint32_t(bodyBits) + 7) / 8) {
        Fail(qzstatus::kDamaged);
        return;
    }
    CBitSet::Body* body = CBitSet::NewBody(bodyBits);
    if (body == nullptr) {
        Fail(qzstatus::kNoMemory);
        return;
    }
    if (bytes != 0 && m_sink.Read(body->data, bytes) != bytes) {
        // The set does not hold the body until the last line, so a failed read has to free it
        // here.
        std::free(body);
        Fail(qzstatus::kDamaged);
        return;
    }
    set.m_body = body;
}

void CObjStream::WriteAttrValue(const CAttrValue& value) {
    WriteByte(static_cast<uint8_t>(value.m_kind));
    WriteShort(static_cast<uint16_t>(value.m_status));
    WriteString(value.m_text);
    WriteLong(static_cast<uint32_t>(value.m_number));
}

void CObjStream::ReadAttrValue(CAttrValue& value) {
    const uint8_t kind = ReadByte();
    const int16_t status = static_cast<int16_t>(ReadShort());
    CStringDyn text;
    ReadString(text);
    const int32_t number = static_cast<int32_t>(ReadLong());
    // Nothing is stored in the value until all four fields have arrived, so a failed read leaves
    // it unchanged.
    if (m_status != 0) return;
    if (kind > CAttrValue::kAnyText) {
        Fail(qzstatus::kDamaged);
        return;
    }
    value.m_kind = kind;
    value.m_status = status;
    value.m_text = text;
    value.m_number = number;
}

void CObjStream::WriteAttrTable(const CAttrTable& table) {
    WriteByte(table.m_body != nullptr ? 1 : 0);
    WriteShort(static_cast<uint16_t>(table.m_status));
    if (table.m_body == nullptr) return;
    // The table and its body each have a status of their own, and both are kept.
    WriteShort(static_cast<uint16_t>(table.m_body->status));
    // Slots go out in id order without their ids, including unset ones, so a slot's position is
    // its id. Changing kSlots therefore changes the format.
    for (uint32_t id = 0; id < CAttrTable::kSlots; ++id)
        WriteAttrValue(table.m_body->Value(id));
}

void CObjStream::ReadAttrTable(CAttrTable& table) {
    const uint8_t hasBody = ReadByte();
    const int16_t status = static_cast<int16_t>(ReadShort());
    if (m_status != 0) return;
    if (hasBody > 1) {
        Fail(qzstatus::kDamaged);
        return;
    }
    table.Release();
    table.m_status = status;
    if (hasBody == 0) return;
    auto* body = new (qzfault::kMayFail) CAttrTable::Body;
    if (body == nullptr) {
        Fail(qzstatus::kNoMemory);
        return;
    }
    body->status = static_cast<int16_t>(ReadShort());
    for (uint32_t id = 0; id < CAttrTable::kSlots; ++id) {
        // A fresh value for each slot matters after a failure: ReadAttrValue then leaves it
        // untouched, and the remaining slots get defaults instead of a copy of the last good one.
        CAttrValue value;
        ReadAttrValue(value);
        body->Put(id, value);
    }
    // Attached even if a slot failed, so the body is not lost; the failure itself is seen through
    // m_status.
    table.m_body = body;
}

// ------------------------------------------------------------------ words

bool CObjStream::Enter(bool reading) {
    if (m_status != 0) return false;
    if (m_depth >= kMaxDepth) {
        // Data nested this deep are no stream; a tree nested this deep is
        // not saved, as it could not be read back.
        Fail(reading ? qzstatus::kDamaged : qzstatus::kUnsupported);
        return false;
    }
    // A true result obliges the caller to lower m_depth again on every way out; a false one leaves
    // the count unchanged.
    ++m_depth;
    return true;
}

// ------------------------------------------------------------------ nodes

void CObjStream::AddEntry() {
    // The capacity grows by half each time it is reached: 400, then 600, then 900. Only the two
    // numbers change here; no memory is taken.
    if (m_count == m_capacity)
        m_capacity = m_capacity == 0 ? kFirstCapacity : m_capacity + m_capacity / 2;
    ++m_count;
}

// The status belongs to the link and not to the node, so it is written for every link, even a null
// one or one to a node already saved.
void CObjStream::WriteNode(const CNodeHandle& handle) {
    WriteShort(static_cast<uint16_t>(handle.m_status));
    CParseNode* node = handle.m_node;
    if (node == nullptr) {
        // Identity 0 stands for a null link, which is why real identities start at 1.
        WriteLong(0);
        return;
    }
    const auto known = m_written.find(node);
    if (known != m_written.end()) {
        // A node seen before is its number alone; no class or fields follow, and ReadNode knows
        // this because the number is already in its table.
        WriteLong(known->second);
        return;
    }
    if (m_depth >= kMaxDepth) {
        Fail(qzstatus::kUnsupported);
        return;
    }
    // Numbers follow the order of first visits: with two nodes recorded, the next gets 3.
    const uint32_t identity = static_cast<uint32_t>(m_written.size() + 1);
    WriteLong(identity);
    WriteByte(node->StreamClass());
    // Recorded before the fields, so that links back to the node end the
    // recursion.
    m_written.emplace(node, identity);
    AddEntry();
    // Depth counts links followed, not tree levels. A sibling is written inside the fields of the
    // one before it, so a row of ten siblings nests about ten deep.
    ++m_depth;
    WriteFields(*node);
    --m_depth;
}

// The constructor arguments are placeholders that ReadFields overwrites. ReadNode turns away
// classes above kStreamBoundary beforehand and takes null as lack of memory, so each class up to
// that bound needs a case here.
CParseNode* CObjStream::NewNodeOfClass(uint8_t streamClass) {
    switch (streamClass) {
    case kStreamBase:
        return new (qzfault::kMayFail) CBaseNode;
    case kStreamWord:
        return new (qzfault::kMayFail) CWordNode;
    case kStreamPhrase:
        return new (qzfault::kMayFail) CPhraseNode(0, CNodeHandle());
    case kStreamPunct:
        return new (qzfault::kMayFail) CPunctNode;
    case kStreamString:
        return new (qzfault::kMayFail) CStringNode;
    case kStreamAux:
        return new (qzfault::kMayFail) CAuxNode(CNodeHandle(), CNodeHandle(), 0);
    case kStreamNumber:
        return new (qzfault::kMayFail) CNumberNode(CStringDyn(), LangNone);
    case kStreamRoot:
        return new (qzfault::kMayFail) CRootNode;
    case kStreamBoundary:
        return new (qzfault::kMayFail) CBoundaryNode(false);
    default:
        return nullptr;
    }
}

void CObjStream::ReadNode(CNodeHandle& handle) {
    // Emptied first, so that a failed read leaves a null link in place of the old one.
    handle.Release();
    const int16_t status = static_cast<int16_t>(ReadShort());
    const uint32_t identity = ReadLong();
    if (m_status != 0) return;
    handle.m_status = status;
    if (identity == 0) return;
    const auto known = m_read.find(identity);
    if (known != m_read.end()) {
        handle = known->second;
        // Copying the handle brings along the status stored with it, so the status of this link is
        // put back afterwards.
        handle.m_status = status;
        return;
    }
    const uint8_t streamClass = ReadByte();
    if (m_status != 0) return;
    // The class is checked before a node is made, so a bad byte is reported as damage and not as
    // lack of memory.
    if (m_depth >= kMaxDepth || streamClass > kStreamBoundary) {
        Fail(qzstatus::kDamaged);
        return;
    }
    CParseNode* node = NewNodeOfClass(streamClass);
    if (node == nullptr) {
        Fail(qzstatus::kNoMemory);
        return;
    }
    CNodeHandle held;
    held.Attach(node);
    // Entered before the fields are read, as a child's parent link will look this identity up
    // while the node is still being filled. The table's handle also keeps the node alive
    // meanwhile.
    m_read.emplace(identity, held);
    const bool outermost = m_depth == 0;
    // One stream may hold several trees. This marks where the nodes of the present call begin, so
    // that the check and the clean-up leave earlier trees alone.
    const size_t first = outermost ? m_readOrder.size() : 0;
    m_readOrder.emplace_back(identity, node);
    AddEntry();
    ++m_depth;
    ReadFields(*node);
    --m_depth;
    // The links can be judged only when the outermost call ends; during inner calls the neighbours
    // are still half read.
    if (outermost && m_status == 0 && !LinksAreSound(first)) Fail(qzstatus::kDamaged);
    if (m_status != 0) {
        // An inner call leaves the clean-up to the outermost one, because the calls around it are
        // still working on their nodes.
        if (outermost) DropReadNodes(first);
        return;
    }
    handle = held;
    handle.m_status = status;
}

// The two directions of a transfer. Each call either writes a field or
// reads it into place, so that one routine describes a node's bytes for
// both. Numbers take the width named by the call; a signed field comes back
// sign-extended from its 16 bits.
template <bool kReadingFields> class CObjStream::CTransferIO {
public:
    static constexpr bool kReading = kReadingFields;
    explicit CTransferIO(CObjStream& stream) : m_stream(stream) {}

    bool Ok() const { return !m_stream.Failed(); }
    void Fail(int16_t status) { m_stream.Fail(status); }

    template <typename T> void Byte(T& value) {
        if constexpr (kReading)
            value = static_cast<T>(m_stream.ReadByte());
        else
            m_stream.WriteByte(static_cast<uint8_t>(value));
    }
    template <typename T> void Short(T& value) {
        if constexpr (!kReading) {
            m_stream.WriteShort(static_cast<uint16_t>(value));
        } else {
            // The target type decides how the 16 bits are widened: 0xFFFF becomes -1 in a signed
            // field and 65535 in an unsigned one.
            const uint16_t raw = m_stream.ReadShort();
            if constexpr (std::is_signed_v<T>)
                value = static_cast<T>(static_cast<int16_t>(raw));
            else
                value = static_cast<T>(raw);
        }
    }
    template <typename T> void Long(T& value) {
        if constexpr (kReading)
            value = static_cast<T>(m_stream.ReadLong());
        else
            m_stream.WriteLong(static_cast<uint32_t>(value));
    }
    void String(CStringDyn& text) { Move(&CObjStream::ReadString, &CObjStream::WriteString, text); }
    void BitSet(CBitSet& set) { Move(&CObjStream::ReadBitSet, &CObjStream::WriteBitSet, set); }
    void AttrValue(CAttrValue& value) {
        Move(&CObjStream::ReadAttrValue, &CObjStream::WriteAttrValue, value);
    }
    void AttrTable(CAttrTable& table) {
        Move(&CObjStream::ReadAttrTable, &CObjStream::WriteAttrTable, table);
    }
    void Node(CNodeHandle& node) { Move(&CObjStream::ReadNode, &CObjStream::WriteNode, node); }
    // Words and units nest in each other: they go straight to their
    // routines, which keeps the stack of a deep nesting small.
    void Word(CNodeWord& word) { m_stream.TransferWord(*this, word); }
    void Unit(CTransUnitHandle& unit) { m_stream.TransferUnit(*this, unit); }
    void Literal(CLiteralWordHandle& word) { m_stream.TransferLiteral(*this, word); }
    void NamedAttrs(CNamedAttrList& list) { m_stream.TransferNamedAttrs(*this, list); }

    // A counted array: its count and status, then each item through
    // item(T&). Every item takes bytes, so reading takes them one by one as
    // they come: an impossible count ends at the end of the stream instead
    // of asking for that much memory up front.
    template <typename Items, typename Item> void Array(Items& array, Item item) {
        using T = std::remove_reference_t<decltype(array.GetAt(0))>;
        // When writing, these locals carry the array's own figures out; when reading, Long and
        // Short replace them with those from the stream.
        uint32_t count = array.GetCount();
        uint16_t status = array.GetStatus();
        if constexpr (kReading) array.RemoveAll();
        Long(count);
        Short(status);
        for (uint32_t i = 0; i < count && Ok(); ++i) {
            if constexpr (kReading) {
                T value{};
                item(value);
                // Leaves before Add, so that a half-read item does not enter the array.
                if (!Ok()) break;
                array.Add(value);
                // Add's success is judged by the count: after the item at i = 0 the array must
                // hold 1, and if it does not, memory ran out.
                if (array.GetCount() != i + 1) Fail(qzstatus::kNoMemory);
            } else {
                item(array.GetAt(i));
            }
        }
        // Set last, so that the saved status replaces whatever the calls to Add left behind.
        if (kReading && Ok()) array.SetStatus(status);
    }

private:
    // Runs the stream's reader or writer of a field.
    template <typename T>
    void Move(void (CObjStream::*read)(T&), void (CObjStream::*write)(const T&), T& field) {
        // The direction is chosen at compile time, so a reading instance contains no call to the
        // writer and the other way round.
        if constexpr (kReading)
            (m_stream.*read)(field);
        else
            (m_stream.*write)(field);
    }

    CObjStream& m_stream;
};

// Each kind is written and read by one transfer routine. Writing only reads
// the fields; the routines take them by reference so that one text serves
// both directions.

void CObjStream::WriteFields(CParseNode& node) {
    CTransferIO<false> io(*this);
    TransferFields(io, node);
}

void CObjStream::ReadFields(CParseNode& node) {
    CTransferIO<true> io(*this);
    TransferFields(io, node);
}

void CObjStream::WriteWord(const CNodeWord& word) {
    CTransferIO<false> io(*this);
    // The cast holds only as long as TransferWord changes fields solely in its reading branches.
    TransferWord(io, const_cast<CNodeWord&>(word));
}

void CObjStream::ReadWord(CNodeWord& word) {
    CTransferIO<true> io(*this);
    TransferWord(io, word);
}

void CObjStream::WriteUnit(const CTransUnitHandle& unit) {
    CTransferIO<false> io(*this);
    TransferUnit(io, const_cast<CTransUnitHandle&>(unit));
}

void CObjStream::ReadUnit(CTransUnitHandle& unit) {
    CTransferIO<true> io(*this);
    TransferUnit(io, unit);
}

void CObjStream::WriteLiteral(const CLiteralWordHandle& word) {
    CTransferIO<false> io(*this);
    TransferLiteral(io, const_cast<CLiteralWordHandle&>(word));
}

void CObjStream::ReadLiteral(CLiteralWordHandle& word) {
    CTransferIO<true> io(*this);
    TransferLiteral(io, word);
}

void CObjStream::WriteNamedAttrs(const CNamedAttrList& list) {
    CTransferIO<false> io(*this);
    TransferNamedAttrs(io, const_cast<CNamedAttrList&>(list));
}

void CObjStream::ReadNamedAttrs(CNamedAttrList& list) {
    CTransferIO<true> io(*this);
    TransferNamedAttrs(io, list);
}

// A word with its candidates, one level deeper than what holds it.
template <typename IO> void CObjStream::TransferWord(IO& io, CNodeWord& word) {
    if (!Enter(IO::kReading)) return;
    struct CLeave {
        // Undoes Enter on each of the returns below, so that the depth stays balanced after a
        // failure too.
        int& depth;
        ~CLeave() { --depth; }
    } leave{m_depth};
    uint8_t hasBody = word.m_body != nullptr ? 1 : 0;
    int16_t status = word.m_status;
    io.Byte(hasBody);
    io.Short(status);
    if (!io.Ok()) return;
    if constexpr (IO::kReading) {
        if (hasBody > 1) {
            io.Fail(qzstatus::kDamaged);
            return;
        }
        // The old body goes only once the header has proved readable, so a bad flag leaves the
        // word as it was.
        word.Release();
        word.m_status = status;
        if (hasBody == 0) return;
        // The new body hangs on the word at once, so a failure further down leaves it with an
        // owner.
        word.m_body = new (qzfault::kMayFail) CNodeWordBody();
        if (word.m_body == nullptr) {
            io.Fail(qzstatus::kNoMemory);
            return;
        }
    } else if (hasBody == 0) {
        return;
    }
    CNodeWordBody& b = *word.m_body;
    // From here both directions run the same lines, and their order is the byte layout. Moving one
    // makes streams already saved unreadable.
    io.Short(b.status);
    io.Array(b.units, [&io](CTransUnitHandle& unit) { io.Unit(unit); });
    io.Array(b.excluded, [&io](uint8_t& flag) { io.Byte(flag); });
    io.Array(b.scores, [&io](int16_t& score) { io.Short(score); });
    io.Short(b.primary);
    io.Byte(b.selected);
    // A filler byte that is written as 0 and must come back as 0; anything else marks the stream
    // as damaged.
    uint8_t zero = 0;
    io.Byte(zero);
    // The three lists go together, one item per candidate.
    if (IO::kReading && io.Ok() &&
        (zero != 0 || b.excluded.GetCount() != b.units.GetCount() ||
         b.scores.GetCount() != b.units.GetCount()))
        io.Fail(qzstatus::kDamaged);
}

// A translation unit: its kind (0 none, 1 simple, 2 compound), its status,
// then the two literal words of a simple unit or the parts of a compound.
template <typename IO> void CObjStream::TransferUnit(IO& io, CTransUnitHandle& handle) {
    uint8_t kind = 0;
    if constexpr (!IO::kReading) {
        const int32_t known = handle.m_body != nullptr ? handle.m_body->Kind() : 0;
        // An unknown kind is refused before its first byte goes out.
        if (known < 0 || known > 2) {
            io.Fail(qzstatus::kUnsupported);
            return;
        }
        kind = static_cast<uint8_t>(known);
    }
    io.Byte(kind);
    if (!io.Ok()) return;
    if constexpr (IO::kReading) {
        if (kind > 2) {
            io.Fail(qzstatus::kDamaged);
            return;
        }
        handle.Release();
        // An empty unit is the single byte 0, with no status after it, and the writing branch
        // below stops at the same point.
        if (kind == 0) return;
        CTransUnit* unit = kind == 1 ? static_cast<CTransUnit*>(new (qzfault::kMayFail) CSimpleUnit)
                                     : new (qzfault::kMayFail) CCompoundUnit;
        if (unit == nullptr) {
            io.Fail(qzstatus::kNoMemory);
            return;
        }
        // The handle owns the unit from here, so that a failure frees it.
        handle.Adopt(unit);
    } else if (kind == 0) {
        return;
    }
    CTransUnit& unit = *handle.m_body;
    // The status is reached through accessors, so it passes through a local: writing sends it,
    // reading stores what came back.
    int16_t status = unit.Status();
    io.Short(status);
    if constexpr (IO::kReading) unit.SetStatus(status);
    // The kind byte decided which class was made, or was taken from the unit itself, so the casts
    // in both branches match the object.
    if (kind == 1) {
        auto& simple = static_cast<CSimpleUnit&>(unit);
        io.Literal(simple.m_source);
        io.Literal(simple.m_target);
        return;
    }
    auto& compound = static_cast<CCompoundUnit&>(unit);
    io.Byte(compound.m_kind);
    // The parts lie a level deeper than the words they make up, in both
    // directions, so that whatever is written can be read back.
    if (!Enter(IO::kReading)) return;
    // Each part enters a level of its own in TransferWord, so a compound inside a compound costs
    // two levels, one here and one there.
    io.Array(compound.m_parts, [&io](CNodeWord& part) { io.Word(part); });
    // Array returns normally even when an item fails, so this line always balances the Enter
    // above.
    --m_depth;
    io.Short(compound.m_sourceHead);
    io.Short(compound.m_targetHead);
}

// A literal word of a unit side. Any body a literal handle holds is written
// as a literal word's fields, as the handle answers them; reading always
// makes a literal word.
template <typename IO> void CObjStream::TransferLiteral(IO& io, CLiteralWordHandle& word) {
    uint8_t hasBody = word.m_body != nullptr ? 1 : 0;
    int16_t status = word.m_status;
    io.Byte(hasBody);
    io.Short(status);
    if (!io.Ok()) return;
    if constexpr (IO::kReading) {
        if (hasBody > 1) {
            io.Fail(qzstatus::kDamaged);
            return;
        }
        word.Release();
        word.m_status = status;
        if (hasBody == 0) return;
        auto* body = new (qzfault::kMayFail) CLiteralWord;
        if (body == nullptr) {
            io.Fail(qzstatus::kNoMemory);
            return;
        }
        // The body is stored in the handle directly, so the one reference the handle stands for is
        // set by hand.
        body->SetRefCount(1);
        word.m_body = body;
        TransferLiteralFields(io, *body);
    } else {
        if (hasBody == 0) return;
        CLiteralWord answers;
        // This is the status of the body; the handle's own was already written above, and the two
        // may differ.
        answers.SetStatus(word.m_body->Status());
        answers.m_text = word.Text();
        answers.m_root = word.Root();
        answers.m_pofs = word.PofS();
        answers.m_formCode = word.FormCode();
        answers.m_features = word.Features();
        answers.m_attributes = word.Attributes();
        answers.m_morph = word.MorphMask();
        answers.m_extraText = word.ExtraText();
        answers.m_value = word.ShortValue();
        answers.m_language = word.Language();
        answers.m_table = word.AttrTable();
        answers.m_agreement = word.MorphMask2();
        answers.m_person = word.MorphMask3();
        TransferLiteralFields(io, answers);
    }
}

// Used for a stored word when reading and for a temporary one when writing, so the field order has
// a single home. A new field needs a line here and one in the copy that TransferLiteral makes.
template <typename IO> void CObjStream::TransferLiteralFields(IO& io, CLiteralWord& word) {
    int16_t status = word.Status();
    io.Short(status);
    if constexpr (IO::kReading) word.SetStatus(status);
    io.String(word.m_text);
    io.String(word.m_root);
    io.Byte(word.m_pofs);
    io.Byte(word.m_formCode);
    io.BitSet(word.m_features);
    io.NamedAttrs(word.m_attributes);
    io.BitSet(word.m_morph);
    io.String(word.m_extraText);
    io.Short(word.m_value);
    io.Short(word.m_language);
    io.AttrTable(word.m_table);
    io.BitSet(word.m_agreement);
    io.BitSet(word.m_person);
}

// Named attributes: each name with its list of values.
template <typename IO> void CObjStream::TransferNamedAttrs(IO& io, CNamedAttrList& list) {
    io.Array(list, [&io](CNamedAttr& attr) {
        // The name passes through a local because reading does not set it in place: the attribute
        // is rebuilt at the end from the name and the values read into it.
        CStringDyn name = attr.Name();
        io.String(name);
        io.Array(attr.Values(), [&io](CAttrValue& value) { io.AttrValue(value); });
        if constexpr (IO::kReading) attr = CNamedAttr(name, attr.Values());
    });
}

// The bytes of a node after its identity and class, in both directions:
// the common fields and links, then the fields of its kind.
template <typename IO> void CObjStream::TransferFields(IO& io, CParseNode& node) {
    io.Short(node.m_status);
    io.Short(node.m_links);
    io.Node(node.m_parent);
    io.Node(node.m_next);
    io.Node(node.m_prev);
    io.Node(node.m_firstChild);
    // A failure in the links stops here, before the fields of the kind are touched.
    if (!io.Ok()) return;
    // When reading, NewNodeOfClass has already made the object for the class byte, so both
    // directions switch on the object's own class and the casts below fit it.
    switch (node.StreamClass()) {
    case kStreamWord:
        io.Word(static_cast<CWordNode&>(node).m_word);
        break;
    case kStreamPhrase: {
        auto& phrase = static_cast<CPhraseNode&>(node);
        CPhraseGroup& g = phrase.m_group;
        io.Short(g.m_status);
        // The count is tested in a copy, so that a bad one does not reach the group, whose count
        // bounds the loops over its slots.
        uint16_t count = g.m_count;
        io.Short(count);
        // A group holds at most its slots: more cannot be read back.
        if (count > CPhraseGroup::kSlots) {
            io.Fail(IO::kReading ? qzstatus::kDamaged : qzstatus::kUnsupported);
            return;
        }
        // When writing, this puts back the same value, so the group is unchanged.
        g.m_count = count;
        for (uint16_t i = 0; i < count && io.Ok(); ++i)
            io.Node(g.m_slots[i]);
        io.AttrTable(g.m_sourceAttrs);
        io.BitSet(g.m_sourceSet);
        io.AttrTable(g.m_targetAttrs);
        io.BitSet(g.m_targetSet);
        io.Short(phrase.m_type);
        break;
    }
    case kStreamPunct: {
        auto& punct = static_cast<CPunctNode&>(node);
        io.String(punct.m_text);
        io.AttrTable(punct.m_source);
        io.AttrTable(punct.m_target);
        break;
    }
    case kStreamString: {
        auto& string = static_cast<CStringNode&>(node);
        io.String(string.m_text);
        io.AttrTable(string.m_source);
        io.AttrTable(string.m_target);
        break;
    }
    case kStreamAux: {
        auto& aux = static_cast<CAuxNode&>(node);
        io.Short(aux.m_number);
        io.Short(aux.m_kind);
        break;
    }
    case kStreamNumber: {
        auto& number = static_cast<CNumberNode&>(node);
        io.String(number.m_digits);
        io.AttrTable(number.m_source);
        io.AttrTable(number.m_target);
        // The masks are saved, not worked out again from the digits, so forms removed by
        // ExcludeMorph stay removed after loading.
        io.BitSet(number.m_langMask);
        io.BitSet(number.m_commonMask);
        io.BitSet(number.m_pofsMask);
        // The field has 32 bits but 16 are saved, so a language code must lie between -32768 and
        // 32767; -1 comes back as -1.
        io.Short(number.m_language);
        break;
    }
    case kStreamRoot: {
        CNodeHandleArray& registry = static_cast<CRootNode&>(node).m_registry;
        uint32_t count = registry.GetCount();
        uint16_t status = registry.GetStatus();
        io.Long(count);
        io.Short(status);
        if constexpr (IO::kReading) {
            // Registry numbers are 16-bit: a longer registry cannot have
            // been saved.
            if (!io.Ok() || count > 0xFFFF) {
                // A failed read also ends here, and Fail then keeps the status it already has.
                io.Fail(qzstatus::kDamaged);
                return;
            }
            registry.RemoveAll();
        }
        for (uint32_t i = 0; i < count && io.Ok(); ++i) {
            if constexpr (IO::kReading) {
                CNodeHandle entry;
                io.Node(entry);
                // The entry is appended only after a good read, and a refused append is reported
                // as lack of memory.
                if (io.Ok() && !registry.Append(entry)) io.Fail(qzstatus::kNoMemory);
            } else {
                io.Node(registry.GetAt(i));
            }
        }
        // Restored after the entries, so that appending them does not decide the final status.
        if constexpr (IO::kReading) registry.SetStatus(status);
        // Two bytes written as 0. When reading they are skipped without a check, unlike the filler
        // byte of a word.
        uint16_t spare = 0;
        io.Short(spare);
        // No count goes with these values: both directions run over the container as it stands, so
        // its size is part of the format.
        for (CAttrValue& value : static_cast<CRootNode&>(node).m_sentenceAttrs)
            io.AttrValue(value);
        break;
    }
    case kStreamBoundary: {
        auto& boundary = static_cast<CBoundaryNode&>(node);
        // Tested in a copy, so that the node takes the flag only when it is 0 or 1.
        uint8_t start = boundary.m_start;
        io.Byte(start);
        if (start > 1)
            io.Fail(IO::kReading ? qzstatus::kDamaged : qzstatus::kUnsupported);
        else
            boundary.m_start = start;
        break;
    }
    case kStreamBase:
        break;
    default:
        // A node kind this stream does not know how to save.
        io.Fail(qzstatus::kUnsupported);
        break;
    }
}

bool CObjStream::IsSelfOrAncestor(const CParseNode* target, const CParseNode* node,
                                  size_t limit) {
    // An empty slot refers to nothing and so can close no loop.
    if (target == nullptr) return false;
    size_t n = 0;
    // The walk starts at the node itself, so a direct self-reference is found in the first step.
    // With a limit of 4 it visits at most five nodes; if the chain goes on, n ends at 5 and the
    // result is true, which the caller treats as unsound.
    for (const CParseNode* up = node; up != nullptr && n <= limit; up = up->m_parent.m_node, ++n)
        if (up == target) return true;
    // A parent chain longer than the stream is itself unsound.
    return n > limit;
}

bool CObjStream::LinksAreSound(size_t first) const {
    // Counts every node the stream has read, not just those from first on, since a link may lead
    // into an earlier tree. A walk that takes more steps than this must be going round in a loop.
    const size_t limit = m_readOrder.size() + 1;
    for (size_t i = first; i < m_readOrder.size(); ++i) {
        const CParseNode* node = m_readOrder[i].second;
        // The children: each names this node as parent, the previous child
        // as previous sibling, and there are as many as the link count says.
        const CParseNode* prev = nullptr;
        size_t n = 0;
        for (const CParseNode* child = node->m_firstChild.m_node; child != nullptr;
             child = child->m_next.m_node) {
            // The limit comes first in the test, so a sibling chain that bites its own tail ends
            // here and does not run forever.
            if (++n > limit || child->m_parent.m_node != node || child->m_prev.m_node != prev)
                return false;
            prev = child;
        }
        // Holds for leaves too: with no first child, n is 0 and the link count must be 0.
        if (n != node->m_links) return false;
        // Referent slots and registry entries hold their nodes strongly: one
        // naming the node itself or an ancestor would keep the tree alive.
        if (node->StreamClass() == kStreamPhrase) {
            const CPhraseGroup& g = static_cast<const CPhraseNode*>(node)->m_group;
            for (uint16_t k = 0; k < g.m_count && k < CPhraseGroup::kSlots; ++k)
                if (IsSelfOrAncestor(g.m_slots[k].m_node, node, limit)) return false;
        } else if (node->StreamClass() == kStreamRoot) {
            const auto& registry = static_cast<const CRootNode*>(node)->m_registry;
            for (uint32_t k = 0; k < registry.GetCount(); ++k)
                if (IsSelfOrAncestor(registry.GetAt(k).m_node, node, limit)) return false;
        }
        // Siblings without a parent, or a parent that does not list the node.
        const CParseNode* parent = node->m_parent.m_node;
        if (parent == nullptr) {
            if (node->m_prev.m_node != nullptr || node->m_next.m_node != nullptr) return false;
            // A root has no parent, so the two checks below do not apply to it.
            continue;
        }
        bool listed = false;
        n = 0;
        // The loop at the top shows that the children point back to this node; this one shows the
        // converse, that the parent's list really contains it. Without it a node could claim a
        // parent that does not know it.
        for (const CParseNode* c = parent->m_firstChild.m_node; c != nullptr && n <= limit;
             c = c->m_next.m_node, ++n)
            listed = listed || c == node;
        if (!listed) return false;
        // No node is its own ancestor.
        n = 0;
        // Climbs from the parent and fails on meeting the node again. The limit also catches a
        // loop higher up that does not pass through this node.
        for (const CParseNode* up = parent; up != nullptr; up = up->m_parent.m_node)
            if (++n > limit || up == node) return false;
    }
    return true;
}

// Takes apart the nodes from position first on, in two passes: every link is cut before any table
// entry goes. Nodes that point at each other would otherwise hold each other in memory.
void CObjStream::DropReadNodes(size_t first) {
    // The table's handles keep every node alive while the links are cut.
    for (size_t i = first; i < m_readOrder.size(); ++i) {
        CParseNode* node = m_readOrder[i].second;
        node->m_parent.Release();
        node->m_next.Release();
        node->m_prev.Release();
        node->m_firstChild.Release();
        // With the first child gone, the count has to say that there are no children.
        node->m_links = 0;
        if (node->StreamClass() == kStreamPhrase) {
            CPhraseGroup& g = static_cast<CPhraseNode*>(node)->m_group;
            // Goes over all the slots and not just the counted ones, so it does not depend on a
            // count that may come from a damaged stream.
            for (CNodeHandle& slot : g.m_slots)
                slot.Release();
        } else if (node->StreamClass() == kStreamRoot) {
            static_cast<CRootNode*>(node)->m_registry.RemoveAll();
        }
    }
    // Erasing drops the table's handle and may free the node, so the plain pointers in m_readOrder
    // must not be followed from here on.
    for (size_t i = first; i < m_readOrder.size(); ++i)
        m_read.erase(m_readOrder[i].first);
    // Entries before first stay, so later links can still refer to the trees read earlier.
    m_readOrder.resize(first);
}
