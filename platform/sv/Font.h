#pragma once
// Fonts: a description (face, pixel size, weight, attributes, colours) that
// windows draw and measure with. Heights are pixels; a height of 0 takes the
// application font's height.

#include <vector>

#include "platform/sv/Color.h"
#include "platform/sv/Types.h"

namespace sv {

// Weights, stored as numbers in the settings files.
enum FontWeight : uint16_t {
    kWeightDontKnow = 0, kWeightThin, kWeightUltraLight, kWeightLight, kWeightSemiLight,
    kWeightNormal, kWeightMedium, kWeightSemiBold, kWeightBold, kWeightUltraBold, kWeightBlack,
};
enum FontUnderline : uint16_t { kUnderlineNone = 0, kUnderlineSingle, kUnderlineDouble, kUnderlineDotted };
enum FontStrikeout : uint16_t { kStrikeoutNone = 0, kStrikeoutSingle, kStrikeoutDouble };
// Which point of the text a drawing position names.
enum FontAlign : uint16_t { kAlignTop = 0, kAlignBaseline = 1, kAlignBottom = 2 };
// The character set of a font: the IBM PC set needs the DOS code table.
enum FontCharSet : uint16_t { kCharSetAnsi = 0, kCharSetIbmPc = 1, kCharSetSymbol = 2 };

class Font {
public:
    Font() = default;
    Font(const String& name, Size size) : m_name(name), m_size(size) {}

    const String& GetName() const { return m_name; }
    void SetName(const String& name) { m_name = name; }
    Size GetSize() const { return m_size; }
    void SetSize(Size size) { m_size = size; }
    FontWeight GetWeight() const { return m_weight; }
    void SetWeight(FontWeight w) { m_weight = w; }
    bool IsItalic() const { return m_italic; }
    void SetItalic(bool on) { m_italic = on; }
    FontUnderline GetUnderline() const { return m_underline; }
    void SetUnderline(FontUnderline u) { m_underline = u; }
    FontStrikeout GetStrikeout() const { return m_strikeout; }
    void SetStrikeout(FontStrikeout s) { m_strikeout = s; }
    bool IsOutline() const { return m_outline; }
    void SetOutline(bool on) { m_outline = on; }
    bool IsShadow() const { return m_shadow; }
    void SetShadow(bool on) { m_shadow = on; }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    const Color& GetFillColor() const { return m_fill; }
    void SetFillColor(const Color& c) { m_fill = c; }
    bool IsTransparent() const { return m_transparent; }
    void SetTransparent(bool on) { m_transparent = on; }
    FontAlign GetAlign() const { return m_align; }
    void SetAlign(FontAlign a) { m_align = a; }
    FontCharSet GetCharSet() const { return m_charSet; }
    void SetCharSet(FontCharSet c) { m_charSet = c; }
    friend bool operator==(const Font&, const Font&) = default;

private:
    String m_name;
    Size m_size;
    FontWeight m_weight = kWeightNormal;
    bool m_italic = false;
    FontUnderline m_underline = kUnderlineNone;
    FontStrikeout m_strikeout = kStrikeoutNone;
    bool m_outline = false;
    bool m_shadow = false;
    Color m_color = Color(kColBlack);
    Color m_fill = Color(kColWhite);
    bool m_transparent = true;
    FontAlign m_align = kAlignTop;
    FontCharSet m_charSet = kCharSetAnsi;
};

struct FontMetric {
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t leading = 0;
    // Ascent plus descent.
    int32_t LineHeight() const { return ascent + descent; }
};

// The application's standard font (the face and pixel height that dialogs use).
Font GetAppFont();
// Changes the application font; the tests pin a font installed everywhere.
void SetAppFont(const String& face, int32_t pixelHeight);
FontMetric GetFontMetric(const Font& font);
// Width and height of a single-line text in the font.
Size GetTextSize(const Font& font, const String& text);
// The font families installed, sorted, each once; and the sizes (pixels) a
// face offers fixed, or the standard sizes for a scalable face.
std::vector<String> GetFontNames();
// The family names of a list of Qt's font names: a family that several
// foundries make ("C059 [UKWN]") once, without the foundry; sorted.
std::vector<String> FontFamilies(std::vector<String> listed);
// The installed family the system's font configuration draws for a face
// ("Arial" gives a metric-compatible sans family where Arial itself is
// missing); empty when it answers none.
String MatchFontFamily(const String& face);
std::vector<int32_t> GetFontSizes(const String& face);
// Whether the face scales to any size (otherwise it offers fixed sizes only).
bool IsScalableFont(const String& face);
// The screen's vertical pixels per inch, for converting points to pixels.
int32_t GetScreenPpiY();

} // namespace sv
