#pragma once
// The records of a rules file's four tables: rule groups, rule sets,
// compiled code and key lists. Each turns its fields into the bytes of one
// table record and back (integers little-endian, texts NUL-terminated); a
// record whose bytes do not hold a whole layout is refused with 27
// (TBL_CORRUPT_FILE).

#include <cstdint>

#include "core/BlockDyn.h"
#include "core/StringDyn.h"
#include "storage/NumberedStringArray.h"
#include "storage/TableRecord.h"

// What every rules record shares: its key and its encoded length.
class CRuleRecordBase : public CTableRecord {
public:
    const char* Data() override { return Buffer(0); }
    uint16_t Length() override { return m_length; }
    CStringDyn KeyText() override { return key; }
    void SetKeyText(const CStringDyn& text) override { key = text; }

    CStringDyn key;

protected:
    // Asks for a buffer of n bytes for the encoding; null when the encoding
    // does not fit a record or memory runs out (the status says which).
    char* EncodingBuffer(std::size_t n);
    // Refuses the bytes just read.
    void Damaged();

    uint16_t m_length = 0;
};

// Group record: the group's text.
class CRuleGroupRecord : public CRuleRecordBase {
public:
    void Clear() override { text = CStringDyn(); }
    void AfterRead() override;
    void BeforeWrite() override;

    CStringDyn text;
};

// Rule-set record: kind (16-bit), group name, source text.
class CRuleSetRecord : public CRuleRecordBase {
public:
    // The kind is kept.
    void Clear() override {
        source = CStringDyn();
        group = CStringDyn();
    }
    void AfterRead() override;
    void BeforeWrite() override;

    CStringDyn source;
    CStringDyn group;
    int16_t kind = 0;
};

// Code record: kind and state (16-bit each), group name, code length
// (16-bit) and the compiled code.
class CRuleCodeRecord : public CRuleRecordBase {
public:
    void Clear() override {
        code = CBlockDyn();
        group = CStringDyn();
    }
    void AfterRead() override;
    void BeforeWrite() override;

    CBlockDyn code;
    CStringDyn group;
    int16_t kind = 0;
    uint16_t state = 0;
};

// Key-list record: item count (16-bit), then per item its number (16-bit)
// and its text.
class CKeyListRecord : public CRuleRecordBase {
public:
    // A cleared record starts afresh: a failed read leaves no status behind.
    void Clear() override {
        items.Clear();
        items.SetStatus(0);
    }
    void AfterRead() override;
    void BeforeWrite() override;

    CNumberedStringArray items;
};
