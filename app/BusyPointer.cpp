/*
 * Animates a window's mouse pointer with a timer whose handler shows the next picture and starts
 * the timer again. Start saves the window's own pointer and captures the mouse if asked to; Stop,
 * which the destructor also calls, undoes both, so the window must outlive the object.
 */
#include "app/BusyPointer.h"

#include "app/ResourceIds.h"
#include "core/SoftCheck.h"

CBusyPointer::CBusyPointer(sv::Window* window, bool capture) : m_window(window), m_capture(capture) {
    m_timer.SetTimeout(kTickMs);
    m_timer.SetTimeoutHdl([this] {
        ShowNext();
        m_timer.Start();
    });
}

CBusyPointer::~CBusyPointer() { Stop(); }

void CBusyPointer::AddPointer(uint16_t resourceId) {
    if (m_count < kMaxPointers)
        m_pointers[size_t(m_count++)] = sv::Pointer(resourceId);
}

void CBusyPointer::ShowNext() {
    if (m_count == 0 || !m_window)
        return;
    // The next one wraps round the pointers added, which only grow.
    if (!QZ_CHECK(m_next >= 0 && m_next < m_count))
        return;
    m_window->SetPointer(m_pointers[size_t(m_next)]);
    m_next = (m_next + 1) % m_count;
}

void CBusyPointer::Start() {
    if (!m_window)
        return;
    if (m_capture && !m_captured) {
        m_window->CaptureMouse();
        m_captured = true;
    }
    // A second Start while running must not save again, or a busy picture would later be restored
    // as the window's own pointer.
    if (!m_running)
        m_saved = m_window->GetPointer();
    m_running = true;
    m_timer.Start();
    ShowNext();
}

void CBusyPointer::Stop() {
    if (m_captured) {
        m_window->ReleaseMouse();
        m_captured = false;
    }
    m_timer.Stop();
    if (m_running && m_window)
        m_window->SetPointer(m_saved);
    m_running = false;
    m_next = 0;
}

std::unique_ptr<CBusyPointer> CreateGlobePointer(sv::Window* window, bool capture) {
    auto busy = std::make_unique<CBusyPointer>(window, capture);
    // This relies on the eight resource ids being consecutive.
    for (uint16_t id = ptr::kWorld1; id <= ptr::kWorld8; ++id)
        busy->AddPointer(id);
    return busy;
}

int BusyProgressCallback() {
    sv::Application::Reschedule();
    return 1;
}
