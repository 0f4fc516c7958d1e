// The progress dialogs: work run in steps from the idle handler, with Pause,
// Resume and Stop honoured between steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgramEngine.h"
#include "UiTestSupport.h"
#include "app/BusyPointer.h"
#include "app/ProgressDlg.h"
#include "app/ResourceIds.h"
#include "app/XlatorHandle.h"
#include "app/XlatorManager.h"
#include "platform/sv/Application.h"

namespace {

// Drives the progress dialogs in two ways: Execute runs the message loop until the dialog ends,
// while Activate followed by GetIdle().Call() takes the turns by hand. The job is a callback that
// gets its dialog and returns true while work is left; the print status dialog has none and is
// tested through Show, Hide and its Cancel button. Buttons are clicked inside a step or from
// events posted by AfterRounds, and counters captured by reference show afterwards how many steps
// ran.
constexpr int kJobSteps = 1000;

class ProgressDlgTest : public ::testing::Test {
protected:
    void SetUp() override { uitest::EnsureUi(); }
};

// Runs `fn` from the message loop after `rounds` further trips through it,
// so that an active idle handler would have had its turns meanwhile.
void AfterRounds(sv::Window* w, int rounds, std::function<void()> fn) {
    // With rounds at 0, fn runs at once in the caller. With 3, three events are posted one after
    // the other, each from within the one before, and fn runs inside the third.
    if (rounds == 0) {
        fn();
        return;
    }
    // The closure's own fn is const when the event runs, so each round passes on a copy. The
    // window, and whatever fn captured by reference, must live until the last round.
    w->PostUserEvent([w, rounds, fn = std::move(fn)] { AfterRounds(w, rounds - 1, fn); });
}

TEST_F(ProgressDlgTest, TranslateDocumentPausesResumesAndStopsARunningJob) {
    int steps = 0;
    int stepsWhilePaused = 0;
    // Starts at -1 so that a pause that was not reached cannot be taken for a count of steps.
    int stepsAtPause = -1;
    int stepsBeforeResume = -1;
    std::unique_ptr<CTranslateDocDlg> dlg;
    dlg = std::make_unique<CTranslateDocDlg>(nullptr, dlg::kTranslateProgress,
                                             [&](CTranslateDocDlg& d) {
                                                 if (d.IsPaused()) ++stepsWhilePaused;
                                                 ++steps;
                                                 // Integer percent: step 400 of 1000 gives 40, the
                                                 // value expected once Stop has ended the job.
                                                 d.SetPercent(int16_t(steps * 100 / kJobSteps));
                                                 if (steps == 100) {
                                                     // The user presses Pause; the loop turns many
                                                     // times before Resume.
                                                     d.PauseButton().Click();
                                                     stepsAtPause = steps;
                                                     // Gives an idle handler that was wrongly left active
                                                     // 50 trips in which to run steps; stepsBeforeResume
                                                     // would then be above 100.
                                                     AfterRounds(&d, 50, [&] {
                                                         stepsBeforeResume = steps;
                                                         EXPECT_TRUE(d.ResumeButton().IsVisible());
                                                         EXPECT_FALSE(d.PauseButton().IsVisible());
                                                         d.ResumeButton().Click();
                                                     });
                                                 }
                                                 // This step still returns true, as 400 is below
                                                 // kJobSteps, so it is Stop and not the end of the
                                                 // work that closes the dialog.
                                                 if (steps == 400) d.StopButton().Click();
                                                 return steps < kJobSteps;
                                             });
    EXPECT_FALSE(dlg->ResumeButton().IsVisible());
    EXPECT_EQ(dlg->Execute(), 1);
    EXPECT_EQ(stepsAtPause, 100);
    EXPECT_EQ(stepsBeforeResume, 100) << "a step ran while the job was paused";
    EXPECT_EQ(stepsWhilePaused, 0);
    EXPECT_EQ(steps, 400) << "Stop is honoured before the next step";
    EXPECT_EQ(dlg->GetPercent(), 40);
    EXPECT_TRUE(dlg->PauseButton().IsVisible()) << "Resume shows Pause again";
    EXPECT_TRUE(dlg->IsWorkFinished());
}

TEST_F(ProgressDlgTest, IdleTurnsRunOneStepEachAndNoneWhilePaused) {
    // The idle handler driven by hand: each turn is one step.
    int steps = 0;
    CTranslateDocDlg dlg(nullptr, dlg::kTranslateProgress,
                         [&](CTranslateDocDlg&) { return ++steps < kJobSteps; });
    // Starts the job without running a step: the ten calls that follow bring the count to exactly
    // 10.
    dlg.Activate();
    ASSERT_TRUE(dlg.IsStarted());
    for (int i = 0; i < 10; ++i)
        dlg.GetIdle().Call();
    EXPECT_EQ(steps, 10);
    // Pause has to hold in the handler itself too, as the calls below reach it directly even
    // though it is no longer active in the loop.
    dlg.Pause();
    for (int i = 0; i < 10; ++i)
        dlg.GetIdle().Call();
    EXPECT_EQ(steps, 10);
    EXPECT_FALSE(dlg.GetIdle().IsActive()) << "a paused job leaves the loop idle";
    dlg.Resume();
    EXPECT_TRUE(dlg.GetIdle().IsActive());
    while (!dlg.IsEnded())
        dlg.GetIdle().Call();
    EXPECT_EQ(steps, kJobSteps);
    EXPECT_EQ(dlg.GetResult(), 1);
}

// What the steps set is read back at once as set last, and the dialog
// shows it by the time the job is paused or ends however often it was
// shown in between.
TEST_F(ProgressDlgTest, WhatTheStepsSetIsReadBackAtOnceAndShownAtAPauseAndTheEnd) {
    // Opens up the two controls, so that what is shown can be compared with what the dialog's
    // getters return.
    struct TDlg : CTranslateDocDlg {
        using CTranslateDocDlg::CTranslateDocDlg;
        using CProgressDlgBase::Progress;
        using CProgressDlgBase::Status;
    };
    int steps = 0;
    TDlg dlg(nullptr, dlg::kTranslateProgress, [&](CTranslateDocDlg& d) {
        ++steps;
        d.SetStatusText(CStringDyn(("Sentence " + std::to_string(steps) + " of 1000").c_str()));
        // Divides as integers, so step 25 gives 2 and step 37 gives 3.
        d.SetPercent(int16_t(steps / 10));
        return steps < kJobSteps;
    });
    dlg.Activate();
    for (int i = 1; i <= 25; ++i) {
        dlg.GetIdle().Call();
        EXPECT_EQ(dlg.GetStatusText(), "Sentence " + std::to_string(i) + " of 1000");
        EXPECT_EQ(dlg.GetPercent(), i / 10);
    }
    // The controls may lag behind the getters while steps run, so they are compared after a pause
    // or the end.
    dlg.Pause();
    EXPECT_EQ(dlg.Status().GetText(), "Sentence 25 of 1000");
    EXPECT_EQ(dlg.Progress().GetPercent(), 2);
    dlg.Resume();
    for (int i = 0; i < 12; ++i)
        dlg.GetIdle().Call();
    // Stop alone does not end the dialog; the next idle turn does, without running a step. The
    // text therefore stays at sentence 37, which is 25 steps plus 12.
    dlg.Stop();
    dlg.GetIdle().Call();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.Status().GetText(), "Sentence 37 of 1000");
    EXPECT_EQ(dlg.Progress().GetPercent(), 3);
    // Set outside a step: shown at once.
    dlg.SetStatusText(CStringDyn("Done"));
    EXPECT_EQ(dlg.Status().GetText(), "Done");
}

TEST_F(ProgressDlgTest, StopWhilePausedEndsTheJobWithoutAnotherStep) {
    int steps = 0;
    CTranslateDocDlg dlg(nullptr, dlg::kTranslateProgress,
                         [&](CTranslateDocDlg&) { return ++steps < kJobSteps; });
    dlg.Activate();
    dlg.GetIdle().Call();
    dlg.Pause();
    dlg.Stop();
    // Stop has to wake the idle handler that Pause put to rest, or the loop would have no turn in
    // which to end the dialog.
    EXPECT_TRUE(dlg.GetIdle().IsActive());
    dlg.GetIdle().Call();
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), 1);
}

TEST_F(ProgressDlgTest, AStepThatLetsEventsThroughIsNotEnteredAgain) {
    // The engine's progress callback runs the loop inside a step; the idle
    // handler must not start the next step from there.
    int depth = 0;
    int deepest = 0;
    int steps = 0;
    CTranslateDocDlg dlg(nullptr, dlg::kTranslateProgress, [&](CTranslateDocDlg& d) {
        ++depth;
        deepest = std::max(deepest, depth);
        // Each call may let waiting events and idle turns through. If one of them started a step,
        // depth would reach 2 and deepest would keep it.
        for (int i = 0; i < 5; ++i)
            (void)BusyProgressCallback();
        if (++steps == 3)
            d.StopButton().Click(); // pressed while the step lets events through
        --depth;
        return true;
    });
    EXPECT_EQ(dlg.Execute(), 1);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(steps, 3);
}

TEST_F(ProgressDlgTest, ClosingTheDialogCountsAsStop) {
    int steps = 0;
    CTranslateDocDlg dlg(nullptr, dlg::kTranslateProgress, [&](CTranslateDocDlg& d) {
        // Ending the dialog from within a step lets that step finish, and no sixth one follows.
        // Execute then returns 0, whereas the Stop button gives 1.
        if (++steps == 5)
            d.EndDialog(sv::ret::kCancel); // Escape or the close box
        EXPECT_EQ(d.IsStopRequested(), steps >= 5);
        return true;
    });
    EXPECT_EQ(dlg.Execute(), 0);
    EXPECT_EQ(steps, 5);
}

TEST_F(ProgressDlgTest, QaTestShowsDoneWhenTheWorkEndsAndWaitsForIt) {
    int steps = 0;
    CQaTestDlg dlg(nullptr, dlg::kQaProgress, [&](CQaTestDlg& d) {
        ++steps;
        d.SetCounts(steps, steps / 2);
        d.SetStatusText(CStringDyn("Comparing sentence"));
        // Posted from the last step, so the checks run after the callback has returned false. The
        // dialog must still be open then, and it is the click on Done that lets Execute return.
        if (steps == 20) {
            // Once the work is through, Done stands where Stop was.
            AfterRounds(&d, 3, [&d] {
                EXPECT_TRUE(d.IsWorkFinished());
                EXPECT_FALSE(d.IsEnded());
                EXPECT_TRUE(d.DoneButton().IsVisible());
                EXPECT_FALSE(d.StopButton().IsVisible());
                EXPECT_FALSE(d.PauseButton().IsEnabled());
                EXPECT_FALSE(d.ResumeButton().IsEnabled());
                d.DoneButton().Click();
            });
        }
        return steps < 20;
    });
    EXPECT_FALSE(dlg.DoneButton().IsVisible());
    EXPECT_EQ(dlg.Execute(), 1);
    EXPECT_EQ(steps, 20);
    // True picks the first number given to SetCounts and false the second: 20 and 20 / 2 = 10.
    EXPECT_EQ(dlg.GetCountText(true), "20");
    EXPECT_EQ(dlg.GetCountText(false), "10");
    EXPECT_EQ(dlg.GetStatusText(), "Comparing sentence");
}

TEST_F(ProgressDlgTest, QaTestStoppedEndsWithoutShowingDone) {
    int steps = 0;
    CQaTestDlg dlg(nullptr, dlg::kQaProgress, [&](CQaTestDlg& d) {
        if (++steps == 7)
            d.StopButton().Click();
        return true;
    });
    EXPECT_EQ(dlg.Execute(), 1);
    EXPECT_EQ(steps, 7);
    EXPECT_FALSE(dlg.DoneButton().IsVisible());
}

TEST_F(ProgressDlgTest, PrintStatusCancelAbortsTheJobUntilTheNextOne) {
    int aborts = 0;
    CPrintStatusDlg dlg(nullptr);
    dlg.SetAbortHdl([&] { ++aborts; });
    dlg.Show();
    dlg.SetPageNumber(3);
    EXPECT_EQ(dlg.GetPageNumber(), 3);
    EXPECT_FALSE(dlg.IsAborted());
    dlg.CancelButton().Click();
    EXPECT_TRUE(dlg.IsAborted());
    EXPECT_EQ(aborts, 1);
    // Focus moving away and back does not take the Cancel back.
    dlg.Activate();
    EXPECT_TRUE(dlg.IsAborted());
    dlg.Hide();
    dlg.Show();
    EXPECT_FALSE(dlg.IsAborted()) << "a new print job starts unaborted";
}

// A document translated sentence by sentence over the engine of the build's
// program folder, paused once on the way.
TEST_F(ProgressDlgTest, TranslateDocumentOverTheEngine) {
    // Declared first, so that it is destroyed last: the manager and the handle below still need
    // the installed engine when they go.
    apptest::ProgramEngine program(QZ_PROGRAM_DIR);
    CXlatorManager manager;
    int32_t pair = -1;
    for (int32_t i = 0; i < manager.CountPairs(); ++i)
        if (manager.PairSource(i) == 9 && manager.PairTarget(i) == 10)
            pair = i;
    ASSERT_GE(pair, 0) << "English to Spanish is not installed";
    const CXlatorHandle handle = manager.OpenPair(pair);
    ASSERT_FALSE(handle.IsEmpty());

    const std::vector<const char*> sentences = {"The red house.", "The house is big.", "The man reads a book."};
    std::vector<std::string> translations;
    bool paused = false;
    CTranslateDocDlg dlg(nullptr, dlg::kTranslateProgress, [&](CTranslateDocDlg& d) {
        // The number of finished translations is also the index of the next sentence, so a job
        // resumed after the pause goes on where it left off.
        const size_t i = translations.size();
        d.SetStatusText(CStringDyn(sentences[i]));
        translations.push_back(handle.Translate(CStringDyn(sentences[i])).c_str());
        // Gives 33, 66 and then 100 for the three sentences.
        d.SetPercent(int16_t(translations.size() * 100 / sentences.size()));
        if (i == 0 && !paused) {
            paused = true;
            d.PauseButton().Click();
            AfterRounds(&d, 20, [&d] { d.ResumeButton().Click(); });
        }
        return translations.size() < sentences.size();
    });
    EXPECT_EQ(dlg.Execute(), 1);
    ASSERT_EQ(translations.size(), sentences.size());
    EXPECT_EQ(translations[0], "La casa roja.");
    // Translating again outside the dialog must give the same texts, which shows that neither the
    // steps nor the pause changed a result.
    for (size_t i = 0; i < sentences.size(); ++i)
        EXPECT_EQ(translations[i], handle.Translate(CStringDyn(sentences[i])).c_str()) << sentences[i];
    EXPECT_EQ(dlg.GetPercent(), 100);
}

} // namespace
