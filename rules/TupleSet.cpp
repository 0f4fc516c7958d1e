/*
 * Keeps ordered conjunctions of tuples and reasons about what their tests imply. Code that adds a
 * tuple first gets a private body and then asks for room, because running out of room empties the
 * body and leaves a status in it. Closure expands one test into all it implies, and ConflictsWith
 * compares two such closures to find contradictions that the tests themselves do not show.
 * RemoveOptional rewrites paths and child counts so that the remaining tuples fit the pattern
 * without the node.
 */
#include "rules/TupleSet.h"

#include "core/AttrValue.h"
#include "core/OutputMessage.h"
#include "core/Status.h"
#include "rules/OpcodeTable.h"

#include <new>

namespace {

constexpr int16_t kWordNodeType = 50;
constexpr int16_t kPunctNodeType = 52;

// The query kinds that pair a part of speech in sub with a constant, so that dropping the constant
// leaves a plain part-of-speech test.
bool IsValueQuery(int16_t arg) {
    return arg == kTestFeature || arg == kTestDictAttr || arg == kTestRoot ||
           arg == kTestFormOfPofS;
}

// The copy of u that tests whether the node is a word node.
CTuple WordNodeTest(const CTuple& u) {
    // Path, reference and flag stay those of u. Clearing the other operands makes the word tests
    // derived from different queries equal, so Closure adds one of them.
    CTuple t = u;
    t.SetOpcode(kOpGroupNode);
    t.SetArg(kWordNodeType);
    t.SetConstIndex(0);
    t.SetSub(0);
    t.SetExtra(0);
    return t;
}

// The copy of u that asks only for the part of speech.
CTuple PofSOnly(const CTuple& u) {
    CTuple t = u;
    t.SetArg(kTestPofS);
    t.SetConstIndex(0);
    t.SetExtra(0);
    return t;
}

// The tests that the tuple implies directly, in the order they are added.
std::vector<CTuple> Implied(const CTuple& u) {
    // Gives one step of implication; Closure repeats it. IsAttr with a feature and part of speech
    // 3 gives IsAttr 3, which in turn gives HasAttr 3.
    std::vector<CTuple> implied;
    const int16_t arg = u.Arg();
    switch (u.Opcode()) {
    case kOpHasAttr:
        if (IsValueQuery(arg)) implied.push_back(PofSOnly(u));
        // Reference 0 is the node itself; a test about a referenced node says nothing about the
        // type of this one.
        if (u.RefIndex() == 0) implied.push_back(WordNodeTest(u));
        break;
    case kOpIsAttr:
        if (arg == kTestPofS) {
            CTuple has = u;
            has.SetOpcode(kOpHasAttr);
            implied.push_back(has);
        } else if (IsValueQuery(arg)) {
            implied.push_back(PofSOnly(u));
        }
        if (u.RefIndex() == 0) implied.push_back(WordNodeTest(u));
        break;
    case kOpPunctNode: {
        CTuple group = u;
        group.SetOpcode(kOpGroupNode);
        group.SetArg(kPunctNodeType);
        implied.push_back(group);
        break;
    }
    case kOpNotHasAttr: {
        CTuple notIs = u;
        notIs.SetOpcode(kOpNotIsAttr);
        implied.push_back(notIs);
        break;
    }
    default:
        break;
    }
    return implied;
}

bool Holds(const std::vector<CTuple>& tuples, const CTuple& tuple) {
    for (const CTuple& held : tuples)
        if (held == tuple) return true;
    return false;
}

} // namespace

bool CTupleSet::MakeUnique() {
    return MakeUniqueCopy();
}

// Needs a private body, so MakeUnique comes first. After a failure the set is empty but its status
// stays, so callers should look at BodyStatus and not at the count.
bool CTupleSet::Room() {
    const size_t needed = m_body->tuples.size() + 1;
    if (needed > kMaxTuples) {
        OutputMessage("Too many tuples");
        m_body->status = qzstatus::kLimitExceeded;
        // Swapping with a temporary gives the memory back, which clear would not do.
        std::vector<CTuple>().swap(m_body->tuples);
        return false;
    }
    if (needed <= m_body->tuples.capacity()) return true;
    // Grows by doubling: a set built one tuple at a time stays linear.
    try {
        // The first tuple reserves 16 places and the seventeenth asks for 34.
        m_body->tuples.reserve(needed < 8 ? 16 : needed * 2);
    } catch (const std::bad_alloc&) {
        m_body->status = qzstatus::kNoMemory;
        std::vector<CTuple>().swap(m_body->tuples);
        return false;
    }
    return true;
}

CTuple CTupleSet::At(uint16_t i) const {
    if (m_body == nullptr) return CTuple();
    if (i >= m_body->tuples.size()) {
        // The mark goes into the body even though the method is const, so handles sharing the body
        // see it too.
        m_body->status = qzstatus::kUnsupported;
        return CTuple();
    }
    return m_body->tuples[i];
}

void CTupleSet::Append(const CTuple& tuple) {
    if (!MakeUnique() || !Room()) return;
    m_body->tuples.push_back(tuple);
}

void CTupleSet::AppendAll(const CTupleSet& other) {
    // The second handle also makes the first Append detach this set, so the count walked stays
    // fixed: {a, b} with itself gives {a, b, a, b}.
    const CTupleSet copy = other; // the other may be this set
    for (uint16_t i = 0; i < copy.Count(); ++i) Append(copy.m_body->tuples[i]);
}

void CTupleSet::SetAt(uint16_t i, const CTuple& tuple) {
    if (i >= Count() || !MakeUnique()) return;
    m_body->tuples[i] = tuple;
}

void CTupleSet::AddUnique(const CTuple& tuple) {
    // Looking before Append keeps a duplicate from detaching a shared body. Tuples that differ in
    // their flag alone are not duplicates.
    if (m_body != nullptr && Holds(m_body->tuples, tuple)) return;
    Append(tuple);
}

void CTupleSet::Prepend(const CTuple& tuple) {
    if (!MakeUnique() || !Room()) return;
    m_body->tuples.insert(m_body->tuples.begin(), tuple);
}

bool CTupleSet::IsSubsetOf(const CTupleSet& other) const {
    // The two count checks also cover handles without body, which the loop below could not read.
    // Repeats do not matter: {a, a} is a subset of {a}.
    if (Count() == 0) return true;
    if (other.Count() == 0) return false;
    for (const CTuple& tuple : m_body->tuples)
        if (!Holds(other.m_body->tuples, tuple)) return false;
    return true;
}

bool CTupleSet::operator==(const CTupleSet& other) const {
    if (Count() != other.Count()) return false;
    for (uint16_t i = 0; i < Count(); ++i)
        if (m_body->tuples[i] != other.m_body->tuples[i]) return false;
    return true;
}

uint16_t CTupleSet::Hash() const {
    uint16_t h = 0;
    // Addition ignores order, so {a, b} and {b, a} share a hash although operator== tells them
    // apart.
    for (uint16_t i = 0; i < Count(); ++i) h = uint16_t(h + m_body->tuples[i].Hash());
    return h;
}

void CTupleSet::MarkPath(const CPatternPath& path, uint8_t flag) {
    for (uint16_t i = 0; i < Count(); ++i) {
        if (m_body->tuples[i].Path() != path) continue;
        // Detaches at the first match, so a set without tuples about the path stays shared.
        if (!MakeUnique()) return;
        m_body->tuples[i].SetFlag(flag);
    }
}

bool CTupleSet::FirstFlaggedPath(CPatternPath& path) const {
    for (uint16_t i = 0; i < Count(); ++i) {
        if (m_body->tuples[i].Flag() != 0) {
            path = m_body->tuples[i].Path();
            return true;
        }
    }
    return false;
}

void CTupleSet::Closure(const CTuple& tuple) {
    Release();
    Append(tuple);
    bool added = true;
    while (added && m_body != nullptr) {
        added = false;
        for (uint16_t i = 0; i < Count(); ++i) {
            // A copy, because Append may move the vector's storage while u is still in use.
            const CTuple u = m_body->tuples[i];
            for (const CTuple& implied : Implied(u)) {
                if (Holds(m_body->tuples, implied)) continue;
                Append(implied);
                added = true;
            }
        }
    }
}

// The path needs at least one step. With path 1.2, tuples at 1.2 go, a tuple at 1.3 moves to 1.2,
// and a ChildCount of 3 at node 1 becomes 2.
void CTupleSet::RemoveOptional(const CPatternPath& path) {
    if (m_body == nullptr) return;
    std::vector<CTuple> kept;
    try {
        // With the full size reserved here, the push_back calls below need no further storage.
        kept.reserve(m_body->tuples.size());
    } catch (const std::bad_alloc&) {
        m_status = qzstatus::kNoMemory;
        return;
    }
    const uint8_t last = uint8_t(path.Count() - 1);
    CPatternPath parent = path;
    parent.DropLast();
    bool skipping = false;
    for (const CTuple& original : m_body->tuples) {
        if (skipping) {
            if (original.Opcode() == kOpEndOfOptional) skipping = false;
            continue;
        }
        CTuple tuple = original;
        CPatternPath at = tuple.Path();
        if (tuple.Opcode() == kOpChildCount && at == parent) tuple.SetArg(int16_t(tuple.Arg() - 1));
        if (at == path) {
            // From a MoveNode at the path up to and including the next EndOfOptional everything is
            // dropped, whatever its path.
            if (tuple.Opcode() == kOpMoveNode) skipping = true;
            continue;
        }
        // The length check comes first so that the steps read below, up to index last, exist in
        // this path.
        bool sameParent = at.Count() >= path.Count();
        for (uint8_t i = 0; sameParent && i < last; ++i) sameParent = at.Step(i) == path.Step(i);
        if (sameParent && !(at <= path)) {
            at.SetStep(last, uint8_t(at.Step(last) - 1));
            tuple.SetPath(at);
        }
        kept.push_back(tuple);
    }
    // Detaching comes last; until then the body is just read, and a failure leaves the set as it
    // was.
    if (!MakeUnique()) return;
    m_body->tuples.swap(kept);
}

bool CTuple::ConflictsWith(const CTuple& other) const {
    if (m_body == nullptr || other.m_body == nullptr) return false;
    if (m_body->path != other.m_body->path || m_body->refIndex != other.m_body->refIndex)
        return false;
    if (Contradicts(other)) return true;
    // A PunctNode test and a HasAttr test on the node itself do not contradict directly, but their
    // closures hold GroupNode 52 and GroupNode 50, which do.
    CTupleSet mine, theirs;
    mine.Closure(*this);
    theirs.Closure(other);
    for (uint16_t i = 0; i < mine.Count(); ++i)
        for (uint16_t j = 0; j < theirs.Count(); ++j)
            if (mine.At(i).Contradicts(theirs.At(j))) return true;
    return false;
}
