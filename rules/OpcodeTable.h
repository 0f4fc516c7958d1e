#pragma once
// The one static description of the rule byte code's instruction bytes: a
// name for every byte, its class, the byte of its negated twin, its operand
// layout, how the compiler writes it and which operands a listing decodes.
// The emitter, the decoder and the listing all read it. Indexed by the
// instruction byte.

#include <cstdint>

// Instruction bytes of the rule byte code.
enum : uint8_t {
    kOpHasAttr = 0x11,
    kOpIsAttr = 0x12,
    kOpSetAttr = 0x13,
    kOpExcludeAttr = 0x14,
    kOpSubtractAttr = 0x15,
    kOpGroupNode = 0x16,
    kOpPunctNode = 0x17,
    kOpGlobalEqual = 0x18,
    kOpChildCount = 0x19,
    kOpSynthEquals = 0x1A,
    kOpAgreesWith = 0x1B,
    kOpIsParticleOf = 0x1C,
    kOpStringAttrEqual = 0x1D,
    kOpNodeExists = 0x1E,
    kOpHasAttr2 = 0x1F,
    kOpNotHasAttr = 0x31,
    kOpNotIsAttr = 0x32,
    kOpNotGroupNode = 0x36,
    kOpNotPunctNode = 0x37,
    kOpNotGlobalEqual = 0x38,
    kOpNotChildCount = 0x39,
    kOpNotSynthEquals = 0x3A,
    kOpNotAgreesWith = 0x3B,
    kOpNotIsParticleOf = 0x3C,
    kOpNotStringAttrEqual = 0x3D,
    kOpMake = 0x60,
    kOpAddObj = 0x61,
    kOpPushCValue = 0x62,
    kOpMatchVerb = 0x63,
    kOpChangeVerb = 0x64,
    kOpParticle = 0x65,
    kOpObj = 0x66,
    kOpRemoveReferenced = 0x67,
    kOpFinishFrameRule = 0x68,
    kOpDeleteObject = 0x69,
    kOpInitFrame = 0x6A,
    kOpDeleteParticle = 0x6B,
    kOpMatchParticleObject = 0x6C,
    kOpAddParticle = 0x6D,
    kOpAdv = 0x6E,
    kOpMakeAdverb = 0x6F,
    kOpGotoVerb = 0x70,
    kOpPushSynthAttr = 0xB0,
    kOpPushStringAttr = 0xB1,
    kOpAddGroup = 0xB2,
    kOpAddTargetWord = 0xB3,
    kOpAddSourceWord = 0xB4,
    kOpAddPunctuation = 0xB5,
    kOpMoveNode = 0xB6,
    kOpSetGlobal = 0xB7,
    kOpSetSynthAttr = 0xB8,
    kOpPushConstant = 0xB9,
    kOpPushGlobal = 0xBA,
    kOpDescendInto = 0xBB,
    kOpAscendToParent = 0xBC,
    kOpJump = 0xBD,
    kOpJumpIfTrue = 0xBE,
    kOpJumpIfFalse = 0xBF,
    kOpSetNodeRack = 0xC0,
    kOpReturn = 0xC1,
    kOpCall = 0xC2,
    kOpRuleSucceed = 0xC3,
    kOpAddReference = 0xC4,
    kOpSetPrimaryRef = 0xC5,
    kOpRemoveParentRef = 0xC6,
    kOpRemoveRef = 0xC7,
    kOpMoveAllGroup = 0xC8,
    kOpRemoveAllRef = 0xC9,
    kOpDefAllGroup = 0xCA,
    kOpCompareEqual = 0xCB,
    kOpGuessAttr = 0xCC,
    kOpDisambiguate = 0xCD,
    kOpDelete = 0xCE,
    kOpEndOfOptional = 0xCF,
    kOpPushProdSynth = 0xD0,
    kOpSetNodeRefAttr = 0xD1,
    kOpCallIntrinsic = 0xD2,
    kOpPushRuleAllowed = 0xD3,
    kOpAddStringNode = 0xD4,
    kOpAddAuxNode = 0xD5,
    kOpCallKeyedRules = 0xD6,
    kOpChangeWord = 0xD7,
    kOpCombineParticle = 0xD8,
    kOpBeginRule = 0xD9,
    kOpCompareNotEqual = 0xDA,
};

// Instruction classes.
enum : uint8_t { kOpClassTest = 1, kOpClassJump = 2, kOpClassAction = 3 };

// How a listing prints a 16-bit operand.
enum : uint8_t {
    kOperandNone = 0,
    kOperandPlain = 1,
    kOperandPofS = 2,
    kOperandNodeType = 3,
    kOperandNumber = 4,
    kOperandQuery = 5,
    kOperandAttr = 6,
    kOperandKeyedRule = 7,
    kOperandPunct = 8,
    kOperandGlobal = 9,
    kOperandAuxNode = 10,
    kOperandProcedure = 11,
};

// How the compiler writes a tuple of an instruction byte.
enum : uint8_t {
    kEmitNone = 0,         // never written from a tuple
    kEmitPlain = 1,        // the byte and its operands
    kEmitTest = 2,         // as plain; in a pattern a jump to the failure label follows
    kEmitProduction = 3,   // as plain, outside patterns only
    kEmitCurrentNode = 4,  // as plain with an empty path and node reference
    kEmitCompare = 5,      // a value push, the constant, a comparison, the failure jump
    kEmitJump = 6,         // a jump to the label its constant names
};

struct TOpcodeEntry {
    const char* name;
    uint8_t opClass;
    uint8_t complement;  // the test with the opposite outcome, 0 when none
    // The operand letters of rules/ByteCode.h in order; null for a byte
    // that the byte code does not hold.
    const char* operands;
    uint8_t emit;        // kEmit*
    uint8_t hasPath;     // starts with a path operand
    uint8_t hasRef;      // a node-reference index follows
    uint8_t firstType;   // type of a following 16-bit operand, 0 when none
    uint8_t hasConst;    // a constant index follows
    uint8_t secondType;  // type of a further 16-bit operand, 0 when none
};

// The entry of one instruction byte; bytes without an instruction read as
// "Unknown", class test, no operands.
const TOpcodeEntry& OpcodeEntry(uint8_t op);
const char* OpcodeName(uint8_t op);
uint8_t OpcodeClass(uint8_t op);
// The byte of the negated test; any byte without a twin comes back unchanged.
uint8_t NegateOpcode(uint8_t op);
