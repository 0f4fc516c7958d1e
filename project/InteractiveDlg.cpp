/*
 * Runs a modal dialog in which the user walks through a project's sentences, picks translations
 * for single words and has the engine translate again with those picks. RunInteractive builds a
 * host over the project window, lets it prepare the current sentence and hands the pairs and
 * record to the dialog. Picking a piece in either pane finds a word record, m_currentRecord; the
 * meaning list and check boxes show that record and write changes back into m_record. Choices
 * reach the document only when an engine run succeeds and its result goes through the host's
 * StoreSentence. On any result but OK, Restore gives back the states of sentences not stored.
 */
#include "project/InteractiveDlg.h"

#include "app/ResourceIds.h"
#include "engine/EngineConvDoc.h"

#include <algorithm>
#include <new>

#include "app/Messages.h"
#include "app/TransApp.h"
#include "app/WaitPointer.h"
#include "core/SoftCheck.h"
#include "engine/TextTranslation.h"
#include "engine/EngineApi.h"
#include "model/NodeHandle.h"
#include "platform/sv/Resource.h"
#include "project/ChoiceKeys.h"
#include "project/ProjectWin.h"

namespace {

constexpr int32_t kMargin = 8;
constexpr int32_t kPaneHeight = 84;

// A static inside the function exists by its first use, whatever the order in which other statics
// are set up. While it is empty, OnHelp opens the application's help.
std::function<void(int32_t)>& HelpRunner() {
    static std::function<void(int32_t)> runner;
    return runner;
}

InteractiveRunner& Runner() {
    static InteractiveRunner runner;
    return runner;
}

// Source and translation are both cut through here, with the same abbreviation test from the
// translator, so the two panes follow one rule.
CSentencePairList Tokens(const CXlatorHandle& translator, const CStringDyn& text) {
    return SplitIntoTokens(text, [&](const CStringDyn& word) { return translator.IsAbbreviation(word); });
}

} // namespace

// `record` goes in carrying the user's choices and comes out as the record of the new run, so
// callers pass the one they want replaced. After the set-up through the handle, the engine is
// addressed by session id.
bool RunDetailedTranslation(const CXlatorHandle& handle, const CSentencePairList& source,
                            CTranslationRecord& record, CSentencePairList& results) {
    if (handle.IsEmpty())
        return false;
    CEngineApi3* engine = handle.Engine();
    const int32_t session = handle.SessionId();
    // This is the only step that receives the pairs and the choices, so it has to come before
    // RunDetailed.
    handle.TranslateDetailed(source, record, CNodeHandle());
    const bool ran = engine->RunDetailed(session) != 0;
    // TakeError stands first so that it is called even when the run failed; with !ran in front,
    // the short-circuit would leave the error waiting in the session.
    if (engine->TakeError(session) != 0 || !ran)
        return false;
    record = engine->DetailedRecord(session);
    results = engine->DetailedResults(session);
    return true;
}

// ---------------------------------------------------------------------------
// The dialog.

CInteractiveDlg::CInteractiveDlg(sv::Window* parent, CInteractiveHost& host,
                                 const CSentencePairList& source, const CSentencePairList& target,
                                 const CTranslationRecord& record, const CXlatorHandle& translator)
    : CModalDlgBase(parent, dlg::kInteractive), m_layout(this, 16), m_host(host),
      m_translator(translator), m_source(source), m_target(target), m_record(record) {
    m_previous = std::make_unique<CBitmapButton>(this, ctl::interactive::kPrevious, bmp::kTbPrevUp,
                                                 bmp::kTbPrevPressed, bmp::kTbPrevDisabled);
    m_next = std::make_unique<CBitmapButton>(this, ctl::interactive::kNext, bmp::kTbNextUp,
                                             bmp::kTbNextPressed, bmp::kTbNextDisabled);
    m_translate = std::make_unique<CBitmapButton>(
        this, ctl::interactive::kTranslate, bmp::kTbTranslateSentenceUp,
        bmp::kTbTranslateSentencePressed, bmp::kTbTranslateSentenceDisabled);
    m_help = std::make_unique<CHelpBitmapButton>(this, ctl::interactive::kHelp, bmp::kTbHelpUp,
                                                 bmp::kTbHelpPressed, bmp::kTbHelpDisabled);
    m_ok = std::make_unique<sv::PushButton>(this, ctl::interactive::kOk);
    m_cancel = std::make_unique<sv::PushButton>(this, ctl::interactive::kCancel);
    m_literal = std::make_unique<sv::CheckBox>(this, ctl::interactive::kLiteral);
    m_noPhrase = std::make_unique<sv::CheckBox>(this, ctl::interactive::kNoPhrases);
    m_sourcePane = std::make_unique<CSentencePieceList>(this, ctl::interactive::kSourcePieces);
    m_sourceBar = std::make_unique<sv::ScrollBar>(this, ctl::interactive::kSourcePiecesBar, false);
    m_targetPane = std::make_unique<CSentencePieceList>(this, ctl::interactive::kTargetPieces);
    m_targetBar = std::make_unique<sv::ScrollBar>(this, ctl::interactive::kTargetPiecesBar, false);
    m_entries = std::make_unique<CMeaningList>(this, ctl::interactive::kMeanings);
    m_entriesBar = std::make_unique<sv::ScrollBar>(this, ctl::interactive::kMeaningsBar, false);
    // The list is given a pointer, so it gets the dialog's own member and not the constructor's
    // argument, which need not live as long as the dialog.
    m_entries->SetTranslator(&m_translator);
    m_entries->AttachScrollBars(nullptr, m_entriesBar.get());
    m_sourcePane->AttachScrollBars(nullptr, m_sourceBar.get());
    m_targetPane->AttachScrollBars(nullptr, m_targetBar.get());

    // OK and Cancel share one size.
    int32_t width = 64;
    int32_t height = 0;
    // Both buttons take the wider text plus 32, but at least 64. Texts 20 and 50 wide give 52 and
    // 82, so both buttons become 82 wide.
    for (sv::Window* b : {static_cast<sv::Window*>(m_ok.get()), static_cast<sv::Window*>(m_cancel.get())}) {
        const sv::Size text = b->GetTextSize(b->GetText());
        width = std::max(width, text.width + 32);
        height = std::max(height, text.height + 10);
    }
    m_ok->SetSizePixel({width, height});
    m_cancel->SetSizePixel({width, height});
    for (sv::CheckBox* box : {m_literal.get(), m_noPhrase.get()}) {
        const sv::Size text = box->GetTextSize(box->GetText());
        box->SetSizePixel({text.width + 28, text.height + 6});
    }

    // Contract map 1 goes with the source pairs and map 2 with the translation, here and in each
    // later reload. The panes are filled before their select handlers are attached, so filling
    // cannot start a sync on a half-built dialog.
    m_sourcePane->Fill(m_source, m_record.ContractMap1());
    m_targetPane->Fill(m_target, m_record.ContractMap2());
    sv::String title = GetText();
    ReplacePlaceholder(title, StrDynToString(m_translator.PairText()));
    SetText(title);
    BuildLayout();

    m_sourcePane->SetSelectHandler([this](CSentencePieceList*) { OnSourcePiece(); });
    m_targetPane->SetSelectHandler([this](CSentencePieceList*) { OnTargetPiece(); });
    m_entries->SetMeaningLink([this] { OnMeaningChosen(); });
    m_entries->SetPartLink([this] { OnPartChanged(); });
    m_literal->SetClickHdl([this](sv::Window*) { OnLiteralToggled(); });
    m_noPhrase->SetClickHdl([this](sv::Window*) { OnNoPhraseToggled(); });
    SetDefaultButton(m_ok.get());
    m_ok->SetClickHdl([this](sv::Window*) { OnOk(); });
    m_cancel->SetClickHdl([this](sv::Window*) { OnCancel(); });
    m_previous->SetClickHdl([this](sv::Window*) { OnPreviousSentence(); });
    m_next->SetClickHdl([this](sv::Window*) { OnNextSentence(); });
    m_translate->SetClickHdl([this](sv::Window*) { OnTranslateSentence(); });
    m_help->SetClickHdl([this](sv::Window*) { OnHelp(); });
    SetHelpButton(*m_help);

    // The sync and the display are called outright, so the opening state does not depend on
    // SelectPiece reporting the selection.
    m_sourcePane->SelectPiece(0);
    SyncFromSource();
    ShowCurrentWord();
    BuildWordGroups();
    if (m_currentRecord != -1) {
        const int32_t r = FindRecord(true, m_targetSegment);
        if (r != -1)
            m_currentRecord = r;
    }
    UpdateButtons();
}

CInteractiveDlg::~CInteractiveDlg() {
    // The list holds pointers to m_translator and m_result, which are declared after it and so
    // would be destroyed before it. Removing the list here keeps both alive for as long as it can
    // use them.
    m_entries.reset();
    m_entriesBar.reset();
    // The panes go before the scroll bars attached to them; by declaration order alone the bars
    // would go first.
    m_targetPane.reset();
    m_sourcePane.reset();
}

void CInteractiveDlg::SetHelpRunner(std::function<void(int32_t)> runner) { HelpRunner() = std::move(runner); }

// Controls are attached to each other in chains. The tool buttons run rightwards from the left
// edge, OK stands to the left of Cancel, and each scroll bar is tied to the right edge so that its
// pane takes the width left between the margin and the bar.
void CInteractiveDlg::BuildLayout() {
    using A = CLayoutAttach;
    const A keep = A::Fixed(kAttachKeep, 0);
    auto add = [&](sv::Window* w, A l, A r, A t, A b) { m_layout.AddItem(CLayoutItem(w, 0, l, r, t, b)); };
    add(m_previous.get(), A::Fixed(kAttachEdge, kMargin), keep, A::Fixed(kAttachEdge, kMargin), keep);
    add(m_next.get(), A::FixedTo(kAttachAfter, m_previous.get(), 2), keep, A::Fixed(kAttachEdge, kMargin), keep);
    add(m_translate.get(), A::FixedTo(kAttachAfter, m_next.get(), 2), keep, A::Fixed(kAttachEdge, kMargin), keep);
    add(m_help.get(), A::FixedTo(kAttachAfter, m_translate.get(), 2), keep, A::Fixed(kAttachEdge, kMargin), keep);
    add(m_cancel.get(), keep, A::Fixed(kAttachEdge, kMargin), A::Fixed(kAttachEdge, kMargin), keep);
    add(m_ok.get(), keep, A::FixedTo(kAttachAfter, m_cancel.get(), kMargin), A::Fixed(kAttachEdge, kMargin), keep);

    const int32_t barWidth = 16;
    // Each pane is aligned to its bar at top and bottom, so the height set on the bar decides the
    // height of the pane beside it.
    m_sourceBar->SetSizePixel({barWidth, kPaneHeight});
    m_targetBar->SetSizePixel({barWidth, kPaneHeight});
    m_sourcePane->SetSizePixel({200, kPaneHeight});
    m_targetPane->SetSizePixel({200, kPaneHeight});
    add(m_sourceBar.get(), keep, A::Fixed(kAttachEdge, kMargin), A::FixedTo(kAttachAfter, m_previous.get(), kMargin), keep);
    add(m_sourcePane.get(), A::Fixed(kAttachEdge, kMargin), A::FixedTo(kAttachAfter, m_sourceBar.get(), 0),
        A::FixedTo(kAttachAlign, m_sourceBar.get(), 0), A::FixedTo(kAttachAlign, m_sourceBar.get(), 0));
    add(m_targetBar.get(), keep, A::Fixed(kAttachEdge, kMargin), A::FixedTo(kAttachAfter, m_sourceBar.get(), kMargin), keep);
    add(m_targetPane.get(), A::Fixed(kAttachEdge, kMargin), A::FixedTo(kAttachAfter, m_targetBar.get(), 0),
        A::FixedTo(kAttachAlign, m_targetBar.get(), 0), A::FixedTo(kAttachAlign, m_targetBar.get(), 0));
    add(m_literal.get(), A::Fixed(kAttachEdge, kMargin), keep, keep, A::Fixed(kAttachEdge, kMargin));
    add(m_noPhrase.get(), A::FixedTo(kAttachAfter, m_literal.get(), 2 * kMargin), keep, keep,
        A::Fixed(kAttachEdge, kMargin));
    // This bar is tied below the target bar and above the check boxes, so the height between them
    // goes to the meaning list, which is aligned to it.
    add(m_entriesBar.get(), keep, A::Fixed(kAttachEdge, kMargin), A::FixedTo(kAttachAfter, m_targetBar.get(), kMargin),
        A::FixedTo(kAttachAfter, m_literal.get(), kMargin));
    add(m_entries.get(), A::Fixed(kAttachEdge, kMargin), A::FixedTo(kAttachAfter, m_entriesBar.get(), 0),
        A::FixedTo(kAttachAlign, m_entriesBar.get(), 0), A::FixedTo(kAttachAlign, m_entriesBar.get(), 0));
    m_layout.LinkItems();
    m_layout.Place();
}

// Searches from the front and answers the index of the first match, or -1. Several records may
// carry the same word or segment: looking for word 2 among word indexes 0, 2, 2 answers 1.
int32_t CInteractiveDlg::FindRecord(bool bySegment, int32_t value) const {
    for (uint16_t i = 0; i < m_record.WordRecordCount(); ++i) {
        const CWordRecord r = m_record.WordRecord(i);
        if ((bySegment ? r.SegmentIndex() : r.WordIndex()) == value)
            return i;
    }
    return -1;
}

// Gives each translation piece the index of its source word, or -1, so that the pane can mark all
// pieces of one word together. Segments 0, 1, 2 with words 3, 5, 3 give the groups 3, 5, 3, and
// pieces 0 and 2 belong together. If two records name one segment, the later one wins.
void CInteractiveDlg::BuildWordGroups() {
    // A negative count would become a huge size_t, hence the floor of 0.
    std::vector<int16_t> groups(size_t(std::max(0, m_record.ContractMap2().ItemCount())), int16_t(-1));
    for (uint16_t i = 0; i < m_record.WordRecordCount(); ++i) {
        const CWordRecord r = m_record.WordRecord(i);
        const int32_t s = r.SegmentIndex();
        // Segment -1 marks a word without a piece, and a segment past the map would write outside
        // the vector.
        if (s >= 0 && size_t(s) < groups.size())
            groups[size_t(s)] = int16_t(r.WordIndex());
    }
    m_targetPane->SetWordGroups(groups);
}

// The sync selects a piece in the other pane, whose handler may select one here in turn. Each side
// has its own flag, so such a round trip ends when it comes back to the side where it began.
void CInteractiveDlg::OnSourcePiece() {
    if (m_inSource)
        return;
    m_inSource = true;
    SyncFromSource();
    ShowCurrentWord();
    m_inSource = false;
}

void CInteractiveDlg::OnTargetPiece() {
    if (m_inTarget)
        return;
    m_inTarget = true;
    const int32_t segment = m_targetPane->CurrentPiece();
    SyncFromTarget();
    // Selecting the source word can send the target pane to another piece of the same word. If a
    // word has pieces 1 and 4 and the user picked 4, this returns the pane to 4.
    m_targetPane->SelectPiece(segment);
    ShowCurrentWord();
    m_inTarget = false;
}

// Sets m_sourceWord, m_currentRecord and m_targetSegment from the picked source piece;
// ShowCurrentWord has to follow to bring the list and boxes up to date. A word without a record
// leaves the target pane's selection as it was.
void CInteractiveDlg::SyncFromSource() {
    m_sourceWord = m_sourcePane->CurrentPiece();
    m_currentRecord = FindRecord(false, m_sourceWord);
    if (m_currentRecord == -1) {
        m_entries->SetShowEntries(false);
        return;
    }
    const CWordRecord record = m_record.WordRecord(m_currentRecord);
    m_targetSegment = record.SegmentIndex();
    // The first record of a word may lack a segment while a later one has it. With records (word
    // 2, segment -1) and (word 2, segment 5), the target pane goes to piece 5 and m_currentRecord
    // stays on the first.
    if (m_targetSegment == -1 && record.WordIndex() != -1) {
        for (uint16_t i = 0; i < m_record.WordRecordCount(); ++i) {
            const CWordRecord other = m_record.WordRecord(i);
            if (other.WordIndex() == record.WordIndex() && other.SegmentIndex() != -1) {
                m_targetSegment = other.SegmentIndex();
                break;
            }
        }
    }
    if (m_targetSegment == -1)
        m_targetPane->ClearPiece();
    else
        m_targetPane->SelectPiece(m_targetSegment);
}

void CInteractiveDlg::SyncFromTarget() {
    m_targetSegment = m_targetPane->CurrentPiece();
    m_currentRecord = FindRecord(true, m_targetSegment);
    if (m_currentRecord == -1) {
        m_entries->SetShowEntries(false);
        return;
    }
    CWordRecord record = m_record.WordRecord(m_currentRecord);
    // A record without source text gives nothing to look up, so the first record of the same word
    // is taken instead. This search cannot fail: the record just read carries that word index
    // itself.
    if (record.SourceWord().IsEmpty() && record.WordIndex() != -1) {
        m_currentRecord = FindRecord(false, record.WordIndex());
        record = m_record.WordRecord(m_currentRecord);
    }
    m_sourceWord = record.WordIndex();
    if (m_sourceWord != -1 && !record.SourceWord().IsEmpty())
        m_sourcePane->SelectPiece(m_sourceWord);
    else
        m_entries->SetShowEntries(false);
}

void CInteractiveDlg::ShowCurrentWord() {
    if (m_currentRecord == -1) {
        m_entries->SetShowEntries(false);
        m_entries->Redraw();
        return;
    }
    const CWordRecord record = m_record.WordRecord(m_currentRecord);
    // The list keeps a pointer to m_result and does not copy it, so whoever replaces m_result must
    // call SetEntries again. The record's key and choice tell the list which row to preselect.
    m_result = m_translator.LookUp(record.SourceWord());
    m_entries->SetEntries(&m_result, record.TransKey(), record.Choice());
    // SetEntries puts the list back on part 1, so the dialog's own part number is read again here.
    m_part = m_entries->SelectedPart();
    m_literal->Check(record.IsLiteral());
    m_noPhrase->Check(record.IsNoPhrase());
    m_entries->Redraw();
}

// The headword and the message rows are no choice and change nothing. The record is edited as a
// local and counts only once SetWordRecord has put it back into m_record.
void CInteractiveDlg::OnMeaningChosen() {
    const CInteractiveEntryView::TSelection chosen = m_entries->GetSelection();
    if (chosen.kind != CInteractiveEntryView::kRowTranslation || m_currentRecord == -1)
        return;
    CWordRecord record = m_record.WordRecord(m_currentRecord);
    ApplyMeaningChoice(m_result, record, m_part, chosen.targetRoot, chosen.targetPofs);
    m_record.SetWordRecord(uint16_t(m_currentRecord), record);
    m_changed = true;
}

void CInteractiveDlg::OnPartChanged() {
    // The part has to be updated before OnMeaningChosen, which stores the list's selection under
    // m_part.
    m_part = m_entries->SelectedPart();
    OnMeaningChosen();
    int16_t number = 0;
    if (m_currentRecord != -1) {
        // Decodes the record's choices again, as the call above may have changed them. Parts count
        // from 1, so part 2 reads entry 1. A number left at 0 makes SelectTranslationRow clear the
        // selection.
        DecodeChoiceKeys(m_result, m_record.WordRecord(m_currentRecord), AltMeanings());
        if (m_part >= 1 && size_t(m_part) <= AltMeanings().size())
            number = AltMeanings()[size_t(m_part - 1)].number;
    }
    m_entries->SelectTranslationRow(number);
}

void CInteractiveDlg::OnLiteralToggled() { SetWordMark(true); }

void CInteractiveDlg::OnNoPhraseToggled() { SetWordMark(false); }

// Copies one box into the record and leaves the other mark alone. The mark has no effect on the
// translation until the engine runs with m_record again.
void CInteractiveDlg::SetWordMark(bool literal) {
    if (m_currentRecord == -1) {
        m_entries->SetShowEntries(false);
        return;
    }
    CWordRecord record = m_record.WordRecord(m_currentRecord);
    if (literal)
        record.SetLiteral(m_literal->IsChecked());
    else
        record.SetNoPhrase(m_noPhrase->IsChecked());
    m_record.SetWordRecord(uint16_t(m_currentRecord), record);
    // A mark is a change like a chosen meaning: moving on asks to keep it.
    m_changed = true;
}

void CInteractiveDlg::ApplyChoices() {
    // A translation corrected by hand is replaced only when the person says
    // so; No keeps it, and the choices made here with it.
    if (m_host.IsCorrected() && !AskYesNoOn(this, str::kRetranslateCorrectedSentence, false)) {
        m_changed = false;
        return;
    }
    CSentencePairList results;
    // Success replaces m_record with the record of the run. After a failure m_record still holds
    // the choices and m_changed is not cleared.
    if (!RunDetailedTranslation(m_host.Translator(), m_source, m_record, results)) {
        ShowErrorOn(this, str::kSentenceNotTranslated);
        return;
    }
    m_host.StoreSentence(results, m_record);
    m_changed = false;
}

// Translates and stores even when nothing was changed, since ApplyChoices does not look at
// m_changed. The dialog ends with kOk whatever came of it, so RunInteractive does not call
// Restore.
void CInteractiveDlg::OnOk() {
    {
        // The inner block ends the wait pointer before EndDialog is called.
        CWaitPointer wait(this);
        ApplyChoices();
    }
    EndDialog(sv::ret::kOk);
}

// Sentences stored while moving about stay stored; the Restore that follows in RunInteractive
// covers only the others.
void CInteractiveDlg::OnCancel() { EndDialog(sv::ret::kCancel); }

void CInteractiveDlg::OnHelp() {
    if (HelpRunner()) {
        HelpRunner()(22);
        return;
    }
    if (CTransApp* app = TheApp()) {
        app->SetMainHelpFile();
        app->ShowHelp(hlp::kInteractive);
    }
}

void CInteractiveDlg::RefillPanes(bool rebuildGroups) {
    m_sourcePane->Reload(m_source, m_record.ContractMap1());
    m_targetPane->Reload(m_target, m_record.ContractMap2());
    // Groups come last, because they number the pieces the target pane has just been given.
    if (rebuildGroups)
        BuildWordGroups();
}

// A trial run: m_record and m_target take the result, but the host is not told, so the project
// keeps its text. m_changed is left alone, and moving on still asks about unsaved choices.
void CInteractiveDlg::OnTranslateSentence() {
    CWaitPointer wait(this);
    if (!RunDetailedTranslation(m_translator, m_source, m_record, m_target)) {
        ShowErrorOn(this, str::kSentenceNotTranslated);
        return;
    }
    m_targetPane->Reload(m_target, m_record.ContractMap2());
    // The word groups follow the new translation, so that every piece of a
    // picked word is marked at once.
    BuildWordGroups();
    // The new record may hold its word records in other places, so the current one is searched
    // again from the selected source piece.
    SyncFromSource();
    ShowCurrentWord();
    m_sourcePane->Invalidate();
    m_targetPane->Invalidate();
    m_entries->Redraw();
}

// Replaces all three members at once, so the panes have to be refilled and the current word synced
// afterwards.
void CInteractiveDlg::LoadCurrent() { m_host.PrepareSentence(m_source, m_target, m_record); }

// An unchanged number after the step means that no later sentence has text. With text in 3 and 5
// and none in 4, the probe goes from 3 to 5 and back over 4 to 3.
bool CInteractiveDlg::ProbeNext() {
    const int32_t before = m_host.CurrentSentence();
    m_host.GoToSentence(1);
    if (m_host.CurrentSentence() == before)
        return false;
    m_host.GoToSentence(-1);
    return true;
}

void CInteractiveDlg::UpdateButtons() {
    m_previous->Enable(m_host.CurrentSentence() > 1);
    m_next->Enable(ProbeNext());
    m_previous->Invalidate();
    m_next->Invalidate();
}

void CInteractiveDlg::OnPreviousSentence() {
    // Choices are applied before the step, because the host stores into whichever sentence is
    // current at that moment.
    if (m_changed && AskYesNoOn(this, str::kSaveSentenceQuery, true)) {
        CWaitPointer wait(this);
        ApplyChoices();
    }
    if (m_host.CurrentSentence() <= 1)
        return;
    CWaitPointer wait(this);
    // After a No the choices are dropped here: the flag is cleared and LoadCurrent replaces the
    // record that held them.
    m_changed = false;
    m_host.GoToSentence(-1);
    LoadCurrent();
    RefillPanes(true);
    m_sourcePane->SelectPiece(0);
    SyncFromSource();
    ShowCurrentWord();
    UpdateButtons();
}

void CInteractiveDlg::OnNextSentence() {
    if (m_changed && AskYesNoOn(this, str::kSaveSentenceQuery, true)) {
        CWaitPointer wait(this);
        ApplyChoices();
    }
    CWaitPointer wait(this);
    const int32_t before = m_host.CurrentSentence();
    m_changed = false;
    m_host.GoToSentence(1);
    // The end of the project shows only after the attempt; with the number unchanged there is
    // nothing to load and the panes stay.
    if (m_host.CurrentSentence() == before)
        return;
    LoadCurrent();
    // The word groups are built for the new sentence as they are for the
    // first one, so that a word of several pieces is marked whole.
    RefillPanes(true);
    m_sourcePane->SelectPiece(0);
    SyncFromSource();
    ShowCurrentWord();
    UpdateButtons();
}

// ---------------------------------------------------------------------------
// The project window's side.

CProjectInteractiveHost::CProjectInteractiveHost(CProjectPanes& panes)
    : m_panes(panes), m_translator(panes.Translator()) {}

int32_t CProjectInteractiveHost::CurrentSentence() const { return m_panes.CurrentSentence(); }

void CProjectInteractiveHost::GoToSentence(int step) {
    // Sentences run from 1 (record 0 is the project's head) to the last; a
    // sentence without text (only codes, or the empty end) is passed over.
    CVmProjectDoc* doc = m_panes.Document();
    const int32_t current = m_panes.CurrentSentence();
    if (!doc || step == 0) {
        m_panes.RepaintFrom(current);
        return;
    }
    // Only the sign of the step counts. With records 0 to 4, the window on 3 and only codes in 4,
    // a step forward tries 4, runs out of records and leaves the window on 3.
    const int direction = step > 0 ? 1 : -1;
    for (int32_t i = current + direction; i >= 1 && i < doc->GetCount(); i += direction) {
        CStringDyn source, leading, core, trailing;
        if (!doc->GetPaneText(kTextSource, i, source))
            break;
        SplitOuterCodes(source, leading, core, trailing);
        if (!core.IsEmpty()) {
            m_panes.RepaintFrom(i);
            break;
        }
    }
    // Back to the window's sentence, which the steps above left in place.
    (void)doc->GoTo(m_panes.CurrentSentence());
}

// The outputs are emptied first, so a missing document or sentence gives empty pairs and an empty
// record. Otherwise the record comes from the stored details, from a run that leaves a
// hand-corrected translation in place, or from a run whose result is stored at once.
void CProjectInteractiveHost::PrepareSentence(CSentencePairList& source, CSentencePairList& target,
                                              CTranslationRecord& record) {
    CVmProjectDoc* doc = m_panes.Document();
    const int32_t i = CurrentSentence();
    source = CSentencePairList();
    target = CSentencePairList();
    record = CTranslationRecord();
    if (!doc || !doc->GoTo(i))
        return;
    CSentence& sentence = doc->GetCurrent();
    // The state it had goes back after Cancel unless its translation is
    // stored meanwhile.
    if (m_states.find(i) == m_states.end())
        m_states[i] = sentence.m_state;
    // The old state is saved above on the first visit only. On a second visit m_state already
    // holds this mark, and saving it would lose the original.
    sentence.m_state = kSentenceToTranslate;
    CStringDyn core;
    SplitOuterCodes(sentence.m_source, m_leading, core, m_trailing);
    source = Tokens(m_translator, core);
    if (sentence.m_details.IsEmpty() && sentence.m_corrected && !sentence.m_translation.IsEmpty()) {
        // A translation corrected by hand stays until a choice is stored:
        // the run only gives the record the choices are made on.
        CSentencePairList results;
        if (!RunDetailedTranslation(m_translator, source, record, results))
            ShowErrorOn(&m_panes.Window(), str::kSentenceNotTranslated);
        (void)QZ_CHECK(doc->GoTo(i)); // the sentence was there a moment ago
    } else if (sentence.m_details.IsEmpty()) {
        sentence.ResetTranslation();
        // A sentence the engine cannot translate opens with its source.
        CSentencePairList results;
        // Stored with `applied` false, so the saved state stays in m_states and Cancel can still
        // bring it back.
        if (RunDetailedTranslation(m_translator, source, record, results))
            Store(results, record, false);
        else
            ShowErrorOn(&m_panes.Window(), str::kSentenceNotTranslated);
        (void)QZ_CHECK(doc->GoTo(i)); // the sentence was there a moment ago
    } else {
        record.FromText(doc->GetCurrent().m_details);
    }
    CStringDyn leading, translation, trailing;
    // The translation is read back from the document and not from the run, so on each path the
    // pieces are cut from the stored text without its outer codes.
    SplitOuterCodes(doc->GetCurrent().m_translation, leading, translation, trailing);
    target = Tokens(m_translator, translation);
}

void CProjectInteractiveHost::StoreSentence(const CSentencePairList& results, const CTranslationRecord& record) {
    Store(results, record, true);
}

// An empty translation does not count as corrected, as there is no text to lose.
bool CProjectInteractiveHost::IsCorrected() const {
    CVmProjectDoc* doc = m_panes.Document();
    if (!doc || !doc->GoTo(CurrentSentence()))
        return false;
    const CSentence& sentence = doc->GetCurrent();
    return sentence.m_corrected && !sentence.m_translation.IsEmpty();
}

// Only the core of the sentence was translated, so the outer codes are split from the source again
// and put around the result: codes A and B around text T give A, the translation of T, then B.
void CProjectInteractiveHost::Store(const CSentencePairList& results, const CTranslationRecord& record, bool applied) {
    CVmProjectDoc* doc = m_panes.Document();
    const int32_t i = CurrentSentence();
    if (!doc || !doc->GoTo(i))
        return;
    CSentence& sentence = doc->GetCurrent();
    CStringDyn core;
    SplitOuterCodes(sentence.m_source, m_leading, core, m_trailing);
    CStringDyn text = m_leading;
    text += JoinTranslation(results, record, CStringDyn(), CStringDyn(), {}, NoBreaksOfMarkedText(core));
    text += m_trailing;
    sentence.m_translation = text;
    // With these details kept, the next PrepareSentence on this sentence reads the record from
    // them instead of running the engine.
    sentence.m_details = record.ToText();
    sentence.m_stale = false;
    // The text is now the engine's, so a later ApplyChoices replaces it without asking.
    sentence.m_corrected = false;
    // Without an entry in m_states, Restore passes the sentence by.
    if (applied)
        m_states.erase(i);
    doc->SetModified();
    m_panes.ShowSentence(i);
}

// Only states are given back: a translation stored when a sentence was opened stays, unless the
// sentence was not to be translated. Clearing the map makes a second call change no sentence.
void CProjectInteractiveHost::Restore() {
    CVmProjectDoc* doc = m_panes.Document();
    if (!doc)
        return;
    for (const auto& [sentence, state] : m_states) {
        if (!doc->GoTo(sentence))
            continue;
        CSentence& record = doc->GetCurrent();
        record.m_state = state;
        // A sentence not to be translated shows its source again.
        if (state == kSentenceNoTranslate)
            record.ResetTranslation();
    }
    m_states.clear();
    // As in GoToSentence: the window's sentence is there.
    (void)doc->GoTo(CurrentSentence());
}

void SetInteractiveRunner(InteractiveRunner runner) { Runner() = std::move(runner); }

void RunInteractive(CProjectWin& win) {
    CProjectInteractiveHost host(win.Panes());
    win.Panes().GoToSentence(0);
    CSentencePairList source;
    CSentencePairList target;
    CTranslationRecord record;
    host.PrepareSentence(source, target, record);
    std::unique_ptr<CInteractiveDlg> dlg(new (std::nothrow)
                                             CInteractiveDlg(&win, host, source, target, record, win.GetTranslator()));
    // PrepareSentence has already marked the sentence, so its state must be given back even though
    // no dialog opened.
    if (!dlg) {
        ShowErrorTextOn(&win, ResText(str::kResourcesLow));
        host.Restore();
        return;
    }
    win.SetInteractiveOpen(true);
    CentreWindow(dlg.get());
    const int16_t result = Runner() ? Runner()(*dlg) : dlg->Execute();
    if (result != sv::ret::kOk)
        host.Restore();
    // The dialog holds a reference to the local host, so it goes while the host still exists, and
    // before the window is told that it is closed.
    dlg.reset();
    win.SetInteractiveOpen(false);
}
