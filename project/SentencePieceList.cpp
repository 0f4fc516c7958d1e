/*
 * Turns the items of a contract map into text pieces, wraps them as running text and reports which
 * one is picked. Fill cuts the sentences and calls Arrange, which gives each piece its rectangle;
 * Paint draws from those rectangles, and RowCells hands them to the base list as a row's cells. A
 * row is a position in m_pieces, whereas callers speak of zero-based segments, which a piece
 * stores plus one. Word groups are looked up by segment and reset by Fill, so they have to be set
 * after it.
 */
#include "project/SentencePieceList.h"

#include <algorithm>

#include "app/Messages.h"
#include "project/ChoiceKeys.h"

namespace {
constexpr int32_t kHome = 4;
}

CSentencePieceList::CSentencePieceList(sv::Window* parent, uint16_t resourceId)
    : CColumnList(parent, resourceId, kMarkedPieces, false) {
    SetBackground(sv::Color(sv::kColWhite));
}

void CSentencePieceList::Fill(const CSentencePairList& pairs, const CContractMap& map) {
    m_pairs = pairs;
    m_map = map;
    // The lower bound of 0 keeps a negative item count from turning into a huge size_t.
    m_groups.assign(size_t(std::max(0, map.ItemCount())), int16_t(-1));
    m_pieces.clear();
    for (int i = 0; i < map.ItemCount(); ++i) {
        const int s = map.SentenceOf(i);
        const int offset = map.SegmentOffset(i);
        const bool whole = map.SegmentCount(s) == 1;
        const CStringDyn sentence = pairs.Source(s);
        CAltListItem piece;
        piece.text = whole ? sentence : sentence.Mid(uint16_t(offset), uint16_t(map.SegmentLength(i)));
        piece.segment = i + 1;
        // A blank goes only before the start of a sentence, since a segment with an offset above 0
        // continues the same text. It is left out after an opening mark, and before a one-segment
        // sentence that ends with a closing mark.
        piece.blankBefore = !m_pieces.empty() && !EndsWithOpeningMark(m_pieces.back().text) && offset == 0 &&
                            !(whole && EndsWithClosingMark(piece.text));
        m_pieces.push_back(piece);
    }
    Arrange();
}

void CSentencePieceList::Reload(const CSentencePairList& pairs, const CContractMap& map) {
    Fill(pairs, map);
    Canvas().ScrollTo({0, 0});
    SelectRow(m_pieces.empty() ? -1 : 0, false);
    Invalidate();
}

void CSentencePieceList::SetWordGroups(const std::vector<int16_t>& groups) {
    m_groups = groups;
    Invalidate();
}

int32_t CSentencePieceList::CurrentPiece() const {
    const int row = CurrentRow();
    return row >= 0 && row < RowCount() ? m_pieces[size_t(row)].segment - 1 : -1;
}

void CSentencePieceList::SelectPiece(int32_t segment) {
    for (size_t i = 0; i < m_pieces.size(); ++i)
        if (m_pieces[i].segment - 1 == segment) {
            // The row does not change here, so the handler is run directly; a segment without a
            // piece leaves the selection as it was.
            if (int(i) == CurrentRow())
                SelectionChanged();
            else
                SelectRow(int(i), true);
            return;
        }
}

void CSentencePieceList::ClearPiece() {
    // SelectionChanged tests this flag, so the handler stays silent if SelectRow reports the
    // change.
    m_quietNow = true;
    SelectRow(-1, false);
    m_quietNow = false;
}

void CSentencePieceList::Arrange() {
    const sv::Font font = GetFont();
    const int32_t lineHeight = std::max<int32_t>(1, sv::GetFontMetric(font).LineHeight());
    const int32_t width = std::max<int32_t>(1, GetOutputSizePixel().width - kHome);
    const int32_t blank = sv::GetTextSize(font, " ").width;
    Canvas().SetRowHeight(int16_t(lineHeight));
    sv::Point pen{kHome, kHome};
    sv::Size extent;
    for (CAltListItem& piece : m_pieces) {
        if (piece.blankBefore)
            pen.x += blank;
        const int32_t w = sv::GetTextSize(font, StrDynToString(piece.text)).width;
        // With an output width of 204 the limit is 200: a piece 50 wide at x 150 reaches it and
        // wraps, losing its blank. A piece too wide for any line stays at the line's start and
        // widens the extent instead of wrapping again.
        if (pen.x + w >= width && pen.x > kHome) {
            pen = {kHome, pen.y + lineHeight};
        }
        piece.rect = sv::Rectangle(pen.x, pen.y, pen.x + w - 1, pen.y + lineHeight - 1);
        pen.x += w;
        extent.width = std::max(extent.width, pen.x);
    }
    extent.height = pen.y + lineHeight + kHome;
    // Paint arranges every time, so the scroll bars are touched only when the extent really
    // changed.
    if (!(extent == Canvas().GetExtent())) {
        Canvas().SetExtent(extent);
        SetScrollLineSize(lineHeight, lineHeight);
        UpdateScrollBars();
    }
}

std::vector<sv::Rectangle> CSentencePieceList::PieceRects(int row) const {
    std::vector<sv::Rectangle> rects;
    if (row < 0 || row >= RowCount())
        return rects;
    const int32_t segment = m_pieces[size_t(row)].segment - 1;
    // The groups come from the caller and may be shorter than the piece list; a segment beyond
    // their end counts as having no word.
    const int16_t word = segment >= 0 && size_t(segment) < m_groups.size() ? m_groups[size_t(segment)] : int16_t(-1);
    if (word == -1) {
        rects.push_back(m_pieces[size_t(row)].rect);
        return rects;
    }
    for (const CAltListItem& piece : m_pieces) {
        const int32_t s = piece.segment - 1;
        if (s >= 0 && size_t(s) < m_groups.size() && m_groups[size_t(s)] == word) {
            rects.push_back(piece.rect);
            if (rects.size() == kMarkedPieces)
                break;
        }
    }
    return rects;
}

void CSentencePieceList::RowCells(int row, TCells& cells) const {
    cells.fill(sv::Rectangle());
    const std::vector<sv::Rectangle> rects = PieceRects(row);
    for (size_t i = 0; i < rects.size() && i < cells.size(); ++i)
        cells[i] = rects[i];
}

void CSentencePieceList::SelectionChanged() {
    if (m_handler && !m_quietNow)
        m_handler(this);
}

void CSentencePieceList::Paint(const sv::Rectangle& rect) {
    Arrange();
    const sv::Point o = Canvas().GetScrollOffset();
    // Piece rectangles ignore scrolling; the shifted origin moves them into view.
    SetMapOrigin({-o.x, -o.y});
    sv::Font font = GetFont();
    font.SetAlign(sv::kAlignTop);
    SetFont(font);
    for (const CAltListItem& piece : m_pieces)
        // The width drawn is not needed.
        (void)DrawText(piece.rect.TopLeft(), StrDynToString(piece.text));
    CColumnList::Paint(rect);
}

void CSentencePieceList::Resize() {
    CColumnList::Resize();
    Arrange();
    Invalidate();
}
