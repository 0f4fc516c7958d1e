/*
 * Gives modal dialogs their shared behaviour and implements the number field and the sizing
 * helpers. A dialog is counted in the application shell from construction to destruction, and keys
 * pressed with the control key stop here. CNumericEdit keeps its value only as the text of the
 * field: SetValue writes it through FormatValue, and GetValue parses it afresh on each call.
 * SetRange therefore has to come before SetValue, because the decimal places decide how the text
 * is written and read.
 */
#include "app/ModalDlgBase.h"

#include <algorithm>

#include "app/AppShell.h"
#include "app/CtrlSizer.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "platform/sv/Resource.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
} // namespace

CModalDlgBase::CModalDlgBase(sv::Window* parent, uint16_t resourceId) : sv::ModalDialog(parent, resourceId) {
    AppShell().IncDialogCount();
}

CModalDlgBase::CModalDlgBase(sv::Window* parent) : sv::ModalDialog(parent) { AppShell().IncDialogCount(); }

// Matches the one increment made by either constructor; a new constructor must count too, or the
// shell's number drifts.
CModalDlgBase::~CModalDlgBase() { AppShell().DecDialogCount(); }

void CModalDlgBase::KeyInput(const sv::KeyEvent& event) {
    if (!event.IsMod1())
        sv::ModalDialog::KeyInput(event);
}

void CModalDlgBase::RequestHelp() {
    // A button without a handler, or a disabled one, would do nothing when clicked, so the base
    // class then takes the request.
    if (m_helpButton && m_helpButton->HasClickHdl() && m_helpButton->IsEnabled())
        m_helpButton->Click();
    else
        sv::ModalDialog::RequestHelp();
}

void CKeyFilterEdit::KeyInput(const sv::KeyEvent& event) {
    if (!event.IsMod1())
        sv::Edit::KeyInput(event);
}

CNumericEdit::CNumericEdit(sv::Window* dialog, uint16_t resourceId)
    : CKeyFilterEdit(dialog, resourceId), m_dialog(dialog) {}

void CNumericEdit::SetRange(int32_t minimum, int32_t maximum, int16_t decimals) {
    // GetValue compares these limits with scaled integers: with two decimals, a maximum of 1000
    // means 10.00.
    m_min = minimum;
    m_max = maximum;
    m_decimals = std::clamp<int16_t>(decimals, 0, 9);
}

// The digits with the point before the last `decimals` of them; a value with
// fewer digits than that is padded with zeros after "0." ("0.05").
CStringDyn CNumericEdit::FormatValue(int32_t value) const {
    // Widened before the sign is changed, because the lowest 32-bit value has no positive
    // counterpart.
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -int64_t(value) : int64_t(value));
    if (m_decimals > 0) {
        // With two decimals, 5 is first padded to "005" and the point then makes it "0.05"; 1234
        // needs no padding and becomes "12.34".
        if (digits.size() <= size_t(m_decimals))
            digits.insert(0, size_t(m_decimals) + 1 - digits.size(), '0');
        digits.insert(digits.size() - size_t(m_decimals), 1, '.');
    }
    if (negative)
        digits.insert(0, 1, '-');
    return CStringDyn(digits.c_str());
}

void CNumericEdit::SetValue(int32_t value) { SetText(StrDynToString(FormatValue(value))); }

int32_t CNumericEdit::GetValue(bool strict) const {
    const sv::String text = GetText();
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    // A blank field counts as 0 in strict mode too, before the range is looked at, so Validate
    // accepts it.
    if (i == text.size())
        return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    std::string whole;
    std::string fraction;
    bool point = false;
    for (; i < text.size() && text[i] != ' ' && text[i] != '\t'; ++i) {
        const char c = text[i];
        if (c == '.' && !point)
            point = true;
        else if (c >= '0' && c <= '9')
            (point ? fraction : whole) += c;
        else
            return strict ? kInvalid : 0;
    }
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    // Refuses anything after the number, as in "1 2", and a sign or point without digits. A
    // missing half is allowed: ".5" and "5." both count.
    if (i != text.size() || (whole.empty() && fraction.empty()))
        return strict ? kInvalid : 0;
    // With two decimals, "1.2" gives 1 and 20, read together as 120, while "1.239" gives 123.
    fraction.resize(size_t(m_decimals), '0'); // pads, or drops digits without rounding
    // Accumulated wide, so that a long text stays out of range instead of
    // wrapping around.
    int64_t v = 0;
    for (char c : whole + fraction) {
        v = v * 10 + (c - '0');
        // Far beyond any 32-bit limit, so stopping early cannot change the outcome of the range
        // checks below.
        if (v > int64_t(1) << 40)
            break;
    }
    if (negative)
        v = -v;
    if (v < m_min)
        return strict ? kInvalid : m_min;
    if (v > m_max)
        return strict ? kInvalid : m_max;
    return int32_t(v);
}

bool CNumericEdit::Validate() {
    if (GetValue(true) != kInvalid)
        return true;
    sv::String text = sv::ResString(str::kNumberRange);
    // The limits are shown only if at least one was set, and in the field's own notation, so the
    // user can type them as they appear.
    if (m_min != kNoMinimum || m_max != kNoMaximum)
        text += " [" + StrDynToString(FormatValue(m_min)) + "..." + StrDynToString(FormatValue(m_max)) + "]";
    sv::MessageBoxRequest r;
    r.kind = sv::BoxKind::kError;
    r.style = sv::mb::kOk | sv::mb::kDefOk;
    r.title = sv::ResString(str::kNumberError);
    r.text = text;
    r.parent = m_dialog;
    sv::RunMessageBox(r);
    AfterMessageBox();
    // Done after the box has closed, so that the user is back in the field to correct it.
    GrabFocus();
    return false;
}

void SetWindowSize(sv::Window* window, int32_t width, int32_t height) {
    window->SetSizePixel(sv::Size{width, height});
}

void SetStdWidth(sv::Window* window) {
    window->SetSizePixel(sv::Size{AppShell().GetStdUnit(), window->GetSizePixel().height});
}

void SetStdHeight(sv::Window* window) {
    window->SetSizePixel(sv::Size{window->GetSizePixel().width, AppShell().GetStdUnit()});
}

void FitWindowToText(sv::Window* window) {
    CCtrlSizer sizer(kSizeText, kSizeButton);
    sizer.Include(sv::Size{window->GetSizePixel().width, 0});
    sizer.Measure(window);
    sizer.Apply();
}

void CentreWindow(sv::Window* window) { AppShell().PlaceWindow(window); }

// Removes every '~' in the text, not just the first.
void DropMnemonic(sv::Window* window) {
    sv::String text = window->GetText();
    text.erase(std::remove(text.begin(), text.end(), '~'), text.end());
    window->SetText(text);
}
