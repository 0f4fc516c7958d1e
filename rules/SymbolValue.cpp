/*
 * Converts and combines the rule compiler's values, where m_kind decides which member counts. The
 * conjunctions widen a value as needed, from tuple to set to alternatives, and fill the new member
 * before they change the kind. And picks the method by the other value's kind, Or turns both sides
 * into alternatives, and CTupleIterator walks the tuples of the result.
 */
#include "rules/SymbolValue.h"

CStringDyn CSymbolValue::ToText() const {
    if (m_kind == kNumber) return CStringDyn(m_number);
    if (m_kind == kText) return m_text;
    return CStringDyn();
}

int32_t CSymbolValue::AsNumber() const {
    switch (m_kind) {
    case kNone:
    case kNumber:
    // AppendRef leaves m_number alone, so a number that was turned into a reference still answers
    // with its old number.
    case kNodeRef:
        return m_number;
    case kText: {
        uint16_t n = 0;
        m_text.ToUShort(n);
        return n;
    }
    default:
        return 0;
    }
}

CAttrValue CSymbolValue::AsConstant() const {
    if (m_kind == kNumber) return CAttrValue(m_number);
    if (m_kind == kText) return CAttrValue(m_text);
    return CAttrValue();
}

CNodeRef CSymbolValue::AsNodeRef() const {
    return m_kind == kNodeRef ? m_ref : CNodeRef();
}

CTuple CSymbolValue::AsTuple() const {
    return m_kind == kTuple ? m_tuple : CTuple();
}

CTupleSet CSymbolValue::AsTupleSet() const {
    if (m_kind == kTupleSet) return m_set;
    CTupleSet set;
    if (m_kind == kTuple) set.Append(m_tuple);
    return set;
}

CTupleSetList CSymbolValue::AsAlternatives() const {
    if (m_kind == kAlternatives) return m_alternatives;
    CTupleSetList list;
    if (m_kind == kTuple || m_kind == kTupleSet) list.Append(AsTupleSet());
    return list;
}

void CSymbolValue::AppendRef(const CSymbolValue& other) {
    // A value of another kind is dropped and restarts as an empty reference, even if the other
    // value then adds nothing.
    if (m_kind != kNodeRef) {
        m_kind = kNodeRef;
        m_ref = CNodeRef();
    }
    if (other.m_kind != kNodeRef) return;
    const CNodeRef& add = other.m_ref;
    m_ref.path.AppendPath(add.path);
    // Zero means not given: selector 2 extended by 0 stays 2, extended by 5 becomes 5.
    if (add.selector != 0) m_ref.selector = add.selector;
    if (add.side != 0) m_ref.side = add.side;
    if (add.pair != 0) m_ref.pair = add.pair;
    if (add.trans != 0) m_ref.trans = add.trans;
    if (add.partOfSpeech != 0) m_ref.partOfSpeech = add.partOfSpeech;
}

void CSymbolValue::AndTuple(const CTuple& tuple) {
    switch (m_kind) {
    case kTuple:
        // Starts from an empty set because m_set may still hold tuples from an earlier kind.
        m_set = CTupleSet();
        m_set.Append(m_tuple);
        m_set.Append(tuple);
        m_kind = kTupleSet;
        break;
    case kTupleSet:
        m_set.Append(tuple);
        break;
    case kAlternatives:
        m_alternatives.AndTuple(tuple);
        break;
    case kNone:
        m_set = CTupleSet();
        m_set.Append(tuple);
        m_kind = kTupleSet;
        break;
    // Numbers, texts and node references stay unchanged here, whereas AndSet and AndAlternatives
    // replace them.
    default:
        break;
    }
}

void CSymbolValue::AndSet(const CTupleSet& set) {
    switch (m_kind) {
    case kTuple:
        m_set = CTupleSet();
        m_set.Append(m_tuple);
        m_set.AppendAll(set);
        m_kind = kTupleSet;
        break;
    case kTupleSet:
        m_set.AppendAll(set);
        break;
    case kAlternatives: {
        // AndWith takes a list, so the set is wrapped as a single alternative.
        CTupleSetList one;
        one.Append(set);
        m_alternatives.AndWith(one);
        break;
    }
    default:
        m_set = set;
        m_kind = kTupleSet;
        break;
    }
}

void CSymbolValue::AndAlternatives(const CTupleSetList& alternatives) {
    if (m_kind == kTuple || m_kind == kTupleSet) {
        // AsAlternatives reads the old kind, so m_kind may change only after this.
        m_alternatives = AsAlternatives();
        m_alternatives.AndWith(alternatives);
    } else if (m_kind == kAlternatives) {
        m_alternatives.AndWith(alternatives);
    } else {
        m_alternatives = alternatives;
    }
    m_kind = kAlternatives;
}

void CSymbolValue::And(const CSymbolValue& other) {
    switch (other.m_kind) {
    case kTuple: AndTuple(other.m_tuple); break;
    case kTupleSet: AndSet(other.m_set); break;
    case kAlternatives: AndAlternatives(other.m_alternatives); break;
    // A value without tuples puts no condition on this one.
    default: break;
    }
}

void CSymbolValue::Or(const CSymbolValue& other) {
    if (m_kind != kAlternatives) {
        // An empty value gives an empty list, so the result is then just the other's alternatives.
        // A tuple A joined with a set of B and C gives two alternatives, {A} and {B, C}.
        m_alternatives = AsAlternatives();
        m_kind = kAlternatives;
    }
    m_alternatives.OrWith(other.AsAlternatives());
}

void CSymbolValue::MarkOptional(const CPatternPath& path, uint8_t flag) {
    // A single tuple is widened to a set first, as the marking is done by the set or the
    // alternatives. Other kinds are left alone.
    if (m_kind == kTuple) {
        m_set = AsTupleSet();
        m_kind = kTupleSet;
    }
    if (m_kind == kTupleSet)
        m_set.MarkPath(path, flag);
    else if (m_kind == kAlternatives)
        m_alternatives.MarkPath(path, flag);
}

bool CTupleIterator::Next(CTuple& tuple) {
    // Loops rather than tests once, so that empty sets are skipped: sets of 2, 0 and 1 tuples give
    // three tuples, then false. Further calls keep returning false until Reset.
    while (m_set < m_list.Count()) {
        const CTupleSet set = m_list.At(m_set);
        if (m_tuple < set.Count()) {
            tuple = set.At(m_tuple++);
            return true;
        }
        ++m_set;
        m_tuple = 0;
    }
    tuple = CTuple();
    return false;
}
