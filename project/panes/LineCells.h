#pragma once
// The character cells of one laid-out line, for the caret, hit testing and
// word-wise movement: the x of every character boundary with the position
// and the character that starts there. A line holds any number of cells.

#include <cstdint>
#include <vector>

#include "project/panes/LayoutLine.h"

struct TLineCell {
    int32_t x = 0;
    TDocPos pos;
    char ch = 0;
};

class CLineCells {
public:
    void Clear() { m_cells.clear(); }
    int32_t Count() const { return int32_t(m_cells.size()); }
    const TLineCell& At(int32_t i) const { return m_cells[size_t(i)]; }
    std::vector<TLineCell>& Cells() { return m_cells; }

    // The cell nearest to x: the boundary at or before it, or the next one
    // when x lies beyond their midpoint.
    int32_t NearestX(int32_t x) const;
    // The first cell whose position is not before the given one (the last
    // when all are); 0 for fewer than two cells.
    int32_t FindPos(const TDocPos& pos) const;
    // Word-wise movement; false when nothing can move.
    bool NextWord(int32_t& index) const;
    bool PrevWord(int32_t& index) const;
    // NUL, blank, tab and the word delimiters ".:;¡!¿?".
    static bool IsBreak(char c);

private:
    char CharAt(int32_t i) const { return i >= 0 && i < Count() ? m_cells[size_t(i)].ch : '\0'; }

    std::vector<TLineCell> m_cells;
};
