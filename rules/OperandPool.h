#pragma once
// The operand tables of one rule set: distinct node references and distinct
// constant values, each addressed from the byte code by a 16-bit index.
// Index 0 of both tables stands for the default reference (the current node,
// source side) and for the empty value; the first entry interned goes to 1.

#include "core/Status.h"
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/AttrValue.h"
#include "core/BlockDyn.h"
#include "model/NodeRef.h"

class COperandPool {
public:
    COperandPool() = default;
    COperandPool(const COperandPool& other);
    COperandPool& operator=(const COperandPool& other);
    ~COperandPool() = default;

    uint16_t InternRef(const CNodeRef& ref);
    uint16_t InternConst(const CAttrValue& value);

    // The entries; index 0 and (with status kUnsupported) any index at or
    // beyond the count give the default reference or the empty value. They
    // stay valid until the next entry is interned or the tables are replaced.
    // The rule interpreter reads them at nearly every step: an entry in
    // range is answered inline.
    const CNodeRef& NodeRef(uint16_t i) {
        if (i == 0)
            return kDefaultRef;
        return i < m_refs.count ? m_refs.items[i] : OtherRef(i);
    }
    const CAttrValue& Const(uint16_t i) {
        if (i == 0)
            return kEmptyConst;
        return i < m_consts.count ? m_consts.items[i] : OtherConst(i);
    }
    // The same without touching the status: for listings and checks.
    CNodeRef PeekRef(uint16_t i) const;
    CAttrValue PeekConst(uint16_t i) const;

    // The serialized tables; an empty block while the status is not 0.
    CBlockDyn Write() const;
    // Replaces the tables from a serialized form. Answers false when the
    // bytes do not add up exactly: a count or length running past the end,
    // bytes left over, a reference record whose tags are malformed or whose
    // path is too long, a constant of an unknown kind, a number without its
    // four bytes or a text without its terminator. What could be read is
    // kept either way; the caller refuses the whole record on false.
    [[nodiscard]] bool Read(const uint8_t* data, size_t size);

    int16_t Status() const { return m_status; }
    void ClearStatus() { m_status = 0; }
    uint16_t RefCount() const { return m_refs.count; }
    uint16_t ConstCount() const { return m_consts.count; }

private:
    // What index 0 names: the default reference and the empty value.
    static inline const CNodeRef kDefaultRef{};
    static inline const CAttrValue kEmptyConst{};
    // NodeRef and Const for an index out of range: the status says so.
    const CNodeRef& OtherRef(uint16_t i);
    const CAttrValue& OtherConst(uint16_t i);

    template <typename T> struct TTable {
        std::unique_ptr<T[]> items;
        uint16_t count = 0;
        uint16_t capacity = 0;
    };
    template <typename T> bool Grow(TTable<T>& table, uint32_t n);
    template <typename T> uint16_t Intern(TTable<T>& table, const T& item);
    template <typename T> static void CopyTable(TTable<T>& to, const TTable<T>& from, int16_t& status);

    int16_t m_status = 0;
    TTable<CNodeRef> m_refs;
    TTable<CAttrValue> m_consts;
};

// Whether the bytes are a well-formed stored node reference: the start tag,
// whole tagged fields of known tags, at most the steps a path holds, and the
// end tag as the last byte.
bool IsSoundRefRecord(const uint8_t* data, size_t size);
