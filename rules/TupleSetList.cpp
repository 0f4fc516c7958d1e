/*
 * Combines alternatives of tuple sets by and, or and not, keeping the result a flat list of
 * conjunctions. AndWith and Negate multiply alternatives out, so their results can grow fast and
 * are held to fixed limits. A failure during growth empties the list and leaves a status in its
 * body; the loops that append check it and stop, since further appends would start to refill the
 * emptied list. An empty list acts as no condition when something is and-ed to it.
 */
#include "rules/TupleSetList.h"

#include "core/OutputMessage.h"
#include "core/Status.h"

#include <new>

namespace {

// One bit per tuple hash: a set can only be a subset of another whose
// signature covers its own.
uint64_t Signature(const CTupleSet& set) {
    uint64_t bits = 0;
    // Hash 130 sets bit 2. Different tuples may share a bit, so a match still needs the exact
    // subset test.
    for (uint16_t i = 0; i < set.Count(); ++i) bits |= uint64_t(1) << (set.At(i).Hash() & 63);
    return bits;
}

} // namespace

bool CTupleSetList::MakeUnique() {
    return MakeUniqueCopy();
}

// Needs a private body, since it writes the status and drops the sets in place.
void CTupleSetList::Fail(int16_t status) {
    if (status == qzstatus::kLimitExceeded) OutputMessage("Too many tuple sets");
    m_body->status = status;
    std::vector<CTupleSet>().swap(m_body->sets);
}

bool CTupleSetList::Room() {
    const size_t needed = m_body->sets.size() + 1;
    if (needed > kMaxSets) {
        Fail(qzstatus::kLimitExceeded);
        return false;
    }
    if (needed <= m_body->sets.capacity()) return true;
    // Grows by doubling: a set built one tuple at a time stays linear.
    try {
        m_body->sets.reserve(needed < 8 ? 16 : needed * 2);
    } catch (const std::bad_alloc&) {
        Fail(qzstatus::kNoMemory);
        return false;
    }
    return true;
}

CTupleSet CTupleSetList::At(uint16_t i) const {
    return i < Count() ? m_body->sets[i] : CTupleSet();
}

void CTupleSetList::SetAt(uint16_t i, const CTupleSet& set) {
    if (i == Count()) {
        Append(set);
    } else if (i < Count() && MakeUnique()) {
        m_body->sets[i] = set;
    }
}

void CTupleSetList::Append(const CTupleSet& set) {
    if (!MakeUnique() || !Room()) return;
    m_body->sets.push_back(set);
}

void CTupleSetList::AndTuple(const CTuple& tuple) {
    if (Count() == 0) {
        CTupleSet single;
        single.Append(tuple);
        Append(single);
        return;
    }
    if (!MakeUnique()) return;
    for (CTupleSet& set : m_body->sets) set.Append(tuple);
}

void CTupleSetList::AndWith(const CTupleSetList& other) {
    const CTupleSetList theirs = other; // the other may be this list
    if (theirs.Count() == 0) return;
    if (Count() == 0) {
        OrWith(theirs);
        return;
    }
    // Built apart because At(a) still reads this list. {A, B} with {C, D} gives AC, AD, BC, BD;
    // 200 sets with 200 would need 40000 and end with kLimitExceeded.
    CTupleSetList joined;
    for (uint16_t a = 0; a < Count() && joined.BodyStatus() == 0; ++a) {
        for (uint16_t b = 0; b < theirs.Count(); ++b) {
            CTupleSet both;
            both.AppendAll(At(a));
            both.AppendAll(theirs.At(b));
            joined.Append(both);
            if (joined.BodyStatus() != 0) break;
        }
    }
    *this = joined;
}

void CTupleSetList::OrWith(const CTupleSetList& other) {
    const CTupleSetList theirs = other;
    for (uint16_t i = 0; i < theirs.Count(); ++i) {
        Append(theirs.At(i));
        if (BodyStatus() != 0) return;
    }
}

// Negating (a and b) or (c and d) takes one negated test from each alternative: {not a, not c},
// {not a, not d}, {not b, not c}, {not b, not d}. The handle before keeps the old sets readable
// while this list is refilled.
void CTupleSetList::Negate() {
    const CTupleSetList before = *this;
    if (m_body == nullptr) return;
    if (!MakeUnique()) return;
    m_body->sets.clear();
    const uint16_t n = before.Count();
    if (n == 0) return;
    // An alternative without tests offers nothing to choose, so no combination exists and the list
    // stays empty.
    for (uint16_t k = 0; k < n; ++k)
        if (before.At(k).Count() == 0) return;

    std::vector<uint16_t> choice;
    try {
        choice.assign(n, 0);
    } catch (const std::bad_alloc&) {
        m_status = qzstatus::kNoMemory;
        return;
    }
    // The choices are walked like an odometer, the last set fastest. The walk
    // stops as soon as the list is full or the choices run past their cap, so
    // a pattern whose negation explodes fails at once instead of looping on.
    std::vector<uint64_t> signatures;
    uint32_t walked = 0;
    for (;;) {
        // Fifteen alternatives of two tests have 32768 choices and fail at the 32001st; fourteen
        // have 16384 and pass.
        if (++walked > kMaxNegateChoices) {
            Fail(qzstatus::kLimitExceeded);
            return;
        }
        CTupleSet candidate;
        for (uint16_t k = 0; k < n; ++k) {
            CTuple tuple = before.At(k).At(choice[k]);
            tuple.Negate();
            candidate.AddUnique(tuple);
        }
        const uint64_t signature = Signature(candidate);
        bool covered = false;
        // A kept set contained in the candidate makes it redundant: {x} or {x, y} is just {x}.
        // signatures[i] must belong to sets[i], so both grow together.
        for (size_t i = 0; i < signatures.size() && !covered; ++i)
            covered = (signatures[i] & ~signature) == 0 && m_body->sets[i].IsSubsetOf(candidate);
        if (!covered && candidate.Count() != 0) {
            Append(candidate);
            if (m_body == nullptr || m_body->status != 0) return;
            try {
                signatures.push_back(signature);
            } catch (const std::bad_alloc&) {
                Fail(qzstatus::kNoMemory);
                return;
            }
        }
        int k = n - 1;
        // With two and three tests the choices run 0 0, 0 1, 0 2, 1 0 and so on; k falls below 0
        // once the first set has rolled over too.
        while (k >= 0 && ++choice[size_t(k)] == before.At(uint16_t(k)).Count()) {
            choice[size_t(k)] = 0;
            --k;
        }
        if (k < 0) return;
    }
}

void CTupleSetList::MarkPath(const CPatternPath& path, uint8_t flag) {
    if (Count() == 0 || !MakeUnique()) return;
    for (CTupleSet& set : m_body->sets) set.MarkPath(path, flag);
}

bool CTupleSetList::FirstFlaggedPath(CPatternPath& path) const {
    for (uint16_t i = 0; i < Count(); ++i)
        if (m_body->sets[i].FirstFlaggedPath(path)) return true;
    return false;
}

void CTupleSetList::RemoveOptional(const CPatternPath& path) {
    if (Count() == 0 || !MakeUnique()) return;
    // A set left without tuples stays in the list, so the number of alternatives does not change.
    for (CTupleSet& set : m_body->sets) set.RemoveOptional(path);
}
