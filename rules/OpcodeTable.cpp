#include "rules/OpcodeTable.h"

#include <array>

namespace {

constexpr uint8_t T = kOpClassTest;
constexpr uint8_t J = kOpClassJump;
constexpr uint8_t A = kOpClassAction;

struct TListed {
    uint8_t op;
    TOpcodeEntry entry;
};

// The instructions; every byte not listed is "Unknown".
constexpr TListed kListed[] = {
    {0x11, {"HasAttr", T, 0x31, 1, 1, 5, 1, 2}},
    {0x12, {"IsAttr", T, 0x32, 1, 1, 5, 1, 2}},
    {0x13, {"SetAttr", A, 0, 0, 1, 5, 1, 2}},
    {0x14, {"ExcludeAttr", A, 0, 0, 1, 5, 1, 2}},
    {0x15, {"SubtractAttr", A, 0, 0, 1, 5, 1, 2}},
    {0x16, {"GroupNode", T, 0x36, 1, 1, 3, 0, 0}},
    {0x17, {"PunctNode", T, 0x37, 1, 1, 8, 0, 0}},
    {0x18, {"GlobalEqual", T, 0x38, 0, 0, 9, 1, 0}},
    {0x19, {"ChildCount", T, 0x39, 1, 0, 4, 0, 0}},
    {0x1A, {"SynthEquals", T, 0x3A, 1, 1, 6, 0, 0}},
    {0x1B, {"AgreesWith", T, 0x3B, 0, 0, 0, 0, 0}},
    {0x1C, {"IsParticleOf", T, 0x3C, 0, 0, 0, 0, 0}},
    {0x1D, {"StringAttrEqual", T, 0x3D, 1, 1, 1, 1, 1}},
    {0x1E, {"HasAttr", T, 0, 0, 0, 0, 0, 0}},
    {0x1F, {"HasAttr", T, 0, 0, 0, 0, 0, 0}},
    {0x31, {"NotHasAttr", T, 0x11, 1, 1, 5, 1, 2}},
    {0x32, {"NotIsAttr", T, 0x12, 1, 1, 5, 1, 2}},
    {0x36, {"NotGroupNode", T, 0x16, 1, 1, 3, 0, 0}},
    {0x37, {"NotPunctNode", T, 0x17, 1, 1, 8, 0, 0}},
    {0x38, {"NotGlobalEqual", T, 0x18, 0, 0, 9, 1, 0}},
    {0x39, {"NotChildCount", T, 0x19, 1, 0, 4, 0, 0}},
    {0x3A, {"NotSynthEquals", T, 0x1A, 1, 1, 6, 0, 0}},
    {0x3B, {"NotAgreesWith", T, 0x1B, 0, 0, 0, 0, 0}},
    {0x3C, {"NotIsParticleOf", T, 0x1C, 0, 0, 0, 0, 0}},
    {0x3D, {"NotStringAttrEqual", T, 0x1D, 1, 1, 1, 1, 1}},
    {0x60, {"Make", A, 0, 0, 0, 0, 1, 0}},
    {0x61, {"AddObj", A, 0, 0, 0, 0, 1, 0}},
    {0x62, {"PushCValue", A, 0, 0, 0, 0, 1, 0}},
    {0x63, {"MatchVerb", A, 0, 0, 0, 0, 1, 0}},
    {0x64, {"ChangeVerb", A, 0, 0, 0, 0, 1, 0}},
    {0x65, {"Particle", A, 0, 0, 0, 0, 1, 0}},
    {0x66, {"Obj", A, 0, 0, 0, 0, 1, 0}},
    {0x67, {"RemoveReferenced", A, 0, 0, 0, 0, 0, 0}},
    {0x68, {"FinishFrameRule", A, 0, 0, 0, 0, 0, 0}},
    {0x69, {"DeleteObject", A, 0, 0, 0, 0, 1, 0}},
    {0x6A, {"InitFrame", A, 0, 0, 0, 0, 0, 0}},
    {0x6B, {"DeleteParticle", A, 0, 0, 0, 0, 0, 0}},
    {0x6C, {"MatchParticleObject", A, 0, 0, 0, 0, 1, 0}},
    {0x6D, {"AddParticle", A, 0, 0, 0, 0, 1, 0}},
    {0x6E, {"Adv", A, 0, 0, 0, 0, 1, 0}},
    {0x6F, {"MakeAdverb", A, 0, 0, 0, 0, 1, 0}},
    {0x70, {"GotoVerb", A, 0, 0, 0, 0, 0, 0}},
    {0xB0, {"PushSynthAttr", A, 0, 1, 1, 6, 0, 0}},
    {0xB1, {"PushStringAttr", A, 0, 0, 0, 0, 0, 0}},
    {0xB2, {"AddGroup", A, 0, 0, 0, 3, 0, 0}},
    {0xB3, {"AddTargetWord", A, 0, 0, 0, 2, 0, 0}},
    {0xB4, {"AddSourceWord", A, 0, 0, 0, 2, 0, 0}},
    {0xB5, {"AddPunctuation", A, 0, 0, 0, 8, 0, 0}},
    {0xB6, {"MoveNode", A, 0, 0, 0, 0, 0, 0}},
    {0xB7, {"SetGlobal", A, 0, 0, 0, 9, 0, 0}},
    {0xB8, {"SetSynthAttr", A, 0, 0, 1, 6, 0, 0}},
    {0xB9, {"PushConstant", A, 0, 0, 0, 0, 1, 0}},
    {0xBA, {"PushGlobal", A, 0, 0, 0, 9, 0, 0}},
    {0xBB, {"DescendInto", A, 0, 0, 0, 0, 0, 0}},
    {0xBC, {"AscendToParent", A, 0, 0, 0, 0, 0, 0}},
    {0xBD, {"Jump", J, 0, 0, 0, 0, 0, 0}},
    {0xBE, {"JumpIfTrue", J, 0, 0, 0, 0, 0, 0}},
    {0xBF, {"JumpIfFalse", J, 0, 0, 0, 0, 0, 0}},
    {0xC0, {"SetNodeRack", A, 0, 0, 0, 0, 0, 0}},
    {0xC1, {"Return", A, 0, 0, 0, 0, 0, 0}},
    {0xC2, {"Call", A, 0, 0, 0, 0, 1, 0}},
    {0xC3, {"RuleSucceed", A, 0, 0, 0, 0, 0, 0}},
    {0xC4, {"AddReference", A, 0, 0, 0, 0, 0, 0}},
    {0xC5, {"SetPrimaryRef", A, 0, 0, 0, 0, 0, 0}},
    {0xC6, {"RemoveParentRef", A, 0, 0, 0, 0, 0, 0}},
    {0xC7, {"RemoveRef", A, 0, 0, 0, 0, 0, 0}},
    {0xC8, {"MoveAllGroup", A, 0, 0, 0, 0, 0, 0}},
    {0xC9, {"RemoveAllRef", A, 0, 0, 0, 0, 0, 0}},
    {0xCA, {"DefAllGroup", A, 0, 0, 0, 0, 0, 0}},
    {0xCB, {"CompareEqual", A, 0, 0, 0, 0, 0, 0}},
    {0xCC, {"GuessAttr", A, 0, 0, 1, 5, 1, 2}},
    {0xCD, {"Disambiguate", A, 0, 0, 0, 0, 0, 0}},
    {0xCE, {"Delete", A, 0, 0, 0, 0, 0, 0}},
    {0xCF, {"EndOfOptional", A, 0, 0, 0, 0, 0, 0}},
    {0xD0, {"PushProdSynth", A, 0, 0, 1, 6, 0, 0}},
    {0xD1, {"SetNodeRefAttr", A, 0, 0, 0, 0, 0, 0}},
    {0xD2, {"CallIntrinsic", A, 0, 0, 0, 11, 0, 0}},
    {0xD3, {"PushRuleAllowed", A, 0, 0, 0, 4, 0, 0}},
    {0xD4, {"AddStringNode", A, 0, 0, 0, 0, 0, 0}},
    {0xD5, {"AddAuxNode", A, 0, 0, 0, 10, 0, 0}},
    {0xD6, {"CallKeyedRules", A, 0, 0, 0, 0, 0, 0}},
    {0xD7, {"CD_ChangeWord", A, 0, 0, 1, 0, 0, 0}},
    {0xD8, {"CD_CombineParticle", A, 0, 0, 1, 0, 0, 0}},
    {0xD9, {"BeginRule", A, 0, 0, 0, 1, 0, 0}},
    {0xDA, {"CompareNotEqual", A, 0, 0, 0, 0, 0, 0}},
};

const std::array<TOpcodeEntry, 256>& Table() {
    static const std::array<TOpcodeEntry, 256> table = [] {
        std::array<TOpcodeEntry, 256> t{};
        for (TOpcodeEntry& e : t)
            e = TOpcodeEntry{"Unknown", kOpClassTest, 0, 0, 0, 0, 0, 0};
        for (const TListed& l : kListed)
            t[l.op] = l.entry;
        return t;
    }();
    return table;
}

}  // namespace

const TOpcodeEntry& OpcodeEntry(uint8_t op) { return Table()[op]; }

const char* OpcodeName(uint8_t op) { return Table()[op].name; }

uint8_t OpcodeClass(uint8_t op) { return Table()[op].opClass; }

uint8_t NegateOpcode(uint8_t op) {
    const uint8_t twin = Table()[op].complement;
    return twin != 0 ? twin : op;
}
