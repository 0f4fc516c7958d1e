/*
 * Turns the tuples of rules and procedures into interpreter code. EmitBlock and EmitVerbFrameBlock
 * walk the rules; EmitPatterns writes a rule's tests, then its production is written through
 * EmitTupleSet, and EmitTuple chooses by opcode what EmitInstruction puts out. All bytes pass
 * through EmitByte into one growing buffer, and once m_status is set, EmitByte and AddLabel do
 * nothing, so callers need not check after each write. SetOperands has to come before any tuple
 * whose constant is read here, and Serialize comes last, because it fills in the jump targets.
 */
#include "rules/RuleEmitter.h"
#include "core/AllocFault.h"

#include "core/OutputMessage.h"
#include "core/Status.h"
#include "rules/ByteCode.h"
#include "rules/OpcodeTable.h"

#include <new>
#include <string>
#include <unordered_map>

namespace {

// Set when a jump's label has no definition and when a tuple's path is not in the slot table.
constexpr int16_t kBadLabel = 3002;
constexpr int16_t kLimitExceeded = 3050;
// The constant a verb-frame object test compares with when it asks for the
// direct object.
constexpr int32_t kDirectObject = 1051;
constexpr int16_t kStatementType = 107;
constexpr uint8_t kNoSlot = 0xFF;

} // namespace

CStringDyn RuleLabel(const char* prefix, uint16_t n) {
    return CStringDyn(prefix) + CStringDyn(n);
}

// Buffer, length and capacity are cleared together, since loops up to m_codeLength index m_code
// without a null check. With capacity 0 the next successful EmitByte allocates afresh.
void CRuleEmitter::FreeCode() {
    CodeChanged();
    m_code.reset();
    m_codeLength = 0;
    m_codeCapacity = 0;
}

// On overflow or lack of memory the code written so far is dropped and the status set, so later
// calls return at the first line and no truncated code is left behind.
void CRuleEmitter::EmitByte(uint8_t b) {
    if (m_status != 0) return;
    CodeChanged();
    const uint32_t needed = uint32_t(m_codeLength) + 1;
    if (needed > bytecode::kMaxCode) {
        m_status = kLimitExceeded;
        FreeCode();
        return;
    }
    if (needed > m_codeCapacity) {
        // The spare 128 bytes save a copy per byte: the first byte allocates 129, and the next
        // growth comes at byte 130, to 258.
        const uint32_t capacity = needed + 128;
        uint8_t* grown = new (qzfault::kMayFail) uint8_t[capacity];
        if (grown == nullptr) {
            m_status = qzstatus::kNoMemory;
            FreeCode();
            return;
        }
        for (uint16_t i = 0; i < m_codeLength; ++i) grown[i] = m_code[i];
        m_code.reset(grown);
        m_codeCapacity = uint16_t(capacity);
    }
    m_code[m_codeLength++] = b;
}

void CRuleEmitter::EmitWord(uint16_t w) {
    EmitByte(uint8_t(w & 0xFF));
    EmitByte(uint8_t(w >> 8));
}

void CRuleEmitter::AddLabel(std::vector<TLabel>& list, const CStringDyn& label,
                            const char* overflow) {
    // After an error no bytes are written, so a position recorded now would point at nothing.
    if (m_status != 0) return;
    // The check comes before the push: entry 32000 is still accepted, the next one empties the
    // list and sets the status.
    if (list.size() + 1 > kMaxLabels) {
        OutputMessage(overflow);
        m_status = kLimitExceeded;
        std::vector<TLabel>().swap(list);
        return;
    }
    try {
        list.push_back(TLabel{label, m_codeLength});
    } catch (const std::bad_alloc&) {
        m_status = qzstatus::kNoMemory;
        std::vector<TLabel>().swap(list);
    }
}

// The label is recorded between the opcode and its two zero bytes, so the stored position is that
// of the operand. With the opcode at offset 10, position 11 is stored and ResolveLabels later
// fills bytes 11 and 12. Moving the AddLabel call would patch the wrong bytes.
void CRuleEmitter::EmitJump(uint8_t op, const CStringDyn& label) {
    EmitByte(op);
    AddLabel(m_branches, label, "branch list too large");
    EmitByte(0);
    EmitByte(0);
}

// The label stands for the offset of the next byte to be written, so it must be defined just
// before the instruction it marks.
void CRuleEmitter::DefineLabel(const CStringDyn& label) {
    AddLabel(m_definitions, label, "definition list too large");
}

// The buffer and its capacity are kept for reuse. An error status also stays, and EmitByte ignores
// everything until SetStatus(0) is called.
void CRuleEmitter::Reset() {
    CodeChanged();
    m_codeLength = 0;
    m_branches.clear();
    m_definitions.clear();
}

// Both lists are dropped after patching, so a second call finds no branches and returns at once.
// Label names are matched over the whole code, which is why the labels of rules and patterns carry
// numbers.
void CRuleEmitter::ResolveLabels() {
    if (m_status != 0 || m_code == nullptr || m_branches.empty()) return;
    CodeChanged();
    // The first definition of a label wins.
    std::unordered_map<std::string, uint16_t> positions;
    for (const TLabel& definition : m_definitions)
        positions.emplace(std::string(definition.label.Data(), definition.label.Length()),
                          definition.position);
    for (const TLabel& branch : m_branches) {
        const auto found =
            positions.find(std::string(branch.label.Data(), branch.label.Length()));
        if (found == positions.end()) {
            m_status = kBadLabel;
            return;
        }
        // Targets are stored low byte first, as EmitWord does: a label at 300 (0x012C) gives 0x2C,
        // then 0x01.
        m_code[branch.position] = uint8_t(found->second & 0xFF);
        m_code[branch.position + 1] = uint8_t(found->second >> 8);
    }
    std::vector<TLabel>().swap(m_branches);
    std::vector<TLabel>().swap(m_definitions);
}

CBlockDyn CRuleEmitter::Serialize() {
    // Resolving can itself set the status, so it has to run before the test below.
    ResolveLabels();
    if (m_status != 0 || m_operands.Status() != 0) return CBlockDyn();
    return WriteRecord();
}

// A path is a count byte followed by that many steps; a single 0 byte is therefore the empty path.
void CRuleEmitter::EmitPath(const CPatternPath& path) {
    EmitByte(path.Count());
    for (uint8_t i = 0; i < path.Count(); ++i) EmitByte(path.Step(i));
}

void CRuleEmitter::EmitSlot(const CTuple& tuple) {
    // Without slots (procedures, verb frames) every slot operand is 0.
    const int index = m_slots.IndexOf(tuple.Path());
    if (index < 0) {
        // The production names a node that none of the patterns matched;
        // the interpreter would have no node in that slot.
        m_status = kBadLabel;
        EmitByte(kNoSlot);
        return;
    }
    EmitByte(uint8_t(index));
}

// Where the operands of one written instruction come from.
struct CRuleEmitter::TOperands {
    bool fullPath;      // the first path operand is the tuple's path, else empty
    uint16_t ref;
    uint16_t konst;
    uint16_t words[3];  // the W and A operands in order
};

// The opcode's operand letters drive the output, so bytes appear in exactly the order of the
// letters. An opcode without operand letters is written as a lone byte.
void CRuleEmitter::EmitInstruction(uint8_t op, const CTuple& tuple, const TOperands& from) {
    EmitByte(op);
    const char* operands = OpcodeEntry(op).operands;
    if (operands == nullptr) return;
    bool firstPath = true;
    uint8_t word = 0;
    for (const char* o = operands; *o != '\0'; ++o) {
        switch (*o) {
        case 'P':
            // The first P is the tuple's own path, or an empty one when fullPath is off; later
            // ones are the second path.
            if (!firstPath)
                EmitPath(tuple.SecondPath());
            else if (from.fullPath)
                EmitPath(tuple.Path());
            else
                EmitByte(0);
            firstPath = false;
            break;
        case 'R':
            EmitWord(from.ref);
            break;
        case 'K':
            EmitWord(from.konst);
            break;
        case 'W':
        case 'A':
            // W and A draw on one counter: the first three take argument, sub and extra in turn,
            // and any further one is written as 0.
            EmitWord(word < 3 ? from.words[word++] : 0);
            break;
        case 'I':
            EmitSlot(tuple);
            break;
        case 'B':
            EmitByte(uint8_t(tuple.Arg() & 0xFF));
            break;
        case 'x':
            EmitByte(0);
            break;
        default:  // 'T': jumps are written by EmitJump
            break;
        }
    }
}

void CRuleEmitter::EmitTuple(const CTuple& tuple, bool inPattern, uint16_t failure,
                             bool jumpOnFailure) {
    const uint8_t op = tuple.Opcode();
    // Handled before the opcode table is consulted, because this opcode marks a place and produces
    // no bytes.
    if (op == kOpDefineLabel) {
        DefineLabel(m_operands.PeekConst(tuple.ConstIndex()).ToText());
        return;
    }
    TOperands from{inPattern, tuple.RefIndex(), tuple.ConstIndex(),
                   {uint16_t(tuple.Arg()), tuple.Sub(), tuple.Extra()}};
    switch (OpcodeEntry(op).emit) {
    case kEmitPlain:
        EmitInstruction(op, tuple, from);
        return;
    case kEmitTest:
        EmitInstruction(op, tuple, from);
        break;
    case kEmitProduction:
        // Within a pattern such a tuple leaves no code and no jump.
        if (!inPattern) EmitInstruction(op, tuple, from);
        return;
    case kEmitCurrentNode:
        from.fullPath = false;
        from.ref = 0;
        EmitInstruction(op, tuple, from);
        return;
    case kEmitCompare: {
        // The node's value, pushed with its name's constant (a string
        // attribute) in the sub field, against the tuple's constant.
        const bool text = op == kOpStringAttrEqual || op == kOpNotStringAttrEqual;
        const bool equal = op == kOpSynthEquals || op == kOpStringAttrEqual;
        // Three instructions replace one tuple. For kOpNotStringAttrEqual they are
        // kOpPushStringAttr with Sub() as constant, kOpPushConstant with the tuple's own constant,
        // and kOpCompareNotEqual; the failure jump after the switch then tests the result.
        TOperands value = from;
        value.konst = tuple.Sub();
        EmitInstruction(text ? kOpPushStringAttr : kOpPushSynthAttr, tuple, value);
        EmitInstruction(kOpPushConstant, tuple, from);
        EmitInstruction(equal ? kOpCompareEqual : kOpCompareNotEqual, tuple, from);
        break;
    }
    case kEmitJump:
        EmitJump(op, m_operands.PeekConst(tuple.ConstIndex()).ToText());
        return;
    default:
        return;
    }
    // Reached only by tests and comparisons, which leave a result for the jump to examine. In a
    // production the result stays without a jump.
    if (inPattern && jumpOnFailure) EmitJump(kOpJumpIfFalse, RuleLabel("PatternFail_", failure));
}

void CRuleEmitter::EmitTupleSet(const CTupleSet& set) {
    for (uint16_t i = 0; i < set.Count(); ++i) EmitTuple(set.At(i), false, 0, true);
}

void CRuleEmitter::EmitProcedure(const CTupleSet& body) {
    EmitTupleSet(body);
    EmitByte(kOpReturn);
}

// Rule numbers are positions in the set. The loop stops at the first error, and an empty set
// yields just the return.
void CRuleEmitter::EmitBlock(CIntermediateRuleSet& rules) {
    for (uint16_t n = 0; n < rules.Count() && m_status == 0; ++n) EmitRule(rules.Rule(n), n);
    EmitByte(kOpReturn);
}

void CRuleEmitter::EmitRule(const CIntermediateRule& rule, uint16_t n) {
    EmitByte(kOpBeginRule);
    EmitWord(n);
    DefineLabel(RuleLabel("Rule_", n));
    EmitPatterns(rule.patterns, n);
    EmitJump(kOpJump, RuleLabel("RuleDone_", n));
    DefineLabel(RuleLabel("RuleProduction_", n));
    EmitSlotSetup(rule.patterns, rule.production);
    EmitTupleSet(rule.production);
    EmitByte(kOpRuleSucceed);
    DefineLabel(RuleLabel("RuleDone_", n));
}

void CRuleEmitter::EmitPatterns(const CTupleSetList& patterns, uint16_t n) {
    for (uint16_t p = 0; p < patterns.Count(); ++p) {
        const CTupleSet pattern = patterns.At(p);
        // The number is fixed for the whole pattern and the counter moves on only after the label
        // is defined. Starting at 7, two patterns use PatternFail_7 and PatternFail_8 and leave
        // the counter at 9, so labels do not clash.
        const uint16_t failure = m_patternFailures;
        for (uint16_t i = 0; i < pattern.Count(); ++i) EmitTuple(pattern.At(i), true, failure, true);
        EmitByte(kOpPushRuleAllowed);
        EmitWord(n);
        EmitJump(kOpJumpIfFalse, RuleLabel("RuleDone_", n));
        EmitJump(kOpJump, RuleLabel("RuleProduction_", n));
        DefineLabel(RuleLabel("PatternFail_", failure));
        ++m_patternFailures;
    }
}

void CRuleEmitter::EmitSlotSetup(const CTupleSetList& patterns, const CTupleSet& production) {
    // Each all-group move in the production gets its definition, with the full path, ahead of the
    // slot instructions.
    for (uint16_t i = 0; i < production.Count(); ++i) {
        const CTuple tuple = production.At(i);
        if (tuple.Opcode() != kOpMoveAllGroup) continue;
        EmitByte(kOpDefAllGroup);
        EmitPath(tuple.Path());
        EmitByte(0);
    }
    // The table still holds the previous rule's paths. Sorting has to follow the last Add, because
    // a slot number is the path's place in the sorted table.
    m_slots.Clear();
    for (uint16_t p = 0; p < patterns.Count(); ++p) {
        const CTupleSet pattern = patterns.At(p);
        for (uint16_t i = 0; i < pattern.Count(); ++i) m_slots.Add(pattern.At(i).Path());
    }
    m_slots.Sort();
    if (m_slots.Status() != 0) {
        m_status = m_slots.Status();
        return;
    }
    // The interpreter has 32 node slots; a rule matching more nodes cannot run.
    if (m_slots.Count() > kMaxSlots) {
        m_status = kLimitExceeded;
        return;
    }
    // Slots are written from the highest down: three paths give slots 2, 1, 0. The signed counter
    // lets the loop end after 0 and skip an empty table.
    for (int slot = int(m_slots.Count()) - 1; slot >= 0; --slot) {
        EmitByte(kOpSetNodeRack);
        EmitPath(m_slots.PathAt(uint16_t(slot)));
        EmitByte(uint8_t(slot));
    }
}

// The code first tests the group and returns unless it holds; the frame is then initialized once,
// ahead of all rules.
void CRuleEmitter::EmitVerbFrameBlock(CIntermediateRuleSet& rules) {
    EmitByte(kOpGroupNode);
    EmitByte(0);
    EmitWord(0);
    EmitWord(uint16_t(kStatementType));
    EmitJump(kOpJumpIfTrue, "SkipReturn");
    EmitByte(kOpReturn);
    DefineLabel("SkipReturn");
    EmitByte(kOpInitFrame);
    for (uint16_t n = 0; n < rules.Count() && m_status == 0; ++n)
        EmitVerbFrameRule(rules.Rule(n), n);
    EmitByte(kOpReturn);
}

// Rewriting must precede EmitPatterns, which writes the changed tests. The production ends in a
// return, so the rules after it are not tried once it has run.
void CRuleEmitter::EmitVerbFrameRule(CIntermediateRule& rule, uint16_t n) {
    PrepareVerbFrameRule(rule);
    DefineLabel(RuleLabel("Rule_", n));
    EmitPatterns(rule.patterns, n);
    EmitJump(kOpJump, RuleLabel("RuleDone_", n));
    DefineLabel(RuleLabel("RuleProduction_", n));
    EmitByte(kOpRemoveReferenced);
    EmitTupleSet(rule.production);
    EmitByte(kOpFinishFrameRule);
    EmitByte(kOpReturn);
    DefineLabel(RuleLabel("RuleDone_", n));
}

// Changes the rule itself, so it should run once per rule: particle tests stay in place, and a
// second pass would prepend another kOpDeleteParticle. One particle test in any pattern is enough,
// and several still give a single deletion.
void CRuleEmitter::PrepareVerbFrameRule(CIntermediateRule& rule) {
    bool particle = false;
    for (uint16_t p = 0; p < rule.patterns.Count(); ++p) {
        CTupleSet pattern = rule.patterns.At(p);
        bool changed = false;
        for (uint16_t i = 0; i < pattern.Count(); ++i) {
            CTuple tuple = pattern.At(i);
            if (tuple.Opcode() == kOpParticle) particle = true;
            if (tuple.Opcode() == kOpObj &&
                m_operands.PeekConst(tuple.ConstIndex()).ToInt() == kDirectObject) {
                tuple.SetOpcode(kOpMatchParticleObject);
                // The tuple and the pattern are edited as local values, so both have to be stored
                // back with SetAt.
                pattern.SetAt(i, tuple);
                changed = true;
            }
        }
        if (changed) rule.patterns.SetAt(p, pattern);
    }
    if (particle) {
        CTuple drop;
        drop.SetOpcode(kOpDeleteParticle);
        rule.production.Prepend(drop);
    }
}
