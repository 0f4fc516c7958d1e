#pragma once

#include "documents/MdfTag.h"

#include <cstdint>
#include <vector>

// One font of a document's font table.
class CMdfFont {
public:
    CMdfFont() = default;
    CMdfFont(const CStringDyn& name, const CStringDyn& second, std::int32_t number,
             const CStringDyn& third)
        : m_name(name), m_second(second), m_number(number), m_third(third) {}

    bool operator==(const CMdfFont& other) const;

    CStringDyn m_name;
    CStringDyn m_second;
    std::int32_t m_number = 24;
    CStringDyn m_third;
};

// The fonts of a document, each under a font number; new fonts are numbered
// from 4096 on. Position 0 is the font added last.
class CMdfFontTable {
public:
    static constexpr std::uint16_t kFirstNumber = 4096;

    std::uint16_t Count() const { return static_cast<std::uint16_t>(m_nodes.size()); }
    CMdfFont Get(std::uint16_t position) const;
    // The font number at a position, 0 past the end.
    std::uint16_t NumberAt(std::uint16_t position) const;
    CMdfFont GetByNumber(std::uint16_t number) const;
    std::uint16_t FindOrAdd(const CMdfFont& font);
    // Stores a font under a number (replacing the font of a node with that
    // number). A new node goes to the head, or to the tail with `atEnd`, which
    // the reader uses so that a file's fonts keep their order when written back.
    void Set(std::uint16_t number, const CMdfFont& font, bool atEnd = false);
    void SetTexts(std::uint16_t number, const CStringDyn& name, const CStringDyn& second);
    // The "dh0" font definition tag of the font at a position.
    CMdfTag FontTag(std::uint16_t position) const;
    void Clear();

private:
    struct Node {
        CMdfFont font;
        std::uint16_t number = 0;
    };
    std::vector<Node> m_nodes; // position 0 first
    std::uint16_t m_nextNumber = kFirstNumber;
};
