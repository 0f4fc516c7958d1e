// Caret, selection and scrolling of a pane's renderer: positions found on
// the shown lines and their character cells, caret movement by characters,
// words, lines, pages and document ends, and scrolling by lines and pages.

#include <algorithm>

#include "project/panes/DocRenderer.h"

namespace {

// Whether a comes before b by sentence and offset.
bool Before(const TDocPos& a, const TDocPos& b) {
    // Placement is not compared, so two positions on the same character with different placements
    // are neither before the other. Callers settle that tie themselves with SameChar.
    return a.sentence < b.sentence || (a.sentence == b.sentence && a.offset < b.offset);
}

// Includes the leading, so the heights of successive lines add up to the distance scrolled.
int32_t LineHeight(const CLayoutLine& line) { return line.Bottom() + line.m_metrics.leading - line.Top(); }

} // namespace

// Callers rely on the side effect: after kOnLine the current line and m_cells both belong to the
// position, so CellOf and m_cells can be used at once. The plain 0 stands for no window or no
// lines.
int CDocRenderer::LocatePos(const TDocPos& pos) {
    if (!m_owner || !m_lines.m_top)
        return 0;
    // Without a bottom line the shown range is unknown, so the lines are placed first.
    if (!m_lines.m_bottom)
        PlaceLines(true);
    CLayoutLine* top = m_lines.m_top;
    if (Before(pos, top->m_start))
        return kAboveLines;
    // With lines starting at offsets 0, 10 and 20 of one sentence, offset 10 is found on the
    // second line, but with kPlaceLineEnd on the first. A line without a successor takes the
    // position if it is the end of the whole list; otherwise the text goes on beyond what is laid
    // out.
    for (CLayoutLine* line = top; line; line = m_lines.Next(line)) {
        const CLayoutLine* next = m_lines.Next(line);
        // A position at a line's end with the end placement stays on the
        // line although the next line starts on the same character.
        const bool holds = next ? Before(pos, next->m_start) ||
                                      (pos.SameChar(next->m_start) && pos.placement == kPlaceLineEnd)
                                : line == m_lines.m_end;
        if (holds) {
            m_lines.m_current = line;
            LoadCells();
            return kOnLine;
        }
        if (line == m_lines.m_bottom)
            break;
    }
    return kBelowLines;
}

// Searches the cells loaded last, so LoadCells must have run for the line that holds the position.
int32_t CDocRenderer::CellOf(const TDocPos& pos) const { return m_cells.FindPos(pos); }

bool CDocRenderer::CaretPoint(const TDocPos& pos, sv::Point& point) {
    if (LocatePos(pos) != kOnLine || m_cells.Count() == 0) {
        // A point outside the window, for callers that use it without looking at the answer.
        point = {-10, -10};
        return false;
    }
    // Cells count x from the unscrolled left edge; taking off the scroll offset gives window
    // pixels.
    point = {m_cells.At(CellOf(pos)).x - m_scroll.x, m_lines.m_current->m_y};
    return true;
}

TDocPos CDocRenderer::PosAtPoint(sv::Point p) {
    if (!m_lines.m_top)
        return TDocPos{};
    if (!m_lines.m_bottom)
        PlaceLines(true);
    const int where = FindLineAtY(p.y);
    if (where == kAboveLines)
        m_lines.m_current = m_lines.m_top;
    else if (where == kBelowLines)
        m_lines.m_current = m_lines.m_bottom ? m_lines.m_bottom : m_lines.m_top;
    LoadCells();
    if (m_cells.Count() == 0)
        return m_lines.m_current->m_start;
    // Adding the scroll offset turns the window x back into the x of the cells. Above the lines
    // cell 0 is taken, below them the last cell, whatever p.x is.
    int32_t cell = where == kOnLine ? m_cells.NearestX(p.x + m_scroll.x) : 0;
    if (where == kBelowLines)
        cell = m_cells.Count() - 1;
    return m_cells.At(cell).pos;
}

void CDocRenderer::SetSelection(TDocPos start, TDocPos end) {
    m_selection.start = start;
    m_selection.end = end;
    sv::Point p;
    // goalX is kept unscrolled: a cell at x 300 with a scroll of 100 gives a point at 200 and a
    // goalX of 300 again. If the end is not shown, the old goalX stays.
    if (CaretPoint(end, p))
        m_selection.goalX = p.x + m_scroll.x;
    Invalidate();
}

// Leaves the start and goalX as they are and scrolls nothing.
void CDocRenderer::ExtendSelection(TDocPos pos) {
    m_selection.end = pos;
    Invalidate();
}

void CDocRenderer::SelectWordAt(sv::Point p) {
    if (FindLineAtY(p.y) != kOnLine)
        return;
    LoadCells();
    if (m_cells.Count() == 0)
        return;
    // Going forward to the next word and then back from there finds both edges: a click inside
    // "ab" of "ab cd" goes on to "c" and back to "a", so the blank is selected too.
    int32_t end = m_cells.NearestX(p.x + m_scroll.x);
    // At the edge of the line the position stays: that is the answer wanted.
    (void)m_cells.NextWord(end);
    int32_t start = end;
    (void)m_cells.PrevWord(start); // as above
    SetSelection(m_cells.At(start).pos, m_cells.At(end).pos);
}

// Leaves the selection alone, but LocatePos changes the current line and the loaded cells.
bool CDocRenderer::WordAtCaret(TDocPos& start, TDocPos& end) {
    if (LocatePos(m_selection.end) != kOnLine || m_cells.Count() == 0)
        return false;
    int32_t last = CellOf(m_selection.end);
    // As above.
    (void)m_cells.NextWord(last);
    int32_t first = last;
    (void)m_cells.PrevWord(first); // as above
    start = m_cells.At(first).pos;
    end = m_cells.At(last).pos;
    return true;
}

// Common last step of the caret movements. Without extend both ends fall together. keepGoal is for
// vertical and page moves, so that passing a short line does not lose the column aimed at.
void CDocRenderer::MoveTo(TDocPos pos, bool extend, bool keepGoal) {
    if (!extend)
        m_selection.start = pos;
    m_selection.end = pos;
    // Must come before CaretPoint, which finds no point until the new end is on a shown line.
    ShowSelectionEnd(true);
    sv::Point p;
    if (!keepGoal && CaretPoint(pos, p))
        m_selection.goalX = p.x + m_scroll.x;
    Invalidate();
}

void CDocRenderer::MoveCaretHorizontal(int direction, bool extend) {
    const TDocPos end = m_selection.end;
    ShowPos(end, true);
    if (LocatePos(end) != kOnLine || m_cells.Count() == 0)
        return;
    const int32_t i = CellOf(end);
    // Starting from the present cell means that at either end of the document the caret stays put,
    // while MoveTo still collapses the selection if extend is off.
    TDocPos target = m_cells.At(i).pos;
    if (direction > 0) {
        if (i < m_cells.Count() - 1) {
            target = m_cells.At(i + 1).pos;
        } else if (NextLine() != kAtEnd) {
            // NextLine changes the current line but m_cells still describes the old one, so the
            // cells are loaded again before use.
            LoadCells();
            if (m_cells.Count() > 0)
                target = m_cells.At(0).pos;
        }
    } else {
        if (i > 0) {
            target = m_cells.At(i - 1).pos;
        } else if (PrevLine() != kAtStart) {
            LoadCells();
            if (m_cells.Count() > 0)
                target = m_cells.At(m_cells.Count() - 1).pos;
        }
    }
    MoveTo(target, extend, false);
}

void CDocRenderer::MoveCaretWord(int direction, bool extend) {
    const TDocPos end = m_selection.end;
    ShowPos(end, true);
    if (LocatePos(end) != kOnLine || m_cells.Count() == 0)
        return;
    int32_t i = CellOf(end);
    TDocPos target = m_cells.At(i).pos;
    if (direction > 0) {
        // Where the line has no further word the caret goes to the first cell of the next line, or
        // on the last line to that line's last cell. Backward works the same way in mirror image.
        if (m_cells.NextWord(i))
            target = m_cells.At(i).pos;
        else if (NextLine() != kAtEnd) {
            LoadCells();
            if (m_cells.Count() > 0)
                target = m_cells.At(0).pos;
        } else {
            target = m_cells.At(m_cells.Count() - 1).pos;
        }
    } else {
        if (m_cells.PrevWord(i))
            target = m_cells.At(i).pos;
        else if (PrevLine() != kAtStart) {
            LoadCells();
            if (m_cells.Count() > 0)
                target = m_cells.At(m_cells.Count() - 1).pos;
        } else {
            target = m_cells.At(0).pos;
        }
    }
    MoveTo(target, extend, false);
}

// True when the caret went to another line. The Shift+Down case on the last line answers false
// although it moves the selection's end.
bool CDocRenderer::MoveCaretVertical(int direction, bool extend) {
    const TDocPos end = m_selection.end;
    ShowPos(end, true);
    if (LocatePos(end) != kOnLine)
        return false;
    CLayoutLine* line = m_lines.m_current;
    // The first line of the document's text has no line above it: the
    // line of the head record holds no text to go to.
    if (direction < 0 && (line->m_start.sentence == 0 || (line->m_start.sentence == 1 && line->m_start.offset == 0)))
        return false;
    if (direction < 0 && line == m_lines.m_top)
        // At the top or the end nothing scrolls.
        (void)ScrollLine(-1);
    if (direction > 0 && line == m_lines.m_bottom)
        (void)ScrollLine(1); // as above
    // ScrollLine makes the new top line current, so the caret's line is set again; otherwise the
    // step would start from the top.
    m_lines.m_current = line;
    const int moved = direction < 0 ? PrevLine() : NextLine();
    if (moved == kAtStart || moved == kAtEnd) {
        // On the last line Shift+Down still takes the end to goalX there.
        if (direction > 0 && extend) {
            m_lines.m_current = line;
            LoadCells();
            if (m_cells.Count() > 0)
                MoveTo(m_cells.At(m_cells.NearestX(m_selection.goalX)).pos, true, true);
        }
        return false;
    }
    LoadCells();
    if (m_cells.Count() == 0)
        return false;
    // goalX is already unscrolled, so it is compared with the cells directly, and keepGoal leaves
    // it for the next vertical move.
    MoveTo(m_cells.At(m_cells.NearestX(m_selection.goalX)).pos, extend, true);
    return true;
}

void CDocRenderer::MoveCaretLineEnd(int direction, bool extend) {
    const TDocPos end = m_selection.end;
    ShowPos(end, true);
    if (LocatePos(end) != kOnLine || m_cells.Count() == 0)
        return;
    MoveTo(m_cells.At(direction > 0 ? m_cells.Count() - 1 : 0).pos, extend, false);
}

bool CDocRenderer::ShownWhole(const TDocPos& pos) {
    // LocatePos has to run first, since it makes the line current that the second half tests.
    // Accepting the top line lets the scroll loops of MoveCaretDocumentEnd finish in a very low
    // pane.
    return LocatePos(pos) == kOnLine &&
           (m_lines.m_current == m_lines.m_top || m_lines.m_current->Bottom() <= OutputHeight());
}

void CDocRenderer::MoveCaretDocumentEnd(int direction, bool extend, TDocPos last) {
    const TDocPos target = direction > 0 ? last : TDocPos{0, 0, kPlaceNormal};
    // Going to the start lays out anew even if it is in view, so that it becomes the top line.
    // Without a window ShownWhole is false for every position and cannot steer the loops below.
    if (direction < 0 || !m_owner) {
        RelayoutAt(target);
        PlaceLines(true);
    } else if (!ShownWhole(target)) {
        // The end is shown on the pane's last whole line, with the text
        // above it, as far as there is text above; an end already in view
        // scrolls nothing.
        RelayoutAt(target);
        PlaceLines(true);
        // Scrolls down until the target is whole; ScrollLine answering false ends the loop too.
        while (!ShownWhole(target) && ScrollLine(1)) {
        }
        while (ScrollLine(-1)) {
            if (!ShownWhole(target)) {
                (void)ScrollLine(1);
                break;
            }
        }
    }
    MoveTo(target, extend, false);
}

void CDocRenderer::MoveCaretPage(int direction, bool extend) {
    ShowPos(m_selection.end, true);
    sv::Point p;
    if (!CaretPoint(m_selection.end, p))
        return;
    // The caret keeps its height in the window while the text moves under it; x comes from goalX
    // instead of the present cell.
    p.x = m_selection.goalX - m_scroll.x;
    if (!ScrollPage(direction))
        return;
    MoveTo(PosAtPoint(p), extend, true);
}

// Moves the top line by one and places the lines again. The current line is changed even when the
// answer is false, so callers that need it must set it again.
bool CDocRenderer::ScrollLine(int direction) {
    CLayoutLine* top = m_lines.m_top;
    if (!top)
        return false;
    m_lines.m_current = top;
    const int moved = direction > 0 ? NextLine() : PrevLine();
    if (moved == kAtEnd || moved == kAtStart)
        return false;
    m_lines.m_top = m_lines.m_current;
    PlaceLines(true);
    Invalidate();
    return true;
}

bool CDocRenderer::ScrollPage(int direction) {
    CLayoutLine* top = m_lines.m_top;
    if (!top)
        return false;
    const int32_t h = OutputHeight() - m_home.y;
    int32_t sum = 0;
    CLayoutLine* reached = top;
    m_lines.m_current = top;
    bool passed = false;
    while (sum < h) {
        const int moved = direction > 0 ? NextLine() : PrevLine();
        if (moved == kAtEnd || moved == kAtStart)
            break;
        // Going down counts the lines that leave at the top, going up those that come in above.
        // With h at 100 and lines of 30, four steps give 120.
        sum += LineHeight(direction > 0 ? *reached : *m_lines.m_current);
        reached = m_lines.m_current;
        passed = true;
    }
    if (!passed)
        return false;
    // The line that crossed the page stays in view.
    if (sum >= h && reached != top) {
        // Steps back by one line, so in that example the top moves by three lines and the line cut
        // off at the page's edge is shown whole. If that would lead back to the old top, as with a
        // line taller than the page, the step is left out so that the page still moves.
        CLayoutLine* back = direction > 0 ? m_lines.Prev(reached) : m_lines.Next(reached);
        if (back && back != top)
            reached = back;
    }
    m_lines.m_top = reached;
    m_lines.m_current = reached;
    PlaceLines(true);
    Invalidate();
    return true;
}

void CDocRenderer::ShowPos(const TDocPos& pos, bool mayScroll) {
    const int where = LocatePos(pos);
    if (where == kOnLine)
        return;
    // A single line's scroll is tried first. If the position is still not shown, the layout is
    // made anew around it.
    if (where != 0 && mayScroll && ScrollLine(where == kAboveLines ? -1 : 1) && LocatePos(pos) == kOnLine)
        return;
    RelayoutAt(pos);
    PlaceLines(true);
}

void CDocRenderer::ShowCaretColumn() {
    if (!m_owner)
        return;
    // A reference, so the clamp below changes the selection's own goalX.
    int32_t& goal = m_selection.goalX;
    if (m_lines.m_top)
        goal = std::max(goal, m_lines.m_top->m_startX);
    const int32_t width = m_device.GetOutputSizePixel().width;
    if (goal < 20) {
        if (m_scroll.x != 0) {
            m_scroll.x = 0;
            Invalidate();
        }
    } else if (goal - 20 < m_scroll.x || goal + 19 >= m_scroll.x + width) {
        // Keeps 20 pixels free on both sides and otherwise brings the column near the middle. With
        // a width of 400, no scroll and a goal of 390, the scroll becomes 210 and the caret stands
        // at 180.
        m_scroll.x = std::max(0, goal + 20 - width / 2);
        Invalidate();
    }
}

// Walks the shown lines, using the current line and m_cells as it goes. The current line is put
// back at the end, but the cells stay those of the line loaded last.
std::vector<sv::Rectangle> CDocRenderer::SelectionRects() {
    std::vector<sv::Rectangle> rects;
    const TPaneSelection sel = m_selection.Normalized();
    if (sel.IsEmpty() || !m_lines.m_top)
        return rects;
    if (!m_lines.m_bottom)
        PlaceLines(true);
    CLayoutLine* saved = m_lines.m_current;
    for (CLayoutLine* line = m_lines.m_top; line; line = m_lines.Next(line)) {
        const CLayoutLine* next = m_lines.Next(line);
        const bool startsLater = next && !Before(sel.start, next->m_start) &&
                                 !(sel.start.SameChar(next->m_start) && sel.start.placement == kPlaceLineEnd);
        // A line starting exactly at the selection's end is not skipped here; when both edges fall
        // on the same cell, the width test below drops it.
        const bool endedBefore = !Before(line->m_start, sel.end) && !(line->m_start.SameChar(sel.end));
        if (!startsLater && !endedBefore) {
            m_lines.m_current = line;
            LoadCells();
            if (m_cells.Count() > 0) {
                // With lines at offsets 0, 10 and 20 and a selection from 5 to 14, the first line
                // is covered from the cell of 5 to its last cell, the second from cell 0 to the
                // cell of 14, and the third is skipped.
                const int32_t from = Before(sel.start, line->m_start) ? 0 : CellOf(sel.start);
                const bool endHere = !next || Before(sel.end, next->m_start) ||
                                     (sel.end.SameChar(next->m_start) && sel.end.placement == kPlaceLineEnd);
                const int32_t to = endHere ? CellOf(sel.end) : m_cells.Count() - 1;
                const int32_t x0 = m_cells.At(from).x - m_scroll.x;
                const int32_t x1 = m_cells.At(to).x - m_scroll.x;
                if (x1 > x0)
                    rects.emplace_back(x0, line->Top(), x1 - 1, line->Bottom() + line->m_metrics.leading - 1);
            }
        }
        if (line == m_lines.m_bottom)
            break;
    }
    m_lines.m_current = saved;
    return rects;
}
