#pragma once
// Compile All: a progress line while a work function compiles rule sets.
// The work runs once from an idle handler after the dialog has come up, so
// that the dialog is seen while it works; the dialog ends when it returns.

#include <functional>
#include <memory>

#include "app/ModalDlgBase.h"
#include "core/StringDyn.h"
#include "platform/sv/Application.h"

class CCompileAllDlg : public CModalDlgBase {
public:
    using TWork = std::function<void(CCompileAllDlg& dialog)>;

    CCompileAllDlg(sv::Window* parent, uint16_t resourceId, TWork work);
    ~CCompileAllDlg() override;

    void SetText(const CStringDyn& text);
    CStringDyn GetProgressText() const;
    // The work starts once the dialog is on the screen: when it is first
    // painted or activated, whichever comes first. A window system that
    // gives the keyboard to another window (the frame shown just before)
    // never activates it, and the work waited for ever.
    void Activate() override;
    void Paint(const sv::Rectangle& rect) override;
    // What the idle handler does: removes itself, runs the work once and
    // ends the dialog with true.
    void RunWork();
    bool IsStarted() const { return m_started; }

private:
    // Installs the idle handler, once.
    void StartWork();

    sv::FixedText m_progress;
    TWork m_work;
    bool m_started = false;
    std::unique_ptr<sv::Idle> m_idle;
};
