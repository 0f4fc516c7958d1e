// The tool windows' command tables against their menus, without a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/CommandIds.h"
#include "tools/dictionary/LookUpMenuRules.h"
#include "tools/dictionary/LookUpWin.h"
#include "tools/rules/RuleEditor.h"
#include "tools/rules/RuleEditorMenuRules.h"

namespace {

// A command listed twice is carried out by its first row only.
template <class Owner>
void ExpectEachCommandOnce(std::span<const TCommandRow<Owner>> rows) {
    std::set<uint16_t> seen;
    for (const TCommandRow<Owner>& row : rows)
        for (uint32_t command = row.first; command <= row.last; ++command)
            EXPECT_TRUE(seen.insert(uint16_t(command)).second) << "command " << command << " has two rows";
}

TEST(ToolCommands, EachCommandHasOneRow) {
    ExpectEachCommandOnce(CLookUpWin::Commands());
    ExpectEachCommandOnce(CRuleEditor::Commands());
}

TEST(ToolCommands, TheLookUpWindowCarriesOutWhatItsMenuOffersAndNothingItSwitchesOff) {
    // The Edit items the window's menu rules leave on, and the keys that
    // stand for them.
    for (uint16_t command : {cmd::kClose, cmd::kCut, cmd::kCutKey, cmd::kCopy, cmd::kCopyKey, cmd::kPaste,
                             cmd::kPasteKey, cmd::kClear, cmd::kWindowHelp})
        EXPECT_NE(FindCommand(CLookUpWin::Commands(), command), nullptr) << command;
    const std::vector<TMenuState> states = MenuStates(LookUpWindowMenuRules(), TMenuContext{true});
    for (const TMenuState& state : states) {
        if (!state.enabled) {
            EXPECT_EQ(FindCommand(CLookUpWin::Commands(), state.command), nullptr)
                << "command " << state.command << " is off in the menu but has a row";
        }
    }
}

TEST(ToolCommands, TheRuleEditorCarriesOutWhatItsMenuOffersAndNothingItSwitchesOff) {
    for (const TMenuRule& rule : RuleEditorMenuRules()) {
        if (rule.rule == EMenuRule::kOff)
            EXPECT_EQ(FindCommand(CRuleEditor::Commands(), rule.command), nullptr)
                << "command " << rule.command << " is off in the menu but has a row";
        else
            EXPECT_NE(FindCommand(CRuleEditor::Commands(), rule.command), nullptr)
                << "command " << rule.command << " is offered by the menu but has no row";
    }
    // Close, and the frame's own commands left to the frame.
    EXPECT_NE(FindCommand(CRuleEditor::Commands(), cmd::kClose), nullptr);
    for (uint16_t command : {cmd::kNewProject, cmd::kOpen, cmd::kExit})
        EXPECT_EQ(FindCommand(CRuleEditor::Commands(), command), nullptr) << command;
}

} // namespace
