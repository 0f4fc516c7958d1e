/*
 * Turns the program's fonts into Qt fonts, measures text with them, and lists or matches font
 * families. Both measuring functions go through ToQFont, which starts from the application font,
 * so a change by SetAppFont also reaches fonts that leave their name or height open. Family
 * matching asks fontconfig directly; the other queries ask Qt.
 */
#include "platform/sv/Font.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>

#include <fontconfig/fontconfig.h>

#include "platform/sv/QtBridge.h"

namespace sv {

namespace {
// Qt's weights for the weights 0 to 10.
constexpr int kQtWeights[] = {400, 100, 200, 300, 350, 400, 500, 600, 700, 800, 900};

// Without an application object there is no application font to ask for, so a default QFont stands
// in.
QFont BaseFont() { return QApplication::instance() ? QApplication::font() : QFont(); }

// A font sized in points reports no pixel size (-1); QFontInfo then gives the pixels of the font
// really used.
int32_t PixelHeight(const QFont& f) {
    if (f.pixelSize() > 0)
        return f.pixelSize();
    return QFontInfo(f).pixelSize();
}
} // namespace

QFont ToQFont(const Font& font) {
    QFont f = BaseFont();
    if (!font.GetName().empty())
        f.setFamily(ToQString(font.GetName()));
    // A height of 0 or less keeps the application font's size, converted to pixels if it was set
    // in points. The result thus has a pixel size of at least 1, as Qt requires.
    const int32_t h = font.GetSize().height;
    if (h > 0)
        f.setPixelSize(h);
    else if (f.pixelSize() <= 0)
        f.setPixelSize(std::max(1, PixelHeight(f)));
    // Weights above 10 count as 10: 8 gives 700, while 12 gives 900.
    f.setWeight(QFont::Weight(kQtWeights[std::min<unsigned>(font.GetWeight(), 10)]));
    f.setItalic(font.IsItalic());
    // Whatever the kind of underline or strikeout, Qt draws its single plain line.
    f.setUnderline(font.GetUnderline() != kUnderlineNone);
    f.setStrikeOut(font.GetStrikeout() != kStrikeoutNone);
    return f;
}

Font GetAppFont() {
    const QFont f = BaseFont();
    Font font(FromQString(f.family()), Size{0, PixelHeight(f)});
    // Only bold or normal is carried over, not the finer Qt weights.
    font.SetWeight(f.bold() ? kWeightBold : kWeightNormal);
    return font;
}

void SetAppFont(const String& face, int32_t pixelHeight) {
    QFont f(ToQString(face));
    f.setPixelSize(pixelHeight);
    QApplication::setFont(f);
}

FontMetric GetFontMetric(const Font& font) {
    const QFontMetrics m(ToQFont(font));
    return FontMetric{m.ascent(), m.descent(), m.leading()};
}

// The width is the advance, and the height is the font's ascent plus descent, so an empty text is
// 0 wide but still a full line high.
Size GetTextSize(const Font& font, const String& text) {
    const QFontMetrics m(ToQFont(font));
    return Size{int32_t(m.horizontalAdvance(ToQString(text, font))), int32_t(m.height())};
}

std::vector<String> FontFamilies(std::vector<String> listed) {
    for (String& name : listed) {
        // A family that several foundries make is listed as "Family [Foundry]";
        // the user chooses the family.
        const size_t bracket = name.find(" [");
        // A bracket at the very start is left alone, so no name is cut to nothing.
        if (bracket != String::npos && bracket > 0 && name.back() == ']')
            name.erase(bracket);
    }
    // Sorted after the cutting, since unique drops only neighbours: "Helv [A]" and "Helv [B]" both
    // become "Helv" and end as one entry.
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    return listed;
}

std::vector<String> GetFontNames() {
    std::vector<String> names;
    for (const QString& f : QFontDatabase::families())
        names.push_back(FromQString(f));
    return FontFamilies(std::move(names));
}

String MatchFontFamily(const String& face) {
    if (face.empty() || !FcInit())
        return String();
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return String();
    const QByteArray name = ToQString(face).toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    // The configuration's aliases give the metric-compatible families
    // ("Arial" is matched by a sans face of the same widths).
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    // Both substitutions must come before FcFontMatch, which expects a completed pattern. It
    // answers the nearest font, so the family may differ from the face asked for.
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    String family;
    FcChar8* text = nullptr;
    // The text belongs to the match, so it is copied into family before the match is destroyed.
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &text) == FcResultMatch && text != nullptr)
        family = FromQString(QString::fromUtf8(reinterpret_cast<const char*>(text)));
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

std::vector<int32_t> GetFontSizes(const String& face) {
    const QString family = ToQString(face);
    QList<int> sizes = QFontDatabase::isSmoothlyScalable(family) ? QFontDatabase::standardSizes()
                                                                  : QFontDatabase::smoothSizes(family, QString());
    // A family with no sizes of its own gets the standard ones.
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    return std::vector<int32_t>(sizes.begin(), sizes.end());
}

bool IsScalableFont(const String& face) { return QFontDatabase::isSmoothlyScalable(ToQString(face)); }

int32_t GetScreenPpiY() {
    const QScreen* s = QGuiApplication::primaryScreen();
    // Adding 0.5 rounds to the nearest whole number: 95.6 gives 96. Without a screen the answer is
    // 96.
    const int32_t ppi = s ? int32_t(s->logicalDotsPerInchY() + 0.5) : 0;
    return ppi > 0 ? ppi : 96;
}

} // namespace sv
