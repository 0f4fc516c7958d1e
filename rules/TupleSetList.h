#pragma once

#include <cstdint>
#include <vector>

#include "core/CowHandle.h"
#include "rules/TupleSet.h"

struct TTupleSetListBody {
    uint32_t refs = 1;
    int16_t status = 0;
    std::vector<CTupleSet> sets;
};

// Alternatives: a disjunction of tuple sets, each a conjunction. The parser
// keeps every pattern in this form.
class CTupleSetList : public TCowHandle<TTupleSetListBody> {
public:
    // The most sets one list holds.
    static constexpr uint32_t kMaxSets = 32000;
    // The most choices (one test from each alternative) a negation walks
    // through before it gives up, as many as a list may hold.
    static constexpr uint32_t kMaxNegateChoices = kMaxSets;

    CTupleSetList() = default;

    int16_t BodyStatus() const { return m_body ? m_body->status : 0; }
    uint16_t Count() const { return m_body ? uint16_t(m_body->sets.size()) : 0; }
    // An empty set out of range.
    CTupleSet At(uint16_t i) const;
    // Replaces set i below the count, appends at the count, else nothing.
    void SetAt(uint16_t i, const CTupleSet& set);
    void Append(const CTupleSet& set);

    // The tuple is added to every alternative (an empty list gets {t}).
    void AndTuple(const CTuple& tuple);
    // The conjunction of two disjunctions: every set of this list joined with
    // every set of the other, this list's sets outermost.
    void AndWith(const CTupleSetList& other);
    // Appends the other's sets.
    void OrWith(const CTupleSetList& other);
    // The list becomes the alternatives of its negation.
    void Negate();

    void MarkPath(const CPatternPath& path, uint8_t flag);
    bool FirstFlaggedPath(CPatternPath& path) const;
    void RemoveOptional(const CPatternPath& path);

private:
    [[nodiscard]] bool MakeUnique();
    bool Room();
    void Fail(int16_t status);
};
