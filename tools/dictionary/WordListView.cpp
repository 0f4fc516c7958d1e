#include "tools/dictionary/WordListView.h"

#include <algorithm>
#include <cstdlib>

#include "app/Messages.h"
#include "app/TransApp.h"
#include "core/CharTables.h"
#include "core/Str16.h"
#include "engine/TransEngine.h"
#include "model/NodeWord.h"

namespace {

// Shows the wait pointer while the engine walks the headwords.
class CWaitPointer {
public:
    CWaitPointer() : m_app(TheApp()) {
        if (m_app)
            m_app->BeginWait();
    }
    ~CWaitPointer() {
        if (m_app)
            m_app->EndWait();
    }
    CWaitPointer(const CWaitPointer&) = delete;
    CWaitPointer& operator=(const CWaitPointer&) = delete;

private:
    CTransApp* m_app;
};

// The place of a character's letter from 0 (a) to 25 (z); characters that
// fold to no letter count as 0.
int32_t LetterIndex(char c) {
    const unsigned char base = LowerCaseMap[BaseLetter(static_cast<unsigned char>(c))];
    return base >= 'a' && base <= 'z' ? base - 'a' : 0;
}

} // namespace

CWordListView::CWordListView(sv::Window* parent, uint16_t resourceId) : sv::Control(parent, resourceId) {
    SetBackground(sv::Color(sv::kColWhite));
    m_autoScroll.SetTimeout(kAutoScrollMs);
    m_autoScroll.SetTimeoutHdl([this] { (void)AutoScrollStep(); });
}

CWordListView::~CWordListView() { m_autoScroll.Stop(); }

void CWordListView::SetScrollBar(sv::ScrollBar* bar) {
    m_bar = bar;
    if (bar == nullptr)
        return;
    bar->SetRange(0, kThumbRange);
    bar->SetScrollHdl([this](sv::Window* w) { OnScroll(static_cast<sv::ScrollBar*>(w)); });
}

CStringDyn CWordListView::NextWord(const CStringDyn& word) const {
    if (m_translator == nullptr || m_translator->IsEmpty())
        return CStringDyn();
    return StrDynFromStr16(m_translator->Engine()->NextHeadwordInSet(m_translator->SessionId(), Str16FromStrDyn(word)));
}

CStringDyn CWordListView::PreviousWord(const CStringDyn& word) const {
    if (m_translator == nullptr || m_translator->IsEmpty())
        return CStringDyn();
    return StrDynFromStr16(
        m_translator->Engine()->PreviousHeadwordInSet(m_translator->SessionId(), Str16FromStrDyn(word)));
}

int32_t CWordListView::RowCount() const { return std::max(1, GetOutputSizePixel().height / std::max(1, m_lineHeight)); }

void CWordListView::MeasureLine() {
    m_lineHeight = std::max(1, GetTextSize(sv::String("Xg")).height);
    m_margin = m_lineHeight / 4;
}

CStringDyn CWordListView::ResolveWord(const CStringDyn& word) {
    CWaitPointer wait;
    if (m_translator != nullptr && !m_translator->IsEmpty()) {
        const CNodeWordArray entries = m_translator->FindEntries(word);
        if (entries.GetCount() > 0) {
            m_found = true;
            // The word itself when it is a headword, else the root its
            // entries lead to.
            if (m_translator->Engine()->IsHeadword(m_translator->SessionId(), Str16FromStrDyn(word)))
                return word;
            const CStringDyn root = StrDynFromStr16(
                m_translator->Engine()->FindHeadword(m_translator->SessionId(), Str16FromStrDyn(word)));
            return root.IsEmpty() ? word : root;
        }
    }
    m_found = false;
    const CStringDyn next = NextWord(word);
    return next.IsEmpty() ? PreviousWord(word) : next;
}

CStringDyn CWordListView::FillAround(const CStringDyn& word) {
    const CStringDyn r = ResolveWord(word);
    CWaitPointer wait;
    MeasureLine();
    const int32_t n = RowCount();
    m_rows = CStringArray();
    m_rows.Add(r);
    int32_t above = n / 2 - (n > 1 ? 1 : 0);
    while (above-- > 0) {
        const CStringDyn previous = PreviousWord(m_rows.GetAt(0));
        if (previous.IsEmpty())
            break;
        m_rows.InsertAt(0, previous);
    }
    bool atEnd = false;
    while (int32_t(m_rows.GetCount()) < n) {
        const CStringDyn next = NextWord(m_rows.GetAt(m_rows.GetCount() - 1));
        if (next.IsEmpty()) {
            atEnd = true;
            break;
        }
        m_rows.Add(next);
    }
    while (atEnd && int32_t(m_rows.GetCount()) < n) {
        const CStringDyn previous = PreviousWord(m_rows.GetAt(0));
        if (previous.IsEmpty())
            break;
        m_rows.InsertAt(0, previous);
    }
    Invalidate();
    return r;
}

void CWordListView::FillFrom(const CStringDyn& word) {
    const CStringDyn r = ResolveWord(word);
    MeasureLine();
    m_rows = CStringArray();
    m_rows.Add(r);
    while (int32_t(m_rows.GetCount()) < RowCount()) {
        const CStringDyn next = NextWord(m_rows.GetAt(m_rows.GetCount() - 1));
        if (next.IsEmpty())
            break;
        m_rows.Add(next);
    }
}

void CWordListView::FillTo(const CStringDyn& word) {
    const CStringDyn r = ResolveWord(word);
    MeasureLine();
    m_rows = CStringArray();
    m_rows.Add(r);
    while (int32_t(m_rows.GetCount()) < RowCount()) {
        const CStringDyn previous = PreviousWord(m_rows.GetAt(0));
        if (previous.IsEmpty())
            break;
        m_rows.InsertAt(0, previous);
    }
}

bool CWordListView::SetWord(const CStringDyn& word) {
    m_current = FillAround(word);
    UpdateThumb();
    return m_found;
}

bool CWordListView::ScrollWords(int32_t n) {
    bool moved = false;
    for (int32_t i = 0; i < std::abs(n) && m_rows.GetCount() > 0; ++i) {
        if (n > 0) {
            const CStringDyn previous = PreviousWord(m_rows.GetAt(0));
            if (previous.IsEmpty())
                break;
            m_rows.InsertAt(0, previous);
            m_rows.RemoveAt(m_rows.GetCount() - 1);
        } else {
            const CStringDyn next = NextWord(m_rows.GetAt(m_rows.GetCount() - 1));
            if (next.IsEmpty())
                break;
            m_rows.Add(next);
            m_rows.RemoveAt(0);
        }
        moved = true;
    }
    return moved;
}

int32_t CWordListView::RowOf(const CStringDyn& word) const {
    for (uint32_t i = 0; i < m_rows.GetCount(); ++i)
        if (m_rows.GetAt(i) == word)
            return int32_t(i);
    return -1;
}

void CWordListView::MoveSelection(int32_t delta) {
    if (m_rows.GetCount() == 0 || delta == 0)
        return;
    if (RowOf(m_current) < 0) {
        if (m_current.Compare(m_rows.GetAt(0), CompareExact) == CompareFirst)
            FillFrom(m_current);
        else
            FillTo(m_current);
    }
    int32_t row = std::max(RowOf(m_current), 0);
    const int32_t steps = std::abs(delta);
    for (int32_t i = 0; i < steps; ++i) {
        if (delta > 0) {
            if (row > 0)
                --row;
            else if (!ScrollWords(1))
                break;
        } else {
            if (row + 1 < int32_t(m_rows.GetCount()))
                ++row;
            else if (!ScrollWords(-1))
                break;
        }
    }
    m_current = m_rows.GetAt(uint32_t(row));
    Invalidate();
}

int32_t CWordListView::ThumbFromWord(const CStringDyn& word) {
    if (word.IsEmpty())
        return 0;
    int32_t thumb = 26 * LetterIndex(word[0]);
    if (word.Length() >= 2)
        thumb += LetterIndex(word[1]);
    return thumb;
}

CStringDyn CWordListView::PrefixFromThumb(int32_t thumb) {
    thumb = std::clamp<int32_t>(thumb, 0, kThumbRange - 1);
    const char prefix[3] = {char('a' + thumb / 26), char('a' + thumb % 26), '\0'};
    return CStringDyn(prefix);
}

void CWordListView::UpdateThumb() {
    if (m_bar == nullptr || m_rows.GetCount() == 0)
        return;
    const uint32_t n = m_rows.GetCount();
    const uint32_t middle = n / 2 - (n > 1 ? 1 : 0);
    m_bar->SetThumbPos(ThumbFromWord(m_rows.GetAt(middle)));
}

void CWordListView::OnScroll(sv::ScrollBar* bar) {
    if (m_scrolling || bar == nullptr)
        return;
    (void)FillAround(PrefixFromThumb(bar->GetThumbPos()));
    UpdateThumb();
    const int32_t thumb = bar->GetThumbPos();
    if (thumb <= 0)
        bar->SetThumbPos(1);
    else if (thumb >= kThumbRange)
        bar->SetThumbPos(kThumbRange - 1);
}

void CWordListView::Paint(const sv::Rectangle&) {
    const sv::Size size = GetOutputSizePixel();
    SetLineColor(sv::Color(sv::kColWhite));
    SetFillColor(sv::Color(sv::kColWhite));
    DrawRect(sv::Rectangle(sv::Point{0, 0}, size));
    for (uint32_t i = 0; i < m_rows.GetCount(); ++i)
        DrawText(sv::Point{m_margin, m_margin + int32_t(i) * m_lineHeight}, StrDynToString(m_rows.GetAt(i)));
    const int32_t row = RowOf(m_current);
    if (row >= 0)
        Invert(sv::Rectangle(m_margin, m_margin + row * m_lineHeight, size.width - m_margin,
                             m_margin + (row + 1) * m_lineHeight - 1));
}

void CWordListView::KeyInput(const sv::KeyEvent& event) {
    if (event.GetModifier() != 0) {
        sv::Control::KeyInput(event);
        return;
    }
    const int32_t n = int32_t(m_rows.GetCount());
    switch (event.GetCode()) {
    case sv::key::kDown: MoveSelection(-1); break;
    case sv::key::kUp: MoveSelection(1); break;
    case sv::key::kHome: (void)SetWord(CStringDyn(" ")); break;
    case sv::key::kEnd: (void)SetWord(CStringDyn("zzzz")); break;
    case sv::key::kPageUp: MoveSelection(n - 1); break;
    case sv::key::kPageDown: MoveSelection(1 - n); break;
    default: sv::Control::KeyInput(event); return;
    }
    if (m_selectLink)
        m_selectLink();
    UpdateThumb();
}

int32_t CWordListView::RowAt(int32_t y) const {
    if (y < 0)
        return -1;
    const int32_t row = y / std::max(1, m_lineHeight);
    return row < int32_t(m_rows.GetCount()) ? row : -1;
}

void CWordListView::MakeRowCurrent(int32_t row) {
    if (row < 0 || row >= int32_t(m_rows.GetCount()))
        return;
    m_current = m_rows.GetAt(uint32_t(row));
    Invalidate();
}

void CWordListView::MouseButtonDown(const sv::MouseEvent& event) {
    GrabFocus();
    if (!event.IsLeft())
        return;
    CaptureMouse();
    m_tracking = true;
    MakeRowCurrent(RowAt(event.GetPosPixel().y));
}

bool CWordListView::AutoScrollStep() {
    const CStringDyn before = m_current;
    MoveSelection(m_autoDirection);
    UpdateThumb();
    // At either end of the dictionary nothing moves any more: stop.
    const bool moved = !(m_current == before);
    if (!moved)
        m_autoScroll.Stop();
    return moved;
}

void CWordListView::MouseMove(const sv::MouseEvent& event) {
    if (!m_tracking)
        return;
    const int32_t y = event.GetPosPixel().y;
    const int32_t direction = y < 0 ? 1 : (y >= GetOutputSizePixel().height ? -1 : 0);
    if (direction == 0) {
        m_autoScroll.Stop();
        MakeRowCurrent(RowAt(y));
        UpdateThumb();
        return;
    }
    m_autoDirection = direction;
    if (AutoScrollStep() && !m_autoScroll.IsActive())
        m_autoScroll.Start();
}

void CWordListView::MouseButtonUp(const sv::MouseEvent& event) {
    if (!m_tracking)
        return;
    m_autoScroll.Stop();
    MakeRowCurrent(RowAt(event.GetPosPixel().y));
    ReleaseMouse();
    m_tracking = false;
    if (event.GetClicks() >= 2) {
        if (m_doubleClickLink)
            m_doubleClickLink();
    } else if (m_selectLink) {
        m_selectLink();
    }
    UpdateThumb();
}
