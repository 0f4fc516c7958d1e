/*
 * Reads a compiled record into the emitter's fields and writes it back in the same layout: kind
 * byte, zero-terminated name, entry offset, length and bytes of the operand tables, length and
 * bytes of the code. Load checks the layout and the code before it stores any code, then keeps the
 * decoded instructions and builds the attribute queries from them. Both are derived from the code
 * bytes, so whatever changes those bytes calls CodeChanged first.
 */
#include "rules/RuleEmitterBase.h"
#include "core/AllocFault.h"
#include "core/Status.h"

#include <new>
#include <utility>

#include "rules/ByteCode.h"
#include "rules/OpcodeTable.h"

namespace {

// Words are stored low byte first, as Load reads them: 0x0102 becomes 02 01.
void PutWord(CBlockDyn& block, uint16_t w) {
    block.AppendByte(static_cast<unsigned char>(w & 0xFF));
    block.AppendByte(static_cast<unsigned char>(w >> 8));
}

}  // namespace

bool CRuleEmitterBase::Load(const CBlockDyn& record) {
    return Load(reinterpret_cast<const uint8_t*>(record.Data()), record.Length());
}

// The status is an error from the start and becomes 0 only at the end. After a failure no code is
// held, though kind, name or operands may already come from the rejected record. The data must not
// lie in this object's own code buffer, which is released first.
bool CRuleEmitterBase::Load(const uint8_t* data, size_t size) {
    CodeChanged();
    m_code.reset();
    m_codeLength = 0;
    m_codeCapacity = 0;
    m_kind = 0;
    m_entryOffset = 0;
    m_name = CStringDyn();
    m_operands = COperandPool();
    m_status = kBadRecord;
    if (data == nullptr || size == 0)
        return false;

    size_t pos = 0;
    auto word = [&](uint16_t& w) {
        // pos never exceeds size, so the unsigned subtraction cannot wrap.
        if (size - pos < 2)
            return false;
        w = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        return true;
    };

    m_kind = data[pos++];
    size_t nameEnd = pos;
    while (nameEnd < size && data[nameEnd] != 0)
        ++nameEnd;
    // A name that runs to the end of the data without its zero byte is rejected.
    if (nameEnd >= size)
        return false;
    m_name = CStringDyn::FromBytes(reinterpret_cast<const char*>(data + pos), nameEnd - pos);
    pos = nameEnd + 1;

    uint16_t entry = 0;
    uint16_t tables = 0;
    if (!word(entry) || !word(tables) || size - pos < tables)
        return false;
    m_entryOffset = entry;
    const uint8_t* tableBytes = data + pos;
    pos += tables;
    uint16_t codeLength = 0;
    if (!word(codeLength))
        return false;
    // The record ends exactly after the code.
    if (codeLength == 0 || codeLength > bytecode::kMaxCode || size - pos != codeLength)
        return false;
    if (!m_operands.Read(tableBytes, tables) || m_operands.Status() != 0)
        return false;
    bytecode::TDecodedCode decoded;
    if (!bytecode::CheckCode(data + pos, codeLength, entry, &decoded))
        return false;

    // AssignCode clears the decoded form through CodeChanged, so the new one can be moved in only
    // afterwards; BuildQueries then needs it and the operands.
    if (!AssignCode(data + pos, codeLength)) {
        m_status = kBadRecord;
        return false;
    }
    m_decoded = std::move(decoded);
    BuildQueries();
    m_status = 0;
    return true;
}

// Decoded instructions and queries describe the old bytes and would mislead once these change.
void CRuleEmitterBase::CodeChanged() {
    m_decoded.Clear();
    std::vector<TAttrQuery>().swap(m_queries);
}

// The instructions that test or choose by an attribute query, each built as
// the interpreter builds it from the instruction's words and constant. A
// constant index past the table is left to the interpreter, which reports it
// on the operand pool's status as it runs.
void CRuleEmitterBase::BuildQueries() {
    std::vector<uint16_t> queryAt;
    for (const bytecode::TInstruction* ins = m_decoded.At(0); ins != nullptr;
         ins = m_decoded.At(ins->next)) {
        switch (ins->op) {
        case kOpHasAttr:
        case kOpIsAttr:
        case kOpNotHasAttr:
        case kOpNotIsAttr:
        case kOpSetAttr:
        case kOpExcludeAttr:
        case kOpSubtractAttr:
        case kOpGuessAttr:
            // With five constants, index 4 gets a query and index 5 none. Index 0 is let through
            // even when the table is empty.
            if (ins->konst != 0 && ins->konst >= m_operands.ConstCount())
                break;
            queryAt.push_back(ins->at);
            m_queries.emplace_back(ins->words[0], static_cast<uint8_t>(ins->words[1] & 0xFF),
                                   m_operands.PeekConst(ins->konst));
            break;
        default:
            break;
        }
    }
    // queryAt and m_queries grow in step, so q numbers the same query in both. This relies on
    // m_queries being empty at the start, which CodeChanged sees to.
    for (std::size_t q = 0; q < queryAt.size(); ++q)
        m_decoded.SetQueryPlace(queryAt[q], static_cast<uint16_t>(q));
}

CBlockDyn CRuleEmitterBase::WriteRecord() const {
    CBlockDyn block;
    block.AppendByte(m_kind);
    for (uint16_t i = 0; i < m_name.Length(); ++i)
        block.AppendByte(static_cast<unsigned char>(m_name[i]));
    block.AppendByte(0);
    PutWord(block, m_entryOffset);
    // The tables are built first because their length is written ahead of them.
    const CBlockDyn tables = m_operands.Write();
    PutWord(block, tables.Length());
    block.Append(tables);
    PutWord(block, m_codeLength);
    for (uint16_t i = 0; i < m_codeLength; ++i)
        block.AppendByte(m_code[i]);
    return block;
}

// The old buffer is released before the copy, so bytes must not point into it. Zero bytes succeed
// and leave no code; a failed allocation also leaves none, but sets the status.
bool CRuleEmitterBase::AssignCode(const uint8_t* bytes, uint16_t n) {
    CodeChanged();
    m_code.reset();
    m_codeLength = 0;
    m_codeCapacity = 0;
    if (n == 0)
        return true;
    m_code.reset(new (qzfault::kMayFail) uint8_t[n]);
    if (!m_code) {
        m_status = qzstatus::kNoMemory;
        return false;
    }
    for (uint16_t i = 0; i < n; ++i)
        m_code[i] = bytes[i];
    m_codeLength = n;
    m_codeCapacity = n;
    return true;
}
