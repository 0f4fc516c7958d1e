#pragma once

#include "documents/MdfValue.h"

#include <cstdint>
#include <vector>

class CMdfTagBody;

// One format tag: a group letter, a code letter, an on/off digit and typed
// values. A copy-on-write handle over a pooled body.
class CMdfTag {
public:
    CMdfTag() = default;
    // `name` is three characters: group letter, code letter and digit ('1' sets
    // the on flag). The tag gets six value slots, the given values first.
    explicit CMdfTag(const char* name, const CMdfValueRef& v0 = {}, const CMdfValueRef& v1 = {},
                     const CMdfValueRef& v2 = {}, const CMdfValueRef& v3 = {},
                     const CMdfValueRef& v4 = {});
    CMdfTag(const CMdfTag& other);
    CMdfTag& operator=(const CMdfTag& other);
    ~CMdfTag();

    bool IsEmpty() const { return m_body == nullptr; }
    std::uint16_t Status() const { return m_status; }

    char GetGroup() const;
    char GetCode() const;
    bool IsOn() const;
    void SetOn(bool on);
    // The number of value slots (0 without body).
    std::uint16_t ValueCount() const;
    CMdfValueRef GetValue(std::uint16_t index) const;

    CStringDyn GetText() const;
    bool Parse(const CStringDyn& text);
    bool Parse(const char* text, std::size_t length);
    bool Equals(const CMdfTag& other) const;
    // Gives the handle a body of its own; false when no node could be had.
    [[nodiscard]] bool MakeUnique();

private:
    void Drop();

    std::uint16_t m_status = 0;
    CMdfTagBody* m_body = nullptr;
};

class CMdfTagBody : public CMdfPooled<CMdfTagBody, kMdfPoolTagBody> {
public:
    std::uint32_t m_refs = 1;
    std::vector<CMdfValueRef> m_values;
    char m_group = ' ';
    char m_code = '0';
    std::uint8_t m_on = 1;
};
