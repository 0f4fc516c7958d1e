#pragma once

#include <cstdint>

#include "core/AgreementKey.h"
#include "core/CowHandle.h"
#include "core/StringDyn.h"
#include "model/NodeHandle.h"

// The shared fields of a referent table.
struct TReferentTableBody {
    static constexpr int kSlots = 36;
    int16_t status = 0;
    uint32_t refs = 1;
    CNodeHandle nodes[kSlots];
    uint32_t stamps[kSlots] = {};
    uint32_t counter = 0;
};

// The nodes last filed as possible antecedents, one slot per person, number,
// gender and human flag (36 in all), each with the stamp of its filing. A
// copy-on-write handle over a counted body; saved as a text form.
class CReferentTable : public TCowHandle<TReferentTableBody> {
public:
    static constexpr int kSlots = TReferentTableBody::kSlots;

    // Files the node under every slot the key allows, all with one new stamp.
    void Store(const CAgreementKey& key, const CNodeHandle& node);
    // The most recently filed node among the slots the key allows.
    CNodeHandle Find(const CAgreementKey& key) const;
    // The most recent node among the person-and-number combinations flagged.
    CNodeHandle FindLatestOf(bool firstSingular, bool firstPlural, bool secondSingular,
                             bool secondPlural, bool thirdSingular, bool thirdPlural) const;

    // Reading the slots directly (for saving and tests).
    uint32_t Counter() const { return m_body ? m_body->counter : 0; }
    uint32_t Stamp(int slot) const;
    CNodeHandle Slot(int slot) const;

    // 73 length-tagged fields; empty without a body.
    CStringDyn ToText() const;
    void FromText(CStringDyn text);

private:
    [[nodiscard]] bool MakeUnique() { return MakeUniqueCopy(); }
    // The best node among the slots the key matches, and its stamp.
    CNodeHandle FindStamped(const CAgreementKey& key, uint32_t& stamp) const;
};
