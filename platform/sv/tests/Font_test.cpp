// Fonts of the window layer: the characters a font of the IBM PC character
// set draws, the families offered to the user, and the family the system's
// font configuration draws for a face that is missing.
#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <string>

#include "SvTestSupport.h"
#include "platform/sv/Font.h"
#include "platform/sv/QtBridge.h"
#include "platform/sv/Text.h"

namespace {

// The character code page 437 gives for a code, through the C library's
// converter; 0 when it answers none.
char16_t Cp437ByIconv(unsigned char code) {
    iconv_t cd = iconv_open("UTF-16LE", "CP437");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 0;
    char in[1] = {static_cast<char>(code)};
    char out[4] = {};
    char* inp = in;
    char* outp = out;
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1) || outLeft != 2)
        return 0;
    return char16_t(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
}

// The 256 codes of the IBM PC character set: letters, signs, box drawing
// and Greek above 127 as code page 437 has them, ASCII from 32 to 126, and
// the pictures its fonts draw for the control codes and 127.
TEST(IbmPcCharSet, EveryCodeIsTheCharacterOfCodePage437) {
    for (int code = 128; code < 256; ++code) {
        const char16_t expected = Cp437ByIconv(static_cast<unsigned char>(code));
        ASSERT_NE(expected, 0) << "no converter for code page 437";
        EXPECT_EQ(sv::IbmPcCharacter(static_cast<unsigned char>(code)), expected) << code;
    }
    for (int code = 32; code < 127; ++code)
        EXPECT_EQ(sv::IbmPcCharacter(static_cast<unsigned char>(code)), char16_t(code)) << code;
    const struct {
        unsigned char code;
        char16_t drawn;
    } pictures[] = {{1, u'\u263A'}, {3, u'\u2665'}, {15, u'\u263C'}, {20, u'\u00B6'},
                    {24, u'\u2191'}, {31, u'\u25BC'}, {127, u'\u2302'}};
    for (const auto& p : pictures)
        EXPECT_EQ(sv::IbmPcCharacter(p.code), p.drawn) << int(p.code);
}

// A text reaches Qt in the character set of the font it is drawn in.
TEST(IbmPcCharSet, AFontOfTheSetDrawsItsCharacters) {
    svtest::EnsureApp();
    sv::Font dos("DejaVu Sans Mono", sv::Size{0, 14});
    dos.SetCharSet(sv::kCharSetIbmPc);
    const sv::Font windows("DejaVu Sans Mono", sv::Size{0, 14});
    const sv::String text = "\x82\xDB\x9C";
    EXPECT_EQ(sv::ToQString(text, dos), QString::fromUtf16(u"\u00E9\u2588\u00A3"));
    EXPECT_EQ(sv::ToQString(text, windows), QString::fromUtf16(u"\u201A\u00DB\u0153"));
}

// The families offered are family names, each once, without the foundry
// that Qt adds when several make the same family.
TEST(FontNames, AreFamiliesEachOnce) {
    svtest::EnsureApp();
    const std::vector<sv::String> names = sv::GetFontNames();
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    for (const sv::String& name : names)
        EXPECT_EQ(name.find(" ["), sv::String::npos) << name;
    EXPECT_EQ(sv::FontFamilies({"DejaVu Math TeX Gyre", "C059 [UKWN]", "Arial", "C059 [URW]", "Odd [x] Name"}),
              (std::vector<sv::String>{"Arial", "C059", "DejaVu Math TeX Gyre", "Odd [x] Name"}));
}

// A missing face is drawn in the family the font configuration matches for
// it: a metric-compatible sans face for Arial, never an unrelated serif.
TEST(FontNames, AMissingFaceMatchesAFamilyOfItsKind) {
    svtest::EnsureApp();
    const std::vector<sv::String> names = sv::GetFontNames();
    const sv::String arial = sv::MatchFontFamily("Arial");
    ASSERT_FALSE(arial.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), arial), names.end()) << arial;
    if (std::find(names.begin(), names.end(), "Liberation Sans") != names.end() &&
        std::find(names.begin(), names.end(), "Arial") == names.end()) {
        EXPECT_EQ(arial, "Liberation Sans");
    }
    EXPECT_EQ(arial.find("Serif"), sv::String::npos) << arial;
    EXPECT_TRUE(sv::MatchFontFamily("").empty());
}

} // namespace
