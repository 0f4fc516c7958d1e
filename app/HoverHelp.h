#pragma once
// Controls with hover help: bitmap push buttons (and the latching and Help
// variants), a list box and the accent combo box. When the pointer rests on
// such a control for 500 ms a pop-up shows the control's help text. At most
// one pop-up exists in the process.

#include <cstdint>

#include "core/Str16.h"
#include "core/StringDyn.h"
#include "platform/sv/Application.h"
#include "platform/sv/Bitmap.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Resource.h"

// Destroys the pop-up and stops the hover that is in progress.
void HideButtonHelp();
// Whether the pop-up is showing, and its text (tests and the frame).
bool IsButtonHelpShown();
sv::String ShownButtonHelp();

// The hover state of one control.
class CHoverHelp {
public:
    static constexpr uint32_t kDelayMs = 500;

    explicit CHoverHelp(sv::Window* control);
    ~CHoverHelp();
    void SetText(const sv::String& text) { m_text = text; }
    const sv::String& Text() const { return m_text; }
    void SetAllowed(bool on) { m_allowed = on; }
    bool IsAllowed() const { return m_allowed; }
    // A pointer move over (or, while hovering, outside) the control.
    void OnMove(const sv::MouseEvent& event);
    // A press, a paint or a click ends the hover.
    void Stop();
    bool IsHovering() const { return m_hovering; }
    sv::Timer& GetTimer() { return m_timer; }

private:
    void OnTimer();
    bool Inside(sv::Point p) const;

    sv::Window* m_control;
    sv::String m_text;
    bool m_allowed = true;
    bool m_hovering = false;
    int m_moves = 0;
    sv::Timer m_timer;
};

class CBitmapButton : public sv::PushButton {
public:
    enum : uint8_t { kStateUp = 1, kStateDisabled = 3, kStateLatched = 4 };

    CBitmapButton(sv::Window* parent, uint16_t resourceId, uint16_t upId, uint16_t pressedId, uint16_t disabledId);

    void Enable(bool enable = true) override;
    uint8_t GetState() const { return m_state; }
    bool IsPressed() const { return m_pressed; }
    // The bitmap shown now.
    const sv::Bitmap& ShownBitmap() const;
    CHoverHelp& Hover() { return m_hover; }
    // Hover is allowed only while the main frame is active.
    void SetHoverAllowed(bool on) { m_hover.SetAllowed(on); }

    void SetText(const sv::String& text) override;
    void Paint(const sv::Rectangle& rect) override;
    void MouseButtonDown(const sv::MouseEvent& event) override;
    void MouseMove(const sv::MouseEvent& event) override;
    void MouseButtonUp(const sv::MouseEvent& event) override;
    void KeyInput(const sv::KeyEvent& event) override;
    void Click() override;

protected:
    // The release inside the button; the latching button toggles first.
    virtual void ReleasedInside();
    // Whether the button keeps the mouse after a click, for its hover help.
    virtual bool KeepsMouseAfterClick() const { return true; }
    void Show(const sv::Bitmap* b);
    // The bitmap of the button at rest.
    virtual const sv::Bitmap* RestingBitmap() const { return &m_up; }

    sv::Bitmap m_up;
    sv::Bitmap m_pressedBitmap;
    sv::Bitmap m_disabled;
    uint8_t m_state = kStateUp;

private:
    bool m_pressed = false;
    const sv::Bitmap* m_shown = nullptr;
    CHoverHelp m_hover;
};

class CLatchBitmapButton : public CBitmapButton {
public:
    CLatchBitmapButton(sv::Window* parent, uint16_t resourceId, uint16_t upId, uint16_t pressedId,
                       uint16_t disabledId, uint16_t latchedId);
    bool IsLatched() const { return m_state == kStateLatched; }
    void DrawLatched();

protected:
    void ReleasedInside() override;
    const sv::Bitmap* RestingBitmap() const override { return IsLatched() ? &m_latched : &m_up; }

private:
    sv::Bitmap m_latched;
};

// The tool bar's Help button: it lets the mouse go after a click.
class CHelpBitmapButton : public CBitmapButton {
public:
    using CBitmapButton::CBitmapButton;

protected:
    bool KeepsMouseAfterClick() const override { return false; }
};

// A list control with hover help: the text of a string resource shows
// when the mouse rests on it.
template <class TList>
class CHoverList : public TList {
public:
    CHoverList(sv::Window* parent, uint16_t resourceId, uint16_t hoverTextId)
        : TList(parent, resourceId), m_hover(this) {
        m_hover.SetText(sv::ResString(hoverTextId));
    }
    CHoverHelp& Hover() { return m_hover; }
    void MouseMove(const sv::MouseEvent& event) override {
        m_hover.OnMove(event);
        TList::MouseMove(event);
    }
    void MouseButtonDown(const sv::MouseEvent& event) override {
        m_hover.Stop();
        TList::MouseButtonDown(event);
    }

private:
    CHoverHelp m_hover;
};

// A list box, and a drop-down list: one line high, its entries in a list
// that opens below it (the tool bar's font name and size).
using CHoverListBox = CHoverList<sv::ListBox>;
using CHoverDropDown = CHoverList<sv::DropDownList>;

// A combo box with a history of the texts entered and the accent key
// (Control+Shift+A), which cycles the letter before the caret through its
// accented forms.
class CAccentCombo : public sv::ComboBox {
public:
    CAccentCombo(sv::Window* parent, uint16_t resourceId);
    void AddToHistory(const sv::String& text);
    void AddToHistory(const CStringDyn& text);
    void AddToHistory(const CStr16& text);
    // 0: no history.
    void SetHistorySize(uint16_t n) { m_historySize = n; }
    // Each character is followed by the one the accent key turns it into.
    void SetAccentSequence(const sv::String& sequence) { m_accents = sequence; }
    CHoverHelp& Hover() { return m_hover; }

    void KeyInput(const sv::KeyEvent& event) override;
    void MouseMove(const sv::MouseEvent& event) override;
    void MouseButtonDown(const sv::MouseEvent& event) override;

private:
    bool CycleAccent();

    uint16_t m_historySize = 0;
    sv::String m_accents;
    CHoverHelp m_hover;
};
