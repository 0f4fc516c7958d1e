#pragma once
// A compiled rule set: kind, name, entry offset, operand tables and code,
// loaded from its stored record or built by the code emitter, which derives
// from it. Shared by reference count between the engine's rule-set cache and
// the interpreters running it.
//
// Record layout (numbers little-endian):
//   kind byte | name bytes, 0 | entry word | tables length N word |
//   N bytes of operand tables | code length C word | C bytes of code

#include <cstdint>
#include <memory>
#include <vector>

#include "core/AttrValue.h"
#include "core/BlockDyn.h"
#include "core/StringDyn.h"
#include "rules/ByteCode.h"
#include "rules/CacheItem.h"
#include "rules/OperandPool.h"

// Rule-set kinds as the code carries them.
enum : uint8_t {
    kRuleSetProcedure = 10,
    kRuleSetLeftTraverse = 11,
    kRuleSetDepthTraverse = 12,
    kRuleSetRightReduce = 13,
    kRuleSetTopTraverse = 14,
    kRuleSetVerbFrame = 15,
    kRuleSetReduceSet = 16,
    kRuleSetStub = 17,
};

class CRuleEmitterBase : public CCacheItem {
public:
    // A loaded record that does not add up.
    static constexpr int16_t kBadRecord = 1;

    CRuleEmitterBase() = default;
    ~CRuleEmitterBase() override = default;

    virtual void ResolveLabels() {}

    // Reads a compiled record. The record is checked whole: its fields and
    // operand tables end exactly where the lengths say, every instruction
    // decodes with sound operands, and the entry offset and every jump
    // target are the offset of an instruction. A record that fails gets
    // status 1 and no code; an empty record gives kind 0 and no code.
    [[nodiscard]] bool Load(const CBlockDyn& record);
    [[nodiscard]] bool Load(const uint8_t* data, size_t size);

    // The record of the rule set as it stands (no labels resolved).
    CBlockDyn WriteRecord() const;

    int16_t Status() const { return m_status; }
    uint8_t Kind() const { return m_kind; }
    void SetKind(uint8_t kind) { m_kind = kind; }
    const CStringDyn& Name() const { return m_name; }
    void SetName(const CStringDyn& name) { m_name = name; }
    uint16_t EntryOffset() const { return m_entryOffset; }
    COperandPool& Operands() { return m_operands; }
    const COperandPool& Operands() const { return m_operands; }
    const uint8_t* Code() const { return m_code.get(); }
    uint16_t CodeLength() const { return m_codeLength; }
    bool HasCode() const { return m_code != nullptr && m_codeLength != 0; }
    // The loaded code's instruction at the offset, decoded when the record
    // was loaded; null where no instruction starts and for code the emitter
    // writes, which the interpreter then decodes as it goes.
    const bytecode::TInstruction* DecodedAt(uint16_t offset) const {
        return m_decoded.At(offset);
    }
    // For an instruction DecodedAt gave: the decoded instruction after it
    // and the one its jump target names (see bytecode::TDecodedCode).
    const bytecode::TInstruction* DecodedAfter(const bytecode::TInstruction* ins) const {
        return m_decoded.After(ins);
    }
    const bytecode::TInstruction* DecodedTarget(const bytecode::TInstruction* ins) const {
        return m_decoded.TargetOf(ins);
    }
    // The same for the instructions' steps (see bytecode::TStep), and the
    // whole instruction of a step these gave.
    const bytecode::TStep* StepAt(uint16_t offset) const { return m_decoded.StepAt(offset); }
    const bytecode::TStep* StepAfter(const bytecode::TStep* step) const {
        return m_decoded.StepAfter(step);
    }
    const bytecode::TStep* StepTarget(const bytecode::TStep* step) const {
        return m_decoded.StepTarget(step);
    }
    const bytecode::TInstruction& Whole(const bytecode::TStep* step) const {
        return m_decoded.Whole(step);
    }
    // The first step and the end mark after the last (see
    // bytecode::TDecodedCode); null while nothing is decoded.
    const bytecode::TStep* FirstStep() const { return m_decoded.FirstStep(); }
    const bytecode::TStep* EndStep() const { return m_decoded.EndStep(); }
    // The attribute query of the loaded code's instruction at the offset,
    // built from its operands when the record was loaded; null for an
    // instruction that asks none and where DecodedAt is null.
    const TAttrQuery* QueryAt(uint16_t offset) const {
        const bytecode::TInstruction* ins = m_decoded.At(offset);
        return ins == nullptr ? nullptr : QueryOf(*ins);
    }
    // The same for an instruction DecodedAt gave, or one decoded apart
    // (which has none).
    const TAttrQuery* QueryOf(const bytecode::TInstruction& ins) const {
        return QueryOfPlace(ins.queryPlace);
    }
    const TAttrQuery* QueryOf(const bytecode::TStep& step) const {
        return QueryOfPlace(step.queryPlace);
    }
    // The query at a place an instruction of the loaded code names (not
    // kNoPlace).
    const TAttrQuery& QueryAtPlace(uint16_t place) const { return m_queries[place]; }

protected:
    // Replaces the code by a copy of the bytes; false (status kNoMemory) when no
    // buffer can be had.
    bool AssignCode(const uint8_t* bytes, uint16_t n);
    // Drops the decoded instructions and their queries; every change of the
    // code calls it.
    void CodeChanged();
    void SetEntryOffset(uint16_t entry) { m_entryOffset = entry; }

    int16_t m_status = 0;
    COperandPool m_operands;
    uint16_t m_entryOffset = 0;
    uint8_t m_kind = 0;
    CStringDyn m_name;
    std::unique_ptr<uint8_t[]> m_code;
    uint16_t m_codeLength = 0;
    uint16_t m_codeCapacity = 0;
    bytecode::TDecodedCode m_decoded;

private:
    void BuildQueries();
    const TAttrQuery* QueryOfPlace(uint16_t place) const {
        return place == bytecode::TInstruction::kNoPlace ? nullptr : &m_queries[place];
    }

    std::vector<TAttrQuery> m_queries;
};
