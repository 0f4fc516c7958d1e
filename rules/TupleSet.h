#pragma once

#include <cstdint>
#include <vector>

#include "core/CowHandle.h"
#include "rules/Tuple.h"

struct TTupleSetBody {
    uint32_t refs = 1;
    int16_t status = 0;
    std::vector<CTuple> tuples;
};

// A conjunction of tuples, in the order added: the tests of one pattern or
// the actions of one production. A copy-on-write handle; a handle without
// body is the empty set.
class CTupleSet : public TCowHandle<TTupleSetBody> {
public:
    // The most tuples one set holds.
    static constexpr uint32_t kMaxTuples = 48000;

    CTupleSet() = default;

    // The body's own status: kLimitExceeded after the limit, kUnsupported
    // after a read out of range.
    int16_t BodyStatus() const { return m_body ? m_body->status : 0; }
    uint16_t Count() const { return m_body ? uint16_t(m_body->tuples.size()) : 0; }
    // A copy of tuple i; the empty tuple (and body status kUnsupported) out of range.
    CTuple At(uint16_t i) const;

    void Append(const CTuple& tuple);
    void AppendAll(const CTupleSet& other);
    // Replaces tuple i when i is below the count.
    void SetAt(uint16_t i, const CTuple& tuple);
    // Appends unless an equal tuple is held.
    void AddUnique(const CTuple& tuple);
    // Puts the tuple in front of the others.
    void Prepend(const CTuple& tuple);

    // Every tuple of this set equals one of the other; the empty set is a
    // subset of every set.
    bool IsSubsetOf(const CTupleSet& other) const;
    bool operator==(const CTupleSet& other) const;
    bool operator!=(const CTupleSet& other) const { return !(*this == other); }
    // The wrapping sum of the tuples' hashes.
    uint16_t Hash() const;

    // Sets the flag of every tuple about the path.
    void MarkPath(const CPatternPath& path, uint8_t flag);
    // The path of the first flagged tuple; false when none is flagged.
    bool FirstFlaggedPath(CPatternPath& path) const;
    // The set becomes the tests that the tuple implies, the tuple first.
    void Closure(const CTuple& tuple);
    // Takes the optional pattern node at the path out of the set, with what
    // belongs only to it, and moves its later siblings one place left.
    void RemoveOptional(const CPatternPath& path);

private:
    [[nodiscard]] bool MakeUnique();
    // Room for one more tuple within the limit; false when there is none.
    bool Room();
};
