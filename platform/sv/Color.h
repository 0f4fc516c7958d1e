#pragma once
// Colours. A colour is either one of the numbered colours below or, with the
// number kColRgb, any red, green and blue. The numbers are stored in the
// program's settings files, so they are fixed:
//
//   0 black        4 red            8 light grey    12 light red
//   1 blue         5 magenta        9 light blue    13 light magenta
//   2 green        6 brown         10 light green   14 yellow
//   3 cyan         7 grey          11 light cyan    15 white
//  16 window background      17 window text     18 menu background
//  19 menu text              20 highlight       21 highlighted text
//  22 disabled text          23 title bar       24 dialog background
//  25 button face            26 button light edge  27 button shadow edge
//  28 button text            29 colour given by red, green and blue
//
// The system colours (16 to 28) have fixed values here, the classic grey
// three-dimensional look; the program's own controls draw with them.

#include <cstdint>

namespace sv {

enum ColorName : uint16_t {
    kColBlack = 0, kColBlue, kColGreen, kColCyan, kColRed, kColMagenta, kColBrown, kColGray,
    kColLightGray, kColLightBlue, kColLightGreen, kColLightCyan, kColLightRed, kColLightMagenta,
    kColYellow, kColWhite,
    kColWindow = 16, kColWindowText, kColMenu, kColMenuText, kColHighlight, kColHighlightText,
    kColDisabledText, kColTitleBar, kColDialog, kColFace, kColLight, kColShadow, kColButtonText,
    kColRgb = 29,
};
inline constexpr uint16_t kColorNameCount = 30;

class Color {
public:
    Color() = default;
    // A numbered colour; an unknown number gives black.
    Color(ColorName name);
    Color(uint8_t r, uint8_t g, uint8_t b) : m_name(kColRgb), m_red(r), m_green(g), m_blue(b) {}
    // From a number read out of a file: 29 keeps red, green and blue at 0.
    static Color FromNumber(uint16_t number);

    ColorName GetName() const { return m_name; }
    uint8_t GetRed() const { return m_red; }
    uint8_t GetGreen() const { return m_green; }
    uint8_t GetBlue() const { return m_blue; }
    void SetRed(uint8_t v);
    void SetGreen(uint8_t v);
    void SetBlue(uint8_t v);
    // 0xRRGGBB.
    uint32_t GetRgb() const { return (uint32_t(m_red) << 16) | (uint32_t(m_green) << 8) | m_blue; }
    friend bool operator==(const Color&, const Color&) = default;

private:
    ColorName m_name = kColBlack;
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    uint8_t m_blue = 0;
};

} // namespace sv
