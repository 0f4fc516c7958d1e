/*
 * Runs what look-up windows have in common, on top of a search band and layouts that the derived
 * class supplies. A command enters through ExecuteCommand, is looked up in the static table of
 * Commands, and its row calls a static function with the window as argument; that function acts on
 * the band's field or on a virtual of the derived class. Resize places the layout in use and
 * stores the size that RestoreSize reads back. The command functions use m_band without a check,
 * so it must exist before commands arrive.
 */
#include "tools/dictionary/LookUpWin.h"

#include <vector>

#include "app/AppConfig.h"
#include "app/CommandIds.h"
#include "app/Messages.h"
#include "tools/ToolMenuRules.h"
#include "tools/dictionary/LookUpMenuRules.h"

CLookUpWin::CLookUpWin(sv::MdiWorkWindow* parent, uint16_t resourceId, int sizeKind, uint16_t withBandId,
                       uint16_t withoutBandId, int32_t extraMinHeight)
    : CDocWin(parent, resourceId), m_withBand(this, withBandId), m_withoutBand(this, withoutBandId),
      m_sizeKind(sizeKind), m_extraMinHeight(extraMinHeight) {}

void CLookUpWin::RestoreSize() {
    if (const CAppConfig* config = TheAppConfig()) {
        const TWinSize size = config->GetWindowSize(m_sizeKind);
        // A stored size of zero or less in either direction is ignored, and the window keeps the
        // size it has.
        if (size.width > 0 && size.height > 0)
            SetOutputSizePixel({size.width, size.height});
    }
}

void CLookUpWin::ShowPairTitle(const sv::String& pattern, const CXlatorHandle& translator) {
    // Works on a copy, so the caller's pattern keeps its placeholder for the next pair.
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

// The window's commands: one function a command (a few share one), in the
// order of the menus; the frame's own commands are not here.
void CLookUpWin::CloseCommand(CLookUpWin& w, uint16_t) {
    // A window that stays open is the answer the user gave.
    (void)w.Close();
}

void CLookUpWin::Cut(CLookUpWin& w, uint16_t) {
    if (w.m_band->Field().HasFocus()) {
        // Copying comes first, because clearing removes the selection it reads.
        w.m_band->CopyFieldSelection();
        w.m_band->ClearFieldSelection();
    }
}

void CLookUpWin::Copy(CLookUpWin& w, uint16_t) { w.CopySelection(); }

void CLookUpWin::Paste(CLookUpWin& w, uint16_t) {
    // Focus is tested first, so PasteTextFor does not run while another control has the keyboard.
    if (CStringDyn text; w.m_band->Field().HasFocus() && PasteTextFor(&w, kLongestFieldText, text))
        w.PasteWord(text);
}

void CLookUpWin::Clear(CLookUpWin& w, uint16_t) {
    if (w.m_band->Field().HasFocus())
        w.m_band->ClearFieldSelection();
}

void CLookUpWin::SearchBand(CLookUpWin& w, uint16_t) { w.ToggleSearchBand(); }

void CLookUpWin::WindowHelp(CLookUpWin& w, uint16_t) { w.RequestHelp(); }

// From the search field, Tab goes to the word list and Shift+Tab to the last pane; from elsewhere
// the focus ring picks the neighbour.
void CLookUpWin::MoveFocus(CLookUpWin& w, uint16_t command) {
    if (w.m_band->Field().HasFocus()) {
        if (command == cmd::kNextField)
            w.m_band->List().GrabFocus();
        else
            w.LastPane().GrabFocus();
    } else if (command == cmd::kNextField) {
        w.m_focusRing.FocusNext();
    } else {
        w.m_focusRing.FocusPrev();
    }
    // The band's Accept and Reject draw the keyboard's place.
    w.m_band->AcceptButton().Invalidate();
    w.m_band->RejectButton().Invalidate();
}

// Unlike Cut, Paste and Clear, this does not ask where the focus is: Enter acts on the field's
// text from anywhere in the window.
void CLookUpWin::Enter(CLookUpWin& w, uint16_t) {
    CAccentCombo& field = w.m_band->Field();
    field.AddToHistory(field.GetText());
    w.m_band->OnFieldSelect();
}

// The window's commands, and the ones it switches off: it neither saves,
// prints, finds nor translates.
std::span<const TCommandRow<CLookUpWin>> CLookUpWin::Commands() {
    static constexpr TCommandRow<CLookUpWin> kOwnRows[] = {
        {cmd::kClose, &CloseCommand},
        {cmd::kCut, &Cut},
        {cmd::kCopy, &Copy},
        {cmd::kPaste, &Paste},
        {cmd::kClear, &Clear},
        {cmd::kToggleSearch, &SearchBand},
        {cmd::kWindowHelp, &WindowHelp},
        {cmd::kNextField, &MoveFocus},
        {cmd::kPreviousField, &MoveFocus},
        {cmd::kEnter, &Enter},
        {cmd::kFind, nullptr, kDisabled},
        {cmd::kReplace, nullptr, kDisabled},
        {cmd::kSave, nullptr, kDisabled},
        {cmd::kPrint, nullptr, kDisabled},
    };
    static constexpr auto kRows = ToolWindowCommands(kOwnRows);
    return kRows;
}

std::span<const TMenuRule> LookUpWindowMenuRules() {
    static const std::vector<TMenuRule> kRules = RulesOf(CLookUpWin::Commands());
    return kRules;
}

bool CLookUpWin::ExecuteCommand(uint16_t command) {
    return RunCommand(Commands(), *this, command);
}

void CLookUpWin::Resize() {
    CDocWin::Resize();
    // A resize can arrive before the controls are made; nothing may be placed until m_built is
    // set.
    if (!m_built)
        return;
    const sv::Size out = GetOutputSizePixel();
    if (out.width <= 0 || out.height <= 0)
        return; // minimized
    CurrentLayout().EnforceMinSize();
    CurrentLayout().Place();
    if (BandShown())
        m_band->Arrange();
    // The early return above keeps a minimized window's empty size out of the configuration.
    if (CAppConfig* config = TheAppConfig())
        config->SetWindowSize(m_sizeKind, {int16_t(out.width), int16_t(out.height)});
}

// Turns the layout's minimum, which covers only the inside, into one for the whole window by
// adding the frame. With a layout minimum of 300 by 200, an outer size of 410 by 340 and an inner
// one of 400 by 300, the answer is 310 by 240 plus the extra height.
sv::Size CLookUpWin::GetMinSize() const {
    const sv::Size min = CurrentLayout().GetMinSize();
    const sv::Size outer = GetSizePixel();
    const sv::Size out = GetOutputSizePixel();
    return {min.width + outer.width - out.width, min.height + outer.height - out.height + m_extraMinHeight};
}
