/*
 * Shows a word's inflected forms: a list of form categories beside a pane with the forms of the
 * chosen category, under an optional search band. A word arrives from the band, a caller or a
 * language switch, and becomes m_working with m_unit; FillCategories then caches its part of
 * speech, rebuilds the category list and selects the form that was typed. The pane keeps no word
 * of its own but asks the window for names and texts while it draws, and the window gets each text
 * by translating a marked copy of the word. The functions at the end reuse an open window with the
 * same current translator before creating one.
 */
#include "tools/inflections/InflWin.h"

#include <algorithm>

#include "app/AppConfig.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/HelpIndex.h"
#include "app/TransApp.h"
#include "engine/EngineApi.h"
#include "model/NodeRef.h"
#include "platform/sv/Application.h"
#include "platform/sv/Resource.h"
#include "tools/dictionary/LookUpMenuRules.h"

namespace {

// The search band's children in the inflections window's resource.
namespace ids = ctl::inflections;
constexpr TSearchPanelIds kPanelIds{ids::kSearchFrame,    ids::kSearchLabel, ids::kSearchBox,
                                    ids::kRootWordsLabel, ids::kRootWords,   ids::kRootWordsBar,
                                    ids::kAccept,         ids::kReject,      dlg::kInflections};
// The margin is taken off both sides of the search band: a window 400 pixels wide gives a band of
// 400 - 2 * 6 = 388.
constexpr int32_t kMargin = 6;
constexpr int32_t kPanelHeight = 180;

// The list holds plain pointers and owns nothing. The constructor adds a window and the destructor
// takes it out, so an entry is valid for as long as it is listed.
std::vector<CInflWin*>& Windows() {
    static std::vector<CInflWin*> windows;
    return windows;
}

// While the runner is empty, GrammarHelp uses the application's own help; once one is set, it
// receives the requests instead.
CInflWin::HelpRunner& Runner() {
    static CInflWin::HelpRunner runner;
    return runner;
}

// The inflection attributes that a form sets, written into a word.
class CWordAttrTarget : public CInflectionAttrTarget {
public:
    // Only a reference is kept, so the word must outlive this object. FormText meets this by
    // declaring both in the same scope, the word first.
    explicit CWordAttrTarget(CNodeWord& word) : m_word(word) {}
    void SetAttr(int32_t attrId, const CAttrValue& value) override {
        m_word.SetAttr(CNodeRef(), uint16_t(attrId), value);
    }

private:
    CNodeWord& m_word;
};

// Side 0 is the source word and side 1 its translation, as SourceRoot and UpdateSwitchButton use
// them.
CNodeRef UnitRef(uint16_t unit, int16_t side) {
    CNodeRef ref;
    ref.trans = int16_t(unit);
    ref.side = side;
    return ref;
}

sv::String Narrow(const CStr16& text) { return Str16ToString(text); }

// The small variant is three quarters of the application font in whole numbers, so a height of 12
// becomes 9. With defaultColour set, the colour argument is ignored and the application font keeps
// its own. Baseline alignment matters because Draw passes baselines, not top edges, as text
// positions.
sv::Font PaneFont(bool small, sv::ColorName colour, sv::FontWeight weight, bool defaultColour) {
    sv::Font font = sv::GetAppFont();
    if (small) {
        const sv::Size s = font.GetSize();
        font.SetSize({s.width * 3 / 4, s.height * 3 / 4});
    }
    if (!defaultColour)
        font.SetColor(sv::Color(colour));
    font.SetWeight(weight);
    font.SetAlign(sv::kAlignBaseline);
    font.SetTransparent(true);
    font.SetFillColor(sv::Color(sv::kColRed));
    return font;
}

} // namespace

// The form and highlighted fonts differ only in weight, so a form matching the typed word stands
// out in bold. Only the title keeps the application's text colour.
TInflPaneFonts::TInflPaneFonts()
    : title(PaneFont(false, sv::kColBlack, sv::kWeightBold, true)),
      small(PaneFont(true, sv::kColBlue, sv::kWeightNormal, false)),
      form(PaneFont(false, sv::kColBlack, sv::kWeightNormal, false)),
      highlighted(PaneFont(false, sv::kColBlack, sv::kWeightBold, false)),
      label(PaneFont(true, sv::kColBlue, sv::kWeightNormal, false)) {}

// ---------------------------------------------------------------------------
// The table pane.

CInflTablePane::CInflTablePane(CInflWin* owner, uint16_t resourceId)
    : CColumnList(owner, resourceId, 1, true), m_owner(owner) {
    SetBackground(sv::Color(sv::kColWhite));
}

// The category is the engine's index, not a position in the category list; callers translate
// positions through m_categoryMap first.
void CInflTablePane::SetCategory(int16_t category) {
    m_category = category;
    Invalidate();
    Update();
}

// The current row is checked against the rows of the last Draw, which may be fewer than before.
// Outside that range the result is an empty text.
CStr16 CInflTablePane::SelectedText() const {
    const int row = CurrentRow();
    return row >= 0 && row < RowCount() ? m_rows[size_t(row)].text : CStr16();
}

void CInflTablePane::RowCell(int row, sv::Rectangle& cell) const {
    cell = row >= 0 && row < RowCount() ? m_rows[size_t(row)].rect : sv::Rectangle();
}

// The history receives the root of the word shown, not the inflected form in the selected row.
void CInflTablePane::SelectionChanged() { m_owner->Panel().Field().AddToHistory(m_owner->SourceRoot()); }

// Draw must run first because it rebuilds m_rows, from which RowCell answers when the base class
// asks for a row's rectangle.
void CInflTablePane::Paint(const sv::Rectangle& rect) {
    Draw(true);
    CColumnList::Paint(rect);
}

// Lays out the header and the rows, and puts them on screen only when paint is true. Both modes
// run the same arithmetic and refill m_rows, m_body and m_translationRoot, so positions found
// without painting agree with the painted ones. Keep any change to y outside the paint conditions,
// or the two will drift apart.
void CInflTablePane::Draw(bool paint) {
    m_rows.clear();
    const CNodeWord& word = m_owner->WorkingWord();
    const uint16_t unit = m_owner->ChosenUnit();
    const bool hasWord = !word.IsEmpty() && word.CandidateCount() > 0;
    const CLiteralWordHandle source = word.GetLexWord(UnitRef(unit, 0));
    const CLiteralWordHandle target = word.GetLexWord(UnitRef(unit, 1));
    const uint8_t pofs = hasWord ? source.PofS() : 0;

    const int32_t forms = m_owner->FormCount(m_category);
    // The width covers hidden forms too, so the column of forms starts at the same place whichever
    // of them are left out.
    m_fonts.widestLabel = 0;
    for (int32_t f = 0; f < forms; ++f)
        m_fonts.widestLabel = std::max(m_fonts.widestLabel,
                                       sv::GetTextSize(m_fonts.label, Narrow(m_owner->FormName(m_category, f))).width);

    const sv::FontMetric title = sv::GetFontMetric(m_fonts.title);
    const sv::FontMetric small = sv::GetFontMetric(m_fonts.small);
    // The bold font is measured for every row, so the line height does not depend on which row is
    // highlighted.
    const sv::FontMetric form = sv::GetFontMetric(m_fonts.highlighted);
    const sv::FontMetric label = sv::GetFontMetric(m_fonts.label);
    const int32_t m = std::max<int32_t>(2, title.descent);
    const int32_t width = GetOutputSizePixel().width;
    SetMapOrigin({0, 0});

    // Line 1: the root; line 2: the part of speech and the translation.
    int32_t y = m + title.ascent;
    const CStringDyn root = hasWord ? source.Root() : CStringDyn();
    // SwitchLanguages later searches for this root in the other direction. Without a word it is
    // cleared, so no earlier translation lingers.
    m_translationRoot = hasWord ? Str16FromStrDyn(target.Root()) : CStr16();
    if (paint) {
        SetFont(m_fonts.title);
        // The widths drawn are not needed.
        (void)DrawText({m, y}, StrDynToString(root));
    }
    y += title.descent + title.leading + small.ascent;
    if (hasWord && paint) {
        sv::String second = "(" + StrDynToString(m_owner->PartOfSpeechName(pofs)) + ")  ";
        second += Narrow(m_translationRoot);
        SetFont(m_fonts.small);
        (void)DrawText({m, y}, second); // as above
    }
    y += small.descent;
    // The band under the header, and the body below it.
    const int32_t band = std::max<int32_t>(2, small.descent + 2);
    // Half a band height is left free above the band. With a small descent of 4 the band is 6
    // high: y moves down 3, the rectangle covers y to y + 5, and y then moves on by 6.
    y += band / 2;
    if (paint) {
        SetNoLine();
        SetFillColor(m_fonts.fill);
        DrawRect(sv::Rectangle(band, y, width - band, y + band - 1));
        SetLineColor(sv::Color(sv::kColBlack));
        SetFillColor(sv::Color(sv::kColWhite));
    }
    y += band;
    m_body = sv::Rectangle(0, y, width - 1, GetOutputSizePixel().height - 1);

    // The header and m_body are set even without a word, while m_rows stays empty, so no row can
    // be selected.
    if (!hasWord)
        return;
    const int32_t lineHeight = std::max(label.LineHeight(), form.LineHeight());
    const CStringDyn typed = m_owner->Panel().CurrentWord();
    y += m;
    for (int32_t f = 0; f < forms; ++f) {
        // A hidden form takes neither a row nor any height, so row numbers and form indexes can
        // differ. SelectTypedForm corrects for that.
        if (!m_owner->FormShown(m_category, f))
            continue;
        const CStr16 text = m_owner->FormText(m_category, f);
        const int32_t baseline = y + std::max(label.ascent, form.ascent);
        const bool highlight = StrDynFromStr16(text) == typed;
        const sv::Font& font = highlight ? m_fonts.highlighted : m_fonts.form;
        // The forms start one line height to the right of the widest label: with m = 3, a widest
        // label of 60 and a line height of 16, x is 79.
        const int32_t x = m + m_fonts.widestLabel + lineHeight;
        const sv::Size size = sv::GetTextSize(font, Narrow(text));
        if (paint) {
            SetFont(m_fonts.label);
            // The widths drawn are not needed.
            (void)DrawText({m, baseline}, Narrow(m_owner->FormName(m_category, f)));
            SetFont(font);
            (void)DrawText({x, baseline}, Narrow(text)); // as above
        }
        // Rectangles include their last pixel, hence the - 1: a text 40 wide at x = 79 ends at
        // 118. The row covers the form's text only, not its label.
        m_rows.push_back({sv::Rectangle(x, y, x + size.width - 1, y + lineHeight - 1), text});
        y += lineHeight;
    }
}

// ---------------------------------------------------------------------------
// The window.

CInflWin::CInflWin(sv::MdiWorkWindow* parent, const CXlatorHandle& translator)
    : CLookUpWin(parent, dlg::kInflections, CAppConfig::kInflWin, 10, 10, 0), m_current(translator),
      m_first(translator), m_reverse(translator) {
    // The child controls come first, since the layouts, the focus ring and the handlers below all
    // take pointers to them.
    m_searchButton = std::make_unique<CLatchBitmapButton>(
        this, ctl::inflections::kSearch, bmp::kInflSearchUp, bmp::kInflSearchPressed,
        bmp::kInflSearchDisabled, bmp::kInflSearchLatched);
    m_copyButton = std::make_unique<CBitmapButton>(this, ctl::inflections::kCopy, bmp::kInflCopyUp,
                                                   bmp::kInflCopyPressed, bmp::kInflCopyDisabled);
    m_switchButton =
        std::make_unique<CBitmapButton>(this, ctl::inflections::kSwitch, bmp::kInflSwitchUp,
                                        bmp::kInflSwitchPressed, bmp::kInflSwitchDisabled);
    m_helpButton = std::make_unique<CHelpBitmapButton>(
        this, ctl::inflections::kHelp, bmp::kTbHelpUp, bmp::kTbHelpPressed, bmp::kTbHelpDisabled);
    m_band = std::make_unique<CWordSearchPanel>(this, CStringDyn(), kPanelIds);
    m_categories = std::make_unique<sv::ListBox>(this, ctl::inflections::kForms);
    m_table = std::make_unique<CInflTablePane>(this, ctl::inflections::kTable);
    m_titlePattern = sv::ResString(str::kInflTitle);
    // The buttons' resource texts are their hover help.
    for (CBitmapButton* b : {static_cast<CBitmapButton*>(m_searchButton.get()), m_copyButton.get(),
                             m_switchButton.get(), static_cast<CBitmapButton*>(m_helpButton.get())})
        if (const sv::ControlDef* def = sv::FindControl(dlg::kInflections, b->GetResourceId()))
            b->SetText(def->text);

    UpdateTitle();
    RestoreSize();
    if (!m_reverse.IsEmpty())
        // A pair without its reverse keeps its own direction.
        (void)m_reverse.SelectReversePair();
    // The settings go to the reverse handle after its direction has been chosen. The other two
    // handles stay as the caller passed them.
    if (CAppConfig* config = TheAppConfig())
        config->ApplyTo(m_reverse);

    m_band->Frame().SetSizePixel({GetOutputSizePixel().width - 2 * kMargin, kPanelHeight});
    // The band gets the address of the member itself. SetTranslator and SwitchLanguages change
    // what that member holds and do not make this call again.
    m_band->SetTranslator(&m_current);
    m_focusRing.Add(&m_band->Field());
    m_focusRing.Add(&m_band->List());
    m_focusRing.Add(m_categories.get());
    m_focusRing.Add(m_table.get());
    Windows().push_back(this);

    // The layouts must exist before the first FindWord, but m_built is still false then, so
    // FillCategories may resize the category list without placing anything.
    BuildLayouts();
    m_searchButton->SetClickHdl([this](sv::Window*) { OnSearchButton(); });
    m_copyButton->SetClickHdl([this](sv::Window*) { CopyForm(); });
    m_switchButton->SetClickHdl([this](sv::Window*) { SwitchLanguages(); });
    m_helpButton->SetClickHdl([this](sv::Window*) { GrammarHelp(); });
    m_categories->SetSelectHdl([this](sv::Window*) { OnCategorySelect(); });
    m_band->SetNotify([this](CWordSearchPanel*) { OnWordPicked(); });

    // The window opens on the source language's own name, so that it has a word to show from the
    // start.
    if (!m_current.IsEmpty())
        FindWord(m_current.SourceLanguageName(), true);
    UpdateSwitchButton();

    UpdateMenus();
    m_searchButton->DrawLatched();
    m_built = true;
    CurrentLayout().Place();
    // The minimum size is kept in the layout and read from there.
    (void)CurrentLayout().ComputeMinSize();
    ShowSearchPanel();
    Show();
}

// The window leaves the list first, so FindInflWin cannot return one that is being taken down. The
// children then go in the reverse order of their creation.
CInflWin::~CInflWin() {
    std::vector<CInflWin*>& list = Windows();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    m_built = false;
    m_table.reset();
    m_categories.reset();
    m_band.reset();
    m_helpButton.reset();
    m_switchButton.reset();
    m_copyButton.reset();
    m_searchButton.reset();
}

const std::vector<CInflWin*>& CInflWin::WindowList() { return Windows(); }

void CInflWin::SetHelpRunner(HelpRunner runner) { Runner() = std::move(runner); }

// Both layouts hold the same buttons, category list and table. They differ in what the list and
// table hang from: the band's frame in one, the search button in the other. Each tool button is
// attached 2 pixels after the previous one, so the order of the array is the order on screen.
void CInflWin::BuildLayouts() {
    using A = CLayoutAttach;
    const A keep = A::Fixed(kAttachKeep, 0);
    for (CDlgLayout* layout : {&m_withBand, &m_withoutBand}) {
        layout->AddItem(CLayoutItem(m_searchButton.get(), 0, A::Fixed(kAttachEdge, kMargin), keep,
                                    A::Fixed(kAttachEdge, kMargin), keep));
        sv::Window* before = m_searchButton.get();
        for (sv::Window* b : {static_cast<sv::Window*>(m_copyButton.get()), static_cast<sv::Window*>(m_switchButton.get()),
                              static_cast<sv::Window*>(m_helpButton.get())}) {
            layout->AddItem(CLayoutItem(b, 0, A::FixedTo(kAttachAfter, before, 2), keep, A::Fixed(kAttachEdge, kMargin), keep));
            before = b;
        }
    }
    m_withBand.AddItem(CLayoutItem(&m_band->Frame(), 0, A::Fixed(kAttachEdge, kMargin), A::Fixed(kAttachEdge, kMargin),
                                    A::FixedTo(kAttachAfter, m_searchButton.get(), kMargin), keep));
    for (CDlgLayout* layout : {&m_withBand, &m_withoutBand}) {
        sv::Window* above = layout == &m_withBand ? static_cast<sv::Window*>(&m_band->Frame()) : m_searchButton.get();
        layout->AddItem(CLayoutItem(m_categories.get(), 0, A::Fixed(kAttachEdge, kMargin), keep,
                                    A::FixedTo(kAttachAfter, above, kMargin), A::Fixed(kAttachEdge, kMargin)));
        layout->AddItem(CLayoutItem(m_table.get(), 0, A::FixedTo(kAttachAfter, m_categories.get(), kMargin),
                                    A::Fixed(kAttachEdge, kMargin), A::FixedTo(kAttachAfter, above, kMargin),
                                    A::Fixed(kAttachEdge, kMargin)));
        layout->LinkItems();
    }
    m_categories->SetSizePixel({160, 100});
}

void CInflWin::UpdateTitle() { ShowPairTitle(m_titlePattern, m_current); }

CStringDyn CInflWin::GetTranslatorTitle() const {
    return ResText(str::kInflTranslatorTitle);
}

// SourceRoot reads the word still shown, so the new translator is asked for the same root.
void CInflWin::SetTranslator(const CXlatorHandle& translator) {
    m_current = translator;
    FindWord(StrDynFromStr16(SourceRoot()), true);
}

void CInflWin::OpenWord(const CStringDyn& word, bool report) {
    ToTop();
    SetWord(word, true);
    // A word not found shows the nearest one; LookUp says so when asked to.
    (void)LookUp(report);
}

// This only stores the word for LookUp and optionally shows it in the band; the forms do not
// change until LookUp runs.
void CInflWin::SetWord(const CStringDyn& word, bool showInPanel) {
    m_typed = word;
    if (showInPanel)
        m_band->SetSearchText(word, false);
}

// Looks up m_typed, so SetWord has to come first. When nothing is found, the source language's
// name replaces an empty word, and the band's current word replaces any other. The result still
// tells whether the typed word was found, not its replacement.
bool CInflWin::LookUp(bool report) {
    CNodeWordArray result = m_current.LookUp(m_typed);
    const bool found = result.GetCount() > 0;
    if (!found) {
        if (report) {
            sv::String text = sv::ResString(str::kWordNotFound);
            ReplacePlaceholder(text, StrDynToString(m_typed));
            ShowErrorTextOn(this, StringToStrDyn(text));
        }
        const CStringDyn replacement = m_typed.IsEmpty() ? m_current.SourceLanguageName() : m_band->CurrentWord();
        SetWord(replacement, true);
        result = m_current.LookUp(replacement);
    }
    m_lookedUp = result.GetCount() > 0 ? result.GetAt(0) : CNodeWord();
    m_working = m_lookedUp;
    m_unit = 1;
    FillCategories();
    return found;
}

// Unlike LookUp, this has no fallback: without an entry the word and forms shown stay as they are,
// though the band may already show the new text.
void CInflWin::FindWord(const CStringDyn& word, bool showInPanel) {
    if (showInPanel)
        m_band->SetSearchText(word, false);
    const CNodeWordArray entries = m_current.FindEntries(word);
    if (entries.GetCount() == 0)
        return;
    m_lookedUp = entries.GetAt(0);
    m_working = m_lookedUp;
    m_unit = 1;
    FillCategories();
}

// Takes a ready entry and its unit without a search, so a caller can show a unit other than the
// first.
void CInflWin::ShowNodeWord(const CNodeWord& word, uint16_t unit, bool showInPanel) {
    m_lookedUp = word;
    m_working = word;
    m_unit = unit;
    if (showInPanel)
        m_band->SetSearchText(StrDynFromStr16(SourceRoot()), false);
    FillCategories();
}

CStr16 CInflWin::SourceRoot() const {
    if (m_working.IsEmpty() || m_working.CandidateCount() == 0)
        return CStr16();
    return Str16FromStrDyn(m_working.GetLexWord(UnitRef(m_unit, 0)).Root());
}

CStringDyn CInflWin::PartOfSpeechName(uint8_t code) const { return m_pofsNames.GetAt(code); }

// The part of speech comes from m_cachedPofs, so these form queries fit the working word only
// after FillCategories has stored it.
int32_t CInflWin::FormCount(int32_t category) const {
    return m_current.IsEmpty() ? 0 : m_current.Engine()->LangDefFormCount(m_current.SessionId(), m_cachedPofs, category);
}

CStr16 CInflWin::FormName(int32_t category, int32_t form) const {
    return m_current.IsEmpty() ? CStr16()
                               : m_current.Engine()->LangDefFormName(m_current.SessionId(), m_cachedPofs, category, form);
}

// The engine has no direct call here for a form's text: the form's attributes are set on a copy of
// the word and the copy is translated. A fresh copy each time keeps one form's attributes from
// leaking into the next and leaves m_working untouched.
CStr16 CInflWin::FormText(int32_t category, int32_t form) const {
    if (m_current.IsEmpty() || m_working.IsEmpty() || m_working.CandidateCount() == 0)
        return CStr16();
    CNodeWord copy = m_working;
    // Only the chosen unit's words remain, on both sides.
    for (int16_t side : {int16_t(0), int16_t(1)}) {
        // The word is read from m_working and not from the copy, which the first pass has already
        // narrowed.
        const CLiteralWordHandle word = m_working.GetLexWord(UnitRef(m_unit, side));
        CNodeRef every;
        every.side = side;
        copy.Disambiguate(every, TAttrQuery(kTestRoot, word.PofS(), CAttrValue(word.Root())));
    }
    CWordAttrTarget attrs(copy);
    m_current.Engine()->LangDefInflectionAttrs(m_current.SessionId(), attrs, m_cachedPofs, category, form);
    return m_current.Engine()->TranslateWord(m_current.SessionId(), copy);
}

// The name is tested first because it is cheap, while the text costs a translation.
bool CInflWin::FormShown(int32_t category, int32_t form) const {
    return !FormName(category, form).IsEmpty() && !FormText(category, form).IsEmpty();
}

bool CInflWin::CategoryHasForms(int32_t category) const {
    const int32_t forms = FormCount(category);
    for (int32_t f = 0; f < forms; ++f)
        if (FormShown(category, f))
            return true;
    return false;
}

// Rebuilds everything that depends on the working word. Each path that changes m_working ends
// here, so a new one must do the same or the list, table and switch button will show the old word.
void CInflWin::FillCategories() {
    bool languageChanged = false;
    const int32_t language = m_current.SourceLanguage();
    if (language != m_cachedLanguage) {
        m_cachedLanguage = language;
        m_pofsNames = m_current.IsEmpty() ? CStringArray()
                                          : m_current.Engine()->PartOfSpeechNames(m_current.SessionId());
        languageChanged = true;
    }
    const uint8_t pofs = m_working.IsEmpty() || m_working.CandidateCount() == 0
                             ? 0
                             : m_working.GetLexWord(UnitRef(m_unit, 0)).PofS();
    // The form operations read the part of speech from here.
    const uint8_t previous = m_cachedPofs;
    m_cachedPofs = pofs;

    // Emptying the list is no choice of the user's.
    m_filling = true;
    m_categories->Clear();
    m_filling = false;
    // The map gives the engine's category for each list position. If categories 0 and 2 have forms
    // and 1 has none, it holds 0 and 2, and position 1 means category 2. It must be filled in step
    // with the list.
    m_categoryMap.RemoveAll();
    const int32_t count = m_current.IsEmpty() ? 0 : m_current.Engine()->LangDefAttrCount(m_current.SessionId(), pofs);
    for (int32_t c = 0; c < count; ++c) {
        if (!CategoryHasForms(c))
            continue;
        m_categoryMap.Add(int16_t(c));
        // The position it went to is not needed.
        (void)m_categories->InsertEntry(
            Narrow(m_current.Engine()->LangDefAttrName(m_current.SessionId(), pofs, c)));
    }
    if (m_categories->GetEntryCount() > 0)
        m_categories->SelectEntryPos(0);

    // The list is measured again only when the part of speech or language changes, as the category
    // names depend on these. The width is at least 80: a widest name of 70 gives 70 + 32 = 102.
    if (pofs != previous || languageChanged) {
        int32_t width = 80;
        for (uint16_t i = 0; i < m_categories->GetEntryCount(); ++i)
            width = std::max(width, m_categories->GetTextSize(m_categories->GetEntry(i)).width + 32);
        if (width != m_categories->GetSizePixel().width) {
            m_categories->SetSizePixel({width, m_categories->GetSizePixel().height});
            if (m_built)
                CurrentLayout().Place();
        }
    }
    m_table->Invalidate();
    SelectTypedForm();
    UpdateSwitchButton();
}

void CInflWin::UpdateSwitchButton() {
    // The translation root comes from the word shown, so the state is right
    // before the pane has painted its header.
    const CStringDyn root = m_working.IsEmpty() || m_working.CandidateCount() == 0
                                ? CStringDyn()
                                : m_working.GetLexWord(UnitRef(m_unit, 1)).Root();
    m_switchButton->Enable(!root.ContainsChar(' '));
    m_switchButton->Invalidate();
}

// Looks through the categories in order for a form equal to the band's word and selects the first
// match, in both the list and the table. With no match, or an empty word, the first listed
// category and its first row are selected.
void CInflWin::SelectTypedForm() {
    const CStringDyn typed = m_band->CurrentWord();
    const int32_t count = m_current.IsEmpty() ? 0 : m_current.Engine()->LangDefAttrCount(m_current.SessionId(), m_cachedPofs);
    for (int32_t c = 0; c < count && !typed.IsEmpty(); ++c) {
        int32_t hidden = 0;
        const int32_t forms = FormCount(c);
        for (int32_t f = 0; f < forms; ++f) {
            if (!FormShown(c, f)) {
                // Rows exist only for shown forms, so the hidden ones passed so far are
                // subtracted. If form 0 is hidden and form 2 matches, the row is 2 - 1 = 1.
                ++hidden;
                continue;
            }
            if (!(StrDynFromStr16(FormText(c, f)) == typed))
                continue;
            m_table->SetCategory(int16_t(c));
            for (uint32_t i = 0; i < m_categoryMap.GetCount(); ++i)
                if (m_categoryMap.GetAt(i) == c)
                    m_categories->SelectEntryPos(uint16_t(i));
            m_table->LayOutRows();
            m_table->SelectRow(f - hidden, false);
            return;
        }
    }
    if (m_categoryMap.GetCount() > 0) {
        m_categories->SelectEntryPos(0);
        m_table->SetCategory(m_categoryMap.GetAt(0));
    } else {
        // No category has forms, so category 0 merely replaces an index left over from the
        // previous word.
        m_table->SetCategory(0);
    }
    m_table->LayOutRows();
    m_table->SelectRow(0, false);
}

// The root goes into the history before the table changes. A position outside the map leaves the
// table as it is.
void CInflWin::OnCategorySelect() {
    if (m_filling)
        return;
    m_band->Field().AddToHistory(SourceRoot());
    const uint16_t pos = m_categories->GetSelectEntryPos();
    if (pos < m_categoryMap.GetCount())
        m_table->SetCategory(m_categoryMap.GetAt(pos));
}

void CInflWin::OnWordPicked() { FindWord(m_band->CurrentWord(), false); }

void CInflWin::SwitchLanguages() {
    // The rows are laid out first because the translation root is set during layout; it must also
    // be read before the handles are exchanged.
    m_table->LayOutRows();
    const CStringDyn root = StrDynFromStr16(m_table->TranslationRoot());
    // The handles are exchanged, not copied: each direction keeps its
    // session and the options given to it meanwhile.
    if (m_first.SourceLanguage() == m_current.SourceLanguage()) {
        // Starting with first A, current B and reverse C, where A and B share a direction, the two
        // swaps give first B, current C and reverse A. The next switch takes the other branch and
        // restores A, B and C to their places.
        std::swap(m_first, m_current);
        std::swap(m_current, m_reverse);
    } else {
        std::swap(m_reverse, m_current);
        std::swap(m_current, m_first);
    }
    m_band->SetSearchText(root, true);
    FindWord(root, false);
    SelectTypedForm();
    UpdateTitle();
}

// Builds a request and hands it to the runner if one is set, otherwise to the application's help.
// A language and keyword are filled in only when the interface language is 9, which is also
// assumed without an application. For part of speech 3 the keyword is the selected category, for
// others the part of speech's name.
void CInflWin::GrammarHelp() {
    TGrammarHelpRequest request;
    const int32_t ui = TheApp() ? TheApp()->GetUiLanguage() : 9;
    if (ui == 9) {
        request.grammarLanguage = m_current.SourceLanguage();
        if (m_cachedPofs == 3) {
            const uint16_t pos = m_categories->GetSelectEntryPos();
            if (pos != sv::kListNotFound)
                request.keyword = m_categories->GetEntry(pos);
        } else if (!m_current.IsEmpty()) {
            request.keyword = StrDynToString(m_current.Engine()->PofSNames(m_current.SessionId(), m_cachedPofs).first);
        }
    }
    if (Runner()) {
        Runner()(request);
        return;
    }
    CTransApp* app = TheApp();
    if (!app)
        return;
    if (request.grammarLanguage == 0) {
        app->SetMainHelpFile();
        app->ShowHelp(CHelpIndex::kContents);
        return;
    }
    app->SetGrammarHelpFile(uint16_t(request.grammarLanguage));
    if (request.keyword.empty())
        app->ShowHelp(CHelpIndex::kContents);
    else
        app->ShowHelpTopic(request.keyword);
}

// Focus decides what is copied: the selection in the search field if that has the focus, otherwise
// the form in the table's current row.
void CInflWin::CopyForm() {
    if (m_band->Field().HasFocus()) {
        m_band->CopyFieldSelection();
        return;
    }
    m_table->LayOutRows();
    sv::clipboard::CopyString(Narrow(m_table->SelectedText()));
}

void CInflWin::OnSearchButton() {
    if (m_searchButton->IsLatched())
        ShowSearchPanel();
    else
        HideSearchPanel();
}

void CInflWin::ShowSearchPanel() {
    // The other layout is hidden first because both share most controls; hiding it after ShowAll
    // would make the shared ones vanish again.
    m_withoutBand.HideAll();
    m_withBand.Place();
    m_withBand.ShowAll();
    m_band->Show();
    m_band->Field().GrabFocus();
}

void CInflWin::HideSearchPanel() {
    m_band->Hide();
    m_withBand.HideAll();
    m_withoutBand.Place();
    m_withoutBand.ShowAll();
    // The focus may have been in the band just hidden, so it is moved on to a control that can
    // still be seen.
    m_focusRing.SkipHiddenFocus();
}

std::vector<CBitmapButton*> CInflWin::ToolButtons() {
    return {m_searchButton.get(), m_copyButton.get(), m_switchButton.get(), m_helpButton.get()};
}

void CInflWin::Activate() {
    CDocWin::Activate();
    DocWinHost().SetMenuBar(kMenuBarDocument);
    AllowHover(true);
    UpdateMenus();
    DocWinHost().SetAccelerator(kAccelInflections);
}

void CInflWin::Deactivate() {
    AllowHover(false);
    CDocWin::Deactivate();
}

// Simulates a click in the middle of the button, at (12, 11) for a size of 24 by 22, so the latch
// and the band change together just as with the mouse.
void CInflWin::ToggleSearchBand() {
    const sv::Size size = m_searchButton->GetSizePixel();
    const sv::MouseEvent middle({size.width / 2, size.height / 2});
    m_searchButton->MouseButtonDown(middle);
    m_searchButton->MouseButtonUp(middle);
    m_searchButton->Invalidate();
}

// ---------------------------------------------------------------------------
// The window list.

CInflWin* NewInflWin(sv::MdiWorkWindow* parent, const CXlatorHandle& translator) {
    return new CInflWin(parent, translator);
}

// The comparison uses the current direction, so a window whose languages were switched is found
// under its reverse translator. With several matches the oldest window is returned.
CInflWin* FindInflWin(const CXlatorHandle& translator) {
    for (CInflWin* win : Windows())
        if (win->CurrentTranslator().SameAs(translator))
            return win;
    return nullptr;
}

// A word that is not found is reported to the user, and the window then shows the replacement
// chosen by LookUp.
CInflWin* OpenInflWinForWord(sv::MdiWorkWindow* parent, const CXlatorHandle& translator, const CStringDyn& word) {
    CInflWin* win = FindInflWin(translator);
    if (!win)
        win = NewInflWin(parent, translator);
    win->OpenWord(word, true);
    return win;
}

CInflWin* OpenInflWinForEntry(sv::MdiWorkWindow* parent, const CXlatorHandle& translator, const CNodeWord& word,
                              uint16_t unit) {
    CInflWin* win = FindInflWin(translator);
    if (!win)
        win = NewInflWin(parent, translator);
    // ShowNodeWord does not raise the window, unlike OpenWord, so that is done here.
    win->ToTop();
    win->ShowNodeWord(word, unit, true);
    return win;
}
