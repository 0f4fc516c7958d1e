#pragma once
// The small pop-up that shows a control's hover help: a borderless window in
// pale yellow that never takes the focus or mouse input.

#include "platform/sv/Window.h"

namespace sv {

class HelpPopup : public Window {
public:
    // The height by which the pop-up stands below the pointer.
    static constexpr int32_t kPointerHeight = 20;

    HelpPopup(Window* owner, const String& text);
    // Shows the pop-up with its top left at a screen point, sized to the
    // text plus 6 pixels each way and moved left to end 2 pixels before the
    // right edge of the screen when it would pass it.
    void ShowAt(Point screenPos);
    void Paint(const Rectangle& rect) override;
    // The font the help is drawn in.
    static Font HelpFont();
};

} // namespace sv
