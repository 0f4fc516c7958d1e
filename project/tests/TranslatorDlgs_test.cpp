// Select Translator and Open over the engine of the program folder: the
// pairs shown as a list (the engine has more than two), choosing by list
// and double click, Quick Translate, and a project window over the chosen
// translator titled with its pair.

#include <functional>

#include "PaneTestSupport.h"
#include "ProjectTestSupport.h"
#include "TwoPairRegistry.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/XlatorManager.h"
#include "app/tests/ProgramEngine.h"
#include "lang/XlatorRegistry.h"
#include "project/OpenProjectDlg.h"
#include "project/ProjectWin.h"
#include "project/SelectTranslatorDlg.h"

// Qt last: its keywords are macros.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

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
    CSelectTranslatorDlg dlg(nullptr, dlg::kSelectTranslator, *m_manager);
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
    const int32_t all = m_manager->CountPairs();
    int32_t expected = 0;
    for (int32_t i = 0; i < all; ++i)
        expected += (m_manager->PairSource(i) & 0x3FF) == (english & 0x3FF);
    CSelectTranslatorDlg dlg(nullptr, dlg::kSelectTranslator, *m_manager, english);
    EXPECT_FALSE(dlg.UsesRadioButtons());
    EXPECT_EQ(dlg.List().GetEntryCount(), expected);
    EXPECT_LT(expected, all);
}

// With a language filter the registry lists only that language's pairs: the
// chosen index counts among them (the second entry is pair 1, whatever place
// the pair has among all of them), and the translator opened for it has the
// languages of the entry's pair, even after a look-up reset the filters.
TEST_F(TranslatorDlgTest, AChoiceInAFilteredListCountsAmongTheFilteredPairs) {
    const int32_t all = m_manager->CountPairs();
    // A source language of two pairs or more that pairs of another source
    // precede, so that its pairs' places among all differ from their
    // places among its own.
    int32_t source = -1;
    for (int32_t i = all - 1; i > 0 && source < 0; --i) {
        int32_t own = 0;
        for (int32_t j = 0; j < all; ++j)
            own += m_manager->PairSource(j) == m_manager->PairSource(i);
        if (own >= 2 && m_manager->PairSource(0) != m_manager->PairSource(i))
            source = m_manager->PairSource(i);
    }
    ASSERT_GT(source, 0);
    std::vector<std::string> titles;
    std::vector<std::pair<int32_t, int32_t>> languages;
    for (int32_t i = 0; i < all; ++i)
        if (m_manager->PairSource(i) == source) {
            titles.push_back(StrDynToString(m_manager->PairTitle(i, false)));
            languages.emplace_back(m_manager->PairSource(i), m_manager->PairTarget(i));
        }
    ASSERT_GE(titles.size(), 2u);
    ASSERT_LT(titles.size(), size_t(all));
    CSelectTranslatorDlg dlg(nullptr, dlg::kSelectTranslator, *m_manager, source);
    ASSERT_EQ(dlg.List().GetEntryCount(), titles.size());
    for (uint16_t entry = 0; entry < dlg.List().GetEntryCount(); ++entry) {
        SCOPED_TRACE(titles[entry]);
        EXPECT_EQ(dlg.List().GetEntry(entry), titles[entry]);
        dlg.List().SelectEntryPos(entry);
        dlg.List().Select();
        EXPECT_EQ(dlg.GetPairIndex(), entry);
        EXPECT_EQ(dlg.GetSourceLanguage(), languages[entry].first);
        EXPECT_EQ(dlg.GetTargetLanguage(), languages[entry].second);
        // Something else lists every pair again before OK.
        m_manager->Registry()->ResetFilters();
        (void)m_manager->CountPairs();
        const CXlatorHandle handle = dlg.GetTranslator();
        ASSERT_FALSE(handle.IsEmpty());
        EXPECT_EQ(handle.SourceLanguage(), languages[entry].first);
        EXPECT_EQ(handle.TargetLanguage(), languages[entry].second);
    }
}

// The keyboard starts on the list of the Open dialog: typing a pair's name
// selects it, and Return ends the dialog with it.
TEST_F(TranslatorDlgTest, TheOpenDialogTakesTypingInItsList) {
    int32_t french = -1;
    for (int32_t i = 0; i < m_manager->CountPairs(); ++i)
        if (m_manager->PairSource(i) == 9 && m_manager->PairTarget(i) == 12)
            french = i;
    ASSERT_GT(french, 0);
    const std::string title = StrDynToString(m_manager->PairTitle(french, false));
    COpenProjectDlg dlg(nullptr, dlg::kOpenProject, *m_manager);
    dlg.Show();
    EXPECT_TRUE(dlg.List().HasFocus());
    EXPECT_FALSE(dlg.Button(0).HasFocus());
    QWidget* list = dlg.List().Widget();
    for (char c : title) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
        QCoreApplication::sendEvent(list, &press);
    }
    EXPECT_EQ(dlg.List().GetSelectEntryPos(), dlg.List().GetEntryPos(title));
    EXPECT_EQ(dlg.GetPairIndex(), french);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &enter);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), sv::ret::kOk);
    EXPECT_EQ(dlg.GetPairIndex(), french);
}

TEST_F(TranslatorDlgTest, PairsFilteredByAnEarlierLookUpAllComeBack) {
    const int32_t all = m_manager->CountPairs();
    // Opening a direction leaves the registry filtered to it.
    CXlatorHandle handle = m_manager->OpenPairFor(9, 10, CStringDyn(), CStringDyn());
    ASSERT_FALSE(handle.IsEmpty());
    CSelectTranslatorDlg dlg(nullptr, dlg::kSelectTranslator, *m_manager);
    EXPECT_EQ(dlg.List().GetEntryCount(), all);
}

TEST_F(TranslatorDlgTest, OpenEndsWithQuickTranslateOrOk) {
    COpenProjectDlg quick(nullptr, dlg::kOpenProject, *m_manager);
    EXPECT_EQ(quick.List().GetEntryCount(), m_manager->CountPairs());
    quick.Button(2).Click();
    EXPECT_TRUE(quick.IsEnded());
    EXPECT_EQ(quick.GetResult(), sv::ret::kOk);
    EXPECT_TRUE(quick.IsQuickTranslate());

    COpenProjectDlg ok(nullptr, dlg::kOpenProject, *m_manager);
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
        CSelectTranslatorDlg dlg(frame.get(), dlg::kSelectTranslator, *m_manager);
        const CXlatorHandle handle = dlg.GetTranslator();
        ASSERT_FALSE(handle.IsEmpty());
        auto* win =
            new CProjectWin(frame.get(), dlg::kProject, handle, projtest::MakeProject({"Hello. "}));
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

using projtest::CTwoPairRegistry;

// Runs the check on Open and on Select Translator over a two-pair registry
// of each interface.
void ForEachPairDialog(const std::function<void(int32_t interface, bool open, CXlatorManager& manager,
                                                CPairChoiceDlg& dlg)>& check) {
    panetest::EnsureQt();
    for (int32_t interface : {1, 2}) {
        CXlatorManager manager(new CTwoPairRegistry(interface));
        for (bool open : {false, true}) {
            SCOPED_TRACE(std::to_string(interface) + (open ? " Open" : " Select Translator"));
            std::unique_ptr<CPairChoiceDlg> dlg;
            if (open)
                dlg = std::make_unique<COpenProjectDlg>(nullptr, dlg::kOpenProject, manager);
            else
                dlg = std::make_unique<CSelectTranslatorDlg>(nullptr, dlg::kSelectTranslator,
                                                             manager);
            check(interface, open, manager, *dlg);
        }
    }
}

// Two pairs of one engine: two radio buttons, unless a server of the first
// interface is ready; then the Open dialog lists the pairs with the engine
// and its version in their titles. Select Translator keeps its radio
// buttons, as its own rule says.
TEST(TranslatorDlgRadioTest, TwoPairsShowRadioButtonsUnlessAServerIsReady) {
    ForEachPairDialog([](int32_t interface, bool open, CXlatorManager& manager, CPairChoiceDlg& dialog) {
        CPairChoiceDlg* dlg = &dialog;
        if (open && interface == 1) {
            EXPECT_FALSE(dlg->UsesRadioButtons());
            ASSERT_EQ(dlg->List().GetEntryCount(), 2);
            EXPECT_EQ(dlg->List().GetEntry(0), "English/Spanish - Engine Ver 1");
            EXPECT_EQ(dlg->List().GetEntry(0), StrDynToString(manager.PairTitle(0, true)));
            EXPECT_EQ(dlg->GetPairIndex(), 0);
            dlg->List().SelectEntryPos(1);
            dlg->List().Select();
            EXPECT_EQ(dlg->GetPairIndex(), 1);
            return;
        }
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
    });
}

// Every button of both dialogs, in both forms, is wide enough for its text
// with room beside it: "Quick Translate" was cut at its edges.
TEST(TranslatorDlgRadioTest, EveryButtonFitsItsText) {
    ForEachPairDialog([](int32_t, bool open, CXlatorManager&, CPairChoiceDlg& dlg) {
        const size_t buttons = open ? 4 : 3;
        for (size_t i = 0; i < buttons; ++i) {
            sv::PushButton& b = dlg.Button(i);
            SCOPED_TRACE(b.GetText());
            EXPECT_GE(b.GetSizePixel().width, b.GetTextSize(b.GetText()).width + 24);
            EXPECT_LE(b.GetPosPixel().x + b.GetSizePixel().width, dlg.GetOutputSizePixel().width);
        }
    });
}

// With a server of the first interface, Select Translator names the engine
// in its titles; with a language filter only while a pair of that source
// language exists.
TEST(TranslatorDlgRadioTest, SelectTranslatorTitlesNameTheEngineOfAReadyServer) {
    panetest::EnsureQt();
    const struct {
        int32_t interface;
        int32_t filter;
        const char* first;
    } cases[] = {
        {1, 10, "Spanish/English - Engine Ver 1"},
        {2, 10, "Spanish/English"},
        {1, 16, ""}, // no Italian pair: an empty list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.interface) + "/" + std::to_string(c.filter));
        CXlatorManager manager(new CTwoPairRegistry(c.interface));
        CSelectTranslatorDlg dlg(nullptr, dlg::kSelectTranslator, manager, c.filter);
        EXPECT_FALSE(dlg.UsesRadioButtons());
        if (*c.first == '\0') {
            EXPECT_EQ(dlg.List().GetEntryCount(), 0);
            continue;
        }
        ASSERT_EQ(dlg.List().GetEntryCount(), 1);
        EXPECT_EQ(dlg.List().GetEntry(0), c.first);
        // The first of the filtered pairs.
        EXPECT_EQ(dlg.GetPairIndex(), 0);
        EXPECT_EQ(dlg.GetSourceLanguage(), 10);
    }
}

} // namespace
