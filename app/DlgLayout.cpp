/*
 * Places a dialog's controls from rules attached to their four sides, such as an owner edge, a
 * percentage, or a side of another control. Arrange first resolves the sides that depend only on
 * the owner's size, then repeats ResolvePass until no further side can be worked out, and moves
 * the controls only if all sides are known. The resolved positions stay in the items, where the
 * minimum size and extent calculations read them, so those need a successful Arrange first. Items
 * refer to each other by index, which LinkItems refreshes from the window pointers.
 */
#include "app/DlgLayout.h"

#include <algorithm>
#include <new>

#include "app/CtrlSizer.h"
#include "core/SoftCheck.h"

namespace {

enum Side { kLeft, kRight, kTop, kBottom };

// The automatic margin of a side of that kind.
int AutoMargin(Side side, int kind) {
    const bool common = kind == 5 || kind == 9 || kind == 11 || kind == 12 || kind == 13 || kind == 14 || kind == 16;
    switch (side) {
    case kLeft:
        if (kind == 2 || kind == 8 || common)
            return 6;
        return kind == 6 ? 24 : 0;
    case kRight:
        if (kind == 2 || kind == 8)
            return 7;
        if (common)
            return 6;
        return kind == 6 ? 24 : 0;
    case kTop:
        if (kind == 6)
            return 16;
        // The top side of kind 8 leaves room for one text line: with a line height of 16 the
        // margin is 24, while the bottom gets only 4.
        if (kind == 8)
            return CCtrlSizer::LineHeight() + 8;
        if (kind == 5 || kind == 12 || kind == 13 || kind == 14 || kind == 16)
            return 4;
        return kind == 2 || kind == 9 || kind == 11 ? 6 : 0;
    case kBottom:
        if (kind == 6)
            return 16;
        if (kind == 5 || kind == 8 || kind == 12 || kind == 13 || kind == 14 || kind == 16)
            return 4;
        return kind == 2 || kind == 9 || kind == 11 ? 6 : 0;
    }
    return 0;
}

// kSpacingNone forces 0 and kSpacingKeep leaves the caller's margin; other spacings take the value
// for the kind. The clamp is there because a margin is stored in one byte.
void SetAutoMargin(CLayoutAttach& a, Side side) {
    if (a.spacing == kSpacingNone)
        a.margin = 0;
    else if (a.spacing != kSpacingKeep)
        a.margin = uint8_t(std::clamp(AutoMargin(side, a.kind), 0, 255));
}

bool IsReferenceKind(int kind) { return (kind >= 5 && kind <= 11) || kind == 14; }

// One direction of an item: its near side (left or top), its far side (right
// or bottom), the control's current position and extent in that direction.
struct Axis {
    // These refer to the item's own sides, so setting them through an Axis changes the item. The
    // position and extent below are copies of where the control stands now.
    CLayoutAttach& nearSide;
    CLayoutAttach& farSide;
    int32_t current;
    int32_t extent;
};

Axis Horizontal(CLayoutItem& it) {
    const sv::Point p = it.control->GetPosPixel();
    const sv::Size s = it.control->GetSizePixel();
    return {it.left, it.right, p.x, s.width};
}

Axis Vertical(CLayoutItem& it) {
    const sv::Point p = it.control->GetPosPixel();
    const sv::Size s = it.control->GetSizePixel();
    return {it.top, it.bottom, p.y, s.height};
}

const CLayoutAttach& RefNear(const CLayoutItem& ref, bool horizontal) { return horizontal ? ref.left : ref.top; }
const CLayoutAttach& RefFar(const CLayoutItem& ref, bool horizontal) { return horizontal ? ref.right : ref.bottom; }

// The first value wins: a side that already has a position is left alone. The order of the passes
// in Arrange therefore decides which rule places a side, and the result tells ResolvePass whether
// it made progress.
bool Set(CLayoutAttach& a, int32_t value) {
    if (a.IsResolved())
        return false;
    a.position = int16_t(value);
    return true;
}

} // namespace

// Marks the spacing as kept so that the item's constructor does not replace the given margin. A
// side of kind kAttachKeep has its margin set to 0.
CLayoutAttach CLayoutAttach::Fixed(int kind, int margin) {
    CLayoutAttach a;
    a.kind = kind;
    a.margin = kind == kAttachKeep ? 0 : uint8_t(std::clamp(margin, 0, 255));
    a.spacing = kSpacingKeep;
    return a;
}

CLayoutAttach CLayoutAttach::FixedTo(int kind, sv::Window* reference, int margin) {
    CLayoutAttach a = Fixed(kind, margin);
    a.reference = reference;
    return a;
}

CLayoutAttach CLayoutAttach::Auto(int kind, int spacing) {
    CLayoutAttach a;
    a.kind = kind;
    a.spacing = spacing;
    return a;
}

CLayoutAttach CLayoutAttach::AutoTo(int kind, sv::Window* reference, int spacing) {
    CLayoutAttach a = Auto(kind, spacing);
    a.reference = reference;
    return a;
}

// Automatic margins are worked out here, once, and some use the shared line height. Controls
// should be measured with CCtrlSizer before their items are built, as later measurements do not
// reach existing items.
CLayoutItem::CLayoutItem(sv::Window* c, uint16_t opts, const CLayoutAttach& l, const CLayoutAttach& r,
                         const CLayoutAttach& t, const CLayoutAttach& b)
    : control(c), left(l), right(r), top(t), bottom(b), options(opts) {
    SetAutoMargin(left, kLeft);
    SetAutoMargin(right, kRight);
    SetAutoMargin(top, kTop);
    SetAutoMargin(bottom, kBottom);
}

// The extra place is for a blank item that stands behind the real ones, so m_items holds m_count +
// 1 entries. The owner's present size is remembered as the base from which scaled sides are
// computed at the first Arrange.
CDlgLayout::CDlgLayout(sv::Window* owner, int capacity) : m_owner(owner), m_capacity(std::max(capacity, 0) + 1) {
    try {
        m_items.reserve(size_t(m_capacity));
        m_items.emplace_back();
    } catch (const std::bad_alloc&) {
        m_failed = true;
    }
    if (owner) {
        const sv::Size s = owner->GetOutputSizePixel();
        m_lastWidth = s.width;
        m_lastHeight = s.height;
    }
}

// Drops the items but keeps the failure mark, the minimum size and the last owner size.
void CDlgLayout::Reset() {
    m_items.clear();
    m_items.emplace_back();
    m_count = 0;
}

void CDlgLayout::AddItem(const CLayoutItem& item) {
    // If the constructor ran out of memory there may be no blank item to write into, so nothing is
    // added after a failure.
    if (m_failed)
        return;
    try {
        // The blank at the end takes the new item and a new blank follows it. The count goes up
        // only once both steps have succeeded.
        m_items.back() = item;
        m_items.emplace_back();
        ++m_count;
        // Makes room before the next blank is needed: a capacity of 4 is held as 5, and after the
        // fourth item it grows to 15.
        if (m_count >= m_capacity - 1) {
            m_capacity += 10;
            m_items.reserve(size_t(m_capacity));
        }
    } catch (const std::bad_alloc&) {
        m_failed = true;
    }
}

// A side without a reference, or whose reference has no item here, gets index 0 and so points at
// the first item. With two items for the same control, the earlier one is found.
void CDlgLayout::LinkItems() {
    auto indexOf = [this](sv::Window* w) -> uint8_t {
        for (int i = 0; i < m_count; ++i)
            if (m_items[i].control == w)
                return uint8_t(i);
        return 0;
    };
    for (int i = 0; i < m_count; ++i) {
        CLayoutItem& it = m_items[i];
        for (CLayoutAttach* a : {&it.left, &it.right, &it.top, &it.bottom})
            a->refIndex = a->reference ? indexOf(a->reference) : 0;
    }
}

bool CDlgLayout::AllResolved() const {
    for (int i = 0; i < m_count; ++i) {
        const CLayoutItem& it = m_items[i];
        if (!it.left.IsResolved() || !it.right.IsResolved() || !it.top.IsResolved() || !it.bottom.IsResolved())
            return false;
    }
    return true;
}

// One pass of the sides that depend on other sides; answers whether it
// resolved anything.
bool CDlgLayout::ResolvePass(int32_t W, int32_t H) {
    // Positions found early in a pass are used by later items of the same pass, so items listed
    // after their references need fewer passes.
    bool progress = false;
    for (int i = 0; i < m_count; ++i) {
        CLayoutItem& it = m_items[i];
        for (bool horizontal : {true, false}) {
            Axis ax = horizontal ? Horizontal(it) : Vertical(it);
            const int32_t ownerExtent = horizontal ? W : H;
            CLayoutAttach& n = ax.nearSide;
            CLayoutAttach& f = ax.farSide;

            // Kind 0: the current place, or the current size from the other side.
            if (n.kind == kAttachKeep && f.kind == kAttachKeep) {
                progress |= Set(n, ax.current);
                progress |= Set(f, ax.current + ax.extent);
            } else {
                // The missing side follows from the resolved one and the control's size: a right
                // side at 200 with a width of 80 puts the left at 120.
                if (n.kind == kAttachKeep && f.IsResolved())
                    progress |= Set(n, f.position - ax.extent);
                if (f.kind == kAttachKeep && n.IsResolved())
                    progress |= Set(f, n.position + ax.extent);
            }

            // Sides measured from a reference.
            for (bool isNear : {true, false}) {
                CLayoutAttach& a = isNear ? n : f;
                if (a.IsResolved() || !IsReferenceKind(a.kind) || a.refIndex >= m_count)
                    continue;
                // The cases below can be followed with a reference from 10 to 50 and a margin of
                // 6. A near side is computed only once the reference side it needs is known, and
                // likewise a far side.
                const CLayoutItem& ref = m_items[a.refIndex];
                const CLayoutAttach& rn = RefNear(ref, horizontal);
                const CLayoutAttach& rf = RefFar(ref, horizontal);
                const int m = a.margin;
                switch (a.kind) {
                case 5:
                // Lies beyond the reference: a near side comes to 50 + 6 = 56, a far side to 10 -
                // 6 = 4.
                case 6:
                    if (isNear && rf.IsResolved())
                        progress |= Set(a, rf.position + m);
                    else if (!isNear && rn.IsResolved())
                        progress |= Set(a, rn.position - m);
                    break;
                // Overlaps the reference by one pixel, whatever the margin: near 49, far 11.
                case 7:
                    if (isNear && rf.IsResolved())
                        progress |= Set(a, rf.position - 1);
                    else if (!isNear && rn.IsResolved())
                        progress |= Set(a, rn.position + 1);
                    break;
                // Lies inside the reference: near 16, far 44.
                case 8:
                case 9:
                    if (isNear && rn.IsResolved())
                        progress |= Set(a, rn.position + m);
                    else if (!isNear && rf.IsResolved())
                        progress |= Set(a, rf.position - m);
                    break;
                // Flush with the same side of the reference, whatever the margin: near 10, far 50.
                case 10:
                    if (isNear && rn.IsResolved())
                        progress |= Set(a, rn.position);
                    else if (!isNear && rf.IsResolved())
                        progress |= Set(a, rf.position);
                    break;
                // Reaches past the same side of the reference: near 4, far 56.
                case 11:
                    if (isNear && rn.IsResolved())
                        progress |= Set(a, rn.position - m);
                    else if (!isNear && rf.IsResolved())
                        progress |= Set(a, rf.position + m);
                    break;
                // Measured from the middle of the reference, here 30: near 36, far 24.
                case 14:
                    if (rn.IsResolved() && rf.IsResolved()) {
                        const int32_t mid = (rn.position + rf.position) / 2;
                        progress |= Set(a, isNear ? mid + m : mid - m);
                    }
                    break;
                default: break;
                }
            }

            // Kind 12: half way along the item's own other side.
            if (n.kind == kAttachHalfOwn && !n.IsResolved() && f.IsResolved())
                progress |= Set(n, f.position / 2 + n.margin);
            // The far side goes half way between the near side and the owner's end: with an extent
            // of 300, a near side at 100 and a margin of 6 it lands at 200 - 6 = 194.
            if (f.kind == kAttachHalfOwn && !f.IsResolved() && n.IsResolved())
                progress |= Set(f, (ownerExtent + n.position) / 2 - f.margin);

            // Kind 17: centred on the reference.
            if (n.kind == kAttachRefCentred || f.kind == kAttachRefCentred) {
                // When both sides are of this kind the near side's reference is the one used.
                const CLayoutAttach& named = n.kind == kAttachRefCentred ? n : f;
                if (named.refIndex < m_count) {
                    const CLayoutItem& ref = m_items[named.refIndex];
                    const CLayoutAttach& rn = RefNear(ref, horizontal);
                    const CLayoutAttach& rf = RefFar(ref, horizontal);
                    // Both sides are set together, so both must still be open. A reference from
                    // 100 to 200 and an extent of 40 give start 130 and end 170.
                    if (rn.IsResolved() && rf.IsResolved() && !n.IsResolved() && !f.IsResolved()) {
                        const int32_t start = (rn.position + rf.position - ax.extent) / 2;
                        progress |= Set(n, start);
                        progress |= Set(f, start + ax.extent);
                    }
                }
            }
        }
    }
    return progress;
}

// False means that memory ran out, there is no owner, or some side could not be resolved; no
// control has been moved then. Each item needs a real control, since its position and size are
// read here.
bool CDlgLayout::Arrange() {
    if (m_failed || !m_owner)
        return false;
    LinkItems();
    const int32_t prevW = m_lastWidth;
    const int32_t prevH = m_lastHeight;
    const sv::Size out = m_owner->GetOutputSizePixel();
    // An owner smaller than the minimum is laid out as if it had the minimum size, so controls may
    // extend past its edge instead of being squeezed together.
    const int32_t W = std::max<int32_t>(out.width, m_minWidth);
    const int32_t H = std::max<int32_t>(out.height, m_minHeight);
    m_lastWidth = W;
    m_lastHeight = H;

    // Clears the results of the previous run; otherwise Set would refuse all new positions.
    for (int i = 0; i < m_count; ++i) {
        CLayoutItem& it = m_items[i];
        for (CLayoutAttach* a : {&it.left, &it.right, &it.top, &it.bottom})
            a->position = CLayoutAttach::kUnresolved;
    }

    for (int i = 0; i < m_count; ++i) {
        CLayoutItem& it = m_items[i];
        for (bool horizontal : {true, false}) {
            Axis ax = horizontal ? Horizontal(it) : Vertical(it);
            const int32_t E = horizontal ? W : H;
            const int32_t prevE = horizontal ? prevW : prevH;
            CLayoutAttach& n = ax.nearSide;
            CLayoutAttach& f = ax.farSide;

            // Kind 1: the current coordinate scaled with the owner, kept 64
            // pixels from both edges.
            if (n.kind == kAttachScaled || f.kind == kAttachScaled) {
                int32_t v = ax.current;
                // An owner that grew from 400 to 600 moves a coordinate of 100 to 150. The size of
                // this run is already stored as the last one, so repeating it without a resize
                // leaves the value alone. A zero extent skips the scaling and with it a division
                // by zero.
                if (prevE != 0 && E != 0)
                    v = int32_t(int64_t(v) * E / prevE);
                // Up to an extent of 128 the two 64-pixel borders leave no valid range for clamp,
                // so a point is taken directly: an extent of 100 gives 18.
                if (E - 64 <= 64)
                    v = (E - 64) / 2;
                else
                    v = std::clamp(v, 64, E - 64);
                if (n.kind == kAttachScaled)
                    Set(n, v);
                if (f.kind == kAttachScaled)
                    Set(f, v);
            }
            // Kinds 2, 3, 4.
            if (n.kind == kAttachEdge)
                Set(n, n.margin);
            if (f.kind == kAttachEdge)
                Set(f, E - f.margin);
            if (n.kind == kAttachOutside)
                Set(n, -1);
            if (f.kind == kAttachOutside || f.kind == kAttachOutsideEnd)
                Set(f, E + 1);
        }
    }
    for (int i = 0; i < m_count; ++i) { // kind 15
        CLayoutItem& it = m_items[i];
        for (bool horizontal : {true, false}) {
            Axis ax = horizontal ? Horizontal(it) : Vertical(it);
            const int32_t E = horizontal ? W : H;
            // The margin serves as the percentage here: 30 of an extent of 400 gives 120. The
            // automatic margin of this kind is 0, so the percentage has to come as a kept margin.
            if (ax.nearSide.kind == kAttachPercent)
                Set(ax.nearSide, ax.nearSide.margin * E / 100);
            if (ax.farSide.kind == kAttachPercent)
                Set(ax.farSide, ax.farSide.margin * E / 100);
        }
    }
    for (int i = 0; i < m_count; ++i) { // kinds 16 and 13
        CLayoutItem& it = m_items[i];
        for (bool horizontal : {true, false}) {
            Axis ax = horizontal ? Horizontal(it) : Vertical(it);
            const int32_t E = horizontal ? W : H;
            CLayoutAttach& n = ax.nearSide;
            CLayoutAttach& f = ax.farSide;
            if (n.kind == kAttachCentred || f.kind == kAttachCentred) {
                // One side of this kind is enough to place both, except that a side resolved in an
                // earlier loop keeps its position. An extent of 100 in 300 gives 100 to 200.
                const int32_t start = (E - ax.extent) / 2;
                Set(n, start);
                Set(f, start + ax.extent);
            }
            // The margin is kept on either side of the middle: in an extent of 300 with margin 6,
            // a near side starts at 156 and a far side ends at 144, so two such controls stand 12
            // apart.
            if (n.kind == kAttachCentre)
                Set(n, E / 2 + n.margin);
            if (f.kind == kAttachCentre)
                Set(f, E / 2 - f.margin);
        }
    }
    // A chain of references may need several passes, one link at a time. Sides that wait for each
    // other in a circle make no progress, which ends the loop and leaves them unresolved.
    while (ResolvePass(W, H)) {
    }
    if (!AllResolved())
        return false;
    // Moving starts only when all positions are known, because the passes above read the controls'
    // current places as input.
    for (int i = 0; i < m_count; ++i) {
        const CLayoutItem& it = m_items[i];
        it.control->SetPosSizePixel(sv::Point{it.left.position, it.top.position},
                                    sv::Size{it.right.position - it.left.position,
                                             it.bottom.position - it.top.position});
    }
    return true;
}

void CDlgLayout::Place() {
    if (!Arrange() && !m_failed)
        (void)QZ_CHECK(AllResolved()); // reported there; the controls stay where they were
}

// Positions the controls before showing them, so hidden ones do not first appear at their old
// places.
void CDlgLayout::ShowAll() {
    Place();
    for (int i = 0; i < m_count; ++i)
        m_items[i].control->Show();
}

void CDlgLayout::HideAll() {
    for (int i = 0; i < m_count; ++i)
        m_items[i].control->Hide();
}

namespace {
// What an item needs along one direction: a fixed 64 when both sides follow
// the owner, otherwise its current extent with its margins.
int32_t Need(const CLayoutAttach& n, const CLayoutAttach& f, int32_t extent) {
    // With neither side kept, the control's extent is set by the layout and says nothing about the
    // room it needs.
    if (n.kind != kAttachKeep && f.kind != kAttachKeep)
        return 64;
    if (n.kind == kAttachOutside)
        return extent - 4;
    if (n.kind == kAttachOverlap || f.kind == kAttachOutside || f.kind == kAttachOverlap)
        return extent - 1;
    // A kept right side with margin 0 and a left margin of 6 make a control of width 80 need 86.
    return extent + n.margin + f.margin;
}

bool Between(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The largest sum of needs over the rows (or columns) of the items.
// `lane` says whether q lies in p's row; `start` is the position that items
// taken together with q share.
template <class InLane, class Start, class NeedOf>
int32_t LargestLane(std::vector<CLayoutItem>& items, int count, InLane lane, Start start, NeedOf need) {
    // The marks are scratch data shared by the row and column runs, so each run has to clear them
    // first.
    for (int i = 0; i < count; ++i)
        items[i].mark = false;
    int32_t largest = 0;
    for (int p = 0; p < count; ++p) {
        if (items[p].mark)
            continue;
        items[p].mark = true;
        int32_t sum = need(items[p]);
        for (int q = p + 1; q < count; ++q) {
            if (items[q].mark || !lane(items[p], items[q]))
                continue;
            items[q].mark = true;
            int32_t widest = need(items[q]);
            // Items that start at the same position lie on top of each other across the lane and
            // count once, with the largest need: with p needing 64 and two such items 30 and 50,
            // the sum is 114.
            for (int r = q + 1; r < count; ++r) {
                if (items[r].mark || !lane(items[p], items[r]) || start(items[r]) != start(items[q]))
                    continue;
                items[r].mark = true;
                widest = std::max(widest, need(items[r]));
            }
            sum += widest;
        }
        largest = std::max(largest, sum);
    }
    return largest;
}
} // namespace

// Without resolved positions the previous minimum stays in force and is returned. The new one is
// used by the next Arrange and by EnforceMinSize.
int16_t CDlgLayout::ComputeMinSize() {
    if (m_failed || m_count == 0 || !AllResolved())
        return m_minHeight;
    auto widthNeed = [](const CLayoutItem& it) {
        return Need(it.left, it.right, it.control->GetSizePixel().width);
    };
    auto heightNeed = [](const CLayoutItem& it) {
        return Need(it.top, it.bottom, it.control->GetSizePixel().height);
    };
    // Tests whether an edge of p falls within q, with two pixels of tolerance so that neighbours
    // that merely touch count as separate rows: for q from 10 to 30, a p from 29 to 50 is not in
    // its row.
    auto inRow = [](const CLayoutItem& p, const CLayoutItem& q) {
        return Between(p.top.position, q.top.position, q.bottom.position - 2) ||
               Between(p.bottom.position, q.top.position + 2, q.bottom.position);
    };
    auto inColumn = [](const CLayoutItem& p, const CLayoutItem& q) {
        return Between(p.left.position, q.left.position, q.right.position - 2) ||
               Between(p.right.position, q.left.position + 2, q.right.position);
    };
    // Controls side by side add up to the width, those stacked one above the other to the height.
    const int32_t w = LargestLane(m_items, m_count, inRow, [](const CLayoutItem& it) { return it.left.position; },
                                  widthNeed);
    const int32_t h = LargestLane(m_items, m_count, inColumn, [](const CLayoutItem& it) { return it.top.position; },
                                  heightNeed);
    m_minWidth = int16_t(std::clamp(w + 6, 0, 32767));
    m_minHeight = int16_t(std::clamp(h + 4, 0, 32767));
    return m_minHeight;
}

// Only enlarges the owner, and a direction that is already large enough keeps its size.
void CDlgLayout::EnforceMinSize() {
    if (!m_owner)
        return;
    const sv::Size s = m_owner->GetOutputSizePixel();
    if (s.width < m_minWidth || s.height < m_minHeight)
        m_owner->SetOutputSizePixel(sv::Size{std::max<int32_t>(s.width, m_minWidth),
                                             std::max<int32_t>(s.height, m_minHeight)});
}

// Unresolved sides are skipped; without any resolved side the result is 6 by 6, just the closing
// margin.
sv::Size CDlgLayout::GetExtent() const {
    int32_t right = 0;
    int32_t bottom = 0;
    for (int i = 0; i < m_count; ++i) {
        if (m_items[i].right.IsResolved())
            right = std::max<int32_t>(right, m_items[i].right.position);
        if (m_items[i].bottom.IsResolved())
            bottom = std::max<int32_t>(bottom, m_items[i].bottom.position);
    }
    return {right + 6, bottom + 6};
}

// A page has a layout of its own over the given dialog, so showing or hiding it touches only the
// controls added to that page.
CLayoutPage::CLayoutPage(sv::Window* dialog, int16_t pageId, int itemCount)
    : m_layout(dialog, itemCount), m_pageId(pageId), m_dialog(dialog) {}

void CLayoutPage::Show() { m_layout.ShowAll(); }

void CLayoutPage::Hide() { m_layout.HideAll(); }

// The first Place gives the positions from which the extent is taken. With the rightmost control
// ending at 294 and a margin of 10, the owner becomes 294 + 6 + 10 = 310 wide.
void CDlgLayout::FitOwner(int32_t margin) {
    LinkItems();
    Place();
    const sv::Size extent = GetExtent();
    if (m_owner)
        m_owner->SetOutputSizePixel({extent.width + margin, extent.height + margin});
    // Sides tied to the owner's edges or middle move with its new size, so the layout runs again,
    // and the minimum size is taken from these final positions.
    Place();
    ComputeMinSize();
}
