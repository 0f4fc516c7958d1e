// The dictionary and inflections windows' menu rules without a window.

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/dictionary/LookUpMenuRules.h"
#include "tools/dictionary/LookUpWin.h"

namespace {

bool RunCommandRowExists(uint16_t command) {
    const TCommandRow<CLookUpWin>* row = FindCommand(CLookUpWin::Commands(), command);
    return row != nullptr && row->run != nullptr;
}

TEST(LookUpWindowMenuRules, SwitchOffSavingPrintingFindingAndTranslating) {
    // Whatever the clipboard and the rest hold, the same items are off.
    for (const TMenuContext& context :
         {TMenuContext{.docWindow = true}, TMenuContext{.docWindow = true, .canUndo = true, .selection = true,
                                                        .clipboardText = true, .fileName = true, .modified = true,
                                                        .text = true}}) {
        const std::vector<TMenuState> states = MenuStates(LookUpWindowMenuRules(), context);
        for (uint16_t command :
             {cmd::kSave, cmd::kSaveAs, cmd::kSaveAllProjects, cmd::kRevertToSaved, cmd::kSaveSourceAs,
              cmd::kSaveTranslationAs, cmd::kPrint, cmd::kFind, cmd::kReplace, cmd::kSelectAll, cmd::kSelectSentence,
              cmd::kUndo, cmd::kTranslateDocument, cmd::kTranslateSentence, cmd::kInteractive, cmd::kLookUpInflection,
              cmd::kLookUpWord, cmd::kWordScan, cmd::kUntranslateSentence, cmd::kUntranslateDocument})
            EXPECT_NE(std::find(states.begin(), states.end(), TMenuState{command, false}), states.end()) << command;
        // What is on is what the window carries out: Close, and the edit
        // commands, whatever the clipboard holds (the field takes them).
        for (uint16_t command : {cmd::kClose, cmd::kCut, cmd::kCopy, cmd::kPaste, cmd::kClear})
            EXPECT_NE(std::find(states.begin(), states.end(), TMenuState{command, true}), states.end()) << command;
        for (const TMenuState& s : states)
            if (s.enabled) {
                EXPECT_TRUE(RunCommandRowExists(s.command)) << s.command;
            }
    }
}

} // namespace
