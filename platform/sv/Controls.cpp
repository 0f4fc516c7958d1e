/*
 * Wraps Qt's standard widgets as controls of the window layer. A constructor makes a bridge
 * widget, attaches it to its window and then takes what the parent's dialog resource defines for
 * that id, such as text and position; later calls cast Widget() back to the Qt class made there,
 * so the two must stay in step. User actions run from a Qt signal to a method such as Click,
 * Select or Modify, which calls the stored handler if one is set. The signals are chosen, or
 * blocked, so that setting a value from code does not pass for a user's action.
 */
#include "platform/sv/Controls.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "platform/sv/Dialog.h"
#include "platform/sv/QtBridge.h"
#include "platform/sv/Resource.h"

namespace sv {

namespace {
QWidget* ParentWidget(Window* parent) { return parent ? parent->Widget() : nullptr; }

// The control's definition in its parent's dialog resource.
const ControlDef* DefOf(Window* parent, uint16_t id) {
    // The parent's resource id names the dialog and the control's own id the entry in it; without
    // a parent there is no definition, and the control starts with empty text and no set place.
    return parent ? FindControl(parent->GetResourceId(), id) : nullptr;
}

void PlaceFromDef(Window& w, const ControlDef* def) {
    // An empty rectangle counts as no placement: the widget then keeps the position and size it
    // has.
    if (def && !def->rect.IsEmpty())
        w.SetPosSizePixel(def->rect.TopLeft(), def->rect.GetSize());
}

String DefText(const ControlDef* def) { return def ? def->text : String(); }

ModalDialog* DialogOf(Window* w) {
    // The search begins with w itself and climbs through the parents, so a button inside a nested
    // container still finds the nearest modal dialog around it; null means there is none.
    for (; w; w = w->GetParent())
        if (auto* d = dynamic_cast<ModalDialog*>(w))
            return d;
    return nullptr;
}

QIcon IconOf(const Bitmap& b) { return b.IsEmpty() ? QIcon() : QIcon(QPixmap::fromImage(*b.Image())); }

// Typing is undone a word at a time: a word begun after a blank starts a
// new step of the edit field's Undo, so that Undo takes back the last word
// typed and keeps the blank before it (the whole run of typing went, the
// blank and the word before it included). Qt starts a new step once the
// caret has moved.
void StartUndoStepAtWord(QLineEdit* edit, const QKeyEvent* e) {
    // Only a key that types a single character counts. With a selection the caret must not be
    // moved, as that would drop the selection and the character would no longer replace it.
    if (!edit || e->text().size() != 1 || edit->hasSelectedText())
        return;
    const QChar typed = e->text().front();
    if (!typed.isPrint() || typed.isSpace())
        return;
    const int at = edit->cursorPosition();
    // With "one " and the caret at 4, the character at 3 is a blank, so a typed "t" starts a new
    // step. With "on" and the caret at 2, the "n" before it shows that the word is already begun,
    // and nothing is done.
    if (at == 0 || at > edit->text().size() || !edit->text().at(at - 1).isSpace())
        return;
    // The caret goes one place back and returns at once; blocking the signals keeps listeners from
    // seeing these two moves.
    const QSignalBlocker quiet(edit);
    edit->setCursorPosition(at - 1);
    edit->setCursorPosition(at);
}

// The combo box is the focus widget (its edit field hands the focus to
// it), so its keys arrive at the combo box itself, which passes them to the
// edit field directly: the bridge hands them to the window's KeyInput
// first. A key sent to the edit field itself goes the same way.
class ComboBridge : public Bridge<QComboBox> {
public:
    ComboBridge(Window* owner, QWidget* parent) : Bridge<QComboBox>(owner, false, parent) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Without an owner the key simply goes on to Qt. With one, it goes on only if DispatchKey
        // lets it pass and Shielded reports success.
        bool pass = true;
        if (Owner() && !Shielded([&] { pass = Owner()->DispatchKey(ToKeyEvent(e)); }))
            pass = false;
        if (!pass)
            return;
        if (IsAltCharacter(e)) {
            // As in every bridge: not typed into the edit field.
            e->ignore();
            return;
        }
        // This has to come before the base class handles the key, since the new undo step must
        // begin before the character is inserted.
        StartUndoStepAtWord(lineEdit(), e);
        QComboBox::keyPressEvent(e);
        // Return with the list closed goes on to the dialog, which presses
        // its default button; the edit field keeps its text as typed.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !view()->isVisible())
            e->ignore();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (lineEdit() && watched == lineEdit() && e->type() == QEvent::KeyPress && Owner()) {
            // Starting from false means that a dispatch which never sets the result holds the key
            // back. Returning true below keeps the key from the edit field, returning false lets
            // the field type it.
            bool pass = false;
            auto* key = static_cast<QKeyEvent*>(e);
            Shielded([&] { pass = Owner()->DispatchKey(ToKeyEvent(key)); });
            if (!pass || IsAltCharacter(key))
                return true;
            StartUndoStepAtWord(lineEdit(), key);
            return false;
        }
        if (lineEdit() && watched == lineEdit() && e->type() == QEvent::MouseMove && Owner()) {
            // Moves over the edit field count as moves over the combo box.
            const QPoint p = lineEdit()->mapTo(this, static_cast<QMouseEvent*>(e)->position().toPoint());
            Shielded([&] {
                Owner()->InjectMouse(Window::MouseKind::kMove, MouseEvent(Point{p.x(), p.y()}, 1, 0));
            });
        }
        // A mouse move is only reported to the owner, not used up: it still goes on to Qt's own
        // filter and to the edit field.
        return QComboBox::eventFilter(watched, e);
    }
};

// The position of the first entry with exactly that text.
template <class Box> uint16_t FindEntry(const Box& box, const String& text) {
    // The comparison uses what GetEntry answers, so a list box is searched by the texts as they
    // were given and not as they are shown. Among equal entries the lowest position wins.
    for (uint16_t i = 0; i < box.GetEntryCount(); ++i)
        if (box.GetEntry(i) == text)
            return i;
    return kListNotFound;
}

// Turns a wanted position into a valid insert row. With 3 entries, position 1 stays 1, while 7 and
// kListAppend both become 3, the row behind the last.
int Row(uint16_t pos, int count) { return pos == kListAppend || pos > count ? count : pos; }
} // namespace

void Button::Click() {
    if (m_click)
        m_click(this);
}

void HelpButton::Click() {
    // A handler replaces the built-in action; only without one does the button ask its parent for
    // help.
    if (HasClickHdl())
        Button::Click();
    else if (GetParent())
        GetParent()->RequestHelp();
}

void Button::Build(QWidget* widget, bool ownDrawn) {
    // Attaching comes first, because SetText reaches the Qt widget through Widget(). The derived
    // constructors call Build once they have made that widget.
    AttachWidget(widget, ownDrawn);
    const ControlDef* def = DefOf(GetParent(), GetResourceId());
    SetText(DefText(def));
    PlaceFromDef(*this, def);
}

PushButton::PushButton(Window* parent, uint16_t resourceId) : PushButton(parent, resourceId, false) {}

PushButton::PushButton(Window* parent, uint16_t resourceId, bool ownDrawn) : Button(parent, resourceId) {
    auto* b = new Bridge<QPushButton>(this, ownDrawn, ParentWidget(parent));
    // Qt would otherwise let a button in a dialog become the default one just by getting the
    // focus; with this off, SetDefault alone decides.
    b->setAutoDefault(false);
    // Giving b as the context ends the connection together with the widget, so the captured this
    // is not used after the widget is gone.
    QObject::connect(b, &QPushButton::clicked, b, [this] { Shielded([this] { Click(); }); });
    Build(b, ownDrawn);
    if (ownDrawn)
        SetBackground(Color(kColFace));
}

void PushButton::SetText(const String& text) {
    // The window keeps the text in every case and GetText reads it from there. An own-drawn button
    // does not hand it to Qt, which has no label to paint for it.
    Window::SetText(text);
    if (!IsOwnDrawn())
        static_cast<QPushButton*>(Widget())->setText(ToQLabel(text));
}

String PushButton::GetText() const { return Window::GetText(); }

void PushButton::SetDefault(bool on) { static_cast<QPushButton*>(Widget())->setDefault(on); }

bool PushButton::IsDefault() const { return static_cast<const QPushButton*>(Widget())->isDefault(); }

OKButton::OKButton(Window* parent, uint16_t resourceId) : PushButton(parent, resourceId) {
    // Built while its dialog builds its members: the dialog part is whole.
    for (Window* w = parent; w; w = w->GetParent())
        if (auto* dialog = dynamic_cast<Dialog*>(w)) {
            // The first OK button built becomes the default, and a default button set earlier is
            // kept. The search stops at the nearest dialog, whether or not it took the button.
            if (!dialog->GetDefaultButton())
                dialog->SetDefaultButton(this);
            break;
        }
}

void OKButton::Click() {
    // The handler runs first, while the dialog is still open, and can read its controls. It gives
    // no answer back, so the dialog then ends with kOk whatever the handler did; outside a modal
    // dialog only the handler runs.
    PushButton::Click();
    if (ModalDialog* d = DialogOf(GetParent()))
        d->EndDialog(ret::kOk);
}

void CancelButton::Click() {
    // As with the OK button, the handler comes before the end of the dialog, here with kCancel as
    // the result.
    PushButton::Click();
    if (ModalDialog* d = DialogOf(GetParent()))
        d->EndDialog(ret::kCancel);
}

StateButton::StateButton(Window* parent, uint16_t resourceId, bool radio) : Button(parent, resourceId) {
    // Both kinds are held as QAbstractButton, the base that the methods below cast to, so these
    // need not know which of the two was built.
    QAbstractButton* b = radio ? static_cast<QAbstractButton*>(new Bridge<QRadioButton>(this, false, ParentWidget(parent)))
                               : static_cast<QAbstractButton*>(new Bridge<QCheckBox>(this, false, ParentWidget(parent)));
    // Qt sends clicked for a press by the user but not for setChecked, so Check does not lead to
    // Click.
    QObject::connect(b, &QAbstractButton::clicked, b, [this] { Shielded([this] { Click(); }); });
    Build(b, false);
}
void StateButton::Check(bool on) { static_cast<QAbstractButton*>(Widget())->setChecked(on); }
bool StateButton::IsChecked() const { return static_cast<QAbstractButton*>(Widget())->isChecked(); }
void StateButton::SetText(const String& text) { static_cast<QAbstractButton*>(Widget())->setText(ToQLabel(text)); }
String StateButton::GetText() const { return FromQLabel(static_cast<QAbstractButton*>(Widget())->text()); }

// The cast to QCheckBox here and in the two methods below holds only for a button built with radio
// false.
void TriStateBox::EnableTriState(bool on) { static_cast<QCheckBox*>(Widget())->setTristate(on); }
void TriStateBox::SetState(int state) {
    // Here 1 is checked and 2 is partly checked, whereas Qt numbers these two the other way round,
    // so a plain cast would swap them. Any other number clears the box.
    static_cast<QCheckBox*>(Widget())->setCheckState(state == 2 ? Qt::PartiallyChecked
                                                     : state == 1 ? Qt::Checked
                                                                  : Qt::Unchecked);
}
int TriStateBox::GetState() const {
    const Qt::CheckState state = static_cast<QCheckBox*>(Widget())->checkState();
    return state == Qt::PartiallyChecked ? 2 : state == Qt::Checked ? 1 : 0;
}

FixedText::FixedText(Window* parent, uint16_t resourceId) : Window(parent, resourceId) {
    auto* l = new Bridge<QLabel>(this, false, ParentWidget(parent));
    AttachWidget(l, false);
    const ControlDef* def = DefOf(parent, resourceId);
    SetText(DefText(def));
    PlaceFromDef(*this, def);
}
void FixedText::SetText(const String& text) { static_cast<QLabel*>(Widget())->setText(ToQLabel(text)); }
String FixedText::GetText() const { return FromQLabel(static_cast<QLabel*>(Widget())->text()); }
void FixedText::SetMnemonicTarget(Window* control) {
    // Qt gives the focus to the buddy when the label's mnemonic is pressed; a null control takes
    // the link away.
    static_cast<QLabel*>(Widget())->setBuddy(control != nullptr ? control->Widget() : nullptr);
}

GroupBox::GroupBox(Window* parent, uint16_t resourceId) : Window(parent, resourceId) {
    auto* g = new Bridge<QGroupBox>(this, false, ParentWidget(parent));
    AttachWidget(g, false);
    g->lower(); // behind the controls it frames
    const ControlDef* def = DefOf(parent, resourceId);
    SetText(DefText(def));
    PlaceFromDef(*this, def);
}
void GroupBox::SetText(const String& text) { static_cast<QGroupBox*>(Widget())->setTitle(ToQLabel(text)); }
String GroupBox::GetText() const { return FromQLabel(static_cast<QGroupBox*>(Widget())->title()); }

Edit::Edit(Window* parent, uint16_t resourceId) : Window(parent, resourceId) {
    auto* e = new Bridge<QLineEdit>(this, false, ParentWidget(parent));
    // Qt sends textEdited only for editing and not for setText, so filling the field through
    // SetText does not call Modify.
    QObject::connect(e, &QLineEdit::textEdited, e, [this] { Shielded([this] { Modify(); }); });
    AttachWidget(e, false);
    const ControlDef* def = DefOf(parent, resourceId);
    SetText(DefText(def));
    PlaceFromDef(*this, def);
}
void Edit::SetText(const String& text) {
    // Kept beside the shown text so that GetText can hand it back unaltered. GetText compares the
    // shown forms, so a user who changes the text and then restores it also gets the given text
    // back.
    m_given = text;
    static_cast<QLineEdit*>(Widget())->setText(ToQString(text));
}
String Edit::GetText() const {
    // Text the user has not changed comes back as it was given, a file
    // name's escapes included (the screen shows them as their characters).
    const QString shown = static_cast<QLineEdit*>(Widget())->text();
    return shown == ToQString(m_given) ? m_given : FromQString(shown);
}
void Edit::SetSelection(Selection s) {
    auto* e = static_cast<QLineEdit*>(Widget());
    // min is the fixed end and max the caret. A negative length selects backwards: {5, 2} becomes
    // start 5 and length -3, with the caret at 2.
    e->setSelection(s.min, s.max - s.min);
}
Selection Edit::GetSelection() const {
    auto* e = static_cast<QLineEdit*>(Widget());
    if (!e->hasSelectedText())
        return {e->cursorPosition(), e->cursorPosition()};
    const int start = e->selectionStart();
    const int len = int(e->selectedText().size());
    // A caret at the start means the selection was made backwards. Characters 2 to 5 with the
    // caret at 2 give {5, 2}, with the caret at 5 they give {2, 5}; SetSelection restores either
    // one.
    return e->cursorPosition() == start ? Selection{start + len, start} : Selection{start, start + len};
}
// Zero or less lifts the limit by going back to 32767, the length QLineEdit itself starts with.
void Edit::SetMaxTextLen(int32_t n) { static_cast<QLineEdit*>(Widget())->setMaxLength(n > 0 ? n : 32767); }
void Edit::Modify() {
    if (m_modify)
        m_modify(this);
}

ListBox::ListBox(Window* parent, uint16_t resourceId) : Window(parent, resourceId) {
    auto* l = new Bridge<QListWidget>(this, false, ParentWidget(parent));
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this] { Shielded([this] { Select(); }); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this] { Shielded([this] { DoubleClick(); }); });
    // The entries lie in the viewport, which receives the mouse events; without tracking, Qt
    // reports moves there only while a button is held down.
    l->viewport()->setMouseTracking(true);
    AttachWidget(l, false);
    PlaceFromDef(*this, DefOf(parent, resourceId));
}
uint16_t ListBox::InsertEntry(const String& text, uint16_t pos) { return InsertEntry(text, Bitmap(), pos); }
uint16_t ListBox::InsertEntry(const String& text, const Bitmap& image, uint16_t pos) {
    auto* l = static_cast<QListWidget*>(Widget());
    const int row = Row(pos, l->count());
    auto* item = new QListWidgetItem(IconOf(image), ToQString(text));
    // The entry's text as given, which the screen may show otherwise (a file
    // name's escapes as their characters).
    item->setData(Qt::UserRole, QByteArray::fromStdString(text));
    // The list owns the item from here on and deletes it in Clear or when the widget goes.
    l->insertItem(row, item);
    return uint16_t(row);
}
void ListBox::RemoveEntry(uint16_t pos) {
    auto* l = static_cast<QListWidget*>(Widget());
    // takeItem passes ownership back to the caller, hence the delete. A position behind the last
    // entry is ignored.
    if (pos < l->count())
        delete l->takeItem(pos);
}
void ListBox::Clear() { static_cast<QListWidget*>(Widget())->clear(); }
uint16_t ListBox::GetEntryCount() const { return uint16_t(static_cast<QListWidget*>(Widget())->count()); }
String ListBox::GetEntry(uint16_t pos) const {
    auto* l = static_cast<QListWidget*>(Widget());
    if (pos >= l->count())
        return String();
    // InsertEntry stores the given text under this role; the shown text is converted back only for
    // an item without it.
    const QVariant given = l->item(pos)->data(Qt::UserRole);
    return given.isValid() ? given.toByteArray().toStdString() : FromQString(l->item(pos)->text());
}
uint16_t ListBox::GetEntryPos(const String& text) const { return FindEntry(*this, text); }
void ListBox::SelectEntryPos(uint16_t pos, bool select) {
    auto* l = static_cast<QListWidget*>(Widget());
    if (pos >= l->count())
        return;
    const QSignalBlocker quiet(l); // selecting from code is not the user's choice
    if (select)
        l->setCurrentRow(pos);
    else
        l->item(pos)->setSelected(false);
}
uint16_t ListBox::GetSelectEntryPos() const {
    const int row = static_cast<QListWidget*>(Widget())->currentRow();
    // Qt answers -1 when there is no current row, which must not be cast directly, as callers test
    // for kListNotFound.
    return row < 0 ? kListNotFound : uint16_t(row);
}
void ListBox::Select() {
    if (m_select)
        m_select(this);
}
void ListBox::DoubleClick() {
    if (m_double)
        m_double(this);
}

ComboBox::ComboBox(Window* parent, uint16_t resourceId) : Window(parent, resourceId) {
    auto* c = new ComboBridge(this, ParentWidget(parent));
    // This must come before the uses of lineEdit() below, because a combo box that is not editable
    // has no edit field.
    c->setEditable(true);
    // Keeps Qt from adding the typed text to the list when Return is pressed.
    c->setInsertPolicy(QComboBox::NoInsert);
    // activated is sent when the user picks an entry, even the one already chosen, but not when
    // code sets the index, so SelectEntryPos does not lead to Select.
    QObject::connect(c, &QComboBox::activated, c, [this] { Shielded([this] { Select(); }); });
    QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [this] { Shielded([this] { Modify(); }); });
    AttachWidget(c, false);
    // Keys typed into the edit field reach the combo box's KeyInput.
    c->lineEdit()->installEventFilter(c);
    // Lets moves without a pressed button reach the event filter, which reports them as moves over
    // the combo box.
    c->lineEdit()->setMouseTracking(true);
    const ControlDef* def = DefOf(parent, resourceId);
    SetText(DefText(def));
    PlaceFromDef(*this, def);
}
DropDownList::DropDownList(Window* parent, uint16_t resourceId) : Window(parent, resourceId) {
    auto* c = new Bridge<QComboBox>(this, false, ParentWidget(parent));
    c->setEditable(false);
    QObject::connect(c, &QComboBox::activated, c, [this] { Select(); });
    AttachWidget(c, false);
    PlaceFromDef(*this, DefOf(parent, resourceId));
}
uint16_t DropDownList::InsertEntry(const String& text, uint16_t pos) {
    auto* c = static_cast<QComboBox*>(Widget());
    // Remembered because Qt may choose the first entry put into an empty list. An insert at or
    // before the choice pushes it down by one: choice 2 becomes 3 after an insert at 1, and stays
    // 2 after one at 5. No choice stays no choice.
    const int chosen = c->currentIndex();
    const int row = Row(pos, c->count());
    c->insertItem(row, ToQString(text));
    // A new entry is not chosen by being inserted.
    c->setCurrentIndex(chosen < 0 ? -1 : (chosen >= row ? chosen + 1 : chosen));
    return uint16_t(row);
}
void DropDownList::RemoveEntry(uint16_t pos) {
    auto* c = static_cast<QComboBox*>(Widget());
    if (pos < c->count())
        c->removeItem(pos);
}
void DropDownList::Clear() { static_cast<QComboBox*>(Widget())->clear(); }
uint16_t DropDownList::GetEntryCount() const { return uint16_t(static_cast<QComboBox*>(Widget())->count()); }
String DropDownList::GetEntry(uint16_t pos) const {
    auto* c = static_cast<QComboBox*>(Widget());
    return pos < c->count() ? FromQString(c->itemText(pos)) : String();
}
uint16_t DropDownList::GetEntryPos(const String& text) const { return FindEntry(*this, text); }
void DropDownList::SelectEntryPos(uint16_t pos, bool select) {
    auto* c = static_cast<QComboBox*>(Widget());
    // Deselecting clears the choice whichever position is given, and so does a position behind the
    // last entry.
    c->setCurrentIndex(select && pos < c->count() ? int(pos) : -1);
}
uint16_t DropDownList::GetSelectEntryPos() const {
    const int row = static_cast<QComboBox*>(Widget())->currentIndex();
    return row < 0 ? kListNotFound : uint16_t(row);
}
String DropDownList::GetText() const {
    const uint16_t pos = GetSelectEntryPos();
    return pos == kListNotFound ? String() : GetEntry(pos);
}
void DropDownList::Select() {
    if (m_select)
        m_select(this);
}

void ComboBox::SetText(const String& text) { static_cast<QComboBox*>(Widget())->setEditText(ToQString(text)); }
String ComboBox::GetText() const { return FromQString(static_cast<QComboBox*>(Widget())->currentText()); }
uint16_t ComboBox::InsertEntry(const String& text, uint16_t pos) { return InsertEntry(text, Bitmap(), pos); }
uint16_t ComboBox::InsertEntry(const String& text, const Bitmap& image, uint16_t pos) {
    auto* c = static_cast<QComboBox*>(Widget());
    // The user's text is independent of the list, but Qt may choose the first entry of an empty
    // list and write it into the edit field. The text is therefore saved before the insert and put
    // back after it.
    const QString edit = c->currentText();
    const int row = Row(pos, c->count());
    c->insertItem(row, IconOf(image), ToQString(text));
    c->setEditText(edit);
    return uint16_t(row);
}
void ComboBox::RemoveEntry(uint16_t pos) {
    auto* c = static_cast<QComboBox*>(Widget());
    if (pos >= c->count())
        return;
    // Taking out the current entry can make Qt choose another and show its text, so the edit field
    // is saved and restored here too.
    const QString edit = c->currentText();
    c->removeItem(pos);
    c->setEditText(edit);
}
void ComboBox::Clear() {
    auto* c = static_cast<QComboBox*>(Widget());
    // Clearing the list must not cost the user the typed text, so it is carried over in the same
    // way.
    const QString edit = c->currentText();
    c->clear();
    c->setEditText(edit);
}
uint16_t ComboBox::GetEntryCount() const { return uint16_t(static_cast<QComboBox*>(Widget())->count()); }
String ComboBox::GetEntry(uint16_t pos) const {
    auto* c = static_cast<QComboBox*>(Widget());
    return pos < c->count() ? FromQString(c->itemText(pos)) : String();
}
uint16_t ComboBox::GetEntryPos(const String& text) const { return FindEntry(*this, text); }
void ComboBox::SelectEntryPos(uint16_t pos) {
    auto* c = static_cast<QComboBox*>(Widget());
    if (pos < c->count())
        c->setCurrentIndex(pos);
}
void ComboBox::SetSelection(Selection s) {
    QLineEdit* e = static_cast<QComboBox*>(Widget())->lineEdit();
    e->setSelection(s.min, s.max - s.min);
}
void ComboBox::ReplaceSelection(const String& text) {
    // insert replaces the selected text, or puts the new text at the caret when nothing is
    // selected.
    static_cast<QComboBox*>(Widget())->lineEdit()->insert(ToQString(text));
}
Selection ComboBox::GetSelection() const {
    QLineEdit* e = static_cast<QComboBox*>(Widget())->lineEdit();
    if (!e->hasSelectedText())
        return {e->cursorPosition(), e->cursorPosition()};
    const int start = e->selectionStart();
    return {start, start + int(e->selectedText().size())};
}
void ComboBox::Select() {
    if (m_select)
        m_select(this);
}
void ComboBox::Modify() {
    if (m_modify)
        m_modify(this);
}

ScrollBar::ScrollBar(Window* parent, uint16_t resourceId, bool horizontal) : Window(parent, resourceId) {
    auto* s = new Bridge<QScrollBar>(this, false, horizontal ? Qt::Horizontal : Qt::Vertical, ParentWidget(parent));
    // Moving the value from code does not send this signal. The queued call belongs to s, so it is
    // dropped if the scroll bar is destroyed before the message loop gets to it.
    QObject::connect(s, &QScrollBar::actionTriggered, s, [this, s](int) {
        // The value moves after this signal; the handler sees the new one.
        QMetaObject::invokeMethod(s, [this] { Shielded([this] { Scroll(); }); }, Qt::QueuedConnection);
    });
    AttachWidget(s, false);
    PlaceFromDef(*this, DefOf(parent, resourceId));
}
void ScrollBar::SetRange(int32_t min, int32_t max) { static_cast<QScrollBar*>(Widget())->setRange(min, max); }
int32_t ScrollBar::GetRangeMin() const { return static_cast<QScrollBar*>(Widget())->minimum(); }
int32_t ScrollBar::GetRangeMax() const { return static_cast<QScrollBar*>(Widget())->maximum(); }
void ScrollBar::SetThumbPos(int32_t pos) {
    auto* s = static_cast<QScrollBar*>(Widget());
    // Without the blocker, setting the position from code would send out valueChanged as if the
    // bar had been moved.
    const QSignalBlocker quiet(s);
    s->setValue(pos);
}
int32_t ScrollBar::GetThumbPos() const { return static_cast<QScrollBar*>(Widget())->value(); }
// Qt's page step sets both the length of the thumb and the distance of a page jump. SetPageSize
// writes the same value, so the later of the two calls counts for both, and GetVisibleSize answers
// it.
void ScrollBar::SetVisibleSize(int32_t n) { static_cast<QScrollBar*>(Widget())->setPageStep(n); }
int32_t ScrollBar::GetVisibleSize() const { return static_cast<QScrollBar*>(Widget())->pageStep(); }
void ScrollBar::SetLineSize(int32_t n) { static_cast<QScrollBar*>(Widget())->setSingleStep(n); }
void ScrollBar::SetPageSize(int32_t n) { static_cast<QScrollBar*>(Widget())->setPageStep(n); }
void ScrollBar::Scroll() {
    if (m_scroll)
        m_scroll(this);
}

} // namespace sv
