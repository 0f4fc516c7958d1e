/*
 * Each timeout grabs the screen and either restarts the timer or ends the wait by calling the base
 * Timeout. The deadline runs from the first look, not from Start.
 */
#include "app/SettledTimer.h"

#include <cstdio>

bool SamePicture(const sv::Bitmap& a, const sv::Bitmap& b) {
    // Two empty pictures match; an empty one never matches a filled one.
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() && b.IsEmpty();
    const sv::Size size = a.GetSizePixel();
    const sv::Size other = b.GetSizePixel();
    if (size.width != other.width || size.height != other.height)
        return false;
    for (int32_t y = 0; y < size.height; ++y)
        for (int32_t x = 0; x < size.width; ++x)
            if (a.GetPixel({x, y}) != b.GetPixel({x, y}))
                return false;
    return true;
}

CSettledTimer::CSettledTimer() { SetTimeout(kPollMs); }

bool CSettledTimer::Settles(const sv::Bitmap& grab) {
    if (grab.IsEmpty())
        return true;
    const bool shows = grab.CountColors() > 1;
    // The first grab has nothing to match, so settling takes three equal grabs: the count goes 0,
    // 1, 2. A one-colour grab resets it.
    m_unchanged = shows && SamePicture(grab, m_last) ? m_unchanged + 1 : 0;
    m_last = grab;
    return m_unchanged >= 2;
}

void CSettledTimer::Timeout() {
    if (!m_looking) {
        m_looking = true;
        m_deadline = std::chrono::steady_clock::now() + kLimit;
    }
    const bool settled = Settles(sv::Application::GrabScreen());
    if (!settled && std::chrono::steady_clock::now() < m_deadline) {
        sv::Timer::Start();
        return;
    }
    if (!settled)
        std::fprintf(stderr, "the screen did not settle within %lld seconds\n",
                     static_cast<long long>(kLimit.count()));
    // The next start looks afresh.
    m_looking = false;
    // Cleared before the handler runs, so a handler that starts the timer again finds no old
    // count.
    m_last = sv::Bitmap();
    m_unchanged = 0;
    sv::Timer::Timeout();
}
