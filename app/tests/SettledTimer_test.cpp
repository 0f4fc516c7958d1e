// The settled timer's decision: when a run of screen grabs counts as a
// screen that shows something and has stopped changing.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "app/SettledTimer.h"

namespace {

// 910 is one colour (an empty screen looks like that), 914 and 915 are two
// colours each and differ from each other.
enum EGrab { kNone, kBlank, kPicture, kOther };

sv::Bitmap Grab(EGrab g) {
    switch (g) {
    case kBlank: return sv::Bitmap(910);
    case kPicture: return sv::Bitmap(914);
    case kOther: return sv::Bitmap(915);
    default: return sv::Bitmap();
    }
}

TEST(SettledTimer, TheScreenSettlesOnceItShowsTheSamePictureThreeTimesInARow) {
    uitest::EnsureUi();
    ASSERT_FALSE(Grab(kPicture).IsEmpty());
    ASSERT_FALSE(Grab(kOther).IsEmpty());
    struct Case {
        const char* name;
        std::vector<EGrab> grabs;
        std::vector<bool> settled; // after each grab
    };
    const Case cases[] = {
        {"a picture that stays", {kPicture, kPicture, kPicture}, {false, false, true}},
        {"a screen still changing", {kPicture, kOther, kPicture, kPicture, kPicture},
         {false, false, false, false, true}},
        {"an empty screen never settles", {kBlank, kBlank, kBlank, kBlank}, {false, false, false, false}},
        {"the window comes up", {kBlank, kBlank, kPicture, kPicture, kPicture}, {false, false, false, false, true}},
        {"a platform that cannot grab", {kNone}, {true}},
    };
    for (const Case& c : cases) {
        CSettledTimer timer;
        for (size_t i = 0; i < c.grabs.size(); ++i)
            EXPECT_EQ(timer.Settles(Grab(c.grabs[i])), c.settled[i]) << c.name << ", grab " << i;
    }
}

TEST(SettledTimer, PicturesAreTheSameOnlyPointForPoint) {
    uitest::EnsureUi();
    EXPECT_TRUE(SamePicture(Grab(kPicture), Grab(kPicture)));
    EXPECT_FALSE(SamePicture(Grab(kPicture), Grab(kOther)));
    EXPECT_FALSE(SamePicture(Grab(kPicture), Grab(kNone)));
    EXPECT_TRUE(SamePicture(Grab(kNone), Grab(kNone)));
}

} // namespace
