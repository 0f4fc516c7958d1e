// The find cycle's messages without a window: which question ends a pass
// over the text, which message ends the cycle, and how their texts are
// filled in.

#include <gtest/gtest.h>

#include "app/ResourceIds.h"
#include "project/FindMessages.h"

namespace {

TEST(FindMessages, TheQuestionFollowsTheCommandTheDirectionAndTheCount) {
    struct Case {
        bool find;
        bool forward;
        int32_t n;
        uint16_t want;
    };
    const Case cases[] = {
        // Find Next: nothing found, or found before.
        {true, true, 0, str::kFindEndNotFound},
        {true, false, 0, str::kFindStartNotFound},
        {true, true, 1, str::kFindEndFound},
        {true, false, 1, str::kFindStartFound},
        {true, true, 7, str::kFindEndFound},
        {true, false, 7, str::kFindStartFound},
        // Replace: none, one and several replacements made so far.
        {false, true, 0, str::kReplaceEndNotFound},
        {false, true, 1, str::kReplaceEndOne},
        {false, true, 2, str::kReplaceEndMany},
        {false, false, 0, str::kReplaceStartNotFound},
        {false, false, 1, str::kReplaceStartOne},
        {false, false, 5, str::kReplaceStartMany},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindContinueMessage(c.find, c.forward, c.n), c.want)
            << "find " << c.find << " forward " << c.forward << " n " << c.n;
}

TEST(FindMessages, TheEndOfACycleSaysWhatWasFoundOrReplaced) {
    struct Case {
        bool find;
        int32_t n;
        uint16_t want;
    };
    const Case cases[] = {
        {true, 0, str::kFindDoneNotFound}, {true, 1, str::kFindDone},
        {true, 3, str::kFindDone},         {false, 0, str::kReplaceDoneNotFound},
        {false, 1, str::kReplaceDoneOne},  {false, 4, str::kReplaceDoneMany},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindCompleteMessage(c.find, c.n), c.want) << "find " << c.find << " n " << c.n;
}

TEST(FindMessages, TheTextTakesTheScopeTheFindTextAndTheCount) {
    struct Case {
        const char* text;
        int32_t n;
        const char* want;
    };
    const Case cases[] = {
        // Nothing found: the scope, then the text looked for.
        {"The end of the project %s has been reached.  The text \"%s\" was not found.", 0,
         "The end of the project source has been reached.  The text \"casa\" was not found."},
        // Found before: the find text is not named.
        {"The end of the project %s has been reached.  Continue searching from the beginning?", 1,
         "The end of the project source has been reached.  Continue searching from the beginning?"},
        // Several replacements: the count.
        {"%s has been searched.  Replaced text %d times.", 12, "source has been searched.  Replaced text 12 times."},
        // One replacement: the text says "1 time" itself; a %d stays unfilled.
        {"%s has been searched.  Replaced text 1 time.", 1, "source has been searched.  Replaced text 1 time."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillFindMessage(c.text, "source", "casa", c.n), c.want) << c.text;
}

TEST(FindMessages, AFindTextThatLooksLikeAMarkerIsNotFilledAgain) {
    // The find text goes in once; a "%d" inside it is the user's text.
    EXPECT_EQ(FillFindMessage("%s: \"%s\" not found.", "source", "50%d", 0), "source: \"50%d\" not found.");
}

} // namespace
