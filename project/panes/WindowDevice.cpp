/*
 * Measures and draws text in a window with the font set last, and keeps the widths measured in
 * recent fonts. SetFont brings that font's cache to the front of m_caches; GetTextWidth reads and
 * fills only the front one, so the order of the vector decides which font a width belongs to.
 */
#include "project/panes/WindowDevice.h"

#include <algorithm>

void CWindowDevice::SetFont(const sv::Font& font) {
    // Before the first call m_font is only a default value, so m_hasFont makes that call go
    // through even when the fonts compare equal.
    if (m_hasFont && font == m_font)
        return;
    m_font = font;
    m_hasFont = true;
    m_metric = sv::GetFontMetric(font);
    m_window.SetFont(font);
    auto cached = std::find_if(m_caches.begin(), m_caches.end(), [&](const TWidthCache& c) { return c.font == font; });
    if (cached == m_caches.end()) {
        // The last cache is the one unused longest; a ninth font replaces it.
        if (m_caches.size() == kCachedFonts)
            m_caches.pop_back();
        cached = m_caches.insert(m_caches.begin(), TWidthCache{font, {}});
    } else {
        // Moves the found cache alone: A B C with C found becomes C A B.
        std::rotate(m_caches.begin(), cached, cached + 1);
    }
}

int32_t CWindowDevice::GetTextWidth(const sv::String& text) const {
    if (text.empty())
        return 0;
    if (m_caches.empty())
        return sv::GetTextSize(m_font, text).width;
    std::unordered_map<std::string, int32_t>& widths = m_caches.front().widths;
    if (const auto found = widths.find(text); found != widths.end())
        return found->second;
    if (widths.size() >= kCachedWidths)
        widths.clear();
    const int32_t width = sv::GetTextSize(m_font, text).width;
    widths.emplace(text, width);
    return width;
}

void CWindowDevice::DrawText(sv::Point p, const sv::String& text) { m_window.DrawText(p, text); }

void CWindowDevice::FillRect(const sv::Rectangle& rect, const sv::Color& color) {
    if (rect.IsEmpty())
        return;
    m_window.SetNoLine();
    m_window.SetFillColor(color);
    m_window.DrawRect(rect);
}
