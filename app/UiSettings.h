#pragma once
// The user-interface settings file MTUI.CFG: the fonts and colours of the
// dictionary-entry and inflection windows and the speech settings of each
// language. Read once at start-up, never written; whatever the file lacks
// keeps its built-in default.

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/StringDyn.h"
#include "core/TextReader.h"
#include "platform/sv/Color.h"
#include "platform/sv/Font.h"

// The largest of three font metric values met on a line and their sum;
// filled by the windows that measure the fonts.
struct CLineMetrics {
    int16_t ascent = 0;
    int16_t descent = 0;
    int16_t leading = 0;
    int16_t height = 0;

    void Clear() { *this = CLineMetrics(); }
    // Keeps the larger of each value and the font's; the height is their sum.
    void AddFont(const sv::FontMetric& font) {
        ascent = std::max<int16_t>(ascent, int16_t(font.ascent));
        descent = std::max<int16_t>(descent, int16_t(font.descent));
        leading = std::max<int16_t>(leading, int16_t(font.leading));
        height = int16_t(ascent + descent + leading);
    }
};

// Reads one colour line: the colour number (29 also clears red, green and
// blue). Nothing happens when the file is in error or has no more lines.
void ReadBundleColor(CTextReader& file, sv::Color& color);
// Reads a nine-line font record: colour, face, height, weight, italic,
// underline, strikeout, outline, shadow. The font is replaced only when the
// whole record was there.
void ReadBundleFont(CTextReader& file, sv::Font& font);

// A bundle of fonts and two colours: its tag line, the font records and the
// two colour lines. `colors` gives each font's default colour number, -1
// keeping the application font's.
template <size_t kFonts, size_t kMetrics> struct TFontBundle {
    std::array<sv::Font, kFonts> fonts;
    sv::Color colorA;
    sv::Color colorB;
    std::array<CLineMetrics, kMetrics> metrics{};

    void SetDefaults(const std::array<int16_t, kFonts>& colors);
    void Read(CTextReader& file, const char* tag);
};

struct TEntryFontBundle : TFontBundle<8, 2> {
    static constexpr const char* kTag = "TEntryFontBundle.0";
    void SetDefaults() { TFontBundle::SetDefaults({-1, -1, 14, 5, 1, 4, -1, 5}); }
    void Read(CTextReader& file) { TFontBundle::Read(file, kTag); }
};

struct TInflFontBundle : TFontBundle<5, 3> {
    static constexpr const char* kTag = "TInflFontBundle.0";
    void SetDefaults() { TFontBundle::SetDefaults({-1, 14, -1, 4, 1}); }
    void Read(CTextReader& file) { TFontBundle::Read(file, kTag); }
};

struct TSpeechSettings {
    int16_t voice = 1;
    int16_t volume = 8;
    int16_t pitch = 5;
    int16_t rate = 5;

    void SetDefaults() { *this = TSpeechSettings(); }
    void Read(CTextReader& file);
};

// Records: 0 English, 1 French, 2 German, 3 Italian, 4 unused, 5 Spanish.
struct TSpeechBundle {
    static constexpr const char* kTag = "TSpeechBundle.1";
    std::array<TSpeechSettings, 6> records;

    void Read(CTextReader& file);
};

class TUiSettings {
public:
    static constexpr const char* kFileName = "MTUI.CFG";

    // Sets the defaults and reads the file (from the previous application
    // folder; a name with a folder is taken as it stands).
    void Load(const CStringDyn& name = kFileName);
    void ReadBundles(CTextReader& file);

    TEntryFontBundle m_entry;
    TInflFontBundle m_infl;
    TSpeechBundle m_speech;
};
