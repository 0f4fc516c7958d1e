#pragma once
// German words that stand for two: demonstratives built on an article
// ("derselbe", "diejenige") and infinitives with "zu" after a separable
// prefix ("anzufangen").

#include "core/StringDyn.h"

// "derselbe" is "der" and "selbe", "diejenigen" "die" and "jenigen": part 1
// the article, part 2 the rest. False, the parts untouched, otherwise.
bool SplitArticleDemonstrative(const CStringDyn& word, CStringDyn& part1, CStringDyn& part2);

// "anzufangen" is "zu" and "anfangen": part 1 "zu", part 2 the infinitive
// without it. False, the parts untouched, otherwise.
bool SplitZuInfinitive(const CStringDyn& word, CStringDyn& part1, CStringDyn& part2);
// The same, with the case test made on the word as written in the text
// (word is then its lower-case form).
bool SplitZuInfinitive(const CStringDyn& word, const CStringDyn& written, CStringDyn& part1,
                       CStringDyn& part2);
