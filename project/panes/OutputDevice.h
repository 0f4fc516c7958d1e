#pragma once
// What the document layout and the renderers need of an output device: a
// window, a printer page or, in the tests, a fake with fixed metrics.
// Coordinates are device pixels; text is drawn at its baseline.

#include <functional>
#include <string>
#include <vector>

#include "platform/sv/Color.h"
#include "platform/sv/Font.h"
#include "platform/sv/Types.h"

class COutputDevice {
public:
    virtual ~COutputDevice() = default;

    // Selects the font that the operations below measure and draw with.
    virtual void SetFont(const sv::Font& font) = 0;
    virtual sv::FontMetric GetFontMetric() const = 0;
    virtual int32_t GetTextWidth(const sv::String& text) const = 0;
    // Draws the text with its baseline at p.y, in the font's colours.
    virtual void DrawText(sv::Point p, const sv::String& text) = 0;
    virtual void FillRect(const sv::Rectangle& rect, const sv::Color& color) = 0;
    virtual sv::Size GetOutputSizePixel() const = 0;
    // The pixel size of one inch along each axis.
    virtual sv::Size GetPixelsPerInch() const = 0;
    // The font faces the device offers, in its order.
    virtual std::vector<std::string> GetFontNames() const = 0;
    // The face the device draws for a face it lacks (see
    // CDocScale::FontMatcher); none by default.
    virtual std::function<std::string(const std::string&)> FontMatcher() const { return {}; }
    // The character set of the font selected last.
    virtual sv::FontCharSet CurrentCharSet() const = 0;
    // A printer paints no background and prints black on white.
    virtual bool IsPrinter() const { return false; }
};
