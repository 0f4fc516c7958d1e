#include "project/GoToSentenceDlg.h"

#include <algorithm>

namespace {

CGoToSentenceDlg::Runner& TheRunner() {
    static CGoToSentenceDlg::Runner runner;
    return runner;
}

} // namespace

CGoToSentenceDlg::CGoToSentenceDlg(sv::Window* parent, int32_t current, int32_t records)
    : CModalDlgBase(parent, kResourceId), m_label(this, 3), m_field(this, 4), m_ok(this, 10), m_cancel(this, 2) {
    m_field.SetRange(1, std::max<int32_t>(1, records - 1), 0);
    m_field.SetValue(current);
    m_ok.SetClickHdl([this](sv::Window*) { OnOk(); });
    m_field.GrabFocus();
}

void CGoToSentenceDlg::OnOk() {
    if (m_field.Validate())
        EndDialog(sv::ret::kOk);
}

void CGoToSentenceDlg::SetRunner(Runner runner) { TheRunner() = std::move(runner); }

int16_t CGoToSentenceDlg::Run() {
    CentreWindow(this);
    return TheRunner() ? TheRunner()(*this) : Execute();
}
