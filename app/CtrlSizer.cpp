/*
 * Collects controls, tracks the largest width and height their texts and entries need, and then
 * gives all of them that one size; a separate class moves the keyboard focus around a list of
 * controls. The calls build on each other: Measure or Include raises the common size, Apply limits
 * it and resizes the controls, and the frame functions then add up the resulting heights. Each
 * measurement also overwrites text heights shared by the whole process, so the control measured
 * last decides them. Both classes keep plain window pointers, which must stay valid while they are
 * used.
 */
#include "app/CtrlSizer.h"

#include <algorithm>
#include <new>

#include "core/Status.h"
#include "platform/sv/Controls.h"

namespace {
struct TextHeights {
    int16_t line = 16;
    int16_t button = 26;
    int16_t edit = 26;
};

// One instance for the process, created on first use with the defaults above, so the heights can
// be asked for before anything was measured.
TextHeights& Heights() {
    static TextHeights heights;
    return heights;
}

// The entry texts of a list or combo box; none for other windows.
std::vector<sv::String> EntriesOf(sv::Window* w) {
    std::vector<sv::String> out;
    if (auto* l = dynamic_cast<sv::ListBox*>(w))
        for (uint16_t i = 0; i < l->GetEntryCount(); ++i)
            out.push_back(l->GetEntry(i));
    else if (auto* c = dynamic_cast<sv::ComboBox*>(w))
        for (uint16_t i = 0; i < c->GetEntryCount(); ++i)
            out.push_back(c->GetEntry(i));
    else if (auto* d = dynamic_cast<sv::DropDownList*>(w))
        for (uint16_t i = 0; i < d->GetEntryCount(); ++i)
            out.push_back(d->GetEntry(i));
    return out;
}
} // namespace

int16_t CCtrlSizer::LineHeight() { return Heights().line; }
int16_t CCtrlSizer::ButtonHeight() { return Heights().button; }
int16_t CCtrlSizer::EditHeight() { return Heights().edit; }

CCtrlSizer::CCtrlSizer(int defaultWidthMode, int defaultHeightMode)
    : m_defaultWidthMode(defaultWidthMode), m_defaultHeightMode(defaultHeightMode) {}

// A null control is ignored and leaves the shared heights alone. Any other control joins the group
// that Apply resizes, even when its modes add nothing beyond its text size.
void CCtrlSizer::Measure(sv::Window* control, int widthMode, int heightMode) {
    if (!control)
        return;
    if (widthMode == 0)
        widthMode = m_defaultWidthMode;
    if (heightMode == 0)
        heightMode = m_defaultHeightMode;
    m_controls.push_back(control);

    const sv::Size text = control->GetTextSize(control->GetText());
    TextHeights& th = Heights();
    th.line = int16_t(text.height);
    th.button = int16_t(text.height + 10);
    th.edit = int16_t(text.height + 9);

    const std::vector<sv::String> entries = EntriesOf(control);
    sv::Size measured = text;
    switch (widthMode) {
    case kSizeButton: measured.width = std::max(text.width + 32, 64); break;
    case kSizeCheck:
    case kSizeRadio: measured.width = text.width + 27; break;
    case kSizeComboBox:
    case kSizeListBox:
    case kSizeList: {
        for (const sv::String& e : entries)
            measured.width = std::max(measured.width, control->GetTextSize(e).width);
        if (widthMode != kSizeList)
            control->SetSizePixel(sv::Size{measured.width, control->GetSizePixel().height});
        break;
    }
    default: break;
    }

    int rows = int(entries.size());
    rows = std::max<int>(rows, m_minRows);
    // The cap is applied after the minimum and so wins over it: 12 entries with m_visibleRows 8
    // give 8 rows, and so would m_minRows 10.
    if (m_visibleRows > 0 && m_visibleRows < rows)
        rows = m_visibleRows;
    switch (heightMode) {
    case kSizeEdit: measured.height = th.edit; break;
    case kSizeButton: measured.height = th.button; break;
    case kSizeComboBox:
    case kSizeListBox:
        // The height covers the rows plus one edit field. With a text height of 16 and 8 rows that
        // is 8 * 16 + 25 = 153; the size is then read back from the control, so the group uses
        // what it really took.
        control->SetSizePixel(sv::Size{control->GetSizePixel().width, rows * th.line + th.edit});
        measured.height = control->GetSizePixel().height;
        break;
    case kSizeList: measured.height = rows * text.height; break;
    default: break;
    }
    Include(measured);
}

void CCtrlSizer::Include(sv::Size size) {
    m_common.width = std::max(m_common.width, size.width);
    m_common.height = std::max(m_common.height, size.height);
}

// The upper limits come first, so a lower limit wins when they conflict: at most 80 and at least
// 100 gives 100. The limited size replaces the common one, which FitFrame reads afterwards.
void CCtrlSizer::Apply() {
    sv::Size s = m_common;
    if (m_maxWidth > 0)
        s.width = std::min<int32_t>(s.width, m_maxWidth);
    if (m_maxHeight > 0)
        s.height = std::min<int32_t>(s.height, m_maxHeight);
    if (m_minWidth > 0)
        s.width = std::max<int32_t>(s.width, m_minWidth);
    if (m_minHeight > 0)
        s.height = std::max<int32_t>(s.height, m_minHeight);
    m_common = s;
    for (sv::Window* c : m_controls)
        c->SetSizePixel(s);
}

// Only ever raises the lower width limit, and has an effect only on a later Apply.
void CCtrlSizer::SetMinWidthFromDiff(sv::Window* a, sv::Window* b) {
    const int32_t diff = a->GetSizePixel().width - b->GetSizePixel().width;
    if (diff > 0 && diff > m_minWidth)
        m_minWidth = int16_t(std::min(diff, 32767));
}

// Uses the controls' present heights, so it belongs after Apply. Three controls of height 26 give
// 8 + 4 * 3 + 78 = 98.
void CCtrlSizer::FitFrame(sv::Window* frame) {
    int32_t heights = 0;
    for (sv::Window* c : m_controls)
        heights += c->GetSizePixel().height;
    frame->SetSizePixel(sv::Size{m_common.width + 12, 8 + 4 * int32_t(m_controls.size()) + heights});
}

void CCtrlSizer::FitFrameWithCaption(sv::Window* frame) {
    FitFrame(frame);
    const sv::Size s = frame->GetSizePixel();
    frame->SetSizePixel(sv::Size{s.width, s.height + LineHeight()});
}

void CCtrlSizer::SetListRows(sv::Window* list, int rows) {
    const int32_t line = LineHeight();
    list->SetSizePixel(sv::Size{list->GetSizePixel().width, rows * line + (line / 4) * 2});
}

void CFocusRing::Add(sv::Window* control) {
    try {
        // Room is made before the push; if memory runs out the list stays as it was and only the
        // status tells.
        if (m_controls.size() == m_controls.capacity())
            m_controls.reserve(m_controls.size() + 5);
        m_controls.push_back(control);
    } catch (const std::bad_alloc&) {
        m_status = qzstatus::kNoMemory;
    }
}

// Without a focused control the search starts from the first entry, so a step forward lands on the
// second if it is visible. With onlyWhenHidden set, nothing happens unless a listed control has
// the focus and is hidden.
void CFocusRing::Move(int step, bool onlyWhenHidden) {
    const int n = int(m_controls.size());
    if (n == 0)
        return;
    int start = 0;
    for (int i = 0; i < n; ++i)
        if (m_controls[i]->HasFocus()) {
            start = i;
            break;
        }
    if (onlyWhenHidden && (!m_controls[start]->HasFocus() || m_controls[start]->IsVisible()))
        return;
    int i = start;
    do {
        // Adding n keeps the index from going negative when stepping back from 0. The loop ends at
        // a visible control or after a full round, so it also ends when all are hidden.
        i = (i + step + n) % n;
    } while (i != start && !m_controls[i]->IsVisible());
    m_controls[i]->GrabFocus();
}

void CFocusRing::SkipHiddenFocus() { Move(1, true); }
void CFocusRing::FocusNext() { Move(1, false); }
void CFocusRing::FocusPrev() { Move(-1, false); }
