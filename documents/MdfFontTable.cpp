/*
 * Keeps a document's fonts in a list searched by number, by content or by position. Numbers stay
 * with their fonts, while positions shift whenever a font is added at the head.
 */
#include "documents/MdfFontTable.h"

bool CMdfFont::operator==(const CMdfFont& other) const {
    return m_number == other.m_number && m_name.Compare(other.m_name, 0) == 3 &&
           m_second.Compare(other.m_second, 0) == 3 && m_third.Compare(other.m_third, 0) == 3;
}

CMdfFont CMdfFontTable::Get(std::uint16_t position) const {
    return position < m_nodes.size() ? m_nodes[position].font : CMdfFont();
}

std::uint16_t CMdfFontTable::NumberAt(std::uint16_t position) const {
    return position < m_nodes.size() ? m_nodes[position].number : 0;
}

CMdfFont CMdfFontTable::GetByNumber(std::uint16_t number) const {
    for (const Node& node : m_nodes)
        if (node.number == number) return node.font;
    return CMdfFont();
}

// An equal font already present gives its existing number, so repeated calls add nothing.
std::uint16_t CMdfFontTable::FindOrAdd(const CMdfFont& font) {
    for (const Node& node : m_nodes)
        if (node.font == font) return node.number;
    // Copied before Set, which moves the counter on: the first new font gets 4096, the next 4097.
    const std::uint16_t number = m_nextNumber;
    Set(number, font);
    return number;
}

void CMdfFontTable::Set(std::uint16_t number, const CMdfFont& font, bool atEnd) {
    // Keeps new numbers above stored ones: storing 5000 makes 5001 next, storing 12 leaves 4096.
    if (number >= m_nextNumber) m_nextNumber = static_cast<std::uint16_t>(number + 1);
    for (Node& node : m_nodes)
        if (node.number == number) {
            node.font = font;
            return;
        }
    m_nodes.insert(atEnd ? m_nodes.end() : m_nodes.begin(), Node{font, number});
}

// Leaves the font's m_number and m_third alone; an unknown number changes nothing.
void CMdfFontTable::SetTexts(std::uint16_t number, const CStringDyn& name,
                             const CStringDyn& second) {
    for (Node& node : m_nodes)
        if (node.number == number) {
            node.font.m_name = name;
            node.font.m_second = second;
            return;
        }
}

CMdfTag CMdfFontTable::FontTag(std::uint16_t position) const {
    if (position >= m_nodes.size()) return CMdfTag();
    const Node& node = m_nodes[position];
    // The value order must match what CMdfReader::NextHeaderTag reads back, values 0 to 4.
    return CMdfTag("dh0", CMdfValueRef(kMdfUInt, node.number), CMdfValueRef(node.font.m_name),
                   CMdfValueRef(node.font.m_second), CMdfValueRef(kMdfUInt, node.font.m_number),
                   CMdfValueRef(node.font.m_third));
}

void CMdfFontTable::Clear() {
    m_nodes.clear();
    m_nextNumber = kFirstNumber;
}
