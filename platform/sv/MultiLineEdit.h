#pragma once
// An edit of several lines: the text with its line breaks, the selection
// and the modified flag. Made from its parent dialog's resource (text and a
// first guess at its place).

#include "platform/sv/Controls.h"

namespace sv {

class MultiLineEdit : public Window {
public:
    MultiLineEdit(Window* parent, uint16_t resourceId);
    // Line breaks are "\n" or "\r\n"; GetText gives "\n".
    void SetText(const String& text) override;
    String GetText() const override;
    void SetSelection(Selection s);
    Selection GetSelection() const;
    String GetSelected() const;
    // Replaces the selection by the text and scrolls it into view.
    void ReplaceSelected(const String& text);
    void SetReadOnly(bool on);
    bool IsModified() const;
    void ClearModified();
    // Whether the window redraws after each change.
    void SetUpdateMode(bool on);
};

} // namespace sv
