#pragma once
// A multi-line edit. Its text and positions are those of the program's
// texts: lines end in a carriage return and a line feed, and a position
// counts both characters (the widget itself keeps one line-feed character
// per line end; the conversion stays in here).

#include <cstdint>

#include "platform/sv/Controls.h"

namespace sv {

class MultiLineEdit : public Window {
public:
    // Made from an "edit" definition of the parent's dialog resource.
    MultiLineEdit(Window* parent, uint16_t resourceId);

    void SetText(const String& text) override;
    String GetText() const override;
    // min is the anchor, max the caret.
    void SetSelection(Selection s);
    Selection GetSelection() const;
    // The selected text, its line ends as in GetText.
    String GetSelected() const;
    // The caret at the end of the text, nothing selected.
    void CaretToEnd();
    // Replaces the selection with the text and puts the caret after it; a
    // change the user made (the modify handler runs).
    void ReplaceSelection(const String& text);
    void Cut();
    void Copy();
    void Paste();
    void SetReadOnly(bool on);
    bool IsModified() const;
    void ClearModified();
    // Whether the window redraws after each change.
    void SetUpdateMode(bool on);
    // Runs when the text changes other than through SetText.
    void SetModifyHdl(Handler h) { m_modify = std::move(h); }
    virtual void Modify();

private:
    int32_t ToWidgetPos(int32_t pos) const;
    int32_t FromWidgetPos(int32_t pos) const;

    Handler m_modify;
    bool m_setting = false;
};

} // namespace sv
