// The dictionary and inflections windows' menu rules without a window.

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/dictionary/LookUpMenuRules.h"

namespace {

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
        // Nothing is switched on: the edit commands stay on, as the field
        // takes them.
        EXPECT_TRUE(std::none_of(states.begin(), states.end(), [](const TMenuState& s) { return s.enabled; }));
    }
}

} // namespace
