#include "core/Str16.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/StringDyn.h"

// One body layout for both widths: the header, then capacity characters and
// the terminator.
template <typename Ch> struct TLightBody {
    uint32_t refs;
    uint32_t length;
    uint32_t capacity;
    Ch* Chars() { return reinterpret_cast<Ch*>(this + 1); }
};

namespace {

template <typename Ch> using TBody = TLightBody<Ch>;
constexpr uint32_t kGrowth = 32;

template <typename Ch> TBody<Ch>* NewBody(uint32_t capacity) {
    const std::size_t bytes = sizeof(TBody<Ch>) + (std::size_t(capacity) + 1) * sizeof(Ch);
    auto* body = static_cast<TBody<Ch>*>(std::malloc(bytes));
    if (!body)
        return nullptr;
    body->refs = 1;
    body->length = 0;
    body->capacity = capacity;
    body->Chars()[0] = 0;
    return body;
}

template <typename Ch> void ReleaseBody(TBody<Ch>*& body) {
    if (body && --body->refs == 0)
        std::free(body);
    body = nullptr;
}

template <typename Ch> void ShareBody(TBody<Ch>*& own, TBody<Ch>* other) {
    if (own == other)
        return;
    if (other)
        ++other->refs;
    ReleaseBody(own);
    own = other;
}

template <typename Ch> void ReserveBody(TBody<Ch>*& body, uint32_t n) {
    if (body && body->refs == 1 && body->capacity >= n)
        return;
    TBody<Ch>* fresh = n <= 0x7FFFFFFF - kGrowth ? NewBody<Ch>(n + kGrowth) : nullptr;
    if (!fresh) {
        ReleaseBody(body);
        return;
    }
    if (body) {
        std::memcpy(fresh->Chars(), body->Chars(), (std::size_t(body->length) + 1) * sizeof(Ch));
        fresh->length = body->length;
        ReleaseBody(body);
    }
    body = fresh;
}

template <typename Ch> void SetLength(TBody<Ch>*& body, uint32_t n) {
    if (n == 0) {
        ReleaseBody(body);
        return;
    }
    body->length = n;
    body->Chars()[n] = 0;
}

const char16_t kEmpty16[1] = {0};

} // namespace


// --- CStr16 ---------------------------------------------------------------------


CStr16::CStr16(const CStr16& other) : m_body(other.m_body) {
    if (m_body)
        ++m_body->refs;
}

CStr16::CStr16(const char* text) {
    if (!text)
        return;
    const uint32_t n = static_cast<uint32_t>(std::strlen(text));
    if (n == 0)
        return;
    Reserve(n);
    if (!m_body)
        return;
    for (uint32_t i = 0; i < n; ++i)
        m_body->Chars()[i] = static_cast<unsigned char>(text[i]);
    SetLength(m_body, n);
}

CStr16::CStr16(const char16_t* text) {
    if (!text)
        return;
    uint32_t n = 0;
    while (text[n])
        ++n;
    if (n == 0)
        return;
    Reserve(n);
    if (!m_body)
        return;
    std::memcpy(m_body->Chars(), text, n * sizeof(char16_t));
    SetLength(m_body, n);
}

CStr16& CStr16::operator=(const CStr16& other) {
    ShareBody(m_body, other.m_body);
    return *this;
}

CStr16& CStr16::operator=(CStr16&& other) noexcept {
    if (this != &other) {
        Release();
        m_body = other.m_body;
        other.m_body = nullptr;
    }
    return *this;
}

void CStr16::Reserve(uint32_t n) { ReserveBody(m_body, n); }
void CStr16::Release() { ReleaseBody(m_body); }

const char16_t* CStr16::Data() const { return m_body ? m_body->Chars() : kEmpty16; }
uint32_t CStr16::Length() const { return m_body ? m_body->length : 0; }

void CStr16::Append(const CStr16& other) {
    const CStr16 keep(other); // the other may be this string
    const uint32_t add = keep.Length();
    if (add == 0)
        return;
    const uint32_t len = Length();
    Reserve(len + add + 1);
    if (!m_body)
        return;
    std::memcpy(m_body->Chars() + len, keep.Data(), add * sizeof(char16_t));
    SetLength(m_body, len + add);
}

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

int CompareStr16(const char16_t* a, const char16_t* b) {
    for (;; ++a, ++b) {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        if (*a == 0)
            return 0;
    }
}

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
    if (len == 0)
        return;
    if (n >= len) {
        Release();
        return;
    }
    Reserve(len);
    if (m_body)
        SetLength(m_body, len - n);
}

void CStr16::Remove(uint32_t start, uint32_t count) {
    const uint32_t len = Length();
    if (len == 0 || start >= len)
        return;
    if (count >= len - start) {
        Chop(len - start);
        return;
    }
    Reserve(len);
    if (!m_body)
        return;
    char16_t* c = m_body->Chars();
    std::memmove(c + start, c + start + count, (len - start - count) * sizeof(char16_t));
    SetLength(m_body, len - count);
}

// --- CStr8 ------------------------------------------------------------------------

CStr8::CStr8(const CStr8& other) : m_body(other.m_body) {
    if (m_body)
        ++m_body->refs;
}

CStr8::CStr8(const CStr16& wide) {
    const uint32_t n = wide.Length();
    if (n == 0)
        return;
    Reserve(n);
    if (!m_body)
        return;
    const char16_t* w = wide.Data();
    for (uint32_t i = 0; i < n; ++i)
        m_body->Chars()[i] = w[i] <= 255 ? static_cast<char>(w[i]) : '.';
    SetLength(m_body, n);
}

CStr8::CStr8(const char* text) {
    if (!text || !*text)
        return;
    const uint32_t n = static_cast<uint32_t>(std::strlen(text));
    Reserve(n);
    if (!m_body)
        return;
    std::memcpy(m_body->Chars(), text, n);
    SetLength(m_body, n);
}

CStr8& CStr8::operator=(const CStr8& other) {
    ShareBody(m_body, other.m_body);
    return *this;
}

CStr8& CStr8::operator=(CStr8&& other) noexcept {
    if (this != &other) {
        Release();
        m_body = other.m_body;
        other.m_body = nullptr;
    }
    return *this;
}

void CStr8::Reserve(uint32_t n) { ReserveBody(m_body, n); }
void CStr8::Release() { ReleaseBody(m_body); }
const char* CStr8::Text() const { return m_body ? m_body->Chars() : ""; }
uint32_t CStr8::Length() const { return m_body ? m_body->length : 0; }

void CStr8::Append(const CStr8& other) {
    const CStr8 keep(other);
    const uint32_t add = static_cast<uint32_t>(std::strlen(keep.Text()));
    if (add == 0)
        return;
    const uint32_t len = Length();
    Reserve(len + add + 1);
    if (!m_body)
        return;
    std::memcpy(m_body->Chars() + len, keep.Text(), add);
    SetLength(m_body, len + add);
}

// --- conversions ------------------------------------------------------------------

CStringDyn StrDynFromStr16(const CStr16& text) {
    CStr8 narrow(text);
    return CStringDyn::FromBytes(narrow.Text(), narrow.Length());
}

CStr16 Str16FromStrDyn(const CStringDyn& text) { return CStr16(text.Data()); }
