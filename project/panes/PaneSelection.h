#pragma once
// The selection of a pane: start and end positions and the x that vertical
// caret movement aims at. The caret stands at the end, which may lie before
// the start when the selection was made backwards.

#include <cstdint>
#include <utility>

#include "project/panes/LayoutLine.h"

struct TPaneSelection {
    TDocPos start;
    TDocPos end;
    int32_t goalX = 0;

    // Empty when both ends name the same character.
    bool IsEmpty() const { return start.SameChar(end); }
    // A copy ordered so that the start lies before the end.
    TPaneSelection Normalized() const {
        TPaneSelection s = *this;
        if (s.end.sentence < s.start.sentence ||
            (s.end.sentence == s.start.sentence && s.end.offset < s.start.offset))
            std::swap(s.start, s.end);
        return s;
    }
    static TPaneSelection Caret(TDocPos pos) { return TPaneSelection{pos, pos, 0}; }
};
