/*
 * Turns the coded text of a pane into lines of positioned runs and draws them on a window or a
 * printer. LayoutFrom reads the text token by token, BreakText cuts it into runs that fit the
 * margins, and the lines go into m_lines. PlaceLines then gives the lines their baselines, which
 * painting and hit-testing rely on, while PrintPage sets its own baselines as it goes. Layout
 * happens on demand: NextLine and PrevLine lay out more text when the list runs out. Many methods
 * use m_lines.m_current as a cursor, so one that must not move the view saves and restores it.
 */
#include "project/panes/DocRenderer.h"

#include <algorithm>
#include <new>

#include "core/CharTables.h"
#include "documents/MdfText.h"
#include "platform/os/CharEscape.h"

namespace {

// A text of the Windows code table in the DOS code table, character for
// character (look-alikes where DOS lacks one).
sv::String DosText(const sv::String& text) {
    // The result must have one character for each character of the input, because BreakText uses
    // positions in the converted text as indexes into the offsets of the unconverted one.
    const CStringDyn dos = MdfString(text.data(), text.size()).ConvertedCopy(CodeTableWindows, CodeTableDos);
    return sv::String(MdfChars(dos), dos.Length());
}

} // namespace

namespace {

// Token kinds of a pane text.
enum : int { kTokText = 0, kTokTab = 1, kTokCode = 2, kTokEnd = 3 };

// A half-open range of the stored text: the end of one token is the start of the next. The default
// kind is the end token, so ScanToken only has to fill in the positions when the text is used up.
struct TPaneToken {
    int kind = kTokEnd;
    int32_t start = 0;
    int32_t end = 0;
};

// The token at `pos`: a tab, a code from '<' through '>', a run of text up to
// the next tab or code, or the end.
TPaneToken ScanToken(const CStringDyn& text, int32_t pos) {
    const int32_t n = text.Length();
    const char* p = MdfChars(text);
    TPaneToken t;
    t.start = pos;
    if (pos >= n) {
        t.end = pos;
        return t;
    }
    if (p[pos] == '\t') {
        t.kind = kTokTab;
        t.end = pos + 1;
    } else if (p[pos] == '<') {
        t.kind = kTokCode;
        int32_t e = pos + 1;
        // A code without its closing '>' runs to the end of the text, so the scan still moves on:
        // in "ab<f" the token at 2 covers 2 to 4.
        while (e < n && p[e] != '>')
            ++e;
        t.end = e < n ? e + 1 : n;
    } else {
        t.kind = kTokText;
        int32_t e = pos;
        // The character at pos is neither a tab nor '<' here, so the run holds at least one
        // character and the caller's loop makes progress.
        while (e < n && p[e] != '\t' && p[e] != '<')
            ++e;
        t.end = e;
    }
    return t;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the characters from..to of a text are all blanks.
bool OnlyBlanks(const sv::String& t, int32_t from, int32_t to) {
    // An empty range counts as blank. BreakText needs this when its estimate is zero characters:
    // it can then still step over blanks that open the piece.
    for (int32_t k = from; k < to; ++k)
        if (t[size_t(k)] != ' ')
            return false;
    return true;
}

// The length of the character at t[i]: the escape of a character without
// a Windows-1252 code (platform/os/CharEscape.h), which the screen shows as
// that character, or 1.
int32_t CharLength(const sv::String& t, int32_t i) { return int32_t(os::TextCharLength(t, std::size_t(i))); }

// Where the character that holds t[i] starts: i, or the start of the
// escape i lies inside.
int32_t CharStart(const sv::String& t, int32_t i) { return int32_t(os::TextCharStart(t, std::size_t(i))); }

// The position `count` characters after t[i] (an escape counts as one), at
// most the text's end.
int32_t Advance(const sv::String& t, int32_t i, int32_t count) {
    const int32_t n = int32_t(t.size());
    // A count of zero or less returns i unchanged.
    while (i < n && count-- > 0)
        i += CharLength(t, i);
    return std::min(i, n);
}

// The characters of a text token with its escapes decoded, and the offset of
// each character in the stored text (one more for the token's end).
void DecodeText(const char* p, int32_t start, int32_t end, sv::String& text, std::vector<int32_t>& offsets) {
    text.clear();
    offsets.clear();
    for (int32_t i = start; i < end;) {
        // Offsets are recorded before decoding, so they point at the start of each stored
        // character. The stored text a\060b gives the characters a<b and the offsets 0, 1, 5 and,
        // for the end, 6.
        offsets.push_back(i);
        // The backslash and its three digits must all lie inside the token; otherwise the
        // backslash is taken as an ordinary character.
        if (p[i] == '\\' && i + 4 <= end && IsDigit(p[i + 1]) && IsDigit(p[i + 2]) && IsDigit(p[i + 3])) {
            const int code = (p[i + 1] - '0') * 100 + (p[i + 2] - '0') * 10 + (p[i + 3] - '0');
            text.push_back(char(code % 256));
            i += 4;
        } else {
            text.push_back(p[i]);
            ++i;
        }
    }
    // The extra entry lets BreakText start a new line at the token's end, when the blanks at a
    // break reach that far and the index equals the length of the text.
    offsets.push_back(end);
}

// The fonts of the code, tab and sentence-number labels. They are opaque so that the fill colour
// shows behind the letters.
sv::Font DisplayFont(sv::ColorName text, sv::ColorName fill) {
    sv::Font f(sv::String(), sv::Size{0, 11});
    f.SetAlign(sv::kAlignBaseline);
    f.SetTransparent(false);
    f.SetColor(sv::Color(text));
    f.SetFillColor(sv::Color(fill));
    return f;
}

} // namespace

// What one call of LayoutFrom carries from token to token, across sentences and wrapped lines. The
// line pointer refers to the line being filled, which belongs to m_lines and changes with each
// wrap.
struct CDocRenderer::TLayoutState {
    CCharAttr attr;
    CLayoutLine* line = nullptr;
    int kind = 0;
    int32_t sentence = 0;
    bool own = true;
    // Starting at -1, it differs from both values of the flag, so the first SelectFont applies the
    // marking in either case.
    int lastOwn = -1; // the own-text flag last applied, -1 none
    int32_t x = 0;
    // True until the line holds text or a tab. Code and number labels do not clear it, so a word
    // that does not fit after a label alone may still be split.
    bool empty = true;
    // Whether a font has been measured in this call. It stays set after a wrap because
    // StartWrappedLine adds the current font to the new line's metrics itself.
    bool measured = false;
    int32_t averageWidth = 16;
    int32_t made = 0;
    int32_t replaced = 0;
    bool breakMode = false;
    bool stop = false;
};

// The text may be null and come later through SetDocument. The ratios are set before the default
// font is scaled, and the default attributes must be complete before lines are made, since
// MakeParagraphLine copies them.
CDocRenderer::CDocRenderer(COutputDevice& device, sv::Window* owner, CPaneText* text, int kind)
    : m_device(device), m_text(text), m_kind(kind), m_owner(owner) {
    m_scale.SetReader(text ? text->GetMdfReader() : nullptr);
    const sv::Size ppi = device.GetPixelsPerInch();
    m_xRatio = TScaleRatio::ForPixelsPerInch(ppi.width);
    m_yRatio = TScaleRatio::ForPixelsPerInch(ppi.height);
    m_scale.SetRatios(m_xRatio, m_yRatio);
    CDocScale::BuildDeviceFontList(device.GetFontNames(), device.FontMatcher());
    // Text without font codes is drawn in the device's default face at 12 points.
    CStringDyn face("Arial");
    CDocScale::MapDeviceFont(face);
    m_defaultAttr.m_font.SetName(MdfChars(face));
    m_defaultAttr.m_size = kDefaultTextSize;
    m_scale.SetDefaultFont(face, kDefaultTextSize);
    m_scale.ApplyToFont(m_defaultAttr);
    m_defaultAttr.SetScale(m_xRatio);
    m_markerFont = DisplayFont(sv::kColBlack, sv::kColLightGray);
    m_codeFont = DisplayFont(sv::kColWhite, sv::kColLightBlue);
    m_numberFont = DisplayFont(sv::kColWhite, sv::kColRed);
    // A window starts scrolled to 20 before the left margin, but not below zero: a margin of 100
    // gives 80, a margin of 10 gives 0. Without an owner window the scroll is left alone.
    if (m_owner)
        m_scroll.x = std::max(0, m_defaultAttr.m_leftMargin - 20);
}

CDocRenderer::~CDocRenderer() = default;

// Changes the text and its reader only. Lines already laid out from the former text stay in
// m_lines until something such as RelayoutAt clears them.
void CDocRenderer::SetDocument(CPaneText* text) {
    m_text = text;
    m_scale.SetReader(text ? text->GetMdfReader() : nullptr);
}

// Both heights are scaled with the vertical ratio. The top one moves the origin from which the
// first baseline is counted; the bottom one is kept free by PrintPage.
void CDocRenderer::SetPageReserves(int32_t top, int32_t bottom) {
    m_topReserve = m_yRatio.ToDevice(top);
    m_bottomReserve = m_yRatio.ToDevice(bottom);
    m_home.y = m_topReserve;
}

int CDocRenderer::LineKind(const CLayoutLine&) const { return m_kind; }

// Steps to the following sentence and tells whether it opens a paragraph. When it returns false,
// sentence and newLine are unchanged, so a caller can still use its old position.
bool CDocRenderer::NextText(int32_t& sentence, int& kind, bool& newLine) const {
    if (!m_text || sentence + 1 >= m_text->GetCount())
        return false;
    ++sentence;
    newLine = m_text->StartsParagraph(kind, sentence);
    return true;
}

int32_t CDocRenderer::LineStartX(const CCharAttr& attr, bool firstLine) const {
    return m_home.x + (firstLine ? attr.m_firstStart : attr.m_leftEdge);
}

// On a printer the text comes out black and without a filled background, whatever the colours on
// screen. Face and size stay the same, so the widths measured during layout still hold.
sv::Font CDocRenderer::DrawFont(const sv::Font& font) const {
    if (!m_device.IsPrinter())
        return font;
    sv::Font f = font;
    f.SetColor(sv::Color(sv::kColBlack));
    f.SetFillColor(sv::Color(sv::kColWhite));
    f.SetTransparent(true);
    return f;
}

// Brings the device, the average width and the line's metrics into step with the current
// attributes. It must run before text is measured, and it does nothing when the font is unchanged
// since the last measurement.
void CDocRenderer::SelectFont(TLayoutState& st) {
    if (st.lastOwn != int(st.own)) {
        st.attr.SetMarked(!st.own);
        st.lastOwn = int(st.own);
    }
    if (st.measured && !st.attr.m_fontChanged)
        return;
    m_device.SetFont(st.attr.m_font);
    // The width of one letter serves as the average for BreakText's first estimate. It is a
    // divisor there, so a width of zero or less is replaced by 16.
    st.averageWidth = m_device.GetTextWidth("d");
    if (st.averageWidth <= 0)
        st.averageWidth = 16;
    st.line->m_metrics.AddFont(m_device.GetFontMetric());
    st.attr.m_fontChanged = false;
    st.measured = true;
}

// Adds a label that stands for no text of its own: the run's start position is not set. The label
// takes up room on the line, and the text font is selected again afterwards so that later
// measurements are right.
void CDocRenderer::AddMarkerRun(TLayoutState& st, const sv::String& text, const sv::Font& font) {
    CLayoutRun run;
    run.x = st.x;
    run.font = font;
    run.text = text;
    m_device.SetFont(font);
    st.x += m_device.GetTextWidth(text);
    run.endX = st.x;
    st.line->m_runs.push_back(std::move(run));
    m_device.SetFont(st.attr.m_font);
}

// Ends the current line and links a new one that begins at the given offset of the stored text.
// The new line keeps a copy of the attributes, which lets a later layout start there without
// reading the paragraph from its beginning.
bool CDocRenderer::StartWrappedLine(TLayoutState& st, int32_t offset) {
    CLayoutLine next;
    next.m_kind = st.kind;
    next.m_startX = LineStartX(st.attr, false);
    next.m_start = TDocPos{st.sentence, offset, kPlaceNormal};
    next.m_attr = st.attr;
    m_device.SetFont(st.attr.m_font);
    // SelectFont would skip an unchanged font, so the font in force is added to the new line here;
    // otherwise the line could have no height.
    next.m_metrics.AddFont(m_device.GetFontMetric());
    CLayoutLine* linked = m_lines.InsertLine(st.line, std::move(next), st.replaced, st.breakMode);
    if (!linked) {
        st.stop = true; // the old layout stands from here on
        return false;
    }
    ++st.made;
    st.line = linked;
    st.x = linked->m_startX;
    st.empty = true;
    return true;
}

// Places one text token, piece by piece. Each round guesses how many characters fit, stretches the
// guess to the end of a word, then measures and cuts back until the piece fits. A placed piece is
// followed by another on the same line if there is room; when nothing fits, the line wraps and the
// same text is tried again.
void CDocRenderer::BreakText(TLayoutState& st, const sv::String& text, const std::vector<int32_t>& offsets) {
    // A font of the IBM PC character set draws the DOS code table: the text
    // is converted before it is measured, and drawn so.
    SelectFont(st);
    const sv::String t = m_device.CurrentCharSet() == sv::kCharSetIbmPc ? DosText(text) : text;
    const int32_t n = int32_t(t.size());
    auto width = [&](int32_t from, int32_t to) { return m_device.GetTextWidth(t.substr(size_t(from), size_t(to - from))); };
    int32_t i = 0;
    while (i < n && !st.stop) {
        SelectFont(st);
        m_device.SetFont(st.attr.m_font);
        const int32_t w = st.averageWidth;
        const int32_t right = m_home.x + st.attr.m_rightEdge;
        int32_t e;
        int32_t pieceWidth = 0;
        if (st.attr.m_rightEdge <= st.attr.m_leftEdge) {
            // No room at all: as many characters as the device is wide.
            e = Advance(t, i, std::max(1, m_device.GetOutputSizePixel().width / w));
            pieceWidth = width(i, e);
        } else {
            // Only a guess: with the margin at 500, x at 100 and an average width of 8 it takes 50
            // characters. A guess that is too short does no harm, as the next round continues on
            // the same line.
            e = Advance(t, i, std::max(0, (right - st.x) / w));
            // On to the end of a word: a piece never ends inside a word,
            // nor on the blanks that open it.
            while (e < n && t[size_t(e)] == ' ' && OnlyBlanks(t, i, e))
                ++e;
            while (e < n && t[size_t(e)] != ' ')
                ++e;
            pieceWidth = width(i, e);
            while (i < e && st.x + pieceWidth > right) {
                // Each round gives up one word or hyphenated part. "one two-three" is cut to "one
                // two-", then to "one", then to nothing, and the loop ends as soon as the piece
                // fits or is empty.
                --e;
                // Steps over the hyphen that ended the piece just tried. Without this the search
                // would find the same hyphen again, put it back and never get shorter.
                if (e > i && t[size_t(e)] == '-')
                    --e;
                while (e > i && t[size_t(e)] != ' ' && t[size_t(e)] != '-')
                    --e;
                if (e > i && t[size_t(e)] == '-')
                    ++e; // the hyphen stays on the line
                while (e > i && t[size_t(e - 1)] == ' ')
                    --e;
                pieceWidth = width(i, e);
            }
            // Blanks that end a piece before a break go with the next piece,
            // so that no line ends in the blanks of a break.
            if (e < n && e > i && !OnlyBlanks(t, i, e) && t[size_t(e - 1)] == ' ') {
                // No lower bound is needed: the piece was just found to hold something other than
                // blanks, which stops the loop.
                while (t[size_t(e - 1)] == ' ')
                    --e;
                pieceWidth = width(i, e);
            }
            if (e == i && st.empty) {
                // Nothing fits on an empty line: break inside the word, and
                // keep at least one character so that the layout moves on.
                e = Advance(t, i, std::max(0, (right - st.x) / w));
                pieceWidth = width(i, e);
                while (i < e && st.x + pieceWidth > right) {
                    // Goes back by whole characters, so that an escape is not split between two
                    // lines.
                    e = CharStart(t, e - 1);
                    pieceWidth = width(i, e);
                }
                if (e == i) {
                    // One character is taken even if it is wider than the line; otherwise each new
                    // line would again be empty and the loop would not end.
                    e = std::min(n, i + CharLength(t, i));
                    pieceWidth = width(i, e);
                }
                // Handed to InsertLine with the following lines; it stays set for the rest of this
                // layout call.
                st.breakMode = true;
            }
        }
        if (i < e) {
            CLayoutRun run;
            run.x = st.x;
            run.font = st.attr.m_font;
            run.text = t.substr(size_t(i), size_t(e - i));
            run.start = TDocPos{st.sentence, offsets[size_t(i)], kPlaceNormal};
            st.x += pieceWidth;
            run.endX = st.x;
            st.line->m_runs.push_back(std::move(run));
            st.empty = false;
            i = e;
            // The next round starts from the new x. If nothing more fits there, the piece is empty
            // while the line is not, and that leads to the wrap below.
            continue;
        }
        // A new line; the blanks at the break belong to no line.
        while (e < n && t[size_t(e)] == ' ')
            ++e;
        if (!StartWrappedLine(st, offsets[size_t(e)]))
            return;
        i = e;
    }
}

// Fills the given line again from its stored start and attributes, then goes on to the end of its
// paragraph or until InsertLine refuses a line. At the next paragraph, kLayoutParagraph stops, the
// other modes link that paragraph's first line, and kLayoutNextTruncate also deletes what follows
// it. Returns the number of lines made, kLinesMoved when the line count changed or lines were cut
// off, and 0 when it cannot run.
int32_t CDocRenderer::LayoutFrom(CLayoutLine* line, int mode) {
    if (m_lines.m_status != 0 || !line || !m_text)
        return 0;
    m_scale.SetReader(m_text->GetMdfReader());
    // The caret cell and the cell table are worked out from the runs that are about to be
    // replaced, so both are forgotten here and built again when needed.
    if (m_lines.m_caretLine == line) {
        m_lines.m_caretLine = nullptr;
        m_lines.m_caretCell = -1;
    }
    if (m_lines.m_cellsLine == line)
        m_lines.m_cellsLine = nullptr;

    TLayoutState st;
    st.attr = line->m_attr;
    st.line = line;
    st.kind = LineKind(*line);
    st.sentence = line->m_start.sentence;
    st.x = line->m_startX;
    line->m_runs.clear();
    line->m_metrics.Clear();
    line->m_kind = st.kind;
    CStringDyn text = m_text->PaneText(st.kind, st.sentence, st.own);
    int32_t pos = line->m_start.offset;
    bool moved = false;
    sv::String decoded;
    std::vector<int32_t> offsets;

    while (!st.stop) {
        const TPaneToken tok = ScanToken(text, pos);
        pos = tok.end;
        switch (tok.kind) {
        case kTokText:
            DecodeText(MdfChars(text), tok.start, tok.end, decoded, offsets);
            BreakText(st, decoded, offsets);
            break;
        case kTokTab: {
            SelectFont(st);
            if (m_showCodes) {
                AddMarkerRun(st, "<T>", m_markerFont);
            } else {
                CLayoutRun run;
                run.x = st.x;
                run.font = st.attr.m_font;
                run.text = "\t";
                run.start = TDocPos{st.sentence, tok.start, kPlaceNormal};
                run.tab = true;
                st.line->m_runs.push_back(std::move(run));
            }
            // Tab stops count from the home position, so x is converted there and back. A stop
            // beyond the right margin is pulled back to the margin.
            const int32_t stop = std::min(st.attr.NextTabStop(st.x - m_home.x, m_xRatio) + m_home.x,
                                          m_home.x + st.attr.m_rightEdge);
            st.x = stop;
            // The last run is either the tab itself or its <T> label; both are stretched to the
            // tab stop.
            st.line->m_runs.back().endX = stop;
            st.empty = false;
            break;
        }
        case kTokCode: {
            const CStringDyn tag = text.Mid(uint16_t(tok.start), uint16_t(tok.end - tok.start));
            m_scale.ApplyCodes(st.attr, tag);
            // A nonzero value says that the code just applied concerns the paragraph. It is reset
            // so that the next code is judged by itself.
            const bool paragraph = st.attr.m_paraCodes != 0;
            if (paragraph) {
                st.attr.m_paraCodes = 0;
                if (st.attr.m_fontChanged)
                    SelectFont(st);
                // A paragraph code can change the indents, so the start of the line is worked out
                // again, as for a first line, and x returns to it.
                st.x = st.line->m_startX = LineStartX(st.attr, true);
            } else if (st.attr.m_fontChanged) {
                SelectFont(st);
            }
            if (m_showCodes)
                AddMarkerRun(st, MdfChars(tag), paragraph ? m_codeFont : m_markerFont);
            break;
        }
        default: { // the end of the sentence's text
            // Sentences count from 0 inside the program and from 1 on the screen: sentence 0 is
            // labelled <1>.
            if (m_showNumbers)
                AddMarkerRun(st, "<" + std::to_string(st.sentence + 1) + ">", m_numberFont);
            int32_t sentence = st.sentence;
            int kind = st.kind;
            bool newLine = false;
            if (!NextText(sentence, kind, newLine)) {
                st.stop = true;
                // A document that ends without text on this line still needs a font in its
                // metrics, so that the line has a height.
                if (!st.measured)
                    SelectFont(st);
                // Whatever follows the last line comes from an earlier layout and is removed.
                // Setting m_end lets the other methods tell the end of the document from text not
                // yet laid out.
                m_lines.DeleteFrom(m_lines.Next(st.line));
                m_lines.m_end = st.line;
                break;
            }
            st.sentence = sentence;
            st.kind = kind;
            text = m_text->PaneText(kind, sentence, st.own);
            pos = 0;
            if (!newLine)
                break; // sentences of one paragraph run on in the same line
            st.stop = true;
            if (mode == kLayoutParagraph)
                break;
            CLayoutLine next;
            next.m_kind = kind;
            next.m_startX = LineStartX(st.attr, true);
            next.m_start = TDocPos{sentence, 0, kPlaceNormal};
            next.m_attr = st.attr;
            next.m_paraStart = true;
            // The line is linked without runs or metrics; ExtendForward fills it when NextLine
            // arrives there. Null means that no line was added.
            CLayoutLine* linked = m_lines.InsertLine(st.line, std::move(next), st.replaced, false);
            if (linked) {
                ++st.made;
                if (mode == kLayoutNextTruncate) {
                    m_lines.DeleteFrom(m_lines.Next(linked));
                    moved = true;
                }
            }
            break;
        }
        }
    }
    // Equal counts mean that the lines after the new ones keep their number: 3 made for 3 replaced
    // returns 3, but 4 made for 3 replaced returns kLinesMoved.
    return !moved && st.made == st.replaced ? st.made : kLinesMoved;
}

// Builds the unlinked first line of a paragraph from the default attributes. It has no runs or
// metrics until LayoutFrom has filled it.
CLayoutLine CDocRenderer::MakeParagraphLine(int32_t sentence, int kind) const {
    CLayoutLine line;
    line.m_kind = kind;
    line.m_attr = m_defaultAttr;
    line.m_attr.SetScale(m_xRatio);
    line.m_paraStart = true;
    line.m_start = TDocPos{sentence, 0, kPlaceNormal};
    line.m_startX = LineStartX(line.m_attr, true);
    return line;
}

CLayoutLine* CDocRenderer::GoTop() {
    m_lines.m_current = m_lines.m_top;
    return m_lines.m_current;
}

// Lays out the current line and what follows, and first drops lines far above the view so that the
// list does not keep growing while scrolling. Returns whether the current line now has a
// successor.
bool CDocRenderer::ExtendForward() {
    CLayoutLine* top = m_lines.m_top;
    if (top) {
        CLayoutLine* keep = top;
        int above = 0;
        while (above < kKeptLines && m_lines.Prev(keep)) {
            keep = m_lines.Prev(keep);
            ++above;
        }
        if (above == kKeptLines)
            m_lines.DeleteBefore(keep);
    }
    CLayoutLine* current = m_lines.m_current;
    if (!current)
        return false;
    // The last line of the document is already complete, so laying it out again would add nothing.
    if (current != m_lines.m_end)
        // The lines laid out are read from the line list, not from the answer.
        (void)LayoutFrom(current, kLayoutNext);
    return m_lines.Next(current) != nullptr;
}

// Puts lines before the current one by laying out a whole paragraph at the front of the list.
// Lines from kKeptLines below the bottom line onward are dropped first. Returns whether the
// current line now has a predecessor.
bool CDocRenderer::ExtendBackward() {
    if (CLayoutLine* bottom = m_lines.m_bottom) {
        CLayoutLine* from = bottom;
        for (int i = 0; i < kKeptLines && from; ++i)
            from = m_lines.Next(from);
        if (from)
            m_lines.DeleteFrom(from);
    }
    CLayoutLine* current = m_lines.m_current;
    if (!current || !m_text)
        return false;
    // A copy, because the layout below may delete the line it came from, and the position is
    // needed to find its successor.
    const TDocPos start = current->m_start;
    if (start.sentence < 0 || (start.sentence == 0 && start.offset == 0))
        return false;
    int32_t sentence = start.sentence;
    const int kind = LineKind(*current);
    // A line at a paragraph's start goes back to the previous paragraph.
    if (start.offset == 0 && (current->m_paraStart || m_text->StartsParagraph(kind, sentence)))
        --sentence;
    // Layout has to begin at the paragraph's start, since the attributes and breaks of its later
    // lines follow from there. A current line in the middle of a paragraph therefore has its own
    // paragraph laid out again.
    sentence = m_text->ParagraphStart(kind, sentence);
    CLayoutLine* first = m_lines.Link(nullptr, MakeParagraphLine(sentence, kind));
    // As above.
    (void)LayoutFrom(first, kLayoutParagraph);
    // Laying the paragraph out again may have replaced lines that the view
    // referred to: they go to the line that now holds their position.
    for (CLayoutLine** ref : {&m_lines.m_current, &m_lines.m_top}) {
        if (*ref)
            continue;
        CLayoutLine* line = nullptr;
        // Without a line of its own the position keeps the nearest one found.
        (void)m_lines.FindLine(start, line);
        *ref = line ? line : m_lines.Last();
    }
    return m_lines.Prev(m_lines.m_current) != nullptr;
}

int CDocRenderer::NextLine() {
    CLayoutLine* current = m_lines.m_current;
    if (!current)
        return kAtEnd;
    CLayoutLine* next = m_lines.Next(current);
    if (!next) {
        if (!ExtendForward())
            return kAtEnd;
        next = m_lines.Next(current);
        if (!next)
            return kAtEnd;
    }
    m_lines.m_current = next;
    // A line just linked may still be empty. It is laid out now because callers such as PlaceLines
    // read its metrics straight after this call.
    if (!m_lines.Next(next) && next != m_lines.m_end)
        // At the end of the document there is nothing more to lay out.
        (void)ExtendForward();
    return next == m_lines.m_bottom ? kAtBottom : kMoved;
}

int CDocRenderer::PrevLine() {
    CLayoutLine* current = m_lines.m_current;
    if (!current)
        return kAtStart;
    CLayoutLine* prev = m_lines.Prev(current);
    if (!prev) {
        if (!ExtendBackward())
            return kAtStart;
        // The current line is read from the list again, as ExtendBackward may have replaced it.
        prev = m_lines.Prev(m_lines.m_current);
        if (!prev)
            return kAtStart;
    }
    m_lines.m_current = prev;
    return prev == m_lines.m_top ? kAtTop : kMoved;
}

// Finds the answer by stepping forward and back, which may lay out more text. At the end NextLine
// does not move, so there is nothing to undo.
bool CDocRenderer::IsLastLine() {
    if (NextLine() == kAtEnd)
        return true;
    // At the top line there is no line before.
    (void)PrevLine();
    return false;
}

// The distance between two baselines: with prev at 100, descent 4, leading 2, no gap and a
// following ascent of 12, the result is 118.
int32_t CDocRenderer::NextBaseline(const CLayoutLine& prev, const CLayoutLine& next, int32_t gap) {
    return prev.m_y + prev.m_metrics.descent + prev.m_metrics.leading + gap + next.m_metrics.ascent;
}

// A device that reports no height is treated as 32769 high, so that lines can still be placed on
// it.
int32_t CDocRenderer::OutputHeight() const {
    const int32_t h = m_device.GetOutputSizePixel().height;
    return h > 0 ? h : 32769;
}

// Gives baselines to the lines from m_top down to the first that starts below the device, and sets
// m_bottom to the last one that starts inside it. With extend, missing lines are laid out on the
// way; without it, only lines already in the list are placed.
void CDocRenderer::PlaceLines(bool extend) {
    CLayoutLine* saved = m_lines.m_current;
    CLayoutLine* line = m_lines.m_top;
    if (!line)
        return;
    const int32_t height = OutputHeight();
    m_lines.m_current = line;
    line->m_y = m_home.y + line->m_metrics.ascent;
    m_lines.m_bottom = line;
    m_extent.height = std::max(m_extent.height, line->Bottom());
    for (;;) {
        CLayoutLine* prev = m_lines.m_current;
        CLayoutLine* next = nullptr;
        if (extend) {
            if (NextLine() == kAtEnd)
                break;
            next = m_lines.m_current;
        } else {
            next = m_lines.Next(prev);
            if (!next)
                break;
            m_lines.m_current = next;
        }
        next->m_y = NextBaseline(*prev, *next);
        // This line has received a baseline but lies outside the view, so it does not become the
        // bottom line.
        if (next->Top() >= height)
            break;
        m_lines.m_bottom = next;
        m_extent.height = std::max(m_extent.height, next->Bottom());
    }
    // A line deleted by the layout on the way leaves no reference behind.
    m_lines.m_current = saved ? saved : m_lines.m_top;
    // The saved line may have been deleted meanwhile. Its pointer is only compared with those in
    // the list, not followed, and the top line takes its place if it is gone.
    bool found = false;
    for (CLayoutLine* l = m_lines.First(); l && !found; l = m_lines.Next(l))
        found = l == m_lines.m_current;
    if (!found)
        m_lines.m_current = m_lines.m_top;
}

// Fills background in a window; without an owner nothing is drawn. The x values are document
// positions with toX excluded: 50 to 80 with a scroll of 10 fills 40 to 69. With m_showFillAreas
// on, the signal colour shows which kind of gap was filled.
void CDocRenderer::FillBand(int32_t fromX, int32_t toX, int32_t top, int32_t bottom, sv::ColorName signal) {
    if (!m_owner || fromX >= toX || top > bottom)
        return;
    const sv::Color color = m_showFillAreas ? sv::Color(signal) : sv::Color(sv::kColWindow);
    m_device.FillRect(sv::Rectangle(fromX - m_scroll.x, top, toX - m_scroll.x - 1, bottom), color);
}

// Draws the runs and fills just the gaps around them, so the line needs no erasing beforehand.
// prevEnd holds how far the line is covered so far, starting at the window's left edge in document
// positions.
void CDocRenderer::DrawRuns(const CLayoutLine& line, bool skipLeadingBlanks) {
    const int32_t y = line.m_y;
    const int32_t top = line.Top();
    const int32_t bottom = line.Bottom() + line.m_metrics.leading - 1;
    int32_t prevEnd = m_scroll.x;
    bool firstText = true;
    for (const CLayoutRun& run : line.m_runs) {
        if (run.tab)
            continue; // the gap before the next run covers a tab
        sv::String text = run.text;
        if (skipLeadingBlanks && firstText && run.ShowsText()) {
            // Only the first text run loses its leading blanks; a run made up of blanks becomes
            // empty.
            text.erase(0, text.find_first_not_of(' ') == sv::String::npos ? text.size() : text.find_first_not_of(' '));
            firstText = false;
        }
        FillBand(prevEnd, run.x, top, bottom, sv::kColBrown);
        const sv::Font font = DrawFont(run.font);
        m_device.SetFont(font);
        m_device.DrawText(sv::Point{run.x - m_scroll.x, y}, text);
        const int32_t end = run.x + m_device.GetTextWidth(text);
        const sv::FontMetric m = m_device.GetFontMetric();
        // A run in a smaller font leaves strips above and below it. With a line ascent of 20 and a
        // run ascent of 12, the upper strip is 8 high.
        if (m.ascent < line.m_metrics.ascent)
            FillBand(run.x, end, top, y - m.ascent - 1, sv::kColYellow);
        if (m.descent < line.m_metrics.descent + line.m_metrics.leading)
            FillBand(run.x, end, y + m.descent, bottom, sv::kColYellow);
        prevEnd = std::max(prevEnd, end);
    }
    const int32_t right = m_scroll.x + m_device.GetOutputSizePixel().width;
    FillBand(prevEnd, right, top, bottom, sv::kColRed);
}

void CDocRenderer::DrawLine() {
    if (CLayoutLine* line = m_lines.m_current)
        DrawRuns(*line, false);
}

void CDocRenderer::Paint(const sv::Rectangle& rect) {
    if (!m_text || m_paintSuspended)
        return;
    if (!m_lines.m_top)
        RelayoutAt(TDocPos{});
    PlaceLines(true);
    CLayoutLine* saved = m_lines.m_current;
    int32_t lastBottom = m_home.y;
    bool atEnd = false;
    for (CLayoutLine* line = m_lines.m_top; line; line = m_lines.Next(line)) {
        // The lines are all placed, but only those that touch the rectangle are drawn. DrawLine
        // works on the current line, which is why the cursor is moved here and put back at the
        // end.
        if (line->Bottom() + line->m_metrics.leading >= rect.top && line->Top() <= rect.bottom) {
            m_lines.m_current = line;
            DrawLine();
        }
        lastBottom = line->Bottom() + line->m_metrics.leading;
        if (line == m_lines.m_end)
            atEnd = true;
        if (line == m_lines.m_bottom)
            break;
    }
    // The area below the text is filled only when the document ends in view or there are no lines.
    if (atEnd || !m_lines.m_top) {
        const sv::Size out = m_device.GetOutputSizePixel();
        FillBand(m_scroll.x, m_scroll.x + out.width, lastBottom, out.height - 1, sv::kColWindow);
    }
    m_lines.m_current = saved ? saved : m_lines.m_top;
}

// Prints one page from m_top, which must already be laid out. True means that text remains: m_top
// is then the first line of the next page, and calling again prints on from there.
bool CDocRenderer::PrintPage() {
    CLayoutLine* line = m_lines.m_top;
    if (!m_text || !line)
        return false;
    const int32_t height = OutputHeight();
    const int32_t last = height - 1;
    m_lines.m_current = line;
    line->m_y = m_home.y + line->m_metrics.ascent;
    for (;;) {
        if (line->Top() >= 0 && line->Bottom() <= last)
            DrawLine();
        m_lines.m_bottom = line;
        if (NextLine() == kAtEnd)
            return false;
        CLayoutLine* next = m_lines.m_current;
        next->m_y = NextBaseline(*line, *next);
        // A line that reaches the reserve moves to the next page: with a height of 1000 and a
        // reserve of 100, a bottom of 899 stays and 900 moves. Its baseline is set anew when that
        // page starts.
        if (next->Bottom() >= height - m_bottomReserve) {
            m_lines.m_top = next;
            return true;
        }
        line = next;
    }
}

// Makes the line that holds y the current one; on a miss the current line is unchanged. Leading
// counts as part of the line above it, so a click between two lines still finds one.
int CDocRenderer::FindLineAtY(int32_t y) {
    CLayoutLine* top = m_lines.m_top;
    if (!top)
        return kBelowLines;
    if (y < top->Top())
        return kAboveLines;
    for (CLayoutLine* line = top; line; line = m_lines.Next(line)) {
        if (y >= line->Top() && y <= line->m_y + line->m_metrics.descent + line->m_metrics.leading) {
            m_lines.m_current = line;
            return kOnLine;
        }
        // Lines after the bottom one may carry baselines from an earlier placement, so they are
        // not searched.
        if (line == m_lines.m_bottom || line == m_lines.m_end)
            break;
    }
    return kBelowLines;
}

int CDocRenderer::PointToCell(sv::Point p, int32_t& cell) {
    const int r = FindLineAtY(p.y);
    cell = 0;
    if (r == kOnLine) {
        LoadCells();
        cell = m_cells.NearestX(p.x + m_scroll.x);
    }
    return r;
}

// Builds the table of caret positions for the current line, unless it already holds that line.
// Each character has a cell with its left edge and text position, and one more cell closes the
// line.
void CDocRenderer::LoadCells() {
    CLayoutLine* line = m_lines.m_current;
    if (!line || m_lines.m_cellsLine == line)
        return;
    m_lines.m_cellsLine = line;
    std::vector<TLineCell>& cells = m_cells.Cells();
    cells.clear();
    // Even a line without text gets one cell at its start, so that there is a place for the caret.
    cells.push_back(TLineCell{line->m_startX, line->m_start, '\0'});
    for (const CLayoutRun& run : line->m_runs) {
        if (!run.ShowsText())
            continue;
        // The closing cell of the previous run becomes the first cell of this one, which moves it
        // past any label drawn between them.
        cells.back().x = run.x;
        cells.back().pos = run.start;
        if (run.tab) {
            cells.back().ch = '\t';
            TDocPos next = run.start;
            ++next.offset;
            cells.push_back(TLineCell{run.endX, next, '\0'});
            continue;
        }
        m_device.SetFont(run.font);
        TDocPos pos = run.start;
        for (int32_t k = 0; k < int32_t(run.text.size());) {
            // The escape of a character without a code is one cell.
            const int32_t length = CharLength(run.text, k);
            const char c = run.text[size_t(k)];
            cells.back().ch = c;
            // Each cell ends where the run's text up to it ends, as the run
            // is drawn in one piece: widths of single characters, rounded
            // one by one, add up to less than the text drawn, and the
            // selection would stop short of a line's last letter.
            const int32_t x = run.x + m_device.GetTextWidth(run.text.substr(0, size_t(k + length)));
            // These three characters take four places in the stored text, as a backslash and three
            // digits: after a '<' at offset 10 the next position is 14.
            pos.offset += length == 1 && (c == '\\' || c == '<' || c == '>') ? 4 : length;
            cells.push_back(TLineCell{x, pos, '\0'});
            k += length;
        }
    }
    if (cells.size() > 1) {
        cells.back().ch = '\0';
        // The end of a wrapped line can have the same offset as the start of the next; the
        // placement tells the two apart. A line with a single cell keeps its normal placement.
        cells.back().pos.placement = kPlaceLineEnd;
    }
}

void CDocRenderer::Invalidate() {
    if (m_owner)
        m_owner->Invalidate();
}

// Discards all lines, lays out from the start of the paragraph that holds pos, and moves the view
// down until pos is in it. A negative sentence counts as 0.
void CDocRenderer::RelayoutAt(TDocPos pos) {
    m_lines.Clear();
    if (!m_text)
        return;
    const int32_t sentence = m_text->ParagraphStart(m_kind, std::max<int32_t>(pos.sentence, 0));
    CLayoutLine* first = nullptr;
    try {
        first = m_lines.Link(nullptr, MakeParagraphLine(sentence, m_kind));
    } catch (const std::bad_alloc&) {
        // No layout runs until the pane has reported the shortage.
        m_lines.m_status = 1;
        return;
    }
    // The lines laid out are read from the line list.
    (void)LayoutFrom(first, kLayoutNext);
    m_lines.m_top = first;
    m_lines.m_current = first;
    for (;;) {
        PlaceLines(true);
        CLayoutLine* bottom = m_lines.m_bottom;
        CLayoutLine* top = m_lines.m_top;
        if (!bottom || !top)
            break;
        CLayoutLine* after = m_lines.Next(bottom);
        // Stops when the text ends, when pos lies before the first line below the view, or when a
        // single line fills the view, since the top could then move no further.
        if (!after || pos < after->m_start || bottom == top)
            break;
        // The old bottom line becomes the new top, so successive views overlap by one line.
        m_lines.m_top = bottom;
        m_lines.m_current = bottom;
    }
    Invalidate();
}

// Drops the layout that a changed sentence makes out of date. If the sentence lies before the
// lines in the list, all of them go; if it is among them, the line holding its start and those
// after it go, and earlier lines stay. A full layout follows only when the list is empty.
void CDocRenderer::SentenceChanged(int32_t sentence) {
    if (sentence < 0)
        sentence = 0;
    CLayoutLine* line = nullptr;
    const int found = m_lines.FindLine(TDocPos{sentence, 0, kPlaceNormal}, line);
    if (found == CLineList::kBefore) {
        m_lines.Clear();
    } else if (found == CLineList::kFound && line) {
        Invalidate();
        m_lines.DeleteFrom(line);
    }
    if (m_lines.IsEmpty())
        RelayoutAt(TDocPos{sentence, 0, kPlaceNormal});
    if (m_owner && sentence == 0)
        m_scroll.x = std::max(0, m_defaultAttr.m_leftMargin - 20);
}

// Lays out again in place from the line that holds the sentence's start, and deletes the lines
// beyond the next paragraph's first. A sentence that is not among the laid-out lines needs no
// work.
void CDocRenderer::RepaintSentence(int32_t sentence) {
    CLayoutLine* line = nullptr;
    if (m_lines.FindLine(TDocPos{sentence, 0, kPlaceNormal}, line) != CLineList::kFound || !line)
        return;
    Invalidate();
    // As above.
    (void)LayoutFrom(line, kLayoutNextTruncate);
}

void CDocRenderer::RelayoutTop() { RelayoutAt(TopPos()); }

// Moves the view to the first line in the list and forgets the bottom, the end, the caret and the
// cell table. The lines themselves are kept.
void CDocRenderer::Reset() {
    m_lines.m_top = m_lines.First();
    m_lines.m_cellsLine = nullptr;
    m_lines.m_caretLine = nullptr;
    m_lines.m_caretCell = -1;
    m_lines.m_bottom = nullptr;
    m_lines.m_end = nullptr;
}

// Finds the attributes in force at a position by starting from those stored with its line and
// applying the codes up to there. A position outside the laid-out lines gets the default
// attributes.
void CDocRenderer::AttrAt(const TDocPos& pos, CCharAttr& attr) {
    CLayoutLine* line = nullptr;
    if (m_lines.FindLine(pos, line) != CLineList::kFound || !line || !m_text) {
        attr = m_defaultAttr;
        return;
    }
    attr = line->m_attr;
    int32_t sentence = line->m_start.sentence;
    int kind = LineKind(*line);
    int32_t offset = line->m_start.offset;
    bool own = true;
    CStringDyn text = m_text->PaneText(kind, sentence, own);
    for (;;) {
        // The test comes before the token is read, so a code that begins exactly at the position
        // is not applied.
        if (sentence == pos.sentence && offset >= pos.offset)
            return;
        const TPaneToken tok = ScanToken(text, offset);
        if (tok.kind == kTokEnd) {
            bool newLine = false;
            if (sentence >= pos.sentence || !NextText(sentence, kind, newLine))
                return;
            text = m_text->PaneText(kind, sentence, own);
            offset = 0;
            continue;
        }
        if (tok.kind == kTokCode)
            m_scale.ApplyCodes(attr, text.Mid(uint16_t(tok.start), uint16_t(tok.end - tok.start)));
        offset = tok.end;
    }
}

// Gives the font shared by a selection, whose ends may come in either order. It starts with the
// font at the beginning and compares it after each code: a differing face becomes an empty name, a
// differing size becomes zero.
void CDocRenderer::SelectionFont(TDocPos start, TDocPos end, sv::Font& font) {
    if (end < start)
        std::swap(start, end);
    CCharAttr attr;
    AttrAt(start, attr);
    const sv::Font first = attr.m_font;
    font = first;
    if (!m_text)
        return;
    int32_t sentence = start.sentence;
    int kind = m_kind;
    int32_t offset = start.offset;
    bool own = true;
    CStringDyn text = m_text->PaneText(kind, sentence, own);
    bool faceDiffers = false;
    bool sizeDiffers = false;
    // Goes on to the end of the selection, or until both face and size are known to be mixed.
    while (!(faceDiffers && sizeDiffers)) {
        if (sentence > end.sentence || (sentence == end.sentence && offset >= end.offset))
            break;
        const TPaneToken tok = ScanToken(text, offset);
        if (tok.kind == kTokEnd) {
            bool newLine = false;
            if (!NextText(sentence, kind, newLine) || sentence > end.sentence)
                break;
            text = m_text->PaneText(kind, sentence, own);
            offset = 0;
            continue;
        }
        offset = tok.end;
        if (tok.kind != kTokCode)
            continue;
        m_scale.ApplyCodes(attr, text.Mid(uint16_t(tok.start), uint16_t(tok.end - tok.start)));
        const sv::Font& now = attr.m_font;
        if (now.GetName() != first.GetName()) {
            font.SetName(sv::String());
            faceDiffers = true;
        }
        if (now.GetSize() != first.GetSize()) {
            font.SetSize(sv::Size{0, 0});
            sizeDiffers = true;
        }
        // Mixed weights are reported as normal, and mixed slants below as not italic.
        if (now.GetWeight() != first.GetWeight())
            font.SetWeight(sv::kWeightNormal);
        if (now.IsItalic() != first.IsItalic())
            font.SetItalic(false);
    }
}
