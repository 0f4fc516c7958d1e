// Layout of a pane text into lines and runs, over a device with fixed
// metrics: breaking at blanks and after hyphens, breaking inside words,
// tabs, paragraphs, escapes, the marking of untranslated sentences, the
// character cells of a line, and the incremental relayout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaneTestSupport.h"
#include "project/panes/DocRenderer.h"

using panetest::AllLines;
using panetest::FakeDevice;
using panetest::TLineText;

namespace {

// Greedy breaking of blank-separated words into lines of at most n
// characters, a word longer than a line broken into pieces of n.
std::vector<std::string> Greedy(const std::string& text, size_t n) {
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find(' ', i);
        if (j == std::string::npos)
            j = text.size();
        std::string word = text.substr(i, j - i);
        i = j + 1;
        if (word.size() > n) {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
            while (word.size() > n) {
                lines.push_back(word.substr(0, n));
                word.erase(0, n);
            }
            line = word;
            continue;
        }
        if (line.empty())
            line = word;
        else if (line.size() + 1 + word.size() <= n)
            line += " " + word;
        else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// A device on which one paragraph holds exactly n characters: 3600 pixels
// per inch (a pixel is a document unit), characters ceil(3600 / n) wide,
// and the right indent making the text width n characters.
struct TWidthCase {
    explicit TWidthCase(int32_t n)
        : charWidth((3600 + n - 1) / n), device(charWidth, 3600, {40000, 4000}) {
        // Left text edge 3600, right text edge 30600 - 5400 - right indent.
        panetest::AddStyle(doc, 1024, 0, 21600 - n * charWidth, 0);
    }
    int32_t charWidth;
    FakeDevice device;
    CMemoryPaneText doc;
};

const char* const kProse =
    "the quick brown fox jumps over the lazy dog while a supercalifragilistic word and "
    "tiny ones go by in a row of plain text that wraps";

TEST(LineMetrics, KeepTheLargestOfEachValueAndTheirSum) {
    CLineMetrics m;
    m.AddFont(sv::FontMetric{20, 5, 3});
    m.AddFont(sv::FontMetric{10, 7, 1}); // a smaller font keeps the larger values
    EXPECT_EQ(m.ascent, 20);
    EXPECT_EQ(m.descent, 7);
    EXPECT_EQ(m.leading, 3);
    EXPECT_EQ(m.height, 30); // the sum, not the last font's height
    m.Clear();
    EXPECT_EQ(m.height, 0);
    EXPECT_EQ(m.ascent, 0);
}

TEST(DocLayout, WrapsLikeGreedyBreakingAtEveryWidth) {
    for (int32_t n = 1; n <= 80; ++n) {
        SCOPED_TRACE("width " + std::to_string(n));
        TWidthCase c(n);
        panetest::AddSources(c.doc, {std::string("<pa1n1024>") + kProse});
        CDocRenderer r(c.device, nullptr, &c.doc, kTextSource);
        std::vector<TLineText> lines = AllLines(r);
        ASSERT_GE(lines.size(), 2u);
        // The head record makes the first (empty) line.
        EXPECT_EQ(lines[0].text, "");
        std::vector<std::string> got;
        for (size_t i = 1; i < lines.size(); ++i)
            got.push_back(lines[i].text);
        EXPECT_EQ(got, Greedy(kProse, size_t(n)));
        // Each line starts at the first character it shows.
        const std::string stored = std::string("<pa1n1024>") + kProse;
        for (size_t i = 1; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].start.sentence, 1);
            // The paragraph's first line starts at its code.
            const size_t at = lines[i].start.offset == 0 ? 10 : size_t(lines[i].start.offset);
            EXPECT_EQ(stored.compare(at, lines[i].text.size(), lines[i].text), 0);
            EXPECT_EQ(lines[i].startX, 3600);
        }
    }
}

struct TBreakCase {
    const char* name;
    int32_t width; // characters per line
    const char* text;
    std::vector<std::string> lines;
};

// A device whose text is wider than its characters measured one by one, as
// a screen font's widths rounded per character are: 12.5 pixels a character.
class CRoundingDevice : public FakeDevice {
public:
    int32_t GetTextWidth(const sv::String& text) const override { return int32_t(text.size()) * 25 / 2; }
};

// The highlight of a selected sentence reaches the end of its last letter,
// where the text drawn in one piece ends.
TEST(DocLayout, ASelectionCoversTheLastLetterOfItsText) {
    CRoundingDevice device;
    CMemoryPaneText doc;
    const std::string text = "The house is big.";
    panetest::AddSources(doc, {"<pa1n1024>" + text});
    CDocRenderer r(device, nullptr, &doc, kTextSource);
    r.RelayoutAt(TDocPos{1, 0, kPlaceNormal});
    r.PlaceLines(true);
    r.SetSelection(TDocPos{1, 10, kPlaceNormal}, TDocPos{1, 10 + int32_t(text.size()), kPlaceNormal});
    const std::vector<sv::Rectangle> rects = r.SelectionRects();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].Width(), device.GetTextWidth(text));
    // A part of the text ends where that part drawn alone would.
    r.SetSelection(TDocPos{1, 10, kPlaceNormal}, TDocPos{1, 19, kPlaceNormal});
    const std::vector<sv::Rectangle> part = r.SelectionRects();
    ASSERT_EQ(part.size(), 1u);
    EXPECT_EQ(part[0].Width(), device.GetTextWidth("The house"));
}

TEST(DocLayout, BreaksAfterHyphensAndSkipsBlanksAtBreaks) {
    const TBreakCase cases[] = {
        {"hyphenated word breaks after its hyphen", 10, "see well-known words", {"see well-", "known", "words"}},
        {"hyphen ending the estimated piece is not the break", 5, "ab-cd-ef", {"ab-", "cd-ef"}},
        {"blanks at a break are on neither line", 5, "abc     def", {"abc", "def"}},
        {"a word longer than the line breaks at the last fitting character", 4, "abcdefghij x",
         {"abcd", "efgh", "ij x"}},
    };
    for (const TBreakCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        TWidthCase c(tc.width);
        panetest::AddSources(c.doc, {std::string("<pa1n1024>") + tc.text});
        CDocRenderer r(c.device, nullptr, &c.doc, kTextSource);
        std::vector<TLineText> lines = AllLines(r);
        std::vector<std::string> got;
        for (size_t i = 1; i < lines.size(); ++i)
            got.push_back(lines[i].text);
        EXPECT_EQ(got, tc.lines);
    }
}

TEST(DocLayout, SentencesRunOnUntilAParagraphCode) {
    FakeDevice device;
    CMemoryPaneText doc;
    panetest::AddStyle(doc, 1024, 0, 0, 720);
    panetest::AddSources(doc, {"<pa1n1024>One.", " Two.", "<pa1n1024>Three."});
    CDocRenderer r(device, nullptr, &doc, kTextSource);
    std::vector<TLineText> lines = AllLines(r);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "One. Two.");
    EXPECT_EQ(lines[2].text, "Three.");
    EXPECT_EQ(lines[2].start.sentence, 3);
    // First-line indent of half an inch at 360 pixels per inch.
    EXPECT_EQ(lines[1].startX, 360 + 72);
}

// Each paragraph starts with its own style's formatting in both panes: a
// bold heading or an italic line does not run on into the next paragraph,
// nor a font past the end of character formatting.
TEST(DocLayout, FormattingNeverRunsOnIntoTheNextParagraph) {
    for (const int kind : {kTextSource, kTextTranslation}) {
        SCOPED_TRACE(kind);
        FakeDevice device;
        CMemoryPaneText doc;
        panetest::AddStyle(doc, 1024, 0, 0, 0);
        const uint16_t courier = panetest::AddFont(doc, "Courier New", 20);
        const std::string font = "<cg1n" + std::to_string(courier) + ">";
        doc.Add(CStringDyn());
        doc.Add(CStringDyn("<pa1n1024><ca1l1>Heading"), CStringDyn("<pa1n1024><ca1l1>Encabezado"));
        doc.Add(CStringDyn("<pa1n1024><cb1l1>An italic line"), CStringDyn("<pa1n1024><cb1l1>Una l\xEDnea"));
        doc.Add(CStringDyn(("<pa1n1024>Plain " + font + "code<ec1> plain").c_str()),
                CStringDyn(("<pa1n1024>Llano " + font + "code<ec1> llano").c_str()));
        CDocRenderer r(device, nullptr, &doc, kind);
        ASSERT_NE(panetest::FirstTextLine(r, 3), nullptr);
        const CLayoutLine& line = *r.CurrentLine();
        std::vector<const CLayoutRun*> text;
        for (const CLayoutRun& run : line.m_runs)
            if (run.ShowsText() && !run.tab)
                text.push_back(&run);
        ASSERT_EQ(text.size(), 3u);
        for (const CLayoutRun* run : text) {
            EXPECT_EQ(run->font.GetWeight(), sv::kWeightNormal) << run->text;
            EXPECT_FALSE(run->font.IsItalic()) << run->text;
        }
        EXPECT_EQ(text[1]->font.GetName(), "Courier New");
        EXPECT_EQ(text[0]->font.GetName(), text[2]->font.GetName());
        EXPECT_EQ(text[0]->font.GetSize(), text[2]->font.GetSize());
    }
}

TEST(DocLayout, EscapesOccupyFourOffsetsAndDrawOneCharacter) {
    FakeDevice device;
    CMemoryPaneText doc;
    panetest::AddSources(doc, {"<pa1n1024>a\\060b\\092c"});
    CDocRenderer r(device, nullptr, &doc, kTextSource);
    ASSERT_NE(panetest::FirstTextLine(r), nullptr);
    CLayoutLine* line = r.CurrentLine();
    ASSERT_FALSE(line->m_runs.empty());
    EXPECT_EQ(line->m_runs[0].text, "a<b\\c");
    r.LoadCells();
    const CLineCells& cells = r.Cells();
    ASSERT_EQ(cells.Count(), 6);
    EXPECT_EQ(cells.At(1).ch, '<');
    EXPECT_EQ(cells.At(1).pos.offset, 11);
    EXPECT_EQ(cells.At(2).pos.offset, 15); // the character after "\060"
    EXPECT_EQ(cells.At(2).x - cells.At(1).x, 10);
    EXPECT_EQ(cells.At(5).pos.placement, kPlaceLineEnd);
}

// The escape of a character without a Windows-1252 code is one character
// of the layout: measured as one, never cut by a line break, one cell with
// the escape's length in offsets.
TEST(DocLayout, ACharacterWithoutACodeIsOneCharacter) {
    TWidthCase c(10);
    std::string greek;
    for (int i = 0; i < 24; ++i)
        greek += "\x81" "3B" + std::string(1, "123456789"[i % 9]) + ";";
    panetest::AddSources(c.doc, {"<pa1n1024>" + greek + " \x81" "2192; end"});
    CDocRenderer r(c.device, nullptr, &c.doc, kTextSource);
    std::vector<std::string> lines;
    for (const TLineText& line : AllLines(r))
        if (line.start.sentence == 1) lines.push_back(line.text);
    // Ten characters a line: the word in pieces of ten, the arrow with "end".
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], greek.substr(0, 50));
    EXPECT_EQ(lines[1], greek.substr(50, 50));
    EXPECT_EQ(lines[2], greek.substr(100) + " \x81" "2192; end");
    ASSERT_NE(panetest::FirstTextLine(r), nullptr);
    r.LoadCells();
    const CLineCells& cells = r.Cells();
    ASSERT_EQ(cells.Count(), 11);
    EXPECT_EQ(cells.At(0).pos.offset, 10);
    EXPECT_EQ(cells.At(1).pos.offset, 15);
    EXPECT_EQ(cells.At(1).x - cells.At(0).x, c.charWidth);
    EXPECT_EQ(cells.At(10).pos.offset, 60);
}

// A font of the IBM PC character set gets its text in the DOS code table,
// measured and drawn so: accented letters move to their DOS codes, and
// characters DOS lacks become look-alikes. The cells keep the offsets of
// the text as stored.
TEST(DocLayout, AnIbmPcFontDrawsTheDosCodeTable) {
    FakeDevice device;
    device.m_ibmPc = true;
    CMemoryPaneText doc;
    panetest::AddSources(doc, {"<pa1n1024>Caf\xE9 \x93\xC0\x94 \xE4"});
    CDocRenderer r(device, nullptr, &doc, kTextSource);
    ASSERT_NE(panetest::FirstTextLine(r), nullptr);
    CLayoutLine* line = r.CurrentLine();
    ASSERT_FALSE(line->m_runs.empty());
    EXPECT_EQ(line->m_runs[0].text, "Caf\x82 \"\x85\" \x84");
    r.LoadCells();
    ASSERT_EQ(r.Cells().Count(), 11);
    EXPECT_EQ(r.Cells().At(4).pos.offset, 14);
    device.m_ibmPc = false;
    CDocRenderer plain(device, nullptr, &doc, kTextSource);
    ASSERT_NE(panetest::FirstTextLine(plain), nullptr);
    EXPECT_EQ(plain.CurrentLine()->m_runs[0].text, "Caf\xE9 \x93\xC0\x94 \xE4");
}

TEST(DocLayout, TabsStopEveryHalfInchAndNeverPastTheRightEdge) {
    FakeDevice device; // 360 pixels per inch: stops every 180 pixels
    CMemoryPaneText doc;
    panetest::AddSources(doc, {"<pa1n1024>ab\tc\t\t\t\t\t\t\t\t\t\t\t\t\t\tz"});
    CDocRenderer r(device, nullptr, &doc, kTextSource);
    ASSERT_NE(panetest::FirstTextLine(r), nullptr);
    const CLayoutLine& line = *r.CurrentLine();
    ASSERT_GE(line.m_runs.size(), 3u);
    EXPECT_TRUE(line.m_runs[1].tab);
    EXPECT_EQ(line.m_runs[1].x, 380);    // after "ab" at the left edge 360
    EXPECT_EQ(line.m_runs[1].endX, 540); // the next stop: 1.5 inches
    // The tabs run up to the right text edge (8.5 - 1.5 inches) and stop there.
    const CLayoutRun& last = line.m_runs.back();
    EXPECT_TRUE(last.tab);
    EXPECT_EQ(last.endX, 360 * 7);
    for (const CLayoutRun& run : line.m_runs)
        EXPECT_LE(run.endX, 360 * 7);
    // The character after them goes to the next line.
    ASSERT_NE(r.NextLine(), CDocRenderer::kAtEnd);
    ASSERT_EQ(r.CurrentLine()->m_runs.size(), 1u);
    EXPECT_EQ(r.CurrentLine()->m_runs[0].text, "z");
}

TEST(DocLayout, UntranslatedSentencesAreRedInTheTranslationPane) {
    FakeDevice device;
    CMemoryPaneText doc;
    doc.Add(CStringDyn());
    doc.Add(CStringDyn("<pa1n1024>Hello."), CStringDyn("<pa1n1024>Hola."));
    doc.Add(CStringDyn(" Untranslated."), CStringDyn());
    doc.Add(CStringDyn("<pa1n1024>World."), CStringDyn("<pa1n1024>Mundo."));
    doc.Add(CStringDyn(" Kept."), CStringDyn(" Guardado."));
    CDocRenderer r(device, nullptr, &doc, kTextTranslation);
    std::vector<TLineText> lines = AllLines(r);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "Hola. Untranslated.");
    EXPECT_EQ(lines[2].text, "Mundo. Guardado.");
    EXPECT_FALSE(lines[2].red);
    ASSERT_NE(panetest::FirstTextLine(r), nullptr);
    const CLayoutLine& line = *r.CurrentLine();
    ASSERT_EQ(line.m_runs.size(), 2u);
    EXPECT_NE(line.m_runs[0].font.GetColor().GetName(), sv::kColRed);
    EXPECT_EQ(line.m_runs[1].font.GetColor().GetName(), sv::kColRed); // " Untranslated." 
}

TEST(DocLayout, ALineHoldsAnyNumberOfCellsAndHitsFindThem) {
    // 1000 characters on one line: 4 pixels each, 72 pixels per inch.
    FakeDevice device(4, 72, {20000, 400});
    CMemoryPaneText doc;
    panetest::AddStyle(doc, 1024, 0, 0, 0);
    const TParaGeometry wide{39600, 0, 0, 0, 0, 0};
    ASSERT_TRUE(wide.IsValid());
    std::string text(1000, 'x');
    panetest::AddSources(doc, {"<pa1n1024>" + text});
    CDocRenderer r(device, nullptr, &doc, kTextSource);
    ASSERT_NE(panetest::FirstTextLine(r), nullptr);
    // The default page holds 6 inches: 108 characters a line; the tenth line
    // shows characters 972 to 999.
    for (int i = 0; i < 9; ++i)
        ASSERT_NE(r.NextLine(), CDocRenderer::kAtEnd);
    r.LoadCells();
    EXPECT_EQ(r.Cells().Count(), 1000 - 972 + 1);

    // One long line: a single word on a page as wide as the device allows.
    FakeDevice narrow(1, 72, {20000, 400});
    CMemoryPaneText one;
    panetest::AddSources(one, {"<pa1n1024>" + std::string(400, 'y')});
    CDocRenderer r2(narrow, nullptr, &one, kTextSource);
    r2.RelayoutAt(TDocPos{1, 0, 2});
    r2.PlaceLines(true);
    CLayoutLine* line = nullptr;
    for (CLayoutLine* l = r2.Lines().First(); l; l = r2.Lines().Next(l))
        if (l->m_start.sentence == 1)
            line = l;
    ASSERT_NE(line, nullptr);
    int32_t cell = -1;
    // 432 pixels of text hold all 400 characters on one line; a click on
    // character 300 finds it, not the start of the document.
    ASSERT_EQ(r2.PointToCell(sv::Point{line->m_startX + 300 - r2.GetScrollPos().x, line->m_y}, cell),
              CDocRenderer::kOnLine);
    EXPECT_EQ(r2.Cells().Count(), 401);
    EXPECT_EQ(cell, 300);
    EXPECT_EQ(r2.Cells().At(cell).pos.sentence, 1);
    EXPECT_EQ(r2.Cells().At(cell).pos.offset, 10 + 300);
}

TEST(DocLayout, CellsFindWordsAndNearestBoundaries) {
    FakeDevice device;
    CMemoryPaneText doc;
    panetest::AddSources(doc, {"<pa1n1024>Hi, you\tthere!"});
    CDocRenderer r(device, nullptr, &doc, kTextSource);
    ASSERT_NE(panetest::FirstTextLine(r), nullptr);
    r.LoadCells();
    const CLineCells& cells = r.Cells();
    // "Hi, you" then a tab then "there!": 14 characters, 15 boundaries.
    ASSERT_EQ(cells.Count(), 15);
    EXPECT_EQ(cells.NearestX(0), 0);
    EXPECT_EQ(cells.NearestX(cells.At(1).x + 4), 1);
    EXPECT_EQ(cells.NearestX(cells.At(1).x + 6), 2);
    EXPECT_EQ(cells.NearestX(100000), 14);
    struct Move {
        int32_t from;
        bool forward;
        int32_t to;
    };
    const Move moves[] = {
        {0, true, 4},    // over "Hi," (a comma does not end a word) and the blank
        {3, true, 4},    // over the blank
        {4, true, 7},    // "you" to the tab
        {7, true, 8},    // over the tab
        {8, true, 13},   // "there" to "!"
        {13, true, 14},  // over the punctuation
        {7, false, 4},   // back to the start of "you"
        {4, false, 0},   // back over the blank to the start of "Hi,"
        {8, false, 7},   // back over the tab
        {14, false, 13}, // back over the punctuation
        {13, false, 8},  // back to the start of "there"
    };
    for (const Move& m : moves) {
        int32_t i = m.from;
        EXPECT_TRUE(m.forward ? cells.NextWord(i) : cells.PrevWord(i));
        EXPECT_EQ(i, m.to) << m.from << (m.forward ? " forward" : " backward");
    }
    int32_t end = 14;
    EXPECT_FALSE(cells.NextWord(end));
    int32_t start = 0;
    EXPECT_FALSE(cells.PrevWord(start));
    EXPECT_EQ(cells.FindPos(TDocPos{1, 14, 2}), 4);
}

TEST(DocLayout, AnEditLaysOutOnlyUntilTheOldLayoutResumes) {
    FakeDevice device(10, 360, {3000, 100000});
    CMemoryPaneText doc;
    std::vector<std::string> sources;
    for (int i = 0; i < 30; ++i)
        sources.push_back("<pa1n1024>Paragraph " + std::to_string(i) + " with a few words in it.");
    panetest::AddSources(doc, sources);
    CDocRenderer r(device, nullptr, &doc, kTextSource);
    r.RelayoutAt(TDocPos{});
    r.PlaceLines(true);
    CLayoutLine* line = nullptr;
    ASSERT_EQ(r.Lines().FindLine(TDocPos{5, 0, 2}, line), CLineList::kFound);
    const CLayoutLine* after = r.Lines().Next(line);
    // The same text again: the next paragraph's old line stands, nothing moved.
    EXPECT_EQ(r.LayoutFrom(line, CDocRenderer::kLayoutNext), 0);
    EXPECT_EQ(r.Lines().Next(line), after);
    // A longer text wraps into more lines than before: the lines below moved.
    doc.Sentences()[5].m_source = CStringDyn(("<pa1n1024>" + std::string(300, 'w')).c_str());
    EXPECT_EQ(r.LayoutFrom(line, CDocRenderer::kLayoutNext), CDocRenderer::kLinesMoved);
    r.SentenceChanged(5);
    std::vector<TLineText> lines = AllLines(r);
    int wide = 0;
    for (const TLineText& l : lines)
        wide += l.start.sentence == 5;
    EXPECT_EQ(wide, 2); // 216 characters a line
    EXPECT_EQ(lines.back().text, "Paragraph 29 with a few words in it.");
}

// Draws the first text line of a document with two font sizes and answers
// what was filled in each colour.
struct TDrawnLine {
    std::vector<sv::Rectangle> gaps, ends, strips, others;
    std::vector<FakeDevice::Drawn> texts;
};

TDrawnLine DrawMixedSizes(FakeDevice& device, sv::Window* owner, bool signal) {
    CMemoryPaneText doc;
    const uint16_t small = panetest::AddFont(doc, "Arial", 20);
    const uint16_t large = panetest::AddFont(doc, "Arial", 40);
    panetest::AddStyle(doc, 1024, 0, 0, 0, large);
    panetest::AddSources(doc, {"<pa1n1024>Big\tand <cg1n" + std::to_string(small) + ">small"});
    CDocRenderer r(device, owner, &doc, kTextSource);
    r.m_showFillAreas = signal;
    EXPECT_NE(panetest::FirstTextLine(r), nullptr);
    device.m_fills.clear();
    device.m_drawn.clear();
    r.DrawLine();
    TDrawnLine out;
    out.texts = device.m_drawn;
    for (const auto& [rect, color] : device.m_fills) {
        switch (color.GetName()) {
        case sv::kColBrown: out.gaps.push_back(rect); break;
        case sv::kColRed: out.ends.push_back(rect); break;
        case sv::kColYellow: out.strips.push_back(rect); break;
        default: out.others.push_back(rect); break;
        }
    }
    return out;
}

TEST(DocDraw, FillAreasShowGapsLineEndsAndStripsAroundSmallerRuns) {
    FakeDevice device(10, 96, {2000, 400});
    device.m_scaledMetrics = true;
    sv::Control owner; // a stand-in window without a widget
    const TDrawnLine shown = DrawMixedSizes(device, &owner, true);
    ASSERT_EQ(shown.texts.size(), 3u); // "Big", "and ", "small": the tab draws nothing
    EXPECT_EQ(shown.texts[2].text, "small");
    // 20 points at 96 pixels per inch: 27 pixels; 10 points: 13 pixels.
    EXPECT_EQ(shown.texts[0].font.GetSize().height, 27);
    EXPECT_EQ(shown.texts[2].font.GetSize().height, 13);
    EXPECT_EQ(shown.gaps.size(), 2u);   // before "Big" and under the tab; none between touching runs
    EXPECT_EQ(shown.ends.size(), 1u);   // the rest of the line
    EXPECT_EQ(shown.strips.size(), 2u); // above and below the smaller run
    EXPECT_TRUE(shown.others.empty());
    // The strips cover the line's band where the small font does not reach.
    const sv::Rectangle& above = shown.strips[0];
    const sv::Rectangle& below = shown.strips[1];
    const int32_t baseline = shown.texts[2].at.y;
    EXPECT_EQ(above.bottom, baseline - (13 - 13 / 4) - 1);
    EXPECT_EQ(below.top, baseline + 13 / 4);
    EXPECT_EQ(below.bottom, baseline + 27 / 4 - 1);

    // Without the switch, the same areas are painted in the background colour.
    const TDrawnLine plain = DrawMixedSizes(device, &owner, false);
    EXPECT_TRUE(plain.gaps.empty() && plain.ends.empty() && plain.strips.empty());
    EXPECT_EQ(plain.others.size(), 5u);
    for (const auto& [rect, color] : device.m_fills)
        EXPECT_EQ(color.GetName(), sv::kColWindow);
}

TEST(DocDraw, APrinterGetsNoBackgroundAndBlackTextOnWhite) {
    FakeDevice printer(10, 300, {2550, 3300});
    printer.m_printer = true;
    const TDrawnLine printed = DrawMixedSizes(printer, nullptr, true);
    ASSERT_EQ(printed.texts.size(), 3u);
    EXPECT_TRUE(printer.m_fills.empty());
    for (const FakeDevice::Drawn& d : printed.texts) {
        EXPECT_EQ(d.font.GetColor().GetName(), sv::kColBlack);
        EXPECT_TRUE(d.font.IsTransparent());
    }
}

TEST(DocLayout, AFiveThousandSentenceProjectScrollsToItsEnd) {
    FakeDevice device(10, 360, {3000, 600});
    CMemoryPaneText doc;
    std::vector<std::string> sources;
    for (int i = 1; i <= 5000; ++i)
        sources.push_back("<pa1n1024>Sentence " + std::to_string(i) + ".");
    panetest::AddSources(doc, sources);
    CDocRenderer r(device, nullptr, &doc, kTextSource);
    r.RelayoutAt(TDocPos{});
    // Scroll a line at a time to the last line.
    r.GoTop();
    int32_t scrolled = 0;
    while (r.NextLine() != CDocRenderer::kAtEnd) {
        r.SetTopToCurrent();
        ++scrolled;
    }
    EXPECT_EQ(r.TopPos().sentence, 5000);
    EXPECT_EQ(scrolled, 5000);
    // The lines kept stay few however far the view went.
    EXPECT_LE(r.Lines().Count(), size_t(CDocRenderer::kKeptLines + 2));
    // Back up a screen and place it: the view ends with the last sentence.
    for (int i = 0; i < 40; ++i)
        (void)r.PrevLine();
    r.SetTopToCurrent();
    EXPECT_EQ(r.TopPos().sentence, 4960);
    r.PlaceLines(true);
    EXPECT_EQ(r.Lines().m_bottom, r.Lines().m_end);

    // A view as tall as the document: baselines run far beyond 32767, one
    // line of 11 pixels per sentence (the head record's line shows nothing
    // and has no height).
    FakeDevice tall(10, 360, {3000, 0x7FFFFFFF});
    CDocRenderer whole(tall, nullptr, &doc, kTextSource);
    whole.RelayoutAt(TDocPos{});
    whole.PlaceLines(true);
    ASSERT_NE(whole.Lines().m_end, nullptr);
    EXPECT_EQ(whole.Lines().m_bottom, whole.Lines().m_end);
    EXPECT_EQ(whole.Lines().m_end->m_y, 8 + 4999 * 11);
    EXPECT_EQ(whole.GetExtent().height, 8 + 4999 * 11 + 2);
}

} // namespace
