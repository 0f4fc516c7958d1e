/*
 * Converts named attributes between their text form and objects, and treats lists of them as sets.
 * Parsing splits a list at each "+", then each piece at the first "=" and at the commas. Look-ups
 * by name go through Find and stop at the first match, while the set operations go through
 * Contains, which compares name and values together. The operations that return a new list copy
 * this one and run the in-place version on the copy.
 */
#include "core/NamedAttrList.h"

#include <string>

namespace {

std::string Std(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

CStringDyn Trimmed(const std::string& s) {
    CStringDyn t(s.c_str());
    t.TrimLeft(' ');
    t.TrimRight(' ');
    return t;
}

} // namespace

// For "+Suffix=ing,ed" start is 1 and eq is 7, which gives the name "Suffix"; the values are then
// cut from position 8 up to the comma at 11, and from 12 to the end. Text that ends in "=" or ","
// still hands one last empty piece to AddParsed.
CNamedAttr::CNamedAttr(const CStringDyn& text) {
    std::string s = Std(text);
    size_t start = !s.empty() && s[0] == '+' ? 1 : 0;
    size_t eq = s.find('=', start);
    if (eq == std::string::npos) {
        m_name = CStringDyn(s.substr(start).c_str());
        return;
    }
    m_name = Trimmed(s.substr(start, eq - start));
    size_t from = eq + 1;
    while (true) {
        size_t comma = s.find(',', from);
        m_values.AddParsed(Trimmed(s.substr(from, comma == std::string::npos ? comma : comma - from)));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
}

bool CNamedAttr::operator==(const CNamedAttr& other) const {
    return m_name.Compare(other.m_name, CompareExact) == CompareEqual && m_values == other.m_values;
}

CStringDyn CNamedAttr::ToText() const {
    CStringDyn out("+");
    out.Append(m_name);
    for (uint32_t i = 0; i < m_values.GetCount(); ++i) {
        out.AppendChar(i == 0 ? '=' : ',');
        out.Append(m_values.GetAt(i).ToText());
    }
    return out;
}

// "+A=1+B" gives an empty piece before the first sign, which is skipped, then "A=1" and "B". The
// pieces arrive without their "+", which the constructor of CNamedAttr accepts.
CNamedAttrList::CNamedAttrList(const CStringDyn& text) {
    std::string s = Std(text);
    size_t from = 0;
    while (from <= s.size()) {
        size_t plus = s.find('+', from);
        std::string piece = s.substr(from, plus == std::string::npos ? plus : plus - from);
        if (!piece.empty()) Add(CNamedAttr(CStringDyn(piece.c_str())));
        if (plus == std::string::npos) break;
        from = plus + 1;
    }
}

int CNamedAttrList::Find(const CStringDyn& name) const {
    for (uint32_t i = 0; i < GetCount(); ++i)
        if (GetAt(i).Name().Compare(name, CompareExact) == CompareEqual) return static_cast<int>(i);
    return -1;
}

// For an absent name the reference is to one array per thread, shared by all lists. What is
// written there does not reach the list and is gone at the next miss, so a caller who must tell
// the cases apart asks Has first.
CAttrValueArray& CNamedAttrList::FindValues(const CStringDyn& name) {
    int i = Find(name);
    if (i >= 0) return GetAt(static_cast<uint32_t>(i)).Values();
    // Nothing a caller put into the empty array last time survives.
    // The thread's own: callers write into it.
    static thread_local CAttrValueArray none;
    none.RemoveAll();
    none.SetStatus(0);
    return none;
}

bool CNamedAttrList::Has(const CStringDyn& name) const { return Find(name) >= 0; }

CAttrValue CNamedAttrList::GetFirstValue(const CStringDyn& name) const {
    int i = Find(name);
    if (i < 0) return CAttrValue();
    return GetAt(static_cast<uint32_t>(i)).Values().GetAt(0);
}

// Also false when the list's own status is not zero, although the values have been assigned by
// then.
bool CNamedAttrList::ReplaceValues(const CNamedAttr& attr) {
    int i = Find(attr.Name());
    if (i < 0) return false;
    GetAt(static_cast<uint32_t>(i)).Values() = attr.Values();
    return GetStatus() == 0;
}

CStringDyn CNamedAttrList::ToText() const {
    CStringDyn out;
    for (uint32_t i = 0; i < GetCount(); ++i) out.Append(GetAt(i).ToText());
    return out;
}

bool CNamedAttrList::Contains(const CNamedAttr& attr) const {
    for (uint32_t i = 0; i < GetCount(); ++i)
        if (GetAt(i) == attr) return true;
    return false;
}

bool CNamedAttrList::operator==(const CNamedAttrList& other) const {
    if (GetCount() != other.GetCount()) return false;
    for (uint32_t i = 0; i < GetCount(); ++i)
        if (!other.Contains(GetAt(i))) return false;
    return true;
}

void CNamedAttrList::IntersectWith(const CNamedAttrList& other) {
    // Runs from the end so that a removal shifts only items already checked.
    for (uint32_t i = GetCount(); i-- > 0;)
        if (!other.Contains(GetAt(i))) RemoveAt(i);
}

CNamedAttrList CNamedAttrList::Intersection(const CNamedAttrList& other) const {
    CNamedAttrList result(*this);
    result.IntersectWith(other);
    return result;
}

void CNamedAttrList::UnionWith(const CNamedAttrList& other) {
    // Room for the largest possible result is reserved first, so a failure here leaves the list as
    // it was instead of half merged.
    if (!Reserve(GetCount() + other.GetCount())) return;
    // Contains looks at the growing list, so an item repeated in the other list is added once: A,
    // B with B, C, C becomes A, B, C.
    for (uint32_t i = 0; i < other.GetCount(); ++i)
        if (!Contains(other.GetAt(i))) Add(other.GetAt(i));
}

CNamedAttrList CNamedAttrList::Union(const CNamedAttrList& other) const {
    CNamedAttrList result(*this);
    result.UnionWith(other);
    return result;
}

// An item goes only when name and values both match: taking away +A=1 leaves +A=2 in place.
void CNamedAttrList::Subtract(const CNamedAttrList& other) {
    for (uint32_t i = GetCount(); i-- > 0;)
        if (other.Contains(GetAt(i))) RemoveAt(i);
}

CNamedAttrList CNamedAttrList::Difference(const CNamedAttrList& other) const {
    CNamedAttrList result(*this);
    result.Subtract(other);
    return result;
}
