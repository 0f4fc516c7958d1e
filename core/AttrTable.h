#pragma once

#include <cstddef>
#include <cstdint>

#include "core/AllocFault.h"
#include "core/AttrValue.h"
#include "core/StringDyn.h"

// The 64 attributes of a parse-tree node or a lexical entry, indexed by
// attribute id, over a body shared among copies (copy on write).
class CAttrTable {
public:
    static constexpr uint16_t kSlots = 64;

    CAttrTable() = default;
    CAttrTable(const CAttrTable& other);
    CAttrTable& operator=(const CAttrTable& other);
    ~CAttrTable();

    CAttrValue Get(uint32_t id) const;
    void Set(uint32_t id, const CAttrValue& value);
    void Release();
    void MakeUnique();
    bool IsNull() const { return m_body == nullptr; }

    CStringDyn ToText() const;
    void FromText(const CStringDyn& text);

    int16_t Status() const { return m_status; }
    void ClearStatus() { m_status = 0; }

private:
    // The object stream saves and restores the fields as they are.
    friend class CObjStream;

    // The values are built only in the slots that were set (a word's table
    // holds a few of its 64): a body is made, copied and let go at the cost
    // of the values it holds, not of all 64. A slot never set reads empty.
    struct Body {
        int16_t status = 0;
        uint32_t refs = 1;

        Body() = default;
        Body(const Body& other);
        Body& operator=(const Body&) = delete;
        ~Body();

        CAttrValue Value(uint32_t id) const {
            return (m_set >> id & 1u) != 0 ? *Slot(id) : CAttrValue();
        }
        void Put(uint32_t id, const CAttrValue& value);

        // Bodies are large (64 values) and come and go with every word of a
        // sentence: their memory is kept for reuse on a list of the thread
        // that let it go, rather than taken from the heap each time.
        static void* operator new(std::size_t size, const qzfault::TMayFail&) noexcept;
        static void operator delete(void* memory) noexcept;
        static void operator delete(void* memory, const qzfault::TMayFail&) noexcept;

    private:
        CAttrValue* Slot(uint32_t id) { return reinterpret_cast<CAttrValue*>(m_slots[id]); }
        const CAttrValue* Slot(uint32_t id) const {
            return reinterpret_cast<const CAttrValue*>(m_slots[id]);
        }

        uint64_t m_set = 0; // bit id: slot id holds a value
        alignas(CAttrValue) unsigned char m_slots[kSlots][sizeof(CAttrValue)];
    };

    int16_t m_status = 0;
    Body* m_body = nullptr;
};
