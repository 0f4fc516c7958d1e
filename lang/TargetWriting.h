#pragma once
// How a language writes neighbouring words and sentence marks: what the
// sentence passes ask of the language vocabulary besides the contraction
// tables.

#include <cstdint>

#include "core/StringDyn.h"

// Spanish opens a question or an exclamation with an inverted mark: puts the
// inverted mark that the end punctuation asks for in front of the text.
// Other languages, and other end punctuation, leave the text unchanged.
void OpeningMarkFor(int32_t language, const CStringDyn& endPunctuation, CStringDyn& text);

// True when a form rule must not change the two words: French keeps the
// plain form before a coordinating conjunction ("vieux et", "beau ou")
// although the conjunction begins with a vowel. False for other languages.
bool TargetJoinException(int32_t language, const CStringDyn& first, const CStringDyn& second);

// Whether two adjacent target words are written as one: an elided word
// ("l'", "d'", "dell'", "qu'") and the word after it in French and Italian,
// where a word that elides before the next one ("je" before "ai", "il"
// before "uomo", "ce" before a verb) is rewritten to its elided form;
// a hyphenated clitic ("-le", "-lo") after a verb in French and Portuguese;
// an English possessive or clitic ("'s", "'ll") after its word. May rewrite
// the first text; join starts false.
void TargetJoinTest(int32_t language, CStringDyn& first, const CStringDyn& second, bool verb,
                    bool relative, bool& join);
