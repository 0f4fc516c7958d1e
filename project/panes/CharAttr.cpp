/*
 * Turns paragraph geometry and fonts from document units into pixels and back, and keeps the
 * colour state of the text. All conversions go through one rounding division. The pixel edges are
 * a cached result of the geometry: SetGeometry does not refresh them, so SetScale has to follow it
 * before NextTabStop or a reader of the edges relies on them.
 */
#include "project/panes/CharAttr.h"

#include "project/panes/DocScale.h"

namespace {
int32_t Convert(int32_t value, int32_t multiplier, int32_t rounding, int32_t divisor) {
    if (divisor == 0)
        return 0;
    // The product is taken in 64 bits so that it cannot overflow before the division. At 96 pixels
    // per inch 100 units give (100 x 96 + 1800) / 3600 = 3 pixels.
    return int32_t((int64_t(value) * multiplier + rounding) / divisor);
}
} // namespace

int32_t TScaleRatio::ToDevice(int32_t value) const { return Convert(value, multiplier, toDevice, divisor); }
// The same ratio turned over: 144 pixels at 96 per inch give (144 x 3600 + 48) / 96 = 5400 units.
int32_t TScaleRatio::FromDevice(int32_t pixels) const { return Convert(pixels, divisor, fromDevice, multiplier); }

bool TParaGeometry::IsValid() const {
    auto onPage = [](int32_t v) { return v >= 0 && v <= 39600; };
    if (pageWidth < 28800 || pageWidth > 39600)
        return false;
    if (!onPage(LeftTextEdge()) || !onPage(RightTextEdge()) || !onPage(FirstLineStart()))
        return false;
    // The first line is tested apart from the others because a negative first indent starts it
    // further left and a positive one further right.
    return RightTextEdge() - kDocUnitsPerInch >= FirstLineStart() &&
           RightTextEdge() - kDocUnitsPerInch >= LeftTextEdge();
}

void TParaGeometry::Validate() {
    if (!IsValid())
        *this = TParaGeometry();
}

void TParaGeometry::Scale(int32_t multiplier, int32_t divisor, int32_t rounding) {
    // The result is not validated, and a divisor of 0 sets every value to 0.
    for (int32_t* v : {&pageWidth, &leftMargin, &leftIndent, &firstIndent, &rightIndent, &rightMargin})
        *v = Convert(*v, multiplier, rounding, divisor);
}

CCharAttr::CCharAttr() {
    m_font.SetAlign(sv::kAlignBaseline);
    m_font.SetTransparent(false);
    m_font.SetColor(sv::Color(sv::kColWindowText));
    m_font.SetFillColor(sv::Color(sv::kColWindow));
    // An even ratio without rounding makes the pixel edges equal to the document units until a
    // real scale is set.
    SetScale(TScaleRatio{100, 100, 0, 0});
}

void CCharAttr::SetScale(const TScaleRatio& r) {
    m_leftMargin = r.ToDevice(m_geometry.leftMargin);
    m_leftEdge = r.ToDevice(m_geometry.LeftTextEdge());
    m_rightEdge = r.ToDevice(m_geometry.RightTextEdge());
    m_firstStart = r.ToDevice(m_geometry.FirstLineStart());
}

void CCharAttr::SetGeometry(const TParaGeometry& geometry) {
    m_geometry = geometry;
    m_geometry.Validate();
}

void CCharAttr::SetFromFont(CDocScale& scale, const sv::Font& font, const TScaleRatio& yRatio) {
    m_font = font;
    m_bold = font.GetWeight() == sv::kWeightBold;
    m_italic = font.IsItalic();
    if (m_colorState == kColorMarked)
        m_red = false;
    else
        m_red = font.GetColor().GetName() == sv::kColRed;
    m_size = int16_t(yRatio.FromDevice(font.GetSize().height));
    scale.StoreCodes(*this);
}

void CCharAttr::SetMarked(bool marked) {
    if ((marked && m_colorState == kColorMarked) || (!marked && m_colorState == kColorNormal))
        return;
    // Neither the colour nor the state changes here.
    if (!marked && m_red)
        return;
    if (marked) {
        m_font.SetColor(sv::Color(sv::kColRed));
        m_colorState = kColorMarked;
    } else {
        m_font.SetColor(sv::Color(sv::kColWindowText));
        m_colorState = kColorNormal;
    }
    m_font.SetFillColor(sv::Color(sv::kColWindow));
    m_fontChanged = true;
}

int32_t CCharAttr::NextTabStop(int32_t x, const TScaleRatio& r) const {
    if (x < m_leftEdge)
        return m_leftEdge;
    const int32_t d = r.FromDevice(x);
    // Stops count from 0, not from the text edge, and a position on a stop moves on to the next:
    // at 96 pixels per inch x = 144 is 5400 units, so the result is 7200 units or 192 pixels.
    return r.ToDevice((d / kTabStep + 1) * kTabStep);
}

void CCharAttr::ChangedFontCodes(CMdfTagList& list, const TFontRecord& record) const {
    list = CMdfTagList();
    auto take = [&](char code) {
        const CMdfTag tag = m_codes.Find('c', code);
        if (!tag.IsEmpty())
            list.Append(tag);
    };
    // Face and size share one code, so a change of either takes it once.
    if (record.changed[TFontRecord::kFace] || record.changed[TFontRecord::kSize])
        take('g');
    if (record.changed[TFontRecord::kBold])
        take('a');
    if (record.changed[TFontRecord::kItalic])
        take('b');
}
