#pragma once
// The record the table tests store: a key and a NUL-terminated text.

#include <cstring>
#include <string>

#include "storage/TableRecord.h"

// A record of a key and a NUL-terminated text. It can be told to fail while
// it encodes, as an owner's record does when its content outgrows the
// 16-bit record length.
class TextRecord : public CTableRecord {
public:
    CStringDyn key;
    std::string text;
    bool outgrow = false;

    const char* Data() override { return Buffer(0); }
    uint16_t Length() override { return m_length; }
    void Clear() override { text.clear(); }
    CStringDyn KeyText() override { return key; }
    void SetKeyText(const CStringDyn& k) override { key = k; }
    void AfterRead() override { text = Buffer(0); }
    void BeforeWrite() override {
        if (!FitLength(outgrow ? kMaxLength + 1 : text.size() + 1, m_length)) return;
        std::memcpy(Buffer(m_length), text.c_str(), m_length);
    }

private:
    uint16_t m_length = 0;
};
