// The codec of the program's text: which escapes stand for a character,
// where a character starts seen from any of its bytes, the escape before
// a position, what a number that names no character becomes, and where a
// text may not be cut.
#include "platform/os/CharEscape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Only what AppendTextChar writes reads as an escape: a character without a
// Windows-1252 byte, or U+0081. Anything else is its bytes, a lone code
// U+0081.
TEST(CharEscapeTest, OnlyTheEscapeOfACharacterWithoutAByteIsOne) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t length;
        char32_t u;
    } cases[] = {
        {"Greek", "\x81" "3BB;x", 5, 0x3BB},
        {"beyond the first plane", "\x81" "1F600;", 7, 0x1F600},
        {"the escape's own code", "\x81" "81;", 4, 0x81},
        {"lower-case digits", "\x81" "3bb;", 5, 0x3BB},
        {"leading zeros, six digits", "\x81" "0003BB;", 8, 0x3BB},
        {"the last character", "\x81" "10FFFF;", 8, 0x10FFFF},
        {"a letter with a byte", "\x81" "41;", 0, 0},
        {"the euro sign, byte 0x80", "\x81" "20AC;", 0, 0},
        {"an undefined byte's control", "\x81" "8D;", 0, 0},
        {"a C1 control without a byte", "\x81" "80;", 4, 0x80},
        {"a surrogate", "\x81" "D800;", 0, 0},
        {"beyond U+10FFFF", "\x81" "110000;", 0, 0},
        {"seven digits", "\x81" "00003BB;", 0, 0},
        {"no digits", "\x81" ";", 0, 0},
        {"no end", "\x81" "3BB", 0, 0},
        {"a code inside", "\x81" "3B\x81" "3BB;", 0, 0},
        {"no code", "3BB;", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char32_t u = 0;
        EXPECT_EQ(os::TextEscapeAt(c.text, 0, u), c.length);
        if (c.length > 0) {
            EXPECT_EQ(u, c.u);
        }
        EXPECT_EQ(os::TextCharLength(c.text, 0), c.length > 0 ? c.length : 1);
        std::size_t pos = 0;
        EXPECT_EQ(os::NextTextChar(c.text, pos), c.length > 0 ? c.u : os::Windows1252Char(c.text[0]));
        EXPECT_EQ(pos, c.length > 0 ? c.length : 1);
    }
}

// From every byte of a text, the start of the character that holds it;
// from every position, the escape that ends there. An escape that is no
// character's leaves its bytes characters of their own.
TEST(CharEscapeTest, StartsAndEscapesBeforeAgreeWithReadingForward) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::size_t> starts; // the start of the character at each byte
    } cases[] = {
        {"plain", "ab", {0, 1}},
        {"one escape", "a\x81" "3BB;b", {0, 1, 1, 1, 1, 1, 6}},
        {"two side by side", "\x81" "3BB;\x81" "1F600;", {0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5}},
        {"the longest", "\x81" "10FFFF;", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"no character's", "\x81" "41;", {0, 1, 2, 3}},
        {"an unfinished one before one", "\x81" "3\x81" "3BB;", {0, 1, 2, 2, 2, 2, 2}},
        {"digits after one", "\x81" "3BB;3BB;", {0, 0, 0, 0, 0, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.starts.size(), c.text.size());
        for (std::size_t i = 0; i < c.text.size(); ++i)
            EXPECT_EQ(os::TextCharStart(c.text, i), c.starts[i]) << "at " << i;
        for (std::size_t end = 0; end <= c.text.size(); ++end) {
            // An escape ends at `end` when a character of several bytes starts
            // before it and the next byte starts a character of its own.
            const bool boundary = end == c.text.size() || c.starts[end] == end;
            const std::size_t start = end == 0 ? 0 : c.starts[end - 1];
            const std::size_t expected = end > 0 && boundary && end - start > 1 ? end - start : 0;
            EXPECT_EQ(os::TextEscapeBefore(c.text, end), expected) << "at " << end;
        }
    }
}

// Writing a character: its byte, its escape, and for a number that names
// no character U+FFFD, so that text never holds an escape no one reads.
TEST(CharEscapeTest, WritingGivesABytesOrAnEscapeAndReadsBack) {
    struct Case {
        char32_t u;
        std::string text;
        char32_t back;
    } cases[] = {
        {U'a', "a", U'a'},
        {0xE9, "\xE9", 0xE9},
        {0x20AC, "\x80", 0x20AC},
        {0x81, "\x81" "81;", 0x81},
        {0x8D, "\x8D", 0x8D},
        {0x3BB, "\x81" "3BB;", 0x3BB},
        {0x10FFFF, "\x81" "10FFFF;", 0x10FFFF},
        {0xD83D, "\x81" "FFFD;", 0xFFFD},
        {0xDC00, "\x81" "FFFD;", 0xFFFD},
        {0x110000, "\x81" "FFFD;", 0xFFFD},
        {0xFFFFFFFF, "\x81" "FFFD;", 0xFFFD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned long>(c.u));
        std::string text;
        os::AppendTextChar(text, c.u);
        EXPECT_EQ(text, c.text);
        std::size_t pos = 0;
        EXPECT_EQ(os::NextTextChar(text, pos), c.back);
        EXPECT_EQ(pos, text.size());
    }
}

// A text that ends after the escape code and at most six digits may be the
// first part of an escape: a cutter must not end a piece there.
TEST(CharEscapeTest, ATextEndingInsideAnEscapeIsSeen) {
    const struct {
        std::string text;
        bool inside;
    } cases[] = {
        {"", false},
        {"abc", false},
        {"a\x81", true},
        {"a\x81" "3B", true},
        {"\x81" "10FFFF", true},
        {"\x81" "1234567", false},
        {"\x81" "3BB;", false},
        {"\x81" "3BB;3B", false},
        {"\x81" "3BZ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::EndsInUnfinishedEscape(c.text), c.inside) << c.text;
}

} // namespace
