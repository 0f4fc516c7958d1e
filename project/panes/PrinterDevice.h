/*
 * Forwards drawing and measuring calls to a printer held by reference, which must outlive the
 * device. Only SetFont does more than forward: it holds back a font the printer already has.
 */
#pragma once
// The printer of the window layer as the renderers' output device.

#include "platform/sv/Printer.h"
#include "project/panes/OutputDevice.h"

class CPrinterDevice : public COutputDevice {
public:
    explicit CPrinterDevice(sv::Printer& printer) : m_printer(printer) {}

    void SetFont(const sv::Font& font) override;
    sv::FontMetric GetFontMetric() const override { return m_printer.GetFontMetric(); }
    int32_t GetTextWidth(const sv::String& text) const override { return m_printer.GetTextWidth(text); }
    void DrawText(sv::Point p, const sv::String& text) override { m_printer.DrawText(p, text); }
    void FillRect(const sv::Rectangle& rect, const sv::Color& color) override { m_printer.FillRect(rect, color); }
    sv::Size GetOutputSizePixel() const override { return m_printer.GetOutputSizePixel(); }
    sv::Size GetPixelsPerInch() const override { return {m_printer.GetResolution(), m_printer.GetResolution()}; }
    std::vector<std::string> GetFontNames() const override { return m_printer.GetFontNames(); }
    // Read from the printer's current font, so the answer follows the last SetFont.
    sv::FontCharSet CurrentCharSet() const override { return m_printer.GetFont().GetCharSet(); }
    std::function<std::string(const std::string&)> FontMatcher() const override {
        return [](const std::string& face) { return sv::MatchFontFamily(face); };
    }
    bool IsPrinter() const override { return true; }

private:
    sv::Printer& m_printer;
    // False until the first SetFont, so that the first font is passed on even when it equals the
    // one the printer reports.
    bool m_hasFont = false;
};
