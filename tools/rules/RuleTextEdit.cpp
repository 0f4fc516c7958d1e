/*
 * Handles keys in the rule text: nothing passes while typing is off, plain Tab and Enter replace
 * the selection with computed blanks, and other keys reach the base edit.
 */
#include "tools/rules/RuleTextEdit.h"

#include "tools/rules/RuleTextPos.h"

bool CRuleTextEdit::DeleteSelection() {
    if (GetSelection().Len() != 0)
        ReplaceSelection(sv::String());
    return GetSelection().Len() == 0;
}

void CRuleTextEdit::KeyInput(const sv::KeyEvent& event) {
    if (!m_typing)
        return;
    if (event.GetModifier() == 0 && event.GetCode() == sv::key::kTab) {
        if (!DeleteSelection())
            return;
        // The text is read only after the deletion, so that the caret position and the column come
        // from the same text.
        const sv::String text = GetText();
        const int32_t column = ruletext::ColumnOfPos(text, GetSelection().max);
        ReplaceSelection(sv::String(size_t(ruletext::TabBlanks(column)), ' '));
        return;
    }
    if (event.GetModifier() == 0 && event.GetCode() == sv::key::kReturn) {
        if (!DeleteSelection())
            return;
        const sv::String text = GetText();
        const int32_t indent = ruletext::NewLineIndent(text, GetSelection().max);
        ReplaceSelection("\r\n" + sv::String(size_t(indent), ' '));
        return;
    }
    sv::MultiLineEdit::KeyInput(event);
}
