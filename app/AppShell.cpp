/*
 * Answers the dialogs' questions about control height and window position through the installed
 * shell, or through a plain one built on first use.
 */
#include "app/AppShell.h"

#include <algorithm>

#include "platform/sv/Application.h"

namespace {
CAppShell*& Installed() {
    static CAppShell* shell = nullptr;
    return shell;
}
} // namespace

uint16_t CAppShell::GetStdUnit() const {
    // Adding 3 and clearing the two lowest bits rounds up: 13 becomes 16, and 16 stays 16.
    const int32_t h = sv::GetFontMetric(sv::GetAppFont()).LineHeight();
    return uint16_t((h + 3) & ~3);
}

void CAppShell::PlaceWindow(sv::Window* window) const {
    if (!window)
        return;
    const sv::Size screen = sv::Application::GetScreenSize();
    const sv::Size s = window->GetSizePixel();
    window->SetPosPixel(sv::Point{std::max(0, (screen.width - s.width) / 2), std::max(0, (screen.height - s.height) / 2)});
}

CAppShell& AppShell() {
    static CAppShell plain;
    return Installed() ? *Installed() : plain;
}

void SetAppShell(CAppShell* shell) { Installed() = shell; }
