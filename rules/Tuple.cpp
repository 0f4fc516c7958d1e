/*
 * Builds, compares and prints single rule instructions held as copy-on-write tuples. Setters
 * detach the handle from a shared body before they write, so a change stays private to one handle.
 * References and constants live in an operand pool and the tuple holds their indices, which
 * equality, contradiction and hashing compare without a look at the pool; tuples are therefore
 * comparable only when their indices come from one pool. Negate and Contradicts take the opposite
 * of a test from the opcode table.
 */
#include "rules/Tuple.h"

#include "lang/NodeNames.h"
#include "lang/PofSTable.h"
#include "model/NodeRef.h"
#include "rules/OpcodeTable.h"
#include "rules/OperandPool.h"

namespace {

constexpr uint8_t kUnsetStep = 255;

// Rotates left by two bits within 16; the cast drops what the shift pushes above bit 15. 0xC001
// gives 0x30004 | 3, cut to 0x0007.
uint16_t Rotate(uint16_t h) {
    return uint16_t((h << 2) | (h >> 14));
}

CStringDyn Decimal(int32_t n) {
    return CStringDyn(n);
}

} // namespace

TTupleBody::TTupleBody() {
    // The count starts at 1, so kMaxSteps - 1 unset steps are appended. The second path gets none,
    // and a handle without body reads a plain CPatternPath instead of this filled one.
    for (int i = 1; i < CPatternPath::kMaxSteps; ++i) path.Append(kUnsetStep);
}

// The setters return nothing: when no private body can be had, the field keeps its value and the
// failure shows in the handle's status.
void CTuple::SetOpcode(uint8_t opcode) {
    if (MakeUnique()) m_body->opcode = opcode;
}
void CTuple::SetFlag(uint8_t flag) {
    if (MakeUnique()) m_body->flag = flag;
}
void CTuple::SetArg(int16_t arg) {
    if (MakeUnique()) m_body->arg = arg;
}
void CTuple::SetSub(uint16_t sub) {
    if (MakeUnique()) m_body->sub = sub;
}
void CTuple::SetExtra(uint16_t extra) {
    if (MakeUnique()) m_body->extra = extra;
}
void CTuple::SetPath(const CPatternPath& path) {
    if (MakeUnique()) m_body->path = path;
}
void CTuple::SetSecondPath(const CPatternPath& path) {
    if (MakeUnique()) m_body->secondPath = path;
}
void CTuple::SetRefIndex(uint16_t index) {
    if (MakeUnique()) m_body->refIndex = index;
}
void CTuple::SetConstIndex(uint16_t index) {
    if (MakeUnique()) m_body->constIndex = index;
}

void CTuple::SetRef(COperandPool& pool, const CNodeRef& ref) {
    SetRefIndex(pool.InternRef(ref));
}

void CTuple::SetConstant(COperandPool& pool, const CAttrValue& value) {
    SetConstIndex(pool.InternConst(value));
}

CAttrValue CTuple::Constant(COperandPool& pool) const {
    const uint16_t index = ConstIndex();
    return index == 0 ? CAttrValue() : pool.Const(index);
}

// A handle without body differs from one whose fields are all zero. The flag takes part here but
// not in Hash; equal tuples still get equal hashes.
bool CTuple::operator==(const CTuple& other) const {
    if (m_body == other.m_body) return true;
    if (m_body == nullptr || other.m_body == nullptr) return false;
    const TTupleBody& a = *m_body;
    const TTupleBody& b = *other.m_body;
    return a.path == b.path && a.secondPath == b.secondPath && a.sub == b.sub &&
           a.refIndex == b.refIndex && a.arg == b.arg && a.constIndex == b.constIndex &&
           a.opcode == b.opcode && a.extra == b.extra && a.flag == b.flag;
}

void CTuple::Negate() {
    const uint8_t op = Opcode();
    if (OpcodeClass(op) != kOpClassTest) return;
    const uint8_t complement = NegateOpcode(op);
    // Writing an unchanged opcode would copy a shared body for nothing.
    if (complement != op) SetOpcode(complement);
}

bool CTuple::Contradicts(const CTuple& other) const {
    if (m_body == nullptr || other.m_body == nullptr) return false;
    const TTupleBody& t = *m_body;
    const TTupleBody& u = *other.m_body;
    // Complement 0 means there is none; without the test for it, a second tuple still at the
    // default opcode 0 would pass as the opposite.
    const uint8_t complement = OpcodeEntry(t.opcode).complement;
    if (complement != 0 && u.opcode == complement && t.arg == u.arg &&
        t.constIndex == u.constIndex && t.sub == u.sub && t.extra == u.extra &&
        t.secondPath == u.secondPath)
        return true;
    switch (t.opcode) {
    // IsAttr with part of speech 3 rules out both HasAttr 5 and IsAttr 5, but HasAttr 3 and
    // HasAttr 5 may hold together.
    case kOpHasAttr:
        return u.opcode == kOpIsAttr && t.arg == kTestPofS && u.arg == kTestPofS && t.sub != u.sub;
    case kOpIsAttr:
        return (u.opcode == kOpHasAttr || u.opcode == kOpIsAttr) && t.arg == kTestPofS &&
               u.arg == kTestPofS && t.sub != u.sub;
    // These compare one value of the node with arg, so child counts 2 and 3 cannot both hold.
    case kOpGroupNode:
    case kOpPunctNode:
    case kOpChildCount:
        return u.opcode == t.opcode && t.arg != u.arg;
    // Different indices count as different constants, which relies on the pool giving equal
    // constants one index.
    case kOpGlobalEqual:
    case kOpSynthEquals:
        return u.opcode == t.opcode && t.arg == u.arg && t.constIndex != u.constIndex;
    case kOpStringAttrEqual:
        return u.opcode == t.opcode && t.arg == u.arg && t.sub == u.sub &&
               t.constIndex != u.constIndex;
    default:
        return false;
    }
}

uint16_t CTuple::Hash() const {
    if (m_body == nullptr) return 0;
    const TTupleBody& t = *m_body;
    uint16_t h = 0;
    // Rotating before each step makes order count: steps 1, 2 give 1, then 4 ^ 2 = 6, while steps
    // 2, 1 give 2, then 8 ^ 1 = 9.
    for (uint8_t i = 0; i < t.path.Count(); ++i) h = uint16_t(Rotate(h) ^ t.path.Step(i));
    const uint16_t operands[] = {t.refIndex, uint16_t(t.arg), t.constIndex,
                                 t.sub,      t.extra,         t.opcode};
    for (uint16_t v : operands) h = uint16_t(Rotate(h) + v);
    return h;
}

CStringDyn CTuple::Text(COperandPool& pool) const {
    const uint8_t op = Opcode();
    const CStringDyn name(OpcodeName(op));
    const CStringDyn ref = pool.PeekRef(RefIndex()).ToText();
    auto constText = [&pool](uint16_t i) { return pool.PeekConst(i).ToText(); };
    const int16_t arg = Arg();
    switch (op) {
    case kOpHasAttr:
    case kOpIsAttr:
    case kOpSetAttr:
    case kOpExcludeAttr:
    case kOpSubtractAttr:
    case kOpNotHasAttr:
    case kOpNotIsAttr:
    case kOpGuessAttr: {
        CStringDyn text = ref + "." + name + " ";
        const CStringDyn tag = GetPofSTag(uint8_t(Sub()));
        const CStringDyn constant = constText(ConstIndex());
        switch (arg) {
        case kTestPofS: text += tag; break;
        case kTestFeature: text += tag + "+(" + constant + ")"; break;
        case kTestDictAttr: text += tag + "+\"" + constant + "\""; break;
        case kTestRoot: text += tag + ":\"" + constant + "\""; break;
        case kTestForm:
            text += CStringDyn(Sub() == 1 ? "Nominal" : "Verbal") + ":GenMorph(" + constant + ")";
            break;
        case 149: text += "category test"; break;
        case kTestAttr: text += "SynthAttr test"; break;
        case kTestFormOfPofS: text += tag + ":MorphQuery(" + constant + ")"; break;
        default: break;
        }
        // The score is stored unsigned; the cast brings negative ones back, so 65533 prints as -3.
        if (op == kOpGuessAttr) text += " " + Decimal(int16_t(Extra()));
        return text;
    }
    case kOpGroupNode:
    case kOpAddGroup:
        return name + " " + NodeTypeName(uint32_t(arg));
    case kOpSynthEquals:
    case kOpNotSynthEquals:
        return ref + "." + name + "(" + Decimal(arg) + ") : " + constText(ConstIndex());
    case kOpAgreesWith:
    case kOpIsParticleOf:
    case kOpNotAgreesWith:
    case kOpNotIsParticleOf:
        return name + " " + SecondPath().ToText();
    case kOpStringAttrEqual:
    case kOpNotStringAttrEqual:
        return ref + "." + name + "(" + Decimal(arg) + ", " + constText(Sub()) + ") == " +
               constText(ConstIndex());
    case kOpDisambiguate:
    case kOpChangeWord:
    case kOpCombineParticle:
        return ref + "." + name;
    case kOpAddAuxNode: {
        CStringDyn text = name;
        if (arg != 1) text += Decimal(arg);
        return text + "(" + Path().ToText() + ")";
    }
    case kOpCallKeyedRules:
        return name + "(" + Decimal(arg) + ")";
    default:
        return name;
    }
}
