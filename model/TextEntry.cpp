/*
 * Clones and clears an entry together with its pairs and key texts, and reports from the array's
 * status whether a pair was stored.
 */
#include "model/TextEntry.h"

#include <new>

#include "core/AllocFault.h"

CLexEntryBody* CTextEntry::Clone() const { return new (qzfault::kMayFail) CTextEntry(*this); }

void CTextEntry::Clear() {
    CLexEntry::Clear();
    m_pairs.RemoveAll();
    m_key = CStringDyn();
    m_key2 = CStringDyn();
}

// Word 0 is not looked at, so an entry of one word or none answers true.
bool CTextEntry::RestHaveNoPofS() const {
    for (uint8_t i = 1; i < WordCount(); ++i)
        if (WordPofS(i, true) != 0)
            return false;
    return true;
}

bool CTextEntry::SetPairAt(uint16_t i, int32_t first, int32_t second) {
    m_pairs.SetAt(i, TIntPair{first, second});
    return m_pairs.GetStatus() == 0;
}

bool CTextEntry::AddPair(int32_t first, int32_t second) {
    m_pairs.Add(TIntPair{first, second});
    return m_pairs.GetStatus() == 0;
}
