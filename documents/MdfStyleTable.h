#pragma once

#include "documents/MdfTagList.h"

#include <cstdint>
#include <memory>
#include <vector>

// One style of a document: its own tags and the style it is based on. A style
// whose based-on number is its own number has no parent.
class CMdfStyle {
public:
    std::uint16_t m_number = 0;
    CMdfTagList m_tags;
    CStringDyn m_name;
    std::uint16_t m_basedOn = 0;
    std::uint16_t m_category = 0;
    // New styles of the category are based on this one (FindOrAdd).
    std::uint8_t m_base = 0;
};

// Shared handle of a style; empty for no style.
using CMdfStyleRef = std::shared_ptr<const CMdfStyle>;

// The styles of a document in table order, with a cache of their resolved
// formatting. New styles are numbered from 1024 on.
class CMdfStyleTable {
public:
    static constexpr std::uint16_t kFirstNumber = 1024;
    static constexpr std::uint16_t kNotFound = 0xFFFF;

    std::uint16_t Status() const { return m_status; }
    std::uint16_t Count() const { return static_cast<std::uint16_t>(m_styles.size()); }
    CMdfStyleRef GetStyle(std::uint16_t index) const;
    std::uint16_t FindIndex(std::uint16_t number) const;
    std::uint16_t Category(std::uint16_t number) const;
    std::uint16_t NextNumber() const { return m_nextNumber; }

    void AddStyle(const CStringDyn& name, std::uint16_t category, std::uint16_t number,
                  std::uint16_t basedOn, const CMdfTagList& tags, bool base);
    void AddRoot(const CStringDyn& name, std::uint16_t category, const CMdfTagList& tags);
    std::uint16_t FindOrAdd(const CStringDyn& name, std::uint16_t category,
                            const CMdfTagList& tags);
    // The style's formatting with that of the styles it is based on: mode 0 the
    // nearer style's tags win and the ancestors' extra tags follow; mode 1 the
    // nearer style's tags are applied over the ancestor's.
    CMdfTagList Resolve(std::uint16_t number, int mode);
    bool ReadDefinition(const CMdfTagList& definition);
    CStringDyn WriteDefinition(const CMdfStyle& style) const;
    void Clear();

private:
    struct Entry {
        CMdfStyleRef style;
        CMdfTagList resolved;
        bool cached = false;
    };

    std::uint16_t m_status = 0;
    std::vector<Entry> m_styles;
    std::uint16_t m_nextNumber = kFirstNumber;
};
