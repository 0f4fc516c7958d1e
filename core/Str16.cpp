/*
 * Implements 8-bit and 16-bit strings over one counted body that copies share. A string without a
 * body is empty, and a failed allocation leaves a string in that state too. Code that changes
 * characters therefore calls Reserve, which answers with a body no other string holds or with
 * none, and tests m_body before it writes. CStr16 builds comparison, search and removal on this,
 * and CStr8 is the narrow step on the way to CStringDyn.
 */
#include "core/Str16.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/AllocFault.h"
#include "core/StringDyn.h"

// The characters follow this header in the same allocation, so one free releases both. The count
// is a plain integer: strings that share a body must stay on one thread.
template <typename Ch> struct TLightBody {
    uint32_t refs;
    uint32_t length;
    uint32_t capacity;
    Ch* Chars() { return reinterpret_cast<Ch*>(this + 1); }
};

namespace {

constexpr uint32_t kGrowth = 32;

// The capacity leaves out the terminator, which gets its own place: 33 characters of char16_t take
// 12 + 34 * 2 = 80 bytes.
template <typename Ch> TLightBody<Ch>* NewBody(uint32_t capacity) {
    const std::size_t bytes = sizeof(TLightBody<Ch>) + (std::size_t(capacity) + 1) * sizeof(Ch);
    // A simulated failure takes the same null path as a failed malloc.
    if (qzfault::AllocationFails()) return nullptr;
    auto* body = static_cast<TLightBody<Ch>*>(std::malloc(bytes));
    if (!body)
        return nullptr;
    body->refs = 1;
    body->length = 0;
    body->capacity = capacity;
    body->Chars()[0] = 0;
    return body;
}

// Lets Chars return a terminated text even without a body, so callers need no null test.
template <typename Ch> const Ch* EmptyText() {
    static const Ch empty[1] = {0};
    return empty;
}

} // namespace

// --- the shared part ----------------------------------------------------------------

template <typename Ch>
CLightString<Ch>::CLightString(const CLightString& other) : m_body(other.m_body) {
    if (m_body)
        ++m_body->refs;
}

template <typename Ch> CLightString<Ch>& CLightString<Ch>::operator=(const CLightString& other) {
    if (m_body != other.m_body) {
        if (other.m_body)
            ++other.m_body->refs;
        Release();
        m_body = other.m_body;
    }
    return *this;
}

template <typename Ch>
CLightString<Ch>& CLightString<Ch>::operator=(CLightString&& other) noexcept {
    // Without this test a self-move would release its own text.
    if (this != &other) {
        Release();
        m_body = other.m_body;
        other.m_body = nullptr;
    }
    return *this;
}

template <typename Ch> void CLightString<Ch>::Release() {
    if (m_body && --m_body->refs == 0)
        std::free(m_body);
    m_body = nullptr;
}

template <typename Ch> void CLightString<Ch>::Reserve(uint32_t n) {
    if (m_body && m_body->refs == 1 && m_body->capacity >= n)
        return;
    // The limit keeps n + kGrowth within 31 bits; a larger request is handled like a failed
    // allocation.
    TLightBody<Ch>* fresh = n <= 0x7FFFFFFF - kGrowth ? NewBody<Ch>(n + kGrowth) : nullptr;
    if (!fresh) {
        // A failure drops the text held so far, so callers must look at m_body again.
        Release();
        return;
    }
    if (m_body) {
        std::memcpy(fresh->Chars(), m_body->Chars(), (std::size_t(m_body->length) + 1) * sizeof(Ch));
        fresh->length = m_body->length;
        Release();
    }
    m_body = fresh;
}

template <typename Ch> uint32_t CLightString<Ch>::Length() const {
    return m_body ? m_body->length : 0;
}

template <typename Ch> const Ch* CLightString<Ch>::Chars() const {
    return m_body ? m_body->Chars() : EmptyText<Ch>();
}

template <typename Ch> void CLightString<Ch>::Truncate(uint32_t n) {
    if (n == 0) {
        Release();
        return;
    }
    Reserve(n);
    if (!m_body)
        return;
    m_body->length = n;
    m_body->Chars()[n] = 0;
}

// The characters must not belong to this string, since Release may free them before they are
// copied. An empty text needs no body, and chars is not read then.
template <typename Ch> void CLightString<Ch>::Assign(const Ch* chars, uint32_t n) {
    Release();
    if (n == 0)
        return;
    Reserve(n);
    if (!m_body)
        return;
    std::memcpy(m_body->Chars(), chars, n * sizeof(Ch));
    m_body->length = n;
    m_body->Chars()[n] = 0;
}

template <typename Ch> void CLightString<Ch>::AppendChars(const Ch* chars, uint32_t n) {
    if (n == 0)
        return;
    const std::vector<Ch> copy(chars, chars + n); // the characters may be our own
    const uint32_t len = Length();
    // Appending three characters to "ab" asks for room for 6; a new body then has capacity 38, the
    // length becomes 5 and the terminator goes to index 5.
    Reserve(len + n + 1);
    if (!m_body)
        return;
    std::memcpy(m_body->Chars() + len, copy.data(), n * sizeof(Ch));
    m_body->length = len + n;
    m_body->Chars()[len + n] = 0;
}

// The member templates are defined only here, so other sources link against these two
// instantiations; another character type needs its own line.
template class CLightString<char16_t>;
template class CLightString<char>;

// --- CStr16 ---------------------------------------------------------------------

CStr16::CStr16(const char* text) {
    if (!text)
        return;
    std::vector<char16_t> wide;
    for (const char* p = text; *p; ++p)
        wide.push_back(static_cast<unsigned char>(*p));
    Assign(wide.data(), static_cast<uint32_t>(wide.size()));
}

CStr16::CStr16(const char16_t* text) {
    if (!text)
        return;
    uint32_t n = 0;
    while (text[n])
        ++n;
    Assign(text, n);
}

void CStr16::Append(const CStr16& other) { AppendChars(other.Data(), other.Length()); }

CStr16 operator+(const CStr16& a, const CStr16& b) {
    CStr16 r(a);
    r.Append(b);
    return r;
}

bool operator==(const CStr16& a, const CStr16& b) {
    if (a.Length() == 0 || b.Length() == 0)
        return a.Length() == b.Length();
    return CompareStr16(a.Data(), b.Data()) == 0;
}

// Orders by code unit, without regard to language: "Z" (0x5A) comes before "a" (0x61). A text that
// is the beginning of the other comes first, because its terminator is the smaller unit.
int CompareStr16(const char16_t* a, const char16_t* b) {
    for (;; ++a, ++b) {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        if (*a == 0)
            return 0;
    }
}

// An empty pattern is not found. In "abcabc", "bc" searched from 2 is found at 4. A failed search
// also leaves pos at 0, so only the return value tells it from a match at the start.
bool CStr16::Find(const CStr16& pattern, uint32_t& pos, uint32_t start) const {
    pos = 0;
    const uint32_t len = Length();
    const uint32_t plen = pattern.Length();
    if (len == 0 || plen == 0 || start >= len || plen > len)
        return false;
    const char16_t* text = Data();
    const char16_t* pat = pattern.Data();
    for (uint32_t i = start; i + plen <= len; ++i) {
        if (std::memcmp(text + i, pat, plen * sizeof(char16_t)) == 0) {
            pos = i;
            return true;
        }
    }
    return false;
}

void CStr16::Chop(uint32_t n) {
    const uint32_t len = Length();
    if (len != 0)
        Truncate(n >= len ? 0 : len - n);
}

void CStr16::Remove(uint32_t start, uint32_t count) {
    const uint32_t len = Length();
    if (len == 0 || start >= len)
        return;
    // Comparing with len - start avoids the sum start + count, which could wrap around for a huge
    // count.
    if (count >= len - start) {
        Chop(len - start);
        return;
    }
    // Gives this string a body of its own before the characters move, so that other holders keep
    // their text.
    Reserve(len);
    if (!m_body)
        return;
    char16_t* c = m_body->Chars();
    // Removing 2 characters at 1 from "abcdef" moves "def" to index 1, and the cut to length 4
    // leaves "adef".
    std::memmove(c + start, c + start + count, (len - start - count) * sizeof(char16_t));
    Truncate(len - count);
}

// --- CStr8 ------------------------------------------------------------------------

CStr8::CStr8(const CStr16& wide) {
    std::vector<char> narrow;
    const char16_t* w = wide.Data();
    for (uint32_t i = 0; i < wide.Length(); ++i)
        narrow.push_back(w[i] <= 255 ? static_cast<char>(w[i]) : '.');
    Assign(narrow.data(), static_cast<uint32_t>(narrow.size()));
}

CStr8::CStr8(const char* text) {
    if (text)
        Assign(text, static_cast<uint32_t>(std::strlen(text)));
}

void CStr8::Append(const CStr8& other) {
    AppendChars(other.Text(), static_cast<uint32_t>(std::strlen(other.Text())));
}

// --- conversions ------------------------------------------------------------------

CStringDyn StrDynFromStr16(const CStr16& text) {
    CStr8 narrow(text);
    return CStringDyn::FromBytes(narrow.Text(), narrow.Length());
}

// Reads up to the first zero byte and widens each byte to the code unit of the same value.
CStr16 Str16FromStrDyn(const CStringDyn& text) { return CStr16(text.Data()); }
