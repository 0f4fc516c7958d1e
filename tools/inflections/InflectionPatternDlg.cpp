/*
 * Lets the user choose an inflection pattern for a word and, where the language calls for it, edit
 * the attributes its forms depend on. The constructor reads the patterns, fills the list, loads
 * the edit controls from the attributes and then lays everything out. Later, a change to an edit
 * control is first written into m_attrs by a Store method, and ShowInflectionText then asks the
 * source for the forms anew. One index, m_selected, serves both the list and m_patterns, so the
 * two must keep the same order. OK turns that index into m_code for the caller to read.
 */
#include "tools/inflections/InflectionPatternDlg.h"

#include <algorithm>
#include <cstdio>

#include "app/CmdLine.h"
#include "app/CtrlSizer.h"
#include "app/Messages.h"
#include "app/OptionsDlg.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"

namespace {

using A = CLayoutAttach;

constexpr int32_t kPofSVerb = 3;
// Also used to ask the source about the language itself, whatever the part of speech of the word
// at hand.
constexpr int32_t kPofSNoun = 1;
constexpr int32_t kFormsPerLine = 6;
// The widest the pattern list grows for long descriptions.
constexpr int16_t kMaxListWidth = 320;

// A function-local static, so the one value is made on first use and shared by all dialogs. Empty
// leaves the choice to the command line; true and false both override it.
std::optional<bool>& ShowCodesOverride() {
    static std::optional<bool> show;
    return show;
}

bool ShowCodes() {
    // This tests whether a value is set, not the value itself: a stored false also returns here
    // and hides the codes.
    if (ShowCodesOverride())
        return *ShowCodesOverride();
    const CTransApp* app = TheApp();
    // With no application object or no command line the codes stay hidden.
    const CCmdLine* cmdLine = app ? app->GetCmdLine() : nullptr;
    return cmdLine && cmdLine->HasEntry(CCmdLine::kEntryDevelop);
}

} // namespace

// Affects dialogs constructed afterwards, because the list entries are built once, in the
// constructor. Passing an empty value gives the decision back to the command line.
void CSpecifyInflectionsDlg::SetShowCodes(std::optional<bool> show) { ShowCodesOverride() = show; }

// The word, its part of speech and its gender stay fixed while the dialog lives. The code and the
// attributes are starting values, which come back through GetPatternCode and GetAttributes.
CSpecifyInflectionsDlg::CSpecifyInflectionsDlg(sv::Window* parent, uint16_t resourceId,
                                               const CXlatorHandle& translator,
                                               const CStringDyn& root, int32_t pofs, int32_t gender,
                                               uint8_t code, const CNamedAttrList& attrs,
                                               CInflPatternSource* source)
    : CModalDlgBase(parent, resourceId), m_translator(translator), m_source(source), m_root(root),
      m_pofs(pofs), m_gender(gender), m_code(code), m_attrs(attrs),
      m_patternLabel(this, ctl::specifyInflections::kPatternLabel),
      m_list(this, ctl::specifyInflections::kPatterns),
      m_rootLabel(this, ctl::specifyInflections::kRootLabel),
      m_forms(this, ctl::specifyInflections::kForms),
      m_boundaryGroup(this, ctl::specifyInflections::kBoundaryGroup),
      m_boundary(this, ctl::specifyInflections::kBoundary),
      m_boundaryLeft(this, ctl::specifyInflections::kBoundaryLeft),
      m_boundaryRight(this, ctl::specifyInflections::kPatterns),
      m_separableGroup(this, ctl::specifyInflections::kSeparableGroup),
      m_separable(this, ctl::specifyInflections::kSeparable),
      m_separableLeft(this, ctl::specifyInflections::kSeparableLeft),
      m_separableRight(this, ctl::specifyInflections::kSeparableRight),
      m_geGroup(this, ctl::specifyInflections::kGeGroup),
      m_geDefault(this, ctl::specifyInflections::kGeDefault),
      m_geSuppress(this, ctl::specifyInflections::kGeSuppress),
      m_geForce(this, ctl::specifyInflections::kGeForce), m_ok(this, ctl::specifyInflections::kOk),
      m_cancel(this, ctl::specifyInflections::kCancel),
      m_help(this, ctl::specifyInflections::kHelp), m_layout(this, 25) {
    SetDefaultButton(&m_ok);
    m_chosen.code = code;
    // m_source is the pointer used everywhere below; m_ownSource only keeps the default source
    // alive. A source passed in must outlive the dialog.
    if (m_source == nullptr) {
        m_ownSource = std::make_unique<CTranslatorInflPatterns>(m_translator);
        m_source = m_ownSource.get();
    }
    m_ok.SetClickHdl([this](sv::Window*) { OnOK(); });
    m_cancel.SetClickHdl([this](sv::Window*) { OnCancel(); });
    m_help.SetClickHdl([](sv::Window*) {
        if (CTransApp* app = TheApp()) {
            app->SetMainHelpFile();
            app->ShowHelp(kHelpSpecifyInflections);
        }
    });
    SetHelpButton(m_help);
    m_list.SetSelectHdl([this](sv::Window*) { OnPatternSelect(); });
    m_list.SetDoubleClickHdl([this](sv::Window*) { OnPatternDoubleClick(); });
    // Each handler captures its control id by value, since the loop variable is gone by the time a
    // button is clicked.
    for (int which :
         {ctl::specifyInflections::kBoundaryLeft, ctl::specifyInflections::kBoundaryRight,
          ctl::specifyInflections::kSeparableLeft, ctl::specifyInflections::kSeparableRight})
        ArrowButton(which).SetClickHdl([this, which](sv::Window*) { OnArrowButton(which); });
    for (int which : {ctl::specifyInflections::kGeDefault, ctl::specifyInflections::kGeSuppress,
                      ctl::specifyInflections::kGeForce})
        GeButton(which).SetClickHdl([this, which](sv::Window*) { OnGeOption(which); });
    // The links pass the control's address, by which OnBoundaryMoved tells the two controls apart.
    m_boundary.SetChangeLink([this] { OnBoundaryMoved(&m_boundary); });
    m_separable.SetChangeLink([this] { OnBoundaryMoved(&m_separable); });
    m_boundaryLeft.SetText("<");
    m_boundaryRight.SetText(">");
    m_separableLeft.SetText("<");
    m_separableRight.SetText(">");

    m_showBoundary = m_source->HasPluralBoundary(pofs);
    // The question about nouns acts as a test of the language: a verb gets the separable prefix
    // and "ge" groups only where the source reports a plural boundary for nouns.
    m_showSeparable = m_source->HasPluralBoundary(kPofSNoun) && pofs == kPofSVerb;

    m_rootLabel.SetText(m_rootLabel.GetText() + " " + StrDynToString(root));

    const int32_t count = m_source->PatternCount(root, pofs, gender);
    // m_patterns stays empty in this case. ShowInflectionText then leaves this message standing,
    // and OnOK reports TInflPattern::kNone.
    if (count <= 0) {
        m_forms.SetText(StrDynToString(ResText(str::kNoInflections)));
    } else {
        const uint8_t guess = m_source->GuessPattern(root, pofs, gender);
        for (int32_t i = 0; i < count; ++i) {
            const TInflPattern pattern = m_source->Pattern(pofs, root, gender, i);
            // The guessed pattern goes to the front and the others keep the source's order: codes
            // 4, 7, 9 with a guess of 7 become 7, 4, 9.
            if (pattern.code == guess)
                m_patterns.InsertAt(0, pattern);
            else
                m_patterns.Add(pattern);
        }
        const bool codes = ShowCodes();
        for (uint32_t i = 0; i < m_patterns.GetCount(); ++i) {
            const TInflPattern& pattern = m_patterns.GetAt(i);
            // If the given code is not among the patterns, m_selected stays 0, which is the
            // guessed pattern when the source lists it.
            if (pattern.code == m_code)
                m_selected = int32_t(i);
            sv::String entry = StrDynToString(pattern.description);
            if (codes) {
                char hex[8];
                // A code of 31 gives "[1F] ", five characters and the terminator, which fits the
                // eight bytes.
                std::snprintf(hex, sizeof hex, "[%02X] ", unsigned(pattern.code));
                entry = hex + entry;
            }
            m_list.InsertEntry(entry);
        }
        // Must come before Arrange, which sizes the forms field from the text set here.
        ShowInflectionText(m_selected);
    }
    if (m_showBoundary)
        ShowPluralBoundary();
    if (m_showSeparable) {
        ShowSeparablePrefix();
        ShowGeOption();
    }
    Arrange();
    // Selected only now, because Arrange puts a temporary entry into the list and takes it out
    // again.
    if (m_patterns.GetCount() > 0)
        m_list.SelectEntryPos(uint16_t(m_selected));
}

CSpecifyInflectionsDlg::~CSpecifyInflectionsDlg() = default;

// OnOK ends the dialog with 1 and OnCancel with 0. Edits reach m_attrs while the dialog is still
// open, so read the attributes only when this returns true.
bool CSpecifyInflectionsDlg::Run() { return Execute() == 1; }

// Maps a control id to its button, so that the constructor can set the click handlers in a loop.
// An id not listed gives the separable prefix's right arrow.
sv::PushButton& CSpecifyInflectionsDlg::ArrowButton(int which) {
    switch (which) {
    case ctl::specifyInflections::kBoundaryLeft:
        return m_boundaryLeft;
    case ctl::specifyInflections::kBoundaryRight:
        return m_boundaryRight;
    case ctl::specifyInflections::kSeparableLeft:
        return m_separableLeft;
    default: return m_separableRight;
    }
}

// An id not listed gives the default option's button.
sv::RadioButton& CSpecifyInflectionsDlg::GeButton(int which) {
    switch (which) {
    case ctl::specifyInflections::kGeSuppress:
        return m_geSuppress;
    case ctl::specifyInflections::kGeForce:
        return m_geForce;
    default: return m_geDefault;
    }
}

// Call this once, after the texts are set: it measures the controls by their text, and it adds to
// m_layout without emptying it first, so a second call would add the items again.
void CSpecifyInflectionsDlg::Arrange() {
    // The list is at least as wide as its label.
    const uint16_t label = m_list.InsertEntry(m_patternLabel.GetText());
    CCtrlSizer list(kSizeListBox, kSizeList);
    // The list's width is held between 200 and kMaxListWidth, with ten rows visible.
    list.m_minWidth = 200;
    list.m_minHeight = 10;
    list.m_visibleRows = 10;
    list.m_maxWidth = kMaxListWidth;
    list.Measure(&m_list);
    list.Apply();
    // The label was in the list only to be measured. If it stayed, the list would have one entry
    // more than m_patterns.
    m_list.RemoveEntry(label);
    SizeAlike({&m_ok, &m_cancel, &m_help}, kSizeButton, 64);
    for (sv::RadioButton* radio : {&m_geDefault, &m_geSuppress, &m_geForce})
        FitToText(radio, kSizeRadio, kSizeText);
    for (sv::PushButton* arrow : {&m_boundaryLeft, &m_boundaryRight, &m_separableLeft, &m_separableRight})
        SetWindowSize(arrow, 17, 17);
    ShowWithoutMnemonic(m_patternLabel);
    FitToText(&m_patternLabel, kSizeText, kSizeText);
    FitToText(&m_rootLabel, kSizeText, kSizeText);
    // The forms field takes the width of the widest line it may show.
    const sv::Size forms = m_forms.GetTextSize(m_forms.GetText());
    // The text's width plus 8 is held between 220 and 480: a text 100 wide gives 220, one of 300
    // gives 308 and one of 600 gives 480. The height is the largest of the three values, so it is
    // at least 40.
    SetWindowSize(&m_forms, std::clamp(forms.width + 8, 220, 480),
                  std::max({m_list.GetSizePixel().height - m_rootLabel.GetSizePixel().height - 8, forms.height + 4,
                            40}));
    // The text is empty when the control was not loaded, or was loaded with an empty root. It then
    // gets a fixed height and keeps its width.
    if (m_boundary.Text().IsEmpty())
        m_boundary.SetSizePixel({m_boundary.GetSizePixel().width, 24});
    if (m_separable.Text().IsEmpty())
        m_separable.SetSizePixel({m_separable.GetSizePixel().width, 24});

    // The four attachments of an item are left, right, top and bottom. Each item refers only to
    // windows added before it; keep that order when adding more.
    CDlgLayout& l = m_layout;
    l.AddItem(CLayoutItem(&m_patternLabel, 0, A::Fixed(kAttachEdge, 8), A::Fixed(kAttachKeep, 0),
                          A::Fixed(kAttachEdge, 8), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_list, 0, A::Fixed(kAttachEdge, 8), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_patternLabel, 4), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_rootLabel, 0, A::FixedTo(kAttachAfter, &m_list, 10), A::Fixed(kAttachKeep, 0),
                          A::Fixed(kAttachEdge, 8), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_forms, 0, A::FixedTo(kAttachAfter, &m_list, 10), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_rootLabel, 8), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_ok, 0, A::FixedTo(kAttachAfter, &m_forms, 10), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAlign, &m_list, 0), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_cancel, 0, A::FixedTo(kAttachAlign, &m_ok, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_ok, 6), A::Fixed(kAttachKeep, 0)));
    l.AddItem(CLayoutItem(&m_help, 0, A::FixedTo(kAttachAlign, &m_ok, 0), A::Fixed(kAttachKeep, 0),
                          A::FixedTo(kAttachAfter, &m_cancel, 6), A::Fixed(kAttachKeep, 0)));
    if (m_showBoundary) {
        // The left edge is fixed and the right edge follows the OK button, so the control
        // stretches with the width of the list and the forms field. The 30 below the list leaves
        // room for the group's top edge, which sits at 10.
        l.AddItem(CLayoutItem(&m_boundary, 0, A::Fixed(kAttachEdge, 20), A::FixedTo(kAttachAlign, &m_ok, -12),
                              A::FixedTo(kAttachAfter, &m_list, 30), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_boundaryLeft, 0, A::FixedTo(kAttachAlign, &m_boundary, 0), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAfter, &m_boundary, 4), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_boundaryRight, 0, A::FixedTo(kAttachOverlap, &m_boundaryLeft, 0),
                              A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAlign, &m_boundaryLeft, 0),
                              A::Fixed(kAttachKeep, 0)));
        // Added after the controls it encloses, because its bottom edge is taken from the left
        // arrow.
        l.AddItem(CLayoutItem(&m_boundaryGroup, 0, A::Fixed(kAttachEdge, 8), A::FixedTo(kAttachAlign, &m_ok, 0),
                              A::FixedTo(kAttachAfter, &m_list, 10), A::FixedTo(kAttachAround, &m_boundaryLeft, 8)));
    } else {
        // Hidden controls get no layout item, so they take no part in the extent that sets the
        // dialog's size.
        for (sv::Window* w : std::initializer_list<sv::Window*>{&m_boundaryGroup, &m_boundary, &m_boundaryLeft,
                                                                &m_boundaryRight})
            w->Hide();
    }
    if (m_showSeparable) {
        // These items use the same place below the list as the plural boundary's, so the two
        // groups are alternatives and not meant to be stacked.
        l.AddItem(CLayoutItem(&m_separable, 0, A::Fixed(kAttachEdge, 20), A::FixedTo(kAttachAlign, &m_ok, -12),
                              A::FixedTo(kAttachAfter, &m_list, 30), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_separableLeft, 0, A::FixedTo(kAttachAlign, &m_separable, 0),
                              A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAfter, &m_separable, 4),
                              A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_separableRight, 0, A::FixedTo(kAttachOverlap, &m_separableLeft, 0),
                              A::Fixed(kAttachKeep, 0), A::FixedTo(kAttachAlign, &m_separableLeft, 0),
                              A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_separableGroup, 0, A::Fixed(kAttachEdge, 8), A::FixedTo(kAttachAlign, &m_ok, 0),
                              A::FixedTo(kAttachAfter, &m_list, 10),
                              A::FixedTo(kAttachAround, &m_separableLeft, 8)));
        l.AddItem(CLayoutItem(&m_geDefault, 0, A::Fixed(kAttachEdge, 20), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAfter, &m_separableGroup, 28), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_geSuppress, 0, A::FixedTo(kAttachAfter, &m_geDefault, 12), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAlign, &m_geDefault, 0), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_geForce, 0, A::FixedTo(kAttachAfter, &m_geSuppress, 12), A::Fixed(kAttachKeep, 0),
                              A::FixedTo(kAttachAlign, &m_geDefault, 0), A::Fixed(kAttachKeep, 0)));
        l.AddItem(CLayoutItem(&m_geGroup, 0, A::Fixed(kAttachEdge, 8), A::FixedTo(kAttachAlign, &m_ok, 0),
                              A::FixedTo(kAttachAfter, &m_separableGroup, 10),
                              A::FixedTo(kAttachAround, &m_geDefault, 8)));
    } else {
        for (sv::Window* w : std::initializer_list<sv::Window*>{&m_separableGroup, &m_separable, &m_separableLeft,
                                                                &m_separableRight, &m_geGroup, &m_geDefault,
                                                                &m_geSuppress, &m_geForce})
            w->Hide();
    }
    l.Place();
    // The extent is known only after Place. The extra 8 gives the right and bottom the same margin
    // as the left and top.
    const sv::Size extent = l.GetExtent();
    SetOutputSizePixel({extent.width + 8, extent.height + 8});
}

// Shows the forms of the pattern at this index, using m_attrs as it stands. Callers that changed a
// control must therefore store it first. A negative index counts as 0; one past the end must not
// be passed.
void CSpecifyInflectionsDlg::ShowInflectionText(int32_t index) {
    if (m_patterns.GetCount() == 0)
        return;
    m_chosen = m_patterns.GetAt(uint32_t(std::max(index, 0)));
    const int32_t n = m_source->FormCount(m_root, m_pofs, m_chosen.code, m_attrs);
    // The forms joined with ", ", a line to every six of them.
    CStringDyn text;
    for (int32_t i = 0; i < n; ++i) {
        // With eight forms the break comes at i = 6, giving six on the first line and two on the
        // second. The comma stays at the end of the line before.
        if (i > 0)
            text += CStringDyn(i % kFormsPerLine == 0 ? ",\n" : ", ");
        text += m_source->FormText(m_root, m_pofs, m_chosen.code, m_attrs, i);
    }
    m_forms.SetText(StrDynToString(text));
}

void CSpecifyInflectionsDlg::OnPatternSelect() {
    const int32_t position = m_list.GetSelectEntryPos();
    // A position past the patterns is ignored, so m_selected remains a valid index; choosing the
    // same entry again does not ask the source for the forms a second time.
    if (position >= int32_t(m_patterns.GetCount()) || position == m_selected)
        return;
    ShowInflectionText(position);
    m_selected = position;
}

void CSpecifyInflectionsDlg::OnPatternDoubleClick() {
    // Brings m_selected up to date first, since OnOK reads it and not the list.
    OnPatternSelect();
    OnOK();
}

void CSpecifyInflectionsDlg::OnOK() {
    m_code = m_patterns.GetCount() > 0 ? m_patterns.GetAt(uint32_t(m_selected)).code : TInflPattern::kNone;
    // The controls are stored once more, so the attributes match them even if nothing was moved.
    // For a group that is not shown, the attributes stay as they were given.
    if (m_showBoundary)
        StorePluralBoundary();
    if (m_showSeparable) {
        StoreSeparablePrefix();
        StoreGeOption();
    }
    EndDialog(1);
}

void CSpecifyInflectionsDlg::OnCancel() { EndDialog(0); }

// Moves one boundary by one step, then stores and shows the forms that result. Unknown ids change
// nothing.
void CSpecifyInflectionsDlg::OnArrowButton(int which) {
    switch (which) {
    case ctl::specifyInflections::kBoundaryLeft:
        m_boundary.MoveLeft();
        break;
    case ctl::specifyInflections::kBoundaryRight:
        m_boundary.MoveRight();
        break;
    case ctl::specifyInflections::kSeparableLeft:
        m_separable.MoveLeft();
        break;
    case ctl::specifyInflections::kSeparableRight:
        m_separable.MoveRight();
        break;
    default: return;
    }
    if (m_showBoundary)
        StorePluralBoundary();
    if (m_showSeparable)
        StoreSeparablePrefix();
    ShowInflectionText(m_selected);
}

void CSpecifyInflectionsDlg::OnBoundaryMoved(CInflBoundaryCtrl* control) {
    // A control whose group is hidden must not write its attribute, since it was never loaded from
    // m_attrs.
    if (control == &m_boundary && m_showBoundary)
        StorePluralBoundary();
    else if (control == &m_separable && m_showSeparable)
        StoreSeparablePrefix();
    ShowInflectionText(m_selected);
}

void CSpecifyInflectionsDlg::OnGeOption(int which) {
    // The three buttons are one group: the clicked one is the checked one.
    for (int other : {ctl::specifyInflections::kGeDefault, ctl::specifyInflections::kGeSuppress,
                      ctl::specifyInflections::kGeForce})
        GeButton(other).Check(other == which);
    // StoreGeOption reads the buttons' checked states, so they have to be set before this call.
    StoreGeOption();
    ShowInflectionText(m_selected);
}

// The separable prefix that the letter table yields for the root. Show and Store both compare
// against it, so that an attribute without a value can mean "the table's prefix".
CStringDyn CSpecifyInflectionsDlg::TablePrefix() const {
    CStringDyn prefix;
    LookUpLetterTable(prefix, m_root);
    return prefix;
}

// The attribute holds a count from the end of the root, as StorePluralBoundary writes it. A
// missing or negative value is shown as 0.
void CSpecifyInflectionsDlg::ShowPluralBoundary() {
    const CStringDyn name(kAttrGerNounPl);
    const int32_t n = m_attrs.Has(name) ? m_attrs.GetFirstValue(name).ToInt() : 0;
    m_boundary.SetText(m_root, std::max(n, 0), false);
}

void CSpecifyInflectionsDlg::StorePluralBoundary() {
    const CStringDyn name(kAttrGerNounPl);
    // The old attribute goes first, so there is never a second one, and a boundary at the end of
    // the root leaves none at all.
    RemoveNamedAttr(m_attrs, name);
    // For a root of length 10 with the boundary at 7 the value is 3; at 10 it is 0 and nothing is
    // stored.
    const int32_t n = int32_t(m_root.Length()) - m_boundary.Position();
    if (n >= 1) {
        CAttrValueArray values;
        values.Add(CAttrValue(n));
        m_attrs.Add(CNamedAttr(name, values));
    }
}

void CSpecifyInflectionsDlg::ShowSeparablePrefix() {
    const CStringDyn name(kAttrSeparable);
    int32_t k = 0;
    if (m_attrs.Has(name)) {
        const CAttrValue value = m_attrs.GetFirstValue(name);
        // An attribute without a value means the table's prefix, so its length comes from there;
        // otherwise the stored text gives it.
        k = value.IsEmpty() ? int32_t(TablePrefix().Length()) : int32_t(value.ToText().Length());
    }
    m_separable.SetText(m_root, k, true);
}

void CSpecifyInflectionsDlg::StoreSeparablePrefix() {
    const CStringDyn name(kAttrSeparable);
    RemoveNamedAttr(m_attrs, name);
    const int32_t p = m_separable.Position();
    // A boundary at the very start means no separable prefix, and the attribute stays removed.
    if (p < 1)
        return;
    const CStringDyn prefix = CStringDyn::FromBytes(m_root.c_str(), size_t(p));
    CAttrValueArray values;
    // The text is stored only when it differs from the table's prefix. For "aufgeben" with the
    // boundary at 3, the attribute is left without a value if the table also gives "auf", and
    // holds "auf" if it does not.
    if (prefix.Compare(TablePrefix(), CompareExact) != CompareEqual)
        values.Add(CAttrValue(prefix));
    m_attrs.Add(CNamedAttr(name, values));
}

void CSpecifyInflectionsDlg::ShowGeOption() {
    const bool force = m_attrs.Has(CStringDyn(kAttrForceGE));
    // If both attributes are present, force wins, so exactly one button is checked.
    const bool suppress = !force && m_attrs.Has(CStringDyn(kAttrSupressGE));
    m_geForce.Check(force);
    m_geSuppress.Check(suppress);
    m_geDefault.Check(!force && !suppress);
}

// Both attributes are removed before at most one is added, so they cannot end up together. Their
// presence alone carries the meaning, hence the empty value arrays; the default option is the
// absence of both.
void CSpecifyInflectionsDlg::StoreGeOption() {
    RemoveNamedAttr(m_attrs, CStringDyn(kAttrForceGE));
    RemoveNamedAttr(m_attrs, CStringDyn(kAttrSupressGE));
    if (m_geForce.IsChecked())
        m_attrs.Add(CNamedAttr(CStringDyn(kAttrForceGE), CAttrValueArray()));
    else if (m_geSuppress.IsChecked())
        m_attrs.Add(CNamedAttr(CStringDyn(kAttrSupressGE), CAttrValueArray()));
}
