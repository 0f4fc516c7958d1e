#pragma once
// Character attributes of a project's text: the character codes in force,
// the paragraph geometry, the font built from them and the paragraph's pixel
// edges. Geometry, font sizes and tab stops are kept in document units of
// 1/3600 inch and converted to device pixels through a TScaleRatio.

#include <cstdint>

#include "documents/MdfTagList.h"
#include "platform/sv/Font.h"

class CDocScale;

// Document units per inch.
inline constexpr int32_t kDocUnitsPerInch = 3600;
// Tab stops lie every half inch.
inline constexpr int32_t kTabStep = 1800;

// Conversion between document units and device pixels along one axis.
struct TScaleRatio {
    int32_t multiplier = 1; // pixels per inch
    int32_t divisor = 80;   // document units per inch
    int32_t toDevice = 0;   // rounding towards the device
    int32_t fromDevice = 0; // rounding from the device

    // The ratio of a device with that many pixels per inch.
    static TScaleRatio ForPixelsPerInch(int32_t ppi) { return {ppi, kDocUnitsPerInch, kDocUnitsPerInch / 2, ppi / 2}; }
    int32_t ToDevice(int32_t value) const;
    int32_t FromDevice(int32_t pixels) const;
    friend bool operator==(const TScaleRatio&, const TScaleRatio&) = default;
};

// The geometry of a paragraph in document units.
struct TParaGeometry {
    int32_t pageWidth = 30600; // 8.5 inches
    int32_t leftMargin = 3600;
    int32_t leftIndent = 0;  // all lines, from the left margin
    int32_t firstIndent = 0; // first line, from the left indent
    int32_t rightIndent = 0; // from the right margin
    int32_t rightMargin = 5400;

    int32_t LeftTextEdge() const { return leftMargin + leftIndent; }
    int32_t RightTextEdge() const { return pageWidth - rightMargin - rightIndent; }
    int32_t FirstLineStart() const { return LeftTextEdge() + firstIndent; }
    // A page of 8 to 11 inches, edges on the page and an inch of text at least.
    bool IsValid() const;
    // Keeps a valid geometry; replaces an invalid one by the defaults as a whole.
    void Validate();
    // Converts every value with (value x multiplier + rounding) / divisor.
    void Scale(int32_t multiplier, int32_t divisor, int32_t rounding);
    friend bool operator==(const TParaGeometry&, const TParaGeometry&) = default;
};

// A font and what changed about it, as the font dialog and the tool bar
// hand it to a document window.
struct TFontRecord {
    enum : uint8_t { kFace = 0, kSize = 1, kItalic = 2, kBold = 3 };
    sv::Font font;
    uint8_t changed[5] = {0, 0, 0, 0, 0};
};

// Colour states of an attribute.
enum : int16_t {
    kColorUnset = 0,
    kColorMarked = 1, // red because the text is not the sentence's own
    kColorNormal = 2,
};

class CCharAttr {
public:
    CCharAttr();

    // The four pixel edges from the geometry.
    void SetScale(const TScaleRatio& ratio);
    // Copies and validates the geometry; the pixel edges stay as they were.
    void SetGeometry(const TParaGeometry& geometry);
    void GetGeometry(TParaGeometry& geometry) const { geometry = m_geometry; }
    // Takes a font chosen by the user and writes it into the codes.
    void SetFromFont(CDocScale& scale, const sv::Font& font, const TScaleRatio& yRatio);
    // Draws the text red (not the sentence's own text) or in the normal colour;
    // red by the text's own codes stays red.
    void SetMarked(bool marked);
    // The pixel x of the next half-inch stop after x (the left text edge for
    // an x before it).
    int32_t NextTabStop(int32_t x, const TScaleRatio& ratio) const;
    // The codes of the font properties that the record says changed.
    void ChangedFontCodes(CMdfTagList& list, const TFontRecord& record) const;

    CMdfTagList m_codes;
    // The character codes of the paragraph's style, to which the end of
    // character formatting returns.
    CMdfTagList m_paragraphCodes;
    TParaGeometry m_geometry;
    // Pixel edges: left margin, left text edge, right text edge, first-line start.
    int32_t m_leftMargin = 0;
    int32_t m_leftEdge = 0;
    int32_t m_rightEdge = 0;
    int32_t m_firstStart = 0;
    sv::Font m_font;
    int16_t m_size = 0; // font height in document units
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_red = false; // red by the document's own codes
    int16_t m_colorState = kColorUnset;
    bool m_fontChanged = true;
    int16_t m_paraCodes = 0;
};
