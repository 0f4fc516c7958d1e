#pragma once
// The dialog layout engine. Dialogs and windows describe each control as an
// item with four attached sides; Arrange solves the attachments against the
// owner's current output size and places the controls, and ComputeMinSize
// derives the owner's minimum size from the items.

#include <cstdint>
#include <vector>

#include "platform/sv/Window.h"

// Attachment kinds of one side (the left or top reading; right and bottom
// mirror them).
enum : int {
    kAttachKeep = 0,       // the control's current place or size
    kAttachScaled = 1,     // current coordinate scaled with the owner
    kAttachEdge = 2,       // margin from the owner's edge
    kAttachOutside = 3,    // one pixel outside the owner
    kAttachOutsideEnd = 4, // right/bottom outside; no rule for left/top
    kAttachAfter = 5,      // beside the reference, with margin
    kAttachAfterWide = 6,  // the same, with a wide automatic margin
    kAttachOverlap = 7,    // one pixel into the reference's edge
    kAttachInside = 8,     // inside the reference, with margin
    kAttachInsideSame = 9, // the same, with the ordinary automatic margin
    kAttachAlign = 10,     // aligned with the reference's side
    kAttachAround = 11,    // outside the reference's side, with margin
    kAttachHalfOwn = 12,   // half way along its own other side
    kAttachCentre = 13,    // at the owner's middle, with margin
    kAttachRefCentre = 14, // at the reference's middle, with margin
    kAttachPercent = 15,   // margin per cent of the owner
    kAttachCentred = 16,   // the control centred in the owner
    kAttachRefCentred = 17 // the control centred on the reference
};

// Spacing modes: kSpacingKeep keeps the margin given, kSpacingNone makes it 0,
// any other value takes the automatic margin of the side and kind.
enum : int { kSpacingKeep = 0, kSpacingAuto = 1, kSpacingNone = 2 };

struct CLayoutAttach {
    static constexpr int16_t kUnresolved = -1024;

    int kind = kAttachKeep;
    int16_t position = kUnresolved;
    uint8_t margin = 0;
    uint8_t refIndex = 0;
    int spacing = kSpacingKeep;
    sv::Window* reference = nullptr;

    static CLayoutAttach Fixed(int kind, int margin);
    static CLayoutAttach FixedTo(int kind, sv::Window* reference, int margin);
    static CLayoutAttach Auto(int kind, int spacing = kSpacingAuto);
    static CLayoutAttach AutoTo(int kind, sv::Window* reference, int spacing = kSpacingAuto);

    bool IsResolved() const { return position != kUnresolved; }
};

struct CLayoutItem {
    sv::Window* control = nullptr;
    CLayoutAttach left, right, top, bottom;
    bool mark = false;
    uint16_t options = 0;

    CLayoutItem() = default;
    // Computes the automatic margins of the four sides.
    CLayoutItem(sv::Window* control, uint16_t options, const CLayoutAttach& left, const CLayoutAttach& right,
                const CLayoutAttach& top, const CLayoutAttach& bottom);
};

class CDlgLayout {
public:
    CDlgLayout(sv::Window* owner, int capacity);

    bool Failed() const { return m_failed; }
    // Empties the layout (the capacity stays).
    void Reset();
    void AddItem(const CLayoutItem& item);
    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    const CLayoutItem& Item(int i) const { return m_items[i]; }
    // Turns each side's reference control into the index of its item (0 for
    // a control that is not an item).
    void LinkItems();
    // Solves the sides and places the controls; false when a side stayed
    // unresolved (no control is moved then) or the layout could not be built.
    [[nodiscard]] bool Arrange();
    // Arranges a layout the code describes: every side of it resolves (one
    // that does not is a fault of the description, soft-checked); a layout
    // that could not be built leaves the controls where they are, and its
    // owner reports that when it is made.
    void Place();
    void ShowAll();
    void HideAll();
    // After an arrangement: stores and answers the minimum size.
    int16_t ComputeMinSize();
    sv::Size GetMinSize() const { return {m_minWidth, m_minHeight}; }
    void EnforceMinSize();
    // Largest resolved right and bottom sides, plus 6.
    sv::Size GetExtent() const;
    // Links the items, arranges them, gives the owner the output size that
    // holds them all with the margin beyond the extent, arranges again for
    // that size and computes the minimum size.
    void FitOwner(int32_t margin);

private:
    bool AllResolved() const;
    bool ResolvePass(int32_t w, int32_t h);

    bool m_failed = false;
    int16_t m_minWidth = 0;
    int16_t m_minHeight = 0;
    sv::Window* m_owner = nullptr;
    int m_capacity = 0;
    int m_count = 0;
    int32_t m_lastWidth = 0;
    int32_t m_lastHeight = 0;
    // Always one empty item after the last one.
    std::vector<CLayoutItem> m_items;
};

// A group of controls laid out and shown as one unit (a tab page, a page of
// the About box). The third operation is the one each kind of page supplies.
class CLayoutPage {
public:
    CLayoutPage(sv::Window* dialog, int16_t pageId, int itemCount);
    virtual ~CLayoutPage() = default;

    // Arranges the page's layout for the dialog's size and shows its controls.
    virtual void Show();
    virtual void Hide();
    virtual void Arrange() {}

    int16_t PageId() const { return m_pageId; }
    CDlgLayout& Layout() { return m_layout; }
    sv::Window* Dialog() const { return m_dialog; }

private:
    CDlgLayout m_layout;
    int16_t m_pageId;
    sv::Window* m_dialog;
};
