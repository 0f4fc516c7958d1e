/*
 * Draws the tabs and the page frame, switches pages and saves them. A mouse press, an Alt letter
 * or SelectPage all lead to SelectTab, which hides the other pages, shows the chosen one and moves
 * the selected mark. That mark is the shared state: the tab's Paint shifts its caption by it, the
 * dialog's Paint opens the frame under it, and CurrentPageId looks it up. The sheet's OnSave walks
 * the pages in the order AddPage recorded them, first to validate and then to apply.
 */
#include "app/TabDlg.h"

#include <cctype>

#include "app/ResourceIds.h"
#include "core/OutputMessage.h"

namespace {
// The outline of a tab with chamfered upper corners, c = height / 4,
// inset by d pixels (0 the outer line).
std::vector<sv::Point> TabOutline(sv::Size s, int32_t d) {
    const int32_t c = s.height / 4;
    const int32_t r = s.width - 1 - d;
    const int32_t b = s.height - 1;
    // The points run from the lower left over the top to the lower right, and the bottom stays
    // open. For a tab of 80 by 24 with d = 0, c is 6 and they are (0,23), (0,6), (6,0), (73,0),
    // (79,6), (79,23).
    return {{d, b}, {d, c + d}, {c + d, d}, {r - c, d}, {r, c + d}, {r, b}};
}
} // namespace

CTabControl::CTabControl(CTabDlgBase* dialog, uint16_t resourceId)
    : sv::Control(dialog, resourceId), m_dialog(dialog) {
    SetBackground(sv::Color(sv::kColDialog));
    // A caption set while the base class is being constructed cannot reach this class's SetText,
    // so its marker is read here.
    NoteMnemonic(GetText());
}

void CTabControl::SetText(const sv::String& text) {
    NoteMnemonic(text);
    sv::Control::SetText(text);
}

void CTabControl::NoteMnemonic(const sv::String& text) {
    const size_t marker = text.find('~');
    // A marker at the very end has no letter and is ignored. A text without a marker leaves the
    // old letter: "~Font" gives 'f', and a later "Font" keeps it. The cast is needed because
    // tolower is undefined for negative char values.
    if (marker != sv::String::npos && marker + 1 < text.size())
        m_mnemonic = char(std::tolower(static_cast<unsigned char>(text[marker + 1])));
}

void CTabControl::Paint(const sv::Rectangle&) {
    const sv::Size s = GetOutputSizePixel();
    const std::vector<sv::Point> outer = TabOutline(s, 0);
    const std::vector<sv::Point> inner = TabOutline(s, 1);
    SetLineColor(sv::Color(sv::kColBlack));
    DrawPolyLine(outer);
    // The lit side: left edge, upper-left chamfer and top; the shadow side:
    // upper-right chamfer and right edge.
    SetLineColor(sv::Color(sv::kColLight));
    DrawPolyLine({inner[0], inner[1], inner[2], inner[3]});
    SetLineColor(sv::Color(sv::kColShadow));
    DrawPolyLine({inner[3], inner[4], inner[5]});

    const sv::Size text = GetTextSize(GetText());
    // A text of 40 by 12 in a tab of 80 by 24 starts at (22,4), or at (18,8) when the tab is
    // selected.
    sv::Point at{(s.width - text.width + 4) / 2, (s.height - text.height - 4) / 2};
    if (m_selected) {
        at.x -= 4;
        at.y += 4;
        SetNoLine();
        SetFillColor(sv::Color(sv::kColDialog));
        DrawRect(sv::Rectangle(at.x - 1, at.y - 1, at.x + text.width, at.y + text.height));
    }
    DrawText(at, GetText());
}

void CTabControl::MouseButtonDown(const sv::MouseEvent&) { m_dialog->SelectTab(this); }

CTabDlgBase::CTabDlgBase(sv::Window* parent, uint16_t resourceId, int layoutSize, uint16_t placeholderId)
    : CModalDlgBase(parent, resourceId), m_layout(this, layoutSize), m_caption(GetText()),
      m_placeholder(this, placeholderId) {}

void CTabDlgBase::KeyInput(const sv::KeyEvent& event) {
    const uint16_t code = event.GetCode();
    if (event.IsMod2() && !event.IsMod1() && code >= sv::key::kA && code < sv::key::kA + 26) {
        const char letter = char('a' + (code - sv::key::kA));
        for (int i = 0; i < m_pageCount; ++i) {
            CTabControl* tab = m_pages[size_t(i)].tab;
            // A disabled tab is passed over, so a later enabled tab with the same letter can still
            // be chosen. A letter that matches no tab goes on to the base class.
            if (tab->Mnemonic() == letter && tab->IsEnabled()) {
                SelectTab(tab);
                return;
            }
        }
    }
    CModalDlgBase::KeyInput(event);
}

void CTabDlgBase::AddPage(CTabPage* page, CTabControl* tab) {
    if (m_pageCount >= kMaxPages || !page || !tab)
        return;
    // Only the pair of pointers is recorded. Nothing is shown or selected until SelectTab or
    // SelectPage is called.
    m_pages[size_t(m_pageCount++)] = Entry{page, tab};
}

void CTabDlgBase::SelectTab(CTabControl* tab) {
    int chosen = -1;
    for (int i = 0; i < m_pageCount; ++i)
        if (m_pages[size_t(i)].tab == tab)
            chosen = i;
    // Checked before anything is hidden, so an unknown tab leaves the current page as it is.
    if (chosen < 0)
        return;
    for (int i = 0; i < m_pageCount; ++i) {
        if (i == chosen)
            continue;
        Entry& e = m_pages[size_t(i)];
        // The page of a disabled tab is not hidden here, though the tab itself still loses its
        // selected mark below.
        if (e.tab->IsEnabled())
            e.page->Hide();
        if (e.tab->IsSelected()) {
            e.tab->SetSelected(false);
            e.tab->Invalidate();
        }
    }
    Entry& e = m_pages[size_t(chosen)];
    e.page->Show();
    e.tab->SetSelected(true);
    e.tab->Invalidate();
    // Hidden, the placeholder still supplies the position and size of the page area.
    m_placeholder.Hide();
    DrawSelectedTabFrame();
}

void CTabDlgBase::SelectPage(CTabPage* page) {
    for (int i = 0; i < m_pageCount; ++i)
        if (m_pages[size_t(i)].page == page) {
            SelectTab(m_pages[size_t(i)].tab);
            return;
        }
}

int16_t CTabDlgBase::CurrentPageId() const {
    if (m_pageCount == 0)
        return -1;
    for (int i = 0; i < m_pageCount; ++i)
        if (m_pages[size_t(i)].tab->IsSelected())
            return m_pages[size_t(i)].page->PageId();
    return m_pages[0].page->PageId();
}

void CTabDlgBase::Paint(const sv::Rectangle&) {
    const sv::Point p = GetPageAreaPos();
    const sv::Size s = GetPageAreaSize();
    // Two border lines on each side take four pixels, so a smaller area would have no inside.
    if (s.width <= 4 || s.height <= 4)
        return;
    const sv::Rectangle r(p, s);
    // The raised double border of the page area.
    SetNoFill();
    SetLineColor(sv::Color(sv::kColBlack));
    DrawRect(r);
    SetLineColor(sv::Color(sv::kColLight));
    DrawLine({r.left + 1, r.bottom - 1}, {r.left + 1, r.top + 1});
    DrawLine({r.left + 1, r.top + 1}, {r.right - 1, r.top + 1});
    SetLineColor(sv::Color(sv::kColShadow));
    DrawLine({r.right - 1, r.top + 1}, {r.right - 1, r.bottom - 1});
    DrawLine({r.right - 1, r.bottom - 1}, {r.left + 1, r.bottom - 1});
    // Open the frame under the selected tab so that tab and page are one surface.
    for (int i = 0; i < m_pageCount; ++i) {
        const CTabControl* tab = m_pages[size_t(i)].tab;
        if (!tab->IsSelected())
            continue;
        const sv::Point tp = tab->GetPosPixel();
        const sv::Size ts = tab->GetSizePixel();
        SetLineColor(GetBackground());
        SetLineWidth(3);
        // Must follow the border, since it paints over part of it. For a tab at x = 20 with a
        // width of 80 the gap runs from 22 to 97, and the short lines at 21 and 98 continue the
        // tab's inner outline down into the frame.
        DrawLine({tp.x + 2, r.top + 1}, {tp.x + ts.width - 3, r.top + 1});
        SetLineWidth(1);
        SetLineColor(sv::Color(sv::kColLight));
        DrawLine({tp.x + 1, r.top}, {tp.x + 1, r.top + 1});
        SetLineColor(sv::Color(sv::kColShadow));
        DrawLine({tp.x + ts.width - 2, r.top}, {tp.x + ts.width - 2, r.top + 1});
    }
}

// Draws nothing itself: it requests a repaint, and Paint then reads the selected marks.
void CTabDlgBase::DrawSelectedTabFrame() { Invalidate(); }

void CTabDlgBase::Activate() { DrawSelectedTabFrame(); }

TabDlgSheet::TabDlgSheet(sv::Window* parent, uint16_t resourceId)
    : CTabDlgBase(parent, resourceId), m_defaultBox(this, ctl::options::kSaveAsDefault),
      m_cancel(this, ctl::options::kCancel), m_save(this, ctl::options::kSave),
      m_help(this, ctl::options::kHelp) {
    SetDefaultButton(&m_save);
    m_save.SetClickHdl([this](sv::Window*) { OnSave(); });
    m_help.SetClickHdl([this](sv::Window*) { Help(); });
    SetHelpButton(m_help);
    // OnSave reads the flag, not the box, and SetSaveAsDefault does not change the box's check
    // mark.
    m_defaultBox.SetClickHdl([this](sv::Window*) { SetSaveAsDefault(m_defaultBox.IsChecked()); });
    m_save.GrabFocus();
}

// Nothing is applied until the validation pass is through: if the second of three pages refuses,
// the first has not been written either. Pages with disabled tabs skip validation but are still
// applied.
void TabDlgSheet::OnSave() {
    for (int i = 0; i < PageCount(); ++i) {
        if (!Tab(i)->IsEnabled())
            continue;
        if (sv::Window* bad = Page(i)->Validate()) {
            // The page is shown first, because the refused control may lie on a hidden page.
            SelectPage(Page(i));
            bad->GrabFocus();
            return;
        }
    }
    for (int i = 0; i < PageCount(); ++i) {
        if (SaveAsDefault())
            Page(i)->ApplyDefault();
        else
            Page(i)->Apply();
    }
    EndDialog(0);
}

void TabDlgSheet::Help() { OutputMessage("Internal error: TabDlgSheet::Help -- not implemented"); }
