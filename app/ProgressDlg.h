#pragma once
// The dialogs that long work of the project window runs in: the modeless
// Print Status dialog while pages print, and the modal Translate Document
// and QA Regression Test dialogs, which run a work function from an idle
// handler of the message loop. The work function is called again and again,
// one step (a sentence, say) per call, until it answers that it is done; in
// between the message loop runs, so the dialog repaints and its Pause,
// Resume and Stop buttons answer. A step that takes long lets events
// through itself (the engine's progress callback does).

#include <chrono>
#include <cstdint>
#include <functional>

#include "app/ModalDlgBase.h"
#include "app/ResourceIds.h"
#include "app/SmallControls.h"
#include "core/StringDyn.h"
#include "platform/sv/Application.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Dialog.h"

// Modeless: shows the page being printed; Cancel marks the job aborted and
// aborts it through the abort handler the printing code installs.
class CPrintStatusDlg : public sv::Dialog {
public:
    CPrintStatusDlg(sv::Window* parent, uint16_t resourceId = dlg::kPrintStatus);
    void SetPageNumber(uint16_t page);
    uint16_t GetPageNumber() const { return m_page; }
    bool IsAborted() const { return m_aborted; }
    // What Cancel runs besides marking the job aborted (aborting the printer's job).
    void SetAbortHdl(std::function<void()> abort) { m_abort = std::move(abort); }
    // Showing the dialog starts a print job: it clears the aborted mark.
    void Show(bool show = true) override;
    CPushButtonEx& CancelButton() { return m_cancel; }

private:
    void Cancel();

    CPushButtonEx m_cancel;
    sv::FixedText m_printing;
    sv::FixedText m_pageNumber;
    sv::FixedText m_pageLabel;
    uint16_t m_page = 1;
    bool m_aborted = false;
    std::function<void()> m_abort;
};

// What the two modal progress dialogs share: the work run from the idle
// handler, the Pause, Resume and Stop requests and the progress bar with its
// sunken frame.
class CProgressDlgBase : public CModalDlgBase {
public:
    ~CProgressDlgBase() override;

    // Runs the dialog: the idle handler is installed and the work runs until
    // it is done or stopped. 1 when the work ran, 0 when the idle handler
    // could not be installed.
    int16_t Execute() override;
    void Activate() override;

    // The buttons, as the user presses them.
    void Pause();
    void Resume();
    void Stop();

    // Read by the work between steps. A dialog closed from outside (Escape,
    // the close box) counts as stopped.
    bool IsStopRequested() const { return m_stopRequested || IsEnded(); }
    bool IsPaused() const { return m_paused; }
    bool IsStarted() const { return m_started; }
    // Whether the work has answered that it is done (or was stopped).
    bool IsWorkFinished() const { return m_finished; }

    // The status text and the percentage. Set by a step of the work, they
    // are shown at most every kShowInterval (the one set last is shown
    // when that time is up, at a pause and at the end): repainting the
    // dialog after every sentence cost more than storing it. Read back,
    // they are the ones set last.
    void SetStatusText(const CStringDyn& text);
    sv::String GetStatusText() const { return m_statusShown ? m_status.GetText() : m_statusText; }
    void SetPercent(int16_t percent);
    int16_t GetPercent() const { return m_percentShown ? m_progress.GetPercent() : m_percent; }
    static constexpr uint32_t kShowIntervalMs = 50;

    void Paint(const sv::Rectangle& rect) override;

    sv::PushButton& PauseButton() { return m_pause; }
    sv::PushButton& ResumeButton() { return m_resume; }
    sv::PushButton& StopButton() { return m_stop; }
    // The idle handler; a test calls it to stand for the loop's idle time.
    sv::Idle& GetIdle() { return m_idle; }

protected:
    // One step of the work; false when the work is done.
    using Step = std::function<bool()>;

    // The progress bar and the status text are the children of those numbers.
    CProgressDlgBase(sv::Window* parent, uint16_t resourceId, uint16_t progressId, uint16_t statusId);
    void SetStep(Step step) { m_step = std::move(step); }
    // Installs the idle handler once; false when that failed.
    [[nodiscard]] bool Start();
    // After the last step or a Stop: each dialog decides how it ends.
    virtual void WorkFinished() = 0;
    // Pause and Resume give the focus here (the QA dialog's label).
    virtual void AfterPauseOrResume() {}
    CProgressBar& Progress() { return m_progress; }
    sv::FixedText& Status() { return m_status; }
    // Places the bar across the dialog at y and the buttons in a row at the
    // bottom right, the given ones after Pause (which Resume covers) and Stop.
    void PlaceCommon(int32_t barTop, sv::Window* extra);

private:
    void OnIdle();
    void Finish();
    // Shows what was set and not shown yet: now, or when the last showing
    // is kShowIntervalMs ago (else the timer shows it then).
    void ShowProgress(bool now);

    sv::PushButton m_pause;
    sv::PushButton m_resume;
    sv::PushButton m_stop;
    sv::Control m_hidden; // the control Hidden, kept hidden
    CProgressBar m_progress;
    sv::FixedText m_status;
    Step m_step;
    sv::Idle m_idle;
    bool m_started = false;
    bool m_stopRequested = false;
    bool m_paused = false;
    bool m_finished = false;
    bool m_inStep = false;
    sv::String m_statusText;
    int16_t m_percent = 0;
    bool m_statusShown = true;
    bool m_percentShown = true;
    std::chrono::steady_clock::time_point m_shownAt;
    sv::Timer m_showTimer;
};

// Translate Document: ends itself with 1 as soon as the work is done or stopped.
class CTranslateDocDlg : public CProgressDlgBase {
public:
    static constexpr int32_t kHelpContext = hlp::kTranslateDocument;
    using Work = std::function<bool(CTranslateDocDlg& dialog)>;

    CTranslateDocDlg(sv::Window* parent, uint16_t resourceId, Work work);
    // Whether the project panes are to be repainted after each sentence.
    bool IsUpdateChecked() const { return m_update.IsChecked(); }
    sv::CheckBox& UpdateBox() { return m_update; }
    // What Help runs (the main help file at kHelpContext).
    void SetHelpHdl(sv::Handler help) { m_help.SetClickHdl(std::move(help)); }

protected:
    void WorkFinished() override;

private:
    sv::HelpButton m_help;
    sv::CheckBox m_update;
};

// QA Regression Test: when the work is done the dialog shows Done and stays
// until the user presses it; a Stop ends it at once.
class CQaTestDlg : public CProgressDlgBase {
public:
    using Work = std::function<bool(CQaTestDlg& dialog)>;

    CQaTestDlg(sv::Window* parent, uint16_t resourceId, Work work);
    void SetCounts(int32_t passed, int32_t failed);
    int32_t GetPassed() const { return m_passed; }
    int32_t GetFailed() const { return m_failed; }
    sv::PushButton& DoneButton() { return m_done; }
    sv::String GetCountText(bool passed) const { return (passed ? m_passedCount : m_failedCount).GetText(); }

protected:
    void WorkFinished() override;
    void AfterPauseOrResume() override { m_label.GrabFocus(); }

private:
    sv::PushButton m_done;
    sv::FixedText m_label;
    sv::FixedText m_passedLabel;
    sv::FixedText m_passedCount;
    sv::FixedText m_failedLabel;
    sv::FixedText m_failedCount;
    int32_t m_passed = 0;
    int32_t m_failed = 0;
};
