#pragma once

#include <cstdint>

#include "core/AttrValue.h"
#include "core/StringDyn.h"
#include "model/NodeRef.h"
#include "rules/Tuple.h"
#include "rules/TupleSet.h"
#include "rules/TupleSetList.h"

// The rule compiler's value record: what the symbol table keeps for a name,
// what the scanner hands over with a token and what the parser keeps for each
// symbol it has read. Only the members of its kind count.
class CSymbolValue {
public:
    enum : int32_t {
        kNone = 0,
        kNumber = 1,
        kText = 2,
        kNodeRef = 4,
        kTuple = 5,
        kTupleSet = 6,
        kAlternatives = 7,
    };

    CSymbolValue() = default;
    explicit CSymbolValue(int32_t number) : m_number(number), m_kind(kNumber) {}
    explicit CSymbolValue(const CStringDyn& text) : m_text(text), m_kind(kText) {}
    explicit CSymbolValue(const CNodeRef& ref) : m_ref(ref), m_kind(kNodeRef) {}
    explicit CSymbolValue(const CTuple& tuple) : m_kind(kTuple), m_tuple(tuple) {}
    explicit CSymbolValue(const CTupleSet& set) : m_kind(kTupleSet), m_set(set) {}
    explicit CSymbolValue(const CTupleSetList& alternatives)
        : m_kind(kAlternatives), m_alternatives(alternatives) {}

    int32_t Kind() const { return m_kind; }
    int16_t Status() const { return m_status; }

    // Kind 1 the number in decimal, kind 2 the text, otherwise empty.
    CStringDyn ToText() const;
    // Kinds 0, 1 and 4 their number, kind 2 the text read as a 16-bit
    // unsigned number, otherwise 0.
    int32_t AsNumber() const;
    // Kind 1 a number value, kind 2 a text value, otherwise empty.
    CAttrValue AsConstant() const;
    CNodeRef AsNodeRef() const;
    CTuple AsTuple() const;
    // A tuple as a set of one; a set; otherwise empty.
    CTupleSet AsTupleSet() const;
    // A tuple or a set as one alternative; alternatives; otherwise empty.
    CTupleSetList AsAlternatives() const;

    // Extends this node reference by the other's path and non-zero selectors.
    void AppendRef(const CSymbolValue& other);

    // This value becomes its conjunction with a tuple, set or alternatives.
    void AndTuple(const CTuple& tuple);
    void AndSet(const CTupleSet& set);
    void AndAlternatives(const CTupleSetList& alternatives);
    // The conjunction with another value of kind 5, 6 or 7.
    void And(const CSymbolValue& other);
    // This value becomes alternatives, followed by the other's.
    void Or(const CSymbolValue& other);
    // Flags the tuples about the path as belonging to an optional part.
    void MarkOptional(const CPatternPath& path, uint8_t flag);

private:
    int16_t m_status = 0;
    CStringDyn m_text;
    int32_t m_number = 0;
    CNodeRef m_ref;
    int32_t m_kind = kNone;
    CTuple m_tuple;
    CTupleSet m_set;
    CTupleSetList m_alternatives;
};

// Walks every tuple of a value: the sets of its alternatives in order, the
// tuples of each set in order.
class CTupleIterator {
public:
    explicit CTupleIterator(const CSymbolValue& value) : m_list(value.AsAlternatives()) {}

    void Reset() {
        m_set = 0;
        m_tuple = 0;
    }
    // The next tuple; false, with an empty tuple, after the last.
    bool Next(CTuple& tuple);

private:
    CTupleSetList m_list;
    uint16_t m_set = 0;
    uint16_t m_tuple = 0;
};
