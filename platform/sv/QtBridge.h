#pragma once
// Private to the window layer: the Qt side of a window. Every widget the layer
// makes is a Bridge over a Qt widget class; it hands Qt's events to the
// owning sv::Window and falls back to the widget's own handling where the
// window's operation asks for it.

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QString>
#include <QWidget>

#include "platform/sv/Shield.h"
#include "platform/sv/Text.h"
#include "platform/sv/Window.h"

namespace sv {

inline QString ToQString(const String& text) {
    const std::u16string u = Utf16ForDisplay(text);
    return QString::fromUtf16(u.data(), qsizetype(u.size()));
}
// File names: a name as the program holds it (platform/os/FileName.h) and
// the same file's name as Qt holds it; neither loses a character.
String FileNameFromQString(const QString& path);
QString QStringFromFileName(const String& path);
// A text drawn or measured in a font: a font of the IBM PC character set
// takes its codes as that set's characters.
inline QString ToQString(const String& text, const Font& font) {
    if (font.GetCharSet() != kCharSetIbmPc)
        return ToQString(text);
    const std::u16string u = Utf16FromIbmPc(text);
    return QString::fromUtf16(u.data(), qsizetype(u.size()));
}
// Text from the screen in the program's form (TextFromUtf16): a character
// without a Windows-1252 code is kept as its escape. Decomposed letters (a
// base letter and a combining mark, as pasted from some systems) are
// composed first, so they reach the program as the letter of its code table
// rather than as a letter and an escaped mark.
inline String FromQString(const QString& text) {
    const QString composed = text.normalized(QString::NormalizationForm_C);
    return TextFromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(composed.utf16()), size_t(composed.size())));
}
// "~" marks the mnemonic letter in the program's texts, "&" in Qt's.
QString ToQLabel(const String& text);
String FromQLabel(const QString& text);

inline QColor ToQColor(const Color& c) { return QColor(c.GetRed(), c.GetGreen(), c.GetBlue()); }
QFont ToQFont(const Font& font);
inline QRect ToQRect(const Rectangle& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline Rectangle FromQRect(const QRect& r) { return Rectangle(r.left(), r.top(), r.right(), r.bottom()); }

KeyEvent ToKeyEvent(const QKeyEvent* e);
// A key code as Qt's key and modifiers, the other way round from
// ToKeyEvent; a key of no name becomes Qt's key 0.
QKeyCombination ToQtKey(uint16_t code);
uint16_t ToMouseButtons(Qt::MouseButtons b);
uint16_t ToKeyModifiers(Qt::KeyboardModifiers m);

// Alt (without Ctrl) and a character: a letter meant for a control's
// mnemonic or a menu, never text for a field (a field would type it).
inline bool IsAltCharacter(const QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers();
    return (m & Qt::AltModifier) && !(m & Qt::ControlModifier) && !e->text().isEmpty() && e->text().at(0).isPrint();
}

// What every bridge shares, found from a QWidget by dynamic_cast.
class BridgeOwner {
public:
    explicit BridgeOwner(Window* owner) : m_owner(owner) {}
    virtual ~BridgeOwner() = default;
    Window* Owner() const { return m_owner; }
    void Detach() { m_owner = nullptr; }
    // Set by the window's base event operations: hand the event to Qt.
    bool m_pass = false;

protected:
    Window* m_owner;
};

Window* OwnerOf(QWidget* w);
// Raises a top-level window and gives it the keyboard.
void BringToFront(QWidget* window);

template <class Base> class Bridge : public Base, public BridgeOwner {
public:
    template <class... A>
    Bridge(Window* owner, bool ownDrawn, A&&... args)
        : Base(std::forward<A>(args)...), BridgeOwner(owner), m_ownDrawn(ownDrawn) {
        this->setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!m_ownDrawn || !m_owner) {
            Base::paintEvent(e);
            return;
        }
        Shielded([&] { m_owner->DispatchPaint(); });
        if (QImage* img = m_owner->Image()) {
            QPainter p(this);
            p.drawImage(0, 0, *img);
        }
    }
    void resizeEvent(QResizeEvent* e) override {
        Base::resizeEvent(e);
        if (m_owner)
            Shielded([&] { m_owner->DispatchResize(); });
    }
    void keyPressEvent(QKeyEvent* e) override {
        bool pass = true;
        if (m_owner && !Shielded([&] { pass = m_owner->DispatchKey(ToKeyEvent(e)); }))
            pass = false;
        if (pass && IsAltCharacter(e)) {
            // Goes on to the window the control lies in, untyped.
            e->ignore();
            return;
        }
        if (pass)
            Base::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override { Mouse(e, 0); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, 3); }
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, 1); }
    void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, 2); }
    void changeEvent(QEvent* e) override {
        Base::changeEvent(e);
        if (m_owner && e->type() == QEvent::ActivationChange && this->isWindow()) {
            Shielded([&] {
                if (this->isActiveWindow())
                    m_owner->Activate();
                else
                    m_owner->Deactivate();
            });
        }
    }
    void focusInEvent(QFocusEvent* e) override {
        Base::focusInEvent(e);
        if (m_owner)
            Shielded([&] { m_owner->GetFocus(); });
    }
    void focusOutEvent(QFocusEvent* e) override {
        Base::focusOutEvent(e);
        if (m_owner)
            Shielded([&] { m_owner->LoseFocus(); });
    }

private:
    // kind 0 press, 1 release, 2 move, 3 double click.
    void Fallback(QMouseEvent* e, int kind) {
        switch (kind) {
        case 0: Base::mousePressEvent(e); break;
        case 1: Base::mouseReleaseEvent(e); break;
        case 2: Base::mouseMoveEvent(e); break;
        default: Base::mouseDoubleClickEvent(e); break;
        }
    }
    void Mouse(QMouseEvent* e, int kind) {
        if (!m_owner) {
            Fallback(e, kind);
            return;
        }
        // A release belongs to the press before it: after a double click it
        // counts two clicks too.
        if (kind == 0 || kind == 3)
            m_clicks = kind == 3 ? 2 : 1;
        const uint16_t clicks = kind == 2 ? 1 : m_clicks;
        const Point p{int32_t(e->position().x()), int32_t(e->position().y())};
        const uint16_t buttons = ToMouseButtons(kind == 1 ? e->button() : e->buttons() | e->button());
        const MouseEvent me(p, clicks, buttons, ToKeyModifiers(e->modifiers()));
        m_pass = false;
        const bool done = Shielded([&] {
            m_owner->NoteMouse(p);
            if (kind == 0 || kind == 3)
                m_owner->MouseButtonDown(me);
            else if (kind == 1)
                m_owner->MouseButtonUp(me);
            else
                m_owner->MouseMove(me);
        });
        if (done && m_pass)
            Fallback(e, kind);
    }

    bool m_ownDrawn;
    uint16_t m_clicks = 1;
};

} // namespace sv
