#pragma once
// The rule editor's text: a multi-line edit that ignores typing until a
// rule set is shown, and indents as the user types (Tab to the next
// four-column step, Enter to the indentation of the line above).

#include "platform/sv/MultiLineEdit.h"

class CRuleTextEdit : public sv::MultiLineEdit {
public:
    CRuleTextEdit(sv::Window* parent, uint16_t resourceId) : sv::MultiLineEdit(parent, resourceId) {}

    bool IsTyping() const { return m_typing; }
    void SetTyping(bool on) { m_typing = on; }

    void KeyInput(const sv::KeyEvent& event) override;

private:
    // Deletes the selection; false when a selection remains.
    bool DeleteSelection();

    bool m_typing = false;
};
