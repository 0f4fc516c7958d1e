#pragma once
// The pieces of the word scan that need no window: which characters make a
// word, finding the next word of a pane's text, the case pattern of a word
// and putting a replacement into that pattern, and the word test that
// decides whether the scan stops at a word.

#include <cstdint>

#include "app/WordScanState.h"
#include "core/StringDyn.h"
#include "project/panes/LayoutLine.h"

class CVmProjectDoc;

// The case pattern of a word.
enum : int {
    kCaseLower = 0,       // all lower case (or empty)
    kCaseUpper = 1,       // all upper case, or one capital letter
    kCaseCapitalized = 2, // first letter upper case, the rest lower case
    kCaseMixed = 3,       // first letter upper case, the rest mixed
    kCaseLowerFirst = 4,  // first letter lower case, a later one upper case
};

struct TScanRange {
    TDocPos start;
    TDocPos end;
};

class CWordScanText {
public:
    // True when one of the word's characters is a digit.
    static bool ContainsDigit(const CStringDyn& word);
    static int CaseClass(const CStringDyn& word);
    // The text in the case pattern of a class: 0 and 4 lower case, 1 upper
    // case, 2 and 3 the first character upper case; other classes leave it.
    static void ApplyCase(CStringDyn& text, int caseClass);
    // The characters that end a word besides blanks, line breaks and codes.
    static bool IsScanPunctuation(char c);
    // The end offset of a pane text without its trailing punctuation, blanks
    // and tabs, looking back from `from`.
    static int32_t TrimmedEnd(const CStringDyn& text, int32_t from);

    // The next word after the range in the pane texts of the document,
    // across sentences (sentence 0, the head record, holds none). A range
    // that is a caret inside a word starts at that word's beginning. The
    // range becomes the word's; false at the end of the document.
    static bool NextWord(CVmProjectDoc& doc, int kind, TScanRange& range, CStringDyn& word);

    // The word test of the scan: not empty, in a case the options let
    // through, without digits when they are ignored, not on the ignore list
    // and unknown to the translator's dictionaries.
    static bool Offers(const TWordScanState& state, const CStringDyn& word);
};
