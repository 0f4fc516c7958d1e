// The rule debugger and the Set Break Point dialog over the engine of a copy
// of the program folder, stepping an English sentence through the English to
// Spanish rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ResourceIds.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/UiTestSupport.h"
#include "core/AllocFault.h"
#include "engine/TextTranslation.h"
#include "model/ParseNode.h"
#include "platform/sv/Resource.h"
#include "tools/rules/DebuggerDlg.h"
#include "tools/rules/OpenProcDlg.h"
#include "tools/rules/ParseTreeText.h"

namespace {

std::string S(const CStr16& s) {
    const CStringDyn d = StrDynFromStr16(s);
    return std::string(d.c_str(), d.Length());
}

class DebuggerTest : public apptest::ProgramEngineTest {
protected:
    static void SetUpTestSuite() {
        apptest::ProgramEngineTest::SetUpTestSuite();
        // Groups of the phrase wizard, which the break-point dialog leaves out.
        apptest::CTestEngine& e = TestEngine();
        const int32_t s = OpenSpanish();
        (void)e.AddRuleGroup(s, "Phrase Wizard Templates");
        (void)e.AddRuleGroup(s, "Nouns~PWGrp#2");
        (void)e.TakeError(s);
        e.CloseSession(s);
    }

    static int32_t OpenSpanish() {
        apptest::CTestEngine& e = TestEngine();
        const int32_t s = e.OpenSession();
        e.SelectPair(s, e.FindPair(9, 10));
        return s;
    }

    void SetUp() override {
        uitest::EnsureUi();
        m_sessions = TestEngine().OpenSessionCount();
        m_translator = CXlatorHandle(&TestEngine(), OpenSpanish());
        m_pairs = SplitIntoTokens("The red car is fast.", [](const CStringDyn&) { return false; });
        RememberedBreakPoint() = CStr16();
    }

    void TearDown() override {
        CDebuggerDlg::SetBreakPointRunner(nullptr);
        SetDebuggerRunner(nullptr);
        RememberedBreakPoint() = CStr16();
        m_translator.Reset();
        EXPECT_EQ(TestEngine().OpenSessionCount(), m_sessions);
    }

    std::unique_ptr<CDebuggerDlg> Open() {
        auto dlg = std::make_unique<CDebuggerDlg>(nullptr, dlg::kDebugger, m_translator, m_pairs,
                                                  CTranslationRecord());
        dlg->Refresh();
        return dlg;
    }

    static std::string Status(CDebuggerDlg& dlg) { return dlg.StatusLine().GetText(); }
    static CStr16 EngineBreakPoint(const CDebuggerDlg& dlg) {
        return TestEngine().BreakPoint(dlg.Translator().SessionId());
    }

    // Answers the Set Break Point dialog with `act`, then the result.
    static void AnswerBreakPoint(std::function<int16_t(COpenProcDlg&)> act) {
        CDebuggerDlg::SetBreakPointRunner(std::move(act));
    }

    // A choice in a list, as the user makes it.
    static void Pick(sv::ListBox& list, uint16_t pos) {
        list.SelectEntryPos(pos);
        list.Select();
    }

    static void ChooseRuleSet(COpenProcDlg& d, const char* group, const char* name) {
        Pick(d.GroupList(), d.GroupList().GetEntryPos(group));
        const uint16_t pos = d.RuleSetList().GetEntryPos(name);
        ASSERT_NE(pos, sv::kListNotFound) << name;
        Pick(d.RuleSetList(), pos);
    }

    int m_sessions = 0;
    CXlatorHandle m_translator;
    CSentencePairList m_pairs;
};

// The whole road: a break point chosen in the dialog, Go to it, the tree with
// its current node and a picked word's attributes, then the run's end.
TEST_F(DebuggerTest, GoStopsAtTheBreakPointAndTheTreeShowsTheSentence) {
    auto dlg = Open();
    ASSERT_EQ(dlg->Status(), CDebuggerDlg::kReady);
    // Before the first instruction of the main rule set.
    EXPECT_EQ(Status(*dlg).rfind("Ruleset: main ", 0), 0u) << Status(*dlg);

    AnswerBreakPoint([](COpenProcDlg& d) {
        ChooseRuleSet(d, "main", "choose");
        EXPECT_TRUE(d.OkButton().IsEnabled());
        EXPECT_EQ(d.BreakAtValue().GetText(), "main:choose");
        d.OkButton().Click();
        return d.GetResult();
    });
    dlg->Break();
    EXPECT_EQ(S(RememberedBreakPoint()), "choose");
    EXPECT_EQ(S(EngineBreakPoint(*dlg)), "choose");

    dlg->Step();
    EXPECT_EQ(Status(*dlg).rfind("Ruleset: ", 0), 0u) << Status(*dlg);
    dlg->Go();
    EXPECT_NE(Status(*dlg).find("Ruleset: choose"), std::string::npos) << Status(*dlg);

    // The tree: start, the five words, the end; the current node is one of them.
    CParseTreeView& view = dlg->TreeView();
    const std::vector<CNodeHandle> nodes = ParseTreeNodes(view.Tree());
    ASSERT_GE(nodes.size(), 6u);
    EXPECT_EQ(nodes.front().NodeType(), kNodeStart);
    EXPECT_EQ(dlg->VerticalBar().GetRangeMax(), int32_t(nodes.size()));
    EXPECT_FALSE(view.Current().IsEmpty());
    EXPECT_TRUE(std::find(nodes.begin(), nodes.end(), view.Current()) != nodes.end());

    // Picking the word "red" shows its table: a header of part-of-speech
    // tags and one line per attribute, source and target value.
    size_t red = 0;
    while (red < nodes.size() && std::string(nodes[red].DebugText().c_str()).find("red") == std::string::npos)
        ++red;
    ASSERT_LT(red, nodes.size());
    dlg->SetOutputSizePixel({700, 560});
    dlg->Resize();
    const sv::Size cell = view.CellSize();
    view.InjectMouse(sv::Window::MouseKind::kDown,
                     sv::MouseEvent({cell.width + 10, view.FirstLineY() + int32_t(red) * cell.height + 2}));
    ASSERT_TRUE(view.Picked() == nodes[red]);
    const std::string details = dlg->Details().GetText();
    EXPECT_NE(details.find("-->"), std::string::npos) << details;
    EXPECT_NE(details.find("    Word = \""), std::string::npos) << details;

    // With the break point cleared Go runs to the end.
    AnswerBreakPoint([](COpenProcDlg& d) {
        d.ClearButton().Click();
        EXPECT_FALSE(d.OkButton().IsEnabled());
        EXPECT_EQ(d.BreakAtValue().GetText(), "");
        d.CancelButton().Click();
        return d.GetResult();
    });
    dlg->Break();
    EXPECT_EQ(S(EngineBreakPoint(*dlg)), "");
    dlg->Go();
    EXPECT_EQ(Status(*dlg), "Finished");
}

// Next Proc leaves the current rule set; Next ends the current rule.
TEST_F(DebuggerTest, NextAndNextProcStopInsideTheRun) {
    RememberedBreakPoint() = "readings";
    auto dlg = Open();
    EXPECT_EQ(S(EngineBreakPoint(*dlg)), "readings");
    dlg->Go();
    ASSERT_NE(Status(*dlg).find("Ruleset: readings"), std::string::npos) << Status(*dlg);
    dlg->NextProc();
    EXPECT_NE(Status(*dlg).find("Ruleset: main"), std::string::npos) << Status(*dlg);
    dlg->Next();
    EXPECT_NE(Status(*dlg).find("Ruleset: "), std::string::npos) << Status(*dlg);
}

// Cancel after choosing another rule set leaves both the remembered and the
// run's break point as they were; Clear acts at once, Cancel or not.
TEST_F(DebuggerTest, CancelInSetBreakPointKeepsThePreviousBreakPoint) {
    RememberedBreakPoint() = "choose";
    auto dlg = Open();
    const std::function<void(COpenProcDlg&)> acts[] = {
        [](COpenProcDlg& d) { ChooseRuleSet(d, "main", "readings"); },
        [](COpenProcDlg& d) { Pick(d.GroupList(), 0); },
        [](COpenProcDlg&) {},
    };
    for (const auto& act : acts) {
        AnswerBreakPoint([&](COpenProcDlg& d) {
            EXPECT_EQ(d.BreakAtValue().GetText(), "main:choose");
            act(d);
            d.CancelButton().Click();
            return d.GetResult();
        });
        dlg->Break();
        EXPECT_EQ(S(RememberedBreakPoint()), "choose");
        EXPECT_EQ(S(EngineBreakPoint(*dlg)), "choose");
    }
    // A double click on a rule set chooses it.
    AnswerBreakPoint([](COpenProcDlg& d) {
        ChooseRuleSet(d, "main", "readings");
        d.RuleSetList().DoubleClick();
        return d.GetResult();
    });
    dlg->Break();
    EXPECT_EQ(S(RememberedBreakPoint()), "readings");
    EXPECT_EQ(S(EngineBreakPoint(*dlg)), "readings");
    // Clear, then Cancel: the run has no break point, and neither has the
    // next debugger.
    AnswerBreakPoint([](COpenProcDlg& d) {
        d.ClearButton().Click();
        d.CancelButton().Click();
        return d.GetResult();
    });
    dlg->Break();
    EXPECT_EQ(S(EngineBreakPoint(*dlg)), "");
    EXPECT_EQ(S(RememberedBreakPoint()), "");
}

TEST_F(DebuggerTest, SetBreakPointListsGroupsButThePhraseWizardsAndForgetsUnknownNames) {
    RememberedBreakPoint() = "no such rules";
    auto dlg = Open();
    EXPECT_EQ(S(EngineBreakPoint(*dlg)), "no such rules");
    AnswerBreakPoint([](COpenProcDlg& d) {
        std::vector<std::string> groups;
        for (uint16_t i = 0; i < d.GroupList().GetEntryCount(); ++i)
            groups.push_back(d.GroupList().GetEntry(i));
        EXPECT_EQ(groups, std::vector<std::string>{"main"});
        EXPECT_EQ(d.GetText(), sv::ResString(str::kSetBreakPoint));
        EXPECT_FALSE(d.OkButton().IsEnabled());
        EXPECT_EQ(d.RuleSetList().GetEntryCount(), 0);
        // Choosing the group lists its rule sets; a rule set enables OK.
        Pick(d.GroupList(), 0);
        EXPECT_GT(d.RuleSetList().GetEntryCount(), 10);
        EXPECT_FALSE(d.OkButton().IsEnabled());
        Pick(d.RuleSetList(), 0);
        EXPECT_TRUE(d.OkButton().IsEnabled());
        return int16_t(COpenProcDlg::kCancelled);
    });
    dlg->Break();
    // The unknown name was taken out of the run when the dialog opened, and
    // Cancel gives back what the run had then.
    EXPECT_EQ(S(EngineBreakPoint(*dlg)), "");
}

// The run has a session of its own: the caller's translator, its session,
// the sentence and the record stay as they were.
TEST_F(DebuggerTest, TheDebuggerChangesNothingOfTheCaller) {
    apptest::CTestEngine& e = TestEngine();
    const int32_t caller = m_translator.SessionId();
    CTranslationRecord record;
    const CStringDyn recordBefore = record.ToText();
    const CStr16 translatedBefore = e.Translate(caller, "The red car is fast.");
    int runs = 0;
    SetDebuggerRunner([&](CDebuggerDlg& d) {
        ++runs;
        EXPECT_NE(d.Translator().SessionId(), caller);
        d.Go();
        d.Quit();
        return d.GetResult();
    });
    EXPECT_EQ(RunRuleDebugger(nullptr, m_translator, m_pairs, record), CDebuggerDlg::kReady);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(e.DetailedRecord(caller).ToText(), recordBefore);
    EXPECT_EQ(e.DetailedResults(caller).Count(), 0);
    EXPECT_TRUE(e.DebugTree(caller).IsEmpty());
    EXPECT_EQ(record.ToText(), recordBefore);
    EXPECT_EQ(m_pairs.Count(), SplitIntoTokens("The red car is fast.", [](const CStringDyn&) { return false; }).Count());
    EXPECT_EQ(S(e.Translate(caller, "The red car is fast.")), S(translatedBefore));
}

TEST_F(DebuggerTest, WithoutEngineTheDebuggerSaysSoAndARunThatCannotStartIsReported) {
    {
        CDebuggerDlg dlg(nullptr, dlg::kDebugger, CXlatorHandle(), m_pairs, CTranslationRecord());
        dlg.Refresh();
        EXPECT_EQ(dlg.Status(), CDebuggerDlg::kReady);
        EXPECT_EQ(Status(dlg), sv::ResString(str::kBadContext));
        dlg.Step();
        dlg.Go();
        EXPECT_EQ(Status(dlg), sv::ResString(str::kBadContext));
        AnswerBreakPoint([](COpenProcDlg& d) {
            EXPECT_EQ(d.GroupList().GetEntryCount(), 0);
            EXPECT_EQ(d.RuleSetList().GetEntryCount(), 0);
            return int16_t(COpenProcDlg::kCancelled);
        });
        dlg.Break();
    }
    // An engine without language pairs cannot prepare the run.
    apptest::CTestEngine bare;
    const int32_t session = bare.OpenSession();
    CXlatorHandle nothing(&bare, session);
    uitest::BoxRecorder boxes;
    SetDebuggerRunner([](CDebuggerDlg& d) {
        d.Refresh();
        return int16_t(0);
    });
    EXPECT_EQ(RunRuleDebugger(nullptr, nothing, m_pairs, CTranslationRecord()), CDebuggerDlg::kRunNotStarted);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, sv::ResString(str::kCannotStartTranslation));
}

// A word with several candidates gets a column each, headed by its source
// and target part-of-speech tags; each column starts four characters after
// the longest line to its left, on every line.
TEST_F(DebuggerTest, TheAttributeTableHasAnAlignedColumnPerCandidate) {
    m_pairs = SplitIntoTokens("I like the light rain.", [](const CStringDyn&) { return false; });
    auto dlg = Open();
    const CNodeHandle tree = dlg->TreeView().Tree();
    const TNodeDetailsTexts texts{"P", "S", "E"};
    size_t widest = 0;
    for (const CNodeHandle& node : ParseTreeNodes(tree)) {
        const std::optional<std::string> table = NodeDetailsText(node, tree, texts);
        if (!table || table->find("-->") == std::string::npos)
            continue;
        std::vector<std::string> lines;
        for (size_t at = 0, end; (end = table->find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(table->substr(at, end - at));
        ASSERT_GT(lines.size(), 10u);
        // The column starts: where each tag pair of the header begins.
        std::vector<size_t> starts;
        for (size_t i = 0; i < lines[0].size(); ++i)
            if (lines[0][i] != ' ' && (i == 0 || lines[0][i - 1] == ' '))
                starts.push_back(i);
        widest = std::max(widest, starts.size());
        for (size_t c = 0; c < starts.size(); ++c) {
            SCOPED_TRACE(*table);
            size_t longestBefore = 0;
            for (const std::string& line : lines) {
                // Every line of the column starts there with its cell.
                ASSERT_GT(line.size(), starts[c] + 4);
                if (&line != &lines[0]) {
                    EXPECT_EQ(line.substr(starts[c], 4), "    ");
                    EXPECT_NE(line[starts[c] + 4], ' ');
                }
                const size_t contentEnd = line.find_last_not_of(' ', starts[c] - 1);
                if (c > 0 && contentEnd != std::string::npos)
                    longestBefore = std::max(longestBefore, contentEnd + 1);
            }
            if (c > 0) {
                EXPECT_EQ(starts[c], longestBefore + 4);
            }
        }
    }
    EXPECT_GE(widest, 2u) << "no word with two candidates";
}

// When the Set Break Point dialog cannot be made, the debugger says so and
// the break point stays.
TEST_F(DebuggerTest, ABreakPointDialogThatCannotBeMadeIsReported) {
    RememberedBreakPoint() = "choose";
    auto dlg = Open();
    // Break refreshes first: the dialog's allocation is the one after those.
    qzfault::FailAllocationAt(1 << 30, false);
    dlg->Refresh();
    const long refreshing = qzfault::AllocationCount();
    uitest::BoxRecorder boxes;
    int runs = 0;
    AnswerBreakPoint([&](COpenProcDlg&) { return int16_t(++runs); });
    qzfault::FailAllocationAt(refreshing, false);
    dlg->Break();
    const bool failed = qzfault::AllocationFailed();
    qzfault::ClearAllocationFault();
    ASSERT_TRUE(failed);
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, sv::ResString(str::kNoBreakPointDialog));
    EXPECT_EQ(S(RememberedBreakPoint()), "choose");
    EXPECT_EQ(S(EngineBreakPoint(*dlg)), "choose");
}

// In the in-house run mode the text selected in the node details is found
// and selected again after a step; otherwise the step leaves no selection.
TEST_F(DebuggerTest, TheDetailsSelectionIsKeptAcrossStepsInTheInHouseMode) {
    for (const bool inHouse : {true, false}) {
        SCOPED_TRACE(inHouse);
        auto dlg = Open();
        dlg->SetInHouse(inHouse);
        dlg->Step();
        CParseTreeView& view = dlg->TreeView();
        const sv::Size cell = view.CellSize();
        // The second line: the first word.
        view.InjectMouse(sv::Window::MouseKind::kDown,
                         sv::MouseEvent({cell.width + 10, view.FirstLineY() + cell.height + 2}));
        const std::string text = dlg->Details().GetText();
        const size_t at = text.find("Word = ");
        ASSERT_NE(at, std::string::npos) << text;
        dlg->Details().SetSelection({int32_t(at), int32_t(at + 7)});
        dlg->Step();
        dlg->Step();
        EXPECT_EQ(dlg->Details().GetSelected(), inHouse ? "Word = " : "");
    }
}

TEST_F(DebuggerTest, ResizingRearrangesTheTreeBarsDetailsAndStatus) {
    auto dlg = Open();
    for (const sv::Size size : {sv::Size{640, 520}, sv::Size{900, 700}}) {
        dlg->SetOutputSizePixel(size);
        dlg->Resize();
        const sv::Rectangle tree(dlg->TreeView().GetPosPixel(), dlg->TreeView().GetSizePixel());
        const sv::Rectangle vbar(dlg->VerticalBar().GetPosPixel(), dlg->VerticalBar().GetSizePixel());
        const sv::Rectangle hbar(dlg->HorizontalBar().GetPosPixel(), dlg->HorizontalBar().GetSizePixel());
        const sv::Rectangle details(dlg->Details().GetPosPixel(), dlg->Details().GetSizePixel());
        const sv::Rectangle status(dlg->StatusLine().GetPosPixel(), dlg->StatusLine().GetSizePixel());
        EXPECT_GT(status.bottom, size.height - 12);
        EXPECT_LT(details.bottom, status.top);
        EXPECT_GT(details.right, size.width - 12);
        EXPECT_LE(tree.right, vbar.left);
        EXPECT_GT(vbar.right, size.width - 12);
        EXPECT_LE(tree.bottom, hbar.top);
        EXPECT_LT(hbar.bottom, details.top);
        EXPECT_GT(tree.Height(), 100);
        // The buttons in a row, each against the one before.
        const uint16_t order[] = {100, 102, 103, 104, 106, 105};
        for (size_t i = 1; i < std::size(order); ++i) {
            const sv::Window& a = dlg->Button(order[i - 1]);
            const sv::Window& b = dlg->Button(order[i]);
            EXPECT_EQ(b.GetPosPixel().x, a.GetPosPixel().x + a.GetSizePixel().width);
            EXPECT_EQ(b.GetPosPixel().y, a.GetPosPixel().y);
        }
        EXPECT_LT(dlg->Button(105).GetPosPixel().y + dlg->Button(105).GetSizePixel().height, tree.top + 1);
    }
}

} // namespace
