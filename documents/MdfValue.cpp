/*
 * Holds the typed values of a tag and turns them into text and back. CMdfValueRef is the shared
 * handle: it makes a value from a type number or a string, or reads one with Parse, which picks
 * the type by a prefix letter. GetTagText writes the same prefixes and takes the characters after
 * them from the value classes. Parse moves the caller's position along, so that the values of a
 * tag are read one after another until a read fails; the status then tells a lack of memory from a
 * text without a further value.
 */
#include "documents/MdfValue.h"

#include "core/AllocFault.h"
#include "documents/MdfText.h"

#include <new>

// Value types without a binary form answer with no buffer and length 0.
std::unique_ptr<unsigned char[]> CMdfValue::GetBytes(std::uint16_t& length) const {
    length = 0;
    return nullptr;
}

namespace {

// The number a text begins with (an optional sign, then digits, as
// ParseInt reads it); false when no digit comes first.
bool ReadNumber(const CStringDyn& text, std::int32_t& n) {
    const char* p = MdfChars(text);
    const std::size_t length = text.Length();
    // A sign counts only when a digit follows: "-12" is checked at its second character, while "-"
    // alone is refused and n keeps the caller's value.
    const std::size_t first = length > 0 && (p[0] == '-' || p[0] == '+') ? 1 : 0;
    if (first >= length || p[first] < '0' || p[first] > '9') return false;
    n = ParseInt(text.c_str());
    return true;
}

} // namespace

bool CMdfUIntValue::SetText(const CStringDyn& text) {
    std::int32_t n = 0;
    if (!ReadNumber(text, n)) return false;
    SetInt(n);
    return true;
}

CStringDyn CMdfUIntValue::GetText() const {
    // The width is fixed because Parse reads exactly four digits after the 'n'. They are filled
    // from the right, so 12 gives "0012".
    char digits[5] = {'0', '0', '0', '0', 0};
    unsigned v = m_value;
    for (int i = 3; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return CStringDyn(digits);
}

bool CMdfIntValue::SetText(const CStringDyn& text) {
    std::int32_t n = 0;
    if (!ReadNumber(text, n)) return false;
    m_value = n;
    return true;
}

CStringDyn CMdfIntValue::GetText() const {
    // The sign is written for positive numbers too, since Parse requires one, and eight digits
    // follow: -5 gives "-00000005".
    char digits[10] = {'+', '0', '0', '0', '0', '0', '0', '0', '0', 0};
    // The magnitude in 64 bits, so that the most negative number has one too.
    std::int64_t v = m_value;
    if (v < 0) {
        digits[0] = '-';
        v = -v;
    }
    for (int i = 8; i >= 1; --i) {
        digits[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return CStringDyn(digits);
}

void CMdfStringValue::SetInt(std::int32_t n) {
    // The number is taken as a character code, so 65 gives the text "A". GetInt is not the reverse
    // of this: it reads the text as a number.
    char text[2] = {static_cast<char>(n), 0};
    m_text = CStringDyn(text);
}

std::int32_t CMdfStringValue::GetInt() const {
    std::int32_t n = 0;
    m_text.ToLong(n);
    return n;
}

namespace {

// Sum of the character codes, each taken as a signed 8-bit number.
std::int32_t SignedSum(const CStringDyn& text) {
    const char* p = MdfChars(text);
    std::int32_t sum = 0;
    // The signed cast gives the same sum whether plain char is signed or not: byte 0xE9 counts as
    // -23.
    for (std::size_t i = 0, n = text.Length(); i < n; ++i)
        sum += static_cast<signed char>(p[i]);
    return sum;
}

// Bytes of the escapes of a binary value: a backslash and three digits.
int EscapeByte(const char* p) {
    struct Escape {
        const char* digits;
        unsigned char byte;
    };
    // The digits are the decimal code of the byte. '>' needs an escape because Parse ends a binary
    // value at the first one.
    static const Escape kEscapes[] = {{"000", 0},   {"092", '\\'}, {"060", '<'},
                                      {"062", '>'}, {"010", 10},   {"013", 13}};
    for (const Escape& e : kEscapes)
        if (p[0] == e.digits[0] && p[1] == e.digits[1] && p[2] == e.digits[2]) return e.byte;
    // Other digits stand for the backslash itself; GetBytes skips the three characters all the
    // same.
    return '\\';
}

} // namespace

std::int32_t CMdfStringValue::Hash() const {
    // The start number differs from that of the escaped string, so equal texts hash differently by
    // type: "AB" gives 82 + 131 = 213 here and 140 + 131 = 271 there.
    return 82 + SignedSum(m_text);
}

std::int32_t CMdfEscStringValue::Hash() const {
    return 140 + SignedSum(m_text);
}

// The first eight characters are skipped; a backslash and the three characters
// after it make one byte. A text shorter than those eight characters, or one
// whose last escape is cut short, is refused (no buffer, length 0) rather than
// giving a negative length or a read past its end.
std::unique_ptr<unsigned char[]> CMdfEscStringValue::GetBytes(std::uint16_t& length) const {
    length = 0;
    const char* p = MdfChars(m_text);
    const std::size_t n = m_text.Length();
    if (n < 8) return nullptr;
    // The first pass counts the bytes and checks each escape, so the second can write without
    // checks of its own. If "A\060B" follows the eight skipped characters, the count is 3 and the
    // bytes are 'A', '<', 'B'.
    std::size_t count = 0;
    for (std::size_t i = 8; i < n; ++i, ++count) {
        if (p[i] != '\\') continue;
        if (n - i - 1 < 3) return nullptr;
        i += 3;
    }
    // At least one byte is allocated, so a value with no bytes still gets a buffer, and a null
    // answer means refused or out of memory.
    std::unique_ptr<unsigned char[]> bytes(new (qzfault::kMayFail) unsigned char[count ? count : 1]);
    if (!bytes) return nullptr;
    std::size_t out = 0;
    for (std::size_t i = 8; i < n; ++i) {
        if (p[i] == '\\') {
            bytes[out++] = static_cast<unsigned char>(EscapeByte(p + i + 1));
            i += 3;
        } else {
            bytes[out++] = static_cast<unsigned char>(p[i]);
        }
    }
    length = static_cast<std::uint16_t>(count);
    return bytes;
}

bool CMdfBoolValue::SetText(const CStringDyn& text) {
    // Only a leading '0' switches the flag off; an empty text switches it on.
    m_flag = (text.Length() > 0 && MdfChars(text)[0] == '0') ? 0 : 1;
    return true;
}

CStringDyn CMdfBoolValue::GetText() const {
    return CStringDyn(m_flag ? "1" : "0");
}

// ---------------------------------------------------------------------------

CMdfValueRef::CMdfValueRef(std::uint16_t type, std::int32_t n) {
    CMdfValue* value = nullptr;
    switch (type) {
    case kMdfUInt:
        value = new (qzfault::kMayFail) CMdfUIntValue(n);
        break;
    case kMdfInt:
        value = new (qzfault::kMayFail) CMdfIntValue(n);
        break;
    case kMdfBool:
        value = new (qzfault::kMayFail) CMdfBoolValue(n);
        break;
    // The string types are not made from a number; for them and for unknown types the handle stays
    // empty.
    default:
        break;
    }
    Adopt(value);
}

CMdfValueRef::CMdfValueRef(const CStringDyn& text) {
    Adopt(new (qzfault::kMayFail) CMdfStringValue(text));
}

CMdfValueRef::CMdfValueRef(const CMdfValueRef& other) : m_status(other.m_status) {
    MdfShareBody(m_value, other.m_value);
}

CMdfValueRef& CMdfValueRef::operator=(const CMdfValueRef& other) {
    m_status = other.m_status;
    MdfShareBody(m_value, other.m_value);
    return *this;
}

CMdfValueRef::~CMdfValueRef() {
    Release();
}

void CMdfValueRef::Adopt(CMdfValue* value) {
    // The old pointer is overwritten without being released, so the handle must be empty here: the
    // constructors start that way and Parse calls Release first.
    m_value = value;
    if (m_value) m_value->m_refs = 1;
}

void CMdfValueRef::Release() {
    MdfReleaseBody(m_value);
}

std::unique_ptr<unsigned char[]> CMdfValueRef::GetBytes(std::uint16_t& length) const {
    if (!m_value) return nullptr;
    return m_value->GetBytes(length);
}

bool CMdfValueRef::Equals(const CMdfValueRef& other) const {
    if (!m_value || !other.m_value) return !m_value && !other.m_value;
    const std::uint16_t type = m_value->GetType();
    // Values of different types are never equal, even with the same number, such as an unsigned 5
    // and a signed 5.
    if (type != other.m_value->GetType()) return false;
    switch (type) {
    case kMdfString:
    case kMdfEscString:
        return m_value->GetText().Compare(other.m_value->GetText(), 0) == 3;
    case kMdfUInt:
    case kMdfInt:
    case kMdfBool:
        return m_value->GetInt() == other.m_value->GetInt();
    default:
        return false;
    }
}

CStringDyn CMdfValueRef::GetTagText() const {
    // An empty slot writes nothing, so unused slots leave no trace in a tag's text.
    if (!m_value) return CStringDyn();
    CStringDyn text;
    switch (m_value->GetType()) {
    case kMdfUInt:
        text = CStringDyn("n");
        break;
    case kMdfInt:
        text = CStringDyn("v");
        break;
    case kMdfString:
        text = CStringDyn("s\"");
        break;
    case kMdfEscString:
        // This form has no end mark of its own and runs up to the tag's '>', so nothing after it
        // in the same tag would be read as a separate value.
        text = CStringDyn("b");
        break;
    case kMdfBool:
        text = CStringDyn("l");
        break;
    default:
        return CStringDyn();
    }
    text.Append(m_value->GetText());
    if (m_value->GetType() == kMdfString) text.AppendChar('"');
    return text;
}

bool CMdfValueRef::Parse(const CStringDyn& text, std::uint16_t& pos) {
    return Parse(MdfChars(text), text.Length(), pos);
}

bool CMdfValueRef::Parse(const char* text, std::size_t length, std::uint16_t& pos) {
    Release();
    m_status = 0;
    std::size_t i = pos;
    auto done = [&](CMdfValue* value, bool built) {
        // Each way out passes through here, so the caller's position is moved on failure as well.
        pos = static_cast<std::uint16_t>(i);
        if (!built) return false;
        // A null value with built set can only mean that the allocation failed.
        if (!value) {
            m_status = MDF_MEMORYALLOCERROR;
            return false;
        }
        Adopt(value);
        return true;
    };
    // A character that does not fit the form has been examined and stays consumed.
    auto fail = [&]() {
        if (i < length) ++i;
        return done(nullptr, false);
    };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (i >= length) return done(nullptr, false);
    // The prefix is consumed even when it is unknown. For the '>' that closes a tag this leaves
    // the position just behind it, where CMdfTag::Parse looks for it.
    const char prefix = text[i++];
    switch (prefix) {
    case 'n': {
        std::int32_t n = 0;
        // Exactly four digits belong to the value; in "n00125" the 5 would be taken as the prefix
        // of the next one.
        for (int k = 0; k < 4; ++k) {
            if (i >= length || !isDigit(text[i])) return fail();
            n = n * 10 + (text[i++] - '0');
        }
        return done(new (qzfault::kMayFail) CMdfUIntValue(n), true);
    }
    case 'v': {
        if (i >= length || (text[i] != '+' && text[i] != '-')) return fail();
        const bool negative = text[i++] == '-';
        std::int32_t n = 0;
        // Eight digits reach at most 99999999, so neither the sum nor its negative overflows 32
        // bits.
        for (int k = 0; k < 8; ++k) {
            if (i >= length || !isDigit(text[i])) return fail();
            n = n * 10 + (text[i++] - '0');
        }
        return done(new (qzfault::kMayFail) CMdfIntValue(negative ? -n : n), true);
    }
    case 's': {
        if (i >= length || text[i] != '"') return fail();
        const std::size_t start = ++i;
        while (i < length && text[i] != '"')
            ++i;
        // Without a closing quote the rest of the text is used up and no value results.
        if (i >= length) return done(nullptr, false);
        CStringDyn body = MdfString(text + start, i - start);
        ++i;
        return done(new (qzfault::kMayFail) CMdfStringValue(body), true);
    }
    case 'b': {
        const std::size_t start = i;
        // The '>' is left unread, so that the next read fails on it and ends the tag.
        while (i < length && text[i] != '>')
            ++i;
        return done(new (qzfault::kMayFail) CMdfEscStringValue(MdfString(text + start, i - start)),
                    true);
    }
    case 'l': {
        if (i >= length || (text[i] != '0' && text[i] != '1')) return fail();
        const bool on = text[i++] == '1';
        return done(new (qzfault::kMayFail) CMdfBoolValue(on ? 1 : 0), true);
    }
    default:
        return done(nullptr, false);
    }
}
