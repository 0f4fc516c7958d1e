/*
 * Builds rule bytecode for tests through chained calls that append to one byte buffer in call
 * order. Jumps leave a two-byte gap and labels note an offset, so a label may come before or after
 * the jumps that name it. Record() fills those gaps, then passes the code on and returns the
 * written record. RawRecord() skips the assembler and lays out a record byte by byte from the
 * caller's values.
 */
#include "rules/tests/RuleAssembler.h"

#include <gtest/gtest.h>

#include "rules/OpcodeTable.h"

CRuleAssembler::CRuleAssembler(uint8_t kind, const char* name) {
    SetKind(kind);
    SetName(name);
}

CRuleAssembler& CRuleAssembler::Op(uint8_t op) { return Byte(op); }

CRuleAssembler& CRuleAssembler::Byte(uint8_t b) {
    m_bytes.push_back(b);
    return *this;
}

// Low byte goes first: 0x1234 is appended as 34 12.
CRuleAssembler& CRuleAssembler::Word(uint16_t w) {
    m_bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    m_bytes.push_back(static_cast<uint8_t>(w >> 8));
    return *this;
}

// A one-byte step count precedes the steps, so {1, 2} becomes 02 01 02. The count matches only up
// to 255 steps.
CRuleAssembler& CRuleAssembler::Path(TPath steps) {
    Byte(static_cast<uint8_t>(steps.size()));
    for (uint8_t s : steps)
        Byte(s);
    return *this;
}

CRuleAssembler& CRuleAssembler::Jump(uint8_t op, const std::string& label) {
    Op(op);
    // Taken after the opcode is emitted, so the saved offset is that of the operand's low byte,
    // which Record() overwrites.
    m_branches.emplace_back(label, Here());
    return Word(0);
}

CRuleAssembler& CRuleAssembler::Label(const std::string& label) {
    m_labels.emplace(label, Here());
    return *this;
}

CRuleAssembler& CRuleAssembler::Test(uint8_t op, TPath path, uint16_t ref, uint16_t query,
                                     uint16_t konst, uint16_t sub) {
    return Op(op).Path(path).Word(ref).Word(query).Word(konst).Word(sub);
}

// Same operands as Test() but with no path between the opcode and ref.
CRuleAssembler& CRuleAssembler::Choice(uint8_t op, uint16_t ref, uint16_t query, uint16_t konst,
                                       uint16_t sub) {
    return Op(op).Word(ref).Word(query).Word(konst).Word(sub);
}

CRuleAssembler& CRuleAssembler::TypeTest(uint8_t op, TPath path, uint16_t ref, uint16_t type) {
    return Op(op).Path(path).Word(ref).Word(type);
}

CRuleAssembler& CRuleAssembler::WithConst(uint8_t op, uint16_t konst) { return Op(op).Word(konst); }

CRuleAssembler& CRuleAssembler::WithWord(uint8_t op, uint16_t w) { return Op(op).Word(w); }

CRuleAssembler& CRuleAssembler::WithSlot(uint8_t op, uint8_t slot) { return Op(op).Byte(slot); }

CRuleAssembler& CRuleAssembler::Rack(TPath path, uint8_t slot) {
    return Op(kOpSetNodeRack).Path(path).Byte(slot);
}

CRuleAssembler& CRuleAssembler::PushAttr(TPath path, uint16_t ref, uint16_t attr) {
    return Op(kOpPushSynthAttr).Path(path).Word(ref).Word(attr);
}

CRuleAssembler& CRuleAssembler::SetAttrValue(uint16_t ref, uint16_t attr) {
    return Op(kOpSetSynthAttr).Word(ref).Word(attr);
}

uint16_t CRuleAssembler::LabelAt(const std::string& label) const {
    const auto it = m_labels.find(label);
    // 0xFFFF stands for an undefined label, so no real label can use that offset.
    return it == m_labels.end() ? 0xFFFF : it->second;
}

CBlockDyn CRuleAssembler::Record() {
    // Targets are absolute code offsets, not distances: a jump at 0 to a label at 6 gets 06 00 in
    // bytes 1 and 2.
    for (const auto& [label, at] : m_branches) {
        const uint16_t target = LabelAt(label);
        // The expectation is non-fatal, so the test is marked failed but 0xFFFF is still patched
        // in.
        EXPECT_NE(target, 0xFFFF) << "undefined label " << label;
        m_bytes[at] = static_cast<uint8_t>(target & 0xFF);
        m_bytes[at + 1] = static_cast<uint8_t>(target >> 8);
    }
    EXPECT_TRUE(AssignCode(m_bytes.data(), static_cast<uint16_t>(m_bytes.size())));
    return WriteRecord();
}

CBlockDyn RawRecord(uint8_t kind, const char* name, uint16_t entry,
                    const std::vector<uint8_t>& tables, uint16_t codeLength,
                    const std::vector<uint8_t>& code) {
    std::vector<uint8_t> bytes;
    bytes.push_back(kind);
    for (const char* p = name; *p != '\0'; ++p)
        bytes.push_back(static_cast<uint8_t>(*p));
    bytes.push_back(0);
    auto word = [&](uint16_t w) {
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    };
    word(entry);
    word(static_cast<uint16_t>(tables.size()));
    bytes.insert(bytes.end(), tables.begin(), tables.end());
    // Written as given rather than taken from code.size(), so a test can declare 10 bytes and
    // supply 3.
    word(codeLength);
    bytes.insert(bytes.end(), code.begin(), code.end());
    return CBlockDyn(bytes.data(), bytes.size());
}

std::vector<uint8_t> ToBytes(const CBlockDyn& block) {
    const auto* p = reinterpret_cast<const uint8_t*>(block.Data());
    return std::vector<uint8_t>(p, p + block.Length());
}
