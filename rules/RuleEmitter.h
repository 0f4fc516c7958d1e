#pragma once

#include <cstdint>
#include <vector>

#include "core/BlockDyn.h"
#include "core/StringDyn.h"
#include "rules/IntermediateRuleSet.h"
#include "rules/PatternPathTable.h"
#include "rules/RuleEmitterBase.h"

// A tuple of the compiler's own, never written as an instruction: it defines
// the label its constant names at the place it stands (the branches of an
// if/else in a production jump to such labels).
constexpr uint8_t kOpDefineLabel = 0xFE;

// Writes the byte code of one rule set from its intermediate form and
// serializes it as the compiled record. Jumps name labels; every jump target
// is patched to the absolute offset of its label when the record is
// serialized. The nodes that a rule's patterns mention get slot numbers by
// the order of their paths.
//
// Status: kNoMemory when memory ran out, kLimitExceeded when the code (32000 bytes), the
// jump or label lists (32000 entries) or the node slots of one rule (32)
// overflow, kUnsupported when a jump names a label that was never defined or a
// production names a node that no pattern matched. A record is serialized
// only while the status is 0.
class CRuleEmitter : public CRuleEmitterBase {
public:
    static constexpr uint16_t kMaxLabels = 32000;
    static constexpr uint16_t kMaxSlots = 32;

    // The counter numbers the pattern-failure labels; the compiler keeps it
    // for the whole compilation.
    explicit CRuleEmitter(uint16_t& patternFailures) : m_patternFailures(patternFailures) {}
    ~CRuleEmitter() override = default;

    void ResolveLabels() override;
    // A traversal block (kinds 12 to 14).
    virtual void EmitBlock(CIntermediateRuleSet& rules);
    // A verb-frame block; rewrites the rules' particle and object tests first.
    void EmitVerbFrameBlock(CIntermediateRuleSet& rules);
    // A procedure body (kinds 10 and 16).
    void EmitProcedure(const CTupleSet& body);

    void EmitByte(uint8_t b);
    void EmitWord(uint16_t w);
    void EmitJump(uint8_t op, const CStringDyn& label);
    void DefineLabel(const CStringDyn& label);
    // Empties the code and both label lists, keeping status and slot table.
    void Reset();
    void SetOperands(const COperandPool& pool) { m_operands = pool; }
    void SetStatus(int16_t status) { m_status = status; }

    // The compiled record; an empty block while the emitter is in error.
    CBlockDyn Serialize();

    // How a tuple is written, as its opcode's entry in rules/OpcodeTable.cpp
    // says: in a pattern its path is written in full and a failing test
    // jumps to the pattern's failure label.
    void EmitTuple(const CTuple& tuple, bool inPattern, uint16_t failure, bool jumpOnFailure);
    void EmitTupleSet(const CTupleSet& set);

protected:
    void EmitRule(const CIntermediateRule& rule, uint16_t n);
    void EmitPatterns(const CTupleSetList& patterns, uint16_t n);
    void EmitSlotSetup(const CTupleSetList& patterns, const CTupleSet& production);
    void EmitVerbFrameRule(CIntermediateRule& rule, uint16_t n);
    void PrepareVerbFrameRule(CIntermediateRule& rule);

    CPatternPathTable m_slots;

private:
    struct TLabel {
        CStringDyn label;
        uint16_t position;
    };
    void AddLabel(std::vector<TLabel>& list, const CStringDyn& label, const char* overflow);
    struct TOperands;
    // The instruction byte and its operands in the order of its letters.
    void EmitInstruction(uint8_t op, const CTuple& tuple, const TOperands& from);
    void EmitPath(const CPatternPath& path);
    void EmitSlot(const CTuple& tuple);
    void FreeCode();

    uint16_t& m_patternFailures;
    std::vector<TLabel> m_branches;
    std::vector<TLabel> m_definitions;
};

// Labels: a prefix and a number in plain decimal.
CStringDyn RuleLabel(const char* prefix, uint16_t n);
