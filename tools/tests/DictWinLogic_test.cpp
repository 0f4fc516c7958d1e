// The dictionary window's decisions without a window: tool-bar states, the
// word shown when nothing is found, the window limit and window reuse.

#include <gtest/gtest.h>

#include "tools/dictionary/DictWinLogic.h"

namespace {

using S = TDictToolStates;
// One-letter names keep each row of the state table below on one line, so a wrong cell stands out
// by its column.
constexpr uint8_t U = S::kUp, D = S::kDisabled, L = S::kLatched;

// The default roots are single words, so the rules about blanks stay out of a case unless it
// passes its own roots. The erasable flag is not set here; a case that needs it sets it on the
// result.
TDictToolInputs Inputs(bool band, bool editing, bool entries, int kind, const char* source = "house",
                       const char* translation = "casa") {
    TDictToolInputs in;
    in.active = true;
    in.bandShown = band;
    in.editing = editing;
    in.showsEntries = entries;
    in.rowKind = kind;
    in.sourceRoot = CStringDyn(source);
    in.translationRoot = CStringDyn(translation);
    return in;
}

TEST(DictToolStates, FollowTheBandTheEditorAndTheSelectedRow) {
    struct Case {
        const char* name;
        TDictToolInputs in;
        // Filled by position, so the order in this comment must match the field order of
        // TDictToolStates.
        TDictToolStates want; // search, switch, inflect, copy, edit, add, erase, help
    };
    // Same input as the plain editing row except for this flag, so the change of erase from D to U
    // comes from the flag alone.
    TDictToolInputs erasable = Inputs(true, true, true, 3);
    erasable.erasable = true;
    // The first row's input with only the active flag turned off: it overrides even help, which is
    // up in every other row.
    TDictToolInputs inactive = Inputs(true, false, true, 3);
    inactive.active = false;
    // The two blank cases each turn off one button: "casa grande" disables switch but leaves
    // inflect up, "ice cream" does the reverse.
    const Case cases[] = {
        {"translation row, band shown", Inputs(true, false, true, 3), {L, U, U, U, U, U, D, U}},
        {"headword row: no switch", Inputs(true, false, true, 1), {L, D, U, U, U, U, D, U}},
        {"phrase row: neither switch nor inflect", Inputs(true, false, true, 2), {L, D, D, U, U, U, D, U}},
        {"band hidden: search up, no edit or add", Inputs(false, false, true, 3), {U, U, U, U, D, D, D, U}},
        {"editing: search disabled, edit latched", Inputs(true, true, true, 3), {D, D, U, U, L, U, D, U}},
        {"editing an existing entry: erase enabled", erasable, {D, D, U, U, L, U, U, U}},
        {"no entries shown", Inputs(true, false, false, 3), {L, D, D, U, D, U, D, U}},
        {"a translation with a blank cannot switch", Inputs(true, false, true, 3, "house", "casa grande"),
         {L, D, U, U, U, U, D, U}},
        {"a root with a blank cannot inflect", Inputs(true, false, true, 3, "ice cream", "helado"),
         {L, U, D, U, U, U, D, U}},
        {"inactive: everything disabled", inactive, {D, D, D, D, D, D, D, D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDictToolStates got = DictToolStates(c.in);
        EXPECT_EQ(got.search, c.want.search);
        EXPECT_EQ(got.switchLanguages, c.want.switchLanguages);
        EXPECT_EQ(got.inflect, c.want.inflect);
        EXPECT_EQ(got.copy, c.want.copy);
        EXPECT_EQ(got.edit, c.want.edit);
        EXPECT_EQ(got.add, c.want.add);
        EXPECT_EQ(got.erase, c.want.erase);
        EXPECT_EQ(got.help, c.want.help);
    }
}

TEST(DictWinLogic, NotFoundShowsTheNearestHeadwordOrTheLanguagesOwnName) {
    EXPECT_EQ(NotFoundReplacement(CStringDyn("hous"), CStringDyn("house"), CStringDyn("English")),
              CStringDyn("house"));
    // With nothing typed, the nearest headword "a" is passed over for the language's name.
    EXPECT_EQ(NotFoundReplacement(CStringDyn(), CStringDyn("a"), CStringDyn("English")), CStringDyn("English"));
}

TEST(DictWinLogic, TheLimitIsTwiceThePairCount) {
    struct Case {
        int open, pairs;
        bool reached;
    };
    // Reaching the limit counts as full: 3 pairs allow 2 * 3 = 6 windows, so 5 open is below it
    // and 6 is not. With no pairs the limit is 0, reached with no window open.
    const Case cases[] = {{0, 3, false}, {5, 3, false}, {6, 3, true}, {7, 3, true}, {0, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(DictWinLimitReached(c.open, c.pairs), c.reached) << c.open << " of " << c.pairs;
}

TEST(DictWinLogic, AnEditingWindowIsReusedForAddButNotForALookUp) {
    struct Case {
        bool same, editing;
        int kind;
        bool reusable;
    };
    // While editing, kinds 2 and 3 may reuse the window and 0 and 1 may not; when same is false,
    // even kind 3 is refused.
    const Case cases[] = {
        {true, false, 1, true}, {true, true, 1, false}, {true, true, 0, false}, {true, true, 3, true},
        {true, true, 2, true},  {false, false, 1, false}, {false, true, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DictWinReusable(c.same, c.editing, c.kind), c.reusable)
            << c.same << c.editing << " kind " << c.kind;
}

} // namespace
