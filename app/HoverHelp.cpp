/*
 * Shows a help pop-up when the pointer rests on a control, and implements the buttons and the
 * combo box that use it. Controls pass their pointer moves to a CHoverHelp, which captures the
 * mouse, starts a timer and opens the pop-up when the timer runs out with the pointer still at
 * rest. One state shared by the whole process holds the pop-up and the hover in progress, so a
 * second control cannot start a hover until the first has stopped.
 */
#include "app/HoverHelp.h"

#include <memory>

#include "app/Messages.h"
#include "core/SoftCheck.h"
#include "platform/sv/Dialog.h"
#include "platform/sv/HelpPopup.h"
#include "platform/sv/Resource.h"

namespace {
struct HoverState {
    std::unique_ptr<sv::HelpPopup> popup;
    CHoverHelp* active = nullptr; // the control whose hover is in progress
};

HoverState& State() {
    static HoverState state;
    return state;
}
} // namespace

void HideButtonHelp() {
    HoverState& s = State();
    s.popup.reset();
    // The pointer is copied because Stop clears the shared one.
    if (CHoverHelp* h = s.active)
        h->Stop();
}

bool IsButtonHelpShown() { return State().popup != nullptr; }

sv::String ShownButtonHelp() { return State().popup ? State().popup->GetText() : sv::String(); }

CHoverHelp::CHoverHelp(sv::Window* control) : m_control(control) {
    m_timer.SetTimeout(kDelayMs);
    m_timer.SetTimeoutHdl([this] { OnTimer(); });
}

CHoverHelp::~CHoverHelp() {
    // The shared state must not go on pointing to a hover that is being destroyed, and its pop-up
    // goes with it.
    if (State().active == this) {
        State().active = nullptr;
        State().popup.reset();
    }
}

bool CHoverHelp::Inside(sv::Point p) const {
    return sv::Rectangle(sv::Point{0, 0}, m_control->GetOutputSizePixel()).IsInside(p);
}

void CHoverHelp::OnMove(const sv::MouseEvent& e) {
    HoverState& s = State();
    if (!m_hovering) {
        if (m_text.empty() || !m_allowed || s.active || !Inside(e.GetPosPixel()))
            return;
        // With the mouse captured, moves outside the control are reported to it too, and that is
        // how the hover notices that the pointer has left.
        m_control->CaptureMouse();
        m_moves = 0;
        m_hovering = true;
        s.active = this;
        m_timer.Start();
        return;
    }
    if (Inside(e.GetPosPixel())) {
        ++m_moves;
        return;
    }
    Stop();
}

// This may be called at any time. The mouse is released only if this hover captured it, and the
// pop-up is closed only if this hover is the active one, so another control's help stays open.
void CHoverHelp::Stop() {
    HoverState& s = State();
    m_timer.Stop();
    if (m_hovering) {
        m_hovering = false;
        m_control->ReleaseMouse();
    }
    if (s.active == this) {
        s.active = nullptr;
        s.popup.reset();
    }
}

void CHoverHelp::OnTimer() {
    if (!m_hovering)
        return;
    // A pointer still on the move is not resting: wait again.
    if (m_moves > 10) {
        m_moves = 0;
        m_timer.Start();
        return;
    }
    HoverState& s = State();
    const sv::Point p = m_control->GetPointerPosPixel();
    // The position is asked for afresh, since the pointer may have left the control since the last
    // move was reported.
    if (s.popup || !Inside(p))
        return;
    s.popup = std::make_unique<sv::HelpPopup>(m_control->GetParent(), m_text);
    // The pop-up opens one pointer height lower, so that the pointer does not cover it.
    s.popup->ShowAt(m_control->OutputToScreenPixel(sv::Point{p.x, p.y + sv::HelpPopup::kPointerHeight}));
}

CBitmapButton::CBitmapButton(sv::Window* parent, uint16_t resourceId, uint16_t upId, uint16_t pressedId,
                             uint16_t disabledId)
    : sv::PushButton(parent, resourceId, true), m_up(upId), m_pressedBitmap(pressedId), m_disabled(disabledId),
      m_shown(&m_up), m_hover(this) {
    m_hover.SetText(GetText());
    if (!m_up.IsEmpty())
        SetOutputSizePixel(m_up.GetSizePixel());
}

void CBitmapButton::SetText(const sv::String& text) {
    sv::PushButton::SetText(text);
    m_hover.SetText(text);
}

// Enabling changes the state only of a disabled button, so a latched one stays latched. Disabling
// replaces the latched state, and the button then comes back up.
void CBitmapButton::Enable(bool enable) {
    if (!enable)
        m_state = kStateDisabled;
    else if (m_state == kStateDisabled)
        m_state = kStateUp;
    Show(m_state == kStateDisabled ? &m_disabled : RestingBitmap());
    sv::PushButton::Enable(enable);
}

const sv::Bitmap& CBitmapButton::ShownBitmap() const { return *m_shown; }

void CBitmapButton::Show(const sv::Bitmap* b) {
    // Without this test every call would cause a repaint, and Paint ends the hover.
    if (m_shown == b)
        return;
    m_shown = b;
    Invalidate();
}

void CBitmapButton::Paint(const sv::Rectangle&) {
    m_hover.Stop();
    // Always one of the button's own pictures.
    if (!QZ_CHECK(m_shown != nullptr))
        return;
    DrawBitmap(sv::Point{0, 0}, *m_shown);
}

void CBitmapButton::MouseButtonDown(const sv::MouseEvent& e) {
    // The hover is stopped before the capture below, because Stop releases the mouse and would
    // undo a capture made earlier.
    m_hover.Stop();
    if (!e.IsLeft() || m_state == kStateDisabled)
        return;
    m_pressed = true;
    CaptureMouse();
    Show(&m_pressedBitmap);
}

// While the button is held down its picture follows the pointer, pressed inside and resting
// outside, and no hover can start.
void CBitmapButton::MouseMove(const sv::MouseEvent& e) {
    if (!m_pressed) {
        m_hover.OnMove(e);
        return;
    }
    const bool inside = sv::Rectangle(sv::Point{0, 0}, GetOutputSizePixel()).IsInside(e.GetPosPixel());
    Show(inside ? &m_pressedBitmap : RestingBitmap());
}

void CBitmapButton::MouseButtonUp(const sv::MouseEvent& e) {
    if (!m_pressed)
        return;
    m_pressed = false;
    // The up picture is set before ReleasedInside, so that a latching button can replace it with
    // its latched one.
    Show(&m_up);
    if (sv::Rectangle(sv::Point{0, 0}, GetOutputSizePixel()).IsInside(e.GetPosPixel())) {
        ReleasedInside();
        if (!KeepsMouseAfterClick())
            ReleaseMouse();
    } else {
        ReleaseMouse();
        m_hover.Stop();
    }
}

void CBitmapButton::ReleasedInside() { Click(); }

void CBitmapButton::KeyInput(const sv::KeyEvent& e) {
    const uint16_t code = e.GetCode();
    if ((code == sv::key::kReturn || code == sv::key::kSpace) && m_state != kStateDisabled) {
        Show(&m_pressedBitmap);
        Click();
        // The resting picture is looked up after the click, whose handler may have latched the
        // button.
        Show(RestingBitmap());
        return;
    }
    sv::PushButton::KeyInput(e);
}

void CBitmapButton::Click() {
    m_hover.Stop();
    sv::PushButton::Click();
}

CLatchBitmapButton::CLatchBitmapButton(sv::Window* parent, uint16_t resourceId, uint16_t upId, uint16_t pressedId,
                                       uint16_t disabledId, uint16_t latchedId)
    : CBitmapButton(parent, resourceId, upId, pressedId, disabledId), m_latched(latchedId) {}

void CLatchBitmapButton::DrawLatched() {
    m_state = kStateLatched;
    Show(&m_latched);
}

// The state is toggled before Click, so the click handler already sees the new value in IsLatched.
void CLatchBitmapButton::ReleasedInside() {
    if (m_state == kStateLatched) {
        m_state = kStateUp;
        Show(&m_up);
    } else {
        DrawLatched();
    }
    Click();
}

CAccentCombo::CAccentCombo(sv::Window* parent, uint16_t resourceId)
    : sv::ComboBox(parent, resourceId), m_hover(this) {}

void CAccentCombo::AddToHistory(const sv::String& text) {
    // A combo box without history keeps its list as it is.
    if (m_historySize == 0)
        return;
    if (GetEntryCount() >= m_historySize)
        RemoveEntry(uint16_t(GetEntryCount() - 1));
    if (text.empty() || GetEntryPos(text) != sv::kListNotFound)
        return;
    // The newest text goes on top: with a history size of 3, adding D to A, B, C first drops C and
    // leaves D, A, B.
    InsertEntry(text, 0);
}

void CAccentCombo::AddToHistory(const CStringDyn& text) { AddToHistory(StrDynToString(text)); }

void CAccentCombo::AddToHistory(const CStr16& text) { AddToHistory(Str16ToString(text)); }

// This works only with nothing selected and a character before the caret. With the sequence "abc",
// b becomes c and c becomes a. On false the text is unchanged and KeyInput handles the key in the
// ordinary way.
bool CAccentCombo::CycleAccent() {
    const sv::Selection sel = GetSelection();
    if (sel.Len() != 0 || sel.max < 1)
        return false;
    sv::String text = GetText();
    const size_t caret = size_t(sel.max);
    if (caret > text.size())
        return false;
    const size_t at = m_accents.find(text[caret - 1]);
    if (at == sv::String::npos)
        return false;
    // The last character of the sequence turns back into the first.
    text[caret - 1] = at + 1 < m_accents.size() ? m_accents[at + 1] : m_accents[0];
    SetText(text);
    // The caret is put back behind the changed letter, so that pressing the key again moves the
    // same letter on.
    SetSelection(sv::Selection{sel.max, sel.max});
    return true;
}

namespace {

// The nearest dialog above the window decides; dialogs further out are not asked.
bool InDialogWithDefault(sv::Window* window) {
    for (sv::Window* w = window->GetParent(); w; w = w->GetParent())
        if (auto* dialog = dynamic_cast<sv::Dialog*>(w))
            return dialog->GetDefaultButton() != nullptr;
    return false;
}

} // namespace

void CAccentCombo::KeyInput(const sv::KeyEvent& e) {
    if (e.GetCode() == sv::key::kA && e.IsMod1() && e.IsShift() && CycleAccent())
        return;
    // Return with a modifier, or in a box without history, goes straight to the base class.
    if (e.GetCode() == sv::key::kReturn && e.GetModifier() == 0 && m_historySize > 0) {
        const sv::String text = GetText();
        AddToHistory(text);
        const uint16_t pos = GetEntryPos(text);
        if (pos != sv::kListNotFound) {
            SelectEntryPos(pos);
            Select();
        }
        // In a dialog with a default button the key goes on, and presses it.
        if (!InDialogWithDefault(this))
            return;
    }
    sv::ComboBox::KeyInput(e);
}

void CAccentCombo::MouseMove(const sv::MouseEvent& e) {
    m_hover.OnMove(e);
    sv::ComboBox::MouseMove(e);
}

void CAccentCombo::MouseButtonDown(const sv::MouseEvent& e) {
    m_hover.Stop();
    sv::ComboBox::MouseButtonDown(e);
}
