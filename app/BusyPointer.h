#pragma once
// The animated busy pointer, and the progress callback that keeps the user
// interface alive while the engine works.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/sv/Application.h"
#include "platform/sv/Window.h"

class CBusyPointer {
public:
    static constexpr int kMaxPointers = 10;
    static constexpr uint32_t kTickMs = 200;

    CBusyPointer(sv::Window* window, bool capture);
    ~CBusyPointer();
    CBusyPointer(const CBusyPointer&) = delete;
    CBusyPointer& operator=(const CBusyPointer&) = delete;

    // Ignored beyond ten pointers.
    void AddPointer(uint16_t resourceId);
    void Start();
    void Stop();
    int PointerCount() const { return m_count; }
    int NextIndex() const { return m_next; }
    sv::Timer& GetTimer() { return m_timer; }

private:
    void ShowNext();

    sv::Window* m_window;
    bool m_capture;
    bool m_captured = false;
    bool m_running = false;
    std::array<sv::Pointer, kMaxPointers> m_pointers{};
    int m_count = 0;
    int m_next = 0;
    sv::Pointer m_saved;
    sv::Timer m_timer;
};

// The globe: the pointer resources World1 to World8.
std::unique_ptr<CBusyPointer> CreateGlobePointer(sv::Window* window, bool capture);

// Handed to the engine as its progress callback during long runs: lets the
// message loop handle pending events (so that Pause and Stop can be pressed)
// and answers 1 to go on.
int BusyProgressCallback();
