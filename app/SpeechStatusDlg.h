#pragma once
// The Speech Status dialog: shows the voice, volume, pitch and rate being
// spoken with, lets the user change them (from the next sentence on) and
// stop. It runs the caller's work (the Say command) once from an idle
// handler and ends when the work returns.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/SpeechClient.h"
#include "app/UiSettings.h"
#include "platform/sv/Application.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Dialog.h"

class CSpeechStatusDlg : public sv::ModalDialog {
public:
    // Rows: voice, volume, pitch, rate.
    static constexpr int kRows = 4;
    using Work = std::function<void(CSpeechStatusDlg& dialog)>;

    CSpeechStatusDlg(sv::Window* parent, uint16_t resourceId, Work work);
    ~CSpeechStatusDlg() override;

    // Installs the idle handler and runs the dialog: 1 when the work ran,
    // 0 when the idle handler could not be installed.
    int16_t Execute() override;
    void Activate() override;

    // Shows the record's values; the scroll bars change it from now on.
    void SetSettings(TSpeechSettings* record);
    // Hands changed values to the client (they apply from its next text).
    void ApplyChanges(CSpeechClient& client);
    bool IsChanged() const { return m_changed != 0; }

    // A scroll bar moved: its value goes into the record.
    void RowScrolled(int row);
    sv::ScrollBar& Bar(int row) { return *m_bars[size_t(row)]; }
    sv::FixedText& ValueText(int row) { return *m_values[size_t(row)]; }
    sv::PushButton& CancelButton() { return m_cancel; }
    sv::Idle& GetIdle() { return m_idle; }

private:
    [[nodiscard]] bool Start();
    void OnIdle();
    int16_t* Field(int row);

    sv::PushButton m_cancel;
    std::array<std::unique_ptr<sv::FixedText>, kRows> m_labels;
    std::array<std::unique_ptr<sv::ScrollBar>, kRows> m_bars;
    std::array<std::unique_ptr<sv::FixedText>, kRows> m_values;
    Work m_work;
    TSpeechSettings* m_settings = nullptr;
    uint8_t m_changed = 0;
    uint8_t m_idleInstalled = 0;
    bool m_ran = false;
    bool m_working = false;
    sv::Idle m_idle;
};
