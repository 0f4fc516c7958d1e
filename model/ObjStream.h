#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/AttrTable.h"
#include "core/AttrValue.h"
#include "core/BitSet.h"
#include "core/Status.h"
#include "core/StringDyn.h"
#include "model/NodeHandle.h"

class CParseNode;
class CNodeWord;
class CTransUnitHandle;
class CLiteralWord;
class CLiteralWordHandle;
class CNamedAttrList;

// Where an object stream's bytes go and come from.
class CObjSink {
public:
    virtual ~CObjSink() = default;
    // The number of bytes actually read.
    virtual uint32_t Read(void* memory, uint32_t count) = 0;
    virtual void Write(const void* memory, uint32_t count) = 0;
};

// A sink over a byte buffer in memory.
class CMemorySink : public CObjSink {
public:
    CMemorySink() = default;
    explicit CMemorySink(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    uint32_t Read(void* memory, uint32_t count) override;
    void Write(const void* memory, uint32_t count) override;

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    size_t Position() const { return m_pos; }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_pos = 0;
};

// Saves parse trees as bytes and reads them back. Every node is named by a
// 32-bit identity; its fields are written the first time the stream meets
// it, later references carry the identity alone, and reading rebuilds the
// same sharing. Numbers are little-endian without padding. Identities are
// numbered by the stream (1, 2, 3, ...) rather than taken from addresses.
// A damaged stream stops the reading with a status; what was read is freed.
class CObjStream {
public:
    // Statuses: qzstatus::kNoMemory; qzstatus::kDamaged when the bytes do not
    // form a stream (unknown class codes, impossible counts, links that make
    // no tree, or bytes missing at the end); qzstatus::kUnsupported for an
    // object the stream cannot carry (a node kind it does not know, or a tree
    // too deep to write).
    // Trees linked deeper than this are refused rather than exhaust the stack.
    static constexpr int kMaxDepth = 4000;

    explicit CObjStream(CObjSink& sink) : m_sink(sink) {}
    CObjStream(const CObjStream&) = delete;
    CObjStream& operator=(const CObjStream&) = delete;
    ~CObjStream() = default;

    int16_t Status() const { return m_status; }
    bool Failed() const { return m_status != 0; }
    // Stops the stream with the status; the first failure is kept.
    void Fail(int16_t status);

    uint8_t ReadByte();
    void WriteByte(uint8_t value);
    uint16_t ReadShort();
    void WriteShort(uint16_t value);
    uint32_t ReadLong();
    void WriteLong(uint32_t value);

    void ReadString(CStringDyn& text);
    void WriteString(const CStringDyn& text);
    void ReadBitSet(CBitSet& set);
    void WriteBitSet(const CBitSet& set);
    void ReadAttrValue(CAttrValue& value);
    void WriteAttrValue(const CAttrValue& value);
    void ReadAttrTable(CAttrTable& table);
    void WriteAttrTable(const CAttrTable& table);

    void WriteNode(const CNodeHandle& node);
    void ReadNode(CNodeHandle& node);

    // Words with their candidate units, the units, and their literal words.
    void WriteWord(const CNodeWord& word);
    void ReadWord(CNodeWord& word);
    void WriteUnit(const CTransUnitHandle& unit);
    void ReadUnit(CTransUnitHandle& unit);
    void WriteLiteral(const CLiteralWordHandle& word);
    void ReadLiteral(CLiteralWordHandle& word);
    void WriteNamedAttrs(const CNamedAttrList& list);
    void ReadNamedAttrs(CNamedAttrList& list);

    // The identity table: writing records (node, identity), reading
    // (identity, node). Capacity grows 400, 600, 900, ... as entries come.
    uint32_t EntryCount() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }

private:
    // The two directions of a transfer (defined with the stream's code).
    template <bool kReading> class CTransferIO;

    // Counts one more level of nesting; false (and the stream stops) when
    // the stream has failed or the data nest deeper than it allows.
    bool Enter(bool reading);
    void AddEntry();
    CParseNode* NewNodeOfClass(uint8_t streamClass);
    void WriteFields(CParseNode& node);
    void ReadFields(CParseNode& node);
    // Write or read a node's fields, a word, a unit, a literal word or a
    // list of named attributes, as the IO object's direction says.
    template <typename IO> void TransferFields(IO& io, CParseNode& node);
    template <typename IO> void TransferWord(IO& io, CNodeWord& word);
    template <typename IO> void TransferUnit(IO& io, CTransUnitHandle& unit);
    template <typename IO> void TransferLiteral(IO& io, CLiteralWordHandle& word);
    template <typename IO> void TransferLiteralFields(IO& io, CLiteralWord& word);
    template <typename IO> void TransferNamedAttrs(IO& io, CNamedAttrList& list);
    // True when the links of the nodes read from index first on form trees.
    bool LinksAreSound(size_t first) const;
    // True when target is node or one of its ancestors (or the parent chain
    // runs longer than limit).
    static bool IsSelfOrAncestor(const CParseNode* target, const CParseNode* node, size_t limit);
    // Cuts every link of the nodes read from index first on and forgets
    // them, so that they are freed.
    void DropReadNodes(size_t first);

    CObjSink& m_sink;
    int16_t m_status = 0;
    int m_depth = 0;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    std::unordered_map<const CParseNode*, uint32_t> m_written;
    std::unordered_map<uint32_t, CNodeHandle> m_read;
    // Nodes read with their identities, in reading order.
    std::vector<std::pair<uint32_t, CParseNode*>> m_readOrder;
};
