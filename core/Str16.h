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

// What both light strings share: the body, its sharing and its growth.
template <typename Ch> class CLightString {
public:
    CLightString() = default;
    CLightString(const CLightString& other);
    CLightString(CLightString&& other) noexcept : m_body(other.m_body) { other.m_body = nullptr; }
    ~CLightString() { Release(); }
    CLightString& operator=(const CLightString& other);
    CLightString& operator=(CLightString&& other) noexcept;

    // Makes the body private with room for n characters; when the memory is
    // missing the string becomes empty.
    void Reserve(uint32_t n);
    // Drops one reference and forgets the body.
    void Release();
    void Empty() { Release(); }
    uint32_t Length() const;
    bool IsEmpty() const { return Length() == 0; }

protected:
    // The characters (a static empty text without body).
    const Ch* Chars() const;
    // Sets the string to n characters of a buffer.
    void Assign(const Ch* chars, uint32_t n);
    // Appends n characters of a buffer (which may be this string's own).
    void AppendChars(const Ch* chars, uint32_t n);
    // Cuts the text to n characters (n not above the length).
    void Truncate(uint32_t n);

    TLightBody<Ch>* m_body = nullptr;
};

extern template class CLightString<char16_t>;
extern template class CLightString<char>;

class CStr16 : public CLightString<char16_t> {
public:
    CStr16() = default;
    // Each byte of a NUL-terminated text becomes one character.
    CStr16(const char* text);
    // A 0-terminated 16-bit text.
    CStr16(const char16_t* text);

    const char16_t* Data() const { return Chars(); }
    void Append(const CStr16& other);
    // The absolute position of the first occurrence at or after start.
    bool Find(const CStr16& pattern, uint32_t& pos, uint32_t start = 0) const;
    // Removes the last n characters.
    void Chop(uint32_t n);
    void Remove(uint32_t start, uint32_t count);

    friend bool operator==(const CStr16& a, const CStr16& b);
};

CStr16 operator+(const CStr16& a, const CStr16& b);
// Compares two 0-terminated 16-bit texts by unsigned code: -1, 0 or 1.
int CompareStr16(const char16_t* a, const char16_t* b);

class CStr8 : public CLightString<char> {
public:
    CStr8() = default;
    // Characters above 255 become ".".
    explicit CStr8(const CStr16& wide);
    CStr8(const char* text);

    const char* Text() const { return Chars(); }
    // Appends the other's text up to its NUL.
    void Append(const CStr8& other);
};

CStringDyn StrDynFromStr16(const CStr16& text);
CStr16 Str16FromStrDyn(const CStringDyn& text);
