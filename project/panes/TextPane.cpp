/*
 * Turns keys, mouse, scrolling and clipboard commands into selections and edits of one kind of
 * text in a project document. An edit goes to the document as a TDocSelection, comes back as the
 * new caret, and AfterEdit then has the renderer lay out and show the result. Timers put off the
 * full repaint and the toolbar update, so a run of keys costs one of each. Source edits also reach
 * the partner pane, whose repaint waits behind m_partnerDirty until a paint, a caret key, a mouse
 * release or a loss of focus settles it. Errors met on the way are shown by ReportErrors.
 */
#include "project/panes/TextPane.h"

#include "project/panes/ClipboardText.h"

#include <algorithm>
#include <string>

#include "app/BusyPointer.h"
#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "lang/LanguageTable.h"
#include "project/panes/DocErrors.h"

namespace {

// Document offsets have 16 bits: 70000 becomes 65535 here, where a plain cast would wrap to 4464.
uint16_t ClampOffset(int32_t offset) { return uint16_t(std::clamp<int32_t>(offset, 0, 65535)); }

// Copies by length, so a zero byte inside the text does not cut it short.
std::string Bytes(const CStringDyn& s) { return s.IsEmpty() ? std::string() : std::string(s.c_str(), s.Length()); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The first and the end offset of a text without its leading and trailing
// blanks, tabs and codes.
void TrimmedRange(const std::string& t, int32_t& from, int32_t& to) {
    // Leading blanks and whole codes are stepped over in any order. For "<b> Hi </b>" and a line
    // break, 13 characters in all, from becomes 4 and to becomes 6, which leaves "Hi".
    size_t a = 0;
    while (a < t.size()) {
        if (IsBlank(t[a])) {
            ++a;
        } else if (t[a] == '<') {
            const size_t e = t.find('>', a);
            // A '<' that is never closed counts as text and ends the scan.
            if (e == std::string::npos)
                break;
            a = e + 1;
        } else {
            break;
        }
    }
    // The scan from the back stops at a, so to is never less than from; a text of codes alone
    // gives an empty range with both equal.
    size_t b = t.size();
    while (b > a) {
        if (IsBlank(t[b - 1]) || t[b - 1] == '\r' || t[b - 1] == '\n') {
            --b;
        } else if (t[b - 1] == '>') {
            const size_t s = t.rfind('<', b - 1);
            // A '>' whose '<' is absent or lies before the content is text and stays in the range.
            if (s == std::string::npos || s < a)
                break;
            b = s;
        } else {
            break;
        }
    }
    from = int32_t(a);
    to = int32_t(b);
}

} // namespace

CTextPane::CTextPane(sv::Window* parent, uint16_t resourceId, CXlatorHandle* translator, CVmProjectDoc* doc,
                     int kind)
    : sv::Control(parent, resourceId), m_translator(translator), m_text(doc), m_device(*this), m_doc(doc),
      m_kind(kind) {
    m_renderer = std::make_unique<CDocRenderer>(m_device, this, &m_text, kind);
    SetPointer(sv::Pointer(sv::kPointerText));
    m_renderer->RelayoutAt(TDocPos{0, 0, kPlaceNormal});
    m_repaintTimer.SetTimeout(kTimerMs);
    m_repaintTimer.SetTimeoutHdl([this] {
        // Stopped in its own handler, so one start gives one repaint. The toolbar and auto-scroll
        // handlers stop their timers first in the same way.
        m_repaintTimer.Stop();
        Invalidate();
    });
    m_toolbarTimer.SetTimeout(kTimerMs);
    m_toolbarTimer.SetTimeoutHdl([this] { OnToolbarTimer(); });
    m_autoScrollTimer.SetTimeout(50);
    m_autoScrollTimer.SetTimeoutHdl([this] { OnAutoScroll(); });
    if (m_doc) {
        // Sentence 0 is the head record and holds no text, so the caret starts in sentence 1, from
        // where SkipLeading takes it past leading codes.
        TPaneSelection s = TPaneSelection::Caret(TDocPos{1, 0, kPlaceNormal});
        m_renderer->SetSelectionRaw(s);
        SkipLeading();
    }
}

CTextPane::~CTextPane() {
    m_repaintTimer.Stop();
    m_toolbarTimer.Stop();
    m_autoScrollTimer.Stop();
    // Paint returns at once while this is set, so a paint arriving from here on does not walk the
    // document.
    m_renderer->m_paintSuspended = true;
}

void CTextPane::SetDocument(CVmProjectDoc* doc) {
    m_doc = doc;
    // Assigned in place, so the address the renderer was given stays the same while the document
    // behind it changes.
    m_text = CProjectPaneText(doc);
    m_renderer->SetDocument(&m_text);
    // The toolbar update is left to the next Paint, which clears this flag and starts the timer.
    m_toolbarPending = true;
}

// Placement travels in third and goalX in extra, and FromDoc brings both back. Offsets above 65535
// do not survive the trip, since they are capped here.
TDocSelection CTextPane::ToDoc(const TPaneSelection& s) const {
    TDocSelection d;
    d.start = {s.start.sentence, ClampOffset(s.start.offset), s.start.placement};
    d.end = {s.end.sentence, ClampOffset(s.end.offset), s.end.placement};
    d.extra = s.goalX;
    return d;
}

TPaneSelection CTextPane::FromDoc(const TDocSelection& d) const {
    TPaneSelection s;
    s.start = {d.start.sentence, d.start.offset, d.start.third};
    s.end = {d.end.sentence, d.end.offset, d.end.third};
    s.goalX = d.extra;
    return s;
}

void CTextPane::SkipLeading() {
    if (!m_doc)
        return;
    // The selection from before the call is kept, because the document's answer is trusted only
    // for where the ends stand; placement of an unmoved end and goalX are restored from it.
    const TPaneSelection before = GetSelection();
    TDocSelection d = ToDoc(before);
    m_doc->SkipLeadingTags(d);
    TPaneSelection after = FromDoc(d);
    // Only a moved end loses its placement.
    if (after.start.SameChar(before.start))
        after.start.placement = before.start.placement;
    if (after.end.SameChar(before.end))
        after.end.placement = before.end.placement;
    after.goalX = before.goalX;
    m_renderer->SetSelectionRaw(after);
}

TDocSelection CTextPane::GetDocumentRange() {
    TDocSelection range;
    if (!m_doc || m_doc->GetCount() < 2)
        return range;
    const int32_t last = m_doc->GetCount() - 1;
    range.start = {1, 0, 2};
    range.end = {last, 0, 2};
    // The content of sentence i (without its blanks and codes); false when
    // it shows nothing.
    const auto content = [this](int32_t i, TDocPosition& from, TDocPosition& to) {
        CStringDyn text;
        if (!m_doc->GetPaneText(m_kind, i, text))
            return false;
        uint16_t start = 0, end = text.Length();
        FindContentBounds(text, start, end);
        from = {i, start, 2};
        to = {i, end, 2};
        // A sentence of blanks and codes alone has end equal to start and so counts as showing
        // nothing.
        return end > start;
    };
    // The first and last text positions: sentences that show nothing before
    // the first text and after the last (the empty one the window keeps at
    // the end) lie outside, so that a caret right after the last character
    // typed stands at the end.
    TDocPosition from, to;
    int32_t i = 1;
    while (i <= last && !content(i, from, to))
        ++i;
    // When no sentence shows anything, the range stays at the start of sentence 1 to the start of
    // the last one.
    if (i > last)
        return range;
    // Stored before the search from the back, which overwrites from. With codes only in sentence
    // 1, "Hello" in 2, "World" in 3 and nothing in 4, the range runs from 2 at offset 0 to 3 at
    // offset 5. That search ends at i at the latest, as i is known to show text.
    range.start = from;
    for (int32_t j = last; j >= i; --j)
        if (content(j, from, to)) {
            range.end = to;
            break;
        }
    return range;
}

// Five records give 4. Without a document, or with the head record alone, the answer is 0.
int32_t CTextPane::LastSentence() const { return m_doc ? std::max(0, m_doc->GetCount() - 1) : 0; }

TDocPos CTextPane::DocumentEnd() const {
    const int32_t last = LastSentence();
    CStringDyn text;
    if (!m_doc || !m_doc->GetPaneText(m_kind, last, text))
        return TDocPos{last, 0, kPlaceNormal};
    int32_t end = int32_t(text.Length());
    // The closing line break is left out, so the caret stands right after the last character:
    // "abc" with CR and LF has length 5 and ends at 3.
    while (end > 0 && (text[uint16_t(end - 1)] == '\n' || text[uint16_t(end - 1)] == '\r'))
        --end;
    return TDocPos{last, end, kPlaceNormal};
}

void CTextPane::SetScrollBar(sv::ScrollBar* bar) {
    m_vBar = bar;
    if (!bar)
        return;
    if (m_doc)
        bar->SetRange(0, kThumbRange);
    // With a line size and page size of 1, a step reaches OnVScroll as a thumb change of 1, which
    // it takes as scrolling by one line.
    bar->SetLineSize(1);
    bar->SetPageSize(1);
    bar->SetScrollHdl([this](sv::Window* w) { OnVScroll(static_cast<sv::ScrollBar*>(w)); });
}

// An end that has only just entered a sentence, at or before its first content, is moved back to
// the end of the sentence before. A selection from sentence 3 to offset 0 of sentence 4 thus
// counts as lying in sentence 3 alone, which IsSelectionInOneSentence and GoToSentence build on.
TPaneSelection CTextPane::GetEffectiveSelection() {
    TPaneSelection s = GetSelection().Normalized();
    if (s.start.sentence != s.end.sentence && m_doc) {
        CStringDyn text;
        if (m_doc->GetPaneText(m_kind, s.end.sentence, text)) {
            int32_t from = 0, to = 0;
            TrimmedRange(Bytes(text), from, to);
            if (s.end.offset <= from && s.end.sentence > 0) {
                CStringDyn prev;
                // Empty text for a sentence not there: nothing is carried over.
                (void)m_doc->GetPaneText(m_kind, s.end.sentence - 1, prev);
                s.end = TDocPos{s.end.sentence - 1, int32_t(prev.Length()), kPlaceNormal};
            }
        }
    }
    return s;
}

bool CTextPane::IsSelectionInOneSentence() {
    const TPaneSelection s = GetEffectiveSelection();
    return s.start.sentence == s.end.sentence;
}

CStringDyn CTextPane::GetSelectedText() {
    if (!m_doc || !HasSelection())
        return CStringDyn();
    return m_doc->GetText(m_kind, ToDoc(GetSelection().Normalized()));
}

CStringDyn CTextPane::GetWordAtCaret() {
    CStringDyn word;
    TPaneSelection around;
    // A selection wins over the word at the caret. With neither the result is empty.
    if (HasSelection())
        word = GetSelectedText();
    else if (m_doc && m_renderer->WordAtCaret(around.start, around.end))
        word = m_doc->GetText(m_kind, ToDoc(around.Normalized()));
    word.TrimRight();
    word.TrimLeft();
    return word;
}

void CTextPane::CollapseSelection() {
    // start is taken as stored, not in text order, so after a selection made backward the caret
    // lands at its later end.
    const TPaneSelection s = GetSelection();
    m_renderer->SetSelection(s.start, s.start);
}

void CTextPane::CollapseBothSelections() {
    if (HasSelection())
        CollapseSelection();
    if (m_partner && m_partner->HasSelection())
        m_partner->CollapseSelection();
}

void CTextPane::SelectSentence(int32_t sentence) {
    if (!m_doc)
        return;
    CStringDyn text;
    // If the text cannot be read both stay 0, and the result is a caret at the start of the
    // sentence. GoToSentence sees that as an empty selection and goes on to another one.
    int32_t from = 0, to = 0;
    if (m_doc->GetPaneText(m_kind, sentence, text))
        TrimmedRange(Bytes(text), from, to);
    const TDocPos start{sentence, from, kPlaceNormal};
    const TDocPos end{sentence, std::max(from, to), kPlaceNormal};
    m_renderer->ShowPos(start, false);
    m_renderer->SetSelection(start, end);
    UpdateVScrollThumb();
}

int32_t CTextPane::GoToSentence(int step) {
    if (!m_doc)
        return 0;
    const int32_t last = LastSentence();
    // n is the sentence where the effective selection ends. A step below -1 starts from the front,
    // -1 before n, 0 at n itself, 1 after n, and anything larger at the last sentence.
    const int32_t n = GetEffectiveSelection().end.sentence;
    int32_t candidate = 0;
    int direction = 1;
    if (step < -1) {
        candidate = 0;
        direction = 1;
    } else if (step == -1) {
        candidate = std::max(0, n - 1);
        direction = -1;
    } else if (step == 0) {
        candidate = n;
        direction = -1;
    } else if (step == 1) {
        candidate = std::min(last, n + 1);
        // On the last sentence there is nothing after n, so the search starts there and runs
        // backward.
        direction = n + 1 > last ? -1 : 1;
    } else {
        candidate = last;
        direction = -1;
    }
    // A sentence whose trimmed selection is empty (codes only) is passed
    // over; going forward past the last sentence turns back, going back
    // stops at sentence 0.
    const int32_t first = candidate;
    for (;;) {
        SelectSentence(candidate);
        if (HasSelection())
            break;
        int32_t next = candidate + direction;
        // With last 5, n 2 and sentences 3 to 5 made of codes only, a step of 1 tries 3, 4 and 5,
        // then turns and tries 2. After the turn the candidate only falls, so the loop ends.
        if (next > last) {
            // Everything from the first candidate on is empty: back from
            // the sentence before it.
            direction = -1;
            next = first - 1;
        }
        // Nothing before this one can be tried, so the last candidate is returned with its
        // selection still empty.
        if (next < 0)
            break;
        candidate = next;
    }
    UpdateVScrollThumb();
    ScheduleToolbarUpdate();
    return candidate;
}

void CTextPane::SetSelectionAndRelayout(const TPaneSelection& selection, bool fromPrevious, bool mayScroll) {
    m_renderer->SetSelectionRaw(selection);
    // Layout starts at the earlier end, whichever way the selection runs. fromPrevious takes in
    // one sentence more: a caret in sentence 7 lays out from 6, while sentence 0 stays 0.
    int32_t s = std::min(selection.start.sentence, selection.end.sentence);
    if (fromPrevious && s > 0)
        --s;
    // Only a change of the source reaches the partner; an edit of the translation leaves it as it
    // is.
    if (m_kind == kTextSource && m_partner)
        m_partner->RelayoutFrom(s);
    RelayoutFrom(s);
    m_renderer->ShowSelectionEnd(mayScroll);
    UpdateVScrollThumb();
}

void CTextPane::ResetToStart() {
    m_renderer->SentenceChanged(0);
    Invalidate();
    m_renderer->Reset();
    m_renderer->RelayoutAt(TDocPos{0, 0, kPlaceNormal});
    m_renderer->SetSelectionRaw(TPaneSelection::Caret(TDocPos{1, 0, kPlaceNormal}));
    SkipLeading();
    UpdateVScrollThumb();
}

void CTextPane::RelayoutFrom(int32_t sentence) {
    // The renderer is told of the change before the repaint is asked for, so the paint that
    // follows finds it.
    m_renderer->SentenceChanged(sentence);
    Invalidate();
}

void CTextPane::AlignWith(CTextPane& other) {
    const sv::Point offset = other.m_renderer->GetScrollPos();
    if (offset.x != m_renderer->GetScrollPos().x) {
        m_renderer->ScrollTo(sv::Point{offset.x, m_renderer->GetScrollPos().y});
        Invalidate();
    }
    const TDocPos otherTop = other.m_renderer->TopPos();
    const TDocPos ownTop = m_renderer->TopPos();
    // Only the sentences are compared, so two panes already showing the same sentence at the top
    // keep their own lines.
    if (otherTop.sentence == ownTop.sentence)
        return;
    // The view starts where the other pane's view starts; the selection stays.
    m_renderer->RelayoutAt(TDocPos{otherTop.sentence, 0, kPlaceNormal});
    if (CLayoutLine* top = m_renderer->Lines().First()) {
        // The list may hold earlier lines, so the first one that reaches the wanted sentence
        // becomes the top. Comparing with >= also covers a sentence without a line of its own:
        // when 12 is wanted and the lines belong to 11, 11 and 13, the line of 13 is taken.
        for (CLayoutLine* l = top; l; l = m_renderer->Lines().Next(l))
            if (l->m_start.sentence >= otherTop.sentence) {
                m_renderer->SetCurrent(l);
                m_renderer->SetTopToCurrent();
                break;
            }
        m_renderer->PlaceLines(true);
    }
    Invalidate();
    UpdateVScrollThumb();
}

void CTextPane::ConfigureHScroll(sv::ScrollBar* bar) {
    if (!bar)
        return;
    // The text area is eleven inches wide, as 39600 / 3600 is 11. At 96 pixels per inch that makes
    // 1056 pixels, and a pane 800 wide can then scroll by 256.
    const int32_t extent = 39600 * CWindowDevice::kScreenPixelsPerInch / 3600;
    const int32_t d = extent - GetOutputSizePixel().width;
    if (d > 0) {
        bar->SetRange(0, d);
        bar->SetLineSize(CWindowDevice::kScreenPixelsPerInch / 2);
        bar->SetPageSize(GetOutputSizePixel().width);
        bar->Enable();
    } else {
        bar->Disable();
        // Once the whole width fits, the view goes back to x 0; otherwise text scrolled off to the
        // left could not be reached with the bar disabled.
        m_renderer->ScrollTo(sv::Point{0, m_renderer->GetScrollPos().y});
        Invalidate();
    }
}

void CTextPane::SyncHScrollThumb(sv::ScrollBar* bar) {
    if (bar)
        bar->SetThumbPos(m_renderer->GetScrollPos().x);
}

void CTextPane::OnHScroll(sv::ScrollBar* bar) {
    if (!bar)
        return;
    m_renderer->ScrollTo(sv::Point{bar->GetThumbPos(), m_renderer->GetScrollPos().y});
    Invalidate();
}

int32_t CTextPane::PosToThumb(const TDocPos& pos) const {
    const int32_t count = m_doc ? m_doc->GetCount() : 0;
    // Scales the sentence to the thumb range in 64 bits, since the product may not fit in 32. With
    // 12 records, sentence 5 gives half of kThumbRange. Fewer than three records give 0, which
    // keeps the divisor above zero.
    int32_t t = count >= 3 ? int32_t(int64_t(kThumbRange) * pos.sentence / (count - 2)) : 0;
    // One unit is kept free at both ends, so a step up or down can still change the thumb and be
    // noticed by OnVScroll.
    return std::clamp<int32_t>(t, 1, kThumbRange - 1);
}

TDocPos CTextPane::ThumbToPos(int32_t thumb) const {
    const uint32_t count = m_doc ? uint32_t(m_doc->GetCount()) : 0;
    // A thumb below kThumbRange gives a sentence below count, and OnVScroll clamps before it
    // calls. Half the range in a document of 12 records gives sentence 6; a negative thumb counts
    // as 0.
    return TDocPos{int32_t(uint64_t(count) * uint32_t(std::max(thumb, 0)) / kThumbRange), 0, kPlaceNormal};
}

void CTextPane::UpdateVScrollThumb() {
    // Remembered even without a scroll bar, because OnVScroll measures the next movement against
    // it.
    m_lastThumb = PosToThumb(m_renderer->TopPos());
    if (m_vBar)
        m_vBar->SetThumbPos(m_lastThumb);
}

void CTextPane::OnVScroll(sv::ScrollBar* bar) {
    if (!bar || !m_doc)
        return;
    int32_t thumb = bar->GetThumbPos();
    if (thumb == m_lastThumb)
        return;
    // Line and page steps move the thumb by one or more; a drag anywhere.
    const int32_t delta = thumb - m_lastThumb;
    if (delta == 1 || delta == -1) {
        // At the top or the end nothing scrolls.
        (void)m_renderer->ScrollLine(delta);
    } else {
        // A jump lays the text out anew at the sentence the thumb stands for, instead of scrolling
        // there line by line.
        thumb = std::clamp<int32_t>(thumb, 1, kThumbRange - 1);
        m_renderer->RelayoutAt(ThumbToPos(thumb));
        m_renderer->PlaceLines(true);
    }
    Invalidate();
    // The thumb is set from the line now at the top, not from where the user left it, so the next
    // step is again a difference of 1.
    UpdateVScrollThumb();
}

void CTextPane::ScheduleToolbarUpdate() {
    // Stopping before starting begins the delay anew, so a burst of keys leads to one update after
    // the last of them.
    m_toolbarTimer.Stop();
    m_toolbarTimer.Start();
}

void CTextPane::OnToolbarTimer() {
    m_toolbarTimer.Stop();
    ++m_toolbarUpdates;
    // The window shows the face, size and style of the selection.
    if (m_fontLink && m_doc)
        m_fontLink(GetTextFont());
}

bool CTextPane::ReportErrors() {
    bool shown = false;
    // Painting is held back while a message is up, as the pane may be uncovered behind it. The old
    // value is restored instead of false, so a pane that was already suspended stays so.
    const bool suspended = m_renderer->m_paintSuspended;
    m_renderer->m_paintSuspended = true;
    if (const int16_t status = m_renderer->LayoutStatus()) {
        // Cleared before the message is shown, so a call made in the meantime does not report the
        // same status again.
        m_renderer->ClearLayoutStatus();
        ShowProjectLimitError(status);
        shown = true;
    }
    if (m_doc && m_doc->HasError()) {
        ShowProjectFileError(int16_t(m_doc->TakeError()));
        shown = true;
    }
    m_renderer->m_paintSuspended = suspended;
    return shown;
}

void CTextPane::NotifySelectionChanged() {
    m_renderer->ShowCaretColumn();
    if (m_link)
        m_link(this);
}

void CTextPane::FlushRepaint() {
    // Brings forward a repaint still waiting after typing, so that the caret keys start from a
    // pane that has one asked for. Without a running timer this does nothing.
    if (m_repaintTimer.IsActive())
        m_repaintTimer.Timeout();
}

void CTextPane::PaintText(const sv::Rectangle& rect) {
    // The renderer walks the document; the current sentence is kept as a
    // full index, so that a project of any length keeps it.
    const int32_t current = m_doc->GetCurrentIndex();
    m_renderer->Paint(rect);
    if (current >= 0)
        // Back to the sentence that was current.
        (void)m_doc->GoTo(current);
}

void CTextPane::Paint(const sv::Rectangle& rect) {
    // While the document holds an error nothing is drawn; painting resumes once the error has been
    // taken, as ReportErrors does.
    if (m_renderer->m_paintSuspended || !m_doc || m_doc->HasError())
        return;
    PaintText(rect);
    // The selection: inverted in the pane that has the keyboard, or had it
    // last while another window (the Find dialog, a message) has it, so
    // that a match found from the Find dialog shows; framed in the other
    // pane.
    const bool keyboardPane = m_renderer->m_focused || HasFocus();
    for (const sv::Rectangle& r : m_renderer->SelectionRects()) {
        if (keyboardPane) {
            Invert(r);
        } else {
            // The frame is drawn by inverting, so it shows on any background. The normal operation
            // is set again for each frame, as later drawing expects it.
            SetRasterOp(sv::RasterOp::kInvert);
            SetNoFill();
            DrawRect(r);
            SetRasterOp(sv::RasterOp::kOverPaint);
        }
    }
    const TPaneSelection s = GetSelection();
    sv::Point p;
    // The caret is a single inverted column as high as its line, shown only with the focus and an
    // empty selection. CurrentLine is read after CaretPoint has found the position.
    if (m_renderer->m_focused && s.IsEmpty() && m_renderer->CaretPoint(s.end, p)) {
        const CLayoutLine* line = m_renderer->CurrentLine();
        Invert(sv::Rectangle(p.x, line->Top(), p.x, line->Bottom()));
    }
    if (m_toolbarPending) {
        m_toolbarPending = false;
        ScheduleToolbarUpdate();
    }
    if (m_partnerDirty && m_partner) {
        // The flag is cleared before the partner is called, so the work left over from typing is
        // done once. With the selection in sentence 7 the partner lays out from 6.
        m_partnerDirty = false;
        m_partner->RelayoutFrom(std::max(0, s.Normalized().start.sentence - 1));
    }
}

void CTextPane::Resize() {
    m_renderer->PlaceLines(true);
    Invalidate();
}

void CTextPane::MouseButtonDown(const sv::MouseEvent& event) {
    if (!HasFocus())
        GrabFocus();
    if (!event.IsLeft() || !m_doc)
        return;
    const sv::Point p = event.GetPosPixel();
    // A press above or below the text starts no selection. m_selecting stays false, and the move
    // and release that follow return at once.
    if (m_renderer->FindLineAtY(p.y) != CDocRenderer::kOnLine)
        return;
    CaptureMouse();
    m_selecting = true;
    const TDocPos pos = m_renderer->PosAtPoint(p);
    // With Shift the existing start stays and the selection grows to the point; without it both
    // ends are set there.
    if (event.GetModifier() & sv::key::kShift)
        m_renderer->ExtendSelection(pos);
    else
        m_renderer->SetSelection(pos, pos);
}

void CTextPane::MouseMove(const sv::MouseEvent& event) {
    if (!m_selecting)
        return;
    const sv::Point p = event.GetPosPixel();
    const int where = m_renderer->FindLineAtY(p.y);
    if (where == CDocRenderer::kOnLine) {
        // Back on a line the pointer leads the selection itself, so scrolling by timer has to end
        // first.
        m_autoScrollTimer.Stop();
        m_autoScrollDirection = 0;
        m_renderer->ExtendSelection(m_renderer->PosAtPoint(p));
        return;
    }
    // Above or below the text: one line now, and one more each time the
    // auto-scroll timer fires while the pointer rests there.
    m_autoScrollDirection = where == CDocRenderer::kAboveLines ? -1 : 1;
    OnAutoScroll();
}

void CTextPane::OnAutoScroll() {
    m_autoScrollTimer.Stop();
    if (!m_selecting || m_autoScrollDirection == 0)
        return;
    if (!HasFocus())
        GrabFocus();
    TPaneSelection s = GetSelection();
    // goalX counts from the left edge of the text, not of the pane: a pointer at 50 in a view
    // scrolled by 200 gives 250. The vertical move then heads for the column under the pointer.
    s.goalX = GetPointerPosPixel().x + m_renderer->GetScrollPos().x;
    m_renderer->SetSelectionRaw(s);
    const bool moved = m_renderer->MoveCaretVertical(m_autoScrollDirection, true);
    UpdateVScrollThumb();
    // Started again only after a move, so at the first or last line the repetition ends by itself.
    if (moved)
        m_autoScrollTimer.Start();
}

void CTextPane::MouseButtonUp(const sv::MouseEvent& event) {
    if (!m_selecting)
        return;
    // The capture and the drag end before the line test, so letting go above or below the text
    // does not leave the pane selecting.
    ReleaseMouse();
    m_selecting = false;
    m_autoScrollTimer.Stop();
    m_autoScrollDirection = 0;
    const sv::Point p = event.GetPosPixel();
    if (m_renderer->FindLineAtY(p.y) != CDocRenderer::kOnLine)
        return;
    switch (event.GetClicks()) {
    case 1:
        m_renderer->ExtendSelection(m_renderer->PosAtPoint(p));
        // A plain click, which selects nothing, also sends the partner back to its start.
        if (!HasSelection() && m_partner)
            m_partner->ResetToStart();
        break;
    case 2:
        // If the press has already made a selection it is extended to the point; the word is
        // chosen only when there is none.
        if (HasSelection())
            m_renderer->ExtendSelection(m_renderer->PosAtPoint(p));
        else
            m_renderer->SelectWordAt(p);
        break;
    case 3: {
        const int32_t sentence = m_renderer->PosAtPoint(p).sentence;
        // A triple click selects the same sentence in both panes.
        SelectSentence(sentence);
        if (m_partner)
            m_partner->SelectSentence(sentence);
        break;
    }
    default:
        break;
    }
    SkipLeading();
    sv::Point caret;
    TPaneSelection s = GetSelection();
    if (m_renderer->CaretPoint(s.end, caret)) {
        // Taken after SkipLeading may have moved the caret, so the next Up or Down keeps to the
        // column where it really stands.
        s.goalX = caret.x + m_renderer->GetScrollPos().x;
        m_renderer->SetSelectionRaw(s);
    }
    ScheduleToolbarUpdate();
    if (m_partnerDirty && m_partner) {
        m_partnerDirty = false;
        m_partner->Invalidate();
    }
    Invalidate();
    NotifySelectionChanged();
}

void CTextPane::GetFocus() {
    sv::Control::GetFocus();
    if (m_focusLink)
        m_focusLink(this);
    // While painting is suspended, as during a message of ReportErrors, the focus state is left
    // alone here and in LoseFocus, so the pane still looks like the one with the keyboard.
    if (m_renderer->m_paintSuspended)
        return;
    m_renderer->m_focused = true;
    Invalidate();
}

void CTextPane::LoseFocus() {
    if (!m_renderer->m_paintSuspended) {
        // A partner repaint still waiting from typing is settled before the user goes on
        // elsewhere.
        if (m_partnerDirty && m_partner) {
            m_partnerDirty = false;
            m_partner->Invalidate();
            NotifySelectionChanged();
        }
        m_renderer->m_focused = false;
        Invalidate();
    }
    sv::Control::LoseFocus();
}

// Answers false for a key it does not handle, such as one with Alt, Ctrl+Shift+Up or
// Ctrl+PageDown, and KeyInput then hands the key to the base class.
bool CTextPane::CaretKey(const sv::KeyEvent& event) {
    const uint16_t code = event.GetCode();
    const bool shift = event.IsShift();
    const bool ctrl = event.IsMod1();
    if (event.IsMod2())
        return false;
    CDocRenderer& r = *m_renderer;
    // Without Shift the selection first shrinks to its end, so movement goes on from there: with 2
    // to 8 selected, Right starts at 8. With Shift the start is kept and the selection grows.
    auto collapseOnEnd = [&] {
        if (!shift) {
            TPaneSelection s = GetSelection();
            s.start = s.end;
            r.SetSelectionRaw(s);
        }
    };
    switch (code) {
    case sv::key::kDown:
    case sv::key::kUp:
        if (ctrl) {
            if (shift)
                return false;
            FlushRepaint();
            if (m_doc) {
                // Ctrl+Down: the next untranslated sentence after the caret's;
                // Ctrl+Up: the nearest one before it.
                CBusyPointer wait(this, false);
                const int32_t caret = GetSelection().end.sentence;
                const bool found = code == sv::key::kDown
                                       ? m_doc->GoTo(caret + 1) && m_doc->SeekNextUntranslated()
                                       : caret > 1 && m_doc->GoTo(caret - 1) && m_doc->SeekPreviousUntranslated();
                if (found)
                    SelectSentence(m_doc->GetCurrentIndex());
            }
            ScheduleToolbarUpdate();
            UpdateVScrollThumb();
            // Returns without SkipLeading, since SelectSentence already begins after the leading
            // blanks and codes.
            return true;
        }
        FlushRepaint();
        collapseOnEnd();
        // On the first or last line the caret stays.
        (void)r.MoveCaretVertical(code == sv::key::kDown ? 1 : -1, shift);
        UpdateVScrollThumb();
        break;
    case sv::key::kLeft:
    case sv::key::kRight:
        FlushRepaint();
        collapseOnEnd();
        if (ctrl)
            r.MoveCaretWord(code == sv::key::kRight ? 1 : -1, shift);
        else
            r.MoveCaretHorizontal(code == sv::key::kRight ? 1 : -1, shift);
        if (ctrl)
            UpdateVScrollThumb();
        break;
    case sv::key::kHome:
    case sv::key::kEnd:
        FlushRepaint();
        collapseOnEnd();
        if (ctrl)
            r.MoveCaretDocumentEnd(code == sv::key::kEnd ? 1 : -1, shift, DocumentEnd());
        else
            r.MoveCaretLineEnd(code == sv::key::kEnd ? 1 : -1, shift);
        UpdateVScrollThumb();
        break;
    case sv::key::kPageUp:
    case sv::key::kPageDown:
        if (ctrl)
            return false;
        FlushRepaint();
        collapseOnEnd();
        r.MoveCaretPage(code == sv::key::kPageDown ? 1 : -1, shift);
        UpdateVScrollThumb();
        break;
    default:
        return false;
    }
    SkipLeading();
    ScheduleToolbarUpdate();
    return true;
}

void CTextPane::KeyInput(const sv::KeyEvent& event) {
    // An error still waiting is shown first, and the key that brought it up is dropped.
    if (ReportErrors())
        return;
    const uint16_t code = event.GetCode();
    const uint16_t modifiers = event.GetModifier();
    const bool ctrl = event.IsMod1();
    const bool alt = event.IsMod2();
    const bool shift = event.IsShift();
    const char c = event.GetCharCode();
    // These four keys edit only without a modifier; with one they fall through to the tests below.
    if (code == sv::key::kDelete && modifiers == 0) {
        Edit(kEditDelete);
        return;
    }
    if (code == sv::key::kBackspace && modifiers == 0) {
        Edit(kEditBackspace);
        return;
    }
    // Return and Tab are known by their keys: the window system gives them
    // no printable character.
    if (code == sv::key::kReturn && modifiers == 0) {
        Edit(kEditReturn);
        return;
    }
    if (code == sv::key::kTab && modifiers == 0) {
        Edit(kEditTab, "\t");
        return;
    }
    if (c != 0) {
        // Ctrl or Alt alone makes a command for the base class. Ctrl and Alt together without
        // Shift match neither test and are typed, which is how many keyboards deliver AltGr
        // characters.
        if ((ctrl && !shift && !alt) || (alt && !ctrl && !shift)) {
            sv::Control::KeyInput(event);
            return;
        }
        if (ctrl && shift) {
            if (code == sv::key::kA)
                CycleAccent();
            else
                sv::Control::KeyInput(event);
            return;
        }
        // The cast matters where char is signed: byte 233 would read as -23 and be taken for a
        // control character.
        if (static_cast<unsigned char>(c) >= 32)
            Edit(kEditChar, event.GetText());
        else
            ScheduleToolbarUpdate();
        return;
    }
    if (!CaretKey(event)) {
        sv::Control::KeyInput(event);
        return;
    }
    // It shows what it finds; the answer only says whether there was something.
    (void)ReportErrors();
    // A caret key ends a run of typing, so the partner now gets the repaint that was put off.
    if (m_partnerDirty && m_partner) {
        m_partnerDirty = false;
        m_partner->Invalidate();
    }
    Invalidate();
    NotifySelectionChanged();
}

void CTextPane::Edit(int mode, std::string_view typed) {
    if (!m_doc)
        return;
    // Read before both panes are collapsed, since the edit still has to cover the text that was
    // selected.
    const TPaneSelection sel = GetSelection();
    const bool wasEmpty = sel.IsEmpty();
    CollapseBothSelections();
    TDocSelection d = ToDoc(sel);
    // An insertion point goes to the document with normal placement, whatever the caret carried.
    if (wasEmpty)
        d.start.third = d.end.third = kPlaceNormal;
    const int32_t from = std::min(sel.start.sentence, sel.end.sentence);
    // Each of the document calls below leaves the resulting position in d, and AfterEdit makes its
    // end the new caret.
    switch (mode) {
    case kEditChar:
    case kEditTab:
        m_doc->InsertChar(m_kind, d, typed);
        break;
    case kEditBackspace:
        m_doc->DeleteText(m_kind, d, false);
        break;
    case kEditDelete:
        m_doc->DeleteText(m_kind, d, true);
        break;
    case kEditReturn:
        if (m_kind != kTextSource) {
            ShowErrorOn(this, str::kNoParagraphInTranslation);
            // The translation takes no paragraph break, so the selection collapsed above is put
            // back and nothing changes in the document.
            m_renderer->SetSelectionRaw(sel);
            return;
        }
        // A paragraph break with the caret at the start of the new paragraph.
        m_doc->ReplaceSelection(m_kind, d, CStringDyn("\r\n"), true);
        break;
    default:
        return;
    }
    AfterEdit(from, d, mode, wasEmpty);
}

void CTextPane::AfterEdit(int32_t fromSentence, const TDocSelection& result, int mode, bool wasEmpty) {
    TPaneSelection s = FromDoc(result);
    // Editing at a caret lays out from the sentence before it. When a selection was replaced, only
    // Return and Tab do so; a typed character or a deletion starts at the caret's own sentence.
    const bool fromPrevious = !wasEmpty ? (mode == kEditReturn || mode == kEditTab) : true;
    s.start = s.end;
    (void)fromSentence;
    SetSelectionAndRelayout(s, fromPrevious, true);
    m_renderer->SetSelection(s.start, s.end);
    if (wasEmpty) {
        // Typing repaints at once what changed; the whole pane follows when
        // the repaint timer runs out after the last key.
        m_repaintTimer.Start();
        // The partner is only marked here, so it is not brought up to date in full for each key.
        if (m_kind == kTextSource && m_partner)
            m_partnerDirty = true;
    }
    // It shows what it finds; the answer only says whether there was something.
    (void)ReportErrors();
    if (mode == kEditChar || mode == kEditBackspace || mode == kEditDelete)
        ScheduleToolbarUpdate();
    // Replacing a selection is a finished step, so the partner and the listener hear of it now.
    // Typing at a caret sends no notice from here.
    if (!wasEmpty) {
        if (m_partnerDirty && m_partner) {
            m_partnerDirty = false;
            m_partner->Invalidate();
        }
        NotifySelectionChanged();
    }
}

void CTextPane::CycleAccent() {
    const TPaneSelection sel = GetSelection();
    if (!m_doc || !sel.IsEmpty() || sel.end.offset <= 0)
        return;
    CStringDyn text;
    // The caret must lie within the text as it is now, because the character before it is read
    // next.
    if (!m_doc->GetPaneText(m_kind, sel.end.sentence, text) || sel.end.offset > text.Length())
        return;
    const char before = text[uint16_t(sel.end.offset - 1)];
    int32_t source = 0, target = 0;
    m_doc->GetLanguages(source, target);
    const CStringDyn accents = GetLanguageAccentsByWinLangId(source);
    const std::string order = Bytes(accents);
    const size_t at = order.find(before);
    // The replacement is the next character in the language's list: with "xyz", x becomes y and y
    // becomes z. The last one, or a character not in the list, stays unchanged.
    if (at == std::string::npos || at + 1 >= order.size())
        return;
    TDocSelection d = ToDoc(sel);
    // Moving the start back by one makes the selection cover the character: a caret at 5 replaces
    // 4 to 5.
    d.start.offset = uint16_t(sel.end.offset - 1);
    m_doc->ReplaceSelection(m_kind, d, CStringDyn(std::string(1, order[at + 1]).c_str()), true);
    // Passed on as a character typed at a caret, so repaint and toolbar follow the same delays.
    AfterEdit(sel.end.sentence, d, kEditChar, true);
}

void CTextPane::Copy() {
    if (!HasSelection() || !m_doc)
        return;
    sv::clipboard::CopyString(StrDynToString(TextForClipboard(GetSelectedText())));
    ScheduleToolbarUpdate();
}

void CTextPane::Cut() {
    if (!HasSelection())
        return;
    // Copy has to come first, as it reads the selected text that DeleteSelection removes.
    Copy();
    DeleteSelection();
    ScheduleToolbarUpdate();
}

void CTextPane::DeleteSelection() {
    if (!m_doc)
        return;
    // Put in text order and read before the collapse. With nothing selected the document is still
    // asked to delete at the caret, the same request as kEditDelete makes.
    const TPaneSelection sel = GetSelection().Normalized();
    CollapseBothSelections();
    TDocSelection d = ToDoc(sel);
    m_doc->DeleteText(m_kind, d, true);
    AfterEdit(sel.start.sentence, d, kEditDelete, sel.IsEmpty());
    ScheduleToolbarUpdate();
}

void CTextPane::Paste() {
    if (!m_doc)
        return;
    const TPaneSelection sel = GetSelection().Normalized();
    TDocSelection d = ToDoc(sel);
    m_doc->ReplaceSelection(m_kind, d, StringToStrDyn(sv::clipboard::PasteString()), false);
    // Taken before the pane is shown again, because Paint draws nothing while the document holds
    // an error.
    if (m_doc->HasError())
        ShowProjectFileError(int16_t(m_doc->TakeError()));
    TPaneSelection s = FromDoc(d);
    s.start = s.end;
    SetSelectionAndRelayout(s, false, true);
    m_renderer->SetSelection(s.start, s.end);
    // It shows what it finds; the answer only says whether there was something.
    (void)ReportErrors();
    ScheduleToolbarUpdate();
}

void CTextPane::SelectAll() {
    if (!m_doc)
        return;
    const int32_t last = LastSentence();
    CStringDyn text;
    int32_t from = 0, to = 0;
    if (m_doc->GetPaneText(m_kind, last, text))
        TrimmedRange(Bytes(text), from, to);
    // Starts after the head record and ends before the trailing blanks, codes and line break of
    // the last sentence. If that text cannot be read, the end is its offset 0.
    m_renderer->SetSelectionRaw(
        TPaneSelection{TDocPos{1, 0, kPlaceNormal}, TDocPos{last, std::max(from, to), kPlaceNormal}, 0});
    SkipLeading();
    Invalidate();
    ScheduleToolbarUpdate();
}

CStringDyn CTextPane::UnescapeMarkup(const CStringDyn& text) {
    std::string t = Bytes(text);
    // The backslash has to come last. The text \092060 stands for a backslash followed by 060 and
    // becomes \060; with the backslash first, the later step for \060 would turn that into '<'.
    for (const auto& [from, to] : {std::pair{"\\060", "<"}, std::pair{"\\062", ">"}, std::pair{"\\092", "\\"}}) {
        // Each code is four characters long and shrinks to one. The search goes on behind the
        // character just put in, so a new backslash is not read as the start of another code.
        for (size_t at = t.find(from); at != std::string::npos; at = t.find(from, at + 1))
            t.replace(at, 4, to);
    }
    return CStringDyn::FromBytes(t.data(), t.size());
}
