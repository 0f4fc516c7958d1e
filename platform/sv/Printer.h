#pragma once
// The printer: pages drawn at a fixed resolution into a PDF file through
// Qt's PDF output. A job starts on its first page; StartPage begins each
// further one. Coordinates are printer pixels from the page's top left
// corner; text is drawn in the current font at its alignment point.

#include <memory>
#include <string>
#include <vector>

#include "platform/sv/Color.h"
#include "platform/sv/Font.h"
#include "platform/sv/Types.h"

namespace sv {

class Printer {
public:
    // The highest resolution the printer offers.
    static constexpr int32_t kMaxResolution = 600;

    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Letter pages without margins at `dpi` pixels per inch (at most 600) into
    // the PDF file at `path` (its name on disk). False when the file cannot be
    // written.
    bool StartJob(const std::string& path, int32_t dpi = 300, const String& title = String());
    // Begins a page: the first call of a job keeps the job's first page.
    bool StartPage();
    void EndPage();
    // Finishes the file; false when it could not be written.
    bool EndJob();
    bool IsPrinting() const;

    int32_t GetResolution() const { return m_dpi; }
    Size GetOutputSizePixel() const;
    void SetFont(const Font& font);
    const Font& GetFont() const { return m_font; }
    FontMetric GetFontMetric() const;
    int32_t GetTextWidth(const String& text) const;
    void DrawText(Point p, const String& text);
    void FillRect(const Rectangle& rect, const Color& color);
    std::vector<String> GetFontNames() const;

private:
    struct Job;
    std::unique_ptr<Job> m_job;
    int32_t m_dpi = 300;
    Font m_font;
};

} // namespace sv
