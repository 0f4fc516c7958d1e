// The splitter and progress bars, bitmap buttons with hover help, the accent
// combo box and the busy pointer.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "app/BusyPointer.h"
#include "app/HoverHelp.h"
#include "app/ModalDlgBase.h"
#include "app/ResourceIds.h"
#include "app/SmallControls.h"

namespace {

using Kind = sv::Window::MouseKind;

// Gives each test a shown dialog to be the parent of its controls. The controls are locals of the
// test body, so they are gone before TearDown destroys the dialog.
class SmallControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureUi();
        m_dlg = std::make_unique<CModalDlgBase>(nullptr, 900);
        m_dlg->Show();
    }
    void TearDown() override {
        // The button help is reached through free functions and is shared by all the tests here,
        // so one left showing would leak into the next test.
        HideButtonHelp();
        m_dlg.reset();
    }
    std::unique_ptr<CModalDlgBase> m_dlg;
};

TEST_F(SmallControlsTest, ProgressBarStepsFiveAtATimeAndJumpsBackToZero) {
    CProgressBar bar(m_dlg.get(), 33);
    EXPECT_EQ(bar.GetSizePixel().height, CProgressBar::kHeight);
    bar.SetPercent(100);
    EXPECT_EQ(bar.GetPercent(), 5);
    // One call was made above and 19 follow: 20 steps of 5 make 100.
    for (int i = 1; i < 20; ++i)
        bar.SetPercent(100);
    EXPECT_EQ(bar.GetPercent(), 100);
    bar.SetPercent(0);
    EXPECT_EQ(bar.GetPercent(), 0);
    bar.SetPercent(-3); // below the range counts as 0
    EXPECT_EQ(bar.GetPercent(), 0);
    // Without the limit a single call reaches its target, which puts the bar at 70 for the next
    // check.
    bar.SetStepLimit(false);
    bar.SetPercent(70);
    EXPECT_EQ(bar.GetPercent(), 70);
    bar.SetStepLimit(true);
    bar.SetPercent(40);
    // The limit holds on the way down too: from 70 towards 40 the bar goes to 65. Only a target of
    // 0 is reached at once.
    EXPECT_EQ(bar.GetPercent(), 65);

    // The boundary at 65 % of 200 pixels is a black line.
    const sv::Bitmap shot = bar.Snapshot();
    // 65 * 200 / 100 = 130 is the x of the boundary; the point at 60 lies to its left and has the
    // face colour.
    EXPECT_EQ(shot.GetPixel({130, 6}), 0u);
    EXPECT_EQ(shot.GetPixel({60, 6}), sv::Color(sv::kColFace).GetRgb());
}

TEST_F(SmallControlsTest, SplitterDragStaysWithinItsLimitsAndNotifiesAtTheEnd) {
    CSplitBar bar(m_dlg.get(), 32); // at y = 100 in a 420 x 300 dialog
    int notified = 0;
    // The limits are margins from the two ends of the dialog: the position may run from 40 to 300
    // - 60 = 240.
    bar.SetLimits([&](CSplitBar*) { ++notified; }, 40, 60);
    struct Case {
        int32_t pointerY;
        int32_t position;
    } drags[] = {{10, 109}, {-90, 40}, {300, 240}};
    // The pointer is relative to the bar, which is pressed at y = 1. A move to 10 gives 100 + 10 -
    // 1 = 109, a move to -90 would give 9 and stops at 40, and 300 goes too far and stops at 240.
    for (const Case& c : drags) {
        bar.InjectMouse(Kind::kDown, sv::MouseEvent({5, 1}));
        EXPECT_TRUE(bar.IsMouseCaptured());
        bar.InjectMouse(Kind::kMove, sv::MouseEvent({5, c.pointerY}));
        EXPECT_EQ(bar.GetSplitPosition(), c.position);
        // The band across the dialog is drawn inverted.
        EXPECT_NE(m_dlg->GetPixel({200, c.position}), sv::Color(sv::kColDialog).GetRgb());
        bar.InjectMouse(Kind::kUp, sv::MouseEvent({5, c.pointerY}));
        EXPECT_FALSE(bar.IsMouseCaptured());
        // The band must be gone after the release, or every drag would leave a stripe on the
        // dialog.
        EXPECT_EQ(m_dlg->GetPixel({200, c.position}), sv::Color(sv::kColDialog).GetRgb());
    }
    // One call for each finished drag; the moves in between do not notify.
    EXPECT_EQ(notified, 3);
}

TEST_F(SmallControlsTest, BitmapButtonClicksOnlyWhenReleasedInside) {
    // The bitmaps are given in the order normal, pressed, disabled, and the pixel at the corner
    // tells which one is shown: red, green or grey.
    CBitmapButton b(m_dlg.get(), 30, 910, 911, 912);
    int clicks = 0;
    b.SetClickHdl([&](sv::Window*) { ++clicks; });
    EXPECT_EQ(b.GetSizePixel(), (sv::Size{8, 8}));
    EXPECT_EQ(b.ShownBitmap().GetPixel({0, 0}), 0xFF0000u);

    b.InjectMouse(Kind::kDown, sv::MouseEvent({3, 3}));
    EXPECT_EQ(b.ShownBitmap().GetPixel({0, 0}), 0x00FF00u);
    // The button is 8 pixels wide, so x = 30 is outside. The normal picture comes back while the
    // mouse is still held, showing that a release here will not click.
    b.InjectMouse(Kind::kMove, sv::MouseEvent({30, 3}));
    EXPECT_EQ(b.ShownBitmap().GetPixel({0, 0}), 0xFF0000u);
    b.InjectMouse(Kind::kUp, sv::MouseEvent({30, 3}));
    EXPECT_EQ(clicks, 0);
    // After a release outside the capture is given up; kept, it would hold the mouse away from the
    // other windows.
    EXPECT_FALSE(b.IsMouseCaptured());

    b.InjectMouse(Kind::kDown, sv::MouseEvent({3, 3}));
    b.InjectMouse(Kind::kUp, sv::MouseEvent({3, 3}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b.IsMouseCaptured()); // kept for the hover help

    // False means that the button used the key. Return and Space each click once, which brings the
    // count from 1 to 3.
    EXPECT_FALSE(b.InjectKey(sv::KeyEvent(sv::key::kReturn)));
    EXPECT_FALSE(b.InjectKey(sv::KeyEvent(sv::key::kSpace, ' ')));
    EXPECT_EQ(clicks, 3);

    b.Disable();
    EXPECT_EQ(b.GetState(), CBitmapButton::kStateDisabled);
    EXPECT_EQ(b.ShownBitmap().GetPixel({0, 0}), 0x808080u);
    b.InjectMouse(Kind::kDown, sv::MouseEvent({3, 3}));
    b.InjectMouse(Kind::kUp, sv::MouseEvent({3, 3}));
    b.InjectKey(sv::KeyEvent(sv::key::kReturn));
    // The disabled button got a full mouse click and a Return, and neither may reach the handler.
    EXPECT_EQ(clicks, 3);
}

TEST_F(SmallControlsTest, LatchButtonTogglesOnEachClick) {
    CLatchBitmapButton b(m_dlg.get(), 31, 910, 911, 912, 913);
    int clicks = 0;
    b.SetClickHdl([&](sv::Window*) { ++clicks; });
    // Blue is the fourth bitmap, shown while latched, and red the normal one. An odd number of
    // clicks leaves the button latched.
    const uint32_t expected[] = {0x0000FF, 0xFF0000, 0x0000FF};
    for (uint32_t colour : expected) {
        b.InjectMouse(Kind::kDown, sv::MouseEvent({3, 3}));
        b.InjectMouse(Kind::kUp, sv::MouseEvent({3, 3}));
        EXPECT_EQ(b.ShownBitmap().GetPixel({0, 0}), colour);
    }
    EXPECT_TRUE(b.IsLatched());
    EXPECT_EQ(clicks, 3);
}

TEST_F(SmallControlsTest, HoverHelpShowsAfterAStillPointerAndHidesOnLeaving) {
    CBitmapButton b(m_dlg.get(), 30, 910, 911, 912);
    b.InjectMouse(Kind::kMove, sv::MouseEvent({2, 2}, 1, 0));
    EXPECT_TRUE(b.Hover().IsHovering());
    EXPECT_TRUE(b.Hover().GetTimer().IsActive());
    EXPECT_EQ(b.Hover().GetTimer().GetTimeout(), 500u);
    // The capture lets the button see the pointer leave: the move to x = 40 below is outside its 8
    // pixels and still arrives.
    EXPECT_TRUE(b.IsMouseCaptured());

    // Calling Timeout directly stands for the wait, so the test needs no real time.
    b.Hover().GetTimer().Timeout(); // the 500 ms pass with the pointer still
    EXPECT_TRUE(IsButtonHelpShown());
    EXPECT_EQ(ShownButtonHelp(), "Press");

    b.InjectMouse(Kind::kMove, sv::MouseEvent({40, 2}, 1, 0));
    EXPECT_FALSE(IsButtonHelpShown());
    EXPECT_FALSE(b.IsMouseCaptured());

    // A pointer still moving when the time is up restarts the wait.
    b.InjectMouse(Kind::kMove, sv::MouseEvent({2, 2}, 1, 0));
    // These moves make the first timeout start the wait again instead of showing the help. No move
    // comes before the second timeout, so that one shows it.
    for (int i = 0; i < 11; ++i)
        b.InjectMouse(Kind::kMove, sv::MouseEvent({3, 3}, 1, 0));
    b.Hover().GetTimer().Timeout();
    EXPECT_FALSE(IsButtonHelpShown());
    EXPECT_TRUE(b.Hover().GetTimer().IsActive());
    b.Hover().GetTimer().Timeout();
    EXPECT_TRUE(IsButtonHelpShown());

    // A press ends it; without permission no hover starts.
    b.InjectMouse(Kind::kDown, sv::MouseEvent({3, 3}));
    EXPECT_FALSE(IsButtonHelpShown());
    // Released outside so that no capture is kept; a release inside keeps it for the hover help,
    // as the click test shows.
    b.InjectMouse(Kind::kUp, sv::MouseEvent({30, 3}));
    b.SetHoverAllowed(false);
    b.InjectMouse(Kind::kMove, sv::MouseEvent({2, 2}, 1, 0));
    EXPECT_FALSE(b.Hover().IsHovering());
}

TEST_F(SmallControlsTest, OnlyOneControlHoversAtATime) {
    CBitmapButton a(m_dlg.get(), 30, 910, 911, 912);
    CHoverListBox list(m_dlg.get(), 35, 901);
    a.InjectMouse(Kind::kMove, sv::MouseEvent({2, 2}, 1, 0));
    list.InjectMouse(Kind::kMove, sv::MouseEvent({5, 5}, 1, 0));
    // The first button still holds the hover, so the list gets none even though the pointer moved
    // over it.
    EXPECT_FALSE(list.Hover().IsHovering());
    // This ends a hover that is still waiting, not only a help text that is showing, and so frees
    // the place for the list.
    HideButtonHelp();
    EXPECT_FALSE(a.Hover().IsHovering());
    list.InjectMouse(Kind::kMove, sv::MouseEvent({5, 5}, 1, 0));
    list.Hover().GetTimer().Timeout();
    EXPECT_EQ(ShownButtonHelp(), "Pick a language");
}

TEST_F(SmallControlsTest, HistoryKeepsTheNewestTextsOnceEach) {
    CAccentCombo combo(m_dlg.get(), 34);
    combo.SetHistorySize(10);
    // With 12 texts and room for 10, texts 0 and 1 fall out. The newest is put in front, so entry
    // 0 is text 11 and entry 9 is text 2.
    for (int i = 0; i < 12; ++i)
        combo.AddToHistory(sv::String("text ") + std::to_string(i));
    // Full: the oldest goes before each new one is added.
    EXPECT_EQ(combo.GetEntryCount(), 10);
    EXPECT_EQ(combo.GetEntry(0), "text 11");
    EXPECT_EQ(combo.GetEntry(9), "text 2");
    combo.AddToHistory(CStringDyn("text 5"));
    EXPECT_EQ(combo.GetEntryCount(), 9); // one dropped, the known text not added again
    // A known text keeps its place and is not moved to the front: 11, 10, 9, 8, 7 and 6 stand
    // before it. The entry dropped was the oldest, text 2.
    EXPECT_EQ(combo.GetEntryPos("text 5"), 6);
    combo.AddToHistory(CStr16("caf\xE9"));
    EXPECT_EQ(combo.GetEntry(0), "caf\xE9");
    // An empty text is ignored, so the newest entry stays in front.
    combo.AddToHistory(sv::String());
    EXPECT_EQ(combo.GetEntry(0), "caf\xE9");

    int selected = 0;
    combo.SetSelectHdl([&](sv::Window*) { ++selected; });
    combo.SetText("ni\xF1o");
    // Return does two things with the typed text: it goes into the history and the select handler
    // is called once.
    EXPECT_FALSE(combo.InjectKey(sv::KeyEvent(sv::key::kReturn)));
    EXPECT_EQ(combo.GetEntry(0), "ni\xF1o");
    EXPECT_EQ(selected, 1);
}

TEST_F(SmallControlsTest, AccentKeyTurnsTheLetterBeforeTheCaret) {
    CAccentCombo combo(m_dlg.get(), 34);
    // The first letter is the plain one and its accented forms follow. Each press takes the next
    // form, and after the last the plain letter returns, so the fifth press gives cafe again.
    combo.SetAccentSequence("e\xE9\xE8\xEA\xEB");
    const uint16_t accentKey = sv::key::kA | sv::key::kMod1 | sv::key::kShift;
    combo.SetText("cafe");
    combo.SetSelection({4, 4});
    const char* expected[] = {"caf\xE9", "caf\xE8", "caf\xEA", "caf\xEB", "cafe"};
    for (const char* text : expected) {
        EXPECT_FALSE(combo.InjectKey(sv::KeyEvent(accentKey)));
        EXPECT_EQ(combo.GetText(), text);
        // One letter replaces one letter, so the caret stays at 4 and the key can be pressed
        // again.
        EXPECT_EQ(combo.GetSelection().max, 4);
    }
    // A selection, a caret at the start or a letter without accents: the key goes on.
    combo.SetSelection({2, 4});
    EXPECT_TRUE(combo.InjectKey(sv::KeyEvent(accentKey)));
    combo.SetSelection({0, 0});
    EXPECT_TRUE(combo.InjectKey(sv::KeyEvent(accentKey)));
    // The caret now stands after the a, which the sequence does not contain.
    combo.SetSelection({2, 2});
    EXPECT_TRUE(combo.InjectKey(sv::KeyEvent(accentKey)));
    EXPECT_EQ(combo.GetText(), "cafe");
}

TEST_F(SmallControlsTest, BusyPointerCyclesItsPointersAndRestoresTheOldOne) {
    sv::Control target(m_dlg.get(), 36);
    target.SetPointer(sv::Pointer(sv::kPointerText));
    std::unique_ptr<CBusyPointer> globe = CreateGlobePointer(&target, true);
    EXPECT_EQ(globe->PointerCount(), 8);
    // Five more are offered to the eight already there, and the count must come to exactly the
    // maximum, whatever does not fit being left out.
    for (uint16_t id = 400; id < 405; ++id)
        globe->AddPointer(id);
    EXPECT_EQ(globe->PointerCount(), CBusyPointer::kMaxPointers);

    CBusyPointer busy(&target, true);
    // The loop and the check below both rely on the eight resource ids being consecutive.
    for (uint16_t id = ptr::kWorld1; id <= ptr::kWorld8; ++id)
        busy.AddPointer(id);
    busy.Start();
    EXPECT_TRUE(target.IsMouseCaptured());
    EXPECT_EQ(target.GetPointer().GetResourceId(), ptr::kWorld1);
    EXPECT_EQ(busy.GetTimer().GetTimeout(), 200u);
    for (int tick = 1; tick <= 8; ++tick) {
        busy.GetTimer().Timeout();
        // Start already shows the first pointer, so tick 1 shows the second, and tick 8 wraps
        // round to the first because 8 % 8 = 0.
        EXPECT_EQ(target.GetPointer().GetResourceId(), ptr::kWorld1 + tick % 8) << tick;
        EXPECT_TRUE(busy.GetTimer().IsActive());
    }
    busy.Stop();
    EXPECT_FALSE(target.IsMouseCaptured());
    // Stop must bring back the text pointer that the control had before Start, not a default one.
    EXPECT_EQ(target.GetPointer(), sv::Pointer(sv::kPointerText));
    // The index goes back to 0, so a later start begins with the first pointer again.
    EXPECT_EQ(busy.NextIndex(), 0);
    EXPECT_EQ(BusyProgressCallback(), 1);
}

} // namespace
