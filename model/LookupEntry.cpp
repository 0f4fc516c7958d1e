/*
 * Lets one selected reading answer for the whole entry. While that reading has a root, the part of
 * speech and head texts come from it; otherwise the base entry answers or the text is empty. The
 * select methods share one search, which takes the first word that passes and keeps the former
 * selection when none does.
 */
#include "model/LookupEntry.h"

#include <new>

#include "core/AllocFault.h"
#include "lang/PofSTable.h"

CLexEntryBody* CLookupEntry::Clone() const { return new (qzfault::kMayFail) CLookupEntry(*this); }

bool CLookupEntry::UnshareWords() {
    const CWordBody* before[kMaxWords + 1];
    if (!CopyWordBodies(before)) return false;
    if (!m_selected.Body()) return true;
    // before[i] is the body word i had before the copying, so a match shows which new copy the
    // selection has to move to.
    for (uint32_t i = 0; i < m_words.GetCount(); ++i) {
        if (before[i] == m_selected.Body()) {
            m_selected = m_words.GetAt(i);
            return true;
        }
    }
    // The selection is none of the entry's words here, so it gets a copy of its own.
    CDictWordHandle copy;
    if (!copy.AssignCopy(m_selected)) return false;
    m_selected = copy;
    return true;
}

void CLookupEntry::Clear() {
    CTextEntry::Clear();
    m_selected = CDictWordHandle();
}

bool CLookupEntry::HasPofS(uint8_t pofs) const {
    return HasSelectedWord() ? m_selected.PofS() == pofs : CTextEntry::HasPofS(pofs);
}

CStringDyn CLookupEntry::HeadText() const {
    return HasSelectedWord() ? HeadRoot() : CTextEntry::HeadText();
}

CStringDyn CLookupEntry::HeadRoot() const {
    return HasSelectedWord() ? m_selected.Root() : CStringDyn();
}

CStringDyn CLookupEntry::WordText(uint8_t i) const {
    CheckIndex(i);
    return WordInflection(i);
}

void CLookupEntry::SetWordDictFlag(uint8_t i, uint8_t flag) {
    CheckIndex(i);
    if (flag != 0 && m_words.GetAt(i).SameWord(m_selected))
        return;
    CTextEntry::SetWordDictFlag(i, flag);
}

uint8_t CLookupEntry::SelectedPofS() const {
    if (HasSelectedWord())
        return m_selected.PofS();
    // Readings 3, phrase, 3 give 3; two different parts of speech that are not phrases give 0.
    const uint8_t first = WordPofS(0, true);
    for (uint8_t i = 0; i < WordCount(); ++i) {
        const uint8_t p = WordPofS(i, true);
        if (p != kPofSPhrase && p != first)
            return 0; // the readings disagree
    }
    return first;
}

template <typename Pass> bool CLookupEntry::SelectFirst(Pass pass) {
    for (uint8_t i = 0; i < WordCount(); ++i) {
        if (pass(i)) {
            m_selected = m_words.GetAt(i);
            return true;
        }
    }
    return false;
}

bool CLookupEntry::SelectPofS(uint8_t pofs) {
    const bool german = SourceLanguage() == 1002;
    return SelectFirst([&](uint8_t i) {
        const CDictWordHandle& w = m_words.GetAt(i);
        const bool plain = w.PofS() == pofs && w.DictNote().IsEmpty();
        if (!german)
            return plain;
        // In German the attribute decides alone: such a word answers only a search for suffixes,
        // whatever its own part of speech and note.
        if (w.Attributes().Has("Suffix"))
            return pofs == kPofSSuffix;
        return pofs != kPofSSuffix && plain;
    });
}

bool CLookupEntry::SelectByText(const CStringDyn& text) {
    return SelectFirst([&](uint8_t i) { return WordText(i) == text; });
}

bool CLookupEntry::SelectByTextPofS(const CStringDyn& text, uint8_t pofs) {
    return SelectFirst(
        [&](uint8_t i) { return WordPofS(i, true) == pofs && WordText(i) == text; });
}
