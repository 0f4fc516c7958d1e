#pragma once
// Support for the verb-group tests of the Romance modules: a verb node with
// its subject and object pronoun nodes registered at a root, features and
// dictionary attributes on its target word, run through InflectVerb.

#include <cstdint>
#include <string>

#include "GenerationFixture.h"

namespace qztest {

// One verb group to build: the verb, its attributes and those of the
// subject, direct-object and indirect-object pronoun nodes (an empty list:
// no such node; the verb is then its own subject).
struct TVerbGroupCase {
    const char* root;
    uint8_t inflectionClass;
    TAttrs attrs;
    TAttrs subject;
    TAttrs direct;
    TAttrs indirect;
    const char* expected; // "Aux|TargetWord"
    uint32_t features = 0;
    const char* negation = nullptr; // NegationForm
};

// A word node of the target word with feature bits and dictionary
// attributes in their text form ("+AspiratedH").
CNodeHandle TargetWordNodeWith(const char* root, uint8_t pofs, uint8_t inflectionClass,
                               uint32_t features, const char* dictAttrs, const TAttrs& attrs = {});

// The verb group's Aux and TargetWord, as "aux|target", after InflectVerb.
std::string RunVerbGroup(CLanguageModule& module, const TVerbGroupCase& c,
                         int32_t addressType = 0);

} // namespace qztest
