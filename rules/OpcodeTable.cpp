/*
 * Holds what is known about each instruction byte and answers look-ups by byte. The list is
 * written once as readable rows, and Table spreads it over 256 entries at the first look-up, so
 * that afterwards each question is a plain array access. The four functions at the end all read
 * that one table: whole entry, name, class and negated twin. The decoder takes its operand letters
 * from here, so a change to a row's letters changes how existing byte code is read.
 */
#include "rules/OpcodeTable.h"

#include <array>

namespace {

// Short names for the class column only. They are not the operand letters: in the Jump row, J is
// the class while the quoted "T" is a jump target, and in the PushGlobal row the bare A is the
// action class while the quoted "A" is an attribute id.
constexpr uint8_t T = kOpClassTest;
constexpr uint8_t J = kOpClassJump;
constexpr uint8_t A = kOpClassAction;

// A row carries its own byte, so the order of the rows has no meaning. A byte listed twice would
// raise no error; the later row would replace the earlier one.
struct TListed {
    uint8_t op;
    // Filled by position, so the columns must keep the order of TOpcodeEntry's fields. In the
    // HasAttr row, "PRWKW" stands for a path and four words: with a one-step path the instruction
    // takes 1 + 2 + 8 = 11 bytes. Null letters differ from "": null makes Decode refuse the byte,
    // while "" is a complete instruction of one byte.
    TOpcodeEntry entry;
};

// The instructions; every byte not listed is "Unknown". Columns: name,
// class, negated twin, operand letters (ByteCode.h), how the compiler
// writes a tuple, then the listing's columns: path, node reference, type of
// the first word, constant, type of the second word.
constexpr TListed kListed[] = {
    {kOpHasAttr, {"HasAttr", T, kOpNotHasAttr, "PRWKW", kEmitTest, 1, 1, 5, 1, 2}},
    {kOpIsAttr, {"IsAttr", T, kOpNotIsAttr, "PRWKW", kEmitTest, 1, 1, 5, 1, 2}},
    {kOpSetAttr, {"SetAttr", A, 0, "RWKW", kEmitProduction, 0, 1, 5, 1, 2}},
    {kOpExcludeAttr, {"ExcludeAttr", A, 0, "RWKW", kEmitProduction, 0, 1, 5, 1, 2}},
    {kOpSubtractAttr, {"SubtractAttr", A, 0, "RWKW", kEmitProduction, 0, 1, 5, 1, 2}},
    {kOpGroupNode, {"GroupNode", T, kOpNotGroupNode, "PRW", kEmitTest, 1, 1, 3, 0, 0}},
    {kOpPunctNode, {"PunctNode", T, kOpNotPunctNode, "PRW", kEmitTest, 1, 1, 8, 0, 0}},
    {kOpGlobalEqual, {"GlobalEqual", T, kOpNotGlobalEqual, "AK", kEmitTest, 0, 0, 9, 1, 0}},
    {kOpChildCount, {"ChildCount", T, kOpNotChildCount, "PW", kEmitTest, 1, 0, 4, 0, 0}},
    {kOpSynthEquals, {"SynthEquals", T, kOpNotSynthEquals, nullptr, kEmitCompare, 1, 1, 6, 0, 0}},
    {kOpAgreesWith, {"AgreesWith", T, kOpNotAgreesWith, "PPWW", kEmitTest, 0, 0, 0, 0, 0}},
    {kOpIsParticleOf, {"IsParticleOf", T, kOpNotIsParticleOf, "PP", kEmitTest, 0, 0, 0, 0, 0}},
    {kOpStringAttrEqual, {"StringAttrEqual", T, kOpNotStringAttrEqual, nullptr, kEmitCompare, 1, 1, 1, 1, 1}},
    {kOpNodeExists, {"HasAttr", T, 0, "P", kEmitNone, 0, 0, 0, 0, 0}},
    {kOpHasAttr2, {"HasAttr", T, 0, nullptr, kEmitNone, 0, 0, 0, 0, 0}},
    {kOpNotHasAttr, {"NotHasAttr", T, kOpHasAttr, "PRWKW", kEmitTest, 1, 1, 5, 1, 2}},
    {kOpNotIsAttr, {"NotIsAttr", T, kOpIsAttr, "PRWKW", kEmitTest, 1, 1, 5, 1, 2}},
    {kOpNotGroupNode, {"NotGroupNode", T, kOpGroupNode, "PRW", kEmitTest, 1, 1, 3, 0, 0}},
    {kOpNotPunctNode, {"NotPunctNode", T, kOpPunctNode, "PRW", kEmitTest, 1, 1, 8, 0, 0}},
    {kOpNotGlobalEqual, {"NotGlobalEqual", T, kOpGlobalEqual, "AK", kEmitTest, 0, 0, 9, 1, 0}},
    {kOpNotChildCount, {"NotChildCount", T, kOpChildCount, "PW", kEmitTest, 1, 0, 4, 0, 0}},
    {kOpNotSynthEquals, {"NotSynthEquals", T, kOpSynthEquals, nullptr, kEmitCompare, 1, 1, 6, 0, 0}},
    {kOpNotAgreesWith, {"NotAgreesWith", T, kOpAgreesWith, "PPWW", kEmitTest, 0, 0, 0, 0, 0}},
    {kOpNotIsParticleOf, {"NotIsParticleOf", T, kOpIsParticleOf, "PP", kEmitTest, 0, 0, 0, 0, 0}},
    {kOpNotStringAttrEqual, {"NotStringAttrEqual", T, kOpStringAttrEqual, nullptr, kEmitCompare, 1, 1, 1, 1, 1}},
    {kOpMake, {"Make", A, 0, "K", kEmitPlain, 0, 0, 0, 1, 0}},
    {kOpAddObj, {"AddObj", A, 0, "K", kEmitPlain, 0, 0, 0, 1, 0}},
    {kOpPushCValue, {"PushCValue", A, 0, "K", kEmitPlain, 0, 0, 0, 1, 0}},
    {kOpMatchVerb, {"MatchVerb", A, 0, "K", kEmitTest, 0, 0, 0, 1, 0}},
    {kOpChangeVerb, {"ChangeVerb", A, 0, "K", kEmitPlain, 0, 0, 0, 1, 0}},
    {kOpParticle, {"Particle", A, 0, "K", kEmitTest, 0, 0, 0, 1, 0}},
    {kOpObj, {"Obj", A, 0, "K", kEmitTest, 0, 0, 0, 1, 0}},
    {kOpRemoveReferenced, {"RemoveReferenced", A, 0, "", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpFinishFrameRule, {"FinishFrameRule", A, 0, "", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpDeleteObject, {"DeleteObject", A, 0, "K", kEmitPlain, 0, 0, 0, 1, 0}},
    {kOpInitFrame, {"InitFrame", A, 0, "", kEmitNone, 0, 0, 0, 0, 0}},
    {kOpDeleteParticle, {"DeleteParticle", A, 0, "", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpMatchParticleObject, {"MatchParticleObject", A, 0, "K", kEmitTest, 0, 0, 0, 1, 0}},
    {kOpAddParticle, {"AddParticle", A, 0, "K", kEmitPlain, 0, 0, 0, 1, 0}},
    {kOpAdv, {"Adv", A, 0, "K", kEmitTest, 0, 0, 0, 1, 0}},
    {kOpMakeAdverb, {"MakeAdverb", A, 0, "K", kEmitPlain, 0, 0, 0, 1, 0}},
    {kOpGotoVerb, {"GotoVerb", A, 0, "", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpPushSynthAttr, {"PushSynthAttr", A, 0, "PRA", kEmitCurrentNode, 1, 1, 6, 0, 0}},
    {kOpPushStringAttr, {"PushStringAttr", A, 0, "PRWK", kEmitCurrentNode, 0, 0, 0, 0, 0}},
    {kOpAddGroup, {"AddGroup", A, 0, "W", kEmitPlain, 0, 0, 3, 0, 0}},
    {kOpAddTargetWord, {"AddTargetWord", A, 0, "W", kEmitPlain, 0, 0, 2, 0, 0}},
    {kOpAddSourceWord, {"AddSourceWord", A, 0, "W", kEmitPlain, 0, 0, 2, 0, 0}},
    {kOpAddPunctuation, {"AddPunctuation", A, 0, "W", kEmitPlain, 0, 0, 8, 0, 0}},
    {kOpMoveNode, {"MoveNode", A, 0, "I", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpSetGlobal, {"SetGlobal", A, 0, "W", kEmitPlain, 0, 0, 9, 0, 0}},
    {kOpSetSynthAttr, {"SetSynthAttr", A, 0, "RA", kEmitPlain, 0, 1, 6, 0, 0}},
    {kOpPushConstant, {"PushConstant", A, 0, "K", kEmitPlain, 0, 0, 0, 1, 0}},
    {kOpPushGlobal, {"PushGlobal", A, 0, "A", kEmitPlain, 0, 0, 9, 0, 0}},
    {kOpDescendInto, {"DescendInto", A, 0, "", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpAscendToParent, {"AscendToParent", A, 0, "", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpJump, {"Jump", J, 0, "T", kEmitJump, 0, 0, 0, 0, 0}},
    {kOpJumpIfTrue, {"JumpIfTrue", J, 0, "T", kEmitJump, 0, 0, 0, 0, 0}},
    {kOpJumpIfFalse, {"JumpIfFalse", J, 0, "T", kEmitJump, 0, 0, 0, 0, 0}},
    {kOpSetNodeRack, {"SetNodeRack", A, 0, "PI", kEmitNone, 0, 0, 0, 0, 0}},
    {kOpReturn, {"Return", A, 0, "", kEmitNone, 0, 0, 0, 0, 0}},
    {kOpCall, {"Call", A, 0, "K", kEmitPlain, 0, 0, 0, 1, 0}},
    {kOpRuleSucceed, {"RuleSucceed", A, 0, "", kEmitNone, 0, 0, 0, 0, 0}},
    {kOpAddReference, {"AddReference", A, 0, "I", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpSetPrimaryRef, {"SetPrimaryRef", A, 0, "I", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpRemoveParentRef, {"RemoveParentRef", A, 0, nullptr, kEmitNone, 0, 0, 0, 0, 0}},
    {kOpRemoveRef, {"RemoveRef", A, 0, "I", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpMoveAllGroup, {"MoveAllGroup", A, 0, "x", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpRemoveAllRef, {"RemoveAllRef", A, 0, "IB", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpDefAllGroup, {"DefAllGroup", A, 0, "Px", kEmitNone, 0, 0, 0, 0, 0}},
    {kOpCompareEqual, {"CompareEqual", A, 0, "", kEmitNone, 0, 0, 0, 0, 0}},
    {kOpGuessAttr, {"GuessAttr", A, 0, "RWKWW", kEmitProduction, 0, 1, 5, 1, 2}},
    {kOpDisambiguate, {"Disambiguate", A, 0, "R", kEmitProduction, 0, 0, 0, 0, 0}},
    {kOpDelete, {"Delete", A, 0, "", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpEndOfOptional, {"EndOfOptional", A, 0, nullptr, kEmitNone, 0, 0, 0, 0, 0}},
    {kOpPushProdSynth, {"PushProdSynth", A, 0, "IRA", kEmitPlain, 0, 1, 6, 0, 0}},
    {kOpSetNodeRefAttr, {"SetNodeRefAttr", A, 0, "IRA", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpCallIntrinsic, {"CallIntrinsic", A, 0, "W", kEmitPlain, 0, 0, 11, 0, 0}},
    {kOpPushRuleAllowed, {"PushRuleAllowed", A, 0, "W", kEmitNone, 0, 0, 4, 0, 0}},
    {kOpAddStringNode, {"AddStringNode", A, 0, "", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpAddAuxNode, {"AddAuxNode", A, 0, "IB", kEmitPlain, 0, 0, 10, 0, 0}},
    {kOpCallKeyedRules, {"CallKeyedRules", A, 0, "W", kEmitPlain, 0, 0, 0, 0, 0}},
    {kOpChangeWord, {"CD_ChangeWord", A, 0, "R", kEmitProduction, 0, 1, 0, 0, 0}},
    {kOpCombineParticle, {"CD_CombineParticle", A, 0, "R", kEmitProduction, 0, 1, 0, 0, 0}},
    {kOpBeginRule, {"BeginRule", A, 0, "W", kEmitNone, 0, 0, 1, 0, 0}},
    {kOpCompareNotEqual, {"CompareNotEqual", A, 0, "", kEmitNone, 0, 0, 0, 0, 0}},
};

// There is an entry for each value a uint8_t can have, so the look-ups below need no range check.
// The table is built once, on the first call, and the language makes that safe when several
// threads arrive together.
const std::array<TOpcodeEntry, 256>& Table() {
    static const std::array<TOpcodeEntry, 256> table = [] {
        std::array<TOpcodeEntry, 256> t{};
        // The default must go in first, because the listed rows then overwrite it. Its null
        // letters are what makes Decode answer kInvalidOp for an unlisted byte.
        for (TOpcodeEntry& e : t)
            e = TOpcodeEntry{"Unknown", kOpClassTest, 0, nullptr, kEmitNone, 0, 0, 0, 0, 0};
        for (const TListed& l : kListed)
            t[l.op] = l.entry;
        return t;
    }();
    // The table lives until the program ends, so callers may keep references to its entries.
    return table;
}

}  // namespace

// An unlisted byte gives the "Unknown" entry, so there is no failure to handle.
const TOpcodeEntry& OpcodeEntry(uint8_t op) { return Table()[op]; }

// Names are for display and cannot be turned back into a byte: kOpHasAttr, kOpNodeExists and
// kOpHasAttr2 all give "HasAttr". The text is a string literal and must not be freed.
const char* OpcodeName(uint8_t op) { return Table()[op].name; }

// Unlisted bytes count as tests, so the class alone does not show that a byte is an instruction.
uint8_t OpcodeClass(uint8_t op) { return Table()[op].opClass; }

// The twins are entered in both rows, so negating twice leads back: kOpHasAttr gives
// kOpNotHasAttr, and that gives kOpHasAttr again. A new pair must name each other in the same way.
uint8_t NegateOpcode(uint8_t op) {
    const uint8_t twin = Table()[op].complement;
    // Without a twin the byte comes back unchanged, so a caller that depends on the negation has
    // to compare the result with what it passed. This holds for kOpJumpIfTrue and kOpJumpIfFalse
    // too, which are not entered as twins.
    return twin != 0 ? twin : op;
}
