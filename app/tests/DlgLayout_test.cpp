// The layout engine, the control sizer and the focus ring, as geometry over
// stand-in controls without widgets.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "app/CtrlSizer.h"
#include "app/DlgLayout.h"

using uitest::FakeCtrl;
using A = CLayoutAttach;

namespace {

// Joins position and size into one rectangle, so a single comparison checks where a control is and
// how large it is.
sv::Rectangle Bounds(const sv::Window& w) { return sv::Rectangle(w.GetPosPixel(), w.GetSizePixel()); }

// The four attachments are given in the order left, right, top, bottom. With a margin of 6 on each
// side, the 300 by 200 owner gives a control of 288 by 188 at (6, 6), whatever size the control
// had before.
TEST(DlgLayout, EdgeAttachmentFillsTheOwnerAndFollowsEveryResize) {
    FakeCtrl owner({0, 0}, {300, 200});
    FakeCtrl c({10, 10}, {20, 20});
    CDlgLayout layout(&owner, 4);
    layout.AddItem(CLayoutItem(&c, 0, A::Fixed(kAttachEdge, 6), A::Fixed(kAttachEdge, 6), A::Fixed(kAttachEdge, 6),
                               A::Fixed(kAttachEdge, 6)));
    // The last size shrinks the width while it grows the height, so the two axes must be solved
    // independently: 80 by 400 gives 68 by 388.
    for (sv::Size s : {sv::Size{300, 200}, sv::Size{500, 120}, sv::Size{80, 400}}) {
        owner.SetSizePixel(s);
        ASSERT_TRUE(layout.Arrange());
        EXPECT_EQ(c.GetPosPixel(), (sv::Point{6, 6}));
        EXPECT_EQ(c.GetSizePixel(), (sv::Size{s.width - 12, s.height - 12}));
    }
}

// Later items refer to earlier ones by control pointer, so a wrong place for `first` or `centred`
// also shows up in the control that hangs on it.
TEST(DlgLayout, AttachmentKindsPlaceControlsAsDescribed) {
    FakeCtrl owner({0, 0}, {400, 300});
    FakeCtrl first({0, 0}, {80, 26});
    FakeCtrl second({0, 0}, {80, 26});
    FakeCtrl splitter({0, 0}, {6, 100});
    FakeCtrl centred({0, 0}, {100, 20});
    FakeCtrl under({0, 0}, {40, 10});
    CDlgLayout layout(&owner, 2); // grows past its first capacity
    layout.AddItem(CLayoutItem(&first, 0, A::Auto(kAttachEdge), A::Auto(kAttachKeep), A::Auto(kAttachEdge),
                               A::Auto(kAttachKeep)));
    layout.AddItem(CLayoutItem(&second, 0, A::AutoTo(kAttachAfter, &first), A::Auto(kAttachKeep),
                               A::AutoTo(kAttachAlign, &first), A::Auto(kAttachKeep)));
    layout.AddItem(CLayoutItem(&splitter, 0, A::Fixed(kAttachPercent, 50), A::Auto(kAttachKeep),
                               A::Fixed(kAttachEdge, 0), A::Auto(kAttachKeep)));
    layout.AddItem(CLayoutItem(&centred, 0, A::Auto(kAttachCentred), A::Auto(kAttachCentred),
                               A::Fixed(kAttachCentre, 10), A::Auto(kAttachKeep)));
    layout.AddItem(CLayoutItem(&under, 0, A::AutoTo(kAttachRefCentred, &centred), A::Auto(kAttachRefCentred),
                               A::AutoTo(kAttachAfter, &centred), A::Auto(kAttachKeep)));
    ASSERT_TRUE(layout.Arrange());
    EXPECT_EQ(Bounds(first), sv::Rectangle(sv::Point{6, 6}, sv::Size{80, 26}));
    // Kind 5 with the automatic margin: 6 pixels right of the first button.
    EXPECT_EQ(Bounds(second), sv::Rectangle(sv::Point{92, 6}, sv::Size{80, 26}));
    // Kind 15 with margin 50 puts the splitter at half the owner's width.
    EXPECT_EQ(splitter.GetPosPixel(), (sv::Point{200, 0}));
    // Across, (400 - 100) / 2 = 150. Down, the margin of 10 is counted from the middle of the
    // owner to the top of the control: 300 / 2 + 10 = 160.
    EXPECT_EQ(Bounds(centred), sv::Rectangle(sv::Point{150, 160}, sv::Size{100, 20}));
    // Centred on its reference, 4 pixels below it.
    EXPECT_EQ(Bounds(under), sv::Rectangle(sv::Point{180, 184}, sv::Size{40, 10}));
    // The extent is the farthest right and bottom edges plus 6. `centred` ends at 250 across and
    // `under` at 194 down, which gives 256 by 200.
    EXPECT_EQ(layout.GetExtent(), (sv::Size{256, 200}));
}

// Each label needs its own width plus the 6 pixels before it, and the row ends with another 6. The
// owner starts wider than this, so the minimum comes from the controls and not from the owner.
TEST(DlgLayout, MinimumWidthOfTwoLabelsInOneRowIs118) {
    FakeCtrl owner({0, 0}, {300, 100});
    FakeCtrl a({0, 0}, {40, 20});
    FakeCtrl b({0, 0}, {60, 20});
    CDlgLayout layout(&owner, 4);
    layout.AddItem(CLayoutItem(&a, 0, A::Auto(kAttachEdge), A::Auto(kAttachKeep), A::Auto(kAttachEdge),
                               A::Auto(kAttachKeep)));
    layout.AddItem(CLayoutItem(&b, 0, A::AutoTo(kAttachAfter, &a), A::Auto(kAttachKeep), A::AutoTo(kAttachAlign, &a),
                               A::Auto(kAttachKeep)));
    ASSERT_TRUE(layout.Arrange());
    layout.ComputeMinSize();
    EXPECT_EQ(layout.GetMinSize().width, 118); // 46 + 66 + 6

    // Shrinking the owner below the minimum leaves the layout at the minimum.
    owner.SetSizePixel({50, 100});
    ASSERT_TRUE(layout.Arrange());
    // 6 + 40 + 6 = 52. Both labels are placed from the left, so an owner only 50 wide does not
    // pull them together; `b` simply lies outside it.
    EXPECT_EQ(b.GetPosPixel().x, 52);
    // Arrange leaves the owner's size alone. It is this call that widens the owner, using the
    // minimum that ComputeMinSize stored earlier.
    layout.EnforceMinSize();
    EXPECT_EQ(owner.GetSizePixel().width, 118);
}

// With margins of 0 the controls stack without gaps, at 0, 20 and 50 from the top. The total has 4
// added once, not once for each control: 20 + 30 + 40 + 4 = 94.
TEST(DlgLayout, ColumnHeightsAddUpAndControlsStartingTogetherCountOnce) {
    FakeCtrl owner({0, 0}, {300, 300});
    FakeCtrl top({10, 0}, {100, 20});
    FakeCtrl mid({10, 0}, {100, 30});
    FakeCtrl low({10, 0}, {100, 40});
    FakeCtrl besideLow({60, 0}, {100, 50}); // same top as `low`, larger need
    CDlgLayout layout(&owner, 8);
    layout.AddItem(CLayoutItem(&top, 0, A::Auto(kAttachKeep), A::Auto(kAttachKeep), A::Fixed(kAttachEdge, 0),
                               A::Auto(kAttachKeep)));
    layout.AddItem(CLayoutItem(&mid, 0, A::Auto(kAttachKeep), A::Auto(kAttachKeep), A::FixedTo(kAttachAfter, &top, 0),
                               A::Auto(kAttachKeep)));
    layout.AddItem(CLayoutItem(&low, 0, A::Auto(kAttachKeep), A::Auto(kAttachKeep), A::FixedTo(kAttachAfter, &mid, 0),
                               A::Auto(kAttachKeep)));
    ASSERT_TRUE(layout.Arrange());
    EXPECT_EQ(layout.ComputeMinSize(), 20 + 30 + 40 + 4);

    // Attached below `mid` just as `low` is, so both start at 50. Only the taller of the two
    // counts, which raises the minimum from 94 to 104 and not to 144.
    layout.AddItem(CLayoutItem(&besideLow, 0, A::Auto(kAttachKeep), A::Auto(kAttachKeep),
                               A::FixedTo(kAttachAfter, &mid, 0), A::Auto(kAttachKeep)));
    ASSERT_TRUE(layout.Arrange());
    EXPECT_EQ(layout.ComputeMinSize(), 20 + 30 + 50 + 4);
}

// One side without a solution fails the whole arrangement. `a` could be solved alone and would
// move to 20, but it must stay at 5, so no control may be moved before all of them are solved.
TEST(DlgLayout, UnsolvableAttachmentsMoveNothingAndComputeNoMinimum) {
    FakeCtrl owner({0, 0}, {300, 100});
    FakeCtrl a({5, 7}, {40, 20});
    FakeCtrl b({50, 7}, {40, 20});
    CDlgLayout layout(&owner, 4);
    layout.AddItem(CLayoutItem(&a, 0, A::Fixed(kAttachEdge, 20), A::Auto(kAttachKeep), A::Auto(kAttachKeep),
                               A::Auto(kAttachKeep)));
    // Kind 4 has no rule on a left side.
    layout.AddItem(CLayoutItem(&b, 0, A::Auto(kAttachOutsideEnd), A::Auto(kAttachKeep), A::Auto(kAttachKeep),
                               A::Auto(kAttachKeep)));
    EXPECT_FALSE(layout.Arrange());
    EXPECT_EQ(a.GetPosPixel(), (sv::Point{5, 7}));
    // After the failed Arrange the minimum keeps its initial zero size instead of a figure built
    // from half-solved places.
    layout.ComputeMinSize();
    EXPECT_EQ(layout.GetMinSize(), (sv::Size{0, 0}));
}

// The bar starts at 200 in an owner 400 wide, so its left side keeps to half the width: 800 gives
// 400 and 150 gives 75.
TEST(DlgLayout, ScaledSidesFollowTheOwnerAndKeepAwayFromTheEdges) {
    FakeCtrl owner({0, 0}, {400, 300});
    FakeCtrl bar({200, 0}, {6, 300});
    CDlgLayout layout(&owner, 2);
    layout.AddItem(CLayoutItem(&bar, 0, A::Auto(kAttachScaled), A::Auto(kAttachKeep), A::Fixed(kAttachEdge, 0),
                               A::Fixed(kAttachEdge, 0)));
    struct Case {
        int32_t width;
        // For a width of 100 the proportion alone would give 50, but the limit that holds the bar
        // off the edges decides and gives 18. That case stands last, so no other case starts from
        // a limited position.
        int32_t expectedLeft;
    } cases[] = {{800, 400}, {1000, 500}, {150, 75}, {100, 18}};
    for (const Case& c : cases) {
        owner.SetSizePixel({c.width, 300});
        ASSERT_TRUE(layout.Arrange());
        EXPECT_EQ(bar.GetPosPixel().x, c.expectedLeft) << "owner width " << c.width;
    }
}

// The sizer collects the largest width and height over the Measure calls, and Apply then gives
// that one size to every measured control. The modes passed to the constructor serve for Measure
// calls that name none.
TEST(CtrlSizer, MeasuresByModeAndGivesEveryControlTheCommonSize) {
    uitest::EnsureUi();
    FakeCtrl button({0, 0}, {10, 10});
    button.SetTextSize({20, 16});
    CCtrlSizer sizer(kSizeButton, kSizeButton);
    sizer.Measure(&button);
    EXPECT_EQ(sizer.CommonSize(), (sv::Size{64, 26})); // at least 64 wide, text + 10 high
    EXPECT_EQ(CCtrlSizer::ButtonHeight(), 26);
    EXPECT_EQ(CCtrlSizer::EditHeight(), 25);

    FakeCtrl wide({0, 0}, {10, 10});
    wide.SetTextSize({100, 18});
    sizer.Measure(&wide, kSizeCheck, kSizeEdit);
    // The second control needs 100 + 27 across and 18 + 9 down. Both exceed the 64 by 26 of the
    // button, so they replace it.
    EXPECT_EQ(sizer.CommonSize(), (sv::Size{127, 27}));
    // The limit is set after measuring and still takes effect in Apply, which cuts the width from
    // 127 to 120 and leaves the height at 27.
    sizer.m_maxWidth = 120;
    sizer.Apply();
    EXPECT_EQ(button.GetSizePixel(), (sv::Size{120, 27}));
    EXPECT_EQ(wide.GetSizePixel(), (sv::Size{120, 27}));

    FakeCtrl frame;
    sizer.FitFrame(&frame);
    // The frame is 12 wider than the common width of 120, and its height has room for two controls
    // of 27 plus 8 and 8.
    EXPECT_EQ(frame.GetSizePixel(), (sv::Size{132, 8 + 8 + 54}));
    CCtrlSizer::SetListRows(&frame, 5);
    // The division is in whole numbers: 18 / 4 is 4, so five rows need 90 + 8 = 98.
    EXPECT_EQ(frame.GetSizePixel().height, 5 * 18 + (18 / 4) * 2);
}

// The order of the ring is the order of the Add calls: a, b, c, d. Hidden controls stay in the
// ring and are passed over at each move, so visibility may change after they are added.
TEST(FocusRing, MovesThroughVisibleControlsAndWraps) {
    FakeCtrl a, b, c, d;
    c.Hide();
    CFocusRing ring;
    for (FakeCtrl* f : {&a, &b, &c, &d})
        ring.Add(f);
    b.GrabFocus();
    ring.FocusNext();
    EXPECT_TRUE(d.HasFocus()); // the hidden control is skipped
    ring.FocusNext();
    EXPECT_TRUE(a.HasFocus()); // wraps to the start
    ring.FocusPrev();
    EXPECT_TRUE(d.HasFocus());

    ring.SkipHiddenFocus(); // the focused control is visible: nothing moves
    EXPECT_TRUE(d.HasFocus());
    // Focus is put on the hidden control by hand. SkipHiddenFocus then moves it forward to the
    // next visible one, which is `d`.
    c.GrabFocus();
    ring.SkipHiddenFocus();
    EXPECT_TRUE(d.HasFocus());

    a.Hide();
    b.Hide();
    d.Hide();
    // `c` is hidden already, so now the whole ring is. Focus is set again after the hiding so that
    // the search has a known start; it must stop after one round instead of looping forever.
    d.GrabFocus();
    ring.FocusNext(); // nothing visible: the search ends where it began
    EXPECT_TRUE(d.HasFocus());
}

} // namespace
