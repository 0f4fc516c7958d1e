#pragma once
// The node attribute ids and value codes of the rule language that the
// generation modules read and write.

#include <cstdint>

namespace gen {

enum : uint16_t {
    kWord = 0,
    kTargetWord = 1,
    kTense = 2,
    kNumber = 3,
    kMood = 4,
    kPerfect = 5,
    kNegative = 6,
    kVoice = 8,
    kMorphologyDone = 9,
    kComparison = 12,
    kPerson = 13,
    kIsPossessive = 14,
    kModal = 16,
    kProgressive = 17,
    kAux = 20,
    kCase = 23,
    kGender = 24,
    kVerbSubject = 28,
    kAgreeWith = 29,
    kIDOPron = 30,
    kDOPron = 31,
    kTrailingWords = 40,
    kNegationForm = 43,
    kSpecialPronoun = 44,
    kModal2 = 52,
    kVerbReflexive = 56,
    kPrecedingWords = 57,
    kAddressFamiliar = 59,
    kUnknownWord = 60,
    kSynthOrdinal = 62,
};

enum : int32_t {
    kTNS_Infinitive = 1001,
    kTNS_PastTense = 1002,
    kTNS_Preterite = 1003,
    kTNS_Imperfect = 1004,
    kImperative = 1006,
    kIndicative = 1007,
    kTrue = 1008,
    kPassiveVoice = 1011,
    kTruePassiveVoice = 1012,
    kComparative = 1013,
    kSuperlative = 1014,
    kNUM_Plural = 1016,
    kModal_Be = 1020,
    kModal_Have = 1021,
    kModal_Will = 1022,
    kModal_Would = 1023,
    kModal_Should = 1024,
    kModal_Might = 1025,
    kModal_May = 1026,
    kModal_Can = 1027,
    kModal_Could = 1028,
    kModal_Do = 1029,
    kModal_Must = 1030,
    kModal_UsedTo = 1031,
    kModal_To = 1032,
    kModal_Wollen = 1033,
    kCASE_Nominative = 1034,
    kCASE_Accusative = 1035,
    kCASE_Dative = 1036,
    kCASE_Genitive = 1037,
    kCASE_Undeclined = 1038,
    kCASE_FifthForm = 1039,
    kCASE_Reflexive = 1040,
    kCASE_ObjOfPrep = 1041,
    kGEN_Feminine = 1042,
    kGEN_Masculine = 1043,
    kGEN_Neuter = 1044,
    kTNS_Future = 1045,
    kTNS_Conditional = 1046,
    kFirstPerson = 1047,
    kSecondPerson = 1048,
    kSubjunctive = 1050,
    kTNS_Gerund = 1060,
    kTNS_PastParticiple = 1062,
    kModal_GoingTo = 1084,
    kTNS_Pluperfect = 1089,
    kTNS_FutureSubj = 1090,
    kTNS_PersInfinitive = 1091,
};

// What the German verb group and declension also read and write.
enum : uint16_t {
    kCapitalized = 10,
    kStrength = 15,
    kAux2 = 21,
    kAux3 = 22,
    kVerbOrder = 41,
};
enum : int32_t {
    kWeak = 1017,
    kMixed = 1018,
    kStrong = 1019,
    kVerbFirst = 1063,
    kVerbLast = 1065,
};

// Internal tense codes of the verb groups.
enum : uint8_t {
    kTensePresent = 1,
    kTensePast = 2,
    kTensePreterite = 3,
    kTenseImperfect = 4,
    kTenseFuture = 5,
    kTenseConditional = 6,
    kTenseInfinitive = 7,
    kTenseGerund = 29,
    kTensePastParticiple = 30,
    // Portuguese only: their own mask bytes.
    kTensePluperfect = 10,
    kTenseFutureSubjunctive = 11,
    kTensePersonalInfinitive = 12,
};

// The tense code of a Tense value (1 for the present or none).
uint8_t TenseCode(int32_t tense);

} // namespace gen
