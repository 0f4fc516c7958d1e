/*
 * Joins the dialog classes to Qt dialogs and shows the message boxes. A close by the user arrives
 * in the widget's reject, which passes it to the owning object: EndDialog for a modal dialog,
 * CloseByUser for a modeless one. Execute waits in Qt's own event loop until EndDialog stops it,
 * then answers the result stored in the object, not the value exec returns. A message box goes to
 * the hook if one is set, and otherwise to a QMessageBox built from the style bits.
 */
#include "platform/sv/Dialog.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/check/SoftCheck.h"
#include "platform/sv/Controls.h"
#include "platform/sv/QtBridge.h"
#include "platform/sv/Resource.h"

namespace sv {

namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook = nullptr;
    return hook;
}

// The dialog widget: Escape and the window's close box end a modal dialog
// through EndDialog like the Cancel button.
class DialogBridge : public Bridge<QDialog> {
public:
    DialogBridge(Window* owner, QWidget* parent) : Bridge<QDialog>(owner, true, parent) {}
    // ModalDialog is tried first because it is also a Dialog, and the second cast would match it
    // too.
    void reject() override {
        if (auto* d = dynamic_cast<ModalDialog*>(Owner()))
            Shielded([d] { d->EndDialog(ret::kCancel); });
        else if (auto* m = dynamic_cast<Dialog*>(Owner()))
            Shielded([m] { m->CloseByUser(); });
        else
            QDialog::reject();
    }
    // Names the base class's reject on purpose: the override would call CloseByUser, whose default
    // comes back here, without end.
    void HideDialog() { QDialog::reject(); }
};
} // namespace

Dialog::Dialog(Window* parent, uint16_t resourceId) : Window(parent, resourceId) {
    auto* d = new DialogBridge(this, parent ? parent->Widget() : nullptr);
    AttachWidget(d, true);
    if (const DialogDef* def = FindDialog(resourceId)) {
        SetText(def->title);
        // Unless both measures are above 0, the widget keeps the size Qt gives it.
        if (def->size.width > 0 && def->size.height > 0)
            SetOutputSizePixel(def->size);
    }
}

Dialog::Dialog(Window* parent) : Dialog(parent, 0) {}

Dialog::~Dialog() = default;

// The cast holds because the constructor attaches a DialogBridge.
void Dialog::CloseByUser() { static_cast<DialogBridge*>(Widget())->HideDialog(); }

void Dialog::SetDefaultButton(PushButton* button) {
    if (m_defaultButton == button)
        return;
    if (m_defaultButton)
        m_defaultButton->SetDefault(false);
    m_defaultButton = button;
    // The dialog widget presses its default button for Return and Enter.
    if (button)
        button->SetDefault(true);
}

ModalDialog::ModalDialog(Window* parent, uint16_t resourceId) : Dialog(parent, resourceId) {
    static_cast<QDialog*>(Widget())->setModal(true);
}

ModalDialog::ModalDialog(Window* parent) : ModalDialog(parent, 0) {}

int16_t ModalDialog::Execute() {
    // A dialog runs once at a time: nothing the program does while it runs
    // asks the same dialog to run again.
    if (!QZ_CHECK(!m_inExecute)) return ret::kCancel;
    m_ended = false;
    // Set before exec, since EndDialog stops the event loop only while this flag is on.
    m_inExecute = true;
    static_cast<QDialog*>(Widget())->exec();
    m_inExecute = false;
    return m_result;
}

// The result is stored before done, because Execute reads it as soon as the loop returns.
void ModalDialog::EndDialog(int16_t result) {
    m_result = result;
    m_ended = true;
    if (m_inExecute)
        static_cast<QDialog*>(Widget())->done(result);
}

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = hook; }

int16_t RunMessageBox(const MessageBoxRequest& r) {
    if (Hook())
        return Hook()(r);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (r.kind) {
    case BoxKind::kInfo: icon = QMessageBox::Information; break;
    case BoxKind::kWarning: icon = QMessageBox::Warning; break;
    case BoxKind::kError: icon = QMessageBox::Critical; break;
    case BoxKind::kQuery: icon = QMessageBox::Question; break;
    default: break;
    }
    QMessageBox box(icon, ToQString(r.title), ToQString(r.text), QMessageBox::NoButton,
                    r.parent ? r.parent->Widget() : nullptr);
    struct Choice {
        QMessageBox::StandardButton button;
        int16_t result;
        uint16_t def;
    };
    // The style is split by masks: kYesNo with kDefNo is 0x0043, so the low digit 3 picks Yes and
    // No, and 0x0040 makes No the default. An unknown button set gets a single OK.
    std::vector<Choice> choices;
    switch (r.style & mb::kButtonMask) {
    case mb::kOkCancel:
        choices = {{QMessageBox::Ok, ret::kOk, mb::kDefOk}, {QMessageBox::Cancel, ret::kCancel, mb::kDefCancel}};
        break;
    case mb::kYesNo:
        choices = {{QMessageBox::Yes, ret::kYes, mb::kDefYes}, {QMessageBox::No, ret::kNo, mb::kDefNo}};
        break;
    case mb::kYesNoCancel:
        choices = {{QMessageBox::Yes, ret::kYes, mb::kDefYes}, {QMessageBox::No, ret::kNo, mb::kDefNo},
                   {QMessageBox::Cancel, ret::kCancel, mb::kDefCancel}};
        break;
    case mb::kRetryCancel:
        choices = {{QMessageBox::Retry, ret::kRetry, mb::kDefRetry},
                   {QMessageBox::Cancel, ret::kCancel, mb::kDefCancel}};
        break;
    default: choices = {{QMessageBox::Ok, ret::kOk, mb::kDefOk}}; break;
    }
    for (const Choice& c : choices) {
        QPushButton* b = box.addButton(c.button);
        // A default that is not in the button set matches nothing, and the choice is left to Qt.
        if ((r.style & mb::kDefaultMask) == c.def)
            box.setDefaultButton(b);
    }
    box.exec();
    // The clicked button is turned back into a result through the same table. No match answers
    // kCancel, even for a set without a Cancel button.
    const auto chosen = box.standardButton(box.clickedButton());
    for (const Choice& c : choices)
        if (c.button == chosen)
            return c.result;
    return ret::kCancel;
}

} // namespace sv
