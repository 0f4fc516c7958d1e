/*
 * Decodes one instruction by walking its bytes in a fixed order: opcode, path, node reference,
 * first operand, constant, second operand. The opcode's table entry says which of these are
 * present. One shared reader fetches the two-byte operands and notes when the code runs out, in
 * which case the text built so far is dropped for the bare name.
 */
#include "rules/RuleListing.h"

#include "core/AttrValue.h"
#include "lang/NodeNames.h"
#include "lang/PofSTable.h"
#include "model/NodeRef.h"
#include "rules/OpcodeTable.h"
#include "rules/RuleEmitterBase.h"

namespace {

CStringDyn OperandText(uint8_t type, uint16_t w) {
    switch (type) {
    case kOperandPofS:
        // A word above 255 becomes 0; cutting it to its low byte would let 261 pass for 5.
        return GetPofSName(static_cast<uint8_t>(w < 256 ? w : 0));
    case kOperandNodeType:
        return NodeTypeName(w);
    case kOperandNumber:
        // The word is read as signed, so 0xFFFF is -1.
        return CStringDyn(static_cast<int16_t>(w));
    case kOperandAttr:
        return AttrName(w);
    case kOperandKeyedRule:
        return "keyed rule";
    case kOperandPunct:
        return "punctuation";
    case kOperandGlobal:
        return "global variable";
    case kOperandAuxNode:
        return "aux node";
    case kOperandProcedure:
        return ProcedureName(w);
    default:
        return CStringDyn();
    }
}

}  // namespace

CStringDyn ListRule(const CRuleEmitterBase& code, uint16_t position) {
    const uint8_t* bytes = code.Code();
    const uint16_t length = code.CodeLength();
    if (bytes == nullptr || position >= length)
        return CStringDyn();
    const uint8_t op = bytes[position];
    const TOpcodeEntry& entry = OpcodeEntry(op);
    // These opcodes return before any operand byte is read.
    switch (op) {
    case kOpAgreesWith:
    case kOpMoveNode:
    case kOpSetNodeRack:
    case kOpSetNodeRefAttr:
        return entry.name;
    default:
        if (op >= kOpAddReference && op <= kOpDefAllGroup)
            return entry.name;
        break;
    }

    // Held in 32 bits so that adding operand sizes near position 65535 cannot wrap below the
    // length.
    uint32_t pos = static_cast<uint32_t>(position) + 1;
    bool truncated = false;
    auto word = [&]() -> uint16_t {
        if (pos + 2 > length) {
            truncated = true;
            return 0;
        }
        // Low byte first: 0x2C, 0x01 gives 300.
        const uint16_t w = static_cast<uint16_t>(bytes[pos] | (bytes[pos + 1] << 8));
        pos += 2;
        return w;
    };

    CStringDyn text;
    if (entry.hasPath) {
        // A count byte, then one byte per step: 2, 1, 3 becomes "1.3.", and a count of 0 becomes
        // "1.".
        const uint8_t n = pos < length ? bytes[pos] : 0;
        ++pos;
        if (pos + n > length)
            return entry.name;
        if (n == 0) {
            text.Append("1");
        } else {
            for (uint8_t i = 0; i < n; ++i) {
                if (i > 0)
                    text.Append(".");
                text.Append(CStringDyn(static_cast<uint16_t>(bytes[pos + i])));
            }
        }
        pos += n;
        text.Append(".");
    }
    if (entry.hasRef) {
        const uint16_t r = word();
        text.Append(code.Operands().PeekRef(r).ToText());
    }
    text.Append(entry.name);
    text.Append("(");
    if (entry.firstType != 0) {
        text.Append(OperandText(entry.firstType, word()));
        text.Append(",");
    }
    if (entry.hasConst) {
        const CAttrValue value = code.Operands().PeekConst(word());
        text.Append(value.ToText());
        if (value.Kind() == CAttrValue::kNumber || value.Kind() == CAttrValue::kFlagNumber) {
            const CStringDyn name = AttrValueName(static_cast<uint32_t>(value.Number()));
            if (!name.IsEmpty()) {
                text.Append("(");
                text.Append(name);
                text.Append(")");
            }
        }
        text.Append(",");
    }
    if (entry.secondType != 0) {
        text.Append(OperandText(entry.secondType, word()));
        text.Append(",");
    }
    if (truncated)
        return entry.name;
    // Each operand leaves a comma, and the last one turns into the closing parenthesis. Without
    // operands the opening parenthesis goes instead.
    const uint16_t len = text.Length();
    if (len > 0 && text[len - 1] == ',')
        text = text.Mid(0, static_cast<uint16_t>(len - 1)) + CStringDyn(")");
    else if (len > 0 && text[len - 1] == '(')
        text = text.Mid(0, static_cast<uint16_t>(len - 1));
    return text;
}
