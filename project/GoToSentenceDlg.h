#pragma once
// Go to Sentence: the number of the sentence to show, between 1 and the
// last record of the project.

#include <cstdint>
#include <functional>

#include "app/ModalDlgBase.h"
#include "platform/sv/Controls.h"

class CGoToSentenceDlg : public CModalDlgBase {
public:
    // `current`: the record shown now; `records`: the project's records.
    CGoToSentenceDlg(sv::Window* parent, int32_t current, int32_t records);

    // The record to show.
    int32_t GetNumber() const { return m_field.GetValue(false); }
    CNumericEdit& Field() { return m_field; }
    // OK ends the dialog only when the field holds a number in range.
    void OnOk();

    // How the dialog runs (tests answer it); null runs it.
    using Runner = std::function<int16_t(CGoToSentenceDlg&)>;
    static void SetRunner(Runner runner);
    int16_t Run();

private:
    sv::FixedText m_label;
    CNumericEdit m_field;
    sv::PushButton m_ok;
    sv::CancelButton m_cancel;
};
