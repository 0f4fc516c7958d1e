// The work window with document windows and a menu bar.
#include <gtest/gtest.h>

#include "SvTestSupport.h"

#include "platform/sv/Application.h"
#include "platform/sv/Mdi.h"
#include "platform/sv/Menu.h"

namespace {

TEST(Mdi, DocumentWindowsLiveInTheWorkWindow) {
    svtest::EnsureApp();
    sv::MdiWorkWindow frame;
    frame.SetOutputSizePixel({800, 600});
    sv::MenuBar bar;
    bar.InsertItem(1101, "~File");
    frame.SetMenuBar(&bar);
    frame.Show();
    {
        sv::MdiChildWindow a(&frame);
        sv::MdiChildWindow b(&frame);
        a.SetText("Untitled 1");
        b.SetText("caf\xE9.mtp");
        a.Show();
        b.Show();
        EXPECT_EQ(frame.GetChildren().size(), 2u);
        a.ToTop();
        EXPECT_EQ(frame.GetActiveChild(), &a);
        b.ToTop();
        EXPECT_EQ(frame.GetActiveChild(), &b);
        EXPECT_EQ(b.GetText(), "caf\xE9.mtp");
        b.SetPosSizePixel({20, 30}, {300, 200});
        EXPECT_EQ(b.GetPosPixel(), (sv::Point{20, 30}));
        EXPECT_EQ(b.GetOutputSizePixel(), (sv::Size{300, 200}));
        frame.Tile();
    }
    EXPECT_TRUE(frame.GetChildren().empty());
    frame.SetMenuBar(nullptr);
}

} // namespace
