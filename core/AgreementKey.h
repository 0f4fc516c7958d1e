#pragma once

#include <cstdint>

#include "core/StringDyn.h"

// The agreement of a noun or pronoun by four attribute value codes; 0 leaves
// a dimension open.
class CAgreementKey {
public:
    enum : int16_t {
        kFirstPerson = 1047,
        kSecondPerson = 1048,
        kThirdPerson = 1049,
        kSingular = 1015,
        kPlural = 1016,
        kFeminine = 1042,
        kMasculine = 1043,
        kNeuter = 1044,
        kHuman = 1070,
        kNonHuman = 1071,
        kCaseAccusative = 1035,
        kCaseObjOfPrep = 1041,
    };

    CAgreementKey() = default;
    CAgreementKey(int16_t person, int16_t number, int16_t gender, int16_t human)
        : Person(person), Number(number), Gender(gender), HumanFlag(human) {}

    // The English pronouns the key allows, joined by "/"; object forms for
    // the accusative and the object of a preposition.
    CStringDyn PronounText(int32_t caseCode) const;

    int16_t Person = 0;
    int16_t Number = 0;
    int16_t Gender = 0;
    int16_t HumanFlag = 0;
};
