/*
 * Draws scrolling text and row lists, with one scroll offset linking document and window
 * coordinates. Drawing moves a pen and grows the extent, from which the list base sets the scroll
 * bar ranges, so the bars can be updated only after a layout has been measured. Thumb movements
 * come back through OnScroll and become the canvas offset. The column list asks its derived class
 * for cell rectangles and uses them for the mark, hit tests and scrolling into view. Marks are
 * inverted on screen, so removing one means drawing it again with the same row and offset.
 */
#include "app/ListControls.h"

#include <algorithm>

#include "app/Messages.h"

namespace {
// Right and bottom lie far below the zero left and top, which marks a slot without a cell; the
// loops over cells skip it through IsEmpty().
constexpr int32_t kEmptyCell = -32767;

sv::Rectangle EmptyCell() { return sv::Rectangle(0, 0, kEmptyCell, kEmptyCell); }
} // namespace

sv::Font BlackOnWhiteFont(const sv::Font& font) {
    sv::Font f = font;
    f.SetColor(sv::Color(sv::kColBlack));
    f.SetFillColor(sv::Color(sv::kColWhite));
    return f;
}

CTextCanvas::CTextCanvas(sv::Window* window, sv::Window* owner) : m_window(window), m_owner(owner) {
    m_extraSelection.fill(kNoSelection);
}

// The pen's x is recorded before it returns to the home column, because that is the line's full
// width. Bottom edges are inclusive: a block ending at 19 with a gap of 4 puts the pen at 24 and
// makes the extent at least 20 high.
void CTextCanvas::NewLineAfter(const sv::Rectangle& block, int32_t gap) {
    m_extent.width = std::max(m_extent.width, m_pen.x);
    m_pen = {m_home.x, block.bottom + 1 + gap};
    m_extent.height = std::max(m_extent.height, block.bottom + 1);
}

// Reserves room for the line now begun and one more: from y 100 with a gap of 20 the pen goes to
// 120 and the extent reaches at least 160.
void CTextCanvas::AdvanceLine(int32_t gap) {
    m_extent.width = std::max(m_extent.width, m_pen.x);
    m_pen = {m_home.x, m_pen.y + gap};
    m_extent.height = std::max(m_extent.height, m_pen.y + 2 * gap);
}

// The extent is not touched here; a line's width counts only once NewLineAfter or AdvanceLine ends
// the line. The window's font is put back, so the top alignment lasts for this one call.
sv::Size CTextCanvas::DrawText(const CStringDyn& text) {
    const sv::Font font = m_window->GetFont();
    // A font with the IBM PC character set wants the DOS code table.
    const CStringDyn shown = font.GetCharSet() == sv::kCharSetIbmPc ? text.ConvertedCopy(1, 0) : text;
    sv::Font top = font;
    top.SetAlign(sv::kAlignTop);
    m_window->SetFont(top);
    const sv::Size s = m_window->DrawText(m_pen, StrDynToString(shown));
    m_window->SetFont(font);
    m_pen.x += s.width;
    return s;
}

// DrawText takes the pen as the top of the text, so the pen is raised first. With y 100, ascent 12
// and descent 3, baseline text starts at 88 and bottom text at 85. Afterwards y is 100 again while
// x stays advanced, so pieces in different fonts can share a baseline.
sv::Rectangle CTextCanvas::DrawTextAligned(const CStringDyn& text, sv::FontAlign align) {
    const sv::FontMetric m = sv::GetFontMetric(m_window->GetFont());
    const sv::Point at = m_pen;
    if (align == sv::kAlignBaseline)
        m_pen.y -= m.ascent;
    else if (align == sv::kAlignBottom)
        m_pen.y -= m.ascent + m.descent;
    const sv::Point drawn = m_pen;
    const sv::Size s = DrawText(text);
    m_pen.y = at.y;
    return sv::Rectangle(drawn, s);
}

void CTextCanvas::SetSelection(int32_t startX, int32_t firstTop, int32_t firstBottom, int32_t endX, int32_t lastTop,
                               int32_t lastBottom) {
    m_selStartX = startX;
    m_selFirstTop = firstTop;
    m_selFirstBottom = firstBottom;
    m_selEndX = endX;
    m_selLastTop = lastTop;
    m_selLastBottom = lastBottom;
}

void CTextCanvas::ClearSelection() { SetSelection(0, -3210, -3200, 0, 3200, 3210); }

void CTextCanvas::HighlightSelection() {
    // The negative origin lets document coordinates be used directly: with an offset of 50,
    // document y 70 appears at window y 20.
    m_window->SetMapOrigin(sv::Point{-m_offset.x, -m_offset.y});
    if (IsSingleLine()) {
        m_window->Highlight(sv::Rectangle(m_selStartX, m_selFirstTop, m_selEndX - 1, m_selFirstBottom - 1));
        return;
    }
    m_window->Highlight(sv::Rectangle(m_selStartX, m_selFirstTop, kLineEnd - 1, m_selFirstBottom - 1));
    // Selection bottoms are exclusive and rectangles inclusive, hence the -1. A first line ending
    // at 20 and a last line starting at 60 give a middle block from 20 to 59; adjacent lines leave
    // nothing between them.
    if (m_selLastTop > m_selFirstBottom)
        m_window->Highlight(sv::Rectangle(m_offset.x, m_selFirstBottom, kLineEnd - 1, m_selLastTop - 1));
    m_window->Highlight(sv::Rectangle(m_offset.x, m_selLastTop, m_selEndX - 1, m_selLastBottom - 1));
}

void CTextCanvas::DrawSelectionOutline() {
    m_window->SetMapOrigin(sv::Point{-m_offset.x, -m_offset.y});
    // Inverting makes a second identical call erase the outline. Overpainting is set again at the
    // end so that later drawing is not inverted.
    m_window->SetRasterOp(sv::RasterOp::kInvert);
    m_window->SetLineWidth(1);
    m_window->SetLineColor(sv::Color(sv::kColBlack));
    if (IsSingleLine()) {
        m_window->SetNoFill();
        m_window->DrawRect(sv::Rectangle(m_selStartX, m_selFirstTop, m_selEndX - 1, m_selFirstBottom - 1));
    } else {
        const int32_t right = m_extent.width - 3;
        const int32_t left = 2;
        // One closed path around the stepped shape: the first line's start, the right edge down to
        // the last line, its end, then back along the left edge. The right edge comes from the
        // extent, so that must be measured beforehand.
        m_window->DrawPolyLine({{m_selStartX, m_selFirstTop},
                                {right, m_selFirstTop},
                                {right, m_selLastTop},
                                {m_selEndX, m_selLastTop},
                                {m_selEndX, m_selLastBottom},
                                {left, m_selLastBottom},
                                {left, m_selFirstBottom},
                                {m_selStartX, m_selFirstBottom},
                                {m_selStartX, m_selFirstTop}});
    }
    m_window->SetRasterOp(sv::RasterOp::kOverPaint);
}

sv::Rectangle CTextCanvas::VisibleArea() const { return sv::Rectangle(m_offset, m_window->GetOutputSizePixel()); }

void CTextCanvas::ScrollTo(sv::Point offset) {
    // Pending painting is finished under the old offset, before the pixels move and the origin
    // changes.
    m_window->Update();
    const sv::Point old = m_offset;
    m_offset = offset;
    m_window->SetMapOrigin(sv::Point{-offset.x, -offset.y});
    const sv::Size out = m_window->GetOutputSizePixel();
    if (old.x != offset.x)
        m_window->Scroll(old.x - offset.x, 0);
    if (old.y != offset.y) {
        if (m_rowHeight > 0) {
            // Only whole rows move; the part row at the bottom is drawn again.
            const int32_t rows = (out.height / m_rowHeight) * m_rowHeight;
            // With a height of 105 and rows of 20, the top 100 pixels scroll and the strip from
            // 100 to 104 is invalidated.
            m_window->Scroll(0, old.y - offset.y, sv::Rectangle(0, 0, out.width - 1, rows - 1));
            if (rows < out.height)
                m_window->Invalidate(sv::Rectangle(0, rows, out.width - 1, out.height - 1));
        } else {
            m_window->Scroll(0, old.y - offset.y);
        }
    }
}

void CTextCanvas::ScrollIntoView(const sv::Rectangle& r, int mode) {
    // Also filters out empty cells, which have no area to show.
    if (r.Width() < 2 || r.Height() < 2)
        return;
    const sv::Rectangle view = VisibleArea();
    if (view.IsInside(r))
        return;
    // Moves each axis no further than needed: if the view ends at 99 and the rectangle at 129, the
    // offset grows by 30.
    sv::Point o = m_offset;
    if (r.left < view.left)
        o.x = r.left;
    else if (r.right > view.right)
        o.x += r.right - view.right;
    if (r.top < view.top)
        o.y = r.top;
    else if (r.bottom > view.bottom)
        o.y += r.bottom - view.bottom;
    if (o == m_offset)
        return;
    if (mode == 1)
        o.x = std::max(0, r.left - view.Width());
    ScrollTo(o);
}

CListViewBase::CListViewBase(sv::Window* parent, uint16_t resourceId)
    : sv::Control(parent, resourceId), m_canvas(this, this) {}

// Attach a bar only once: a second call would save this list's own handler as the previous one,
// and OnScroll would then call itself without end. The handler captures this, so the list must
// live as long as the bars can fire.
void CListViewBase::AttachScrollBars(sv::ScrollBar* horizontal, sv::ScrollBar* vertical) {
    m_hBar = horizontal;
    m_vBar = vertical;
    for (sv::ScrollBar* bar : {horizontal, vertical}) {
        if (!bar)
            continue;
        (bar == horizontal ? m_hPrevious : m_vPrevious) = bar->GetScrollHdl();
        bar->SetScrollHdl([this](sv::Window* w) { OnScroll(static_cast<sv::ScrollBar*>(w)); });
    }
}

void CListViewBase::OnScroll(sv::ScrollBar* bar) {
    const sv::Point o = m_canvas.GetScrollOffset();
    // An axis without a bar keeps its offset. The canvas moves first, so the earlier handler
    // already sees the new position.
    m_canvas.ScrollTo(sv::Point{m_hBar ? m_hBar->GetThumbPos() : o.x, m_vBar ? m_vBar->GetThumbPos() : o.y});
    const sv::Handler& previous = bar == m_hBar ? m_hPrevious : m_vPrevious;
    if (previous)
        previous(bar);
}

void CListViewBase::SetScrollLineSize(int32_t horizontal, int32_t vertical) {
    if (m_hBar)
        m_hBar->SetLineSize(horizontal);
    if (m_vBar)
        m_vBar->SetLineSize(vertical);
}

void CListViewBase::UpdateScrollBars() {
    const sv::Size out = GetOutputSizePixel();
    const sv::Size ext = m_canvas.GetExtent();
    const sv::Point o = m_canvas.GetScrollOffset();
    if (m_hBar) {
        if (ext.width < out.width) {
            m_hBar->Disable();
            m_canvas.ScrollTo(sv::Point{0, o.y});
        } else {
            m_hBar->SetRange(0, ext.width - out.width);
            m_hBar->SetPageSize(out.width);
            m_hBar->Enable();
        }
    }
    if (m_vBar) {
        // Read again because the horizontal branch may just have reset x to 0; the older value
        // would scroll it back.
        const sv::Point o2 = m_canvas.GetScrollOffset();
        if (ext.height < out.height) {
            m_vBar->Disable();
            m_canvas.ScrollTo(sv::Point{o2.x, 0});
        } else {
            const int16_t row = m_canvas.GetRowHeight();
            m_vBar->SetRange(0, ext.height - out.height);
            // A page is a whole number of rows, so a height of 105 with rows of 20 pages by 100.
            m_vBar->SetPageSize(row > 0 ? out.height / row * row : out.height);
            m_vBar->Enable();
        }
    }
}

// The thumb is set and then read back, so the canvas follows the position the bar accepted. The
// ranges must therefore be current, which is the work of UpdateScrollBars.
void CListViewBase::SetScrollPos(sv::Point p) {
    const sv::Point o = m_canvas.GetScrollOffset();
    if (m_hBar) {
        m_hBar->SetThumbPos(p.x);
        p.x = m_hBar->GetThumbPos();
    } else {
        p.x = o.x;
    }
    if (m_vBar) {
        m_vBar->SetThumbPos(p.y);
        p.y = m_vBar->GetThumbPos();
    } else {
        p.y = o.y;
    }
    m_canvas.ScrollTo(p);
}

void CListViewBase::Resize() {
    // The canvas only ever raises the extent while drawing, so without this reset a smaller layout
    // would keep the old, larger size.
    m_canvas.SetExtent(sv::Size{0, 0});
    Invalidate();
}

// The clamp keeps every loop over the cells inside TCells: 0 becomes 1 and 12 becomes 8.
CColumnList::CColumnList(sv::Window* parent, uint16_t resourceId, int cellsPerRow, bool quiet)
    : CListViewBase(parent, resourceId), m_cellsPerRow(std::clamp(cellsPerRow, 1, kMaxCells)), m_quiet(quiet) {}

// This default serves lists with one cell per row, through RowCell. A list with more cells must
// override it, or its rows stay empty and can be neither marked nor clicked.
void CColumnList::RowCells(int row, TCells& cells) const {
    cells.fill(EmptyCell());
    if (m_cellsPerRow == 1)
        RowCell(row, cells[0]);
}

void CColumnList::DrawCurrentMark() {
    if (m_markStyle == kMarkNone || m_currentRow < 0 || m_currentRow >= RowCount())
        return;
    TCells cells;
    RowCells(m_currentRow, cells);
    const sv::Point o = Canvas().GetScrollOffset();
    SetMapOrigin(sv::Point{-o.x, -o.y});
    for (int i = 0; i < m_cellsPerRow; ++i) {
        const sv::Rectangle& c = cells[size_t(i)];
        if (c.IsEmpty())
            continue;
        if (m_markStyle == kMarkOutline) {
            SetRasterOp(sv::RasterOp::kInvert);
            SetNoFill();
            SetLineColor(sv::Color(sv::kColBlack));
            DrawRect(c);
            SetRasterOp(sv::RasterOp::kOverPaint);
        } else {
            Highlight(c);
        }
    }
}

// The old mark must go before the row or the offset changes, since both decide where it is drawn.
// A row outside the list, such as -1, leaves no mark.
void CColumnList::SelectRow(int row, bool notify) {
    if (row == m_currentRow)
        return;
    DrawCurrentMark(); // the mark inverts: drawing it again removes it
    m_currentRow = row;
    if (row >= 0 && row < RowCount()) {
        TCells cells;
        RowCells(row, cells);
        for (int i = 0; i < m_cellsPerRow; ++i)
            if (!cells[size_t(i)].IsEmpty())
                Canvas().ScrollIntoView(cells[size_t(i)]);
    }
    DrawCurrentMark();
    // A quiet list reports only when asked: clicks pass true and keys pass false. Choosing the
    // current row again returns early and reports nothing.
    if (notify || !m_quiet)
        SelectionChanged();
}

void CColumnList::Paint(const sv::Rectangle&) { DrawCurrentMark(); }

void CColumnList::MouseButtonUp(const sv::MouseEvent& e) {
    const sv::Point o = Canvas().GetScrollOffset();
    // Cells are in document coordinates, so a click at y 15 with an offset of 40 is tested at 55.
    const sv::Point p{e.GetPosPixel().x + o.x, e.GetPosPixel().y + o.y};
    const int rows = RowCount();
    for (int row = 0; row < rows; ++row) {
        TCells cells;
        RowCells(row, cells);
        for (int i = 0; i < m_cellsPerRow; ++i) {
            if (cells[size_t(i)].IsEmpty() || !cells[size_t(i)].IsInside(p))
                continue;
            GrabFocus();
            SelectRow(row, true);
            // Runs even when SelectRow returned early, so a double click on the current row still
            // counts.
            if (e.GetClicks() >= 2)
                RowDoubleClicked();
            return;
        }
    }
}

// Targets are limited to existing rows: Down on row 9 of 10 stays on 9, and from -1 either
// direction lands on row 0. The page keys jump to the ends of the list.
void CColumnList::KeyInput(const sv::KeyEvent& e) {
    const int rows = RowCount();
    if (rows == 0)
        return;
    switch (e.GetCode()) {
    case sv::key::kDown:
    case sv::key::kRight: SelectRow(std::min(m_currentRow + 1, rows - 1), false); break;
    case sv::key::kUp:
    case sv::key::kLeft: SelectRow(std::max(m_currentRow - 1, 0), false); break;
    case sv::key::kHome:
    case sv::key::kPageUp: SelectRow(0, false); break;
    case sv::key::kEnd:
    case sv::key::kPageDown: SelectRow(rows - 1, false); break;
    default: break; // every other key is swallowed
    }
}
