/*
 * Lets the user edit three paragraph indents, with all measures in tenths of an inch. The caller
 * hands in the page and indents with SetGeometry, calls Run, and after OK reads the result with
 * GetGeometry. OK goes through OnOK, which validates the fields, tests them against the page and
 * asks about line breaks before the dialog ends. The page width and margins are only carried along
 * in m_geometry; the fields change nothing but the indents.
 */
#include "project/ParagraphDlg.h"

#include <algorithm>

#include "app/CtrlSizer.h"
#include "app/Messages.h"
#include "app/OptionsDlg.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"

namespace {

using A = CLayoutAttach;

// The text width a page offers when its own is not believable: 8.5 inches.
constexpr int32_t kDefaultWidth = 85;
// 11 inches; a text width above this, or below zero, is replaced by kDefaultWidth.
constexpr int32_t kWidestText = 110;
// An inch of text must be left between the indents.
constexpr int32_t kLeastText = 10;

// One runner serves all Paragraph dialogs. As a static inside the function it exists from the
// first call on, whenever SetRunner is called.
CParagraphDlg::Runner& TheRunner() {
    static CParagraphDlg::Runner runner;
    return runner;
}

} // namespace

CParagraphDlg::CParagraphDlg(sv::Window* parent, uint16_t resourceId)
    : CModalDlgBase(parent, resourceId), m_indents(this, ctl::paragraph::kIndents),
      m_leftLabel(this, ctl::paragraph::kLeftLabel),
      m_firstLabel(this, ctl::paragraph::kFirstLabel),
      m_rightLabel(this, ctl::paragraph::kRightLabel), m_left(this, ctl::paragraph::kLeft),
      m_first(this, ctl::paragraph::kFirst), m_right(this, ctl::paragraph::kRight),
      m_removeBreaks(this, ctl::paragraph::kRemoveBreaks), m_ok(this, ctl::paragraph::kOk),
      m_cancel(this, ctl::paragraph::kCancel), m_help(this, ctl::paragraph::kHelp),
      m_layout(this, 12) {
    m_ok.SetClickHdl([this](sv::Window*) { OnOK(); });
    // The application is looked up at each click, and without one the button does nothing.
    m_help.SetClickHdl([](sv::Window*) {
        if (CTransApp* app = TheApp()) {
            app->SetMainHelpFile();
            app->ShowHelp(kHelpParagraph);
        }
    });
    SetHelpButton(m_help);
    SetDefaultButton(&m_ok);
    Arrange();
}

// Sizes are settled first, because the layout items below attach to neighbours whose extent must
// be known.
void CParagraphDlg::Arrange() {
    SizeAlike({&m_ok, &m_cancel, &m_help}, kSizeButton, 88);
    for (sv::FixedText* label : {&m_leftLabel, &m_firstLabel, &m_rightLabel}) {
        ShowWithoutMnemonic(*label);
        FitToText(label, kSizeText, kSizeText);
    }
    FitToText(&m_removeBreaks, kSizeCheck, kSizeText);
    for (CNumericEdit* field : {&m_left, &m_first, &m_right})
        SetWindowSize(field, 80, CCtrlSizer::EditHeight());
    // All three fields attach to the widest label, so they line up in one column whatever the
    // label texts are.
    sv::Window* widest = &m_leftLabel;
    for (sv::FixedText* label : {&m_firstLabel, &m_rightLabel})
        if (label->GetSizePixel().width > widest->GetSizePixel().width)
            widest = label;
    const int32_t groupWidth = widest->GetSizePixel().width + 80 + 40;
    // The 8 is the gap left between the fields below; change both together or the group no longer
    // fits its rows.
    const int32_t row = CCtrlSizer::EditHeight() + 8;
    SetWindowSize(&m_indents, groupWidth, 3 * row + 34);

    CDlgLayout& l = m_layout;
    l.Reset();
    const A keep = A::Fixed(kAttachKeep, 0);
    l.AddItem(CLayoutItem(&m_indents, 0, A::Fixed(kAttachEdge, 10), keep, A::Fixed(kAttachEdge, 10), keep));
    sv::Window* above = nullptr;
    for (auto [label, field] : {std::pair<sv::Window*, sv::Window*>{&m_leftLabel, &m_left},
                                {&m_firstLabel, &m_first},
                                {&m_rightLabel, &m_right}}) {
        // Each field hangs below the one before it, and each label takes its height from its own
        // field, so moving the first field moves all the rows.
        const A top = above ? A::FixedTo(kAttachAfter, above, 8) : A::Fixed(kAttachEdge, 36);
        l.AddItem(CLayoutItem(field, 0, A::FixedTo(kAttachAfter, widest, 30), keep, top, keep));
        l.AddItem(CLayoutItem(label, 0, A::Fixed(kAttachEdge, 22), keep, A::FixedTo(kAttachAlign, field, 4), keep));
        above = field;
    }
    l.AddItem(CLayoutItem(&m_removeBreaks, 0, A::Fixed(kAttachEdge, 12), keep,
                          A::FixedTo(kAttachAfter, &m_indents, 12), keep));
    l.AddItem(CLayoutItem(&m_ok, 0, A::FixedTo(kAttachAfter, &m_indents, 14), keep, A::Fixed(kAttachEdge, 16), keep));
    l.AddItem(CLayoutItem(&m_cancel, 0, A::FixedTo(kAttachAfter, &m_indents, 14), keep,
                          A::FixedTo(kAttachAfter, &m_ok, 6), keep));
    l.AddItem(CLayoutItem(&m_help, 0, A::FixedTo(kAttachAfter, &m_indents, 14), keep,
                          A::FixedTo(kAttachAfter, &m_cancel, 6), keep));
    l.Place();
    const sv::Size extent = l.GetExtent();
    SetOutputSizePixel({extent.width + 6, extent.height + 6});
}

void CParagraphDlg::SetGeometry(const TParaGeometry& tenths) {
    m_geometry = tenths;
    // A page of 85 with margins of 10 and 10 gives 65, so the left and right indents run from 0 to
    // 65. The fallback changes only these ranges; m_geometry keeps the page as given.
    int32_t w = tenths.pageWidth - tenths.rightMargin - tenths.leftMargin;
    if (w < 0 || w > kWidestText)
        w = kDefaultWidth;
    m_left.SetRange(0, w, 1);
    // The first-line indent counts from the left indent and may be negative, for a hanging first
    // line.
    m_first.SetRange(-w, w, 1);
    m_right.SetRange(0, w, 1);
    m_left.SetValue(tenths.leftIndent);
    m_first.SetValue(tenths.firstIndent);
    m_right.SetValue(tenths.rightIndent);
}

// All fields are validated before tenths is written, so a failure leaves the caller's copy
// untouched.
bool CParagraphDlg::ReadFields(TParaGeometry& tenths) {
    for (CNumericEdit* field : {&m_left, &m_first, &m_right})
        if (!field->Validate())
            return false;
    tenths = m_geometry;
    tenths.leftIndent = m_left.GetValue(true);
    tenths.firstIndent = m_first.GetValue(true);
    tenths.rightIndent = m_right.GetValue(true);
    return true;
}

// Nothing is validated here; after OK the fields have already passed ReadFields.
void CParagraphDlg::GetGeometry(TParaGeometry& tenths) const {
    tenths = m_geometry;
    tenths.leftIndent = m_left.GetValue(false);
    tenths.firstIndent = m_first.GetValue(false);
    tenths.rightIndent = m_right.GetValue(false);
}

void CParagraphDlg::OnOK() {
    TParaGeometry g;
    if (!ReadFields(g))
        return;
    // a is where the text starts and b the last start that leaves an inch. Page 85, margins 10 and
    // both indents 5 give a = 15 and b = 60, so the first-line indent may run from -15 to 45. It
    // may reach into the margin but not past the page edge.
    const int32_t a = g.leftMargin + g.leftIndent;
    const int32_t b = g.pageWidth - g.rightMargin - g.rightIndent - kLeastText;
    if (a < 0 || b < a || b < a + g.firstIndent || a + g.firstIndent < 0) {
        ShowErrorOn(this, str::kIndentsNotAppropriate);
        return;
    }
    // Asked last, so only indents that passed lead to the question; answering no keeps the dialog
    // open.
    if (m_removeBreaks.IsChecked() && !AskYesNoOn(this, str::kRemoveLineBreaks, true)) return;
    EndDialog(sv::ret::kOk);
}

void CParagraphDlg::SetRunner(Runner runner) { TheRunner() = std::move(runner); }

// A runner gets this same dialog, already centred, and its result is returned in place of
// Execute's.
int16_t CParagraphDlg::Run() {
    CentreWindow(this);
    return TheRunner() ? TheRunner()(*this) : Execute();
}
