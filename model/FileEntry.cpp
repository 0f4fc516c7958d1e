/*
 * Copies word lists between entries and removes or renews single words in place; an index past the
 * last word changes nothing.
 */
#include "model/FileEntry.h"

#include <new>

#include "core/AllocFault.h"

CLexEntryBody* CFileEntry::Clone() const { return new (qzfault::kMayFail) CFileEntry(*this); }

void CFileEntry::CopyWordsFrom(const CLexEntryBody& other) {
    // A body of another kind fails the cast, and the present words stay.
    if (const auto* entry = dynamic_cast<const CLexEntry*>(&other))
        ReplaceWords(entry->Words());
}

void CFileEntry::CopyWordsTo(CLexEntryBody& other) const {
    if (auto* entry = dynamic_cast<CLexEntry*>(&other))
        entry->ReplaceWords(m_words);
}

void CFileEntry::RemoveWord(uint16_t i) {
    if (i >= WordCount())
        return;
    // Removing word 1 of 4 moves words 2 and 3 down, then drops the last slot.
    const uint32_t count = m_words.GetCount();
    for (uint32_t k = i; k + 1 < count; ++k)
        m_words.GetAt(k) = m_words.GetAt(k + 1);
    m_words.SetSize(count - 1);
}

void CFileEntry::NewFileWord(uint16_t i) {
    if (i >= WordCount())
        return;
    CDictWordHandle& word = m_words.GetAt(i);
    CEntryWord* body = new (qzfault::kMayFail) CEntryWord();
    // On failure the slot gives up its old word too.
    if (!body) {
        word.Release();
        return;
    }
    body->SetRefCount(1);
    word.Adopt(body);
}
