/*
 * Builds the tabbed About box in one constructor: the controls are bound to their resource ids,
 * sized, attached to each other and shared out between two pages, one for each tab. The dialog
 * lays out the tabs, the OK button and the page area, and each page then stacks its own controls
 * inside that area. The pages hold plain pointers to controls that the dialog owns, so the
 * controls are declared, and thus constructed, before the pages.
 */
#include "app/AboutDlg.h"

#include "app/CtrlSizer.h"
#include "app/ResourceIds.h"

namespace {
using A = CLayoutAttach;

void FitText(sv::Window* w) {
    CCtrlSizer s(kSizeText, kSizeText);
    s.Measure(w);
    s.Apply();
}
} // namespace

CAboutPage::CAboutPage(CAboutDlg* dialog, int16_t pageId, std::initializer_list<sv::Window*> controls)
    : CTabPage(dialog, pageId, int(controls.size()) + 2), m_about(dialog), m_controls(controls) {}

// Each control below the previous one, the first at the top left of the
// page area.
void CAboutPage::Arrange() {
    m_about->NoteArranged();
    sv::Window* area = &m_about->Placeholder();
    const A keep = A::Fixed(kAttachKeep, 0);
    // The page area is an item too, so that the others can refer to it.
    Layout().AddItem(CLayoutItem(area, 0, keep, keep, keep, keep));
    sv::Window* above = nullptr;
    for (sv::Window* c : m_controls) {
        // The first control goes 16 below the top of the area, each later one 10 below its
        // predecessor; all of them start 16 from the area's left side.
        const A top = above ? A::FixedTo(kAttachAfter, above, 10) : A::FixedTo(kAttachInside, area, 16);
        Layout().AddItem(CLayoutItem(c, 0, A::FixedTo(kAttachInside, area, 16), keep, top, keep));
        above = c;
    }
    Layout().LinkItems();
}

CAboutDlg::CAboutDlg(sv::Window* parent, uint16_t resourceId, const sv::String& title)
    : CTabDlgBase(parent, resourceId, 15, ctl::about::kPlaceholder), m_ok(this, ctl::about::kOk),
      m_copyright1(this, ctl::about::kCopyright1), m_copyright2(this, ctl::about::kCopyright2),
      m_copyright3(this, ctl::about::kCopyright3), m_credit(this, ctl::about::kCredit),
      m_version(this, ctl::about::kVersion), m_toolkit(this, ctl::about::kToolkit),
      m_name(this, ctl::about::kName), m_logo(this, ctl::about::kLogo),
      m_globe(this, ctl::about::kGlobe), m_versionTab(this, ctl::about::kVersionTab),
      m_copyrightsTab(this, ctl::about::kCopyrightsTab),
      m_versionPage(this, kVersionPage, {&m_name, &m_version, &m_logo, &m_globe}),
      m_copyrightsPage(this, kCopyrightsPage,
                       {&m_copyright1, &m_copyright2, &m_copyright3, &m_credit, &m_toolkit}) {
    SetDefaultButton(&m_ok);
    SetText(title);
    m_ok.SetClickHdl([this](sv::Window*) { EndDialog(1); });
    // The sizes are settled before the layout below, since controls are placed after one another.
    for (sv::Window* t : {&m_copyright1, &m_copyright2, &m_copyright3, &m_credit, &m_version, &m_toolkit, &m_name})
        FitText(t);
    // The tabs draw their text themselves, without a mnemonic; the
    // pictures stand on the dialog's grey.
    DropMnemonic(&m_versionTab);
    DropMnemonic(&m_copyrightsTab);
    m_logo.SetBackground(sv::Color(sv::kColDialog));
    m_globe.SetBackground(sv::Color(sv::kColDialog));
    CCtrlSizer tabs(kSizeButton, kSizeButton);
    tabs.Measure(&m_versionTab);
    tabs.Measure(&m_copyrightsTab);
    tabs.m_minWidth = 96;
    tabs.Apply();
    CCtrlSizer ok(kSizeButton, kSizeButton);
    ok.Measure(&m_ok);
    ok.m_minWidth = 80;
    ok.Apply();

    CDlgLayout& l = Layout();
    const A keep = A::Fixed(kAttachKeep, 0);
    // The four attachments stand for left, right, top and bottom: this tab is held 12 from the
    // left and top edges.
    l.AddItem(CLayoutItem(&m_versionTab, 0, A::Fixed(kAttachEdge, 12), keep, A::Fixed(kAttachEdge, 12), keep));
    l.AddItem(CLayoutItem(&m_copyrightsTab, 0, A::FixedTo(kAttachAfter, &m_versionTab, 0), keep,
                          A::FixedTo(kAttachAlign, &m_versionTab, 0), keep));
    l.AddItem(CLayoutItem(&m_ok, 0, keep, A::Fixed(kAttachEdge, 12), keep, A::Fixed(kAttachEdge, 12)));
    // The page area takes what is left: 12 from both sides, directly below the tabs and 12 above
    // the OK button. The items it refers to are added before it.
    l.AddItem(CLayoutItem(&Placeholder(), 0, A::Fixed(kAttachEdge, 12), A::Fixed(kAttachEdge, 12),
                          A::FixedTo(kAttachAfter, &m_versionTab, 0), A::FixedTo(kAttachAfter, &m_ok, 12)));
    l.LinkItems();
    l.Place();
    m_versionPage.Arrange();
    m_copyrightsPage.Arrange();
    AddPage(&m_versionPage, &m_versionTab);
    AddPage(&m_copyrightsPage, &m_copyrightsTab);
    // Both pages use the same area, so the second one is hidden before the first tab is selected.
    m_copyrightsPage.Hide();
    SelectTab(&m_versionTab);
    m_ok.GrabFocus();
}
