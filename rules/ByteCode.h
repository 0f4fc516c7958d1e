#pragma once
// The one decoder of the rule byte code that the loader's check, the
// interpreter and listings share. Each instruction's operand letters are
// kept in rules/OpcodeTable.cpp, which the emitter writes by too.
//
// Operand letters, in the order the operands follow the instruction byte:
//   P  pattern path: a count byte (at most 48) and that many step bytes
//   R  word: index into the node-reference table
//   K  word: index into the constant table
//   W  word: a plain number
//   A  word: a node or sentence attribute id, below 64
//   I  byte: node slot index, below 32
//   B  byte: a plain number
//   x  byte: read and ignored
//   T  word: jump target, the absolute offset of an instruction
// All words are little-endian.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/NodePosition.h"

namespace bytecode {

inline constexpr uint16_t kMaxCode = 32000;
inline constexpr uint8_t kSlots = 32;
inline constexpr uint16_t kAttrIds = 64;

// The operand letters of an instruction byte; null for a byte that is no
// instruction (executing it ends the run with error 5).
const char* Shape(uint8_t op);

// One decoded instruction. The fields a run reads at every step come first,
// the paths last, so that a step mostly touches one cache line.
struct TInstruction {
    static constexpr uint16_t kNoPlace = 0xFFFF;
    uint8_t op = 0;
    bool hasTarget = false;
    uint16_t at = 0;      // offset of the instruction byte
    uint16_t next = 0;    // offset after the last operand
    uint16_t target = 0;
    // In decoded code, the place of the jump target's instruction (see
    // TDecodedCode); kNoPlace otherwise.
    uint16_t targetPlace = kNoPlace;
    // In loaded code, the place of the instruction's attribute query among
    // the code's queries (see CRuleEmitterBase); kNoPlace otherwise.
    uint16_t queryPlace = kNoPlace;
    uint16_t ref = 0;
    uint16_t konst = 0;   // the (first) constant index
    uint8_t pathCount = 0;
    uint8_t wordCount = 0;
    uint8_t slot = 0;
    uint8_t byte = 0;
    uint16_t words[4] = {};  // W and A operands in order; the second K of 0xB1 too
    TNodePosition path[2];
};

// What a run reads of an instruction at nearly every step, kept apart from
// the whole instruction in a dense array: a run through the rules touches a
// few bytes of each instruction and should not pull in the rest.
struct TStep {
    uint8_t op = 0;
    bool hasTarget = false;
    // The first path has more than one step: only the whole instruction
    // holds it. Else it leads to the cursor's node's sibling of this number,
    // counted from the node itself as 1 (0 too names the node).
    bool wholePath = false;
    uint8_t sibling = 0;
    uint16_t next = 0;
    uint16_t target = 0;
    uint16_t targetPlace = TInstruction::kNoPlace;
    uint16_t queryPlace = TInstruction::kNoPlace;
    uint16_t ref = 0;
    uint16_t word = 0;  // the first W or A operand
};

// The step of an instruction.
TStep StepOf(const TInstruction& ins);

enum EDecode : uint8_t {
    kDecoded = 0,
    kInvalidOp,      // no instruction has this byte
    kTruncated,      // the operands run past the end of the code
    kPathTooLong,    // a path count above 48
    kBadSlot,        // a slot index of 32 or more
    kBadAttrId,      // an attribute id of 64 or more
};

// Decodes the instruction at offset at of the code.
EDecode Decode(const uint8_t* code, uint16_t length, uint16_t at, TInstruction& out);

// The instructions of a checked code stream decoded once, in order, with the
// instruction that starts at each offset, so that a run reads each
// instruction as decoded rather than decoding it at every execution.
class TDecodedCode {
public:
    // The instruction that starts at the offset; null when none starts
    // there or nothing is decoded.
    const TInstruction* At(uint16_t offset) const { return AtOffset(m_instructions, offset); }
    // For one of these instructions: the one that starts at its next offset
    // (null after the last), and the one its jump target names (null when
    // it has none). A run goes on with either without a look-up by offset.
    const TInstruction* After(const TInstruction* ins) const {
        return AfterIn(m_instructions, ins);
    }
    const TInstruction* TargetOf(const TInstruction* ins) const {
        return TargetIn(m_instructions, ins);
    }
    // The same for the instructions' steps; Whole gives a step's instruction.
    const TStep* StepAt(uint16_t offset) const { return AtOffset(m_steps, offset); }
    const TStep* StepAfter(const TStep* step) const {
        const TStep* after = step + 1;
        return after < EndStep() ? after : nullptr;
    }
    const TStep* StepTarget(const TStep* step) const { return TargetIn(m_steps, step); }
    const TInstruction& Whole(const TStep* step) const {
        return m_instructions[static_cast<std::size_t>(step - m_steps.data())];
    }
    // The steps lie in order, and the step of the last instruction is
    // followed by an end mark (op 0, which is no instruction, and next the
    // code's length): a run may go on to step + 1 and the place of a jump
    // target without a look-up or a check, and knows it has run off the
    // code's end when it meets the mark. The mark has no whole instruction.
    // Both are null while nothing is decoded.
    const TStep* FirstStep() const { return m_steps.empty() ? nullptr : m_steps.data(); }
    const TStep* EndStep() const {
        return m_steps.empty() ? nullptr : m_steps.data() + (m_steps.size() - 1);
    }
    bool IsEmpty() const { return m_instructions.empty(); }
    // Notes the place of the query of the instruction that starts at the
    // offset (nothing when none starts there).
    void SetQueryPlace(uint16_t offset, uint16_t place) {
        if (offset < m_index.size() && m_index[offset] != kNone) {
            m_instructions[m_index[offset]].queryPlace = place;
            m_steps[m_index[offset]].queryPlace = place;
        }
    }
    void Clear();

private:
    friend bool CheckCode(const uint8_t*, uint16_t, uint16_t, TDecodedCode*);
    static constexpr uint16_t kNone = TInstruction::kNoPlace;
    // The look-ups above over the instructions or their steps, which share
    // their places.
    template <class T>
    const T* AtOffset(const std::vector<T>& items, uint16_t offset) const {
        if (offset >= m_index.size())
            return nullptr;
        const uint16_t i = m_index[offset];
        return i == kNone ? nullptr : &items[i];
    }
    template <class T>
    static const T* AfterIn(const std::vector<T>& items, const T* item) {
        const T* after = item + 1;
        return after < items.data() + items.size() ? after : nullptr;
    }
    template <class T>
    static const T* TargetIn(const std::vector<T>& items, const T* item) {
        const uint16_t i = item->targetPlace;
        return i == kNone ? nullptr : &items[i];
    }

    std::vector<TInstruction> m_instructions;
    std::vector<TStep> m_steps;       // by place: the instruction's step; the end mark
    std::vector<uint16_t> m_index;    // by offset: the instruction's place, or kNone
};

// Checks a whole code stream: every instruction decodes, every jump target
// and the entry offset are the offset of an instruction. Answers false at
// the first fault. When decoded is given it receives the decoded
// instructions of a sound stream and is left empty otherwise.
bool CheckCode(const uint8_t* code, uint16_t length, uint16_t entry,
               TDecodedCode* decoded = nullptr);

}  // namespace bytecode
