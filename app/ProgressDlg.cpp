/*
 * Runs a long job inside a modal dialog, one step per idle call, and shows its progress; a
 * separate print dialog shows a page number and records a cancel. Start installs the idle handler,
 * OnIdle calls the step function until it returns false or a stop is requested, and Finish hands
 * over to the derived dialog's WorkFinished. Pause, Resume and Stop only set flags and restart the
 * idle handler where needed, so a running step is not interrupted. Status text and percentage are
 * stored first and drawn at limited intervals by ShowProgress.
 */
#include "app/ProgressDlg.h"

#include <algorithm>
#include <string>

#include "app/CtrlSizer.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"

namespace {
constexpr int32_t kMargin = 12;

// Sizes the controls to their texts as buttons, one common size.
void SizeButtons(std::initializer_list<sv::Window*> buttons) {
    CCtrlSizer sizer(kSizeButton, kSizeButton);
    for (sv::Window* b : buttons)
        sizer.Measure(b);
    sizer.m_minWidth = 80;
    sizer.Apply();
}

// A width above 0 reserves room for text set later, such as a growing page number; the height
// passed with it is 0, so the measured text decides the height.
void SizeText(sv::Window* text, int32_t width = 0) {
    CCtrlSizer sizer(kSizeText, kSizeText);
    sizer.Measure(text);
    if (width > 0)
        sizer.Include(sv::Size{width, 0});
    sizer.Apply();
}
} // namespace

CPrintStatusDlg::CPrintStatusDlg(sv::Window* parent, uint16_t resourceId)
    : sv::Dialog(parent, resourceId), m_cancel(this, ctl::printStatus::kCancel),
      m_printing(this, ctl::printStatus::kPrinting),
      m_pageNumber(this, ctl::printStatus::kPageNumber),
      m_pageLabel(this, ctl::printStatus::kPageLabel) {
    SizeButtons({&m_cancel});
    SizeText(&m_printing);
    SizeText(&m_pageLabel);
    SizeText(&m_pageNumber, 60);
    const sv::Size out = GetOutputSizePixel();
    m_printing.SetPosPixel({kMargin, kMargin});
    m_pageLabel.SetPosPixel({kMargin, kMargin + m_printing.GetSizePixel().height + 8});
    m_pageNumber.SetPosPixel(
        {kMargin + m_pageLabel.GetSizePixel().width + 8, m_pageLabel.GetPosPixel().y});
    const sv::Size b = m_cancel.GetButtonSize();
    m_cancel.SetPosPixel({(out.width - b.width) / 2, out.height - kMargin - b.height});
    m_cancel.SetClickHdl([this](sv::Window*) { Cancel(); });
    SetPageNumber(1);
}

void CPrintStatusDlg::SetPageNumber(uint16_t page) {
    m_page = page;
    m_pageNumber.SetText(std::to_string(page));
}

void CPrintStatusDlg::Show(bool show) {
    // Clearing the flag lets the same dialog serve another print job after a cancelled one.
    if (show)
        m_aborted = false;
    sv::Dialog::Show(show);
}

void CPrintStatusDlg::Cancel() {
    // The flag is set before the callback, so code run by the callback already sees the job as
    // aborted. The dialog is not closed here.
    m_aborted = true;
    if (m_abort)
        m_abort();
}

// The buttons both progress dialogs share have the same numbers in each.
namespace shared = ctl::translateProgress;
// The base constructor binds its buttons by the translate dialog's numbers even when it loads the
// QA resource. The progress bar and status ids are passed in instead, so they may differ.
static_assert(shared::kPause == ctl::qaProgress::kPause &&
              shared::kResume == ctl::qaProgress::kResume &&
              shared::kStop == ctl::qaProgress::kStop &&
              shared::kHidden == ctl::qaProgress::kHidden);

CProgressDlgBase::CProgressDlgBase(sv::Window* parent, uint16_t resourceId, uint16_t progressId,
                                   uint16_t statusId)
    : CModalDlgBase(parent, resourceId), m_pause(this, shared::kPause),
      m_resume(this, shared::kResume), m_stop(this, shared::kStop), m_hidden(this, shared::kHidden),
      m_progress(this, progressId), m_status(this, statusId) {
    m_hidden.Hide();
    m_resume.Hide();
    m_progress.SetStepLimit(false);
    m_pause.SetClickHdl([this](sv::Window*) { Pause(); });
    m_resume.SetClickHdl([this](sv::Window*) { Resume(); });
    m_stop.SetClickHdl([this](sv::Window*) { Stop(); });
    m_idle.SetIdleHdl([this] { OnIdle(); });
    m_showTimer.SetTimeout(kShowIntervalMs);
    m_showTimer.SetTimeoutHdl([this] { ShowProgress(true); });
}

// Both handlers capture this, so they are stopped before the members they use are destroyed.
CProgressDlgBase::~CProgressDlgBase() {
    m_idle.Stop();
    m_showTimer.Stop();
}

// Lays the buttons out from right to left. With an output width of 400 and buttons 80 wide, the
// extra button is at x 308, Stop at 220 and Pause at 132; without an extra button, Stop is at 308
// and Pause at 220. The size of Pause stands for the whole row because SizeButtons gives one
// common size. Resume shares the place of Pause, since the two are shown in turn.
void CProgressDlgBase::PlaceCommon(int32_t barTop, sv::Window* extra) {
    const sv::Size out = GetOutputSizePixel();
    m_progress.SetPosSizePixel({kMargin, barTop}, {out.width - 2 * kMargin, CProgressBar::kHeight});
    if (extra)
        SizeButtons({&m_pause, &m_resume, &m_stop, extra});
    else
        SizeButtons({&m_pause, &m_resume, &m_stop});
    const sv::Size b = m_pause.GetSizePixel();
    const int32_t y = out.height - kMargin - b.height;
    int32_t x = out.width - kMargin - b.width;
    if (extra) {
        extra->SetPosPixel({x, y});
        x -= b.width + 8;
    }
    m_stop.SetPosPixel({x, y});
    x -= b.width + 8;
    m_pause.SetPosPixel({x, y});
    m_resume.SetPosPixel({x, y});
}

// Execute and Activate both call this, and whichever comes first starts the job. If the idle
// handler does not become active, m_started stays false and the callers end the dialog with 0.
bool CProgressDlgBase::Start() {
    if (m_started)
        return true;
    m_idle.Start();
    if (!m_idle.IsActive())
        return false;
    m_started = true;
    return true;
}

int16_t CProgressDlgBase::Execute() {
    if (!Start()) {
        EndDialog(0);
        return 0;
    }
    return CModalDlgBase::Execute();
}

void CProgressDlgBase::Activate() {
    if (!Start())
        EndDialog(0);
}

void CProgressDlgBase::OnIdle() {
    // A step that lets events through must not start another step.
    if (m_inStep)
        return;
    if (m_finished || IsEnded()) {
        m_idle.Stop();
        return;
    }
    ShowProgress(false);
    // Stop is tested before pause: Stop on a paused job restarts the idle handler, and with the
    // tests swapped this call would just switch it off again and the job would never end.
    if (m_stopRequested) {
        Finish();
        return;
    }
    if (m_paused) {
        // Resume installs the handler again; nothing runs meanwhile.
        m_idle.Stop();
        return;
    }
    bool more = false;
    // Without a step function, more stays false and the job finishes on its first idle call.
    if (m_step) {
        m_inStep = true;
        more = m_step();
        m_inStep = false;
    }
    // A stop requested during the step takes effect here, without waiting for another idle call.
    if (!more || m_stopRequested)
        Finish();
}

void CProgressDlgBase::Finish() {
    m_idle.Stop();
    // Draws values still held back by the interval, so the last percentage is visible when the
    // work ends.
    ShowProgress(true);
    if (m_finished)
        return;
    // Set before WorkFinished, so that a nested call cannot run the hook twice. A dialog that has
    // already ended skips the hook.
    m_finished = true;
    if (!IsEnded())
        WorkFinished();
}

void CProgressDlgBase::Pause() {
    if (m_finished)
        return;
    // Only a flag: a step in progress runs to its end, and the next OnIdle then removes the
    // handler.
    m_paused = true;
    ShowProgress(true);
    m_pause.Hide();
    m_resume.Show();
    AfterPauseOrResume();
}

void CProgressDlgBase::Resume() {
    m_paused = false;
    m_resume.Hide();
    m_pause.Show();
    AfterPauseOrResume();
    // Before Start there is no job to continue, and after the end the handler must stay off.
    if (m_started && !m_finished)
        m_idle.Start();
}

void CProgressDlgBase::Stop() {
    m_stopRequested = true;
    // A paused job is ended from the idle handler too.
    if (m_started && !m_finished && !m_inStep)
        m_idle.Start();
}

void CProgressDlgBase::SetStatusText(const CStringDyn& text) {
    m_statusText = StrDynToString(text);
    m_statusShown = false;
    // Set outside the work's steps (before the run, say): shown at once.
    ShowProgress(!m_inStep);
}

void CProgressDlgBase::SetPercent(int16_t percent) {
    m_percent = percent;
    m_percentShown = false;
    ShowProgress(!m_inStep);
}

// Limits drawing to once per kShowIntervalMs unless now is set. If 1, 2 and 3 percent arrive
// within one interval, only the stored 3 is drawn when it is over. The timer covers the case where
// no later call comes to draw it. The steady clock keeps the interval independent of changes to
// the system time.
void CProgressDlgBase::ShowProgress(bool now) {
    if (m_statusShown && m_percentShown)
        return;
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - m_shownAt < std::chrono::milliseconds(kShowIntervalMs)) {
        if (!m_showTimer.IsActive())
            m_showTimer.Start();
        return;
    }
    m_showTimer.Stop();
    if (!m_statusShown)
        m_status.SetText(m_statusText);
    if (!m_percentShown)
        m_progress.SetPercent(m_percent);
    m_statusShown = m_percentShown = true;
    m_shownAt = time;
}

void CProgressDlgBase::Paint(const sv::Rectangle&) {
    // A sunken frame one pixel outside the progress bar.
    const sv::Point p = m_progress.GetPosPixel();
    const sv::Size s = m_progress.GetSizePixel();
    // For a bar at (12, 40) of 376 by 16, whose last pixel is (387, 55), this gives the corners
    // (11, 39) and (388, 56). The lines below add a second ring one pixel further out, dark at the
    // left and top and light at the right and bottom.
    const sv::Rectangle r(p.x - 1, p.y - 1, p.x + s.width, p.y + s.height);
    SetNoFill();
    SetLineColor(sv::Color(sv::kColBlack));
    DrawRect(r);
    SetLineColor(sv::Color(sv::kColShadow));
    DrawLine({r.left - 1, r.bottom + 1}, {r.left - 1, r.top - 1});
    DrawLine({r.left - 1, r.top - 1}, {r.right + 1, r.top - 1});
    SetLineColor(sv::Color(sv::kColLight));
    DrawLine({r.right + 1, r.top - 1}, {r.right + 1, r.bottom + 1});
    DrawLine({r.right + 1, r.bottom + 1}, {r.left - 1, r.bottom + 1});
}

CTranslateDocDlg::CTranslateDocDlg(sv::Window* parent, uint16_t resourceId, Work work)
    : CProgressDlgBase(parent, resourceId, ctl::translateProgress::kProgress,
                       ctl::translateProgress::kStatus),
      m_help(this, ctl::translateProgress::kHelp), m_update(this, ctl::translateProgress::kUpdate) {
    // The dialog keeps the moved work function for its lifetime. An empty one returns false, which
    // ends the job at the first step.
    SetStep([this, work = std::move(work)] { return work ? work(*this) : false; });
    const sv::Size out = GetOutputSizePixel();
    // The status line is sized first because the bar's top is derived from its height: 12 + 16 +
    // 12 = 40 for a text 16 high.
    SizeText(&Status(), out.width - 2 * kMargin);
    Status().SetPosPixel({kMargin, kMargin});
    PlaceCommon(kMargin + Status().GetSizePixel().height + 12, &m_help);
    CCtrlSizer check(kSizeCheck, kSizeText);
    check.Measure(&m_update);
    check.Apply();
    m_update.SetPosPixel({kMargin, Progress().GetPosPixel().y + CProgressBar::kHeight + 12});
    m_update.Check(true);
    // Help, and F1, show the page of Translate Document unless the owner
    // gives Help a handler of its own.
    SetHelpId(kHelpContext);
    SetHelpButton(m_help);
}

// The result is 1 after a stop as well as after completion, so a caller must ask for the stop
// request to tell them apart.
void CTranslateDocDlg::WorkFinished() { EndDialog(1); }

CQaTestDlg::CQaTestDlg(sv::Window* parent, uint16_t resourceId, Work work)
    : CProgressDlgBase(parent, resourceId, ctl::qaProgress::kProgress, ctl::qaProgress::kStatus),
      m_done(this, ctl::qaProgress::kDone), m_label(this, ctl::qaProgress::kLabel),
      m_passedLabel(this, ctl::qaProgress::kPassedLabel),
      m_passedCount(this, ctl::qaProgress::kPassedCount),
      m_failedLabel(this, ctl::qaProgress::kFailedLabel),
      m_failedCount(this, ctl::qaProgress::kFailedCount) {
    SetStep([this, work = std::move(work)] { return work ? work(*this) : false; });
    const sv::Size out = GetOutputSizePixel();
    SizeText(&m_label);
    m_label.SetPosPixel({kMargin, kMargin});
    const int32_t statusLeft = kMargin + m_label.GetSizePixel().width + 8;
    // The width left between the label and the right margin: with an output width of 400 and a
    // label of 60, the status starts at 80 and is 308 wide, ending at 388.
    SizeText(&Status(), out.width - kMargin - statusLeft);
    Status().SetPosPixel({statusLeft, kMargin});
    PlaceCommon(kMargin + m_label.GetSizePixel().height + 12, nullptr);
    // Done takes Stop's place when the work is through.
    SizeButtons({&StopButton(), &m_done});
    // PlaceCommon must have run by now, as it sets the position copied here.
    m_done.SetPosPixel(StopButton().GetPosPixel());
    m_done.Hide();
    m_done.SetClickHdl([this](sv::Window*) { EndDialog(1); });
    SizeText(&m_passedLabel);
    SizeText(&m_failedLabel);
    // The wider label sets the column, so both counts line up: labels of 50 and 42 put them at 12
    // + 50 + 8 = 70.
    const int32_t countLeft = kMargin + std::max(m_passedLabel.GetSizePixel().width, m_failedLabel.GetSizePixel().width) + 8;
    const int32_t top = Progress().GetPosPixel().y + CProgressBar::kHeight + 12;
    m_passedLabel.SetPosPixel({kMargin, top});
    m_failedLabel.SetPosPixel({kMargin, top + m_passedLabel.GetSizePixel().height + 6});
    SizeText(&m_passedCount, 80);
    SizeText(&m_failedCount, 80);
    m_passedCount.SetPosPixel({countLeft, top});
    m_failedCount.SetPosPixel({countLeft, m_failedLabel.GetPosPixel().y});
    m_label.GrabFocus();
}

// Written to the controls at once, without the interval that limits status and percentage.
void CQaTestDlg::SetCounts(int32_t passed, int32_t failed) {
    m_passed = passed;
    m_failed = failed;
    m_passedCount.SetText(std::to_string(passed));
    m_failedCount.SetText(std::to_string(failed));
}

void CQaTestDlg::WorkFinished() {
    // A stopped run closes directly. A completed one stays open so that the counts can be read,
    // until Done ends it with the same result, 1.
    if (IsStopRequested()) {
        EndDialog(1);
        return;
    }
    PauseButton().Disable();
    ResumeButton().Disable();
    StopButton().Hide();
    m_done.Show();
    m_done.GrabFocus();
}
