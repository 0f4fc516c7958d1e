/*
 * Answers repeated look-ups from a hash map whose string key packs the kind, the two flags and the
 * text. Only Check compares epochs, so it has to run before Find or Keep; after a miss, Keep
 * stores what the caller worked out.
 */
#include "analysis/LookupMemo.h"

#include <new>

void CLookupMemo::Check(uint32_t epoch) {
    if (m_checked && epoch == m_epoch) return;
    m_results.clear();
    m_epoch = epoch;
    m_checked = true;
}

void CLookupMemo::MakeKey(EKind kind, uint8_t flagA, uint8_t flagB, const CStringDyn& text) {
    m_key.clear();
    // Three single bytes always precede the text, so different look-ups cannot share a key: Known,
    // 1, 0, "ab" gives 'K', 1, 0, 'a', 'b'.
    m_key.push_back(static_cast<char>(kind));
    m_key.push_back(static_cast<char>(flagA));
    m_key.push_back(static_cast<char>(flagB));
    m_key.append(text.Data(), text.Length());
}

const CLookupMemo::TResult* CLookupMemo::Find(EKind kind, uint8_t flagA, uint8_t flagB,
                                              const CStringDyn& text) {
    MakeKey(kind, flagA, flagB, text);
    const auto it = m_results.find(m_key);
    if (it == m_results.end()) return nullptr;
    ++m_used;
    // The pointer goes into the map, so a Check or Keep that clears it leaves the pointer
    // dangling.
    return &it->second;
}

void CLookupMemo::Keep(EKind kind, uint8_t flagA, uint8_t flagB, const CStringDyn& text,
                       const TResult& result) {
    TResult kept;
    kept.found = result.found;
    kept.stateSet = result.stateSet;
    kept.state = result.state;
    if (!kept.entry.AssignDeepCopy(result.entry)) return;
    try {
        if (m_results.size() >= kMaxResults) m_results.clear();
        MakeKey(kind, flagA, flagB, text);
        m_results.insert_or_assign(m_key, std::move(kept));
    } catch (const std::bad_alloc&) {
        // Without memory the result is simply not kept.
    }
}
