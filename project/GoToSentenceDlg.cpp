/*
 * Asks for a sentence number in a modal dialog, limiting the field to the project's records.
 */
#include "project/GoToSentenceDlg.h"

#include <algorithm>

#include "app/ResourceIds.h"

namespace {

CGoToSentenceDlg::Runner& TheRunner() {
    static CGoToSentenceDlg::Runner runner;
    return runner;
}

} // namespace

CGoToSentenceDlg::CGoToSentenceDlg(sv::Window* parent, int32_t current, int32_t records)
    : CModalDlgBase(parent, dlg::kGoToSentence), m_label(this, ctl::goToSentence::kLabel),
      m_field(this, ctl::goToSentence::kNumber), m_ok(this, ctl::goToSentence::kOk),
      m_cancel(this, ctl::goToSentence::kCancel) {
    SetDefaultButton(&m_ok);
    // Ten records allow 1 to 9; the maximum keeps the range at 1 to 1 for a project with one
    // record or none.
    m_field.SetRange(1, std::max<int32_t>(1, records - 1), 0);
    m_field.SetValue(current);
    m_ok.SetClickHdl([this](sv::Window*) { OnOk(); });
    m_field.GrabFocus();
}

void CGoToSentenceDlg::OnOk() {
    // An invalid number leaves the dialog open.
    if (m_field.Validate())
        EndDialog(sv::ret::kOk);
}

void CGoToSentenceDlg::SetRunner(Runner runner) { TheRunner() = std::move(runner); }

int16_t CGoToSentenceDlg::Run() {
    CentreWindow(this);
    // An installed runner's result stands in for that of Execute.
    return TheRunner() ? TheRunner()(*this) : Execute();
}
