#include "core/WordSet.h"

CWordSet::CWordSet(int32_t tag) : m_tag(tag), m_words(CStringHashMap::kDefaultBuckets) {
    m_status = m_words.Status();
}

CWordSet& CWordSet::Global() {
    // Each thread its own: callers may write to it, and the words it hands
    // out are counted copies of its own.
    static thread_local CWordSet global(999);
    return global;
}

bool CWordSet::Contains(const CStringDyn& word) const { return m_words.Contains(word); }

void CWordSet::Add(const CStringDyn& word) {
    if (!Contains(word))
        m_words.Add(word);
}

void CWordSet::Remove(const CStringDyn& word) { m_words.Remove(word); }

void CWordSet::Clear() { m_words.Reset(); }

void CWordSet::AddList(const CStringDyn& text) {
    const uint16_t length = text.Length();
    uint16_t position = 0;
    while (position < length) {
        uint16_t offset = 0;
        const uint16_t end =
            text.FindChar('|', offset, 0, position) ? uint16_t(position + offset) : length;
        CStringDyn item = text.Mid(position, uint16_t(end - position));
        item.TrimLeft(' ');
        item.TrimRight(' ');
        if (item.Length() > 0)
            Add(item);
        position = uint16_t(end + 1);
    }
}

void CWordSet::AddAll(const CWordSet& other) {
    const CStringArray words = other.Words();
    for (uint32_t i = 0; i < words.GetCount(); ++i) {
        // A removed word leaves an empty place in the stored order.
        if (words.GetAt(i).Length() > 0)
            Add(words.GetAt(i));
    }
}

CStringDyn CWordSet::ToText() const {
    const CStringArray words = m_words.Words();
    CStringDyn text;
    for (uint32_t i = 0; i < words.GetCount(); ++i) {
        if (i > 0)
            text.AppendChar('|');
        text.Append(words.GetAt(i));
    }
    return text;
}
