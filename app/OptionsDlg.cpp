/*
 * Runs the Options dialog, whose three tab pages work on one option set held by the dialog, a
 * private object that reaches the window or the application's configuration only on Save. The
 * constructor chooses the set, loads the pages, lays out the dialog and then the pages, and
 * selects a tab. The pages share the edited set, the translator handle and the current record
 * through the dialog: choosing a translator changes the last two and refills the dictionary list.
 * On Save the enabled pages are validated first, and only then is anything written back.
 */
#include "app/OptionsDlg.h"

#include <algorithm>
#include <new>

#include "app/CtrlSizer.h"
#include "app/Messages.h"
#include "app/NewDictDlg.h"
#include "app/OptionsWindow.h"
#include "app/ResourceIds.h"
#include "app/XlatorManager.h"
#include "core/AllocFault.h"
#include "core/FileSystem.h"
#include "core/OutputMessage.h"
#include "engine/EngineApi.h"
#include "platform/sv/Application.h"
#include "platform/sv/Resource.h"
#include "storage/TableError.h"

namespace {

using A = CLayoutAttach;

// Engine texts come as CStr16, the option sets hold CStringDyn and the controls take sv::String,
// so an engine text on its way to a control goes through both of these helpers.
CStringDyn Narrow(const CStr16& text) { return StrDynFromStr16(text); }
sv::String Ui(const CStringDyn& text) { return StrDynToString(text); }

// Returned by reference, so that the setter and the Translate page work on the same object. While
// no chooser is set, the Select button does nothing.
TTranslatorChooser& Chooser() {
    static TTranslatorChooser chooser;
    return chooser;
}

TNewDictRunner& NewDictRunner() {
    static TNewDictRunner runner;
    return runner;
}

THelpHandler& HelpHandler() {
    static THelpHandler handler;
    return handler;
}

// Left and right of a control inside the page area, with the margin.
A InsideArea(sv::Window* area, int margin) { return A::FixedTo(kAttachInside, area, margin); }

// Works on single bytes: from 0xC0 up all count as letters except 0xD7 and 0xF7, the
// multiplication and division signs of Latin-1. The cast to unsigned char keeps such bytes from
// comparing as negative numbers. Empty text passes, so the caller has to check the length itself.
bool IsLetters(const CStringDyn& text) {
    for (uint16_t i = 0; i < text.Length(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
        if (!letter) return false;
    }
    return true;
}

} // namespace

void FitToText(sv::Window* window, int widthMode, int heightMode) {
    CCtrlSizer s(widthMode, heightMode);
    s.Measure(window);
    s.Apply();
}

// One sizer measures all the controls before it is applied, so the result rests on the whole group
// and not on the last control; the minimum width has to be set before Apply.
void SizeAlike(std::initializer_list<sv::Window*> controls, int mode, int16_t minWidth) {
    CCtrlSizer s(mode, mode);
    for (sv::Window* control : controls) s.Measure(control);
    s.m_minWidth = minWidth;
    s.Apply();
}

// Every '~' goes, not just the first one, so a text meant to show that character would lose it
// too.
void ShowWithoutMnemonic(sv::Window& window) {
    sv::String text = window.GetText();
    text.erase(std::remove(text.begin(), text.end(), '~'), text.end());
    window.SetText(text);
}

void SetTranslatorChooser(TTranslatorChooser chooser) { Chooser() = std::move(chooser); }

void SetNewDictRunner(TNewDictRunner runner) { NewDictRunner() = std::move(runner); }

void SetOptionsHelpHandler(THelpHandler handler) { HelpHandler() = std::move(handler); }

// A handler that has been set replaces the application's help; the two never both run for one
// request.
void ShowOptionsHelp(int topic) {
    if (HelpHandler())
        HelpHandler()(topic);
    else
        sv::Application::ShowHelp(topic);
}

// --- the pages' base ------------------------------------------------------------------------------

COptionsPage::COptionsPage(COptionsDlg* dialog, int16_t pageId, int itemCount)
    : CTabPage(dialog, pageId, itemCount), m_dlg(dialog) {}

// The placeholder only lends the pages its rectangle and is not to be seen, so it is hidden after
// the base class has shown the page.
void COptionsPage::Show() {
    CTabPage::Show();
    m_dlg->Placeholder().Hide();
}

// All four sides are kept, so the page's layout leaves the placeholder where the dialog's own
// layout put it and can attach controls to it. The dialog's layout therefore has to be placed
// before a page arranges itself.
void COptionsPage::AddArea() {
    Layout().AddItem(CLayoutItem(&m_dlg->Placeholder(), 0, A::Fixed(kAttachKeep, 0), A::Fixed(kAttachKeep, 0),
                                 A::Fixed(kAttachKeep, 0), A::Fixed(kAttachKeep, 0)));
}

// --- Translate ------------------------------------------------------------------------------------

CTranslatePage::CTranslatePage(COptionsDlg* dialog)
    : COptionsPage(dialog, kPageId, 64), m_pairGroup(dialog, ctl::options::kPairGroup),
      m_select(dialog, ctl::options::kSelect), m_pairName(dialog, ctl::options::kPairName),
      m_optionsGroup(dialog, ctl::options::kOptionsGroup) {
    m_select.SetClickHdl([this](sv::Window*) { SelectTranslator(); });
}

// Returns null for an index out of range and also for an option whose engine flag is 0, because
// such an option has an entry in m_pairs without controls.
sv::FixedText* CTranslatePage::OptionLabel(int i) const {
    return i >= 0 && size_t(i) < m_pairs.size() ? m_pairs[size_t(i)].label.get() : nullptr;
}

sv::DropDownList* CTranslatePage::OptionList(int i) const {
    return i >= 0 && size_t(i) < m_pairs.size() ? m_pairs[size_t(i)].list.get() : nullptr;
}

// With several pairs and no translator yet, the user has to pick one with the Select button. In
// all other cases the pair is fixed: the button is disabled and record 0 is edited.
void CTranslatePage::Arrange() {
    COptionsDlg* dlg = Dlg();
    if (dlg->PairsToEdit() > 1 && dlg->Translator().IsEmpty()) {
        m_pairName.SetText(sv::ResString(str::kNoTranslatorSelected));
    } else {
        if (dlg->Translator().IsEmpty()) dlg->Translator() = dlg->EditedSet().GetTranslator();
        m_pairName.SetText(Ui(dlg->Translator().PairText()));
        m_select.Disable();
        dlg->SetCurrentRecord(0);
    }
    // A set without records fails this test even for record 0 (0 < 0 is false), and then the page
    // is only laid out, without option controls.
    if (dlg->CurrentRecord() >= 0 && dlg->CurrentRecord() < dlg->EditedSet().RecordCount())
        BuildOptionControls();
    else
        LayOut();
}

// Rebuilds the option controls for the current translator. Clearing m_pairs destroys the old
// controls while the layout still refers to them, so the LayOut call at the end, which resets the
// layout, must not be skipped.
void CTranslatePage::BuildOptionControls() {
    m_pairs.clear();
    m_noOptions.reset();
    const CXlatorHandle& translator = Dlg()->Translator();
    // An empty handle or a negative count gives 0, so the loop below never uses the engine of an
    // empty handle.
    const int32_t n = translator.IsEmpty() ? 0 : std::max(translator.Engine()->OptionCount(translator.SessionId()), 0);
    CEngineApi3* engine = translator.Engine();
    const int32_t session = translator.SessionId();
    for (int32_t i = 0; i < n; ++i) {
        ControlPair pair;
        if (engine->OptionFlag(session, i) != 0) {
            pair.label = std::make_unique<sv::FixedText>(Dlg(), 0);
            pair.label->SetText(Ui(Narrow(engine->OptionName(session, i))));
            pair.list = std::make_unique<sv::DropDownList>(Dlg(), 0);
            const int32_t values = engine->OptionValueCount(session, i);
            for (int32_t v = 0; v < values; ++v)
                pair.list->InsertEntry(Ui(Narrow(engine->OptionValueName(session, i, v))));
            const int32_t selected = engine->OptionValueIndex(session, i);
            // An index outside the value range is not passed on to the list; with 3 values only 0
            // to 2 are selected.
            if (selected >= 0 && selected < values) pair.list->SelectEntryPos(uint16_t(selected));
            sv::DropDownList* list = pair.list.get();
            // The handler captures the plain list pointer and the option index by value. Moving
            // the pair into m_pairs moves only the owning pointer, so the list stays at the same
            // address; a reference to the local pair would dangle after this pass of the loop.
            pair.list->SetSelectHdl([this, i, list](sv::Window*) {
                const uint16_t chosen = list->GetSelectEntryPos();
                if (chosen != sv::kListNotFound) ChooseValue(i, chosen);
            });
        }
        // Options without controls are stored as well, so a position in m_pairs is always the
        // engine's option index. With flags 1, 0, 1 the second list belongs to option 2, not 1.
        m_pairs.push_back(std::move(pair));
    }
    // Covers both an engine without options and one whose options all have flag 0: a single text
    // then takes the place of the rows.
    bool any = false;
    for (const ControlPair& pair : m_pairs) any = any || pair.label != nullptr;
    if (!any) {
        m_noOptions = std::make_unique<sv::FixedText>(Dlg(), 0);
        m_noOptions->SetText(sv::ResString(str::kNoOptionsAvailable));
    }
    LayOut();
}

// Runs again after each change of translator, so it starts from an empty layout and adds every
// control anew, the fixed ones included.
void CTranslatePage::LayOut() {
    CDlgLayout& l = Layout();
    l.Reset();
    sv::Window* area = &Dlg()->Placeholder();
    AddArea();
    FitToText(&m_select, kSizeButton, kSizeButton);
    FitToText(&m_pairName, kSizeText, kSizeText);
    l.AddItem(CLayoutItem(&m_select, 0, InsideArea(area, 24), A::Fixed(kAttachKeep, 0), InsideArea(area, 36),
                          A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_pairName, 0, A::FixedTo(kAttachAfter, &m_select, 12), InsideArea(area, 24),
                          A::FixedTo(kAttachRefCentred, &m_select, 0), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_pairGroup, 0, InsideArea(area, 12), InsideArea(area, 12), InsideArea(area, 12),
                          A::FixedTo(kAttachAround, &m_select, 10)));

    // One sizer serves the labels and another the lists, each measuring its whole column before it
    // is applied. With labels of equal width the lists, each placed 12 after its label, line up.
    CCtrlSizer labels(kSizeText, kSizeEdit);
    CCtrlSizer lists(kSizeComboBox, kSizeEdit);
    for (ControlPair& pair : m_pairs) {
        if (!pair.label) continue;
        labels.Measure(pair.label.get());
        lists.Measure(pair.list.get());
    }
    labels.Apply();
    lists.m_minWidth = 160;
    lists.Apply();
    sv::Window* above = &m_pairGroup;
    int gap = 28;
    // Each row hangs below the one before it, through `above`. The first row keeps 28 from the
    // pair group and the later ones 8 from the previous label, so three options get the gaps 28, 8
    // and 8.
    auto addRow = [&](sv::Window* label, sv::Window* list) {
        l.AddItem(CLayoutItem(label, 0, InsideArea(area, 28), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAfter, above, gap), A::Fixed(kAttachKeep, 0)));
        if (list)
            l.AddItem(CLayoutItem(list, 0, A::FixedTo(kAttachAfter, label, 12), A::Fixed(kAttachKeep, 0),
                                  A::FixedTo(kAttachAlign, label, 0), A::Fixed(kAttachKeep, 0)));
        above = label;
        gap = 8;
    };
    for (ControlPair& pair : m_pairs)
        if (pair.label) addRow(pair.label.get(), pair.list.get());
    if (m_noOptions) {
        FitToText(m_noOptions.get(), kSizeText, kSizeEdit);
        addRow(m_noOptions.get(), nullptr);
    }
    l.AddItem(CLayoutItem(&m_optionsGroup, 0, InsideArea(area, 12), InsideArea(area, 12),
                          A::FixedTo(kAttachAfter, &m_pairGroup, 6), InsideArea(area, 12)));
    l.Place();
    // The controls may have been built while this page is not the one on view, as when the
    // constructor arranges the pages before a tab is selected; they must not appear over another
    // page.
    if (Dlg()->CurrentPageId() != kPageId || !Dlg()->TranslateTab().IsSelected()) {
        for (ControlPair& pair : m_pairs) {
            if (pair.label) pair.label->Hide();
            if (pair.list) pair.list->Hide();
        }
        if (m_noOptions) m_noOptions->Hide();
    }
}

// The object `english` lives to the end of the method, so the option name and the value name are
// both read under it, whereas the lists were filled without it. What goes into the set is
// therefore the name read here and not the text shown in the list.
void CTranslatePage::ChooseValue(int i, int value) {
    const CXlatorHandle& translator = Dlg()->Translator();
    const int r = Dlg()->CurrentRecord();
    if (translator.IsEmpty()) return;
    CEnglishOptionLanguage english(translator);
    CEngineApi3* engine = translator.Engine();
    const int32_t session = translator.SessionId();
    const CStringDyn name = Narrow(engine->OptionName(session, i));
    // The value is written only if option i of the record has the same name as option i of the
    // engine; if the two differ in order or content, the set stays as it is.
    if (Dlg()->EditedSet().OptionName(r, i) == name)
        Dlg()->EditedSet().SetOptionValue(r, i, Narrow(engine->OptionValueName(session, i, value)));
}

// Without a chooser, after a cancelled choice or with an empty handle the page keeps its
// translator, record and controls.
void CTranslatePage::SelectTranslator() {
    if (!Chooser()) return;
    CXlatorHandle chosen;
    if (!Chooser()(Dlg(), chosen) || chosen.IsEmpty()) return;
    COptionsDlg* dlg = Dlg();
    dlg->Translator() = std::move(chosen);
    m_pairName.SetText(Ui(dlg->Translator().PairText()));
    // The stored options go into the new translator before the controls are built, because
    // BuildOptionControls reads the selected values from the engine and not from the set. They
    // come from the edited set when that is the defaults, otherwise from the application's
    // configuration.
    CPairOptions* defaults = dlg->EditsDefaults() ? &dlg->EditedSet() : TheAppConfig();
    if (defaults != nullptr) defaults->ApplyTo(dlg->Translator());
    // The record must be set before the next call, since ChooseValue writes to the current record.
    dlg->SetCurrentRecord(dlg->EditedSet().IndexOf(dlg->Translator()));
    BuildOptionControls();
    // The option controls are new objects, so the page is shown again if it is the one on view.
    if (dlg->TranslateTab().IsSelected()) Show();
    dlg->DictionariesPage().Fill(dlg->CurrentRecord());
}

void CTranslatePage::Apply() { Dlg()->EditedSet().ApplyToActiveWindow(); }

// --- Dictionaries ------------------------------------------------------------------------------------

CDictionariesPage::CDictionariesPage(COptionsDlg* dialog)
    : COptionsPage(dialog, kPageId, 12), m_group(dialog, ctl::options::kDictionariesGroup),
      m_orderLabel(dialog, ctl::options::kOrderLabel), m_order(dialog, ctl::options::kOrder),
      m_new(dialog, ctl::options::kNew), m_activate(dialog, ctl::options::kActivate),
      m_up(dialog, ctl::options::kUp, bmp::kOptUp, bmp::kOptUpPressed, bmp::kOptUpDisabled),
      m_down(dialog, ctl::options::kDown, bmp::kOptDown, bmp::kOptDownPressed,
             bmp::kOptDownDisabled),
      m_description(dialog, ctl::options::kDescription) {
    m_order.SetSelectHdl([this](sv::Window*) { Selected(); });
    m_up.SetClickHdl([this](sv::Window*) { MoveUp(); });
    m_down.SetClickHdl([this](sv::Window*) { MoveDown(); });
    m_activate.SetClickHdl([this](sv::Window*) { ToggleActive(); });
    m_new.SetClickHdl([this](sv::Window*) { NewDictionary(); });
}

// Pads the shown text with a quarter of its length plus 2 spaces: a name of 10 characters gets 10
// / 4 + 2 = 4 and becomes 14 long. The set keeps the name without padding, so a list text must not
// be used as a dictionary name.
CStringDyn CDictionariesPage::EntryText(const CStringDyn& name) {
    return name + CStringDyn(' ', uint16_t(name.Length() / 4 + 2));
}

// With a single pair the list can be filled at once. Otherwise it stays empty until a translator
// is chosen, and the separate UpdateButtons call sets the buttons for that state.
void CDictionariesPage::Load() {
    if (Dlg()->PairsToEdit() == 1) Fill(0);
    UpdateButtons();
}

namespace {

uint16_t BitmapOf(const TDictRef& entry) {
    if (entry.shared) return entry.active ? bmp::kDictSharedActive : bmp::kDictSharedInactive;
    return entry.active ? bmp::kDictLocalActive : bmp::kDictLocalInactive;
}

} // namespace

// Replaces an entry by removing it and inserting it again at the same position, so the positions
// of the others hold afterwards. The selection is not looked after here; the callers select an
// entry once they are done.
void CDictionariesPage::SetEntry(int i, const TDictRef& entry) {
    m_order.RemoveEntry(uint16_t(i));
    m_order.InsertEntry(Ui(EntryText(entry.name)), sv::Bitmap(BitmapOf(entry)), uint16_t(i));
}

// Makes r the current record and lists its dictionaries. The record is set first because Selected
// and UpdateButtons read it from the dialog.
void CDictionariesPage::Fill(int r) {
    Dlg()->SetCurrentRecord(r);
    m_order.Clear();
    CPairOptions& set = Dlg()->EditedSet();
    if (r < 0 || r >= set.RecordCount()) {
        UpdateButtons();
        return;
    }
    // Synchronised before counting, so that the count and the entries below are those of the
    // updated record.
    set.SyncDictionaries(r);
    const int count = set.DictCount(r);
    // Entries are appended in the record's order, so a list position is also the dictionary's
    // index in the record. Selected, Swap and ToggleActive all rely on this.
    for (int i = 0; i < count; ++i) {
        const TDictRef entry = set.GetDictRef(r, i);
        m_order.InsertEntry(Ui(EntryText(entry.name)), sv::Bitmap(BitmapOf(entry)));
    }
    if (count > 0) m_order.SelectEntryPos(0);
    Selected();
}

// Up and Down are enabled for any selection, also at the ends of the list, where MoveUp and
// MoveDown beep instead.
void CDictionariesPage::UpdateButtons() {
    const bool selection = m_order.GetSelectEntryPos() != sv::kListNotFound;
    m_activate.Enable(selection);
    m_up.Enable(selection);
    m_down.Enable(selection);
    const CPairOptions& set = Dlg()->EditedSet();
    // A new dictionary is opened in the translator's session and then added to the current record,
    // so both have to exist.
    m_new.Enable(!Dlg()->Translator().IsEmpty() && Dlg()->CurrentRecord() >= 0 &&
                 Dlg()->CurrentRecord() < set.RecordCount());
}

// Called by the list's handler and also directly after the code itself has changed the selection,
// so that buttons and description follow in both cases.
void CDictionariesPage::Selected() {
    const uint16_t pos = m_order.GetSelectEntryPos();
    UpdateButtons();
    if (pos == sv::kListNotFound) {
        m_description.SetText(sv::String());
        return;
    }
    const TDictRef entry = Dlg()->EditedSet().GetDictRef(Dlg()->CurrentRecord(), pos);
    // The button names the action and not the state: an active dictionary offers Deactivate.
    m_activate.SetText(sv::ResString(entry.active ? str::kDeactivate : str::kActivate));
    // A description wider than the field loses characters from its end and
    // ends in "...".
    sv::String text = Ui(entry.description);
    // A field without a width takes the whole text. The first call can come from Load, before
    // Arrange has sized the field, which is why Arrange calls Selected once more.
    const sv::Size field = m_description.GetSizePixel();
    if (field.width > 0) {
        const sv::Size full = m_description.GetTextSize(text);
        if (full.width > field.width || full.height > field.height) {
            while (!text.empty() && (m_description.GetTextSize(text).width > field.width ||
                                     m_description.GetTextSize(text).height > field.height))
                text.pop_back();
            // Four more characters make room for the three dots. If 50 characters fit, 46 are kept
            // and the text ends up 49 long; if 4 or fewer fit, only the dots remain.
            text.resize(text.size() > 4 ? text.size() - 4 : 0);
            text += "...";
        }
    }
    m_description.SetText(text);
}

// Both entries are read before either is written, since otherwise one would be lost. The entry
// that moves starts at a and ends at b, so b is selected and repeated clicks carry the same
// dictionary further.
void CDictionariesPage::Swap(int a, int b) {
    CPairOptions& set = Dlg()->EditedSet();
    const int r = Dlg()->CurrentRecord();
    const TDictRef first = set.GetDictRef(r, a);
    const TDictRef second = set.GetDictRef(r, b);
    set.SetDictRef(r, a, second);
    set.SetDictRef(r, b, first);
    SetEntry(a, second);
    SetEntry(b, first);
    m_order.SelectEntryPos(uint16_t(b));
    Selected();
}

void CDictionariesPage::MoveUp() {
    const uint16_t pos = m_order.GetSelectEntryPos();
    if (pos == sv::kListNotFound || pos == 0) {
        sv::Application::Beep();
        return;
    }
    Swap(pos, pos - 1);
}

void CDictionariesPage::MoveDown() {
    const uint16_t pos = m_order.GetSelectEntryPos();
    // The sum is computed as int and cannot wrap around. With 5 entries, position 4 gives 5 >= 5
    // and the button only beeps.
    if (pos == sv::kListNotFound || pos + 1 >= m_order.GetEntryCount()) {
        sv::Application::Beep();
        return;
    }
    Swap(pos, pos + 1);
}

// Reads the whole entry, flips the flag and writes it back, so that name, description and engine
// index are kept. The list entry is replaced because its bitmap shows the state.
void CDictionariesPage::ToggleActive() {
    const uint16_t pos = m_order.GetSelectEntryPos();
    if (pos == sv::kListNotFound) {
        sv::Application::Beep();
        return;
    }
    CPairOptions& set = Dlg()->EditedSet();
    const int r = Dlg()->CurrentRecord();
    TDictRef entry = set.GetDictRef(r, pos);
    entry.active = entry.active ? 0 : 1;
    set.SetDictRef(r, pos, entry);
    SetEntry(pos, entry);
    m_order.SelectEntryPos(pos);
    Selected();
}

// A runner, if set, takes the place of the modal execution; either must return 1 for the
// dictionary to be created. The dialog object lives on after it has closed, so its fields can
// still be read.
void CDictionariesPage::NewDictionary() {
    CNewDictDlg dialog(Dlg());
    CentreWindow(&dialog);
    const int16_t result = NewDictRunner() ? NewDictRunner()(dialog) : dialog.Execute();
    if (result != 1) return;
    const int32_t status = CreateDictionary(dialog.GetName(), dialog.IsShared(), dialog.GetDescription());
    if (status != 0) ShowTableError(TableKindDictionary, status);
}

// Returns 0 on success, -1 without a translator, and otherwise the status of the engine call that
// failed.
int32_t CDictionariesPage::CreateDictionary(const CStringDyn& name, bool shared, const CStringDyn& description) {
    const CXlatorHandle& translator = Dlg()->Translator();
    if (translator.IsEmpty()) return -1;
    CEngineApi3* engine = translator.Engine();
    int32_t status = engine->OpenUserDictionary(translator.SessionId(), Str16FromStrDyn(name), shared ? 1 : 0,
                                                Str16FromStrDyn(description));
    if (status == 0) {
        // The other direction of the pair gets the dictionary as well; the
        // copy's session is closed when it goes.
        CXlatorHandle reverse(translator);
        // If the reverse pair cannot be selected, the status stays 0 and the dictionary is created
        // for the one direction alone.
        if (reverse.SelectReversePair())
            status = engine->OpenUserDictionary(reverse.SessionId(), Str16FromStrDyn(name), shared ? 1 : 0,
                                                Str16FromStrDyn(description));
    }
    // From here on nothing can fail, so after an error neither the set nor the list has a new
    // entry.
    if (status != 0) return status;
    TDictRef entry;
    entry.name = name;
    entry.description = description;
    entry.active = 1;
    entry.shared = shared ? 1 : 0;
    // The dictionary just opened is taken to be the engine's last one: if the session now counts
    // 3, its index is 2.
    entry.engineIndex = int16_t(engine->DictionaryCount(translator.SessionId()) - 1);
    Dlg()->EditedSet().AddDictRef(Dlg()->CurrentRecord(), entry);
    m_order.InsertEntry(Ui(EntryText(name)), sv::Bitmap(BitmapOf(entry)));
    m_order.SelectEntryPos(uint16_t(m_order.GetEntryCount() - 1));
    Selected();
    return 0;
}

// The buttons form a column at the right, the description sits at the bottom, and the list is
// attached on all four sides and takes the space left between them, so it is the list that grows
// with the dialog.
void CDictionariesPage::Arrange() {
    CDlgLayout& l = Layout();
    sv::Window* area = &Dlg()->Placeholder();
    AddArea();
    // The button is as wide as its longer text.
    m_activate.SetText(sv::ResString(str::kDeactivate));
    SizeAlike({&m_new, &m_activate}, kSizeButton, 96);
    ShowWithoutMnemonic(m_orderLabel);
    FitToText(&m_orderLabel, kSizeText, kSizeText);
    SetWindowSize(&m_up, 28, 28);
    SetWindowSize(&m_down, 28, 28);
    // The field is two lines high, which is why Selected compares the height of the description as
    // well as its width.
    SetWindowSize(&m_description, 200, CCtrlSizer::LineHeight() * 2);
    l.AddItem(CLayoutItem(&m_orderLabel, 0, InsideArea(area, 24), A::Fixed(kAttachKeep, 0), InsideArea(area, 36),
                          A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_new, 0, A::Fixed(kAttachKeep, 0), InsideArea(area, 24),
                          A::FixedTo(kAttachAfter, &m_orderLabel, 6), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_activate, 0, A::FixedTo(kAttachAlign, &m_new, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_new, 8), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_up, 0, A::FixedTo(kAttachAlign, &m_new, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_activate, 16), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_down, 0, A::FixedTo(kAttachAfter, &m_up, 8), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_up, 0), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_description, 0, InsideArea(area, 24), InsideArea(area, 24), A::Fixed(kAttachKeep, 0),
                          InsideArea(area, 24)));
    l.AddItem(CLayoutItem(&m_order, 0, InsideArea(area, 24), A::FixedTo(kAttachAfter, &m_new, 16),
                          A::FixedTo(kAttachAfter, &m_orderLabel, 6), A::FixedTo(kAttachAfter, &m_description, 10)));
    l.AddItem(CLayoutItem(&m_group, 0, InsideArea(area, 12), InsideArea(area, 12), InsideArea(area, 12),
                          InsideArea(area, 12)));
    l.Place();
    // Also puts the right text back on the Activate button, which was set to Deactivate above just
    // for measuring.
    Selected();
}

// Cancel is disabled while this page is on view, because a dictionary created here is opened in
// the engine at once and does not wait for Save. Hide has to enable it again.
void CDictionariesPage::Show() {
    COptionsPage::Show();
    Dlg()->CancelButton().Disable();
}

void CDictionariesPage::Hide() {
    CTabPage::Hide();
    Dlg()->CancelButton().Enable();
}

void CDictionariesPage::ApplyDefault() { Dlg()->EditedSet().ApplyToActiveWindow(); }

// --- General ---------------------------------------------------------------------------------------

CGeneralPage::CGeneralPage(COptionsDlg* dialog)
    : COptionsPage(dialog, kPageId, 7), m_initialsLabel(dialog, ctl::options::kInitialsLabel),
      m_initials(dialog, ctl::options::kInitials), m_initialsNote(dialog, ctl::options::kInitialsNote),
      m_detail(dialog, ctl::options::kDetail),
      m_sound(dialog, ctl::options::kSound) {
    // These handlers write straight to the edited configuration, which exists only when the
    // defaults are edited. For a window's set the values stay in the controls until Apply or
    // ApplyDefault reads them.
    m_initials.SetModifyHdl([this](sv::Window*) { InitialsChanged(); });
    m_detail.SetClickHdl([this](sv::Window*) {
        if (CAppConfig* config = EditedConfig()) config->SetDetailedInfo(m_detail.IsChecked());
    });
    m_sound.SetClickHdl([this](sv::Window*) {
        if (CAppConfig* config = EditedConfig()) config->SetSoundAlert(m_sound.IsChecked());
    });
}

CAppConfig* CGeneralPage::EditedConfig() const { return Dlg()->EditedConfig(); }

void CGeneralPage::Load() {
    // A window's set carries no general settings, so the application's own are shown; if there are
    // none either, the controls keep their initial state.
    const CAppConfig* config = EditedConfig() != nullptr ? EditedConfig() : TheAppConfig();
    if (config == nullptr) return;
    m_initials.SetText(Ui(config->GetInitials()));
    m_sound.Check(config->GetSoundAlert());
    m_detail.Check(config->GetDetailedInfo());
}

void CGeneralPage::InitialsChanged() {
    CStringDyn text = StringToStrDyn(m_initials.GetText());
    if (text.Length() > 3) {
        // The selection is read before SetText replaces the text, and is then limited to the new
        // length: a caret at 4 after a fourth typed letter goes back to 3.
        sv::Selection selection = m_initials.GetSelection();
        text = text.Mid(0, 3);
        m_initials.SetText(Ui(text));
        selection.min = std::min(selection.min, int32_t(3));
        selection.max = std::min(selection.max, int32_t(3));
        m_initials.SetSelection(selection);
    }
    // Empty initials are not stored, so the configuration keeps the last non-empty ones while the
    // user clears the field to type new ones.
    if (!text.IsEmpty())
        if (CAppConfig* config = EditedConfig()) config->SetInitials(text);
}

void CGeneralPage::Arrange() {
    CDlgLayout& l = Layout();
    sv::Window* area = &Dlg()->Placeholder();
    AddArea();
    ShowWithoutMnemonic(m_initialsLabel);
    FitToText(&m_initialsLabel, kSizeText, kSizeEdit);
    // Room for four wide letters, one more than the three that InitialsChanged lets stand.
    const sv::Size sample = m_initials.GetTextSize("WWWW");
    SetWindowSize(&m_initials, sample.width + 12, CCtrlSizer::EditHeight());
    FitToText(&m_initialsNote, kSizeText, kSizeText);
    FitToText(&m_detail, kSizeCheck, kSizeText);
    FitToText(&m_sound, kSizeCheck, kSizeText);
    l.AddItem(CLayoutItem(&m_initialsLabel, 0, InsideArea(area, 24), A::Fixed(kAttachKeep, 0), InsideArea(area, 30),
                          A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_initials, 0, A::FixedTo(kAttachAfter, &m_initialsLabel, 10), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_initialsLabel, 0), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_initialsNote, 0, InsideArea(area, 24), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_initials, 6), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_detail, 0, InsideArea(area, 24), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_initialsNote, 16), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_sound, 0, InsideArea(area, 24), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_detail, 10), A::Fixed(kAttachKeep, 0)));
    l.Place();
}

// The settings on this page belong to the application and not to a window, so the default box
// shows as checked and locked here. When the defaults are edited, the constructor has already
// fixed the box.
void CGeneralPage::Show() {
    COptionsPage::Show();
    if (!Dlg()->EditsDefaults()) {
        Dlg()->DefaultBox().Check(true);
        Dlg()->DefaultBox().Disable();
    }
}

// Gives the box back the user's own choice, held in SaveAsDefault, in place of the check mark that
// Show forced.
void CGeneralPage::Hide() {
    CTabPage::Hide();
    if (!Dlg()->EditsDefaults()) {
        Dlg()->DefaultBox().Check(Dlg()->SaveAsDefault());
        Dlg()->DefaultBox().Enable();
    }
}

// Accepts one to three letters: "AB" passes, while "A1" and an empty field do not. On failure it
// returns the control that OnSave is to focus.
sv::Window* CGeneralPage::Validate() {
    const CStringDyn text = StringToStrDyn(m_initials.GetText());
    if (text.Length() >= 1 && text.Length() <= 3 && IsLetters(text)) return nullptr;
    ShowErrorOn(Dlg(), str::kInitialsText);
    return &m_initials;
}

// Used when the set is not saved as the default. Each value is compared first, so the
// configuration is saved only if one of them has really changed.
void CGeneralPage::Apply() {
    Dlg()->EditedSet().ApplyToActiveWindow();
    CAppConfig* config = TheAppConfig();
    if (config == nullptr) return;
    bool changed = false;
    const CStringDyn initials = StringToStrDyn(m_initials.GetText());
    if (config->GetInitials() != initials) {
        config->SetInitials(initials);
        changed = true;
    }
    if (config->GetSoundAlert() != m_sound.IsChecked()) {
        config->SetSoundAlert(m_sound.IsChecked());
        changed = true;
    }
    if (config->GetDetailedInfo() != m_detail.IsChecked()) {
        config->SetDetailedInfo(m_detail.IsChecked());
        changed = true;
    }
    if (changed) config->SaveOrReport();
}

// Sets the values without comparing or saving them; OnSave calls it before its own single save and
// depends on that order.
void CGeneralPage::ApplyDefault() {
    Dlg()->EditedSet().ApplyToActiveWindow();
    CAppConfig* config = TheAppConfig();
    if (config == nullptr) return;
    config->SetInitials(StringToStrDyn(m_initials.GetText()));
    config->SetSoundAlert(m_sound.IsChecked());
    config->SetDetailedInfo(m_detail.IsChecked());
    if (config->Status() == CPairOptions::kNoRecords)
        WarnLowMemory();
}

// --- the dialog ------------------------------------------------------------------------------------

COptionsDlg::COptionsDlg(sv::Window* parent, uint16_t resourceId, int startPage)
    : TabDlgSheet(parent, resourceId), m_translateTab(this, ctl::options::kTranslateTab),
      m_dictionariesTab(this, ctl::options::kDictionariesTab),
      m_generalTab(this, ctl::options::kGeneralTab), m_translate(this), m_dictionaries(this),
      m_general(this) {
    ChooseEditedSet();
    // The set is missing only if its allocation failed. The constructor then stops before any page
    // is loaded or added.
    if (!m_set) {
        WarnLowMemory();
        return;
    }
    // The order matters: pages are loaded before they are arranged, and the dialog's own controls
    // are placed in between, because the pages lay themselves out inside the placeholder.
    CTabPage* pages[] = {&m_translate, &m_dictionaries, &m_general};
    for (CTabPage* page : pages) page->Load();
    ArrangeOwnControls();
    for (CTabPage* page : pages) page->Arrange();
    AddPage(&m_translate, &m_translateTab);
    AddPage(&m_dictionaries, &m_dictionariesTab);
    AddPage(&m_general, &m_generalTab);
    // All the pages are hidden first, so that only the one chosen by SelectTab comes into view.
    for (CTabPage* page : pages) page->Hide();

    const TOptionsOpening opening = OptionsOpening(m_edits, startPage);
    if (!opening.translateTab)
        m_translateTab.Disable();
    if (!opening.generalTab)
        m_generalTab.Disable();
    CTabControl* tabs[] = {&m_translateTab, &m_dictionariesTab, &m_generalTab};
    // OptionsOpening keeps the page within 0 to 2, so the index fits the array.
    SelectTab(tabs[opening.page]);
    // The box is set only after the pages have been hidden and a tab selected, because the General
    // page's Hide and Show change it too. With no value given, a window's options opened on the
    // General page keep the checked and locked box.
    if (opening.defaultBoxChecked)
        m_defaultBox.Check(*opening.defaultBoxChecked);
    if (!opening.defaultBoxEnabled)
        m_defaultBox.Disable();
    if (m_edits == EOptionsSet::kDefaults) {
        // The disabled box gives the user no way to set this, so it is set here; OnSave then takes
        // the branch that saves the defaults.
        SetSaveAsDefault(true);
        m_translate.SelectButton().GrabFocus();
    }
}

// Builds the edited set, the title and, where one is known, the translator. If an allocation fails
// it returns with m_set empty, which the constructor tests.
void COptionsDlg::ChooseEditedSet() {
    COptionsWindow* window = ActiveOptionsWindow();
    sv::String title;
    m_edits = ChooseOptionsSet(window);
    if (m_edits == EOptionsSet::kWindowOptions) {
        auto* set = new (qzfault::kMayFail) CPairOptions(CPairOptions::kDocumentSet);
        if (set == nullptr) return;
        m_set.reset(set);
        // The window's options are copied, so cancelling the dialog leaves them as they were.
        m_set->Assign(window->GetOptions());
        CStringDyn text = window->GetOptionsTitle();
        if (text.IsEmpty()) text = ResText(str::kProjectOptionsTitle);
        const CStringDyn name = window->GetDocName();
        ReplacePlaceholderDyn(text, name.IsEmpty() ? ResText(str::kUnknown) : PathFileName(name));
        title = Ui(text);
    } else if (m_edits == EOptionsSet::kWindowTranslator) {
        // The handle has to be filled before the set is built, since the set's constructor is
        // given its address.
        m_translator = window->GetTranslator();
        auto* set = new (qzfault::kMayFail) CPairOptions(&m_translator, CPairOptions::kDocumentSet);
        if (set == nullptr) return;
        m_set.reset(set);
        CStringDyn text = ResText(str::kOptionsTitle);
        const CStringDyn name = window->GetTranslatorTitle();
        ReplacePlaceholderDyn(text, name.IsEmpty() ? ResText(str::kUnknown) : name);
        title = Ui(text);
    } else {
        auto* config = new (qzfault::kMayFail) CAppConfig;
        if (config == nullptr) return;
        m_set.reset(config);
        // Points to the same object that m_set owns and must not be deleted on its own. It gives
        // access to the general settings, which a plain CPairOptions does not offer here.
        m_config = config;
        if (const CAppConfig* application = TheAppConfig()) config->CopyFrom(*application);
        m_pairsToEdit = config->PairCount();
        // A single pair is opened right away with its stored options applied. With more than one
        // the handle stays empty, and the Translate page asks the user to select a translator.
        if (m_pairsToEdit == 1) {
            if (CXlatorManager* manager = TheXlatorManager()) {
                m_translator = manager->OpenPair(0);
                config->ApplyTo(m_translator);
            }
        }
        title = sv::ResString(str::kDefaultOptionsTitle);
    }
    SetText(title);
}

// Tabs run along the top from the left; Help, Cancel and Save line up from the right edge at the
// bottom. The placeholder takes the space between the rows, so its size decides how much room the
// pages get.
void COptionsDlg::ArrangeOwnControls() {
    for (sv::Window* w : {static_cast<sv::Window*>(&m_translateTab), static_cast<sv::Window*>(&m_dictionariesTab),
                          static_cast<sv::Window*>(&m_generalTab)})
        ShowWithoutMnemonic(*w);
    SizeAlike({&m_translateTab, &m_dictionariesTab, &m_generalTab}, kSizeButton, 110);
    SizeAlike({&m_cancel, &m_save, &m_help}, kSizeButton, 88);
    FitToText(&m_defaultBox, kSizeCheck, kSizeButton);
    CDlgLayout& l = Layout();
    l.AddItem(CLayoutItem(&m_translateTab, 0, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0),
                          A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_dictionariesTab, 0, A::FixedTo(kAttachAfter, &m_translateTab, 0),
                          A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAlign, &m_translateTab, 0),
                          A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_generalTab, 0, A::FixedTo(kAttachAfter, &m_dictionariesTab, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_translateTab, 0), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_help, 0, A::Fixed(kAttachKeep, 0), A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0),
                          A::Fixed(kAttachEdge, 12)));
    l.AddItem(CLayoutItem(&m_cancel, 0, A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAfter, &m_help, 8),
                          A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAlign, &m_help, 0)));
    l.AddItem(CLayoutItem(&m_save, 0, A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAfter, &m_cancel, 8),
                          A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAlign, &m_help, 0)));
    l.AddItem(CLayoutItem(&m_defaultBox, 0, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachKeep, 0),
                          A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAlign, &m_help, 0)));
    l.AddItem(CLayoutItem(&Placeholder(), 0, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachEdge, 12),
                          A::FixedTo(kAttachAfter, &m_translateTab, 0), A::FixedTo(kAttachAfter, &m_help, 12)));
    l.Place();
    l.ComputeMinSize();
}

// The dialog's own layout goes first, because it moves the placeholder that the pages are laid out
// in. Showing the selected page can bring the placeholder back, so it is hidden last.
void COptionsDlg::Resize() {
    Layout().Place();
    for (int i = 0; i < PageCount(); ++i)
        if (Tab(i)->IsSelected()) Page(i)->Show();
    Placeholder().Hide();
    DrawSelectedTabFrame();
}

// All enabled pages are validated before anything is written, so a rejected value leaves every
// setting untouched and the dialog open.
void COptionsDlg::OnSave() {
    for (int i = 0; i < PageCount(); ++i) {
        if (!Tab(i)->IsEnabled()) continue;
        if (sv::Window* bad = Page(i)->Validate()) {
            // The page is brought to the front first, as its control could not usefully take the
            // focus while hidden.
            SelectPage(Page(i));
            bad->GrabFocus();
            return;
        }
    }
    COptionsWindow* window = ActiveOptionsWindow();
    const bool ownOptions = window != nullptr && window->HasOwnOptions();
    if (SaveAsDefault()) {
        if (CAppConfig* application = TheAppConfig()) {
            // Edited defaults replace the application's configuration as a whole, while a window's
            // set only merges its record into it and leaves the other pairs alone.
            if (m_config != nullptr)
                application->CopyFrom(*m_config);
            else
                application->MergeRecordFrom(*m_set);
        }
        // The settings of both go down in one save, so that a file that
        // cannot be written is said once.
        m_general.ApplyDefault();
        if (CAppConfig* application = TheAppConfig())
            application->SaveOrReport();
        if (ownOptions) {
            window->SetOptions(*m_set);
            m_set->ApplyToActiveWindow();
        }
    } else {
        m_general.Apply();
    }
    // Runs whether or not the defaults were saved: a window that has just a translator gets it
    // back with the edited options applied.
    if (window != nullptr && !ownOptions && window->HasTranslator()) {
        m_set->ApplyFirst(m_translator);
        window->SetTranslator(m_translator);
    }
    // ownOptions implies that the window is not null. Of the windows with their own options, only
    // projects are marked as modified.
    if (ownOptions && window->GetKind() == COptionsWindow::kProjectKind) window->SetModified();
    EndDialog(0);
}

// Help follows the page on view; a page id that belongs to none of the three pages only gives a
// beep.
void COptionsDlg::Help() {
    switch (CurrentPageId()) {
    case CTranslatePage::kPageId:
        ShowOptionsHelp(CTranslatePage::kHelpTopic);
        break;
    case CDictionariesPage::kPageId:
        ShowOptionsHelp(CDictionariesPage::kHelpTopic);
        break;
    case CGeneralPage::kPageId:
        ShowOptionsHelp(CGeneralPage::kHelpTopic);
        break;
    default:
        sv::Application::Beep();
        break;
    }
}
