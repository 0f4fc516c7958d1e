/*
 * Keeps byte text in a reference-counted block whose stored length includes the closing NUL, so n
 * characters give a block length of n + 1. Raw bytes come in through FromBytes, which builds a
 * fresh block; in-place changes call Reserve first, then write the buffer and set the new length
 * where it changes. Comparing and searching without regard to case or accents fold copies through
 * byte tables and then run the exact mode on them. Number formatting and parsing, path splitting
 * and length-tagged fields rest on these basic steps.
 */
#include "core/StringDyn.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

#include "core/CharTables.h"
#include "core/SoftCheck.h"
#include "platform/os/FileName.h"

namespace {

// Plain char may be signed, so a byte above 127 must become unsigned before it indexes a 256-entry
// table.
inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

// Primary collation key: the base letter in lower case, so that case and
// accents are ignored.
inline unsigned char PrimaryKey(unsigned char c) { return LowerCaseMap[CharInfoTable[c].base]; }

inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }
inline bool IsComponentSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

CStringDyn BaseLetterCopy(const CStringDyn& s) {
    CStringDyn copy(s);
    copy.CStringDyn::StripAccents();
    return copy;
}

} // namespace

// --- construction ------------------------------------------------------------------

CStringDyn CStringDyn::FromBytes(const char* bytes, std::size_t n) {
    CStringDyn s;
    if (!bytes)
        return s;
    // The text ends at the first NUL within the n bytes, so the stored length agrees with the
    // terminator: "ab", NUL, "c" with n = 4 gives length 2. The limit below applies to this
    // shortened count.
    n = strnlen(bytes, n);
    if (n == 0)
        return s;
    if (n > MaxLength) {
        // The throw is reached when the handler returns, as the one set by CBlockFailGuard does.
        BlockFailHandler(1);
        throw CBlockFailure(1);
    }
    // A fresh block is private: the bytes and the NUL go straight in.
    s.m_block = AllocBlock(n + 1);
    char* d = s.m_block->Bytes();
    std::memcpy(d, bytes, n);
    d[n] = '\0';
    s.m_block->length = static_cast<uint16_t>(n + 1);
    return s;
}

CStringDyn::CStringDyn(const char* text) {
    if (text && *text)
        *this = FromBytes(text, std::strlen(text));
}

CStringDyn::CStringDyn(char fill, uint16_t n) {
    // A NUL fill would make the length count characters that lie behind the terminator, so it
    // gives the empty string instead.
    if (fill == '\0' || n == 0)
        return;
    Reserve(n);
    std::memset(Buffer(), fill, n);
    SetBlockLength(static_cast<uint16_t>(n + 1));
    Buffer()[n] = '\0';
}

// Digits are produced lowest first, then the sign, and the whole is reversed; the do loop gives
// zero its one digit. Padding comes after the sign: -42 with width 5 and fill "0" becomes "00-42".
// A hex value of 1 upper-cases the whole text, fill included; other non-zero values leave the
// digits in lower case.
CStringDyn CStringDyn::FromNumber(uint32_t magnitude, bool negative, uint8_t width, uint8_t hex,
                                  char fill) {
    const unsigned radix = hex ? 16 : 10;
    char digits[40];
    int n = 0;
    do {
        unsigned d = magnitude % radix;
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        magnitude /= radix;
    } while (magnitude);
    if (negative)
        digits[n++] = '-';
    std::reverse(digits, digits + n);
    CStringDyn s = FromBytes(digits, static_cast<std::size_t>(n));
    s.Pad(width, fill, 1);
    if (hex == 1)
        s.ToUpper();
    return s;
}

// The value is widened with its sign, so -1 in hex has eight digits, where the uint16_t value
// 65535 has four.
CStringDyn::CStringDyn(int16_t value, uint8_t width, uint8_t hex, char fill)
    : CStringDyn(static_cast<int32_t>(value), width, hex, fill) {}

CStringDyn::CStringDyn(uint16_t value, uint8_t width, uint8_t hex, char fill)
    : CStringDyn(static_cast<uint32_t>(value), width, hex, fill) {}

CStringDyn::CStringDyn(int32_t value, uint8_t width, uint8_t hex, char fill) {
    // Negating in unsigned arithmetic also works for the lowest value, whose magnitude 2147483648
    // does not fit int32_t. Hex shows the bit pattern without a sign.
    if (!hex && value < 0)
        *this = FromNumber(0u - static_cast<uint32_t>(value), true, width, hex, fill);
    else
        *this = FromNumber(static_cast<uint32_t>(value), false, width, hex, fill);
}

CStringDyn::CStringDyn(uint32_t value, uint8_t width, uint8_t hex, char fill) {
    *this = FromNumber(value, false, width, hex, fill);
}

CStringDyn& CStringDyn::operator=(const char* text) {
    // The new string is complete before this one changes, so text may point into this string's own
    // characters.
    CStringDyn s(text);
    return *this = std::move(s);
}

CStringDyn& CStringDyn::operator=(char c) {
    CStringDyn s(c, c ? 1 : 0);
    return *this = std::move(s);
}

// The first byte gives the count, at most 255. A NUL among the counted bytes ends the text sooner,
// so the returned length can be smaller.
uint16_t CStringDyn::SetFromCounted(const unsigned char* counted) {
    if (!counted)
        *this = CStringDyn();
    else
        *this = FromBytes(reinterpret_cast<const char*>(counted + 1), counted[0]);
    return Length();
}

// --- block view ----------------------------------------------------------------------


uint16_t CStringDyn::Capacity() const { return CBlockDyn::Capacity(); }

// n counts characters without the NUL. The NUL written at n does not shorten the text: a caller
// that wants another length sets it, with its own terminator, afterwards. The buffer may move, so
// pointers into it must be fetched again.
void CStringDyn::Reserve(std::size_t n) {
    // Room below the current length would cut the text: the length holds.
    if (!QZ_CHECK(n >= Length())) n = Length();
    if (n > MaxLength) {
        BlockFailHandler(1);
        throw CBlockFailure(1);
    }
    CBlockDyn::Reserve(n + 1);
    m_block->Bytes()[n] = '\0';
    // A block with length 0 has no text yet; length 1 makes it a valid empty string, NUL included.
    if (m_block->length == 0) {
        m_block->length = 1;
        m_block->Bytes()[0] = '\0';
    }
}

void CStringDyn::OnChange() {}

void CStringDyn::SetAt(uint16_t pos, char c) {
    uint16_t len = Length();
    if (pos >= len)
        return;
    // Storing a NUL cuts the text there, which keeps length and terminator in step: position 2 of
    // "hello" leaves "he".
    if (c == '\0') {
        DropRight(static_cast<uint16_t>(len - pos));
        return;
    }
    Reserve(len);
    Buffer()[pos] = c;
}

CStringDyn& CStringDyn::CopyTo(CStringDyn& result) const {
    result = *this;
    return result;
}

// Going through FromBytes gives the copy its own block, so the + operators can append to it
// without touching their left operand.
CStringDyn CStringDyn::DeepCopy() const { return FromBytes(Data(), Length()); }

void CStringDyn::DropRight(uint16_t n) {
    uint16_t len = Length();
    if (len == 0)
        return;
    // Dropping more than there is empties the string but keeps its block, unlike KeepMid. Reserve
    // gets the old length because a smaller one would fail its check.
    uint16_t keep = n >= len ? 0 : static_cast<uint16_t>(len - n);
    Reserve(len);
    SetBlockLength(static_cast<uint16_t>(keep + 1));
    Buffer()[keep] = '\0';
}

// --- joining -------------------------------------------------------------------------

void CStringDyn::AppendChar(char c) {
    if (c == '\0')
        return;
    // An unshared block with room for one more character and the NUL takes
    // it in place; anything else goes through Reserve.
    TBlockHeader* b = m_block;
    if (b && b->length > 0 && b->capacity > b->length && b->Refs() == 1) {
        char* d = b->Bytes();
        // The length counts the NUL: for "abc" it is 4, so the new character replaces the NUL at
        // index 3 and the new NUL goes to index 4. That is why capacity must exceed length.
        d[b->length - 1] = c;
        d[b->length] = '\0';
        ++b->length;
        return;
    }
    AppendByte(U(c));
}

void CStringDyn::Append(const CStringDyn& other) {
    if (other.Length())
        CBlockDyn::Append(other);
}

CStringDyn operator+(const CStringDyn& a, const CStringDyn& b) {
    CStringDyn r = a.DeepCopy();
    r.Append(b);
    return r;
}

CStringDyn operator+(const CStringDyn& a, const char* b) { return a + CStringDyn(b); }
CStringDyn operator+(const char* a, const CStringDyn& b) { return CStringDyn(a) + b; }

CStringDyn operator+(const CStringDyn& a, char c) {
    CStringDyn r = a.DeepCopy();
    r.AppendChar(c);
    return r;
}

CStringDyn operator+(char c, const CStringDyn& b) { return CStringDyn(c, c ? 1 : 0) + b; }

// --- comparing -------------------------------------------------------------------------

namespace {

// Exact comparison of two texts of la and lb characters, both at least one:
// the primary keys decide first, then the length, then the collation ranks.
// Characters before the first differing byte are equal in every respect,
// so both passes start there.
int CompareExactBytes(const unsigned char* a, std::size_t la, const unsigned char* b,
                      std::size_t lb) {
    const std::size_t common = std::min(la, lb);
    std::size_t first = 0;
    while (first < common && a[first] == b[first])
        ++first;
    if (first == common && la == lb)
        return CompareEqual;
    // Length counts only if the keys of the whole common part agree: "abd" sorts after "ABCx"
    // because d beats c at index 2, although it is shorter.
    for (std::size_t i = first; i < common; ++i) {
        unsigned char ka = PrimaryKey(a[i]);
        unsigned char kb = PrimaryKey(b[i]);
        if (ka != kb)
            return ka > kb ? CompareLast : CompareFirst;
    }
    if (la != lb)
        return la > lb ? CompareLast : CompareFirst;
    // Reached with equal lengths and equal keys, as for "ab" and "Ab"; the rank of the first
    // character that differs in rank now decides.
    for (std::size_t i = first; i < la; ++i) {
        unsigned char ra = CollationRank[a[i]];
        unsigned char rb = CollationRank[b[i]];
        if (ra != rb)
            return ra > rb ? CompareLast : CompareFirst;
    }
    return CompareEqual;
}

// Compares a string with lb characters at b (lb at most MaxLength) as
// Compare does, building a string of them only for the modes that need one.
int CompareWithBytes(const CStringDyn& s, const char* b, std::size_t lb, int mode) {
    const uint16_t la = s.Length();
    if (la == 0)
        return lb == 0 ? CompareEqual : CompareFirst;
    if (lb == 0)
        return CompareLast;
    if (mode == CompareExact)
        return CompareExactBytes(reinterpret_cast<const unsigned char*>(s.Data()), la,
                                 reinterpret_cast<const unsigned char*>(b), lb);
    return s.Compare(CStringDyn::FromBytes(b, lb), mode);
}

} // namespace

int CStringDyn::Compare(const CStringDyn& other, int mode) const {
    const uint16_t la = Length();
    const uint16_t lb = other.Length();
    if (la == 0)
        return lb == 0 ? CompareEqual : CompareFirst;
    if (lb == 0)
        return CompareLast;
    // Folding both sides alike removes one kind of difference and leaves the other to the rank
    // pass: accents can still decide here, and case can in the mode below.
    if (mode == CompareNoCase)
        return UpperCopy().Compare(other.UpperCopy(), CompareExact);
    if (mode == CompareNoAccent)
        return BaseLetterCopy(*this).Compare(BaseLetterCopy(other), CompareExact);
    if (mode != CompareExact)
        return 0;
    return CompareExactBytes(reinterpret_cast<const unsigned char*>(Data()), la,
                             reinterpret_cast<const unsigned char*>(other.Data()), lb);
}

int CStringDyn::CompareText(const char* text, int mode) const {
    const std::size_t lb = text ? std::strlen(text) : 0;
    // A text past the string limit fails as the string made of it would.
    if (lb > MaxLength)
        return Compare(CStringDyn(text), mode);
    return CompareWithBytes(*this, text, lb, mode);
}

int CStringDyn::CompareCounted(const unsigned char* counted, int mode) const {
    if (!counted)
        return CompareWithBytes(*this, "", 0, mode);
    const char* text = reinterpret_cast<const char*>(counted + 1);
    return CompareWithBytes(*this, text, strnlen(text, counted[0]), mode);
}

// --- searching ---------------------------------------------------------------------------

bool CStringDyn::Find(const CStringDyn& pattern, uint16_t& pos, int mode, uint16_t from, int to,
                      bool forward) const {
    // On success pos is counted from from, not from the start of the string: "b" in "abcb" with
    // from 2 gives 1, and the caller adds 2. These early returns and the one for a pattern that is
    // too long leave pos unset, while a scan without a match sets it to the full length.
    const uint16_t len = Length();
    const uint16_t plen = pattern.Length();
    if (len == 0 || len < from || plen == 0)
        return false;
    if (mode == CompareNoCase)
        return UpperCopy().Find(pattern.UpperCopy(), pos, CompareExact, from, to, forward);
    if (mode == CompareNoAccent)
        return BaseLetterCopy(*this).Find(BaseLetterCopy(pattern), pos, CompareExact, from, to,
                                          forward);
    if (mode != CompareExact) {
        pos = len;
        return false;
    }
    // to is the last position included; a negative value or one past the end means the last
    // character. With from 2, to 6 and a pattern of 3, span is 5 and the offsets tried are 0 to 2,
    // or 2 down to 0 when searching backward. Signed long keeps a to before from negative instead
    // of wrapping.
    long last = (to < 0 || to >= len) ? long(len) - 1 : to;
    long span = last - long(from) + 1;
    if (long(plen) > span)
        return false;
    const char* text = Data() + from;
    const char* pat = pattern.Data();
    const long maxOffset = span - plen;
    for (long k = 0; k <= maxOffset; ++k) {
        long offset = forward ? k : maxOffset - k;
        if (std::memcmp(text + offset, pat, plen) == 0) {
            pos = static_cast<uint16_t>(offset);
            return true;
        }
    }
    pos = len;
    return false;
}

bool CStringDyn::FindChar(char c, uint16_t& pos, int mode, uint16_t from) const {
    const uint16_t len = Length();
    if (len == 0 || len < from)
        return false;
    // The sought character is folded with the same table as the text, or it could miss its own
    // match. As in Find, pos is relative to from.
    if (mode == CompareNoCase)
        return UpperCopy().FindChar(static_cast<char>(UpperCaseMap[U(c)]), pos, CompareExact, from);
    if (mode == CompareNoAccent)
        return BaseLetterCopy(*this).FindChar(static_cast<char>(CharInfoTable[U(c)].base), pos,
                                              CompareExact, from);
    if (mode != CompareExact) {
        pos = len;
        return false;
    }
    const char* text = Data();
    for (uint16_t i = from; i < len; ++i) {
        if (text[i] == c) {
            pos = static_cast<uint16_t>(i - from);
            return true;
        }
    }
    pos = len;
    return false;
}

bool CStringDyn::Contains(const CStringDyn& pattern, int mode, uint16_t from) const {
    uint16_t pos = 0;
    return Find(pattern, pos, mode, from, -1, true);
}

bool CStringDyn::ContainsChar(char c, int mode, uint16_t from) const {
    uint16_t pos = 0;
    return FindChar(c, pos, mode, from);
}

// The forward search reports the leftmost match, so testing it for 0 is enough. An empty pattern
// gives false, because Find rejects it.
bool CStringDyn::StartsWith(const CStringDyn& pattern, int mode) const {
    uint16_t pos = 0;
    return Find(pattern, pos, mode, 0, -1, true) && pos == 0;
}

bool CStringDyn::EndsWith(const CStringDyn& pattern, int mode) const {
    // This test keeps the subtraction below from wrapping. Starting at the difference leaves one
    // possible offset: for ".txt" in "file.txt" from is 4 and the span is exactly the pattern's
    // length.
    if (pattern.Length() > Length())
        return false;
    uint16_t pos = 0;
    return Find(pattern, pos, mode, static_cast<uint16_t>(Length() - pattern.Length()), -1, true);
}

bool CStringDyn::ReplaceAll(const CStringDyn& pattern, const CStringDyn& replacement, int mode,
                            uint16_t from) {
    bool replaced = false;
    uint16_t start = from;
    uint16_t offset = 0;
    const CStringDyn pat(pattern);       // the arguments may share this string's block
    const CStringDyn repl(replacement);
    // Each search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again and the loop ends. With X becoming YY, "aXbX" turns into "aYYbX", start
    // becomes 3, the next offset 1 means position 4, and the result is "aYYbYY".
    while (start <= Length() && Find(pat, offset, mode, start, -1, true)) {
        uint16_t at = static_cast<uint16_t>(start + offset);
        Delete(at, pat.Length());
        Insert(at, repl);
        replaced = true;
        start = static_cast<uint16_t>(at + repl.Length());
    }
    return replaced;
}

// --- pieces ------------------------------------------------------------------------------

CStringDyn CStringDyn::Mid(uint16_t pos, uint16_t count) const {
    const uint16_t len = Length();
    if (pos >= len || count == 0)
        return CStringDyn();
    // The count is clamped to what follows pos, so Mid(3, 10) of "hello" gives "lo".
    count = static_cast<uint16_t>(std::min<unsigned>(count, len - pos));
    return FromBytes(Data() + pos, count);
}

void CStringDyn::KeepMid(uint16_t pos, uint16_t count) {
    const uint16_t len = Length();
    pos = std::min(pos, len);
    count = static_cast<uint16_t>(std::min<unsigned>(count, len - pos));
    if (count == 0) {
        ReleaseOwnBlock();
        return;
    }
    if (pos == 0 && count == len)
        return;
    // Reserve must come before Buffer, since it may replace the block. The kept range can overlap
    // its new place, hence memmove.
    Reserve(len);
    char* d = Buffer();
    std::memmove(d, d + pos, count);
    d[count] = '\0';
    SetBlockLength(static_cast<uint16_t>(count + 1));
}

// --- case, accents, code tables ------------------------------------------------------------

void CStringDyn::MapChars(const unsigned char* map) {
    // Characters map one to one, so the length stays; a map must therefore not turn a character of
    // the text into NUL.
    const uint16_t len = Length();
    if (len == 0)
        return;
    Reserve(len);
    auto* d = reinterpret_cast<unsigned char*>(Buffer());
    for (uint16_t i = 0; i < len; ++i)
        d[i] = map[d[i]];
}

void CStringDyn::ToUpper() { MapChars(UpperCaseMap.data()); }
void CStringDyn::ToLower() { MapChars(LowerCaseMap.data()); }

void CStringDyn::StripAccents() {
    static const TByteMap baseLetters = [] {
        TByteMap m{};
        for (int c = 0; c < 256; ++c)
            m[c] = CharInfoTable[c].base;
        return m;
    }();
    MapChars(baseLetters.data());
}

void CStringDyn::CapitalizeFirst() {
    if (Length() == 0)
        return;
    Reserve(Length());
    Buffer()[0] = static_cast<char>(UpperCaseMap[U(Data()[0])]);
}

CStringDyn CStringDyn::UpperCopy() const {
    CStringDyn s(*this);
    s.ToUpper();
    return s;
}

CStringDyn CStringDyn::LowerCopy() const {
    CStringDyn s(*this);
    s.ToLower();
    return s;
}

// Without a map for this pair of tables the text stays unchanged.
void CStringDyn::ConvertCodeTable(int from, int to) {
    if (const TByteMap* map = CodeTableMap(from, to))
        MapChars(map->data());
}

CStringDyn CStringDyn::ConvertedCopy(int from, int to) const {
    CStringDyn s(*this);
    s.ConvertCodeTable(from, to);
    return s;
}

// --- trimming and padding ----------------------------------------------------------------------

void CStringDyn::TrimLeft(char c) {
    const uint16_t len = Length();
    uint16_t n = 0;
    const char* d = Data();
    while (n < len && d[n] == c)
        ++n;
    if (n)
        Delete(0, n);
}

void CStringDyn::TrimRight(char c) {
    uint16_t len = Length();
    const char* d = Data();
    uint16_t keep = len;
    while (keep > 0 && d[keep - 1] == c)
        --keep;
    if (keep != len)
        DropRight(static_cast<uint16_t>(len - keep));
}

// Mode 1 fills on the left, others on the right; "42" with width 5 gets three fill characters.
// Text that is already wide enough is not cut.
void CStringDyn::Pad(uint16_t width, char fill, int mode) {
    const uint16_t len = Length();
    if (width == 0 || len >= width || fill == '\0')
        return;
    CStringDyn padding(fill, static_cast<uint16_t>(width - len));
    if (mode == 1)
        Insert(0, padding);
    else
        Append(padding);
}

// --- numbers ----------------------------------------------------------------------------------

int32_t ParseInt(const char* text) {
    if (!text)
        return 0;
    // A sign counts only as the very first byte, so " -5" gives 0. Later, codes 1 to 32 and those
    // from 128 up are skipped even between digits: "1 234" gives 1234, while "12a3" stops at 12.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int32_t sign = 1;
    if (*p == '-') {
        sign = -1;
        ++p;
    } else if (*p == '+') {
        ++p;
    }
    // Unsigned arithmetic wraps instead of overflowing. "4294967295" comes back as -1, which
    // ToULong casts back to 4294967295.
    uint32_t value = 0;
    for (; *p; ++p) {
        unsigned char c = *p;
        if (c >= '0' && c <= '9')
            value = value * 10u + (c - '0');
        else if ((c >= 1 && c <= 32) || c >= 128)
            continue;
        else
            break;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(sign) * value);
}

unsigned char CStringDyn::ToChar() const {
    if (Length() == 0)
        return 0;
    // The low eight bits are kept: "300" gives 44.
    return static_cast<unsigned char>(ParseInt(Data()) & 0xFF);
}

namespace {
// True means a non-zero result after narrowing. The text "0", a text without a number and "65536"
// read into 16 bits all give false with result 0, as does a non-zero format.
template <typename T> bool ParseInto(const CStringDyn& s, T& result, int format) {
    result = 0;
    if (format != 0 || s.Length() == 0)
        return false;
    result = static_cast<T>(ParseInt(s.Data()));
    return result != 0;
}
} // namespace

bool CStringDyn::ToShort(int16_t& result, int format) const {
    return ParseInto(*this, result, format);
}
bool CStringDyn::ToUShort(uint16_t& result, int format) const {
    return ParseInto(*this, result, format);
}
bool CStringDyn::ToLong(int32_t& result, int format) const {
    return ParseInto(*this, result, format);
}
bool CStringDyn::ToULong(uint32_t& result, int format) const {
    return ParseInto(*this, result, format);
}

// --- paths ------------------------------------------------------------------------------------

void CStringDyn::AddBackslash() {
    // An empty path stays empty, since a lone separator would turn it into the root folder. A path
    // with both separators, or with none, gets a backslash.
    const uint16_t len = Length();
    if (len == 0 || IsPathSeparator(Data()[len - 1]))
        return;
    // A path written with "/" only goes on with "/".
    uint16_t pos = 0;
    bool slashOnly = FindChar('/', pos) && !FindChar('\\', pos);
    AppendChar(slashOnly ? '/' : '\\');
}

CStringDyn CStringDyn::FullPath() const {
    std::error_code ec;
    // The folder's name on disk, in the program's form like every file name.
    std::string cwd = std::filesystem::current_path(ec).string();
    // This comes before the tests for absolute names, so even those give an empty result when the
    // current folder cannot be read.
    if (ec || cwd.empty())
        return CStringDyn();
    cwd = os::ProgramFileName(cwd);
    if (cwd.back() != '/')
        cwd += '/';
    const uint16_t len = Length();
    const char* d = Data();
    if (len > 0 && IsPathSeparator(d[0]))
        return *this; // absolute already
    // A letter and colon without a separator lose that prefix, and the rest goes under the current
    // folder: in "/home/u", "C:docs/a" becomes "/home/u/docs/a". With a separator the name returns
    // unchanged. Parts such as ".." are not resolved.
    const bool letter = len >= 2 && std::isalpha(U(d[0])) && d[1] == ':';
    if (letter && len >= 3 && IsPathSeparator(d[2]))
        return *this;
    CStringDyn result(cwd.c_str());
    result.Append(letter ? Mid(2) : *this);
    return result;
}

// A colon also separates, so "C:a.txt" gives "a.txt"; a trailing separator gives an empty name.
CStringDyn CStringDyn::FileName() const {
    const uint16_t len = Length();
    const char* d = Data();
    for (uint16_t i = len; i > 0; --i)
        if (IsComponentSeparator(d[i - 1]))
            return Mid(i);
    return *this;
}

// The separator itself is dropped: "a/b/c" gives "a/b", while "/a" gives an empty string, just as
// a bare name does.
CStringDyn CStringDyn::DirName() const {
    const uint16_t len = Length();
    const char* d = Data();
    for (uint16_t i = len; i > 0; --i)
        if (IsComponentSeparator(d[i - 1]))
            return Mid(0, static_cast<uint16_t>(i - 1));
    return CStringDyn();
}

// Scanning backward takes the last dot, and stopping at a separator ignores dots in folder names:
// "x.tar.gz" gives "gz", "a.b/c" gives nothing.
CStringDyn CStringDyn::Extension() const {
    const uint16_t len = Length();
    const char* d = Data();
    for (uint16_t i = len; i > 0; --i) {
        if (IsPathSeparator(d[i - 1]))
            break;
        if (d[i - 1] == '.')
            return Mid(i);
    }
    return CStringDyn();
}

// The extension is passed without its dot, since Mid(0, i) keeps the existing one: "a.txt" with
// "bak" gives "a.bak". An empty name stays empty.
CStringDyn CStringDyn::WithExtension(const CStringDyn& extension) const {
    const uint16_t len = Length();
    if (len == 0)
        return *this;
    const char* d = Data();
    for (uint16_t i = len; i > 0; --i) {
        if (IsComponentSeparator(d[i - 1]))
            break;
        if (d[i - 1] == '.')
            return Mid(0, i) + extension;
    }
    return *this + '.' + extension;
}

// --- length-tagged fields --------------------------------------------------------------------

void CStringDyn::AppendField(const CStringDyn& text) {
    // "abc" becomes "~3#abc". The length lets the text itself contain "~" or "#", and building the
    // field apart allows a string to be appended to itself.
    CStringDyn field("~");
    field.Append(CStringDyn(static_cast<uint32_t>(text.Length())));
    field.AppendChar('#');
    field.Append(text);
    Append(field);
}

namespace {
// Length of the "~digits#" header and the length it gives, or 0 when the
// string does not start with a field.
uint16_t FieldHeader(const CStringDyn& s, uint32_t& n) {
    const uint16_t len = s.Length();
    const char* d = s.Data();
    if (len < 3 || d[0] != '~')
        return 0;
    uint16_t i = 1;
    n = 0;
    while (i < len && d[i] >= '0' && d[i] <= '9') {
        // Clamping in every round keeps the next product within 32 bits, however many digits
        // follow.
        n = std::min<uint32_t>(n * 10 + (d[i] - '0'), 0xFFFF);
        ++i;
    }
    if (i == 1 || i >= len || d[i] != '#')
        return 0;
    return static_cast<uint16_t>(i + 1);
}
} // namespace

bool CStringDyn::HasField() const {
    uint32_t n = 0;
    return FieldHeader(*this, n) != 0;
}

// Fields come off the front in the order they were appended: "~3#abc~1#x" has a header of 3 and a
// text of 3, so "abc" is returned and "~1#x" remains. A length beyond the end takes what is there.
// Without a field the string is untouched; HasField tells that case from an empty field.
CStringDyn CStringDyn::TakeField() {
    uint32_t n = 0;
    const uint16_t header = FieldHeader(*this, n);
    if (header == 0)
        return CStringDyn();
    const uint16_t take = static_cast<uint16_t>(std::min<uint32_t>(n, Length() - header));
    CStringDyn text = Mid(header, take);
    Delete(0, static_cast<uint16_t>(header + take));
    if (Length() == 0)
        ReleaseOwnBlock();
    return text;
}

const CStringDyn& EmptyStringDyn() {
    static thread_local const CStringDyn empty; // each thread its own: counted text
    return empty;
}

void PrintTo(const CStringDyn& s, std::ostream* os) {
    *os << '"';
    for (uint16_t i = 0; i < s.Length(); ++i) {
        // Bytes outside printable ASCII appear as two hex digits, so a line feed prints as \x0A.
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 32 && c < 127) {
            *os << static_cast<char>(c);
        } else {
            const char* hex = "0123456789ABCDEF";
            *os << "\\x" << hex[c >> 4] << hex[c & 15];
        }
    }
    *os << '"';
}

namespace {
void ReturnFromBlockFail(int) {}
} // namespace

// While the guard lives, a block failure returns from the handler and reaches the throw, so
// callers can catch it. The destructor restores the saved handler, so nested guards must end in
// reverse order.
CBlockFailGuard::CBlockFailGuard() : m_saved(BlockFailHandler) {
    BlockFailHandler = &ReturnFromBlockFail;
}

CBlockFailGuard::~CBlockFailGuard() { BlockFailHandler = m_saved; }
