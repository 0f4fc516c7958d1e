/*
 * Holds the constant table of word shapes, built on the first call and shared by later ones.
 */
#include "model/LetterPattern.h"

const TLetterPattern* LetterPatterns() {
    static const TLetterPattern patterns[kLetterPatternCount] = {
        {0, "CVCVC"},  {0, "VCCVC"},  {1, "CVK"},    {1, "CCVK"},   {1, "VCLK"},
        {1, "VCCLK"},  {1, "CVCit"},  {1, "VCquVK"}, {1, "CVCCLK"}, {1, ""},
    };
    return patterns;
}
