#pragma once
// The record of a dictionary's index file set: a key text and the word
// forms listed under it ({code, class, form, text} items), stored as one
// NUL-terminated byte string. Each group holds the items of one text: a
// prefix byte (the number of leading characters shared with the key, plus
// one; bit 7 set when nothing follows them), the rest of the text with bit 7
// set on its last byte, the 16-bit code in a NUL-free form, a count and one
// class * 8 + form byte per item. Groups are separated by ",".

#include <cstdint>

#include "core/DynArray.h"
#include "core/StringDyn.h"
#include "storage/TableRecord.h"

class CDictIndexRecord : public CTableRecord {
public:
    // The highest code that reads back unchanged.
    static constexpr uint16_t MaxCode = 0x7FFF;

    const char* Data() override;
    // The encoded text with its NUL.
    uint16_t Length() override { return m_length; }
    void Clear() override;
    CStringDyn KeyText() override { return m_key; }
    void SetKeyText(const CStringDyn& key) override { m_key = key; }
    // Decodes the items; the prefixes come from the key the table found the
    // record under. A damaged record leaves no items and status 27
    // (TBL_CORRUPT_FILE).
    void AfterRead() override;
    // Encodes the items with a non-empty text. Items that the format cannot
    // carry are refused with status 43 (TBL_BAD_WRITE_PARAMETERS) and no
    // bytes, instead of being written so that they read back wrong: a text
    // character of 128 or more after the part shared with the key, a class
    // above 31 or a form above 7, class and form both 0, a code that does
    // not read back unchanged, or a record over 65,535 bytes.
    void BeforeWrite() override;

    CTaggedTextArray& Items() { return m_items; }
    const CTaggedTextArray& Items() const { return m_items; }

private:
    CStringDyn m_key;
    CTaggedTextArray m_items;
    uint16_t m_length = 0;
};

// The two stored bytes of an item code, and the code they read back as.
void EncodeIndexCode(uint16_t code, uint8_t& low, uint8_t& high);
uint16_t DecodeIndexCode(uint8_t low, uint8_t high);
