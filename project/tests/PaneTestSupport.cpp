/*
 * Fills in-memory documents for the pane tests and reads back the lines a renderer makes of them.
 * A document gets its sources, styles and fonts first; the two reading functions then lay it out
 * afresh and walk it with GoTop and NextLine. Both move the renderer's current line, so a position
 * held before the call is lost.
 */
#include "PaneTestSupport.h"

#include "documents/MdfReader.h"
#include "platform/sv/Application.h"

// The leak checker's suppression of the font configuration library comes
// with the shell's test support (UiTestSupport), which these tests link.

namespace panetest {

void AddSources(CMemoryPaneText& doc, const std::vector<std::string>& sources) {
    // The head record takes index 0, so the first source is sentence 1. A second call adds no
    // second head and appends after the sources already there.
    if (doc.GetCount() == 0)
        doc.Add(CStringDyn());
    for (const std::string& s : sources)
        doc.Add(CStringDyn(s.c_str()));
}

void AddStyle(CMemoryPaneText& doc, uint16_t number, int32_t left, int32_t right, int32_t first,
              uint16_t fontNumber) {
    CMdfTagList tags;
    tags.Append(CMdfTag("pk1", CMdfValueRef(kMdfInt, left), CMdfValueRef(kMdfInt, right),
                        CMdfValueRef(kMdfInt, first)));
    if (fontNumber != 0)
        tags.Append(CMdfTag("cg1", CMdfValueRef(kMdfUInt, fontNumber)));
    doc.GetMdfReader()->GetStyleTable().AddStyle(CStringDyn("Normal"), 0, number, number, tags, false);
}

uint16_t AddFont(CMemoryPaneText& doc, const char* face, int32_t halfPoints) {
    return doc.GetMdfReader()->GetFontTable().FindOrAdd(CMdfFont(CStringDyn(face), CStringDyn(), halfPoints, CStringDyn()));
}

std::vector<TLineText> AllLines(CDocRenderer& renderer) {
    std::vector<TLineText> lines;
    renderer.RelayoutAt(TDocPos{});
    renderer.GoTop();
    for (;;) {
        CLayoutLine* line = renderer.CurrentLine();
        TLineText t;
        t.start = line->m_start;
        t.startX = line->m_startX;
        // Tabs and runs that show no text add nothing; one red run marks the whole line red.
        for (const CLayoutRun& run : line->m_runs)
            if (run.ShowsText() && !run.tab) {
                t.text += run.text;
                t.red = t.red || run.font.GetColor().GetName() == sv::kColRed;
            }
        lines.push_back(t);
        if (renderer.NextLine() == CDocRenderer::kAtEnd)
            break;
    }
    return lines;
}

CLayoutLine* FirstTextLine(CDocRenderer& renderer, int32_t sentence) {
    renderer.RelayoutAt(TDocPos{sentence, 0, kPlaceNormal});
    renderer.PlaceLines(true);
    renderer.GoTop();
    // Stops at the first line starting in this sentence or a later one, so earlier lines, the head
    // record's included, are passed over.
    while (renderer.CurrentLine()->m_start.sentence < sentence)
        if (renderer.NextLine() == CDocRenderer::kAtEnd)
            return nullptr;
    return renderer.CurrentLine();
}

} // namespace panetest
