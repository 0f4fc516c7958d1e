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

// A row that switches its command off carries nothing out (the frame
// does, for another window); a row that leaves it on carries it out.
template <class Owner>
void ExpectOnRowsCarryOut(std::span<const TCommandRow<Owner>> rows) {
    for (const TCommandRow<Owner>& row : rows) {
        if (row.rule == EMenuRule::kOff)
            EXPECT_EQ(row.run, nullptr) << "command " << row.first << " is off in the menu but carried out";
        else
            EXPECT_NE(row.run, nullptr) << "command " << row.first << " is offered but not carried out";
    }
}

TEST(ToolCommands, TheLookUpWindowCarriesOutWhatItsMenuOffersAndNothingItSwitchesOff) {
    // The Edit items the window's rows leave on, and the keys that stand
    // for them.
    for (uint16_t command : {cmd::kClose, cmd::kCut, cmd::kCutKey, cmd::kCopy, cmd::kCopyKey, cmd::kPaste,
                             cmd::kPasteKey, cmd::kClear, cmd::kWindowHelp})
        EXPECT_NE(FindCommand(CLookUpWin::Commands(), command), nullptr) << command;
    ExpectOnRowsCarryOut(CLookUpWin::Commands());
    for (const TMenuState& state : MenuStates(LookUpWindowMenuRules(), TMenuContext{true}))
        if (!state.enabled) {
            const TCommandRow<CLookUpWin>* row = FindCommand(CLookUpWin::Commands(), state.command);
            EXPECT_TRUE(row == nullptr || row->run == nullptr)
                << "command " << state.command << " is off in the menu but carried out";
        }
}

TEST(ToolCommands, TheRuleEditorCarriesOutWhatItsMenuOffersAndNothingItSwitchesOff) {
    ExpectOnRowsCarryOut(CRuleEditor::Commands());
    EXPECT_EQ(RuleEditorMenuRules().size(), CRuleEditor::Commands().size()) << "one rule a row";
    // Close, and the frame's own commands left to the frame.
    EXPECT_NE(FindCommand(CRuleEditor::Commands(), cmd::kClose), nullptr);
    for (uint16_t command : {cmd::kNewProject, cmd::kOpen, cmd::kExit})
        EXPECT_EQ(FindCommand(CRuleEditor::Commands(), command), nullptr) << command;
}

} // namespace
