#pragma once

#include <cstdint>
#include <utility>

#include "core/StringDyn.h"

// The value of one linguistic attribute: a number, a text, or nothing.
// Kinds: 0 empty, 1 number, 2 text, 3 number that equals another kind-3
// value only when both are non-zero, 4 text that equals any other kind-4 value.
class CAttrValue {
public:
    enum : uint32_t { kEmpty = 0, kNumber = 1, kText = 2, kFlagNumber = 3, kAnyText = 4 };

    CAttrValue() = default;
    explicit CAttrValue(int32_t number) : m_number(number), m_kind(kNumber) {}
    explicit CAttrValue(const CStringDyn& text) : m_text(text), m_kind(kText) {}
    CAttrValue(const CAttrValue&) = default;
    CAttrValue(CAttrValue&&) noexcept = default;
    CAttrValue& operator=(const CAttrValue&) = default;
    CAttrValue& operator=(CAttrValue&&) noexcept = default;
    ~CAttrValue() = default;

    // Builds a value of any kind, as stored objects bring them back.
    static CAttrValue FromParts(uint32_t kind, int32_t number, const CStringDyn& text);

    uint32_t Kind() const { return m_kind; }
    int16_t Status() const { return m_status; }
    int32_t Number() const { return m_number; }
    const CStringDyn& RawText() const { return m_text; }
    bool IsEmpty() const { return m_kind == kEmpty; }

    CStringDyn ToText() const;
    int32_t ToInt() const;
    bool operator==(const CAttrValue& other) const;
    bool operator!=(const CAttrValue& other) const { return !(*this == other); }

    // One-line stored form: "i" + number, "s" + text, "@" for anything else.
    CStringDyn ToTaggedText() const;
    void FromTaggedText(const CStringDyn& text);

private:
    // The object stream saves and restores the fields as they are.
    friend class CObjStream;
    int16_t m_status = 0;
    CStringDyn m_text;
    int32_t m_number = 0;
    uint32_t m_kind = kEmpty;
};

// Test codes of an attribute query.
enum : uint16_t {
    kTestPofS = 144,
    kTestFeature = 145,
    kTestDictAttr = 146,
    kTestRoot = 147,
    kTestForm = 148,
    kTestAttr = 150,
    kTestFormOfPofS = 151,
};

// The argument of every word, unit and node test.
struct TAttrQuery {
    TAttrQuery(uint16_t testCode, uint8_t pofs, CAttrValue value)
        : test(testCode), partOfSpeech(pofs), value(std::move(value)) {}

    int16_t status = 0;
    uint16_t test = 0;
    uint8_t partOfSpeech = 0;
    CAttrValue value;
};
