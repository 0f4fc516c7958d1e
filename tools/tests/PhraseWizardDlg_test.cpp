// The Phrase Wizard: its example rows, its pages, and Accept and Reject.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ResourceIds.h"
#include "app/tests/UiTestSupport.h"
#include "tools/inflections/PhraseWizardDlg.h"

namespace {

class PhraseWizardTest : public ::testing::Test {
protected:
    void SetUp() override { uitest::EnsureUi(); }

    struct Row {
        int32_t kind;
        std::string label;
    };
    // Copies each row's kind and label text out of the form, so the expected rows can be written
    // as plain values. It leaves the edit field alone, since that pointer is null in a text-only
    // row.
    static std::vector<Row> Rows(const CPhraseRowForm& form) {
        std::vector<Row> rows;
        for (size_t i = 0; i < form.RowCount(); ++i)
            rows.push_back({form.Row(i).kind, form.Row(i).label->GetText()});
        return rows;
    }
};

TEST_F(PhraseWizardTest, TheTemplatePageShowsTheExamplePatterns) {
    CPhraseWizardDlg dlg(nullptr, dlg::kPhraseWizard);
    const std::vector<Row> source = Rows(dlg.SourceForm());
    const std::vector<Row> target = Rows(dlg.TargetForm());
    // The two patterns differ in order and length: the adjective goes from first row to last, and
    // the target has a fixed "de" between its nouns, so 3 rows stand against 4.
    const std::vector<Row> wantSource = {{4, "Adjective"}, {2, "Noun"}, {2, "Noun"}};
    const std::vector<Row> wantTarget = {{2, "Noun"}, {1, "de"}, {2, "Noun"}, {4, "Adjective"}};
    // The sizes must be asserted before the loops, which index the expected rows by the actual
    // count.
    ASSERT_EQ(source.size(), wantSource.size());
    ASSERT_EQ(target.size(), wantTarget.size());
    for (size_t i = 0; i < source.size(); ++i) {
        EXPECT_EQ(source[i].kind, wantSource[i].kind);
        EXPECT_EQ(source[i].label, wantSource[i].label);
    }
    for (size_t i = 0; i < target.size(); ++i) {
        EXPECT_EQ(target[i].kind, wantTarget[i].kind);
        EXPECT_EQ(target[i].label, wantTarget[i].label);
    }
    EXPECT_EQ(dlg.CurrentPageId(), CPhraseWizardDlg::kTemplatePage);
    // Each part-of-speech row: an empty edit field left of its label, rows
    // one below the other; the text-only row has no field.
    for (const CPhraseRowForm* form : {&dlg.SourceForm(), &dlg.TargetForm()}) {
        // Starting at -1 lets a first row at y 0 pass the check below.
        int32_t above = -1;
        for (size_t i = 0; i < form->RowCount(); ++i) {
            const TPhraseRow& row = form->Row(i);
            EXPECT_TRUE(row.label->IsVisible());
            // The row's y is taken from its edit field where it has one, otherwise from its label.
            const sv::Window* lower = row.label.get();
            if (row.kind == CPhraseRowForm::kText) {
                EXPECT_EQ(row.edit, nullptr);
            } else {
                ASSERT_NE(row.edit, nullptr);
                EXPECT_TRUE(row.edit->IsVisible());
                EXPECT_EQ(row.edit->GetText(), "");
                // The + 1 lets the field touch its label: a field at x 10 with width 50 ends at
                // 60, so a label at 60 passes and one at 59 fails.
                EXPECT_LT(row.edit->GetPosPixel().x + row.edit->GetSizePixel().width, row.label->GetPosPixel().x + 1);
                lower = row.edit.get();
            }
            EXPECT_GT(lower->GetPosPixel().y, above);
            above = lower->GetPosPixel().y;
        }
    }
    // The Target box stands right of the Source box.
    EXPECT_GT(dlg.TargetForm().Row(0).label->GetPosPixel().x, dlg.SourceForm().Row(0).label->GetPosPixel().x);
}

TEST_F(PhraseWizardTest, TheTabsSwitchPages) {
    CPhraseWizardDlg dlg(nullptr, dlg::kPhraseWizard);
    struct Case {
        CTabControl* tab;
        int16_t page;
        sv::Window* pattern;
        bool rowsShown;
    };
    // The template page comes last because the dialog opens on it; in this order each click has to
    // change the page.
    const Case cases[] = {
        {&dlg.DescriptionTab(), CPhraseWizardDlg::kDescriptionPage, &dlg.DescriptionPattern(), false},
        {&dlg.LinguisticsTab(), CPhraseWizardDlg::kLinguisticsPage, &dlg.LinguisticsPattern(), false},
        {&dlg.TemplateTab(), CPhraseWizardDlg::kTemplatePage, &dlg.TemplatePattern(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Only the button press is sent, with no release, so the tab has to switch on the press
        // itself.
        c.tab->InjectMouse(sv::Window::MouseKind::kDown, sv::MouseEvent({4, 4}));
        EXPECT_EQ(dlg.CurrentPageId(), c.page);
        EXPECT_TRUE(c.pattern->IsVisible());
        EXPECT_EQ(c.pattern->GetText(), "");
        for (const Case& other : cases) {
            if (other.pattern != c.pattern) {
                EXPECT_FALSE(other.pattern->IsVisible());
            }
        }
        // Row 1 of the target is the text-only "de", so a row without an edit field is checked for
        // hiding as well.
        EXPECT_EQ(dlg.SourceForm().Row(0).label->IsVisible(), c.rowsShown);
        EXPECT_EQ(dlg.TargetForm().Row(1).label->IsVisible(), c.rowsShown);
    }
    EXPECT_EQ(dlg.DescriptionPattern().GetEntryCount(), 0);
}

// The wizard builds no phrase: Accept, with nothing to accept, is disabled;
// Reject closes the dialog with false. Typing in an element changes nothing.
TEST_F(PhraseWizardTest, AcceptIsDisabledAndRejectCloses) {
    CPhraseWizardDlg dlg(nullptr, dlg::kPhraseWizard);
    EXPECT_FALSE(dlg.AcceptButton().IsEnabled());
    EXPECT_TRUE(dlg.RejectButton().IsEnabled());
    // Row 0 of the source is the adjective, which has an edit field. Modify comes after SetText so
    // that whatever reacts to it would find "red" already in place.
    dlg.SourceForm().Row(0).edit->SetText("red");
    dlg.SourceForm().Row(0).edit->Modify();
    EXPECT_EQ(dlg.SearchBox().GetText(), "");
    EXPECT_EQ(dlg.PhraseList().GetEntryCount(), 0);
    dlg.RejectButton().Click();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), 0);
}

} // namespace
