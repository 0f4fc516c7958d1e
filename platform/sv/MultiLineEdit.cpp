/*
 * Wraps a QPlainTextEdit for callers whose lines end in a carriage return and a line feed. Text is
 * converted on its way in and out, and positions are translated by walking the widget's text and
 * counting each line end as two. Changes the widget reports reach Modify, except those SetText
 * makes.
 */
#include "platform/sv/MultiLineEdit.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/sv/QtBridge.h"
#include "platform/sv/Resource.h"

namespace sv {

namespace {

// The cast holds because the constructor attaches a QPlainTextEdit bridge and nothing else.
QPlainTextEdit* EditOf(const Window* w) { return static_cast<QPlainTextEdit*>(w->Widget()); }

// The widget's text has one line feed per line end.
QString ToWidgetText(const String& text) {
    // Drops a carriage return only directly before a line feed; a lone one stays in the text.
    String plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            plain += text[i];
    return ToQString(plain);
}

// The widget's text with each line end as a carriage return and a line
// feed (Qt keeps a paragraph break as U+2029 in selected text).
String FromWidgetText(QString text) {
    text.replace(QChar(0x2029), QChar('\n'));
    const String plain = FromQString(text);
    String out;
    out.reserve(plain.size() + plain.size() / 16);
    for (char c : plain) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

MultiLineEdit::MultiLineEdit(Window* parent, uint16_t resourceId) : Window(parent, resourceId) {
    auto* e = new Bridge<QPlainTextEdit>(this, false, parent ? parent->Widget() : nullptr);
    e->setTabChangesFocus(false);
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] {
        // m_setting is true only while SetText runs, so filling the edit, here from the resource
        // too, does not count as a change.
        if (!m_setting)
            Shielded([this] { Modify(); });
    });
    AttachWidget(e, false);
    if (const ControlDef* def = parent ? FindControl(parent->GetResourceId(), resourceId) : nullptr) {
        SetText(def->text);
        if (!def->rect.IsEmpty())
            SetPosSizePixel(def->rect.TopLeft(), def->rect.GetSize());
    }
}

void MultiLineEdit::SetText(const String& text) {
    m_setting = true;
    EditOf(this)->setPlainText(ToWidgetText(text));
    m_setting = false;
}

String MultiLineEdit::GetText() const { return FromWidgetText(EditOf(this)->toPlainText()); }

String MultiLineEdit::GetSelected() const { return FromWidgetText(EditOf(this)->textCursor().selectedText()); }

// With the widget text "ab\ncd", outer position 4 (before c) gives 3. Position 3, between the two
// line-end characters, gives 2, the place before the line end. Anything past the end gives the
// text's length.
int32_t MultiLineEdit::ToWidgetPos(int32_t pos) const {
    const QString plain = EditOf(this)->toPlainText();
    int32_t outer = 0;
    for (int32_t i = 0; i < int32_t(plain.size()); ++i) {
        const int32_t width = plain[i] == u'\n' ? 2 : 1;
        if (outer + width > pos)
            return i;
        outer += width;
    }
    return int32_t(plain.size());
}

// The way back: in "ab\ncd", widget position 3 gives 1 + 1 + 2 = 4.
int32_t MultiLineEdit::FromWidgetPos(int32_t pos) const {
    const QString plain = EditOf(this)->toPlainText();
    int32_t outer = 0;
    for (int32_t i = 0; i < pos && i < int32_t(plain.size()); ++i)
        outer += plain[i] == u'\n' ? 2 : 1;
    return outer;
}

void MultiLineEdit::SetSelection(Selection s) {
    QPlainTextEdit* e = EditOf(this);
    QTextCursor c = e->textCursor();
    // The first call sets anchor and caret together, the second moves the caret alone.
    // textCursor() returns a copy, so the selection shows only after setTextCursor.
    c.setPosition(ToWidgetPos(s.min));
    c.setPosition(ToWidgetPos(s.max), QTextCursor::KeepAnchor);
    e->setTextCursor(c);
}

Selection MultiLineEdit::GetSelection() const {
    const QTextCursor c = EditOf(this)->textCursor();
    return {FromWidgetPos(c.anchor()), FromWidgetPos(c.position())};
}

void MultiLineEdit::ReplaceSelection(const String& text) {
    QPlainTextEdit* e = EditOf(this);
    QTextCursor c = e->textCursor();
    // insertText replaces the selected text. m_setting stays false, so the change reaches Modify.
    c.insertText(ToWidgetText(text));
    e->setTextCursor(c);
}

void MultiLineEdit::CaretToEnd() { EditOf(this)->moveCursor(QTextCursor::End); }

void MultiLineEdit::Cut() { EditOf(this)->cut(); }
void MultiLineEdit::Copy() { EditOf(this)->copy(); }
void MultiLineEdit::Paste() { EditOf(this)->paste(); }
void MultiLineEdit::SetReadOnly(bool on) { EditOf(this)->setReadOnly(on); }
bool MultiLineEdit::IsModified() const { return EditOf(this)->document()->isModified(); }
void MultiLineEdit::ClearModified() { EditOf(this)->document()->setModified(false); }
void MultiLineEdit::SetUpdateMode(bool on) { EditOf(this)->setUpdatesEnabled(on); }

void MultiLineEdit::Modify() {
    if (m_modify)
        m_modify(this);
}

} // namespace sv
