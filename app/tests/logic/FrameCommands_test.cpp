// The main frame's command table without a window: one row a command, the
// frame's own commands carried out by it, the windows' commands only
// switched off while no document window is open, and the frame's menu
// rules read off the same rows.

#include <gtest/gtest.h>

#include <set>

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/MenuRules.h"

namespace {

TEST(FrameCommands, EachCommandHasOneRow) {
    std::set<uint32_t> seen;
    for (const TCommandRow<CMainFrame>& row : CMainFrame::Commands())
        for (uint32_t command = row.first; command <= row.last; ++command)
            EXPECT_TRUE(seen.insert(command).second) << "command " << command << " has two rows";
}

TEST(FrameCommands, TheFrameCarriesOutItsOwnCommandsAndLeavesTheWindowsTheirs) {
    struct TCase {
        uint16_t command;
        bool frames;
    } const cases[] = {
        {cmd::kNewProject, true},       {cmd::kOpen, true},          {cmd::kSaveAllProjects, true},
        {cmd::kRecentFileFirst, true},  {cmd::kRecentFileLast, true}, {cmd::kExit, true},
        {cmd::kPrinterSetup, true},     {cmd::kMultipleFiles, true}, {cmd::kDictionaries, true},
        {cmd::kRules, true},            {cmd::kWordScan, true},      {cmd::kOptions, true},
        {cmd::kCascade, true},          {cmd::kCloseAll, true},      {cmd::kWindowListFirst, true},
        {cmd::kWindowListLast, true},   {cmd::kAbout, true},         {cmd::kGermanGrammar, true},
        // The windows' commands: the frame only switches them off.
        {cmd::kClose, false},           {cmd::kSave, false},         {cmd::kPrint, false},
        {cmd::kTranslateDocument, false}, {cmd::kLookUpWord, false}, {cmd::kSay, false},
        // Commands the frame does not know at all.
        {cmd::kCut, false},             {cmd::kCopyKey, false},      {cmd::kSwitchPane, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CMainFrame::CarriesCommand(c.command), c.frames) << c.command;
}

// One table: the menu rules are its rows', in its order.
TEST(FrameCommands, TheFramesMenuRulesAreReadOffItsRows) {
    const std::vector<TMenuRule> fromRows = RulesOf(CMainFrame::Commands());
    const std::span<const TMenuRule> rules = FrameMenuRules();
    ASSERT_EQ(rules.size(), fromRows.size());
    for (size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].command, fromRows[i].command);
        EXPECT_EQ(rules[i].rule, fromRows[i].rule);
        EXPECT_EQ(rules[i].condition, fromRows[i].condition);
    }
    // A row that only switches a window's command off carries nothing out.
    for (const TCommandRow<CMainFrame>& row : CMainFrame::Commands()) {
        if (!row.run) {
            EXPECT_NE(row.rule, EMenuRule::kOn) << "row " << row.first << " neither runs nor switches";
        }
    }
}

} // namespace
