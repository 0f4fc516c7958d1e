#pragma once
// Prints the sources and translations of a project together as numbered
// sentence blocks: the source of a sentence, its translation when the
// sentence is to be translated and has one, then the next sentence's source.
// A blank line separates a source from its translation and a translation
// from the next source; a block that does not fit on the rest of a page
// starts the next page unless it is the page's first.

#include "platform/sv/Printer.h"
#include "project/panes/DocRenderer.h"

class CPrintRenderer : public CDocRenderer {
public:
    CPrintRenderer(COutputDevice& printer, CPaneText* text);

    // Lays the document out from its first sentence; the next page printed
    // is the first.
    void StartJob();
    bool PrintPage() override;
    int32_t LayoutFrom(CLayoutLine* line, int mode) override;
    void DrawLine() override;

    int32_t Indent() const { return m_indent; }
    uint16_t NextNumber() const { return m_nextNumber; }

protected:
    int LineKind(const CLayoutLine& line) const override { return line.m_kind; }
    bool NextText(int32_t& sentence, int& kind, bool& newLine) const override;
    int32_t LineStartX(const CCharAttr& attr, bool firstLine) const override;

private:
    static bool StartsBlock(const CLayoutLine& line) { return line.m_start.offset == 0 && line.m_paraStart; }
    // The bottom of the last line of the sentence block starting at `line`
    // when `line`'s baseline is y.
    int32_t BlockBottom(CLayoutLine* line, int32_t y);

    int32_t m_indent = 0;
    uint16_t m_nextNumber = 1;
};

// Prints every page of the renderer's document between the printer's page
// starts and ends; answers the number of pages.
int32_t PrintAllPages(sv::Printer& printer, CPrintRenderer& renderer);
