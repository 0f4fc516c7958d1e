/*
 * Lets the user open, name, edit, store, compile and delete rule sets, one at a time, through a
 * translator handle. The controls hold the source, keys, kind and stage, while m_name, m_group,
 * m_loaded, m_new and m_modified say which rule set they belong to and whether the store is
 * behind. OpenRuleSet fills the controls under a lock, edits pass through MarkModified, and
 * SaveRuleSet writes everything back. Compiling the shown rule set needs a successful save first,
 * and a compile error leads back to the failing line. The functions at the end create the window
 * from the frame's command.
 */
#include "tools/rules/RuleEditor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppConfig.h"
#include "app/CtrlSizer.h"
#include "app/FindRequest.h"
#include "app/HelpIndex.h"
#include "app/MainFrame.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "core/OutputMessage.h"
#include "engine/EngineApi.h"
#include "platform/sv/Application.h"
#include "platform/sv/Dialog.h"
#include "platform/sv/Resource.h"
#include "storage/RulesFile.h"
#include "tools/rules/AddRuleSetDlg.h"
#include "tools/rules/CompileAllDlg.h"
#include "tools/rules/OpenRuleSetDlg.h"
#include "tools/ToolMenuRules.h"
#include "tools/rules/RuleEditorMenuRules.h"
#include "tools/rules/RuleTextPos.h"
#include "tools/rules/RuleToolSupport.h"

namespace {

using A = CLayoutAttach;

// Not in the editor's original strings: a store that refuses the text.
constexpr uint16_t kNoCompiledCode = 100;
constexpr int32_t kButtonSize = 26;

// A function-local static, so it exists from the first call on. The constructor sets it and the
// destructor clears it, which keeps the editor to one window.
bool& EditorOpen() {
    static bool open = false;
    return open;
}

// The order gives the list positions that StageOfPosition and StagePosition translate to and from
// the stored stage, so a name moved here would be stored as another stage.
const char* const kStageNames[] = {"Disambiguation", "Analysis", "SourceTree", "Final", "Frame"};
// The order must agree with KindOfPosition and KindPosition, and with kTemplatePosition, by which
// the constructor takes Template out again when develop mode is off.
const char* const kKindNames[] = {"Procedural",  "Depth Traverse", "Reduce Group", "Right Reduce",
                                  "Top Traverse", "Verb Frame",     "Template"};

// The length is passed along, so zero bytes inside the text survive the conversion.
std::string Bytes(const CStringDyn& text) { return std::string(text.c_str(), text.Length()); }
CStringDyn Dyn(const std::string& text) { return CStringDyn::FromBytes(text.data(), text.size()); }

// A place in the rule text for the Find dialog: its line as the sentence,
// its column as the offset.
TDocPosition TextPos(std::string_view text, int32_t index) {
    const int32_t line = ruletext::LineOfPos(text, index);
    // With a line that starts at 4, index 5 gives offset 1. The offset has 16 bits, so a column
    // beyond 65535 comes back as 65535.
    return {line, uint16_t(std::clamp(index - ruletext::LineStart(text, line), 0, 0xFFFF)), 2};
}

int32_t TextIndex(std::string_view text, const TDocPosition& pos) {
    // The way back from TextPos: a line starting at 4 and offset 1 give 5. The result is held to
    // the text's size, so a position taken from a longer text ends at the end of this one.
    return std::min<int32_t>(ruletext::LineStart(text, pos.sentence) + pos.offset, int32_t(text.size()));
}

CTransApp* App() { return TheApp(); }

// Clear in a text: an empty selection before the end takes the character at
// the caret, or the carriage return and line feed together.
sv::Selection ClearRange(const std::string& text, sv::Selection s) {
    // A selection may run backwards: {7, 3} comes back as {3, 7}.
    if (s.Len() != 0)
        return {std::min(s.min, s.max), std::max(s.min, s.max)};
    const int32_t caret = s.max;
    if (caret >= int32_t(text.size()))
        return {caret, caret};
    // The size is tested before the second character is read. In "a\r\nb" a caret at 1 gives {1,
    // 3}, while a caret at 2, on the line feed, gives {2, 3}.
    const bool lineBreak = text[size_t(caret)] == '\r' && size_t(caret) + 1 < text.size() &&
                           text[size_t(caret) + 1] == '\n';
    return {caret, caret + (lineBreak ? 2 : 1)};
}

// Replaces a range of a one-line edit's text and puts the caret after it.
void ReplaceInEdit(sv::Edit& edit, sv::Selection range, const std::string& with) {
    std::string text = edit.GetText();
    // Both ends are ordered and held inside the text, because std::string::replace throws when the
    // start lies beyond the end.
    const int32_t a = std::clamp(std::min(range.min, range.max), 0, int32_t(text.size()));
    const int32_t b = std::clamp(std::max(range.min, range.max), 0, int32_t(text.size()));
    text.replace(size_t(a), size_t(b - a), with);
    edit.SetText(text);
    // Replacing {1, 3} of "abcd" with "X" gives "aXd" and puts the caret at 2.
    const int32_t caret = a + int32_t(with.size());
    edit.SetSelection({caret, caret});
}

} // namespace

bool CRuleEditor::IsOpen() { return EditorOpen(); }

// The controls are made first, since the layout, the handlers and Activate all use them. When the
// layout fails, the constructor returns early with m_failed set and no handlers connected, and
// OpenRuleEditorWindow deletes the window.
CRuleEditor::CRuleEditor(sv::MdiWorkWindow* parent, uint16_t resourceId, const CXlatorHandle& translator)
    : CDocWin(parent, resourceId) {
    SetHelpId(hlp::kRuleEditor);
    m_add = std::make_unique<CBitmapButton>(this, ctl::ruleEditor::kAdd, bmp::kReAddUp,
                                            bmp::kReAddPressed, bmp::kReAddDisabled);
    m_edit = std::make_unique<CBitmapButton>(this, ctl::ruleEditor::kEdit, bmp::kReEditUp,
                                             bmp::kReEditPressed, bmp::kReEditDisabled);
    m_compile = std::make_unique<CBitmapButton>(this, ctl::ruleEditor::kCompile, bmp::kReCompileUp,
                                                bmp::kReCompilePressed, bmp::kReCompileDisabled);
    m_optimizeButton = std::make_unique<CLatchBitmapButton>(
        this, ctl::ruleEditor::kOptimize, bmp::kReOptimizeUp, bmp::kReOptimizePressed,
        bmp::kReOptimizeDisabled, bmp::kReOptimizeLatched);
    m_compileAll = std::make_unique<CBitmapButton>(
        this, ctl::ruleEditor::kCompileAll, bmp::kReAllUp, bmp::kReAllPressed, bmp::kReAllDisabled);
    m_delete = std::make_unique<CBitmapButton>(this, ctl::ruleEditor::kDelete, bmp::kReDeleteUp,
                                               bmp::kReDeletePressed, bmp::kReDeleteDisabled);
    m_keysLabel = std::make_unique<sv::FixedText>(this, ctl::ruleEditor::kKeysLabel);
    // A document window is made without its resource: the label takes its
    // text from the editor's resource itself.
    if (const sv::ControlDef* def = sv::FindControl(resourceId, ctl::ruleEditor::kKeysLabel))
        m_keysLabel->SetText(def->text);
    m_keys = std::make_unique<sv::Edit>(this, ctl::ruleEditor::kKeys);
    m_stages = std::make_unique<CHoverListBox>(this, ctl::ruleEditor::kStages, str::kStageHelp);
    m_kinds = std::make_unique<CHoverListBox>(this, ctl::ruleEditor::kKinds, str::kProcedureHelp);
    m_text = std::make_unique<CRuleTextEdit>(this, ctl::ruleEditor::kText);
    m_text->SetFont(sv::Font("Courier New", {0, 13}));
    m_layout = std::make_unique<CDlgLayout>(this, 13);
    m_translator = translator;

    // Set before the layout is checked; the destructor clears it whether or not the construction
    // went through.
    EditorOpen() = true;
    m_titlePrefix = ResText(str::kTitlePrefix);
    if (m_layout->Failed()) {
        WarnLowMemory();
        m_failed = 1;
        return;
    }

    for (const char* name : kStageNames)
        m_stages->InsertEntry(name);
    for (const char* name : kKindNames)
        m_kinds->InsertEntry(name);
    // Without develop mode the user can neither choose the Template kind nor switch optimizing on.
    if (!IsDevelopMode()) {
        m_kinds->RemoveEntry(ruletext::kTemplatePosition);
        m_optimizeButton->Hide();
    }
    // The layout has to be filled before the remembered size is applied, because Resize does
    // nothing while the layout has no items.
    BuildLayout();
    if (CAppConfig* config = TheAppConfig()) {
        const TWinSize size = config->GetWindowSize(CAppConfig::kRuleWin);
        if (size.width > 0 && size.height > 0)
            SetOutputSizePixel({size.width, size.height});
    }

    // AddRuleSet tells the user itself why a name was refused.
    m_add->SetClickHdl([this](sv::Window*) { (void)AddRuleSet(false); });
    m_edit->SetClickHdl([this](sv::Window*) { EditRuleSet(); });
    m_compile->SetClickHdl([this](sv::Window*) { CompileCurrent(); });
    m_optimizeButton->SetClickHdl([this](sv::Window*) { ToggleOptimize(); });
    m_compileAll->SetClickHdl([this](sv::Window*) { CompileAll(); });
    m_delete->SetClickHdl([this](sv::Window*) { DeleteRuleSet(); });
    m_text->SetModifyHdl([this](sv::Window*) { MarkModified(); });
    m_keys->SetModifyHdl([this](sv::Window*) { MarkModified(); });
    // Choosing a stage or kind counts as a change only once typing is on, which OpenRuleSet and
    // AddRuleSet see to. Before that there is no rule set the choice could belong to.
    auto listChanged = [this](sv::Window*) {
        if (m_text->IsTyping())
            MarkModified();
    };
    m_stages->SetSelectHdl(listChanged);
    m_kinds->SetSelectHdl(listChanged);

    m_stages->SelectEntryPos(0);
    m_kinds->SelectEntryPos(0);
    // Cleared after the lists have their first selection, so the window starts with nothing to
    // save.
    m_modified = m_new = m_optimize = false;
    Activate();
}

CRuleEditor::~CRuleEditor() {
    EditorOpen() = false;
    Hide();
}

// Builds one row from left to right, in which each control hangs on its left neighbour and aligns
// with the top of the Add button. The rule text takes the space below.
void CRuleEditor::BuildLayout() {
    for (CBitmapButton* b : {m_add.get(), m_edit.get(), m_compile.get(), static_cast<CBitmapButton*>(m_optimizeButton.get()),
                             m_compileAll.get(), m_delete.get()})
        SetWindowSize(b, kButtonSize, kButtonSize);
    const int32_t row = CCtrlSizer::LineHeight();
    // Both lists show five whole rows (every stage; the procedure types up
    // to Top Traverse).
    SetWindowSize(m_kinds.get(), m_kinds->GetTextSize("Depth Traverse").width + 36, 5 * row + 6);
    SetWindowSize(m_stages.get(), m_stages->GetTextSize("Disambiguation").width + 36, 5 * row + 6);
    SetWindowSize(m_keysLabel.get(), m_keysLabel->GetTextSize(m_keysLabel->GetText()).width + 4, row + 4);
    SetWindowSize(m_keys.get(), 180, CCtrlSizer::EditHeight());
    const bool develop = IsDevelopMode();
    CDlgLayout& l = *m_layout;
    // The arguments give left, right, top and bottom in turn: the left side follows the neighbour
    // at the margin, the top follows the Add button, and the other two sides are kept.
    auto beside = [&](sv::Window* control, sv::Window* left, int margin, uint16_t option) {
        l.AddItem(CLayoutItem(control, option, A::FixedTo(kAttachAfter, left, margin), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAlign, m_add.get(), 0), A::Fixed(kAttachKeep, 0)));
    };
    l.AddItem(CLayoutItem(m_add.get(), 2, A::Fixed(kAttachEdge, 4), A::Fixed(kAttachKeep, 0), A::Fixed(kAttachEdge, 4),
                          A::Fixed(kAttachKeep, 0)));
    beside(m_edit.get(), m_add.get(), 2, 2);
    beside(m_compile.get(), m_edit.get(), 2, 2);
    beside(m_compileAll.get(), m_compile.get(), 2, 2);
    beside(m_delete.get(), m_compileAll.get(), 2, 2);
    // The kind list hangs on the last button that is shown, so the hidden Optimize button leaves
    // no gap when develop mode is off.
    if (develop) {
        beside(m_optimizeButton.get(), m_delete.get(), 2, 2);
        beside(m_kinds.get(), m_optimizeButton.get(), 10, 3);
    } else {
        beside(m_kinds.get(), m_delete.get(), 15, 3);
    }
    beside(m_stages.get(), m_kinds.get(), 10, 3);
    beside(m_keysLabel.get(), m_stages.get(), 10, 10);
    beside(m_keys.get(), m_keysLabel.get(), 3, 11);
    // Tied to the left, right and bottom edges of the window and to the stage list above it, so
    // the text takes up what the window gains or loses in size.
    l.AddItem(CLayoutItem(m_text.get(), 0, A::Fixed(kAttachEdge, 0), A::Fixed(kAttachEdge, 0),
                          A::FixedTo(kAttachAfter, m_stages.get(), 4), A::Fixed(kAttachEdge, 0)));
    // Linking waits until every item is in, since items refer to one another. Resize and
    // GetMinSize rely on the minimum computed at the end.
    l.LinkItems();
    l.Place();
    l.ComputeMinSize();
}

void CRuleEditor::Resize() {
    CDocWin::Resize();
    if (!m_layout || m_layout->Count() == 0)
        return; // still being built
    const sv::Size minimum = m_layout->GetMinSize();
    const sv::Size out = GetOutputSizePixel();
    // Only the side that is too short grows: with a minimum of 600 by 200, a window of 500 by 300
    // becomes 600 by 300.
    if (out.width < minimum.width || out.height < minimum.height)
        SetOutputSizePixel({std::max(out.width, int32_t(minimum.width)), std::max(out.height, int32_t(minimum.height))});
    m_layout->Place();
    if (CAppConfig* config = TheAppConfig()) {
        // Read again, because the window may just have been enlarged; the size remembered is the
        // one really shown.
        const sv::Size now = GetOutputSizePixel();
        config->SetWindowSize(CAppConfig::kRuleWin, TWinSize{int16_t(now.width), int16_t(now.height)});
    }
}

// The layout knows only the inner minimum, so the frame's share, outer size less output size, is
// added. An inner minimum of 600 by 200 with an outer size of 508 by 330 around 500 by 300 gives
// 608 by 230.
sv::Size CRuleEditor::GetMinSize() const {
    const sv::Size minimum = m_layout ? m_layout->GetMinSize() : sv::Size{1, 1};
    const sv::Size outer = GetSizePixel();
    const sv::Size out = GetOutputSizePixel();
    return {minimum.width + outer.width - out.width, minimum.height + outer.height - out.height};
}

void CRuleEditor::GetFocus() {
    // The text control is null until the constructor reaches it.
    if (m_text)
        m_text->GrabFocus();
}

// Also the last step of the constructor. The document menu bar is set before UpdateMenus runs, so
// that the item states are worked out with the editor's bar in place.
void CRuleEditor::Activate() {
    CDocWin::Activate();
    for (CBitmapButton* b : {m_add.get(), m_edit.get(), m_compile.get(), static_cast<CBitmapButton*>(m_optimizeButton.get()),
                             m_compileAll.get(), m_delete.get()})
        b->SetHoverAllowed(true);
    m_stages->Hover().SetAllowed(true);
    m_kinds->Hover().SetAllowed(true);
    DocWinHost().SetMenuBar(kMenuBarDocument);
    UpdateMenus();
    DocWinHost().SetAccelerator(kAccelDocument);
    m_text->GrabFocus();
}

// Takes back the hover permission that Activate gave, so an editor in the background shows no
// button help.
void CRuleEditor::Deactivate() {
    HideButtonHelp();
    for (CBitmapButton* b : {m_add.get(), m_edit.get(), m_compile.get(), static_cast<CBitmapButton*>(m_optimizeButton.get()),
                             m_compileAll.get(), m_delete.get()})
        b->SetHoverAllowed(false);
    m_stages->Hover().SetAllowed(false);
    m_kinds->Hover().SetAllowed(false);
    CDocWin::Deactivate();
}

std::span<const TMenuRule> CRuleEditor::MenuRules() const { return RuleEditorMenuRules(); }

// Adds to the base context what the editor alone knows: the modified flag decides whether Save is
// enabled, and text is false while the rule text is empty or not yet made.
TMenuContext CRuleEditor::MenuContext() const {
    TMenuContext context = CDocWin::MenuContext();
    context.modified = m_modified;
    context.text = m_text && !m_text->GetText().empty();
    return context;
}

void CRuleEditor::UpdateMenus() {
    CDocWin::UpdateMenus();
    m_add->Enable();
    m_edit->Enable();
    m_compileAll->Enable();
    if (IsDevelopMode()) {
        m_optimizeButton->Enable();
        // The qualified name calls the base window's Show directly, without going through an
        // override in the button classes.
        m_optimizeButton->sv::Window::Show(true);
    } else {
        m_optimizeButton->Hide();
    }
    if (m_loaded) {
        // A new rule set has only a name so far and is not in the store until it is saved, so
        // there is nothing to delete.
        m_delete->Enable(!m_new);
        if (!(m_group == ResText(str::kWizardTemplates))) m_compile->Enable();
    } else {
        m_compile->Disable();
        m_delete->Disable();
    }
}

// The editor's commands: one function a command (a few share one), in the
// order of the menus; the frame's own commands are not here.
void CRuleEditor::CloseCommand(CRuleEditor& w, uint16_t) {
    // A window that stays open is the answer the user gave.
    (void)w.Close();
}

void CRuleEditor::SaveCommand(CRuleEditor& w, uint16_t) {
    // A save that fails is shown there.
    (void)w.SaveRuleSet();
}

// Taken and left alone.
void CRuleEditor::Edit(CRuleEditor& w, uint16_t command) { w.EditCommand(command); }

void CRuleEditor::FindDialog(CRuleEditor& w, uint16_t command) {
    CTransApp* app = App();
    if (!app)
        return;
    // Find Next searches at once with this window as the target. Find and Replace share one
    // dialog, and the second argument is true only for Replace.
    if (command == cmd::kFindNext)
        app->FindNext(&w);
    else
        (void)app->ShowFindDialog(&w, command == cmd::kReplace); // a modeless dialog: nothing to answer
}

// The editor's commands, and the ones it switches off as a tool window.
// Find, Replace and Find Next search the rule text.
std::span<const TCommandRow<CRuleEditor>> CRuleEditor::Commands() {
    using enum EMenuCondition;
    // The same rows serve ExecuteCommand and, through RuleEditorMenuRules, the menu states, so a
    // command's handler and the condition that enables it are kept in one place.
    static constexpr TCommandRow<CRuleEditor> kOwnRows[] = {
        {cmd::kClose, &CloseCommand},
        {cmd::kSave, &SaveCommand, EnabledWhen(kModified)},
        // Rule text is not printed: the item is off, and nothing carries it out.
        {cmd::kPrint, nullptr, kDisabled},
        {cmd::kCut, &Edit},
        {cmd::kCopy, &Edit},
        {cmd::kPaste, &Edit, EnabledWhen(kClipboardText)},
        {cmd::kClear, &Edit},
        {cmd::kFind, &FindDialog},
        {cmd::kReplace, &FindDialog},
        {cmd::kFindNext, &FindDialog},
    };
    static constexpr auto kRows = ToolWindowCommands(kOwnRows);
    return kRows;
}

std::span<const TMenuRule> RuleEditorMenuRules() {
    // Built on the first call and kept for the life of the program, so the returned span stays
    // valid.
    static const std::vector<TMenuRule> kRules = RulesOf(CRuleEditor::Commands());
    return kRules;
}

bool CRuleEditor::ExecuteCommand(uint16_t command) {
    return RunCommand(Commands(), *this, command);
}

// Cut, Copy, Paste and Clear go to the keys field when it has the focus and to the rule text
// otherwise. The field's part is worked out here on its string, while the rule text does its own
// cut, copy and paste.
void CRuleEditor::EditCommand(uint16_t command) {
    if (m_keys->HasFocus()) {
        const std::string text = m_keys->GetText();
        const sv::Selection s = m_keys->GetSelection();
        const int32_t a = std::clamp(std::min(s.min, s.max), 0, int32_t(text.size()));
        const int32_t b = std::clamp(std::max(s.min, s.max), 0, int32_t(text.size()));
        if (command == cmd::kCut || command == cmd::kCopy) {
            if (b > a)
                sv::clipboard::CopyString(text.substr(size_t(a), size_t(b - a)));
            // Copying changes nothing, and neither does cutting an empty selection, so both leave
            // before the field is marked as modified.
            if (command == cmd::kCopy || b == a)
                return;
            ReplaceInEdit(*m_keys, {a, b}, std::string());
        } else if (command == cmd::kPaste) {
            // The field keeps what is outside the selection; the paste may
            // fill the rest of what it holds, never be cut short there.
            CStringDyn pasted;
            // The selected part is replaced, so it does not count: a field of 10 characters with 4
            // selected keeps 6, and the paste may bring kLongestFieldText less 6. The min below
            // keeps the unsigned subtraction from wrapping when the field already holds more than
            // the limit.
            const std::size_t kept = text.size() - std::size_t(b - a);
            if (!PasteTextFor(this, kLongestFieldText - std::min(kept, kLongestFieldText), pasted))
                return;
            ReplaceInEdit(*m_keys, {a, b}, StrDynToString(pasted));
        } else {
            const sv::Selection range = ClearRange(text, s);
            if (range.Len() == 0)
                return;
            ReplaceInEdit(*m_keys, range, std::string());
        }
        // Copy, an empty cut, a refused paste and a clear at the end of the field have all
        // returned before this point.
        MarkModified();
        return;
    }
    switch (command) {
    case cmd::kCut: m_text->Cut(); break;
    case cmd::kCopy: m_text->Copy(); break;
    case cmd::kPaste: m_text->Paste(); break;
    default: {
        const sv::Selection range = ClearRange(m_text->GetText(), m_text->GetSelection());
        if (range.Len() == 0)
            return;
        // The range is selected first, so that replacing the selection with nothing removes
        // exactly that range, a whole line break included.
        m_text->SetSelection(range);
        m_text->ReplaceSelection(sv::String());
        break;
    }
    }
}

sv::Selection CRuleEditor::OrderedSelection(int32_t size) const {
    const sv::Selection s = m_text->GetSelection();
    // In a text of 7 characters a backward selection {9, 4} becomes {4, 7}.
    return {std::clamp(std::min(s.min, s.max), 0, size), std::clamp(std::max(s.min, s.max), 0, size)};
}

// Gives the selection as line and column pairs, the form in which Find and Replace keep their
// ranges. There is a single text here, so the pane is 0.
void CRuleEditor::GetSelection(TDocSelection& selection, uint8_t& pane) {
    const std::string text = m_text->GetText();
    const sv::Selection s = OrderedSelection(int32_t(text.size()));
    selection.start = TextPos(text, s.min);
    selection.end = TextPos(text, s.max);
    pane = 0;
}

CStringDyn CRuleEditor::GetSelectedText() { return Dyn(m_text->GetSelected()); }

bool CRuleEditor::SelectionMatches(const TFindRequest& request) {
    // The selection is compared as Find compares, so that what Find selected
    // is what Replace takes.
    const std::string selected = m_text->GetSelected();
    const std::string search = Bytes(request.findText);
    // Equal lengths and a hit at 0 together mean that the whole selection is the search text.
    // Whole-word matching is off, because a selection cut out of its text has no neighbours to
    // judge by. An empty search text matches nothing.
    return !search.empty() && selected.size() == search.size() &&
           ruletext::FindInRange(selected, 0, int32_t(selected.size()),
                                 {search, request.matchCase, false, true}) == 0;
}

// Searches the rule text and selects the hit. Positions pass through lines and columns for
// FindSearchRange and back into indexes for the search itself.
bool CRuleEditor::Find(TFindRequest& request, TFindResult& result) {
    CRuleToolWait wait;
    result.found = false;
    result.scopeWord = ResText(str::kFindScopeWord);
    result.scopeText = ResText(str::kFindScopeText);
    const std::string text = m_text->GetText();
    const int32_t size = int32_t(text.size());
    const sv::Selection s = OrderedSelection(size);
    TDocSelection selection;
    selection.start = TextPos(text, s.min);
    selection.end = TextPos(text, s.max);
    const TDocSelection range = FindSearchRange(request, selection, TextPos(text, 0), TextPos(text, size), result.fromEdge);
    // A fresh request starts from the present selection, while a continued one goes on with the
    // scope it carries.
    result.searched = request.fresh ? selection : request.scope;
    const std::string search = Bytes(request.findText);
    const int32_t at = ruletext::FindInRange(text, TextIndex(text, range.start), TextIndex(text, range.end),
                                             {search, request.matchCase, request.wholeWords, request.forward});
    if (at < 0)
        return false;
    // Selecting is no change of the rule set.
    m_programmatic = true;
    // The end is exclusive: a search text of 4 characters found at 10 gives {10, 14}. MarkModified
    // ignores what the selecting sets off until m_programmatic is cleared below.
    const sv::Selection match{at, at + int32_t(search.size())};
    m_text->SetSelection(match);
    m_text->GrabFocus();
    // Set once more after the focus was taken, so that the match is what stays selected.
    m_text->SetSelection(match);
    m_text->ClearModified();
    m_programmatic = false;
    result.match.start = TextPos(text, match.min);
    result.match.end = TextPos(text, match.max);
    result.found = true;
    return true;
}

// Replaces whatever is selected and returns the number of replacements, 0 or 1. Whether the
// selection is a match is not tested here; SelectionMatches answers that.
int32_t CRuleEditor::Replace(TFindRequest& request, TFindResult& result) {
    const std::string before = m_text->GetText();
    const sv::Selection s = OrderedSelection(int32_t(before.size()));
    TDocSelection selection;
    selection.start = TextPos(before, s.min);
    selection.end = TextPos(before, s.max);
    const TDocSelection tracked = request.fresh ? selection : request.scope;
    result.searched = tracked;
    // Typing is off until a rule set has been opened or named; until then the text is not to be
    // changed.
    if (!m_text->IsTyping())
        return 0;
    const std::string with = Bytes(request.replaceText);
    m_text->SetSelection(s);
    m_text->ReplaceSelection(with);
    const std::string after = m_text->GetText();
    // The scope keeps its place in the text: what follows the replaced
    // selection moves with the change, what lay inside it ends with it.
    const int32_t inserted = s.min + int32_t(with.size());
    const int32_t grown = int32_t(after.size()) - int32_t(before.size());
    // Take "abcdef" with {2, 4} replaced by "XYZ": inserted is 5 and grown is 1, so position 5
    // moves to 6 while 1 and 3 stay. With an empty replacement inserted is 2, and position 3 falls
    // back to 2.
    auto follow = [&](const TDocPosition& p) {
        const int32_t at = TextIndex(before, p);
        return TextPos(after, at >= s.max ? at + grown : std::min(at, inserted));
    };
    result.searched.start = follow(tracked.start);
    result.searched.end = follow(tracked.end);
    // The caret goes past the new text when searching forward and before it when searching
    // backward, so the next search does not hit the replacement itself.
    const int32_t caret = request.forward ? inserted : s.min;
    m_text->SetSelection({caret, caret});
    // Text replaced by the same text is no change: the rule set is not marked and nothing is
    // counted.
    if (after == before)
        return 0;
    MarkModified();
    return 1;
}

// Builds the title anew from the prefix, which also drops the asterisk of a modified rule set.
void CRuleEditor::SetTitle(bool withName) {
    CStringDyn title = m_titlePrefix;
    if (withName)
        title += m_name;
    SetText(StrDynToString(title));
}

void CRuleEditor::MarkModified() {
    // Only the first change does any work; later ones return here, so typing does not update the
    // title and menus at each key.
    if (m_modified || m_programmatic)
        return;
    m_modified = true;
    std::string title = GetText();
    if (title.empty() || title.back() != '*')
        SetText(title + "*");
    UpdateMenus();
}

void CRuleEditor::ShowError(uint16_t stringId) { ShowErrorOn(this, stringId); }

// A rules file that cannot be written gets its own message; any other status shows the one the
// caller names.
void CRuleEditor::ShowRefusal(int32_t status, uint16_t stringId) {
    ShowError(status == RulesFileReadOnly ? str::kRulesReadOnly : stringId);
}

// True means the caller may go on and replace or drop what is shown: nothing was modified, the
// user answered No, or Yes was followed by a save that worked. Cancel, a failed save and a missing
// engine give false.
bool CRuleEditor::QuerySaveChanges() {
    if (!HasEngine())
        return false;
    if (!m_modified)
        return true;
    CStringDyn text = ResText(str::kNotSavedBefore);
    text += m_name;
    text += ResText(str::kNotSavedAfter);
    sv::MessageBoxRequest box;
    box.kind = sv::BoxKind::kQuery;
    box.style = sv::mb::kYesNoCancel;
    box.text = StrDynToString(text);
    box.parent = this;
    const int16_t answer = sv::RunMessageBox(box);
    AfterMessageBox();
    if (answer == sv::ret::kCancel)
        return false;
    // Yes goes on only when the rule set was stored.
    if (answer == sv::ret::kYes)
        return SaveRuleSet();
    return true;
}

bool CRuleEditor::AskBeforeClosing() {
    // Without an engine nothing can be stored or checked: the window closes
    // and the changes are dropped.
    if (!HasEngine())
        return true;
    {
        // The inner block ends the wait before the second question below is asked.
        CRuleToolWait wait;
        if (!QuerySaveChanges())
            return false;
    }
    // The question comes up only when some rule set is still uncompiled, and Yes then lets the
    // window close.
    return m_translator.Engine()->AllRuleSetsCompiled(m_translator.SessionId()) != 0 ||
           AskYesNoTextOn(this, ResText(str::kNotAllCompiled), true);
}

bool CRuleEditor::AgreesToExit() {
    // The answer is kept for Close, so that a user who agreed to the exit is not asked again for
    // the same window.
    m_exitAgreed = AskBeforeClosing();
    return m_exitAgreed;
}

bool CRuleEditor::Close() {
    const bool agreed = m_exitAgreed;
    // The agreement holds for one call only. If the window stays open after all, the next Close
    // asks again.
    m_exitAgreed = false;
    if (!agreed && !AskBeforeClosing())
        return false;
    if (HasEngine()) {
        // Only a rule set opened from the store holds a lock; a new one was never locked.
        if (m_loaded && !m_new)
            // A lock the store cannot drop goes with the session when the editor closes.
            (void)m_translator.UnlockRuleSet(m_name);
    }
    return CDocWin::Close();
}

// Locks first, so a refusal leaves the shown rule set and its state as they were. The caller
// releases the lock of the rule set shown before and sets m_group, neither of which happens here.
bool CRuleEditor::OpenRuleSet(const CStringDyn& name) {
    if (!HasEngine()) {
        ShowError(str::kRulesNoEngine);
        return false;
    }
    if (const int32_t status = m_translator.LockRuleSet(name); status != 0) {
        ShowRefusal(status, str::kBeingEdited);
        return false;
    }
    m_name = name;
    m_loaded = true;
    m_new = false;
    m_text->SetText(StrDynToString(m_translator.RuleSetText(name)));
    m_kinds->SelectEntryPos(uint16_t(ruletext::KindPosition(m_translator.RuleSetKind(name))));
    const CStringDyn first = m_translator.FirstRuleSetKey(name);
    // One stage is shown for the whole rule set, taken from its first key; SaveRuleSet likewise
    // writes every key with the one selected stage.
    m_stages->SelectEntryPos(uint16_t(ruletext::StagePosition(m_translator.KeyStage(name, first))));
    std::vector<std::string> keys;
    // An empty key ends the walk, so a rule set without keys leaves the field empty.
    for (CStringDyn key = first; !key.IsEmpty(); key = m_translator.NextRuleSetKey(name, key))
        keys.push_back(Bytes(key));
    m_keys->SetText(ruletext::JoinKeys(keys));
    // Cleared after the controls are filled, because their handlers may have marked the rule set
    // as modified.
    m_modified = false;
    UpdateMenus();
    SetTitle(true);
    m_text->SetTyping(true);
    return true;
}

// Asks for a name and a group and makes the window stand for a rule set not yet stored. With
// saveAs the present text and keys stay, to be stored under the new name; otherwise the user is
// first asked about unsaved changes and both are emptied. Nothing is written to the store until
// SaveRuleSet.
bool CRuleEditor::AddRuleSet(bool saveAs) {
    if (!saveAs && !QuerySaveChanges())
        return false;
    if (!HasEngine()) {
        ShowError(str::kRulesNoEngine);
        return false;
    }
    CAddRuleSetDlg dialog(this, dlg::kAddRuleSet, m_translator);
    if (saveAs) dialog.SetText(StrDynToString(ResText(str::kRuleSetSaveAsTitle)));
    CentreWindow(&dialog);
    if (RunRuleDialog(dialog) != 1 || dialog.GetRuleSetName().IsEmpty()) {
        UpdateMenus();
        return false;
    }
    // The old lock is dropped only after a name has been confirmed, so cancelling the dialog
    // leaves the shown rule set locked.
    if (m_loaded && !m_new)
        // A lock the store cannot drop goes with the session when the editor closes.
        (void)m_translator.UnlockRuleSet(m_name);
    m_name = dialog.GetRuleSetName();
    SetTitle(true);
    if (!saveAs) {
        m_text->SetText(sv::String());
        m_loaded = true;
        m_keys->SetText(sv::String());
    }
    m_group = dialog.GetGroup();
    m_text->SetTyping(true);
    // Makes the next SaveRuleSet add the rule set instead of updating it, and tells the other
    // methods that no lock is held.
    m_new = true;
    UpdateMenus();
    return true;
}

void CRuleEditor::EditRuleSet() {
    if (!QuerySaveChanges())
        return;
    COpenRuleSetDlg dialog(this, dlg::kOpenRuleSet, m_translator);
    CentreWindow(&dialog);
    if (RunRuleDialog(dialog) != 1 || dialog.GetRuleSetName().IsEmpty())
        return;
    const CStringDyn chosen = dialog.GetRuleSetName();
    // The chosen rule set is the one already shown, so its text is read again without asking for a
    // second lock.
    if (m_loaded && chosen == m_name) {
        m_text->SetText(StrDynToString(m_translator.RuleSetText(chosen)));
        m_modified = false;
        SetTitle(true);
        UpdateMenus();
        return;
    }
    // Both values are taken now, because OpenRuleSet overwrites the name and the flags.
    const bool wasLocked = m_loaded && !m_new;
    const CStringDyn old = m_name;
    // The new lock is taken before the old one is given up, so when the open is refused, the old
    // rule set is still shown and still locked.
    if (OpenRuleSet(chosen)) {
        if (wasLocked)
            // A lock the store cannot drop goes with the session when the editor closes.
            (void)m_translator.UnlockRuleSet(old);
        m_group = m_translator.RuleSetGroup(chosen);
        UpdateMenus();
    }
}

// Stores the group if it is missing, then the source with its kind, then the keys. Any failure
// returns false with m_modified still set, so that saving can be tried again. Having nothing to
// save counts as success, which CompileCurrent and QuerySaveChanges rely on.
bool CRuleEditor::SaveRuleSet() {
    if (!HasEngine()) {
        ShowError(str::kRulesNoEngine);
        return false;
    }
    if (!m_modified)
        return true;
    // Changes made before any rule set was named need a name and group first; cancelling that
    // dialog ends the save.
    if (!m_loaded && m_name.IsEmpty() && !AddRuleSet(true))
        return false;
    const int32_t kind = ruletext::KindOfPosition(m_kinds->GetSelectEntryPos());
    // A source longer than the store's text holds stays unsaved and shown.
    CStringDyn text;
    if (!OutsideTextFor(this, m_text->GetText(), CStringDyn::MaxLength, str::kRuleSetTooLong, text))
        return false;
    int32_t status = 0;
    // The group has to exist before a rule set is put into it. If adding it fails, its status
    // skips the next step and is the one reported.
    if (m_translator.HasRuleGroup(m_group) == 0)
        status = m_translator.AddRuleGroup(m_group);
    if (status == 0)
        status = m_new ? m_translator.AddRuleSet(m_group, m_name, text, kind)
                       : m_translator.UpdateRuleSet(m_group, m_name, text, kind);
    // A store that refused the text leaves it unsaved and shown.
    if (status != 0) {
        ShowRefusal(status, str::kSaveFailed);
        return false;
    }
    // Cleared as soon as the store has the source, not at the end: if a key fails below, the next
    // save must update the rule set and not add it a second time.
    m_new = false;
    const int32_t stage = ruletext::StageOfPosition(m_stages->GetSelectEntryPos());
    // The keys are replaced as a whole, so those the user took out of the field vanish from the
    // store too.
    if (m_translator.DeleteRuleSetKeys(m_name) != 0) {
        ShowError(str::kKeysFailed);
        return false;
    }
    // A key the store refuses leaves the rule set modified: saving again
    // writes the keys again.
    for (const std::string& key : ruletext::SplitKeys(m_keys->GetText())) {
        if (m_translator.AddRuleSetKey(m_name, Dyn(key), stage) != 0) {
            ShowError(str::kAddKeysFailed);
            return false;
        }
    }
    std::string title = GetText();
    if (!title.empty() && title.back() == '*')
        title.pop_back();
    SetText(title);
    m_modified = false;
    m_loaded = true;
    UpdateMenus();
    return true;
}

void CRuleEditor::CompileCurrent() {
    // The compiler works from the stored rule set, found by its name, so text that could not be
    // saved is not compiled.
    if (SaveRuleSet())
        // Compiling shows its own errors.
        (void)CompileRuleSet(m_name);
}

void CRuleEditor::ToggleOptimize() { m_optimize = m_optimizeButton->GetState() != CBitmapButton::kStateUp; }

// Leaves the window without a rule set: no name or group, empty text and keys, the first entry in
// both lists and a title without a name.
void CRuleEditor::ClearWindow() {
    m_name = CStringDyn();
    m_group = CStringDyn();
    m_loaded = m_modified = false;
    m_text->SetText(sv::String());
    m_keys->SetText(sv::String());
    SetTitle(false);
    m_stages->SelectEntryPos(0);
    m_kinds->SelectEntryPos(0);
    UpdateMenus();
}

// Returns true only when the rule set has compiled code afterwards. Otherwise it shows the error,
// brings the failing rule set into the window if another one is there, and puts the caret at the
// end of the reported line.
bool CRuleEditor::CompileRuleSet(const CStringDyn& name) {
    CRuleToolWait wait;
    if (!HasEngine())
        return false;
    // A compile error shows below; a file that cannot take the code says so.
    if (m_translator.CompileRuleSet(name, m_optimize) == RulesFileReadOnly) {
        ShowError(str::kRulesReadOnly);
        return false;
    }
    // Success is read from the rule set's state; of the statuses CompileRuleSet can return, only
    // the read-only one is looked at above.
    if (m_translator.CompileState(name) != kNoCompiledCode)
        return true;
    CEngineApi3* engine = m_translator.Engine();
    const int32_t line = engine->CompileErrorLine(m_translator.SessionId());
    CStringDyn message = ResText(str::kErrorOnLine);
    message += Dyn(std::to_string(line));
    message += ".\n";
    message += StrDynFromStr16(engine->CompileMessage(m_translator.SessionId()));
    ShowErrorTextOn(this, message);
    // Happens when compiling all: the rule set that failed need not be the one shown. The lock of
    // the shown one is released before the other is opened.
    if (!(m_loaded && name == m_name)) {
        if (m_loaded && !m_new)
            // A lock the store cannot drop goes with the session when the editor closes.
            (void)m_translator.UnlockRuleSet(m_name);
        // The former rule set has lost its lock by now, so it cannot stay on show; the window is
        // emptied instead.
        if (!OpenRuleSet(name)) {
            ClearWindow();
            return false;
        }
        // The shown rule set is stored back into its own group.
        m_group = m_translator.RuleSetGroup(name);
    }
    SetTitle(true);
    const std::string text = m_text->GetText();
    const int32_t at = ruletext::LineEndPos(text, line);
    // A negative position means the text has no such line, and the caret then stays where it is.
    if (at >= 0) {
        m_text->GrabFocus();
        m_text->SetSelection({at, at});
        m_text->Invalidate();
    }
    return false;
}

// Saves the shown rule set, then runs the dialog, which calls CompileAllWork back to do the
// compiling.
void CRuleEditor::CompileAll() {
    // A save that fails is shown there; the rule sets compile as stored.
    if (m_loaded && m_modified)
        (void)SaveRuleSet();
    CCompileAllDlg dialog(this, dlg::kCompileAll, [this](CCompileAllDlg& d) { CompileAllWork(d); });
    m_compileAllDlg = &dialog;
    CentreWindow(&dialog);
    dialog.SetText(ResText(str::kProcessing));
    // The dialog's answer is only how it was closed.
    (void)RunRuleDialog(dialog);
    // The dialog lives on this function's stack, so the pointer must not outlast it.
    m_compileAllDlg = nullptr;
}

void CRuleEditor::CompileAllWork(CCompileAllDlg& dialog) {
    if (!HasEngine())
        return;
    CEngineApi3* engine = m_translator.Engine();
    const int32_t session = m_translator.SessionId();
    // With optimizing on, this shortcut is not taken: rule sets that already have code are
    // compiled again.
    if (!m_optimize && engine->AllRuleSetsCompiled(session) != 0) {
        dialog.SetText(ResText(str::kAllCompiled));
        return;
    }
    CRuleToolWait wait;
    const CStringDyn templates = ResText(str::kWizardTemplates);
    // The names are gathered first: compiling changes the store under the walk.
    std::vector<CStringDyn> names;
    for (CStringDyn group = StrDynFromStr16(engine->FirstRuleGroup(session)); !group.IsEmpty();
         group = m_translator.NextRuleGroup(group)) {
        // The group of wizard templates is passed over as a whole, and rule sets marked as
        // templates are left out of the other groups.
        if (group == templates)
            continue;
        for (CStringDyn rs = m_translator.FirstRuleSet(group); !rs.IsEmpty(); rs = m_translator.NextRuleSet(group, rs))
            if (!ContainsMark(rs, str::kTemplateRuleMark)) names.push_back(rs);
    }
    for (const CStringDyn& name : names) {
        if (m_translator.CompileState(name) != kNoCompiledCode && !m_optimize)
            continue;
        CStringDyn line = ResText(str::kCompiling);
        line += name;
        dialog.SetText(line);
        // The first failure ends the run; CompileRuleSet has by then shown the error and opened
        // the rule set concerned.
        if (!CompileRuleSet(name))
            return;
    }
}

void CRuleEditor::DeleteRuleSet() {
    if (!m_loaded)
        return;
    CStringDyn text = ResText(str::kDeleting);
    text += m_name;
    text += ". ";
    text += ResText(str::kAreYouSure);
    sv::MessageBoxRequest box;
    box.kind = sv::BoxKind::kQuery;
    box.style = sv::mb::kOkCancel;
    box.title = StrDynToString(ResText(str::kDeleteTitle));
    box.text = StrDynToString(text);
    box.parent = this;
    const int16_t answer = sv::RunMessageBox(box);
    AfterMessageBox();
    if (answer != sv::ret::kOk || !HasEngine())
        return;
    // A refused delete leaves the rule set on show; the window is emptied only once the store has
    // dropped it.
    if (const int32_t status = m_translator.DeleteRuleSet(m_name); status != 0) {
        ShowRefusal(status, str::kDeleteFailed);
        return;
    }
    ClearWindow();
}

// Opens the editor for the translator the chooser fills in. A second editor is refused with a
// message, and a missing chooser, a cancelled choice or an empty handle ends the call without a
// window.
void OpenRuleEditorWindow(sv::MdiWorkWindow& frame, const TRulePairChooser& chooser) {
    if (CRuleEditor::IsOpen()) {
        ShowMessageOn(&frame, str::kAlreadyOpen);
        return;
    }
    CXlatorHandle handle;
    if (!chooser || !chooser(&frame, handle) || handle.IsEmpty())
        return;
    auto* editor = new CRuleEditor(&frame, dlg::kRuleEditor, handle);
    // Only a window that failed to build is deleted here; a working one lives on after this
    // function returns.
    if (editor->Failed() || editor->ConstructionFailed())
        delete editor;
}

// An empty chooser takes the opener off the frame's Rules command again.
void InstallRuleEditorCommand(TRulePairChooser chooser) {
    if (!chooser) {
        CMainFrame::SetCommandOpener(cmd::kRules, nullptr);
        return;
    }
    // The chooser is captured by copy, because the frame calls the opener long after this function
    // has returned.
    CMainFrame::SetCommandOpener(cmd::kRules, [chooser](CMainFrame& frame) { OpenRuleEditorWindow(frame, chooser); });
}
