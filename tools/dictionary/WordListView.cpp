/*
 * Shows a run of consecutive headwords that are fetched one at a time from the engine. A fill
 * resolves the wanted text to a headword, makes it the only row and grows the list up or down from
 * there; scrolling adds a row at one end and drops one at the other. The current word is kept as
 * text, not as a row number, so it can lie outside the rows until a selection move brings it back.
 * Keys, mouse, timer and scroll bar all work through these operations, and UpdateThumb then
 * matches the bar to the rows.
 */
#include "tools/dictionary/WordListView.h"

#include <algorithm>
#include <cstdlib>

#include "app/WaitPointer.h"
#include "core/CharTables.h"
#include "core/Str16.h"
#include "engine/EngineApi.h"
#include "model/NodeRef.h"

namespace {

// The thumb moves by these steps for a line and a page of the bar.
constexpr int32_t kThumbLine = 1;
// OnScroll recognises line and page clicks by these exact distances, so the bar's step sizes and
// the tests there must use the same constants.
constexpr int32_t kThumbPage = 10;

// A character's letter index 0 (a) to 25 (z) after folding case and accents;
// a character outside a to z counts as the nearer end.
int32_t LetterIndex(char c) {
    const unsigned char lower = LowerCaseMap[static_cast<unsigned char>(c)];
    // Case is folded again after the accent is removed, so a base letter that comes back as a
    // capital still lands in a to z.
    const unsigned char folded = LowerCaseMap[BaseLetter(lower)];
    if (folded < 'a')
        return 0;
    if (folded > 'z')
        return 25;
    return folded - 'a';
}

} // namespace

CStringDyn NextWord(const CXlatorHandle& handle, const CStringDyn& text) {
    // An empty handle has no engine to ask; AddRow takes the empty answer for the end of the
    // dictionary.
    if (handle.IsEmpty())
        return CStringDyn();
    return StrDynFromStr16(handle.Engine()->NextHeadwordInSet(handle.SessionId(), Str16FromStrDyn(text)));
}

CStringDyn PreviousWord(const CXlatorHandle& handle, const CStringDyn& text) {
    if (handle.IsEmpty())
        return CStringDyn();
    return StrDynFromStr16(handle.Engine()->PreviousHeadwordInSet(handle.SessionId(), Str16FromStrDyn(text)));
}

CWordListView::CWordListView(sv::Window* parent, uint16_t resourceId) : sv::Control(parent, resourceId) {
    SetBackground(sv::Color(sv::kColWhite));
    m_autoScroll.SetTimeout(kAutoScrollMs);
    m_autoScroll.SetTimeoutHdl([this] { OnAutoScroll(); });
}

void CWordListView::SetScrollBar(sv::ScrollBar* bar) {
    m_bar = bar;
    if (!m_bar)
        return;
    m_bar->SetRange(0, kThumbRange);
    m_bar->SetLineSize(kThumbLine);
    m_bar->SetPageSize(kThumbPage);
    // The handler holds a plain pointer to this list, so the bar must not scroll once the list is
    // gone.
    m_bar->SetScrollHdl([this](sv::Window*) { OnScroll(); });
}

int32_t CWordListView::VisibleRows() const {
    // At least one row is reported even when the window is lower than a line, so a fill has a
    // positive count to reach.
    return std::max<int32_t>(1, GetOutputSizePixel().height / std::max<int32_t>(1, m_lineHeight));
}

void CWordListView::MeasureLine(const CStringDyn& word) {
    const sv::String sample = word.IsEmpty() ? sv::String("Ag") : sv::String(word.c_str(), word.Length());
    m_lineHeight = std::max<int32_t>(1, GetTextSize(sample).height);
    m_margin = m_lineHeight / 4;
}

// Prefers the word itself: the first entry's units are searched for one whose root equals it, and
// if none does, the root read under kFirst is returned. m_found is written on the way, so a refill
// caused by dragging the bar updates it as well as SetWord does.
CStringDyn CWordListView::ResolveWord(const CStringDyn& word) {
    if (!m_translator)
        return CStringDyn();
    CWaitPointer wait(this);
    const CNodeWordArray entries = m_translator->FindEntries(word);
    if (entries.GetCount() > 0) {
        m_found = true;
        const CNodeWord& item = entries.GetAt(0);
        CNodeRef ref;
        ref.trans = CNodeRef::kFirst;
        const CStringDyn root = item.GetLexWord(ref).Root();
        for (uint32_t t = 1; t <= item.CandidateCount(); ++t) {
            ref.trans = int16_t(t);
            if (item.GetLexWord(ref).Root() == word)
                return word;
        }
        return root;
    }
    m_found = false;
    const CStringDyn next = NextWord(*m_translator, word);
    return next.IsEmpty() ? PreviousWord(*m_translator, word) : next;
}

int32_t CWordListView::StartRows(const CStringDyn& resolved) {
    // The line is measured first, because the number of visible rows depends on its height.
    MeasureLine(resolved);
    m_rows.RemoveAll();
    m_rows.Add(resolved);
    return VisibleRows();
}

bool CWordListView::AddRow(bool before) {
    if (!m_translator)
        return false;
    // The row at the growing end is the starting point, so the list must already hold at least one
    // row.
    const CStringDyn word = before ? PreviousWord(*m_translator, m_rows.GetAt(0))
                                   : NextWord(*m_translator, m_rows.GetAt(m_rows.GetCount() - 1));
    if (word.IsEmpty())
        return false;
    if (before)
        m_rows.InsertAt(0, word);
    else
        m_rows.Add(word);
    return true;
}

// Puts the resolved word just above the middle. With 10 visible rows, 10 / 2 - 1 = 4 rows are
// fetched above it and 5 below; with a single row none is fetched above. Near the beginning fewer
// rows come in above, and the loop below makes up for them.
CStringDyn CWordListView::FillAround(const CStringDyn& word) {
    const CStringDyn resolved = ResolveWord(word);
    CWaitPointer wait(this);
    const int32_t n = StartRows(resolved);
    const int32_t above = n / 2 - (n > 1 ? 1 : 0);
    for (int32_t i = 0; i < above && AddRow(true); ++i) {
    }
    bool ended = false;
    while (!ended && RowCount() < n)
        ended = !AddRow(false);
    // At the end of the dictionary the rows fill up from above.
    while (ended && RowCount() < n && AddRow(true)) {
    }
    RepaintAll();
    return resolved;
}

// Leaves the resolved word in the top row with its followers below. Repainting is left to the
// caller.
void CWordListView::FillFrom(const CStringDyn& word) {
    const CStringDyn resolved = ResolveWord(word);
    CWaitPointer wait(this);
    const int32_t n = StartRows(resolved);
    while (RowCount() < n && AddRow(false)) {
    }
}

// Leaves the resolved word in the bottom row, the list growing upwards from it. Repainting is left
// to the caller here too.
void CWordListView::FillTo(const CStringDyn& word) {
    const CStringDyn resolved = ResolveWord(word);
    CWaitPointer wait(this);
    const int32_t n = StartRows(resolved);
    while (RowCount() < n && AddRow(true)) {
    }
}

bool CWordListView::SetWord(const CStringDyn& text) {
    // The resolved word becomes current, not the text passed in, since only a word among the rows
    // can be shown inverted.
    m_current = FillAround(text);
    UpdateThumb();
    return m_found;
}

bool CWordListView::ScrollWords(int32_t n) {
    if (!m_translator || RowCount() == 0)
        return false;
    bool moved = false;
    for (int32_t i = 0; i < std::abs(n); ++i) {
        // A headword comes in at one end and the row at the other goes.
        if (!AddRow(n > 0))
            break;
        // The old row goes only after the new one is in: the row count stays the same, a failed
        // AddRow leaves the rows untouched, and a list of one row is not emptied in between.
        m_rows.RemoveAt(n > 0 ? m_rows.GetCount() - 1 : 0);
        moved = true;
    }
    return moved;
}

// Finds the row by comparing text, so the answer is -1 once the current word has scrolled out of
// sight.
int32_t CWordListView::CurrentRow() const {
    for (int32_t i = 0; i < RowCount(); ++i)
        if (m_rows.GetAt(uint32_t(i)) == m_current)
            return i;
    return -1;
}

bool CWordListView::StepAtEdge(int32_t direction) {
    if (!ScrollWords(direction))
        return false;
    m_current = direction > 0 ? m_rows.GetAt(0) : m_rows.GetAt(m_rows.GetCount() - 1);
    return true;
}

bool CWordListView::MoveSelection(int32_t delta) {
    if (delta == 0)
        return false;
    // A current word outside the rows is brought back before stepping: into the top row when it
    // compares as CompareFirst against the first row, otherwise into the bottom row.
    if (CurrentRow() < 0) {
        if (RowCount() > 0 && m_current.Compare(m_rows.GetAt(0), CompareExact) == CompareFirst)
            FillFrom(m_current);
        else
            FillTo(m_current);
    }
    const CStringDyn old = m_current;
    const int32_t direction = delta > 0 ? 1 : -1;
    // Each step moves within the rows while there is a neighbour and scrolls only at the edge.
    // With the current word in row 1 and a delta of 3, the first step reaches row 0 and the next
    // two scroll in one headword each.
    for (int32_t step = 0; step < std::abs(delta); ++step) {
        const int32_t row = CurrentRow();
        if (direction > 0 && row > 0)
            m_current = m_rows.GetAt(uint32_t(row - 1));
        else if (direction < 0 && row >= 0 && row < RowCount() - 1)
            m_current = m_rows.GetAt(uint32_t(row + 1));
        else if (!StepAtEdge(direction))
            break; // the end of the dictionary: the current word stays
    }
    RepaintAll();
    return !(m_current == old);
}

// For "dog", d and o give 26 * 3 + 14 = 92; a lone "d" gives 78, and the highest result is 26 * 25
// + 25 = 675.
int32_t CWordListView::ThumbFromWord(const CStringDyn& word) {
    if (word.IsEmpty())
        return 0;
    int32_t thumb = 26 * LetterIndex(word.c_str()[0]);
    if (word.Length() >= 2)
        thumb += LetterIndex(word.c_str()[1]);
    return thumb;
}

CStringDyn CWordListView::PrefixFromThumb(int32_t position) {
    // Undoes ThumbFromWord for two letters: 92 / 26 = 3 gives d and 92 % 26 = 14 gives o. The
    // clamp matters at the bar's very end, where 676 / 26 = 26 would go past z.
    position = std::clamp<int32_t>(position, 0, kThumbRange - 1);
    CStringDyn prefix;
    prefix.AppendChar(char('a' + position / 26));
    prefix.AppendChar(char('a' + position % 26));
    return prefix;
}

void CWordListView::UpdateThumb() {
    if (!m_bar)
        return;
    const int32_t n = RowCount();
    // The same row in which FillAround puts its word, row 4 of 10, so the thumb stands for that
    // word unless rows were missing above it.
    const int32_t middle = n / 2 - (n > 1 ? 1 : 0);
    m_lastThumb = ThumbFromWord(n > 0 ? m_rows.GetAt(uint32_t(middle)) : CStringDyn());
    m_bar->SetThumbPos(m_lastThumb);
}

// Tells the kind of scrolling from the distance to the last thumb position. From 92, a move to 93
// scrolls one headword towards the end, 102 scrolls a full window, and 300 is a drag to "lo", as
// 300 / 26 = 11 and 300 % 26 = 14. Line and page steps then set the thumb by the middle row, so
// the next distance is measured from the words on show.
void CWordListView::OnScroll() {
    if (!m_bar)
        return;
    const int32_t position = m_bar->GetThumbPos();
    const int32_t delta = position - m_lastThumb;
    if (delta == -kThumbLine || delta == kThumbLine) {
        // While the flag is set, a nested call skips the drag branch and cannot refill the rows in
        // the middle of this step.
        m_scrolling = true;
        Update();
        if (ScrollWords(delta < 0 ? 1 : -1))
            RepaintAll();
        m_scrolling = false;
        UpdateThumb();
        return;
    }
    if (delta == -kThumbPage || delta == kThumbPage) {
        const int32_t n = VisibleRows();
        // At either end of the dictionary nothing scrolls.
        (void)ScrollWords(delta < 0 ? n : -n);
        RepaintAll();
        UpdateThumb();
        return;
    }
    if (m_scrolling)
        return;
    // A drag: the list shows the prefix of the thumb's place; the current
    // word stays. The thumb keeps off both ends so that a drag there moves.
    (void)FillAround(PrefixFromThumb(position));
    UpdateThumb();
    if (m_lastThumb <= 0)
        m_lastThumb = 1;
    else if (m_lastThumb >= kThumbRange)
        m_lastThumb = kThumbRange - 1;
    m_bar->SetThumbPos(m_lastThumb);
}

int32_t CWordListView::RowAt(sv::Point p) const {
    // Division rounds towards zero, so without this test a point just above the list would count
    // as row 0.
    if (p.y < 0)
        return -1;
    const int32_t row = p.y / std::max<int32_t>(1, m_lineHeight);
    return row < RowCount() ? row : -1;
}

sv::Rectangle CWordListView::RowRect(int32_t i) const {
    const int32_t top = m_margin + i * m_lineHeight;
    // The bottom edge belongs to the row: with a line height of 16 and a margin of 4, row 2 runs
    // from 36 to 51 and row 3 starts at 52.
    return sv::Rectangle(m_margin, top, GetOutputSizePixel().width - m_margin, top + m_lineHeight - 1);
}

void CWordListView::RepaintAll() { Invalidate(); }

void CWordListView::Paint(const sv::Rectangle&) {
    for (int32_t i = 0; i < RowCount(); ++i) {
        const CStringDyn& row = m_rows.GetAt(uint32_t(i));
        // The width drawn is not needed.
        (void)DrawText({m_margin, m_margin + i * m_lineHeight}, sv::String(row.c_str(), row.Length()));
    }
    // Inverting comes last, because it flips the text already drawn.
    InvertCurrent();
}

void CWordListView::InvertCurrent() {
    const int32_t row = CurrentRow();
    if (row >= 0)
        Invert(RowRect(row));
}

void CWordListView::KeyInput(const sv::KeyEvent& event) {
    if (event.GetModifier() != 0) {
        sv::Control::KeyInput(event);
        return;
    }
    const int32_t n = RowCount();
    switch (event.GetCode()) {
    // At either end of the list the selection stays; the keys need no answer.
    case sv::key::kDown: (void)MoveSelection(-1); break;
    case sv::key::kUp: (void)MoveSelection(1); break;
    // Neither text for Home and End has to be a headword: without entries, ResolveWord moves on to
    // the next headword, or back to the one before when none follows.
    case sv::key::kHome: (void)SetWord(CStringDyn(" ")); break;
    case sv::key::kEnd: (void)SetWord(CStringDyn("zzzz")); break;
    // A page is one less than the row count, 9 for 10 rows, so from one edge row it reaches the
    // other without scrolling.
    case sv::key::kPageUp: (void)MoveSelection(n - 1); break;
    case sv::key::kPageDown: (void)MoveSelection(1 - n); break;
    default: sv::Control::KeyInput(event); return;
    }
    // Called for each key handled above, even when the selection could not move.
    if (m_select)
        m_select(this);
    UpdateThumb();
}

void CWordListView::MouseButtonDown(const sv::MouseEvent& event) {
    GrabFocus();
    if (!event.IsLeft())
        return;
    // Capture keeps the moves coming when the pointer leaves the list, which the scrolling in
    // MouseMove relies on.
    CaptureMouse();
    m_tracking = true;
    const int32_t row = RowAt(event.GetPosPixel());
    if (row >= 0) {
        m_current = m_rows.GetAt(uint32_t(row));
        RepaintAll();
    }
}

void CWordListView::MouseMove(const sv::MouseEvent& event) {
    if (!m_tracking)
        return;
    const sv::Point p = event.GetPosPixel();
    const int32_t direction = p.y < 0 ? 1 : p.y >= GetOutputSizePixel().height ? -1 : 0;
    if (direction != 0) {
        // Above or below the list: step now, then keep stepping while the
        // pointer stays there and the dictionary has more.
        m_autoDirection = direction;
        // The pending step is dropped, as OnAutoScroll steps at once and starts the timer anew.
        // The direction must be set before that call, which does nothing at 0.
        m_autoScroll.Stop();
        OnAutoScroll();
        return;
    }
    m_autoDirection = 0;
    m_autoScroll.Stop();
    const int32_t row = RowAt(p);
    if (row >= 0 && !(m_rows.GetAt(uint32_t(row)) == m_current)) {
        m_current = m_rows.GetAt(uint32_t(row));
        RepaintAll();
    }
    UpdateThumb();
}

void CWordListView::OnAutoScroll() {
    if (!m_tracking || m_autoDirection == 0)
        return;
    const bool moved = MoveSelection(m_autoDirection);
    UpdateThumb();
    // At either end of the dictionary nothing moves any more: stop there.
    if (moved)
        m_autoScroll.Start();
    else
        m_autoDirection = 0;
}

void CWordListView::StopTracking() {
    m_autoScroll.Stop();
    m_autoDirection = 0;
    m_tracking = false;
}

void CWordListView::MouseButtonUp(const sv::MouseEvent& event) {
    if (!m_tracking)
        return;
    // Tracking ends before the links run, so no automatic step can change the current word while
    // they work.
    StopTracking();
    const int32_t row = RowAt(event.GetPosPixel());
    if (row >= 0) {
        m_current = m_rows.GetAt(uint32_t(row));
        RepaintAll();
    }
    // A double click calls its own link in place of the select link; without one, neither is
    // called.
    if (event.GetClicks() >= 2) {
        if (m_doubleClick)
            m_doubleClick(this);
    } else if (m_select) {
        m_select(this);
    }
    ReleaseMouse();
    UpdateThumb();
}
