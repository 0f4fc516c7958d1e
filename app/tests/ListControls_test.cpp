// The text canvas, the list view's scroll bars and the column list's
// selection by keys and mouse.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "app/ListControls.h"
#include "app/ModalDlgBase.h"

namespace {

using Kind = sv::Window::MouseKind;

// Rows 20 pixels high, two cells each: 0..49 and 60..149.
class TestList : public CColumnList {
public:
    // Uses control number 36, as the plain canvas tests below do. The quiet flag goes to the base
    // unchanged and decides whether key moves are reported.
    TestList(sv::Window* parent, int rows, bool quiet) : CColumnList(parent, 36, 2, quiet), m_rows(rows) {}
    int RowCount() const override { return m_rows; }
    void RowCells(int row, TCells& cells) const override {
        // Runs first so that the fixed rectangles below win over whatever the base puts in for
        // these two cells.
        CColumnList::RowCells(row, cells);
        // The edges are inclusive: row 3 covers y 60 to 79. The pixels x 50 to 59 belong to
        // neither cell, which the click and highlight tests use.
        cells[0] = sv::Rectangle(0, row * 20, 49, row * 20 + 19);
        cells[1] = sv::Rectangle(60, row * 20, 149, row * 20 + 19);
    }
    // Counts the notices instead of acting on them, so a test can tell a repeated notice from a
    // single one.
    void SelectionChanged() override { ++m_changes; }
    void RowDoubleClicked() override { ++m_doubles; }
    int m_rows;
    int m_changes = 0;
    int m_doubles = 0;
};

class ListControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureUi();
        m_dlg = std::make_unique<CModalDlgBase>(nullptr, 900);
        m_dlg->Show();
    }
    // The controls in the tests are locals of the test body and go away before the fixture, so
    // this parent outlives them.
    std::unique_ptr<CModalDlgBase> m_dlg;
};

TEST_F(ListControlsTest, KeysMoveTheCurrentRowWithinTheList) {
    TestList list(m_dlg.get(), 12, false);
    // One list runs through the whole table: each case starts from the row the previous one left,
    // and changes is the running total of notices. A case put in the middle therefore shifts the
    // numbers after it. With these twelve rows the page keys reach the ends: Page Down takes row 0
    // to row 11.
    struct Case {
        uint16_t key;
        int row;
        int changes;
    } cases[] = {
        {sv::key::kDown, 1, 1},     {sv::key::kRight, 2, 2},   {sv::key::kUp, 1, 3},
        {sv::key::kLeft, 0, 4},     {sv::key::kLeft, 0, 4},    // not before 0, no notice
        {sv::key::kEnd, 11, 5},     {sv::key::kDown, 11, 5},   // not beyond the last
        {sv::key::kHome, 0, 6},     {sv::key::kPageDown, 11, 7}, {sv::key::kPageUp, 0, 8},
        {sv::key::kDown | sv::key::kShift, 1, 9}, // modifiers are ignored
    };
    for (const Case& c : cases) {
        // False means that the list used the key up, also when the row could not move.
        EXPECT_FALSE(list.InjectKey(sv::KeyEvent(c.key)));
        EXPECT_EQ(list.CurrentRow(), c.row) << c.key;
        EXPECT_EQ(list.m_changes, c.changes) << c.key;
    }
    EXPECT_FALSE(list.InjectKey(sv::KeyEvent(sv::key::kA, 'a'))); // swallowed
    EXPECT_EQ(list.CurrentRow(), 1);
}

TEST_F(ListControlsTest, EmptyListIgnoresKeysAndClicks) {
    TestList list(m_dlg.get(), 0, false);
    list.InjectKey(sv::KeyEvent(sv::key::kDown));
    list.InjectMouse(Kind::kUp, sv::MouseEvent({10, 10}));
    // The current row is 0 even with no rows, so code using it as an index has to look at RowCount
    // first.
    EXPECT_EQ(list.CurrentRow(), 0);
    EXPECT_EQ(list.m_changes, 0);
}

TEST_F(ListControlsTest, QuietListNotifiesOnClicksButNotOnKeys) {
    TestList list(m_dlg.get(), 12, true);
    list.InjectKey(sv::KeyEvent(sv::key::kDown));
    EXPECT_EQ(list.CurrentRow(), 1);
    EXPECT_EQ(list.m_changes, 0);
    list.InjectMouse(Kind::kUp, sv::MouseEvent({70, 65})); // second cell of row 3
    EXPECT_EQ(list.CurrentRow(), 3);
    EXPECT_EQ(list.m_changes, 1);
    EXPECT_EQ(list.m_doubles, 0);
    // The second argument is the click count. A double click also selects: y 85 lies in row 4
    // (80..99), so it brings one more change notice besides the double-click notice.
    list.InjectMouse(Kind::kUp, sv::MouseEvent({70, 85}, 2));
    EXPECT_EQ(list.CurrentRow(), 4);
    EXPECT_EQ(list.m_doubles, 1);
    // The total stays at 2, one from the click on row 3 and one from the double click; x 55 hits
    // no cell.
    list.InjectMouse(Kind::kUp, sv::MouseEvent({55, 85})); // between the cells
    EXPECT_EQ(list.m_changes, 2);
}

TEST_F(ListControlsTest, CurrentRowIsMarkedAndScrolledIntoView) {
    TestList list(m_dlg.get(), 12, false); // 200 x 100: five rows visible
    // Paints the list, so that the pixel reads below have a picture to look at.
    list.Snapshot();
    const uint32_t white = 0xFFFFFF;
    EXPECT_NE(list.GetPixel({10, 10}), white); // row 0 highlighted
    EXPECT_EQ(list.GetPixel({55, 10}), white);  // the gap between the cells is not
    // The row's last pixel is 179 and the window is 100 high, so the smallest scroll that shows it
    // whole is 180 - 100 = 80.
    list.SelectRow(8, true);
    // Row 8 (160..179) comes into view at the bottom.
    EXPECT_EQ(list.Canvas().GetScrollOffset(), (sv::Point{0, 80}));
    // Pixels are counted in the window, not in the list: with an offset of 80, y 90 is list
    // position 170 in row 8, and y 70 is 150 in row 7.
    EXPECT_NE(list.GetPixel({10, 90}), white);
    EXPECT_EQ(list.GetPixel({10, 70}), white);
    list.SelectRow(8, true); // the current row again: nothing happens
    EXPECT_EQ(list.m_changes, 1);
    list.SetMarkStyle(CColumnList::kMarkOutline);
    // The picture has to be painted anew before the pixels can show the new mark style.
    list.Invalidate();
    list.Snapshot();
    EXPECT_EQ(list.GetPixel({10, 90}), white); // outline only
    EXPECT_NE(list.GetPixel({0, 90}), white);
}

TEST_F(ListControlsTest, ScrollBarsFollowTheExtent) {
    TestList list(m_dlg.get(), 12, false);
    sv::ScrollBar h(m_dlg.get(), 37, true);
    sv::ScrollBar v(m_dlg.get(), 38, false);
    int previous = 0;
    // Set before AttachScrollBars, because the test wants to see that attaching keeps a handler
    // already there.
    v.SetScrollHdl([&](sv::Window*) { ++previous; });
    list.AttachScrollBars(&h, &v);
    list.Canvas().SetRowHeight(20);

    // Starts from a sideways offset, so that the return to 0 below is a real change and not the
    // initial state.
    list.Canvas().ScrollTo({30, 0});
    list.Canvas().SetExtent({150, 240}); // narrower than the 200-pixel window
    list.UpdateScrollBars();
    EXPECT_FALSE(h.IsEnabled());
    EXPECT_EQ(list.Canvas().GetScrollOffset().x, 0);
    EXPECT_TRUE(v.IsEnabled());
    // The range is the extent less the visible part: 240 - 100 = 140 down, and below 500 - 200 =
    // 300 across.
    EXPECT_EQ(v.GetRangeMax(), 140);
    EXPECT_EQ(v.GetVisibleSize(), 100);

    list.Canvas().SetExtent({500, 240});
    list.UpdateScrollBars();
    EXPECT_TRUE(h.IsEnabled());
    EXPECT_EQ(h.GetRangeMax(), 300);

    // Each direction is limited by itself: x 1000 is cut to 300, while y 60 is within 140 and
    // stays.
    list.SetScrollPos({1000, 60});
    EXPECT_EQ(list.Canvas().GetScrollOffset(), (sv::Point{300, 60}));

    // Placing the thumb and reporting the move are two steps; Scroll is the one that runs the
    // handlers. The vertical bar changes y only, so x stays at 300.
    v.SetThumbPos(40);
    v.Scroll(); // the user moved the thumb
    EXPECT_EQ(list.Canvas().GetScrollOffset(), (sv::Point{300, 40}));
    EXPECT_EQ(previous, 1); // the bar's earlier handler still runs
}

TEST_F(ListControlsTest, MultiLineSelectionHighlightsThreeAreas) {
    sv::Control view(m_dlg.get(), 36);
    CTextCanvas canvas(&view, &view);
    view.Snapshot();
    // From the middle of line 1 (0..19) to the middle of line 3 (40..59).
    canvas.SetSelection(100, 0, 20, 50, 40, 60);
    // The six numbers are the start x with the top and bottom of its line, then the same for the
    // end. Different lines make the selection a multi-line one.
    EXPECT_FALSE(canvas.IsSingleLine());
    canvas.HighlightSelection();
    const uint32_t white = 0xFFFFFF;
    struct Probe {
        sv::Point p;
        bool lit;
    } probes[] = {
        {{99, 10}, false}, {{100, 10}, true}, {{199, 10}, true}, // first line from its start
        {{0, 30}, true},   {{199, 30}, true},                    // the middle line, full width
        {{0, 50}, true},   {{49, 50}, true},  {{50, 50}, false}, // last line up to its end
        {{10, 70}, false},
    };
    // The start x is part of the highlight and the end x is not: 100 is lit, 49 is lit, 50 is not.
    for (const Probe& pr : probes)
        EXPECT_EQ(view.GetPixel(pr.p) != white, pr.lit) << pr.p.x << "," << pr.p.y;

    canvas.HighlightSelection(); // a second time removes it
    EXPECT_EQ(view.GetPixel({0, 30}), white);

    // The earlier highlight had to be taken off first, since the same call both draws and removes
    // it according to the selection set at that moment.
    canvas.SetSelection(10, 0, 20, 30, 0, 20);
    EXPECT_TRUE(canvas.IsSingleLine());
    canvas.HighlightSelection();
    EXPECT_NE(view.GetPixel({10, 5}), white);
    EXPECT_EQ(view.GetPixel({30, 5}), white);
}

TEST_F(ListControlsTest, CanvasLinesGrowTheExtent) {
    sv::Control view(m_dlg.get(), 36);
    CTextCanvas canvas(&view, &view);
    canvas.SetHome({4, 2});
    canvas.MoveToLine(0);
    const sv::Size s = canvas.DrawText(CStringDyn("caf\xE9"));
    EXPECT_GT(s.width, 0);
    EXPECT_EQ(canvas.GetPen(), (sv::Point{4 + s.width, 2}));
    // The pen goes back to the home x of 4 and down by the text height plus the gap of 3. The
    // extent takes in the text but not the gap.
    canvas.NewLineAfter(sv::Rectangle(sv::Point{4, 2}, s), 3);
    EXPECT_EQ(canvas.GetPen(), (sv::Point{4, 2 + s.height + 3}));
    EXPECT_EQ(canvas.GetExtent(), (sv::Size{4 + s.width, 2 + s.height}));
    // Advancing moves the pen by 10 more, 13 in all below the text, and this time the extent
    // reaches 20 pixels past the pen.
    canvas.AdvanceLine(10);
    EXPECT_EQ(canvas.GetPen().y, 2 + s.height + 13);
    EXPECT_EQ(canvas.GetExtent().height, 2 + s.height + 13 + 20);

    // A cell too small to matter is never scrolled to.
    canvas.ScrollIntoView(sv::Rectangle(500, 500, 500, 500));
    EXPECT_EQ(canvas.GetScrollOffset(), (sv::Point{0, 0}));
    canvas.ScrollIntoView(sv::Rectangle(500, 10, 520, 30), 1);
    EXPECT_EQ(canvas.GetScrollOffset(), (sv::Point{300, 0}));
}

} // namespace
