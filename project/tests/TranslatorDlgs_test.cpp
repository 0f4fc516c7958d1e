// Select Translator and Open over the engine of the program folder: the
// pairs shown as a list (the engine has more than two), choosing by list
// and double click, Quick Translate, and a project window over the chosen
// translator titled with its pair.

#include "PaneTestSupport.h"
#include "app/tests/ProgramEngine.h"
#include "ProjectTestSupport.h"
#include "app/Messages.h"
#include "app/XlatorManager.h"
#include "lang/XlatorRegistry.h"
#include "project/OpenProjectDlg.h"
#include "project/ProjectWin.h"
#include "project/SelectTranslatorDlg.h"

namespace {

class TranslatorDlgTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override {
        panetest::EnsureQt();
        m_manager = std::make_unique<CXlatorManager>();
        ASSERT_GT(m_manager->CountPairs(), 2);
    }
    void TearDown() override {
        m_manager->ReleaseAll();
        m_manager.reset();
    }
    std::unique_ptr<CXlatorManager> m_manager;
};

TEST_F(TranslatorDlgTest, SelectTranslatorListsEveryPairAndOpensTheChosenOne) {
    CSelectTranslatorDlg dlg(nullptr, kResSelectTranslator, *m_manager);
    const int32_t pairs = m_manager->CountPairs();
    EXPECT_FALSE(dlg.UsesRadioButtons());
    EXPECT_FALSE(dlg.Radio(0).IsVisible());
    ASSERT_EQ(dlg.List().GetEntryCount(), pairs);
    EXPECT_EQ(dlg.List().GetSelectEntryPos(), 0);
    EXPECT_EQ(dlg.GetPairIndex(), 0);
    for (int32_t i = 0; i < pairs; ++i)
        EXPECT_EQ(dlg.List().GetEntry(uint16_t(i)), StrDynToString(m_manager->PairTitle(i, false)));
    // Choosing the third entry and double clicking ends the dialog with it.
    dlg.List().SelectEntryPos(2);
    dlg.List().DoubleClick();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), sv::ret::kOk);
    EXPECT_EQ(dlg.GetPairIndex(), 2);
    EXPECT_EQ(dlg.GetSourceLanguage(), m_manager->PairSource(2));
    const CXlatorHandle handle = dlg.GetTranslator();
    ASSERT_FALSE(handle.IsEmpty());
    EXPECT_FALSE(handle.PairText().IsEmpty());
}

TEST_F(TranslatorDlgTest, ALanguageFilterListsOnlyItsSourcePairs) {
    const int32_t english = m_manager->PairSource(0);
    CSelectTranslatorDlg dlg(nullptr, kResSelectTranslator, *m_manager, english);
    EXPECT_FALSE(dlg.UsesRadioButtons());
    int32_t expected = 0;
    for (int32_t i = 0; i < m_manager->CountPairs(); ++i)
        expected += (m_manager->PairSource(i) & 0x3FF) == (english & 0x3FF);
    EXPECT_EQ(dlg.List().GetEntryCount(), expected);
    EXPECT_LT(expected, m_manager->CountPairs());
}

TEST_F(TranslatorDlgTest, PairsFilteredByAnEarlierLookUpAllComeBack) {
    const int32_t all = m_manager->CountPairs();
    // Opening a direction leaves the registry filtered to it.
    CXlatorHandle handle = m_manager->OpenPairFor(9, 10, CStringDyn(), CStringDyn());
    ASSERT_FALSE(handle.IsEmpty());
    CSelectTranslatorDlg dlg(nullptr, kResSelectTranslator, *m_manager);
    EXPECT_EQ(dlg.List().GetEntryCount(), all);
}

TEST_F(TranslatorDlgTest, OpenEndsWithQuickTranslateOrOk) {
    COpenProjectDlg quick(nullptr, kResOpenProject, *m_manager);
    EXPECT_EQ(quick.List().GetEntryCount(), m_manager->CountPairs());
    quick.Button(2).Click();
    EXPECT_TRUE(quick.IsEnded());
    EXPECT_EQ(quick.GetResult(), sv::ret::kOk);
    EXPECT_TRUE(quick.IsQuickTranslate());

    COpenProjectDlg ok(nullptr, kResOpenProject, *m_manager);
    ok.List().SelectEntryPos(1);
    ok.List().Select();
    ok.Button(0).Click();
    EXPECT_EQ(ok.GetResult(), sv::ret::kOk);
    EXPECT_FALSE(ok.IsQuickTranslate());
    EXPECT_EQ(ok.GetPairIndex(), 1);
}

TEST_F(TranslatorDlgTest, AProjectWindowOverTheChosenPairIsTitledWithIt) {
    CDocWinHost host;
    SetDocWinHost(&host);
    auto frame = std::make_unique<sv::MdiWorkWindow>();
    frame->SetOutputSizePixel({900, 700});
    frame->Show();
    CProjectWin::ResetUntitledCounter();
    {
        CSelectTranslatorDlg dlg(frame.get(), kResSelectTranslator, *m_manager);
        const CXlatorHandle handle = dlg.GetTranslator();
        ASSERT_FALSE(handle.IsEmpty());
        auto* win = new CProjectWin(frame.get(), kResProjectWin, handle, projtest::MakeProject({"Hello. "}));
        EXPECT_EQ(win->GetText(), StrDynToString(handle.PairText()) + " Untitled 1");
        // The translation pane's handle is a session of its own, reversed.
        EXPECT_FALSE(win->GetTranslator().IsEmpty());
        delete win;
    }
    frame.reset();
    SetDocWinHost(nullptr);
}

} // namespace

namespace {

// A registry of one engine with the two directions of one pair.
class CTwoPairRegistry : public CXlatorRegistryBase {
public:
    void Release() override { delete this; }
    void SetUiLanguage(uint16_t) override {}
    void SetSourceFilter(uint16_t) override {}
    void SetTargetFilter(uint16_t) override {}
    void SetMinInterface(int32_t) override {}
    void ResetFilters() override {}
    bool HasPairs() override { return true; }
    CStr16 ServerName() override { return CStr16("Engine"); }
    CStr16 ServerVersion() override { return CStr16("1"); }
    CStr16 ServerCopyright() override { return CStr16(""); }
    int32_t ServerInterface() override { return 1; }
    int32_t PairCount() override { return 2; }
    CTransEngine* GetEngine() override { return nullptr; }
    int32_t PairSource(int32_t i) override { return i == 0 ? 9 : 10; }
    int32_t PairTarget(int32_t i) override { return i == 0 ? 10 : 9; }
    CStr16 PairName(int32_t i) override { return CStr16(i == 0 ? "English/Spanish" : "Spanish/English"); }
};

TEST(TranslatorDlgRadioTest, TwoPairsShowTwoRadioButtonsAndNoList) {
    panetest::EnsureQt();
    CXlatorManager manager(new CTwoPairRegistry);
    for (bool open : {false, true}) {
        std::unique_ptr<CPairChoiceDlg> dlg;
        if (open)
            dlg = std::make_unique<COpenProjectDlg>(nullptr, kResOpenProject, manager);
        else
            dlg = std::make_unique<CSelectTranslatorDlg>(nullptr, kResSelectTranslator, manager);
        EXPECT_TRUE(dlg->UsesRadioButtons());
        EXPECT_FALSE(dlg->List().IsVisible());
        EXPECT_EQ(dlg->Radio(0).GetText(), "English/Spanish");
        EXPECT_EQ(dlg->Radio(1).GetText(), "Spanish/English");
        EXPECT_TRUE(dlg->Radio(0).IsChecked());
        EXPECT_EQ(dlg->GetPairIndex(), 0);
        dlg->Radio(1).Click();
        EXPECT_EQ(dlg->GetPairIndex(), 1);
        EXPECT_EQ(dlg->GetSourceLanguage(), 10);
        EXPECT_EQ(dlg->GetTargetLanguage(), 9);
    }
}

} // namespace
