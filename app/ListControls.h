#pragma once
// The program's own scrollable lists and text views: CTextCanvas, a drawing
// state over a window that draws texts left to right and line by line with a
// multi-line selection; CListViewBase, a control with a canvas and two
// optional scroll bars driven by the canvas's extent; and CColumnList, an
// owner-drawn list of rows of up to eight cells with a current row, a mark,
// mouse and keyboard selection and scrolling into view.

#include <array>
#include <cstdint>

#include "core/StringDyn.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Window.h"

// A copy of the font drawing black on a white fill, as printing wants it.
sv::Font BlackOnWhiteFont(const sv::Font& font);

class CTextCanvas {
public:
    // The empty selection lies far outside any drawing.
    static constexpr int16_t kNoSelection = -10000;
    // The right end of a highlighted line.
    static constexpr int16_t kLineEnd = 3200;

    CTextCanvas(sv::Window* window, sv::Window* owner);

    sv::Point GetPen() const { return m_pen; }
    void SetPen(sv::Point p) { m_pen = p; }
    sv::Size GetExtent() const { return m_extent; }
    void SetExtent(sv::Size s) { m_extent = s; }
    sv::Point GetScrollOffset() const { return m_offset; }
    void ScrollTo(sv::Point offset);
    sv::Point GetHome() const { return m_home; }
    void SetHome(sv::Point p) { m_home = p; }
    int16_t GetRowHeight() const { return m_rowHeight; }
    void SetRowHeight(int16_t h) { m_rowHeight = h; }

    void MoveToLine(int32_t height) { m_pen = {m_home.x, m_home.y + height}; }
    void NewLineAfter(const sv::Rectangle& block, int32_t gap);
    void AdvanceLine(int32_t gap);

    // Draws at the pen and moves the pen right by the text's width.
    sv::Size DrawText(const CStringDyn& text);
    // The same with the pen standing on the text's baseline (or bottom);
    // answers the drawn rectangle.
    sv::Rectangle DrawTextAligned(const CStringDyn& text, sv::FontAlign align);

    // The selection: its first line from (startX, firstTop) to firstBottom,
    // its last line from lastTop to lastBottom, ending at endX.
    void SetSelection(int32_t startX, int32_t firstTop, int32_t firstBottom, int32_t endX, int32_t lastTop,
                      int32_t lastBottom);
    void ClearSelection();
    bool IsSingleLine() const { return m_selFirstTop == m_selLastTop; }
    void HighlightSelection();
    void DrawSelectionOutline();
    // Scrolls so that the rectangle (document coordinates) is visible.
    void ScrollIntoView(const sv::Rectangle& rect, int mode = 0);
    sv::Rectangle VisibleArea() const;

    sv::Window* Window() const { return m_window; }

    // Further selection coordinates kept for the project window's panes.
    std::array<int16_t, 8> m_extraSelection;

private:
    sv::Window* m_window;
    sv::Window* m_owner;
    sv::Point m_pen;
    sv::Point m_offset;
    sv::Size m_extent;
    sv::Point m_home;
    int16_t m_rowHeight = 0;
    int32_t m_selStartX = 0;
    int32_t m_selFirstTop = -3210;
    int32_t m_selFirstBottom = -3200;
    int32_t m_selEndX = 0;
    int32_t m_selLastTop = 3200;
    int32_t m_selLastBottom = 3210;
};

class CListViewBase : public sv::Control {
public:
    CListViewBase(sv::Window* parent, uint16_t resourceId);

    CTextCanvas& Canvas() { return m_canvas; }
    // Either bar may be null.
    void AttachScrollBars(sv::ScrollBar* horizontal, sv::ScrollBar* vertical);
    void SetScrollLineSize(int32_t horizontal, int32_t vertical);
    void UpdateScrollBars();
    void SetScrollPos(sv::Point p);

    // The extent is measured again while painting.
    void Resize() override;

private:
    void OnScroll(sv::ScrollBar* bar);

    CTextCanvas m_canvas;
    sv::ScrollBar* m_hBar = nullptr;
    sv::ScrollBar* m_vBar = nullptr;
    sv::Handler m_hPrevious;
    sv::Handler m_vPrevious;
};

class CColumnList : public CListViewBase {
public:
    static constexpr int kMaxCells = 8;
    enum : uint8_t { kMarkNone = 0, kMarkOutline = 1, kMarkHighlight = 2 };
    using TCells = std::array<sv::Rectangle, kMaxCells>;

    CColumnList(sv::Window* parent, uint16_t resourceId, int cellsPerRow, bool quiet);

    virtual int RowCount() const = 0;
    // The rectangles of the row's cells in document coordinates.
    virtual void RowCells(int row, TCells& cells) const;
    virtual void RowCell(int row, sv::Rectangle& cell) const {}
    virtual void SelectionChanged() = 0;
    virtual void RowDoubleClicked() {}

    void SelectRow(int row, bool notify);
    int CurrentRow() const { return m_currentRow; }
    void DrawCurrentMark();
    void SetMarkStyle(uint8_t style) { m_markStyle = style; }
    int CellsPerRow() const { return m_cellsPerRow; }

    // Derived lists draw their rows, then call this to draw the mark.
    void Paint(const sv::Rectangle& rect) override;
    void MouseButtonUp(const sv::MouseEvent& event) override;
    void KeyInput(const sv::KeyEvent& event) override;

private:
    int m_currentRow = 0;
    uint8_t m_markStyle = kMarkHighlight;
    int m_cellsPerRow;
    bool m_quiet;
};
