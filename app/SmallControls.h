#pragma once
// The program's own small controls: the splitter bar, the progress bar and
// the control that shows a bitmap.

#include <cstdint>
#include <functional>

#include "platform/sv/Window.h"

// A bar 6 pixels high that the user drags to split its parent window.
class CSplitBar : public sv::Control {
public:
    static constexpr int32_t kHeight = 6;
    using Notify = std::function<void(CSplitBar*)>;

    CSplitBar(sv::Window* parent, uint16_t resourceId);
    // The callback runs when a drag ends; the position stays at or above the
    // smallest one and leaves bottomSpace free at the bottom of the parent.
    void SetLimits(Notify notify, int32_t smallest, int32_t bottomSpace);
    int32_t GetSplitPosition() const { return m_position; }
    bool IsDragging() const { return m_dragging; }

    void Paint(const sv::Rectangle& rect) override;
    void MouseButtonDown(const sv::MouseEvent& event) override;
    void MouseMove(const sv::MouseEvent& event) override;
    void MouseButtonUp(const sv::MouseEvent& event) override;

private:
    int32_t Clamp(int32_t y) const;
    // The band across the split window that shows where the split will be.
    void InvertBand();

    sv::Window* m_split;
    int32_t m_smallest = 0;
    int32_t m_bottomSpace = 0;
    int32_t m_position = 0;
    bool m_dragging = false;
    Notify m_notify;
};

// A bar 12 pixels high showing a percentage; with the step limit on it moves
// at most 5 points towards the value asked for per call.
class CProgressBar : public sv::Control {
public:
    static constexpr int32_t kHeight = 12;

    CProgressBar(sv::Window* parent, uint16_t resourceId);
    void SetStepLimit(bool on) { m_stepLimit = on; }
    void SetPercent(int16_t percent);
    int16_t GetPercent() const { return m_percent; }
    void Paint(const sv::Rectangle& rect) override;

private:
    int32_t Boundary(int16_t value) const { return value * GetOutputSizePixel().width / 100; }

    int16_t m_percent = 0;
    bool m_stepLimit = true;
};

// Shows the bitmap that its resource text names (a bitmap resource number);
// its size is the bitmap's.
class CBitmapControl : public sv::Control {
public:
    CBitmapControl(sv::Window* dialog, uint16_t resourceId);
    void Paint(const sv::Rectangle& rect) override;

private:
    sv::Bitmap m_bitmap;
};
