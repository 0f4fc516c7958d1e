#pragma once
// Plain values of the window layer: points, sizes, rectangles, key codes,
// mouse and key events, message-box results. Coordinates are pixels.

#include <cstdint>
#include <string>
#include <utility>

namespace sv {

// Texts of the window layer are 8-bit Windows-1252, as everywhere inside the
// program; they are converted to UTF-16 only where they reach Qt.
using String = std::string;

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Left, top, right and bottom, all inclusive, as drawn outlines expect; an
// empty rectangle has right below left or bottom below top.
struct Rectangle {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;

    Rectangle() = default;
    Rectangle(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    Rectangle(Point p, Size s) : left(p.x), top(p.y), right(p.x + s.width - 1), bottom(p.y + s.height - 1) {}
    int32_t Width() const { return right - left + 1; }
    int32_t Height() const { return bottom - top + 1; }
    bool IsEmpty() const { return right < left || bottom < top; }
    Point TopLeft() const { return {left, top}; }
    Size GetSize() const { return {Width(), Height()}; }
    bool IsInside(Point p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    bool IsInside(const Rectangle& r) const {
        return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

// Key codes: a 16-bit word, the key in the low twelve bits and the modifiers
// above. Keys come in groups of 256: digits from 256, letters from 512,
// function keys from 768, cursor keys from 1024, the other named keys from
// 1280. A key without a code of its own (punctuation, accented letters)
// carries only its character.
namespace key {
inline constexpr uint16_t kCodeMask = 0x0FFF;
inline constexpr uint16_t kShift = 0x1000;
inline constexpr uint16_t kMod1 = 0x2000; // the control key
inline constexpr uint16_t kMod2 = 0x4000; // the alt key
inline constexpr uint16_t kModifierMask = 0x7000;

inline constexpr uint16_t k0 = 256;
inline constexpr uint16_t kA = 512;
inline constexpr uint16_t kF1 = 768;
inline constexpr uint16_t kDown = 1024;
inline constexpr uint16_t kUp = 1025;
inline constexpr uint16_t kLeft = 1026;
inline constexpr uint16_t kRight = 1027;
inline constexpr uint16_t kHome = 1028;
inline constexpr uint16_t kEnd = 1029;
inline constexpr uint16_t kPageUp = 1030;
inline constexpr uint16_t kPageDown = 1031;
inline constexpr uint16_t kReturn = 1280;
inline constexpr uint16_t kEscape = 1281;
inline constexpr uint16_t kTab = 1282;
inline constexpr uint16_t kBackspace = 1283;
inline constexpr uint16_t kSpace = 1284;
inline constexpr uint16_t kInsert = 1285;
inline constexpr uint16_t kDelete = 1286;
} // namespace key

class KeyEvent {
public:
    KeyEvent() = default;
    KeyEvent(uint16_t fullCode, char ch = 0) : m_code(fullCode), m_char(ch) {
        if (ch != 0)
            m_text.assign(1, ch);
    }
    // A key that types one character in the program's form: a Windows-1252
    // code, or the escape of a character without one (platform/os/CharEscape.h).
    KeyEvent(uint16_t fullCode, String text)
        : m_code(fullCode), m_char(text.empty() ? 0 : text[0]), m_text(std::move(text)) {}
    // The key without modifiers.
    uint16_t GetCode() const { return m_code & key::kCodeMask; }
    uint16_t GetModifier() const { return m_code & key::kModifierMask; }
    uint16_t GetFullCode() const { return m_code; }
    bool IsShift() const { return (m_code & key::kShift) != 0; }
    bool IsMod1() const { return (m_code & key::kMod1) != 0; }
    bool IsMod2() const { return (m_code & key::kMod2) != 0; }
    // The Windows-1252 character the key types, 0 for none; the escape's
    // code when it types a character without one.
    char GetCharCode() const { return m_char; }
    // The character the key types in the program's form, empty for none.
    const String& GetText() const { return m_text; }

private:
    uint16_t m_code = 0;
    char m_char = 0;
    String m_text;
};

namespace mouse {
inline constexpr uint16_t kLeft = 1;
inline constexpr uint16_t kMiddle = 2;
inline constexpr uint16_t kRight = 4;
} // namespace mouse

class MouseEvent {
public:
    MouseEvent() = default;
    MouseEvent(Point pos, uint16_t clicks = 1, uint16_t buttons = mouse::kLeft, uint16_t modifiers = 0)
        : m_pos(pos), m_clicks(clicks), m_buttons(buttons), m_modifiers(modifiers) {}
    Point GetPosPixel() const { return m_pos; }
    uint16_t GetClicks() const { return m_clicks; }
    uint16_t GetButtons() const { return m_buttons; }
    bool IsLeft() const { return (m_buttons & mouse::kLeft) != 0; }
    bool IsRight() const { return (m_buttons & mouse::kRight) != 0; }
    uint16_t GetModifier() const { return m_modifiers; }

private:
    Point m_pos;
    uint16_t m_clicks = 1;
    uint16_t m_buttons = mouse::kLeft;
    uint16_t m_modifiers = 0;
};

// What a message box or a modal dialog answers.
namespace ret {
inline constexpr int16_t kCancel = 0;
inline constexpr int16_t kOk = 1;
inline constexpr int16_t kYes = 2;
inline constexpr int16_t kNo = 3;
inline constexpr int16_t kRetry = 4;
} // namespace ret

} // namespace sv
