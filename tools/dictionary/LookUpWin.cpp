#include "tools/dictionary/LookUpWin.h"

#include "app/AppConfig.h"
#include "app/CommandIds.h"
#include "app/Messages.h"
#include "tools/dictionary/LookUpMenuRules.h"

CLookUpWin::CLookUpWin(sv::MdiWorkWindow* parent, uint16_t resourceId, int sizeKind, uint16_t withBandId,
                       uint16_t withoutBandId, int32_t extraMinHeight)
    : CDocWin(parent, resourceId), m_withBand(this, withBandId), m_withoutBand(this, withoutBandId),
      m_sizeKind(sizeKind), m_extraMinHeight(extraMinHeight) {}

void CLookUpWin::RestoreSize() {
    if (const CAppConfig* config = TheAppConfig()) {
        const TWinSize size = config->GetWindowSize(m_sizeKind);
        if (size.width > 0 && size.height > 0)
            SetOutputSizePixel({size.width, size.height});
    }
}

void CLookUpWin::ShowPairTitle(const sv::String& pattern, const CXlatorHandle& translator) {
    sv::String title = pattern;
    ReplacePlaceholder(title, translator.IsEmpty() ? sv::String() : StrDynToString(translator.PairText()));
    SetText(title);
}

void CLookUpWin::AllowHover(bool on) {
    if (!on)
        HideButtonHelp();
    for (CBitmapButton* button : ToolButtons())
        button->SetHoverAllowed(on);
}

std::span<const TMenuRule> CLookUpWin::MenuRules() const { return LookUpWindowMenuRules(); }

bool CLookUpWin::ExecuteCommand(uint16_t command) {
    CAccentCombo& field = m_band->Field();
    switch (command) {
    case cmd::kClose:
        // A window that stays open is the answer the user gave.
        (void)Close();
        return true;
    case cmd::kCut:
    case cmd::kCutKey:
        if (field.HasFocus()) {
            m_band->CopyFieldSelection();
            m_band->ClearFieldSelection();
        }
        return true;
    case cmd::kCopy:
    case cmd::kCopyKey:
        CopySelection();
        return true;
    case cmd::kPaste:
    case cmd::kPasteKey:
        if (CStringDyn text; field.HasFocus() && PasteTextFor(this, kLongestFieldText, text))
            PasteWord(text);
        return true;
    case cmd::kClear:
        if (field.HasFocus())
            m_band->ClearFieldSelection();
        return true;
    case cmd::kToggleSearch:
        ToggleSearchBand();
        return true;
    case cmd::kWindowHelp:
        RequestHelp();
        return true;
    case cmd::kNextField:
    case cmd::kPreviousField:
        if (field.HasFocus()) {
            if (command == cmd::kNextField)
                m_band->List().GrabFocus();
            else
                LastPane().GrabFocus();
        } else if (command == cmd::kNextField) {
            m_focusRing.FocusNext();
        } else {
            m_focusRing.FocusPrev();
        }
        // The band's Accept and Reject draw the keyboard's place.
        m_band->AcceptButton().Invalidate();
        m_band->RejectButton().Invalidate();
        return true;
    case cmd::kEnter:
        field.AddToHistory(field.GetText());
        m_band->OnFieldSelect();
        return true;
    default:
        return false;
    }
}

void CLookUpWin::Resize() {
    CDocWin::Resize();
    if (!m_built)
        return;
    const sv::Size out = GetOutputSizePixel();
    if (out.width <= 0 || out.height <= 0)
        return; // minimized
    CurrentLayout().EnforceMinSize();
    CurrentLayout().Place();
    if (BandShown())
        m_band->Arrange();
    if (CAppConfig* config = TheAppConfig())
        config->SetWindowSize(m_sizeKind, {int16_t(out.width), int16_t(out.height)});
}

sv::Size CLookUpWin::GetMinSize() const {
    const sv::Size min = CurrentLayout().GetMinSize();
    const sv::Size outer = GetSizePixel();
    const sv::Size out = GetOutputSizePixel();
    return {min.width + outer.width - out.width, min.height + outer.height - out.height + m_extraMinHeight};
}
