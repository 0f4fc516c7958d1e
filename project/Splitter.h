#pragma once
// A horizontal bar between two panes that the user drags up or down. While
// it is dragged it stays within its limits; when it is dropped the end-of-drag
// link is called with the dropped y (in the parent's coordinates).

#include <cstdint>
#include <functional>

#include "platform/sv/Window.h"

class CSplitter : public sv::Control {
public:
    CSplitter(sv::Window* parent, uint16_t resourceId);
    // The lowest and highest y the splitter may be dropped at.
    void SetDragLimits(int32_t top, int32_t bottom);
    void SetEndDragLink(std::function<void(int32_t)> link) { m_endDrag = std::move(link); }
    int32_t ClampY(int32_t y) const;

    void Paint(const sv::Rectangle& rect) override;
    void MouseButtonDown(const sv::MouseEvent& event) override;
    void MouseMove(const sv::MouseEvent& event) override;
    void MouseButtonUp(const sv::MouseEvent& event) override;

private:
    int32_t m_top = 0;
    int32_t m_bottom = 0;
    int32_t m_grab = 0;
    bool m_dragging = false;
    std::function<void(int32_t)> m_endDrag;
};
