#pragma once
// Support for the tests of the Romance modules: a verb node with its
// subject and object pronoun nodes registered at a root, run through
// InflectVerb; and a table check of StripReflexive.

#include <cstdint>
#include <initializer_list>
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

// The verb group's Aux and TargetWord, as "aux|target", after InflectVerb.
std::string RunVerbGroup(CLanguageModule& module, const TVerbGroupCase& c, int32_t addressType = 0);

struct TStripCase {
    const char* text;
    bool stripped;
    const char* result;
};
// StripReflexive of the language's module on each text.
void CheckStripReflexive(int32_t language, std::initializer_list<TStripCase> cases);

} // namespace qztest
