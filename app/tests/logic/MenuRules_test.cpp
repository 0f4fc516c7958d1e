// The menu rules without a window: what each rule makes of its item for
// each state it asks about, how the frame's table and a window's combine
// over a menu bar's items, and which items the main frame switches with
// and without a document window.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/MenuRules.h"

namespace {

using enum EMenuRule;
using enum EMenuCondition;

// The tests below loop over this list, so a condition missing here goes unchecked. Each entry
// needs its matching line in Only(), or the context built for it would hold nothing.
constexpr EMenuCondition kConditions[] = {kDocWindow, kCanUndo, kSelection, kClipboardText,
                                          kFileName,  kModified, kText,      kSpeech};

// A context in which only `condition` holds.
TMenuContext Only(EMenuCondition condition) {
    // Every flag is assigned from a comparison with the one argument, so at most one of the eight
    // comes out true, whatever a new context starts with.
    TMenuContext context;
    context.docWindow = condition == kDocWindow;
    context.canUndo = condition == kCanUndo;
    context.selection = condition == kSelection;
    context.clipboardText = condition == kClipboardText;
    context.fileName = condition == kFileName;
    context.modified = condition == kModified;
    context.text = condition == kText;
    context.speech = condition == kSpeech;
    return context;
}

// Tries all 64 pairs of set and asked condition. Eight of them, where the two are equal, must
// hold; a Holds() that read a neighbour's flag would fail on two pairs, for instance kText set and
// kModified asked.
TEST(MenuContext, EachConditionAsksItsOwnState) {
    for (EMenuCondition asked : kConditions)
        for (EMenuCondition set : kConditions)
            EXPECT_EQ(Only(set).Holds(asked), asked == set) << int(asked) << " in a context of " << int(set);
}

TEST(MenuItemState, FollowsTheRuleAndWhetherItsConditionHolds) {
    struct Case {
        EMenuRule rule;
        bool holds;
        // An empty value means the rule has no say in this context, so a state given by an earlier
        // table stands. That differs from false, which switches the item off.
        std::optional<bool> want;
    };
    // kWhen decides both ways, while kOffUnless can only switch off and kOnIf can only switch on;
    // in their other case they give no state.
    const Case cases[] = {
        {kOn, false, true},          {kOn, true, true},       {kOff, false, false},
        {kOff, true, false},         {kWhen, false, false},   {kWhen, true, true},
        {kOffUnless, false, false},  {kOffUnless, true, std::nullopt},
        {kOnIf, false, std::nullopt}, {kOnIf, true, true},
    };
    for (const Case& c : cases)
        for (EMenuCondition condition : kConditions) {
            // When the condition is not to hold, a default context serves, which relies on its
            // flags starting false. kOn and kOff run through the same eight conditions to show
            // that the condition makes no difference to them.
            const TMenuContext context = c.holds ? Only(condition) : TMenuContext();
            EXPECT_EQ(MenuItemState(TMenuRule{cmd::kUndo, c.rule, condition}, context), c.want)
                << "rule " << int(c.rule) << ", condition " << int(condition) << " holding: " << c.holds;
        }
}

// The result has one state per item in the order of the items, not of the tables, since the
// vectors are compared element by element.
TEST(ResolveMenuStates, ItemsAreOnUnlessATableSaysOtherwiseAndTheLaterTableWins) {
    const uint16_t items[] = {cmd::kOpen, cmd::kUndo, cmd::kCut, cmd::kPaste, cmd::kPrint, cmd::kSave};
    const TMenuRule first[] = {
        {cmd::kUndo, kOff},
        {cmd::kCut, kOff},
        {cmd::kPrint, kOff},
        {cmd::kSave, kOff},
        {cmd::kHelpContents, kOff}, // not among the items: left out
    };
    // With undo and text holding, Undo goes from off to on and so does Print. Cut has no
    // selection, so kOnIf gives nothing and the first table's off remains. Paste, which the first
    // table doesn't name, goes off for want of clipboard text.
    const TMenuRule second[] = {
        {cmd::kUndo, kWhen, kCanUndo},    // overrides
        {cmd::kCut, kOnIf, kSelection},   // leaves the first table's state
        {cmd::kPrint, kOnIf, kText},      // overrides while the text is there
        {cmd::kPaste, kOffUnless, kClipboardText},
    };
    // Selection and clipboard text are left at their defaults on purpose: the expected states of
    // Cut and Paste depend on both being false.
    TMenuContext context;
    context.canUndo = true;
    context.text = true;
    EXPECT_EQ(ResolveMenuStates(items, {first, second}, context),
              (std::vector<TMenuState>{{cmd::kOpen, true},
                                       {cmd::kUndo, true},
                                       {cmd::kCut, false},
                                       {cmd::kPaste, false},
                                       {cmd::kPrint, true},
                                       {cmd::kSave, false}}));
    // No table: every item on.
    EXPECT_EQ(ResolveMenuStates(std::span<const uint16_t>(items, 2), {}, context),
              (std::vector<TMenuState>{{cmd::kOpen, true}, {cmd::kUndo, true}}));
}

// Looks for the exact pair, so false can mean either that the command has the opposite state or
// that it has no state at all.
bool Has(const std::vector<TMenuState>& states, uint16_t command, bool enabled) {
    return std::find(states.begin(), states.end(), TMenuState{command, enabled}) != states.end();
}

TEST(FrameMenuRules, WithoutADocumentWindowCloseSaveRevertPrintAndTheDocumentCommandsAreOff) {
    // No item list is passed here: the states come from the table's own rules, and a command whose
    // rule gives no state is absent from the result.
    const std::vector<TMenuState> states = MenuStates(FrameMenuRules(), TMenuContext());
    for (uint16_t command :
         {cmd::kClose, cmd::kSave, cmd::kSaveAs, cmd::kSaveAllProjects, cmd::kRevertToSaved, cmd::kSaveSourceAs,
          cmd::kSaveTranslationAs, cmd::kPrint, cmd::kTranslateDocument, cmd::kTranslateSentence, cmd::kInteractive,
          cmd::kLookUpInflection, cmd::kLookUpWord, cmd::kWordScan, cmd::kUntranslateSentence,
          cmd::kUntranslateDocument, cmd::kPreviousSentence, cmd::kCurrentSentence, cmd::kNextSentence, cmd::kFont,
          cmd::kSay})
        EXPECT_TRUE(Has(states, command, false)) << command;
    // The frame's own commands are never switched off.
    for (uint16_t command : {cmd::kNewProject, cmd::kOpen, cmd::kExit, cmd::kOptions, cmd::kDictionaries})
        EXPECT_FALSE(Has(states, command, false)) << command;
}

// Runs the same checks with and without speech, so Say must be present both times, first off and
// then on.
TEST(FrameMenuRules, WithADocumentWindowCloseIsOnAndTheRestIsTheWindows) {
    // Say follows speech: off until the program is known to speak. The
    // frame turns nothing else off: the window's rules decide the rest.
    TMenuContext speaking = Only(kDocWindow);
    speaking.speech = true;
    for (const TMenuContext& context : {Only(kDocWindow), speaking}) {
        const std::vector<TMenuState> states = MenuStates(FrameMenuRules(), context);
        EXPECT_TRUE(Has(states, cmd::kClose, true));
        EXPECT_TRUE(Has(states, cmd::kSay, context.speech));
        // Any state found switched off must belong to Say. The loop after it checks the stronger
        // point for four window commands: they have no state, not even on, so the frame's table
        // doesn't override the window's.
        for (const TMenuState& s : states)
            EXPECT_TRUE(s.enabled || s.command == cmd::kSay) << s.command;
        // The windows' save and document commands are left to them.
        for (uint16_t command : {cmd::kSave, cmd::kPrint, cmd::kTranslateDocument, cmd::kFont})
            EXPECT_TRUE(std::none_of(states.begin(), states.end(),
                                     [command](const TMenuState& s) { return s.command == command; }))
                << command;
    }
}

TEST(DocWinMenuRules, ADocumentWindowOfItsOwnNeitherSavesNorPrints) {
    const std::vector<TMenuState> states = MenuStates(DocWinMenuRules(), Only(kDocWindow));
    for (uint16_t command : SaveItems())
        EXPECT_TRUE(Has(states, command, false)) << command;
    EXPECT_TRUE(Has(states, cmd::kPrint, false));
    // Print is the one command beyond the save items. With six of those the size must be 7, which
    // also rules out states for commands not named above.
    EXPECT_EQ(states.size(), SaveItems().size() + 1);
}

TEST(MenuTables, NameEachCommandOnce) {
    // The set is made anew for each table, because the two may share commands: both have a rule
    // for Print, for example. A repeat within one table makes insert() return false in second.
    for (std::span<const TMenuRule> table : {FrameMenuRules(), DocWinMenuRules()}) {
        std::set<uint16_t> seen;
        for (const TMenuRule& r : table)
            EXPECT_TRUE(seen.insert(r.command).second) << r.command;
    }
}

TEST(SaveItems, AreTheSixSaveCommandsOfTheFileMenu) {
    const std::span<const uint16_t> items = SaveItems();
    // Compares order as well as content, so moving an item within SaveItems() fails here even if
    // the same six remain.
    EXPECT_EQ(std::vector<uint16_t>(items.begin(), items.end()),
              (std::vector<uint16_t>{cmd::kSave, cmd::kSaveAs, cmd::kSaveAllProjects, cmd::kRevertToSaved,
                                     cmd::kSaveSourceAs, cmd::kSaveTranslationAs}));
}

} // namespace
