// The rule editor's menu rules without a window: over the frame's table,
// for the editor's state.

#include <gtest/gtest.h>

#include <set>

#include "tools/rules/RuleEditorMenuRules.h"

namespace {

// The items whose state the rules decide, and the editor's states.
constexpr uint16_t kItems[] = {cmd::kSave, cmd::kPaste, cmd::kPrint, cmd::kCut, cmd::kCopy, cmd::kClear,
                               cmd::kFind, cmd::kReplace};

struct Case {
    const char* what;
    TMenuContext context;
    // Save, Paste, Print, Cut, Copy, Clear, Find, Replace.
    bool want[8];
};

// Print is off whatever the editor holds: rule text is not printed, and an
// item that does nothing is not offered.
const Case kCases[] = {
    {"an unchanged empty rule set, empty clipboard", {.docWindow = true},
     {false, false, false, true, true, true, true, true}},
    {"a changed rule set", {.docWindow = true, .modified = true, .text = true},
     {true, false, false, true, true, true, true, true}},
    {"text on the clipboard", {.docWindow = true, .clipboardText = true, .text = true},
     {false, true, false, true, true, true, true, true}},
};

TEST(RuleEditorMenuRules, SaveFollowsTheChangesAndPasteTheClipboard) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<TMenuState> states =
            ResolveMenuStates(kItems, {FrameMenuRules(), RuleEditorMenuRules()}, c.context);
        for (size_t i = 0; i < std::size(kItems); ++i)
            EXPECT_EQ(states[i], (TMenuState{kItems[i], c.want[i]}));
    }
}

TEST(RuleEditorMenuRules, UndoTheOtherSaveItemsAndTheTranslationCommandsAreOff) {
    const TMenuContext all{.docWindow = true, .canUndo = true, .selection = true, .clipboardText = true,
                           .fileName = true, .modified = true, .text = true};
    const uint16_t off[] = {cmd::kUndo,         cmd::kSaveAs,       cmd::kSaveAllProjects, cmd::kRevertToSaved,
                            cmd::kSaveSourceAs, cmd::kSaveTranslationAs, cmd::kSelectAll,  cmd::kSelectSentence,
                            cmd::kTranslateDocument, cmd::kTranslateSentence, cmd::kInteractive,
                            cmd::kLookUpInflection,  cmd::kLookUpWord, cmd::kWordScan, cmd::kUntranslateSentence,
                            cmd::kUntranslateDocument};
    for (const TMenuState& s : ResolveMenuStates(off, {FrameMenuRules(), RuleEditorMenuRules()}, all))
        EXPECT_FALSE(s.enabled) << s.command;
}

TEST(RuleEditorMenuRules, NameEachCommandOnce) {
    std::set<uint16_t> seen;
    for (const TMenuRule& r : RuleEditorMenuRules())
        EXPECT_TRUE(seen.insert(r.command).second) << r.command;
}

} // namespace
