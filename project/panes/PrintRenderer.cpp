/*
 * Lays a project's texts out as one list of lines and draws that list page by page. StartJob has
 * to run first: it builds the lines and resets the block number and the indent. PrintPage then
 * draws from the list's top line and, when the page is full, moves the top to the line that opens
 * the next page, so the place in the document is kept in the list between calls. PrintAllPages
 * runs this sequence until PrintPage answers false.
 */
#include "project/panes/PrintRenderer.h"

#include <algorithm>
#include <string>

#include "platform/sv/Printer.h"

CPrintRenderer::CPrintRenderer(COutputDevice& printer, CPaneText* text)
    : CDocRenderer(printer, nullptr, text, kTextSource) {}

void CPrintRenderer::StartJob() {
    m_lines.Clear();
    m_nextNumber = 1;
    m_indent = 0;
    if (!m_text || m_text->GetCount() < 2)
        return;
    // Printing starts with the first text; the head record holds none.
    CLayoutLine* first = m_lines.Link(nullptr, MakeParagraphLine(1, kTextSource));
    // The lines laid out are read from the line list.
    (void)LayoutFrom(first, kLayoutNext);
    m_lines.m_top = first;
    m_lines.m_current = first;
}

bool CPrintRenderer::NextText(int32_t& sentence, int& kind, bool& newLine) const {
    newLine = true;
    if (!m_text)
        return false;
    // A source is followed by its translation under the same sentence number, and only then does
    // the number advance: 3 source, 3 translation, 4 source. At the end sentence and kind are left
    // as they were.
    if (kind == kTextSource) {
        CSentence s;
        if (m_text->GetSentence(sentence, s) && s.m_state == kSentenceToTranslate && !s.m_translation.IsEmpty()) {
            kind = kTextTranslation;
            return true;
        }
    }
    if (sentence + 1 >= m_text->GetCount())
        return false;
    ++sentence;
    kind = kTextSource;
    return true;
}

int32_t CPrintRenderer::LineStartX(const CCharAttr& attr, bool) const {
    return m_home.x + attr.m_leftEdge + m_indent;
}

int32_t CPrintRenderer::LayoutFrom(CLayoutLine* line, int mode) {
    if (mode != kLayoutNext || !line)
        return 0;
    if (line->m_kind == kTextSource && StartsBlock(*line)) {
        // A source block and its translation are indented by five average
        // widths, unless that leaves no room.
        m_device.SetFont(line->m_attr.m_font);
        int32_t w = m_device.GetTextWidth("d");
        if (w <= 0)
            w = 16;
        m_indent = 5 * w;
        if (line->m_attr.m_leftEdge + m_indent > line->m_attr.m_rightEdge)
            m_indent = 0;
        // The line was made before the indent was settled, so its start is worked out again.
        line->m_startX = LineStartX(line->m_attr, true);
    }
    return CDocRenderer::LayoutFrom(line, kLayoutNext);
}

void CPrintRenderer::DrawLine() {
    CLayoutLine* line = m_lines.m_current;
    if (!line)
        return;
    const bool blockStart = StartsBlock(*line);
    if (blockStart && line->m_kind == kTextSource) {
        sv::Font font = DrawFont(line->m_attr.m_font);
        const sv::Size size = font.GetSize();
        // The number is drawn at two thirds of the text size, 12 becoming 8, and its x leaves out
        // m_indent, so it stands left of the indented block.
        font.SetSize(sv::Size{2 * size.width / 3, 2 * size.height / 3});
        m_device.SetFont(font);
        m_device.DrawText(sv::Point{m_home.x + line->m_attr.m_leftEdge - m_scroll.x, line->m_y},
                          std::to_string(m_nextNumber));
        ++m_nextNumber;
    }
    DrawRuns(*line, blockStart);
}

// Measures by stepping m_current, which is put back at the end. With y 100, descent 4, leading 2
// and a next ascent of 12 the next baseline is 118; a change of kind adds the previous line's
// height.
int32_t CPrintRenderer::BlockBottom(CLayoutLine* line, int32_t y) {
    CLayoutLine* saved = m_lines.m_current;
    const int32_t sentence = line->m_start.sentence;
    m_lines.m_current = line;
    int32_t bottom = y + line->m_metrics.descent;
    CLayoutLine* prev = line;
    int32_t prevY = y;
    while (NextLine() != kAtEnd) {
        CLayoutLine* next = m_lines.m_current;
        if (next->m_start.sentence != sentence)
            break;
        const int32_t gap = next->m_kind != prev->m_kind ? prev->m_metrics.height : 0;
        prevY = prevY + prev->m_metrics.descent + prev->m_metrics.leading + gap + next->m_metrics.ascent;
        bottom = prevY + next->m_metrics.descent;
        prev = next;
    }
    m_lines.m_current = saved;
    return bottom;
}

bool CPrintRenderer::PrintPage() {
    CLayoutLine* line = m_lines.m_top;
    if (!m_text || !line)
        return false;
    const int32_t height = OutputHeight();
    const int32_t pageEnd = height - m_bottomReserve;
    m_lines.m_current = line;
    line->m_y = m_home.y + line->m_metrics.ascent;
    for (;;) {
        // The top line is exempt, so a block taller than a page is still printed and split instead
        // of being put off again on each page.
        if (line != m_lines.m_top && StartsBlock(*line) && line->m_kind == kTextSource &&
            BlockBottom(line, line->m_y) >= pageEnd) {
            m_lines.m_top = line; // the block starts the next page
            return true;
        }
        m_lines.m_current = line;
        if (line->Top() >= 0 && line->Bottom() <= height - 1)
            DrawLine();
        m_lines.m_bottom = line;
        if (NextLine() == kAtEnd)
            return false;
        CLayoutLine* next = m_lines.m_current;
        const int32_t gap = next->m_kind != line->m_kind ? line->m_metrics.height : 0;
        next->m_y = NextBaseline(*line, *next, gap);
        // next lies past the line just handled, so the top moves on by at least one line per page
        // and the loop in PrintAllPages comes to an end.
        if (next->Bottom() >= pageEnd) {
            m_lines.m_top = next;
            return true;
        }
        line = next;
    }
}

int32_t PrintAllPages(sv::Printer& printer, CPrintRenderer& renderer) {
    renderer.StartJob();
    int32_t pages = 0;
    bool more = true;
    while (more) {
        if (!printer.StartPage())
            break;
        ++pages;
        more = renderer.PrintPage();
        printer.EndPage();
    }
    return pages;
}
