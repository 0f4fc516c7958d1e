#pragma once
// The standard controls: buttons, texts, edits, list and combo boxes, scroll
// bars and group boxes. Each is made from its parent dialog's resource
// (control kind, text and a first guess at its place).

#include "platform/sv/Window.h"

namespace sv {

class Button : public Window {
public:
    // The click: runs the click handler.
    virtual void Click();
    void SetClickHdl(Handler h) { m_click = std::move(h); }
    bool HasClickHdl() const { return bool(m_click); }

protected:
    Button(Window* parent, uint16_t resourceId) : Window(parent, resourceId) {}
    // The widget, its text from the resource and its place.
    void Build(QWidget* widget, bool ownDrawn);

private:
    Handler m_click;
};

class PushButton : public Button {
public:
    PushButton(Window* parent, uint16_t resourceId);
    void SetText(const String& text) override;
    String GetText() const override;
    // Use Dialog::SetDefaultButton, which keeps one default per dialog.
    void SetDefault(bool on);
    bool IsDefault() const;

protected:
    // For buttons that draw themselves (the bitmap buttons).
    PushButton(Window* parent, uint16_t resourceId, bool ownDrawn);
};

// Ends its dialog with OK; its dialog's default button unless the dialog
// names another.
class OKButton : public PushButton {
public:
    OKButton(Window* parent, uint16_t resourceId);
    void Click() override;
};

// Ends its dialog with Cancel.
class CancelButton : public PushButton {
public:
    CancelButton(Window* parent, uint16_t resourceId) : PushButton(parent, resourceId) {}
    void Click() override;
};

// Runs its click handler; without one it asks its dialog for help.
class HelpButton : public PushButton {
public:
    HelpButton(Window* parent, uint16_t resourceId) : PushButton(parent, resourceId) {}
    void Click() override;
};

// What check boxes and radio buttons share: a mark that is on or off.
class StateButton : public Button {
public:
    void Check(bool on = true);
    bool IsChecked() const;
    void SetText(const String& text) override;
    String GetText() const override;

protected:
    StateButton(Window* parent, uint16_t resourceId, bool radio);
};

class CheckBox : public StateButton {
public:
    CheckBox(Window* parent, uint16_t resourceId) : StateButton(parent, resourceId, false) {}
};

// A check box with a third state, undecided, while the tri-state is on:
// states 0 off, 1 checked, 2 undecided.
class TriStateBox : public StateButton {
public:
    TriStateBox(Window* parent, uint16_t resourceId) : StateButton(parent, resourceId, false) {}
    void EnableTriState(bool on);
    void SetState(int state);
    int GetState() const;
};

class RadioButton : public StateButton {
public:
    RadioButton(Window* parent, uint16_t resourceId) : StateButton(parent, resourceId, true) {}
};

class FixedText : public Window {
public:
    FixedText(Window* parent, uint16_t resourceId);
    void SetText(const String& text) override;
    String GetText() const override;
    // The control that Alt and the text's marked letter gives the focus to
    // (the field the text names); without one the letter does nothing.
    void SetMnemonicTarget(Window* control);
};

class GroupBox : public Window {
public:
    GroupBox(Window* parent, uint16_t resourceId);
    void SetText(const String& text) override;
    String GetText() const override;
};

// A selection inside a text: start and end character positions.
struct Selection {
    int32_t min = 0;
    int32_t max = 0;
    int32_t Len() const { return max > min ? max - min : min - max; }
};

class Edit : public Window {
public:
    Edit(Window* parent, uint16_t resourceId);
    void SetText(const String& text) override;
    String GetText() const override;
    void SetSelection(Selection s);
    Selection GetSelection() const;
    void SetMaxTextLen(int32_t n);
    void SetModifyHdl(Handler h) { m_modify = std::move(h); }
    // Runs when the user changes the text.
    virtual void Modify();

private:
    Handler m_modify;
    String m_given;
};

inline constexpr uint16_t kListAppend = 0xFFFF;
inline constexpr uint16_t kListNotFound = 0xFFFF;

class ListBox : public Window {
public:
    ListBox(Window* parent, uint16_t resourceId);
    uint16_t InsertEntry(const String& text, uint16_t pos = kListAppend);
    uint16_t InsertEntry(const String& text, const Bitmap& image, uint16_t pos = kListAppend);
    void RemoveEntry(uint16_t pos);
    void Clear();
    uint16_t GetEntryCount() const;
    String GetEntry(uint16_t pos) const;
    uint16_t GetEntryPos(const String& text) const;
    void SelectEntryPos(uint16_t pos, bool select = true);
    uint16_t GetSelectEntryPos() const;
    void SetSelectHdl(Handler h) { m_select = std::move(h); }
    void SetDoubleClickHdl(Handler h) { m_double = std::move(h); }
    virtual void Select();
    virtual void DoubleClick();

private:
    Handler m_select;
    Handler m_double;
};

class ComboBox : public Window {
public:
    ComboBox(Window* parent, uint16_t resourceId);
    // The text of the edit field.
    void SetText(const String& text) override;
    String GetText() const override;
    uint16_t InsertEntry(const String& text, uint16_t pos = kListAppend);
    uint16_t InsertEntry(const String& text, const Bitmap& image, uint16_t pos = kListAppend);
    void RemoveEntry(uint16_t pos);
    void Clear();
    uint16_t GetEntryCount() const;
    String GetEntry(uint16_t pos) const;
    uint16_t GetEntryPos(const String& text) const;
    void SelectEntryPos(uint16_t pos);
    // The selection and caret inside the edit field (the caret is max).
    void SetSelection(Selection s);
    Selection GetSelection() const;
    // Replaces the edit field's selection with the text as typing does: one
    // step that the field's Undo takes back (SetText starts the field's
    // undo anew). The modify handler runs as for typing.
    void ReplaceSelection(const String& text);
    void SetSelectHdl(Handler h) { m_select = std::move(h); }
    virtual void Select();
    // The user changed the text of the edit field.
    void SetModifyHdl(Handler h) { m_modify = std::move(h); }
    virtual void Modify();

private:
    Handler m_select;
    Handler m_modify;
};

// A list that shows its chosen entry in one line and drops its entries down
// to choose another; no text can be typed into it. Keys reach its KeyInput
// first, like those of every other control.
class DropDownList : public Window {
public:
    DropDownList(Window* parent, uint16_t resourceId);
    uint16_t InsertEntry(const String& text, uint16_t pos = kListAppend);
    void RemoveEntry(uint16_t pos);
    void Clear();
    uint16_t GetEntryCount() const;
    String GetEntry(uint16_t pos) const;
    uint16_t GetEntryPos(const String& text) const;
    // Chooses the entry (from code: no select handler); kListNotFound, or
    // select false, leaves no entry chosen.
    void SelectEntryPos(uint16_t pos, bool select = true);
    uint16_t GetSelectEntryPos() const;
    // The chosen entry's text; empty when none is chosen.
    String GetText() const override;
    // The user chose an entry.
    void SetSelectHdl(Handler h) { m_select = std::move(h); }
    virtual void Select();

private:
    Handler m_select;
};

class ScrollBar : public Window {
public:
    ScrollBar(Window* parent, uint16_t resourceId, bool horizontal);
    void SetRange(int32_t min, int32_t max);
    int32_t GetRangeMin() const;
    int32_t GetRangeMax() const;
    void SetThumbPos(int32_t pos);
    int32_t GetThumbPos() const;
    void SetVisibleSize(int32_t n);
    int32_t GetVisibleSize() const;
    void SetLineSize(int32_t n);
    void SetPageSize(int32_t n);
    void SetScrollHdl(Handler h) { m_scroll = std::move(h); }
    const Handler& GetScrollHdl() const { return m_scroll; }
    // Runs when the user moves the thumb.
    virtual void Scroll();

private:
    Handler m_scroll;
};

} // namespace sv
