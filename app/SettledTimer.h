#pragma once
// A timer for the programs that take screenshots or look at the screen: it
// calls its handler once the screen shows something and has stopped
// changing, instead of after a fixed time that a loaded machine may not
// keep to. A screen that does not settle within the limit is said so on the
// error output, and the handler then runs all the same (the picture it takes
// shows what went wrong).

#include <chrono>
#include <cstdint>

#include "platform/sv/Application.h"
#include "platform/sv/Bitmap.h"

class CSettledTimer : public sv::Timer {
public:
    // How often the screen is looked at, and how long it may take to settle.
    static constexpr uint32_t kPollMs = 100;
    static constexpr std::chrono::seconds kLimit{60};

    // Start begins looking at the screen every kPollMs; the handler runs
    // once it has settled.
    CSettledTimer();
    void Timeout() override;

    // The decision, without a screen: a grab that shows something (more than
    // the empty screen's one colour) and equals the one before counts as
    // unchanged; two unchanged grabs in a row are a settled screen. A grab
    // that is empty (the platform cannot say) settles at once.
    [[nodiscard]] bool Settles(const sv::Bitmap& grab);

private:
    sv::Bitmap m_last;
    int m_unchanged = 0;
    // Set at the first look after a start.
    bool m_looking = false;
    std::chrono::steady_clock::time_point m_deadline;
};

// Same size and the same colour at every point.
[[nodiscard]] bool SamePicture(const sv::Bitmap& a, const sv::Bitmap& b);
