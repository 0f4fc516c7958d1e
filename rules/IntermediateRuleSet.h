#pragma once

#include <cstdint>
#include <vector>

#include "core/StringDyn.h"
#include "rules/OperandPool.h"
#include "rules/TupleSet.h"
#include "rules/TupleSetList.h"

// One rule in the intermediate form: its patterns as alternatives of test
// sets and its production as one set of actions.
struct CIntermediateRule {
    uint16_t number = 0;
    CTupleSetList patterns;
    CTupleSet production;
};

// The rules of one rule set with its name, kind and operand pool, as the
// parser builds them and the emitters write them.
class CIntermediateRuleSet {
public:
    // The most rules one set holds.
    static constexpr uint32_t kMaxRules = 32000;

    int16_t Status() const { return m_status; }
    void SetStatus(int16_t status) { m_status = status; }
    const CStringDyn& Name() const { return m_name; }
    void SetName(const CStringDyn& name) { m_name = name; }
    uint8_t Kind() const { return m_kind; }
    void SetKind(uint8_t kind) { m_kind = kind; }
    COperandPool& Operands() { return m_operands; }
    const COperandPool& Operands() const { return m_operands; }

    uint16_t Count() const { return uint16_t(m_rules.size()); }
    // A rule out of range reads as an empty rule.
    const CIntermediateRule& Rule(uint16_t i) const;
    CIntermediateRule& Rule(uint16_t i);

    // Appends a copy (sharing its sets) and answers the rule's number.
    uint16_t AppendRule(const CIntermediateRule& rule);
    // Puts a copy after position i (appends to an empty set for i = 0).
    void InsertRuleAfter(uint16_t i, const CIntermediateRule& rule);
    // Splits every rule with an optional pattern part into the rule with the
    // part followed by the rule without it, until no optional part is left.
    void SplitOptional();

private:
    bool Room();

    int16_t m_status = 0;
    CStringDyn m_name;
    uint8_t m_kind = 0;
    COperandPool m_operands;
    std::vector<CIntermediateRule> m_rules;
};
