/*
 * Three controls that paint themselves. A splitter drag runs from button down through moves to
 * button up, drawing only an inverted band on the parent; the bar itself stays put, and the
 * callback can read the final position and lay out the windows. The progress bar turns its
 * percentage into a pixel boundary, which both painting and invalidation use. The bitmap control
 * takes its picture and size from its resource once, at construction.
 */
#include "app/SmallControls.h"

#include <algorithm>
#include <cstdlib>

#include "platform/sv/Resource.h"

namespace {
// A face-coloured rectangle framed in black.
void DrawFace(sv::Window& w, const sv::Rectangle& r) {
    w.SetLineColor(sv::Color(sv::kColBlack));
    w.SetFillColor(sv::Color(sv::kColFace));
    w.DrawRect(r);
}
} // namespace

CSplitBar::CSplitBar(sv::Window* parent, uint16_t resourceId) : sv::Control(parent, resourceId), m_split(parent) {
    SetPointer(sv::Pointer(sv::kPointerVSplit));
    SetSizePixel(sv::Size{GetSizePixel().width, kHeight});
    m_position = GetPosPixel().y;
}

void CSplitBar::SetLimits(Notify notify, int32_t smallest, int32_t bottomSpace) {
    m_notify = std::move(notify);
    m_smallest = smallest;
    m_bottomSpace = bottomSpace;
}

// The smallest position is applied last and so wins in a low parent: with height 100, bottomSpace
// 60 and smallest 50, a y of 45 becomes 40, then 50.
int32_t CSplitBar::Clamp(int32_t y) const {
    const int32_t lowest = m_split ? m_split->GetOutputSizePixel().height - m_bottomSpace : y;
    return std::max(std::min(y, lowest), m_smallest);
}

// Inverting twice restores the pixels, so calls come in pairs with m_position unchanged between
// them.
void CSplitBar::InvertBand() {
    if (!m_split)
        return;
    m_split->Invert(sv::Rectangle(0, m_position - 1, m_split->GetOutputSizePixel().width - 1, m_position + 2));
}

void CSplitBar::Paint(const sv::Rectangle&) {
    const sv::Size s = GetOutputSizePixel();
    DrawFace(*this, sv::Rectangle(sv::Point{0, 0}, s));
    SetLineColor(sv::Color(sv::kColLight));
    DrawLine({1, 1}, {s.width - 2, 1});
    SetLineColor(sv::Color(sv::kColShadow));
    DrawLine({1, s.height - 2}, {s.width - 2, s.height - 2});
}

void CSplitBar::MouseButtonDown(const sv::MouseEvent& e) {
    if (!e.IsLeft())
        return;
    GrabFocus();
    CaptureMouse();
    m_dragging = true;
    // Mouse positions are relative to the bar; adding the bar's own position gives parent
    // coordinates.
    m_position = Clamp(GetPosPixel().y + e.GetPosPixel().y - 1);
    InvertBand();
}

void CSplitBar::MouseMove(const sv::MouseEvent& e) {
    if (!m_dragging)
        return;
    const int32_t p = Clamp(GetPosPixel().y + e.GetPosPixel().y - 1);
    if (p == m_position)
        return;
    // Erases the band at the old position, which must happen before m_position changes.
    InvertBand();
    m_position = p;
    InvertBand();
}

void CSplitBar::MouseButtonUp(const sv::MouseEvent&) {
    if (!m_dragging)
        return;
    // The band is gone and the drag is over before the callback runs, so it may move windows
    // freely.
    InvertBand();
    ReleaseMouse();
    m_dragging = false;
    if (m_notify)
        m_notify(this);
}

CProgressBar::CProgressBar(sv::Window* parent, uint16_t resourceId) : sv::Control(parent, resourceId) {
    SetSizePixel(sv::Size{GetSizePixel().width, kHeight});
}

void CProgressBar::SetPercent(int16_t p) {
    p = std::clamp<int16_t>(p, 0, 100);
    if (p == m_percent)
        return;
    const int16_t old = m_percent;
    // From 20, a request for 80 gives 25 and one for 10 gives 15; 0 is exempt, so a restart
    // empties the bar at once.
    if (m_stepLimit && p != 0)
        p = int16_t(old + std::clamp(p - old, -5, 5));
    m_percent = p;
    // Only the band between the old and the new boundary changes.
    const int32_t a = Boundary(std::min(old, p));
    const int32_t b = Boundary(std::max(old, p));
    // One extra column on each side covers the black divider: at width 200, going from 20 to 25
    // repaints columns 39 to 51.
    Invalidate(sv::Rectangle(a - 1, 0, b + 1, GetOutputSizePixel().height - 1));
}

void CProgressBar::Paint(const sv::Rectangle&) {
    const sv::Size s = GetOutputSizePixel();
    const sv::Rectangle r(sv::Point{0, 0}, s);
    DrawFace(*this, r);
    const int32_t x = Boundary(m_percent);
    // Done: raised (light above and left, shadow below and right); to do:
    // sunken (the other way round).
    if (x > 1) {
        SetLineColor(sv::Color(sv::kColLight));
        DrawLine({1, 1}, {x - 1, 1});
        DrawLine({1, 1}, {1, s.height - 2});
        SetLineColor(sv::Color(sv::kColShadow));
        DrawLine({1, s.height - 2}, {x - 1, s.height - 2});
    }
    if (x < s.width - 2) {
        SetLineColor(sv::Color(sv::kColShadow));
        DrawLine({x + 1, 1}, {s.width - 2, 1});
        SetLineColor(sv::Color(sv::kColLight));
        DrawLine({x + 1, s.height - 2}, {s.width - 2, s.height - 2});
        DrawLine({s.width - 2, 1}, {s.width - 2, s.height - 2});
    }
    // No divider at 0 or 100 percent, where it would fall on or beyond the frame.
    if (x > 0 && x < s.width - 1) {
        SetLineColor(sv::Color(sv::kColBlack));
        DrawLine({x, 1}, {x, s.height - 2});
    }
}

CBitmapControl::CBitmapControl(sv::Window* dialog, uint16_t resourceId) : sv::Control(dialog, resourceId) {
    // Text that does not start with a number reads as 0.
    if (const sv::ControlDef* def = dialog ? sv::FindControl(dialog->GetResourceId(), resourceId) : nullptr)
        m_bitmap = sv::Bitmap(uint16_t(std::strtoul(def->text.c_str(), nullptr, 10)));
    if (!m_bitmap.IsEmpty())
        SetOutputSizePixel(m_bitmap.GetSizePixel());
}

void CBitmapControl::Paint(const sv::Rectangle&) { DrawBitmap(sv::Point{0, 0}, m_bitmap); }
