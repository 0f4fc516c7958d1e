/*
 * Turns raw rule byte code into checked, decoded instructions. Decode reads one instruction by
 * walking its operand letters, and CheckCode calls it from offset 0 to the end, noting at which
 * offsets instructions start. Only then can it judge the entry and the jump targets, since a jump
 * may lead forward. For a sound stream it turns target offsets into places, derives the short
 * steps with StepOf and hands all three arrays to TDecodedCode together.
 */
#include "rules/ByteCode.h"

#include <utility>
#include <vector>

#include "rules/OpcodeTable.h"

namespace bytecode {

// An empty string means an instruction without operands and is valid. Null also comes back for
// some listed instructions, and Decode refuses those just like unknown bytes.
const char* Shape(uint8_t op) { return OpcodeEntry(op).operands; }

EDecode Decode(const uint8_t* code, uint16_t length, uint16_t at, TInstruction& out) {
    // CheckCode reuses one instruction for the whole stream, so the counts and operands of the one
    // before must be wiped. After a failure out may be partly filled.
    out = TInstruction();
    if (code == nullptr || at >= length)
        return kTruncated;
    out.op = code[at];
    out.at = at;
    const char* shape = Shape(out.op);
    if (shape == nullptr)
        return kInvalidOp;
    // 32 bits wide, so that the sums compared with length cannot wrap near 65535.
    uint32_t pos = static_cast<uint32_t>(at) + 1;
    auto word = [&](uint16_t& w) {
        if (pos + 2 > length)
            return false;
        w = static_cast<uint16_t>(code[pos] | (code[pos + 1] << 8));
        pos += 2;
        return true;
    };
    auto byte = [&](uint8_t& b) {
        if (pos + 1 > length)
            return false;
        b = code[pos++];
        return true;
    };
    bool konstSeen = false;
    for (const char* s = shape; *s != '\0'; ++s) {
        switch (*s) {
        case 'P': {
            // There is room for two paths and four words, and no bounds check on either. The
            // table's shapes keep within that, with at most two P and three words, and a new shape
            // must too.
            TNodePosition& path = out.path[out.pathCount++];
            uint8_t n = 0;
            if (!byte(n))
                return kTruncated;
            if (n > TNodePosition::kMaxNumbers)
                return kPathTooLong;
            // One check covers the whole path, so the loop below reads without further tests.
            if (pos + n > length)
                return kTruncated;
            path.count = n;
            for (uint8_t i = 0; i < n; ++i)
                path.numbers[i] = code[pos++];
            break;
        }
        case 'R':
            if (!word(out.ref))
                return kTruncated;
            break;
        case 'K':
            if (!konstSeen) {
                if (!word(out.konst))
                    return kTruncated;
                konstSeen = true;
            } else if (!word(out.words[out.wordCount++])) {
                return kTruncated;
            }
            break;
        case 'W':
        case 'A': {
            uint16_t& w = out.words[out.wordCount++];
            if (!word(w))
                return kTruncated;
            if (*s == 'A' && w >= kAttrIds)
                return kBadAttrId;
            break;
        }
        case 'I':
            if (!byte(out.slot))
                return kTruncated;
            if (out.slot >= kSlots)
                return kBadSlot;
            break;
        case 'B':
            if (!byte(out.byte))
                return kTruncated;
            break;
        case 'x': {
            uint8_t ignored = 0;
            if (!byte(ignored))
                return kTruncated;
            break;
        }
        case 'T':
            if (!word(out.target))
                return kTruncated;
            out.hasTarget = true;
            break;
        default:
            return kInvalidOp;
        }
    }
    // pos never exceeds length here, so the cast loses nothing. For "PRW" at offset 10 with a
    // two-step path: 11 after the instruction byte, 14 after the path, 16 after R and 18 after W.
    out.next = static_cast<uint16_t>(pos);
    return kDecoded;
}

// Copies targetPlace as it stands, so the place must be filled in before the call. A path count
// other than 1 leaves sibling at 1; wholePath tells whether that number may be used.
TStep StepOf(const TInstruction& ins) {
    TStep step;
    step.op = ins.op;
    step.hasTarget = ins.hasTarget;
    const TNodePosition& first = ins.path[0];
    step.wholePath = first.count > 1;
    step.sibling = first.count == 1 ? first.numbers[0] : 1;
    step.next = ins.next;
    step.target = ins.target;
    step.targetPlace = ins.targetPlace;
    step.queryPlace = ins.queryPlace;
    step.ref = ins.ref;
    step.word = ins.words[0];
    return step;
}

// Swapping with empty vectors gives the memory back, which clear() would not do. Pointers obtained
// from this object earlier are dangling afterwards.
void TDecodedCode::Clear() {
    std::vector<TInstruction>().swap(m_instructions);
    std::vector<TStep>().swap(m_steps);
    std::vector<uint16_t>().swap(m_index);
}

bool CheckCode(const uint8_t* code, uint16_t length, uint16_t entry, TDecodedCode* decoded) {
    if (decoded != nullptr)
        decoded->Clear();
    if (code == nullptr || length == 0 || length > kMaxCode)
        return false;
    // By offset, the place of the instruction that starts there.
    std::vector<uint16_t> index(length, TDecodedCode::kNone);
    std::vector<TInstruction> instructions;
    std::vector<uint16_t> targets;
    uint16_t count = 0;
    TInstruction ins;
    // Each instruction takes at least its own byte, so the loop moves forward, and it ends exactly
    // at length because Decode refuses operands that run over.
    for (uint16_t at = 0; at < length; at = ins.next) {
        if (Decode(code, length, at, ins) != kDecoded)
            return false;
        // At most 32000 instructions fit, so a place never equals kNone.
        index[at] = count++;
        if (decoded != nullptr)
            instructions.push_back(ins);
        if (ins.hasTarget)
            targets.push_back(ins.target);
    }
    // With instructions at offsets 0 and 3, entry 3 passes, while 1 falls inside an instruction
    // and is refused.
    if (entry >= length || index[entry] == TDecodedCode::kNone)
        return false;
    for (uint16_t t : targets)
        if (t >= length || index[t] == TDecodedCode::kNone)
            return false;
    if (decoded != nullptr) {
        std::vector<TStep> steps;
        steps.reserve(instructions.size() + 1);
        for (TInstruction& decodedIns : instructions) {
            if (decodedIns.hasTarget)
                decodedIns.targetPlace = index[decodedIns.target];
            steps.push_back(StepOf(decodedIns));
        }
        // Only the steps get this extra element, so m_steps is one longer than m_instructions.
        TStep end;
        end.next = length;
        steps.push_back(end);
        decoded->m_instructions = std::move(instructions);
        decoded->m_steps = std::move(steps);
        decoded->m_index = std::move(index);
    }
    return true;
}

}  // namespace bytecode
