#pragma once

#include "core/StringDyn.h"
#include "documents/MdfPool.h"
#include "platform/convert/MdfErrors.h"

#include <cstdint>
#include <memory>

// Status codes of the MDF model (MDF_MEMORYALLOCERROR, MDF_FILEOPENFAILED,
// MDF_ERRORCREATINGOUTPUTFILE) share the numbering of the conversion
// library's errors and are named with them.

// Value type numbers.
enum : std::uint16_t {
    kMdfUInt = 1,
    kMdfInt = 2,
    kMdfString = 3,
    kMdfEscString = 4,
    kMdfBool = 5,
};

// One typed value of a format tag. Values are shared by CMdfValueRef handles
// through the reference count and come from the node pools.
class CMdfValue {
public:
    virtual ~CMdfValue() = default;
    virtual std::uint16_t GetType() const = 0;
    // Sets the value from its text; false (the value unchanged) when the
    // text holds no number for a number value.
    [[nodiscard]] virtual bool SetText(const CStringDyn& text) = 0;
    virtual void SetInt(std::int32_t n) = 0;
    virtual CStringDyn GetText() const = 0;
    virtual std::int32_t GetInt() const = 0;
    // The decoded bytes of a binary value; none (and length 0) for the others.
    virtual std::unique_ptr<unsigned char[]> GetBytes(std::uint16_t& length) const;
    virtual std::int32_t Hash() const = 0;
    // Stores a text unchanged; only the escaped binary value acts on it.
    virtual void SetRawText(const CStringDyn& text) {}

    std::uint32_t m_refs = 0;
};

class CMdfUIntValue : public CMdfValue, public CMdfPooled<CMdfUIntValue, kMdfPoolUInt> {
public:
    explicit CMdfUIntValue(std::int32_t n = 0) { SetInt(n); }
    std::uint16_t GetType() const override { return kMdfUInt; }
    [[nodiscard]] bool SetText(const CStringDyn& text) override;
    void SetInt(std::int32_t n) override { m_value = static_cast<std::uint16_t>(n); }
    CStringDyn GetText() const override;
    std::int32_t GetInt() const override { return m_value; }
    std::int32_t Hash() const override { return m_value + 49; }

private:
    std::uint16_t m_value = 0;
};

class CMdfIntValue : public CMdfValue, public CMdfPooled<CMdfIntValue, kMdfPoolInt> {
public:
    explicit CMdfIntValue(std::int32_t n = 0) : m_value(n) {}
    std::uint16_t GetType() const override { return kMdfInt; }
    [[nodiscard]] bool SetText(const CStringDyn& text) override;
    void SetInt(std::int32_t n) override { m_value = n; }
    CStringDyn GetText() const override;
    std::int32_t GetInt() const override { return m_value; }
    std::int32_t Hash() const override {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_value) + 43u);
    }

private:
    std::int32_t m_value = 0;
};

class CMdfStringValue : public CMdfValue, public CMdfPooled<CMdfStringValue, kMdfPoolString> {
public:
    CMdfStringValue() = default;
    explicit CMdfStringValue(const CStringDyn& text) : m_text(text) {}
    std::uint16_t GetType() const override { return kMdfString; }
    [[nodiscard]] bool SetText(const CStringDyn& text) override {
        m_text = text;
        return true;
    }
    void SetInt(std::int32_t n) override;
    CStringDyn GetText() const override { return m_text; }
    std::int32_t GetInt() const override;
    std::int32_t Hash() const override;

private:
    CStringDyn m_text;
};

// A binary value kept in its escaped text form; GetBytes decodes it.
class CMdfEscStringValue : public CMdfValue,
                           public CMdfPooled<CMdfEscStringValue, kMdfPoolEscString> {
public:
    CMdfEscStringValue() = default;
    explicit CMdfEscStringValue(const CStringDyn& text) : m_text(text) {}
    std::uint16_t GetType() const override { return kMdfEscString; }
    [[nodiscard]] bool SetText(const CStringDyn& text) override {
        m_text = text;
        return true;
    }
    void SetInt(std::int32_t) override {}
    CStringDyn GetText() const override { return m_text; }
    std::int32_t GetInt() const override { return 0; }
    std::unique_ptr<unsigned char[]> GetBytes(std::uint16_t& length) const override;
    std::int32_t Hash() const override;
    void SetRawText(const CStringDyn& text) override { m_text = text; }

private:
    CStringDyn m_text;
};

class CMdfBoolValue : public CMdfValue, public CMdfPooled<CMdfBoolValue, kMdfPoolBool> {
public:
    explicit CMdfBoolValue(std::int32_t n = 0) { SetInt(n); }
    std::uint16_t GetType() const override { return kMdfBool; }
    [[nodiscard]] bool SetText(const CStringDyn& text) override;
    void SetInt(std::int32_t n) override { m_flag = n != 0 ? 1 : 0; }
    CStringDyn GetText() const override;
    std::int32_t GetInt() const override { return m_flag; }
    std::int32_t Hash() const override { return m_flag + 227; }

private:
    std::uint16_t m_flag = 0;
};

// The handle through which tags hold values: copying shares the value, and the
// value goes back to its pool with its last handle.
class CMdfValueRef {
public:
    CMdfValueRef() = default;
    // A value of type 1, 2 or 5 holding n; any other type gives an empty handle.
    CMdfValueRef(std::uint16_t type, std::int32_t n);
    // A text value.
    explicit CMdfValueRef(const CStringDyn& text);
    CMdfValueRef(const CMdfValueRef& other);
    CMdfValueRef& operator=(const CMdfValueRef& other);
    virtual ~CMdfValueRef();

    void Release();
    bool IsEmpty() const { return m_value == nullptr; }
    // The value's type number, 0 for an empty handle.
    std::uint16_t GetType() const { return m_value ? m_value->GetType() : 0; }
    std::uint16_t Status() const { return m_status; }

    std::int32_t GetInt() const { return m_value ? m_value->GetInt() : 0; }
    CStringDyn GetText() const { return m_value ? m_value->GetText() : CStringDyn(); }
    virtual std::unique_ptr<unsigned char[]> GetBytes(std::uint16_t& length) const;
    std::int32_t Hash() const { return m_value ? m_value->Hash() : 0; }

    bool Equals(const CMdfValueRef& other) const;
    // The value's form inside a tag: prefix letter and body.
    CStringDyn GetTagText() const;
    // Reads one value in tag form at `pos`, advancing it past what was read.
    bool Parse(const CStringDyn& text, std::uint16_t& pos);
    // The same over a character range (the tag parser reads in place).
    bool Parse(const char* text, std::size_t length, std::uint16_t& pos);

private:
    void Adopt(CMdfValue* value);

    std::uint16_t m_status = 0;
    CMdfValue* m_value = nullptr;
};
