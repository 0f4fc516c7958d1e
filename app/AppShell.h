#pragma once
// What the dialogs and controls ask of the application object: the
// standard unit, the count of open modal dialogs, the application window and
// the centring of windows. The application object answers these once it
// exists; until a program installs it, a plain shell answers from the
// application font.

#include <cstdint>

#include "platform/sv/Window.h"

class CAppShell {
public:
    virtual ~CAppShell() = default;
    // The height that dialogs use for controls: the application font's line
    // height raised to the next multiple of 4.
    virtual uint16_t GetStdUnit() const;
    virtual void IncDialogCount() { ++m_dialogCount; }
    virtual void DecDialogCount() {
        if (m_dialogCount > 0)
            --m_dialogCount;
    }
    uint16_t GetDialogCount() const { return m_dialogCount; }
    // Centres the window on the screen; a negative coordinate becomes 0.
    virtual void PlaceWindow(sv::Window* window) const;

private:
    uint16_t m_dialogCount = 0;
};

// The shell in use: the installed one, or the plain one.
CAppShell& AppShell();
// Installs the application's shell (null goes back to the plain one).
void SetAppShell(CAppShell* shell);

// The name in the title of the program's windows and message boxes.
inline constexpr const char* kAppTitle = "Quorvanta Zentrivox Pro";
