/*
 * Runs a caller's work function from an idle handler while one text line shows its progress.
 * Activate and Paint both lead to StartWork, which arms the handler once; RunWork then calls the
 * work, which can report through SetText, and closes the dialog.
 */
#include "tools/rules/CompileAllDlg.h"

#include "app/Messages.h"
#include "app/ResourceIds.h"

CCompileAllDlg::CCompileAllDlg(sv::Window* parent, uint16_t resourceId, TWork work)
    : CModalDlgBase(parent, resourceId), m_progress(this, ctl::compileAll::kProgress),
      m_work(std::move(work)) {
    const sv::Size out = GetOutputSizePixel();
    m_progress.SetPosSizePixel({12, out.height / 2 - 10}, {out.width - 24, 20});
}

CCompileAllDlg::~CCompileAllDlg() {
    if (m_idle)
        m_idle->Stop();
}

void CCompileAllDlg::SetText(const CStringDyn& text) {
    m_progress.SetText(StrDynToString(text));
    m_progress.Update();
}

CStringDyn CCompileAllDlg::GetProgressText() const { return StringToStrDyn(m_progress.GetText()); }

void CCompileAllDlg::Activate() { StartWork(); }

void CCompileAllDlg::Paint(const sv::Rectangle& rect) {
    CModalDlgBase::Paint(rect);
    if (IsVisible())
        StartWork();
}

void CCompileAllDlg::StartWork() {
    if (m_started)
        return;
    m_started = true;
    m_idle = std::make_unique<sv::Idle>();
    m_idle->SetIdleHdl([this] { RunWork(); });
    m_idle->Start();
}

void CCompileAllDlg::RunWork() {
    m_started = true;
    // Stopped before the work begins, so that the handler cannot start it again if the work lets
    // events through.
    if (m_idle)
        m_idle->Stop();
    if (m_work)
        m_work(*this);
    EndDialog(1);
}
