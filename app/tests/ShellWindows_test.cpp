// The Font dialog, the About box and the splash window.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestSupport.h"
#include "app/AboutDlg.h"
#include "app/AppShell.h"
#include "app/FontDlg.h"
#include "app/ResourceIds.h"
#include "app/SplashWin.h"
#include "platform/sv/Application.h"

namespace {

class ShellWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { uitest::EnsureUi(); }
};

// The height is in pixels, not points: 16 pixels are 12 points at 96 pixels per inch, since 12 *
// 96 / 72 = 16.
sv::Font DejaVu(int32_t pixels) {
    sv::Font f("DejaVu Sans", sv::Size{0, pixels});
    return f;
}

TEST(FontSizes, PointsAndTheSizeList) {
    // Half of 72 is added before the division, which then cuts off: (1152 + 36) / 72 = 16.5 gives
    // 16.
    EXPECT_EQ(PointsToPixels(12, 96), 16);
    EXPECT_EQ(PointsToPixels(10, 96), 13); // (960 + 36) / 72
    // The resolution counts as much as the points: (9 * 120 + 36) / 72 = 15.5 gives 15.
    EXPECT_EQ(PointsToPixels(9, 120), 15);
    const std::vector<int16_t> sizes = {9, 10, 11, 12, 14, 24, 36};
    struct Case {
        int32_t points;
        // 13 is not in the list and takes the smaller neighbour, 12 at position 3. 8 and 100 lie
        // beyond the ends and take the first and the last entry.
        int index;
    } cases[] = {{12, 3}, {13, 3}, {8, 0}, {100, 6}, {36, 6}, {9, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FontSizeIndex(sizes, c.points), c.index) << c.points;
    // An empty list has no entry to fall back on, so the answer is -1 and must be checked before
    // it is used as a position.
    EXPECT_EQ(FontSizeIndex({}, 12), -1);
}

TEST(FontColors, ListPositionsAndNumbers) {
    EXPECT_EQ(FontColorNumber(12), sv::kColBlack);
    EXPECT_EQ(FontColorNumber(0), sv::kColWindowText);
    EXPECT_EQ(FontColorNumber(27), sv::kColBrown);
    EXPECT_EQ(FontColorPosition(sv::kColBlack), 12);
    EXPECT_EQ(FontColorPosition(sv::kColWhite), 15);
    // Position 0 is also the true place of the window text colour, so the answer alone does not
    // tell an unknown number from that one.
    EXPECT_EQ(FontColorPosition(29), 0) << "a number not in the list selects the first";
    // The round trip also proves that no two positions share a number: the second of such a pair
    // would come back as the first.
    for (int i = 0; i < kFontColorCount; ++i)
        EXPECT_EQ(FontColorPosition(FontColorNumber(i)), i);
}

TEST_F(ShellWindowsTest, FontDialogOffersTheScreensFontsAndAScalableSizeList) {
    CFontDlg dlg(nullptr, dlg::kFont, DejaVu(16));
    const std::vector<sv::String> names = sv::GetFontNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(dlg.NameList().GetEntryCount(), names.size());
    EXPECT_EQ(dlg.NameList().GetEntry(dlg.NameList().GetSelectEntryPos()), "DejaVu Sans");
    // A scalable face: 9 to 24, then 36, 42, 48.
    ASSERT_EQ(dlg.SizeList().GetEntryCount(), 19);
    EXPECT_EQ(dlg.SizeList().GetEntry(0), "9");
    // 9 to 24 are 16 entries and the three large sizes make 19, so 48 stands at position 18.
    EXPECT_EQ(dlg.SizeList().GetEntry(18), "48");
    const int32_t ppi = sv::GetScreenPpiY();
    // Turns the 16 pixels back into points, rounded to the nearest: at 96 pixels per inch (1152 +
    // 48) / 96 = 12.5 gives 12.
    const int32_t points = (16 * 72 + ppi / 2) / ppi;
    // The list has a gap between 24 and 36. On a coarse screen of 36 pixels per inch the font
    // would be 32 points, and the entry below the gap, 24, is selected.
    EXPECT_EQ(dlg.SizeList().GetEntry(dlg.SizeList().GetSelectEntryPos()), std::to_string(std::min(points, 24)));
    EXPECT_EQ(dlg.ColorList().GetEntryCount(), kFontColorCount);
    EXPECT_EQ(dlg.ColorList().GetEntry(12), "Black");
    EXPECT_EQ(dlg.ColorList().GetEntry(27), "Brown");
    // Filling the lists and selecting the font's own entries while opening must not count as a
    // change by the user.
    EXPECT_FALSE(dlg.GetFontChoice().AnyChanged());
    EXPECT_EQ(dlg.Sample().GetText(), "Sample (Accents:\xE9\xE8\xEA \xFC \xBF\xA1\xE7\xF1)");
}

TEST_F(ShellWindowsTest, FontDialogColourNamesRunFromWindowTextToBrownEachNamingItsColour) {
    struct Case {
        const char* name;
        uint16_t number;
    };
    // The rows stand in list order, so the row index is the list position: Black is 12 and Brown
    // 27, as in the tests above. A row too many does not compile.
    const Case cases[kFontColorCount] = {
        {"Window Text", sv::kColWindowText}, {"Window", sv::kColWindow},
        {"Highlighted Text", sv::kColHighlightText}, {"Highlight", sv::kColHighlight},
        {"Menu Text", sv::kColMenuText}, {"Menu", sv::kColMenu},
        {"Title Bar", sv::kColTitleBar}, {"Disabled Text", sv::kColDisabledText},
        {"Dialog", sv::kColDialog}, {"Button Face", sv::kColFace},
        {"Button Light Edge", sv::kColLight}, {"Button Shadow Edge", sv::kColShadow},
        {"Black", sv::kColBlack}, {"Grey", sv::kColGray},
        {"Light Grey", sv::kColLightGray}, {"White", sv::kColWhite},
        {"Red", sv::kColRed}, {"Light Red", sv::kColLightRed},
        {"Green", sv::kColGreen}, {"Light Green", sv::kColLightGreen},
        {"Blue", sv::kColBlue}, {"Light Blue", sv::kColLightBlue},
        {"Cyan", sv::kColCyan}, {"Light Cyan", sv::kColLightCyan},
        {"Magenta", sv::kColMagenta}, {"Light Magenta", sv::kColLightMagenta},
        {"Yellow", sv::kColYellow}, {"Brown", sv::kColBrown},
    };
    CFontDlg dlg(nullptr, dlg::kFont, DejaVu(16));
    ASSERT_EQ(dlg.ColorList().GetEntryCount(), kFontColorCount);
    for (int i = 0; i < kFontColorCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dlg.ColorList().GetEntry(uint16_t(i)), cases[i].name);
        // Choosing the entry gives the colour its name says.
        dlg.ColorList().SelectEntryPos(uint16_t(i));
        // The handler is called by hand, so the test does not depend on whether selecting an entry
        // from code calls it.
        dlg.ColorChosen();
        EXPECT_EQ(dlg.GetFontChoice().font.GetColor().GetName(), cases[i].number);
    }
}

TEST_F(ShellWindowsTest, FontDialogOnAFontWithoutNameSelectsNothing) {
    CFontDlg dlg(nullptr, dlg::kFont, sv::Font("", sv::Size{0, 0}));
    EXPECT_EQ(dlg.NameList().GetSelectEntryPos(), sv::kListNotFound);
    // A height of 0 must be handled apart from the small sizes, which FontSizeIndex moves to the
    // first entry, as it does with 8.
    EXPECT_EQ(dlg.SizeList().GetSelectEntryPos(), sv::kListNotFound);
}

TEST_F(ShellWindowsTest, FontDialogChangesSetTheirFlags) {
    // The dialog has to start from a bold font, or unchecking the box would change nothing.
    sv::Font bold = DejaVu(16);
    bold.SetWeight(sv::kWeightBold);
    CFontDlg dlg(nullptr, dlg::kFont, bold);
    EXPECT_TRUE(dlg.BoldBox().IsEnabled());
    EXPECT_TRUE(dlg.BoldBox().IsChecked());

    // Unchecking Bold: normal weight, and the window is told to remove bold.
    dlg.BoldBox().Check(false);
    // Click does not toggle the box here; it reports the state that Check has just set, which is
    // why the weight comes out normal.
    dlg.BoldBox().Click();
    EXPECT_EQ(dlg.GetFontChoice().font.GetWeight(), sv::kWeightNormal);
    EXPECT_TRUE(dlg.GetFontChoice().weightChanged);
    // Weight and italic are flagged together, although the italic box was not touched. Code that
    // applies the choice must expect both flags after either style changes.
    EXPECT_TRUE(dlg.GetFontChoice().italicChanged);
    EXPECT_FALSE(dlg.GetFontChoice().sizeChanged);

    dlg.ColorList().SelectEntryPos(12);
    dlg.ColorChosen();
    EXPECT_EQ(dlg.GetFontChoice().font.GetColor().GetName(), sv::kColBlack);
    EXPECT_TRUE(dlg.GetFontChoice().colorChanged);

    dlg.SizeList().SelectEntryPos(3); // 12 points
    dlg.SizeChosen();
    // The list shows points but the font keeps pixels, so the expected height goes through the
    // same conversion.
    EXPECT_EQ(dlg.GetFontChoice().font.GetSize().height, PointsToPixels(12, sv::GetScreenPpiY()));
    EXPECT_TRUE(dlg.GetFontChoice().sizeChanged);
    // Checked before a name is picked: style, colour and size must leave the name flag alone.
    EXPECT_FALSE(dlg.GetFontChoice().nameChanged);

    const uint16_t serif = dlg.NameList().GetEntryPos("DejaVu Serif");
    // The serif face may not be installed on the machine running the test, and then this part is
    // skipped.
    if (serif != sv::kListNotFound) {
        dlg.NameList().SelectEntryPos(serif);
        dlg.NameChosen();
        EXPECT_EQ(dlg.GetFontChoice().font.GetName(), "DejaVu Serif");
        EXPECT_TRUE(dlg.GetFontChoice().nameChanged);
        // A new name must keep the size picked before it, 12 points, and not go back to the 16
        // pixels the dialog opened with.
        EXPECT_EQ(dlg.GetFontChoice().font.GetSize().height, PointsToPixels(12, sv::GetScreenPpiY()));
    }
    // Showing a font again clears every flag.
    dlg.ShowFont(DejaVu(13));
    EXPECT_FALSE(dlg.GetFontChoice().AnyChanged());
}

TEST_F(ShellWindowsTest, FontDialogButtonsEndIt) {
    struct Case {
        // 0 presses OK, 1 presses Cancel and 2 double-clicks a font name, which must accept the
        // choice just as OK does, with result 1.
        int which;
        int16_t result;
    } cases[] = {{0, 1}, {1, 0}, {2, 1}};
    for (const Case& c : cases) {
        // Each case ends its dialog, so the next one needs a fresh dialog.
        CFontDlg dlg(nullptr, dlg::kFont, DejaVu(16));
        if (c.which == 0)
            dlg.OkButton().Click();
        else if (c.which == 1)
            dlg.CancelButton().Click();
        else
            dlg.NameList().DoubleClick();
        EXPECT_TRUE(dlg.IsEnded());
        EXPECT_EQ(dlg.GetResult(), c.result) << c.which;
    }
    CFontDlg dlg(nullptr, dlg::kFont, DejaVu(16));
    dlg.DefaultsButton().Click();
    EXPECT_FALSE(dlg.IsEnded()) << "Defaults does nothing of its own";
}

TEST_F(ShellWindowsTest, AboutBoxOpensOnVersionAndSwitchesWithoutRebuilding) {
    // The count is compared with its value before the box opens, so dialogs that are already
    // registered do not disturb the test.
    const uint16_t dialogs = AppShell().GetDialogCount();
    CAboutDlg dlg(nullptr, dlg::kAbout, kAppTitle);
    EXPECT_EQ(AppShell().GetDialogCount(), dialogs + 1);
    EXPECT_EQ(dlg.GetText(), kAppTitle);
    EXPECT_EQ(dlg.CurrentPageId(), CAboutDlg::kVersionPage);
    EXPECT_EQ(dlg.VersionText().GetText(), "Version: 6.3");
    EXPECT_TRUE(dlg.VersionText().IsVisible());
    EXPECT_FALSE(dlg.CopyrightLine(0).IsVisible());
    EXPECT_EQ(dlg.CopyrightLine(0).GetText(), "Copyright (C) 2026 Quorvanta. All rights reserved.");
    // Taken once the box stands; the tab switches below may show and hide controls but not lay
    // them out again.
    const int arranged = dlg.ArrangeCount();
    // Going back and forth several times also catches a layout that is repeated only on a later
    // visit to a page.
    for (int round = 0; round < 3; ++round) {
        dlg.SelectTab(&dlg.CopyrightsTab());
        EXPECT_EQ(dlg.CurrentPageId(), CAboutDlg::kCopyrightsPage);
        EXPECT_TRUE(dlg.CopyrightLine(2).IsVisible());
        EXPECT_FALSE(dlg.VersionText().IsVisible());
        dlg.SelectTab(&dlg.VersionTab());
        EXPECT_TRUE(dlg.VersionText().IsVisible());
    }
    EXPECT_EQ(dlg.ArrangeCount(), arranged);
    // The copyright lines stack inside the page area.
    const sv::Rectangle area(dlg.Placeholder().GetPosPixel(), dlg.Placeholder().GetSizePixel());
    dlg.SelectTab(&dlg.CopyrightsTab());
    // Starting at -1 lets the first line sit at y = 0 and still pass the strict comparison.
    int32_t lastTop = -1;
    for (int i = 0; i < 3; ++i) {
        const sv::Window& line = dlg.CopyrightLine(i);
        // Only the top left corner of each line is tested, so a line running out of the area at
        // the right would pass.
        EXPECT_TRUE(area.IsInside(line.GetPosPixel())) << i;
        EXPECT_GT(line.GetPosPixel().y, lastTop);
        lastTop = line.GetPosPixel().y;
    }
    dlg.OkButton().Click();
    EXPECT_EQ(dlg.GetResult(), 1);
}

TEST_F(ShellWindowsTest, SplashWindowIsThePictureCentred) {
    CSplashWin splash;
    EXPECT_EQ(splash.GetText(), "Loading...");
    ASSERT_FALSE(splash.Picture().IsEmpty());
    // With equal sizes the points below are valid in both pictures, and the last one, width - 1
    // and height - 1, is still inside.
    EXPECT_EQ(splash.GetOutputSizePixel(), splash.Picture().GetSizePixel());
    EXPECT_TRUE(splash.IsVisible());
    const sv::Bitmap shot = splash.Snapshot();
    const sv::Size s = splash.Picture().GetSizePixel();
    // Two opposite corners and the middle are compared, to notice a picture that is shifted or
    // scaled in the window.
    for (sv::Point p : {sv::Point{0, 0}, sv::Point{s.width / 2, s.height / 2}, sv::Point{s.width - 1, s.height - 1}})
        EXPECT_EQ(shot.GetPixel(p), splash.Picture().GetPixel(p));
}

} // namespace
