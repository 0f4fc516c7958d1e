#pragma once

#include <string>
#include <unordered_map>
#include <vector>
// A window of the window layer as the renderers' output device.

#include "platform/sv/Window.h"
#include "project/panes/OutputDevice.h"

class CWindowDevice : public COutputDevice {
public:
    // Screens are taken at 96 pixels per inch.
    static constexpr int32_t kScreenPixelsPerInch = 96;

    explicit CWindowDevice(sv::Window& window) : m_window(window) {}

    void SetFont(const sv::Font& font) override;
    sv::FontMetric GetFontMetric() const override { return m_metric; }
    int32_t GetTextWidth(const sv::String& text) const override;
    void DrawText(sv::Point p, const sv::String& text) override;
    void FillRect(const sv::Rectangle& rect, const sv::Color& color) override;
    sv::Size GetOutputSizePixel() const override { return m_window.GetOutputSizePixel(); }
    sv::Size GetPixelsPerInch() const override { return {kScreenPixelsPerInch, kScreenPixelsPerInch}; }
    std::vector<std::string> GetFontNames() const override { return sv::GetFontNames(); }
    sv::FontCharSet CurrentCharSet() const override { return m_font.GetCharSet(); }
    std::function<std::string(const std::string&)> FontMatcher() const override {
        return [](const std::string& face) { return sv::MatchFontFamily(face); };
    }

private:
    // The widths measured in one font. Laying a pane out again measures the
    // same pieces of text again; shaping them each time cost more than the
    // rest of the layout.
    struct TWidthCache {
        sv::Font font;
        std::unordered_map<std::string, int32_t> widths;
    };
    // The fonts' caches, the one in use first.
    static constexpr size_t kCachedFonts = 8;
    static constexpr size_t kCachedWidths = 16384;

    sv::Window& m_window;
    sv::Font m_font;
    sv::FontMetric m_metric;
    bool m_hasFont = false;
    mutable std::vector<TWidthCache> m_caches;
};
