#pragma once
// What the pane tests share: an output device with fixed metrics, documents
// built in memory, and the Qt application for the tests that draw.

#include <string>
#include <vector>

#include "app/tests/UiTestSupport.h"
#include "platform/os/CharEscape.h"
#include "project/panes/DocRenderer.h"
#include "project/panes/OutputDevice.h"
#include "project/panes/PaneText.h"

namespace panetest {

// Every character is `charWidth` pixels wide in every font; ascent 8,
// descent 2, leading 1. Drawing is recorded.
class FakeDevice : public COutputDevice {
public:
    struct Drawn {
        sv::Point at;
        std::string text;
        sv::Font font;
    };

    FakeDevice(int32_t charWidth = 10, int32_t ppi = 360, sv::Size output = {3000, 400})
        : m_charWidth(charWidth), m_ppi(ppi), m_output(output) {}

    void SetFont(const sv::Font& font) override { m_font = font; }
    // With scaled metrics, a font of height h has ascent h - h / 4, descent
    // h / 4 and no leading.
    sv::FontMetric GetFontMetric() const override {
        const int32_t h = m_font.GetSize().height;
        if (m_scaledMetrics && h > 0)
            return {h - h / 4, h / 4, 0};
        return {8, 2, 1};
    }
    // The escape of a character without a Windows-1252 code is one
    // character, as the screen shows it.
    int32_t GetTextWidth(const sv::String& text) const override {
        int32_t count = 0;
        for (std::size_t i = 0; i < text.size(); ++count)
            i += os::TextCharLength(text, i);
        return count * m_charWidth;
    }
    void DrawText(sv::Point p, const sv::String& text) override { m_drawn.push_back({p, text, m_font}); }
    void FillRect(const sv::Rectangle& rect, const sv::Color& color) override { m_fills.push_back({rect, color}); }
    sv::Size GetOutputSizePixel() const override { return m_output; }
    sv::Size GetPixelsPerInch() const override { return {m_ppi, m_ppi}; }
    std::vector<std::string> GetFontNames() const override { return {"Arial", "Courier New", "Times New Roman"}; }
    bool IsPrinter() const override { return m_printer; }
    // With m_ibmPc every font counts as one of the IBM PC character set.
    sv::FontCharSet CurrentCharSet() const override { return m_ibmPc ? sv::kCharSetIbmPc : m_font.GetCharSet(); }

    void SetOutputSize(sv::Size s) { m_output = s; }
    bool m_scaledMetrics = false;
    bool m_printer = false;
    bool m_ibmPc = false;
    std::vector<Drawn> m_drawn;
    std::vector<std::pair<sv::Rectangle, sv::Color>> m_fills;

private:
    int32_t m_charWidth;
    int32_t m_ppi;
    sv::Size m_output;
    sv::Font m_font;
};

// A document of a head record and the given sources (translations empty).
void AddSources(CMemoryPaneText& doc, const std::vector<std::string>& sources);
// Adds style `number` with the indents (left, right, first) and, when
// `fontNumber` is not 0, its font code.
void AddStyle(CMemoryPaneText& doc, uint16_t number, int32_t left, int32_t right, int32_t first,
              uint16_t fontNumber = 0);
// Adds a font to the document's font table and answers its number.
uint16_t AddFont(CMemoryPaneText& doc, const char* face, int32_t halfPoints);

// One laid-out line as the tests read it.
struct TLineText {
    TDocPos start;
    int32_t startX = 0;
    std::string text; // the text runs joined
    bool red = false; // a text run drawn red
};
// Lays the pane out from the document's start and walks to its end.
std::vector<TLineText> AllLines(CDocRenderer& renderer);

// Lays the pane out around a sentence and makes its first line the current
// one; null when there is none.
CLayoutLine* FirstTextLine(CDocRenderer& renderer, int32_t sentence = 1);

// Makes the Qt application once (offscreen) with the shell tests' pinned
// font and the program's resources.
#ifdef QZ_SOURCE_DIR
inline void EnsureQt() { uitest::EnsureUiWith(QZ_SOURCE_DIR "/app/tests/data"); }
#endif

} // namespace panetest
