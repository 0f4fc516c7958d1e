#pragma once

#include <cstdint>

#include "core/BitSet.h"
#include "core/LangString.h"
#include "core/StringDyn.h"

// Small orthographic and morphological rules of one or more languages. Each
// takes a language identifier (1000 to 1005) and does nothing, or answers
// false, for a language it has no rule for.

// Whether a noun's ending suggests the feminine gender.
bool HasFeminineEnding(const CStringDyn& word, int32_t language);

// Sets the morph (first), agreement (second) and person (third) masks of a
// number written as the text; strips an ordinal ending ("21st" becomes "21")
// and turns a Portuguese time ("14h30") into "14:30". The flags are only set.
void SetNumberForms(CMorphMask& first, CMorphMask& second, CMorphMask& third, CStringDyn& text,
                    int32_t language, uint8_t& ordinal, uint8_t& time);

// ORs the per-language defaults of a literal word into its masks.
void SetDefaultMorphMasks(CMorphMask& second, CMorphMask& third, CMorphMask& morph,
                          int32_t language);

// Length of the reflexive pronoun that begins a verb's dictionary form
// ("se " 3, "sich " 5); a French "s'" is first written out as "se ".
uint16_t ReflexivePrefixLength(int32_t language, CStringDyn& text);

// Turns a verb's reflexive dictionary form into its plain form ("lavarse"
// into "lavar"); false, and the text unchanged, when there is nothing to strip.
bool StripReflexive(int32_t language, CStringDyn& text);

// Spanish: puts the inverted mark before the target when the sentence ends
// with "!" or "?".
void AddSpanishOpeningMark(int32_t language, const CStringDyn& sentence, CStringDyn& target);

// French "vieux" stays as it is before a plural word or before "et".
bool FrenchKeepsVieux(int32_t language, const CStringDyn& word, const CStringDyn& next);

// The changes a word undergoes before the next word: "a" to "an", elision,
// Italian articles, German preposition and article joined into one word.
void AdjustBeforeNextWord(int32_t language, CStringDyn& word, CStringDyn& next, uint8_t elideCe,
                          uint8_t noContraction, uint8_t& joined);

// Spanish: the written forms of "usted" and "ustedes", and "di" as "d\xED".
void NormalizeSpanishWord(int32_t language, CStringDyn& word);

// The case and accent profile of a word: case kind (1 no capital, 3 only the
// first letter a capital, 2 otherwise), whether it has an accent, and the
// accent marks at their positions.
void AnalyzeCaseAndAccents(const CLangString& word, uint8_t& caseKind, uint8_t& accented,
                           CStringDyn& pattern);

bool LanguageIsGerman(int32_t language);
