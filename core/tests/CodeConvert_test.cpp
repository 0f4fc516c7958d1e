#include "core/CodeConvert.h"

#include <gtest/gtest.h>

namespace {

TEST(CodeConvert, Utf8BothWays) {
    struct Case {
        const char* win;
        const char* utf8;
    } cases[] = {
        {"c\xF4te", "c\xC3\xB4te"},
        {"\x80 \x9C \x85", "\xE2\x82\xAC \xC5\x93 \xE2\x80\xA6"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8FromWin1252(std::string_view(c.win)), c.utf8);
        EXPECT_EQ(Win1252FromUtf8(c.utf8), c.win);
    }
    // Characters outside the code table become "?"; bytes that are not UTF-8
    // are kept as Windows-1252 text.
    EXPECT_EQ(Win1252FromUtf8("\xE2\x98\xBA x"), "? x");
    EXPECT_EQ(Win1252FromUtf8("\xF0\x9F\x98\x80"), "?");
    EXPECT_EQ(Win1252FromUtf8("caf\xE9"), "caf\xE9");
    EXPECT_EQ(Win1252FromUtf8("\xC3"), "\xC3");
    EXPECT_EQ(Win1252FromUtf8("\xC0\xAF"), "\xC0\xAF"); // overlong form refused
    CStringDyn s = StringDynFromUtf8("na\xC3\xAFve");
    EXPECT_EQ(s, "na\xEFve");
    EXPECT_EQ(Utf8FromWin1252(s), "na\xC3\xAFve");
}

TEST(CodeConvert, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(Win1252FromUtf8(Utf8FromWin1252(all)), all);
    EXPECT_EQ(Win1252FromUtf16(Utf16FromWin1252(all)), all);
}

TEST(CodeConvert, Utf16BothWays) {
    EXPECT_EQ(Utf16FromWin1252(std::string_view("\x80\xE9")), u"\u20AC\u00E9");
    EXPECT_EQ(Win1252FromUtf16(u"\u20AC\u00E9\u263A"), "\x80\xE9?");
    EXPECT_EQ(Win1252FromUtf16(u"\U0001F600!"), "?!");
    EXPECT_EQ(StringDynFromUtf16(u"\u0153uvre"), "\x9C" "uvre");
    unsigned char c = 0;
    EXPECT_FALSE(Win1252FromUnicode(0x0080, c));
    EXPECT_EQ(c, '?');
    EXPECT_TRUE(Win1252FromUnicode(0x0178, c));
    EXPECT_EQ(c, 0x9F);
}

// Decomposed letters (base + combining mark), as some editors and systems
// write them, reach the engine as the letter of the code table.
TEST(CodeConvert, CombiningMarksCompose) {
    struct Case {
        const char* utf8;
        const char16_t* utf16;
        const char* win;
    } cases[] = {
        {"e\xCC\x81", u"e\u0301", "\xE9"},
        {"ma\xCC\x81s", u"ma\u0301s", "m\xE1s"},
        {"Ni\xCC\x83o n\xCC\x83", u"Ni\u0303o n\u0303", "Ni?o \xF1"}, // no i-tilde in the table
        {"c\xCC\xA7" "a", u"c\u0327a", "\xE7" "a"},
        {"Y\xCC\x88 s\xCC\x8C", u"Y\u0308 s\u030C", "\x9F \x9A"},
        {"A\xCC\x8A", u"A\u030A", "\xC5"},
        {"\xCC\x81" "e", u"\u0301e", "?e"},        // a mark with no letter before it
        {"x\xCC\x81", u"x\u0301", "x?"},        // no precomposed form
        {"e\xCC\x81\xCC\x81", u"e\u0301\u0301", "\xE9?"}, // one mark per letter
        {"m\xC3\xA1s", u"m\u00E1s", "m\xE1s"}, // precomposed stays as it is
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Win1252FromUtf8(c.utf8), c.win) << c.utf8;
        EXPECT_EQ(Win1252FromUtf16(c.utf16), c.win) << c.utf8;
    }
    EXPECT_EQ(StringDynFromUtf8("cafe\xCC\x81"), "caf\xE9");
    // A byte that is not UTF-8 is kept as it is and composes with nothing.
    EXPECT_EQ(Win1252FromUtf8("\xE9\xCC\x81"), "\xE9?");
}

} // namespace
