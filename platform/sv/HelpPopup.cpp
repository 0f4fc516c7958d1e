/*
 * Draws a hover text in a small frameless window. The constructor fixes text, font and size, so
 * ShowAt only has to place the window, and Paint draws text and border.
 */
#include "platform/sv/HelpPopup.h"

#include <algorithm>

#include "platform/sv/Application.h"
#include "platform/sv/QtBridge.h"

namespace sv {

HelpPopup::HelpPopup(Window* owner, const String& text) : Window(owner, 0) {
    auto* w = new Bridge<QWidget>(this, true, owner ? owner->Widget() : nullptr,
                                  Qt::ToolTip | Qt::FramelessWindowHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    AttachWidget(w, true);
    SetBackground(Color(255, 255, 100));
    SetFont(HelpFont());
    Window::SetText(text);
    const Size t = GetTextSize(text);
    // Paint starts the text at (2, 2), which leaves 4 of the 6 pixels on the right and at the
    // bottom.
    SetOutputSizePixel(Size{t.width + 6, t.height + 6});
}

Font HelpPopup::HelpFont() {
    Font f(String(), Size{0, 12});
    f.SetTransparent(true);
    return f;
}

void HelpPopup::ShowAt(Point screenPos) {
    const Size s = GetSizePixel();
    const Size screen = Application::GetScreenSize();
    if (screenPos.x + s.width > screen.width)
        screenPos.x = std::max(0, screen.width - 2 - s.width);
    SetPosPixel(screenPos);
    Show();
}

void HelpPopup::Paint(const Rectangle&) {
    DrawText(Point{2, 2}, GetText());
    // Without a fill, the border rectangle leaves the text already drawn visible.
    SetNoFill();
    SetLineColor(Color(kColBlack));
    DrawRect(Rectangle(Point{0, 0}, GetOutputSizePixel()));
}

} // namespace sv
