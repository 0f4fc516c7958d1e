/*
 * Takes the picture's size before the window is placed, because centring depends on it, and paints
 * without waiting for a message loop.
 */
#include "app/SplashWin.h"

#include "app/AppShell.h"

CSplashWin::CSplashWin(sv::Window* parent, uint16_t resourceId)
    : sv::WorkWindow(parent), m_bitmap(resourceId) {
    SetText("Loading...");
    if (!m_bitmap.IsEmpty())
        SetOutputSizePixel(m_bitmap.GetSizePixel());
    AppShell().PlaceWindow(this);
    Show();
    Invalidate();
    Update();
}

void CSplashWin::Paint(const sv::Rectangle&) { DrawBitmap(sv::Point{0, 0}, m_bitmap); }
