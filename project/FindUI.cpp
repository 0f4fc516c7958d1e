/*
 * Runs the Find dialog: its controls become a request for the find cycle, and the cycle's outcome
 * comes back as focus, history and button changes. Each operation goes through PrepareCycle, one
 * step of m_cycle and AfterOperation, in that order. Changes to text or options restart the cycle,
 * and so does coming back to a window whose selection or pane has moved since it was last
 * remembered. The target window is looked up anew for each use, because the dialog stays open
 * while document windows come and go. Settings are read once at construction and written back when
 * the dialog is closed.
 */
#include "project/FindUI.h"

#include <algorithm>

#include "app/CtrlSizer.h"
#include "app/DocWin.h"
#include "app/Messages.h"
#include "app/ModalDlgBase.h"
#include "app/OptionsDlg.h"
#include "app/OptionsWindow.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "app/XlatorHandle.h"

namespace {

using A = CLayoutAttach;

// One bound for the arrays in the settings and for the combo boxes, so an index below it fits
// both.
constexpr uint16_t kHistorySize = CFindSettings::kHistory;

// A button's text without its access-key marker.
sv::String WithoutTilde(const sv::String& text) {
    // Lets the dialog's title in Replace mode reuse the Replace button's text: "~Replace" becomes
    // "Replace". Every tilde goes, not just the first.
    sv::String plain;
    for (char c : text)
        if (c != '~')
            plain += c;
    return plain;
}

// Entry 0 is the newest text and also fills the edit field, selected whole so that typing replaces
// it. Empty entries are skipped, and a count of 0 leaves the field empty.
void FillHistory(CAccentCombo& box, const std::array<CStringDyn, CFindSettings::kHistory>& history, int count) {
    box.Clear();
    for (int i = 0; i < std::min<int>(count, kHistorySize); ++i)
        if (!history[size_t(i)].IsEmpty())
            box.InsertEntry(StrDynToString(history[size_t(i)]));
    box.SetText(StrDynToString(count > 0 ? history[0] : CStringDyn()));
    box.SetSelection(sv::Selection{0, int32_t(box.GetText().size())});
}

// Writes every slot, not only those in use: with three entries, slots 0 to 2 are filled and the
// rest cleared, so no older text lingers behind the returned count.
int StoreHistory(const sv::ComboBox& box, std::array<CStringDyn, CFindSettings::kHistory>& history) {
    const int count = std::min<int>(box.GetEntryCount(), kHistorySize);
    for (int i = 0; i < kHistorySize; ++i)
        history[size_t(i)] = i < count ? StringToStrDyn(box.GetEntry(uint16_t(i))) : CStringDyn();
    return count;
}

} // namespace

// Equal entries are removed from the last index down, so a removal does not shift the ones still
// to be checked. Adding B to A, B, C leaves A, C and then gives B, A, C.
void AddToFindHistory(sv::ComboBox& box, const sv::String& text) {
    if (text.empty())
        return;
    // Removing entries keeps the edit field's text.
    for (uint16_t i = box.GetEntryCount(); i-- > 0;)
        if (box.GetEntry(i) == text)
            box.RemoveEntry(i);
    // The insertion comes before the trimming, so a full list drops its oldest entry at the bottom
    // and keeps the new one.
    box.InsertEntry(text, 0);
    while (box.GetEntryCount() > kHistorySize)
        box.RemoveEntry(uint16_t(box.GetEntryCount() - 1));
}

// The settings are held by reference and must outlive the dialog, which writes to them on closing.
// The handlers are connected before the mode is chosen and the settings are loaded into the
// controls.
CFindUI::CFindUI(sv::Window* parent, uint16_t resourceId, CFindSettings& settings, bool findOnly)
    : sv::Dialog(parent, resourceId), m_settings(settings),
      m_findLabel(this, ctl::find::kFindLabel), m_findBox(this, ctl::find::kFindBox),
      m_replaceLabel(this, ctl::find::kReplaceLabel), m_replaceBox(this, ctl::find::kReplaceBox),
      m_direction(this, ctl::find::kDirection), m_up(this, ctl::find::kUp),
      m_down(this, ctl::find::kDown), m_selectionOnly(this, ctl::find::kSelectionOnly),
      m_matchCase(this, ctl::find::kMatchCase), m_wholeWords(this, ctl::find::kWholeWords),
      m_findNext(this, ctl::find::kFindNext), m_cancel(this, ctl::find::kCancel),
      m_close(this, ctl::find::kClose), m_replaceMode(this, ctl::find::kReplaceMode),
      m_replace(this, ctl::find::kReplace), m_replaceAll(this, ctl::find::kReplaceAll),
      m_help(this, ctl::find::kHelp), m_layout(this, 18) {
    SetDefaultButton(&m_findNext);
    m_findBox.SetHistorySize(kHistorySize);
    m_replaceBox.SetHistorySize(kHistorySize);
    m_findNext.SetClickHdl([this](sv::Window*) { FindNext(); });
    m_replace.SetClickHdl([this](sv::Window*) { ReplaceOne(); });
    m_replaceAll.SetClickHdl([this](sv::Window*) { ReplaceAll(); });
    m_replaceMode.SetClickHdl([this](sv::Window*) { SetReplaceMode(); });
    m_cancel.SetClickHdl([this](sv::Window*) { CloseDialog(); });
    m_close.SetClickHdl([this](sv::Window*) { CloseDialog(); });
    m_help.SetClickHdl([this](sv::Window*) { ShowHelp(); });
    for (sv::CheckBox* box : {&m_selectionOnly, &m_matchCase, &m_wholeWords})
        box->SetClickHdl([this](sv::Window*) { OptionsChanged(); });
    for (sv::RadioButton* radio : {&m_up, &m_down})
        radio->SetClickHdl([this](sv::Window*) { OptionsChanged(); });
    m_findBox.SetModifyHdl([this](sv::Window*) { FindTextModified(); });
    m_findBox.SetSelectHdl([this](sv::Window*) { FindEntrySelected(); });
    m_replaceBox.SetModifyHdl([this](sv::Window*) { ReplaceTextModified(); });
    m_replaceBox.SetSelectHdl([this](sv::Window*) { ReplaceEntrySelected(); });

    // Cancel and Close share one place in the layout; Close stays hidden until AfterOperation
    // swaps the two.
    m_close.Hide();
    m_findOnly = findOnly;
    if (findOnly) {
        SetText(StrDynToString(ResText(str::kFindTitle)));
        for (sv::Window* w : std::initializer_list<sv::Window*>{&m_replaceBox, &m_replaceLabel, &m_replace,
                                                                &m_replaceAll})
            w->Hide();
    } else {
        SetText(WithoutTilde(m_replace.GetText()));
        m_replaceMode.Hide();
    }
    // The buttons start disabled whatever the settings hold; Activate enables them once there is a
    // window to search and a text to find.
    m_replace.Disable();
    m_replaceAll.Disable();
    m_findNext.Disable();
    Arrange();
    m_findBox.Show();
    m_findBox.GrabFocus();
    LoadSettings();
}

CFindUI::~CFindUI() = default;

// Both radio buttons are set from the one value, so exactly one is on: 0 means up, anything else
// down. CloseDialog writes 0 or 1 back.
void CFindUI::LoadSettings() {
    m_cycle.OptionsChanged();
    FillHistory(m_findBox, m_settings.findHistory, m_settings.findCount);
    FillHistory(m_replaceBox, m_settings.replaceHistory, m_settings.replaceCount);
    const bool forward = m_settings.direction != 0;
    m_down.Check(forward);
    m_up.Check(!forward);
    m_matchCase.Check(m_settings.matchCase);
    m_wholeWords.Check(m_settings.wholeWord);
    m_selectionOnly.Check(m_settings.selectionOnly);
}

// Sizes come first and positions after, since the items are placed relative to one another and the
// group box is sized from its radio buttons.
void CFindUI::Arrange() {
    SizeAlike({&m_findNext, &m_cancel, &m_close, &m_replaceMode, &m_replace, &m_replaceAll, &m_help}, kSizeButton,
              96);
    // Alt and a label's letter goes to the text the label names.
    m_findLabel.SetMnemonicTarget(&m_findBox);
    m_replaceLabel.SetMnemonicTarget(&m_replaceBox);
    for (sv::FixedText* label : {&m_findLabel, &m_replaceLabel})
        FitToText(label, kSizeText, kSizeText);
    for (sv::Window* box : std::initializer_list<sv::Window*>{&m_selectionOnly, &m_matchCase, &m_wholeWords})
        FitToText(box, kSizeCheck, kSizeText);
    FitToText(&m_up, kSizeRadio, kSizeText);
    FitToText(&m_down, kSizeRadio, kSizeText);
    SetWindowSize(&m_findBox, 240, CCtrlSizer::EditHeight());
    SetWindowSize(&m_replaceBox, 240, CCtrlSizer::EditHeight());
    const sv::Size up = m_up.GetSizePixel();
    const sv::Size down = m_down.GetSizePixel();
    // The 28 is the radio buttons' inset of 14 (34 less 20) on both sides; the 40 is 24 above them
    // (34 less 10), 6 between them and 10 below. Radio buttons of 80 by 20 and 90 by 20 give a box
    // of 118 by 80.
    SetWindowSize(&m_direction, std::max(up.width, down.width) + 28, up.height + down.height + 40);
    // The combo boxes start after the wider label.
    sv::Window* wider =
        m_findLabel.GetSizePixel().width >= m_replaceLabel.GetSizePixel().width ? &m_findLabel : &m_replaceLabel;

    CDlgLayout& l = m_layout;
    l.Reset();
    auto keep = A::Fixed(kAttachKeep, 0);
    l.AddItem(CLayoutItem(&m_findLabel, 0, A::Fixed(kAttachEdge, 10), keep, A::Fixed(kAttachEdge, 16), keep));
    l.AddItem(CLayoutItem(&m_findBox, 0, A::FixedTo(kAttachAfter, wider, 8), keep, A::Fixed(kAttachEdge, 12), keep));
    l.AddItem(CLayoutItem(&m_replaceLabel, 0, A::Fixed(kAttachEdge, 10), keep,
                          A::FixedTo(kAttachAfter, &m_findBox, 14), keep));
    l.AddItem(CLayoutItem(&m_replaceBox, 0, A::FixedTo(kAttachAlign, &m_findBox, 0), keep,
                          A::FixedTo(kAttachAfter, &m_findBox, 10), keep));
    l.AddItem(CLayoutItem(&m_selectionOnly, 0, A::Fixed(kAttachEdge, 10), keep,
                          A::FixedTo(kAttachAfter, &m_replaceBox, 16), keep));
    l.AddItem(CLayoutItem(&m_matchCase, 0, A::Fixed(kAttachEdge, 10), keep,
                          A::FixedTo(kAttachAfter, &m_selectionOnly, 8), keep));
    l.AddItem(CLayoutItem(&m_wholeWords, 0, A::Fixed(kAttachEdge, 10), keep,
                          A::FixedTo(kAttachAfter, &m_matchCase, 8), keep));
    l.AddItem(CLayoutItem(&m_direction, 0, A::FixedTo(kAttachAfter, &m_selectionOnly, 20), keep,
                          A::FixedTo(kAttachAfter, &m_replaceBox, 10), keep));
    // The radio buttons inside the group box, below its title.
    l.AddItem(CLayoutItem(&m_up, 0, A::FixedTo(kAttachAfter, &m_selectionOnly, 34), keep,
                          A::FixedTo(kAttachAfter, &m_replaceBox, 34), keep));
    l.AddItem(CLayoutItem(&m_down, 0, A::FixedTo(kAttachAfter, &m_selectionOnly, 34), keep,
                          A::FixedTo(kAttachAfter, &m_up, 6), keep));
    // The buttons in a column beside the texts; those of one place share it
    // (Replace... in Find mode, Replace in Replace mode; Cancel before the
    // first replacement, Close after it).
    const std::initializer_list<std::initializer_list<sv::PushButton*>> rows = {
        {&m_findNext}, {&m_replaceMode, &m_replace}, {&m_replaceAll}, {&m_cancel, &m_close}, {&m_help}};
    // The first row hangs from the dialog's edge, each later one from the first button of the row
    // above. That button may be hidden, which does no harm, as the buttons were all sized alike. A
    // row must hold at least one button.
    sv::Window* above = nullptr;
    for (const auto& row : rows) {
        for (sv::PushButton* button : row)
            l.AddItem(CLayoutItem(button, 0, A::FixedTo(kAttachAfter, &m_findBox, 16), keep,
                                  above ? A::FixedTo(kAttachAfter, above, 6) : A::Fixed(kAttachEdge, 10), keep));
        above = *row.begin();
    }
    l.Place();
    const sv::Size extent = l.GetExtent();
    SetOutputSizePixel({extent.width + 6, extent.height + 6});
}

// The order of the tests matters: the window must be known to be in the open list before a method
// is called on it. Callers must handle null, and should ask again rather than keep the pointer.
CMdiWinBase* CFindUI::TargetWindow() const {
    CMdiWinBase* window = DocWinHost().GetCurrentDocWin();
    if (window == nullptr || !COpenWinList::Contains(window) || !window->SearchesText())
        return nullptr;
    return window;
}

void CFindUI::SetMode(bool replace) {
    if (replace == !m_findOnly)
        return;
    if (replace)
        SetReplaceMode();
    else
        SetFindMode();
}

// The hidden replace box keeps its text, so a return to Replace mode shows the replacement as it
// was left.
void CFindUI::SetFindMode() {
    SetText(StrDynToString(ResText(str::kFindTitle)));
    m_findOnly = true;
    for (sv::Window* w : std::initializer_list<sv::Window*>{&m_replaceBox, &m_replaceLabel, &m_replace,
                                                            &m_replaceAll})
        w->Hide();
    m_replaceMode.Show();
}

// Also the handler of the mode button, so the focus moves to the replace box before that button is
// hidden.
void CFindUI::SetReplaceMode() {
    if (!m_findOnly)
        return;
    m_findOnly = false;
    SetText(WithoutTilde(m_replace.GetText()));
    m_replaceLabel.Show();
    m_replaceBox.Show();
    m_replaceBox.GrabFocus();
    m_replaceMode.Hide();
    m_replace.Show();
    m_replaceAll.Show();
    // EnableButtons turns both replace buttons off in Find mode, so they have to be set again
    // here.
    const bool text = !m_findBox.GetText().empty();
    m_replace.Enable(text);
    m_replaceAll.Enable(text);
}

void CFindUI::OptionsChanged() {
    m_cycle.OptionsChanged();
    // The accent key of both boxes follows the source language of the window.
    auto* window = dynamic_cast<CDocWin*>(TargetWindow());
    // With no target, or a window of another kind or without a translator, the boxes keep the
    // accent keys they had.
    if (window && window->GetKind() == COptionsWindow::kProjectKind && window->HasTranslator()) {
        const CXlatorHandle translator = window->GetTranslator();
        if (!translator.IsEmpty()) {
            CStringDyn source, target;
            translator.LanguageAccents(source, target);
            m_findBox.SetAccentSequence(StrDynToString(source));
            m_replaceBox.SetAccentSequence(StrDynToString(source));
        }
    }
}

void CFindUI::FindTextModified() {
    OptionsChanged();
    const bool on = !m_findBox.GetText().empty() && TargetWindow() != nullptr;
    m_findNext.Enable(on);
    m_replace.Enable(on);
    m_replaceAll.Enable(on);
}

// The text needs no test here, because empty texts are kept out of the history.
void CFindUI::FindEntrySelected() {
    OptionsChanged();
    m_findNext.Enable(TargetWindow() != nullptr);
}

void CFindUI::ReplaceTextModified() { OptionsChanged(); }

void CFindUI::ReplaceEntrySelected() {
    OptionsChanged();
    const bool on = TargetWindow() != nullptr;
    m_replace.Enable(on);
    m_replaceAll.Enable(on);
}

void CFindUI::EnableButtons() {
    const bool on = TargetWindow() != nullptr && !m_findBox.GetText().empty();
    m_findNext.Enable(on);
    m_replace.Enable(on && !m_findOnly);
    m_replaceAll.Enable(on && !m_findOnly);
}

// Decides whether the running cycle may go on. A new window, another pane or a moved selection
// restarts it, so the next search begins where the user now is; if nothing has changed since
// Remember, Find Next carries on from the last match.
void CFindUI::Activate() {
    EnableButtons();
    CMdiWinBase* window = TargetWindow();
    if (window == nullptr)
        return;
    if (window != m_seenWindow) {
        m_seenWindow = window;
        m_cycle.SetTarget(window);
        OptionsChanged();
        Remember();
        return;
    }
    TDocSelection now;
    uint8_t pane = 0;
    window->GetSelection(now, pane);
    if (pane != m_seenPane || !(now.start == m_seenSelection.start) || !(now.end == m_seenSelection.end))
        OptionsChanged();
    Remember();
}

void CFindUI::Deactivate() { Remember(); }

// Takes the state that Activate compares with. It must run after each change the cycle itself
// makes to the selection, or that change would look like the user's. m_seenWindow is only
// compared, never called, so it may outlast its window.
void CFindUI::Remember() {
    CMdiWinBase* window = TargetWindow();
    if (window == nullptr)
        return;
    m_seenWindow = window;
    window->GetSelection(m_seenSelection, m_seenPane);
}

// Copies the controls at the moment of use and leaves the cycle's progress alone: SetTarget
// restarts it only for another window, and the change handlers have already dealt with edits.
bool CFindUI::PrepareCycle() {
    CMdiWinBase* window = TargetWindow();
    if (window == nullptr || m_findBox.GetText().empty())
        return false;
    m_cycle.SetTarget(window);
    TFindRequest& controls = m_cycle.Controls();
    controls.findText = StringToStrDyn(m_findBox.GetText());
    controls.replaceText = StringToStrDyn(m_replaceBox.GetText());
    controls.matchCase = m_matchCase.IsChecked();
    controls.wholeWords = m_wholeWords.IsChecked();
    controls.forward = m_down.IsChecked();
    controls.selectionOnly = m_selectionOnly.IsChecked();
    return true;
}

// Remember comes first, since taking the focus back can activate the dialog, and Activate would
// then see the selection moved by the search and restart the cycle.
void CFindUI::AfterOperation(bool replaced) {
    Remember();
    // A message box of the cycle ("not found", "continue from the start?")
    // gives the keyboard back to the frame it was shown over; the open
    // dialog takes it back, so that the next Return finds again.
    if (IsVisible())
        BringToFront();
    GrabFocus();
    AddToFindHistory(m_findBox, m_findBox.GetText());
    // True after any Replace or Replace All that ran, even with nothing replaced. Both buttons
    // call CloseDialog; only the one shown changes.
    if (replaced) {
        AddToFindHistory(m_replaceBox, m_replaceBox.GetText());
        m_close.Show();
        m_cancel.Hide();
    }
}

void CFindUI::FindNext() {
    if (!PrepareCycle())
        return;
    m_cycle.FindNext();
    AfterOperation(false);
}

void CFindUI::ReplaceOne() {
    if (!PrepareCycle())
        return;
    m_cycle.ReplaceOne();
    AfterOperation(true);
}

void CFindUI::ReplaceAll() {
    if (!PrepareCycle())
        return;
    m_cycle.ReplaceAll();
    AfterOperation(true);
}

// The one place that writes the settings, for Cancel as well as Close. The dialog is only hidden,
// so its texts and cycle remain for a later Find Next.
void CFindUI::CloseDialog() {
    m_settings.findCount = StoreHistory(m_findBox, m_settings.findHistory);
    m_settings.replaceCount = StoreHistory(m_replaceBox, m_settings.replaceHistory);
    m_settings.direction = m_down.IsChecked() ? 1 : 0;
    m_settings.matchCase = m_matchCase.IsChecked();
    m_settings.wholeWord = m_wholeWords.IsChecked();
    m_settings.selectionOnly = m_selectionOnly.IsChecked();
    Hide();
}

void CFindUI::ShowHelp() {
    if (CTransApp* app = TheApp()) {
        // The main help file is chosen first, so that the topic is looked up there.
        app->SetMainHelpFile();
        app->ShowHelp(m_findOnly ? kHelpFind : kHelpReplace);
    }
}

// The caller owns the dialog through `dialog`, and later calls reuse it. The mode given to the
// constructor makes SetMode do nothing on the first call.
void ShowFindUI(std::unique_ptr<sv::Window>& dialog, sv::Window* parent, CFindSettings& settings, bool replace) {
    if (!dialog) {
        dialog = std::make_unique<CFindUI>(parent, dlg::kFind, settings, !replace);
        CentreWindow(dialog.get());
    }
    auto* find = dynamic_cast<CFindUI*>(dialog.get());
    if (find == nullptr)
        return;
    find->SetMode(replace);
    find->Show();
    // Called directly so that the buttons and the target are up to date at once, also when the
    // dialog was already showing.
    find->Activate();
    find->GrabFocus();
    // Comes last, because SetReplaceMode may have moved the focus to the replace box.
    find->FindBox().GrabFocus();
}

// Works with a hidden dialog too. True means there was a text to find, not that a match was found:
// without a target window FindNext returns without searching.
bool FindNextWithUI(sv::Window* dialog) {
    auto* find = dynamic_cast<CFindUI*>(dialog);
    if (find == nullptr || find->FindBox().GetText().empty())
        return false;
    find->FindNext();
    return true;
}

void InstallFindUI() {
    CTransApp::SetFindDialogShower(ShowFindUI);
    CTransApp::SetFindNextRunner(FindNextWithUI);
}
