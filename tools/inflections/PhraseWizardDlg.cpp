/*
 * Builds a tabbed dialog with a search and phrase area on top and three pattern pages below, and
 * lays out the rows of a sample pattern. The dialog owns the controls, and the pages and forms
 * hold pointers to them. Layout runs from the outside in: the dialog places the page frame, each
 * page places its controls inside that frame, and each form places its rows inside its box. Each
 * stage relies on the one before, so the order of calls in the constructor matters. Showing or
 * hiding the template page carries its two forms along.
 */
#include "tools/inflections/PhraseWizardDlg.h"

#include "app/CtrlSizer.h"
#include "app/ResourceIds.h"
#include "platform/sv/Resource.h"

namespace {

using A = CLayoutAttach;

constexpr int kDialogLayoutItems = 30;
// A form adds one item for its container, two for a row with an edit field and one for a text row,
// so the target form with three such rows and one text uses 8.
constexpr int kFormLayoutItems = 20;
constexpr int32_t kMargin = 8;
constexpr int32_t kListHeight = 96;
constexpr int32_t kEditWidth = 120;

// Stands for an edge that is not attached to anything. The attachments of an item come in the
// order left, right, top, bottom.
const A kKeep = A::Fixed(kAttachKeep, 0);

// Measures all the controls before the single Apply, so that one size can suit them all. A minimum
// width of 0 sets no lower limit.
void SizeAlike(std::initializer_list<sv::Window*> controls, int widthMode, int heightMode, int16_t minWidth = 0) {
    CCtrlSizer sizer(widthMode, heightMode);
    for (sv::Window* c : controls)
        sizer.Measure(c);
    sizer.m_minWidth = minWidth;
    sizer.Apply();
}

} // namespace

// ---- the rows of a pattern ------------------------------------------------------------------

CPhraseRowForm::CPhraseRowForm(sv::Window* dialog, sv::Window* container)
    : m_dialog(dialog), m_container(container), m_layout(dialog, kFormLayoutItems) {}

// Appends a labelled edit field. The controls are made as children of the dialog, not of the
// container, which serves only as a reference for placing them. They have no position until
// Arrange runs.
void CPhraseRowForm::AddRow(int32_t kind) {
    TPhraseRow row;
    row.kind = kind;
    row.label = std::make_unique<sv::FixedText>(m_dialog, 0);
    // The label strings must have consecutive ids in the same order as the kinds: kNoun takes
    // kPhraseNoun itself, and the kind after it takes the next id. A kind outside the range gets a
    // label without text.
    if (kind >= kNoun && kind <= kParticle)
        row.label->SetText(sv::ResString(uint16_t(str::kPhraseNoun + (kind - kNoun))));
    row.edit = std::make_unique<CPhraseRowEdit>(m_dialog, kind);
    m_rows.push_back(std::move(row));
}

// Appends a fixed word. The row's edit pointer stays null, and that is how the other methods
// recognise a text row.
void CPhraseRowForm::AddText(const sv::String& text) {
    TPhraseRow row;
    row.kind = kText;
    row.label = std::make_unique<sv::FixedText>(m_dialog, 0);
    row.label->SetText(text);
    m_rows.push_back(std::move(row));
}

// Places the rows from top to bottom. It starts from an empty layout, so it can be called again
// after rows are added. The container must already have its final position.
void CPhraseRowForm::Arrange() {
    m_layout.Reset();
    CCtrlSizer labels(kSizeText, kSizeText);
    CCtrlSizer edits(kSizeText, kSizeEdit);
    // Gives the edit fields a common width of at least kEditWidth; the height comes from measuring
    // them.
    edits.Include({kEditWidth, 0});
    for (const TPhraseRow& row : m_rows) {
        labels.Measure(row.label.get());
        if (row.edit)
            edits.Measure(row.edit.get());
    }
    labels.Apply();
    edits.Apply();

    m_layout.AddItem(CLayoutItem(m_container, 0, kKeep, kKeep, kKeep, kKeep));
    sv::Window* previous = nullptr;
    for (const TPhraseRow& row : m_rows) {
        // The first row starts 22 below the container's top, and each later one 6 below the row
        // before.
        const A top = previous ? A::FixedTo(kAttachAfter, previous, 6) : A::FixedTo(kAttachInside, m_container, 22);
        if (!row.edit) {
            m_layout.AddItem(CLayoutItem(row.label.get(), 0, A::FixedTo(kAttachInside, m_container, kMargin), kKeep,
                                         top, kKeep));
            previous = row.label.get();
            continue;
        }
        // The label sits at the container's right and the edit field fills the space from the left
        // edge up to 6 before it. The label is added first because the field is attached to it.
        m_layout.AddItem(CLayoutItem(row.label.get(), 0, kKeep, A::FixedTo(kAttachInside, m_container, kMargin),
                                     top, kKeep));
        m_layout.AddItem(CLayoutItem(row.edit.get(), 0, A::FixedTo(kAttachInside, m_container, kMargin),
                                     A::FixedTo(kAttachAfter, row.label.get(), 6), top, kKeep));
        // The next row is placed below the edit field, not below the label beside it.
        previous = row.edit.get();
    }
    m_layout.LinkItems();
    m_layout.Place();
    // This makes the rows visible, so on a page that is hidden they would have to be hidden again
    // afterwards.
    m_layout.ShowAll();
}

void CPhraseRowForm::Clear() {
    // The layout goes first, because its items point to the controls that clearing the rows
    // destroys.
    m_layout.Reset();
    m_rows.clear();
}

// Shows or hides the rows only; the container is left to its page.
void CPhraseRowForm::Show(bool show) {
    for (const TPhraseRow& row : m_rows) {
        row.label->Show(show);
        if (row.edit)
            row.edit->Show(show);
    }
}

// ---- the frame ---------------------------------------------------------------------------------

CPhraseFrame::CPhraseFrame(sv::Window* parent, uint16_t resourceId) : sv::Control(parent, resourceId) {
    SetBackground(sv::Color(sv::kColDialog));
}

// Draws two outlines, the light one shifted by one pixel right and down from the dark one, which
// gives an etched line. For a size of 100 by 50 they run from 0,0 to 98,48 and from 1,1 to 99,49.
void CPhraseFrame::Paint(const sv::Rectangle&) {
    const sv::Size s = GetOutputSizePixel();
    // Without this the second rectangle would paint over the inside of the first.
    SetNoFill();
    SetLineColor(sv::Color(sv::kColShadow));
    DrawRect(sv::Rectangle(0, 0, s.width - 2, s.height - 2));
    SetLineColor(sv::Color(sv::kColLight));
    DrawRect(sv::Rectangle(1, 1, s.width - 1, s.height - 1));
}

// ---- the pages --------------------------------------------------------------------------------

CPhrasePage::CPhrasePage(CPhraseWizardDlg* dialog, int16_t pageId, sv::Window* label, sv::Window* field,
                         std::vector<sv::Window*> below)
    : CTabPage(dialog, pageId, 6), m_wizard(dialog), m_label(label), m_field(field), m_below(std::move(below)) {}

// "Pattern:" at the frame's top left, its field beside it to the frame's
// right, and the page's area below across the frame.
void CPhrasePage::Arrange() {
    sv::Window* frame = &m_wizard->Placeholder();
    CDlgLayout& l = Layout();
    // The frame keeps its place on all four sides. It is in the layout only so that the other
    // items can attach to it, and so the dialog must have placed it beforehand.
    l.AddItem(CLayoutItem(frame, 0, kKeep, kKeep, kKeep, kKeep));
    l.AddItem(CLayoutItem(m_label, 0, A::FixedTo(kAttachInside, frame, kMargin), kKeep,
                          A::FixedTo(kAttachInside, frame, kMargin + 4), kKeep));
    l.AddItem(CLayoutItem(m_field, 0, A::FixedTo(kAttachAfter, m_label, 6), A::FixedTo(kAttachInside, frame, kMargin),
                          A::FixedTo(kAttachInside, frame, kMargin), kKeep));
    // Only a single area can fill the whole width. A page with two areas places them in its own
    // Arrange.
    if (m_below.size() == 1) {
        l.AddItem(CLayoutItem(m_below[0], 0, A::FixedTo(kAttachInside, frame, kMargin),
                              A::FixedTo(kAttachInside, frame, kMargin), A::FixedTo(kAttachAfter, m_field, kMargin),
                              A::FixedTo(kAttachInside, frame, kMargin)));
    }
    l.LinkItems();
    l.Place();
}

CTemplatePage::CTemplatePage(CPhraseWizardDlg* dialog, sv::Window* label, sv::Window* field, sv::Window* source,
                             sv::Window* target, CPhraseRowForm* sourceForm, CPhraseRowForm* targetForm)
    : CPhrasePage(dialog, CPhraseWizardDlg::kTemplatePage, label, field, {source, target}),
      m_sourceForm(sourceForm), m_targetForm(targetForm) {}

// The Source box from the frame's left to the dialog's middle, the Target
// box from there to the frame's right, both down to the frame's bottom.
void CTemplatePage::Arrange() {
    sv::Window* frame = &m_wizard->Placeholder();
    CDlgLayout& l = Layout();
    CPhrasePage::Arrange();
    // Drops the items that the base call added; otherwise the frame, label and field would be in
    // the layout twice.
    l.Reset();
    l.AddItem(CLayoutItem(frame, 0, kKeep, kKeep, kKeep, kKeep));
    l.AddItem(CLayoutItem(m_label, 0, A::FixedTo(kAttachInside, frame, kMargin), kKeep,
                          A::FixedTo(kAttachInside, frame, kMargin + 4), kKeep));
    l.AddItem(CLayoutItem(m_field, 0, A::FixedTo(kAttachAfter, m_label, 6), A::FixedTo(kAttachInside, frame, kMargin),
                          A::FixedTo(kAttachInside, frame, kMargin), kKeep));
    // The Source box ends and the Target box begins at an attachment to the centre, so the two
    // share the width. Both hang below the pattern field.
    l.AddItem(CLayoutItem(m_below[0], 0, A::FixedTo(kAttachInside, frame, kMargin), A::Fixed(kAttachCentre, 4),
                          A::FixedTo(kAttachAfter, m_field, kMargin), A::FixedTo(kAttachInside, frame, kMargin)));
    l.AddItem(CLayoutItem(m_below[1], 0, A::Fixed(kAttachCentre, 4), A::FixedTo(kAttachInside, frame, kMargin),
                          A::FixedTo(kAttachAfter, m_field, kMargin), A::FixedTo(kAttachInside, frame, kMargin)));
    l.LinkItems();
    l.Place();
}

// The page's own layout holds the boxes but not the rows in them, which belong to the two forms,
// so the rows have to be switched here.
void CTemplatePage::Show() {
    CPhrasePage::Show();
    m_sourceForm->Show(true);
    m_targetForm->Show(true);
}

// The counterpart of Show: without the two calls the rows would remain visible on top of the other
// pages.
void CTemplatePage::Hide() {
    CPhrasePage::Hide();
    m_sourceForm->Show(false);
    m_targetForm->Show(false);
}

// ---- the dialog -------------------------------------------------------------------------------

CPhraseWizardDlg::CPhraseWizardDlg(sv::Window* parent, uint16_t resourceId)
    : CTabDlgBase(parent, resourceId, kDialogLayoutItems, ctl::phraseWizard::kPlaceholder),
      m_switch(this, ctl::phraseWizard::kSwitch, bmp::kTbPrevUp, bmp::kTbPrevPressed,
               bmp::kTbPrevDisabled),
      m_edit(this, ctl::phraseWizard::kEdit, bmp::kTbNextUp, bmp::kTbNextPressed,
             bmp::kTbNextDisabled),
      m_add(this, ctl::phraseWizard::kAdd, bmp::kTbBoldUp, bmp::kTbBoldPressed,
            bmp::kTbBoldDisabled),
      m_delete(this, ctl::phraseWizard::kDelete, bmp::kTbItalicUp, bmp::kTbItalicPressed,
               bmp::kTbItalicDisabled),
      m_help(this, ctl::phraseWizard::kHelp, bmp::kTbHelpUp, bmp::kTbHelpPressed,
             bmp::kTbHelpDisabled),
      m_frame(this, ctl::phraseWizard::kFrame),
      m_searchLabel(this, ctl::phraseWizard::kSearchLabel),
      m_search(this, ctl::phraseWizard::kSearch),
      m_phrasesLabel(this, ctl::phraseWizard::kPhrasesLabel),
      m_phrases(this, ctl::phraseWizard::kPhrases), m_accept(this, ctl::phraseWizard::kAccept),
      m_reject(this, ctl::phraseWizard::kReject),
      m_templateTab(this, ctl::phraseWizard::kTemplateTab),
      m_descriptionTab(this, ctl::phraseWizard::kDescriptionTab),
      m_linguisticsTab(this, ctl::phraseWizard::kLinguisticsTab),
      m_templateLabel(this, ctl::phraseWizard::kTemplateLabel),
      m_templatePattern(this, ctl::phraseWizard::kTemplatePattern),
      m_sourceBox(this, ctl::phraseWizard::kSourceBox),
      m_targetBox(this, ctl::phraseWizard::kTargetBox),
      m_descriptionLabel(this, ctl::phraseWizard::kDescriptionLabel),
      m_descriptionPattern(this, ctl::phraseWizard::kDescriptionPattern),
      m_descriptionArea(this, ctl::phraseWizard::kDescriptionArea),
      m_linguisticsLabel(this, ctl::phraseWizard::kLinguisticsLabel),
      m_linguisticsPattern(this, ctl::phraseWizard::kLinguisticsPattern),
      m_linguisticsArea(this, ctl::phraseWizard::kLinguisticsArea),
      m_sourceForm(this, &m_sourceBox), m_targetForm(this, &m_targetBox),
      m_templatePage(this, &m_templateLabel, &m_templatePattern, &m_sourceBox, &m_targetBox,
                     &m_sourceForm, &m_targetForm),
      m_descriptionPage(this, kDescriptionPage, &m_descriptionLabel, &m_descriptionPattern,
                        {&m_descriptionArea}),
      m_linguisticsPage(this, kLinguisticsPage, &m_linguisticsLabel, &m_linguisticsPattern,
                        {&m_linguisticsArea}) {
    // The wizard builds no phrase, so there is nothing to accept; Reject
    // closes it and changes nothing.
    m_accept.Disable();
    // The tabs draw their text themselves; the labels have no control to
    // take a mnemonic.
    for (sv::Window* w : {static_cast<sv::Window*>(&m_templateTab), static_cast<sv::Window*>(&m_descriptionTab),
                          static_cast<sv::Window*>(&m_linguisticsTab), static_cast<sv::Window*>(&m_searchLabel),
                          static_cast<sv::Window*>(&m_phrasesLabel)})
        DropMnemonic(w);
    // The sizes are taken after the mnemonics are dropped, so that the final texts are measured,
    // and before ArrangeDialog, which places controls by each other's edges.
    SizeAlike({&m_templateTab, &m_descriptionTab, &m_linguisticsTab}, kSizeButton, kSizeButton, 96);
    SizeAlike({&m_accept, &m_reject}, kSizeButton, kSizeButton, 80);
    SizeAlike({&m_searchLabel, &m_phrasesLabel, &m_templateLabel, &m_descriptionLabel, &m_linguisticsLabel},
              kSizeText, kSizeText);
    // Has to come before the pages are arranged, as it gives the page frame they attach to its
    // place.
    ArrangeDialog();

    m_templatePage.Arrange();
    m_descriptionPage.Arrange();
    m_linguisticsPage.Arrange();
    // Pairs each page with the tab that brings it up.
    AddPage(&m_templatePage, &m_templateTab);
    AddPage(&m_descriptionPage, &m_descriptionTab);
    AddPage(&m_linguisticsPage, &m_linguisticsTab);

    // The rows are a fixed sample: adjective, noun, noun on the source side and noun, "de", noun,
    // adjective on the target side.
    m_sourceForm.AddRow(CPhraseRowForm::kAdjective);
    m_sourceForm.AddRow(CPhraseRowForm::kNoun);
    m_sourceForm.AddRow(CPhraseRowForm::kNoun);
    m_targetForm.AddRow(CPhraseRowForm::kNoun);
    m_targetForm.AddText("de");
    m_targetForm.AddRow(CPhraseRowForm::kNoun);
    m_targetForm.AddRow(CPhraseRowForm::kAdjective);
    // The forms come after the page, because m_templatePage.Arrange puts the two boxes in place
    // and the rows are set inside them.
    m_sourceForm.Arrange();
    m_targetForm.Arrange();

    // The three pages share one frame, so the two that are not selected are hidden before the
    // template tab is chosen.
    m_descriptionPage.Hide();
    m_linguisticsPage.Hide();
    SelectTab(&m_templateTab);
}

// The rows' controls are children of the dialog, so they are destroyed here, while the dialog and
// its other members still exist.
CPhraseWizardDlg::~CPhraseWizardDlg() {
    m_sourceForm.Clear();
    m_targetForm.Clear();
}

// The tool buttons along the top; below them the frame around the search
// and phrase area; below that the tabs and the page frame down to the
// bottom edge.
void CPhraseWizardDlg::ArrangeDialog() {
    // The heights are set by hand because these two controls are attached at the left, right and
    // top only; the layout gives them their width but leaves the bottom edge free.
    m_search.SetSizePixel({m_search.GetSizePixel().width, CCtrlSizer::EditHeight()});
    m_phrases.SetSizePixel({m_phrases.GetSizePixel().width, kListHeight});
    CDlgLayout& l = Layout();
    l.AddItem(CLayoutItem(&m_switch, 0, A::Fixed(kAttachEdge, kMargin), kKeep, A::Fixed(kAttachEdge, kMargin), kKeep));
    sv::Window* previous = &m_switch;
    // Each button stands 2 to the right of the one before and lines up with the top of the first.
    for (sv::Window* b : {static_cast<sv::Window*>(&m_edit), static_cast<sv::Window*>(&m_add),
                          static_cast<sv::Window*>(&m_delete), static_cast<sv::Window*>(&m_help)}) {
        l.AddItem(CLayoutItem(b, 0, A::FixedTo(kAttachAfter, previous, 2), kKeep, A::FixedTo(kAttachAlign, &m_switch, 0),
                              kKeep));
        previous = b;
    }
    // This refers to m_frame, which is added only further down. That is possible because LinkItems
    // runs after all the items are in.
    l.AddItem(CLayoutItem(&m_searchLabel, 0, A::FixedTo(kAttachInside, &m_frame, kMargin), kKeep,
                          A::FixedTo(kAttachAfter, &m_switch, 2 * kMargin), kKeep));
    // The search column ends at the dialog's centre and the phrase column starts there, so both
    // get their share when the width changes.
    l.AddItem(CLayoutItem(&m_search, 0, A::FixedTo(kAttachAlign, &m_searchLabel, 0), A::Fixed(kAttachCentre, kMargin),
                          A::FixedTo(kAttachAfter, &m_searchLabel, 4), kKeep));
    l.AddItem(CLayoutItem(&m_accept, 0, A::FixedTo(kAttachAlign, &m_searchLabel, 0), kKeep,
                          A::FixedTo(kAttachAfter, &m_search, kMargin), kKeep));
    l.AddItem(CLayoutItem(&m_reject, 0, A::FixedTo(kAttachAfter, &m_accept, kMargin), kKeep,
                          A::FixedTo(kAttachAlign, &m_accept, 0), kKeep));
    l.AddItem(CLayoutItem(&m_phrasesLabel, 0, A::Fixed(kAttachCentre, kMargin), kKeep,
                          A::FixedTo(kAttachAlign, &m_searchLabel, 0), kKeep));
    l.AddItem(CLayoutItem(&m_phrases, 0, A::FixedTo(kAttachAlign, &m_phrasesLabel, 0),
                          A::Fixed(kAttachEdge, 2 * kMargin), A::FixedTo(kAttachAfter, &m_phrasesLabel, 4), kKeep));
    // The frame: from below the tool buttons to a margin below the phrase list.
    const int32_t frameHeight = 2 * kMargin + m_phrasesLabel.GetSizePixel().height + 4 + kListHeight + kMargin;
    // With a label 14 high this comes to 16 + 14 + 4 + 96 + 8 = 138. The label height, the 4 and
    // kListHeight repeat the attachments of the phrase list above, so change them together.
    m_frame.SetSizePixel({m_frame.GetSizePixel().width, frameHeight});
    l.AddItem(CLayoutItem(&m_frame, 0, A::Fixed(kAttachEdge, kMargin), A::Fixed(kAttachEdge, kMargin),
                          A::FixedTo(kAttachAfter, &m_switch, kMargin), kKeep));
    l.AddItem(CLayoutItem(&m_templateTab, 0, A::Fixed(kAttachEdge, kMargin), kKeep,
                          A::FixedTo(kAttachAfter, &m_frame, kMargin), kKeep));
    // Each further tab is joined to the one before without a gap, and all three share the top edge
    // of the first.
    l.AddItem(CLayoutItem(&m_descriptionTab, 0, A::FixedTo(kAttachOverlap, &m_templateTab, 0), kKeep,
                          A::FixedTo(kAttachAlign, &m_templateTab, 0), kKeep));
    l.AddItem(CLayoutItem(&m_linguisticsTab, 0, A::FixedTo(kAttachOverlap, &m_descriptionTab, 0), kKeep,
                          A::FixedTo(kAttachAlign, &m_templateTab, 0), kKeep));
    // The page frame meets the tabs without a gap and takes what is left down to the bottom
    // margin. Its position is what the pages' Arrange methods build on.
    l.AddItem(CLayoutItem(&Placeholder(), 0, A::Fixed(kAttachEdge, kMargin), A::Fixed(kAttachEdge, kMargin),
                          A::FixedTo(kAttachOverlap, &m_templateTab, 0), A::Fixed(kAttachEdge, kMargin)));
    l.LinkItems();
    l.Place();
    // The window takes its size from the placed items, so this must follow Place.
    SetOutputSizePixel(l.GetExtent());
}
