#pragma once
// Dialogs made from a dialog resource (title and first size), modeless and
// modal, and the message boxes.

#include "platform/sv/Window.h"

namespace sv {

class PushButton;

class Dialog : public Window {
public:
    // A dialog of the resource; a resource number without definition gives
    // an empty untitled dialog. The dialog draws its own background (its
    // painting can add to it).
    Dialog(Window* parent, uint16_t resourceId);
    // A dialog without resource.
    explicit Dialog(Window* parent);
    ~Dialog() override;

    // Escape or the close box on a modeless dialog. The default hides it; a
    // dialog that keeps what was typed (histories, choices) closes its own
    // way. Modal dialogs end with ret::kCancel instead.
    virtual void CloseByUser();

    // The button that does the dialog's work: Return presses it wherever
    // the focus stands in the dialog (while it is shown and enabled), as
    // Escape cancels. An OK button is its dialog's default until the
    // dialog names another; null leaves Return to the control in focus.
    void SetDefaultButton(PushButton* button);
    PushButton* GetDefaultButton() const { return m_defaultButton; }

private:
    PushButton* m_defaultButton = nullptr;
};

class ModalDialog : public Dialog {
public:
    ModalDialog(Window* parent, uint16_t resourceId);
    explicit ModalDialog(Window* parent);

    // Runs the dialog until EndDialog; answers the result.
    virtual int16_t Execute();
    // Ends the dialog with the result (outside Execute, only records it).
    void EndDialog(int16_t result = ret::kCancel);
    bool IsInExecute() const { return m_inExecute; }
    // Whether EndDialog was called, and with what.
    bool IsEnded() const { return m_ended; }
    int16_t GetResult() const { return m_result; }

private:
    bool m_inExecute = false;
    bool m_ended = false;
    int16_t m_result = ret::kCancel;
};

// Message boxes. The style is one box kind, one button set and at most one
// default button.
namespace mb {
inline constexpr uint16_t kOk = 0x0001;
inline constexpr uint16_t kOkCancel = 0x0002;
inline constexpr uint16_t kYesNo = 0x0003;
inline constexpr uint16_t kYesNoCancel = 0x0004;
inline constexpr uint16_t kRetryCancel = 0x0005;
inline constexpr uint16_t kButtonMask = 0x000F;
inline constexpr uint16_t kDefOk = 0x0010;
inline constexpr uint16_t kDefCancel = 0x0020;
inline constexpr uint16_t kDefYes = 0x0030;
inline constexpr uint16_t kDefNo = 0x0040;
inline constexpr uint16_t kDefRetry = 0x0050;
inline constexpr uint16_t kDefaultMask = 0x00F0;
} // namespace mb

enum class BoxKind { kMessage, kInfo, kWarning, kError, kQuery };

struct MessageBoxRequest {
    BoxKind kind = BoxKind::kMessage;
    uint16_t style = mb::kOk;
    String title;
    String text;
    Window* parent = nullptr;
};

// Tests answer message boxes through this hook instead of a person; it
// returns the result the box would have. Null runs real boxes.
using MessageBoxHook = int16_t (*)(const MessageBoxRequest& request);
void SetMessageBoxHook(MessageBoxHook hook);

// Shows the box modally and answers the button chosen (ret::kOk, kYes, ...).
int16_t RunMessageBox(const MessageBoxRequest& request);

} // namespace sv
