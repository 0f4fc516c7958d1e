#pragma once

#include <new>
// The program's string: 8-bit characters of the Windows code table
// (Windows-1252) followed by one NUL, in a copy-on-write CBlockDyn block.
// The block's length counts the NUL. Lengths and positions are 16-bit; a
// string holds at most 65,407 characters. A change that would pass that
// throws CBlockFailure (kind 1): text from outside is checked against the
// limit where it comes in, so that reaching it is a fault that abandons
// one operation, never the process.
//
// Comparison modes: 0 exact, 1 case-blind, 2 accent-blind. Comparisons answer
// 1 when this string sorts first, 2 when it sorts last, 3 when equal, 0 for an
// unknown mode.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>

#include "core/BlockDyn.h"

enum : int { CompareExact = 0, CompareNoCase = 1, CompareNoAccent = 2 };
enum : int { CompareFirst = 1, CompareLast = 2, CompareEqual = 3 };

class CStringDyn : public CBlockDyn {
public:
    // The most characters a string can hold.
    static constexpr uint16_t MaxLength = 65407;

    CStringDyn() = default;
    CStringDyn(const CStringDyn&) = default;
    CStringDyn(CStringDyn&&) noexcept = default;
    // From a NUL-terminated text; null or "" gives an empty string.
    CStringDyn(const char* text);
    // n copies of a character; a NUL fill gives an empty string.
    CStringDyn(char fill, uint16_t n);
    // The text of a number, right-aligned in width characters with the fill
    // character; hex flag 0 decimal, otherwise hexadecimal (upper case when the
    // flag is exactly 1, lower case otherwise).
    explicit CStringDyn(int16_t value, uint8_t width = 0, uint8_t hex = 0, char fill = ' ');
    explicit CStringDyn(uint16_t value, uint8_t width = 0, uint8_t hex = 0, char fill = ' ');
    explicit CStringDyn(int32_t value, uint8_t width = 0, uint8_t hex = 0, char fill = ' ');
    explicit CStringDyn(uint32_t value, uint8_t width = 0, uint8_t hex = 0, char fill = ' ');
    explicit CStringDyn(long value, uint8_t width = 0, uint8_t hex = 0, char fill = ' ')
        : CStringDyn(static_cast<int32_t>(value), width, hex, fill) {}
    explicit CStringDyn(unsigned long value, uint8_t width = 0, uint8_t hex = 0, char fill = ' ')
        : CStringDyn(static_cast<uint32_t>(value), width, hex, fill) {}
    ~CStringDyn() override = default;

    CStringDyn& operator=(const CStringDyn&) = default;
    CStringDyn& operator=(CStringDyn&&) noexcept = default;
    CStringDyn& operator=(const char* text);
    // The string becomes that one character (empty for NUL).
    CStringDyn& operator=(char c);

    // A string of n bytes of a buffer (stops early at a NUL).
    static CStringDyn FromBytes(const char* bytes, std::size_t n);

    // Sets the string from a length-prefixed array (first byte the number of
    // characters); returns the new length.
    uint16_t SetFromCounted(const unsigned char* counted);
    uint16_t SetFromPascal(const unsigned char* counted) { return SetFromCounted(counted); }

    // Characters without the NUL the block counts; read on every character
    // access, so kept inline (no class below overrides it).
    uint16_t Length() const final {
        const uint16_t n = CBlockDyn::Length();
        return n ? static_cast<uint16_t>(n - 1) : 0;
    }
    uint16_t Capacity() const override;
    // Unshares and makes room for n characters plus the NUL, writing a NUL at
    // position n. n must be at least the current length.
    void Reserve(std::size_t n) override;
    void OnChange() override;

    bool IsEmpty() const { return Length() == 0; }
    // The characters with their terminating NUL, for standard library calls.
    const char* c_str() const { return Data(); }
    // The character at pos; NUL at or past the end.
    char operator[](uint16_t pos) const { return pos < Length() ? Data()[pos] : '\0'; }
    // The character n places before the end (0 the last); a count reaching past
    // the start gives the first character; NUL for an empty string.
    char CharFromEnd(uint16_t n) const {
        const uint16_t len = Length();
        return len == 0 ? '\0' : Data()[n >= len ? 0 : len - 1 - n];
    }
    // Replaces the character at pos (unsharing first); nothing at or past the end.
    void SetAt(uint16_t pos, char c);

    CStringDyn& CopyTo(CStringDyn& result) const;
    // A copy with a block of its own.
    CStringDyn DeepCopy() const;
    // Removes the last n characters.
    void DropRight(uint16_t n);

    // Joining.
    void AppendChar(char c);
    void Append(const CStringDyn& other);
    CStringDyn& operator+=(const CStringDyn& other) {
        Append(other);
        return *this;
    }
    CStringDyn& operator+=(char c) {
        AppendChar(c);
        return *this;
    }

    // Comparing.
    int Compare(const CStringDyn& other, int mode = CompareExact) const;
    int CompareText(const char* text, int mode = CompareExact) const;
    int CompareCounted(const unsigned char* counted, int mode = CompareExact) const;
    int ComparePascal(const unsigned char* counted, int mode = CompareExact) const {
        return CompareCounted(counted, mode);
    }

    // Searching. Positions found are relative to the start of the search.
    // to = -1 stands for the last character.
    bool Find(const CStringDyn& pattern, uint16_t& pos, int mode = CompareExact, uint16_t from = 0,
              int to = -1, bool forward = true) const;
    bool FindChar(char c, uint16_t& pos, int mode = CompareExact, uint16_t from = 0) const;
    bool Contains(const CStringDyn& pattern, int mode = CompareExact, uint16_t from = 0) const;
    bool ContainsChar(char c, int mode = CompareExact, uint16_t from = 0) const;
    bool StartsWith(const CStringDyn& pattern, int mode = CompareExact) const;
    bool EndsWith(const CStringDyn& pattern, int mode = CompareExact) const;
    // Replaces every occurrence; the replacement itself is never searched.
    bool ReplaceAll(const CStringDyn& pattern, const CStringDyn& replacement,
                    int mode = CompareExact, uint16_t from = 0);

    // Pieces.
    CStringDyn Mid(uint16_t pos, uint16_t count = 0xFFFF) const;
    void KeepMid(uint16_t pos, uint16_t count = 0xFFFF);

    // Case, accents, code tables (in place unless named a copy).
    void ToUpper();
    void ToLower();
    virtual void StripAccents();
    void CapitalizeFirst();
    CStringDyn UpperCopy() const;
    CStringDyn LowerCopy() const;
    void ConvertCodeTable(int from, int to);
    CStringDyn ConvertedCopy(int from, int to) const;

    // Trimming and padding; Pad mode 0 fills at the end, mode 1 at the start.
    void TrimLeft(char c = ' ');
    void TrimRight(char c = ' ');
    void Pad(uint16_t width, char fill = ' ', int mode = 0);

    // Numbers out of text (format 0 only). They answer true exactly when the
    // value is not 0.
    unsigned char ToChar() const;
    bool ToShort(int16_t& result, int format = 0) const;
    bool ToUShort(uint16_t& result, int format = 0) const;
    bool ToLong(int32_t& result, int format = 0) const;
    bool ToULong(uint32_t& result, int format = 0) const;

    // Paths. "\" and ":" separate components; "/" is accepted as well.
    void AddBackslash();
    CStringDyn FullPath() const;
    CStringDyn FileName() const;
    CStringDyn DirName() const;
    CStringDyn Extension() const;
    CStringDyn WithExtension(const CStringDyn& extension) const;

    // Length-tagged fields: "~" + decimal length + "#" + text.
    void AppendField(const CStringDyn& text);
    CStringDyn TakeField();
    bool HasField() const;

    // Runs write, which builds strings, and catches a failed block (the
    // string limit passed, or no memory): false when write could not finish.
    // Readers use it to refuse a record that their own writer could not
    // write back.
    template <typename Write> [[nodiscard]] static bool Writes(Write&& write);

    // Identical texts (mode 0 comparison answers 3). The collation ranks
    // that settle ties are a permutation of the byte values, so that answer
    // means the same bytes: equality needs no collation.
    bool SameText(const CStringDyn& other) const {
        if (m_block == other.m_block)
            return true;
        const uint16_t n = Length();
        return n == other.Length() && std::memcmp(Data(), other.Data(), n) == 0;
    }
    friend bool operator==(const CStringDyn& a, const CStringDyn& b) { return a.SameText(b); }
    friend bool operator==(const CStringDyn& a, const char* b) {
        return a.CompareText(b, CompareExact) == CompareEqual;
    }

private:
    void MapChars(const unsigned char* map);
    static CStringDyn FromNumber(uint32_t magnitude, bool negative, uint8_t width, uint8_t hex,
                                 char fill);
};

CStringDyn operator+(const CStringDyn& a, const CStringDyn& b);
CStringDyn operator+(const CStringDyn& a, const char* b);
CStringDyn operator+(const char* a, const CStringDyn& b);
CStringDyn operator+(const CStringDyn& a, char c);
CStringDyn operator+(char c, const CStringDyn& b);

// The decimal value of a text: an optional sign as first character, then
// digits; characters 1-32 and 128-255 are skipped, anything else ends the
// number. A null text gives 0.
int32_t ParseInt(const char* text);

// Writes the text quoted, for test output.
void PrintTo(const CStringDyn& s, std::ostream* os);

// The static empty string.
const CStringDyn& EmptyStringDyn();

// While it lives, a failed block request throws CBlockFailure without the
// failure handler being called.
class CBlockFailGuard {
public:
    CBlockFailGuard();
    ~CBlockFailGuard();
    CBlockFailGuard(const CBlockFailGuard&) = delete;
    CBlockFailGuard& operator=(const CBlockFailGuard&) = delete;

private:
    void (*m_saved)(int);
};

template <typename Write> bool CStringDyn::Writes(Write&& write) {
    CBlockFailGuard guard;
    try {
        write();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
