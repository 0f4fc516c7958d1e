/*
 * Walks a document window word by word and lets the user ignore, change or add each word that the
 * scan stops at. CheckTarget picks the window and begins the scan; after that the dialog and the
 * window talk through the one record m_state, in which the window reports word, status and
 * translator and the dialog supplies the replacement, the options and the ignore list. The ignore
 * and change buttons do their part and then call ScanStep, which asks for the next word and either
 * offers suggestions or ends the scan. Since the window can close at any time, the handlers call
 * HasTarget before they use it.
 */
#include "tools/dictionary/WordScanDlg.h"

#include "app/CtrlSizer.h"
#include "app/DocWin.h"
#include "app/Messages.h"
#include "app/OptionsDlg.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "core/Str16.h"
#include "engine/EngineApi.h"

namespace {

using A = CLayoutAttach;

// One of the translator's headword searches, empty without an engine.
CStringDyn Headword(const CXlatorHandle* translator, const CStringDyn& word,
                    CStr16 (CEngineApi3::*search)(int32_t, const CStr16&)) {
    // The search is passed as a pointer to an engine member, so different searches share this
    // check and the text conversion.
    if (translator == nullptr || translator->IsEmpty())
        return CStringDyn();
    return StrDynFromStr16((translator->Engine()->*search)(translator->SessionId(), Str16FromStrDyn(word)));
}

} // namespace

CWordScanDlg::CWordScanDlg(sv::Window* parent, uint16_t resourceId)
    : sv::Dialog(parent, resourceId), m_wordLabel(this, ctl::wordScan::kWordLabel),
      m_word(this, ctl::wordScan::kWord), m_changeToLabel(this, ctl::wordScan::kChangeToLabel),
      m_changeTo(this, ctl::wordScan::kChangeTo),
      m_uppercase(this, ctl::wordScan::kIgnoreUppercase),
      m_numbers(this, ctl::wordScan::kIgnoreNumbers), m_start(this, ctl::wordScan::kStart),
      m_ignore(this, ctl::wordScan::kIgnore), m_ignoreAll(this, ctl::wordScan::kIgnoreAll),
      m_change(this, ctl::wordScan::kChange), m_changeAll(this, ctl::wordScan::kChangeAll),
      m_add(this, ctl::wordScan::kAdd), m_help(this, ctl::wordScan::kHelp),
      m_close(this, ctl::wordScan::kClose), m_layout(this, 20) {
    // The bare title is kept because Activate appends the language pair to it; appending to the
    // current title would pile up pairs.
    m_titleBase = GetText();
    // The record only points to the list. The dialog owns it and has to outlive the scans that use
    // the record.
    m_state.ignoreList = &m_ignoreList;
    m_start.SetClickHdl([this](sv::Window*) { OnStart(); });
    m_ignore.SetClickHdl([this](sv::Window*) { OnIgnore(); });
    m_ignoreAll.SetClickHdl([this](sv::Window*) { OnIgnoreAll(); });
    m_change.SetClickHdl([this](sv::Window*) { OnChange(); });
    m_changeAll.SetClickHdl([this](sv::Window*) { OnChangeAll(); });
    m_add.SetClickHdl([this](sv::Window*) { OnAdd(); });
    m_close.SetClickHdl([this](sv::Window*) { CloseDialog(); });
    m_help.SetClickHdl([](sv::Window*) {
        if (CTransApp* app = TheApp()) {
            app->SetMainHelpFile();
            app->ShowHelp(kHelpWordScan);
        }
    });
    SetHelpId(kHelpWordScan);
    // Picking a suggestion changes the word at once.
    m_changeTo.SetSelectHdl([this](sv::Window*) {
        // ShowSuggestions sets the flag while it fills the box, so a selection reported during the
        // filling does not change the document.
        if (!m_filling)
            OnChange();
    });
    Arrange();
    DisableScanButtons();
    // The Word Scan command shows it.
    Hide();
}

CWordScanDlg::~CWordScanDlg() = default;

void CWordScanDlg::Arrange() {
    // The controls get their sizes before the layout is built, because the items below fix only
    // the left and top edges and keep the size on the other two.
    SizeAlike({&m_start, &m_ignore, &m_ignoreAll, &m_change, &m_changeAll, &m_add, &m_help, &m_close},
              kSizeButton, 88);
    ShowWithoutMnemonic(m_wordLabel);
    ShowWithoutMnemonic(m_changeToLabel);
    FitToText(&m_wordLabel, kSizeText, kSizeText);
    FitToText(&m_changeToLabel, kSizeText, kSizeText);
    FitToText(&m_uppercase, kSizeCheck, kSizeText);
    FitToText(&m_numbers, kSizeCheck, kSizeText);
    SetWindowSize(&m_word, 220, CCtrlSizer::EditHeight());
    SetWindowSize(&m_changeTo, 220, CCtrlSizer::EditHeight());

    CDlgLayout& l = m_layout;
    l.AddItem(CLayoutItem(&m_wordLabel, 0, A::Fixed(kAttachEdge, 10), A::Fixed(kAttachKeep, 0),
                          A::Fixed(kAttachEdge, 10), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_word, 0, A::Fixed(kAttachEdge, 10), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_wordLabel, 4), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_changeToLabel, 0, A::Fixed(kAttachEdge, 10), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_word, 10), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_changeTo, 0, A::Fixed(kAttachEdge, 10), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_changeToLabel, 4), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_uppercase, 0, A::Fixed(kAttachEdge, 10), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_changeTo, 16), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_numbers, 0, A::Fixed(kAttachEdge, 10), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_uppercase, 6), A::Fixed(kAttachKeep, 0)));
    // The buttons form a column to the right of the word field: the first lines up with the
    // field's top, and each later one sits 6 below the button before it.
    sv::Window* above = &m_word;
    bool first = true;
    for (sv::PushButton* button : {&m_start, &m_ignore, &m_ignoreAll, &m_change, &m_changeAll, &m_add, &m_help,
                                   &m_close}) {
        l.AddItem(CLayoutItem(button, 0, A::FixedTo(kAttachAfter, &m_word, 16), A::Fixed(kAttachKeep, 0),
                              first ? A::FixedTo(kAttachAlign, &m_word, 0) : A::FixedTo(kAttachAfter, above, 6),
                              A::Fixed(kAttachKeep, 0)));
        above = button;
        first = false;
    }
    l.Place();
    const sv::Size extent = l.GetExtent();
    // The 10 added on the right and at the bottom match the margin at the left and top edges.
    SetOutputSizePixel({extent.width + 10, extent.height + 10});
}

// Copies in both directions: the word goes from the record to the dialog, while the replacement
// and the two options go from the dialog to the record. It has to run before the target reads the
// record, or the target would work with old settings.
void CWordScanDlg::SyncState() {
    m_state.ignoreList = &m_ignoreList;
    m_word.SetText(StrDynToString(m_state.word));
    m_state.replacement = StringToStrDyn(m_changeTo.GetText());
    m_state.ignoreUppercase = m_uppercase.IsChecked() ? 1 : 0;
    m_state.ignoreNumbers = m_numbers.IsChecked() ? 1 : 0;
}

void CWordScanDlg::SetButtonStates() {
    const bool found = m_state.status == kScanWordFound;
    // Start and the word buttons exclude each other: Start is for when no word is waiting, the
    // others need a found word to act on.
    m_start.Enable(!found);
    for (sv::PushButton* button : {&m_ignore, &m_ignoreAll, &m_change, &m_changeAll, &m_add})
        button->Enable(found);
}

void CWordScanDlg::DisableScanButtons() {
    for (sv::PushButton* button : {&m_start, &m_ignore, &m_ignoreAll, &m_change, &m_changeAll, &m_add})
        button->Disable();
}

bool CWordScanDlg::CheckTarget() {
    CMdiWinBase* window = m_targetFinder ? m_targetFinder() : DocWinHost().GetCurrentDocWin();
    // The window is looked up among the open ones before it is called, as the finder's pointer
    // alone does not show that it still exists.
    if (window != nullptr && !COpenWinList::Contains(window))
        window = nullptr;
    m_target = window;
    if (m_target != nullptr && m_target->BeginWordScan(m_state)) {
        SetButtonStates();
        SyncState();
        return true;
    }
    // Without a window that accepts the scan, the fields are emptied too, so no word of an earlier
    // target stays on show.
    m_target = nullptr;
    DisableScanButtons();
    m_word.SetText(sv::String());
    m_changeTo.Clear();
    m_changeTo.SetText(sv::String());
    return false;
}

bool CWordScanDlg::Restart() {
    if (!CheckTarget())
        return false;
    // The dialog is shown before the scan starts, because ScanStep hides it again when the scan
    // ends at once; shown afterwards, it would stay open with nothing to do.
    Show();
    m_target->RestartWordScan(m_state);
    OnStart();
    return true;
}

bool CWordScanDlg::HasTarget() {
    // A window closed since the last check is no target any more, and the
    // record's translator was its.
    if (m_target != nullptr && !COpenWinList::Contains(m_target)) {
        m_target = nullptr;
        m_state.translator = nullptr;
        DisableScanButtons();
    }
    return m_target != nullptr;
}

void CWordScanDlg::OnStart() {
    if (!HasTarget())
        return;
    // A new start forgets the words ignored so far. The list is emptied before the first step,
    // which already reads it through the record.
    m_ignoreList.RemoveAll();
    ScanStep();
}

void CWordScanDlg::OnIgnore() {
    if (HasTarget())
        ScanStep();
}

void CWordScanDlg::OnIgnoreAll() {
    if (!HasTarget())
        return;
    // The word is added before the step, so the search for the next word already has it in the
    // list.
    m_ignoreList.Add(m_state.word);
    ScanStep();
}

void CWordScanDlg::OnChange() {
    if (!HasTarget())
        return;
    // Brings the replacement up to date with the text in the box, which the user may have edited
    // since the word was found.
    SyncState();
    m_target->ChangeScanWord(m_state);
    ScanStep();
}

void CWordScanDlg::OnChangeAll() {
    if (!HasTarget())
        return;
    SyncState();
    m_target->ChangeAllScanWord(m_state);
    ScanStep();
}

void CWordScanDlg::OnAdd() {
    if (!HasTarget() || m_state.translator == nullptr || !m_addHandler)
        return;
    // There is no step to the next word here: the found word stays current, and the user still
    // chooses to ignore or change it.
    m_addHandler(*m_state.translator, m_state.word);
}

// Uses m_target without a check, so callers make sure of it through HasTarget first. Both outcomes
// leave the loop by the same way out, which keeps BeginWait and EndWait paired.
void CWordScanDlg::ScanStep() {
    CTransApp* app = TheApp();
    if (app)
        app->BeginWait();
    SyncState();
    bool finished = false;
    for (;;) {
        m_target->ScanNextWord(m_state);
        if (m_state.status == kScanWordFound) {
            ShowSuggestions();
        } else if (m_state.status == kScanRangeEnd) {
            // Yes at the end of the range asks the target for a word once more; no ends the scan
            // like a complete one, but without the message.
            if (AskYesNoOn(this, str::kScanSelectionDone, true)) continue;
            finished = true;
        } else if (m_state.status == kScanComplete) {
            ShowMessageOn(this, str::kScanComplete);
            finished = true;
        } else {
            finished = true;
        }
        break;
    }
    if (app)
        app->EndWait();
    if (finished) {
        // The target is told of the end before the dialog clears itself. Nothing is synchronised
        // after that, so the fields stay empty.
        m_target->EndWordScan(m_state);
        CloseDialog();
        return;
    }
    SyncState();
    SetButtonStates();
}

void CWordScanDlg::ShowSuggestions() {
    if (!IsVisible())
        Show();
    m_filling = true;
    m_changeTo.Clear();
    const CXlatorHandle* translator = m_state.translator;
    const CStringDyn w = Headword(translator, m_state.word, &CEngineApi3::FindHeadword);
    m_changeTo.InsertEntry(StrDynToString(w));
    CStringDyn up = w, down = w;
    // Lists the neighbours on both sides of the headword. If kWordScanSuggestions were 10, the
    // loop would run (10 - 2) / 2 = 4 times, giving 4 entries above, the headword, 4 below, and
    // the last one after the loop: 10 in all.
    for (int i = 0; i < (kWordScanSuggestions - 2) / 2; ++i) {
        // Each search starts from the result of the one before. Inserting at position 0 keeps the
        // nearest word next to the headword and the farthest at the top.
        up = Headword(translator, up, &CEngineApi3::FindBaseForm);
        m_changeTo.InsertEntry(StrDynToString(up), 0);
        down = Headword(translator, down, &CEngineApi3::FindBaseFormAlt);
        m_changeTo.InsertEntry(StrDynToString(down));
    }
    down = Headword(translator, down, &CEngineApi3::FindBaseFormAlt);
    m_changeTo.InsertEntry(StrDynToString(down));
    // The headword is preset as the replacement while m_filling is still set, so this cannot
    // trigger a change either.
    m_changeTo.SetText(StrDynToString(w));
    m_filling = false;
    m_changeTo.GrabFocus();
}

void CWordScanDlg::Activate() {
    // CheckTarget comes first in the condition, because m_target is null when it fails.
    if (CheckTarget() && m_target->BeginWordScan(m_state) && m_state.translator != nullptr)
        SetText(m_titleBase + StrDynToString(m_state.translator->PairText()));
}

// The buttons come back in Activate, where CheckTarget sets them by the scan's status for
// whichever window is then the target.
void CWordScanDlg::Deactivate() { DisableScanButtons(); }

// Only hides and empties the dialog; the object lives on with its ignore list and options, and
// Restart can show it again.
void CWordScanDlg::CloseDialog() {
    Hide();
    m_word.SetText(sv::String());
    m_changeTo.Clear();
    m_changeTo.SetText(sv::String());
    DisableScanButtons();
}
