#include "platform/sv/Color.h"

namespace sv {

namespace {
// 0xRRGGBB of the numbered colours 0 to 28, in number order.
constexpr uint32_t kColorValues[kColRgb] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0x000080, 0xFFFFFF, 0x808080, 0x000080,
    0xC0C0C0, 0xC0C0C0, 0xFFFFFF, 0x808080, 0x000000,
};
} // namespace

Color::Color(ColorName name) {
    if (name >= kColRgb) {
        m_name = name == kColRgb ? kColRgb : kColBlack;
        return;
    }
    m_name = name;
    const uint32_t v = kColorValues[name];
    m_red = uint8_t(v >> 16);
    m_green = uint8_t(v >> 8);
    m_blue = uint8_t(v);
}

Color Color::FromNumber(uint16_t number) {
    return Color(number < kColorNameCount ? ColorName(number) : kColBlack);
}

// Changing a part makes the colour an explicit one.
void Color::SetRed(uint8_t v) {
    m_red = v;
    m_name = kColRgb;
}
void Color::SetGreen(uint8_t v) {
    m_green = v;
    m_name = kColRgb;
}
void Color::SetBlue(uint8_t v) {
    m_blue = v;
    m_name = kColRgb;
}

} // namespace sv
