/*
 * Fills the fonts, colours and speech values from a text file in which position alone gives a line
 * its meaning. Load first sets the defaults of both font bundles, then ReadBundles sends one
 * reader through the entry, inflection and speech bundles. Each bundle checks its tag line before
 * taking its records, and every value goes through NextLine, so the bundles must be read in file
 * order.
 */
#include "app/UiSettings.h"

#include <algorithm>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "core/FileSystem.h"

namespace {

// The next line; false when the file is in error or has no more lines.
bool NextLine(CTextReader& file, CStringDyn& line) {
    if (file.Error() != 0)
        return false;
    file.ReadLine(line);
    if (file.Error() != 0)
        return false;
    // An empty line in mid-file counts as a line and later reads as 0. Only an empty line at end
    // of file means there is nothing left, so a last line with text and no line break is still
    // used.
    return !(file.IsEof() && line.IsEmpty());
}

int16_t Number(const CStringDyn& line) {
    int16_t v = 0;
    // A line without a number reads as 0, the setting's default.
    (void)line.ToShort(v);
    return v;
}

// Reads the tag line; false (after the message for a wrong tag) when the
// bundle is not there.
bool ReadTag(CTextReader& file, const char* tag) {
    CStringDyn line;
    if (!NextLine(file, line))
        return false;
    if (line.CompareText(tag) != CompareEqual) {
        ShowError(str::kWrongVersion);
        return false;
    }
    return true;
}

sv::Font DefaultFont(uint16_t colorNumber, bool keepColor) {
    sv::Font f = sv::GetAppFont();
    f.SetAlign(sv::kAlignBaseline);
    f.SetTransparent(true);
    if (!keepColor)
        f.SetColor(sv::Color::FromNumber(colorNumber));
    return f;
}
} // namespace

void ReadBundleColor(CTextReader& file, sv::Color& color) {
    CStringDyn line;
    if (!NextLine(file, line))
        return;
    const int16_t n = Number(line);
    // A plain cast would turn -1 into 65535, so negative numbers become colour 0.
    color = sv::Color::FromNumber(n >= 0 ? uint16_t(n) : uint16_t(0));
}

void ReadBundleFont(CTextReader& file, sv::Font& font) {
    CStringDyn lines[9];
    // All nine lines are collected before any is interpreted, so a record cut short leaves the
    // caller's font as it was.
    for (CStringDyn& l : lines)
        if (!NextLine(file, l))
            return;
    const int16_t colorNumber = Number(lines[0]);
    sv::Font f(StrDynToString(lines[1]), sv::Size{0, Number(lines[2])});
    f.SetColor(sv::Color::FromNumber(colorNumber >= 0 ? uint16_t(colorNumber) : uint16_t(0)));
    const int16_t weight = Number(lines[3]);
    // The number is range-checked before the cast to the enumeration; -1, for instance, gives
    // kWeightDontKnow. Underline and strikeout below fall back to their "none" values in the same
    // way.
    f.SetWeight(weight >= 0 && weight <= sv::kWeightBlack ? sv::FontWeight(weight) : sv::kWeightDontKnow);
    f.SetItalic(Number(lines[4]) != 0);
    const int16_t underline = Number(lines[5]);
    f.SetUnderline(underline >= 0 && underline <= sv::kUnderlineDotted ? sv::FontUnderline(underline)
                                                                        : sv::kUnderlineNone);
    const int16_t strikeout = Number(lines[6]);
    f.SetStrikeout(strikeout >= 0 && strikeout <= sv::kStrikeoutDouble ? sv::FontStrikeout(strikeout)
                                                                        : sv::kStrikeoutNone);
    f.SetOutline(Number(lines[7]) != 0);
    f.SetShadow(Number(lines[8]) != 0);
    font = f;
}

template <size_t kFonts, size_t kMetrics>
void TFontBundle<kFonts, kMetrics>::SetDefaults(const std::array<int16_t, kFonts>& colors) {
    // With colours {-1, 14}, font 0 keeps the application font's colour and font 1 gets colour 14.
    // The clamp to 0 only keeps the cast in range; that 0 is not used, because keepColor is true
    // for negative entries.
    for (size_t i = 0; i < kFonts; ++i)
        fonts[i] = DefaultFont(uint16_t(std::max<int16_t>(colors[i], 0)), colors[i] < 0);
    colorA = sv::Color::FromNumber(12);
    colorB = sv::Color::FromNumber(25);
    metrics = {};
}

template <size_t kFonts, size_t kMetrics> void TFontBundle<kFonts, kMetrics>::Read(CTextReader& file, const char* tag) {
    if (!ReadTag(file, tag))
        return;
    for (sv::Font& f : fonts)
        ReadBundleFont(file, f);
    ReadBundleColor(file, colorA);
    ReadBundleColor(file, colorB);
}

// The template's bodies are visible only here, so a bundle of another size needs its own
// instantiation or it will not link.
template struct TFontBundle<8, 2>;
template struct TFontBundle<5, 3>;

void TSpeechSettings::Read(CTextReader& file) {
    // The order of these pointers is the order of the lines in the file. When the lines run out,
    // the remaining fields keep the values they had.
    int16_t* fields[4] = {&voice, &volume, &pitch, &rate};
    for (int16_t* f : fields) {
        CStringDyn line;
        if (!NextLine(file, line))
            return;
        *f = Number(line);
    }
}

void TSpeechBundle::Read(CTextReader& file) {
    if (!ReadTag(file, kTag))
        return;
    for (TSpeechSettings& r : records)
        r.Read(file);
}

void TUiSettings::Load(const CStringDyn& name) {
    m_entry.SetDefaults();
    m_infl.SetDefaults();
    std::unique_ptr<CTextReader> file = OpenTextFileRead(kDirPrevApp, name, 't');
    if (!file || file->Error() != 0)
        return;
    ReadBundles(*file);
    file->Close();
}

void TUiSettings::ReadBundles(CTextReader& file) {
    m_entry.Read(file);
    m_infl.Read(file);
    m_speech.Read(file);
}
