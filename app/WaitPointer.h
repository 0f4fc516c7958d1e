#pragma once
// The wait pointer on a window for the life of the object: a long step shows
// it, and the window's own pointer comes back however the step ends.

#include "platform/sv/Window.h"

class CWaitPointer {
public:
    explicit CWaitPointer(sv::Window* window) : m_window(window), m_saved(window->GetPointer()) {
        m_window->SetPointer(sv::kPointerWait);
    }
    ~CWaitPointer() { m_window->SetPointer(m_saved); }
    CWaitPointer(const CWaitPointer&) = delete;
    CWaitPointer& operator=(const CWaitPointer&) = delete;

private:
    sv::Window* m_window;
    sv::Pointer m_saved;
};
