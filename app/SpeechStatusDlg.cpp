/*
 * Lays out rows of label, scroll bar and number above a Cancel button and runs the caller's work
 * once from inside the dialog's own loop. Execute installs the idle handler through Start, OnIdle
 * runs the work, and the work's return ends the dialog. A moved bar writes straight into the
 * settings record and marks it changed, but the client gets the values only when ApplyChanges is
 * called. Until SetSettings supplies a record, the bars change nothing but their own numbers.
 */
#include "app/SpeechStatusDlg.h"

#include <iterator>
#include <string>

#include "app/CtrlSizer.h"
#include "app/ResourceIds.h"

namespace {
namespace ids = ctl::speechStatus;
// Each row's label, scroll bar and value.
struct TRowIds {
    uint16_t label, bar, value;
};
// The order is the one Field's switch uses: row 2 is pitch in both. A row moved here alone would
// write its value into another field.
constexpr TRowIds kRowIds[] = {{ids::kVoiceLabel, ids::kVoice, ids::kVoiceValue},
                               {ids::kVolumeLabel, ids::kVolume, ids::kVolumeValue},
                               {ids::kPitchLabel, ids::kPitch, ids::kPitchValue},
                               {ids::kRateLabel, ids::kRate, ids::kRateValue}};
static_assert(std::size(kRowIds) == CSpeechStatusDlg::kRows);
constexpr int32_t kMargin = 12;
constexpr int32_t kRowStep = 34;
} // namespace

CSpeechStatusDlg::CSpeechStatusDlg(sv::Window* parent, uint16_t resourceId, Work work)
    : sv::ModalDialog(parent, resourceId), m_cancel(this, ids::kCancel), m_work(std::move(work)) {
    CCtrlSizer labels(kSizeText, kSizeText);
    for (int i = 0; i < kRows; ++i) {
        const TRowIds& row = kRowIds[size_t(i)];
        m_labels[size_t(i)] = std::make_unique<sv::FixedText>(this, row.label);
        m_bars[size_t(i)] = std::make_unique<sv::ScrollBar>(this, row.bar, true);
        m_values[size_t(i)] = std::make_unique<sv::FixedText>(this, row.value);
        labels.Measure(m_labels[size_t(i)].get());
        sv::ScrollBar& bar = *m_bars[size_t(i)];
        bar.SetRange(1, 9);
        bar.SetLineSize(1);
        bar.SetPageSize(1);
        bar.SetThumbPos(1);
        m_values[size_t(i)]->SetText("1");
        bar.SetScrollHdl([this, i](sv::Window*) { RowScrolled(i); });
    }
    labels.Apply();
    const sv::Size out = GetOutputSizePixel();
    const int32_t labelWidth = m_labels[0]->GetSizePixel().width;
    const int32_t valueWidth = 28;
    const int32_t barLeft = kMargin + labelWidth + 10;
    // The bar takes the width left over. With an output width of 300 and a label width of 60,
    // barLeft is 82, the bar is 168 wide and the number runs from 260 to 288, leaving the margin
    // of 12.
    const int32_t barWidth = out.width - barLeft - 10 - valueWidth - kMargin;
    for (int i = 0; i < kRows; ++i) {
        const int32_t y = kMargin + i * kRowStep;
        m_labels[size_t(i)]->SetPosPixel({kMargin, y});
        m_bars[size_t(i)]->SetPosSizePixel({barLeft, y}, {barWidth, 18});
        m_values[size_t(i)]->SetPosSizePixel({barLeft + barWidth + 10, y}, {valueWidth, 18});
    }
    CCtrlSizer button(kSizeButton, kSizeButton);
    button.Measure(&m_cancel);
    button.m_minWidth = 80;
    button.Apply();
    const sv::Size b = m_cancel.GetSizePixel();
    m_cancel.SetPosPixel({(out.width - b.width) / 2, out.height - kMargin - b.height});
    // Cancel stops the text being spoken; the dialog ends when the work does.
    m_cancel.SetClickHdl([](sv::Window*) { RequestSpeechStop(); });
    m_idle.SetIdleHdl([this] { OnIdle(); });
}

// The stop query set in OnIdle captures this dialog, so it must not outlive it. m_working limits
// the reset to a query this dialog set.
CSpeechStatusDlg::~CSpeechStatusDlg() {
    m_idle.Stop();
    if (m_working)
        CSpeechClient::SetStopQuery(nullptr);
}

int16_t* CSpeechStatusDlg::Field(int row) {
    if (!m_settings)
        return nullptr;
    switch (row) {
    case 0: return &m_settings->voice;
    case 1: return &m_settings->volume;
    case 2: return &m_settings->pitch;
    case 3: return &m_settings->rate;
    default: return nullptr;
    }
}

void CSpeechStatusDlg::SetSettings(TSpeechSettings* record) {
    m_settings = record;
    for (int i = 0; i < kRows; ++i)
        if (const int16_t* f = Field(i)) {
            m_bars[size_t(i)]->SetThumbPos(*f);
            // The number is read back from the bar, so it shows the position the bar took, not the
            // raw record value.
            m_values[size_t(i)]->SetText(std::to_string(m_bars[size_t(i)]->GetThumbPos()));
        }
}

void CSpeechStatusDlg::RowScrolled(int row) {
    if (row < 0 || row >= kRows)
        return;
    const int32_t pos = m_bars[size_t(row)]->GetThumbPos();
    if (int16_t* f = Field(row))
        *f = int16_t(pos);
    m_values[size_t(row)]->SetText(std::to_string(pos));
    m_changed = 1;
}

void CSpeechStatusDlg::ApplyChanges(CSpeechClient& client) {
    if (!m_changed || !m_settings)
        return;
    // Rate comes before pitch here, unlike in the rows. Both are int16_t, so a swap would still
    // compile.
    client.SetSpeechMode(m_settings->voice, m_settings->volume, m_settings->rate, m_settings->pitch);
    m_changed = 0;
}

// Execute and Activate both call this. The flag stays set after OnIdle stops the handler, so a
// later activation does not start it again.
bool CSpeechStatusDlg::Start() {
    if (m_idleInstalled)
        return true;
    m_idle.Start();
    m_idleInstalled = m_idle.IsActive() ? 1 : 0;
    return m_idleInstalled != 0;
}

int16_t CSpeechStatusDlg::Execute() {
    if (!Start()) {
        EndDialog(0);
        return 0;
    }
    return sv::ModalDialog::Execute();
}

void CSpeechStatusDlg::Activate() {
    if (!Start())
        EndDialog(0);
}

void CSpeechStatusDlg::OnIdle() {
    // Stopped before the work starts, because the work can let the message loop run and the
    // handler would be called again inside it.
    m_idle.Stop();
    if (m_ran)
        return;
    m_ran = true;
    // Closing the dialog while a text is spoken stops it as Cancel does.
    m_working = true;
    CSpeechClient::SetStopQuery([this] { return IsEnded(); });
    if (m_work)
        m_work(*this);
    CSpeechClient::SetStopQuery(nullptr);
    m_working = false;
    // A dialog closed during the work has already ended, and keeps the result it was closed with.
    if (!IsEnded())
        EndDialog(1);
}
