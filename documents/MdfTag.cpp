/*
 * Builds, changes, compares, writes and reads a single format tag whose contents sit in a body
 * that several handles may share. SetOn and Parse go through MakeUnique before they write, so a
 * change does not show in another handle. GetText and Parse are the two directions of the text
 * form and leave the form of each value to CMdfValueRef. A handle without a body is the empty tag,
 * which the getters answer with fixed defaults.
 */
#include "documents/MdfTag.h"

#include "core/AllocFault.h"
#include "core/OutputMessage.h"
#include "documents/MdfText.h"

#include <algorithm>
#include <new>

CMdfTag::CMdfTag(const char* name, const CMdfValueRef& v0, const CMdfValueRef& v1,
                 const CMdfValueRef& v2, const CMdfValueRef& v3, const CMdfValueRef& v4) {
    m_body = new (qzfault::kMayFail) CMdfTagBody;
    if (!m_body) {
        OutputMessage("Out of Memory");
        return;
    }
    if (name && name[0]) {
        m_body->m_group = name[0];
        if (name[1]) {
            m_body->m_code = name[1];
            m_body->m_on = name[2] == '1' ? 1 : 0;
        }
    }
    // A tag built here has six slots even when no value was passed, while a parsed tag has only
    // the values read; Equals evens out the difference.
    m_body->m_values = {v0, v1, v2, v3, v4, CMdfValueRef()};
}

CMdfTag::CMdfTag(const CMdfTag& other) : m_status(other.m_status) {
    MdfShareBody(m_body, other.m_body);
}

CMdfTag& CMdfTag::operator=(const CMdfTag& other) {
    m_status = other.m_status;
    MdfShareBody(m_body, other.m_body);
    return *this;
}

CMdfTag::~CMdfTag() {
    Drop();
}

void CMdfTag::Drop() {
    MdfReleaseBody(m_body);
}

char CMdfTag::GetGroup() const {
    return m_body ? m_body->m_group : '\0';
}
char CMdfTag::GetCode() const {
    return m_body ? m_body->m_code : '\0';
}
bool CMdfTag::IsOn() const {
    return m_body ? m_body->m_on != 0 : true;
}

void CMdfTag::SetOn(bool on) {
    if (MakeUnique()) m_body->m_on = on ? 1 : 0;
}

std::uint16_t CMdfTag::ValueCount() const {
    return m_body ? static_cast<std::uint16_t>(m_body->m_values.size()) : 0;
}

CMdfValueRef CMdfTag::GetValue(std::uint16_t index) const {
    if (!m_body || index >= m_body->m_values.size()) return CMdfValueRef();
    return m_body->m_values[index];
}

bool CMdfTag::MakeUnique() {
    // A count of 1 means no other handle sees this body, so it may be changed in place.
    if (m_body && m_body->m_refs == 1) return true;
    CMdfTagBody* body = new (qzfault::kMayFail) CMdfTagBody;
    if (!body) {
        OutputMessage("Out of Memory");
        return false;
    }
    // The contents must be taken over before Drop lets go of the old body.
    if (m_body) {
        body->m_values = m_body->m_values;
        body->m_group = m_body->m_group;
        body->m_code = m_body->m_code;
        body->m_on = m_body->m_on;
    }
    Drop();
    m_body = body;
    return true;
}

CStringDyn CMdfTag::GetText() const {
    if (!m_body) return CStringDyn();
    // A tag of group 'c', code 'B', on, with the unsigned value 12 gives "<cB1n0012>"; its empty
    // slots add nothing.
    const char head[5] = {'<', m_body->m_group, m_body->m_code, m_body->m_on ? '1' : '0', 0};
    CStringDyn text(head);
    for (const CMdfValueRef& value : m_body->m_values)
        text.Append(value.GetTagText());
    text.AppendChar('>');
    return text;
}

bool CMdfTag::Parse(const CStringDyn& text) {
    return Parse(MdfChars(text), text.Length());
}

// Reads "<" group code digit, then values until one cannot be read; the tag is
// complete when reading stopped on its '>'.
bool CMdfTag::Parse(const char* text, std::size_t length) {
    if (!MakeUnique()) {
        m_status = MDF_MEMORYALLOCERROR;
        return false;
    }
    m_body->m_values.clear();
    if (length < 1 || text[0] != '<') return false;
    m_body->m_group = length > 1 ? text[1] : '\0';
    m_body->m_code = length > 2 ? text[2] : '\0';
    m_body->m_on = (length > 3 && text[3] == '1') ? 1 : 0;
    // The position is a 16-bit number, so no more than 65535 characters are read.
    if (length > 0xFFFF) length = 0xFFFF;
    // Values begin after '<', group, code and digit. In "<cB1>" the first read takes the '>' at 4
    // and fails with pos at 5, so the check below looks at text[4].
    std::uint16_t pos = 4;
    if (pos > length) return false;
    for (;;) {
        CMdfValueRef value;
        if (!value.Parse(text, length, pos)) {
            // A status is set only when a value could not be allocated; ParseText stops on it.
            if (value.Status()) m_status = value.Status();
            break;
        }
        m_body->m_values.push_back(value);
    }
    // The failed read consumed the character that stopped it: the tag is complete
    // when that character is its '>'.
    return pos >= 1 && std::size_t(pos - 1) < length && text[pos - 1] == '>';
}

bool CMdfTag::Equals(const CMdfTag& other) const {
    if (!m_body || !other.m_body) return !m_body && !other.m_body;
    if (m_body->m_group != other.m_body->m_group || m_body->m_code != other.m_body->m_code)
        return false;
    // Missing slots count as empty values, so the comparison is the same both ways.
    const std::uint16_t count = std::max(ValueCount(), other.ValueCount());
    for (std::uint16_t i = 0; i < count; ++i)
        if (!GetValue(i).Equals(other.GetValue(i))) return false;
    return true;
}
