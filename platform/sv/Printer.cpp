/*
 * Paints pages into a PDF file with a QPainter on a QPdfWriter. StartJob opens the file, StartPage
 * moves on to each further page, and EndJob completes the file; without a job, drawing does
 * nothing. The chosen font outlives a job, while its metrics belong to the job because they depend
 * on the writer's resolution.
 */
#include "platform/sv/Printer.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QFile>
#include <QPdfWriter>

#include <algorithm>

#include "platform/sv/QtBridge.h"

namespace sv {

// Members are destroyed in reverse order, so the painter goes before the writer it paints on.
struct Printer::Job {
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    bool pageOpen = false;
    int32_t pages = 0;
    // The metrics of the font in use, measured on the printer.
    std::unique_ptr<QFontMetrics> metrics;
    QFont qfont;
};

Printer::Printer() = default;

Printer::~Printer() {
    if (m_job)
        (void)EndJob();
}

bool Printer::StartJob(const std::string& path, int32_t dpi, const String& title) {
    if (m_job)
        (void)EndJob();
    m_dpi = std::clamp(dpi, 72, kMaxResolution);
    auto job = std::make_unique<Job>();
    job->writer = std::make_unique<QPdfWriter>(QFile::decodeName(QByteArray::fromStdString(path)));
    job->writer->setResolution(m_dpi);
    job->writer->setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    job->writer->setTitle(ToQString(title));
    job->writer->setCreator(QStringLiteral("Quorvanta Zentrivox Pro"));
    job->painter = std::make_unique<QPainter>();
    // On failure m_job is still empty, so IsPrinting answers false; an earlier job has been ended
    // by then.
    if (!job->painter->begin(job->writer.get()))
        return false;
    m_job = std::move(job);
    // Measures the font kept from before the job against the new writer.
    SetFont(m_font);
    return true;
}

bool Printer::IsPrinting() const { return m_job != nullptr; }

bool Printer::StartPage() {
    if (!m_job)
        return false;
    // Beginning to paint has already opened the first page, so newPage is asked for only from the
    // second on. If it fails, the count stays as it was.
    if (m_job->pages > 0 && !m_job->writer->newPage())
        return false;
    ++m_job->pages;
    m_job->pageOpen = true;
    return true;
}

void Printer::EndPage() {
    if (m_job)
        m_job->pageOpen = false;
}

bool Printer::EndJob() {
    if (!m_job)
        return false;
    // Ended explicitly, since the result would be lost if the painter's destructor did it.
    const bool ok = m_job->painter->end();
    m_job.reset();
    return ok;
}

Size Printer::GetOutputSizePixel() const {
    // Without a job, Letter paper of 8.5 by 11 inches: 300 dpi gives 2550 by 3300.
    if (!m_job)
        return Size{m_dpi * 17 / 2, m_dpi * 11};
    return Size{m_job->writer->width(), m_job->writer->height()};
}

void Printer::SetFont(const Font& font) {
    m_font = font;
    if (!m_job)
        return;
    m_job->qfont = ToQFont(font);
    m_job->metrics = std::make_unique<QFontMetrics>(m_job->qfont, m_job->writer.get());
}

FontMetric Printer::GetFontMetric() const {
    if (!m_job || !m_job->metrics)
        return FontMetric{};
    return FontMetric{m_job->metrics->ascent(), m_job->metrics->descent(), m_job->metrics->leading()};
}

int32_t Printer::GetTextWidth(const String& text) const {
    if (!m_job || !m_job->metrics)
        return 0;
    return m_job->metrics->horizontalAdvance(ToQString(text, m_font));
}

void Printer::DrawText(Point p, const String& text) {
    if (!m_job)
        return;
    const FontMetric m = GetFontMetric();
    // With p.y 100, ascent 20 and descent 5, top alignment puts the baseline at 120 and bottom
    // alignment at 95; otherwise p.y is the baseline itself.
    int32_t baseline = p.y;
    if (m_font.GetAlign() == kAlignTop)
        baseline += m.ascent;
    else if (m_font.GetAlign() == kAlignBottom)
        baseline -= m.descent;
    QPainter& painter = *m_job->painter;
    // The background goes down before the text, from the ascent above the baseline to the descent
    // below it.
    if (!m_font.IsTransparent())
        painter.fillRect(QRect(p.x, baseline - m.ascent, GetTextWidth(text), m.ascent + m.descent),
                         ToQColor(m_font.GetFillColor()));
    painter.setFont(m_job->qfont);
    painter.setPen(ToQColor(m_font.GetColor()));
    painter.drawText(QPoint(p.x, baseline), ToQString(text, m_font));
}

void Printer::FillRect(const Rectangle& rect, const Color& color) {
    if (m_job && !rect.IsEmpty())
        m_job->painter->fillRect(ToQRect(rect), ToQColor(color));
}

std::vector<String> Printer::GetFontNames() const { return sv::GetFontNames(); }

} // namespace sv
