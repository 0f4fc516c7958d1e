#pragma once

#include <cstdint>

#include "model/NodeWord.h"
#include "model/SimpleUnit.h"
#include "model/TransUnitHandle.h"

// The candidates of a word; the three arrays always have the same count.
class CNodeWordBody {
public:
    CNodeWordBody() = default;
    CNodeWordBody(const CNodeWordBody& other)
        : status(other.status), units(other.units), excluded(other.excluded),
          scores(other.scores), primary(other.primary), selected(other.selected) {}
    CNodeWordBody& operator=(const CNodeWordBody&) = delete;

    uint32_t Count() const { return units.GetCount(); }
    bool Active(uint32_t i) const { return excluded.GetAt(i) == 0; }
    bool HasPrimary() const { return primary != CNodeWord::kNoPrimary && primary < Count(); }
    CTransUnitHandle& Unit(uint32_t i) { return units.GetAt(i); }
    const CTransUnitHandle& Unit(uint32_t i) const { return units.GetAt(i); }

    // Candidate i's TestAll (all set) or TestAny. A simple unit, nearly
    // every candidate, is asked by a direct call rather than through the
    // handle and the unit's virtual test.
    template <bool all>
    [[gnu::always_inline]] bool UnitPasses(uint32_t i, const CNodeRef& ref,
                                           const TAttrQuery& query) const {
        return BodyPasses<all>(Unit(i).Body(), ref, query);
    }
    // The same test of a candidate's unit body (or none).
    template <bool all>
    [[gnu::always_inline]] static bool BodyPasses(const CTransUnit* body, const CNodeRef& ref,
                                                  const TAttrQuery& query) {
        if (body != nullptr && body->IsSimple())
            return static_cast<const CSimpleUnit*>(body)->TestHere(ref, query);
        return OtherUnitPasses(all, body, ref, query);
    }
    // The same test of any other unit (or none), through its virtual test.
    [[gnu::noinline]] static bool OtherUnitPasses(bool all, const CTransUnit* body,
                                                  const CNodeRef& ref, const TAttrQuery& query) {
        if (body == nullptr)
            return false;
        return all ? body->TestAll(ref, query) : body->TestAny(ref, query);
    }
    // Candidate i's GetAttr, a simple unit's by a direct call.
    CAttrValue UnitAttr(uint32_t i, const CNodeRef& ref, uint16_t id) const {
        const CTransUnitHandle& unit = Unit(i);
        const CTransUnit* body = unit.Body();
        if (body != nullptr && body->IsSimple())
            return static_cast<const CSimpleUnit*>(body)->AttrHere(ref, id);
        return unit.GetAttr(ref, id);
    }
    // Whether candidate i is of the part of speech c (its Source side).
    bool OfCategory(uint32_t i, uint8_t c) const {
        return UnitPasses<false>(i, CNodeRef(), TAttrQuery(kTestPofS, c, CAttrValue(int32_t(0))));
    }
    // With a primary chosen, a translation index t >= 1 reaches it only when
    // it names the primary or the first candidate is compound.
    bool ReachesPrimary(const CNodeRef& ref) const {
        return ref.trans < 1 || ref.trans - 1 == primary || Unit(0).IsCompound();
    }
    // Index of the first active candidate (of the category), or Count().
    uint32_t FirstActive(bool ofCategory = false, uint8_t c = 0) const {
        for (uint32_t i = 0; i < Count(); ++i)
            if (Active(i) && (!ofCategory || OfCategory(i, c)))
                return i;
        return Count();
    }
    // The active candidate with the highest score above -32000 (the earlier
    // one on a tie), or candidate 0; the score is answered too.
    uint32_t Best(int16_t& score) const {
        uint32_t best = 0;
        score = -32000;
        for (uint32_t i = 0; i < Count(); ++i) {
            if (Active(i) && scores.GetAt(i) > score) {
                best = i;
                score = scores.GetAt(i);
            }
        }
        return best;
    }

    int16_t status = 0;
    uint32_t refs = 1;
    CTransUnitArray units;
    CByteArray excluded;
    CInt16Array scores;
    uint16_t primary = CNodeWord::kNoPrimary;
    uint8_t selected = 0;
};
