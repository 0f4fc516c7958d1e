/*
 * Shows and edits the nodes of the entry tree as rows of controls: headword, section and
 * translation line. Load copies a node into the row's m_copy and its controls, Place puts the
 * controls on the pane, and Store reads them back through m_copy into the node and tells whether
 * it changed. Draw paints a node as plain text at the x positions of the same controls, so drawn
 * and edited rows line up. Arrange has to run before the row is placed or drawn, since it works
 * out these positions. Keys go to the owner before the control that has the focus, and buttons
 * reach the owner as commands.
 */
#include "tools/dictionary/EntryRows.h"

#include <algorithm>
#include <ctime>

#include "app/Messages.h"
#include "app/ResourceIds.h"

namespace {

namespace ids = ctl::entryEditor;

// Captions of the row buttons (string resources).

constexpr int32_t kGap = 4;
// Side of the square box in which DrawBullet draws a marker; Arrange keeps this much room to the
// left of the controls.
constexpr int32_t kBullet = 16;
// The narrowest a button gets in a pane too narrow for the whole row.
constexpr int32_t kButtonMinWidth = 36;
// The section list offers the codes from 0 to kLastPofS inclusive, leaving out this one even if it
// has a name.
constexpr int32_t kNoPofS = 11;
constexpr int32_t kLastPofS = 20;

// The markers: a square for a headword, a diamond for a section, a circle for a translation line.
enum { kSquare, kDiamond, kCircle };

sv::String Ui(const CStringDyn& text) { return StrDynToString(text); }

// Moves x to the end of the drawn text, so that several calls in different fonts make up one line.
// An empty text leaves x and the canvas font alone.
void DrawAt(sv::Window& canvas, const sv::Font& font, int32_t& x, int32_t y, const CStringDyn& text) {
    if (text.IsEmpty()) return;
    canvas.SetFont(font);
    x += canvas.DrawText({x, y}, Ui(text)).width;
}

} // namespace

// Looks for an exact match of the full key code, modifiers included, and gives 0 when there is
// none. Letters are written as their distance from A: kA + 23 is X, kA + 2 is C, kA + 21 is V and
// kA + 17 is R. In the same way kF1 + 4 is F5.
uint16_t entrycmd::CommandOfKey(const sv::KeyEvent& event) {
    using namespace sv::key;
    struct TKey {
        uint16_t code;
        uint16_t id;
    };
    static constexpr TKey kKeys[] = {
        {kMod1 | kUp, kMoveUp},          {kMod1 | kDown, kMoveDown},   {kMod1 | kDelete, kDelete},
        {kMod1 | kReturn, kNew},         {kF1 + 4, kMorphology},       {kF1 + 5, kAttributes},
        {kMod1 | (kA + 23), kCut},       {kMod1 | (kA + 2), kCopy},    {kMod1 | (kA + 21), kPaste},
        {sv::key::kDelete, kClear},      {kMod2 | kA, kAccept},        {kMod2 | (kA + 17), kReject},
        {sv::key::kPageUp, entrycmd::kPageUp}, {sv::key::kPageDown, entrycmd::kPageDown},
        {kMod1 | kRight, kNextPart},     {kMod1 | kLeft, kPrevPart},   {kTab, kNextRow},
        {kShift | kTab, kPrevRow},       {kMod1 | kHome, kFirstRow},   {kMod1 | kEnd, kLastRow},
    };
    for (const TKey& k : kKeys)
        if (k.code == event.GetFullCode()) return k.id;
    return 0;
}

void CRowEdit::KeyInput(const sv::KeyEvent& event) {
    // The owner is asked first, so that row commands such as Tab work while the user types. The
    // edit sees just the keys that the owner leaves.
    if (!m_owner.RowKey(event)) sv::Edit::KeyInput(event);
}

void CRowList::KeyInput(const sv::KeyEvent& event) {
    if (!m_owner.RowKey(event)) sv::DropDownList::KeyInput(event);
}

// The list becomes as wide as its widest text plus 40, and at least 60: texts of 30 and 90 give
// 130. The width is also kept for Arrange, so the row has to be arranged again after a fill, or
// the controls behind the list stay where they were.
void CRowList::Fill(const std::vector<CStringDyn>& texts) {
    Clear();
    int32_t width = 60;
    for (const CStringDyn& t : texts) {
        InsertEntry(Ui(t));
        width = std::max(width, GetTextSize(Ui(t)).width + 40);
    }
    m_fitWidth = width;
    SetSizePixel({width, GetSizePixel().height});
}

void CRowList::SelectText(const CStringDyn& text) {
    SelectEntryPos(GetEntryPos(Ui(text)));
}

CStringDyn CRowList::SelectedText() const { return StringToStrDyn(GetText()); }

// ---- base ----

void CEntryRow::HideControls() {
    m_shown = false;
    for (const TItem& item : m_items) item.window->Hide();
}

bool CEntryRow::HasFocus() const {
    return std::any_of(m_items.begin(), m_items.end(), [](const TItem& item) { return item.window->HasFocus(); });
}

// Width 0 tells Arrange to measure the caption and also marks the item as a button when room is
// short.
void CEntryRow::AddButton(sv::PushButton& button, uint16_t textId) {
    button.SetText(Ui(Text(textId)));
    m_items.push_back({&button, 0, kButtonMinWidth});
}

// Lays the controls out from left to right, giving sizes and x positions; MoveAll does the moving.
// An item's width is fixed if positive, taken from the caption if 0, and taken from the list's
// texts or the present size if negative. A pane width of 0 or less leaves these widths as they
// are.
void CEntryRow::Arrange(int32_t rowHeight, int32_t paneWidth) {
    m_rowHeight = rowHeight;
    m_paneWidth = paneWidth;
    // Room for the marker: a row height of 24 gives 6 + 16 + 4 = 26.
    const int32_t left = rowHeight / 4 + kBullet + kGap;
    std::vector<int32_t> widths;
    int32_t right = left; // the line's right edge with a gap after each control
    for (size_t i = 0; i < m_items.size(); ++i) {
        const TItem& item = m_items[i];
        if (!TakesRoom(i)) {
            widths.push_back(0);
            continue;
        }
        int32_t width = item.width;
        if (width == 0) width = item.window->GetTextSize(item.window->GetText()).width + 16;
        if (width < 0) {
            const auto* list = dynamic_cast<const CRowList*>(item.window);
            width = list != nullptr ? list->FitWidth() : item.window->GetSizePixel().width;
        }
        widths.push_back(width);
        right += width + kGap;
    }
    if (paneWidth > 0) {
        // Negative when the controls don't fit. Take a left edge of 26, an edit of 200, a state of
        // 80, a list of 130 and three buttons of 60: with the gaps the row needs 640. In a pane of
        // 500 the edit gives 120 and stops at its minimum of 80, the state gives the other 20, and
        // the list and buttons keep their widths.
        int32_t spare = paneWidth - right;
        // The edits and lists give up width first, the buttons after them.
        for (bool buttons : {false, true})
            for (size_t i = 0; i < m_items.size() && spare < 0; ++i) {
                // An item without a minimum width never shrinks. If all are at their minimum, the
                // row runs past the right edge of the pane.
                if (m_items[i].minWidth <= 0 || (m_items[i].width == 0) != buttons || !TakesRoom(i)) continue;
                const int32_t give = std::min(-spare, std::max(0, widths[i] - m_items[i].minWidth));
                widths[i] -= give;
                spare += give;
            }
        for (size_t i = 0; i < m_items.size() && spare > 0; ++i)
            if (m_items[i].grows) {
                // The first growing item takes all the spare width.
                widths[i] += spare;
                spare = 0;
            }
    }
    m_x.clear();
    int32_t x = left;
    for (size_t i = 0; i < m_items.size(); ++i) {
        // An item that takes no room gets a position too, the one the next control will have. This
        // keeps m_x in step with m_items for the lookups by index.
        m_x.push_back(x);
        if (!TakesRoom(i)) continue;
        m_items[i].window->SetSizePixel({widths[i], rowHeight - 2});
        x += widths[i] + kGap;
    }
}

// Uses the real sizes of the windows and gives 0 before the first Arrange.
int32_t CEntryRow::RightEdge() const {
    int32_t right = 0;
    for (size_t i = 0; i < m_items.size() && i < m_x.size(); ++i)
        if (TakesRoom(i)) right = std::max(right, m_x[i] + m_items[i].window->GetSizePixel().width);
    return right;
}

// Needs an earlier Arrange, as m_x is read without a check. All controls are shown, so a row that
// wants some hidden has to hide them after this call. The y is remembered so that a section can
// place itself again when its gender list comes or goes.
void CEntryRow::MoveAll(int32_t y) {
    m_placedY = y;
    for (size_t i = 0; i < m_items.size(); ++i) {
        m_items[i].window->SetPosPixel({m_x[i], y});
        m_items[i].window->Show();
    }
}

int32_t CEntryRow::XOf(const sv::Window& window) const {
    for (size_t i = 0; i < m_items.size() && i < m_x.size(); ++i)
        if (m_items[i].window == &window) return m_x[i];
    return 0;
}

void CEntryRow::DrawBullet(sv::Window& canvas, int32_t y, int kind) const {
    const int32_t x = m_rowHeight / 4;
    // Centres the marker in the row: with y 100 and a row height of 24 it starts at 104.
    const int32_t top = y + (m_rowHeight - kBullet) / 2;
    canvas.SetLineColor(sv::Color(sv::kColBlack));
    canvas.SetFillColor(sv::Color(kind == kSquare ? sv::kColBlue : kind == kDiamond ? sv::kColRed : sv::kColGreen));
    if (kind == kSquare) {
        canvas.DrawRect(sv::Rectangle({x + 3, top + 3}, sv::Size{10, 10}));
    } else if (kind == kDiamond) {
        canvas.DrawPolyLine({{x + 8, top + 2}, {x + 14, top + 8}, {x + 8, top + 14}, {x + 2, top + 8}, {x + 8, top + 2}});
    } else {
        // Eight corners stand for the circle; the first point is repeated to close the line.
        canvas.DrawPolyLine({{x + 5, top + 3}, {x + 11, top + 3}, {x + 13, top + 5}, {x + 13, top + 11},
                             {x + 11, top + 13}, {x + 5, top + 13}, {x + 3, top + 11}, {x + 3, top + 5},
                             {x + 5, top + 3}});
    }
}

// Returns true only when the command has been carried out here. Without the focus the edit is left
// alone.
bool CEntryRow::EditKey(sv::Edit& edit, uint16_t id) {
    if (!edit.HasFocus()) return false;
    std::string text = edit.GetText();
    sv::Selection s = edit.GetSelection();
    // The selection may run backwards, so its ends are put in order first.
    int32_t a = std::min(s.min, s.max), b = std::max(s.min, s.max);
    switch (id) {
    case entrycmd::kCut:
    case entrycmd::kCopy:
    case entrycmd::kPaste:
        // The edit's own keys do these; the command only has to reach it.
        return false;
    case entrycmd::kClear:
        // With no selection the character after the cursor goes: "abc" with the cursor at 1
        // becomes "ac", and the cursor stays at 1. At the end of the text nothing is removed.
        if (a == b && b < int32_t(text.size())) ++b;
        text.erase(size_t(a), size_t(b - a));
        edit.SetText(text);
        edit.SetSelection({a, a});
        edit.Modify();
        return true;
    default:
        return false;
    }
}

// ---- headword row ----

CHeadwordRow::CHeadwordRow(sv::Window& pane, CEntryRowOwner& owner, CEntryServices& services)
    : CEntryRow(pane, owner, services), m_edit(&pane, ids::kHeadwordEdit, owner),
      m_state(&pane, ids::kHeadwordState), m_dicts(&pane, ids::kHeadwordDicts, owner),
      m_erase(&pane, ids::kHeadwordErase), m_newSection(&pane, ids::kHeadwordNewSection),
      m_newLine(&pane, ids::kHeadwordNewLine), m_copy(&services) {
    // The order of the items is the order on screen. The numbers are the wanted and the smallest
    // width; -1 takes the width from the list's texts.
    m_items.push_back({&m_edit, 200, 80});
    m_items.push_back({&m_state, 80, 40});
    m_items.push_back({&m_dicts, -1, 80});
    AddButton(m_erase, str::kCapErase);
    AddButton(m_newSection, str::kCapNewSection);
    AddButton(m_newLine, str::kCapNewLine);
    // The buttons' resource ids serve as the command ids that the owner gets.
    for (sv::PushButton* b : {&m_erase, &m_newSection, &m_newLine})
        b->SetClickHdl([this](sv::Window* w) { m_owner.RowCommand(w->GetResourceId()); });
    HideControls();
}

// An empty root fills the list each time, and while adding it also skips the test for dictionaries
// that already hold the word.
void CHeadwordRow::FillDictionaries(const CStringDyn& root, bool adding) {
    // Filled again for another word, and whenever adding starts or ends:
    // a list left from adding would lack the dictionaries that hold the word.
    if (m_filled && !root.IsEmpty() && root == m_filledFor && adding == m_filledAdding) return;
    std::vector<CStringDyn> names;
    // A new word is offered only the dictionaries that take new words.
    for (int32_t i = 0; i < m_services.DictionaryCount(); ++i)
        if (!adding || (m_services.TakesNewWords(i) && (root.IsEmpty() || !m_services.HasRootWord(i, root))))
            names.push_back(m_services.DictionaryName(i));
    m_dicts.Fill(names);
    // The fill may have changed the list's width.
    Rearrange();
    m_filled = true;
    m_filledFor = root;
    m_filledAdding = adding;
}

// Finds the index by name, because the list can lack dictionaries and its positions then differ
// from the indices. While adding, dictionaries that take no new words are passed over here as
// well, in case one has the same name.
int32_t CHeadwordRow::SelectedDictionary() const {
    const CStringDyn name = m_dicts.SelectedText();
    for (int32_t i = 0; i < m_services.DictionaryCount(); ++i)
        if (m_services.DictionaryName(i) == name && (!m_copy.m_adding || m_services.TakesNewWords(i))) return i;
    // Nothing to choose while adding (every dictionary that takes new words
    // holds the word): none, which the headword's check refuses.
    return m_copy.m_adding ? -1 : 0;
}

// The node has to be a headword; the cast isn't checked. A negative dictionary index is shown as
// the first dictionary.
void CHeadwordRow::Load(CEntryNode& node) {
    auto& headword = static_cast<CHeadwordNode&>(node);
    m_copy.CopyFrom(headword);
    m_copy.m_set = headword.m_set;
    m_edit.SetText(Ui(headword.m_root));
    m_state.SetText(Ui(Text(ChangeStateNameId(headword.State()))));
    FillDictionaries(headword.m_root, headword.m_adding);
    m_dicts.SelectText(m_services.DictionaryName(headword.m_dictIndex < 0 ? 0 : headword.m_dictIndex));
}

bool CHeadwordRow::Store(CEntryNode& node) {
    auto& headword = static_cast<CHeadwordNode&>(node);
    m_copy.m_root = StringToStrDyn(m_edit.GetText());
    // An existing headword stays in its dictionary; the list is only read for a new one.
    if (m_copy.m_adding) m_copy.m_dictIndex = SelectedDictionary();
    // Compared before the node is overwritten, since afterwards the two would be alike.
    const bool changed = !m_copy.Equals(headword);
    headword.CopyFrom(m_copy);
    return changed;
}

void CHeadwordRow::Place(int32_t y) {
    m_shown = true;
    MoveAll(y);
    // MoveAll has just shown everything. For an existing word the edit and the list are hidden
    // again, and the text from Draw stands in their place.
    m_edit.Show(m_copy.m_adding);
    m_dicts.Show(m_copy.m_adding);
    // Erase is offered for a changed headword that is already in a dictionary, not for one being
    // added.
    m_erase.Enable(m_copy.State() != kStateOriginal && !m_copy.m_adding);
}

void CHeadwordRow::HideControls() { CEntryRow::HideControls(); }

void CHeadwordRow::Focus() {
    if (m_copy.m_adding) {
        m_edit.GrabFocus();
        return;
    }
    // An existing headword has no field to type in: the pane keeps the
    // keyboard, so that Tab and Shift+Tab go on from this row.
    m_edit.Hide();
    m_pane.GrabFocus();
}

bool CHeadwordRow::HandleKey(uint16_t id) {
    if (EditKey(m_edit, id)) return true;
    // The edit and the list are the two stops of the Tab key, and they are there only while
    // adding. At the last stop false is returned, which leaves the key to the caller.
    if (!m_copy.m_adding) return false;
    if (id == entrycmd::kNextRow && m_edit.HasFocus()) {
        m_dicts.GrabFocus();
        return true;
    }
    if (id == entrycmd::kPrevRow && m_dicts.HasFocus()) {
        m_edit.GrabFocus();
        return true;
    }
    return false;
}

void CHeadwordRow::Draw(CEntryNode& node, sv::Window& canvas, int32_t y, const TEntryFonts& fonts) {
    auto& headword = static_cast<CHeadwordNode&>(node);
    DrawBullet(canvas, y, kSquare);
    // Each text starts at the position of its own control instead of following the one before.
    int32_t x = XOf(m_edit);
    DrawAt(canvas, fonts[0], x, y, headword.m_root);
    x = XOf(m_state);
    DrawAt(canvas, fonts[1], x, y, Text(ChangeStateNameId(headword.State())));
    x = XOf(m_dicts);
    DrawAt(canvas, fonts[2], x, y, m_services.DictionaryName(headword.m_dictIndex < 0 ? 0 : headword.m_dictIndex));
}

// ---- section row ----

CSectionRow::CSectionRow(sv::Window& pane, CEntryRowOwner& owner, CEntryServices& services)
    : CEntryRow(pane, owner, services), m_up(&pane, ids::kSectionUp),
      m_down(&pane, ids::kSectionDown), m_pofs(&pane, ids::kSectionPofs, owner),
      m_gender(&pane, ids::kSectionGender, owner), m_morph(&pane, ids::kSectionMorphology),
      m_attributes(&pane, ids::kSectionAttributes), m_delete(&pane, ids::kSectionDelete),
      m_newSection(&pane, ids::kSectionNewSection), m_newLine(&pane, ids::kSectionNewLine),
      m_copy(&services) {
    // The gender list keeps its place among the items even while hidden; TakesRoom decides whether
    // it counts in the layout.
    AddButton(m_up, str::kCapUp);
    AddButton(m_down, str::kCapDown);
    m_items.push_back({&m_pofs, -1, 80});
    m_items.push_back({&m_gender, -1, 70});
    AddButton(m_morph, str::kCapMorphology);
    AddButton(m_attributes, str::kCapAttributes);
    AddButton(m_delete, str::kCapDelete);
    AddButton(m_newSection, str::kCapNewSection);
    AddButton(m_newLine, str::kCapNewLine);
    for (sv::PushButton* b : {&m_up, &m_down, &m_morph, &m_attributes, &m_delete, &m_newSection, &m_newLine})
        b->SetClickHdl([this](sv::Window* w) { m_owner.RowCommand(w->GetResourceId()); });
    m_pofs.SetSelectHdl([this](sv::Window*) { OnSelect(); });
    m_gender.SetSelectHdl([this](sv::Window*) { OnSelect(); });
    HideControls();
}

// Only nouns, code 1, have a gender here, and only if the source language has accents in the sense
// of the services.
bool CSectionRow::WantsGender(uint8_t pofs) const { return pofs == 1 && m_services.SourceHasAccents(); }

// The neuter is offered for German alone, so a position in the list doesn't tell the gender code;
// SelectedGender goes by the name instead. A code outside 1 to 4 selects gender 1.
void CSectionRow::ShowGender(int32_t gender) {
    std::vector<CStringDyn> names{Text(str::kMasculine), Text(str::kFeminine)};
    if (m_services.SourceIsGerman()) names.push_back(Text(str::kNeuter));
    names.push_back(Text(str::kBothGenders));
    m_gender.Fill(names);
    m_gender.SelectText(Text(GenderNameId(gender < 1 || gender > 4 ? 1 : gender)));
    // Comes after the fill, because it arranges the row with the list's new width.
    SetGenderShown(true);
}

void CSectionRow::SetGenderShown(bool shown) {
    // Set before Rearrange, which asks TakesRoom and so reads this flag.
    m_genderShown = shown;
    // The controls after the list move up to it, or make room for it.
    Rearrange();
    // A row on screen is placed again at its last y. Otherwise the list is kept hidden until Place
    // shows it.
    if (m_shown) Place(m_placedY);
    else m_gender.Hide();
}

bool CSectionRow::TakesRoom(size_t i) const { return m_genderShown || m_items[i].window != &m_gender; }

// The first code with the selected name counts; if none matches, the section is taken as a noun.
uint8_t CSectionRow::SelectedPofS() const {
    const CStringDyn name = m_pofs.SelectedText();
    for (const auto& [code, text] : m_pofsNames)
        if (text == name) return code;
    return 1;
}

// Falls back to gender 1 when no name matches.
int32_t CSectionRow::SelectedGender() const {
    const CStringDyn name = m_gender.SelectedText();
    for (int32_t code : {1, 2, 3, 4})
        if (Text(GenderNameId(code)) == name) return code;
    return 1;
}

void CSectionRow::Load(CEntryNode& node) {
    auto& section = static_cast<CSectionNode&>(node);
    m_copy.CopyFrom(section);
    // The names are fetched once and kept for the life of the row. They also serve SelectedPofS as
    // the way back from name to code.
    if (m_pofsNames.empty()) {
        std::vector<CStringDyn> names;
        for (int32_t code = 0; code <= kLastPofS; ++code) {
            const CStringDyn name = m_services.PofSName(code);
            if (code == kNoPofS || name.IsEmpty()) continue;
            m_pofsNames.push_back({uint8_t(code), name});
            names.push_back(name);
        }
        m_pofs.Fill(names);
        Rearrange();
    }
    m_pofs.SelectText(m_services.PofSName(section.m_pofs));
    if (WantsGender(section.m_pofs)) ShowGender(section.m_gender);
    else SetGenderShown(false);
}

void CSectionRow::OnSelect() {
    const uint8_t pofs = SelectedPofS();
    if (pofs != m_copy.m_pofs) {
        const uint8_t old = m_copy.m_pofs;
        // The morphology code belongs to one part of speech and gender, so a change of either
        // clears it.
        m_copy.m_morph = 0;
        m_copy.m_gender = 1;
        if (WantsGender(pofs)) ShowGender(1);
        else if (old == 1) SetGenderShown(false);
        return;
    }
    // The new gender itself is taken over in Store.
    if (m_genderShown && SelectedGender() != m_copy.m_gender) m_copy.m_morph = 0;
}

bool CSectionRow::Store(CEntryNode& node) {
    auto& section = static_cast<CSectionNode&>(node);
    const uint8_t pofs = SelectedPofS();
    if (pofs != m_copy.m_pofs) {
        m_copy.m_morph = 0;
        // A noun starts with gender 1, and the gender list below may replace it.
        m_copy.m_gender = WantsGender(pofs) ? 1 : 0;
    }
    m_copy.m_pofs = pofs;
    if (m_genderShown) {
        const int32_t gender = SelectedGender();
        if (gender != m_copy.m_gender) m_copy.m_morph = 0;
        m_copy.m_gender = gender;
    } else {
        // Sections without a gender hold 0, the same value BuildTree gives them, so an untouched
        // section doesn't count as changed for this.
        m_copy.m_gender = 0;
    }
    const bool changed = !m_copy.Equals(section);
    section.CopyFrom(m_copy);
    return changed;
}

void CSectionRow::Place(int32_t y) {
    m_shown = true;
    MoveAll(y);
    // Has to follow MoveAll, which shows the gender list in any case.
    m_gender.Show(m_genderShown);
}

void CSectionRow::Focus() { m_pofs.GrabFocus(); }

// Tab steps from the part of speech to the gender and Shift+Tab steps back. Without a gender list
// there is just one stop, and the keys are left to the caller.
bool CSectionRow::HandleKey(uint16_t id) {
    if (!m_genderShown) return false;
    if (id == entrycmd::kNextRow && m_pofs.HasFocus()) {
        m_gender.GrabFocus();
        return true;
    }
    if (id == entrycmd::kPrevRow && m_gender.HasFocus()) {
        m_pofs.GrabFocus();
        return true;
    }
    return false;
}

// Writes the part of speech and, under the same condition as WantsGender, the gender in brackets.
// The morphology code and the section attributes follow only in develop mode. One x runs through
// all the calls, so the parts join up.
void CSectionRow::Draw(CEntryNode& node, sv::Window& canvas, int32_t y, const TEntryFonts& fonts) {
    auto& section = static_cast<CSectionNode&>(node);
    DrawBullet(canvas, y, kDiamond);
    int32_t x = XOf(m_pofs);
    DrawAt(canvas, fonts[5], x, y, m_services.PofSName(section.m_pofs));
    if (section.m_pofs == 1 && m_services.SourceHasAccents())
        DrawAt(canvas, fonts[3], x, y, CStringDyn(" (") + Text(GenderNameId(section.m_gender)) + ")");
    if (m_services.Develop()) {
        DrawAt(canvas, fonts[4], x, y, CStringDyn(" [") + CStringDyn(uint16_t(section.m_morph), 2, 1, '0') + "]");
        if (section.m_attrs.GetCount() > 0)
            DrawAt(canvas, fonts[4], x, y, CStringDyn(" [") + section.m_attrs.ToText() + "]");
    }
}

// ---- translation line row ----

CTranslationRow::CTranslationRow(sv::Window& pane, CEntryRowOwner& owner, CEntryServices& services)
    : CEntryRow(pane, owner, services), m_up(&pane, ids::kLineUp), m_down(&pane, ids::kLineDown),
      m_edit(&pane, ids::kLineEdit, owner), m_attributes(&pane, ids::kLineAttributes),
      m_delete(&pane, ids::kLineDelete), m_newSection(&pane, ids::kLineNewSection),
      m_newLine(&pane, ids::kLineNewLine), m_copy(&services) {
    AddButton(m_up, str::kCapUp);
    AddButton(m_down, str::kCapDown);
    // This edit grows: with a left edge of 26 and six buttons of 60 the row needs 734, so in a
    // pane of 900 the edit gets the spare 166 and becomes 486 wide.
    m_items.push_back({&m_edit, 320, 120, true});
    AddButton(m_attributes, str::kCapAttributes);
    AddButton(m_delete, str::kCapDelete);
    AddButton(m_newSection, str::kCapNewSection);
    AddButton(m_newLine, str::kCapNewLine);
    for (sv::PushButton* b : {&m_up, &m_down, &m_attributes, &m_delete, &m_newSection, &m_newLine})
        b->SetClickHdl([this](sv::Window* w) { m_owner.RowCommand(w->GetResourceId()); });
    HideControls();
}

void CTranslationRow::Load(CEntryNode& node) {
    auto& line = static_cast<CTranslationNode&>(node);
    m_copy.CopyFrom(line);
    // Phrase, translation and comment are edited as one text, which Store takes apart again with
    // ParseText.
    m_edit.SetText(Ui(line.DisplayText()));
}

bool CTranslationRow::Store(CEntryNode& node) {
    auto& line = static_cast<CTranslationNode&>(node);
    m_copy.ParseText(StringToStrDyn(m_edit.GetText()));
    // Made again from the parsed parts, so that the copy's display text agrees with its fields
    // before the comparison.
    m_copy.m_display = m_copy.DisplayText();
    const bool changed = !m_copy.Equals(line);
    if (changed) {
        // Only a changed line gets a new time and the user's initials. Passing over a line without
        // editing it keeps its old stamp.
        m_copy.m_time = uint32_t(time(nullptr));
        m_copy.m_initials = m_services.Initials();
    }
    line.CopyFrom(m_copy);
    return changed;
}

void CTranslationRow::Place(int32_t y) {
    m_shown = true;
    MoveAll(y);
}

void CTranslationRow::Focus() { m_edit.GrabFocus(); }

bool CTranslationRow::HandleKey(uint16_t id) { return EditKey(m_edit, id); }

// Gives "phrase : translation (comment)", leaving out the phrase or the comment with its
// punctuation when it is empty.
void CTranslationRow::Draw(CEntryNode& node, sv::Window& canvas, int32_t y, const TEntryFonts& fonts) {
    auto& line = static_cast<CTranslationNode&>(node);
    DrawBullet(canvas, y, kCircle);
    int32_t x = XOf(m_edit);
    if (!line.m_phrase.IsEmpty()) DrawAt(canvas, fonts[6], x, y, line.m_phrase + " : ");
    DrawAt(canvas, fonts[5], x, y, line.m_translation);
    if (!line.m_comment.IsEmpty()) DrawAt(canvas, fonts[7], x, y, CStringDyn(" (") + line.m_comment + ")");
    if (m_services.Develop()) {
        // The journal needs both initials and a mark: mark '*' and initials AB give " {* AB", the
        // date and "}".
        if (!line.m_initials.IsEmpty() && line.m_mark != 0) {
            char mark = line.m_mark;
            // A mark that is itself a bracket would be confused with the brackets around the
            // journal and the attributes, so '~' is drawn for it. The node keeps its own mark, as
            // just the local copy changes.
            if (std::string("(){}[]").find(mark) != std::string::npos) mark = '~';
            CStringDyn journal(" {");
            journal += mark;
            DrawAt(canvas, fonts[9], x, y, journal + " " + line.m_initials + " " + StampDate(line.m_time) + "}");
        }
        if (line.m_attrs.GetCount() > 0)
            DrawAt(canvas, fonts[8], x, y, CStringDyn(" [") + line.m_attrs.ToText() + "]");
    }
}
