#pragma once
// The work window of a multiple-document program: a top-level window whose
// client area holds the document windows, with an optional menu bar.

#include <vector>

#include "platform/sv/Window.h"

class QMdiArea;

namespace sv {

class MenuBar;
class MdiChildWindow;

class MdiWorkWindow : public WorkWindow {
public:
    MdiWorkWindow();
    ~MdiWorkWindow() override;

    void SetMenuBar(MenuBar* bar);
    MenuBar* GetMenuBar() const { return m_menuBar; }
    // The document window that is active, if any.
    MdiChildWindow* GetActiveChild() const;
    std::vector<MdiChildWindow*> GetChildren() const;
    // The document windows as they lie on one another, the front one first.
    std::vector<MdiChildWindow*> GetChildrenFrontFirst() const;
    void Tile();
    void Cascade();
    // Lines the minimised document windows up along the bottom of the area,
    // left to right, a row higher each time a row is full.
    void ArrangeIcons();
    // The size of the area that holds the document windows.
    Size GetAreaSize() const;
    // The area's top edge inside the window (below the menu bar and
    // whatever the frame puts there).
    void SetAreaTop(int32_t top);
    // The height of the menu bar, 0 without one.
    int32_t GetMenuBarHeight() const;
    void Maximize();
    bool IsMaximized() const;
    bool IsMinimized() const;
    void Resize() override;

    QMdiArea* Area() const { return m_area; }
    // A document window that goes is no longer the active one.
    void ForgetChild(const MdiChildWindow* child);

private:
    // The area activated another document window (or none): the one before
    // is deactivated, the new one activated, as top-level windows are. It
    // runs from the event loop after the change.
    void OnChildActivated(MdiChildWindow* child);

    QMdiArea* m_area;
    MdiChildWindow* m_activeChild = nullptr;
    MenuBar* m_menuBar = nullptr;
    int32_t m_areaTop = -1;
};

// A document window inside the work window; it draws itself.
class MdiChildWindow : public Window {
public:
    explicit MdiChildWindow(MdiWorkWindow* frame);
    ~MdiChildWindow() override;
    void SetText(const String& text) override;
    void Show(bool show = true) override;
    bool IsVisible() const override;
    Point GetPosPixel() const override;
    void SetPosSizePixel(Point pos, Size size) override;
    void ToTop();
    // Hides the window (its owner deletes it).
    void Close();
    // The user asked the window to close: its title bar's close button, or
    // the close key and item of the frame Qt draws around it. Runs from the
    // event loop once the request has been handled, so that the window may
    // delete itself; the window stays open unless this closes it. The
    // default hides it, as Close does.
    virtual void CloseRequested();
    // Shown as an icon (its title bar alone) inside the work window.
    void Minimize();
    bool IsMinimized() const;
    // Filling the work window's area, in place of its own size.
    bool IsMaximized() const;
    // Back from an icon to its window.
    void Restore();

private:
    QWidget* m_frame; // the area's frame around the window
};

} // namespace sv
