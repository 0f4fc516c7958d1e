#pragma once
// Draws one text of a project (pane kind 0 the sources, 1 the translations)
// on one output device, a pane's window or a printer page. It owns the
// layout of that text into lines and runs, made lazily around what is shown,
// paragraph by paragraph: at most 64 lines are kept beyond the shown ones in
// each direction, and after an edit only the lines from the edit on are laid
// out again until the new lines meet the old layout.

#include <cstdint>

#include "platform/sv/Window.h"
#include "project/panes/CharAttr.h"
#include "project/panes/DocScale.h"
#include "project/panes/LayoutLine.h"
#include "project/panes/LineCells.h"
#include "project/panes/OutputDevice.h"
#include "project/panes/PaneText.h"
#include "project/panes/PaneSelection.h"

class CDocRenderer {
public:
    // Answers of NextLine and PrevLine.
    enum : int { kAtStart = 1, kAtTop = 2, kMoved = 3, kAtBottom = 4, kAtEnd = 5 };
    // Answers of FindLineAtY and PointToCell.
    enum : int { kAboveLines = 1, kOnLine = 2, kBelowLines = 3 };
    // Layout modes: stop at the paragraph's end; also make the next
    // paragraph's first line; and then delete every line after it.
    enum : int { kLayoutParagraph = 0, kLayoutNext = 1, kLayoutNextTruncate = 2 };
    // The answer of LayoutFrom when the lines below moved.
    static constexpr int32_t kLinesMoved = 32767;
    // Lines kept beyond the shown ones in each direction.
    static constexpr int kKeptLines = 64;

    // `owner` is the window to invalidate, or null on a printer.
    CDocRenderer(COutputDevice& device, sv::Window* owner, CPaneText* text, int kind);
    virtual ~CDocRenderer();
    CDocRenderer(const CDocRenderer&) = delete;
    CDocRenderer& operator=(const CDocRenderer&) = delete;

    // Draws one page; true when lines remain for another.
    virtual bool PrintPage();
    // Lays the pane out from a line that holds its start and attribute;
    // answers the lines made when they replaced as many old ones, else
    // kLinesMoved. Nothing happens while the layout status is not 0.
    virtual int32_t LayoutFrom(CLayoutLine* line, int mode);
    // Draws the current line at its baseline.
    virtual void DrawLine();

    void SetDocument(CPaneText* text);
    CPaneText* GetDocument() const { return m_text; }
    int GetKind() const { return m_kind; }
    // Page margins in document units.
    void SetPageReserves(int32_t top, int32_t bottom);
    void Paint(const sv::Rectangle& rect);
    // Gives baselines to the lines from the top line down until the output
    // is full; with `extend`, lays out further lines as needed.
    void PlaceLines(bool extend);
    int FindLineAtY(int32_t y);
    int PointToCell(sv::Point p, int32_t& cell);
    // The character cells of the current line.
    void LoadCells();
    const CLineCells& Cells() const { return m_cells; }

    CLayoutLine* GoTop();
    CLayoutLine* CurrentLine() { return m_lines.m_current; }
    void SetCurrent(CLayoutLine* line) { m_lines.m_current = line; }
    void SetTopToCurrent() { m_lines.m_top = m_lines.m_current; }
    bool AtTop() const { return m_lines.m_current && m_lines.m_current == m_lines.m_top; }
    bool AtBottom() const { return m_lines.m_current && m_lines.m_current == m_lines.m_bottom; }
    TDocPos TopPos() const { return m_lines.m_top ? m_lines.m_top->m_start : TDocPos(); }
    int NextLine();
    int PrevLine();
    bool IsLastLine();
    bool ExtendForward();
    bool ExtendBackward();

    // Lays the pane out again around a position and scrolls it into view.
    void RelayoutAt(TDocPos pos);
    void SentenceChanged(int32_t sentence);
    void RepaintSentence(int32_t sentence);
    void RelayoutTop();
    void Reset();
    // The attribute in force at a position.
    void AttrAt(const TDocPos& pos, CCharAttr& attr);
    // The font of a selection for the tool bar: the font at its start, with
    // the face left empty, the size 0, the weight normal and italic off
    // where the text of the selection differs from it.
    void SelectionFont(TDocPos start, TDocPos end, sv::Font& font);

    // ---- caret, selection and scrolling (on a pane's window only) ----
    // Where a position lies: 0 no lines, 1 before the top line, 2 on a shown
    // line (which becomes current, its cells loaded), 3 below the shown lines.
    int LocatePos(const TDocPos& pos);
    // Whether a position lies on a shown line that the pane shows whole (or
    // on the top line, in a pane lower than one line).
    bool ShownWhole(const TDocPos& pos);
    // The window point of a position (cell x, baseline); false when not shown.
    bool CaretPoint(const TDocPos& pos, sv::Point& point);
    // The position under a window point; above the lines the top line's
    // start, below them the end of the bottom line.
    TDocPos PosAtPoint(sv::Point p);
    const TPaneSelection& Selection() const { return m_selection; }
    void SetSelectionRaw(const TPaneSelection& selection) { m_selection = selection; }
    void SetSelection(TDocPos start, TDocPos end);
    void ExtendSelection(TDocPos pos);
    void CollapseSelection() { SetSelection(m_selection.start, m_selection.start); }
    void SelectWordAt(sv::Point p);
    // The word the caret stands in or before, with the blanks after it, as
    // a double click would select it; false when the caret is on no line.
    bool WordAtCaret(TDocPos& start, TDocPos& end);
    void SelectRange(TDocPos start, TDocPos end) { SetSelection(start, end); }
    void MoveCaretHorizontal(int direction, bool extend);
    void MoveCaretWord(int direction, bool extend);
    bool MoveCaretVertical(int direction, bool extend);
    void MoveCaretLineEnd(int direction, bool extend);
    // Ctrl+Home and Ctrl+End: the caret to the document's start (which
    // becomes the top line) or to `last`, its end, which is brought into view
    // on the last whole line of the pane with the text above it, and not
    // scrolled at all when it is in view already.
    void MoveCaretDocumentEnd(int direction, bool extend, TDocPos last);
    void MoveCaretPage(int direction, bool extend);
    bool ScrollLine(int direction);
    bool ScrollPage(int direction);
    // Brings a position into view: by a line's scroll when it lies just
    // outside and scrolling is allowed, otherwise by a new layout there.
    void ShowPos(const TDocPos& pos, bool mayScroll);
    void ShowSelectionEnd(bool mayScroll) { ShowPos(m_selection.end, mayScroll); }
    // Keeps goalX within the visible columns.
    void ShowCaretColumn();
    // The rectangles of the shown lines that the selection covers.
    std::vector<sv::Rectangle> SelectionRects();

    // 1 when a line could not be made; the pane reports it and clears it.
    int16_t LayoutStatus() const { return m_lines.m_status; }
    void ClearLayoutStatus() { m_lines.m_status = 0; }
    CLineList& Lines() { return m_lines; }
    CDocScale& Scale() { return m_scale; }
    const CCharAttr& DefaultAttr() const { return m_defaultAttr; }
    COutputDevice& Device() { return m_device; }
    sv::Point GetScrollPos() const { return m_scroll; }
    void ScrollTo(sv::Point offset) { m_scroll = offset; }
    sv::Point GetHome() const { return m_home; }
    // The area the placed lines covered, widened as lines are placed.
    sv::Size GetExtent() const { return m_extent; }

    // Display switches.
    bool m_showCodes = false;
    bool m_showNumbers = false;
    bool m_showFillAreas = false;
    bool m_focused = false;
    bool m_paintSuspended = false;

protected:
    // What a layout call works with.
    struct TLayoutState;

    // The pane kind a line lays out.
    virtual int LineKind(const CLayoutLine& line) const;
    // The text that follows a sentence's text of a kind: false at the end of
    // the document; `newLine` when it starts a line of its own.
    virtual bool NextText(int32_t& sentence, int& kind, bool& newLine) const;
    // The x where a line of the attribute's paragraph starts.
    virtual int32_t LineStartX(const CCharAttr& attr, bool firstLine) const;
    // The font a run is drawn in on this device.
    sv::Font DrawFont(const sv::Font& font) const;
    // The first line of a layout from the paragraph that holds the position.
    CLayoutLine MakeParagraphLine(int32_t sentence, int kind) const;
    // Baseline of the line after `prev`, `gap` pixels further down.
    static int32_t NextBaseline(const CLayoutLine& prev, const CLayoutLine& next, int32_t gap = 0);
    void DrawRuns(const CLayoutLine& line, bool skipLeadingBlanks);
    void FillBand(int32_t fromX, int32_t toX, int32_t top, int32_t bottom, sv::ColorName signal);
    int32_t OutputHeight() const;
    void Invalidate();

    COutputDevice& m_device;
    CPaneText* m_text;
    int m_kind;
    CLineList m_lines;
    CLineCells m_cells;
    int32_t m_topReserve = 0;
    int32_t m_bottomReserve = 0;
    CCharAttr m_defaultAttr;
    CDocScale m_scale;
    TScaleRatio m_xRatio;
    TScaleRatio m_yRatio;
    sv::Window* m_owner;
    sv::Point m_home;
    sv::Point m_scroll;
    sv::Size m_extent;
    sv::Font m_markerFont;
    sv::Font m_codeFont;
    sv::Font m_numberFont;
    TPaneSelection m_selection;

private:
    // The cell of a position on the current line.
    int32_t CellOf(const TDocPos& pos) const;
    void MoveTo(TDocPos pos, bool extend, bool keepGoal);
    void SelectFont(TLayoutState& st);
    void BreakText(TLayoutState& st, const sv::String& text, const std::vector<int32_t>& offsets);
    bool StartWrappedLine(TLayoutState& st, int32_t offset);
    void AddMarkerRun(TLayoutState& st, const sv::String& text, const sv::Font& font);
};

// The size of a pane's default text: 12 points, in document units.
inline constexpr int16_t kDefaultTextSize = 600;
