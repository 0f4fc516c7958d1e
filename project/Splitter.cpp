/*
 * Lets the user drag a bar and reports where it was dropped. A left press records the grab point
 * and captures the mouse, movement changes nothing, and the release computes the limited y and
 * passes it to the link; the bar does not move itself.
 */
#include "project/Splitter.h"

#include <algorithm>

CSplitter::CSplitter(sv::Window* parent, uint16_t resourceId) : sv::Control(parent, resourceId) {
    SetPointer(sv::Pointer(sv::kPointerVSplit));
    SetBackground(sv::Color(sv::kColDialog));
}

void CSplitter::SetDragLimits(int32_t top, int32_t bottom) {
    m_top = top;
    // std::clamp needs a lower bound no greater than the upper, so reversed limits collapse to
    // top.
    m_bottom = std::max(top, bottom);
}

int32_t CSplitter::ClampY(int32_t y) const { return std::clamp(y, m_top, m_bottom); }

void CSplitter::Paint(const sv::Rectangle&) {
    const sv::Size s = GetOutputSizePixel();
    SetLineColor(sv::Color(sv::kColGray));
    DrawLine({0, s.height - 1}, {s.width - 1, s.height - 1});
    SetLineColor(sv::Color(sv::kColWhite));
    DrawLine({0, 0}, {s.width - 1, 0});
}

void CSplitter::MouseButtonDown(const sv::MouseEvent& event) {
    if (!event.IsLeft())
        return;
    m_dragging = true;
    m_grab = event.GetPosPixel().y;
    CaptureMouse();
}

void CSplitter::MouseMove(const sv::MouseEvent&) {}

void CSplitter::MouseButtonUp(const sv::MouseEvent& event) {
    if (!m_dragging)
        return;
    m_dragging = false;
    ReleaseMouse();
    // A bar at y 200 grabbed at 3 and released at 53 gives 250, before the limits apply.
    const int32_t y = ClampY(GetPosPixel().y + event.GetPosPixel().y - m_grab);
    if (m_endDrag)
        m_endDrag(y);
}
