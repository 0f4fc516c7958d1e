#pragma once
// The list of the dictionary's headwords around a word, in dictionary
// order, with the current word shown inverted. It follows the word the
// user types, moves with the arrow keys, Home, End and the page keys, is
// scrolled through the whole dictionary with its bar (whose thumb stands
// for the first two letters of the middle row's word) and scrolls by
// itself while the mouse is held above or below it.

#include <cstdint>
#include <functional>

#include "app/XlatorHandle.h"
#include "core/DynArray.h"
#include "core/StringDyn.h"
#include "platform/sv/Application.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Window.h"

class CWordListView : public sv::Control {
public:
    // The thumb range: 26 times 26 two-letter prefixes.
    static constexpr int32_t kThumbRange = 676;
    // How often the list scrolls by itself while the mouse is held outside.
    static constexpr uint32_t kAutoScrollMs = 60;

    CWordListView(sv::Window* parent, uint16_t resourceId);
    ~CWordListView() override;

    void SetTranslator(const CXlatorHandle* translator) { m_translator = translator; }
    void SetScrollBar(sv::ScrollBar* bar);
    void SetSelectLink(std::function<void()> link) { m_selectLink = std::move(link); }
    void SetDoubleClickLink(std::function<void()> link) { m_doubleClickLink = std::move(link); }

    // Fills the list around the word and makes the headword it resolves to
    // current; true when the word itself has dictionary entries.
    bool SetWord(const CStringDyn& word);
    const CStringDyn& CurrentWord() const { return m_current; }
    const CStringArray& Rows() const { return m_rows; }
    int32_t LineHeight() const { return m_lineHeight; }
    int32_t RowCount() const;

    // Positive moves towards the beginning of the dictionary.
    void MoveSelection(int32_t delta);
    // Scrolls the rows by n headwords (positive: towards the beginning);
    // true when any row moved.
    bool ScrollWords(int32_t n);
    // The headword the word stands for: itself (or its root) when it has
    // entries, else the nearest following (or, at the end, preceding) one.
    CStringDyn ResolveWord(const CStringDyn& word);

    // The thumb of a word: 26 times its first letter's place plus its
    // second's; characters that fold to no letter a to z count as "a", so
    // that every word lies within the bar's range.
    static int32_t ThumbFromWord(const CStringDyn& word);
    static CStringDyn PrefixFromThumb(int32_t thumb);
    void UpdateThumb();
    void OnScroll(sv::ScrollBar* bar);

    // The automatic scrolling while the mouse is held above or below the
    // list (tests call Timeout() on it).
    sv::Timer& AutoScrollTimer() { return m_autoScroll; }

    void Paint(const sv::Rectangle& rect) override;
    void KeyInput(const sv::KeyEvent& event) override;
    void MouseButtonDown(const sv::MouseEvent& event) override;
    void MouseMove(const sv::MouseEvent& event) override;
    void MouseButtonUp(const sv::MouseEvent& event) override;

private:
    CStringDyn NextWord(const CStringDyn& word) const;
    CStringDyn PreviousWord(const CStringDyn& word) const;
    void MeasureLine();
    CStringDyn FillAround(const CStringDyn& word);
    void FillFrom(const CStringDyn& word);
    void FillTo(const CStringDyn& word);
    int32_t RowOf(const CStringDyn& word) const;
    // The row at a height; -1 outside the rows.
    int32_t RowAt(int32_t y) const;
    void MakeRowCurrent(int32_t row);
    // One step of automatic scrolling; at either end of the dictionary it
    // stops the scrolling and answers false.
    bool AutoScrollStep();

    const CXlatorHandle* m_translator = nullptr;
    sv::ScrollBar* m_bar = nullptr;
    CStringArray m_rows;
    int32_t m_lineHeight = 16;
    int32_t m_margin = 4;
    CStringDyn m_current;
    bool m_found = false;
    bool m_tracking = false;
    bool m_scrolling = false;
    int32_t m_autoDirection = 0;
    sv::Timer m_autoScroll;
    std::function<void()> m_selectLink;
    std::function<void()> m_doubleClickLink;
};
