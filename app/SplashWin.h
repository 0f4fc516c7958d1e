#pragma once
// The splash window: the start-up picture in a window of its size, centred
// on the screen and painted at once, shown while the program starts.

#include <cstdint>

#include "app/ResourceIds.h"
#include "platform/sv/Bitmap.h"
#include "platform/sv/Window.h"

class CSplashWin : public sv::WorkWindow {
public:
    // The window shows itself, centred; resourceId names its picture.
    explicit CSplashWin(sv::Window* parent = nullptr, uint16_t resourceId = bmp::kSplash);
    void Paint(const sv::Rectangle& rect) override;
    const sv::Bitmap& Picture() const { return m_bitmap; }

private:
    sv::Bitmap m_bitmap;
};
