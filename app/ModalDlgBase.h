#pragma once
// The base of every modal dialog, with the controls that dialogs share: a
// push button that reports its size, an edit that swallows control-key
// combinations and a numeric edit with range and decimal places; and the
// small sizing helpers.

#include <cstdint>

#include "core/StringDyn.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Dialog.h"

// Counts itself among the application's open modal dialogs for its whole
// life, and swallows every key typed with the control key.
class CModalDlgBase : public sv::ModalDialog {
public:
    CModalDlgBase(sv::Window* parent, uint16_t resourceId);
    // A dialog built without resource.
    explicit CModalDlgBase(sv::Window* parent);
    ~CModalDlgBase() override;

    void KeyInput(const sv::KeyEvent& event) override;
    void Activate() override {}
    // F1 does what the dialog's Help button does, when it has one that acts;
    // otherwise the dialog's help id (or its parent's) is shown.
    void RequestHelp() override;

protected:
    void SetHelpButton(sv::Button& button) { m_helpButton = &button; }

    // Free for the dialogs built on this one.
    void* m_user1 = nullptr;
    void* m_user2 = nullptr;

private:
    sv::Button* m_helpButton = nullptr;
};

class CPushButtonEx : public sv::PushButton {
public:
    CPushButtonEx(sv::Window* parent, uint16_t resourceId) : sv::PushButton(parent, resourceId) {}
    sv::Size GetButtonSize() const { return GetSizePixel(); }
};

class CKeyFilterEdit : public sv::Edit {
public:
    CKeyFilterEdit(sv::Window* parent, uint16_t resourceId) : sv::Edit(parent, resourceId) {}
    void KeyInput(const sv::KeyEvent& event) override;
    void GetFocus() override {}
};

// An edit for a number with a range and decimal places; values are 32-bit
// integers scaled by 10 to the power of the decimal places.
class CNumericEdit : public CKeyFilterEdit {
public:
    static constexpr int32_t kNoMinimum = -2147483647;
    static constexpr int32_t kNoMaximum = 2147483647;
    static constexpr int32_t kInvalid = -2147483647 - 1;

    CNumericEdit(sv::Window* dialog, uint16_t resourceId);
    void SetRange(int32_t minimum, int32_t maximum, int16_t decimals);
    void SetValue(int32_t value);
    // Strict: kInvalid for a text that is not a number or lies outside the
    // range. Lenient: 0 for such a text, the nearer limit outside the range.
    int32_t GetValue(bool strict) const;
    // Shows the range message and takes the focus when the value is invalid.
    [[nodiscard]] bool Validate();
    // The value as the edit shows it, with the decimal point.
    CStringDyn FormatValue(int32_t value) const;

private:
    sv::Window* m_dialog;
    int32_t m_min = kNoMinimum;
    int32_t m_max = kNoMaximum;
    int16_t m_decimals = 0;
};

void SetWindowSize(sv::Window* window, int32_t width, int32_t height);
// Width (height) becomes the standard unit, the other side kept.
void SetStdWidth(sv::Window* window);
void SetStdHeight(sv::Window* window);
// Sizes a control to its text as a button is sized, from its current width.
void FitWindowToText(sv::Window* window);
void CentreWindow(sv::Window* window);
// Takes the mnemonic marker out of the text of a control that shows it
// plainly (a label without a control to take the mnemonic, a tab drawn by
// the program).
void DropMnemonic(sv::Window* window);
