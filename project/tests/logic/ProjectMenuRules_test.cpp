// The project window's menu rules without a window: what the frame's table
// and the project window's make of the File, Edit, Format and Translate
// items for the window's state.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/MainFrame.h"
#include "project/ProjectMenuRules.h"

namespace {

// The items the project window's state decides.
constexpr uint16_t kStateItems[] = {cmd::kUndo, cmd::kCut, cmd::kCopy, cmd::kClear, cmd::kPaste, cmd::kRevertToSaved};

// The items that are on whatever the state.
constexpr uint16_t kAlwaysOn[] = {
    cmd::kSave,        cmd::kSaveAs,           cmd::kSaveAllProjects,    cmd::kSaveSourceAs,
    cmd::kSaveTranslationAs, cmd::kPrint,      cmd::kClose,              cmd::kTranslateDocument,
    cmd::kTranslateSentence, cmd::kInteractive, cmd::kLookUpInflection,  cmd::kUntranslateSentence,
    cmd::kUntranslateDocument, cmd::kConversation, cmd::kLookUpWord,     cmd::kWordScan,
    cmd::kFont,        cmd::kParagraph,        cmd::kFind,               cmd::kSelectAll};

struct Case {
    const char* what;
    TMenuContext context;
    // Undo, Cut, Copy, Clear, Paste, Revert to Saved.
    bool want[6];
};

const Case kCases[] = {
    {"nothing to undo, no selection, empty clipboard, untitled", {.docWindow = true},
     {false, false, false, false, false, false}},
    {"a step to undo", {.docWindow = true, .canUndo = true}, {true, false, false, false, false, false}},
    {"a selection", {.docWindow = true, .selection = true}, {false, true, true, true, false, false}},
    {"text on the clipboard", {.docWindow = true, .clipboardText = true}, {false, false, false, false, true, false}},
    {"a project file", {.docWindow = true, .fileName = true}, {false, false, false, false, false, true}},
    {"everything",
     {.docWindow = true, .canUndo = true, .selection = true, .clipboardText = true, .fileName = true},
     {true, true, true, true, true, true}},
};

std::vector<uint16_t> AllItems() {
    std::vector<uint16_t> items(std::begin(kStateItems), std::end(kStateItems));
    items.insert(items.end(), std::begin(kAlwaysOn), std::end(kAlwaysOn));
    return items;
}

TEST(ProjectMenuRules, UndoCutCopyClearPasteAndRevertFollowTheWindowsState) {
    const std::vector<uint16_t> items = AllItems();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<TMenuState> states = ResolveMenuStates(items, {FrameMenuRules(), ProjectMenuRules()}, c.context);
        ASSERT_EQ(states.size(), items.size());
        for (size_t i = 0; i < std::size(kStateItems); ++i)
            EXPECT_EQ(states[i], (TMenuState{kStateItems[i], c.want[i]}));
        for (size_t i = std::size(kStateItems); i < states.size(); ++i)
            EXPECT_TRUE(states[i].enabled) << states[i].command;
    }
}

// One row per command, each with what carries it out: the window's own
// function, or the frame's for a command the window only enables; and
// each with the rule of its item and button.
TEST(ProjectCommands, OneRowPerCommandWithItsHandlerAndRule) {
    std::set<uint16_t> seen;
    for (const TCommandRow<CProjectWin>& row : ProjectCommands()) {
        EXPECT_EQ(row.first, row.last) << "the project window hands out no numbers";
        EXPECT_TRUE(seen.insert(row.first).second) << "command " << row.first << " has two rows";
        if (row.run == nullptr)
            EXPECT_TRUE(CMainFrame::CarriesCommand(row.first)) << "nothing carries out command " << row.first;
        else
            EXPECT_FALSE(CMainFrame::CarriesCommand(row.first)) << "command " << row.first << " is the frame's";
        EXPECT_NE(std::find_if(ProjectMenuRules().begin(), ProjectMenuRules().end(),
                               [&row](const TMenuRule& r) {
                                   return r.command == row.first && r.rule == row.rule && r.condition == row.condition;
                               }),
                  ProjectMenuRules().end())
            << "command " << row.first << " has no rule";
    }
    EXPECT_EQ(seen.size(), ProjectMenuRules().size());
    // The frame's commands the window enables, and Say after speech.
    for (uint16_t command : {cmd::kSaveAllProjects, cmd::kConversation, cmd::kWordScan})
        EXPECT_EQ(FindCommand(ProjectCommands(), command)->run, nullptr) << command;
    const TCommandRow<CProjectWin>* say = FindCommand(ProjectCommands(), cmd::kSay);
    ASSERT_NE(say, nullptr);
    EXPECT_NE(say->run, nullptr);
    EXPECT_EQ(say->rule, EMenuRule::kWhen);
    EXPECT_EQ(say->condition, EMenuCondition::kSpeech);
}

TEST(ProjectMenuRules, NameEachCommandOnce) {
    std::set<uint16_t> seen;
    for (const TMenuRule& r : ProjectMenuRules())
        EXPECT_TRUE(seen.insert(r.command).second) << r.command;
}

} // namespace
