/*
 * Finds cells in one line by x or by text position, and moves an index by words over the cells'
 * characters. The searches take the first fitting cell, so they rely on cells in ascending order.
 * Word movement changes the caller's index in place and keeps it within the cells.
 */
#include "project/panes/LineCells.h"

#include <cstring>

namespace {
constexpr char kWordDelimiters[] = ".:;\xA1!\xBF?";

// NUL is excluded first because strchr also finds the string's terminator.
bool IsPunct(char c) { return c != '\0' && std::strchr(kWordDelimiters, c) != nullptr; }
} // namespace

bool CLineCells::IsBreak(char c) { return c == '\0' || c == ' ' || c == '\t' || IsPunct(c); }

int32_t CLineCells::NearestX(int32_t x) const {
    const int32_t n = Count();
    if (n == 0 || x < m_cells[0].x)
        return 0;
    if (x >= m_cells[size_t(n - 1)].x)
        return n - 1;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const int32_t a = m_cells[size_t(i)].x;
        const int32_t b = m_cells[size_t(i + 1)].x;
        // For cells at 10 and 20 the midpoint is 15: an x of 15 stays with the first, 16 goes to
        // the second.
        if (a <= x && x < b)
            return x > (a + b) / 2 ? i + 1 : i;
    }
    return n - 1;
}

int32_t CLineCells::FindPos(const TDocPos& pos) const {
    const int32_t n = Count();
    if (n < 2)
        return 0;
    for (int32_t i = 0; i < n; ++i)
        if (!(m_cells[size_t(i)].pos < pos))
            return i;
    return n - 1;
}

bool CLineCells::NextWord(int32_t& index) const {
    const int32_t last = Count() - 1;
    if (index >= last || CharAt(index) == '\0')
        return false;
    const char c = CharAt(index);
    if (c == ' ') {
        while (index < last && CharAt(index) == ' ')
            ++index;
    } else if (c == '\t') {
        ++index;
    } else if (IsPunct(c)) {
        while (index < last && IsPunct(CharAt(index)))
            ++index;
    } else {
        // A word takes its trailing blanks along: in "one  two" index 0 moves to 5. Punctuation
        // does not, so it forms a stop of its own.
        while (index < last && !IsBreak(CharAt(index)))
            ++index;
        while (index < last && CharAt(index) == ' ')
            ++index;
    }
    if (index > last)
        index = last;
    return true;
}

bool CLineCells::PrevWord(int32_t& index) const {
    if (index <= 0)
        return false;
    const char c = CharAt(index - 1);
    if (c == ' ') {
        while (index > 0 && CharAt(index - 1) == ' ')
            --index;
        // After the blanks the word before them is crossed too: in "one  two" index 5 moves to 0.
        while (index > 0 && !IsBreak(CharAt(index - 1)))
            --index;
    } else if (c == '\t') {
        --index;
    } else if (IsPunct(c)) {
        while (index > 0 && IsPunct(CharAt(index - 1)))
            --index;
    } else {
        while (index > 0 && !IsBreak(CharAt(index - 1)))
            --index;
    }
    return true;
}
