/*
 * Stores the rules of a set and expands optional pattern parts into separate rules. Additions pass
 * through Room, which on failure records a status and drops all rules, so callers must check
 * Status rather than rely on the count.
 */
#include "rules/IntermediateRuleSet.h"

#include "core/OutputMessage.h"
#include "core/Status.h"

#include <new>

const CIntermediateRule& CIntermediateRuleSet::Rule(uint16_t i) const {
    static const CIntermediateRule empty;
    return i < Count() ? m_rules[i] : empty;
}

CIntermediateRule& CIntermediateRuleSet::Rule(uint16_t i) {
    // Writes to an out-of-range rule land here and are lost at the next such call.
    static thread_local CIntermediateRule scratch; // each thread its own
    if (i < Count()) return m_rules[i];
    scratch = CIntermediateRule();
    return scratch;
}

bool CIntermediateRuleSet::Room() {
    const size_t needed = m_rules.size() + 1;
    if (needed > kMaxRules) {
        OutputMessage("Too many rules in intermediate");
        m_status = qzstatus::kLimitExceeded;
        std::vector<CIntermediateRule>().swap(m_rules);
        return false;
    }
    if (needed <= m_rules.capacity()) return true;
    // Grows by doubling: a set built one tuple at a time stays linear.
    try {
        m_rules.reserve(needed < 8 ? 16 : needed * 2);
    } catch (const std::bad_alloc&) {
        m_status = qzstatus::kNoMemory;
        std::vector<CIntermediateRule>().swap(m_rules);
        return false;
    }
    return true;
}

// The rule must not be an element of this set, since Room may move or free the array before the
// copy. The number comes back even when nothing was added.
uint16_t CIntermediateRuleSet::AppendRule(const CIntermediateRule& rule) {
    if (Room()) m_rules.push_back(rule);
    return rule.number;
}

void CIntermediateRuleSet::InsertRuleAfter(uint16_t i, const CIntermediateRule& rule) {
    if (m_rules.empty() && i == 0) {
        AppendRule(rule);
        return;
    }
    if (i >= Count() || !Room()) return;
    m_rules.insert(m_rules.begin() + i + 1, rule);
}

void CIntermediateRuleSet::SplitOptional() {
    bool split = true;
    while (split && m_status == 0) {
        split = false;
        // The inserted rule is visited next, and further passes catch parts left in the first.
        // Independent optional parts x and y give four rules: xy, x, y, neither.
        for (uint16_t i = 0; i < Count() && m_status == 0; ++i) {
            CPatternPath optional;
            if (!m_rules[i].patterns.FirstFlaggedPath(optional)) continue;
            CIntermediateRule without = m_rules[i];
            without.patterns.RemoveOptional(optional);
            without.production.RemoveOptional(optional);
            m_rules[i].patterns.MarkPath(optional, 0);
            InsertRuleAfter(i, without);
            split = true;
        }
    }
}
