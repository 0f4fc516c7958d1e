#pragma once
// Light reference-counted strings of 16-bit (CStr16) and 8-bit (CStr8)
// characters, on plain heap memory with 32-bit lengths. A change to a shared
// string first makes its body private; bodies grow by 32 characters.
// Conversions copy character codes: no code-table change, and a 16-bit code
// above 255 becomes ".".

#include <cstdint>

class CStringDyn;

// The shared body: {reference count, length, capacity, characters, terminator}.
template <typename Ch> struct TLightBody;

class CStr16 {
public:
    CStr16() = default;
    CStr16(const CStr16& other);
    CStr16(CStr16&& other) noexcept : m_body(other.m_body) { other.m_body = nullptr; }
    // Each byte of a NUL-terminated text becomes one character.
    CStr16(const char* text);
    // A 0-terminated 16-bit text.
    CStr16(const char16_t* text);
    ~CStr16() { Release(); }

    CStr16& operator=(const CStr16& other);
    CStr16& operator=(CStr16&& other) noexcept;

    // Makes the body private with room for n characters; on failure the
    // string becomes empty.
    void Reserve(uint32_t n);
    // Drops one reference and forgets the body.
    void Release();
    void Empty() { Release(); }

    const char16_t* Data() const;
    uint32_t Length() const;
    bool IsEmpty() const { return Length() == 0; }

    void Append(const CStr16& other);
    // The absolute position of the first occurrence at or after start.
    bool Find(const CStr16& pattern, uint32_t& pos, uint32_t start = 0) const;
    // Removes the last n characters.
    void Chop(uint32_t n);
    void Remove(uint32_t start, uint32_t count);

    friend bool operator==(const CStr16& a, const CStr16& b);

private:
    TLightBody<char16_t>* m_body = nullptr;
};

CStr16 operator+(const CStr16& a, const CStr16& b);
// Compares two 0-terminated 16-bit texts by unsigned code: -1, 0 or 1.
int CompareStr16(const char16_t* a, const char16_t* b);

class CStr8 {
public:
    CStr8() = default;
    CStr8(const CStr8& other);
    CStr8(CStr8&& other) noexcept : m_body(other.m_body) { other.m_body = nullptr; }
    // Characters above 255 become ".".
    explicit CStr8(const CStr16& wide);
    CStr8(const char* text);
    ~CStr8() { Release(); }

    CStr8& operator=(const CStr8& other);
    CStr8& operator=(CStr8&& other) noexcept;

    void Reserve(uint32_t n);
    void Release();
    void Empty() { Release(); }

    const char* Text() const;
    uint32_t Length() const;
    void Append(const CStr8& other);

private:
    TLightBody<char>* m_body = nullptr;
};

CStringDyn StrDynFromStr16(const CStr16& text);
CStr16 Str16FromStrDyn(const CStringDyn& text);
