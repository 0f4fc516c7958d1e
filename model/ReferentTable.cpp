/*
 * Remembers which node was last filed for each combination of person, number, gender and human
 * flag, and finds the latest one that fits a key. A key is turned into ranges over the four axes,
 * and filing and finding both walk the slots these ranges cover. A counter in the shared body
 * stamps each filing, so a higher stamp means a later one. The text form writes the counter and
 * then node and stamp per slot, and reading must follow the same order.
 */
#include "model/ReferentTable.h"

#include "core/SoftCheck.h"
#include "model/StringNode.h"

namespace {

struct TRange {
    int low;
    int high;
};

// Gives the index span a key value covers on one axis: a known value covers one index, another
// value the whole axis from 0 to openHigh. An axis of two values passes c as 0; without the test
// for that, an unset value of 0 could match c and give index 2, outside the axis.
TRange RangeOf(int16_t value, int16_t a, int16_t b, int16_t c, int openHigh) {
    if (value == a) return {0, 0};
    if (value == b) return {1, 1};
    if (c != 0 && value == c) return {2, 2};
    return {0, openHigh};
}

// Numbers the slots with the human flag changing fastest. Person 1, number 0, gender 2 and flag 1
// give ((1*2+0)*3+2)*2+1 = 17; the highest indices 2, 1, 2, 1 give 35, the last of 36.
int SlotOf(int p, int n, int g, int h) {
    return ((p * 2 + n) * 3 + g) * 2 + h;
}

// Calls visit(slot) for each slot the key matches, in slot order.
template <typename F> void ForEachSlot(const CAgreementKey& key, F visit) {
    const TRange p = RangeOf(key.Person, CAgreementKey::kFirstPerson, CAgreementKey::kSecondPerson,
                             CAgreementKey::kThirdPerson, 2);
    const TRange n = RangeOf(key.Number, CAgreementKey::kSingular, CAgreementKey::kPlural, 0, 1);
    const TRange g = RangeOf(key.Gender, CAgreementKey::kMasculine, CAgreementKey::kFeminine,
                             CAgreementKey::kNeuter, 2);
    const TRange h = RangeOf(key.HumanFlag, CAgreementKey::kHuman, CAgreementKey::kNonHuman, 0, 1);
    for (int pi = p.low; pi <= p.high; ++pi)
        for (int ni = n.low; ni <= n.high; ++ni)
            for (int gi = g.low; gi <= g.high; ++gi)
                for (int hi = h.low; hi <= h.high; ++hi) {
                    // The ranges above keep every slot inside the table.
                    const int slot = SlotOf(pi, ni, gi, hi);
                    if (QZ_CHECK(slot >= 0 && slot < CReferentTable::kSlots)) visit(slot);
                }
}

} // namespace

void CReferentTable::Store(const CAgreementKey& key, const CNodeHandle& node) {
    // The body must be private before the counter moves, or other handles sharing it would see
    // this filing.
    if (!MakeUnique()) return;
    // The first filing gets stamp 1, which leaves 0 to mean a slot never filed.
    const uint32_t stamp = ++m_body->counter;
    ForEachSlot(key, [&](int slot) {
        m_body->nodes[slot] = node;
        m_body->stamps[slot] = stamp;
    });
}

CNodeHandle CReferentTable::FindStamped(const CAgreementKey& key, uint32_t& stamp) const {
    stamp = 0;
    CNodeHandle result;
    if (m_body == nullptr) return result;
    ForEachSlot(key, [&](int slot) {
        // An empty node can have been stored, so the stamp alone does not prove a find. Within one
        // filing the stamps are equal and the node is the same, so keeping the first loses
        // nothing.
        if (!m_body->nodes[slot].IsEmpty() && m_body->stamps[slot] > stamp) {
            result = m_body->nodes[slot];
            stamp = m_body->stamps[slot];
        }
    });
    return result;
}

CNodeHandle CReferentTable::Find(const CAgreementKey& key) const {
    uint32_t stamp = 0;
    return FindStamped(key, stamp);
}

CNodeHandle CReferentTable::FindLatestOf(bool firstSingular, bool firstPlural, bool secondSingular,
                                         bool secondPlural, bool thirdSingular,
                                         bool thirdPlural) const {
    const struct {
        bool on;
        int16_t person;
        int16_t number;
    } combos[] = {
        {firstSingular, CAgreementKey::kFirstPerson, CAgreementKey::kSingular},
        {firstPlural, CAgreementKey::kFirstPerson, CAgreementKey::kPlural},
        {secondSingular, CAgreementKey::kSecondPerson, CAgreementKey::kSingular},
        {secondPlural, CAgreementKey::kSecondPerson, CAgreementKey::kPlural},
        {thirdSingular, CAgreementKey::kThirdPerson, CAgreementKey::kSingular},
        {thirdPlural, CAgreementKey::kThirdPerson, CAgreementKey::kPlural},
    };
    uint32_t best = 0;
    CNodeHandle result;
    for (const auto& c : combos) {
        if (!c.on) continue;
        uint32_t stamp = 0;
        // Gender and human flag are passed as 0, to leave both axes open.
        CNodeHandle node = FindStamped(CAgreementKey(c.person, c.number, 0, 0), stamp);
        // Of equal stamps the later combination wins; nothing found is stamp 0.
        if (!node.IsEmpty() && stamp >= best) {
            result = node;
            best = stamp;
        }
    }
    return result;
}

uint32_t CReferentTable::Stamp(int slot) const {
    return m_body != nullptr && slot >= 0 && slot < kSlots ? m_body->stamps[slot] : 0;
}

CNodeHandle CReferentTable::Slot(int slot) const {
    return m_body != nullptr && slot >= 0 && slot < kSlots ? m_body->nodes[slot] : CNodeHandle();
}

CStringDyn CReferentTable::ToText() const {
    CStringDyn text;
    if (m_body == nullptr) return text;
    text.AppendField(CStringDyn(m_body->counter));
    for (int slot = 0; slot < kSlots; ++slot) {
        // A referent read back from an earlier save is a string node already:
        // it is saved as it is, since a fresh copy would lose its text.
        const CNodeHandle& node = m_body->nodes[slot];
        CStringDyn referent;
        if (node.NodeType() == kNodeString)
            referent = node.ToText();
        else if (!node.IsEmpty())
            referent = CopyAsStringNode(node).ToText();
        // An empty slot still writes its field, so that the pairs stay in step.
        text.AppendField(referent);
        text.AppendField(CStringDyn(m_body->stamps[slot]));
    }
    return text;
}

void CReferentTable::FromText(CStringDyn text) {
    // The old body goes first, so empty text leaves an empty table, and otherwise the fields are
    // read into a fresh body whose slots start out empty.
    Release();
    if (text.IsEmpty() || !MakeUnique()) return;
    text.TakeField().ToULong(m_body->counter);
    for (int slot = 0; slot < kSlots; ++slot) {
        const CStringDyn referent = text.TakeField();
        if (!referent.IsEmpty()) m_body->nodes[slot].FromText(referent);
        text.TakeField().ToULong(m_body->stamps[slot]);
    }
}
