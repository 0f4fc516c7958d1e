#pragma once

#include <cstdint>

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

    struct Body {
        int16_t status = 0;
        uint32_t refs = 1;
        CAttrValue values[kSlots];
    };

    int16_t m_status = 0;
    Body* m_body = nullptr;
};
