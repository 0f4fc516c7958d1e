#pragma once
// Positions and selections in a project's text, as the panes, find and
// replace, the word scan and the other document windows exchange them.

#include <compare>
#include <cstdint>
#include <utility>

// A place in a pane: a sentence, a character offset in its text and a third
// value the renderer keeps (2 by default).
struct TDocPosition {
    std::int32_t sentence = 0;
    std::uint16_t offset = 0;
    std::int32_t third = 2;
    auto operator<=>(const TDocPosition&) const = default;
};

// A selection of a pane; a caret when start and end are equal.
struct TDocSelection {
    TDocPosition start;
    TDocPosition end;
    std::int32_t extra = 0;

    bool IsCaret() const { return start == end; }
    void Normalize() {
        if (end < start) std::swap(start, end);
    }
    static TDocSelection Caret(std::int32_t sentence, std::uint16_t offset) {
        TDocSelection s;
        s.start = s.end = {sentence, offset, 2};
        return s;
    }
};
