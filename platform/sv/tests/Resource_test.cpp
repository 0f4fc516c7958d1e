// Reading resource text, and Windows-1252 text across the Qt border.
#include <gtest/gtest.h>

#include "SvTestSupport.h"

#include "platform/sv/Application.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Dialog.h"
#include "platform/sv/Resource.h"
#include "platform/sv/Text.h"

namespace {

// Checks the reading of resource text into strings, dialogs, controls and pointers, the conversion
// between Windows-1252, UTF-8 and UTF-16, and the pixels a dialog keeps of what is drawn. This
// function stands in for the picture files: RegisterResources calls it with the name a bitmap or
// pointer line gives and gets back the XPM text, or nothing. The resource tests share one
// process-wide table, which their fixture empties before and after each of them; the text and
// drawing tests do not use it.
std::optional<std::string> Pictures(std::string_view name) {
    // Two pixels wide and one high, red then blue, so the hot spot 1 0 used below is the
    // right-hand pixel.
    if (name == "dot.xpm")
        return std::string("static const char* p[] = {\"2 1 2 1\", \"a c #FF0000\", \"b c #0000FF\", \"ab\"};");
    // The "missing.xpm" case relies on this: a picture without text makes the whole registration
    // fail.
    return std::nullopt;
}

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override { sv::ClearResources(); }
    void TearDown() override { sv::ClearResources(); }
};

TEST_F(ResourceTest, ReadsDialogsStringsAndPictures) {
    // Resource text is UTF-8 and is stored as Windows-1252, so the two bytes C3 A9 become the
    // single byte E9. The list box leaves out title and rectangle and must end up with an empty
    // rectangle.
    const char* text = "# comment\n"
                       "string 15 \"Caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \\\"x\\\"\"\n"
                       "string 17 \"two\\nlines\"\n"
                       "dialog 300 \"Options\" 400 200\n"
                       "  check 1 \"Save ~As Default\"\n"
                       "  edit 7 \"\" 10 20 100 24\n"
                       "  listbox 8\n"
                       "end\n"
                       "bitmap 40 dot.xpm\n"
                       "pointer 41 dot.xpm 1 0\n";
    std::string error;
    ASSERT_TRUE(sv::RegisterResources(text, Pictures, &error)) << error;
    EXPECT_EQ(sv::ResString(15), "Caf\xE9 \x93quoted\x94 \"x\"");
    EXPECT_FALSE(sv::HasResString(16));
    EXPECT_EQ(sv::ResString(17), "two\nlines");
    const sv::DialogDef* d = sv::FindDialog(300);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title, "Options");
    EXPECT_EQ(d->size, (sv::Size{400, 200}));
    ASSERT_EQ(d->controls.size(), 3u);
    const sv::ControlDef* edit = sv::FindControl(300, 7);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->kind, sv::ControlKind::kEdit);
    // The four numbers are x, y, width and height, not two corners.
    EXPECT_EQ(edit->rect, sv::Rectangle(sv::Point{10, 20}, sv::Size{100, 24}));
    EXPECT_TRUE(sv::FindControl(300, 8)->rect.IsEmpty());
    EXPECT_EQ(sv::FindControl(300, 9), nullptr);
    ASSERT_NE(sv::FindPointer(41), nullptr);
    EXPECT_EQ(sv::FindPointer(41)->hotSpot, (sv::Point{1, 0}));
}

TEST_F(ResourceTest, RefusesDamagedTextAndNamesTheLine) {
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"string 1 \"open\n", "line 1"},
        {"string 70000 \"x\"\n", "line 1"},
        {"dialog 3 \"D\" 10 10\n  button x \"B\"\nend\n", "line 2"},
        {"dialog 3 \"D\" 10 10\n  slider 2 \"B\"\nend\n", "line 2"},
        {"dialog 3 \"D\" 10 10\n  button 2 \"B\"\n", "line 2"},
        {"dialog 3 \"D\" 10 10\n  button 2 \"B\" 1 2 3\nend\n", "line 2"},
        {"bitmap 5 missing.xpm\n", "line 1"},
        {"menu 5\n", "line 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(sv::RegisterResources(c.text, Pictures, &error)) << c.text;
        // The message must begin with the line; finding it further on would not do.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    }
}

TEST(Text, WindowsCodesRoundTripThroughUnicode) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += char(c);
    // 0x81, the escape's code, comes back as its own escape (below).
    std::string withoutEscapeCode = all;
    // The string starts at code 1, so index 0x80 holds code 0x81.
    withoutEscapeCode.erase(0x80, 1);
    EXPECT_EQ(sv::TextFromUtf16(sv::Utf16FromAnsi(withoutEscapeCode)), withoutEscapeCode);
    // The literal is split because a hex escape takes in every hex digit that follows it.
    EXPECT_EQ(sv::TextFromUtf16(sv::Utf16FromAnsi("\x81")), "\x81" "81;");
    EXPECT_EQ(sv::Utf16ForDisplay("\x81" "81;"), u"\u0081");
    EXPECT_EQ(sv::AnsiFromUtf8(sv::Utf8FromAnsi(all)), all);
    EXPECT_EQ(sv::Utf16FromAnsi("\x80\x93\x94"), u"\u20AC\u201C\u201D");
    EXPECT_EQ(sv::TextFromUtf16(u"\u4E2D"), "\x81" "4E2D;");
    // Bytes that are not UTF-8 stand for themselves.
    EXPECT_EQ(sv::AnsiFromUtf8("caf\xE9"), "caf\xE9");
}

TEST(Text, AccentedTextSurvivesTheWidgets) {
    svtest::EnsureApp();
    sv::Dialog dlg(nullptr);
    sv::FixedText label(&dlg, 1);
    sv::Edit edit(&dlg, 2);
    sv::CheckBox box(&dlg, 3);
    // The samples hold what a widget might alter: codes from 0x80 to 0x9F, the "~" mnemonic, and a
    // plain "&", which Qt would read as a mnemonic mark.
    const char* samples[] = {"\x93" "Caf\xE9" "\x94 na\xEFve \x96 \x80" "5", "~Save As Default", "a & b"};
    for (const char* s : samples) {
        label.SetText(s);
        edit.SetText(s);
        box.SetText(s);
        EXPECT_EQ(label.GetText(), s);
        EXPECT_EQ(edit.GetText(), s);
        EXPECT_EQ(box.GetText(), s);
    }
}

TEST(Drawing, InvertingTwiceRestoresTheRetainedImage) {
    svtest::EnsureApp();
    sv::Dialog dlg(nullptr);
    dlg.SetOutputSizePixel({50, 40});
    dlg.Snapshot();
    const uint32_t bg = sv::Color(sv::kColDialog).GetRgb();
    EXPECT_EQ(dlg.GetPixel({10, 10}), bg);
    // The numbers are corners, the right and bottom ones included, so x = 21 is the first column
    // left alone. Inverting flips all 24 colour bits, and doing it twice gives the old value.
    dlg.Invert(sv::Rectangle(5, 5, 20, 20));
    EXPECT_EQ(dlg.GetPixel({10, 10}), bg ^ 0xFFFFFFu);
    EXPECT_EQ(dlg.GetPixel({21, 10}), bg);
    dlg.Invert(sv::Rectangle(5, 5, 20, 20));
    EXPECT_EQ(dlg.GetPixel({10, 10}), bg);

    // The map origin shifts what is drawn; Scroll moves the picture.
    dlg.SetMapOrigin({-10, 0});
    dlg.SetLineColor(sv::Color(sv::kColBlack));
    dlg.SetFillColor(sv::Color(sv::kColBlack));
    // A column one pixel wide at x = 12, which the origin of -10 moves to pixel 2. GetPixel and
    // Scroll count in real pixels: scrolling by 3 takes the column to 5 and leaves background at
    // 2.
    dlg.DrawRect(sv::Rectangle(12, 0, 12, 39));
    EXPECT_EQ(dlg.GetPixel({2, 5}), 0u);
    dlg.Scroll(3, 0);
    EXPECT_EQ(dlg.GetPixel({5, 5}), 0u);
    EXPECT_EQ(dlg.GetPixel({2, 5}), bg);
}

} // namespace
