#pragma once
// Windows: the base of every dialog, control and drawing surface of the
// window layer. A window owns its Qt widget; its event operations are
// virtual so that the program's classes replace them.
//
// Windows that draw themselves (dialogs, work windows and the program's own
// controls) draw into a retained image: drawing may happen at any time, and
// the image is shown when Qt asks for a paint. Paint is called for the parts
// that were invalidated, after they were cleared to the background colour.
// Windows made without a widget (the headless constructor) keep their
// geometry and texts themselves; the layout tests use them as stand-ins.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/sv/Bitmap.h"
#include "platform/sv/Color.h"
#include "platform/sv/Font.h"
#include "platform/sv/Types.h"

class QWidget;
class QImage;

namespace sv {

class Window;
using Handler = std::function<void(Window*)>;

enum class RasterOp { kOverPaint, kInvert };

class Window {
public:
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Window* GetParent() const { return m_parent; }
    // The resource number the window was made from, 0 for none.
    uint16_t GetResourceId() const { return m_resourceId; }

    // Position relative to the parent's output area, and outer size.
    virtual Point GetPosPixel() const;
    virtual Size GetSizePixel() const;
    virtual void SetPosSizePixel(Point pos, Size size);
    void SetPosPixel(Point pos) { SetPosSizePixel(pos, GetSizePixel()); }
    void SetSizePixel(Size size) { SetPosSizePixel(GetPosPixel(), size); }
    // The drawing area; the same as the size for everything but top-level windows.
    virtual Size GetOutputSizePixel() const;
    virtual void SetOutputSizePixel(Size size);
    Point OutputToScreenPixel(Point p) const;
    Point ScreenToOutputPixel(Point p) const;

    virtual void Show(bool show = true);
    void Hide() { Show(false); }
    virtual bool IsVisible() const;
    virtual void Enable(bool enable = true);
    void Disable() { Enable(false); }
    virtual bool IsEnabled() const;

    virtual void SetText(const String& text);
    virtual String GetText() const;
    // The size of a text in the window's font.
    virtual Size GetTextSize(const String& text) const;
    virtual void SetFont(const Font& font);
    virtual Font GetFont() const;

    virtual void GrabFocus();
    virtual bool HasFocus() const;
    // Raises the window's top-level window and gives it the keyboard, as a
    // window the user asked for is given it.
    void BringToFront();
    // The window of the process that has the keyboard focus, if it is one of ours.
    static Window* GetFocusWindow();

    void SetPointer(const Pointer& pointer);
    const Pointer& GetPointer() const { return m_pointer; }
    void CaptureMouse();
    void ReleaseMouse();
    bool IsMouseCaptured() const;
    // The pointer position in the output area (where the last mouse event was
    // when there is no screen).
    Point GetPointerPosPixel() const;

    void Invalidate();
    void Invalidate(const Rectangle& rect);
    // Paints what is invalid now.
    void Update();
    // While held, a paint leaves the retained image as it was last drawn
    // (the screen keeps showing it) and what became invalid meanwhile waits
    // for the release: a window whose contents are being changed in many
    // steps shows the last state it drew instead of blanks.
    void HoldPaint(bool on);
    bool IsPaintHeld() const { return m_paintHeld; }

    // Event operations.
    virtual void Paint(const Rectangle& rect);
    virtual void Resize();
    virtual void MouseButtonDown(const MouseEvent& event);
    virtual void MouseButtonUp(const MouseEvent& event);
    virtual void MouseMove(const MouseEvent& event);
    // The base version hands the key to the standard handling of the widget
    // (typing into an edit, a button's Space); an override that does not call
    // it swallows the key.
    virtual void KeyInput(const KeyEvent& event);
    virtual void GetFocus();
    virtual void LoseFocus();
    // The top-level window became the active one, or stopped being it.
    virtual void Activate();
    virtual void Deactivate();

    // Help. A window's help id is the help context of its page, kNoHelpId
    // when it has none of its own. F1 (and a help button without a click
    // handler) asks the window that has the focus for help: the base
    // operation shows the page of the window's help id through the
    // application's help handler, or asks the parent when there is none;
    // a window without a parent hands kNoHelpId to the handler.
    static constexpr int32_t kNoHelpId = 0;
    void SetHelpId(int32_t id) { m_helpId = id; }
    int32_t GetHelpId() const { return m_helpId; }
    virtual void RequestHelp();

    // Drawing, into the retained image. Coordinates are shifted by the map
    // origin: a document point p is drawn at p + origin.
    void SetLineColor(const Color& c);
    void SetNoLine() { m_noLine = true; }
    void SetLineWidth(int32_t w) { m_lineWidth = w; }
    void SetFillColor(const Color& c);
    void SetNoFill() { m_noFill = true; }
    void SetRasterOp(RasterOp op) { m_rasterOp = op; }
    void SetMapOrigin(Point origin) { m_mapOrigin = origin; }
    Point GetMapOrigin() const { return m_mapOrigin; }
    void SetBackground(const Color& c) { m_background = c; }
    const Color& GetBackground() const { return m_background; }

    void DrawLine(Point a, Point b);
    void DrawRect(const Rectangle& r);
    void DrawPolyLine(const std::vector<Point>& points);
    // Draws with the current font, colour and alignment; answers the size.
    Size DrawText(Point p, const String& text);
    void DrawBitmap(Point p, const Bitmap& bitmap);
    // Inverts the colours inside the rectangle (drawing it again restores them).
    void Invert(const Rectangle& r);
    // The selection look; it inverts too, so a second call removes it.
    void Highlight(const Rectangle& r) { Invert(r); }
    // Moves the image contents by (dx, dy) inside the rectangle (the whole
    // output when empty) and invalidates what was uncovered.
    void Scroll(int32_t dx, int32_t dy, const Rectangle& area = Rectangle());
    // The colour at an output pixel of the retained image (0xRRGGBB).
    uint32_t GetPixel(Point p) const;
    // A copy of the retained image, painted up to date.
    Bitmap Snapshot();

    // Queued handlers (user events) run from the message loop.
    void PostUserEvent(std::function<void()> fn);

    // For the window layer itself.
    QWidget* Widget() const { return m_widget; }
    // Called by the widget bridge.
    void DispatchPaint();
    bool DispatchKey(const KeyEvent& event);
    void DispatchResize();
    void NoteMouse(Point p) { m_lastMouse = p; }
    // Delivers a mouse event as the screen would (used by tests and by
    // windows that forward events): notes the position and calls the operation.
    enum class MouseKind { kDown, kUp, kMove };
    void InjectMouse(MouseKind kind, const MouseEvent& event);
    // Delivers a key; answers whether the window handed it to the standard handling.
    bool InjectKey(const KeyEvent& event) { return DispatchKey(event); }
    QImage* Image();

protected:
    // A window without a widget.
    explicit Window(Window* parent = nullptr, uint16_t resourceId = 0);
    // Takes ownership of the widget (made by the derived class with the
    // parent's widget as its Qt parent).
    void AttachWidget(QWidget* widget, bool ownDrawn);
    bool IsOwnDrawn() const { return m_ownDrawn; }

private:
    void PrepareImage();
    void MarkDirty(const Rectangle& r);

    Window* m_parent = nullptr;
    uint16_t m_resourceId = 0;
    int32_t m_helpId = kNoHelpId;
    QWidget* m_widget = nullptr;
    bool m_ownDrawn = false;

    // Headless state.
    Point m_pos;
    Size m_size;
    bool m_visible = false;
    bool m_enabled = true;
    String m_text;
    std::unique_ptr<Font> m_font;

    Pointer m_pointer;
    bool m_captured = false;
    Point m_lastMouse;
    bool m_passKey = false;

    std::unique_ptr<QImage> m_image;
    std::vector<Rectangle> m_dirty;
    bool m_inPaint = false;
    bool m_paintHeld = false;
    Color m_lineColor = Color(kColBlack);
    Color m_fillColor = Color(kColWhite);
    Color m_background = Color(kColDialog);
    bool m_noLine = false;
    bool m_noFill = false;
    int32_t m_lineWidth = 1;
    RasterOp m_rasterOp = RasterOp::kOverPaint;
    Point m_mapOrigin;
};

// A window that draws itself: the base of the program's own controls.
class Control : public Window {
public:
    Control(Window* parent, uint16_t resourceId);
    // A stand-in without a widget.
    Control() = default;
};

// A top-level window with a title (the demonstration and the stand-in
// application window; the main frame builds on it later).
class WorkWindow : public Window {
public:
    explicit WorkWindow(Window* parent = nullptr);
    // The window is asked to close: its title bar's close button, the
    // window manager's close key (Alt+F4), a close of its widget. True lets
    // it close; false keeps it open. The close of every window as the
    // application ends (Application::Quit) does not ask. The default lets
    // it close.
    virtual bool QueryClose() { return true; }
};

} // namespace sv
