/*
 * Keeps format tags in order in a shared body and finds them by a number made from group and code
 * letter. Each change goes through Edit, which gives the handle a body of its own and empties the
 * code index; the next look-up fills it again. Set, Override, AddMissing and Difference combine
 * lists by means of these look-ups, and ParseText and GetText convert a list from and to text.
 * When Edit gets no memory it records a status and the change is not made.
 */
#include "documents/MdfTagList.h"

#include "core/AllocFault.h"
#include "core/OutputMessage.h"
#include "core/SoftCheck.h"
#include "documents/MdfText.h"

#include <new>

std::uint16_t CMdfTagList::FindIndex(char group, char code) {
    int base = -1;
    switch (group) {
    case 'p':
        base = 0;
        break;
    case 'd':
        base = 52;
        break;
    case 's':
        base = 104;
        break;
    case 'c':
        base = 156;
        break;
    case 'e':
        base = 208;
        break;
    default:
        break;
    }
    int letter = -1;
    if (code >= 'A' && code <= 'Z')
        letter = code - 'A';
    else if (code >= 'a' && code <= 'z')
        letter = 26 + (code - 'a');
    if (base < 0 || letter < 0) {
        const char text[] = {'I', 'n', 'v',   'a',  'l', 'i', 'd', ' ', 'f', 'o',
                             'r', 'm', 'a',   't',  ' ', 'c', 'o', 'd', 'e', ':',
                             ' ', '<', group, code, '.', '.', '.', '>', 0};
        OutputMessage(text);
        // This is also the number of 'p' with 'A', so the result can index the code table without
        // a further check.
        return 0;
    }
    // Capitals come first within a group: 'p' with 'a' is 0 + 26 = 26, 'c' with 'B' is 156 + 1 =
    // 157, and the highest, 'e' with 'z', is 208 + 51 = 259.
    return static_cast<std::uint16_t>(base + letter);
}

bool CMdfTagListBody::BuildIndex() {
    // An index that is not empty is current, since Edit empties it before the tags change.
    if (!m_index.empty()) return true;
    try {
        m_index.assign(CMdfTagList::kCodeCount, -1);
    } catch (const std::bad_alloc&) {
        m_status = MDF_MEMORYALLOCERROR;
        return false;
    }
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        std::int16_t& slot =
            m_index[CMdfTagList::FindIndex(m_tags[i].GetGroup(), m_tags[i].GetCode())];
        // Only a free slot is filled, so the first tag of a repeated code wins: for cB, cI, cB
        // slot 157 holds position 0, not 2.
        if (slot < 0) slot = static_cast<std::int16_t>(i);
    }
    return true;
}

CMdfTagList::CMdfTagList(const CMdfTagList& other) : m_status(other.m_status) {
    MdfShareBody(m_body, other.m_body);
}

CMdfTagList& CMdfTagList::operator=(const CMdfTagList& other) {
    m_status = other.m_status;
    MdfShareBody(m_body, other.m_body);
    return *this;
}

CMdfTagList::~CMdfTagList() {
    Drop();
}

void CMdfTagList::Drop() {
    MdfReleaseBody(m_body);
}

bool CMdfTagList::Edit() {
    if (m_body && m_body->m_refs == 1) {
        // The caller is about to change the tags, so the positions held here would no longer fit
        // them.
        m_body->m_index.clear();
        return true;
    }
    CMdfTagListBody* body = new (qzfault::kMayFail) CMdfTagListBody;
    if (!body) {
        m_status = MDF_MEMORYALLOCERROR;
        return false;
    }
    // The index is not copied; the new body starts with an empty one, which counts as stale.
    if (m_body) {
        body->m_tags = m_body->m_tags;
        body->m_status = m_body->m_status;
    }
    Drop();
    m_body = body;
    return true;
}

std::uint16_t CMdfTagList::Status() const {
    // The handle's own status goes before that of the body, which BuildIndex may set and which all
    // handles sharing the body see.
    if (m_status) return m_status;
    return m_body ? m_body->m_status : 0;
}

std::uint16_t CMdfTagList::Count() const {
    return m_body ? static_cast<std::uint16_t>(m_body->m_tags.size()) : 0;
}

CMdfTag CMdfTagList::GetAt(std::uint16_t index) const {
    if (!m_body || index >= m_body->m_tags.size()) return CMdfTag();
    return m_body->m_tags[index];
}

void CMdfTagList::SetAt(std::uint16_t index, const CMdfTag& tag) {
    if (!Edit()) return;
    // Setting past the end fills the gap with empty tags: index 5 in a list of three gives six
    // tags, with 3 and 4 empty.
    if (index >= m_body->m_tags.size()) m_body->m_tags.resize(index + 1u);
    m_body->m_tags[index] = tag;
}

void CMdfTagList::Append(const CMdfTag& tag) {
    if (!Edit()) return;
    m_body->m_tags.push_back(tag);
}

void CMdfTagList::AppendAll(const CMdfTagList& list) {
    // A copy of the other list first, since it may be this very list.
    const CMdfTagList other = list;
    if (!Edit()) return;
    for (std::uint16_t i = 0, n = other.Count(); i < n; ++i)
        m_body->m_tags.push_back(other.GetAt(i));
}

int CMdfTagList::Position(std::uint16_t code) const {
    if (!m_body || !m_body->BuildIndex()) return -1;
    // Codes come from FindIndex; the index is built again after every change
    // of the tags (Edit clears it), so what it holds is a tag of the list.
    if (!QZ_CHECK(code < kCodeCount)) return -1;
    const int pos = m_body->m_index[code];
    if (!QZ_CHECK(pos < static_cast<int>(m_body->m_tags.size()))) return -1;
    return pos;
}

CMdfTag CMdfTagList::Find(char group, char code) const {
    const int pos = Position(group, code);
    return pos < 0 ? CMdfTag() : m_body->m_tags[pos];
}

void CMdfTagList::Set(const CMdfTag& tag) {
    const int pos = Position(tag.GetGroup(), tag.GetCode());
    // When the first tag of the code already equals the new one, nothing is edited, so a shared
    // body stays shared.
    if (pos >= 0 && m_body->m_tags[pos].Equals(tag)) return;
    // All tags of the code go, not just the first, and the new one is put at the end of the list
    // rather than in the old place.
    if (pos >= 0) RemoveCode(tag.GetGroup(), tag.GetCode());
    Append(tag);
}

void CMdfTagList::Override(const CMdfTagList& list) {
    // The copy keeps the tags to be applied unchanged while Set edits this list, also when both
    // are the same list. Where a code repeats in them, the later tag wins.
    const CMdfTagList other = list;
    for (std::uint16_t i = 0, n = other.Count(); i < n; ++i)
        Set(other.GetAt(i));
}

void CMdfTagList::AddMissing(const CMdfTagList& list) {
    const CMdfTagList other = list;
    for (std::uint16_t i = 0, n = other.Count(); i < n; ++i) {
        const CMdfTag tag = other.GetAt(i);
        // The position is looked up afresh for each tag, so of a code that repeats in the other
        // list only the first tag is added.
        if (Position(tag.GetGroup(), tag.GetCode()) < 0) Append(tag);
    }
}

void CMdfTagList::Difference(const CMdfTagList& list) {
    if (Count() == 0 || list.Count() == 0) return;
    const CMdfTagList other = list;
    std::vector<CMdfTag> kept;
    for (std::uint16_t i = 0, n = Count(); i < n; ++i) {
        const CMdfTag tag = GetAt(i);
        // Find gives an empty tag for a code the other list lacks, which equals no tag with a
        // body, so such tags are kept. From A, B against A, C only B remains.
        if (!tag.Equals(other.Find(tag.GetGroup(), tag.GetCode()))) kept.push_back(tag);
    }
    // The kept tags are gathered before this, so a failed Edit leaves the list as it was.
    if (!Edit()) return;
    m_body->m_tags = std::move(kept);
}

bool CMdfTagList::Equals(const CMdfTagList& list) const {
    if (Count() == 0 && list.Count() == 0) return true;
    if (!m_body || !list.m_body || Status() || list.Status()) return false;
    if (!m_body->BuildIndex() || !list.m_body->BuildIndex()) return false;
    // The lists are compared code by code through the first tag of each, so neither order nor
    // repeated tags count: cB, cI equals cI, cB.
    for (std::uint16_t code = 0; code < kCodeCount; ++code) {
        const int a = m_body->m_index[code];
        const int b = list.m_body->m_index[code];
        if ((a < 0) != (b < 0)) return false;
        if (a >= 0 && !m_body->m_tags[a].Equals(list.m_body->m_tags[b])) return false;
    }
    return true;
}

void CMdfTagList::RemoveAt(std::uint16_t index) {
    // The index is checked first, so that a call with nothing to remove does not copy a shared
    // body.
    if (index >= Count() || !Edit()) return;
    m_body->m_tags.erase(m_body->m_tags.begin() + index);
}

void CMdfTagList::RemoveCode(char group, char code) {
    if (Count() == 0 || !Edit()) return;
    const std::uint16_t wanted = FindIndex(group, code);
    std::vector<CMdfTag>& tags = m_body->m_tags;
    std::erase_if(tags, [&](const CMdfTag& tag) {
        return FindIndex(tag.GetGroup(), tag.GetCode()) == wanted;
    });
}

void CMdfTagList::FilterGroup(char group, CMdfTagList& target) const {
    // The target may be this very list; the copy and its fixed count keep the loop from running
    // over the tags it appends.
    const CMdfTagList self = *this;
    for (std::uint16_t i = 0, n = self.Count(); i < n; ++i) {
        const CMdfTag tag = self.GetAt(i);
        if (tag.GetGroup() == group) target.Append(tag);
    }
}

void CMdfTagList::Clear() {
    // Edit also creates a body for a handle that has none, which ParseText relies on.
    if (!Edit()) return;
    m_body->m_tags.clear();
}

CStringDyn CMdfTagList::GetText() const {
    CStringDyn text;
    if (!m_body || Status()) return text;
    for (const CMdfTag& tag : m_body->m_tags)
        text.Append(tag.GetText());
    return text;
}

// Tags one after the other: each part from a '<' through the first '>' is
// read as a tag and kept, also when it does not parse completely (the
// writer puts string values down as they are, so a name holding '"' or '>'
// reads back as part of a tag). Reading stops at the first part that does
// not begin with '<' or has no '>'. The answer says whether every part
// was a whole tag.
bool CMdfTagList::ParseText(const CStringDyn& text) {
    Clear();
    if (!m_body) return false; // no memory: the status says so
    const char* p = MdfChars(text);
    const std::size_t n = text.Length();
    std::size_t start = 0;
    bool whole = true;
    while (start < n && p[start] == '<') {
        std::size_t end = start;
        while (end < n && p[end] != '>')
            ++end;
        if (end >= n) break;
        CMdfTag tag;
        // The part includes its '>'. For "<cB1><cI0>" the first part starts at 0, ends at 4 and
        // has length 5, and the next one starts at 5.
        if (!tag.Parse(p + start, end - start + 1)) {
            whole = false;
            if (tag.Status()) {
                m_status = tag.Status(); // no memory for it: nothing more is read
                return false;
            }
        }
        Append(tag);
        start = end + 1;
    }
    return whole;
}
