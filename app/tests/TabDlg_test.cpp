// Tabbed dialogs: tab selection, validation that keeps the dialog open and
// applies nothing, saving with and without the save-as-default flag.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "app/TabDlg.h"
#include "core/OutputMessage.h"

namespace {

// A page that records what the dialog asks of it.
class RecordingPage : public CTabPage {
public:
    // The control may be null as long as m_refuse stays false, because Validate returns it only
    // when refusing. The log is kept by reference and must outlive the page.
    RecordingPage(sv::Window* dlg, int16_t id, std::vector<std::string>& log, sv::Window* control)
        : CTabPage(dlg, id, 2), m_log(log), m_control(control) {}
    void Show() override {
        m_log.push_back("show " + std::to_string(PageId()));
        CTabPage::Show();
    }
    void Hide() override {
        m_log.push_back("hide " + std::to_string(PageId()));
        CTabPage::Hide();
    }
    // The base class is not called here or in ApplyDefault, so a save leaves nothing but its log
    // entry.
    void Apply() override { m_log.push_back("apply " + std::to_string(PageId())); }
    void ApplyDefault() override { m_log.push_back("default " + std::to_string(PageId())); }
    // A null answer accepts the page. Any other answer refuses it and names the control that is to
    // get the focus.
    sv::Window* Validate() override {
        m_log.push_back("validate " + std::to_string(PageId()));
        return m_refuse ? m_control : nullptr;
    }
    bool m_refuse = false;

private:
    std::vector<std::string>& m_log;
    sv::Window* m_control;
};

// Builds a sheet with three tabs (10 to 12), three edits (20 to 22) and three pages (100 to 102),
// matched by index. All pages write to one log, so a test can check the order of calls across
// pages.
class TabDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureUi();
        m_dlg = std::make_unique<TabDlgSheet>(nullptr, 900);
        for (int i = 0; i < 3; ++i) {
            m_tabs.push_back(std::make_unique<CTabControl>(m_dlg.get(), uint16_t(10 + i)));
            m_edits.push_back(std::make_unique<sv::Edit>(m_dlg.get(), uint16_t(20 + i)));
            m_pages.push_back(std::make_unique<RecordingPage>(m_dlg.get(), int16_t(100 + i), m_log, m_edits.back().get()));
            m_dlg->AddPage(m_pages.back().get(), m_tabs.back().get());
        }
        m_dlg->Show();
    }
    void TearDown() override {
        // Pages point at the edits, and tabs and edits are children of the sheet, so each goes
        // before what it depends on.
        m_pages.clear();
        m_edits.clear();
        m_tabs.clear();
        m_dlg.reset();
    }

    // Declared first and so destroyed last: the pages hold a reference to it.
    std::vector<std::string> m_log;
    std::unique_ptr<TabDlgSheet> m_dlg;
    std::vector<std::unique_ptr<CTabControl>> m_tabs;
    std::vector<std::unique_ptr<sv::Edit>> m_edits;
    std::vector<std::unique_ptr<RecordingPage>> m_pages;
};

TEST_F(TabDlgTest, SelectingATabShowsItsPageAndHidesTheOthers) {
    EXPECT_EQ(m_dlg->CurrentPageId(), 100); // no tab selected yet: the first page
    m_tabs[2]->Disable();
    m_tabs[1]->InjectMouse(sv::Window::MouseKind::kDown, sv::MouseEvent({5, 5}));
    // The disabled tab's page is not hidden.
    EXPECT_EQ(m_log, (std::vector<std::string>{"hide 100", "show 101"}));
    EXPECT_TRUE(m_tabs[1]->IsSelected());
    EXPECT_FALSE(m_dlg->Placeholder().IsVisible());
    EXPECT_EQ(m_dlg->CurrentPageId(), 101);

    m_log.clear();
    // Selecting by page also moves the tab selection. The third tab is still disabled, so page 102
    // is again missing from the log.
    m_dlg->SelectPage(m_pages[0].get());
    EXPECT_EQ(m_log, (std::vector<std::string>{"hide 101", "show 100"}));
    EXPECT_TRUE(m_tabs[0]->IsSelected());
    EXPECT_FALSE(m_tabs[1]->IsSelected());

    m_log.clear();
    // Has the same number as the third tab but was never passed to AddPage, so selecting it must
    // leave pages and log alone.
    CTabControl stranger(m_dlg.get(), 12);
    m_dlg->SelectTab(&stranger);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_dlg->CurrentPageId(), 100);
}

// Alt and the letter a tab's caption marks select its page from the
// keyboard, also once the caption is shown without its marker; a disabled
// tab and an unmarked letter select nothing.
TEST_F(TabDlgTest, AltAndATabsMarkedLetterSelectItsPage) {
    const char* captions[] = {"~One", "T~wo", "Three"};
    for (size_t i = 0; i < m_tabs.size(); ++i) m_tabs[i]->SetText(captions[i]);
    m_tabs[1]->SetText("Two");
    const auto alt = [this](char letter) {
        m_log.clear();
        // Expects a lower-case letter: 'w' is 22 after 'a', so the code is kA + 22 with the Alt
        // modifier.
        m_dlg->InjectKey(sv::KeyEvent(uint16_t(sv::key::kMod2 | (sv::key::kA + (letter - 'a')))));
    };
    alt('w');
    EXPECT_EQ(m_dlg->CurrentPageId(), 101);
    alt('o');
    EXPECT_EQ(m_dlg->CurrentPageId(), 100);
    // Both letters occur in "Three", which has no marker, and 't' also begins "Two", whose marked
    // letter was 'w'.
    for (char letter : {'t', 'h'}) {
        alt(letter);
        EXPECT_TRUE(m_log.empty()) << letter;
    }
    m_tabs[1]->Disable();
    alt('w');
    EXPECT_EQ(m_dlg->CurrentPageId(), 100);
}

TEST_F(TabDlgTest, FailedValidationSwitchesToThePageAndAppliesNothing) {
    m_dlg->SelectTab(m_tabs[0].get());
    m_log.clear();
    m_pages[1]->m_refuse = true;
    m_dlg->OnSave();
    // Validation stops at the first refusal, so page 102 is never asked. Switching then hides
    // every other page whose tab is enabled, even 102, which was not showing.
    EXPECT_EQ(m_log, (std::vector<std::string>{"validate 100", "validate 101", "hide 100", "hide 102", "show 101"}));
    EXPECT_FALSE(m_dlg->IsEnded());
    EXPECT_EQ(m_dlg->CurrentPageId(), 101);
    EXPECT_TRUE(m_edits[1]->HasFocus());
}

TEST_F(TabDlgTest, SavingValidatesEnabledPagesThenAppliesEveryPage) {
    struct Case {
        bool asDefault;
        const char* verb;
    } cases[] = {{false, "apply "}, {true, "default "}};
    for (const Case& c : cases) {
        m_log.clear();
        m_tabs[2]->Disable();
        m_pages[2]->m_refuse = true; // never asked: its tab is disabled
        m_dlg->SetSaveAsDefault(c.asDefault);
        m_dlg->OnSave();
        const std::string v = c.verb;
        // Disabling a tab exempts its page from validation only: 102 is still applied, after the
        // other two.
        EXPECT_EQ(m_log, (std::vector<std::string>{"validate 100", "validate 101", v + "100", v + "101", v + "102"}));
        EXPECT_TRUE(m_dlg->IsEnded());
        EXPECT_EQ(m_dlg->GetResult(), 0);
    }
}

TEST_F(TabDlgTest, CancelEndsWithoutAskingAnyPage) {
    m_log.clear();
    sv::CancelButton* cancel = nullptr;
    // The sheet's own Cancel button is resource child 2; a click on it ends the dialog.
    cancel = new sv::CancelButton(m_dlg.get(), 2);
    cancel->Click();
    delete cancel;
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(m_dlg->IsEnded());
    EXPECT_EQ(m_dlg->GetResult(), sv::ret::kCancel);
}

TEST_F(TabDlgTest, TenPagesAtMostAndHelpReportsItIsMissing) {
    std::vector<std::unique_ptr<RecordingPage>> extra;
    // With the three pages from SetUp this offers twelve, and the count must stop at kMaxPages.
    for (int i = 0; i < 9; ++i) {
        extra.push_back(std::make_unique<RecordingPage>(m_dlg.get(), int16_t(200 + i), m_log, nullptr));
        m_dlg->AddPage(extra.back().get(), m_tabs[0].get());
    }
    EXPECT_EQ(m_dlg->PageCount(), CTabDlgBase::kMaxPages);

    // Static, so the lambda can use it without a capture.
    static std::string said;
    MessageOutputHook = [](const char* text) { said = text; };
    m_dlg->Help();
    // The hook is global and would otherwise go on catching the messages of later tests.
    MessageOutputHook = nullptr;
    EXPECT_EQ(said, "Internal error: TabDlgSheet::Help -- not implemented");
}

TEST(TabDlgEmpty, CurrentPageWithoutPagesIsMinusOne) {
    uitest::EnsureUi();
    TabDlgSheet dlg(nullptr, 900);
    EXPECT_EQ(dlg.CurrentPageId(), -1);
}

TEST_F(TabDlgTest, SelectedTabIsDrawnJoinedToThePage) {
    m_dlg->SelectTab(m_tabs[1].get());
    const sv::Bitmap shot = m_dlg->Snapshot();
    // The page frame's top edge (y = 40) is open under the selected tab
    // (x 90 to 169) and drawn black elsewhere.
    const uint32_t background = sv::Color(sv::kColDialog).GetRgb();
    // x = 130 lies within the selected tab's 90 to 169; 300 and 50 lie outside it, where the edge
    // must be black (0).
    EXPECT_EQ(shot.GetPixel({130, 40}), background);
    EXPECT_EQ(shot.GetPixel({300, 40}), 0u);
    EXPECT_EQ(shot.GetPixel({50, 40}), 0u);
    // This picture has the tab's own coordinates: 80 pixels wide, columns 0 to 79, so x = 78 is
    // one in from the right, as x = 1 is from the left.
    const sv::Bitmap tab = m_tabs[1]->Snapshot();
    EXPECT_EQ(tab.GetPixel({0, 20}), 0u);                                   // outer outline
    EXPECT_EQ(tab.GetPixel({1, 20}), sv::Color(sv::kColLight).GetRgb());    // lit left edge
    EXPECT_EQ(tab.GetPixel({78, 20}), sv::Color(sv::kColShadow).GetRgb()); // shadowed right edge
}

} // namespace
