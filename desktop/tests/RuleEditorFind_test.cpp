// The Find dialog over the rule editor: Edit's Find and Replace are on and
// taken, Find Next searches the rule text and offers to go on from its
// start as it does in a project, and Replace and Replace All change the
// rule set and report how many times they replaced.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/TransApp.h"
#include "app/tests/UiTestSupport.h"
#include "project/FindUI.h"
#include "tools/rules/RuleToolSupport.h"
#include "tools/tests/RuleEditorTestSupport.h"

namespace {

using namespace ruletest;
using uitest::BoxRecorder;

class RuleEditorFind : public RuleEditorTest {
protected:
    void TearDown() override {
        m_dialog.reset();
        RuleEditorTest::TearDown();
    }
    // An editor showing a new rule set with the text, activated as the
    // user's current window, and the Find dialog over it.
    CFindUI& OpenWithText(const std::string& text, bool replace) {
        CRuleEditor& e = Open();
        NameNewRuleSet("searched");
        EXPECT_TRUE(e.AddRuleSet(false));
        e.RuleText().SetText(text);
        e.RuleText().SetSelection({0, 0});
        e.Activate();
        ShowFindUI(m_dialog, nullptr, m_settings, replace);
        return static_cast<CFindUI&>(*m_dialog);
    }
    static void Type(CFindUI& dialog, const std::string& find, const std::string& replace = std::string()) {
        dialog.FindBox().SetText(find);
        dialog.FindTextModified();
        dialog.ReplaceBox().SetText(replace);
        dialog.ReplaceTextModified();
    }
    std::string Selected() { return Editor()->RuleText().GetSelected(); }
    int32_t SelectionStart() {
        const sv::Selection s = Editor()->RuleText().GetSelection();
        return std::min(s.min, s.max);
    }

    CFindSettings m_settings;
    std::unique_ptr<sv::Window> m_dialog;
};

TEST_F(RuleEditorFind, EditsFindAndReplaceAreOnAndTaken) {
    CRuleEditor& e = Open();
    e.Activate();
    for (uint16_t command : {cmd::kFind, cmd::kReplace}) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(e.ExecuteCommand(command));
    }
}

TEST_F(RuleEditorFind, FindNextSearchesTheRuleTextAndWrapsAfterAsking) {
    CFindUI& dialog = OpenWithText("<Noun> ==> <1>;\r\n<Verb> ==> <1>;\r\n", false);
    Editor()->RuleText().SetSelection({3, 3});
    dialog.Activate();
    BoxRecorder boxes(sv::ret::kYes);
    Type(dialog, "<1>");
    EXPECT_TRUE(dialog.FindNextButton().IsEnabled());
    dialog.FindNext();
    EXPECT_EQ(Selected(), "<1>");
    EXPECT_EQ(SelectionStart(), 11);
    dialog.FindNext();
    EXPECT_EQ(SelectionStart(), 28);
    EXPECT_TRUE(boxes.Boxes().empty());
    // No third match after it: the user is asked, and Yes searches from the
    // start up to where the cycle began, which holds none either.
    dialog.FindNext();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "The end of the project ruleset has been reached.  Continue searching from the beginning?");
    EXPECT_EQ(boxes.Boxes()[1].text, "The ruleset has been searched.");
    // Finding is no change of the rule set.
    EXPECT_FALSE(Editor()->IsModified());

    // A text that is not there from the caret on: asked with its text, then
    // found before the caret after Yes.
    Editor()->RuleText().SetSelection({20, 20});
    Type(dialog, "noun");
    dialog.FindNext();
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[2].text, "The end of the project ruleset has been reached.  The text \"noun\" was not "
                                     "found.  Continue searching from the beginning?");
    EXPECT_EQ(Selected(), "Noun");
    EXPECT_EQ(SelectionStart(), 1);
}

TEST_F(RuleEditorFind, ReplaceAndReplaceAllChangeTheRuleSetAndCountWhatTheyReplaced) {
    CFindUI& dialog = OpenWithText("<Noun> ==> <1>;\r\n<Verb> ==> <1>;\r\n<Adj> ==> <1>;\r\n", true);
    dialog.Activate();
    BoxRecorder boxes(sv::ret::kYes);
    Type(dialog, "<1>", "<2>");
    // The caret is not on the text: Replace only finds it.
    dialog.ReplaceOne();
    EXPECT_EQ(Selected(), "<1>");
    EXPECT_FALSE(Editor()->IsModified());
    // On the match it replaces and goes to the next one.
    dialog.ReplaceOne();
    EXPECT_EQ(Editor()->RuleText().GetText(), "<Noun> ==> <2>;\r\n<Verb> ==> <1>;\r\n<Adj> ==> <1>;\r\n");
    EXPECT_EQ(SelectionStart(), 28);
    EXPECT_TRUE(Editor()->IsModified());
    EXPECT_EQ(dialog.Cycle().ReplaceCount(), 1);
    EXPECT_TRUE(boxes.Boxes().empty());

    // Replace All from the middle: the two after the caret, then after Yes
    // the one before it; the message counts all three.
    Type(dialog, "==>", "->");
    Editor()->RuleText().SetSelection({20, 20});
    dialog.OptionsChanged();
    dialog.ReplaceAll();
    EXPECT_EQ(Editor()->RuleText().GetText(), "<Noun> -> <2>;\r\n<Verb> -> <1>;\r\n<Adj> -> <1>;\r\n");
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The end of the project ruleset has been reached.  Replaced text 2 times. "
                                     "Continue replacing from the beginning?");
    EXPECT_EQ(boxes.Boxes()[1].text, "The ruleset has been searched.  Replaced text 3 times.");
    EXPECT_EQ(Editor()->GetText().back(), '*');
}

} // namespace
