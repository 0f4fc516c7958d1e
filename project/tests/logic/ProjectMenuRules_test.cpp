// The project window's menu rules without a window.

#include <gtest/gtest.h>

#include "project/ProjectMenuRules.h"

namespace {

TEST(ProjectMenuRules, TheSaveItemsAndPrintAreOnWhileAProjectWindowIsActive) {
    const std::vector<TMenuState> states = MenuStates(ProjectMenuRules(), TMenuContext{true});
    EXPECT_EQ(states, (std::vector<TMenuState>{{cmd::kSave, true},
                                               {cmd::kSaveAs, true},
                                               {cmd::kSaveAllProjects, true},
                                               {cmd::kRevertToSaved, true},
                                               {cmd::kSaveSourceAs, true},
                                               {cmd::kSaveTranslationAs, true},
                                               {cmd::kPrint, true}}));
}

} // namespace
