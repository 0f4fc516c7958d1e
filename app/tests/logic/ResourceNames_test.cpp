// The generated resource names against the definitions the program reads:
// every named dialog, control, string, bitmap and pointer is there under its
// number, every control of a dialog has a name, the reader's texts lost the
// names and kept the rest, and the children a control makes itself have no
// definition that would reach them. A name the resources no longer give is
// not declared, so code that uses it does not compile.

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>

#include "app/ResourceIds.h"
#include "app/ResourceNameTable.h"
#include "app/UiResources.h"
#include "platform/sv/Resource.h"

namespace {

class ResourceNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadUiResources(&error)) << error;
    }
};

TEST_F(ResourceNamesTest, EveryNamedResourceIsDefinedUnderItsNumber) {
    for (const resnames::TName& d : resnames::kDialogs)
        EXPECT_NE(sv::FindDialog(d.number), nullptr) << "dialog " << d.name;
    for (const resnames::TName& c : resnames::kControls)
        EXPECT_NE(sv::FindControl(c.dialog, c.number), nullptr)
            << "control " << c.name << " of dialog " << c.dialog;
    for (const resnames::TName& s : resnames::kStrings)
        EXPECT_TRUE(sv::HasResString(s.number)) << "string " << s.name;
    for (const resnames::TName& b : resnames::kBitmaps)
        EXPECT_NE(sv::FindBitmap(b.number), nullptr) << "bitmap " << b.name;
    for (const resnames::TName& p : resnames::kPointers)
        EXPECT_NE(sv::FindPointer(p.number), nullptr) << "pointer " << p.name;
}

TEST_F(ResourceNamesTest, EveryControlOfADialogHasAName) {
    std::map<uint16_t, size_t> named;
    for (const resnames::TName& c : resnames::kControls)
        ++named[c.dialog];
    for (const resnames::TName& d : resnames::kDialogs) {
        const sv::DialogDef* def = sv::FindDialog(d.number);
        ASSERT_NE(def, nullptr) << d.name;
        EXPECT_EQ(def->controls.size(), named[d.number]) << "dialog " << d.name;
    }
}

// The reader gets the definitions without their names: texts, kinds and
// places are what the sources give after the name.
TEST_F(ResourceNamesTest, TheReaderGetsTheDefinitionsWithoutTheirNames) {
    struct TCase {
        uint16_t dialog, control;
        sv::ControlKind kind;
        const char* text;
    };
    const TCase cases[] = {
        {dlg::kRuleEditor, ctl::ruleEditor::kAdd, sv::ControlKind::kPushButton, "Add Ruleset"},
        {dlg::kRuleEditor, ctl::ruleEditor::kText, sv::ControlKind::kEdit, ""},
        {dlg::kAttributes, ctl::attributes::kOk, sv::ControlKind::kOkButton, "OK"},
        {dlg::kSpecifyInflections, ctl::specifyInflections::kPatterns, sv::ControlKind::kListBox,
         ""},
        {dlg::kSpecifyInflections, ctl::specifyInflections::kBoundaryRight,
         sv::ControlKind::kPushButton, ">"},
    };
    for (const TCase& c : cases) {
        const sv::ControlDef* def = sv::FindControl(c.dialog, c.control);
        ASSERT_NE(def, nullptr) << c.text;
        EXPECT_EQ(def->kind, c.kind) << c.text;
        EXPECT_EQ(def->text, c.text);
    }
    const sv::ControlDef* number = sv::FindControl(dlg::kGoToSentence, ctl::goToSentence::kNumber);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->rect, sv::Rectangle(sv::Point{150, 14}, sv::Size{110, 26}));
    EXPECT_EQ(sv::FindDialog(dlg::kRuleEditor)->title, "Rule Editor");
    // One string, one name, whichever window shows it.
    EXPECT_EQ(sv::ResString(str::kWordNotInDictionary),
              "This word was not found in the dictionary.");
}

// The children a control makes itself are named in a set of their own; no
// dialog has its parent's number, so no definition reaches them, and the
// parent is a control (or a child) that the program makes.
TEST_F(ResourceNamesTest, ChildrenHaveNamesButNoDefinitions) {
    ASSERT_GT(std::size(resnames::kChildren), 0u);
    for (const resnames::TName& c : resnames::kChildren) {
        EXPECT_EQ(sv::FindDialog(c.dialog), nullptr) << "children of " << c.dialog;
        bool parentKnown = false;
        for (const resnames::TName& p : resnames::kControls)
            parentKnown = parentKnown || p.number == c.dialog;
        for (const resnames::TName& p : resnames::kChildren)
            parentKnown = parentKnown || p.number == c.dialog;
        EXPECT_TRUE(parentKnown) << "child " << c.name << " of " << c.dialog;
    }
    // The sets hang where the dictionary window makes them: the entry panel
    // is its control Entries, the entry editor the panel's child Editor.
    const auto parentOf = [](const std::string& child) {
        for (const resnames::TName& c : resnames::kChildren)
            if (child == c.name) return int(c.dialog);
        return -1;
    };
    EXPECT_EQ(parentOf("Editor"), ctl::dictionary::kEntries);
    EXPECT_EQ(parentOf("HeadwordErase"), ctl::entryPanel::kEditor);
}

} // namespace
