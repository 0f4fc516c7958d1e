#pragma once
// The headword list of the word search band: the dictionary's headwords
// around a word, in dictionary order, one per row, the current word shown
// inverted. It fills itself through the translator handle's headword walks
// and scrolls through the whole dictionary by keys, mouse and its scroll
// bar, whose range 0 to 676 stands for the 26 x 26 two-letter prefixes.

#include <cstdint>
#include <functional>

#include "app/XlatorHandle.h"
#include "core/DynArray.h"
#include "core/StringDyn.h"
#include "platform/sv/Application.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Window.h"

// The headword after, or before, the text in the dictionary order of the
// handle's session; empty at the end, or the beginning, of the dictionaries.
// The session's error is left for the caller.
CStringDyn NextWord(const CXlatorHandle& handle, const CStringDyn& text);
CStringDyn PreviousWord(const CXlatorHandle& handle, const CStringDyn& text);

class CWordListView : public sv::Control {
public:
    using Callback = std::function<void(CWordListView*)>;
    static constexpr int32_t kThumbRange = 676;
    // How often automatic scrolling steps while the pointer is held above
    // or below the list.
    static constexpr uint32_t kAutoScrollMs = 60;

    CWordListView(sv::Window* parent, uint16_t resourceId);

    void SetTranslator(const CXlatorHandle* translator) { m_translator = translator; }
    // The list's vertical bar: range 0 to 676, its scroll handler bound here.
    void SetScrollBar(sv::ScrollBar* bar);
    void SetSelectLink(Callback link) { m_select = std::move(link); }
    void SetDoubleClickLink(Callback link) { m_doubleClick = std::move(link); }

    // Fills the list around the text, makes the result current and answers
    // whether the text has dictionary entries.
    bool SetWord(const CStringDyn& text);
    const CStringDyn& CurrentWord() const { return m_current; }
    bool Found() const { return m_found; }

    // The entry's root when the word has entries (the word itself when one
    // of its units has it as root), else the nearest headword after it, or
    // before it at the end.
    CStringDyn ResolveWord(const CStringDyn& word);
    CStringDyn FillAround(const CStringDyn& word);
    void FillFrom(const CStringDyn& word);
    void FillTo(const CStringDyn& word);
    // n > 0 scrolls towards the beginning, n < 0 towards the end; stops at
    // the first missing headword; true when a row moved.
    bool ScrollWords(int32_t n);
    // Positive moves up, towards the beginning of the dictionary; true when
    // the current word changed.
    bool MoveSelection(int32_t delta);

    // The thumb position of a word: 26 times its first letter's index plus
    // its second's, each the folded base letter's distance from "a". A
    // character that is no letter a to z after folding counts as "a" when it
    // sorts before it and as "z" after it, so that the thumb stays in range.
    static int32_t ThumbFromWord(const CStringDyn& word);
    static CStringDyn PrefixFromThumb(int32_t position);
    void UpdateThumb();

    int32_t RowCount() const { return int32_t(m_rows.GetCount()); }
    CStringDyn Row(int32_t i) const { return m_rows.GetAt(uint32_t(i)); }
    // The number of rows the window holds.
    int32_t VisibleRows() const;
    int32_t LineHeight() const { return m_lineHeight; }
    // The row under a point, -1 for none.
    int32_t RowAt(sv::Point p) const;
    sv::Rectangle RowRect(int32_t i) const;
    bool IsTracking() const { return m_tracking; }
    // The repeating step of automatic scrolling (tests call its Timeout).
    sv::Timer& AutoScrollTimer() { return m_autoScroll; }

    void MouseMove(const sv::MouseEvent& event) override;
    void MouseButtonDown(const sv::MouseEvent& event) override;
    void MouseButtonUp(const sv::MouseEvent& event) override;
    void KeyInput(const sv::KeyEvent& event) override;
    void Paint(const sv::Rectangle& rect) override;
    void GetFocus() override { Update(); }
    void LoseFocus() override { Update(); }

private:
    void MeasureLine(const CStringDyn& word);
    // Measures the line for the resolved word, makes it the only row and
    // answers the number of rows the window holds.
    int32_t StartRows(const CStringDyn& resolved);
    // Adds the headword before the first row or after the last; false at
    // that end of the dictionary.
    bool AddRow(bool before);
    int32_t CurrentRow() const;
    void InvertCurrent();
    void RepaintAll();
    // One step at the edge of the rows: scroll by one and take the word that
    // came in; false when none did.
    bool StepAtEdge(int32_t direction);
    void OnScroll();
    void OnAutoScroll();
    void StopTracking();

    const CXlatorHandle* m_translator = nullptr;
    sv::ScrollBar* m_bar = nullptr;
    CStringArray m_rows;
    int32_t m_lineHeight = 16;
    int32_t m_margin = 4;
    CStringDyn m_current;
    bool m_found = false;
    bool m_tracking = false;
    bool m_scrolling = false;
    int32_t m_lastThumb = 0;
    // Direction of automatic scrolling: 1 up, -1 down, 0 none.
    int32_t m_autoDirection = 0;
    sv::Timer m_autoScroll;
    Callback m_select;
    Callback m_doubleClick;
};
