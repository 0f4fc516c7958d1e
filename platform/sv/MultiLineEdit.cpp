#include "platform/sv/MultiLineEdit.h"

#include <algorithm>

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/sv/QtBridge.h"
#include "platform/sv/Resource.h"

namespace sv {

namespace {

QPlainTextEdit* EditOf(const Window* w) { return static_cast<QPlainTextEdit*>(w->Widget()); }

// Qt keeps a paragraph break as U+2029 in selected text.
String Plain(QString text) {
    text.replace(QChar(0x2029), QChar('\n'));
    return FromQString(text);
}

} // namespace

MultiLineEdit::MultiLineEdit(Window* parent, uint16_t resourceId) : Window(parent, resourceId) {
    auto* e = new Bridge<QPlainTextEdit>(this, false, parent ? parent->Widget() : nullptr);
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    AttachWidget(e, false);
    const ControlDef* def = parent ? FindControl(parent->GetResourceId(), resourceId) : nullptr;
    if (def) {
        SetText(def->text);
        if (!def->rect.IsEmpty())
            SetPosSizePixel(def->rect.TopLeft(), def->rect.GetSize());
    }
}

void MultiLineEdit::SetText(const String& text) {
    QString q = ToQString(text);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EditOf(this)->setPlainText(q);
}

String MultiLineEdit::GetText() const { return FromQString(EditOf(this)->toPlainText()); }

void MultiLineEdit::SetSelection(Selection s) {
    QPlainTextEdit* e = EditOf(this);
    const int length = e->document()->characterCount() - 1;
    QTextCursor c(e->document());
    c.setPosition(std::clamp(s.min, 0, length));
    c.setPosition(std::clamp(s.max, 0, length), QTextCursor::KeepAnchor);
    e->setTextCursor(c);
}

Selection MultiLineEdit::GetSelection() const {
    const QTextCursor c = EditOf(this)->textCursor();
    return {c.anchor(), c.position()};
}

String MultiLineEdit::GetSelected() const { return Plain(EditOf(this)->textCursor().selectedText()); }

void MultiLineEdit::ReplaceSelected(const String& text) {
    QPlainTextEdit* e = EditOf(this);
    QTextCursor c = e->textCursor();
    c.insertText(ToQString(text));
    e->setTextCursor(c);
    e->ensureCursorVisible();
}

void MultiLineEdit::SetReadOnly(bool on) { EditOf(this)->setReadOnly(on); }
bool MultiLineEdit::IsModified() const { return EditOf(this)->document()->isModified(); }
void MultiLineEdit::ClearModified() { EditOf(this)->document()->setModified(false); }
void MultiLineEdit::SetUpdateMode(bool on) { EditOf(this)->setUpdatesEnabled(on); }

} // namespace sv
