#pragma once

#include <cstdint>

#include "core/AttrValue.h"
#include "core/CowHandle.h"
#include "core/StringDyn.h"
#include "rules/PatternPath.h"

class COperandPool;
class CNodeRef;

// The fields of one instruction of the intermediate form; shared between
// tuple handles until one of them changes it.
struct TTupleBody {
    TTupleBody();
    uint32_t refs = 1; // one tuple can be shared by more handles than 16 bits count
    CPatternPath path;       // the pattern node the instruction is about
    CPatternPath secondPath; // the second node of AgreesWith and IsParticleOf
    uint16_t refIndex = 0;   // node reference in the operand pool; 0 the node itself
    int16_t arg = 0;         // query kind, node type, punctuation, count, ... by opcode
    uint16_t constIndex = 0; // constant in the operand pool; 0 none
    uint16_t sub = 0;        // part of speech, or a second constant index
    uint16_t extra = 0;      // the score of GuessAttr
    uint8_t opcode = 0;
    uint8_t flag = 0;        // set while the tuple belongs to an optional pattern part
};

// One test or action of a rule in the intermediate form: an instruction
// of the byte code with its operands, tagged with the pattern node it
// concerns. A handle over a shared copy-on-write body; a handle without body
// reads as zeros and the default path.
class CTuple : public TCowHandle<TTupleBody> {
public:
    CTuple() = default;

    uint8_t Opcode() const { return m_body ? m_body->opcode : 0; }
    uint8_t Flag() const { return m_body ? m_body->flag : 0; }
    int16_t Arg() const { return m_body ? m_body->arg : 0; }
    uint16_t Sub() const { return m_body ? m_body->sub : 0; }
    uint16_t Extra() const { return m_body ? m_body->extra : 0; }
    uint16_t RefIndex() const { return m_body ? m_body->refIndex : 0; }
    uint16_t ConstIndex() const { return m_body ? m_body->constIndex : 0; }
    CPatternPath Path() const { return m_body ? m_body->path : CPatternPath(); }
    CPatternPath SecondPath() const { return m_body ? m_body->secondPath : CPatternPath(); }

    // Gives the handle a private body (a new one when it has none); false,
    // with status kNoMemory, when memory ran out.
    bool MakeUnique() { return MakeUniqueCopy(); }

    void SetOpcode(uint8_t opcode);
    void SetFlag(uint8_t flag);
    void SetArg(int16_t arg);
    void SetSub(uint16_t sub);
    void SetExtra(uint16_t extra);
    void SetPath(const CPatternPath& path);
    void SetSecondPath(const CPatternPath& path);
    void SetRefIndex(uint16_t index);
    void SetConstIndex(uint16_t index);

    // Interns the reference or constant in the pool and keeps its index.
    void SetRef(COperandPool& pool, const CNodeRef& ref);
    void SetConstant(COperandPool& pool, const CAttrValue& value);
    // The constant at the tuple's index; the empty value for index 0.
    CAttrValue Constant(COperandPool& pool) const;

    // Both share one body, or both bodies hold the same operands.
    bool operator==(const CTuple& other) const;
    bool operator!=(const CTuple& other) const { return !(*this == other); }

    // A test with a complement becomes that complement; anything else stays.
    void Negate();
    // Whether the two tests cannot both hold at one node (the caller has
    // checked that both concern the same path and reference).
    bool Contradicts(const CTuple& other) const;
    // Both concern the same node and reference, and they or their implied
    // tests contradict each other.
    bool ConflictsWith(const CTuple& other) const;
    // 16-bit hash over the path and operands; flag and second path left out.
    uint16_t Hash() const;
    // The instruction as text for listings and traces.
    CStringDyn Text(COperandPool& pool) const;
};
