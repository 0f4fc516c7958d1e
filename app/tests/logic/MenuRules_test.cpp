// The menu rules without a window: what each rule makes of its item, and
// which items the main frame switches with and without a document window.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/MenuRules.h"

namespace {

TEST(MenuItemState, FollowsTheRuleAndWhetherADocumentWindowIsActive) {
    struct Case {
        EMenuRule rule;
        bool docWindow;
        std::optional<bool> want;
    };
    const Case cases[] = {
        {EMenuRule::kOn, false, true},
        {EMenuRule::kOn, true, true},
        {EMenuRule::kOff, false, false},
        {EMenuRule::kOff, true, false},
        {EMenuRule::kWithDocWindow, false, false},
        {EMenuRule::kWithDocWindow, true, true},
        {EMenuRule::kOffWithoutDocWindow, false, false},
        {EMenuRule::kOffWithoutDocWindow, true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuItemState(c.rule, TMenuContext{c.docWindow}), c.want)
            << int(c.rule) << " with a document window: " << c.docWindow;
}

bool Has(const std::vector<TMenuState>& states, uint16_t command, bool enabled) {
    return std::find(states.begin(), states.end(), TMenuState{command, enabled}) != states.end();
}

TEST(FrameMenuRules, WithoutADocumentWindowCloseSaveRevertPrintAndTheDocumentCommandsAreOff) {
    const std::vector<TMenuState> states = MenuStates(FrameMenuRules(), TMenuContext{false});
    for (uint16_t command :
         {cmd::kClose, cmd::kSave, cmd::kSaveAs, cmd::kSaveAllProjects, cmd::kRevertToSaved, cmd::kSaveSourceAs,
          cmd::kSaveTranslationAs, cmd::kPrint, cmd::kTranslateDocument, cmd::kTranslateSentence, cmd::kInteractive,
          cmd::kLookUpInflection, cmd::kLookUpWord, cmd::kWordScan, cmd::kUntranslateSentence,
          cmd::kUntranslateDocument})
        EXPECT_TRUE(Has(states, command, false)) << command;
    // The frame's own commands are never switched off.
    for (uint16_t command : {cmd::kNewProject, cmd::kOpen, cmd::kExit, cmd::kOptions, cmd::kDictionaries})
        EXPECT_FALSE(Has(states, command, false)) << command;
}

TEST(FrameMenuRules, WithADocumentWindowCloseIsOnAndTheRestIsTheWindows) {
    const std::vector<TMenuState> states = MenuStates(FrameMenuRules(), TMenuContext{true});
    EXPECT_EQ(states, (std::vector<TMenuState>{{cmd::kClose, true}}));
}

TEST(SaveItems, AreTheSixSaveCommandsOfTheFileMenu) {
    const std::span<const uint16_t> items = SaveItems();
    EXPECT_EQ(std::vector<uint16_t>(items.begin(), items.end()),
              (std::vector<uint16_t>{cmd::kSave, cmd::kSaveAs, cmd::kSaveAllProjects, cmd::kRevertToSaved,
                                     cmd::kSaveSourceAs, cmd::kSaveTranslationAs}));
}

} // namespace
