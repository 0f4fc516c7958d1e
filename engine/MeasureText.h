#pragma once
// Measures, amounts and dates as the target language writes them. A number with
// the unit of measure or the currency sign written beside it ("210 mm x
// 297 mm", "50 MB", "\x80 1,200.00") is one stretch that translation keeps
// together and in order; its numbers take the target's decimal and
// thousands separators, its units the target's letters (French "Mo" for
// "MB") and its currency sign the target's place. What each language
// writes is in its writing file (lang/LanguageWriting.h).

#include <cstdint>
#include <vector>

#include "core/StringDyn.h"
#include "lang/WritingSet.h"

// The month (0 for January) a token abbreviates in the language given
// ("Mar", "Sept" in English, "ene" in Spanish, "M\xE4rz" is no abbreviation),
// or -1. A full month name is no abbreviation: the dictionaries hold those.
int MonthAbbreviation(const CStringDyn& token, const TLanguageWriting& language);

// A stretch of a sentence's tokens, as [first, last] token indexes.
struct TMeasure {
    size_t first = 0;
    size_t last = 0;
};

// Whether the token is an amount written as one word: a currency sign of
// any language of the set before or after a number ("\x80" "1,200",
// "1.200,50\x80", "$1,200.50"); then the sign and the number. A sign
// before a single digit is none: "$1" is a shell's first argument.
bool SplitAmount(const CStringDyn& token, const CWritingSet& writing, CStringDyn& sign, CStringDyn& number);

// The number tokens that are one number as the source language groups
// thousands by a blank ("1 200,50" in French, which the scanner cuts in
// two): a first part of one to three digits, then parts of three, the last
// of which may carry the decimals; a currency sign may be glued before the
// first or after the last ("1 200,50\x80"). None in a language that groups
// them otherwise.
std::vector<TMeasure> BlankGroupedNumbers(const std::vector<CStringDyn>& tokens, const std::vector<bool>& numbers,
                                          const CWritingSet& writing, const TLanguageWriting& source);

// Whether the word counts the number before it in thousands or millions
// ("1.5 million"), which makes that number a quantity.
bool IsNumberWord(const CStringDyn& token, const TLanguageWriting& language);

// The measures of a sentence's tokens: a number, or a currency sign and a
// number, followed by a unit or a further "x" and number, or an amount
// written as one word; `numbers` says which tokens are numbers. A number
// alone is no measure. A month abbreviated in the `source` language before
// or after a number is a date, one stretch of the same kind ("Mar 2014",
// "12 Mar 2014", "Sept. 2010"). Units and currency signs are those of any
// language of the set.
std::vector<TMeasure> FindMeasures(const std::vector<CStringDyn>& tokens, const std::vector<bool>& numbers,
                                   const CWritingSet& writing, int32_t source);

// The number as the target language writes it, of the same value: it is
// read with the source's marks and written with the target's. A number with
// its thousands grouped as the source groups them ("1,200.00", "900,000" in
// English, "1.200,00" in Spanish, "1 200,00" in French) is written with
// the target's separators; so is a number with a decimal part when
// `measure` says it is a quantity, a measure's or an amount's ("2.5" bytes,
// "1.5" million). Anything else (a version "2.6.1", a year, "1.5" alone)
// comes back as written, and so does every number when either language
// has no writing file.
CStringDyn NumberForTarget(const CStringDyn& number, const TLanguageWriting& source, const TLanguageWriting& target,
                           bool measure);

// The measure's tokens written as the target writes them, with a blank
// between its pieces but before a percent or degree sign (French sets off
// the percent sign with a no-break space). An abbreviated month takes the
// target's abbreviation ("mar. 2014" in Spanish, "Okt. 2014" in German); the
// point after the source's abbreviation goes with it.
CStringDyn MeasureForTarget(const std::vector<CStringDyn>& tokens, const CWritingSet& writing, int32_t source,
                            int32_t target);
