#include "project/panes/WindowDevice.h"

void CWindowDevice::SetFont(const sv::Font& font) {
    if (m_hasFont && font == m_font)
        return;
    m_font = font;
    m_hasFont = true;
    m_metric = sv::GetFontMetric(font);
    m_window.SetFont(font);
}

int32_t CWindowDevice::GetTextWidth(const sv::String& text) const {
    return text.empty() ? 0 : sv::GetTextSize(m_font, text).width;
}

void CWindowDevice::DrawText(sv::Point p, const sv::String& text) { m_window.DrawText(p, text); }

void CWindowDevice::FillRect(const sv::Rectangle& rect, const sv::Color& color) {
    if (rect.IsEmpty())
        return;
    m_window.SetNoLine();
    m_window.SetFillColor(color);
    m_window.DrawRect(rect);
}
