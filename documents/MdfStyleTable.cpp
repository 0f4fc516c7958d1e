/*
 * Keeps the styles of a document and works out the tags each one has in effect. A style stores its
 * own tags and the number of the style it is based on; Resolve follows those numbers upwards and
 * keeps the result with the entry. FindOrAdd uses it to reuse a style with equal tags before
 * making a new one. Definitions are read and written as tag lists, and the counter for new numbers
 * is moved past each number read.
 */
#include "documents/MdfStyleTable.h"

#include <new>

#include "core/SoftCheck.h"

CMdfStyleRef CMdfStyleTable::GetStyle(std::uint16_t index) const {
    return index < m_styles.size() ? m_styles[index].style : CMdfStyleRef();
}

// Turns a style's number into its position in the table; the two are not interchangeable. If two
// entries carry the same number, the first one is found.
std::uint16_t CMdfStyleTable::FindIndex(std::uint16_t number) const {
    // AddStyle stores only styles it made.
    for (std::size_t i = 0; i < m_styles.size(); ++i)
        if (QZ_CHECK(m_styles[i].style != nullptr) && m_styles[i].style->m_number == number)
            return static_cast<std::uint16_t>(i);
    return kNotFound;
}

std::uint16_t CMdfStyleTable::Category(std::uint16_t number) const {
    const std::uint16_t index = FindIndex(number);
    return index == kNotFound ? 0 : m_styles[index].style->m_category;
}

void CMdfStyleTable::AddStyle(const CStringDyn& name, std::uint16_t category, std::uint16_t number,
                              std::uint16_t basedOn, const CMdfTagList& tags, bool base) {
    try {
        auto style = std::make_shared<CMdfStyle>();
        style->m_number = number;
        style->m_tags = tags;
        style->m_name = name;
        style->m_basedOn = basedOn;
        style->m_category = category;
        style->m_base = base ? 1 : 0;
        m_styles.push_back(Entry{std::move(style), CMdfTagList(), false});
    } catch (const std::bad_alloc&) {
        // A table that cannot grow is emptied and keeps the status.
        m_styles.clear();
        m_status = MDF_MEMORYALLOCERROR;
    }
}

void CMdfStyleTable::AddRoot(const CStringDyn& name, std::uint16_t category,
                             const CMdfTagList& tags) {
    // Based on its own number, which is how Resolve recognises the top of a chain.
    AddStyle(name, category, m_nextNumber, m_nextNumber, tags, true);
    ++m_nextNumber;
}

// Walks up the based-on chain. The walk ends at a style based on itself, at a
// number that no style has, and at a style already visited, so that a document
// whose based-on numbers form a cycle still resolves.
CMdfTagList CMdfStyleTable::Resolve(std::uint16_t number, int mode) {
    const std::uint16_t index = FindIndex(number);
    if (index == kNotFound) return CMdfTagList();
    if (m_styles[index].cached) return m_styles[index].resolved;

    CMdfStyleRef current = m_styles[index].style;
    CMdfTagList result = current->m_tags;
    // With style 5 based on 7 and 7 based on 5, resolving 5 takes in the tags of 7, then meets 5
    // again here and stops.
    std::vector<std::uint16_t> visited{current->m_number};
    while (current->m_basedOn != current->m_number) {
        const std::uint16_t parentIndex = FindIndex(current->m_basedOn);
        if (parentIndex == kNotFound) break;
        const CMdfStyleRef parent = m_styles[parentIndex].style;
        bool seen = false;
        for (std::uint16_t n : visited)
            seen = seen || n == parent->m_number;
        if (seen) break;
        visited.push_back(parent->m_number);
        // Mode 0 adds the parent's tags to those gathered so far; any other mode starts from a
        // copy of the parent's tags and lays the gathered ones over it.
        if (mode == 0) {
            result.AddMissing(parent->m_tags);
        } else {
            CMdfTagList merged = parent->m_tags;
            merged.Override(result);
            result = merged;
        }
        current = parent;
    }
    m_styles[index].resolved = result;
    m_styles[index].cached = true;
    return result;
}

std::uint16_t CMdfStyleTable::FindOrAdd(const CStringDyn& name, std::uint16_t category,
                                        const CMdfTagList& tags) {
    if (m_status) return 0;
    CMdfStyleRef base;
    for (std::size_t i = 0; i < m_styles.size(); ++i) {
        const CMdfStyleRef style = m_styles[i].style;
        if (style->m_category != category) continue;
        // Compares the tags in effect, not the stored ones, so a style that gets part of its tags
        // from its base can match too.
        if (Resolve(style->m_number, 0).Equals(tags)) return style->m_number;
        // With several base styles in the category, the last one in the table is the one used.
        if (style->m_base) base = style;
    }
    const std::uint16_t number = m_nextNumber;
    // Without a base style in the category, the new style is based on itself and keeps its full
    // tags.
    if (!base) {
        AddStyle(name, category, number, number, tags, false);
    } else {
        CMdfTagList own = tags;
        // Reduces the tags by those of the base; the based-on number lets Resolve bring the base's
        // tags in again.
        own.Difference(base->m_tags);
        AddStyle(name, category, number, base->m_number, own, false);
    }
    ++m_nextNumber;
    return number;
}

bool CMdfStyleTable::ReadDefinition(const CMdfTagList& definition) {
    const CMdfTag head = definition.GetAt(0);
    if (head.GetGroup() != 'd' || head.GetCode() != 'e') return false;
    const std::uint16_t number = static_cast<std::uint16_t>(head.GetValue(0).GetInt());
    const std::uint16_t basedOn = static_cast<std::uint16_t>(head.GetValue(1).GetInt());
    const std::uint16_t category = static_cast<std::uint16_t>(head.GetValue(2).GetInt());
    const CStringDyn name = head.GetValue(3).GetText();
    const bool base = head.GetValue(4).GetInt() != 0;
    // Keeps new numbers clear of those read: after style 12, a counter at 10 moves to 13, while
    // one already at 20 stays.
    if (number >= m_nextNumber) m_nextNumber = static_cast<std::uint16_t>(number + 1);
    CMdfTagList tags = definition;
    // The head and the closing "df" only frame the definition, so neither may remain among the
    // style's tags.
    tags.RemoveAt(0);
    tags.RemoveCode('d', 'f');
    AddStyle(name, category, number, basedOn, tags, base);
    return m_status == 0;
}

CStringDyn CMdfStyleTable::WriteDefinition(const CMdfStyle& style) const {
    // The five values stand in the order ReadDefinition takes them by position: number, based-on
    // number, category, name, base flag. A change to one side needs the same change in the other.
    CStringDyn text =
        CMdfTag("de0", CMdfValueRef(kMdfUInt, style.m_number),
                CMdfValueRef(kMdfUInt, style.m_basedOn), CMdfValueRef(kMdfUInt, style.m_category),
                CMdfValueRef(style.m_name), CMdfValueRef(kMdfBool, style.m_base))
            .GetText();
    text.Append(style.m_tags.GetText());
    text.Append(CMdfTag("df0").GetText());
    return text;
}

void CMdfStyleTable::Clear() {
    m_styles.clear();
    // Numbering starts over, so a number obtained before the call may later name a different
    // style.
    m_nextNumber = kFirstNumber;
}
