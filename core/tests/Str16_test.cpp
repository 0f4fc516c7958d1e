/*
 * Checks the 16-bit string and its 8-bit sibling: copies share one buffer until an edit separates
 * them, and conversions carry character codes across without a code table. Results pass through a
 * helper that copies by length, so a failure shows the whole text and a wrong length is noticed.
 */
#include "core/Str16.h"

#include <gtest/gtest.h>

#include <string>

#include "core/StringDyn.h"

namespace {

std::u16string W(const CStr16& s) { return std::u16string(s.Data(), s.Length()); }

TEST(Str16, ConstructionSharingAndAppend) {
    CStr16 a("ab\xE9");
    EXPECT_EQ(W(a), u"ab\u00E9");
    CStr16 b(a);
    EXPECT_EQ(b.Data(), a.Data());
    b.Append(CStr16("cd"));
    EXPECT_EQ(W(a), u"ab\u00E9");
    EXPECT_EQ(W(b), u"ab\u00E9cd");
    // The source is the very buffer being extended: 5 characters must become 10, without reading
    // text already overwritten or released.
    b.Append(b);
    EXPECT_EQ(W(b), u"ab\u00E9cdab\u00E9cd");
    EXPECT_EQ(W(CStr16("x") + CStr16(u"\u263A")), u"x\u263A");
    EXPECT_EQ(CStr16(static_cast<const char*>(nullptr)).Length(), 0u);
    EXPECT_EQ(CStr16().Data()[0], 0);
}

TEST(Str16, EqualityAndCompare) {
    CStr16 empty;
    CStr16 zeroLength("x");
    zeroLength.Chop(1);
    EXPECT_TRUE(empty == zeroLength);
    EXPECT_TRUE(CStr16("abc") == CStr16(u"abc"));
    EXPECT_TRUE(CStr16("abc") != CStr16("abd"));
    EXPECT_TRUE(CStr16("abc") != empty);
    EXPECT_EQ(CompareStr16(u"abc", u"abd"), -1);
    EXPECT_EQ(CompareStr16(u"\u263A", u"a"), 1);
    EXPECT_EQ(CompareStr16(u"ab", u"ab"), 0);
    EXPECT_EQ(CompareStr16(u"ab", u"abc"), -1);
}

TEST(Str16, FindChopRemove) {
    CStr16 s("abcabc");
    struct Case {
        const char* pattern;
        uint32_t start;
        bool found;
        uint32_t pos;
    } cases[] = {{"bc", 0, true, 1}, {"bc", 2, true, 4}, {"bc", 5, false, 0},
                 {"", 0, false, 0},  {"abc", 6, false, 0}, {"x", 0, false, 0},
                 {"abcabcd", 0, false, 0}};
    for (const Case& c : cases) {
        // The 99 shows that a failed search writes 0 instead of leaving the position alone.
        uint32_t pos = 99;
        EXPECT_EQ(s.Find(CStr16(c.pattern), pos, c.start), c.found) << c.pattern << c.start;
        EXPECT_EQ(pos, c.pos);
    }
    struct EditCase {
        uint32_t start;
        uint32_t count;
        // A count beyond the end is cut to what is left, so {4, 99} drops "bc"; a start at the
        // length, {6, 1}, changes nothing.
        const char16_t* left;
    } removes[] = {{1, 2, u"aabc"}, {4, 99, u"abca"}, {6, 1, u"abcabc"}, {0, 6, u""}};
    for (const EditCase& c : removes) {
        CStr16 t(s);
        t.Remove(c.start, c.count);
        EXPECT_EQ(W(t), c.left);
        EXPECT_EQ(W(s), u"abcabc");
    }
    CStr16 c1(s), c2(s);
    c1.Chop(6);
    c2.Chop(60);
    EXPECT_EQ(c1.Length(), 0u);
    EXPECT_EQ(c2.Length(), 0u);
    EXPECT_EQ(c1.Data()[0], 0);
}

TEST(Str8, ConversionsCopyCodes) {
    CStr8 narrow(CStr16(u"a\u263A\u00FF"));
    EXPECT_STREQ(narrow.Text(), "a.\xFF");
    EXPECT_EQ(narrow.Length(), 3u);
    CStr8 joined("ab");
    CStr8 other(joined);
    joined.Append(CStr8("cd"));
    EXPECT_STREQ(joined.Text(), "abcd");
    EXPECT_STREQ(other.Text(), "ab");
    EXPECT_STREQ(CStr8(nullptr).Text(), "");

    // Codes above 0xFF become '.', even U+20AC, which the Windows code table does hold; in the
    // same way byte 0x80 widens to U+0080 below.
    CStringDyn dyn = StrDynFromStr16(CStr16(u"\u0153\u00E9\u20AC"));
    EXPECT_EQ(dyn, ".\xE9.");
    dyn = StrDynFromStr16(CStr16(u"n\u00E9"));
    EXPECT_EQ(dyn, "n\xE9");
    EXPECT_EQ(W(Str16FromStrDyn(CStringDyn("\x80\xE9"))), u"\u0080\u00E9");
}

} // namespace
