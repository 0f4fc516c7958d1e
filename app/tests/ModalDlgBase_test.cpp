// The modal dialog base, the message functions and the numeric edit.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "app/AppShell.h"
#include "app/Messages.h"
#include "app/ModalDlgBase.h"
#include "app/ResourceIds.h"
#include "core/OutputMessage.h"

namespace {

class ModalDlgBaseTest : public ::testing::Test {
protected:
    void SetUp() override { uitest::EnsureUi(); }
};

TEST_F(ModalDlgBaseTest, OpenDialogCountFollowsTheDialogsLifetime) {
    // Counts are compared with this starting value, so the test does not depend on how many
    // dialogs are already open.
    const uint16_t before = AppShell().GetDialogCount();
    {
        CModalDlgBase outer(nullptr, 900);
        EXPECT_EQ(AppShell().GetDialogCount(), before + 1);
        {
            CModalDlgBase inner(&outer);
            EXPECT_EQ(AppShell().GetDialogCount(), before + 2);
        }
        EXPECT_EQ(AppShell().GetDialogCount(), before + 1);
        EXPECT_EQ(outer.GetText(), "Tabbed Test");
    }
    EXPECT_EQ(AppShell().GetDialogCount(), before);
}

TEST_F(ModalDlgBaseTest, ControlKeyCombinationsAreSwallowed) {
    CModalDlgBase dlg(nullptr, 900);
    CNumericEdit number(&dlg, 20);
    CKeyFilterEdit plain(&dlg, 21);
    // Passed is the return value of InjectKey: true when the key was not used up. The table shows
    // that Mod1 is what stops a key, with or without Shift, while Shift alone lets it through. The
    // same table goes to both kinds of edit and to the dialog itself, so the three cannot drift
    // apart.
    struct Case {
        uint16_t code;
        char ch;
        bool passed;
    } cases[] = {
        {sv::key::kA | sv::key::kMod1, 0, false},
        {uint16_t(sv::key::kA + 21) | sv::key::kMod1 | sv::key::kShift, 0, false},
        {sv::key::kA, 'a', true},
        {sv::key::kA | sv::key::kShift, 'A', true},
        {sv::key::kLeft, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number.InjectKey(sv::KeyEvent(c.code, c.ch)), c.passed) << c.code;
        EXPECT_EQ(plain.InjectKey(sv::KeyEvent(c.code, c.ch)), c.passed) << c.code;
        EXPECT_EQ(dlg.InjectKey(sv::KeyEvent(c.code, c.ch)), c.passed) << c.code;
    }
}

TEST_F(ModalDlgBaseTest, NumericEditShowsAndReadsScaledValues) {
    CModalDlgBase dlg(nullptr, 900);
    CNumericEdit e(&dlg, 20);
    // The last argument is the number of decimals. Values are whole numbers of the smallest unit,
    // so with two decimals 1234 stands for 12.34.
    e.SetRange(CNumericEdit::kNoMinimum, CNumericEdit::kNoMaximum, 2);
    struct Shown {
        int32_t value;
        const char* text;
    } shown[] = {{1234, "12.34"}, {-1234, "-12.34"}, {5, "0.05"}, {-5, "-0.05"}, {100, "1.00"}, {0, "0.00"}};
    for (const Shown& s : shown) {
        e.SetValue(s.value);
        EXPECT_EQ(e.GetText(), s.text);
        // Reads back what was just shown. The small negative value matters here: -5 has the whole
        // part 0, so its minus sign has to be kept apart from that part.
        EXPECT_EQ(e.GetValue(true), s.value) << s.text;
    }
    // The strict reading reports unusable text as kInvalid; the lenient one turns unreadable text
    // into 0 and a number out of range into the nearest limit. An empty or blank field counts as 0
    // in both. Missing decimals are filled up: "12.3" becomes 1230.
    struct Read {
        const char* text;
        int32_t strict;
        int32_t lenient;
    } reads[] = {
        {"12.3", 1230, 1230},    {"12.345", 1234, 1234}, // extra digits dropped, not rounded
        {"  \t7", 700, 700},     {"+1.5  ", 150, 150},  {"-.25", -25, -25},
        {"", 0, 0},              {"   ", 0, 0},         {"abc", CNumericEdit::kInvalid, 0},
        {"1.2.3", CNumericEdit::kInvalid, 0}, {"1 2", CNumericEdit::kInvalid, 0},
        {"-", CNumericEdit::kInvalid, 0},
        // Far beyond 32 bits: out of range, not wrapped around.
        {"99999999999999999999", CNumericEdit::kInvalid, CNumericEdit::kNoMaximum},
    };
    for (const Read& r : reads) {
        e.SetText(r.text);
        EXPECT_EQ(e.GetValue(true), r.strict) << '"' << r.text << '"';
        EXPECT_EQ(e.GetValue(false), r.lenient) << '"' << r.text << '"';
    }
}

TEST_F(ModalDlgBaseTest, ValidationNamesTheRangeOnlyWhenOneIsSet) {
    uitest::BoxRecorder boxes;
    CModalDlgBase dlg(nullptr, 900);
    CNumericEdit e(&dlg, 20);
    e.SetRange(1, 10, 0);
    e.SetText("11");
    EXPECT_EQ(e.GetValue(true), CNumericEdit::kInvalid);
    // 11 lies above the range 1 to 10, so the lenient reading gives the upper limit.
    EXPECT_EQ(e.GetValue(false), 10);
    // A failed check does more than return false: it shows one box and puts the focus back on the
    // field.
    EXPECT_FALSE(e.Validate());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].title, "Number Error");
    EXPECT_EQ(boxes.Boxes()[0].text, "Number out of range. [1...10]");
    EXPECT_EQ(boxes.Boxes()[0].kind, sv::BoxKind::kError);
    EXPECT_TRUE(e.HasFocus());

    // With both limits open the message has no range to name, so the bracketed part is left out.
    e.SetRange(CNumericEdit::kNoMinimum, CNumericEdit::kNoMaximum, 0);
    e.SetText("abc");
    EXPECT_FALSE(e.Validate());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, "Number out of range.");

    e.SetText("42");
    // The box count below stays at 2, which shows that an accepted value brings up no message.
    EXPECT_TRUE(e.Validate());
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(ModalDlgBaseTest, MessageFunctionsBuildTheirBoxes) {
    // The recorder answers the boxes in place of a user. An answer holds for the boxes that follow
    // until SetAnswer changes it.
    uitest::BoxRecorder boxes(sv::ret::kYes);
    ShowErrorWithText(str::kOptionsTitle, CStringDyn("Dictionary"));
    // The false asks for No as the default button, as the recorded style of the second box shows;
    // AskYesNoText without that argument defaults to Yes.
    EXPECT_TRUE(AskYesNo(str::kWrongVersion, false));
    boxes.SetAnswer(sv::ret::kNo);
    EXPECT_FALSE(AskYesNoText(CStringDyn("Save?")));
    boxes.SetAnswer(sv::ret::kCancel);
    EXPECT_EQ(AskYesNoCancel(str::kWrongVersion), sv::ret::kCancel);
    ShowInfoText(CStringDyn("caf\xE9"));

    const auto& b = boxes.Boxes();
    // Stops the test if a box is missing, because the lines below index the list directly.
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].text, "Options for Dictionary");
    EXPECT_EQ(b[0].kind, sv::BoxKind::kError);
    EXPECT_EQ(b[0].style, sv::mb::kOk | sv::mb::kDefOk);
    EXPECT_EQ(b[1].style, sv::mb::kYesNo | sv::mb::kDefNo);
    EXPECT_EQ(b[1].kind, sv::BoxKind::kQuery);
    EXPECT_EQ(b[2].style, sv::mb::kYesNo | sv::mb::kDefYes);
    EXPECT_EQ(b[3].style, sv::mb::kYesNoCancel | sv::mb::kDefYes);
    EXPECT_EQ(b[4].kind, sv::BoxKind::kInfo);
    EXPECT_EQ(b[4].text, "caf\xE9");
}

TEST_F(ModalDlgBaseTest, MessageOutputGoesToAnErrorBox) {
    uitest::BoxRecorder boxes;
    // Sets the global hook through which OutputMessage reaches the user interface.
    InstallMessageOutput();
    OutputMessage("Internal error");
    // Cleared before the first check, because a failing ASSERT leaves the test at once and would
    // leave the hook set for later tests.
    MessageOutputHook = nullptr;
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Internal error");
    EXPECT_EQ(boxes.Boxes()[0].kind, sv::BoxKind::kError);
}

TEST(Placeholder, OnlyTheFirstMarkerIsReplaced) {
    struct Case {
        const char* text;
        const char* word;
        const char* expected;
    } cases[] = {
        {"Options for %", "Dictionary", "Options for Dictionary"},
        {"% and %", "one", "one and %"},
        {"no marker", "x", "no marker"},
        {"%", "", ""},
    };
    // Each case goes through both versions, the one for window strings and the one for CStringDyn,
    // which must agree. An empty word simply removes the marker.
    for (const Case& c : cases) {
        sv::String s = c.text;
        ReplacePlaceholder(s, c.word);
        EXPECT_EQ(s, c.expected);
        CStringDyn d(c.text);
        ReplacePlaceholderDyn(d, CStringDyn(c.word));
        EXPECT_STREQ(d.c_str(), c.expected);
    }
}

TEST(TextConversion, CodeTablesMeetAtTheBorders) {
    // The text mixes an accented letter with the curly quotes 0x93 and 0x94, and has to come back
    // unchanged from wide characters.
    const CStr16 wide = StringToStr16("na\xEFve \x93q\x94");
    EXPECT_EQ(Str16ToString(wide), "na\xEFve \x93q\x94");
    // The Windows e-acute is 0x82 in the DOS table.
    EXPECT_STREQ(Str16ToStrDyn(CStr16("caf\xE9"), 1, 0).c_str(), "caf\x82");
    // The two numbers are the source and the target table, 1 for Windows and 0 for DOS, so the way
    // back swaps them.
    EXPECT_EQ(Str16ToString(StrDynToStr16(CStringDyn("caf\x82"), 0, 1)), "caf\xE9");
}

TEST_F(ModalDlgBaseTest, SizingHelpers) {
    CModalDlgBase dlg(nullptr, 900);
    CNumericEdit e(&dlg, 20);
    SetWindowSize(&e, 90, 30);
    EXPECT_EQ(e.GetSizePixel(), (sv::Size{90, 30}));
    // Changes the height alone; the width of 90 set above must survive. SetStdWidth then does the
    // same for the other side.
    SetStdHeight(&e);
    // Asked for at run time instead of written as a number; the test relies only on its being a
    // multiple of 4.
    const uint16_t unit = AppShell().GetStdUnit();
    EXPECT_EQ(unit % 4, 0);
    EXPECT_EQ(e.GetSizePixel(), (sv::Size{90, unit}));
    SetStdWidth(&e);
    EXPECT_EQ(e.GetSizePixel(), (sv::Size{unit, unit}));
}

} // namespace
