#pragma once

#include "core/AttrValueArray.h"
#include "core/DynArray.h"
#include "core/StringDyn.h"

// A named list of attribute values, such as "TPofS" with the number 12. Its
// text form is "+", the name, and when there are values "=" and the values'
// texts joined by ",": +Suffix=ing,ed
class CNamedAttr {
public:
    CNamedAttr() = default;
    CNamedAttr(const CStringDyn& name, const CAttrValueArray& values)
        : m_name(name), m_values(values) {}
    // From the text form; a leading "+" is optional. Without "=" the rest is
    // the name as it is; with it, the name and each value are trimmed of
    // blanks.
    explicit CNamedAttr(const CStringDyn& text);

    const CStringDyn& Name() const { return m_name; }
    const CAttrValueArray& Values() const { return m_values; }
    CAttrValueArray& Values() { return m_values; }

    // Exactly the same name and equal values.
    bool operator==(const CNamedAttr& other) const;
    CStringDyn ToText() const;

private:
    CStringDyn m_name;
    CAttrValueArray m_values;
};

// The named attributes of a dictionary entry or word, in the order they
// were added; a name may occur more than once and look-ups take the first.
class CNamedAttrList : public CDynArray<CNamedAttr> {
public:
    using CDynArray<CNamedAttr>::CDynArray;
    using CDynArray<CNamedAttr>::operator=;
    CNamedAttrList() = default;
    // From the text form: every non-empty piece between "+" signs is one
    // named attribute.
    explicit CNamedAttrList(const CStringDyn& text);

    // The values of the first item of that name, changeable in place; an
    // empty array when there is none.
    CAttrValueArray& FindValues(const CStringDyn& name);
    bool Has(const CStringDyn& name) const;
    // The first value of the first item of that name; the empty value when
    // the name is absent or has no values.
    CAttrValue GetFirstValue(const CStringDyn& name) const;
    // Gives the first item of the attribute's name a copy of its values;
    // false when no item has that name.
    bool ReplaceValues(const CNamedAttr& attr);
    CStringDyn ToText() const;

    // The same count, and every item has an equal one in the other list,
    // whatever the order.
    bool operator==(const CNamedAttrList& other) const;
    bool Contains(const CNamedAttr& attr) const;

    void IntersectWith(const CNamedAttrList& other);
    CNamedAttrList Intersection(const CNamedAttrList& other) const;
    void UnionWith(const CNamedAttrList& other);
    CNamedAttrList Union(const CNamedAttrList& other) const;
    void Subtract(const CNamedAttrList& other);
    CNamedAttrList Difference(const CNamedAttrList& other) const;

private:
    int Find(const CStringDyn& name) const;
};
