#pragma once
// A word with a boundary between two of its characters; the characters on
// one side of the boundary are shown inverted. The user drags the boundary
// with the mouse or moves it a character at a time with the dialog's arrow
// buttons. The Specify Inflections dialog shows a German noun's inflection
// boundary and a German verb's separable prefix with it.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/StringDyn.h"
#include "platform/sv/Window.h"

class CInflBoundaryCtrl : public sv::Control {
public:
    CInflBoundaryCtrl(sv::Window* parent, uint16_t resourceId);

    // Called after the mouse moved the boundary.
    void SetChangeLink(std::function<void()> link) { m_changeLink = std::move(link); }

    // The text with the boundary `count` characters from its start (marked
    // side left) or from its end (marked side right).
    void SetText(const CStringDyn& text, int32_t count, bool markLeft);
    void MoveLeft() { SetPosition(m_position - 1); }
    void MoveRight() { SetPosition(m_position + 1); }
    // Moves the boundary, kept within 0 and the text's length.
    void SetPosition(int32_t position);
    int32_t Position() const { return m_position; }
    const CStringDyn& Text() const { return m_text; }
    bool MarksLeft() const { return m_markLeft; }
    // The boundary nearest to an x of the control.
    int32_t PositionAt(int32_t x) const;
    // The x of the boundary before character i.
    int32_t OffsetAt(int32_t i) const;
    int32_t Unit() const { return m_unit; }

    void Paint(const sv::Rectangle& rect) override;
    void MouseButtonDown(const sv::MouseEvent& event) override;
    void MouseMove(const sv::MouseEvent& event) override;
    void MouseButtonUp(const sv::MouseEvent& event) override;

private:
    std::function<void()> m_changeLink;
    CStringDyn m_text;
    int32_t m_position = 0;
    std::vector<int32_t> m_offsets{0};
    int32_t m_unit = 1;
    bool m_dragging = false;
    bool m_markLeft = true;
};
