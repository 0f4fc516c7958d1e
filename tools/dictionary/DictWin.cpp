/*
 * Runs the dictionary windows: a row of tool buttons, a search band that can be hidden, and a
 * panel that shows or edits the entries of the search word. A word from the band, a paste or
 * another window goes through SetSearchWord and LookUp, which fill m_result and hand it to the
 * panel. The window keeps a forward and a reverse handle and makes one of them current. The panel
 * and its editor report back through callbacks, and UpdateButtons derives the button states from
 * the window's state after each action. The functions at the end reuse an open window or create
 * one, within a limit.
 */
#include "tools/dictionary/DictWin.h"

#include <algorithm>

#include "app/AppConfig.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "app/XlatorManager.h"
#include "core/OutputMessage.h"
#include "core/SoftCheck.h"
#include "engine/EngineApi.h"
#include "model/NodeRef.h"
#include "platform/sv/Application.h"
#include "platform/sv/Menu.h"
#include "platform/sv/Resource.h"
#include "tools/dictionary/EntryEditor.h"
#include "tools/dictionary/LookUpMenuRules.h"
#include "tools/inflections/InflWin.h"

namespace {

// The search band's children in the dictionary window's resource: frame, label, field, list
// label, list, scroll bar, Accept, Reject.
namespace ids = ctl::dictionary;
constexpr TSearchPanelIds kBandIds{ids::kSearchFrame,    ids::kSearchLabel, ids::kSearchBox,
                                   ids::kRootWordsLabel, ids::kRootWords,   ids::kRootWordsBar,
                                   ids::kAccept,         ids::kReject,      dlg::kDictionary};
constexpr int32_t kMargin = 6;
constexpr int32_t kGap = 2;
constexpr int32_t kBandHeight = 180;
// The row kind of a translation. CopyWord takes the target word for it, and CrossReference accepts
// no other kind.
constexpr int kTranslationRow = 3;

// A latched id of 0 marks a button without a latched picture.
struct TButtonDef {
    uint16_t id, up, pressed, disabled, latched;
};
// The order is fixed: UpdateButtons lists its states in the same order, and the layouts hang the
// band and the entries below the first button.
constexpr TButtonDef kButtonDefs[] = {
    {ctl::dictionary::kSearch, bmp::kInflSearchUp, bmp::kInflSearchPressed,
     bmp::kInflSearchDisabled, bmp::kInflSearchLatched},
    {ctl::dictionary::kSwitch, bmp::kInflSwitchUp, bmp::kInflSwitchPressed,
     bmp::kInflSwitchDisabled, 0},
    {ctl::dictionary::kInflect, bmp::kDictInflectUp, bmp::kDictInflectPressed,
     bmp::kDictInflectDisabled, 0},
    {ctl::dictionary::kCopy, bmp::kInflCopyUp, bmp::kInflCopyPressed, bmp::kInflCopyDisabled, 0},
    {ctl::dictionary::kEdit, bmp::kDictEditUp, bmp::kDictEditPressed, bmp::kDictEditDisabled,
     bmp::kDictEditLatched},
    {ctl::dictionary::kAdd, bmp::kDictAddUp, bmp::kDictAddPressed, bmp::kDictAddDisabled, 0},
    {ctl::dictionary::kErase, bmp::kDictEraseUp, bmp::kDictErasePressed, bmp::kDictEraseDisabled,
     0},
    {ctl::dictionary::kHelp, bmp::kTbHelpUp, bmp::kTbHelpPressed, bmp::kTbHelpDisabled, 0},
};

// The open dictionary windows, entered by the constructor and taken out by the destructor. The
// list does not own them.
std::vector<CDictWin*>& Windows() {
    static std::vector<CDictWin*> windows;
    return windows;
}

CDictWin::HelpRunner& HelpHook() {
    static CDictWin::HelpRunner runner;
    return runner;
}

CDictWin::BeepRunner& BeepHook() {
    static CDictWin::BeepRunner runner;
    return runner;
}

// Read when a window is built, so a change reaches windows opened later and not those already
// open.
CEntryEditor::TMorphologyDialog& MorphologyHook() {
    static CEntryEditor::TMorphologyDialog dialog;
    return dialog;
}

std::function<int()>& PairCounter() {
    static std::function<int()> counter;
    return counter;
}

// A counter set from outside comes before the manager. No manager, or a negative count, gives 0.
int CountPairs() {
    if (PairCounter())
        return PairCounter()();
    CXlatorManager* manager = TheXlatorManager();
    return manager ? std::max(manager->CountPairs(), 0) : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The tool buttons.

CDictToolButton::CDictToolButton(sv::Window* parent, uint16_t resourceId, uint16_t upId, uint16_t pressedId,
                                 uint16_t disabledId, uint16_t latchedId)
    : CLatchBitmapButton(parent, resourceId, upId, pressedId, disabledId, latchedId != 0 ? latchedId : upId),
      m_latching(latchedId != 0) {}

// A latched state asked of a button without a latched picture falls through and shows it up and
// enabled.
void CDictToolButton::SetButtonState(uint8_t state) {
    if (state == kStateLatched && m_latching) {
        sv::PushButton::Enable(true);
        DrawLatched();
        return;
    }
    if (state == kStateDisabled) {
        Enable(false);
        return;
    }
    // The state is set before Enable, so that a button coming out of the latch does not keep it.
    m_state = kStateUp;
    Enable(true);
}

void CDictToolButton::ReleasedInside() {
    // The window sets the latch from its own state after the action.
    Click();
}

// ---------------------------------------------------------------------------
// The window.

CDictWin::CDictWin(sv::MdiWorkWindow* parent, const CXlatorHandle& translator, int mode)
    : CLookUpWin(parent, dlg::kDictionary, CAppConfig::kDictWin, 12, 10, 100), m_frame(parent),
      m_current(translator), m_forward(translator), m_mode(mode),
      m_bandVisible(mode != kModeBandHidden) {
    // The buttons are made in table order, which UpdateButtons and BuildLayouts rely on.
    for (const TButtonDef& d : kButtonDefs) {
        auto button = std::make_unique<CDictToolButton>(this, d.id, d.up, d.pressed, d.disabled, d.latched);
        // The buttons' resource texts are their hover help.
        if (const sv::ControlDef* def = sv::FindControl(dlg::kDictionary, d.id))
            button->SetText(def->text);
        m_buttons.push_back(std::move(button));
    }
    m_band = std::make_unique<CWordSearchPanel>(this, CStringDyn(), kBandIds);
    m_entries = std::make_unique<CEntryPanel>(this, ctl::dictionary::kEntries, true);
    // The band and the panel follow every later change of the current handle.
    m_band->SetTranslator(&m_current);
    m_entries->SetTranslator(m_current);
    SetReverse();
    UpdateTitle();
    Windows().push_back(this);

    m_focusRing.Add(&m_band->Field());
    m_focusRing.Add(&m_band->List());
    m_focusRing.Add(&m_band->AcceptButton());
    m_focusRing.Add(&m_band->RejectButton());
    m_focusRing.Add(&m_entries->Compound());
    m_focusRing.Add(&m_entries->List());
    if (m_entries->Editor())
        m_focusRing.Add(m_entries->Editor());

    RestoreSize();
    // The layouts keep the height the band has when they are built, so it is set first. The width
    // is the window's less both margins, for example 612 - 12 = 600, and at least 1.
    m_band->Frame().SetSizePixel({std::max(1, GetOutputSizePixel().width - 2 * kMargin), kBandHeight});
    BuildLayouts();

    Button(ctl::dictionary::kSearch).SetClickHdl([this](sv::Window*) { ToggleSearch(); });
    Button(ctl::dictionary::kSwitch).SetClickHdl([this](sv::Window*) { SwitchLanguages(); });
    Button(ctl::dictionary::kInflect).SetClickHdl([this](sv::Window*) { InflectWord(); });
    Button(ctl::dictionary::kCopy).SetClickHdl([this](sv::Window*) { CopyWord(); });
    Button(ctl::dictionary::kEdit).SetClickHdl([this](sv::Window*) { EditWord(); });
    Button(ctl::dictionary::kAdd).SetClickHdl([this](sv::Window*) { AddWord(); });
    Button(ctl::dictionary::kErase).SetClickHdl([this](sv::Window*) { EraseWord(); });
    Button(ctl::dictionary::kHelp).SetClickHdl([this](sv::Window*) { Help(); });
    // The word comes from the band itself, so it is not written back to the field.
    m_band->SetNotify([this](CWordSearchPanel*) {
        SetSearchWord(m_band->CurrentWord(), false);
        // A word not found shows the nearest headword, which is all that is wanted here.
        (void)LookUp(false);
    });
    // The panel asks the window for the editing mode, so m_editing has to be changed before the
    // entries are set again.
    m_entries->m_isEditing = [this] { return m_editing; };
    m_entries->m_partChanged = [this] { UpdateButtons(m_active); };
    m_entries->m_selectionChanged = [this] { UpdateButtons(m_active); };
    m_entries->m_rowActivated = [this] { CrossReference(); };
    m_entries->m_editorNotify = [this](int code) { OnEditorNotify(code); };
    if (CEntryEditor* editor = m_entries->Editor()) {
        // The editor uses the band's Accept and Reject buttons, which ties its life to the band's.
        editor->SetButtons(&m_band->AcceptButton(), &m_band->RejectButton());
        editor->SetMorphologyDialog(MorphologyHook());
    }

    sv::SetKeyClaim(this, [this](const sv::KeyEvent& event) { return ClaimsKey(event); });

    m_built = true;
    if (m_bandVisible)
        ShowSearchBand(false);
    else
        HideSearchBand(false);
    // The window starts as inactive; Activate turns the buttons on.
    UpdateButtons(false);
    Show();
}

// The window leaves the list first, so that no search finds it half destroyed. The entries go
// before the band, because their editor was given the band's buttons.
CDictWin::~CDictWin() {
    std::vector<CDictWin*>& list = Windows();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    sv::SetKeyClaim(this, nullptr);
    m_built = false;
    m_entries.reset();
    m_band.reset();
    m_buttons.clear();
}

const std::vector<CDictWin*>& CDictWin::WindowList() { return Windows(); }
void CDictWin::SetHelpRunner(HelpRunner runner) { HelpHook() = std::move(runner); }
void CDictWin::SetBeepRunner(BeepRunner runner) { BeepHook() = std::move(runner); }
void CDictWin::SetMorphologyDialog(CEntryEditor::TMorphologyDialog dialog) { MorphologyHook() = std::move(dialog); }

void CDictWin::Beep() {
    if (BeepHook())
        BeepHook()();
    else
        sv::Application::Beep();
}

// Works from m_forward, so that has to be set before the call. Afterwards the window counts as not
// switched.
void CDictWin::SetReverse() {
    m_reverse = m_forward;
    // Without the opposite pair the reverse handle keeps the forward one.
    if (!m_reverse.IsEmpty() && m_reverse.SelectReversePair())
        if (CAppConfig* config = TheAppConfig())
            config->ApplyTo(m_reverse);
    m_reversed = false;
}

// Both layouts hold the same buttons and the same entry panel. They differ in what the panel hangs
// under: the band's frame or the first button.
void CDictWin::BuildLayouts() {
    using A = CLayoutAttach;
    const A keep = A::Fixed(kAttachKeep, 0);
    for (CDlgLayout* layout : {&m_withBand, &m_withoutBand}) {
        sv::Window* before = nullptr;
        for (const auto& button : m_buttons) {
            // The first button stands at the window's edge, and each later one is tied to the one
            // before it, so a button's place follows from the table order.
            if (before == nullptr) {
                layout->AddItem(CLayoutItem(button.get(), 0, A::Fixed(kAttachEdge, kMargin), keep,
                                            A::Fixed(kAttachEdge, kMargin), keep));
            } else {
                // Erase Word stands directly against Add Word.
                const int32_t gap = button->GetResourceId() == ctl::dictionary::kErase ? 0 : kGap;
                layout->AddItem(CLayoutItem(button.get(), 0, A::FixedTo(kAttachAfter, before, gap), keep,
                                            A::Fixed(kAttachEdge, kMargin), keep));
            }
            before = button.get();
        }
    }
    sv::Window* search = m_buttons.front().get();
    m_withBand.AddItem(CLayoutItem(&m_band->Frame(), 0, A::Fixed(kAttachEdge, kMargin), A::Fixed(kAttachEdge, kMargin),
                                   A::FixedTo(kAttachAfter, search, kMargin), keep));
    m_withBand.AddItem(CLayoutItem(m_entries.get(), 0, A::Fixed(kAttachEdge, kMargin), A::Fixed(kAttachEdge, kMargin),
                                   A::FixedTo(kAttachAfter, &m_band->Frame(), kMargin), A::Fixed(kAttachEdge, kMargin)));
    m_withoutBand.AddItem(CLayoutItem(m_entries.get(), 0, A::Fixed(kAttachEdge, kMargin),
                                      A::Fixed(kAttachEdge, kMargin), A::FixedTo(kAttachAfter, search, kMargin),
                                      A::Fixed(kAttachEdge, kMargin)));
    for (CDlgLayout* layout : {&m_withBand, &m_withoutBand}) {
        layout->LinkItems();
        layout->Place();
        // The minimum size is kept in the layout and read from there.
        (void)layout->ComputeMinSize();
    }
}

void CDictWin::UpdateTitle() {
    ShowPairTitle(sv::ResString(str::kDictTitle), m_current);
}

CStringDyn CDictWin::GetTranslatorTitle() const {
    return ResText(str::kDictTranslatorTitle);
}

// The search word is kept, so the same word is looked up in the new dictionary. A switch of
// languages made earlier is forgotten.
void CDictWin::SetTranslator(const CXlatorHandle& translator) {
    m_current = translator;
    m_forward = translator;
    SetReverse();
    UpdateTitle();
    // A word not found shows the nearest headword, which is all that is wanted here.
    (void)LookUp(false);
}

void CDictWin::ShowWord(const CStringDyn& word, bool report) {
    ToTop();
    SetSearchWord(word, true);
    // LookUp says itself that the word is missing when asked to.
    (void)LookUp(report);
}

void CDictWin::SetSearchWord(const CStringDyn& word, bool toField) {
    m_searchWord = word;
    if (toField)
        m_band->SetSearchText(word, false);
}

// The answer tells whether the word asked for was found. When it was not, the nearest headword
// takes its place and its entries are shown, but the answer stays false.
bool CDictWin::LookUp(bool report) {
    m_result = m_current.LookUp(m_searchWord);
    const bool found = m_result.GetCount() > 0;
    if (!found) {
        if (report) {
            sv::String text = sv::ResString(str::kDictWordNotFound);
            ReplacePlaceholder(text, StrDynToString(m_searchWord));
            ShowErrorTextOn(this, StringToStrDyn(text));
        }
        // The name of the source language is only needed when there is no word to look up.
        const CStringDyn language = m_searchWord.IsEmpty() ? m_current.SourceLanguageName() : CStringDyn();
        // The band's list stands at the nearest headword of the search word.
        SetSearchWord(NotFoundReplacement(m_searchWord, m_band->CurrentWord(), language), true);
        m_result = m_current.LookUp(m_searchWord);
    }
    // The panel gets the address of m_result, so each new result has to be followed by this call.
    m_entries->SetEntries(&m_result, CNodeRef(), CStringDyn(), 0);
    // An inactive window keeps the button states that Deactivate gave it.
    if (m_active)
        UpdateButtons(true);
    return found;
}

// Returns the kind of the selected row and gives both words cleaned of their entry marks.
int CDictWin::SelectedRow(CStringDyn& sourceRoot, CStringDyn& translationRoot) const {
    TEntrySection section;
    int kind = 0;
    m_entries->GetSelection(section, kind);
    sourceRoot = CleanEntryWord(section.sourceRoot);
    translationRoot = CleanEntryWord(section.targetRoot);
    return kind;
}

TDictToolStates CDictWin::ButtonStates() const {
    TDictToolInputs in;
    in.active = m_active;
    in.bandShown = m_bandVisible;
    in.editing = m_editing;
    in.showsEntries = m_entries->ShowsEntries();
    in.erasable = m_erasable;
    in.rowKind = SelectedRow(in.sourceRoot, in.translationRoot);
    return DictToolStates(in);
}

// Also records whether the window is active. Callers that just want fresh states pass m_active
// back in.
void CDictWin::UpdateButtons(bool active) {
    m_active = active;
    const TDictToolStates s = ButtonStates();
    // Must stay in the order of kButtonDefs; the check below compares the number of entries but
    // cannot notice two that are swapped.
    const uint8_t states[] = {s.search, s.switchLanguages, s.inflect, s.copy, s.edit, s.add, s.erase, s.help};
    if (!QZ_CHECK(m_buttons.size() == std::size(states)))
        return;
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->SetButtonState(states[i]);
}

// The other layout is hidden first because both share the buttons and the entry panel: hiding it
// after ShowAll would take them away again.
void CDictWin::ShowSearchBand(bool resize) {
    m_withoutBand.HideAll();
    if (resize) {
        sv::Size out = GetOutputSizePixel();
        int32_t grow = m_band->Frame().GetSizePixel().height;
        if (m_frame) {
            // The window's bottom stays inside the frame's output area.
            const int32_t room = m_frame->GetOutputSizePixel().height - (GetPosPixel().y + GetSizePixel().height);
            grow = std::max(0, std::min(grow, room));
        }
        out.height += grow;
        SetOutputSizePixel(out);
    }
    m_bandVisible = true;
    m_withBand.Place();
    m_band->Show();
    // Accept and Reject are put back to the state the band remembers, since they belong to editing
    // and not to the search.
    if (m_band->ButtonsShown())
        m_band->ShowButtons();
    else
        m_band->HideButtons();
    m_withBand.ShowAll();
    m_band->Field().GrabFocus();
}

void CDictWin::HideSearchBand(bool resize) {
    m_band->Hide();
    m_withBand.HideAll();
    m_bandVisible = false;
    if (resize) {
        sv::Size out = GetOutputSizePixel();
        // The window keeps room for the buttons and three lines of text. With buttons of 24 and
        // lines of 16 that is 72, so a height of 200 less a band of 180 gives 72 and not 20.
        const int32_t least = m_buttons.front()->GetSizePixel().height + 3 * GetTextSize("Xg").height;
        out.height = std::max(least, out.height - m_band->Frame().GetSizePixel().height);
        SetOutputSizePixel(out);
    }
    m_withoutBand.Place();
    m_withoutBand.ShowAll();
    // The focus may have been in the band, which is now hidden, so it has to move to a visible
    // control.
    m_focusRing.SkipHiddenFocus();
}

// The window keeps its size; the entry panel gives up the room for the band or takes it back.
void CDictWin::ToggleSearch() {
    if (m_bandVisible)
        HideSearchBand(false);
    else
        ShowSearchBand(false);
    UpdateButtons(m_active);
}

// The selected translation becomes the search word in the other direction, so repeated switching
// follows a word back and forth.
void CDictWin::SwitchLanguages() {
    CStringDyn source, translation;
    // Only the roots are wanted; a row without them leaves them empty.
    (void)SelectedRow(source, translation);
    // A translation of several words cannot be looked up as a headword. This is tested before
    // anything changes, so the window stays as it was.
    if (translation.ContainsChar(' ')) {
        Beep();
        return;
    }
    // The flag still tells the old direction here, so it is turned after the handle is chosen. The
    // first switch takes m_reverse, the second m_forward again.
    m_current = m_reversed ? m_forward : m_reverse;
    m_reversed = !m_reversed;
    UpdateTitle();
    m_band->SetSearchText(translation, true);
    SetSearchWord(translation, true);
    // A word not found shows the nearest headword, which is all that is wanted here.
    (void)LookUp(false);
    UpdateButtons(m_active);
}

void CDictWin::InflectWord() {
    TEntrySection section;
    int kind = 0;
    m_entries->GetSelection(section, kind);
    // Takes the first word of the result, or an empty one when there is none. The unit is raised
    // to at least 1.
    const CNodeWord word = m_result.GetCount() > 0 ? m_result.GetAt(0) : CNodeWord();
    const uint16_t unit = uint16_t(std::max(1, section.unit));
    if (m_frame)
        // The window it opens (or none) says what happened.
        (void)OpenInflWinForEntry(m_frame, CXlatorHandle(m_current), word, unit);
    UpdateButtons(m_active);
}

void CDictWin::CopyWord() {
    // With the focus in the search field the user means the text marked there, so the selected row
    // is not looked at.
    if (m_band->Field().HasFocus()) {
        m_band->CopyFieldSelection();
        return;
    }
    CStringDyn source, translation;
    const int kind = SelectedRow(source, translation);
    sv::clipboard::CopyString(StrDynToString(kind == kTranslationRow ? translation : source));
    UpdateButtons(m_active);
}

void CDictWin::EditWord() {
    // The panel may refuse the change, for instance to leave editing, so the flag follows only
    // after it agrees. The look-up then fills the panel in its new mode.
    if (m_entries->SetEditing(!m_editing)) {
        m_editing = !m_editing;
        if (m_editing)
            m_band->ShowButtons();
        else
            m_band->HideButtons();
        // A word not found shows the nearest headword, which is all that is wanted here.
        (void)LookUp(false);
    }
    UpdateButtons(m_active);
}

// Unlike EditWord this does not toggle: a window already editing stays so. On false nothing in the
// window has changed.
bool CDictWin::EnterEditing() {
    if (!m_editing) {
        if (!m_entries->SetEditing(true))
            return false;
        m_editing = true;
    }
    m_band->ShowButtons();
    return true;
}

void CDictWin::AddWord() {
    // Without a user dictionary the window stays as it is: the editor said
    // how to make one.
    CEntryEditor* adder = m_entries->Editor();
    // Asked before the mode changes, since EnterEditing would already have turned the window into
    // an editor.
    if (adder != nullptr && !m_editing && !adder->CanAddWords()) {
        UpdateButtons(m_active);
        return;
    }
    if (EnterEditing())
        if (CEntryEditor* editor = m_entries->Editor())
            editor->NewEntry();
    UpdateButtons(m_active);
}

// Erasing is the editor's work, so the window enters editing first and stays there afterwards.
void CDictWin::EraseWord() {
    if (EnterEditing())
        if (CEntryEditor* editor = m_entries->Editor())
            editor->EraseEntry();
    UpdateButtons(m_active);
}

void CDictWin::Help() {
    const int32_t context = m_editing ? kHelpDictEditor : kHelpDictWin;
    if (HelpHook()) {
        HelpHook()(context);
        return;
    }
    if (CTransApp* app = TheApp()) {
        app->SetMainHelpFile();
        app->ShowHelp(context);
    }
}

// Shows the selected translation as a headword of the other direction. Unlike SwitchLanguages it
// leaves this window's direction alone and goes through the window list, which may reuse or create
// a window.
void CDictWin::CrossReference() {
    CStringDyn source, translation;
    const int kind = SelectedRow(source, translation);
    if (kind != kTranslationRow || translation.ContainsChar(' ')) {
        Beep();
        return;
    }
    if (!m_frame)
        return;
    // Copies: the window that shows the word may be this one.
    const CXlatorHandle other = m_current.SameAs(m_forward) ? m_reverse : m_forward;
    // As above.
    (void)OpenDictionaryWindow(m_frame, other, translation, true, true);
}

void CDictWin::OnEditorNotify(int code) {
    CEntryEditor* editor = m_entries->Editor();
    // Read before the switch, because some cases below, such as the end of editing, set the
    // panel's entries again.
    const CStringDyn word = editor ? editor->WordText() : CStringDyn();
    switch (code) {
    case CEntryEditor::kNotifyEditing:
        // An entry opened for editing can be erased; one that is just being added cannot.
        // ButtonStates passes this on for the Erase button.
        m_erasable = true;
        UpdateButtons(m_active);
        break;
    case CEntryEditor::kNotifyAdding:
        m_erasable = false;
        UpdateButtons(m_active);
        break;
    case CEntryEditor::kNotifyReopened:
        SetSearchWord(word, true);
        break;
    case CEntryEditor::kNotifyRowAsked:
        m_band->Field().AddToHistory(word);
        break;
    case CEntryEditor::kNotifyDone:
        // EditWord toggles, so without this test a notice that comes after editing has ended would
        // start it again.
        if (m_editing)
            EditWord();
        break;
    case CEntryEditor::kNotifyTabOut:
        // Tab past the last row goes to the band's first control, and Shift+Tab before the first
        // row goes to Reject, its last.
        m_band->Field().GrabFocus();
        break;
    case CEntryEditor::kNotifyBackTabOut:
        m_band->RejectButton().GrabFocus();
        m_band->RejectButton().Invalidate();
        break;
    default:
        Beep();
        break;
    }
}

void CDictWin::Activate() {
    CDocWin::Activate();
    DocWinHost().SetMenuBar(kMenuBarDocument);
    AllowHover(true);
    UpdateMenus();
    if (CEntryEditor* editor = m_entries->Editor())
        editor->OnActivate();
    DocWinHost().SetAccelerator(kAccelDictionary);
    // Sets m_active, which lets LookUp refresh the buttons from now on.
    UpdateButtons(true);
    if (m_bandVisible)
        m_band->Field().GrabFocus();
}

// Undoes Activate before the base class takes over, so the editor hears of it while the window's
// own state is still in place.
void CDictWin::Deactivate() {
    if (CEntryEditor* editor = m_entries->Editor())
        editor->OnDeactivate();
    AllowHover(false);
    UpdateButtons(false);
    CDocWin::Deactivate();
}

// While editing, the editor asks about unsaved work first, and a refusal keeps the window open.
bool CDictWin::Close() {
    if (m_editing) {
        CEntryEditor* editor = m_entries->Editor();
        if (editor && !editor->QuerySave(true))
            return false;
    }
    return CDocWin::Close();
}

std::vector<CBitmapButton*> CDictWin::ToolButtons() {
    std::vector<CBitmapButton*> buttons;
    for (const auto& b : m_buttons)
        buttons.push_back(b.get());
    return buttons;
}

void CDictWin::PasteWord(const CStringDyn& text) {
    // Blanks at the ends are cut, those between words stay. A word not found brings no message,
    // just the nearest headword.
    CStringDyn word = text;
    word.TrimRight();
    word.TrimLeft();
    ShowWord(word, false);
}

// Inside the entry editor Tab and Shift+Tab lead from field to field and
// from row to row: only the current row's controls exist, so the window's
// ring of controls cannot reach the others. Past the last or the first row
// the editor hands the keyboard back through its notification.
bool CDictWin::EditorTakesTab(uint16_t command) {
    CEntryEditor* editor = m_entries->Editor();
    if (!m_editing || editor == nullptr || !editor->HasFocusInside())
        return false;
    const bool used = editor->ExecuteKey(command == cmd::kNextField ? entrycmd::kNextRow : entrycmd::kPrevRow);
    // False leaves the key to the focus ring. If the editor did not use the key but has already
    // handed the focus to the band, the key counts as done; otherwise the ring would move the
    // focus a second time.
    if (!used && editor->HasFocusInside())
        return false;
    m_band->AcceptButton().Invalidate();
    m_band->RejectButton().Invalidate();
    return true;
}

// Returns false when the key is not the editor's, so that ExecuteCommand passes it on to the base
// class.
bool CDictWin::PressEditorButton(uint16_t command) {
    CEntryEditor* editor = m_entries->Editor();
    if (!m_editing || editor == nullptr)
        return false;
    if (command == cmd::kEnter) {
        // Return in the band looks the band's word up; elsewhere it presses
        // the button with the focus, or Accept, the default.
        if (m_band->Field().HasFocus() || m_band->List().HasFocus())
            return false;
        command = m_band->RejectButton().HasFocus() ? cmd::kReject : cmd::kAccept;
    } else if (command == cmd::kEscapeKey) {
        // Escape anywhere in an editing window means Reject.
        command = cmd::kReject;
    }
    if (command == cmd::kAccept)
        editor->Accept();
    else
        editor->Reject();
    UpdateButtons(m_active);
    return true;
}

bool CDictWin::ClaimsKey(const sv::KeyEvent& event) const {
    return EditorButtonOfKey(m_editing, event.GetFullCode()) != 0;
}

// The editor gets Tab, Return and Escape before the base class, which would treat them as keys of
// an ordinary look-up window.
bool CDictWin::ExecuteCommand(uint16_t command) {
    if ((command == cmd::kNextField || command == cmd::kPreviousField) && EditorTakesTab(command))
        return true;
    if ((command == cmd::kAccept || command == cmd::kReject || command == cmd::kEscapeKey ||
         command == cmd::kEnter) &&
        PressEditorButton(command))
        return true;
    return CLookUpWin::ExecuteCommand(command);
}

// ---------------------------------------------------------------------------
// The window list.

void SetDictPairCounter(std::function<int()> counter) { PairCounter() = std::move(counter); }

// Takes the first window that fits. Whether one that is editing may be reused depends on the kind
// of request.
CDictWin* FindDictWin(const CXlatorHandle& translator, int kind) {
    for (CDictWin* win : Windows())
        if (DictWinReusable(win->CurrentTranslator().SameAs(translator), win->IsEditing(), kind))
            return win;
    return nullptr;
}

CDictWin* CreateDictWin(sv::MdiWorkWindow* parent, const CXlatorHandle& translator, int mode, const CStringDyn& word,
                        bool report) {
    // The limit depends on the number of language pairs. It is tested before the window is built,
    // so a refusal leaves nothing to undo.
    if (DictWinLimitReached(int(Windows().size()), CountPairs())) {
        ShowErrorTextOn(parent, ResText(str::kNoMoreDictWins));
        return nullptr;
    }
    auto* win = new CDictWin(parent, translator, mode);
    if (win->ConstructionFailed() != 0) {
        // The constructor has already entered the window in the list; deleting it takes it out
        // again.
        delete win;
        WarnLowMemory();
        return nullptr;
    }
    // The word is shown first, so that editing starts on its entries.
    win->ShowWord(word, report);
    if (mode == CDictWin::kModeEdit)
        win->EditWord();
    else if (mode == CDictWin::kModeAdd)
        win->AddWord();
    return win;
}

// Without reuse a new window is asked for even if one shows the same pair. The answer is null when
// the limit is reached or the window could not be built.
CDictWin* OpenDictionaryWindow(sv::MdiWorkWindow* parent, const CXlatorHandle& translator, const CStringDyn& word,
                               bool report, bool reuse) {
    if (reuse)
        if (CDictWin* win = FindDictWin(translator, CDictWin::kModeLookUp)) {
            win->ShowWord(word, report);
            return win;
        }
    return CreateDictWin(parent, translator, CDictWin::kModeLookUp, word, report);
}

namespace {

// The look-up shows the nearest headword in place of a word the
// dictionaries lack, so the word to add is written into the new entry's
// headword for the user to complete.
void OfferHeadword(CDictWin* win, const CStringDyn& word) {
    CEntryEditor* editor = win ? win->Entries().Editor() : nullptr;
    // The window may have refused to add, or may be editing an existing entry. The word is written
    // only into a new entry, so it cannot overwrite another headword.
    if (editor && editor->IsAdding() && !word.IsEmpty())
        editor->HeadwordRow().WordEdit().SetText(StrDynToString(word));
}

} // namespace

CDictWin* OpenDictionaryWindowForAdd(sv::MdiWorkWindow* parent, const CXlatorHandle& translator,
                                     const CStringDyn& word, bool report, bool reuse) {
    CDictWin* win = reuse ? FindDictWin(translator, CDictWin::kModeAdd) : nullptr;
    if (win) {
        win->ShowWord(word, report);
        // A window found while already editing keeps its work and is not asked for a new entry.
        if (!win->IsEditing())
            win->AddWord();
    } else {
        win = CreateDictWin(parent, translator, CDictWin::kModeAdd, word, report);
    }
    // Comes last, after AddWord has made the new entry whose headword it fills. A null window is
    // allowed.
    OfferHeadword(win, word);
    return win;
}
