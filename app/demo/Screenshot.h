#pragma once
// What the demonstration programs check of their screenshots: enough
// colours (text, pictures, frames), some of the dialogs' grey and, where
// asked, some white.

#include <cstddef>
#include <cstdio>

#include "platform/sv/Bitmap.h"

inline bool ScreenshotLooksRight(const sv::Bitmap& shot, size_t minColours, bool needWhite) {
    const sv::Size s = shot.GetSizePixel();
    if (s.width < 100 || s.height < 100)
        return false;
    size_t grey = 0;
    size_t white = 0;
    size_t total = 0;
    for (int y = 0; y < s.height; y += 2)
        for (int x = 0; x < s.width; x += 2) {
            const uint32_t p = shot.GetPixel({x, y});
            grey += p == 0xC0C0C0;
            white += p == 0xFFFFFF;
            ++total;
        }
    const size_t colours = shot.CountColors();
    std::printf("screenshot %dx%d: %zu colours, %.1f%% dialog grey, %.1f%% white\n", s.width, s.height, colours,
                100.0 * double(grey) / double(total), 100.0 * double(white) / double(total));
    return colours >= minColours && grey * 20 > total && (!needWhite || white * 50 > total);
}
