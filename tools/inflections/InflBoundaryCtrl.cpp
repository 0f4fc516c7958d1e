/*
 * Draws a word and keeps a boundary between two of its characters, with one side inverted. SetText
 * measures the x of each boundary into m_offsets, which painting and hit testing then share. A
 * press captures the mouse and moves the boundary; later moves and the release follow the pointer
 * and call the change link. SetPosition itself never calls it, so whoever moves the boundary by
 * code has to update what depends on it.
 */
#include "tools/inflections/InflBoundaryCtrl.h"

#include "app/Messages.h"

#include <algorithm>

CInflBoundaryCtrl::CInflBoundaryCtrl(sv::Window* parent, uint16_t resourceId) : sv::Control(parent, resourceId) {
    SetBackground(sv::Color(sv::kColWhite));
}

void CInflBoundaryCtrl::SetText(const CStringDyn& text, int32_t count, bool markLeft) {
    m_text = text;
    m_markLeft = markLeft;
    const int32_t length = text.Length();
    // With the right side marked, 2 characters of a 7-character text put the boundary at 5.
    m_position = std::clamp(markLeft ? count : length - count, 0, length);
    m_offsets.assign(size_t(length) + 1, 0);
    // Whole prefixes are measured rather than single characters, so the offsets match the text
    // drawn in one piece.
    for (int32_t i = 1; i <= length; ++i)
        m_offsets[size_t(i)] =
            GetTextSize(StrDynToString(CStringDyn::FromBytes(text.c_str(), size_t(i)))).width;
    const int32_t height = GetTextSize(sv::String("Xg")).height;
    m_unit = std::max(1, height / 4);
    SetSizePixel({GetSizePixel().width, 6 * m_unit});
    Invalidate();
}

int32_t CInflBoundaryCtrl::OffsetAt(int32_t i) const {
    return m_offsets[size_t(std::clamp<int32_t>(i, 0, int32_t(m_offsets.size()) - 1))];
}

void CInflBoundaryCtrl::SetPosition(int32_t position) {
    position = std::clamp<int32_t>(position, 0, m_text.Length());
    if (position == m_position)
        return;
    m_position = position;
    Invalidate();
}

int32_t CInflBoundaryCtrl::PositionAt(int32_t x) const {
    // The text is drawn m_unit in from the left edge.
    const int32_t c = x - m_unit;
    const int32_t length = int32_t(m_offsets.size()) - 1;
    if (c < m_offsets[0])
        return 0;
    if (c > m_offsets[size_t(length)])
        return length;
    for (int32_t i = 0; i < length; ++i) {
        // Between offsets 10 and 20 a c of 15 still gives i, while 16 gives i + 1.
        const int32_t a = m_offsets[size_t(i)], b = m_offsets[size_t(i + 1)];
        if (a <= c && c < b)
            return (a + b) / 2 < c ? i + 1 : i;
    }
    return length;
}

void CInflBoundaryCtrl::Paint(const sv::Rectangle&) {
    const sv::Size size = GetOutputSizePixel();
    SetFillColor(sv::Color(sv::kColWhite));
    SetLineColor(sv::Color(sv::kColGray));
    DrawRect(sv::Rectangle(sv::Point{0, 0}, size));
    DrawText(sv::Point{m_unit, m_unit}, StrDynToString(m_text));
    const int32_t from = m_markLeft ? m_unit + m_offsets[0] + 1 : m_unit + OffsetAt(m_position);
    const int32_t to = m_markLeft ? m_unit + OffsetAt(m_position) : m_unit + OffsetAt(m_text.Length()) - 1;
    if (to > from)
        Invert(sv::Rectangle(sv::Point{from, m_unit}, sv::Size{to - from, 4 * m_unit}));
}

void CInflBoundaryCtrl::MouseButtonDown(const sv::MouseEvent& event) {
    GrabFocus();
    if (!event.IsLeft())
        return;
    // Keeps moves and the release coming when the pointer leaves the control during the drag.
    CaptureMouse();
    m_dragging = true;
    SetPosition(PositionAt(event.GetPosPixel().x));
}

void CInflBoundaryCtrl::MouseMove(const sv::MouseEvent& event) {
    if (!m_dragging)
        return;
    SetPosition(PositionAt(event.GetPosPixel().x));
    if (m_changeLink)
        m_changeLink();
}

void CInflBoundaryCtrl::MouseButtonUp(const sv::MouseEvent& event) {
    if (!m_dragging)
        return;
    SetPosition(PositionAt(event.GetPosPixel().x));
    ReleaseMouse();
    m_dragging = false;
    if (m_changeLink)
        m_changeLink();
}
