#pragma once
// The records of a laid-out pane text: positions in the text, runs of text
// in one font, lines of runs, and the renderer's bookkeeping of its lines.
// Pixel coordinates are 32-bit, so that positions hold the height of any
// document.

#include <cstdint>
#include <list>
#include <vector>

#include "app/UiSettings.h"
#include "platform/sv/Font.h"
#include "project/panes/CharAttr.h"

// Placement of a position: at the end of a line (before a line break), or
// anywhere else.
enum : int32_t { kPlaceLineEnd = 1, kPlaceNormal = 2 };

// A position in a pane's text: the sentence record, the offset into its text
// as stored (codes and escapes included), and the placement.
struct TDocPos {
    int32_t sentence = 0;
    int32_t offset = 0;
    int32_t placement = kPlaceNormal;

    // Sentence, then offset, then placement: the end of a line sorts before
    // the start of the next line at the same character.
    friend auto operator<=>(const TDocPos&, const TDocPos&) = default;
    bool SameChar(const TDocPos& o) const { return sentence == o.sentence && offset == o.offset; }
};

// A piece of text drawn in one font at one x. Runs that only show codes,
// tab markers or sentence numbers carry the position {0, 0, 2}.
struct CLayoutRun {
    int32_t x = 0;
    int32_t endX = 0; // for a tab run, the tab stop it reaches
    sv::Font font;
    sv::String text; // escapes decoded
    TDocPos start;
    bool tab = false;

    bool ShowsText() const { return start.sentence != 0 || start.offset != 0; }
};

class CLayoutLine {
public:
    // Same geometry and font: a new line that starts where an old one with
    // the same layout started lets the old layout stand from there on.
    bool SameLayout(const CLayoutLine& other) const {
        return m_attr.m_geometry == other.m_attr.m_geometry && m_attr.m_font == other.m_attr.m_font;
    }
    // The band the line occupies: its baseline minus its ascent to its
    // baseline plus its descent.
    int32_t Top() const { return m_y - m_metrics.ascent; }
    int32_t Bottom() const { return m_y + m_metrics.descent; }

    int32_t m_kind = 0;
    int32_t m_startX = 0;
    int32_t m_y = 2048; // baseline, set when the line is placed
    TDocPos m_start;
    bool m_paraStart = false;
    CLineMetrics m_metrics;
    CCharAttr m_attr;
    std::vector<CLayoutRun> m_runs;

private:
    friend class CLineList;
    std::list<CLayoutLine>::iterator m_self;
};

// The lines a renderer keeps, first to last, and its references into them.
// Every reference is dropped when its line is deleted.
class CLineList {
public:
    // Answers of FindLine.
    enum : int { kBefore = 1, kFound = 2, kBeyond = 3 };

    CLayoutLine* First();
    CLayoutLine* Last();
    CLayoutLine* Next(const CLayoutLine* line);
    CLayoutLine* Prev(const CLayoutLine* line);
    bool IsEmpty() const { return m_lines.empty(); }
    size_t Count() const { return m_lines.size(); }

    // Links a line after `after` (at the front when null) and answers it.
    CLayoutLine* Link(CLayoutLine* after, CLayoutLine&& line);
    // Links a new line after `after`: the old lines after `after` that start
    // before it are deleted and counted. Without break mode, when the next
    // old line starts at the same character with the same layout, the old
    // layout resumes: nothing is linked and the answer is null. With break
    // mode, old lines starting at or before the new line go too.
    CLayoutLine* InsertLine(CLayoutLine* after, CLayoutLine&& line, int32_t& replaced, bool breakMode);
    int FindLine(const TDocPos& pos, CLayoutLine*& line);
    void Delete(CLayoutLine* line);
    // Deletes the line and every line after it.
    void DeleteFrom(CLayoutLine* line);
    // Deletes every line before this one.
    void DeleteBefore(CLayoutLine* line);
    void Clear();

    int16_t m_status = 0; // 1: a line could not be made; no layout runs
    CLayoutLine* m_current = nullptr;
    CLayoutLine* m_top = nullptr;
    CLayoutLine* m_bottom = nullptr;
    CLayoutLine* m_end = nullptr; // the last line of the document, once laid out
    CLayoutLine* m_cellsLine = nullptr;
    CLayoutLine* m_caretLine = nullptr;
    int32_t m_caretCell = -1;

private:
    void DropReferences(const CLayoutLine* line);

    std::list<CLayoutLine> m_lines;
};
