#pragma once
// Test support: writes rule byte code by hand, with symbolic labels for
// jump targets and the operand layouts the compiler's emitter writes, and
// turns it into a compiled record.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/AttrValue.h"
#include "core/BlockDyn.h"
#include "model/NodeRef.h"
#include "rules/RuleEmitterBase.h"

class CRuleAssembler : public CRuleEmitterBase {
public:
    using TPath = std::initializer_list<uint8_t>;

    explicit CRuleAssembler(uint8_t kind, const char* name = "");

    // Pool entries.
    uint16_t Ref(const CNodeRef& ref) { return m_operands.InternRef(ref); }
    uint16_t Num(int32_t n) { return m_operands.InternConst(CAttrValue(n)); }
    uint16_t Text(const char* text) { return m_operands.InternConst(CAttrValue(CStringDyn(text))); }

    // Raw bytes.
    CRuleAssembler& Op(uint8_t op);
    CRuleAssembler& Byte(uint8_t b);
    CRuleAssembler& Word(uint16_t w);
    CRuleAssembler& Path(TPath steps);
    CRuleAssembler& Jump(uint8_t op, const std::string& label);
    CRuleAssembler& Label(const std::string& label);

    // Instructions as the emitter lays them out.
    CRuleAssembler& Test(uint8_t op, TPath path, uint16_t ref, uint16_t query, uint16_t konst,
                         uint16_t sub);                             // 0x11 0x12 0x31 0x32
    CRuleAssembler& Choice(uint8_t op, uint16_t ref, uint16_t query, uint16_t konst,
                           uint16_t sub);                           // 0x13 0x14 0x15
    CRuleAssembler& TypeTest(uint8_t op, TPath path, uint16_t ref, uint16_t type);  // 0x16 0x17 ...
    CRuleAssembler& WithConst(uint8_t op, uint16_t konst);          // K-only instructions
    CRuleAssembler& WithWord(uint8_t op, uint16_t w);               // W-only instructions
    CRuleAssembler& WithSlot(uint8_t op, uint8_t slot);             // I-only instructions
    CRuleAssembler& Rack(TPath path, uint8_t slot);                 // 0xC0
    CRuleAssembler& PushAttr(TPath path, uint16_t ref, uint16_t attr);  // 0xB0
    CRuleAssembler& SetAttrValue(uint16_t ref, uint16_t attr);      // 0xB8

    // The record, labels resolved. A jump to an undefined label fails the test.
    CBlockDyn Record();
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    uint16_t Here() const { return static_cast<uint16_t>(m_bytes.size()); }
    uint16_t LabelAt(const std::string& label) const;

private:
    std::vector<uint8_t> m_bytes;
    std::map<std::string, uint16_t> m_labels;
    std::vector<std::pair<std::string, uint16_t>> m_branches;
};

// A record from raw parts, for records that do not add up on purpose.
CBlockDyn RawRecord(uint8_t kind, const char* name, uint16_t entry,
                    const std::vector<uint8_t>& tables, uint16_t codeLength,
                    const std::vector<uint8_t>& code);
std::vector<uint8_t> ToBytes(const CBlockDyn& block);
